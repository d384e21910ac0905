// A script window's text view as the menus, the colour panel and a right
// click reach it: the Format menu's styles, sizes and highlight colours
// run on the selection and come back checked, a custom colour from the
// colour panel checks the custom item alone, and the context menu offers
// what is enabled, selects the clicked word and runs the chosen item.
#include "Common/Editor/MQTelaCommandFactory.h"
#include "Common/Editor/MQTextPaneCommandHandler.h"
#include "Common/Framework/MQColorMenus.h"
#include "Common/Framework/MQDocumentTypes.h"
#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/MQFontSpec.h"
#include "Common/Framework/tests/MQTestDialogFactory.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"
#include "Common/XMLFormat/MQXMLDocument.h"
#include "Common/XMLFormat/MQXMLDocumentFactory.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"
#include "Common/WritingTools/tests/MQTestSpellingEngine.h"
#include "TelaText/Common/MQParagraphDesc.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "Common/Editor/MQDisplayMgr.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Desktop/Editor/MCDisplayMgr.h"
#include "Desktop/Editor/MCFindDialog.h"
#include "Desktop/Editor/MCScriptTelaTextView.h"
#include "Desktop/Editor/MCTelaTextPP.h"
#include "Desktop/Framework/MCClipboard.h"
#include "Desktop/Framework/MCColor.h"
#include "Desktop/Framework/MCColorMenuMgr.h"
#include "Desktop/Framework/MCContextMenuFactory.h"
#include "Desktop/Framework/MCContextMenuImp.h"
#include "Desktop/Framework/MCResponder.h"
#include "Desktop/Framework/MCResponderChain.h"
#include "Desktop/Framework/MCTags.h"
#include "Desktop/Framework/tests/MCDialogTestSupport.h"
#include "Desktop/Shell/MCCommandValidation.h"
#include "Desktop/Shell/MCDocumentToolbarItems.h"
#include "Desktop/Shell/MCSegmentedControl.h"
#include "Desktop/Shell/MCMainMenu.h"
#include "Desktop/Shell/MCMarrowquillApplication.h"
#include "Desktop/Shell/MCSplitView.h"
#include "Common/Editor/MQPaneCommands.h"
#include "Common/Editor/MQView.h"
#include "Common/Collaboration/MQCollabController.h"
#include "Common/Framework/MQCollabFactory.h"
#include "Desktop/Shell/MCMarrowquillDocument.h"
#include "Desktop/Shell/MCMarrowquillDocumentFactory.h"
#include "Desktop/Shell/MCScriptViewController.h"
#include "Desktop/Shell/MCScriptWindow.h"
#include "Desktop/Shell/MCTelaDocument.h"
#include "Desktop/Shell/MCTextContextMenu.h"
#include "Desktop/Shell/tests/ShellDesktopTestSupport.h"

#include <QAction>
#include <QColorDialog>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <string>
#include <vector>

namespace {

// Takes the character extension actions the document class will answer.
class ExtensionRecorder : public MCResponder {
public:
    // rfind with position 0 can match only at the start, so this is a prefix test:
    // "processAddVOExtension:" is answered, while a name with "processAdd" further in is not.
    bool RespondsToAction(const std::string& action) const override { return action.rfind("processAdd", 0) == 0; }
    // Returning true reports the action as handled. The name is kept with its trailing colon, so
    // tests must compare the full string.
    bool PerformAction(const std::string& action, MQCommandID) override
    {
        actions.push_back(action);
        return true;
    }
    std::vector<std::string> actions;
};

// The sender instance owns the recorder once it is installed, so a test keeps a plain pointer and
// must read the events before it deletes the instance.
class UsageRecorder : public MQUsageEventSender {
public:
    void Send(const MQString& name) override { events.push_back(name.str()); }
    std::vector<std::string> events;
};

// Opens a real script window over a four paragraph script and drives it through the shared menus,
// the context menu and the toolbar. The singletons installed in SetUp are global, so TearDown has
// to remove them or they would leak into the next test.
class TextViewActionsTest : public shelltest::DesktopUser {
protected:
    void SetUp() override
    {
        DesktopUser::SetUp();
        mEngine.Start();
        MCClipboard::Install();
        MCContextMenuFactory::Install();
        MCColorMenuMgrFactory::Install();
        dialogs = &MQTestDialogFactory::Install();
        MCMarrowquillDocumentFactory::Install();
        // The bookmarks menu and the dual dialogue item ask for the front window.
        MQDisplayMgr::SetInstance(std::make_unique<MCDisplayMgr>());
        MQDisplayMgr::GetInstance()->Subscribe(MQNotificationCenter::GetInstance());
        SetCurrentHighlightColor(GetDefaultHighlightColor());
        // A blank document is written to memory as XML and read back through readFromData, so the
        // window under test gets its document by the reading path and needs no file on disk.
        MQSPDocument blank;
        blank.SetTemplateOut(true);
        const std::string bytes = MQXMLDocumentFactory::Get().CreateForDocument(blank)->WriteToMemory();
        document = std::make_shared<MCMarrowquillDocument>();
        QString error;
        ASSERT_TRUE(document->readFromData(QByteArray::fromStdString(bytes), MQDocumentTypes::kMQXT, &error));
        document->makeWindowControllers();
        auto& controller = *dynamic_cast<MCScriptWindowController*>(document->windowControllers().front());
        window = controller.GetScriptWindow();
        window->show();
        window->activateWindow();
        // Menu commands act on the front window and the focused view, so nothing goes on until the
        // window is active. If an assertion fails here, the test body is skipped but TearDown
        // still runs.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        // The window is not split yet, so the first widget of the split view is the pane that
        // holds the text view.
        view = dynamic_cast<MCScriptViewController*>(window->splitView()->widget(0))->GetScriptTextView();
        view->setFocus();
        script = &dynamic_cast<MCSPDocument*>(document->mcDocument())->GetSPDocument()->GetScript();
        FillScript(*script, {{"Scene Heading", "INT. HOUSE - DAY"},
                             {"Action", "Rain falls on the roof."},
                             {"Character", "MARY"},
                             {"Dialogue", "It never stops."}});
        // PointOf subtracts the visible rectangle's origin, so that rectangle is brought up to
        // date after the text has been filled in.
        view->UpdateVisibleRect();
        shelltest::Drain();
    }
    void TearDown() override
    {
        // The chooser set by RightClick captures that call's locals by reference, and they are
        // gone by now. It is emptied before closing the document can lead to anything else.
        MCContextMenuImp::SetChooser({});
        // The document closes and is released while the display manager, factories and clipboard
        // still exist. The engine stops after them, in the reverse of the order in SetUp.
        document->close();
        document.reset();
        MQDisplayMgr::DeleteInstance();
        MCDocumentFactory::DeleteInstance();
        MQDialogFactory::DeleteInstance();
        MQClipboardImp::DeleteInstance();
        MQColorMenuMgrFactory::DeleteInstance();
        MQContextMenuFactory::DeleteInstance();
        SetCurrentHighlightColor(GetDefaultHighlightColor());
        mEngine.Stop();
        DesktopUser::TearDown();
    }

    MQSPText& Text() { return script->GetText(); }
    // The byte offset in the whole text serves as a text position, which holds because the test
    // scripts are plain ASCII. A missing phrase comes back as -1, the narrowed npos.
    std::int32_t Find(const std::string& words)
    {
        return static_cast<std::int32_t>(Text().GetText(MQDocumentRangeSpec(), false, false).str().find(words));
    }
    void Select(std::int32_t start, std::int32_t end)
    {
        Text().SetSelection(MQRangeSpec(start, end), 0);
        shelltest::Drain();
    }
    // Every item of the shared menus with the number (and the title, when given).
    static std::vector<QAction*> Items(MQCommandID tag, const QString& title = QString())
    {
        std::vector<QAction*> found;
        // A std::function and not a plain lambda, since the walk has to call itself by name.
        const std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& items) {
            for (QAction* item : items) {
                if (QMenu* menu = item->menu())
                    walk(menu->actions());
                else if (MCGetTag(item) == tag && (title.isEmpty() || item->text() == title))
                    found.push_back(item);
            }
        };
        // The bar is local and ends with this call, yet callers go on using the actions. They
        // belong to the shared main menu, and the bar only gives the walk a place to start.
        QMenuBar bar;
        MCMainMenu::Instance().FillMenuBar(&bar);
        walk(bar.actions());
        return found;
    }
    static QAction* Item(MQCommandID tag, const QString& title = QString())
    {
        const std::vector<QAction*> found = Items(tag, title);
        return found.empty() ? nullptr : found.front();
    }
    // Validation comes first because an item's enabled state is only as fresh as the last pass.
    // Triggering a disabled action does nothing in Qt, so the assertion turns a silent no-op into
    // a failure. A failed assertion leaves this helper only, and the calling test continues.
    static void Choose(QAction* item)
    {
        ASSERT_NE(item, nullptr);
        MCCommandValidator::Instance().ValidateNow();
        ASSERT_TRUE(item->isEnabled()) << item->text().toStdString();
        item->trigger();
        shelltest::Drain();
    }
    // Check marks are set by validation, so a pass runs before the mark is read. A missing item
    // counts as unchecked, so an expectation of false also holds when the item was not found.
    static bool Checked(QAction* item)
    {
        MCCommandValidator::Instance().ValidateNow();
        return item != nullptr && item->isChecked();
    }
    // Where the character at the offset is drawn in the view.
    MQPoint PointOf(std::int32_t offset)
    {
        // Turns document coordinates into view coordinates. With the visible origin at (0, 20) and
        // a caret at (100, 40) of height 12, the point is (101, 26): one unit right of the caret,
        // so it falls on the character after it, and halfway down.
        const MQRect visible = Text().GetVisibleRect();
        const MQRect caret = Text().GetCaretRect(MQTextPosition(offset));
        return MQPoint(caret.origin.x - visible.origin.x + 1, caret.origin.y - visible.origin.y + caret.size.height / 2);
    }
    // The menu a right click at the offset shows, as "title/number" entries
    // ("-" for a separator), choosing the item of the number given.
    std::vector<std::string> RightClick(std::int32_t offset, MQCommandID choose = 0)
    {
        std::vector<std::string> shown;
        // The chooser stands in for the user at the open menu: it records the entries and returns
        // the action to run, or null to choose nothing.
        MCContextMenuImp::SetChooser([&](QMenu& menu, const QPoint&) -> QAction* {
            QAction* chosen = nullptr;
            for (QAction* item : menu.actions()) {
                shown.push_back(item->isSeparator() ? "-" : item->text().toStdString());
                // An item without a number reads as 0 too, so the test against 0 keeps the default
                // argument from choosing such an item.
                if (!item->isSeparator() && item->data().toInt() == choose && choose != 0)
                    chosen = item;
            }
            return chosen;
        });
        // The chooser runs inside Run(), while the locals it refers to are alive. Draining
        // afterwards lets the chosen command finish before the caller looks at the text.
        MCTextContextMenu(*view->GetDisplayPane(), PointOf(offset)).Run();
        shelltest::Drain();
        return shown;
    }

    // Apart from the document, these pointers own nothing. The window, view and script belong to
    // the document and are dead once TearDown has reset it.
    MQTestDialogFactory* dialogs = nullptr;
    std::shared_ptr<MCMarrowquillDocument> document;
    MCScriptWindow* window = nullptr;
    MCScriptTelaTextView* view = nullptr;
    MQScript* script = nullptr;

private:
    MCTelaDependancyMgr mEngine;
};

TEST_F(TextViewActionsTest, TheFormatMenuStylesAndSizesTheSelection)
{
    const std::int32_t rain = Find("Rain");
    Select(rain, rain + 4);
    Choose(Item(MQCommandIDs::kBold));
    // The style is a bit mask, so only the bold bit is tested and other styles on the word would
    // not matter.
    EXPECT_NE(Text().GetFontDesc(MQRangeSpec(rain, rain + 4)).GetStyle() & MQFontSpec::kBold, 0u);
    EXPECT_TRUE(Checked(Item(MQCommandIDs::kBold)));
    EXPECT_FALSE(Checked(Item(MQCommandIDs::kItalic)));
    // A size item runs with its own title.
    Choose(Item(MQCommandIDs::kFontSizeByText, QStringLiteral("18")));
    EXPECT_EQ(Text().GetFontDesc(MQRangeSpec(rain, rain + 4)).GetSize(), 18);
    EXPECT_TRUE(Checked(Item(MQCommandIDs::kFontSizeByText, QStringLiteral("18"))));
    EXPECT_FALSE(Checked(Item(MQCommandIDs::kFontSizeByText, QStringLiteral("12"))));
    // Wider than the bold word: no longer checked.
    Select(rain, rain + 10);
    // The ten characters are "Rain falls", of which only the first four are bold. A mixed
    // selection has to read as not bold.
    EXPECT_FALSE(Checked(Item(MQCommandIDs::kBold)));
}

TEST_F(TextViewActionsTest, UseSelectionForFindFillsTheFindWindowAndCountsOnce)
{
    auto owned = std::make_unique<UsageRecorder>();
    // The raw pointer is taken before ownership moves to the sender instance. It stays good until
    // DeleteInstance at the end of the test.
    UsageRecorder* usage = owned.get();
    MQUsageEventSender::SetInstance(std::move(owned));
    MCMarrowquillApplication application;
    MCFindDialog find;
    MQFindDialog::SetShared(&find);
    // Nothing selected: the item is off.
    Select(0, 0);
    MCCommandValidator::Instance().ValidateNow();
    QAction* item = Item(MQCommandIDs::kFindSelection);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Use Selection for Fin&d"));
    EXPECT_FALSE(item->isEnabled());
    // "falls on " with its trailing space.
    const std::int32_t falls = Find("falls on ");
    // Nine characters are selected, the last of them a space, while the find text expected below
    // has eight. The command has to trim the selection.
    Select(falls, falls + 9);
    Choose(item);
    EXPECT_EQ(find.GetFindText().str(), "falls on");
    EXPECT_EQ(usage->events, (std::vector<std::string>{"Find Selection"}));
    // The dialog is a local of this test, so the shared pointer to it is cleared before it goes
    // out of scope.
    MQFindDialog::SetShared(nullptr);
    MQUsageEventSender::DeleteInstance();
}

TEST_F(TextViewActionsTest, AHighlightColourFromTheMenuIsCheckedAlone)
{
    const std::int32_t rain = Find("Rain");
    Select(rain, rain + 4);
    Choose(Item(1457));
    // Choosing a colour has two effects, and both are checked: it becomes the current highlight
    // colour and it is applied to the selected text.
    EXPECT_EQ(GetCurrentHighlightColor(), MQColor(64507, 49601, 49601));
    EXPECT_EQ(Text().GetFontDesc(MQRangeSpec(rain, rain + 4)).GetBackgroundColor(), MQColor(64507, 49601, 49601));
    // Each item's mark is compared with whether it is the chosen one, so the loop catches a
    // missing mark on 1457 as well as an extra mark on another colour. The tag is printed to show
    // which item failed.
    for (MQCommandID tag : {MQCommandIDs::kNoHighlight, MQCommandIDs::kBrightYellowHighlight, MQCommandID(1453),
                            MQCommandID(1457), MQCommandID(1463), MQCommandIDs::kCustomHighlight})
        EXPECT_EQ(Checked(Item(tag)), tag == 1457) << tag;
}

TEST_F(TextViewActionsTest, ACustomHighlightColourComesFromTheColourPanel)
{
    const std::int32_t rain = Find("Rain");
    Select(rain, rain + 4);
    // The answer has to be in place before the item is chosen, since the panel opens as part of
    // running the command. Casting to a reference throws if some other dialog turns up.
    ScopedDialogAnswers answers({[](QDialog& dialog) {
        auto& panel = dynamic_cast<QColorDialog&>(dialog);
        EXPECT_EQ(panel.objectName(), MCColorMenuMgr::kDialogName);
        panel.setCurrentColor(QColor(10, 200, 30));
        panel.accept();
    }});
    Choose(Item(MQCommandIDs::kCustomHighlight));
    EXPECT_EQ(answers.GetSeen(), 1);
    // The expected value goes through the same conversion as the panel's colour, so the comparison
    // does not depend on how the two colour types scale their channels.
    const MQColor chosen = FromQColor(QColor(10, 200, 30));
    EXPECT_EQ(GetCurrentHighlightColor(), chosen);
    EXPECT_EQ(Text().GetFontDesc(MQRangeSpec(rain, rain + 4)).GetBackgroundColor(), chosen);
    EXPECT_TRUE(Checked(Item(MQCommandIDs::kCustomHighlight)));
    EXPECT_FALSE(Checked(Item(MQCommandIDs::kBrightYellowHighlight)));
    EXPECT_FALSE(Checked(Item(1453)));
}

TEST_F(TextViewActionsTest, TheContextMenuOffersWhatIsEnabledAndTheCuesExtensions)
{
    // A word in an action: no undo yet, the edit commands, no tail.
    const std::int32_t roof = Find("roof");
    // One past the start lies inside the word, and nothing was selected before the click. The four
    // characters of "roof" must come back selected, not just a caret.
    const std::vector<std::string> inAction = RightClick(roof + 1);
    EXPECT_EQ(Text().SelectionRange().start, roof);
    EXPECT_EQ(Text().SelectionRange().end, roof + 4);
    ASSERT_FALSE(inAction.empty());
    EXPECT_EQ(inAction.front(), "Cut") << "no separator without Undo or Redo";
    EXPECT_NE(std::find(inAction.begin(), inAction.end(), "Copy"), inAction.end());
    EXPECT_NE(std::find(inAction.begin(), inAction.end(), "Select All"), inAction.end());
    EXPECT_EQ(std::find(inAction.begin(), inAction.end(), "V.O."), inAction.end());
    // A cue gets the five extensions after a separator.
    const std::int32_t mary = Find("MARY");
    const std::vector<std::string> onCue = RightClick(mary + 1);
    // The last six entries are one separator and five extensions. Looking only at the tail keeps
    // the test independent of the edit commands above it.
    const std::vector<std::string> tail(onCue.end() - 6, onCue.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"-", "cont'd", "O.S.", "o.s.", "V.O.", "v.o."}));
}

TEST_F(TextViewActionsTest, ARightClickKeepsTheSelectionOrSelectsTheWord)
{
    const std::int32_t rain = Find("Rain falls");
    // " roof." is six characters long, so this is the position just after the full stop, where the
    // paragraph's text ends.
    const std::int32_t end = Find(" roof.") + 6;
    // In "Rain falls" the offset rain + 6 is the "a" of "falls", which runs from rain + 5 to rain
    // + 10. The same click therefore keeps a selection that covers it, but selects the word when
    // there was only a caret. Past the text there is no word to take, so the caret just moves to
    // the end.
    struct Case {
        const char* name;
        std::int32_t start, end; // the selection before
        std::int32_t click;
        std::int32_t wantStart, wantEnd;
    } cases[] = {
        {"onTheSelection", rain, rain + 10, rain + 6, rain, rain + 10},
        {"inAWord", rain, rain, rain + 6, rain + 5, rain + 10},
        {"pastTheParagraphsEnd", rain, rain, end, end, end},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.start, c.end);
        RightClick(c.click);
        EXPECT_EQ(Text().SelectionRange().start, c.wantStart);
        EXPECT_EQ(Text().SelectionRange().end, c.wantEnd);
    }
    // A secure script never moves its selection.
    Text().SetReadOnly(true);
    // The caret can still be set directly in a read-only text, so the test starts from a known
    // place and shows that the click in "falls" leaves it there.
    Select(rain, rain);
    RightClick(rain + 6);
    EXPECT_EQ(Text().SelectionRange().start, rain);
    EXPECT_EQ(Text().SelectionRange().end, rain);
}

TEST_F(TextViewActionsTest, AnExtensionNobodyRunsGoesToTheDocumentsAction)
{
    ExtensionRecorder recorder;
    // The recorder takes the document's place at the end of the responder chain, so it receives
    // what the window and its panes do not handle themselves.
    MCResponderChain::SetDocumentResponder(window, &recorder);
    const std::int32_t mary = Find("MARY");
    RightClick(mary + 1, 1508);
    // The chain holds a plain pointer to a local, so it is taken out again before the recorder is
    // destroyed.
    MCResponderChain::SetDocumentResponder(window, nullptr);
    // Comparing the whole list also proves that the action arrived once and that no other
    // extension was sent.
    EXPECT_EQ(recorder.actions, std::vector<std::string>{"processAddVOExtension:"});
}

TEST_F(TextViewActionsTest, ChoosingCopyFromTheContextMenuRunsThePanesCommand)
{
    const std::int32_t roof = Find("roof");
    RightClick(roof + 1, MQCommandIDs::kCopy);
    // No selection was made beforehand. The right click selects "roof" and Copy then takes that
    // selection, so the clipboard shows both steps worked in that order.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "roof");
}

// The same script window over the Hunspell engine.
class TextViewSpellingTest : public TextViewActionsTest {
protected:
    // The menu's titles after a right click at the offset, choosing the
    // item of the title given.
    std::vector<std::string> RightClickChoosing(std::int32_t offset, const std::string& title)
    {
        std::vector<std::string> shown;
        // Guesses and synonyms are chosen by title, as a user reads them, and not by command
        // number. If two entries had the same title, the later one would be run.
        MCContextMenuImp::SetChooser([&](QMenu& menu, const QPoint&) -> QAction* {
            QAction* chosen = nullptr;
            for (QAction* item : menu.actions()) {
                shown.push_back(item->isSeparator() ? "-" : item->text().toStdString());
                if (!item->isSeparator() && item->text().toStdString() == title)
                    chosen = item;
            }
            return chosen;
        });
        MCTextContextMenu(*view->GetDisplayPane(), PointOf(offset)).Run();
        shelltest::Drain();
        return shown;
    }
    std::string Bytes() { return Text().GetText(MQDocumentRangeSpec(), false, false).str(); }
    // Replaces the whole script, so offsets found before the call no longer hold and must be
    // looked up again.
    void Refill(const std::vector<std::pair<std::string, std::string>>& paragraphs)
    {
        Text().DeleteRange(MQRangeSpec(0, Text().GetTextLength()));
        FillScript(*script, paragraphs);
        view->UpdateVisibleRect();
        shelltest::Drain();
    }

    // As a member it is built before SetUp opens the window and destroyed after TearDown has
    // closed it, so the engine is there for the whole life of the document.
    MQTestSpellingEngine engine;
};

TEST_F(TextViewSpellingTest, AMisspelledActionWordOffersItsGuessAndChoosingItReplacesTheWord)
{
    Refill({{"Action", "Rain falls on teh roof."}, {"Character", "MARY"}});
    const std::int32_t teh = Find("teh");
    const std::vector<std::string> shown = RightClickChoosing(teh + 1, "the");
    EXPECT_NE(std::find(shown.begin(), shown.end(), "the"), shown.end());
    // The corrected sentence is 23 characters long. Comparing just that much leaves the paragraph
    // break and the cue after it out of the check.
    EXPECT_EQ(Bytes().substr(0, 23), "Rain falls on the roof.");
    // A cue keeps its extensions and no spelling part.
    const std::vector<std::string> onCue = RightClickChoosing(Find("MARY") + 1, "");
    // The last of the five extensions still ends the menu, so nothing was added after them for a
    // cue.
    EXPECT_EQ(onCue.back(), "v.o.");
}

TEST_F(TextViewSpellingTest, AWordRightlySpeltOffersItsSynonyms)
{
    Refill({{"Action", "A happy dog."}});
    const std::vector<std::string> shown = RightClickChoosing(Find("happy") + 1, "glad");
    ASSERT_NE(std::find(shown.begin(), shown.end(), "glad"), shown.end());
    // "glad" is one character shorter than "happy", so this also shows that the whole word was
    // replaced and the rest of the text moved up. The new sentence has 11 characters.
    EXPECT_EQ(Bytes().substr(0, 11), "A glad dog.");
}

// The toolbar's style segments follow the selection: a checked command
// selects its segment, an unchecked one deselects it.
TEST_F(TextViewActionsTest, TheStyleAndAlignmentSegmentsFollowTheSelection)
{
    MCSegmentedControl* style = window->styleControl();
    MCSegmentedControl* alignment = window->alignmentControl();
    const std::int32_t rain = Find("Rain");
    // The formats are set on the text itself and not through commands, so the segments can learn
    // of them only from the validation pass that follows.
    Text().SetFontDesc(MQFontDesc::FromStyleMask(MQFontSpec::kBold), MQRangeSpec(rain, rain + 4), true);
    Text().SetParagraphDesc(MQParagraphDesc::MakeAlignment(1), MQRangeSpec(rain));
    Select(rain, rain + 4);
    MCCommandValidator::Instance().ValidateNow();
    EXPECT_TRUE(style->isEnabled());
    // The selected segment is turned back into its command number, so the check does not depend on
    // the order of the segments.
    EXPECT_EQ(style->tagForSegment(style->selectedSegment()), MQCommandIDs::kBold);
    EXPECT_EQ(alignment->tagForSegment(alignment->selectedSegment()), MQCommandIDs::kAlignCenter);
    // Plain text: the bold segment lets go; the alignment moves to left.
    const std::int32_t roof = Find("roof");
    Select(roof, roof + 4);
    MCCommandValidator::Instance().ValidateNow();
    // An index of -1 means that no segment is selected.
    EXPECT_EQ(style->selectedSegment(), -1);
    // Pressing a segment runs its command on the selection.
    style->segmentButton(1)->click();
    shelltest::Drain();
    EXPECT_NE(Text().GetFontDesc(MQRangeSpec(roof, roof + 4)).GetStyle() & MQFontSpec::kItalic, 0u);
    MCCommandValidator::Instance().ValidateNow();
    EXPECT_EQ(style->tagForSegment(style->selectedSegment()), MQCommandIDs::kItalic);
    // Without a text view in front the controls are off.
    window->bookmarksPopUp()->setFocus();
    window->statusBar()->setFocus();
    view->clearFocus();
    MCCommandValidator::Instance().ValidateNow();
    EXPECT_FALSE(style->isEnabled());
    // The word is still italic and still selected in the text, yet the segment lets go, because
    // without a focused text view there is no state to show.
    EXPECT_EQ(style->selectedSegment(), -1);
}

TEST_F(TextViewActionsTest, TheHighlighterButtonShowsTheCurrentColour)
{
    // A scale of 2.0 yields 100 by 100 pixels, which is 50 by 50 in logical units. The pixel
    // checks below use the 100 pixel grid, so (50, 50) is the middle.
    const QImage image = MCHighlighterToolbarItem::MakeHighlighterImage(MQColor(0, 0, 65535), 2.0);
    EXPECT_EQ(image.width(), 100);
    EXPECT_EQ(image.height(), 100);
    EXPECT_EQ(image.devicePixelRatio(), 2.0);
    // The marker's middle is the colour; a corner is clear.
    EXPECT_EQ(image.pixelColor(50, 50).rgb(), QColor(0, 0, 255).rgb());
    EXPECT_EQ(image.pixelColor(98, 98).alpha(), 0);
    // The cache key changes when the button gets a new icon, so comparing keys shows that the
    // choice redrew it. The pixel check after that shows it has the right colour.
    const qint64 before = window->highlightAction()->icon().cacheKey();
    const std::int32_t rain = Find("Rain");
    Select(rain, rain + 4);
    Choose(Item(1454));
    EXPECT_NE(window->highlightAction()->icon().cacheKey(), before);
    // The pixmap may come back larger than asked for on a high density screen, so the middle is
    // worked out from its real size.
    const QImage shown = window->highlightAction()->icon().pixmap(QSize(50, 50)).toImage();
    const QColor middle = shown.pixelColor(shown.width() / 2, shown.height() / 2);
    EXPECT_EQ(middle.rgb(), ToQColor(ColorForColorMenuId(1454)).rgb());
    // The button applies the current colour to a new selection.
    const std::int32_t roof = Find("roof");
    Select(roof, roof + 4);
    // Nothing picks a colour this time. The click has to use the one left as current by the menu
    // choice above.
    window->highlightAction()->click();
    shelltest::Drain();
    EXPECT_EQ(Text().GetFontDesc(MQRangeSpec(roof, roof + 4)).GetBackgroundColor(), ColorForColorMenuId(1454));
}

TEST_F(TextViewActionsTest, TheBookmarksMenuListsTheTextsBookmarks)
{
    QMenu* menu = window->bookmarksPopUp()->menu();
    const auto titles = [menu] {
        // The menu is rebuilt when it is about to show. Sending the signal by hand does that
        // without opening a popup, which would wait for input.
        emit menu->aboutToShow();
        std::vector<std::string> shown;
        for (const QAction* item : menu->actions())
            shown.push_back(item->isSeparator() ? "-" : item->text().toStdString() + (item->isEnabled() ? "" : " (off)"));
        return shown;
    };
    EXPECT_EQ(titles(), (std::vector<std::string>{"Bookmarks (off)", "No Bookmarks (off)", "-", "Edit Bookmarks\u2026"}));
    const std::int32_t rain = Find("Rain");
    const std::int32_t mary = Find("MARY");
    // "Cue" is added first although it comes later in the text, so the order expected below can
    // only come from sorting by position.
    Text().GetSceneNumberMgr().SetSceneNumber(MQSceneNumberMgr::kBookmark, "Cue", mary);
    Text().GetSceneNumberMgr().SetSceneNumber(MQSceneNumberMgr::kBookmark, "Weather", rain + 3);
    // In text order, and again after another rebuild: the frame stays.
    for (int round = 0; round < 2; ++round)
        EXPECT_EQ(titles(), (std::vector<std::string>{"Bookmarks (off)", "Weather", "Cue", "-", "Edit Bookmarks\u2026"}));
    // The bookmark was set at rain + 3, inside the word, but the item carries the start of the
    // paragraph.
    EXPECT_EQ(MCGetTag(menu->actions().at(1)), rain);
    // Choosing one selects its paragraph without the return.
    menu->actions().at(2)->trigger();
    shelltest::Drain();
    EXPECT_EQ(Text().SelectionRange().start, mary);
    EXPECT_EQ(Text().SelectionRange().end, mary + 4);
    // A secure script lists them, all off.
    Text().SetReadOnly(true);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Bookmarks (off)", "Weather (off)", "Cue (off)", "-",
                                                  "Edit Bookmarks\u2026 (off)"}));
}

// A session server stand-in: the dialog's answer is the test's, and the
// started callback is kept for the test to call (from another thread, as
// a network controller does).
class FakeCollab : public MQCollabFactory {
public:
    // Records how it is called and never opens a connection. The fields can be set by a test
    // before the dialog is displayed and read after it.
    class Controller : public MQCollabController {
    public:
        using MQCollabController::CanClose;
        bool CanClose() override { return true; }
        // Plays a user who accepts the dialog: the choice between hosting and joining is written
        // to the global flag, and true lets the caller go on. No file is passed to the callback.
        bool PromptForSession(const std::function<void(std::shared_ptr<MQFileSpec>)>&) override
        {
            gCollabHost = hosting;
            return true;
        }
        // Even with support switched on, a document that is not a script is refused, and so is a
        // null pointer, since the cast then yields null.
        bool IsDocumentSupported(const MQDocument* document) override
        {
            return supports && dynamic_cast<const MQSPDocument*>(document) != nullptr;
        }
        // Keeps the callback and does not call it, so the test decides when and on which thread
        // the session begins.
        bool StartSession(bool host, MQTextDisplay* display, std::shared_ptr<MQDocument>, bool,
                          std::function<void()> begun) override
        {
            starts.push_back(host);
            startedDisplay = display;
            started = std::move(begun);
            return false;
        }
        void EndSession(bool, bool) override { ++ends; }
        // Counts as active from the first start on. EndSession only adds to its count and does not
        // change this answer.
        bool IsSessionActive() override { return !starts.empty(); }
        void SetSharedDisplay(MQTextDisplay* display) override { shared = display; }

        bool hosting = true;
        bool supports = true;
        std::vector<bool> starts;
        int ends = 0;
        MQTextDisplay* startedDisplay = nullptr;
        MQTextDisplay* shared = nullptr;
        std::function<void()> started;
    };
    MQCollabController* GetController() override { return &controller; }
    bool IsSharedDocument(const MQDocument*) override { return false; }
    bool HasControl() override { return true; }
    // Held by value, so the pointer given out by GetController and the references taken in the
    // tests last exactly as long as the factory.
    Controller controller;
};

TEST_F(TextViewActionsTest, HostingSomethingOtherThanAScriptIsRefused)
{
    auto collab = std::make_unique<FakeCollab>();
    // Taken before the move. Moving the unique_ptr hands over ownership without moving the object,
    // so the reference stays good until DeleteInstance.
    FakeCollab::Controller& controller = collab->controller;
    MQCollabFactory::SetInstance(std::move(collab));
    controller.supports = false;
    dialogs->alerts.clear();
    MCMarrowquillApplication::DisplayCollabDialog();
    // A refused document must not reach StartSession, and the session that the dialog set up is
    // ended exactly once.
    EXPECT_TRUE(controller.starts.empty());
    EXPECT_EQ(controller.ends, 1);
    ASSERT_EQ(dialogs->alerts.size(), 1u);
    EXPECT_EQ(dialogs->alerts[0].message, "Not a script.");
    EXPECT_EQ(dialogs->alerts[0].informative, "You can only collaborate with scripts.");
    MQCollabFactory::DeleteInstance();
}

// The controller tells the session has started on its own thread: the
// window it unsplits and the panes it changes are widgets, which only the
// main thread may touch.
TEST_F(TextViewActionsTest, AHostedScriptEndsUnsplitInPageViewOnTheMainThread)
{
    auto collab = std::make_unique<FakeCollab>();
    FakeCollab::Controller& controller = collab->controller;
    MQCollabFactory::SetInstance(std::move(collab));
    MCSplitView* split = window->GetSplitView();
    ASSERT_NE(split, nullptr);
    // The window starts from the opposite of what is expected at the end, split and in normal
    // view, so both changes must really take place.
    ASSERT_TRUE(split->DoCommand(MQCommandIDs::kSplitVertically));
    ASSERT_TRUE(split->DoCommand(MQCommandIDs::kNormalView));
    shelltest::Drain();
    ASSERT_EQ(split->GetSplitMode(), 2);
    MCMarrowquillApplication::DisplayCollabDialog();
    // The assertion matters for the thread below: the callback is stored by StartSession, and
    // calling an empty std::function would throw.
    ASSERT_EQ(controller.starts, std::vector<bool>{true});
    std::thread network([&controller] { controller.started(); });
    // Joining makes sure the callback has returned before the split mode is read. The main thread
    // has run no events since, so work posted to it is still waiting.
    network.join();
    // Nothing changed on the controller's thread.
    EXPECT_EQ(split->GetSplitMode(), 2);
    // Running the event loop lets the posted work happen on the main thread, which takes the split
    // mode from 2 down to 0.
    EXPECT_TRUE(shelltest::SpinUntil([&] { return split->GetSplitMode() == 0; }));
    ASSERT_NE(split->GetActivePane(), nullptr);
    EXPECT_EQ(split->GetActivePane()->GetPaneType(), 1);
    EXPECT_EQ(split->GetActivePane()->GetPaneMode(), 0);
    // The display is asked again once the panes changed.
    EXPECT_EQ(controller.shared, controller.startedDisplay);
    MQCollabFactory::DeleteInstance();
}

TEST_F(TextViewActionsTest, JoiningStartsASessionWithoutADocument)
{
    auto collab = std::make_unique<FakeCollab>();
    FakeCollab::Controller& controller = collab->controller;
    MQCollabFactory::SetInstance(std::move(collab));
    controller.hosting = false;
    MCMarrowquillApplication::DisplayCollabDialog();
    // This also gives the next check its meaning: the display is null by default, so a null there
    // says something only once StartSession is known to have run.
    EXPECT_EQ(controller.starts, std::vector<bool>{false});
    EXPECT_EQ(controller.startedDisplay, nullptr);
    MQCollabFactory::DeleteInstance();
}

} // namespace
