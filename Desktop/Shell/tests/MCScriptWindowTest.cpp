// The script window a writer uses: a new script from the template, typed
// into, saved under a new name through the document object, opened again;
// the window's parts, its layout from the document and its commands.
#include "Common/Editor/MQDisplayMgr.h"
#include "Common/Editor/MQPaneCommands.h"
#include "Common/Editor/MQScriptDisplay.h"
#include "Common/Editor/MQSplitView.h"
#include "Common/Framework/MQCollabFactory.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQDocumentTypes.h"
#include "Common/Framework/tests/MQTestDialogFactory.h"
#include "Common/ScriptDocuments/MQAltCommands.h"
#include "Common/ScriptDocuments/MQAutoContinuedsProcessor.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQEmbeddedDualDialogue.h"
#include "Common/ScriptDocuments/MQEmbeddedOmittedScene.h"
#include "Common/ScriptDocuments/MQSceneRef.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQStatusCaptions.h"
#include "Common/XMLFormat/MQXMLDocument.h"
#include "Common/XMLFormat/MQXMLDocumentFactory.h"
#include "Common/Foundation/MQException.h"
#include "Common/Boards/MQDisplayBoards.h"
#include "Common/Shell/MQAppMenuActions.h"
#include "Desktop/Boards/MCBoardView.h"
#include "Desktop/Boards/MCBeatBoardView.h"
#include "Desktop/Boards/MCBeatBoardViewController.h"
#include "Desktop/Boards/MCItemBox.h"
#include "Desktop/Shell/MCBeatBoardModel.h"
#include "Common/Boards/MQAttributeValue.h"
#include "Common/Boards/MQBoardUndo.h"
#include "Common/Editor/MQTextPaneCommandHandler.h"
#include "Common/Editor/MQPaneNavigator.h"
#include "Common/Framework/MQUndoGroup.h"
#include "Common/ScenePanes/MQBeatBoardPane.h"
#include "Common/Reports/MQReports.h"
#include "Common/Foundation/MQIdleHandler.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQTimeHandler.h"
#include "Common/ScriptModel/MQMoreContinued.h"
#include "Common/ScriptModel/MQRevisionMgr.h"
#include "Common/ScriptModel/MQRevisionObject.h"
#include "Common/ScriptModel/MQMoreContinued.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"
#include "Common/Framework/MQPrintingPrefs.h"
#include "Common/WritingTools/MQProofreader.h"
#include "Desktop/WritingTools/MCFormatAssistantWindow.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Shell/MQAppPrefs.h"
#include "Common/Shell/MQPrintPreviewContext.h"
#include "Common/Shell/MQPrintScript.h"
#include "Common/Shell/MQScriptPrintMgr.h"
#include "Common/Framework/MQPrintContext.h"
#include "Desktop/Foundation/MCGeometry.h"
#include "Desktop/Framework/MCApp.h"
#include "Desktop/Framework/MCClipboard.h"
#include "Desktop/Framework/MCDocumentController.h"
#include "Desktop/Framework/MCGraphicsImp.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Framework/MCPrintFactory.h"
#include "Desktop/Framework/MCPrintInfo.h"
#include "Desktop/Framework/MCResponderChain.h"
#include "Desktop/Reports/MCReportFactory.h"
#include "Desktop/Framework/MCTags.h"
#include "Desktop/Framework/MCUndoManager.h"
#include "Desktop/Framework/MCUserLiason.h"
#include "Desktop/Framework/tests/MCNoticeRecorder.h"
#include "Desktop/Foundation/MCPeriodicActionFactory.h"
#include "Desktop/Shell/MCImageFactory.h"
#include "Desktop/Shell/MCAppDelegate.h"
#include "Desktop/Shell/MCMainMenu.h"
#include "Desktop/Shell/MCRecentOpenedMgr.h"
#include "Desktop/Shell/MCMarrowquillAboutDialog.h"
#include "Desktop/Shell/MCMarrowquillApp.h"
#include "TelaText/Common/MQEmbeddedRef.h"
#include "TelaText/Common/MQMultiPageData.h"
#include "TelaText/Common/MQParagraphDesc.h"
#include "TelaText/Common/MQSpellCheck.h"
#include "TelaText/Common/MQTextAttributeAccess.h"
#include "TelaText/Common/MQTelaPrinter.h"
#include "TelaText/Desktop/MCTelaPrinter.h"
#include "Common/ScriptDocuments/MQPageDecorations.h"
#include "TelaText/Common/MQHeaderMgr.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "Desktop/Editor/MCDisplayMgr.h"
#include "Desktop/Editor/MCTelaTextPP.h"
#include "Desktop/Editor/tests/ViewPaintProbes.h"
#include "Desktop/Framework/tests/MCDialogTestSupport.h"
#include "TelaText/Desktop/TeBackingImage.h"
#include "Desktop/Editor/MCTelaTextView.h"
#include "Desktop/Editor/MCRuler.h"
#include "Desktop/Editor/MCRulerView.h"
#include "Desktop/Editor/MCTelaTextViewController.h"
#include "Desktop/Shell/MCCommandUIObjects.h"
#include "Desktop/Shell/MCCommandValidation.h"
#include "Desktop/Shell/MCMarrowquillApplication.h"
#include "Desktop/Shell/MCMarrowquillDocument.h"
#include "Desktop/Shell/MCMarrowquillDocumentFactory.h"
#include "Desktop/Shell/MCSPSplitView.h"
#include "Desktop/Shell/MCScriptNoteWindow.h"
#include "Desktop/Shell/MCSegmentedControl.h"
#include "Desktop/Shell/MCScriptView.h"
#include "Desktop/Shell/MCScriptViewController.h"
#include "Desktop/Shell/MCScriptWindow.h"
#include "Common/WritingTools/MQAutoSpellChecker.h"
#include "Desktop/Shell/MCSplitView.h"
#include "Desktop/ScenePanes/GVCollectionView.h"
#include "Desktop/Shell/MCTelaDocument.h"
#include "Desktop/Shell/tests/ShellDesktopTestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QProxyStyle>
#include <QPushButton>
#include <QElapsedTimer>
#include <QSplitter>
#include <QPaintEvent>
#include <QRegion>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <QSet>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QtMath>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <tuple>

namespace {

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Where the text's paragraph n (from 0) starts, as the text is now; -1 past
// its last.
std::int32_t ParagraphStartOf(const MQSPText& text, std::int32_t n)
{
    std::int32_t at = 0;
    while (n-- > 0 && at >= 0)
        at = text.NextParagraphStart(at);
    return at;
}

class ScriptWindowTest : public shelltest::DesktopUser {
protected:
    void SetUp() override
    {
        DesktopUser::SetUp();
        mEngine.Start();
        // The system clipboard, as the program's start-up installs it.
        MCClipboard::Install();
        dialogs = &MQTestDialogFactory::Install();
        MCMarrowquillDocumentFactory::Install();
        // The template a new script starts from, as the build writes it.
        MQSPDocument blank;
        blank.SetTemplateOut(true);
        templateBytes = MQXMLDocumentFactory::Get().CreateForDocument(blank)->WriteToMemory();
        templatePath = Home().Path() / "Screenplay.mqxt";
        std::ofstream(templatePath, std::ios::binary) << templateBytes;
        // The shared menu items as the program makes them: a test that put
        // a window without a document in front leaves its items off until
        // a pass runs, which keys sent without the event loop never start.
        for (QAction* item : MCMainMenu::Instance().Actions())
            item->setEnabled(true);
    }
    void TearDown() override
    {
        for (const auto& document : documents)
            document->close();
        documents.clear();
        MCDocumentFactory::DeleteInstance();
        MQDialogFactory::DeleteInstance();
        MQClipboardImp::DeleteInstance();
        mEngine.Stop();
        DesktopUser::TearDown();
    }

    std::shared_ptr<MCMarrowquillDocument> Open(const std::string& bytes, const char* type)
    {
        auto document = std::make_shared<MCMarrowquillDocument>();
        QString error;
        EXPECT_TRUE(document->readFromData(QByteArray::fromStdString(bytes), type, &error)) << error.toStdString();
        document->makeWindowControllers();

        documents.push_back(document);
        return document;
    }
    static MCScriptWindowController& Controller(MCNSDocument& document)
    {
        return *dynamic_cast<MCScriptWindowController*>(document.windowControllers().front());
    }
    static MQSPDocument& Core(MCNSDocument& document)
    {
        return *dynamic_cast<MCSPDocument*>(document.mcDocument())->GetSPDocument();
    }
    static std::vector<std::int32_t> ElementTypes(MCNSDocument& document)
    {
        const MQSPText& text = Core(document).GetScript().GetText();
        std::vector<std::int32_t> types;
        for (std::int32_t s = 0; s >= 0; s = text.NextParagraphStart(s)) {
            const MQElement* element = text.FindElementAt(MQRangeSpec(s));
            types.push_back(element != nullptr ? element->GetType() : 0);
        }
        return types;
    }

    // The script text view of the pane at index in the window's split view.
    static MCScriptTelaTextView* ScriptTextView(MCScriptWindow& window, int index = 0)
    {
        auto* controller = dynamic_cast<MCScriptViewController*>(window.splitView()->widget(index));
        return controller != nullptr ? controller->GetScriptTextView() : nullptr;
    }

    // The window split by the menu's command: its two panes' script views,
    // null unless it shows two.
    static std::pair<MCScriptTelaTextView*, MCScriptTelaTextView*> SplitBy(MCScriptWindow& window, MQCommandID split)
    {
        QAction* item = MCMainMenu::Instance().Action(split);
        if (item == nullptr)
            return {};
        item->trigger();
        shelltest::SettleLayouts();
        if (window.splitView()->count() != 2)
            return {};
        return {ScriptTextView(window, 0), ScriptTextView(window, 1)};
    }

    // The bounds of the pixels where two images differ.
    static QRect DifferingPixels(const QImage& a, const QImage& b)
    {
        QRect differs;
        for (int y = 0; y < std::min(a.height(), b.height()); ++y)
            for (int x = 0; x < std::min(a.width(), b.width()); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    differs |= QRect(x, y, 1, 1);
        return differs;
    }
    // What a key leaves to run: the layouts, the passes that follow it on
    // the next idle tick, and the paints.
    static void SettleTheKey()
    {
        shelltest::SettleLayouts();
        MQTimeHandler::ProcessTimeHandlers();
        QApplication::processEvents();
    }
    // The window shows a fresh drawing of the view's script; answers
    // whether it did.
    static bool ExpectAFreshDrawing(QWidget& window, MCScriptTelaTextView& view)
    {
        SettleTheKey();
        const QImage shown = PixelsOnScreen(window, view);
        const QImage fresh = FreshDrawing(*view.GetDisplayPane(), view);
        const QRect differs = DifferingPixels(shown, fresh);
        EXPECT_TRUE(shown == fresh) << "the screen differs from a fresh drawing of the script in " << differs.x()
                                    << ", " << differs.y() << ", " << differs.width() << " x " << differs.height();
        SettleTheKey();
        return shown == fresh;
    }
    // Whether two texts are the same; where they part when not.
    static testing::AssertionResult Same(const std::string& a, const std::string& b)
    {
        if (a == b)
            return testing::AssertionSuccess();
        std::size_t at = 0;
        while (at < a.size() && at < b.size() && a[at] == b[at])
            ++at;
        return testing::AssertionFailure() << "the texts part at " << at << " of " << a.size() << " and " << b.size()
                                           << ": \"" << a.substr(at, 40) << "\" and \"" << b.substr(at, 40) << "\"";
    }
    using Paragraphs = std::vector<std::pair<std::int32_t, std::string>>;
    // The script made of the paragraphs, each given its element; answers
    // where each starts.
    static std::vector<std::int32_t> SetParagraphs(MQScript& script, const Paragraphs& paragraphs)
    {
        std::string all;
        std::vector<std::int32_t> starts;
        for (const auto& [type, content] : paragraphs) {
            if (!all.empty())
                all += "\r";
            starts.push_back(static_cast<std::int32_t>(all.size()));
            all += content;
        }
        MQSPText& text = script.GetText();
        text.DeleteRange(MQDocumentRangeSpec());
        text.InsertText(MQString(all), MQRangeSpec(0));
        for (std::size_t i = 0; i < paragraphs.size(); ++i)
            script.ApplyElementType(paragraphs[i].first, MQRangeSpec(starts[i]), true, false);
        return starts;
    }

    // A heading, twelve actions (or as many as asked) and a speech that
    // runs over the first page's end, then an action.
    static std::vector<std::int32_t> SetSpeechOverAPageBreak(MQScript& script, int actions = 12)
    {
        Paragraphs paragraphs{{MQElement::kSceneHeadingType, "INT. HOUSE - DAY"}};
        for (int i = 0; i < actions; ++i)
            paragraphs.emplace_back(MQElement::kActionType,
                                    "Rain falls on the roof of the old house, line " + std::to_string(i)
                                        + ", while the family sleeps on below.");
        paragraphs.emplace_back(MQElement::kCharacterType, "JOHN");
        std::string speech;
        for (int i = 0; i < 24; ++i)
            speech += "I have waited here a long time " + std::to_string(i) + ". ";
        paragraphs.emplace_back(MQElement::kDialogueType, speech);
        paragraphs.emplace_back(MQElement::kActionType, "He goes.");
        return SetParagraphs(script, paragraphs);
    }
    // The same with the header (its page number) and a footer on every page.
    static std::vector<std::int32_t> SetSpeechOverAPageBreakWithHeaderAndFooter(MQScript& script)
    {
        const std::vector<std::int32_t> starts = SetSpeechOverAPageBreak(script);
        MQSPText& text = script.GetText();
        MQHeaderMgr& headers = text.GetHeaderMgr();
        headers.GetFooterText().InsertTextAt("HOUSE OF RAIN", MQRangeSpec(0), true, 0);
        headers.SetHeaderVisible(true);
        headers.SetFooterVisible(true);
        headers.SetHeaderOnFirstPage(true);
        headers.SetFooterOnFirstPage(true);
        text.CountPages(true);
        return starts;
    }
    // One revision set, marked "*", and every revised line's mark shown.
    static void ShowMarksOfOneRevision(MQSPText& text)
    {
        MQRevisionMgr& revisions = text.GetRevisionMgr();
        MQRevisionObject blue;
        blue.SetID(1);
        blue.SetMark("*");
        revisions.SetRevisions({blue});
        revisions.SetShowAllMarks(true);
    }

    // Where the script's first cue starts.
    static std::int32_t FirstCue(const MQSPText& text)
    {
        std::int32_t at = 0;
        while (at >= 0 && text.GetElementTypeAt(MQRangeSpec(at)) != MQElement::kCharacterType)
            at = text.NextParagraphStart(at);
        return at;
    }
    // A case of a table of keys: presses its keys, checking after each.
    struct KeysCase {
        const char* name;
        std::function<void()> run;
    };
    // Returns at *at, before a speech over the end of the page (the first
    // unless told), until its cue leaves the page (its "(MORE)" and
    // "(CONT'D)" go), then the Backspaces that bring them back; key(at, k)
    // presses k at at, check answers false to stop.
    static std::vector<KeysCase> SpeechLeavingThePageAndComingBack(
        MQSPText& text, const std::int32_t& at, const std::function<void(std::int32_t, Qt::Key)>& key,
        const std::function<bool(const std::string&)>& check, std::int32_t page = 0)
    {
        auto returns = std::make_shared<int>(0);
        const auto pageOfCue = [&text] { return text.GetPageIndexAt(MQTextPosition(FirstCue(text)), false); };
        return {
            {"Returns before the speech until its (MORE) goes",
             [=, &at] {
                 *returns = 0;
                 while (pageOfCue() == page && *returns < 40) {
                     key(at, Qt::Key_Return);
                     ++*returns;
                     if (!check("Return " + std::to_string(*returns)))
                         return;
                 }
                 EXPECT_EQ(pageOfCue(), page + 1) << "the speech never left its page";
             }},
            {"Backspaces until it comes back",
             [=, &at] {
                 for (int i = *returns; i > 0; --i) {
                     key(at + i, Qt::Key_Backspace);
                     if (!check("Backspace " + std::to_string(i)))
                         return;
                 }
                 EXPECT_EQ(pageOfCue(), page);
             }},
        };
    }
    // A letter and a Backspace at the end of the cue of a speech over the
    // end of the page (the first unless told): the next page's "JOHN
    // (CONT'D)" takes the cue's new text.
    static KeysCase CueLetterAndBackspace(MQSPText& text, const std::function<void(std::int32_t, Qt::Key)>& key,
                                          const std::function<bool(const std::string&)>& check,
                                          std::int32_t page = 0)
    {
        return {"A letter and Backspace at the end of the continued speech's cue", [&text, key, check, page] {
                    const std::int32_t cueEnd = text.NextParagraphStart(FirstCue(text)) - 1;
                    ASSERT_EQ(text.GetPageIndexAt(MQTextPosition(cueEnd), false), page);
                    key(cueEnd, Qt::Key_X);
                    check("a letter");
                    key(cueEnd + 1, Qt::Key_Backspace);
                    check("Backspace");
                }};
    }
    // A heading, eight actions and a JOHN speech of forty paragraphs that
    // runs over the first page's end, the next page starting on one of
    // them, then an action; JOHN highlighted when asked. MORE and CONT'D
    // are set once and then left; no caret is drawn. The view shows the
    // first page's end and the next page's start in its middle.
    struct SpeechOverPages {
        std::int32_t next = 0;     // the next page's first character
        std::int32_t last = 0;     // the first page's last paragraph
        std::int32_t scrolled = 0; // the view's origin
    };
    void SetSpeechOverPages(MQScript& script, MCScriptTelaTextView& view, bool highlighted, SpeechOverPages& speech)
    {
        MQSPText& text = script.GetText();
        Paragraphs paragraphs{{MQElement::kSceneHeadingType, "INT. HOUSE - DAY"}};
        for (int i = 0; i < 8; ++i)
            paragraphs.emplace_back(MQElement::kActionType, "Rain falls on the roof of the old house, line "
                                                                + std::to_string(i) + ", while the family sleeps.");
        paragraphs.emplace_back(MQElement::kCharacterType, "JOHN");
        for (int i = 0; i < 40; ++i)
            paragraphs.emplace_back(MQElement::kDialogueType,
                                    "I have waited here a very long time, " + std::to_string(i) + ", for it.");
        paragraphs.emplace_back(MQElement::kActionType, "He goes.");
        MQAutoContinuedsProcessor& continueds = script.GetAutoContinuedsProcessor();
        continueds.SetEnabled(true);
        const std::vector<std::int32_t> starts = SetParagraphs(script, paragraphs);
        text.GetTextData().GetCharacterHighlights() = {
            MQCharacterHighlight{"JOHN", highlighted, MQColor(65535, 65535, 0)}};
        text.CountPages(true);
        continueds.ProcessDocument();
        continueds.SetEnabled(false);
        text.SetCaretOff(true);
        LayOutTheViewAfresh(text, view);
        speech.next = text.ResolveRange(MQPageRangeSpec(1)).start;
        ASSERT_GT(speech.next, starts[10]) << "the speech starts on the first page";
        ASSERT_EQ(text.ParagraphRangeAt(speech.next).start, speech.next) << "the next page starts with a paragraph";
        ASSERT_EQ(text.GetElementTypeAt(MQRangeSpec(speech.next)), MQElement::kDialogueType);
        speech.last = text.ParagraphRangeAt(speech.next - 1).start;
        ASSERT_EQ(text.GetElementTypeAt(MQRangeSpec(speech.last)), MQElement::kDialogueType);
        text.ScrollTo(0, text.GetLineRect(false, false, MQTextPosition(speech.next)).origin.y - view.height() / 2
                             - text.GetViewOrigin().y);
        SettleTheKey();
        speech.scrolled = text.GetViewOrigin().y;
        FreshDrawing(*view.GetDisplayPane(), view);
    }
    // The first edit after the script is set lays the view out afresh: a
    // Return at the start and the Backspace that takes it back.
    static void LayOutTheViewAfresh(MQSPText& text, QWidget& view)
    {
        text.SetSelection(MQRangeSpec(0), 1);
        QTest::keyClick(&view, Qt::Key_Return);
        QTest::keyClick(&view, Qt::Key_Backspace);
        shelltest::SettleLayouts();
    }
    // A heading, an action, a cue and a speech, typed as a writer would.
    static void TypeTheScene(QWidget& view)
    {
        QTest::keyClicks(&view, "int. house - day");
        QTest::keyClick(&view, Qt::Key_Return);
        QTest::keyClicks(&view, "John enters.");
        QTest::keyClick(&view, Qt::Key_Return);
        QTest::keyClick(&view, Qt::Key_Tab);
        QTest::keyClicks(&view, "JOHN");
        QTest::keyClick(&view, Qt::Key_Return);
        QTest::keyClicks(&view, "Hello.");
    }
    // The window of a new script, shown and active, with the scene typed.
    // The document's window, shown and active.
    MCScriptWindow* ActiveWindow(const std::shared_ptr<MCMarrowquillDocument>& document)
    {
        MCScriptWindow* window = Controller(*document).GetScriptWindow();
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        return window;
    }
    // A new script from the template, its window active and tall enough to
    // show the first page's end, its script view (null without a script
    // pane; focused when asked), script and text.
    struct TallScript {
        std::shared_ptr<MCMarrowquillDocument> document;
        MCScriptWindow* window;
        MCScriptTelaTextView* view;
        MQScript& script;
        MQSPText& text;
    };
    TallScript OpenTallScript(bool focused = true)
    {
        auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
        MCScriptWindow* window = ActiveWindow(document);
        window->resize(900, 1000);
        MCScriptTelaTextView* view = ScriptTextView(*window);
        if (view != nullptr && focused)
            view->setFocus();
        MQScript& script = Core(*document).GetScript();
        return {document, window, view, script, script.GetText()};
    }
    // A script of six pages or so: 150 lines of action, each a paragraph.
    // Scenes of a heading ("INT. ROOM n - DAY") and one short action each.
    static Paragraphs RoomScenes(int count)
    {
        Paragraphs paragraphs;
        for (int i = 0; i < count; ++i) {
            paragraphs.emplace_back(MQElement::kSceneHeadingType, "INT. ROOM " + std::to_string(i) + " - DAY");
            paragraphs.emplace_back(MQElement::kActionType, "He waits.");
        }
        return paragraphs;
    }
    static Paragraphs RainyParagraphs()
    {
        Paragraphs paragraphs;
        for (int i = 0; i < 150; ++i)
            paragraphs.emplace_back(MQElement::kActionType,
                                    "The rain falls on the old house, line " + std::to_string(i) + ".");
        return paragraphs;
    }
    // The script pane's zoom pop-up, and its own scroll bar beside it (not
    // the pop-up list's); null when the window has none.
    static QComboBox* ZoomPopUp(MCScriptViewController& controller)
    {
        QComboBox* zoom = nullptr;
        for (QComboBox* box : controller.findChildren<QComboBox*>())
            if (box->findText("100%") >= 0)
                zoom = box;
        return zoom;
    }
    static QScrollBar* PaneScrollBar(MCScriptViewController& controller, const QComboBox& zoom,
                                     Qt::Orientation orientation)
    {
        QScrollBar* found = nullptr;
        for (QScrollBar* bar : controller.findChildren<QScrollBar*>())
            if (bar->orientation() == orientation && bar->parentWidget() == zoom.parentWidget())
                found = bar;
        return found;
    }
    MCScriptWindow* WindowWithTheScene(const std::shared_ptr<MCMarrowquillDocument>& document)
    {
        MCScriptWindow* window = ActiveWindow(document);
        MCScriptTelaTextView* view = ScriptTextView(*window);
        if (view == nullptr) {
            ADD_FAILURE() << "no script pane";
            return window;
        }
        view->setFocus();
        TypeTheScene(*view);
        return window;
    }
    // Saves the document as an mqx of that name in the test's home; answers
    // the file's path.
    QString SaveAsInHome(MCNSDocument& document, const std::string& name)
    {
        const QString path = QString::fromStdString((Home().Path() / name).string());
        QString error;
        EXPECT_TRUE(document.saveToURL(QUrl::fromLocalFile(path), MQDocumentTypes::kMQX, MCNSDocument::kSaveAsOperation,
                                       &error))
            << error.toStdString();
        return path;
    }

    // Keys near page breaks, checked against fresh drawings (in both panes
    // of a split window when asked).
    void KeysNearPageBreaks(bool splitWindow);
    // Letters typed in lines of every shape, in a layout (page or normal
    // view), checked against fresh drawings.
    void TypedLetters(MQCommandID layout);

    MQTestDialogFactory* dialogs = nullptr;
    std::string templateBytes;
    std::filesystem::path templatePath;
    std::vector<std::shared_ptr<MCMarrowquillDocument>> documents;

private:
    MCTelaDependancyMgr mEngine;
};

TEST_F(ScriptWindowTest, TheWindowHoldsTheToolbarThePanesAndTheStatusCaption)
{
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindowController& controller = Controller(*document);
    MCScriptWindow* window = controller.GetScriptWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), QStringLiteral("ScriptWindow"));
    ASSERT_NE(window->toolbar(), nullptr);
    EXPECT_EQ(window->nsSplitView()->orientation(), Qt::Vertical);
    EXPECT_EQ(window->nsSplitView()->widget(0), window->splitView()) << "no story map without a board";
    ASSERT_EQ(window->splitView()->count(), 1);
    MCSplitView& splitView = controller.GetSPWindow().GetMCSplitView();
    EXPECT_EQ(splitView.GetFirstPane()->GetPaneType(), 1);
    EXPECT_NE(ScriptTextView(*window), nullptr);
    EXPECT_EQ(ElementTypes(*document), std::vector<std::int32_t>{3}) << "one Scene Heading";
    EXPECT_FALSE(document->isDocumentEdited()) << "opening changes nothing";
    EXPECT_GE(Core(*document).GetScript().GetText().GetPageRect().size.width, 595)
        << "the text is laid out on paper, not on the engine's stand-in page";
    shelltest::Drain();
    EXPECT_FALSE(document->isDocumentEdited());

    window->show();
    window->showFullScreen();
    EXPECT_FALSE(window->toolbar()->isVisible()) << "full screen has no toolbar";
    window->showNormal();
    EXPECT_TRUE(window->toolbar()->isVisible());

    controller.UpdateStatus();
    EXPECT_FALSE(window->statusBar()->text().isEmpty()) << "the caption names what Tab and Return lead to";
}

TEST_F(ScriptWindowTest, TheStoryMapJoinsThePanesAboveThemAndFollowsTheMenu)
{
    MQInstallDisplayBoards();
    MQAppPrefs::Get().SetStoryMapShown(true);
    {
        auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
        MCScriptWindow* window = Controller(*document).GetScriptWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->storyMapView(), nullptr);
        EXPECT_EQ(window->nsSplitView()->widget(0), window->storyMapScrollView());
        EXPECT_EQ(window->nsSplitView()->widget(1), window->splitView());
        EXPECT_NE(window->storyMapView()->board(), nullptr);
        EXPECT_FALSE(window->storyMapView()->allowsFirstResponder()) << "the keys stay with the panes";
        window->show();
        EXPECT_TRUE(window->storyMapScrollView()->isVisible());
        // Show/Hide Story Map flips the stored preference and every window.
        EXPECT_FALSE(MQAppMenuActions::ToggleStoryMap());
        EXPECT_FALSE(MQAppPrefs::Get().GetStoryMapShown());
        EXPECT_FALSE(window->storyMapScrollView()->isVisible());
        EXPECT_TRUE(MQAppMenuActions::ToggleStoryMap());
        EXPECT_TRUE(window->storyMapScrollView()->isVisible());
        document->close();
        shelltest::Drain();
    }
    MQUninstallDisplayBoards();
}

TEST_F(ScriptWindowTest, AScriptTypedSavedAndOpenedAgain)
{
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* window = Controller(*document).GetScriptWindow();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    MCScriptTelaTextView* view = ScriptTextView(*window);
    ASSERT_NE(view, nullptr);
    view->setFocus();

    // An empty script has no reports to make.
    QAction report(QStringLiteral("Scene Report"));
    MCSetTag(&report, 2600);
    EXPECT_FALSE(ValidateCommandItem(&report, Controller(*document)));

    TypeTheScene(*view);
    EXPECT_EQ(ElementTypes(*document), (std::vector<std::int32_t>{3, 4, 5, 7}));
    EXPECT_TRUE(ValidateCommandItem(&report, Controller(*document))) << "a script with text has its reports";
    EXPECT_TRUE(document->isDocumentEdited());

    const QString pilot = SaveAsInHome(*document, "pilot.mqx");
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(ReadAll(templatePath), templateBytes) << "the template stays as it was";

    auto opened = Open(ReadAll(pilot.toStdString()), MQDocumentTypes::kMQX);
    EXPECT_EQ(ElementTypes(*opened), (std::vector<std::int32_t>{3, 4, 5, 7}));
    const MQSPText& text = Core(*opened).GetScript().GetText();
    EXPECT_EQ(text.GetTextLength(), Core(*document).GetScript().GetText().GetTextLength());
    MCSplitView& splitView = Controller(*opened).GetSPWindow().GetMCSplitView();
    EXPECT_FALSE(splitView.IsSplit());
    EXPECT_EQ(splitView.GetFirstPane()->GetPaneType(), 1);
    EXPECT_EQ(splitView.GetFirstPane()->GetPaneMode(),
              Controller(*document).GetSPWindow().GetMCSplitView().GetFirstPane()->GetPaneMode());
}

// A script read again in a new window, because another program changed its
// unedited file or by Revert to Saved, keeps the caret and the scroll it
// had, the selection cut to a shorter text: they went back to the script's
// start, or to where the file had them.
TEST_F(ScriptWindowTest, ReadingTheFileAgainKeepsTheSelectionAndTheScroll)
{
    struct Case {
        const char* name;
        int theirParagraphs; // what the other program wrote, else none
        bool clamped;        // the kept selection ran past their text
    };
    const Case cases[] = {
        {"changed by another program", 160, false},
        {"cut short by another program", 40, true},
        {"reverted to saved", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
        MQScript& script = Core(*document).GetScript();
        SetParagraphs(script, RainyParagraphs());
        const QString path = SaveAsInHome(*document, "rain.mqx");
        MCScriptWindow* window = ActiveWindow(document);
        window->resize(900, 700);
        shelltest::SettleLayouts();
        MQSPText& text = script.GetText();
        if (c.theirParagraphs == 0) {
            QTest::keyClicks(ScriptTextView(*window), "x");
            ASSERT_TRUE(document->isDocumentEdited());
        }
        const MQRange selection{text.GetTextLength() / 2, text.GetTextLength() / 2 + 10};
        text.SetSelection(MQRangeSpec(selection.start, selection.end), 1);
        text.ScrollToRange(1, MQRangeSpec(selection.start));
        shelltest::Drain();
        const MQPoint origin = text.GetViewOrigin();
        ASSERT_GT(origin.y, 1000) << "the view scrolled pages down";

        if (c.theirParagraphs > 0) {
            // Their script has its caret at the start.
            auto theirs = Open(templateBytes, MQDocumentTypes::kMQXT);
            Paragraphs paragraphs = RainyParagraphs();
            paragraphs.resize(c.theirParagraphs, paragraphs.back());
            SetParagraphs(Core(*theirs).GetScript(), paragraphs);
            Core(*theirs).GetScript().GetText().SetSelection(MQRangeSpec(0), 1);
            const std::optional<QByteArray> bytes = theirs->writeNativeType();
            ASSERT_TRUE(bytes.has_value());
            theirs->close();
            std::erase(documents, theirs);
            std::ofstream(path.toStdString(), std::ios::binary | std::ios::trunc) << bytes->toStdString();
            document->CheckFileOnDisk();
        } else {
            MCModalStack::SetAnswerHook([](QDialog& dialog) { ClickButton(dialog, "Revert"); });
            EXPECT_TRUE(document->revertDocumentToSaved());
            MCModalStack::SetAnswerHook({});
        }
        shelltest::SettleLayouts();
        shelltest::Drain();
        MCScriptWindow* read = Controller(*document).GetScriptWindow();
        ASSERT_NE(read, window) << "the file was read into a new window";
        const MQSPText& now = Core(*document).GetScript().GetText();
        const std::int32_t length = now.GetTextLength();
        EXPECT_EQ(now.SelectionRange().start, c.clamped ? length : selection.start);
        EXPECT_EQ(now.SelectionRange().end, c.clamped ? length : selection.end);
        if (!c.clamped)
            EXPECT_EQ(now.GetViewOrigin().y, origin.y);
        else
            EXPECT_GT(now.GetViewOrigin().y, 0) << "the view stays down the text";
        ASSERT_NE(ScriptTextView(*read), nullptr);
        EXPECT_EQ(ScriptTextView(*read)->GetDisplayPane()->GetScrollPosition().y, now.GetScrollValues().y)
            << "the pane shows the text's own scroll";
        EXPECT_FALSE(document->isDocumentEdited());
        document->close();
        std::erase(documents, document);
        QFile::remove(path);
    }
}

// A split window read again from its file keeps each pane's place: the
// other pane, whose selection and scroll are its own, came back at the
// script's start while the active pane kept its place.
TEST_F(ScriptWindowTest, ReadingASplitWindowsFileAgainKeepsBothPanesPlaces)
{
    MCMarrowquillApplication application;
    const struct {
        const char* name;
        bool reverted; // else another program rewrote the file as it was
    } cases[] = {{"reverted to saved", true}, {"rewritten by another program", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto [document, window, view, script, text] = OpenTallScript();
        SetParagraphs(script, RainyParagraphs());
        text.SetSelection(MQRangeSpec(0), 1);
        shelltest::SettleLayouts();
        const auto [first, second] = SplitBy(*window, MQCommandIDs::kSplitHorizontally);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        const QString path = SaveAsInHome(*document, "split.mqx");
        const std::string saved = ReadAll(path.toStdString());
        // Each pane selects a range of its own and scrolls it to its middle.
        const std::int32_t length = text.GetTextLength();
        const auto place = [&](MCScriptTelaTextView& pane, MQRange range) {
            pane.setFocus();
            SettleTheKey();
            text.SetSelection(MQRangeSpec(range.start, range.end), 1);
            text.ScrollTo(0, text.GetCaretRect(MQTextPosition(range.start)).origin.y - text.GetVisibleRect().origin.y
                                 - pane.height() / 2);
            pane.GetDisplayPane()->ReportScrollPosition();
            SettleTheKey();
        };
        if (c.reverted) {
            // A letter at the end, which the saved script has not.
            first->setFocus();
            text.SetSelection(MQRangeSpec(length), 1);
            QTest::keyClicks(first, "x");
            SettleTheKey();
            ASSERT_TRUE(document->isDocumentEdited());
        }
        const MQRange theirs{length / 4, length / 4 + 7};
        const MQRange mine{length / 2, length / 2 + 10};
        place(*second, theirs);
        place(*first, mine);
        const std::int32_t theirScroll = second->GetDisplayPane()->GetScrollPosition().y;
        const std::int32_t myScroll = first->GetDisplayPane()->GetScrollPosition().y;
        ASSERT_GT(theirScroll, 1000);
        ASSERT_GT(myScroll, theirScroll + 1000);
        if (c.reverted) {
            MCModalStack::SetAnswerHook([](QDialog& dialog) { ClickButton(dialog, "Revert"); });
            EXPECT_TRUE(document->revertDocumentToSaved());
            MCModalStack::SetAnswerHook({});
        } else {
            std::ofstream(path.toStdString(), std::ios::binary | std::ios::trunc) << saved << "\n";
            document->CheckFileOnDisk();
        }
        shelltest::SettleLayouts();
        shelltest::Drain();
        MCScriptWindow* read = Controller(*document).GetScriptWindow();
        ASSERT_NE(read, window) << "the file was read into a new window";
        ASSERT_EQ(read->splitView()->count(), 2) << "the window comes back split";
        MCScriptTelaTextView* readFirst = ScriptTextView(*read, 0);
        MCScriptTelaTextView* readSecond = ScriptTextView(*read, 1);
        ASSERT_NE(readFirst, nullptr);
        ASSERT_NE(readSecond, nullptr);
        const MQSPText& now = Core(*document).GetScript().GetText();
        EXPECT_EQ(now.SelectionRange().start, mine.start);
        EXPECT_EQ(now.SelectionRange().end, mine.end);
        EXPECT_EQ(readFirst->GetDisplayPane()->GetScrollPosition().y, myScroll);
        EXPECT_EQ(readSecond->GetDisplayPane()->GetCachedSelection(), std::make_pair(theirs.start, theirs.end));
        EXPECT_EQ(readSecond->GetDisplayPane()->GetScrollPosition().y, theirScroll);
        // Going to the other pane gives the text its place.
        readSecond->setFocus();
        SettleTheKey();
        EXPECT_EQ(now.SelectionRange().start, theirs.start);
        EXPECT_EQ(now.SelectionRange().end, theirs.end);
        EXPECT_EQ(now.GetScrollValues().y, theirScroll);
        document->close();
        std::erase(documents, document);
        QFile::remove(path);
    }
}

// File > Revert to Saved gives the script back as saved in a new window;
// the old window goes before the script it showed.
TEST_F(ScriptWindowTest, RevertToSavedShowsTheSavedScriptInANewWindow)
{
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* window = WindowWithTheScene(document);
    const QString pilot = SaveAsInHome(*document, "pilot.mqx");
    const std::int32_t saved = Core(*document).GetScript().GetText().GetTextLength();
    QTest::keyClicks(ScriptTextView(*window), " More.");
    ASSERT_TRUE(document->isDocumentEdited());
    QAction* revert = MCMainMenu::Instance().Action(MQCommandIDs::kRevert);
    ASSERT_NE(revert, nullptr);
    MCCommandValidator::Instance().ValidateNow();
    EXPECT_TRUE(revert->isEnabled());

    // The question names the file, so it runs through the modal stack.
    int questions = 0;
    MCModalStack::SetAnswerHook([&questions](QDialog& dialog) {
        ++questions;
        ClickButton(dialog, "Revert");
    });
    revert->trigger();
    shelltest::Drain();
    MCModalStack::SetAnswerHook({});
    EXPECT_EQ(questions, 1);
    ASSERT_EQ(document->windowControllers().size(), 1u);
    MCScriptWindow* reverted = Controller(*document).GetScriptWindow();
    ASSERT_NE(reverted, nullptr);
    EXPECT_TRUE(reverted->isVisible());
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(Core(*document).GetScript().GetText().GetTextLength(), saved);
    EXPECT_EQ(ElementTypes(*document), (std::vector<std::int32_t>{3, 4, 5, 7}));
}

// The close box of an edited script asks, and each answer does just what it
// says: Cancel keeps the window and every letter, Don't Save leaves the file
// as it was, Save writes the script before the window goes.
TEST_F(ScriptWindowTest, EachAnswerOfTheClosePromptDoesWhatItSays)
{
    struct Case {
        const char* answer;
        bool closes;
        bool saved;
    };
    const Case cases[] = {{"Cancel", false, false}, {"Don't Save", true, false}, {"Save", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
        MCScriptWindow* window = WindowWithTheScene(document);
        const QString pilot = SaveAsInHome(*document, "pilot.mqx");
        const std::string saved = ReadAll(pilot.toStdString());
        QTest::keyClicks(ScriptTextView(*window), " More.");
        const std::int32_t typed = Core(*document).GetScript().GetText().GetTextLength();
        int prompts = 0;
        MCModalStack::SetAnswerHook([&](QDialog& dialog) {
            ++prompts;
            for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
                if (button->text() == c.answer) {
                    button->click();
                    return;
                }
            ADD_FAILURE() << "no button " << c.answer;
            MCModalStack::Stop(dialog);
        });
        window->close();
        shelltest::Drain();
        MCModalStack::SetAnswerHook({});
        EXPECT_EQ(prompts, 1);
        EXPECT_EQ(document->IsOpen(), !c.closes);
        if (!c.closes) {
            ASSERT_EQ(document->windowControllers().size(), 1u);
            EXPECT_TRUE(Controller(*document).GetScriptWindow()->isVisible());
            EXPECT_EQ(Core(*document).GetScript().GetText().GetTextLength(), typed);
            EXPECT_TRUE(document->isDocumentEdited());
        }
        const std::string now = ReadAll(pilot.toStdString());
        EXPECT_EQ(now == saved, !c.saved);
        EXPECT_EQ(now.find("More.") != std::string::npos, c.saved);
        document->close();
    }
}

// A script opens in a window where and as large as the writer left it, kept
// on the screen; a template's window has the default frame. The frame read
// was dropped, and every script came up where new windows come up.
TEST_F(ScriptWindowTest, AnOpenedScriptsWindowTakesTheFrameItWasSavedWith)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const auto saved = [this](const QRect& frame, bool asTemplate) {
        const std::string state = "<WindowState Height=\"" + std::to_string(frame.height()) + "\" Left=\""
                                  + std::to_string(frame.x()) + "\" Mode=\"Normal\" Top=\"" + std::to_string(frame.y())
                                  + "\" Width=\"" + std::to_string(frame.width()) + "\"/>";
        std::string bytes = std::regex_replace(templateBytes, std::regex("<WindowState [^>]*/>"), state);
        if (!asTemplate)
            bytes = std::regex_replace(bytes, std::regex("Template=\"Yes\""), "Template=\"No\"");
        return bytes;
    };
    const auto box = [](const QRect& r) { return std::vector<int>{r.x(), r.y(), r.width(), r.height()}; };
    const QRect placed(screen.x() + 60, screen.y() + 40, 700, 500);
    struct Case {
        const char* name;
        QRect saved;
        bool asTemplate;
        QRect shown;
    };
    const Case cases[] = {
        {"where the writer left it", placed, false, placed},
        {"over the screen's right edge", QRect(screen.right() - 40, screen.y() + 30, 700, 500), false,
         QRect(screen.x() + screen.width() - 700, screen.y() + 30, 700, 500)},
        {"larger than the screen", QRect(screen.x(), screen.y(), screen.width() + 600, screen.height() + 500), false,
         screen},
        {"a template", placed, true, QRect(screen.x(), screen.y(), std::min(800, screen.width()), screen.height())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = saved(c.saved, c.asTemplate);
        ASSERT_NE(bytes, templateBytes);
        auto document = Open(bytes, c.asTemplate ? MQDocumentTypes::kMQXT : MQDocumentTypes::kMQX);
        MCScriptWindow* window = Controller(*document).GetScriptWindow();
        EXPECT_EQ(box(window->geometry()), box(c.shown));
        // The test platform may move a window at the screen's edge by its
        // frame's width when it shows.
        window->show();
        shelltest::Drain();
        EXPECT_EQ(window->size(), c.shown.size());
    }
}

// With two scripts open, the display manager answers for the window in
// front, as the window activation tells it: the front script, its text
// display, and the script whose undo history a change of view goes into.
// It was never told, so every command that acts on the front script found
// none (a change of view could not be undone).
TEST_F(ScriptWindowTest, TheDisplayManagerFollowsTheWindowInFront)
{
    MQDisplayMgr::SetInstance(std::make_unique<MCDisplayMgr>());
    MQDisplayMgr::GetInstance()->Subscribe(MQNotificationCenter::GetInstance());
    auto first = Open(templateBytes, MQDocumentTypes::kMQXT);
    auto second = Open(templateBytes, MQDocumentTypes::kMQXT);
    const std::shared_ptr<MCMarrowquillDocument> both[] = {first, second};
    const auto pane = [](MCScriptWindow& window) -> MQTextDisplay* { return ScriptTextView(window)->GetDisplayPane(); };
    QAction* normalView = MCMainMenu::Instance().Action(MQCommandIDs::kNormalView);
    QAction* pageView = MCMainMenu::Instance().Action(MQCommandIDs::kPageView);
    ASSERT_NE(normalView, nullptr);
    ASSERT_NE(pageView, nullptr);
    for (const auto& front : {first, second, first}) {
        SCOPED_TRACE(front == first ? "the first window in front" : "the second window in front");
        MCScriptWindow* window = ActiveWindow(front);
        shelltest::Drain();
        MQDisplayMgr* displays = MQDisplayMgr::GetInstance();
        EXPECT_EQ(displays->GetFrontDocument(), &Core(*front));
        EXPECT_EQ(displays->GetActiveTextDisplay(), pane(*window));
        EXPECT_TRUE(displays->IsScriptWindowActive());
        EXPECT_EQ(MQGetFrontScript(), &Core(*front).GetScript());

        for (const auto& document : both)
            Core(*document).GetScript().GetText().GetUndoMgr()->Clear();
        normalView->trigger();
        shelltest::Drain();
        for (const auto& document : both)
            EXPECT_EQ(Core(*document).GetScript().GetText().GetUndoMgr()->CanUndo(), document == front)
                << (document == first ? "the first script" : "the second script");
        pageView->trigger();
        shelltest::Drain();
    }
    const MQSPDocument* gone = &Core(*first);
    first->close();
    EXPECT_NE(MQDisplayMgr::GetInstance()->GetFrontDocument(), gone);
    MQDisplayMgr::DeleteInstance();
}

// The View menu's pane items put their pane in the active pane, and Page
// View brings the script back.
TEST_F(ScriptWindowTest, TheViewMenuShowsEachPaneType)
{
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* window = ActiveWindow(document);
    window->resize(900, 700);
    MCSplitView& splitView = Controller(*document).GetSPWindow().GetMCSplitView();
    struct Case {
        MQCommandID command;
        std::int32_t type;
        std::int32_t mode;
    };
    const Case cases[] = {
        {MQCommandIDs::kIndexCardsView, 3, 3},
        {MQCommandIDs::kOutlineView, 5, 5},
        {MQCommandIDs::kBeatBoardView, 6, 6},
        {MQCommandIDs::kPageView, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        QAction* item = MCMainMenu::Instance().Action(c.command);
        ASSERT_NE(item, nullptr);
        MCCommandValidator::Instance().ValidateNow();
        EXPECT_TRUE(item->isEnabled());
        item->trigger();
        shelltest::Drain();
        MQView* pane = splitView.GetFirstPane();
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->GetPaneType(), c.type);
        EXPECT_EQ(pane->GetPaneMode(), c.mode);
    }
}

// A script saved from a maximised window opens maximised, is saved so
// again with the frame the window goes back to, and stays maximised when
// reverted; a normal one is not maximised. "Maximized" was read and never
// applied, and a maximised window was saved as a normal one covering the
// screen.
TEST_F(ScriptWindowTest, AScriptSavedMaximizedOpensMaximized)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect placed(screen.x() + 60, screen.y() + 40, 700, 500);
    const std::string frame = "Height=\"500\" Left=\"" + std::to_string(placed.x()) + "\" Mode=\"%\" Top=\""
                              + std::to_string(placed.y()) + "\" Width=\"700\"";
    const auto withMode = [&](const std::string& mode) {
        std::string state = frame;
        state.replace(state.find('%'), 1, mode);
        std::string bytes = std::regex_replace(templateBytes, std::regex("<WindowState [^>]*/>"), "<WindowState " + state + "/>");
        return std::regex_replace(bytes, std::regex("Template=\"Yes\""), "Template=\"No\"");
    };
    const auto box = [](const QRect& r) { return std::vector<int>{r.x(), r.y(), r.width(), r.height()}; };
    for (const std::string mode : {"Maximized", "Normal"}) {
        SCOPED_TRACE(mode);
        const bool maximized = mode == "Maximized";
        auto document = Open(withMode(mode), MQDocumentTypes::kMQX);
        MCScriptWindow* window = Controller(*document).GetScriptWindow();
        EXPECT_EQ(window->isMaximized(), maximized);
        window->show();
        shelltest::Drain();
        EXPECT_EQ(window->isMaximized(), maximized);
        EXPECT_EQ(box(window->normalGeometry()), box(placed));

        const QString pilot = SaveAsInHome(*document, "pilot.mqx");
        const std::string saved = ReadAll(pilot.toStdString());
        std::string expected = frame;
        expected.replace(expected.find('%'), 1, mode);
        EXPECT_NE(saved.find(expected), std::string::npos) << saved.substr(saved.find("<WindowState"), 120);

        QTest::keyClicks(ScriptTextView(*window), " More.");
        MCModalStack::SetAnswerHook([](QDialog& dialog) { ClickButton(dialog, "Revert"); });
        EXPECT_TRUE(document->revertDocumentToSaved());
        MCModalStack::SetAnswerHook({});
        shelltest::Drain();
        MCScriptWindow* reverted = Controller(*document).GetScriptWindow();
        EXPECT_TRUE(reverted->isVisible());
        EXPECT_EQ(reverted->isMaximized(), maximized);
        EXPECT_EQ(box(reverted->normalGeometry()), box(placed));
        document->close();
        std::erase(documents, document);
    }
}

// A new script, a script just opened and one just reverted have nothing to
// undo and no changes. Reading the title page was filed as a step to undo
// ("Undo Alignment").
TEST_F(ScriptWindowTest, ANewOpenedOrRevertedScriptHasNothingToUndo)
{
    auto saved = Open(templateBytes, MQDocumentTypes::kMQXT);
    WindowWithTheScene(saved);
    const QString pilot = SaveAsInHome(*saved, "pilot.mqx");
    saved->close();
    QString error;
    QAction* undo = MCMainMenu::Instance().Action(MQCommandIDs::kUndo);
    ASSERT_NE(undo, nullptr);
    struct Case {
        const char* name;
        std::function<std::shared_ptr<MCMarrowquillDocument>()> open;
    };
    const Case cases[] = {
        {"a new script", [&] { return Open(templateBytes, MQDocumentTypes::kMQXT); }},
        {"a script opened", [&] { return Open(ReadAll(pilot.toStdString()), MQDocumentTypes::kMQX); }},
        {"a script reverted",
         [&] {
             auto document = std::make_shared<MCMarrowquillDocument>();
             EXPECT_TRUE(document->initWithContentsOfURL(QUrl::fromLocalFile(pilot), MQDocumentTypes::kMQX, &error))
                 << error.toStdString();
             document->makeWindowControllers();
             documents.push_back(document);
             QTest::keyClicks(ScriptTextView(*ActiveWindow(document)), " More.");
             EXPECT_TRUE(document->undoManager()->canUndo());
             // The question names the file, so it runs through the modal stack.
             MCModalStack::SetAnswerHook([](QDialog& dialog) { ClickButton(dialog, "Revert"); });
             EXPECT_TRUE(document->revertDocumentToSaved());
             MCModalStack::SetAnswerHook({});
             shelltest::Drain();
             return document;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<MCMarrowquillDocument> document = c.open();
        ASSERT_NE(document->undoManager(), nullptr);
        EXPECT_FALSE(document->undoManager()->canUndo());
        EXPECT_FALSE(document->isDocumentEdited());
        ActiveWindow(document);
        MCCommandValidator::Instance().ValidateNow();
        EXPECT_FALSE(undo->isEnabled()) << undo->text().toStdString();
        document->close();
    }
}

// File > New, Open and Quit and Help > About in a script window's menus
// are the application's: the window and its document pass them on.
TEST_F(ScriptWindowTest, TheApplicationsCommandsRunFromAScriptWindowsMenus)
{
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    const QString pilot = SaveAsInHome(*document, "pilot.mqx");
    MCScriptWindow* window = ActiveWindow(document);
    // The program's application objects, launched; New starts from the template.
    auto* app = new MCMarrowquillApp({"Marrowquill"}, std::make_unique<shelltest::NoEngine>());
    app->AppLoaded();
    MCMarrowquillApplication application;
    MCAppDelegate delegate;
    int quits = 0;
    delegate.SetQuitHook([&] { ++quits; });
    MQAppPrefs::Get().SetDefaultTemplate(std::make_shared<MQFileSpec>(MQFileSpec::FromNativePath(templatePath.native())));
    MCDocumentController& controller = MCDocumentController::sharedDocumentController();
    MCModalStack::SetAnswerHook([&](QDialog& dialog) {
        if (auto* panel = qobject_cast<QFileDialog*>(&dialog)) {
            panel->selectFile(pilot);
            static_cast<QDialog&>(*panel).accept();
        } else {
            dialog.reject();
        }
    });
    const auto choose = [&](MQCommandID tag) {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QAction* item = MCMainMenu::Instance().Action(tag);
        ASSERT_NE(item, nullptr);
        MCCommandValidator::Instance().ValidateNow();
        EXPECT_TRUE(item->isEnabled());
        item->trigger();
        shelltest::Drain();
    };

    choose(MCShellCommands::kNew);
    ASSERT_EQ(controller.documents().size(), 1u) << "New made no script";
    EXPECT_TRUE(controller.documents().front()->fileURL().isEmpty());
    EXPECT_TRUE(controller.documents().front()->windowControllers().front()->GetWindow()->isVisible());

    choose(MCShellCommands::kOpen);
    EXPECT_NE(controller.documentForURL(QUrl::fromLocalFile(pilot)), nullptr) << "Open opened no script";

    choose(MCShellCommands::kAbout);
    int abouts = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        abouts += qobject_cast<MCMarrowquillAboutDialog*>(widget) != nullptr && widget->isVisible();
    EXPECT_EQ(abouts, 1);

    choose(MCShellCommands::kQuit);
    EXPECT_TRUE(shelltest::SpinUntil([&] { return quits == 1; })) << "Quit did not quit";
    EXPECT_TRUE(controller.documents().empty());
    MCModalStack::SetAnswerHook({});
    controller.closeAllDocuments();
    MCApp::DeleteInstance();
}

// Each File and Edit item is answered by a script window in front, whatever
// state another window, or none, left it in; with no document in front the
// application turns the document's items off.
TEST_F(ScriptWindowTest, EachFileAndEditItemIsAnsweredForAScriptWindowWhateverCameBefore)
{
    MCMarrowquillApplication application;
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* window = WindowWithTheScene(document);
    SaveAsInHome(*document, "pilot.mqx");
    QTest::keyClicks(ScriptTextView(*window), " More.");
    ASSERT_TRUE(document->isDocumentEdited());
    MQSPText& text = Core(*document).GetScript().GetText();
    text.SetSelection(MQRangeSpec(text.GetTextLength() - 5, text.GetTextLength()), 1);
    QGuiApplication::clipboard()->setText(QStringLiteral("Hello."));
    shelltest::Drain();
    using namespace MCShellCommands;
    struct Case {
        const char* name;
        MQCommandID tag;
        bool inScript;   // the script window in front
        bool noDocument; // no document window in front
    };
    const Case cases[] = {
        {"New", kNew, true, true},
        {"Open", kOpen, true, true},
        {"Close", kClose, true, false},
        {"Save", MQCommandIDs::kSave, true, false},
        {"Save As", MQCommandIDs::kSaveAs, true, false},
        {"Export", kExport, true, false},
        {"Revert to Saved", MQCommandIDs::kRevert, true, false},
        {"Page Layout", kPageLayout, true, false},
        {"Print", MQCommandIDs::kPrint, true, false},
        {"Undo", MQCommandIDs::kUndo, true, false},
        {"Redo", MQCommandIDs::kRedo, false, false},
        {"Cut", MQCommandIDs::kCut, true, false},
        {"Copy", MQCommandIDs::kCopy, true, false},
        {"Paste", MQCommandIDs::kPaste, true, false},
        {"Delete", MQCommandIDs::kClear, true, false},
        {"Select All", MQCommandIDs::kSelectAll, true, false},
    };
    QMainWindow other;
    auto* field = new QLineEdit(&other);
    other.setCentralWidget(field);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QAction* item = MCMainMenu::Instance().Action(c.tag);
        ASSERT_NE(item, nullptr);
        for (const bool before : {false, true}) {
            SCOPED_TRACE(before ? "left on" : "left off");
            item->setEnabled(before);
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            ScriptTextView(*window)->setFocus();
            MCCommandValidator::Instance().ValidateNow();
            EXPECT_EQ(item->isEnabled(), c.inScript) << "the script window in front";

            item->setEnabled(before);
            other.show();
            other.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
            field->setFocus();
            MCCommandValidator::Instance().ValidateNow();
            EXPECT_EQ(item->isEnabled(), c.noDocument) << "no document window in front";
        }
    }
    other.hide();
}

TEST_F(ScriptWindowTest, TheWindowsLayoutIsSavedWithTheScript)
{
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* window = Controller(*document).GetScriptWindow();
    window->resize(900, 700);
    window->show();
    MCSplitView& splitView = Controller(*document).GetSPWindow().GetMCSplitView();
    ASSERT_EQ(splitView.SplitVertically(300), 1);
    ASSERT_TRUE(splitView.IsSplit());
    EXPECT_TRUE(MCValidateCommandWithID(50306, window->menuBar())) << "the split view's commands reach the menus";
    const std::optional<QByteArray> bytes = document->writeNativeType();
    ASSERT_TRUE(bytes.has_value());

    auto opened = Open(bytes->toStdString(), MQDocumentTypes::kMQX);
    Controller(*opened).GetScriptWindow()->resize(900, 700);
    MCSplitView& reopened = Controller(*opened).GetSPWindow().GetMCSplitView();
    EXPECT_EQ(reopened.GetSplitMode(), 2);
    EXPECT_EQ(Controller(*opened).GetScriptWindow()->splitView()->orientation(), Qt::Horizontal);
    ASSERT_NE(reopened.GetSecondPane(), nullptr);
    EXPECT_EQ(reopened.GetSecondPane()->GetPaneType(), 1);
}

TEST_F(ScriptWindowTest, TheSceneViewsOpenAsPanesAndComeBackFromTheFile)
{
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* window = Controller(*document).GetScriptWindow();
    window->resize(900, 700);
    window->show();
    MCSplitView& splitView = Controller(*document).GetSPWindow().GetMCSplitView();
    const auto grid = [&splitView] {
        auto* pane = dynamic_cast<MCPaneView*>(splitView.GetFirstPane());
        return pane != nullptr ? pane->GetWidget()->findChild<GVCollectionView*>() : nullptr;
    };
    // A scene for the cards: the template starts on a heading.
    QTest::keyClicks(ScriptTextView(*window), "INT. BARN - DAY");
    ASSERT_TRUE(splitView.DoCommand(7103));
    EXPECT_EQ(splitView.GetFirstPane()->GetPaneType(), 3);
    EXPECT_EQ(splitView.GetFirstPane()->GetPaneMode(), 3);
    ASSERT_NE(grid(), nullptr);
    const auto scenes = static_cast<std::uint32_t>(Core(*document).GetScript().GetSceneCount());
    ASSERT_EQ(scenes, 1u);
    EXPECT_EQ(grid()->GetNumberOfCells(), scenes);
    EXPECT_EQ(grid()->GetVisibleCells().size(), scenes) << "the cards are built";
    // Script text on the same cards; then the outline in their place.
    ASSERT_TRUE(splitView.DoCommand(1703));
    EXPECT_EQ(splitView.GetFirstPane()->GetPaneType(), 3);
    EXPECT_EQ(splitView.GetFirstPane()->GetPaneMode(), 4);
    ASSERT_TRUE(splitView.DoCommand(1705));
    EXPECT_EQ(splitView.GetFirstPane()->GetPaneType(), 5);
    ASSERT_NE(grid(), nullptr);
    EXPECT_EQ(grid()->GetNumberOfColumns(), 1u);

    const std::optional<QByteArray> bytes = document->writeNativeType();
    ASSERT_TRUE(bytes.has_value());
    auto opened = Open(bytes->toStdString(), MQDocumentTypes::kMQX);
    MCSplitView& reopened = Controller(*opened).GetSPWindow().GetMCSplitView();
    ASSERT_NE(reopened.GetFirstPane(), nullptr);
    EXPECT_EQ(reopened.GetFirstPane()->GetPaneType(), 5) << "a saved outline opens as the outline";
}

MCScriptViewController& PaneController(MCScriptWindow& window, int index = 0)
{
    return *dynamic_cast<MCScriptViewController*>(window.splitView()->widget(index));
}

QStringList PopupTitles(const QComboBox& popup)
{
    QStringList titles;
    for (int i = 0; i < popup.count(); ++i)
        titles << popup.itemText(i);
    return titles;
}

TEST_F(ScriptWindowTest, TheElementPopupShowsAndChangesTheElementAtTheCaret)
{
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* window = WindowWithTheScene(document);
    MCScriptViewController& first = PaneController(*window);
    QComboBox* popup = first.elementPopup();
    ASSERT_NE(popup, nullptr);
    QStringList names;
    for (const MQElement& element : Core(*document).GetScript().GetElements().GetItems())
        names << QString::fromStdString(element.GetLocalizedName());
    EXPECT_EQ(PopupTitles(*popup), names) << "the script's elements in table order";
    EXPECT_EQ(popup->currentText(), QStringLiteral("Dialogue"));
    EXPECT_TRUE(popup->isVisible()) << "a placard along the pane's bottom edge";

    const int transition = popup->findText(QStringLiteral("Transition"));
    ASSERT_GE(transition, 0);
    emit popup->activated(transition);
    EXPECT_EQ(ElementTypes(*document), (std::vector<std::int32_t>{3, 4, 5, MQElement::kTransitionType}));
    EXPECT_EQ(popup->currentText(), QStringLiteral("Transition"));
    EXPECT_TRUE(ScriptTextView(*window)->hasFocus()) << "the text keeps the keys after a choice";

    // The other pane's caret moves without this pane's pop-up following.
    MCSplitView& splitView = Controller(*document).GetSPWindow().GetMCSplitView();
    ASSERT_EQ(splitView.SplitVertically(300), 1);
    ASSERT_EQ(window->splitView()->count(), 2);
    MCScriptTelaTextView* other = ScriptTextView(*window, 1);
    ASSERT_NE(other, nullptr);
    other->setFocus();
    QTest::keyClick(other, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(PaneController(*window, 1).elementPopup()->currentText(), QStringLiteral("Scene Heading"));
    EXPECT_EQ(popup->currentText(), QStringLiteral("Transition"));
}

// The Edit menu's Cut, Copy, Paste, Delete and Select All, by their
// shortcuts and from the menu, reach the script pane with the focus, through
// the system clipboard. (They went to actions nothing in the window took.)
// A script opened again has the caret where it was saved, and the window's
// element pop-up and ruler tell of that paragraph: the new pane put the
// caret back at the script's start, under a ruler that still showed the
// saved paragraph's indents.
TEST_F(ScriptWindowTest, AScriptOpensWithTheCaretWhereItWasSaved)
{
    auto typed = Open(templateBytes, MQDocumentTypes::kMQXT);
    WindowWithTheScene(typed);
    const MQSPText& written = Core(*typed).GetScript().GetText();
    // The caret at the end of "enters", in the Action paragraph.
    const std::int32_t caret =
        static_cast<std::int32_t>(written.GetText(MQDocumentRangeSpec(), false, false).str().find("enters") + 6);
    Core(*typed).GetScript().GetText().SetSelection(MQRangeSpec(caret), 1);
    const std::optional<QByteArray> bytes = typed->writeNativeType();
    ASSERT_TRUE(bytes.has_value());

    auto opened = Open(bytes->toStdString(), MQDocumentTypes::kMQX);
    MCScriptWindow* window = ActiveWindow(opened);
    MCScriptTelaTextView* view = ScriptTextView(*window);
    ASSERT_NE(view, nullptr);
    view->setFocus();
    shelltest::Drain();
    const MQSPText& text = Core(*opened).GetScript().GetText();
    EXPECT_EQ(text.SelectionRange().start, caret);
    EXPECT_EQ(text.SelectionRange().end, caret);
    EXPECT_EQ(PaneController(*window).elementPopup()->currentText(), QStringLiteral("Action"));
    // Typing goes in there.
    QTest::keyClick(view, Qt::Key_X);
    EXPECT_NE(text.GetText(MQDocumentRangeSpec(), false, false).str().find("entersx"), std::string::npos);
}

// A script opened again shows its caret once its window first shows: with
// the caret saved pages down, the view showed page 1 and the caret far below
// it. A caret at the top leaves the view at the top.
TEST_F(ScriptWindowTest, AReopenedScriptShowsItsCaretOnceTheWindowShows)
{
    struct Case {
        const char* name;
        bool atTheEnd;
    };
    const Case cases[] = {{"the caret pages down", true}, {"the caret at the top", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto typed = Open(templateBytes, MQDocumentTypes::kMQXT);
        MQScript& script = Core(*typed).GetScript();
        SetParagraphs(script, RainyParagraphs());
        const std::int32_t caret = c.atTheEnd ? script.GetText().GetTextLength() - 5 : 0;
        script.GetText().SetSelection(MQRangeSpec(caret), 1);
        const std::optional<QByteArray> bytes = typed->writeNativeType();
        ASSERT_TRUE(bytes.has_value());

        auto opened = Open(bytes->toStdString(), MQDocumentTypes::kMQX);
        MCScriptWindow* window = Controller(*opened).GetScriptWindow();
        window->resize(900, 700);
        ActiveWindow(opened);
        shelltest::SettleLayouts();
        shelltest::Drain();
        MCScriptTelaTextView* view = ScriptTextView(*window);
        ASSERT_NE(view, nullptr);
        const MQSPText& text = Core(*opened).GetScript().GetText();
        ASSERT_EQ(text.SelectionRange().start, caret);
        const MQRect shown = text.GetCaretRect(MQTextPosition(caret));
        EXPECT_GE(shown.origin.y, 0) << "the caret is above the view";
        EXPECT_LE(shown.origin.y + shown.size.height, view->height()) << "the caret is below the view";
        const std::int32_t place = view->GetDisplayPane()->GetScrollPosition().y;
        if (c.atTheEnd)
            EXPECT_GT(place, 3000) << "the view stayed near page 1";
        else
            EXPECT_EQ(place, 0);
        EXPECT_EQ(text.GetScrollValues().y, place) << "the pane shows the text's own scroll";
        for (const auto& document : {typed, opened})
            document->close();
        std::erase(documents, typed);
        std::erase(documents, opened);
    }
}

// The page placard counts the pages a key made: Returns at the script's
// top push a speech onto a second page, and Backspaces take it back.
TEST_F(ScriptWindowTest, ThePagePlacardCountsThePagesKeysMake)
{
    TallScript s = OpenTallScript();
    ASSERT_NE(s.view, nullptr);
    Paragraphs paragraphs{{MQElement::kSceneHeadingType, "INT. OFFICE - DAY"}};
    for (int i = 0; i < 8; ++i)
        paragraphs.emplace_back(MQElement::kActionType,
                                "Papers pile up on the desk, stack " + std::to_string(i) + ", as the phones ring.");
    paragraphs.emplace_back(MQElement::kCharacterType, "BOSS");
    paragraphs.emplace_back(MQElement::kDialogueType, "Where is the report? I asked for it on Monday.");
    const std::vector<std::int32_t> starts = SetParagraphs(s.script, paragraphs);
    LayOutTheViewAfresh(s.text, *s.view);
    QPushButton* placard = PaneController(*s.window).GetPageButton();
    ASSERT_NE(placard, nullptr);
    ASSERT_EQ(s.text.CountPages(true), 1);
    const auto shown = [&] {
        shelltest::Drain();
        return placard->text().toStdString();
    };
    EXPECT_EQ(shown(), "1 of 1");
    s.text.SetSelection(MQRangeSpec(starts[1]), 1);
    int returns = 0;
    while (s.text.CountPages(true) == 1 && returns < 60) {
        QTest::keyClick(s.view, Qt::Key_Return);
        ++returns;
    }
    ASSERT_EQ(s.text.CountPages(true), 2);
    EXPECT_EQ(shown(), "1 of 2") << "after " << returns << " Returns";
    for (int i = 0; i < returns; ++i)
        QTest::keyClick(s.view, Qt::Key_Backspace);
    ASSERT_EQ(s.text.CountPages(true), 1);
    EXPECT_EQ(shown(), "1 of 1");
}

TEST_F(ScriptWindowTest, TheEditMenusClipboardItemsReachTheScript)
{
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* window = WindowWithTheScene(document);
    MCScriptTelaTextView* view = ScriptTextView(*window);
    ASSERT_NE(view, nullptr);
    MQSPText& text = Core(*document).GetScript().GetText();
    const auto all = [&] { return text.GetText(MQDocumentRangeSpec(), false, false).str(); };
    const std::string scene = all();
    ASSERT_EQ(scene.substr(scene.size() - 6), "Hello.");
    const auto lastWord = [&] {
        text.SetSelection(MQRangeSpec(text.GetTextLength() - 6, text.GetTextLength()), 1);
        shelltest::Drain();
    };
    const auto shortcut = [&](Qt::Key key) {
        shelltest::Drain();
        QTest::keyClick(view, key, Qt::ControlModifier);
    };
    struct Case {
        const char* name;
        std::function<void()> run;
        std::string text;
        const char* clipboard;
        bool copyOn; // the item, as the pane answers for its selection
    };
    const Case cases[] = {
        {"Select All, then Copy",
         [&] {
             shortcut(Qt::Key_A);
             shortcut(Qt::Key_C);
         },
         scene, "John enters.", true},
        // The speech's only word cut leaves its paragraph, empty, with its
        // break; pasted back, it fills it again; pasted after a word, a space.
        {"Cut of the last word", [&] { lastWord(); shortcut(Qt::Key_X); }, scene.substr(0, scene.size() - 6), "Hello.",
         false},
        {"Paste at the end", [&] { shortcut(Qt::Key_V); }, scene, "Hello.", false},
        {"Paste from the menu", [&] { MCMainMenu::Instance().Action(MQCommandIDs::kPaste)->trigger(); },
         scene + " Hello.", "Hello.", false},
        // The menu validates its items as it opens: a selection made
        // without a key or the mouse leaves the closed menu's items waiting.
        {"Delete from the menu",
         [&] {
             lastWord();
             QMenu* edit = MCMenuWithTag(window->menuBar(), MCMenuTags::kEditMenu);
             ASSERT_NE(edit, nullptr);
             emit edit->aboutToShow();
             MCMainMenu::Instance().Action(MQCommandIDs::kClear)->trigger();
         },
         scene, "Hello.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.run();
        shelltest::Drain();
        EXPECT_EQ(all(), c.text);
        EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QString::fromUtf8(c.clipboard)))
            << QGuiApplication::clipboard()->text().toStdString();
        MCCommandValidator::Instance().ValidateNow();
        EXPECT_EQ(MCMainMenu::Instance().Action(MQCommandIDs::kCopy)->isEnabled(), c.copyOn);
        EXPECT_TRUE(MCMainMenu::Instance().Action(MQCommandIDs::kPaste)->isEnabled());
    }
}

// The File menu's Save and Save As keys, pressed in a new script's text,
// ask for a name in the save panel. Save As had no key where the platform
// binds none to it, as the plain X11 desktop does.
TEST_F(ScriptWindowTest, TheFileMenusSaveKeysRunFromTheScriptsText)
{
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* window = ActiveWindow(document);
    MCScriptTelaTextView* view = ScriptTextView(*window);
    ASSERT_NE(view, nullptr);
    view->setFocus();
    struct Case {
        const char* name;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"Save", Qt::ControlModifier},
        {"Save As", Qt::ControlModifier | Qt::ShiftModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> panels;
        MCModalStack::SetAnswerHook([&](QDialog& dialog) {
            panels.push_back(dialog.windowTitle().toStdString());
            dialog.reject();
        });
        shelltest::Drain();
        QTest::keyClick(view, Qt::Key_S, c.modifiers);
        shelltest::Drain();
        MCModalStack::SetAnswerHook({});
        EXPECT_EQ(panels, std::vector<std::string>{"Save As"});
        EXPECT_TRUE(document->fileURL().isEmpty());
    }
    EXPECT_EQ(Core(*document).GetScript().GetText().GetTextLength(), 0) << "the keys typed nothing";
}

// The Format menu's Change Element submenu lists the script's elements,
// checks the caret's, and changes the paragraph as the pop-up does; it is
// off with no script pane in front and for a collaborator without control.
TEST_F(ScriptWindowTest, TheChangeElementSubmenuListsAndChangesTheElements)
{
    // The chain ends with the application, as in the program.
    MCMarrowquillApplication application;
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* window = WindowWithTheScene(document);
    QMenu* format = MCMenuWithTag(window->menuBar(), MCMenuTags::kFormatMenu);
    ASSERT_NE(format, nullptr);
    QAction* changeElement = nullptr;
    for (QAction* item : format->actions())
        if (MCGetTag(item) == MCScriptViewController::kChangeElementCommand)
            changeElement = item;
    ASSERT_NE(changeElement, nullptr);
    QMenu* submenu = changeElement->menu();
    ASSERT_NE(submenu, nullptr);
    const auto open = [submenu] {
        MCCommandValidator::Instance().ValidateNow();
        emit submenu->aboutToShow();
        QStringList titles;
        QStringList checked;
        for (QAction* item : submenu->actions()) {
            EXPECT_EQ(MCGetTag(item), MCScriptViewController::kChangeElementCommand);
            titles << item->text();
            if (item->isChecked())
                checked << item->text();
        }
        return std::pair{titles, checked};
    };

    QStringList names;
    for (const MQElement& element : Core(*document).GetScript().GetElements().GetItems())
        names << QString::fromStdString(element.GetLocalizedName());
    auto [titles, checked] = open();
    EXPECT_TRUE(changeElement->isEnabled());
    EXPECT_EQ(titles, names) << "the script's elements in table order";
    EXPECT_EQ(checked, QStringList{QStringLiteral("Dialogue")}) << "only the caret's element";

    QAction* transition = submenu->actions().at(titles.indexOf(QStringLiteral("Transition")));
    transition->trigger();
    EXPECT_EQ(ElementTypes(*document), (std::vector<std::int32_t>{3, 4, 5, MQElement::kTransitionType}));
    EXPECT_EQ(PaneController(*window).elementPopup()->currentText(), QStringLiteral("Transition"));
    EXPECT_TRUE(ScriptTextView(*window)->hasFocus());
    std::tie(titles, checked) = open();
    EXPECT_EQ(checked, QStringList{QStringLiteral("Transition")});

    class Collaborator : public MQCollabFactory {
    public:
        MQCollabController* GetController() override { return nullptr; }
        bool IsSharedDocument(const MQDocument*) override { return true; }
        bool HasControl() override { return false; }
    };
    MQCollabFactory::SetInstance(std::make_unique<Collaborator>());
    open();
    EXPECT_FALSE(changeElement->isEnabled()) << "a collaborator without control";
    MQCollabFactory::DeleteInstance();

    // Another window in front: nothing answers the command.
    QMainWindow other;
    auto* field = new QLineEdit(&other);
    other.setCentralWidget(field);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    field->setFocus();
    std::tie(titles, checked) = open();
    EXPECT_FALSE(changeElement->isEnabled());
    EXPECT_TRUE(titles.isEmpty());
}

TEST_F(ScriptWindowTest, TheSceneButtonNamesTheSceneAtTheCaret)
{
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* window = WindowWithTheScene(document);
    QPushButton* scene = PaneController(*window).sceneButton();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->text(), QStringLiteral("No Scene")) << "an unnumbered scene";
    Core(*document).GetScript().GetText().GetSceneNumberMgr().SetSceneNumberOfParagraph("12A", 0);
    QTest::keyClick(ScriptTextView(*window), Qt::Key_Up);
    EXPECT_EQ(scene->text(), QStringLiteral("Scene 12A"));
}

// The button keeps the heading it found while the text stays as it was,
// and through a character typed where it was found; after each edit and
// move it must name what a fresh search finds.
TEST_F(ScriptWindowTest, TheSceneButtonFollowsEditsThatMoveTheSceneHeading)
{
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* window = WindowWithTheScene(document);
    MCScriptViewController& pane = PaneController(*window);
    MCScriptTelaTextView* view = ScriptTextView(*window);
    MQSPText& text = Core(*document).GetScript().GetText();
    text.GetSceneNumberMgr().SetSceneNumberOfParagraph("12A", 0);
    QTest::keyClick(view, Qt::Key_Left);

    struct Case {
        const char* name;
        std::function<void()> edit;
        const char* title;
    };
    const auto change = [&](const char* element) { pane.PerformChangeElement(QString::fromUtf8(element)); };
    const Case cases[] = {
        {"a character typed", [&] { QTest::keyClick(view, Qt::Key_X); }, "Scene 12A"},
        {"the speech made a heading", [&] { change("Scene Heading"); }, "No Scene"},
        {"a character typed in the new heading", [&] { QTest::keyClick(view, Qt::Key_Y); }, "No Scene"},
        {"the heading made a speech again", [&] { change("Dialogue"); }, "Scene 12A"},
        {"a return typed", [&] { QTest::keyClick(view, Qt::Key_Return); }, "Scene 12A"},
        {"the new paragraph made a heading", [&] { change("Scene Heading"); }, "No Scene"},
        {"a character typed after it", [&] { QTest::keyClick(view, Qt::Key_Z); }, "No Scene"},
        {"the caret moved up into the speech", [&] { QTest::keyClick(view, Qt::Key_Up); }, "Scene 12A"},
        {"a character typed in the speech", [&] { QTest::keyClick(view, Qt::Key_W); }, "Scene 12A"},
        {"the caret moved back down into the new heading", [&] { QTest::keyClick(view, Qt::Key_Down); },
         "No Scene"},
        {"the new heading made action", [&] { change("Action"); }, "Scene 12A"},
        {"that undone", [&] { QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier); }, "No Scene"},
        {"the undo redone", [&] { QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); },
         nullptr},
        {"undone twice", [&] {
             QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
             QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
         },
         nullptr},
        {"a heading typed on a new paragraph", [&] {
             QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
             QTest::keyClick(view, Qt::Key_Return);
             change("Scene Heading");
             QTest::keyClicks(view, "ext. yard");
         },
         "No Scene"},
        {"its paragraph deleted into the speech", [&] {
             for (int i = 0; i < 10; ++i)
                 QTest::keyClick(view, Qt::Key_Backspace);
         },
         nullptr},
        {"the delete undone", [&] { QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.edit();
        // The heading found a paragraph at a time, back from the caret.
        std::int32_t heading = -1;
        for (std::int32_t s = text.ParagraphRangeAt(text.SelectionRange().start).start;;
             s = text.ParagraphRangeAt(s - 1).start) {
            if (text.GetElementTypeAt(MQRangeSpec(s)) == MQElement::kSceneHeadingType) {
                heading = s;
                break;
            }
            if (s <= 1)
                break;
        }
        const std::string number =
            heading < 0 ? std::string()
                        : text.GetSceneNumberMgr().GetSceneNumberText(MQSceneNumberMgr::kNumber, heading);
        const QString fresh =
            number.empty() ? QStringLiteral("No Scene") : QStringLiteral("Scene ") + QString::fromStdString(number);
        EXPECT_EQ(pane.sceneButton()->text(), fresh);
        // The element popup keeps its element through typing the same way.
        const MQElement* element = text.GetScript()->GetElementAt(MQRangeSpec(text.SelectionRange().start));
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(pane.elementPopup()->currentText(), QString::fromStdString(element->GetLocalizedName()));
        if (c.title != nullptr) {
            EXPECT_EQ(pane.sceneButton()->text(), QString::fromUtf8(c.title));
        }
    }
}

TEST_F(ScriptWindowTest, ASecureScriptTurnsOffElementChangesSceneSelectionAnd1206)
{
    auto typed = Open(templateBytes, MQDocumentTypes::kMQXT);
    WindowWithTheScene(typed);
    const std::optional<QByteArray> bytes = typed->writeNativeType();
    ASSERT_TRUE(bytes.has_value());

    struct Case {
        const char* name;
        bool secure;
        MQCommandID tag;
        bool enabled;
    };
    const Case cases[] = {
        {"change element", false, MCScriptViewController::kChangeElementCommand, true},
        {"change element, secure", true, MCScriptViewController::kChangeElementCommand, false},
        {"select scene", false, 1101, true},
        {"select scene, secure", true, 1101, false},
        {"1206", false, 1206, true},
        {"1206, secure", true, 1206, false},
        {"add bookmark, secure", true, 2300, true},
        {"previous bookmark, secure", true, 2303, true},
    };
    for (const bool secure : {false, true}) {
        auto document = std::make_shared<MCMarrowquillDocument>();
        QString error;
        ASSERT_TRUE(document->readFromData(*bytes, MQDocumentTypes::kMQX, &error)) << error.toStdString();
        Core(*document).SetSecure(secure);
        document->makeWindowControllers();
        documents.push_back(document);
        MCScriptWindow* window = Controller(*document).GetScriptWindow();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        ScriptTextView(*window)->setFocus();
        for (const Case& c : cases) {
            if (c.secure != secure)
                continue;
            SCOPED_TRACE(c.name);
            QAction item(QString::fromLatin1(c.name));
            MCSetTag(&item, c.tag);
            MCCommandValidator::Instance().AddItem(&item);
            MCCommandValidator::Instance().ValidateNow();
            EXPECT_EQ(item.isEnabled(), c.enabled) << "through the window's chain";
        }
    }
}

// The pass after typing re-asks only what typing can have changed: after
// each change every item in sight (a shortcut, the toolbar, an open menu)
// answers as a whole validation does.
TEST_F(ScriptWindowTest, EachPassAfterAChangeAnswersAsAWholeValidation)
{
    MCMarrowquillApplication application;
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* window = ActiveWindow(document);
    MCScriptTelaTextView* view = ScriptTextView(*window);
    ASSERT_NE(view, nullptr);
    view->setFocus();
    MCCommandValidator& validator = MCCommandValidator::Instance();
    validator.ValidateNow();
    // The reports wait for their menu while it is closed; shown, they count.
    QMenu* reports = MCMenuWithTag(window->menuBar(), MCMenuTags::kReportsMenu);
    ASSERT_NE(reports, nullptr);
    QAction* sceneReport = MCMainMenu::Instance().Action(2600);
    ASSERT_NE(sceneReport, nullptr);
    ASSERT_FALSE(sceneReport->isEnabled()) << "an empty script";

    QMainWindow other;
    auto* field = new QLineEdit(&other);
    other.setCentralWidget(field);
    const auto front = [](QWidget& shown, QWidget& focus) {
        shown.show();
        shown.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&shown));
        focus.setFocus();
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        // At most this many items asked; -1 for any.
        int mostAsked;
    };
    const Case cases[] = {
        {"typing into an empty script", [&] { QTest::keyClick(view, Qt::Key_I); }, -1},
        {"a second character", [&] { QTest::keyClick(view, Qt::Key_N); }, 2},
        {"selecting it", [&] { QTest::keyClick(view, Qt::Key_Left, Qt::ShiftModifier); }, -1},
        {"typing over the selection", [&] { QTest::keyClick(view, Qt::Key_T); }, -1},
        {"the reports' menu open while typing",
         [&] {
             reports->popup(window->mapToGlobal(QPoint(0, 0)));
             view->setFocus();
             QTest::keyClick(view, Qt::Key_Backspace);
             QTest::keyClick(view, Qt::Key_Backspace);
         },
         -1},
        {"the menu closed", [&] { reports->hide(); }, -1},
        {"undone by the shortcut",
         [&] { QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier); },
         -1},
        {"split", [&] { Controller(*document).GetSPWindow().GetMCSplitView().SplitVertically(300); }, -1},
        {"typing in the split", [&] { QTest::keyClick(ScriptTextView(*window), Qt::Key_A); }, -1},
        {"the clipboard emptied elsewhere", [] { QGuiApplication::clipboard()->clear(); }, -1},
        {"the clipboard filled elsewhere", [] { QGuiApplication::clipboard()->setText(QStringLiteral("Fade out.")); },
         -1},
        {"secure, then a key",
         [&] {
             Core(*document).SetSecure(true);
             QTest::keyClick(ScriptTextView(*window), Qt::Key_B);
         },
         -1},
        {"another window in front", [&] { front(other, *field); }, -1},
        {"typing there", [&] { QTest::keyClicks(field, "xy"); }, -1},
        {"the script in front again", [&] { front(*window, *ScriptTextView(*window)); }, -1},
    };
    const auto inSight = [&](QAction* item) {
        return !item->shortcut().isEmpty() || window->toolbar()->actions().contains(item)
               || (reports->isVisible() && reports->actions().contains(item));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long askedBefore = validator.AskedCount();
        const int passesBefore = validator.PassCount();
        c.change();
        shelltest::Drain();
        EXPECT_GE(validator.PassCount(), passesBefore + 1);
        if (c.mostAsked >= 0) {
            EXPECT_LE(validator.AskedCount() - askedBefore, c.mostAsked);
        }
        std::map<MQCommandID, bool> seen;
        for (QAction* item : MCMainMenu::Instance().Actions())
            if (inSight(item))
                seen[MCGetTag(item)] = item->isEnabled();
        validator.ValidateNow();
        for (const auto& [tag, enabled] : seen) {
            SCOPED_TRACE(tag);
            EXPECT_EQ(enabled, MCMainMenu::Instance().Action(tag)->isEnabled());
        }
    }
    EXPECT_TRUE(sceneReport->isEnabled()) << "a script with text has its reports";
}

// Each item of the Change Element submenu shows the element's key, as the
// caption lists them while Control is held.
TEST_F(ScriptWindowTest, TheChangeElementSubmenuShowsEachElementsShortcut)
{
    MCMarrowquillApplication application;
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* window = WindowWithTheScene(document);
    QMenu* format = MCMenuWithTag(window->menuBar(), MCMenuTags::kFormatMenu);
    ASSERT_NE(format, nullptr);
    QMenu* submenu = nullptr;
    for (QAction* item : format->actions())
        if (MCGetTag(item) == MCScriptViewController::kChangeElementCommand)
            submenu = item->menu();
    ASSERT_NE(submenu, nullptr);
    MCCommandValidator::Instance().ValidateNow();
    emit submenu->aboutToShow();
    std::vector<std::pair<std::string, std::string>> shown;
    for (QAction* item : submenu->actions())
        shown.emplace_back(item->text().toStdString(), item->shortcut().toString().toStdString());
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"General", "Ctrl+0"},   {"Scene Heading", "Ctrl+1"}, {"Action", "Ctrl+2"},
        {"Character", "Ctrl+3"}, {"Parenthetical", "Ctrl+4"}, {"Dialogue", "Ctrl+5"},
        {"Transition", "Ctrl+6"}, {"Shot", "Ctrl+7"},         {"Cast List", "Ctrl+8"},
    };
    EXPECT_EQ(shown, expected);
    // The keys stay the script pane's: Ctrl+2 changes the paragraph once.
    MCScriptTelaTextView* view = ScriptTextView(*window);
    ASSERT_NE(view, nullptr);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_2, Qt::ControlModifier);
    shelltest::Drain();
    EXPECT_EQ(ElementTypes(*document).back(), MQElement::kActionType);
}

// View > Enter Full Screen and its keys take the window to full screen
// and back; there the toolbar hides and Esc leaves. No command reached the
// full-screen state before.
TEST_F(ScriptWindowTest, FullScreenIsEnteredFromTheViewMenuAndLeftWithEsc)
{
    MCMarrowquillApplication application;
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* window = WindowWithTheScene(document);
    MCScriptTelaTextView* view = ScriptTextView(*window);
    ASSERT_NE(view, nullptr);
    QMenu* viewMenu = MCMenuWithTag(window->menuBar(), MCMenuTags::kViewMenu);
    ASSERT_NE(viewMenu, nullptr);
    QAction* item = MCMenuItemWithTag(MCShellCommands::kToggleFullScreen, viewMenu);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::Key_F11), QKeySequence(Qt::CTRL | Qt::META | Qt::Key_F)}));
    const std::int32_t length = Core(*document).GetScript().GetText().GetTextLength();
    struct Step {
        const char* name;
        std::function<void()> run;
        bool fullScreen;
    };
    const Step steps[] = {
        {"F11", [&] { QTest::keyClick(view, Qt::Key_F11); }, true},
        {"Esc", [&] { QTest::keyClick(view, Qt::Key_Escape); }, false},
        {"Ctrl+Meta+F", [&] { QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier | Qt::MetaModifier); }, true},
        {"the item again", [&] { item->trigger(); }, false},
        {"the item", [&] { item->trigger(); }, true},
        {"F11 again", [&] { QTest::keyClick(view, Qt::Key_F11); }, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        view->setFocus();
        s.run();
        shelltest::Drain();
        EXPECT_EQ(window->isFullScreen(), s.fullScreen);
        EXPECT_EQ(window->toolbar()->isVisible(), !s.fullScreen);
        MCCommandValidator::Instance().ValidateNow();
        EXPECT_TRUE(item->isEnabled());
        EXPECT_EQ(item->text().remove(QLatin1Char('&')).toStdString(),
                  s.fullScreen ? "Exit Full Screen" : "Enter Full Screen");
    }
    EXPECT_EQ(Core(*document).GetScript().GetText().GetTextLength(), length) << "the keys typed nothing";
}

// Every report is on once the script holds text and goes through the
// script document: to its dialog, or run with its stored options.
TEST_F(ScriptWindowTest, TheReportsItemsAreOnOnceTheScriptHoldsText)
{
    MCMarrowquillApplication application;
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* window = WindowWithTheScene(document);
    ASSERT_GT(Core(*document).GetScript().GetText().GetTextLength(), 0);
    QMenu* reports = MCMenuWithTag(window->menuBar(), MCMenuTags::kReportsMenu);
    ASSERT_NE(reports, nullptr);
    emit reports->aboutToShow();
    MCCommandValidator::Instance().ValidateNow();
    std::vector<MQCommandID> tags;
    std::vector<MQCommandID> on;
    for (QAction* item : reports->actions()) {
        if (item->isSeparator())
            continue;
        tags.push_back(MCGetTag(item));
        if (item->isEnabled())
            on.push_back(MCGetTag(item));
    }
    EXPECT_EQ(tags, (std::vector<MQCommandID>{2600, 2601, 2602, 2603, 2604, 2605, 2607}));
    EXPECT_EQ(on, tags);

    // Chosen, the location report shows its dialog (cancelled here).
    MCReportFactory::Install({}, {});
    QString shown;
    MCModalStack::SetAnswerHook([&shown](QDialog& dialog) {
        shown = dialog.windowTitle();
        dialog.reject();
    });
    EXPECT_TRUE(MCResponderChain::TryToPerformFrom(window, "performCommand:", 2604, QString()));
    // A sheet on the window: answered once the event loop runs.
    EXPECT_TRUE(QTest::qWaitFor([&shown] { return !shown.isEmpty() && MCModalStack::GetDepth() == 0; }, 2000));
    MCModalStack::SetAnswerHook({});
    EXPECT_EQ(shown.toStdString(), "Location Report");

    // The cast report's sheet accepted with a factory that makes no document:
    // the failure is one alert, not an exception in the loop.
    const std::size_t alerts = dialogs->alerts.size();
    MCModalStack::SetAnswerHook([](QDialog& dialog) { dialog.accept(); });
    EXPECT_NO_THROW(
        EXPECT_TRUE(MCResponderChain::TryToPerformFrom(window, "performCommand:", 2605, QString())));
    EXPECT_TRUE(QTest::qWaitFor([] { return MCModalStack::GetDepth() == 0; }, 2000));
    MCModalStack::SetAnswerHook({});
    MQReportFactory::DeleteInstance();
    ASSERT_EQ(dialogs->alerts.size(), alerts + 1);
    EXPECT_EQ(dialogs->alerts.back().message, "The report could not be written.");
}

TEST_F(ScriptWindowTest, OneSpellingManagerServesTheScriptInEveryPane)
{
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* window = WindowWithTheScene(document);
    MCSPWindow& spWindow = Controller(*document).GetSPWindow();
    const std::shared_ptr<MQSpellCheck> manager = Core(*document).GetSpellChecker();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager, spWindow.GetSpellMgr());
    EXPECT_EQ(manager->GetText(), &Core(*document).GetScript().GetText());
    ASSERT_EQ(spWindow.GetMCSplitView().SplitVertically(300), 1);
    EXPECT_EQ(Core(*document).GetSpellChecker(), manager) << "the second pane makes none of its own";

    // Lower-case words pass inside a parenthetical only.
    const std::int32_t speech = Core(*document).GetScript().GetText().GetTextLength() - 3;
    EXPECT_FALSE(manager->GetPolicy()->ShouldIgnore(speech));
    QComboBox* popup = PaneController(*window).elementPopup();
    emit popup->activated(popup->findText(QStringLiteral("Parenthetical")));
    EXPECT_TRUE(manager->GetPolicy()->ShouldIgnore(speech));

    auto other = Open(templateBytes, MQDocumentTypes::kMQXT);
    EXPECT_NE(Core(*other).GetSpellChecker(), manager) << "one manager a script";
}

TEST_F(ScriptWindowTest, EveryPaneOfTheScriptChecksAsYouTypeWithTheScriptsManager)
{
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* window = WindowWithTheScene(document);
    MCSPWindow& spWindow = Controller(*document).GetSPWindow();
    ASSERT_EQ(spWindow.GetMCSplitView().SplitVertically(300), 1);
    MCScriptTelaTextView* first = ScriptTextView(*window, 0);
    MCScriptTelaTextView* second = ScriptTextView(*window, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const std::shared_ptr<MQAutoSpellChecker> checker = first->GetScriptDisplay()->GetAutoSpellChecker();
    ASSERT_NE(checker, nullptr);
    EXPECT_EQ(second->GetScriptDisplay()->GetAutoSpellChecker(), checker) << "one checker for the script";
    EXPECT_EQ(checker->GetManager(), spWindow.GetSpellMgr());
    EXPECT_TRUE(checker->IsEnabled());
}

TEST_F(ScriptWindowTest, TheSplitControlSplitsTheWindowAndShowsItsSplit)
{
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* window = Controller(*document).GetScriptWindow();
    MCSegmentedControl* control = window->splitControl();
    ASSERT_NE(control, nullptr);
    ASSERT_EQ(control->segmentCount(), 3);
    MCSplitView& splitView = Controller(*document).GetSPWindow().GetMCSplitView();

    MCCommandValidator::Instance().ValidateNow();
    EXPECT_EQ(control->selectedSegment(), -1) << "a hidden window's control is left alone";
    window->resize(900, 700);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    MCCommandValidator::Instance().ValidateNow();
    EXPECT_EQ(control->selectedSegment(), 0) << "unsplit";

    struct Case {
        const char* name;
        int segment;
        int splitMode;
        Qt::Orientation orientation;
    };
    const Case cases[] = {
        {"side by side", 1, 2, Qt::Horizontal},
        {"one over the other", 2, 1, Qt::Vertical},
        {"unsplit", 0, 0, Qt::Vertical},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::mouseClick(static_cast<QWidget*>(control->segmentButton(c.segment)), Qt::LeftButton);
        EXPECT_EQ(splitView.GetSplitMode(), c.splitMode);
        EXPECT_EQ(window->splitView()->count(), c.splitMode == 0 ? 1 : 2);
        if (c.splitMode != 0) {
            EXPECT_EQ(window->splitView()->orientation(), c.orientation);
        }
        shelltest::Drain();
        EXPECT_EQ(control->selectedSegment(), c.segment) << "the next validation pass shows the split";
    }
    EXPECT_FALSE(window->splitView()->processSegmentedControl(3)) << "no fourth segment";
    EXPECT_EQ(splitView.GetSplitMode(), 0);

    // The menu's split reaches the control too.
    ASSERT_EQ(splitView.SplitVertically(300), 1);
    MCCommandValidator::Instance().ValidateNow();
    EXPECT_EQ(control->selectedSegment(), 1);
}

// Splitting keeps the window's frame: the panes share its room, even where
// it is narrower (shorter) than two panes at their own minimum. Side by side
// widened an 800-pixel window by the second pane's minimum, and it stayed
// wider once unsplit, which is the frame the file then kept.
TEST_F(ScriptWindowTest, SplittingAndUnsplittingKeepTheWindowsFrame)
{
    struct Case {
        const char* name;
        MQCommandID split;
        QSize size;
    };
    const Case cases[] = {
        {"side by side, narrower than two panes", MQCommandIDs::kSplitVertically, {800, 700}},
        {"side by side, as narrow as one pane allows", MQCommandIDs::kSplitVertically, {0, 700}},
        {"side by side, room for both", MQCommandIDs::kSplitVertically, {1100, 700}},
        {"one over the other, shorter than two panes", MQCommandIDs::kSplitHorizontally, {900, 250}},
        {"one over the other, room for both", MQCommandIDs::kSplitHorizontally, {900, 800}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
        MCScriptWindow* window = ActiveWindow(document);
        shelltest::SettleLayouts();
        const QSize smallest = window->minimumSizeHint();
        window->resize(c.size.expandedTo(smallest));
        shelltest::SettleLayouts();
        const QRect frame = window->geometry();
        const auto written = [&] { return MQRectToQRectF(Core(*document).GetWindowState().GetFrame()).toRect(); };

        const auto [first, second] = SplitBy(*window, c.split);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(window->geometry(), frame) << "split";
        EXPECT_EQ(written(), frame) << "split";
        // Both panes show whole within the window.
        const QRect room = window->splitView()->rect();
        for (int i = 0; i < 2; ++i) {
            const QRect pane = window->splitView()->widget(i)->geometry();
            EXPECT_TRUE(room.contains(pane)) << "pane " << i;
            EXPECT_GT(pane.width() * pane.height(), 0) << "pane " << i;
        }
        EXPECT_EQ(window->minimumSizeHint(), smallest) << "a split window can be made as small as an unsplit one";

        SplitBy(*window, MQCommandIDs::kRemoveSplit);
        ASSERT_EQ(window->splitView()->count(), 1);
        EXPECT_EQ(window->geometry(), frame) << "unsplit";
        EXPECT_EQ(written(), frame) << "unsplit";
        EXPECT_EQ(window->splitView()->widget(0)->geometry().size(), window->splitView()->size());
        EXPECT_EQ(window->minimumSizeHint(), smallest) << "unsplit";
        document->close();
        std::erase(documents, document);
    }
}

// A click into the other pane of a window in the background moves the focus
// there without focus events until the window comes forward: the pane that
// had the keys never gave the text up. The click landed on that pane's
// text and left a still caret in it, and the window's activation then put
// the caret back where the clicked pane had last left it.
TEST_F(ScriptWindowTest, AClickIntoTheOtherPaneOfAWindowInTheBackgroundTakesTheKeysThere)
{
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* window = WindowWithTheScene(document);
    const auto [first, second] = SplitBy(*window, MQCommandIDs::kSplitHorizontally);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    MQSPText& text = Core(*document).GetScript().GetText();
    MCTelaTextPP& firstPane = *first->GetDisplayPane();
    MCTelaTextPP& secondPane = *second->GetDisplayPane();
    const std::int32_t action = text.NextParagraphStart(0);
    second->setFocus(Qt::MouseFocusReason);
    // The new pane starts at the caret, down the page: it shows the top, as
    // the first pane does.
    text.ScrollTo(0, -text.GetViewOrigin().y);
    secondPane.SetSelection(MQRangeSpec(action), false);
    first->setFocus(Qt::MouseFocusReason);
    const std::int32_t end = text.GetTextLength();
    firstPane.SetSelection(MQRangeSpec(end), true);
    SettleTheKey();
    QWidget front;
    front.resize(200, 200);
    front.show();
    front.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&front));

    ASSERT_EQ(firstPane.GetScrollPosition(), secondPane.GetScrollPosition());
    const std::int32_t clicked = action + 4;
    const MQRect at = text.GetCaretRect(MQTextPosition(clicked));
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(at.origin.x, at.origin.y + at.size.height / 2));
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    SettleTheKey();
    ASSERT_TRUE(second->hasFocus());
    EXPECT_EQ(text.GetDisplay(), &secondPane);
    EXPECT_EQ(text.SelectionRange().start, clicked);
    EXPECT_EQ(firstPane.GetCachedSelection(), std::make_pair(end, end)) << "the first pane keeps its caret";
    // The screen first: the fresh drawing paints over it.
    const QImage shown = PixelsOnScreen(*window, *first);
    EXPECT_TRUE(shown == FreshDrawing(firstPane, *first)) << "a caret stands in the pane without the keys";

    const std::int64_t carets = firstPane.GetBackingImage().CaretsDrawn();
    QTest::keyClick(second, Qt::Key_X);
    SettleTheKey();
    EXPECT_EQ(text.GetText(MQDocumentRangeSpec(), false, false).str().at(clicked), 'x') << "typed at the click";
    EXPECT_EQ(firstPane.GetBackingImage().CaretsDrawn(), carets);
    const QImage typed = PixelsOnScreen(*window, *first);
    EXPECT_TRUE(typed == FreshDrawing(firstPane, *first)) << "after a key";
}

// What a plain flat button with the window's caption, style, font, palette
// and size paints; at a ratio, into an image of every device pixel it
// reaches.
QImage PlainCaption(MCScriptWindow& window, qreal ratio = 0)
{
    const QPushButton& caption = *window.statusBar();
    QPushButton plain;
    plain.setFlat(true);
    plain.setFocusPolicy(Qt::NoFocus);
    plain.setBackgroundRole(QPalette::Window);
    plain.setAutoFillBackground(true);
    plain.setStyle(caption.style());
    plain.setFont(caption.font());
    plain.setPalette(caption.palette());
    plain.setText(caption.text());
    plain.resize(caption.size());
    QImage image(ratio == 0 ? PixelsOnScreen(window, *window.statusBar()).size()
                            : QSize(qCeil(caption.width() * ratio), qCeil(caption.height() * ratio)),
                 QImage::Format_ARGB32_Premultiplied);
    if (ratio != 0)
        image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    plain.render(&image);
    return image;
}

// Another program's text pasted into the script goes in with what the
// script can hold; the caption says what was left out, for a while.
TEST_F(ScriptWindowTest, TextLeftOutOfAPasteIsToldInTheCaption)
{
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* window = WindowWithTheScene(document);
    MCScriptWindowController& controller = Controller(*document);
    MCNoticeRecorder& liaison = MCNoticeRecorder::Install();
    MQSPText& text = Core(*document).GetScript().GetText();
    const std::string before = text.GetText(MQDocumentRangeSpec(), false, false).str();
    const std::int32_t caret = text.SelectionRange().start;
    QGuiApplication::clipboard()->setText(QString::fromUtf8("Say \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D now"));
    ASSERT_TRUE(text.PastePlainTextFromClipboard());
    EXPECT_EQ(text.GetText(MQDocumentRangeSpec(), false, false).str(),
              before.substr(0, std::size_t(caret)) + "Say  now" + before.substr(std::size_t(caret)));
    EXPECT_EQ(liaison.beeps, 1);
    controller.UpdateStatus(MCStatusInputs{});
    EXPECT_EQ(window->statusBar()->text(), "4 characters can't be used in a script and were left out.");
    MCUserLiason::ClearNotice();
    controller.UpdateStatus(MCStatusInputs{});
    EXPECT_NE(window->statusBar()->text(), "4 characters can't be used in a script and were left out.");
    MCUserLiason::Install();
}

TEST_F(ScriptWindowTest, TheStatusCaptionFollowsTheModifierKeys)
{
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* window = WindowWithTheScene(document);
    MCScriptWindowController& controller = Controller(*document);
    const QString hint = QString::fromStdString(
        BuildKeyHint(Core(*document).GetScript().GetText(), MQSmartTypeHintState()));
    const QString shortcuts = QString::fromStdString(" " + BuildStatusAreaCaption(Core(*document).GetScript()));
    const std::string caret = std::to_string(Core(*document).GetScript().GetText().SelectionRange().start);
    struct Case {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        QString caption;
    };
    const Case cases[] = {
        {"nothing held", Qt::NoModifier, hint},
        {"Command", Qt::ControlModifier, shortcuts},
        {"Command and Shift", Qt::ControlModifier | Qt::ShiftModifier, shortcuts},
        {"Command, Option and Shift", Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier,
         QString::fromStdString(" " + caret)},
        {"Command, Option and Control", Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, QStringLiteral(" 0,0")},
        {"Shift, Option and Control", Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier,
         QStringLiteral("Screen Location(100,\t50)\tWindow Location(40,\t30)")},
        {"Option and Control", Qt::AltModifier | Qt::MetaModifier, hint},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller.UpdateStatus(MCStatusInputs{c.modifiers, QPointF(100.7, 50.2), QPointF(40.9, 30.1)});
        EXPECT_EQ(window->statusBar()->text(), c.caption);
    }

    // A caption of another length repaints the caption alone: the window is
    // not laid out again.
    class Painted : public QObject {
    public:
        explicit Painted(QWidget& caption) : mCaption(caption) {}
        // Painted outside the caption's place, in window coordinates.
        QRegion outside;
        QSet<QObject*> widgets;
        int layouts = 0;
        int stripLayouts = 0;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && watched->isWidgetType()) {
                auto* widget = static_cast<QWidget*>(watched);
                widgets.insert(widget);
                const QRegion region = static_cast<QPaintEvent*>(event)->region().translated(
                    widget->mapTo(widget->window(), QPoint(0, 0)));
                outside += region.subtracted(QRect(mCaption.mapTo(mCaption.window(), QPoint(0, 0)), mCaption.size()));
            }
            if (event->type() == QEvent::LayoutRequest && qobject_cast<QMainWindow*>(watched) != nullptr)
                ++layouts;
            if (event->type() == QEvent::LayoutRequest && watched == mCaption.parentWidget())
                ++stripLayouts;
            return false;
        }

    private:
        QWidget& mCaption;
    } painted(*window->statusBar());
    controller.UpdateStatus(MCStatusInputs{});
    QTest::qWait(60);
    // The window's own layout after the scene was typed climbs to the main
    // window a round at a time; it is done before the caption changes.
    shelltest::SettleLayouts();
    qApp->installEventFilter(&painted);
    controller.UpdateStatus(MCStatusInputs{Qt::ControlModifier, {}, {}});
    QTest::qWait(60);
    qApp->removeEventFilter(&painted);
    EXPECT_EQ(painted.layouts, 0);
    EXPECT_EQ(painted.stripLayouts, 0) << "the strip under the caption is asked to lay out";
    EXPECT_LE(painted.widgets.size(), 2) << "the caption (and a blinking caret), not the window behind";
    EXPECT_FALSE(painted.widgets.contains(window->statusBar()->parentWidget())) << "the strip under the caption";
    EXPECT_TRUE(painted.outside.isEmpty()) << painted.outside.boundingRect().width() << " x "
                                           << painted.outside.boundingRect().height() << " outside the caption";

    // The caption keeps the images of its looks: what the window shows is
    // what a plain flat button with that caption paints, the first time and
    // when a caption comes back.
    const auto plainButton = [&] { return PlainCaption(*window); };
    for (const Qt::KeyboardModifiers held : {Qt::KeyboardModifiers(Qt::ControlModifier),
                                             Qt::KeyboardModifiers(Qt::NoModifier),
                                             Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        controller.UpdateStatus(MCStatusInputs{held, {}, {}});
        window->statusBar()->repaint();
        EXPECT_TRUE(PixelsOnScreen(*window, *window->statusBar()) == plainButton())
            << window->statusBar()->text().toStdString();
    }

    // The timer puts the caption back while the window is the active one.
    controller.UpdateStatus(MCStatusInputs{Qt::ControlModifier, {}, {}});
    ASSERT_EQ(window->statusBar()->text(), shortcuts);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->statusBar()->text() == hint; }, 500))
        << "within a few ticks of 0.125 s once no key is held";
}

// The caption keeps its key hint while what the hint reads stays as it was;
// each change of what it reads shows at the next refresh: the caret moved,
// its paragraph's element changed in place and put back by an undo (the
// caret and the text's length as they were), the element table changed
// (the text untouched), the paragraph's text deleted, a character typed
// into the emptied paragraph.
TEST_F(ScriptWindowTest, TheKeyHintFollowsEachChangeOfWhatItReads)
{
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* window = WindowWithTheScene(document);
    MCScriptWindowController& controller = Controller(*document);
    MQScript& script = Core(*document).GetScript();
    MQSPText& text = script.GetText();
    MQUndoMgr* undo = Core(*document).GetUndoMgr();
    ASSERT_NE(undo, nullptr);
    const std::int32_t end = text.GetTextLength();
    const MQRange speech = text.ParagraphRangeAt(end);
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"the caret moved inside its paragraph", [&] { text.SetSelection(MQRangeSpec(end - 2), 0); }},
        {"the caret back at the end", [&] { text.SetSelection(MQRangeSpec(end), 0); }},
        {"the element changed in place",
         [&] {
             script.ApplyElement(*script.GetElements().GetActionElement(), MQRangeSpec(end), true, true);
             text.SetSelection(MQRangeSpec(end), 0);
         }},
        {"the element change undone", [&] { undo->Undo(); }},
        {"the element's next element renamed",
         [&] {
             const std::int32_t dialogue = script.GetElements().FindTypeIndex(MQElement::kDialogueType);
             script.GetElements().ModifyElementAt(dialogue)->SetNextElement(MQElement::kTransitionName);
         }},
        {"the paragraph's text deleted", [&] { text.DeleteRange(MQRangeSpec(speech.start, end)); }},
        // A character typed at the caret leaves most hints as they were,
        // not that of an empty paragraph.
        {"a character typed into the empty paragraph", [&] { QTest::keyClick(ScriptTextView(*window), Qt::Key_X); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller.UpdateStatus(MCStatusInputs{});
        const std::string before = window->statusBar()->text().toStdString();
        ASSERT_EQ(before, BuildKeyHint(text, MQSmartTypeHintState()));
        c.change();
        const std::string hint = BuildKeyHint(text, MQSmartTypeHintState());
        ASSERT_NE(hint, before) << "the change shows in the hint";
        controller.UpdateStatus(MCStatusInputs{});
        EXPECT_EQ(window->statusBar()->text().toStdString(), hint);
    }
}

// A kept look of the caption is one of its style, palette, font and size:
// after each change the window shows what a plain button paints then, for
// a caption shown before the change.
TEST_F(ScriptWindowTest, TheCaptionsKeptLooksFollowItsStyleFontPaletteAndSize)
{
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* window = WindowWithTheScene(document);
    MCScriptWindowController& controller = Controller(*document);
    QPushButton& caption = *window->statusBar();
    // A style of its own, which marks every button it draws.
    class MarkingStyle : public QProxyStyle {
    public:
        void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                         const QWidget* widget) const override
        {
            QProxyStyle::drawControl(element, option, painter, widget);
            if (element == CE_PushButton)
                painter->fillRect(QRect(option->rect.topLeft(), QSize(12, 6)), Qt::magenta);
        }
    } marking;
    const auto plainButton = [&] { return PlainCaption(*window); };
    QPalette dark = caption.palette();
    dark.setColor(QPalette::Window, QColor(40, 40, 60));
    dark.setColor(QPalette::ButtonText, Qt::yellow);
    QFont large = caption.font();
    large.setPointSizeF(large.pointSizeF() * 1.5);
    const QSize size = caption.size();
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a style", [&] { caption.setStyle(&marking); }},
        {"a palette", [&] { caption.setPalette(dark); }},
        {"a font", [&] { caption.setFont(large); }},
        {"a size", [&] { caption.setFixedSize(size - QSize(40, 0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both captions shown and kept before the change.
        for (const Qt::KeyboardModifiers held :
             {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::NoModifier)}) {
            controller.UpdateStatus(MCStatusInputs{held, {}, {}});
            caption.repaint();
        }
        const QImage before = PixelsOnScreen(*window, caption);
        c.change();
        caption.repaint();
        const QImage after = PixelsOnScreen(*window, caption);
        EXPECT_FALSE(after == before) << "the change shows";
        EXPECT_TRUE(after == plainButton());
        controller.UpdateStatus(MCStatusInputs{Qt::ControlModifier, {}, {}});
        caption.repaint();
        EXPECT_TRUE(PixelsOnScreen(*window, caption) == plainButton()) << "a caption that comes back";
    }
    caption.setStyle(nullptr);
}

// The caption's image covers it whole, so nothing is filled under it: not
// once the window shows, nor after a style polishes it again (a style's
// polish takes the widget's opaque paint away). On a see-through palette
// the window is painted under it.
TEST_F(ScriptWindowTest, TheCaptionPaintsNoBackgroundUnderItsImage)
{
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* window = WindowWithTheScene(document);
    QPushButton& caption = *window->statusBar();
    QProxyStyle other;
    const QPalette opaque = caption.palette();
    QPalette seeThrough = opaque;
    seeThrough.setColor(QPalette::Window, QColor(40, 40, 60, 128));
    struct Case {
        const char* name;
        std::function<void()> change;
        bool opaque;
    };
    const Case cases[] = {
        {"shown", [] {}, true},
        {"a style", [&] { caption.setStyle(&other); }, true},
        {"the window's style again", [&] { caption.setStyle(nullptr); }, true},
        {"a see-through palette", [&] { caption.setPalette(seeThrough); }, false},
        {"an opaque palette again", [&] { caption.setPalette(opaque); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_EQ(caption.testAttribute(Qt::WA_OpaquePaintEvent), c.opaque);
        if (!c.opaque)
            continue;
        caption.repaint();
        EXPECT_TRUE(PixelsOnScreen(*window, caption) == PlainCaption(*window));
    }
    caption.setStyle(nullptr);
}

// At a fractional screen ratio, with the caption's edges between device
// pixels, every device pixel the caption covers whole shows its look: the
// same over two colours left beneath it, so its kept image reaches its
// last row and column and is opaque. The ratio is set when the program
// starts, so the test runs itself again in a program started with it.
TEST_F(ScriptWindowTest, TheCaptionCoversItsDevicePixelsAtAFractionalRatio)
{
    const char* const kChild = "MQ_FRACTIONAL_RATIO_CHILD";
    if (!qEnvironmentVariableIsSet(kChild)) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kChild, "1");
        environment.insert("QT_SCALE_FACTOR", "1.25");
        const ::testing::TestInfo* self = ::testing::UnitTest::GetInstance()->current_test_info();
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=%1.%2").arg(self->test_suite_name(), self->name())});
        ASSERT_TRUE(child.waitForFinished(240000));
        const std::string output = child.readAll().toStdString();
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
        EXPECT_EQ(child.exitCode(), 0) << output;
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
        return;
    }

    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* window = WindowWithTheScene(document);
    MCScriptWindowController& controller = Controller(*document);
    QPushButton& caption = *window->statusBar();
    const qreal ratio = window->devicePixelRatioF();
    ASSERT_EQ(ratio, 1.25);
    // Caption heights a quarter past and short of whole device pixels, each
    // with its top at every quarter of a device pixel (four window heights).
    QWidget& strip = *caption.parentWidget();
    // A colour of the caption's own, which the strip's fill differs from.
    const QColor own(20, 40, 120);
    QPalette palette = caption.palette();
    palette.setColor(QPalette::Window, own);
    caption.setPalette(palette);
    for (int height = 21; height <= 23; height += 2)
    for (int taller = 0; taller < 4; ++taller) {
        strip.setFixedHeight(height);
        window->resize(900, 700 + taller);
        shelltest::SettleLayouts();
        const QPoint at = caption.mapTo(window, QPoint(0, 0));
        ASSERT_EQ(caption.height(), height);
        SCOPED_TRACE("the caption's rows " + std::to_string(at.y() * ratio) + " to "
                     + std::to_string((at.y() + height) * ratio));
        // The window's own pixels, in an image each paint makes anew.
        const auto store = [&]() -> QImage& {
            return *static_cast<QImage*>(window->backingStore()->paintDevice());
        };
        // The device pixels the caption covers whole, and at the window's
        // edges its last ones, which only the caption paints.
        const QRect covered(
            QPoint(qCeil(at.x() * ratio), qCeil(at.y() * ratio)),
            QPoint(at.x() + caption.width() == window->width() ? store().width() - 1
                                                                : qFloor((at.x() + caption.width()) * ratio) - 1,
                   at.y() + caption.height() == window->height() ? store().height() - 1
                                                                  : qFloor((at.y() + caption.height()) * ratio) - 1));
        const auto paintedOver = [&](const QColor& beneath) {
            QImage& under = store();
            const QRect around = under.rect().intersected(covered.adjusted(-2, -2, 2, 2));
            for (int y = around.top(); y <= around.bottom(); ++y)
                for (int x = around.left(); x <= around.right(); ++x)
                    under.setPixelColor(x, y, beneath);
            caption.repaint();
            return store().copy(covered).convertToFormat(QImage::Format_ARGB32);
        };
        for (const Qt::KeyboardModifiers held :
             {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
            SCOPED_TRACE(held == Qt::NoModifier ? "the key hint" : "the shortcut list");
            controller.UpdateStatus(MCStatusInputs{held, {}, {}});
            // Drawn for the first time, then from the kept image.
            for (int paint = 0; paint < 2; ++paint) {
                SCOPED_TRACE(paint);
                const QImage overMagenta = paintedOver(Qt::magenta);
                const QImage overGreen = paintedOver(Qt::green);
                std::set<int> rows;
                for (int y = 0; y < overMagenta.height(); ++y)
                    for (int x = 0; x < overMagenta.width(); ++x)
                        if (overMagenta.pixel(x, y) != overGreen.pixel(x, y))
                            rows.insert(covered.top() + y);
                EXPECT_TRUE(rows.empty()) << "first row showing what lies beneath: " << *rows.begin() << " of "
                                          << covered.top() << " to " << covered.bottom();
                // Row for row the caption's look at the ratio, from the row
                // its top is rounded to: an image rounded down would be
                // stretched over them, one row drawn twice.
                {
                    const QImage look = PlainCaption(*window, ratio).convertToFormat(QImage::Format_ARGB32);
                    const int top = qRound(at.y() * ratio);
                    int differing = 0;
                    // The look's last row is only partly the caption's.
                    const int rows = qFloor(caption.height() * ratio);
                    for (int y = 0; y < rows && top + y < store().height(); ++y)
                        for (int x = 0; x < look.width() && x < store().width(); ++x)
                            differing += look.pixel(x, y) != store().pixel(x, top + y) ? 1 : 0;
                    EXPECT_EQ(differing, 0) << "pixels unlike the look's, from row " << top;
                }
                // The strip around paints the window's colour into the rows
                // the caption shares with it: every row of the caption's own
                // shows the caption's colour at its ends, where no text is.
                for (int y = 0; y < overGreen.height(); ++y) {
                    SCOPED_TRACE(covered.top() + y);
                    EXPECT_EQ(QColor(overGreen.pixel(0, y)), own);
                    EXPECT_EQ(QColor(overGreen.pixel(overGreen.width() - 1, y)), own);
                }
            }
        }
    }
}

} // namespace

namespace {

std::filesystem::path ShippedTemplate()
{
    return std::filesystem::path(MQ_SOURCE_DIR) / "resources/Data/Templates/Scripts/Screenplay.mqxt";
}

// The shipped template is what our writer makes of a new script;
// MQ_UPDATE_GOLDEN=1 writes it again after a meant change of the format.
TEST_F(ScriptWindowTest, TheShippedTemplateIsANewScriptAsOurWriterWritesIt)
{
    const std::filesystem::path shipped = ShippedTemplate();
    if (const char* update = std::getenv("MQ_UPDATE_GOLDEN"); update != nullptr && std::string(update) == "1") {
        std::filesystem::create_directories(shipped.parent_path());
        std::ofstream(shipped, std::ios::binary) << templateBytes;
    }
    EXPECT_EQ(ReadAll(shipped), templateBytes);
    auto document = Open(ReadAll(shipped), MQDocumentTypes::kMQXT);
    EXPECT_EQ(ElementTypes(*document), std::vector<std::int32_t>{3});
    EXPECT_TRUE(document->fileURL().isEmpty()) << "a template opens untitled";
}

// The first heading of a new script keeps its paper width: a heading typed
// into it stays on one line instead of a character per line.
TEST_F(ScriptWindowTest, ANewScriptsHeadingIsOneLineOnPaper)
{
    const std::filesystem::path shipped = ShippedTemplate();
    auto document = Open(ReadAll(shipped), MQDocumentTypes::kMQXT);
    MQSPText& text = Core(*document).GetScript().GetText();
    const std::string heading = "INT. HOUSE - DAY";
    text.InsertText(MQString(heading), MQRangeSpec(0));
    const auto last = static_cast<std::int32_t>(heading.size()) - 1;
    const MQRect first = text.GetLineRect(false, false, MQTextPosition(0));
    const MQRect end = text.GetLineRect(false, false, MQTextPosition(last));
    EXPECT_EQ(end.origin.y, first.origin.y) << "the heading wrapped";
}

} // namespace

namespace {

// A poppler tool's standard output; empty when it failed.
std::string RunTool(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput().toStdString();
}

// A word of a PDF page as poppler boxes it, in points from the page's top
// left.
struct PdfWord {
    double left;
    double top;
    double right;
    std::string text;
};

// The words of one page (from 1) of the PDF; none when the tool failed.
std::vector<PdfWord> PdfWordsOf(const std::filesystem::path& pdf, int page)
{
    const QString number = QString::number(page);
    const std::string boxes = RunTool(QStringLiteral("pdftotext"),
                                      {"-bbox", "-f", number, "-l", number, QString::fromStdString(pdf.native()), "-"});
    const std::regex word(R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)"[^>]*>([^<]*)</word>)re");
    std::vector<PdfWord> words;
    for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word); it != std::sregex_iterator(); ++it)
        words.push_back(
            {std::stod((*it)[1].str()), std::stod((*it)[2].str()), std::stod((*it)[3].str()), (*it)[4].str()});
    return words;
}

// The words of those that read the text.
std::vector<PdfWord> PdfWordsReading(const std::vector<PdfWord>& words, const std::string& text)
{
    std::vector<PdfWord> found;
    for (const PdfWord& w : words)
        if (w.text == text)
            found.push_back(w);
    return found;
}

// Answers File > Print's dialogs: the print dialog prints to the file, the
// pre-scan dialog is told Print Now; anything else is cancelled.
// The panel's Marrowquill tab stores its choices on OK: the character
// sides a test set in the options are chosen there, as a user would.
void ChooseSidesInTab(QPrintDialog& panel)
{
    auto* characters = panel.findChild<QComboBox*>("characterPopup");
    auto* top = panel.findChild<QCheckBox*>("topOfPage");
    const MQPrintingPrefs& prefs = MQPrintingPrefs::Instance();
    const QString sides = QString::fromStdString(prefs.GetCharacterSides());
    if (characters == nullptr || top == nullptr || sides.isEmpty())
        return;
    int index = characters->findText(sides, Qt::MatchExactly);
    if (index < 0) {
        characters->addItem(sides);
        index = characters->count() - 1;
    }
    characters->setCurrentIndex(index);
    top->setChecked(prefs.mTopOfPage);
}

class PrintAnswers {
public:
    // The pre-scan dialog's check boxes of those names are checked first.
    explicit PrintAnswers(const QString& pdf, bool cancelPrint = false, QStringList checks = {}, int fromPage = 0,
                          int toPage = 0)
    {
        MCModalStack::SetAnswerHook([this, pdf, cancelPrint, checks, fromPage, toPage](QDialog& dialog) {
            if (auto* print = qobject_cast<QPrintDialog*>(&dialog)) {
                seen.push_back("print");
                if (cancelPrint) {
                    print->done(QDialog::Rejected);
                    return;
                }
                print->printer()->setOutputFormat(QPrinter::PdfFormat);
                print->printer()->setOutputFileName(pdf);
                if (fromPage > 0) {
                    print->printer()->setPrintRange(QPrinter::PageRange);
                    print->printer()->setFromTo(fromPage, toPage);
                } else {
                    // The printer keeps the last job's choice: All chosen.
                    print->printer()->setPrintRange(QPrinter::AllPages);
                }
                ChooseSidesInTab(*print);
                // Not accept(): that reads the file choice back from the dialog's own fields.
                print->done(QDialog::Accepted);
                return;
            }
            seen.push_back(dialog.objectName().toStdString());
            for (const QString& name : checks)
                if (auto* box = dialog.findChild<QCheckBox*>(name))
                    box->setChecked(true);
            for (QPushButton* button : dialog.findChildren<QPushButton*>())
                if (button->text() == QLatin1String("Print Now")) {
                    button->click();
                    return;
                }
            dialog.done(QDialog::Rejected);
        });
    }
    ~PrintAnswers() { MCModalStack::SetAnswerHook({}); }
    PrintAnswers(const PrintAnswers&) = delete;
    PrintAnswers& operator=(const PrintAnswers&) = delete;

    std::vector<std::string> seen;
};

} // namespace

TEST_F(ScriptWindowTest, FilePrintWritesTheScriptAsAPDF)
{
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* window = WindowWithTheScene(document);
    const std::filesystem::path pdf = Home().Path() / "pilot.pdf";
    PrintAnswers answers(QString::fromStdString(pdf.native()));

    QAction* print = MCMainMenu::Instance().Action(MQCommandIDs::kPrint);
    ASSERT_NE(print, nullptr);
    EXPECT_TRUE(ValidateCommandItem(print, Controller(*document)));
    ASSERT_EQ(QApplication::activeWindow(), window);
    print->trigger();

    EXPECT_EQ(answers.seen, (std::vector<std::string>{"print", "FormatAssistant"}));
    EXPECT_TRUE(dialogs->alerts.empty());
    EXPECT_EQ(ReadAll(pdf).substr(0, 5), "%PDF-");
    const std::string info = RunTool(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf.native())});
    EXPECT_TRUE(QString::fromStdString(info).contains(QRegularExpression("Pages: +1\n"))) << info;
    EXPECT_NE(info.find("612 x 792 pts"), std::string::npos) << info;
    EXPECT_EQ(info.find("[*]"), std::string::npos) << "the job is named without the unsaved mark";
    const std::string text = RunTool(QStringLiteral("pdftotext"), {QString::fromStdString(pdf.native()), "-"});
    const std::size_t heading = text.find("INT. HOUSE - DAY");
    ASSERT_NE(heading, std::string::npos) << text;
    EXPECT_NE(text.find("JOHN", heading), std::string::npos) << text;
}

// A long script whose window lays out only as far as it shows: the page
// placard counts every page once the window has settled, once typing that
// moved pages past the view pauses (the idle pass), and after a print.
TEST_F(ScriptWindowTest, ALongScriptsPagePlacardCountsAllItsPages)
{
    MQSPDocument made;
    Paragraphs paragraphs;
    for (int scene = 0; scene < 300; ++scene) {
        paragraphs.emplace_back(MQElement::kSceneHeadingType, "INT. OFFICE " + std::to_string(scene) + " - DAY");
        for (int i = 0; i < 3; ++i)
            paragraphs.emplace_back(MQElement::kActionType,
                                    "Papers pile up on the desk, stack " + std::to_string(i) + ", as the phones ring.");
        paragraphs.emplace_back(MQElement::kCharacterType, "BOSS");
        paragraphs.emplace_back(MQElement::kDialogueType, "Where is the report? I asked for it on Monday.");
    }
    SetParagraphs(made.GetScript(), paragraphs);
    // Saved with the caret at the top, where the view shows the first pages.
    made.GetScript().GetText().SetSelection(MQRangeSpec(0), 1);
    const std::int32_t pages = made.GetScript().GetText().CountPages(true);
    ASSERT_GT(pages, 60);
    auto document = Open(MQXMLDocumentFactory::Get().CreateForDocument(made)->WriteToMemory(), MQDocumentTypes::kMQX);
    MCScriptWindow* window = ActiveWindow(document);
    window->resize(900, 1000);
    MCScriptTelaTextView* view = ScriptTextView(*window);
    ASSERT_NE(view, nullptr);
    view->setFocus();
    MQSPText& text = Core(*document).GetScript().GetText();
    MCScriptViewController& controller = PaneController(*window);
    // Keys at the top leave the pages they move past the view to be laid
    // out again.
    constexpr int kKeys = 70;
    const auto type = [&](Qt::Key key) {
        for (int i = 0; i < kKeys; ++i)
            QTest::keyClick(view, key);
        shelltest::Drain();
    };
    const auto idlePass = [] {
        MQTimeHandler::ProcessTimeHandlers();
        MQIdleHandler::ProcessIdleHandlers();
    };
    const std::filesystem::path pdf = Home().Path() / "long.pdf";
    struct Case {
        const char* name;
        std::function<void()> run;
        bool longer; // the script has more pages than it opened with
    };
    const Case cases[] = {
        {"opened, once the window has settled", [] { shelltest::SettleLayouts(); }, false},
        {"Returns at the top, once typing pauses",
         [&] {
             text.SetSelection(MQRangeSpec(0), 1);
             type(Qt::Key_Return);
             idlePass();
             EXPECT_EQ(text.GetFirstDirtyBlockEnd(), -1) << "the idle pass laid out the rest";
         },
         true},
        {"Backspaces that take them back, then a print, at the next idle pass",
         [&] {
             type(Qt::Key_Backspace);
             PrintAnswers answers(QString::fromStdString(pdf.native()));
             MCPerformCommandWithID(MQCommandIDs::kPrint);
             EXPECT_EQ(answers.seen, (std::vector<std::string>{"print", "FormatAssistant"}));
             ASSERT_EQ(text.GetFirstDirtyBlockEnd(), -1) << "the print laid out the whole script";
             idlePass();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.run();
        const std::string shown = controller.GetPageButton()->text().toStdString();
        const std::int32_t all = text.CountPages(true);
        EXPECT_EQ(all > pages, c.longer) << all << " pages";
        const std::string count = " of " + std::to_string(all);
        EXPECT_TRUE(shown.ends_with(count)) << "\"" << shown << "\" does not end in \"" << count << "\"";
        EXPECT_EQ(controller.GetVerticalScroller()->maximum(), text.GetScrollMaxima().y)
            << "the scroll bar follows the layout";
    }
}

// The print dialog's job is named after the script, without its extension:
// the X11 dialog's Print to File offers that name for the file.
TEST_F(ScriptWindowTest, ThePrintDialogsJobIsNamedAfterTheScript)
{
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    WindowWithTheScene(document);
    const QString saved = SaveAsInHome(*document, "Pilot Draft.mqx");
    QString offered;
    MCModalStack::SetAnswerHook([&offered](QDialog& dialog) {
        if (auto* print = qobject_cast<QPrintDialog*>(&dialog))
            offered = print->printer()->docName();
        dialog.done(QDialog::Rejected);
    });
    MCPerformCommandWithID(MQCommandIDs::kPrint);
    MCModalStack::SetAnswerHook({});
    EXPECT_EQ(offered.toStdString(), "Pilot Draft");
}

TEST_F(ScriptWindowTest, APrintingFailureIsReportedOnceAndGivesTheSettingsBack)
{
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    WindowWithTheScene(document);
    MQScriptNoteMgr& notes = Core(*document).GetScript().GetText().GetScriptNoteMgr();
    notes.SetScriptNotesHidden(false);
    notes.SetOmittedScenesHidden(false);
    MQAppPrefs::Get().SetAltsShown(true);
    struct FailingPrinter : MQTelaPrinter {
        bool DrawPage(MQMultiPageText&, std::int32_t, MQGraphics&) override { throw MQException("out of ink"); }
    };
    SetTelaPrinterMaker([] { return std::make_unique<FailingPrinter>(); });
    const std::filesystem::path pdf = Home().Path() / "failed.pdf";
    {
        PrintAnswers answers(QString::fromStdString(pdf.native()));
        MCPerformCommandWithID(MQCommandIDs::kPrint);
    }
    MCTelaPrinter::Install();

    ASSERT_EQ(dialogs->alerts.size(), 1u);
    EXPECT_EQ(dialogs->alerts[0].message, "An unknown printing error has occurred.");
    EXPECT_FALSE(notes.GetScriptNotesHidden());
    EXPECT_FALSE(notes.GetOmittedScenesHidden());
    EXPECT_TRUE(MQAppPrefs::Get().GetAltsShown());
}

// Print to File into a place that cannot be written, or a job that fails on
// a page, tells the writer once and leaves what was at the place as it was;
// a job that prints puts its PDF there.
TEST_F(ScriptWindowTest, APrintToFileThatFailsIsReportedOnceAndTheOldFileStays)
{
    struct FailingPrinter : MQTelaPrinter {
        bool DrawPage(MQMultiPageText&, std::int32_t, MQGraphics&) override { throw MQException("out of ink"); }
    };
    struct Case {
        const char* name;
        const char* file; // under the home folder
        bool failingPage;
        std::string alert; // in the one alert; none when empty
        bool replaced;     // the old bytes gave way to a PDF
    };
    const Case cases[] = {
        {"a folder that is not there", "missing/pilot.pdf", false, "pilot.pdf", false},
        {"a place that is a folder", "folder", false, "folder", false},
        {"a page that fails", "old.pdf", true, "An unknown printing error has occurred.", false},
        {"a job that prints", "old.pdf", false, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->alerts.clear();
        std::filesystem::create_directories(Home().Path() / "folder");
        const std::filesystem::path target = Home().Path() / c.file;
        if (std::string(c.file) == "old.pdf")
            std::ofstream(target, std::ios::binary) << "old bytes";
        auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
        WindowWithTheScene(document);
        if (c.failingPage)
            SetTelaPrinterMaker([] { return std::make_unique<FailingPrinter>(); });
        {
            PrintAnswers answers(QString::fromStdString(target.native()));
            MCPerformCommandWithID(MQCommandIDs::kPrint);
        }
        MCTelaPrinter::Install();
        if (c.alert.empty()) {
            EXPECT_TRUE(dialogs->alerts.empty());
        } else {
            EXPECT_EQ(dialogs->alerts.size(), 1u);
            if (!dialogs->alerts.empty()) {
                const std::string said = dialogs->alerts[0].message + "\n" + dialogs->alerts[0].informative;
                EXPECT_NE(said.find(c.alert), std::string::npos) << said;
            }
        }
        if (std::string(c.file) == "old.pdf") {
            EXPECT_EQ(ReadAll(target).substr(0, 5), c.replaced ? "%PDF-" : "old b");
        }
        EXPECT_FALSE(std::filesystem::exists(Home().Path() / "missing"));
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(Home().Path()))
            if (entry.path().filename().string().find(".pdf") != std::string::npos
                && entry.path().filename() != "old.pdf")
                left.push_back(entry.path().filename().string());
        if (!left.empty())
            ADD_FAILURE() << left.front() << ": no new file is left beside the target";
        document->close();
        documents.clear();
    }
}


// The caret does not blink while a job prints its pages, and comes back as
// it was when the job ends, also when it fails.
TEST_F(ScriptWindowTest, TheCaretIsOffWhileAJobPrintsAndAsItWasAfter)
{
    struct Case {
        const char* name;
        bool fails;
        std::size_t alerts;
    };
    for (const Case& c : {Case{"a job that prints", false, 0}, Case{"a job that fails", true, 1}}) {
        SCOPED_TRACE(c.name);
        auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
        WindowWithTheScene(document);
        MQSPText& text = Core(*document).GetScript().GetText();
        ASSERT_FALSE(text.IsCaretOff());
        // A caret on the screen as the job starts is taken off first: one
        // left drawn stays there through the job.
        text.ShowCaret();
        ASSERT_TRUE(TeIsCaretShown(text.GetEngineRef()));
        struct RecordingPrinter : MQTelaPrinter {
            RecordingPrinter(std::vector<bool>& caretOff, std::vector<bool>& caretShown, MQSPText& text, bool fails)
                : mCaretOff(caretOff), mCaretShown(caretShown), mText(text), mFails(fails)
            {
            }
            bool DrawPage(MQMultiPageText& page, std::int32_t, MQGraphics&) override
            {
                mCaretOff.push_back(page.IsCaretOff());
                mCaretShown.push_back(TeIsCaretShown(mText.GetEngineRef()));
                if (mFails)
                    throw MQException("out of ink");
                return true;
            }
            std::vector<bool>& mCaretOff;
            std::vector<bool>& mCaretShown;
            MQSPText& mText;
            bool mFails;
        };
        std::vector<bool> caretOff;
        std::vector<bool> caretShown;
        SetTelaPrinterMaker(
            [&] { return std::make_unique<RecordingPrinter>(caretOff, caretShown, text, c.fails); });
        const std::filesystem::path pdf = Home().Path() / (std::string(c.name) + ".pdf");
        {
            PrintAnswers answers(QString::fromStdString(pdf.native()));
            MCPerformCommandWithID(MQCommandIDs::kPrint);
        }
        MCTelaPrinter::Install();
        ASSERT_FALSE(caretOff.empty());
        EXPECT_EQ(std::count(caretOff.begin(), caretOff.end(), false), 0);
        EXPECT_EQ(std::count(caretShown.begin(), caretShown.end(), true), 0);
        EXPECT_FALSE(text.IsCaretOff());
        EXPECT_EQ(dialogs->alerts.size(), c.alerts);
        dialogs->alerts.clear();
        document->close();
        documents.clear();
    }
}

TEST_F(ScriptWindowTest, ThePrintDialogAndThePreScanDialogDecideWhetherAndHowItPrints)
{
    struct Case {
        const char* name;
        bool cancelPrint;
        QStringList checks;
        std::vector<std::string> seen;
        bool printed;
        bool ask;
        bool run;
        std::size_t alerts;
    };
    const Case cases[] = {
        {"cancelled", true, {}, {"print"}, false, true, true, 0},
        {"print now", false, {}, {"print", "FormatAssistant"}, true, true, true, 0},
        {"don't ask again", false, {"dontAskAgain"}, {"print", "FormatAssistant"}, true, false, true, 0},
        {"Format Assistant off", false, {"formatAssitant"}, {"print", "FormatAssistant"}, true, true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MQPrintingPrefs::SetAskRunFormatAssistant(true);
        MQPrintingPrefs::SetRunFormatAssistant(true);
        dialogs->alerts.clear();
        auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
        WindowWithTheScene(document);
        const std::filesystem::path pdf = Home().Path() / (std::string(c.name) + ".pdf");
        {
            PrintAnswers answers(QString::fromStdString(pdf.native()), c.cancelPrint, c.checks);
            MCPerformCommandWithID(MQCommandIDs::kPrint);
            EXPECT_EQ(answers.seen, c.seen);
        }
        EXPECT_EQ(std::filesystem::exists(pdf), c.printed);
        EXPECT_EQ(MQPrintingPrefs::GetAskRunFormatAssistant(), c.ask);
        EXPECT_EQ(MQPrintingPrefs::GetRunFormatAssistant(), c.run);
        EXPECT_EQ(dialogs->alerts.size(), c.alerts);
        document->close();
        documents.clear();
    }
    // Once not asked again, only the print dialog shows.
    MQPrintingPrefs::SetAskRunFormatAssistant(false);
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    WindowWithTheScene(document);
    PrintAnswers answers(QString::fromStdString((Home().Path() / "unasked.pdf").native()));
    MCPerformCommandWithID(MQCommandIDs::kPrint);
    EXPECT_EQ(answers.seen, std::vector<std::string>{"print"});
    EXPECT_TRUE(std::filesystem::exists(Home().Path() / "unasked.pdf"));
}

TEST_F(ScriptWindowTest, TheTitlePagePrintsFirstAndBackwardsLast)
{
    struct Case {
        const char* name;
        bool backwards;
        const char* firstPageWord; // absent from the other page
    };
    MQPrintingPrefs& prefs = MQPrintingPrefs::Instance();
    prefs.mPrintTitlePage = true;
    for (const Case& c : {Case{"forward", false, "(Name of Project)"}, Case{"backwards", true, "JOHN"}}) {
        SCOPED_TRACE(c.name);
        prefs.mPrintBackwards = c.backwards;
        auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
        WindowWithTheScene(document);
        const std::filesystem::path pdf = Home().Path() / (std::string(c.name) + ".pdf");
        {
            PrintAnswers answers(QString::fromStdString(pdf.native()));
            MCPerformCommandWithID(MQCommandIDs::kPrint);
        }
        const QString file = QString::fromStdString(pdf.native());
        const std::string info = RunTool(QStringLiteral("pdfinfo"), {file});
        EXPECT_TRUE(QString::fromStdString(info).contains(QRegularExpression("Pages: +2\n"))) << info;
        const std::string first = RunTool(QStringLiteral("pdftotext"), {"-f", "1", "-l", "1", file, "-"});
        EXPECT_NE(first.find(c.firstPageWord), std::string::npos) << first;
        document->close();
        documents.clear();
    }
    prefs.Reset();
}

TEST_F(ScriptWindowTest, ThePrintDialogsPageRangeChoosesThePages)
{
    struct Case {
        const char* name;
        int from;
        int to;
        bool printed;
    };
    for (const Case& c : {Case{"the one page", 1, 1, true}, Case{"past the end", 2, 2, false}}) {
        SCOPED_TRACE(c.name);
        auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
        WindowWithTheScene(document);
        const std::filesystem::path pdf = Home().Path() / (std::string(c.name) + ".pdf");
        {
            PrintAnswers answers(QString::fromStdString(pdf.native()), false, {}, c.from, c.to);
            MCPerformCommandWithID(MQCommandIDs::kPrint);
        }
        EXPECT_EQ(std::filesystem::exists(pdf), c.printed);
        EXPECT_TRUE(dialogs->alerts.empty());
        document->close();
        documents.clear();
    }
}

// Printing hides the omitted scenes' markers: the pages printed and the
// choice among them follow the script laid out without them.
TEST_F(ScriptWindowTest, PrintedPagesFollowTheScriptWithItsOmittedScenesHidden)
{
    struct Case {
        const char* name;
        std::int32_t whichPages;
    };
    const Case cases[] = {{"every page", 0}, {"odd pages", 1}, {"even pages", 2}};
    MQPrintingPrefs& prefs = MQPrintingPrefs::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
        WindowWithTheScene(document);
        MQScript& script = Core(*document).GetScript();
        MQSPText& text = script.GetText();
        MQScriptNoteMgr& notes = text.GetScriptNoteMgr();
        const Paragraphs paragraphs = RoomScenes(150);
        const std::vector<std::int32_t> starts = SetParagraphs(script, paragraphs);
        // Most scenes omitted, from the last so the earlier offsets hold.
        for (int i = 149; i >= 0; --i)
            if (i % 5 != 0)
                MQSceneRef{starts[static_cast<std::size_t>(2 * i)], &text}.Omit();
        notes.SetOmittedScenesHidden(false);
        text.RelayoutDocument();
        const std::int32_t shown = text.CountPages(true);
        notes.SetOmittedScenesHidden(true);
        text.RelayoutDocument();
        const std::int32_t hidden = text.CountPages(true);
        notes.SetOmittedScenesHidden(false);
        text.RelayoutDocument();
        ASSERT_GE(hidden, 2);
        const int printed = c.whichPages == 0 ? hidden : c.whichPages == 1 ? (hidden + 1) / 2 : hidden / 2;
        prefs.mWhichPages = c.whichPages;
        const std::filesystem::path pdf = Home().Path() / ("which" + std::to_string(c.whichPages) + ".pdf");
        {
            PrintAnswers answers(QString::fromStdString(pdf.native()));
            MCPerformCommandWithID(MQCommandIDs::kPrint);
        }
        ASSERT_TRUE(std::filesystem::exists(pdf));
        const std::string info = RunTool(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf.native())});
        EXPECT_TRUE(QString::fromStdString(info).contains(
            QRegularExpression("Pages: +" + QString::number(printed) + "\n")))
            << info << "laid out with the markers: " << shown << " pages, without: " << hidden;
        EXPECT_FALSE(notes.GetOmittedScenesHidden()) << "the markers show again";
        EXPECT_TRUE(dialogs->alerts.empty());
        document->close();
        documents.clear();
    }
    prefs.Reset();
}

// One open document printed again and again: each job chooses its pages
// afresh, whatever the job before it chose.
TEST_F(ScriptWindowTest, PrintingTheSameDocumentAgainChoosesItsPagesAfresh)
{
    struct Case {
        const char* name;
        std::int32_t whichPages;
        int fromPage; // 0: every page
        int toPage;
    };
    const Case cases[] = {
        {"every page", 0, 0, 0},     {"odd pages", 1, 0, 0},       {"odd pages again", 1, 0, 0},
        {"even pages", 2, 0, 0},     {"a range, odd pages", 1, 2, 4}, {"every page after a range", 0, 0, 0},
        {"a range, even pages", 2, 1, 3},
    };
    MQPrintingPrefs& prefs = MQPrintingPrefs::Instance();
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* window = WindowWithTheScene(document);
    MQScript& script = Core(*document).GetScript();
    const Paragraphs paragraphs = RoomScenes(60);
    SetParagraphs(script, paragraphs);
    MQSPText& text = script.GetText();
    text.RelayoutDocument();
    const int pageCount = text.CountPages(true);
    ASSERT_GE(pageCount, 5);
    std::vector<std::string> pageTexts; // each script page, from the first job
    int job = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int from = c.fromPage > 0 ? c.fromPage : 1;
        const int to = c.fromPage > 0 ? c.toPage : pageCount;
        std::vector<int> expected;
        for (int page = from; page <= to; ++page)
            if (c.whichPages == 0 || (c.whichPages == 1) == (page % 2 == 1))
                expected.push_back(page);
        prefs.mWhichPages = c.whichPages;
        // The window that printed comes to the front again by itself, for
        // the next command.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        const std::filesystem::path pdf = Home().Path() / ("again" + std::to_string(++job) + ".pdf");
        {
            PrintAnswers answers(QString::fromStdString(pdf.native()), false, {}, c.fromPage, c.toPage);
            MCPerformCommandWithID(MQCommandIDs::kPrint);
            EXPECT_EQ(answers.seen, (std::vector<std::string>{"print", "FormatAssistant"}));
        }
        ASSERT_TRUE(std::filesystem::exists(pdf));
        EXPECT_TRUE(dialogs->alerts.empty());
        const QString file = QString::fromStdString(pdf.native());
        const std::string info = RunTool(QStringLiteral("pdfinfo"), {file});
        EXPECT_TRUE(QString::fromStdString(info).contains(
            QRegularExpression("Pages: +" + QString::number(expected.size()) + "\n")))
            << info;
        // Each page of the file is the script's page it should be, as the
        // first job, every page, printed it.
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const QString n = QString::number(i + 1);
            const std::string printed = RunTool(QStringLiteral("pdftotext"), {"-f", n, "-l", n, file, "-"});
            if (job == 1) {
                pageTexts.push_back(printed);
            } else if (static_cast<std::size_t>(expected[i]) <= pageTexts.size()) {
                EXPECT_EQ(printed, pageTexts[static_cast<std::size_t>(expected[i] - 1)]) << "file page " << i + 1;
            }
        }
    }
    prefs.Reset();
}

TEST_F(ScriptWindowTest, APDFsPagesTakeTheirRevisionSetsColour)
{
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    WindowWithTheScene(document);
    MQRevisionMgr& revisions = Core(*document).GetScript().GetText().GetRevisionMgr();
    MQRevisionObject blue;
    blue.SetID(1);
    blue.SetPageColor(MQColor::kRevisionBlue);
    blue.SetFullRevision(true);
    revisions.SetRevisions({blue});
    revisions.SetShowPageColor(true);
    const std::filesystem::path pdf = Home().Path() / "blue.pdf";
    {
        PrintAnswers answers(QString::fromStdString(pdf.native()));
        MCPerformCommandWithID(MQCommandIDs::kPrint);
    }
    const std::filesystem::path png = Home().Path() / "blue";
    RunTool(QStringLiteral("pdftoppm"), {"-png", "-r", "10", "-singlefile", QString::fromStdString(pdf.native()),
                                         QString::fromStdString(png.native())});
    const QImage page(QString::fromStdString(png.native() + ".png"));
    ASSERT_FALSE(page.isNull());
    const QColor corner = page.pixelColor(1, 1);
    const MQColor expected(MQColor::kRevisionBlue);
    EXPECT_NE(corner, QColor(Qt::white));
    EXPECT_NEAR(corner.blue(), expected.Blue() >> 8, 3);
    EXPECT_NEAR(corner.red(), expected.Red() >> 8, 3);
}

namespace {

std::string OmittedSceneText(const MQSPText& text, std::int32_t offset)
{
    const MQEmbeddedOmittedScene scene(text.GetEmbeddedRefAt(offset).GetEngineEmbed());
    const MQTelaText& content = *scene.GetText();
    return content.GetText(MQRangeSpec(content.DocumentRange()), false, false).str();
}

// Scene 0 omitted and its text shown in the script's text window.
MCScriptNoteWindow* OmitAndShowTheScene(MQSPText& text)
{
    MQSceneRef{0, &text}.Omit();
    text.ShowOmittedSceneText(0);
    return dynamic_cast<MCScriptNoteWindow*>(text.GetScriptNoteMgr().GetNoteWindow());
}

// A double click on the object at the offset, where the view shows it.
void DoubleClickAt(QWidget& view, const MQSPText& text, std::int32_t offset)
{
    const MQRect visible = text.GetVisibleRect();
    const MQRect marker = text.GetCaretRect(MQTextPosition(offset));
    QTest::mouseDClick(&view, Qt::LeftButton, {},
                       QPoint(marker.origin.x - visible.origin.x + 3,
                              marker.origin.y - visible.origin.y + marker.size.height / 2));
}

// A writer double-clicks an omitted scene's placeholder, chooses to see its
// text, edits it in the floating window and closes the window: the scene
// keeps the edit, the script is marked changed and one Undo takes it back.
TEST_F(ScriptWindowTest, AnOmittedScenesTextIsEditedInItsOwnWindow)
{
    MCScriptNoteWindowFactory::Install();
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* window = WindowWithTheScene(document);
    MCScriptTelaTextView* view = ScriptTextView(*window);
    ASSERT_NE(view, nullptr);
    MQSPDocument& core = Core(*document);
    MQSPText& text = core.GetScript().GetText();
    MQSceneRef{0, &text}.Omit();
    ASSERT_EQ(text.GetEmbeddedRefAt(0).GetKind(), kMQEmbedOmittedScene);
    shelltest::Drain();
    document->updateChangeCount(MCNSDocument::kChangeCleared);
    const std::string before = OmittedSceneText(text, 0);
    const std::uint32_t steps = core.GetUndoCount();

    // The alert's first button shows the scene's text.
    dialogs->answers.push_back(1);
    DoubleClickAt(*view, text, 0);
    shelltest::Drain();
    auto* noteWindow = dynamic_cast<MCScriptNoteWindow*>(text.GetScriptNoteMgr().GetNoteWindow());
    ASSERT_NE(noteWindow, nullptr) << "the placeholder's double click opens the window";
    QPointer<MCScriptNoteWindowController> controller = noteWindow->GetController();
    ASSERT_FALSE(controller.isNull());
    EXPECT_TRUE(controller->windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(controller->windowTitle(), QStringLiteral("Omitted Scene"));
    EXPECT_EQ(controller->size(), QSize(300, 200)) << "a scene without a frame of its own";
    ASSERT_TRUE(QTest::qWaitForWindowActive(controller));
    EXPECT_EQ(core.GetUndoCount(), steps) << "the script text's deactivation wrote back no edit";

    QTest::keyClicks(controller->GetTextView(), "Storm. ");
    EXPECT_EQ(OmittedSceneText(text, 0), before) << "the scene has the edit only once the window lets it go";

    // The script's save and print stop at the window, disabled.
    QAction save(QStringLiteral("Save"));
    MCSetTag(&save, MQCommandIDs::kSave);
    EXPECT_FALSE(ValidateCommandItem(&save, *controller));
    EXPECT_TRUE(MCResponderChain::TryToPerform(controller, "saveDocument:", MQCommandIDs::kSave));
    EXPECT_TRUE(MCResponderChain::TryToPerform(controller, "performCommand:", MQCommandIDs::kPrint));
    EXPECT_FALSE(MCResponderChain::TryToPerform(controller, "performCommand:", 2600));
    EXPECT_FALSE(document->isDocumentEdited());

    // Back in the script, the edit is in: a save would keep it.
    window->activateWindow();
    // The script window counts as active all along: wait for the keyboard.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window->windowHandle(); }));
    EXPECT_EQ(OmittedSceneText(text, 0), "Storm. " + before);
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_EQ(core.GetUndoCount(), steps + 1);

    controller->close();
    shelltest::Drain();
    EXPECT_EQ(text.GetScriptNoteMgr().GetNoteWindow(), nullptr);
    EXPECT_TRUE(controller.isNull()) << "the widget goes once the window is closed";
    EXPECT_EQ(OmittedSceneText(text, 0), "Storm. " + before);
    ASSERT_EQ(core.GetUndoCount(), steps + 1) << "closing without a further edit files nothing";
    core.MQUndoMgr::Undo();
    EXPECT_EQ(OmittedSceneText(text, 0), before);
    EXPECT_TRUE(text.GetEmbeddedRefAt(0).GetKind() == kMQEmbedOmittedScene) << "the scene stays omitted";
    MQScriptNoteWindowFactory::DeleteInstance();
}

// The window's size is the scene's: a resized window reopens at its new
// size, placed where the window system lets programs place windows.
TEST_F(ScriptWindowTest, AnOmittedScenesWindowReopensAtTheSizeItWasGiven)
{
    MCScriptNoteWindowFactory::Install();
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    WindowWithTheScene(document);
    MQSPText& text = Core(*document).GetScript().GetText();
    MQScriptNoteMgr& notes = text.GetScriptNoteMgr();

    auto* noteWindow = OmitAndShowTheScene(text);
    ASSERT_NE(noteWindow, nullptr);
    EXPECT_EQ(noteWindow->GetFrame().size, MQDimension(300, 200));
    noteWindow->GetController()->resize(400, 250);
    noteWindow->GetController()->close();
    shelltest::Drain();
    ASSERT_EQ(notes.GetNoteWindow(), nullptr);

    text.ShowOmittedSceneText(0);
    noteWindow = dynamic_cast<MCScriptNoteWindow*>(notes.GetNoteWindow());
    ASSERT_NE(noteWindow, nullptr);
    EXPECT_EQ(noteWindow->GetController()->size(), QSize(400, 250));
    EXPECT_EQ(noteWindow->GetFrame().size, MQDimension(400, 250));
    notes.CloseNoteWindow();
    shelltest::Drain();
    MQScriptNoteWindowFactory::DeleteInstance();
}

// A placeholder whose scene does not read (a damaged file's) is reported
// when it is double-clicked, and no window opens.
TEST_F(ScriptWindowTest, ADamagedOmittedSceneIsReportedAndOpensNoWindow)
{
    MCScriptNoteWindowFactory::Install();
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* window = WindowWithTheScene(document);
    MCScriptTelaTextView* view = ScriptTextView(*window);
    ASSERT_NE(view, nullptr);
    MQSPText& text = Core(*document).GetScript().GetText();
    MQSceneRef{0, &text}.Omit();
    MQEmbeddedRef(text.GetEmbeddedRefAt(0).GetEngineEmbed()).ReplaceRecordData();
    std::vector<std::string> reported;
    MQTelaText::SetFailureReporter([&](const std::string& what) { reported.push_back(what); });

    dialogs->answers.push_back(1);
    DoubleClickAt(*view, text, 0);
    shelltest::Drain();
    MQTelaText::SetFailureReporter({});
    EXPECT_TRUE(dialogs->answers.empty()) << "the writer was asked first";
    EXPECT_EQ(text.GetScriptNoteMgr().GetNoteWindow(), nullptr);
    ASSERT_FALSE(reported.empty());
    EXPECT_NE(reported.back().find("Corrupted file"), std::string::npos) << reported.back();
    MQScriptNoteWindowFactory::DeleteInstance();
}

} // namespace

namespace {

// The lines of one page of a PDF as pdftotext lays them out, blank ones left out.
std::vector<std::string> PageLines(const QString& pdf, int page)
{
    const QString number = QString::number(page);
    std::istringstream text(RunTool(QStringLiteral("pdftotext"), {"-layout", "-f", number, "-l", number, pdf, "-"}));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) {
        if (line.find_first_not_of(" \f\t") != std::string::npos)
            lines.push_back(line);
    }
    return lines;
}

// The first line holding what, from the top (or from the bottom); -1 when none.
int LineWith(const std::vector<std::string>& lines, const std::string& what, bool fromBottom = false)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t at = fromBottom ? lines.size() - 1 - i : i;
        if (lines[at].find(what) != std::string::npos)
            return static_cast<int>(at);
    }
    return -1;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

} // namespace

// A long scene whose speech runs over a page break, then a short scene
// where a speaker speaks again: each mark is printed where it belongs.
TEST_F(ScriptWindowTest, APrintedScriptShowsItsContinuationMarksWhereTheyBelong)
{
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    ASSERT_EQ(QApplication::activeWindow(), ActiveWindow(document));
    MQScript& script = Core(*document).GetScript();
    MQSPText& text = script.GetText();
    // A new script marks broken speeches only; the scene marks are asked for.
    MQMoreContinued more = script.GetMoreContinued();
    more.SetSceneTopOfNext(true);
    more.SetSceneBottomOfPage(true);
    script.SetMoreContinued(more);
    std::vector<std::pair<std::int32_t, std::string>> paragraphs{{MQElement::kSceneHeadingType, "INT. HOUSE - DAY"}};
    for (int i = 0; i < 24; ++i)
        paragraphs.emplace_back(MQElement::kActionType,
                                "Rain falls on the roof of the old house while the family sleeps upstairs.");
    std::string speech;
    for (int i = 0; i < 70; ++i)
        speech += "I have waited here a very long time. ";
    paragraphs.emplace_back(MQElement::kCharacterType, "JOHN");
    paragraphs.emplace_back(MQElement::kDialogueType, speech + "Enough.");
    for (int i = 0; i < 40; ++i)
        paragraphs.emplace_back(MQElement::kActionType, "He waits by the window and the rain goes on.");
    paragraphs.insert(paragraphs.end(), {{MQElement::kSceneHeadingType, "EXT. GARDEN - NIGHT"},
                                         {MQElement::kCharacterType, "MARY"},
                                         {MQElement::kDialogueType, "Hi."},
                                         {MQElement::kActionType, "She sits."},
                                         {MQElement::kCharacterType, "MARY"},
                                         {MQElement::kDialogueType, "Again."}});
    std::string all;
    for (const auto& [type, content] : paragraphs)
        all += (all.empty() ? "" : "\r") + content;
    text.DeleteRange(MQDocumentRangeSpec());
    text.InsertText(MQString(all), MQRangeSpec(0));
    std::int32_t start = 0;
    for (const auto& [type, content] : paragraphs) {
        script.ApplyElementType(type, MQRangeSpec(start), true, false);
        start += static_cast<std::int32_t>(content.size()) + 1;
    }
    text.SetSelection(MQRangeSpec(0), 0);

    const std::filesystem::path pdf = Home().Path() / "marks.pdf";
    {
        PrintAnswers answers(QString::fromStdString(pdf.native()));
        MCPerformCommandWithID(MQCommandIDs::kPrint);
    }
    const QString file = QString::fromStdString(pdf.native());
    std::vector<std::vector<std::string>> pages;
    for (int page = 1; page <= 8; ++page) {
        std::vector<std::string> lines = PageLines(file, page);
        if (lines.empty())
            break;
        pages.push_back(std::move(lines));
    }
    ASSERT_GE(pages.size(), 3u) << Joined(pages[0]) << "\f" << (pages.size() > 1 ? Joined(pages[1]) : "");
    // No top mark on the first page; the scene goes on, so it ends with
    // "(CONTINUED)" right of the heading's column.
    const std::vector<std::string>& first = pages[0];
    EXPECT_EQ(LineWith(first, "CONTINUED:"), -1) << Joined(first);
    EXPECT_EQ(LineWith(first, "(CONT'D)"), -1) << Joined(first);
    const int continued = LineWith(first, "(CONTINUED)", true);
    ASSERT_GE(continued, 0) << Joined(first);
    EXPECT_GE(continued, static_cast<int>(first.size()) - 3) << Joined(first);
    EXPECT_GT(first[static_cast<std::size_t>(continued)].find("(CONTINUED)"), first[0].find("INT. HOUSE") + 30)
        << Joined(first);
    // The scene's next pages: "CONTINUED:" then "CONTINUED: (2)" on top.
    ASSERT_GE(LineWith(pages[1], "CONTINUED:"), 0) << Joined(pages[1]);
    EXPECT_LE(LineWith(pages[1], "CONTINUED:"), 1) << Joined(pages[1]);
    EXPECT_EQ(LineWith(pages[1], "CONTINUED: (2)"), -1) << Joined(pages[1]);
    EXPECT_LE(LineWith(pages[2], "CONTINUED: (2)"), 1) << Joined(pages[2]);
    EXPECT_GE(LineWith(pages[2], "CONTINUED: (2)"), 0) << Joined(pages[2]);
    // The speech broken over a page: "(MORE)" in the cue's column under its
    // last line there, "JOHN (CONT'D)" atop the next page.
    bool broken = false;
    for (std::size_t p = 0; p + 1 < pages.size(); ++p) {
        const int more = LineWith(pages[p], "(MORE)", true);
        if (more < 0)
            continue;
        broken = true;
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const int cue = LineWith(pages[p], "JOHN");
        if (cue >= 0) {
            const auto moreColumn = static_cast<long>(pages[p][static_cast<std::size_t>(more)].find("(MORE)"));
            const auto cueColumn = static_cast<long>(pages[p][static_cast<std::size_t>(cue)].find("JOHN"));
            EXPECT_LE(std::labs(moreColumn - cueColumn), 2) << Joined(pages[p]);
        }
        const int top = LineWith(pages[p + 1], "JOHN (CONT'D)");
        EXPECT_GE(top, 0) << Joined(pages[p + 1]);
        EXPECT_LE(top, 2) << Joined(pages[p + 1]);
    }
    EXPECT_TRUE(broken) << "no page ended inside the speech";
    // Printing brought the automatic continueds up to date: MARY speaks again.
    const std::vector<std::string>& last = pages.back();
    const int again = LineWith(last, "MARY (CONT'D)");
    ASSERT_GE(again, 0) << Joined(last);
    EXPECT_NE(LineWith(last, "Again."), -1);
    EXPECT_GT(LineWith(last, "Again."), again);
}

namespace {

// Paragraphs of the element types added after the script's last one.
void AppendParagraphs(MQScript& script, const std::vector<std::pair<std::int32_t, std::string>>& paragraphs)
{
    MQSPText& text = script.GetText();
    for (const auto& [type, line] : paragraphs) {
        const std::int32_t start = text.GetTextLength() + 1;
        text.InsertText(MQString("\r" + line), MQRangeSpec(text.GetTextLength()));
        script.ApplyElementType(type, MQRangeSpec(start), true, false);
    }
}

// File > Print of the window, active again, into the PDF.
void PrintToPDF(MCScriptWindow& window, const std::filesystem::path& pdf)
{
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    PrintAnswers answers(QString::fromStdString(pdf.native()));
    MCPerformCommandWithID(MQCommandIDs::kPrint);
}

int PDFPageCount(const std::filesystem::path& pdf)
{
    const QString info = QString::fromStdString(RunTool(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf.native())}));
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages: +(\\d+)\n")).match(info);
    return pages.hasMatch() ? pages.captured(1).toInt() : 0;
}

// The scan before printing: a finding stops printing and shows the Format
// Assistant window on it; switched off, nothing is scanned.
TEST_F(ScriptWindowTest, AFindingBeforePrintingShowsTheFormatAssistantInstead)
{
    MCFormatAssistantFactory::Install();
    MQPrintingPrefs::SetAskRunFormatAssistant(false);
    MQPrintingPrefs::SetRunFormatAssistant(true);
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* scriptWindow = WindowWithTheScene(document);
    MQSPText& text = Core(*document).GetScript().GetText();
    text.InsertText(MQString(" "), MQRangeSpec(0));
    const std::filesystem::path pdf = Home().Path() / "stopped.pdf";
    {
        PrintAnswers answers(QString::fromStdString(pdf.native()));
        MCPerformCommandWithID(MQCommandIDs::kPrint);
    }
    EXPECT_FALSE(std::filesystem::exists(pdf));
    MCFormatAssistantWindow& window = MCFormatAssistantWindow::Instance();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.GetViolation().toStdString(), MQProofreader::EntryText(MQProofreader::kInitialSpace));
    EXPECT_TRUE(window.CanFix());
    window.hide();
    // Off: the same script prints.
    MQPrintingPrefs::SetRunFormatAssistant(false);
    PrintToPDF(*scriptWindow, pdf);
    EXPECT_TRUE(std::filesystem::exists(pdf));
    MQPrintingPrefs::SetRunFormatAssistant(true);
    MQPrintingPrefs::SetAskRunFormatAssistant(true);
    MQFormatAssistantFactory::DeleteInstance();
    document->close();
    documents.clear();
}

// The copies and the reverse order asked of the print dialog's file
// printer, which makes neither itself: the sheets come out as a printer
// would give them, the title page among them.
TEST_F(ScriptWindowTest, PrintToFileMakesTheCopiesAndTheReverseOrderAskedFor)
{
    constexpr int kTitle = -1;
    struct Case {
        const char* name;
        int copies;
        bool collate;
        bool reverse;
        bool titlePage;
        std::vector<int> sheets; // script pages from 0; kTitle for the title page
    };
    const Case cases[] = {
        {"one copy", 1, true, false, false, {0, 1, 2}},
        {"two copies, collated", 2, true, false, false, {0, 1, 2, 0, 1, 2}},
        {"two copies, not collated", 2, false, false, false, {0, 0, 1, 1, 2, 2}},
        {"last page first", 1, true, true, false, {2, 1, 0}},
        {"last page first with the title page", 1, true, true, true, {2, 1, 0, kTitle}},
        {"two copies of the title page and pages", 2, true, false, true, {kTitle, 0, 1, 2, kTitle, 0, 1, 2}},
    };
    MQPrintingPrefs& prefs = MQPrintingPrefs::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs.mPrintTitlePage = c.titlePage;
        auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
        WindowWithTheScene(document);
        MQScript& script = Core(*document).GetScript();
        const Paragraphs paragraphs = RoomScenes(25);
        SetParagraphs(script, paragraphs);
        MQSPText& text = script.GetText();
        text.RelayoutDocument();
        ASSERT_EQ(text.CountPages(true), 3);
        // Each page's first scene.
        std::vector<std::string> firstScenes;
        for (int page = 0; page < 3; ++page) {
            const std::int32_t start = text.ResolveRange(MQPageRangeSpec(page)).start;
            firstScenes.push_back(text.GetText(MQParagraphRangeSpec(1, MQRangeSpec(start)), false, false).str());
        }
        const std::filesystem::path pdf = Home().Path() / (std::string(c.name) + ".pdf");
        MCModalStack::SetAnswerHook([&](QDialog& dialog) {
            if (auto* print = qobject_cast<QPrintDialog*>(&dialog)) {
                QPrinter* printer = print->printer();
                printer->setOutputFormat(QPrinter::PdfFormat);
                printer->setOutputFileName(QString::fromStdString(pdf.native()));
                printer->setPrintRange(QPrinter::AllPages);
                printer->setCopyCount(c.copies);
                printer->setCollateCopies(c.collate);
                printer->setPageOrder(c.reverse ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
                print->done(QDialog::Accepted);
                return;
            }
            for (QPushButton* button : dialog.findChildren<QPushButton*>())
                if (button->text() == QLatin1String("Print Now")) {
                    button->click();
                    return;
                }
            dialog.done(QDialog::Rejected);
        });
        MCPerformCommandWithID(MQCommandIDs::kPrint);
        MCModalStack::SetAnswerHook({});
        EXPECT_TRUE(dialogs->alerts.empty());
        const int sheetCount = PDFPageCount(pdf);
        std::vector<int> sheets;
        for (int sheet = 1; sheet <= sheetCount; ++sheet) {
            const std::string lines = Joined(PageLines(QString::fromStdString(pdf.native()), sheet));
            int found = kTitle;
            for (int page = 0; page < 3; ++page)
                if (lines.find(firstScenes[static_cast<std::size_t>(page)] + "\n") != std::string::npos)
                    found = page;
            sheets.push_back(found);
        }
        EXPECT_EQ(sheets, c.sheets);
        document->close();
        documents.clear();
    }
    prefs.Reset();
}

// Each paragraph's start, element and indents.
using ParagraphShape = std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t>;
std::vector<ParagraphShape> ParagraphShapes(const MQTelaText& text)
{
    std::vector<ParagraphShape> shapes;
    const std::string content = text.GetText(MQRangeSpec(text.DocumentRange()), false, false).str();
    for (std::size_t start = 0; start < content.size(); start = content.find('\r', start) + 1) {
        const MQRangeSpec at(static_cast<std::int32_t>(start));
        const MQStyleSheetID element = text.GetStyleSheetID(at);
        const MQParagraphDesc desc = text.GetParagraphDesc(at);
        shapes.emplace_back(static_cast<std::int32_t>(start), element.GetStyleID(), element.GetParagraphStyleID(),
                            desc.GetLeftIndent(), desc.GetFirstIndent(), desc.GetRightIndent());
        if (content.find('\r', start) == std::string::npos)
            break;
    }
    return shapes;
}

// The window shows the scene as prose: every line starts at the text's
// default format's indent, whatever its element, and wraps to the window's
// width; a scene longer than the window scrolls to its end; closing the
// window gives the script back the same paragraphs and elements.
TEST_F(ScriptWindowTest, AnOmittedScenesWindowLaysEveryLineOutWithTheDefaultFormat)
{
    MCScriptNoteWindowFactory::Install();
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptTelaTextView* view = ScriptTextView(*WindowWithTheScene(document));
    ASSERT_NE(view, nullptr);
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(view, Qt::Key_Return);
        QTest::keyClicks(view, "BOB");
        QTest::keyClick(view, Qt::Key_Return);
        QTest::keyClicks(view, i == 0 ? "Yes, and the rain keeps falling on the old roof all night while nobody sleeps."
                                      : "Yes.");
    }
    MQSPText& text = Core(*document).GetScript().GetText();
    MQScriptNoteMgr& notes = text.GetScriptNoteMgr();
    auto* noteWindow = OmitAndShowTheScene(text);
    ASSERT_NE(noteWindow, nullptr);
    const std::vector<ParagraphShape> stored =
        ParagraphShapes(*MQEmbeddedOmittedScene(text.GetEmbeddedRefAt(0).GetEngineEmbed()).GetText());
    shelltest::Drain();
    MCScriptNoteWindowController* controller = noteWindow->GetController();
    MCTelaTextView* noteView = controller->GetTextView();
    MQTelaText& scene = *noteWindow->GetText();
    ASSERT_GE(stored.size(), 4u);
    EXPECT_NE(std::get<3>(stored[1]), std::get<3>(stored[2])) << "the elements differ in the script";

    const TeParInfo& defaults = *TeBlockPtr<TeParInfo>(TeRecordOf(scene.GetEngineRef()).par_records);
    const MQRect page = scene.GetPageRect();
    const MQRect visible = scene.GetVisibleRect();
    EXPECT_LE(page.size.width, visible.size.width) << "the page fits the window's width";
    EXPECT_GT(page.size.width, visible.size.width / 2);
    const std::int32_t firstLeft = page.origin.x + defaults.left_indent + defaults.first_indent;
    const std::int32_t left = page.origin.x + defaults.left_indent;
    const QImage image = noteView->grab().toImage();
    const std::string content = scene.GetText(MQRangeSpec(scene.DocumentRange()), false, false).str();
    bool wrapped = false;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const auto start = std::get<0>(stored[i]);
        SCOPED_TRACE(start);
        const MQRect caret = scene.GetCaretRect(MQTextPosition(start));
        EXPECT_NEAR(caret.origin.x, firstLeft, 1);
        // Its ink starts there too, inside the window.
        if (caret.origin.y + caret.size.height - visible.origin.y <= image.height()) {
            int ink = image.width();
            for (int y = caret.origin.y - visible.origin.y; y < caret.origin.y - visible.origin.y + caret.size.height; ++y)
                for (int x = 0; y >= 0 && x < image.width(); ++x)
                    if (qGray(image.pixel(x, y)) < 128)
                        ink = std::min(ink, x);
            EXPECT_NEAR(ink, firstLeft - visible.origin.x, 3);
        }
        // Every later line of the paragraph starts at the left indent and
        // no character passes the window's right edge.
        const std::size_t end = std::min(content.find('\r', static_cast<std::size_t>(start)), content.size());
        std::int32_t laterLeft = std::numeric_limits<std::int32_t>::max();
        for (std::size_t o = static_cast<std::size_t>(start); o <= end; ++o) {
            const MQRect at = scene.GetCaretRect(MQTextPosition(static_cast<std::int32_t>(o)));
            EXPECT_LE(at.origin.x, page.origin.x + page.size.width) << "offset " << o;
            if (at.origin.y > caret.origin.y)
                laterLeft = std::min(laterLeft, at.origin.x);
        }
        if (laterLeft != std::numeric_limits<std::int32_t>::max()) {
            wrapped = true;
            EXPECT_NEAR(laterLeft, left, 1);
        }
    }
    EXPECT_TRUE(wrapped) << "the long speech wraps";

    // The end of the scene is below the window; the scroller takes it there.
    QScrollBar* bar = controller->GetTelaViewController()->GetVerticalScroller();
    ASSERT_TRUE(bar->isEnabled());
    const MQRect last = scene.GetCaretRect(MQTextPosition(scene.GetTextLength()));
    EXPECT_GT(last.origin.y, scene.GetVisibleRect().origin.y + scene.GetVisibleRect().size.height);
    bar->setSliderDown(true);
    bar->setSliderPosition(bar->maximum());
    bar->setSliderDown(false);
    const std::int32_t top = controller->GetTelaViewController()->GetPane()->GetScrollPosition().y;
    EXPECT_GE(last.origin.y, top);
    EXPECT_LE(last.origin.y + last.size.height, top + noteView->height());
    EXPECT_FALSE(noteWindow->IsTextEdited()) << "laying the text out is no edit";
    // The copy keeps each paragraph's element and left indents (its right
    // indents read from the window's page).
    std::vector<ParagraphShape> shown = ParagraphShapes(scene);
    ASSERT_EQ(shown.size(), stored.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        std::get<5>(shown[i]) = std::get<5>(stored[i]);
        EXPECT_EQ(shown[i], stored[i]);
    }
    notes.CloseNoteWindow();
    shelltest::Drain();
    EXPECT_EQ(ParagraphShapes(*MQEmbeddedOmittedScene(text.GetEmbeddedRefAt(0).GetEngineEmbed()).GetText()), stored);
    MQScriptNoteWindowFactory::DeleteInstance();
}

} // namespace

TEST_F(ScriptWindowTest, PrintRevisionSetChoosesThePagesByTheirRevisions)
{
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* window = WindowWithTheScene(document);
    MQScript& script = Core(*document).GetScript();
    std::vector<std::pair<std::int32_t, std::string>> action;
    for (int i = 0; i < 160; ++i)
        action.emplace_back(MQElement::kActionType, "The rain keeps falling, line " + std::to_string(i) + ".");
    AppendParagraphs(script, action);
    MQSPText& text = script.GetText();
    const int pages = text.CountPages(true);
    ASSERT_GE(pages, 3);
    MQRevisionMgr& revisions = text.GetRevisionMgr();
    MQRevisionObject blue;
    blue.SetID(1);
    blue.SetName("Blue Draft");
    blue.SetPageColor(MQColor::kRevisionBlue);
    revisions.SetRevisions({blue});
    revisions.SetActiveIndex(0);
    const MQRange second = text.ResolveRange(MQPageRangeSpec(1));
    text.SetRevisionAt(1, MQRangeSpec(second.start, second.start + 4));
    ASSERT_TRUE(text.PageHasAnyRevision(1));

    struct Case {
        const char* name;
        int choice;
        const char* setName;
        int printed;
    };
    const Case cases[] = {
        {"every page", 0, "", pages},
        {"the named set's", 1, "Blue Draft", 1},
        {"an unknown name takes the active set", 1, "Pink Draft", 1},
        {"revised pages", 2, "", 1},
        {"unrevised pages", 3, "", pages - 1},
    };
    MQPrintingPrefs& prefs = MQPrintingPrefs::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs.mRevisionSet = c.choice;
        prefs.mSelectedRevisionName = c.setName;
        const std::filesystem::path pdf =
            Home().Path() / ("set" + std::to_string(c.choice) + c.setName + ".pdf");
        PrintToPDF(*window, pdf);
        EXPECT_EQ(PDFPageCount(pdf), c.printed);
    }
    prefs.mRevisionSet = 0;
    prefs.mSelectedRevisionName.clear();
}

TEST_F(ScriptWindowTest, PrintingRunsTheContinuedsPassAndDrawsTheWatermark)
{
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* window = WindowWithTheScene(document);
    MQScript& script = Core(*document).GetScript();
    script.GetMoreContinued().AutomaticCharacterContinueds = true;
    // The second cue lies pages below the view.
    std::vector<std::pair<std::int32_t, std::string>> paragraphs;
    for (int i = 0; i < 120; ++i)
        paragraphs.emplace_back(MQElement::kActionType, "He waits, minute " + std::to_string(i) + ".");
    paragraphs.emplace_back(MQElement::kCharacterType, "JOHN");
    paragraphs.emplace_back(MQElement::kDialogueType, "Still here.");
    AppendParagraphs(script, paragraphs);

    struct Case {
        const char* name;
        std::string watermark;
    };
    const Case cases[] = {
        {"a short watermark", "DRAFT"},
        {"one too long to fit at the smallest size", std::string(400, 'W')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script.GetText().SetWatermarkText(c.watermark, false);
        const std::filesystem::path pdf = Home().Path() / (std::to_string(c.watermark.size()) + ".pdf");
        PrintToPDF(*window, pdf);
        const std::string printed = RunTool(QStringLiteral("pdftotext"), {QString::fromStdString(pdf.native()), "-"});
        EXPECT_NE(printed.find("JOHN (CONT'D)"), std::string::npos) << printed;
        EXPECT_TRUE(dialogs->alerts.empty());
        // The watermark's light grey lies across the page's middle.
        const std::filesystem::path png = Home().Path() / "watermark";
        RunTool(QStringLiteral("pdftoppm"), {"-png", "-r", "20", "-singlefile", QString::fromStdString(pdf.native()),
                                             QString::fromStdString(png.native())});
        const QImage page(QString::fromStdString(png.native() + ".png"));
        ASSERT_FALSE(page.isNull());
        int grey = 0;
        for (int y = page.height() / 4; y < page.height() * 3 / 4; ++y)
            for (int x = 0; x < page.width(); ++x)
                if (const QColor pixel = page.pixelColor(x, y); pixel.red() < 250 && pixel.red() > 200)
                    ++grey;
        EXPECT_GT(grey, 20);
    }
}

// A print keeps the layout the window has, the CONT'D pass's edits
// reflowed as they were made: its pages are those of a fresh layout of the
// same text, page for page.
TEST_F(ScriptWindowTest, APrintsPagesAreThoseOfAFreshLayoutOfTheScript)
{
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* window = WindowWithTheScene(document);
    MQScript& script = Core(*document).GetScript();
    script.GetMoreContinued().AutomaticCharacterContinueds = true;
    // Speeches broken by action, scene after scene: the print's pass adds
    // their CONT'Ds all through the script.
    std::vector<std::pair<std::int32_t, std::string>> paragraphs;
    for (int scene = 0; scene < 12; ++scene) {
        paragraphs.emplace_back(MQElement::kSceneHeadingType, "INT. ROOM " + std::to_string(scene) + " - DAY");
        for (int beat = 0; beat < 4; ++beat) {
            paragraphs.emplace_back(MQElement::kCharacterType, "JOHN");
            paragraphs.emplace_back(MQElement::kDialogueType,
                                    "I have been waiting here for the rain to stop, beat " + std::to_string(beat) + ".");
            paragraphs.emplace_back(MQElement::kActionType,
                                    "He looks out of the window at the garden, where the rain goes on and on.");
        }
    }
    AppendParagraphs(script, paragraphs);
    MQSPText& text = script.GetText();

    const std::filesystem::path kept = Home().Path() / "kept.pdf";
    PrintToPDF(*window, kept);
    const std::string keptText = RunTool(QStringLiteral("pdftotext"), {QString::fromStdString(kept.native()), "-"});
    EXPECT_NE(keptText.find("JOHN (CONT'D)"), std::string::npos) << keptText;
    // The same text laid out afresh, and printed again.
    text.RelayoutDocument();
    const int freshPages = text.CountPages(true);
    ASSERT_GE(freshPages, 4);
    const std::filesystem::path fresh = Home().Path() / "fresh.pdf";
    PrintToPDF(*window, fresh);
    EXPECT_TRUE(dialogs->alerts.empty());
    EXPECT_EQ(PDFPageCount(kept), freshPages);
    EXPECT_EQ(PDFPageCount(fresh), freshPages);
    for (int page = 1; page <= freshPages; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const QString n = QString::number(page);
        EXPECT_EQ(RunTool(QStringLiteral("pdftotext"), {"-layout", "-f", n, "-l", n, QString::fromStdString(kept.native()), "-"}),
                  RunTool(QStringLiteral("pdftotext"), {"-layout", "-f", n, "-l", n, QString::fromStdString(fresh.native()), "-"}));
    }
}

TEST_F(ScriptWindowTest, APreviewDrawsAPageThroughThePrintingCodeIntoItsPicture)
{
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    WindowWithTheScene(document);
    MQSPText& text = Core(*document).GetScript().GetText();
    text.SetWatermarkText("DRAFT", false);
    MQScriptPrintMgr manager(Core(*document).GetPrintSpec(), &Core(*document), text, &text.GetScriptNoteMgr(),
                             MQString("Preview"));
    QImage picture(612, 792, QImage::Format_ARGB32);
    picture.fill(Qt::black);
    {
        QPainter painter(&picture);
        MQPrintContext context(std::make_unique<MQPrintPreviewContext>(
            MQGraphics(new MCGraphicsImp(&painter, MQRect(0, 0, 612, 792))), MQRect(0, 0, 612, 792)));
        EXPECT_FALSE(context.IsFileOrPreview()) << "a preview shows paper";
        EXPECT_TRUE(manager.DrawTextPage(context, 0));
        EXPECT_FALSE(manager.DrawTextPage(context, MQScriptPrintOrder::kTitlePage)) << "no title page was given";
    }
    int white = 0;
    int ink = 0;
    int grey = 0;
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2) {
            const int red = picture.pixelColor(x, y).red();
            white += red == 255;
            ink += red < 100;
            grey += red > 200 && red < 250;
        }
    EXPECT_GT(white, 612 * 792 / 8) << "the background is painted over the black picture";
    EXPECT_GT(ink, 50) << "the scene's text";
    EXPECT_GT(grey, 50) << "the watermark";
}

// Counts how often one text is measured.
class MeasureCountingGraphics : public MCGraphicsImp {
public:
    MeasureCountingGraphics(QPainter* painter, const MQRect& bounds, const std::string* text, int* count)
        : MCGraphicsImp(painter, bounds), mText(text), mCount(count)
    {
    }
    MQDimension MeasureText(const std::string& text, const MQFontSpec& font) override
    {
        if (text == *mText)
            ++*mCount;
        return MCGraphicsImp::MeasureText(text, font);
    }

private:
    const std::string* mText;
    int* mCount;
};

namespace {

// A fresh picture of a sheet of the size, filled, drawn into through a
// preview context whose graphics count the measurements of the text.
QImage DrawOnSheet(int width, int height, Qt::GlobalColor fill, const std::string& counted, int& measured,
                   const std::function<void(MQPrintContext&)>& draw)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(fill);
    QPainter painter(&picture);
    MQPrintContext context(std::make_unique<MQPrintPreviewContext>(
        MQGraphics(new MeasureCountingGraphics(&painter, MQRect(0, 0, width, height), &counted, &measured)),
        MQRect(0, 0, width, height)));
    draw(context);
    painter.end();
    return picture;
}

} // namespace

TEST_F(ScriptWindowTest, TheWatermarkIsFittedOncePerTextAndPageAndDrawsAsBefore)
{
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    WindowWithTheScene(document);
    MQSPText& text = Core(*document).GetScript().GetText();
    std::string watermark = "DRAFT";
    text.SetWatermarkText(watermark, false);
    MQScriptPrintMgr manager(Core(*document).GetPrintSpec(), &Core(*document), text, &text.GetScriptNoteMgr(),
                             MQString("Preview"));
    int measured = 0;
    // Draws page 0 on a sheet of the size into a fresh picture.
    const auto draw = [&](MQScriptPrintMgr& printing, int width, int height) {
        return DrawOnSheet(width, height, Qt::black, watermark, measured,
                           [&](MQPrintContext& context) { EXPECT_TRUE(printing.DrawTextPage(context, 0)); });
    };
    const QImage first = draw(manager, 612, 792);
    const int once = measured;
    ASSERT_GT(once, 1) << "the size search measures the text";
    EXPECT_EQ(draw(manager, 612, 792), first) << "the kept fit draws the same pixels";
    draw(manager, 612, 792);
    EXPECT_EQ(measured, once) << "pages of the same text and sheet measure nothing again";

    struct Case {
        const char* name;
        const char* watermark;
        int width;
        int height;
    };
    const Case cases[] = {
        {"another text", "COPY 12", 612, 792},
        {"another sheet", "COPY 12", 595, 842},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        watermark = c.watermark;
        text.SetWatermarkText(watermark, false);
        const int before = measured;
        const QImage changed = draw(manager, c.width, c.height);
        EXPECT_GT(measured, before) << "a new fit";
        MQScriptPrintMgr fresh(Core(*document).GetPrintSpec(), &Core(*document), text, &text.GetScriptNoteMgr(),
                               MQString("Preview"));
        EXPECT_EQ(draw(fresh, c.width, c.height), changed) << "the same as a manager that never drew";
    }
}

TEST_F(ScriptWindowTest, TheSidesNameIsFittedOncePerNameAndPageAndDrawsAsBefore)
{
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    WindowWithTheScene(document);
    MQSPText& text = Core(*document).GetScript().GetText();
    const auto manager = [&] {
        return std::make_unique<MQScriptPrintMgr>(Core(*document).GetPrintSpec(), &Core(*document), text,
                                                  &text.GetScriptNoteMgr(), MQString("Sides"));
    };
    std::string name = "MARY";
    int measured = 0;
    // The name drawn on a white sheet of the size.
    const auto draw = [&](MQScriptPrintMgr& printing, int width, int height) {
        return DrawOnSheet(width, height, Qt::white, name, measured,
                           [&](MQPrintContext& context) { printing.DrawSidesName(context, name); });
    };
    const auto printing = manager();
    const QImage first = draw(*printing, 612, 792);
    ASSERT_EQ(measured, 1);
    QImage blank(612, 792, QImage::Format_ARGB32);
    blank.fill(Qt::white);
    EXPECT_NE(first, blank) << "the name is drawn";
    EXPECT_EQ(draw(*printing, 612, 792), first) << "the kept fit draws the same pixels";
    EXPECT_EQ(measured, 1) << "pages of the same name and sheet measure nothing again";

    struct Case {
        const char* name;
        const char* character;
        int width;
        int height;
    };
    const Case cases[] = {
        {"another character", "JOHN", 612, 792},
        {"another sheet", "JOHN", 595, 842},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        name = c.character;
        const int before = measured;
        const QImage changed = draw(*printing, c.width, c.height);
        EXPECT_EQ(measured, before + 1) << "a new fit";
        EXPECT_EQ(draw(*manager(), c.width, c.height), changed) << "the same as a manager that never drew";
    }
}

TEST_F(ScriptWindowTest, CharacterSidesPrintThePagesWhereTheCharacterSpeaks)
{
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* window = WindowWithTheScene(document);
    MQScript& script = Core(*document).GetScript();
    std::vector<std::pair<std::int32_t, std::string>> paragraphs;
    for (int i = 0; i < 160; ++i)
        paragraphs.emplace_back(MQElement::kActionType, "The rain keeps falling, line " + std::to_string(i) + ".");
    paragraphs.insert(paragraphs.end(), {{MQElement::kCharacterType, "MARY"},
                                         {MQElement::kParentheticalType, "(quietly)"},
                                         {MQElement::kDialogueType, "Who is there?"},
                                         {MQElement::kActionType, "Silence."},
                                         {MQElement::kCharacterType, "JOHN (V.O.)"},
                                         {MQElement::kDialogueType, "Only me."}});
    AppendParagraphs(script, paragraphs);
    const int pages = script.GetText().CountPages(true);
    ASSERT_GE(pages, 3);

    struct Case {
        const char* name;
        const char* character;
        int printed;
    };
    const Case cases[] = {
        {"off", "", pages},
        {"a cue on the first page and one with an extension on the last", "john", 2},
        {"one speech on the last page", "Mary", 1},
        {"a character who never speaks", "BOB", 0},
    };
    MQPrintingPrefs& prefs = MQPrintingPrefs::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs.SetCharacterSides(c.character);
        const std::filesystem::path pdf = Home().Path() / ("sides-" + std::string(c.character) + ".pdf");
        PrintToPDF(*window, pdf);
        EXPECT_EQ(PDFPageCount(pdf), c.printed);
        EXPECT_EQ(std::filesystem::exists(pdf), c.printed > 0) << "no page, no file";
    }

    // The dialog's switch writes the name as chosen over each sides page,
    // above the page's own lines.
    struct NameCase {
        const char* name;
        bool topOfPage;
        int nameLine;
    };
    const NameCase nameCases[] = {{"the name on top", true, 0}, {"no name", false, -1}};
    prefs.SetCharacterSides("Mary");
    for (const NameCase& c : nameCases) {
        SCOPED_TRACE(c.name);
        prefs.mTopOfPage = c.topOfPage;
        const std::filesystem::path pdf = Home().Path() / (std::string("named-") + (c.topOfPage ? "on" : "off") + ".pdf");
        PrintToPDF(*window, pdf);
        ASSERT_EQ(PDFPageCount(pdf), 1);
        const std::vector<std::string> lines = PageLines(QString::fromStdString(pdf.native()), 1);
        EXPECT_EQ(LineWith(lines, "Mary"), c.nameLine);
        EXPECT_GT(LineWith(lines, "MARY"), 0) << "the cue prints as before";
    }
    prefs.mTopOfPage = false;
    prefs.SetCharacterSides("");
}

TEST_F(ScriptWindowTest, TheSidesFilterFollowsASpeechOverItsPagesToItsCue)
{
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    WindowWithTheScene(document);
    MQScript& script = Core(*document).GetScript();
    MQSPText& text = script.GetText();
    // MARY's one speech runs over pages with no cue of hers on them; a
    // speech after an action has no speaker.
    std::vector<std::pair<std::int32_t, std::string>> paragraphs{{MQElement::kCharacterType, "MARY (O.S.)"}};
    for (int i = 0; i < 90; ++i) {
        paragraphs.emplace_back(MQElement::kParentheticalType, "(beat " + std::to_string(i) + ")");
        paragraphs.emplace_back(MQElement::kDialogueType, "Line " + std::to_string(i) + ".");
    }
    paragraphs.emplace_back(MQElement::kActionType, "Silence.");
    for (int i = 0; i < 60; ++i)
        paragraphs.emplace_back(MQElement::kDialogueType, "Nobody's line " + std::to_string(i) + ".");
    AppendParagraphs(script, paragraphs);
    text.RelayoutDocument();
    const int pages = text.CountPages(true);
    ASSERT_GE(pages, 4);

    struct Case {
        const char* name;
        const char* character;
        std::vector<int> kept;
    };
    std::vector<int> every(static_cast<std::size_t>(pages));
    std::iota(every.begin(), every.end(), 0);
    const Case cases[] = {
        {"no character keeps every page", "", every},
        {"a cue and the pages its speech runs on", "mary", {}},
        {"the scene's own speaker", "JOHN", {0}},
        {"a name nobody speaks under", "NOBODY", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MQScriptPrintOrder::PageFilter filter(text, MQScriptPrintOrder::kEveryPage, "", c.character);
        std::vector<int> kept;
        for (int page = 0; page < pages; ++page)
            if (filter.Keeps(page))
                kept.push_back(page);
        if (std::string(c.character) != "mary") {
            EXPECT_EQ(kept, c.kept);
            continue;
        }
        // From the cue's page on, without a gap, and not the last pages,
        // where only the speeches without a speaker are.
        ASSERT_GE(kept.size(), 2u);
        for (std::size_t i = 1; i < kept.size(); ++i)
            EXPECT_EQ(kept[i], kept[i - 1] + 1);
        EXPECT_LT(kept.back(), pages - 1);
    }
}

TEST_F(ScriptWindowTest, HeaderAndFooterMarginsInThePrintersDeadStripsAreOfferedAFix)
{
    struct Case {
        const char* name;
        QMarginsF printerMargins;
        int answer;
        bool alerted;
        std::int32_t header;
        std::int32_t footer;
    };
    const Case cases[] = {
        {"both in the strips, fixed", QMarginsF(18, 72, 18, 60), kMQAnswerOK, true, 72, 60},
        {"both in the strips, ignored", QMarginsF(18, 72, 18, 60), kMQAnswerCancel, true, 36, 36},
        {"only the footer, fixed", QMarginsF(18, 20, 18, 50), kMQAnswerOK, true, 36, 50},
        {"clear of the strips", QMarginsF(18, 18, 18, 18), kMQAnswerOK, false, 36, 36},
    };
    // The print area reads the printer's dead strips, as in the program.
    MCPrintFactory::Install();
    struct Uninstall {
        ~Uninstall() { MQPrintFactory::DeleteInstance(); }
    } uninstall;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
        MCScriptWindow* window = WindowWithTheScene(document);
        MQSPText& text = Core(*document).GetScript().GetText();
        text.GetMultiPageData().SetHeaderMargin(36);
        text.GetMultiPageData().SetFooterMargin(36);
        // The printer's page set-up, once the document has one.
        MCPrintInfo& printInfo = dynamic_cast<MCSPDocument*>(document->mcDocument())->GetPrintInfo();
        printInfo.Validate();
        printInfo.SetPageFormat(
            QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, c.printerMargins, QPageLayout::Point));
        dialogs->alerts.clear();
        dialogs->answers = {c.answer};
        PrintToPDF(*window, Home().Path() / (std::string(c.name) + ".pdf"));
        ASSERT_EQ(dialogs->alerts.size(), c.alerted ? 1U : 0U);
        if (c.alerted) {
            EXPECT_EQ(dialogs->alerts.front().message.rfind("The Header or Footer margins are set outside", 0), 0U);
            EXPECT_EQ(dialogs->alerts.front().first, "Fix");
            EXPECT_EQ(dialogs->alerts.front().second, "Ignore");
        }
        EXPECT_EQ(text.GetMultiPageData().GetHeaderMargin(), c.header);
        EXPECT_EQ(text.GetMultiPageData().GetFooterMargin(), c.footer);
        document->close();
        documents.clear();
    }
}

// A speech's alternates buttons show only while the caret is in it: the
// caret moved into the speech by a key or by a selection and a scroll, and
// out of it again, leaves the screen a fresh drawing, buttons drawn or
// taken off.
TEST_F(ScriptWindowTest, TheAlternatesButtonsFollowTheCaretIntoAndOutOfTheirSpeech)
{
    auto [document, window, view, script, text] = OpenTallScript();
    ASSERT_NE(view, nullptr);
    Paragraphs paragraphs{{MQElement::kSceneHeadingType, "INT. HOUSE - DAY"}};
    for (int i = 0; i < 12; ++i)
        paragraphs.emplace_back(MQElement::kActionType, "Rain falls on the roof, line " + std::to_string(i) + ".");
    paragraphs.emplace_back(MQElement::kCharacterType, "JOHN");
    paragraphs.emplace_back(MQElement::kDialogueType, "I have waited here a very long time for this.");
    for (int i = 0; i < 30; ++i)
        paragraphs.emplace_back(MQElement::kActionType, "The family sleeps, line " + std::to_string(i) + ".");
    const std::vector<std::int32_t> starts = SetParagraphs(script, paragraphs);
    const std::int32_t cue = starts[13];
    const std::int32_t speech = starts[14];
    ASSERT_TRUE(AltsAddAlt(text, speech));
    ASSERT_TRUE(AltsPrevAlt(text, speech));
    text.CountPages(true);
    script.GetAutoContinuedsProcessor().SetEnabled(false);
    text.SetCaretOff(true);
    LayOutTheViewAfresh(text, *view);
    const auto key = [&](Qt::Key k) { QTest::keyClick(view, k); };
    const auto select = [&](std::int32_t at) { text.SetSelection(MQRangeSpec(at), 1); };
    struct Step {
        const char* name;
        std::function<void()> act;
    };
    const std::vector<Step> steps{
        {"the caret on the cue", [&] { select(cue); }},
        {"Down into the speech", [&] { key(Qt::Key_Down); }},
        {"Down out of it", [&] { key(Qt::Key_Down); }},
        {"Up into it again", [&] { key(Qt::Key_Up); }},
        {"selected out of it and scrolled", [&] { select(starts[2]); text.ScrollTo(0, 24); }},
        {"selected into it and scrolled back", [&] { select(speech + 5); text.ScrollTo(0, -24); }},
    };
    FreshDrawing(*view->GetDisplayPane(), *view);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        ExpectAFreshDrawing(*window, *view);
    }
    text.SetCaretOff(false);
}

// The script's lines carry their revision marks, scene numbers and the
// speech's buttons in the margins, and a dual dialogue: a Return or a
// joining Backspace in page view still moves the lines below it on the
// screen, margins and all, and what the window shows is a fresh drawing of
// the script.
TEST_F(ScriptWindowTest, KeysInAMarkedNumberedScriptInPageViewMoveItsLinesWithTheirMargins)
{
    auto [document, window, view, script, text] = OpenTallScript();
    ASSERT_NE(view, nullptr);
    Paragraphs paragraphs{{MQElement::kSceneHeadingType, "INT. HOUSE - DAY"}};
    for (int i = 0; i < 30; ++i) {
        paragraphs.emplace_back(MQElement::kActionType, "Rain falls on the roof of the old house, line "
                                                            + std::to_string(i) + ", while the family sleeps.");
        if (i % 6 == 3) {
            paragraphs.emplace_back(MQElement::kCharacterType, "JOHN");
            paragraphs.emplace_back(MQElement::kDialogueType, "I have waited here a very long time for this.");
        }
        if (i == 9) {
            paragraphs.emplace_back(MQElement::kCharacterType, "MARY");
            paragraphs.emplace_back(MQElement::kDialogueType, "Not as long as I have.");
        }
        // The third heading is long, cut below to fill its line exactly.
        if (i == 17)
            paragraphs.emplace_back(MQElement::kSceneHeadingType,
                                    "EXT. THE LONG GARDEN PATH BEHIND THE OLD HOUSE DOWN BY THE RIVER AND ALONG "
                                    "THE FIELDS TO THE WOODS - NIGHT");
        else if (i % 10 == 7)
            paragraphs.emplace_back(MQElement::kSceneHeadingType, "EXT. GARDEN - NIGHT " + std::to_string(i));
    }
    const std::vector<std::int32_t> starts = SetParagraphs(script, paragraphs);
    // Every third paragraph revised, every mark shown; the headings numbered.
    ShowMarksOfOneRevision(text);
    int scene = 0;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        if (i % 3 == 1)
            text.SetRevisionAt(1, MQRangeSpec(starts[i], starts[i] + 5));
        if (paragraphs[i].first == MQElement::kSceneHeadingType)
            text.GetSceneNumberMgr().SetSceneNumber(MQSceneNumberMgr::kNumber, std::to_string(++scene), starts[i]);
    }
    // Numbers on both sides; the first speech has alternates, whose buttons
    // show while the caret is in it; JOHN and MARY speak at once.
    text.GetSceneNumberMgr().ShowNumbersOnLeft = true;
    text.GetSceneNumberMgr().ShowNumbersOnRight = true;
    ASSERT_TRUE(AltsAddAlt(text, starts[6]));
    ASSERT_TRUE(AltsPrevAlt(text, starts[6]));
    const auto pair =
        std::find_if(paragraphs.begin(), paragraphs.end(), [](const auto& p) { return p.second == "MARY"; });
    ASSERT_NE(pair, paragraphs.end());
    MQEmbeddedDualDialogue dual(&text);
    const std::int32_t johnAndMary = starts[static_cast<std::size_t>(pair - paragraphs.begin()) - 2];
    ASSERT_EQ(dual.CreateFromParagraphs(MQRangeSpec(johnAndMary)), johnAndMary);
    text.CountPages(true);
    // JOHN's later cues get their CONT'D now, as the idle pass would give
    // them; the pass then waits. Left on its timer, it would add one during
    // whichever key's settle a slow machine stretches past the idle time,
    // and that edit redraws the whole view.
    MQAutoContinuedsProcessor& continueds = script.GetAutoContinuedsProcessor();
    continueds.ProcessDocument();
    continueds.SetEnabled(false);

    MCTelaTextPP& pane = *view->GetDisplayPane();
    const auto settle = [] { shelltest::SettleLayouts(); };
    const auto onScreen = [&] { return PixelsOnScreen(*window, *view); };
    const auto freshDrawing = [&] { return FreshDrawing(pane, *view); };
    // Paragraphs as the text has them after the keys before.
    const auto startOf = [&](std::int32_t n) { return ParagraphStartOf(text, n); };
    const auto endOf = [&](std::int32_t n) { return startOf(n + 1) - 1; };
    const auto firstHeadingAfter = [&](std::int32_t n) {
        while (text.GetElementTypeAt(MQRangeSpec(startOf(n))) != MQElement::kSceneHeadingType)
            ++n;
        return n;
    };
    const auto lastOnFirstPage = [&] {
        std::int32_t n = 0;
        while (text.GetPageIndexAt(MQTextPosition(startOf(n + 1)), false) == 0)
            ++n;
        return n;
    };
    // The lines of the paragraph at offset.
    const auto lineCount = [&](std::int32_t offset) {
        const MQRange paragraph = text.ParagraphRangeAt(offset);
        std::int32_t lines = 0;
        for (std::int32_t at = paragraph.start; at < paragraph.end; at = text.LineRangeAt(at).end)
            ++lines;
        return lines;
    };
    const auto longHeading = [&] { return firstHeadingAfter(firstHeadingAfter(1) + 1); };
    ASSERT_GT(lineCount(startOf(longHeading())), 1);
    while (lineCount(startOf(longHeading())) > 1)
        text.DeleteRange(MQRangeSpec(endOf(longHeading()) - 1, endOf(longHeading())));
    text.CountPages(true);
    struct Case {
        const char* name;
        std::function<std::int32_t()> at;
        Qt::Key key;
        // Lines the key's paragraph has after it.
        std::int32_t lines = 0;
    };
    const std::vector<Case> cases{
        {"Return at an action's end", [&] { return endOf(2); }, Qt::Key_Return},
        {"Backspace joining it again", [&] { return startOf(3); }, Qt::Key_Backspace},
        {"Return inside a speech", [&] { return startOf(6) + 10; }, Qt::Key_Return},
        {"Return before a heading moves it", [&] { return endOf(firstHeadingAfter(1) - 1); }, Qt::Key_Return},
        {"Backspace taking it back", [&] { return startOf(firstHeadingAfter(1) - 1); }, Qt::Key_Backspace},
        {"Return at the page's end", [&] { return endOf(lastOnFirstPage() - 1); }, Qt::Key_Return},
        {"Backspace at the page's end", [&] { return startOf(lastOnFirstPage()); }, Qt::Key_Backspace},
        // A typed character redraws its line alone, marks, numbers and
        // buttons beside it included.
        {"A character in the numbered heading", [&] { return startOf(0) + 4; }, Qt::Key_A},
        {"A character at a numbered heading's end", [&] { return endOf(firstHeadingAfter(1)); }, Qt::Key_A, 1},
        {"A character in a revised action", [&] { return startOf(1) + 8; }, Qt::Key_A},
        {"A character in the speech with alternates", [&] { return startOf(6) + 4; }, Qt::Key_A},
        // The heading's last word wraps, moving the lines below; its
        // numbers stay on its first line.
        {"A character wrapping a numbered heading", [&] { return endOf(longHeading()); }, Qt::Key_X, 2},
        {"Backspace joining its lines again", [&] { return endOf(longHeading()); }, Qt::Key_Backspace, 1},
    };
    ASSERT_GT(lastOnFirstPage(), 12) << "the first page is short";
    ASSERT_EQ(text.GetElementTypeAt(MQRangeSpec(startOf(6))), MQElement::kDialogueType);
    text.SetCaretOff(true);
    // The first edit after the script is set lays the view out afresh.
    text.SetSelection(MQRangeSpec(endOf(2)), 1);
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClick(view, Qt::Key_Backspace);
    freshDrawing();
    settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int32_t at = c.at();
        text.SetSelection(MQRangeSpec(at), 1);
        // The key in the view's upper third, with room below it (the
        // scroll is by the caret's distance from there, up or down: one
        // left above the view would have the key scroll it back whole).
        text.ScrollTo(0, text.GetCaretRect(MQTextPosition(at)).origin.y - view->height() / 3);
        settle();
        const MQRect shownAt = text.GetCaretRect(MQTextPosition(at));
        ASSERT_GE(shownAt.origin.y, 0) << "the key's line is above the view";
        view->repaint();
        // What lies below the key in the view; above it only the lines the
        // key joins or splits are drawn again, even where the page breaks
        // are chosen again.
        const MQRect visible = text.GetVisibleRect();
        const MQRect caret = text.GetCaretRect(MQTextPosition(at));
        const int keyRow = caret.origin.y - visible.origin.y;
        const long below = static_cast<long>(view->width()) * (view->height() - keyRow);
        ASSERT_GT(below, 0);
        // The rows of the key's line or, taller, of its paragraph's first,
        // which a Backspace joins it to.
        const int lineRows = std::max(
            caret.size.height, text.GetCaretRect(MQTextPosition(text.ParagraphRangeAt(at).start)).size.height);
        PaintedPixels painted(*view, keyRow);
        PaintedPixels all(*view);
        const long wholeDraws = pane.GetFullDrawCount();
        QTest::keyClick(view, c.key);
        // The pages' headers and footers follow the key on the next idle
        // tick, which a slow machine reaches inside the settle: it runs now.
        MQTimeHandler::ProcessTimeHandlers();
        settle();
        EXPECT_LT(painted.pixels, below / 2);
        EXPECT_LE(all.pixels - painted.pixels, 2L * view->width() * lineRows) << "drawn above the key's line";
        EXPECT_EQ(pane.GetFullDrawCount(), wholeDraws) << "the whole view drawn again";
        if (c.lines != 0) {
            EXPECT_EQ(lineCount(at), c.lines);
        }
        const QImage shown = onScreen();
        EXPECT_TRUE(shown == pane.GetBackingImage().Image().convertToFormat(QImage::Format_ARGB32_Premultiplied))
            << "the screen differs from the view's image";
        const QImage fresh = freshDrawing();
        EXPECT_TRUE(shown == fresh) << "the screen differs from a fresh drawing of the script";
    }
    text.SetCaretOff(false);
    continueds.SetEnabled(true);
}

// Keys near the page breaks of a generated script whose actions break over
// pages and whose speeches run over them (MORE and CONT'D): after each key,
// one after the other without a whole redraw between, the window shows what
// a fresh drawing of the script gives; in a split window, in both panes, the
// other pane showing the same place a little higher or lower.
TEST_F(ScriptWindowTest, KeysNearPageBreaksLeaveWhatAFreshDrawingGives)
{
    MCMarrowquillApplication application;
    for (const bool split : {false, true}) {
        SCOPED_TRACE(split ? "split window" : "one pane");
        KeysNearPageBreaks(split);
    }
}

void ScriptWindowTest::KeysNearPageBreaks(bool splitWindow)
{
    auto [document, window, view, script, text] = OpenTallScript();
    ASSERT_NE(view, nullptr);
    std::mt19937 random(20261220);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    static const char* const kWords[] = {"rain", "falls", "on", "the", "roof", "while", "John", "counts", "each",
                                         "drop", "and", "Mary", "writes", "it", "down", "slowly"};
    // Sentences of a few words: a page breaks a paragraph only after one.
    const auto words = [&](int count) {
        std::string said;
        for (int i = 0; i < count; ++i)
            said += std::string(i > 0 ? " " : "") + kWords[pick(16)] + (i + 1 == count || pick(6) == 0 ? "." : "");
        return said;
    };
    Paragraphs paragraphs;
    for (int scene = 0; scene < 14; ++scene) {
        paragraphs.emplace_back(MQElement::kSceneHeadingType, "INT. ROOM " + std::to_string(scene) + " - DAY");
        for (int i = 0; i < 4; ++i) {
            paragraphs.emplace_back(MQElement::kActionType, words(8 + pick(50)));
            if (pick(2) == 0) {
                paragraphs.emplace_back(MQElement::kCharacterType, pick(2) == 0 ? "JOHN" : "MARY");
                paragraphs.emplace_back(MQElement::kDialogueType, words(6 + pick(70)));
            }
        }
    }
    SetParagraphs(script, paragraphs);
    script.GetMoreContinued().AutomaticCharacterContinueds = true;
    text.CountPages(true);
    // The CONT'D pass runs now, then waits: left on its timer it would edit
    // cues during whichever key's settle a slow machine stretches.
    MQAutoContinuedsProcessor& continueds = script.GetAutoContinuedsProcessor();
    continueds.ProcessDocument();
    continueds.SetEnabled(false);
    text.SetCaretOff(true);
    LayOutTheViewAfresh(text, *view);
    MCScriptTelaTextView* other = nullptr;
    if (splitWindow) {
        const auto [first, second] = SplitBy(*window, MQCommandIDs::kSplitHorizontally);
        ASSERT_EQ(first, view);
        ASSERT_NE(second, nullptr);
        other = second;
        view->setFocus();
        SettleTheKey();
    }
    MCTelaTextPP& pane = *view->GetDisplayPane();
    ASSERT_GT(text.CountPages(true), 4);
    // The caret's place in the view's upper or lower part; the other pane
    // shows it too, higher or lower, with its caret there.
    // ScrollTo moves the view by an amount; the caret's rectangle is where
    // the view shows it, so the amount is its distance from its place.
    const auto scrollTo = [&](std::int32_t at, std::int32_t by, MCScriptTelaTextView& shown) {
        text.SetSelection(MQRangeSpec(at), 1);
        text.ScrollTo(0, by);
        shown.GetDisplayPane()->ReportScrollPosition();
        SettleTheKey();
    };
    const auto showAt = [&](std::int32_t at, int tenths) {
        if (other != nullptr) {
            other->setFocus();
            SettleTheKey();
            // Scrolled by the caret's distance from its place in the view.
            scrollTo(at,
                     text.GetCaretRect(MQTextPosition(at)).origin.y - text.GetVisibleRect().origin.y
                         - other->height() * (10 - tenths) / 10,
                     *other);
            view->setFocus();
            SettleTheKey();
        }
        scrollTo(at,
                 text.GetCaretRect(MQTextPosition(at)).origin.y - text.GetVisibleRect().origin.y
                     - view->height() * tenths / 10,
                 *view);
        // The key itself then need not scroll to show the caret.
        const MQRect caret = text.GetCaretRect(MQTextPosition(at));
        const MQRect visible = text.GetVisibleRect();
        EXPECT_TRUE(caret.origin.y >= visible.origin.y
                    && caret.origin.y + caret.size.height <= visible.origin.y + visible.size.height)
            << "the caret at " << at << " is out of view";
    };
    int tried = 0;
    std::string failures;
    const auto compare = [&](const std::string& what, const QImage& shown, const QImage& fresh) {
        if (shown != fresh) {
            const QRect differs = DifferingPixels(shown, fresh);
            failures += what + ": differs in " + std::to_string(differs.x()) + ", " + std::to_string(differs.y())
                        + ", " + std::to_string(differs.width()) + " x " + std::to_string(differs.height()) + "\n";
        }
    };
    // A plain canvas's drawing tells most keys apart quickly; where it
    // differs (it draws no selection) the fresh drawing decides, and leaves
    // the view drawn whole for the next key. The other pane, which draws
    // with its own place and selection, is always drawn afresh.
    const auto check = [&](const std::string& what) {
        MQTimeHandler::ProcessTimeHandlers();
        SettleTheKey();
        ++tried;
        if (other != nullptr)
            compare(what + " (the other pane)", PixelsOnScreen(*window, *other),
                    FreshDrawing(*other->GetDisplayPane(), *other));
        const QImage shown = PixelsOnScreen(*window, *view);
        if (shown != CanvasDrawing(pane, text.GetEngineRef()).convertToFormat(QImage::Format_ARGB32_Premultiplied))
            compare(what, shown, FreshDrawing(pane, *view));
        SettleTheKey();
    };
    // A Return at the end of the paragraph before one that a page break
    // splits, which the new line sends whole to the next page, and the
    // Backspace that takes it back.
    int splits = 0;
    for (std::int32_t page = 1; page < text.CountPages(true); ++page) {
        const std::int32_t breakAt = text.ResolveRange(MQPageRangeSpec(page)).start;
        const std::int32_t split = text.ParagraphRangeAt(breakAt).start;
        if (split == breakAt)
            continue;
        ++splits;
        for (const int tenths : {2, 5, 8}) {
            const std::string where = " before the paragraph split over page " + std::to_string(page + 1)
                                      + "'s break, " + std::to_string(tenths) + " tenths down";
            showAt(split - 1, tenths);
            QTest::keyClick(view, Qt::Key_Return);
            check("Return" + where);
            QTest::keyClick(view, Qt::Key_Backspace);
            check("Backspace" + where);
        }
    }
    EXPECT_GT(splits, 0) << "no paragraph is split over a page break";
    // Keys at random places around the breaks, each after the one before.
    for (int step = 0; step < 40; ++step) {
        const std::int32_t page = 1 + pick(text.CountPages(true) - 2);
        const std::int32_t breakAt = text.ResolveRange(MQPageRangeSpec(page)).start;
        const std::int32_t length = text.GetTextLength();
        std::int32_t at = std::clamp(breakAt - 400 + pick(500), 1, length - 1);
        const int kind = pick(7);
        // Return and Backspace at paragraphs' ends and starts, as a writer
        // would, as well as inside them.
        if (kind <= 1 && pick(2) == 0) {
            const std::int32_t next = text.NextParagraphStart(at);
            if (next > 0)
                at = kind == 0 ? next - 1 : next;
        }
        showAt(at, 1 + pick(8));
        std::string what;
        switch (kind) {
        case 0:
            what = "Return";
            QTest::keyClick(view, Qt::Key_Return);
            break;
        case 1:
            what = "Backspace";
            QTest::keyClick(view, Qt::Key_Backspace);
            break;
        case 2:
            what = "typing";
            QTest::keyClicks(view, "ab c");
            break;
        case 3: {
            const std::int32_t to = std::min(length, at + 1 + pick(200));
            what = "Delete to " + std::to_string(to);
            text.SetSelection(MQRangeSpec(at, to), 1);
            SettleTheKey();
            QTest::keyClick(view, Qt::Key_Delete);
            break;
        }
        case 4:
            what = "Undo";
            QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
            break;
        case 5:
            what = "Redo";
            QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            break;
        default:
            what = "Return twice";
            QTest::keyClick(view, Qt::Key_Return);
            QTest::keyClick(view, Qt::Key_Return);
            break;
        }
        check("step " + std::to_string(step) + ", " + what + " at " + std::to_string(at) + " near page "
              + std::to_string(page + 1) + "'s break at " + std::to_string(breakAt));
    }
    EXPECT_EQ(failures, "") << "of " << tried << " keys";
    text.SetCaretOff(false);
    document->close();
    std::erase(documents, document);
}

// The timed CONT'D pass edits cues away from the caret: the window draws
// only the cue lines it changed, and what it shows is a fresh drawing of
// the script, whether a cue gains the continued text or loses it.
TEST_F(ScriptWindowTest, TheTimedContinuedsPassDrawsOnlyTheCuesItChanged)
{
    auto [document, window, view, script, text] = OpenTallScript();
    ASSERT_NE(view, nullptr);
    script.GetMoreContinued().AutomaticCharacterContinueds = true;
    MQAutoContinuedsProcessor& continueds = script.GetAutoContinuedsProcessor();
    continueds.SetEnabled(false);
    MCTelaTextPP& pane = *view->GetDisplayPane();
    struct Case {
        const char* name;
        Paragraphs paragraphs;
        // The cues' texts after the pass.
        std::vector<std::string> cues;
    };
    const auto speech = [](const char* cue, const char* line) {
        return Paragraphs{{MQElement::kCharacterType, cue}, {MQElement::kDialogueType, line}};
    };
    const auto action = [](const char* line) { return Paragraphs{{MQElement::kActionType, line}}; };
    const auto joined = [](std::initializer_list<Paragraphs> parts) {
        Paragraphs all{{MQElement::kSceneHeadingType, "INT. HOUSE - DAY"}};
        for (const Paragraphs& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        for (int i = 0; i < 6; ++i)
            all.emplace_back(MQElement::kActionType, "Rain falls on the roof of the old house while they sleep.");
        return all;
    };
    const std::vector<Case> cases{
        {"a cue gains it",
         joined({action("Rain."), speech("JOHN", "I have waited."), action("He sits."), speech("JOHN", "Long.")}),
         {"JOHN", "JOHN (CONT'D)"}},
        {"a cue loses it",
         joined({speech("JOHN", "I have waited."), speech("MARY", "Not I."), speech("JOHN (CONT'D)", "Long.")}),
         {"JOHN", "MARY", "JOHN"}},
        {"two cues at once",
         joined({speech("JOHN", "One."), action("He sits."), speech("JOHN", "Two."), action("He stands."),
                 speech("JOHN", "Three.")}),
         {"JOHN", "JOHN (CONT'D)", "JOHN (CONT'D)"}},
    };
    const auto cueTexts = [&] {
        std::vector<std::string> found;
        for (std::int32_t p = 0; p >= 0 && p < text.GetTextLength(); p = text.NextParagraphStart(p)) {
            if (text.GetElementTypeAt(MQRangeSpec(p)) != MQElement::kCharacterType)
                continue;
            MQRange line = text.ParagraphRangeAt(p);
            if (line.end > line.start && text.CharAt(line.end - 1) == '\r')
                --line.end;
            found.push_back(text.GetText(MQRangeSpec(line), false, false).str());
        }
        return found;
    };
    text.SetCaretOff(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetParagraphs(script, c.paragraphs);
        text.CountPages(true);
        text.SetSelection(MQRangeSpec(0), 1);
        text.ScrollTo(0, 0);
        shelltest::SettleLayouts();
        FreshDrawing(pane, *view);
        shelltest::SettleLayouts();
        const std::vector<std::string> before = cueTexts();
        PaintedPixels painted(*view);
        continueds.SetEnabled(true);
        continueds.ProcessStep(0);
        continueds.SetEnabled(false);
        shelltest::SettleLayouts();
        EXPECT_EQ(cueTexts(), c.cues);
        long changed = 0;
        for (std::size_t i = 0; i < before.size() && i < c.cues.size(); ++i)
            changed += before[i] != c.cues[i] ? 1 : 0;
        const long line = text.GetCaretRect(MQTextPosition(0)).size.height;
        EXPECT_GT(painted.pixels, 0);
        EXPECT_LE(painted.pixels, changed * 2 * view->width() * line) << "more than the changed cues' lines";
        const QImage shown = PixelsOnScreen(*window, *view);
        EXPECT_TRUE(shown == pane.GetBackingImage().Image().convertToFormat(QImage::Format_ARGB32_Premultiplied))
            << "the screen differs from the view's image";
        EXPECT_TRUE(shown == FreshDrawing(pane, *view)) << "the screen differs from a fresh drawing of the script";
    }
    text.SetCaretOff(false);
    continueds.SetEnabled(true);
}

// The margins of a script in page view show what its lines carry, drawn
// into the view's backing image as a plain canvas draws them: a revised
// line's mark, a heading's numbers on both sides, a speech's alternates
// marker; each appears in its line's rows beside the text, and the mark
// goes again when the line is no longer revised. A dual dialogue's
// columns are drawn too.
TEST_F(ScriptWindowTest, TheMarginsShowWhatTheLinesCarryAsAPlainCanvasDrawsIt)
{
    auto [document, window, view, script, text] = OpenTallScript(false);
    ASSERT_NE(view, nullptr);
    const Paragraphs paragraphs{
        {MQElement::kSceneHeadingType, "INT. HOUSE - DAY"},
        {MQElement::kActionType, "Rain falls on the roof."},
        {MQElement::kCharacterType, "JOHN"},
        {MQElement::kDialogueType, "I have waited here."},
        {MQElement::kCharacterType, "MARY"},
        {MQElement::kDialogueType, "Now!"},
        {MQElement::kCharacterType, "BOB"},
        {MQElement::kDialogueType, "Later."},
        {MQElement::kActionType, "They go."},
    };
    const std::vector<std::int32_t> starts = SetParagraphs(script, paragraphs);
    MQEmbeddedDualDialogue dual(&text);
    ASSERT_EQ(dual.CreateFromParagraphs(MQRangeSpec(starts[4])), starts[4]);
    ShowMarksOfOneRevision(text);
    MQSceneNumberMgr& numbers = text.GetSceneNumberMgr();
    numbers.ShowNumbersOnLeft = true;
    numbers.ShowNumbersOnRight = true;
    text.CountPages(true);
    text.SetCaretOff(true);
    text.SetSelection(MQRangeSpec(0), 1);
    MCTelaTextPP& pane = *view->GetDisplayPane();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();

    const auto inView = [&](std::int32_t at) {
        const MQRect line = text.GetLineRect(false, false, MQTextPosition(at));
        const MQRect visible = text.GetVisibleRect();
        return QRect(line.origin.x - visible.origin.x, line.origin.y - visible.origin.y, line.size.width,
                     line.size.height);
    };
    // Where two drawings differ, within the columns [left, right).
    const auto differing = [](const QImage& a, const QImage& b, int left, int right) {
        QRect found;
        for (int y = 0; y < a.height(); ++y)
            for (int x = std::max(left, 0); x < std::min(right, a.width()); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    found |= QRect(x, y, 1, 1);
        return found;
    };
    enum Side { kLeft = 1, kRight = 2 };
    struct Case {
        const char* name;
        std::function<void()> act;
        std::size_t paragraph;
        int sides;
        // The caret's paragraph: a speech shows its alternates' position
        // while the caret is in it.
        std::size_t caret;
    };
    const auto alternates = [&] {
        EXPECT_TRUE(AltsAddAlt(text, starts[3]));
        EXPECT_TRUE(AltsPrevAlt(text, starts[3]));
    };
    const std::vector<Case> cases{
        {"a revised line's mark", [&] { text.SetRevisionAt(1, MQRangeSpec(starts[1], starts[1] + 5)); }, 1, kRight, 0},
        {"a heading's numbers", [&] { numbers.SetSceneNumber(MQSceneNumberMgr::kNumber, "7", starts[0]); }, 0,
         kLeft | kRight, 0},
        {"a speech's alternates", alternates, 3, kLeft, 3},
        {"the revision taken off", [&] { text.SetRevisionAt(0, MQRangeSpec(starts[1], starts[1] + 5)); }, 1, kRight,
         3},
    };
    QImage before = FreshDrawing(pane, *view);
    const QImage undecorated = before;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        text.SetSelection(MQRangeSpec(starts[c.caret] + 1), 1);
        const QImage after = FreshDrawing(pane, *view);
        const QRect line = inView(starts[c.paragraph]);
        const QRect beside[] = {differing(before, after, 0, line.left()),
                                differing(before, after, line.right() + 1, after.width())};
        for (const int side : {kLeft, kRight}) {
            const char* named = side == kLeft ? "left" : "right";
            const QRect& changed = beside[side == kLeft ? 0 : 1];
            // The speech's buttons right of it are images, which may be
            // missing here.
            if ((c.sides & side) == 0) {
                if (c.caret == c.paragraph)
                    continue;
                EXPECT_TRUE(changed.isEmpty()) << "the " << named << " margin changed";
                continue;
            }
            if (changed.isEmpty()) {
                ADD_FAILURE() << "the " << named << " margin did not change; the line is at " << line.x() << ","
                              << line.y() << " " << line.width() << "x" << line.height();
                continue;
            }
            EXPECT_GE(changed.top(), line.top() - 2) << named;
            EXPECT_LE(changed.bottom(), line.bottom() + 2) << named;
        }
        before = after;
    }
    // Without the revision its margin is as it was before it came (the
    // heading's number above it stays).
    // The speech's buttons right of its text, pictures now, change the
    // margin lower down: only the line's own rows are compared.
    const QRect marked = inView(starts[1]);
    QRect since;
    for (int y = std::max(marked.top(), 0); y <= std::min(marked.bottom(), before.height() - 1); ++y)
        for (int x = marked.right() + 1; x < before.width(); ++x)
            if (undecorated.pixel(x, y) != before.pixel(x, y))
                since |= QRect(x, y, 1, 1);
    EXPECT_TRUE(since.isEmpty()) << since.y() << "+" << since.height();

    // The dual dialogue's columns, each side of the block's middle.
    const QRect block = inView(starts[4]);
    const auto inkIn = [&](int left, int right) {
        int dark = 0;
        for (int y = std::max(block.top(), 0); y <= std::min(block.bottom(), before.height() - 1); ++y)
            for (int x = left; x < right; ++x)
                dark += qGray(before.pixel(x, y)) < 128 ? 1 : 0;
        return dark;
    };
    EXPECT_GT(inkIn(block.left(), block.center().x()), 0) << "no left column";
    EXPECT_GT(inkIn(block.center().x(), block.right()), 0) << "no right column";
    EXPECT_TRUE(before == CanvasDrawing(pane, text.GetEngineRef()))
        << "the view's drawing differs from a plain canvas's";
    text.SetCaretOff(false);
}

// The numbered pictures: 23 is the beat marker and nothing lies past it;
// a flag's rollover picture is the flag's number + 8.
TEST(ImageFactoryTest, TheBeatIsLastAndEachFlagsRolloverIsEightOn)
{
    EXPECT_STREQ(MCImageFactory::NameOf(23), "beat.png");
    EXPECT_EQ(MCImageFactory::NameOf(24), nullptr);
    EXPECT_TRUE(MCImageFactory::ImageAt(24).isNull());
    EXPECT_TRUE(MCImageFactory::ImageAt(1000).isNull());
    for (int flag = 0; flag < 8; ++flag) {
        std::string name = MCImageFactory::NameOf(flag);
        SCOPED_TRACE(name);
        name.insert(name.size() - 4, "_Rollover");
        EXPECT_EQ(MCImageFactory::NameOf(flag + 8), name);
    }
}

// The application's pictures: every numbered one has ink, none past the
// count; the alternates buttons beside a speech draw theirs in the window
// (without the pictures only the "1/2" label would show).
TEST_F(ScriptWindowTest, TheAlternatesButtonsDrawTheirPicturesInTheWindow)
{
    for (int i = 0; i < MCImageFactory::kImageCount; ++i) {
        SCOPED_TRACE(MCImageFactory::NameOf(i));
        const QImage picture = MCImageFactory::ImageAt(i);
        ASSERT_FALSE(picture.isNull());
        int opaque = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                opaque += qAlpha(picture.pixel(x, y)) > 128 ? 1 : 0;
        EXPECT_GT(opaque, 0);
    }
    EXPECT_TRUE(MCImageFactory::ImageAt(MCImageFactory::kImageCount).isNull());
    EXPECT_EQ(MCImageFactory::NameOf(-1), nullptr);

    auto [document, window, view, script, text] = OpenTallScript(false);
    ASSERT_NE(view, nullptr);
    const std::vector<std::int32_t> starts = SetParagraphs(
        script, {{MQElement::kSceneHeadingType, "INT. HOUSE - DAY"},
                 {MQElement::kCharacterType, "JOHN"},
                 {MQElement::kDialogueType, "I have waited here."},
                 {MQElement::kActionType, "He goes."}});
    ASSERT_TRUE(AltsAddAlt(text, starts[2]));
    ASSERT_TRUE(AltsPrevAlt(text, starts[2]));
    text.CountPages(true);
    text.SetCaretOff(true);
    text.SetSelection(MQRangeSpec(starts[2] + 1), 1);
    MCTelaTextPP& pane = *view->GetDisplayPane();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    const QImage pictured = FreshDrawing(pane, *view);
    MCGraphicsImp::SetImageProvider(nullptr);
    const QImage labelsOnly = FreshDrawing(pane, *view);
    MCImageFactory::Install();
    // The pictures lie in the speech's first line, beside its text.
    const MQRect line = text.GetLineRect(false, false, MQTextPosition(starts[2]));
    const MQRect visible = text.GetVisibleRect();
    const int top = line.origin.y - visible.origin.y;
    int pictureInk = 0;
    int elsewhere = 0;
    for (int y = 0; y < pictured.height(); ++y)
        for (int x = 0; x < pictured.width(); ++x) {
            if (pictured.pixel(x, y) == labelsOnly.pixel(x, y))
                continue;
            const bool beside = y >= top - 4 && y <= top + line.size.height + 4;
            (beside ? pictureInk : elsewhere) += qGray(pictured.pixel(x, y)) < 160 ? 1 : 0;
        }
    EXPECT_GT(pictureInk, 20) << "the buttons draw no picture";
    EXPECT_EQ(elsewhere, 0);
    text.SetCaretOff(false);
}

// The caret blinks in the window in front, each blink painting no more
// than the caret's rectangle; a key shows it and it stays shown while the
// writer types; a window in the background shows none and does not blink.
TEST_F(ScriptWindowTest, TheCaretBlinksInTheWindowInFrontOnly)
{
    auto [document, window, view, script, text] = OpenTallScript();
    ASSERT_NE(view, nullptr);
    SetParagraphs(script, RainyParagraphs());
    text.SetSelection(MQRangeSpec(20), 1);
    SettleTheKey();
    const TeMemRef record = text.GetEngineRef();
    // How often the caret came and went within the time, and what its
    // blinks painted.
    struct Watched {
        int toggles = 0;
        bool shownAtEnd = false;
        long painted = 0;
    };
    const auto watch = [&](int milliseconds) {
        Watched seen;
        PaintedPixels painted(*view);
        bool shown = TeIsCaretShown(record);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < milliseconds) {
            QTest::qWait(20);
            if (TeIsCaretShown(record) != shown) {
                shown = !shown;
                ++seen.toggles;
            }
        }
        seen.shownAtEnd = shown;
        seen.painted = painted.pixels;
        return seen;
    };
    // The caret's rectangle and the few pixels its smoothed edges reach.
    const MQRect caret = text.GetCaretRect(MQTextPosition(20));
    const long caretArea = static_cast<long>(std::max(caret.size.width, 1) + 3) * (caret.size.height + 4);
    const Watched front = watch(3000);
    EXPECT_GE(front.toggles, 2) << "the caret does not blink";
    EXPECT_LE(front.painted, (front.toggles + 1) * caretArea) << "a blink paints more than the caret";

    // Keys a tenth of a second apart: the caret shows after each.
    // (A loaded machine may wait far longer than asked: past the blink's
    // half period, the caret may rightly be off.)
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(view, Qt::Key_A);
        EXPECT_TRUE(TeIsCaretShown(record)) << "key " << i;
        QElapsedTimer since;
        since.start();
        QTest::qWait(100);
        if (since.elapsed() < 400) {
            EXPECT_TRUE(TeIsCaretShown(record)) << "after key " << i;
        }
    }

    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    const Watched behind = watch(1200);
    EXPECT_FALSE(behind.shownAtEnd) << "a window behind shows its caret";
    EXPECT_EQ(behind.toggles, 0) << "a window behind blinks";

    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_GE(watch(3000).toggles, 2) << "the caret does not blink again in front";
    other.hide();
}

// "(MORE)" under the last line of a page that breaks a speech sits on its
// own line, where the page layout leaves room for it: its ink, drawn as
// print draws the page, starts below the last line's bottom, and in the
// PDF its words stand one line below that line's.
TEST_F(ScriptWindowTest, TheMoreUnderAPagesLastLineSitsOnTheLineBelowIt)
{
    auto [document, window, view, script, text] = OpenTallScript();
    ASSERT_NE(view, nullptr);
    SetSpeechOverAPageBreak(script);
    ASSERT_GT(text.CountPages(true), 1);
    const TeMemRef record = text.GetEngineRef();
    MQMoreContinued& more = script.GetMoreContinued();
    const auto printed = [&](bool marks) {
        more.SetDialogueBottomOfPage(marks);
        const TeRect area = TeAreaRectOf(record, 0);
        QImage image(area.right - area.left, area.bottom - area.top, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            MCTelaPrinter::DrawPageOnPainter(text, 0, painter, true, kTeDrawTextOnly);
        }
        more.SetDialogueBottomOfPage(true);
        return image;
    };
    const QImage with = printed(true);
    const QImage without = printed(false);
    const QRect mark = DifferingPixels(with, without);
    ASSERT_FALSE(mark.isEmpty()) << "print draws no (MORE)";
    const MQRange page = text.ResolveRange(MQPageRangeSpec(0));
    const MQRect last = text.GetLineRect(false, false, MQTextPosition(page.end - 1));
    const std::int32_t lastBottom = last.origin.y + last.size.height - TeAreaRectOf(record, 0).top;
    EXPECT_GE(mark.top(), lastBottom) << "the mark's ink reaches into the line above it";
    EXPECT_LT(mark.bottom(), lastBottom + text.GetMoreContinuedLineHeight() + last.size.height / 4);

    // In the PDF: the word's top one line pitch below the last line's.
    const std::filesystem::path pdf = Home().Path() / "more.pdf";
    PrintToPDF(*window, pdf);
    double moreTop = -1;
    std::vector<double> tops;
    for (const PdfWord& word : PdfWordsOf(pdf, 1)) {
        if (word.text == "(MORE)")
            moreTop = word.top;
        else
            tops.push_back(word.top);
    }
    ASSERT_GE(moreTop, 0) << "no (MORE) on the first page";
    double above = -1;
    for (const double top : tops)
        if (top < moreTop && top > above)
            above = top;
    ASSERT_GE(above, 0) << "no line above (MORE)";
    EXPECT_NEAR(moreTop - above, last.size.height, 0.5) << "(MORE) at " << moreTop << ", the line above at " << above;
    document->close();
    std::erase(documents, document);
}

// The pages' own decorations (header, footer, "(MORE)" and "(CONT'D)" where
// a speech runs over a page's end, the page-break line) come with every
// drawing of the page view: after opening, a scroll and keys that move the
// break, the marks' ink lies where print puts it, and the screen, the
// view's image, a fresh drawing and a plain canvas's drawing agree.
TEST_F(ScriptWindowTest, ThePageViewShowsThePagesDecorationsWhereverItDraws)
{
    auto [document, window, view, script, text] = OpenTallScript();
    ASSERT_NE(view, nullptr);
    const std::vector<std::int32_t> starts = SetSpeechOverAPageBreakWithHeaderAndFooter(script);
    const std::int32_t dialogue = starts[starts.size() - 2];
    ASSERT_EQ(text.GetPageIndexAt(MQTextPosition(dialogue), false), 0);
    ASSERT_EQ(text.GetPageIndexAt(MQTextPosition(starts.back() - 2), false), 1) << "the speech ends on page 1";

    MCTelaTextPP& pane = *view->GetDisplayPane();
    const TeMemRef record = text.GetEngineRef();
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    };
    // A page as print draws it, with or without the marks of the break.
    MQMoreContinued& more = script.GetMoreContinued();
    const auto printed = [&](std::int32_t page, bool marks) {
        more.SetDialogueBottomOfPage(marks);
        more.SetDialogueTopOfNext(marks);
        const TeRect area = TeAreaRectOf(record, page);
        QImage image(area.right - area.left, area.bottom - area.top, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            MCTelaPrinter::DrawPageOnPainter(text, page, painter, true, kTeDrawTextOnly);
        }
        more.SetDialogueBottomOfPage(true);
        more.SetDialogueTopOfNext(true);
        return image;
    };
    const auto dark = [](const QImage& image, const QRect& box) {
        int n = 0;
        for (int y = std::max(box.top(), 0); y <= std::min(box.bottom(), image.height() - 1); ++y)
            for (int x = std::max(box.left(), 0); x <= std::min(box.right(), image.width() - 1); ++x)
                n += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        return n;
    };
    // The print's ink of a page's mark, of its header and of its footer must
    // show at the same place in the view.
    const auto checkMarks = [&](const QImage& shown) {
        const MQPoint visible = text.GetScrollValues();
        for (const std::int32_t page : {0, 1}) {
            SCOPED_TRACE(page == 0 ? "(MORE)" : "(CONT'D)");
            const QImage with = printed(page, true);
            const QImage without = printed(page, false);
            QRect mark;
            for (int y = 0; y < with.height(); ++y)
                for (int x = 0; x < with.width(); ++x)
                    if (with.pixel(x, y) != without.pixel(x, y))
                        mark |= QRect(x, y, 1, 1);
            ASSERT_FALSE(mark.isEmpty()) << "print draws no mark";
            const TeRect area = TeAreaRectOf(record, page);
            const QPoint corner(area.left - visible.x, area.top - visible.y);
            const QRect inView = mark.translated(corner);
            ASSERT_TRUE(QRect(QPoint(0, 0), shown.size()).contains(inView)) << "the mark is out of the view";
            const int expected = dark(with, mark);
            ASSERT_GT(expected, 0);
            EXPECT_GE(dark(shown, inView), expected * 4 / 5) << "the view lacks the mark's ink";
            EXPECT_LE(dark(shown, inView), expected * 5 / 4);
            // The footer of the first page and the header of the second,
            // which the view shows, are inked too.
            const MQRect strip = page == 0 ? text.GetFooterRect() : text.GetHeaderRect();
            const QRect inPage(0, strip.origin.y - TeAreaRectOf(record, 0).top, with.width(), strip.size.height);
            const int bandInk = dark(with, inPage);
            EXPECT_GT(bandInk, 0) << "print draws no header or footer";
            EXPECT_GE(dark(shown, inPage.translated(corner)), bandInk * 4 / 5) << "the view lacks the header or footer";
        }
    };
    const auto check = [&] {
        settle();
        const QImage shown = PixelsOnScreen(*window, *view);
        EXPECT_TRUE(shown == pane.GetBackingImage().Image().convertToFormat(QImage::Format_ARGB32_Premultiplied))
            << "the screen differs from the view's image";
        checkMarks(shown);
        const QImage fresh = FreshDrawing(pane, *view);
        EXPECT_TRUE(shown == fresh) << "the screen differs from a fresh drawing of the script";
        const QImage canvasDrawn = CanvasDrawing(pane, record).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_TRUE(fresh == canvasDrawn) << "the view's drawing differs from a plain canvas's";
        settle();
    };
    text.SetCaretOff(true);
    settle();
    // Page 1's end and page 2's start in the view.
    text.ScrollTo(0, 300);
    {
        SCOPED_TRACE("opened");
        check();
    }
    {
        SCOPED_TRACE("scrolled up and back");
        text.ScrollTo(0, -300);
        settle();
        text.ScrollTo(0, 300);
        check();
    }
    const std::int32_t actionEnd = starts[10] - 1;
    struct Case {
        const char* name;
        std::int32_t at;
        Qt::Key key;
    };
    const std::vector<Case> cases{
        {"Return at an action's end", actionEnd, Qt::Key_Return},
        {"Backspace joining it again", actionEnd + 1, Qt::Key_Backspace},
        {"Return inside the speech", dialogue + 40, Qt::Key_Return},
        {"Backspace joining the speech", dialogue + 41, Qt::Key_Backspace},
        {"a character before the speech", actionEnd, Qt::Key_X},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text.SetSelection(MQRangeSpec(c.at), 1);
        settle();
        view->repaint();
        QTest::keyClick(view, c.key);
        settle();
        ASSERT_EQ(text.GetScrollValues().y, 300) << "the view scrolled";
        check();
    }
    text.SetCaretOff(false);
}

// Rows of an area where a drawing changes from one row to the next (a
// frame's edges), each with its neighbours, and every so many rows across
// it all, in order.
static std::vector<int> EdgeRows(const QImage& whole, const QRect& area, int every)
{
    std::vector<int> rows;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const bool edge = y > area.top()
                          && whole.copy(area.left(), y, area.width(), 1) != whole.copy(area.left(), y - 1, area.width(), 1);
        if (edge || y % every == 0) {
            for (int d = -2; d <= 1; ++d)
                rows.push_back(std::clamp(y + d, area.top(), area.bottom()));
        }
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// Two pages drawn within any strip of the page view, however thin and
// wherever it lies on their frame (a page's edges and outline, the grey
// between and beside the pages, the view's sides), give the pixels that
// drawing them whole gives there, with antialiasing or without: no part of
// the frame that reaches into the strip is left out.
TEST_F(ScriptWindowTest, PagesDrawnWithinAnyStripGiveTheirWholeDrawingsPixelsThere)
{
    auto [document, window, view, script, text] = OpenTallScript(false);
    SetSpeechOverAPageBreak(script);
    text.CountPages(true);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    // The engine's view area, which the frame reaches across.
    const TeRect surface = TeGetShapeBounds(TeRecordOf(text.GetEngineRef()).view_area);
    ASSERT_GT(surface.right, 0);
    const QSize size(surface.right, surface.bottom);
    const MQRect page = text.GetPageRect();
    // The first page's end, the gap and the second page's start in view.
    const MQRect first{page.origin.x, 300 - page.size.height, page.size.width, page.size.height};
    const MQRect second{page.origin.x, 300 + static_cast<std::int32_t>(text.GetPageGap()), page.size.width,
                        page.size.height};
    const auto drawn = [&](const QRect* strip, bool antialias) {
        // A colour no drawing gives, so that what is not drawn shows.
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(255, 0, 255));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, antialias);
        if (strip != nullptr)
            painter.setClipRect(*strip);
        MQGraphics graphics(new MCGraphicsImp(&painter, MQRect(0, 0, size.width(), size.height())));
        text.DrawPage(graphics, 0, first, false);
        text.DrawPage(graphics, 1, second, true);
        painter.end();
        return image;
    };
    const int right = page.origin.x + page.size.width;
    struct Columns {
        const char* name;
        int left;
        int width;
    };
    const Columns columns[] = {
        {"the view's width", 0, size.width()},
        {"its first columns", 0, 2},
        {"its last columns", size.width() - 2, 2},
        {"the page's right edge", right - 2, 2},
        {"beside it", right, 2},
        {"across it", right - 1, 2},
    };
    int strips = 0;
    for (const bool antialias : {false, true}) {
        SCOPED_TRACE(antialias ? "antialiased" : "not antialiased");
        const QImage whole = drawn(nullptr, antialias);
        const std::vector<int> rows = EdgeRows(whole, whole.rect(), 97);
        ASSERT_GT(rows.size(), 30u);
        for (const Columns& c : columns) {
            SCOPED_TRACE(c.name);
            for (const int y : rows) {
                for (const int height : {1, 3}) {
                    const QRect strip = QRect(c.left, y, c.width, height) & whole.rect();
                    ++strips;
                    EXPECT_TRUE(drawn(&strip, antialias).copy(strip) == whole.copy(strip))
                        << "rows " << strip.top() << " to " << strip.bottom() << " differ from the whole drawing";
                }
            }
        }
    }
    EXPECT_GT(strips, 300);
}

// Page frames drawn without antialiasing are fills of the rows they cover,
// not strokes of the frame's outline. Whole or within a strip through any
// row where the picture changes (a page's first and last rows, its
// outline, the grey beside and between the pages), at every page gap and
// zoom, drawn by the page itself or by the script's view at its scale,
// they give the pixels the painter's own stroke gives.
TEST_F(ScriptWindowTest, PageFramesDrawnAsFillsGiveTheirStrokesPixelsAtEveryZoomAndGap)
{
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* window = ActiveWindow(document);
    window->resize(900, 1000);
    MQScript& script = Core(*document).GetScript();
    MQSPText& text = script.GetText();
    const TeMemRef record = text.GetEngineRef();
    SetSpeechOverAPageBreak(script);
    text.CountPages(true);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    text.SetCaretOff(true);
    const TeRect surface = TeGetShapeBounds(TeRecordOf(record).view_area);
    ASSERT_GT(surface.right, 0);
    const QSize size(surface.right, surface.bottom + 400);
    const MQRect page = text.GetPageRect();
    const std::int32_t ownGap = text.GetPageGap();
    const QColor undrawn(255, 0, 255);
    int strips = 0;
    using Drawing = std::function<void(QImage&, const QRect*, bool)>;
    // A plain source instead of source over draws the same opaque pixels
    // through the painter's stroke. The strips are found where the picture
    // changes within the columns given.
    const auto compare = [&](const Drawing& draw, const QRect& columns) {
        QImage whole(size, QImage::Format_ARGB32_Premultiplied);
        whole.fill(undrawn);
        QImage fast = whole;
        QImage stroked = whole;
        draw(whole, nullptr, true);
        draw(fast, nullptr, false);
        ASSERT_TRUE(fast == whole) << "the whole drawing differs from its stroke";
        for (const int y : EdgeRows(whole, columns, 400)) {
            const QRect strip(0, y, size.width(), 1);
            for (QImage* part : {&fast, &stroked}) {
                std::fill_n(reinterpret_cast<QRgb*>(part->scanLine(y)), size.width(), undrawn.rgba());
                draw(*part, &strip, part == &stroked);
            }
            ++strips;
            EXPECT_TRUE(fast.copy(strip) == stroked.copy(strip)) << "row " << y << " differs from the stroke's";
        }
    };
    for (const std::int32_t gap : {ownGap, std::int32_t{3}, std::int32_t{24}}) {
        text.SetPageGap(gap);
        for (const int zoom : {1000, 1250, 1500, 2000}) {
            SCOPED_TRACE("gap " + std::to_string(gap) + ", zoom " + std::to_string(zoom));
            // The first page's end, the gap and the second page's start.
            const MQRect first{page.origin.x, 200 - page.size.height, page.size.width, page.size.height};
            const MQRect second{page.origin.x, 200 + gap, page.size.width, page.size.height};
            compare(
                [&](QImage& target, const QRect* strip, bool stroked) {
                    QPainter painter(&target);
                    painter.setRenderHint(QPainter::Antialiasing, false);
                    if (stroked)
                        painter.setCompositionMode(QPainter::CompositionMode_Source);
                    if (strip != nullptr)
                        painter.setClipRect(*strip);
                    MQGraphics graphics(new MCGraphicsImp(&painter, MQRect(0, 0, size.width(), size.height())));
                    graphics.SetZoomPermille(zoom);
                    text.DrawPage(graphics, 0, first, false);
                    text.DrawPage(graphics, 1, second, true);
                },
                QRect(QPoint(0, 0), size));
        }
    }
    text.SetPageGap(ownGap);
    // The view at the script's own scale, through the engine; its strips
    // where the frame changes at the view's left, beside the text.
    for (const int scale : {1250, 1500, 2000}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        text.SetScale(scale);
        text.ScrollTo(0, 500);
        compare(
            [&](QImage& target, const QRect* strip, bool stroked) {
                TeQtCanvas canvas(target);
                if (stroked)
                    canvas.Painter().setCompositionMode(QPainter::CompositionMode_Source);
                const TeCanvasPort port(canvas);
                const std::uint32_t own = TeSwapDevicePort(record, port.Port());
                const TeRect rect =
                    strip != nullptr ? TeRect{strip->top(), strip->left(), strip->bottom() + 1, strip->right() + 1}
                                     : surface;
                const TeMemRef clip = TeNewShape(*TeGlobalsOfRecord(record).memory, &rect);
                TeLayoutRange(record, nullptr, 0, -1, clip, nullptr, kTeDrawEraseLines, 0);
                TeDisposeShape(clip);
                TeSwapDevicePort(record, own);
            },
            QRect(0, 0, size.width() / 8, size.height()));
        text.SetScale(1000);
    }
    text.SetCaretOff(false);
    EXPECT_GT(strips, 400);
}

// The script view's own drawing of one strip, text and page decorations,
// gives the whole view's pixels there, wherever the strip lies: across a
// page, on a page's edge, or in the grey between two pages, where the
// decorations of the pages on either side reach.
TEST_F(ScriptWindowTest, AViewStripAnywhereGivesTheWholeViewsPixelsThere)
{
    auto [document, window, view, script, text] = OpenTallScript();
    ASSERT_NE(view, nullptr);
    SetSpeechOverAPageBreak(script);
    text.CountPages(true);
    MCTelaTextPP& pane = *view->GetDisplayPane();
    const TeMemRef record = text.GetEngineRef();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    text.SetCaretOff(true);
    // Page 1's end, the gap and page 2's start in view.
    text.ScrollTo(0, 300);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    const QSize size = pane.GetBackingImage().Image().size();
    ASSERT_GT(size.height(), 0);
    // The engine's view area, where the view draws.
    const TeRect surface = TeGetShapeBounds(TeRecordOf(record).view_area);
    const QRect area = QRect(surface.left, surface.top, surface.right - surface.left, surface.bottom - surface.top)
                       & QRect(QPoint(0, 0), size);
    ASSERT_GT(area.height(), 0);
    // A colour no drawing gives, so that what is not drawn shows.
    const auto drawn = [&](const TeRect* strip) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(pane.GetBackingImage().Image().devicePixelRatio());
        image.fill(QColor(255, 0, 255));
        {
            TeQtCanvas canvas(image);
            const TeCanvasPort port(canvas);
            const std::uint32_t own = TeSwapDevicePort(record, port.Port());
            const TeMemRef clip =
                strip != nullptr ? TeNewShape(*TeGlobalsOfRecord(record).memory, strip) : kTeNoBlock;
            TeLayoutRange(record, nullptr, 0, -1, clip, nullptr, kTeDrawEraseLines, 0);
            if (clip != kTeNoBlock)
                TeDisposeShape(clip);
            TeSwapDevicePort(record, own);
        }
        return image;
    };
    const QImage whole = drawn(nullptr);
    const std::vector<int> rows = EdgeRows(whole, area, 23);
    ASSERT_GT(rows.size(), 30u);
    int differing = 0;
    for (const int y : rows) {
        for (const int height : {1, 3}) {
            const QRect strip = QRect(area.left(), y, area.width(), height) & area;
            const TeRect rect{strip.top(), strip.left(), strip.bottom() + 1, strip.right() + 1};
            const QImage part = drawn(&rect);
            if (part.copy(strip) != whole.copy(strip) && ++differing <= 10) {
                QPoint at;
                for (int yy = strip.top(); yy <= strip.bottom(); ++yy)
                    for (int x = strip.left(); x <= strip.right(); ++x)
                        if (part.pixel(x, yy) != whole.pixel(x, yy) && at.isNull())
                            at = QPoint(x, yy);
                ADD_FAILURE() << "rows " << strip.top() << " to " << strip.bottom() << " differ from the whole view at ("
                              << at.x() << ", " << at.y() << "): " << std::hex << part.pixel(at) << " against "
                              << whole.pixel(at) << std::dec;
            }
        }
    }
    EXPECT_EQ(differing, 0);
    text.SetCaretOff(false);
}

// A speech runs over the first page's end: keys above it and inside it move
// the lines below them and the break in the speech, and what the window
// shows is still a fresh drawing of the script.
TEST_F(ScriptWindowTest, KeysBeforeASpeechOverAPageBreakShowAFreshDrawing)
{
    auto [document, window, view, script, text] = OpenTallScript();
    ASSERT_NE(view, nullptr);
    const std::vector<std::int32_t> starts = SetSpeechOverAPageBreak(script);
    text.CountPages(true);
    const std::int32_t dialogue = starts[starts.size() - 2];
    ASSERT_EQ(text.GetPageIndexAt(MQTextPosition(dialogue), false), 0);
    ASSERT_EQ(text.GetPageIndexAt(MQTextPosition(starts.back() - 2), false), 1) << "the speech ends on page 1";

    MCTelaTextPP& pane = *view->GetDisplayPane();
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    };
    struct Case {
        const char* name;
        std::int32_t at;
        Qt::Key key;
    };
    const std::int32_t actionEnd = starts[10] - 1;
    const std::vector<Case> cases{
        {"Return at an action's end", actionEnd, Qt::Key_Return},
        {"Backspace joining it again", actionEnd + 1, Qt::Key_Backspace},
        {"Return inside the speech", dialogue + 40, Qt::Key_Return},
        {"Backspace joining the speech", dialogue + 41, Qt::Key_Backspace},
    };
    text.SetCaretOff(true);
    text.SetSelection(MQRangeSpec(actionEnd), 1);
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClick(view, Qt::Key_Backspace);
    // The view shows the keys' lines and the first page's end.
    settle();
    text.ScrollTo(0, 300);
    settle();
    ASSERT_EQ(text.GetScrollValues().y, 300);
    const MQRect visible = text.GetVisibleRect();
    ASSERT_GT(text.GetCaretRect(MQTextPosition(actionEnd)).origin.y, visible.origin.y);
    ASSERT_LT(text.GetCaretRect(MQTextPosition(dialogue)).origin.y + 250, visible.origin.y + visible.size.height);
    FreshDrawing(pane, *view);
    settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text.SetSelection(MQRangeSpec(c.at), 1);
        settle();
        view->repaint();
        QTest::keyClick(view, c.key);
        settle();
        ASSERT_EQ(text.GetScrollValues().y, 300) << "the view scrolled";
        const QImage shown = PixelsOnScreen(*window, *view);
        EXPECT_TRUE(shown == pane.GetBackingImage().Image().convertToFormat(QImage::Format_ARGB32_Premultiplied))
            << "the screen differs from the view's image";
        const QImage fresh = FreshDrawing(pane, *view);
        EXPECT_TRUE(shown == fresh) << "the screen differs from a fresh drawing of the script";
    }
    text.SetCaretOff(false);
}

// Keys at a page's end and at the next page's start, with a speech broken
// over them ("(MORE)" and "(CONT'D)"), a header with the page number and a
// footer: after every key the screen is the view's image and a fresh
// drawing, as the marks come, go and move and the page count changes.
TEST_F(ScriptWindowTest, KeysAtAPagesEndAndStartShowAFreshDrawing)
{
    auto [document, window, view, script, text] = OpenTallScript();
    ASSERT_NE(view, nullptr);
    const std::vector<std::int32_t> starts = SetSpeechOverAPageBreakWithHeaderAndFooter(script);
    MQAutoContinuedsProcessor& continueds = script.GetAutoContinuedsProcessor();
    continueds.ProcessDocument();
    continueds.SetEnabled(false);
    const std::int32_t cue = starts[starts.size() - 3];
    ASSERT_EQ(text.GetPageIndexAt(MQTextPosition(cue), false), 0);
    ASSERT_EQ(text.GetPageIndexAt(MQTextPosition(starts.back() - 2), false), 1) << "the speech ends on page 1";

    MCTelaTextPP& pane = *view->GetDisplayPane();
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        MQTimeHandler::ProcessTimeHandlers();
        QApplication::processEvents();
    };
    const auto check = [&](const std::string& step) {
        SCOPED_TRACE(step);
        settle();
        const QImage shown = PixelsOnScreen(*window, *view);
        EXPECT_TRUE(shown == pane.GetBackingImage().Image().convertToFormat(QImage::Format_ARGB32_Premultiplied))
            << "the screen differs from the view's image";
        const QImage fresh = FreshDrawing(pane, *view);
        const QRect differs = DifferingPixels(shown, fresh);
        EXPECT_TRUE(shown == fresh) << "the screen differs from a fresh drawing of the script in "
                                    << differs.x() << ", " << differs.y() << ", " << differs.width() << " x "
                                    << differs.height();
        settle();
        return shown == fresh;
    };
    const auto firstOfPage = [&](std::int32_t page) { return text.ResolveRange(MQPageRangeSpec(page)).start; };
    const auto key = [&](std::int32_t at, Qt::Key k) {
        text.SetSelection(MQRangeSpec(at), 1);
        settle();
        view->repaint();
        QTest::keyClick(view, k);
    };
    const std::int32_t actionEnd = starts[10] - 1;
    std::vector<KeysCase> cases = SpeechLeavingThePageAndComingBack(text, actionEnd, key, check);
    cases.insert(cases.end(), {
        {"Return and Tab at the first page's last line",
         [&] {
             const std::int32_t end = firstOfPage(1) - 1;
             key(end, Qt::Key_Return);
             check("Return");
             QTest::keyClick(view, Qt::Key_Tab);
             check("Tab");
             QTest::keyClick(view, Qt::Key_Backspace);
             check("Backspace");
             QTest::keyClick(view, Qt::Key_Backspace);
             check("Backspace again");
         }},
        {"A letter and Backspace in the first page's last line, its (MORE) under it",
         [&] {
             // The key's band is the line's rows, the mark's just below.
             const std::int32_t end = firstOfPage(1) - 1;
             const std::int32_t at = text.LineRangeAt(end).start + 1;
             key(at, Qt::Key_X);
             check("a letter");
             ASSERT_EQ(text.GetPageIndexAt(MQTextPosition(at), false), 0);
             QTest::keyClick(view, Qt::Key_Backspace);
             check("Backspace");
         }},
        {"Return and Backspace in the next page's first line",
         [&] {
             const std::int32_t start = firstOfPage(1);
             key(start + 4, Qt::Key_Return);
             check("Return");
             QTest::keyClick(view, Qt::Key_Backspace);
             check("Backspace");
         }},
        {"Return and Backspace at the next page's first character",
         [&] {
             // The Backspace joins the paragraph across the break again.
             const std::int32_t start = firstOfPage(1);
             key(start, Qt::Key_Return);
             check("Return");
             QTest::keyClick(view, Qt::Key_Backspace);
             check("Backspace");
             key(firstOfPage(1), Qt::Key_Backspace);
             check("Backspace joining across the break");
             QTest::keyClick(view, Qt::Key_Return);
             check("Return parting it again");
         }},
        CueLetterAndBackspace(text, key, check),
        {"Returns sending a scene's heading from the first page's end to the next page's top and Backspaces "
         "bringing it back, the scenes' marks shown",
         [&] {
             // Whether a scene goes on over the next page's start follows
             // where that page starts: the marks at both ends of the break
             // come and go with it.
             const MQMoreContinued speechesOnly = script.GetMoreContinued();
             MQMoreContinued more = speechesOnly;
             more.SetSceneTopOfNext(true);
             more.SetSceneBottomOfPage(true);
             script.SetMoreContinued(more);
             const std::int32_t heading = cue;
             text.InsertText(MQString("EXT. GARDEN - NIGHT\rThe rain stops.\r"), MQRangeSpec(heading));
             script.ApplyElementType(MQElement::kSceneHeadingType, MQRangeSpec(heading), true, false);
             script.ApplyElementType(MQElement::kActionType, MQRangeSpec(heading + 20), true, false);
             text.CountPages(true);
             ASSERT_EQ(text.GetPageIndexAt(MQTextPosition(heading), false), 0);
             text.SetSelection(MQRangeSpec(actionEnd), 1);
             settle();
             text.ScrollTo(0, 300);
             settle();
             FreshDrawing(pane, *view);
             int returns = 0;
             while (returns < 40 && text.GetPageIndexAt(MQTextPosition(heading + returns), false) == 0) {
                 key(actionEnd + returns, Qt::Key_Return);
                 ++returns;
                 if (!check("Return " + std::to_string(returns)))
                     return;
             }
             ASSERT_EQ(text.GetPageIndexAt(MQTextPosition(heading + returns), false), 1) << "the heading stayed";
             for (; returns > 0; --returns) {
                 key(actionEnd + returns, Qt::Key_Backspace);
                 if (!check("Backspace " + std::to_string(returns)))
                     return;
             }
             EXPECT_EQ(text.GetPageIndexAt(MQTextPosition(heading), false), 0);
             script.SetMoreContinued(speechesOnly);
             settle();
             FreshDrawing(pane, *view);
         }},
        {"Return and Backspace lower on the next page, the first page's end in view above",
         [&] {
             // The first page's decorations are not asked again: its lines
             // and the next page's first line stay.
             const std::int32_t start = firstOfPage(1);
             const std::int32_t top = text.GetLineRect(false, false, MQTextPosition(start)).origin.y;
             std::int32_t at = start;
             while (at < text.GetTextLength()
                    && (text.GetLineRect(false, false, MQTextPosition(at)).origin.y <= top || text.CharAt(at) != ' '))
                 ++at;
             ASSERT_EQ(text.GetPageIndexAt(MQTextPosition(at), false), 1);
             text.ScrollTo(0, text.GetLineRect(false, false, MQTextPosition(start - 1)).origin.y - 100);
             settle();
             FreshDrawing(pane, *view);
             const std::int32_t scrolled = text.GetScrollValues().y;
             key(at, Qt::Key_Return);
             check("Return");
             EXPECT_EQ(text.GetScrollValues().y, scrolled) << "the view scrolled";
             QTest::keyClick(view, Qt::Key_Backspace);
             check("Backspace");
         }},
        {"Lines typed at the script's end until it takes a page more",
         [&] {
             const std::int32_t pages = text.CountPages(true);
             // The second page's end in the view.
             const MQRange last = text.ResolveRange(MQPageRangeSpec(pages - 1));
             text.ScrollTo(0, text.GetLineRect(false, false, MQTextPosition(last.start)).origin.y + 200);
             settle();
             FreshDrawing(pane, *view);
             text.SetSelection(MQRangeSpec(text.GetTextLength()), 1);
             for (int i = 0; i < 80 && text.CountPages(true) == pages; ++i) {
                 QTest::keyClick(view, Qt::Key_Return);
                 QTest::keyClicks(view, "Go.");
                 if (text.CountPages(true) != pages)
                     check("the line that takes a page");
             }
             EXPECT_EQ(text.CountPages(true), pages + 1);
         }},
        {"Backspaces at the script's end until its last page goes, scrolled to the bottom",
         [&] {
             const std::int32_t pages = text.CountPages(true);
             text.ScrollTo(0, 1 << 20);
             settle();
             const std::int32_t bottom = text.GetScrollValues().y;
             FreshDrawing(pane, *view);
             text.SetSelection(MQRangeSpec(text.GetTextLength()), 1);
             for (int i = 0; i < 200 && text.CountPages(true) == pages; ++i) {
                 QTest::keyClick(view, Qt::Key_Backspace);
                 if (text.CountPages(true) != pages) {
                     ASSERT_LT(text.GetScrollValues().y, bottom) << "the view did not scroll";
                     check("the Backspace that takes the page");
                 }
             }
             EXPECT_EQ(text.CountPages(true), pages - 1);
         }},
    });
    text.SetCaretOff(true);
    // Page 1's end and page 2's start in the view.
    text.ScrollTo(0, 300);
    settle();
    FreshDrawing(pane, *view);
    for (const KeysCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The last four scroll the view themselves.
        const bool scrolls = &c >= &cases[cases.size() - 4];
        c.run();
        if (!scrolls) {
            ASSERT_EQ(text.GetScrollValues().y, 300) << "the view scrolled";
        }
    }
    text.SetCaretOff(false);
    continueds.SetEnabled(true);
}

// Cut, Paste, Undo and Redo of text over a page break, with a speech broken
// over it ("(MORE)" and "(CONT'D)") and the header's page number: after
// each the text is as the edits make it, the screen a fresh drawing and
// the pages those of a fresh script of the same paragraphs.
TEST_F(ScriptWindowTest, ClipboardAndUndoKeysOverAPageBreakShowAFreshDrawingAndFreshPages)
{
    auto [document, window, view, script, text] = OpenTallScript();
    ASSERT_NE(view, nullptr);
    const std::vector<std::int32_t> starts = SetSpeechOverAPageBreak(script);
    text.GetHeaderMgr().SetHeaderVisible(true);
    MQAutoContinuedsProcessor& continueds = script.GetAutoContinuedsProcessor();
    continueds.ProcessDocument();
    continueds.SetEnabled(false);
    ASSERT_EQ(text.GetPageIndexAt(MQTextPosition(starts[starts.size() - 3]), false), 0);
    ASSERT_EQ(text.GetPageIndexAt(MQTextPosition(starts.back() - 2), false), 1) << "the speech ends on page 1";
    auto other = OpenTallScript(false);
    other.text.GetHeaderMgr().SetHeaderVisible(true);
    other.script.GetAutoContinuedsProcessor().SetEnabled(false);
    // The keys go to the edited script's window.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    view->setFocus();

    MCTelaTextPP& pane = *view->GetDisplayPane();
    const auto all = [&] { return text.GetText(MQDocumentRangeSpec(), false, false).str(); };
    const auto pageStarts = [](MQSPText& t) {
        t.RelayoutAll(1 << 30);
        std::vector<std::int32_t> out;
        for (std::int32_t p = 0; p < t.CountPages(true); ++p)
            out.push_back(t.ResolveRange(MQPageRangeSpec(p)).start);
        return out;
    };
    const auto check = [&](const std::string& step) {
        SCOPED_TRACE(step);
        ExpectAFreshDrawing(*window, *view);
        // The placard names the caret's page and the last.
        shelltest::Drain();
        const std::int32_t caret = text.SelectionRange().start;
        const std::string placard = text.FormatPageNumber(text.GetPageIndexAt(MQTextPosition(caret), false)) + " of "
            + text.FormatPageNumber(text.CountPages(false) - 1);
        EXPECT_EQ(PaneController(*window).GetPageButton()->text().toStdString(), placard);
        Paragraphs paragraphs;
        for (std::int32_t p = 0; p >= 0; p = text.NextParagraphStart(p)) {
            std::string content = text.GetText(MQRangeSpec(text.ParagraphRangeAt(p)), false, false).str();
            if (!content.empty() && content.back() == '\r')
                content.pop_back();
            paragraphs.emplace_back(text.GetElementTypeAt(MQRangeSpec(p)), content);
        }
        SetParagraphs(other.script, paragraphs);
        ASSERT_TRUE(Same(other.text.GetText(MQDocumentRangeSpec(), false, false).str(), all()));
        EXPECT_EQ(pageStarts(text), pageStarts(other.text)) << "the pages differ from a fresh script's";
    };
    const auto firstOfPage = [&](std::int32_t page) { return text.ResolveRange(MQPageRangeSpec(page)).start; };
    const auto select = [&](std::int32_t start, std::int32_t end) {
        text.SetSelection(MQRangeSpec(start, end), 1);
        SettleTheKey();
        view->repaint();
    };
    const auto shortcut = [&](Qt::Key key) {
        shelltest::Drain();
        QTest::keyClick(view, key, Qt::ControlModifier);
    };
    const auto redo = [&] {
        shelltest::Drain();
        QTest::keySequence(view, QKeySequence(QKeySequence::Redo));
    };
    // Undo gives back the text from before the edit, Redo the edited one.
    const auto undoAndRedo = [&](const std::string& before, const std::string& after, const std::string& edit) {
        shortcut(Qt::Key_Z);
        EXPECT_TRUE(Same(all(), before));
        check("Undo of " + edit);
        redo();
        EXPECT_TRUE(Same(all(), after));
        check("Redo of " + edit);
    };
    const std::string original = all();
    struct Case {
        const char* name;
        std::function<MQRange()> cut; // what the cut takes
        bool pastedAtTheStart;        // else where it was cut
    };
    const Case cases[] = {
        {"the lines either side of the break", [&] { return MQRange(firstOfPage(1) - 30, firstOfPage(1) + 30); },
         false},
        {"the cue and the speech's first lines",
         [&] { return MQRange(starts[starts.size() - 3], firstOfPage(1) - 20); }, false},
        {"the action before the cue to past the break",
         [&] { return MQRange(starts[starts.size() - 4], firstOfPage(1) + 10); }, false},
        {"the break's lines, pasted at the script's start",
         [&] { return MQRange(firstOfPage(1) - 30, firstOfPage(1) + 30); }, true},
    };
    text.SetCaretOff(true);
    text.ScrollTo(0, 300);
    SettleTheKey();
    FreshDrawing(pane, *view);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MQRange cut = c.cut();
        select(cut.start, cut.end);
        const std::string expectCut = original.substr(0, static_cast<std::size_t>(cut.start))
            + original.substr(static_cast<std::size_t>(cut.end));
        shortcut(Qt::Key_X);
        EXPECT_TRUE(Same(all(), expectCut));
        check("the Cut");
        undoAndRedo(original, expectCut, "the Cut");
        const std::int32_t at = c.pastedAtTheStart ? 0 : cut.start;
        select(at, at);
        shortcut(Qt::Key_V);
        check("the Paste");
        undoAndRedo(expectCut, all(), "the Paste");
        shortcut(Qt::Key_Z);
        shortcut(Qt::Key_Z);
        EXPECT_TRUE(Same(all(), original));
        check("Both undone");
    }
    // Keys at the break, each undone, redone and undone again.
    struct KeyCase {
        const char* name;
        std::function<std::int32_t()> at;
        Qt::Key key;
    };
    const KeyCase keys[] = {
        {"Delete at the first page's last character", [&] { return firstOfPage(1) - 1; }, Qt::Key_Delete},
        {"Backspace at the next page's first character", [&] { return firstOfPage(1); }, Qt::Key_Backspace},
        {"Return at the next page's first character", [&] { return firstOfPage(1); }, Qt::Key_Return},
        {"Return at the start of the speech over the break",
         [&] { return text.ParagraphRangeAt(firstOfPage(1) - 1).start; }, Qt::Key_Return},
        {"a letter at the first page's end", [&] { return firstOfPage(1); }, Qt::Key_X},
    };
    for (const KeyCase& k : keys) {
        SCOPED_TRACE(k.name);
        const std::int32_t at = k.at();
        select(at, at);
        QTest::keyClick(view, k.key);
        const std::string keyed = all();
        ASSERT_FALSE(Same(keyed, original));
        check("the key");
        undoAndRedo(original, keyed, "the key");
        shortcut(Qt::Key_Z);
        EXPECT_TRUE(Same(all(), original));
        check("Undo again");
    }
    text.SetCaretOff(false);
    continueds.SetEnabled(true);
}

// A highlighted speaker's speech runs over the first page's end, the next
// page starting with one of its paragraphs: a Backspace joining the first
// page's last two paragraphs takes lines up from the next page, and the
// Return parting them sends them back. The next page's lines move by
// pixels, the first into or out of the page's first text row, right under
// the top margin's fill. After each key the screen is a fresh drawing.
TEST_F(ScriptWindowTest, KeysMovingTheNextPagesFirstLineShowAFreshDrawing)
{
    auto [document, window, view, script, text] = OpenTallScript();
    ASSERT_NE(view, nullptr);
    MQAutoContinuedsProcessor& continueds = script.GetAutoContinuedsProcessor();
    SpeechOverPages speech;
    ASSERT_NO_FATAL_FAILURE(SetSpeechOverPages(script, *view, true, speech));
    const auto firstOfPage = [&](std::int32_t page) { return text.ResolveRange(MQPageRangeSpec(page)).start; };
    const std::int32_t next = speech.next;
    const std::int32_t last = speech.last;
    const std::int32_t scrolled = speech.scrolled;
    struct Case {
        const char* name;
        std::int32_t at;
        Qt::Key key;
        bool linesWentUp; // to the first page, or back to the next
    };
    const Case cases[] = {
        {"a Backspace joining the first page's last two paragraphs", last, Qt::Key_Backspace, true},
        {"the Return parting them again", last - 1, Qt::Key_Return, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text.SetSelection(MQRangeSpec(c.at), 1);
        SettleTheKey();
        view->repaint();
        QTest::keyClick(view, c.key);
        // The case is what it says: lines went over the page break.
        if (c.linesWentUp) {
            ASSERT_NE(firstOfPage(1), next - 1) << "no line went up to the first page";
        } else {
            ASSERT_EQ(firstOfPage(1), next) << "the lines did not go back to the next page";
        }
        ExpectAFreshDrawing(*window, *view);
        ASSERT_EQ(text.GetViewOrigin().y, scrolled) << "the view scrolled";
    }
    continueds.SetEnabled(true);
    text.SetCaretOff(false);
}

// A page's first line shows its top row at every zoom: the top margin's
// fill ends where the text begins, so the first line of a highlighted
// speech atop the next page is as tall in the speaker's colour as the
// speech's other lines, wherever the view puts the page. (At zooms where
// a line is a whole number of pixels high.)
TEST_F(ScriptWindowTest, APagesFirstLineShowsItsTopRowAtEveryZoom)
{
    auto [document, window, view, script, text] = OpenTallScript();
    ASSERT_NE(view, nullptr);
    MQAutoContinuedsProcessor& continueds = script.GetAutoContinuedsProcessor();
    SpeechOverPages speech;
    ASSERT_NO_FATAL_FAILURE(SetSpeechOverPages(script, *view, true, speech));
    const std::int32_t below = text.NextParagraphStart(speech.next);
    ASSERT_EQ(text.GetPageIndexAt(MQTextPosition(below), false), 1);
    // The rows in the speaker's colour (yellow, its ink included) in the
    // column x from the line's top, a few rows either side.
    const auto colouredRows = [](const QImage& image, int x, const MQRect& line) {
        int rows = 0;
        for (int y = std::max(line.origin.y - 4, 0); y < std::min(line.origin.y + line.size.height + 4, image.height());
             ++y) {
            const QRgb pixel = image.pixel(x, y);
            rows += qBlue(pixel) == 0 && qRed(pixel) == qGreen(pixel) ? 1 : 0;
        }
        return rows;
    };
    for (const int zoom : {500, 1000, 1500, 2000}) {
        text.SetScale(zoom);
        SettleTheKey();
        for (const int at : {200, 207, 213}) {
            SCOPED_TRACE("zoom " + std::to_string(zoom) + ", the page's first line at row " + std::to_string(at));
            text.ScrollTo(0, (text.GetLineRect(true, true, MQTextPosition(speech.next)).origin.y - at) * 1000 / zoom);
            SettleTheKey();
            const QImage fresh = FreshDrawing(*view->GetDisplayPane(), *view);
            const MQRect first = text.GetLineRect(true, true, MQTextPosition(speech.next));
            const MQRect other = text.GetLineRect(true, true, MQTextPosition(below));
            // Right of the paragraphs' short second lines.
            const int x = first.origin.x + first.size.width * 3 / 4;
            ASSERT_LT(x, fresh.width());
            EXPECT_EQ(colouredRows(fresh, x, first), colouredRows(fresh, x, other));
        }
    }
    text.SetScale(1000);
    continueds.SetEnabled(true);
    text.SetCaretOff(false);
}

// In the same script, highlighted or not, keys at the first page's end
// that change what lies there and below. A Return at the end of the first
// page's last paragraph makes the new paragraph an Action: the speech's
// paragraphs below it have no speaker, and a highlight's colour leaves
// them, though their text and shape stayed; the Backspace taking it back
// gives it to them again. A Return at the next page's first character
// takes an empty line up to the first page and moves its (MORE) down a
// line, and the Backspace sends it back. After each key the screen is a
// fresh drawing.
TEST_F(ScriptWindowTest, KeysChangingTheFirstPagesEndShowAFreshDrawing)
{
    auto [document, window, view, script, text] = OpenTallScript();
    ASSERT_NE(view, nullptr);
    MQAutoContinuedsProcessor& continueds = script.GetAutoContinuedsProcessor();
    struct Case {
        const char* name;
        std::int32_t at; // from the next page's first character
        Qt::Key key;
        std::int32_t type; // the element then at the next page's first character
        // at counts from the next page's second line instead: a Return
        // there leaves the speech's line above it alone on the page.
        bool secondLine = false;
    };
    const Case cases[] = {
        {"a Return ending the speech on the first page", -1, Qt::Key_Return, MQElement::kActionType},
        {"the Backspace taking it back", 0, Qt::Key_Backspace, MQElement::kDialogueType},
        {"a Return at the next page's first character", 0, Qt::Key_Return, MQElement::kDialogueType},
        {"the Backspace taking that back", 1, Qt::Key_Backspace, MQElement::kDialogueType},
        {"a Return in the next page's second line", 0, Qt::Key_Return, MQElement::kDialogueType, true},
        {"the Backspace taking it back", 1, Qt::Key_Backspace, MQElement::kDialogueType, true},
    };
    // The start of the line after the one holding from.
    const auto nextLineStart = [&](std::int32_t from) {
        const std::int32_t top = text.GetLineRect(false, false, MQTextPosition(from)).origin.y;
        std::int32_t at = from;
        while (at < text.GetTextLength() && text.GetLineRect(false, false, MQTextPosition(at)).origin.y <= top)
            ++at;
        return at;
    };
    for (const bool highlighted : {true, false}) {
        SCOPED_TRACE(highlighted ? "highlighted" : "not highlighted");
        SpeechOverPages speech;
        ASSERT_NO_FATAL_FAILURE(SetSpeechOverPages(script, *view, highlighted, speech));
        const std::int32_t second = nextLineStart(speech.next);
        ASSERT_EQ(text.GetPageIndexAt(MQTextPosition(second), false),
                  text.GetPageIndexAt(MQTextPosition(speech.next), false));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            text.SetSelection(MQRangeSpec((c.secondLine ? second : speech.next) + c.at), 1);
            SettleTheKey();
            view->repaint();
            QTest::keyClick(view, c.key);
            ASSERT_EQ(text.GetElementTypeAt(MQRangeSpec(speech.next)), c.type);
            ExpectAFreshDrawing(*window, *view);
            ASSERT_EQ(text.GetViewOrigin().y, speech.scrolled) << "the view scrolled";
        }
    }
    continueds.SetEnabled(true);
    text.SetCaretOff(false);
}

// Letters typed where they only add to their line draw the line again from
// a little before them; where the last word wraps, a space lets the line
// above take a word, the line is a right-aligned transition, ends a page
// or heads a scene, the key draws as before. After every key, and after
// Undo and Redo of the typing, the window shows a fresh drawing, in page
// view and in normal view.
TEST_F(ScriptWindowTest, TypedLettersShowAFreshDrawingWhateverTheirLineDoes)
{
    for (const MQCommandID layout : {MQCommandIDs::kPageView, MQCommandIDs::kNormalView}) {
        SCOPED_TRACE(layout == MQCommandIDs::kPageView ? "page view" : "normal view");
        TypedLetters(layout);
    }
}

void ScriptWindowTest::TypedLetters(MQCommandID layout)
{
    auto [document, window, view, script, text] = OpenTallScript();
    ASSERT_NE(view, nullptr);
    Paragraphs paragraphs{{MQElement::kSceneHeadingType, "INT. LIGHTHOUSE - NIGHT"}};
    for (int i = 0; i < 40; ++i) {
        paragraphs.emplace_back(MQElement::kActionType, "The beam turns over the water while the keeper counts "
                                                        "each second of it, turn "
                                                            + std::to_string(i) + ".");
        if (i % 5 == 2) {
            paragraphs.emplace_back(MQElement::kCharacterType, "KEEPER");
            paragraphs.emplace_back(MQElement::kDialogueType,
                                    "Every night the same count, and every night the same ships go by.");
        }
        if (i % 7 == 4)
            paragraphs.emplace_back(MQElement::kTransitionType, "CUT TO:");
    }
    SetParagraphs(script, paragraphs);
    MCMainMenu::Instance().Action(layout)->trigger();
    shelltest::Drain();
    text.CountPages(true);
    MQAutoContinuedsProcessor& continueds = script.GetAutoContinuedsProcessor();
    continueds.ProcessDocument();
    continueds.SetEnabled(false);
    text.SetCaretOff(true);
    LayOutTheViewAfresh(text, *view);
    const auto startOf = [&](std::int32_t n) { return ParagraphStartOf(text, n); };
    const auto endOf = [&](std::int32_t n) { return startOf(n + 1) - 1; };
    const auto firstOf = [&](std::int32_t element) {
        std::int32_t n = 0;
        while (text.GetElementTypeAt(MQRangeSpec(startOf(n))) != element)
            ++n;
        return n;
    };
    // Where the paragraph's second line starts.
    const auto wrapIn = [&](std::int32_t n) {
        const std::int32_t top = text.GetLineRect(false, false, MQTextPosition(startOf(n))).origin.y;
        std::int32_t at = startOf(n);
        while (at < endOf(n) && text.GetLineRect(false, false, MQTextPosition(at)).origin.y == top)
            ++at;
        return at;
    };
    const auto lastOnFirstPage = [&] {
        std::int32_t n = 0;
        while (text.GetPageIndexAt(MQTextPosition(startOf(n + 1)), false) == 0)
            ++n;
        return n;
    };
    const std::int32_t action = firstOf(MQElement::kActionType) + 2;
    const std::int32_t speech = firstOf(MQElement::kDialogueType);
    const std::int32_t transition = firstOf(MQElement::kTransitionType);
    ASSERT_GT(wrapIn(action), startOf(action));
    ASSERT_LT(wrapIn(action), endOf(action));
    struct Case {
        const char* name;
        std::function<std::int32_t()> at;
        const char* keys;
        bool styled = false;
    };
    const Case cases[] = {
        {"letters at an action's end", [&] { return endOf(action); }, "abc"},
        {"letters at the end of a wrapped line", [&] { return wrapIn(action) - 1; }, "ab"},
        {"letters until the line's last word wraps", [&] { return wrapIn(action) - 1; }, "abcdefghijklmnop"},
        {"a space that lets the line above take a word", [&] { return wrapIn(speech) + 2; }, " "},
        {"letters at a speech's end", [&] { return endOf(speech); }, "ab"},
        {"letters in a right-aligned transition", [&] { return endOf(transition) - 1; }, "ab"},
        {"letters on the first page's last line", [&] { return endOf(lastOnFirstPage()); }, "abc"},
        {"letters in the heading", [&] { return endOf(0); }, "ab"},
        // The action's end underlined and bold: the letters continue it.
        {"letters continuing an underlined run", [&] { return endOf(action + 1); }, "abc", true},
    };
    ASSERT_GT(lastOnFirstPage(), action);
    const auto all = [&] { return text.GetText(MQDocumentRangeSpec(), false, false).str(); };
    constexpr std::uint32_t kStyled = MQFontSpec::kUnderline | MQFontSpec::kBold;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int32_t at = c.at();
        if (c.styled)
            MQTextAttributeAccess(text).SetStyleBits({kStyled, kStyled}, 0, MQRangeSpec(at - 6, at));
        text.SetSelection(MQRangeSpec(at), 1);
        text.ScrollTo(0, std::max(0, text.GetCaretRect(MQTextPosition(at)).origin.y - view->height() / 3));
        SettleTheKey();
        view->repaint();
        const std::string before = all();
        for (const char* key = c.keys; *key != 0; ++key) {
            SCOPED_TRACE(std::string("after ") + std::string(c.keys, static_cast<std::size_t>(key - c.keys + 1)));
            QTest::keyClicks(view, QString(QChar(*key)));
            ExpectAFreshDrawing(*window, *view);
        }
        const std::string after = all();
        ASSERT_NE(before, after);
        if (c.styled) {
            const auto bits = MQTextAttributeAccess(text).GetStyleBits(MQRangeSpec(at - 6, at + 3));
            EXPECT_EQ(bits.bits & bits.mask & kStyled, kStyled) << "the letters do not continue the styled run";
        }
        shelltest::Drain();
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(Same(all(), before));
        ExpectAFreshDrawing(*window, *view);
        shelltest::Drain();
        QTest::keySequence(view, QKeySequence(QKeySequence::Redo));
        EXPECT_TRUE(Same(all(), after));
        ExpectAFreshDrawing(*window, *view);
    }
    text.SetCaretOff(false);
    continueds.SetEnabled(true);
}

// The caret on the screen after each key, blink, Undo and Redo, in page
// and normal view, zoomed in, and in the lower pane of a split window: the
// screen shows the view's image, and the image a fresh drawing of the
// script with the caret where the text has it. A caret left standing where
// a key took it from, or one missing where it went, would differ; so would
// the other pane, which shows no caret.
TEST_F(ScriptWindowTest, TheScreenShowsTheCaretWhereEachKeyLeavesItAndNoneBehind)
{
    // The caret blinks only where the test blinks it.
    MQManualPeriodicActionFactory::Install();
    struct Layout {
        const char* name;
        MQCommandID layout;
        int percent;
        bool split;
    };
    const Layout layouts[] = {
        {"page view", MQCommandIDs::kPageView, 100, false},
        {"normal view", MQCommandIDs::kNormalView, 100, false},
        {"page view zoomed in", MQCommandIDs::kPageView, 150, false},
        {"normal view zoomed in", MQCommandIDs::kNormalView, 200, false},
        {"normal view zoomed out", MQCommandIDs::kNormalView, 75, false},
        {"page view zoomed out", MQCommandIDs::kPageView, 75, false},
        {"normal view zoomed out a little", MQCommandIDs::kNormalView, 90, false},
        {"page view zoomed in a quarter", MQCommandIDs::kPageView, 125, false},
        {"the lower pane of a split window", MQCommandIDs::kPageView, 100, true},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.name);
        auto [document, window, view, script, text] = OpenTallScript();
        ASSERT_NE(view, nullptr);
        Paragraphs paragraphs{{MQElement::kSceneHeadingType, "INT. LIGHTHOUSE - NIGHT"}};
        for (int i = 0; i < 12; ++i)
            paragraphs.emplace_back(MQElement::kActionType, "The beam turns over the water while the keeper counts "
                                                            "each second of it, turn "
                                                                + std::to_string(i) + ".");
        SetParagraphs(script, paragraphs);
        MCMainMenu::Instance().Action(l.layout)->trigger();
        shelltest::Drain();
        text.CountPages(true);
        script.GetAutoContinuedsProcessor().SetEnabled(false);
        if (l.percent != 100) {
            auto* controller = dynamic_cast<MCScriptViewController*>(window->splitView()->widget(0));
            ASSERT_NE(controller, nullptr);
            QComboBox* zoom = ZoomPopUp(*controller);
            ASSERT_NE(zoom, nullptr);
            zoom->setCurrentIndex(zoom->findText(QString::number(l.percent) + "%"));
            ASSERT_GE(zoom->currentIndex(), 0);
            emit zoom->activated(zoom->currentIndex());
            shelltest::SettleLayouts();
        }
        MCScriptTelaTextView* other = nullptr;
        if (l.split) {
            const auto [first, second] = SplitBy(*window, MQCommandIDs::kSplitHorizontally);
            ASSERT_EQ(first, view);
            ASSERT_NE(second, nullptr);
            other = first;
            view = second;
            view->setFocus();
        }
        LayOutTheViewAfresh(text, *view);
        const TeMemRef engine = text.GetEngineRef();
        MCTelaTextPP& pane = *view->GetDisplayPane();
        // Inside the second action's first line, the view's top a little above.
        const std::int32_t at = ParagraphStartOf(text, 2) + 9;
        text.SetSelection(MQRangeSpec(at), 1);
        text.ScrollTo(0, std::max(0, text.GetCaretRect(MQTextPosition(at)).origin.y - 40));
        SettleTheKey();
        view->repaint();
        // The screens first; then the panes drawn afresh, which takes the
        // caret off, and the caret drawn again (as a blink puts it on) where
        // the text has it.
        const auto check = [&](const char* what, bool caretShown) {
            SCOPED_TRACE(what);
            SettleTheKey();
            EXPECT_EQ(TeIsCaretShown(engine), caretShown);
            const auto expectSame = [](const char* which, const QImage& a, const QImage& b) {
                const QRect differs = DifferingPixels(a, b);
                EXPECT_TRUE(a == b) << which << " in " << differs.x() << ", " << differs.y() << ", "
                                    << differs.width() << " x " << differs.height();
            };
            const auto imageOf = [](MCTelaTextPP& of) {
                return of.GetBackingImage().Image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            };
            const QImage shown = PixelsOnScreen(*window, *view);
            const QImage image = imageOf(pane);
            expectSame("the screen differs from the view's image", shown, image);
            const QImage otherShown = other != nullptr ? PixelsOnScreen(*window, *other) : QImage();
            FreshDrawing(pane, *view);
            ASSERT_FALSE(TeIsCaretShown(engine));
            if (other != nullptr)
                expectSame("the other pane differs from a fresh drawing", otherShown,
                           FreshDrawing(*other->GetDisplayPane(), *other));
            if (caretShown)
                TeDrawCursor(engine, kTeCaretToggle);
            expectSame("the image differs from a fresh drawing with its caret", image, imageOf(pane));
            // On the screen before the next key, which takes it off there.
            SettleTheKey();
            expectSame("the screen differs from the view's image drawn afresh", PixelsOnScreen(*window, *view),
                       imageOf(pane));
        };
        text.ShowCaret();
        check("the caret shown", true);
        const auto key = [&](Qt::Key k, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(view, k, modifiers); };
        struct Step {
            const char* name;
            std::function<void()> act;
            bool caretShown = true;
        };
        const std::vector<Step> steps{
            {"a letter", [&] { key(Qt::Key_A); }},
            {"letters", [&] { QTest::keyClicks(view, "bcd"); }},
            {"Backspace", [&] { key(Qt::Key_Backspace); }},
            {"Left", [&] { key(Qt::Key_Left); }},
            {"Right", [&] { key(Qt::Key_Right); }},
            {"blinked off", [&] { TeDrawCursor(engine, kTeCaretToggle); }, false},
            {"a letter after the blink", [&] { key(Qt::Key_E); }},
            {"blinked off again", [&] { TeDrawCursor(engine, kTeCaretToggle); }, false},
            {"blinked on", [&] { TeDrawCursor(engine, kTeCaretToggle); }},
            {"Down", [&] { key(Qt::Key_Down); }},
            {"letters on the line below", [&] { QTest::keyClicks(view, "fg"); }},
            {"End", [&] { key(Qt::Key_End); }},
            {"letters at the line's end", [&] { QTest::keyClicks(view, "hi"); }},
            {"Return", [&] { key(Qt::Key_Return); }},
            {"a letter in the new paragraph", [&] { key(Qt::Key_J); }},
            {"Undo", [&] { key(Qt::Key_Z, Qt::ControlModifier); }},
            {"Undo again", [&] { key(Qt::Key_Z, Qt::ControlModifier); }},
            {"Redo", [&] { key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }},
        };
        for (const Step& step : steps) {
            step.act();
            check(step.name, step.caretShown);
        }
        document->close();
        std::erase(documents, document);
    }
    MCPeriodicActionFactory::Install();
}

// Returns and Backspaces in the first page's last paragraphs of a speech
// over the page's end, highlighted or not, where the page has room for a
// line more: a paragraph moved whole moves the "(MORE)" under it, which
// the rows below the moved lines must show. After each key the screen is a
// fresh drawing.
TEST_F(ScriptWindowTest, KeysInTheFirstPagesLastParagraphsShowAFreshDrawing)
{
    auto [document, window, view, script, text] = OpenTallScript();
    ASSERT_NE(view, nullptr);
    MQAutoContinuedsProcessor& continueds = script.GetAutoContinuedsProcessor();
    struct Case {
        const char* name;
        bool inLast;    // in the first page's last paragraph, or the one before
        std::int32_t at; // from the paragraph's start
        Qt::Key key;
    };
    const Case cases[] = {
        {"a Return inside the paragraph before the last", false, 38, Qt::Key_Return},
        {"the Backspace taking it back", false, 39, Qt::Key_Backspace},
        {"a Return inside the last paragraph", true, 38, Qt::Key_Return},
        {"the Backspace taking that back", true, 39, Qt::Key_Backspace},
        {"a Return at the last paragraph's start, moving it whole", true, 0, Qt::Key_Return},
        {"the Backspace moving it back", true, 1, Qt::Key_Backspace},
    };
    for (const bool highlighted : {true, false}) {
        SCOPED_TRACE(highlighted ? "highlighted" : "not highlighted");
        SpeechOverPages speech;
        ASSERT_NO_FATAL_FAILURE(SetSpeechOverPages(script, *view, highlighted, speech));
        const std::int32_t before = text.ParagraphRangeAt(speech.last - 1).start;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            text.SetSelection(MQRangeSpec((c.inLast ? speech.last : before) + c.at), 1);
            SettleTheKey();
            view->repaint();
            QTest::keyClick(view, c.key);
            // The speech still runs over the page's end.
            ASSERT_EQ(text.GetElementTypeAt(MQRangeSpec(text.ResolveRange(MQPageRangeSpec(1)).start)),
                      MQElement::kDialogueType);
            ExpectAFreshDrawing(*window, *view);
            ASSERT_EQ(text.GetViewOrigin().y, speech.scrolled) << "the view scrolled";
        }
    }
    continueds.SetEnabled(true);
    text.SetCaretOff(false);
}

// Keys on a page with room left at its end move its lines below them, and
// the next page's lines stay: the rows between the two (the page's end,
// the gap, the next page's header) are not drawn again, as nothing there
// changed; the screen is still a fresh drawing.
TEST_F(ScriptWindowTest, AKeyDrawsNoRowsBetweenThePagesWhereNothingChanged)
{
    auto [document, window, view, script, text] = OpenTallScript();
    ASSERT_NE(view, nullptr);
    const TeMemRef record = text.GetEngineRef();
    text.GetHeaderMgr().SetHeaderVisible(true);
    const auto lastBottom = [&](std::int32_t page) {
        const MQRange range = text.ResolveRange(MQPageRangeSpec(page));
        return text.GetLineRect(false, false, MQTextPosition(range.end - 1)).origin.y
               + text.GetLineRect(false, false, MQTextPosition(range.end - 1)).size.height;
    };
    // Actions with a heading every fourth: a heading that would end the
    // page goes over with the action after it, leaving room. The first
    // action's length moves the break until there is room for two lines.
    std::int32_t room = 0;
    for (int extra = 0; extra < 12 && room < 40; ++extra) {
        Paragraphs paragraphs{{MQElement::kSceneHeadingType, "INT. HOUSE - DAY"}};
        for (int i = 0; i < 40; ++i) {
            std::string action = "Rain falls on the roof of the old house, line " + std::to_string(i) + ".";
            if (i == 0)
                for (int w = 0; w < extra * 10; ++w)
                    action += " more";
            paragraphs.emplace_back(MQElement::kActionType, action);
            if (i % 4 == 3)
                paragraphs.emplace_back(MQElement::kSceneHeadingType, "EXT. GARDEN - NIGHT " + std::to_string(i));
        }
        SetParagraphs(script, paragraphs);
        text.CountPages(true);
        room = TeAreaRectOf(record, 0).bottom - lastBottom(0);
    }
    ASSERT_GE(room, 40) << "no script leaves room at the first page's end";
    MQAutoContinuedsProcessor& continueds = script.GetAutoContinuedsProcessor();
    continueds.ProcessDocument();
    continueds.SetEnabled(false);

    MCTelaTextPP& pane = *view->GetDisplayPane();
    TeBackingImage& image = pane.GetBackingImage();
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        MQTimeHandler::ProcessTimeHandlers();
        QApplication::processEvents();
    };
    // The last action that starts on page 1 well above its end.
    const std::int32_t secondPage = text.ResolveRange(MQPageRangeSpec(1)).start;
    std::int32_t at = -1;
    for (std::int32_t s = 0; s >= 0 && s < secondPage; s = text.NextParagraphStart(s)) {
        if (text.GetElementTypeAt(MQRangeSpec(s)) == MQElement::kActionType
            && text.GetLineRect(false, false, MQTextPosition(s)).origin.y < lastBottom(0) - 150)
            at = text.NextParagraphStart(s) - 1;
    }
    ASSERT_GT(at, 0);
    text.SetCaretOff(true);
    // The key's line, the page's end and the next page's first lines in view.
    window->resize(900, 1300);
    settle();
    text.ScrollTo(0, std::max(0, lastBottom(0) - 400));
    settle();
    FreshDrawing(pane, *view);
    settle();
    struct Case {
        const char* name;
        Qt::Key key;
        bool keepsTheLine; // the line the Return was typed at is not drawn again
        bool movesTheNext; // the lines below move: the first one's rows are not drawn
    };
    // Return opens an action, Tab makes it a cue, Backspaces take it away.
    const Case cases[] = {{"Return", Qt::Key_Return, true, true},
                          {"Tab", Qt::Key_Tab, true, false},
                          {"Backspace emptying the cue", Qt::Key_Backspace, false, false},
                          {"Backspace joining", Qt::Key_Backspace, false, false}};
    text.SetSelection(MQRangeSpec(at), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settle();
        view->repaint();
        const auto pageStartText = [&] {
            const std::int32_t start = text.ResolveRange(MQPageRangeSpec(1)).start;
            return text.GetText(MQRangeSpec(start, start + 30), false, false).str();
        };
        const std::string nextText = pageStartText();
        const std::int32_t nextStart = text.ResolveRange(MQPageRangeSpec(1)).start;
        const std::int32_t nextTop = text.GetLineRect(false, false, MQTextPosition(nextStart)).origin.y;
        // From under the page's last line, wherever the key puts it (a
        // new line and the blank before it), to over the next page's
        // first line.
        const MQPoint visible = text.GetScrollValues();
        const int lastRow = lastBottom(0) - visible.y;
        const int line = text.GetLineRect(false, false, MQTextPosition(at)).size.height;
        const int top = lastRow + 2 * line + 10;
        const int bottom = nextTop - 10 - visible.y;
        const MQRect typedAt = text.GetLineRect(false, false, MQTextPosition(at));
        const QRect typedRows(0, typedAt.origin.y - visible.y, view->width(), typedAt.size.height);
        ASSERT_GT(bottom - top, 60) << "the rows between the pages are not in the view";
        ASSERT_LT(bottom, view->height());
        // What the drawing changes in the view's image, as the view is told.
        std::vector<QRect> drawn;
        image.SetDirtyHandler([&drawn, view = view](const QRect& rect) {
            drawn.push_back(rect);
            view->update(rect);
        });
        QTest::keyClick(view, c.key);
        settle();
        // The next page's lines stayed where they were: the case is what it says.
        const std::int32_t nowStart = text.ResolveRange(MQPageRangeSpec(1)).start;
        ASSERT_EQ(text.GetLineRect(false, false, MQTextPosition(nowStart)).origin.y, nextTop);
        ASSERT_EQ(pageStartText(), nextText);
        ASSERT_LE(lastBottom(0) - visible.y + 10, top);
        image.SetDirtyHandler([view = view](const QRect& rect) { view->update(rect); });
        long between = 0;
        for (const QRect& rect : drawn) {
            const QRect inBand = rect & QRect(0, top, view->width(), bottom - top);
            between += static_cast<long>(inBand.width()) * inBand.height();
        }
        EXPECT_FALSE(drawn.empty()) << "the key drew nothing";
        EXPECT_EQ(between, 0) << "rows between the pages were drawn";
        if (c.keepsTheLine) {
            for (const QRect& rect : drawn)
                EXPECT_FALSE(rect.intersects(typedRows)) << "the line the Return was typed at was drawn again";
        }
        if (c.movesTheNext) {
            // The paragraph after the new one, moved down by its pixels.
            const MQRect next = text.GetLineRect(false, false, MQTextPosition(at + 2));
            const QRect nextRows(0, next.origin.y - visible.y, view->width(), next.size.height);
            for (const QRect& rect : drawn)
                EXPECT_FALSE(rect.intersects(nextRows)) << "the line moved below the Return was drawn again";
        }
        const QImage shown = PixelsOnScreen(*window, *view);
        EXPECT_TRUE(shown == pane.GetBackingImage().Image().convertToFormat(QImage::Format_ARGB32_Premultiplied))
            << "the screen differs from the view's image";
        const QImage fresh = FreshDrawing(pane, *view);
        EXPECT_TRUE(shown == fresh) << "the screen differs from a fresh drawing of the script";
        settle();
    }
    text.SetCaretOff(false);
    continueds.SetEnabled(true);
}

// A letter and a Backspace at a line's end, in a script of one-line actions
// with a header and a footer on every page, the first page's end and the
// next page's start in view, at 100 % and zoomed: the key and the page
// marks' pass after it draw the key's line alone into the view's image (no
// page's header, footer or bottom line: none changed), and the screen
// shows a fresh drawing. The first key after the view moved may draw the
// marks; the keys counted follow one.
TEST_F(ScriptWindowTest, AKeyDrawsNoPageMarksItLeftAsTheyWereAtAnyZoom)
{
    auto [document, window, view, script, text] = OpenTallScript();
    ASSERT_NE(view, nullptr);
    MCTelaTextPP& pane = *view->GetDisplayPane();
    TeBackingImage& image = pane.GetBackingImage();
    SetParagraphs(script, RainyParagraphs());
    MQHeaderMgr& headers = text.GetHeaderMgr();
    headers.GetFooterText().InsertTextAt("HOUSE OF RAIN", MQRangeSpec(0), true, 0);
    headers.SetHeaderVisible(true);
    headers.SetFooterVisible(true);
    headers.SetHeaderOnFirstPage(true);
    headers.SetFooterOnFirstPage(true);
    text.CountPages(true);
    script.GetAutoContinuedsProcessor().SetEnabled(false);
    text.SetCaretOff(true);
    for (const int zoom : {1000, 750, 1500}) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        text.SetScale(zoom);
        LayOutTheViewAfresh(text, *view);
        // The first page's last line in the middle of the view.
        const std::int32_t next = text.ResolveRange(MQPageRangeSpec(1)).start;
        const std::int32_t at = next - 1;
        text.SetSelection(MQRangeSpec(at), 1);
        SettleTheKey();
        // (The text's ScrollTo moves the view by the amounts given, in the text's units.)
        const MQRect lastLine = text.GetLineRect(false, false, MQTextPosition(at));
        text.ScrollTo(0, lastLine.origin.y - view->height() / 2 * 1000 / zoom - text.GetViewOrigin().y);
        SettleTheKey();
        FreshDrawing(pane, *view);
        SettleTheKey();
        const QRect inView(0, 0, view->width(), view->height());
        const MQPageDecorationRects first = text.GetPageDecorationRects(0);
        const MQPageDecorationRects second = text.GetPageDecorationRects(1);
        const auto toQ = [](const MQRect& r) { return QRect(r.origin.x, r.origin.y, r.size.width, r.size.height); };
        ASSERT_TRUE(toQ(first.footer).intersects(inView)) << "the first page's footer is out of view";
        ASSERT_TRUE(toQ(second.header).intersects(inView)) << "the next page's header is out of view";
        std::vector<QRect> drawn;
        image.SetDirtyHandler([&drawn, view = view](const QRect& rect) {
            drawn.push_back(rect);
            view->update(rect);
        });
        struct Step {
            const char* name;
            Qt::Key key;
            bool counted;
        };
        const Step steps[] = {{"the first letter", Qt::Key_X, false},
                              {"a letter", Qt::Key_Y, true},
                              {"Backspace", Qt::Key_Backspace, true}};
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            drawn.clear();
            QTest::keyClick(view, step.key);
            SettleTheKey();
            // The key's line in the view, a pixel either side for the scale's rounding.
            const MQRect line = text.GetLineRect(false, false, MQTextPosition(at));
            const QRect lineRows(0, (line.origin.y - text.GetViewOrigin().y) * zoom / 1000 - 1, view->width(),
                                 line.size.height * zoom / 1000 + 3);
            long elsewhere = 0;
            for (const QRect& rect : drawn) {
                const QRect outside = rect & inView;
                const QRect within = outside & lineRows;
                elsewhere += static_cast<long>(outside.width()) * outside.height()
                             - static_cast<long>(within.width()) * within.height();
            }
            if (step.counted) {
                EXPECT_FALSE(drawn.empty()) << "the key drew nothing";
                EXPECT_EQ(elsewhere, 0) << "pixels drawn off the key's line";
            }
            ExpectAFreshDrawing(*window, *view);
        }
        image.SetDirtyHandler([view = view](const QRect& rect) { view->update(rect); });
        ASSERT_EQ(text.ResolveRange(MQPageRangeSpec(1)).start, next + 1) << "the keys moved the page break";
    }
    text.SetScale(1000);
    text.SetCaretOff(false);
}

// The wheel's scrolls, by pixels (which scroll to a place) and by a step,
// down and up, at 100 % and zoomed: the screen shows a fresh drawing after
// each, and a step moves the view's pixels and paints only the band the
// move uncovers, zoomed too (where it drew the whole view).
TEST_F(ScriptWindowTest, AWheelStepMovesThePixelsAndPaintsOnlyTheBandItUncoversAtAnyZoom)
{
    auto [document, window, view, script, text] = OpenTallScript();
    ASSERT_NE(view, nullptr);
    MCTelaTextPP& pane = *view->GetDisplayPane();
    const std::vector<std::int32_t> starts = SetParagraphs(script, RainyParagraphs());
    text.GetHeaderMgr().SetHeaderVisible(true);
    text.CountPages(true);
    script.GetAutoContinuedsProcessor().SetEnabled(false);
    text.SetCaretOff(true);
    // A wheel's pixels and a scroll by an amount are scrolls to a place;
    // a wheel's angle is a step.
    struct Wheel {
        const char* name;
        QPoint pixels;
        QPoint angle;
        std::int32_t scrollTo = 0;
    };
    const Wheel wheels[] = {
        {"32 down", QPoint(0, -32), QPoint(0, -32)},
        {"7 down", QPoint(0, -7), QPoint(0, -7)},
        {"44 up", QPoint(0, 44), QPoint(0, 44)},
        {"8 up", QPoint(0, 8), QPoint(0, 8)},
        {"a step down", QPoint(), QPoint(0, -120)},
        {"a step up", QPoint(), QPoint(0, 120)},
        {"a scroll 40 down", QPoint(), QPoint(), 40},
        {"a scroll 13 up", QPoint(), QPoint(), -13},
        {"a scroll 28 up", QPoint(), QPoint(), -28},
    };
    // Then with every third paragraph revised, its mark in the margin:
    // zoomed, the marks do not move with the pixels and the whole view is
    // drawn.
    for (const bool marked : {false, true}) {
        if (marked) {
            ShowMarksOfOneRevision(text);
            for (std::size_t i = 1; i < starts.size(); i += 3)
                text.SetRevisionAt(1, MQRangeSpec(starts[i], starts[i] + 5));
        }
        for (const int zoom : {1000, 750, 1250, 1500}) {
            text.SetScale(zoom);
            LayOutTheViewAfresh(text, *view);
            // Over the first page's end and the next page's start, with a
            // selection over both.
            const std::int32_t next = text.ResolveRange(MQPageRangeSpec(1)).start;
            text.SetSelection(MQRangeSpec(text.ParagraphRangeAt(next - 1).start + 10, next + 30), 1);
            const MQRect end = text.GetLineRect(false, false, MQTextPosition(next));
            text.ScrollTo(0, end.origin.y - view->height() / 2 * 1000 / zoom - text.GetViewOrigin().y);
            SettleTheKey();
            for (const Wheel& w : wheels) {
                SCOPED_TRACE(std::string(marked ? "marked, " : "") + "zoom " + std::to_string(zoom) + ", " + w.name);
                FreshDrawing(pane, *view);
                SettleTheKey();
                const int before = text.GetViewOrigin().y;
                const long wholeDraws = pane.GetFullDrawCount();
                PaintedPixels painted(*view);
                if (w.scrollTo != 0) {
                    text.ScrollTo(0, w.scrollTo);
                } else {
                    QWheelEvent event(QPointF(100, 100), view->mapToGlobal(QPointF(100, 100)), w.pixels, w.angle,
                                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                    QCoreApplication::sendEvent(view, &event);
                }
                SettleTheKey();
                const int moved = std::abs(text.GetViewOrigin().y - before);
                ASSERT_GT(moved, 0) << "the view did not scroll";
                // A step is a line's height, whole pixels at these zooms; a
                // scroll to a place of parts of pixels draws the whole view.
                if (w.pixels.isNull() && w.scrollTo == 0) {
                    ASSERT_EQ(moved * zoom % 1000, 0) << "a step of parts of pixels";
                }
                if (moved * zoom % 1000 == 0 && (!marked || zoom == 1000)) {
                    EXPECT_EQ(pane.GetFullDrawCount(), wholeDraws) << "the whole view drawn again";
                    const long band = static_cast<long>(view->width()) * (moved * zoom / 1000);
                    EXPECT_LE(painted.pixels, band) << "painted " << painted.pixels << " pixels for a move of " << moved;
                }
                ExpectAFreshDrawing(*window, *view);
            }
        }
    }
    text.SetScale(1000);
    text.SetCaretOff(false);
}

// Where the view shows a page's sheet: its outline's columns and rows, the
// grey beside it and whether anything inside the outline is not white.
struct SheetInView {
    int left = -1, right = -1, top = -1, bottom = -1; // the outline's pixels; -1 where out of view
    int greyLeft = 0, greyRight = 0;                  // the desk's columns either side
    int notWhiteInside = 0;
    QPoint firstNotWhite;
};

static SheetInView FindSheet(const QImage& image)
{
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    const QRgb grey = qRgb(136, 136, 136);
    const auto at = [&](int x, int y) { return image.pixel(x, y) | 0xff000000u; };
    SheetInView sheet;
    // A row a third of the way down, through the page below its top margin.
    const int row = image.height() / 3;
    for (int x = 0; x < image.width(); ++x)
        if (at(x, row) == black) {
            (sheet.left < 0 && at(std::min(x + 1, image.width() - 1), row) == white ? sheet.left : sheet.right) = x;
        }
    if (sheet.left >= 0 && sheet.right < 0 && at(0, row) == white) {
        // Only the right outline shows: the page starts left of the view.
        sheet.right = sheet.left;
        sheet.left = -1;
    }
    for (int x = 0; x < image.width() && at(x, row) == grey; ++x)
        ++sheet.greyLeft;
    for (int x = image.width() - 1; x >= 0 && at(x, row) == grey; --x)
        ++sheet.greyRight;
    const int column = ((sheet.left < 0 ? 0 : sheet.left) + (sheet.right < 0 ? image.width() : sheet.right)) / 2;
    for (int y = 0; y < image.height(); ++y)
        if (at(column, y) == black)
            (sheet.top < 0 && y + 1 < image.height() && at(column, y + 1) == white ? sheet.top : sheet.bottom) = y;
    const int x0 = sheet.left + 1, x1 = sheet.right < 0 ? image.width() : sheet.right;
    const int y0 = sheet.top + 1, y1 = sheet.bottom < 0 ? image.height() : sheet.bottom;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (at(x, y) != white && sheet.notWhiteInside++ == 0)
                sheet.firstNotWhite = QPoint(x, y);
    return sheet;
}

// A new script's page stands in the middle of its pane, the paper's size at
// the pane's zoom, when the window opens, after it is resized and after the
// zoom changes; a page wider than the pane starts at the pane's left and the
// horizontal scroll bar reaches its right. Nothing inside the outline is
// grey.
TEST_F(ScriptWindowTest, ANewScriptsPageStandsInTheMiddleOfThePaneAtThePapersSize)
{
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* window = Controller(*document).GetScriptWindow();
    // The size the program gives a new script's window, before it shows.
    window->resize(800, 1000);
    ActiveWindow(document);
    MCScriptTelaTextView* view = ScriptTextView(*window);
    ASSERT_NE(view, nullptr);
    auto* controller = dynamic_cast<MCScriptViewController*>(window->splitView()->widget(0));
    ASSERT_NE(controller, nullptr);
    QComboBox* zoom = ZoomPopUp(*controller);
    ASSERT_NE(zoom, nullptr);
    QScrollBar* across = PaneScrollBar(*controller, *zoom, Qt::Horizontal);
    ASSERT_NE(across, nullptr);
    MQSPText& text = Core(*document).GetScript().GetText();
    text.SetCaretOff(true);
    const MQRect paper = text.GetPageRectForPaper();
    ASSERT_EQ(paper.size.width, 612);
    ASSERT_EQ(paper.size.height, 792);
    const auto settle = [] {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    };
    struct Case {
        const char* name;
        int width;   // the window's
        int percent; // the zoom pop-up's
        bool fits;   // the sheet is narrower than the pane
    };
    const Case cases[] = {
        {"as it opens", 800, 100, true},
        {"made wider", 1100, 100, true},
        {"made narrower", 700, 100, true},
        {"zoomed out", 1100, 75, true},
        {"narrower than the page", 560, 100, false},
        {"zoomed in past the pane", 800, 200, false},
        {"back as it opened", 800, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->resize(c.width, window->height());
        zoom->setCurrentIndex(zoom->findText(QString::number(c.percent) + "%"));
        emit zoom->activated(zoom->currentIndex());
        settle();
        across->setSliderPosition(0);
        across->triggerAction(QAbstractSlider::SliderMove);
        settle();
        QImage shown = PixelsOnScreen(*window, *view);
        const SheetInView sheet = FindSheet(shown);
        // The zoom pop-up's steps are the text's scales.
        const double scale = text.GetScale() / 1000.0;
        const int width = static_cast<int>(std::lround(paper.size.width * scale));
        const int height = static_cast<int>(std::lround(paper.size.height * scale));
        if (c.fits) {
            EXPECT_EQ(sheet.right - sheet.left - 1, width) << "outline at " << sheet.left << " and " << sheet.right;
            EXPECT_GT(sheet.greyLeft, 0);
            EXPECT_NEAR(sheet.greyLeft, sheet.greyRight, 1) << "the pane is " << shown.width() << " wide";
            EXPECT_EQ(sheet.greyLeft, sheet.left);
            EXPECT_FALSE(across->isEnabled());
        } else {
            EXPECT_EQ(sheet.left, -1) << "the page starts at the pane's left edge";
            EXPECT_EQ(sheet.greyLeft, 0);
            ASSERT_TRUE(across->isEnabled());
            // The bar's end (in the text's units) shows the page's last
            // column at the pane's right.
            EXPECT_NEAR(across->maximum() * scale + shown.width(), width, scale);
            across->setSliderPosition(across->maximum());
            across->triggerAction(QAbstractSlider::SliderMove);
            settle();
            const QImage scrolled = PixelsOnScreen(*window, *view);
            EXPECT_EQ(scrolled.pixel(scrolled.width() - 1, scrolled.height() / 3) | 0xff000000u, qRgb(255, 255, 255));
            EXPECT_EQ(FindSheet(scrolled).left, -1);
        }
        if (height < shown.height()) {
            EXPECT_EQ(sheet.bottom - sheet.top - 1, height) << "outline at " << sheet.top << " and " << sheet.bottom;
            EXPECT_GT(sheet.top, 0) << "the page's top stands below the pane's";
        }
        EXPECT_EQ(sheet.notWhiteInside, 0) << "first at (" << sheet.firstNotWhite.x() << ", "
                                           << sheet.firstNotWhite.y() << ")";
    }
    EXPECT_FALSE(document->isDocumentEdited()) << "placing the page in the view is no edit";
    EXPECT_FALSE(Core(*document).IsModified());
    text.SetCaretOff(false);
}

// Around every sheet in view, the page ends and starts over a break with a
// header and footer, at 100 % and zoomed: a black outline on the pixels
// just outside the sheet, and white just inside it all round.
TEST_F(ScriptWindowTest, EachSheetInViewHasItsWholeOutlineAndNoGreyInsideIt)
{
    auto [document, window, view, script, text] = OpenTallScript();
    ASSERT_NE(view, nullptr);
    SetSpeechOverAPageBreakWithHeaderAndFooter(script);
    text.SetCaretOff(true);
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    for (const int scale : {1000, 1285}) {
        // The view drawn at the new scale, as the zoom menu has it drawn.
        text.SetScale(scale);
        FreshDrawing(*view->GetDisplayPane(), *view);
        for (const int top : {0, 300}) {
            SCOPED_TRACE("scale " + std::to_string(scale) + ", scrolled to " + std::to_string(top));
            // ScrollTo moves the view by an amount.
            text.ScrollTo(0, top - text.GetViewOrigin().y);
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents();
            const QImage shown = PixelsOnScreen(*window, *view);
            const auto at = [&](int x, int y) { return shown.pixel(x, y) | 0xff000000u; };
            const MQRect page = text.GetPageRect();
            const int left = static_cast<int>(std::lround(page.origin.x * scale / 1000.0)) - 1;
            const int right = static_cast<int>(std::lround((page.origin.x + page.size.width) * scale / 1000.0));
            ASSERT_GT(left, 0);
            ASSERT_LT(right, shown.width());
            int sheetRows = 0;
            int edges = 0;
            for (int y = 0; y < shown.height(); ++y) {
                if (at(left, y) != black)
                    continue;
                // A row of a sheet's side, or of its top or bottom outline.
                const bool outlineRow = at(left + 1, y) == black;
                EXPECT_EQ(at(right, y), black) << "the right outline at row " << y;
                if (outlineRow) {
                    ++edges;
                    for (int x = left; x <= right; ++x)
                        if (at(x, y) != black) {
                            ADD_FAILURE() << "the outline of row " << y << " is broken at " << x;
                            break;
                        }
                    continue;
                }
                ++sheetRows;
                EXPECT_EQ(at(left + 1, y), white) << "inside the left outline at row " << y;
                EXPECT_EQ(at(right - 1, y), white) << "inside the right outline at row " << y;
                const bool belowOutline = y > 0 && at(left + 1, y - 1) == black;
                const bool aboveOutline = y + 1 < shown.height() && at(left + 1, y + 1) == black;
                if (belowOutline || aboveOutline)
                    for (int x = left + 1; x < right; ++x)
                        if (at(x, y) != white) {
                            ADD_FAILURE() << "row " << y << " inside the outline is not white at " << x;
                            break;
                        }
            }
            EXPECT_GT(sheetRows, 100);
            EXPECT_GE(edges, top == 0 ? 1 : 2) << "a sheet's top and the next one's";
        }
    }
    text.SetScale(1000);
    text.SetCaretOff(false);
}

// Returns typed at the end of a one-page script until a second page comes
// into view below it: the key that brings the page draws its whole sheet,
// not only the key's rows, at 100 % and zoomed out.
TEST_F(ScriptWindowTest, ANewPageComingIntoViewWithAKeyIsDrawnWhole)
{
    auto [document, window, view, script, text] = OpenTallScript();
    ASSERT_NE(view, nullptr);
    MCTelaTextPP& pane = *view->GetDisplayPane();
    const auto settle = [] { shelltest::SettleLayouts(); };
    text.SetCaretOff(true);
    for (const int zoom : {1000, 500}) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        Paragraphs paragraphs;
        for (int i = 0; i < 20; ++i)
            paragraphs.emplace_back(MQElement::kActionType, "The rain falls, line " + std::to_string(i) + ".");
        SetParagraphs(script, paragraphs);
        ASSERT_EQ(text.CountPages(true), 1);
        text.SetScale(zoom);
        text.SetSelection(MQRangeSpec(text.GetTextLength()), 1);
        text.ScrollTo(0, -(1 << 20));
        settle();
        FreshDrawing(pane, *view);
        settle();
        // Each key checked: a Return, then a word in the new paragraph.
        const auto press = [&](int i, const std::function<void()>& keys) {
            view->repaint();
            const int origin = text.GetViewOrigin().y;
            keys();
            MQTimeHandler::ProcessTimeHandlers();
            settle();
            const QImage shown = PixelsOnScreen(*window, *view);
            const QImage fresh = FreshDrawing(pane, *view);
            const QRect differs = DifferingPixels(shown, fresh);
            EXPECT_TRUE(shown == fresh) << "line " << i + 1 << " (" << text.CountPages(true) << " pages, view at "
                                        << origin << " then " << text.GetViewOrigin().y
                                        << "): the screen differs from a fresh drawing in " << differs.x() << ", "
                                        << differs.y() << ", " << differs.width() << " x " << differs.height();
            return shown == fresh;
        };
        for (int i = 0; i < 80 && text.CountPages(true) == 1; ++i) {
            if (!press(i, [&] { QTest::keyClick(view, Qt::Key_Return); })
                || !press(i, [&] { QTest::keyClick(view, Qt::Key_G); })
                || !press(i, [&] { QTest::keyClicks(view, "o."); }))
                break;
        }
        ASSERT_EQ(text.CountPages(true), 2);
    }
    text.SetScale(1000);
    text.SetCaretOff(false);
}

// Keys that scroll the view, in page and normal view: the view's pixels
// move with the scroll and only what the move uncovers and the key changed
// is drawn, never the whole view again. A Backspace at the script's end
// scrolled to the bottom takes an empty paragraph (the view scrolls back
// where the text gets shorter); a Return at the end of the view's last
// whole line takes the caret below the view, which scrolls down (at a
// zoom the scroll draws the view once, after the key drew its lines).
TEST_F(ScriptWindowTest, KeysThatScrollTheViewMoveItsPixelsAndDrawOnlyWhatTheyUncover)
{
    MCMarrowquillApplication application;
    auto [document, window, view, script, text] = OpenTallScript();
    ASSERT_NE(view, nullptr);
    MCTelaTextPP& pane = *view->GetDisplayPane();
    text.SetCaretOff(true);
    const long viewPixels = static_cast<long>(view->width()) * view->height();
    // The caret at the end of the last paragraph whose line ends inside the
    // view scrolled to top.
    const auto atTheViewsBottom = [&](int top) {
        text.ScrollTo(0, top - text.GetViewOrigin().y);
        SettleTheKey();
        const MQRect visible = text.GetVisibleRect();
        std::int32_t last = 0;
        for (std::int32_t s = 0; s >= 0; s = text.NextParagraphStart(s)) {
            const std::int32_t end = text.NextParagraphStart(s) < 0 ? text.GetTextLength() : text.NextParagraphStart(s) - 1;
            const MQRect caret = text.GetCaretRect(MQTextPosition(end));
            if (caret.origin.y + caret.size.height <= visible.origin.y + visible.size.height)
                last = end;
        }
        text.SetSelection(MQRangeSpec(last), 1);
    };
    struct Case {
        const char* name;
        MQCommandID layout;
        int zoom;
        bool backspaceAtTheEnd; // else a Return at the view's bottom
        double mostOfTheView;   // the pixels painted, as a part of the view's
    };
    const Case cases[] = {
        {"Backspace at the end in page view", MQCommandIDs::kPageView, 1000, true, 0.25},
        {"Backspace at the end in normal view", MQCommandIDs::kNormalView, 1000, true, 0.25},
        {"Return at the view's bottom in page view", MQCommandIDs::kPageView, 1000, false, 0.75},
        {"Return at the view's bottom in normal view", MQCommandIDs::kNormalView, 1000, false, 0.75},
        {"Return at the view's bottom in page view zoomed", MQCommandIDs::kPageView, 1500, false, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Paragraphs paragraphs = RainyParagraphs();
        for (int i = 0; i < 3; ++i)
            paragraphs.emplace_back(MQElement::kActionType, "");
        SetParagraphs(script, paragraphs);
        text.CountPages(true);
        MCMainMenu::Instance().Action(c.layout)->trigger();
        text.SetScale(c.zoom);
        LayOutTheViewAfresh(text, *view);
        if (c.backspaceAtTheEnd) {
            text.SetSelection(MQRangeSpec(text.GetTextLength()), 1);
            text.ScrollTo(0, 1 << 20);
            SettleTheKey();
        } else {
            atTheViewsBottom(2000);
        }
        FreshDrawing(pane, *view);
        SettleTheKey();
        const int before = text.GetViewOrigin().y;
        const std::int32_t length = text.GetTextLength();
        PaintedPixels painted(*view);
        const long wholeDraws = pane.GetFullDrawCount();
        QTest::keyClick(view, c.backspaceAtTheEnd ? Qt::Key_Backspace : Qt::Key_Return);
        SettleTheKey();
        const int after = text.GetViewOrigin().y;
        ASSERT_EQ(text.GetTextLength(), length + (c.backspaceAtTheEnd ? -1 : 1));
        if (!c.backspaceAtTheEnd) {
            EXPECT_GT(after, before) << "the view did not scroll";
        }
        EXPECT_EQ(pane.GetFullDrawCount(), wholeDraws) << "the whole view drawn again";
        EXPECT_LE(painted.pixels, static_cast<long>(c.mostOfTheView * viewPixels))
            << "painted " << painted.pixels << " pixels of a view of " << viewPixels << ", scrolled from " << before
            << " to " << after;
        ExpectAFreshDrawing(*window, *view);
    }
    text.SetScale(1000);
    text.SetCaretOff(false);
}

// Page view scrolls down to the last page's bottom and the gap below it at
// every zoom and window height, the text ending anywhere on that page: the
// range stopped a third of the view below the text's last line, short of
// the page's bottom margin. Normal view keeps its range: its end leaves a
// third of the view below the last line.
TEST_F(ScriptWindowTest, PageViewScrollsDownToTheLastPagesBottomAndTheGapBelowIt)
{
    MCMarrowquillApplication application;
    auto [document, window, view, script, text] = OpenTallScript();
    ASSERT_NE(view, nullptr);
    MCTelaTextPP& pane = *view->GetDisplayPane();
    SetParagraphs(script, RainyParagraphs());
    text.CountPages(true);
    text.SetCaretOff(true);
    const QRgb black = qRgb(0, 0, 0);
    for (const int height : {700, 1000}) {
        window->resize(900, height);
        shelltest::SettleLayouts();
        for (const int zoom : {500, 750, 1000, 1500, 2000}) {
            SCOPED_TRACE("window " + std::to_string(height) + " high, zoom " + std::to_string(zoom));
            text.SetScale(zoom);
            const double scale = zoom / 1000.0;
            const int viewUnits = static_cast<int>(view->height() / scale);
            const auto bottomAtTheEnd = [&](MQCommandID layout) {
                MCMainMenu::Instance().Action(layout)->trigger();
                text.ScrollTo(0, 1 << 20);
                SettleTheKey();
                return text.GetViewOrigin().y + viewUnits;
            };
            {
                SCOPED_TRACE("page view");
                const int bottom = bottomAtTheEnd(MQCommandIDs::kPageView);
                const MQRect page = text.GetPageRect();
                const int gap = text.GetPageGap();
                const int lastBottom = page.origin.y + text.CountPages(false) * (page.size.height + gap) - gap;
                // Whole units, the view's bottom pixel row a part of one.
                EXPECT_GE(bottom + 2, lastBottom + gap) << "the last page ends at " << lastBottom;
                EXPECT_LE(text.GetViewOrigin().y, lastBottom) << "the last page is out of view";
                // The outline under the last page, in the middle of its width.
                const QImage shown = PixelsOnScreen(*window, *view);
                const int row = static_cast<int>(std::lround((lastBottom - text.GetViewOrigin().y) * scale));
                const int column = static_cast<int>(
                    std::lround((page.origin.x + page.size.width / 2 - text.GetViewOrigin().x) * scale));
                bool outlined = false;
                for (int y = std::max(row - 1, 0); y <= std::min(row + 1, shown.height() - 1); ++y)
                    outlined = outlined || (column >= 0 && column < shown.width() && (shown.pixel(column, y) | 0xff000000u) == black);
                EXPECT_TRUE(outlined) << "no outline under the last page at row " << row;
                EXPECT_TRUE(shown == FreshDrawing(pane, *view)) << "the screen differs from a fresh drawing";
            }
            {
                SCOPED_TRACE("normal view");
                const int bottom = bottomAtTheEnd(MQCommandIDs::kNormalView);
                const MQRect last = text.GetLineRect(false, false, MQTextPosition(text.GetTextLength()));
                const int below = bottom - (last.origin.y + last.size.height);
                if (text.GetScrollMaxima().y > 0) {
                    EXPECT_NEAR(below, view->height() / 3, 2);
                }
            }
        }
    }
    MCMainMenu::Instance().Action(MQCommandIDs::kPageView)->trigger();
    text.SetScale(1000);
    text.SetCaretOff(false);
}

// Splitting the window keeps the writer's place: the first pane stays where
// it reads with the caret out of view; the new one starts at the caret.
TEST_F(ScriptWindowTest, SplittingTheWindowKeepsThePlaceThePaneShows)
{
    MCMarrowquillApplication application;
    for (const MQCommandID split : {MQCommandIDs::kSplitVertically, MQCommandIDs::kSplitHorizontally}) {
        SCOPED_TRACE(split);
        auto [document, window, view, script, text] = OpenTallScript();
        ASSERT_NE(view, nullptr);
        SetParagraphs(script, RainyParagraphs());
        text.SetSelection(MQRangeSpec(0), 1);
        shelltest::SettleLayouts();
        // The third page's top in view, the caret on the first page.
        const MQRect third = text.GetCaretRect(MQTextPosition(text.ResolveRange(MQPageRangeSpec(2)).start));
        text.ScrollTo(0, third.origin.y - text.GetVisibleRect().origin.y - 100);
        view->GetDisplayPane()->ReportScrollPosition();
        shelltest::SettleLayouts();
        const std::int32_t place = view->GetDisplayPane()->GetScrollPosition().y;
        ASSERT_GT(place, 1000);

        const auto [first, second] = SplitBy(*window, split);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(first->GetDisplayPane()->GetScrollPosition().y, place);
        EXPECT_EQ(text.GetScrollValues().y, place) << "the first pane is the active one";
        const std::int32_t caret = text.GetCaretRect(MQTextPosition(0)).origin.y + place;
        const std::int32_t newPlace = second->GetDisplayPane()->GetScrollPosition().y;
        EXPECT_LE(newPlace, caret);
        EXPECT_LT(caret, newPlace + second->height());
        document->close();
        std::erase(documents, document);
    }
}

// Both panes of a split window show the one script: after each key typed
// in the first pane, and each Undo and Redo, the script holds the text
// once and each pane's screen is a fresh drawing of it.
TEST_F(ScriptWindowTest, EditsInOnePaneShowInBothPanes)
{
    MCMarrowquillApplication application;
    const std::pair<const char*, MQCommandID> splits[] = {{"side by side", MQCommandIDs::kSplitVertically},
                                                          {"one over the other", MQCommandIDs::kSplitHorizontally}};
    for (const auto& [name, split] : splits) {
        SCOPED_TRACE(name);
        auto [document, window, view, script, text] = OpenTallScript();
        SetParagraphs(script, {{MQElement::kActionType, "The rain falls."}});
        text.SetSelection(MQRangeSpec(0), 1);
        shelltest::SettleLayouts();
        const auto [first, second] = SplitBy(*window, split);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        first->setFocus();
        text.SetCaretOff(true);
        SettleTheKey();
        const auto all = [&] { return text.GetText(MQDocumentRangeSpec(), false, false).str(); };
        const auto paragraphs = [&] {
            int count = 0;
            for (std::int32_t p = 0; p >= 0; p = text.NextParagraphStart(p))
                ++count;
            return count;
        };
        const std::string original = all();
        const int originalParagraphs = paragraphs();
        const std::string typed = "Hello. How are you";
        const struct {
            const char* name;
            std::function<void()> key;
            std::string expect;
        } steps[] = {
            {"typing", [&] { QTest::keyClicks(first, QString::fromStdString(typed)); }, typed},
            {"Backspace", [&] { QTest::keyClick(first, Qt::Key_Backspace); }, typed.substr(0, typed.size() - 1)},
            {"Undo", [&] { QTest::keyClick(first, Qt::Key_Z, Qt::ControlModifier); }, typed},
            {"Redo", [&] { QTest::keySequence(first, QKeySequence(QKeySequence::Redo)); },
             typed.substr(0, typed.size() - 1)},
            {"Undo again", [&] { QTest::keyClick(first, Qt::Key_Z, Qt::ControlModifier); }, typed},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.name);
            shelltest::Drain();
            step.key();
            SettleTheKey();
            EXPECT_TRUE(Same(all(), step.expect + original));
            EXPECT_EQ(text.GetTextLength(), static_cast<std::int32_t>(step.expect.size() + original.size()));
            EXPECT_EQ(paragraphs(), originalParagraphs) << "the typing stays in the first paragraph";
            for (MCScriptTelaTextView* pane : {first, second}) {
                SCOPED_TRACE(pane == first ? "the first pane" : "the second pane");
                ExpectAFreshDrawing(*window, *pane);
            }
        }
        text.SetCaretOff(false);
        document->close();
        std::erase(documents, document);
    }
}

// Each pane of a split window keeps its own selection and draws it: the
// other pane's selection moves with the edits typed in the first, its
// screen is a fresh drawing of the script with its own selection (not the
// first pane's caret), and it draws only the rows an edit changed, not its
// whole view on every key. The second pane showed the first pane's
// selection and drew itself whole after each key.
TEST_F(ScriptWindowTest, TheOtherPaneOfASplitWindowKeepsItsSelectionAndDrawsOnlyWhatChanged)
{
    MCMarrowquillApplication application;
    auto [document, window, view, script, text] = OpenTallScript();
    SetParagraphs(script, RainyParagraphs());
    text.SetSelection(MQRangeSpec(0), 1);
    shelltest::SettleLayouts();
    const auto [first, second] = SplitBy(*window, MQCommandIDs::kSplitHorizontally);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    MCTelaTextPP& other = *second->GetDisplayPane();
    // The second pane selects "old" in the third paragraph, then the first
    // pane takes the focus back with its caret at the start.
    const std::int32_t third = text.NextParagraphStart(text.NextParagraphStart(0));
    const std::int32_t word = third + static_cast<std::int32_t>(std::string("The rain falls on the ").size());
    second->setFocus();
    SettleTheKey();
    other.SetSelection(MQRangeSpec(word, word + 3), true);
    first->setFocus();
    SettleTheKey();
    ASSERT_EQ(text.SelectionRange().start, 0);
    ASSERT_EQ(text.SelectionRange().end, 0);
    text.SetCaretOff(true);
    ExpectAFreshDrawing(*window, *second);
    const std::int32_t original = text.GetTextLength();
    const long area = static_cast<long>(second->width()) * second->height();
    const struct {
        const char* name;
        std::function<void()> key;
        // At most this part of the second pane's view is painted.
        double painted;
    } steps[] = {
        {"a letter", [&] { QTest::keyClick(first, Qt::Key_H); }, 0.1},
        {"a word", [&] { QTest::keyClicks(first, "ello "); }, 0.25},
        {"Backspace", [&] { QTest::keyClick(first, Qt::Key_Backspace); }, 0.1},
        {"Return", [&] { QTest::keyClick(first, Qt::Key_Return); }, 1.0},
        {"Backspace over the break", [&] { QTest::keyClick(first, Qt::Key_Backspace); }, 1.0},
        {"Undo", [&] { QTest::keyClick(first, Qt::Key_Z, Qt::ControlModifier); }, 1.0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        shelltest::Drain();
        const long draws = other.GetFullDrawCount();
        PaintedPixels painted(*second);
        step.key();
        SettleTheKey();
        EXPECT_EQ(other.GetFullDrawCount(), draws) << "the second pane drew its whole view";
        EXPECT_LE(painted.pixels, static_cast<long>(step.painted * area)) << "of " << area;
        const std::int32_t moved = text.GetTextLength() - original;
        EXPECT_EQ(other.GetCachedSelection(), std::make_pair(word + moved, word + moved + 3));
        EXPECT_EQ(text.GetText(MQRangeSpec(word + moved, word + moved + 3), false, false).str(), "old");
        for (MCScriptTelaTextView* pane : {first, second}) {
            SCOPED_TRACE(pane == first ? "the first pane" : "the second pane");
            ExpectAFreshDrawing(*window, *pane);
        }
    }
    // Each pane's fresh drawing shows its own selection: the second pane's
    // highlight, which the first pane's drawing has not.
    const MQRect line = text.GetLineRect(true, true, MQTextPosition(other.GetCachedSelection().first));
    const QRect band(0, line.origin.y, first->width(), line.size.height);
    const int below = first->GetDisplayPane()->GetScrollPosition().y - other.GetScrollPosition().y;
    const QImage theirs = FreshDrawing(*first->GetDisplayPane(), *first);
    const QImage mine = FreshDrawing(other, *second);
    const QRect differs = DifferingPixels(mine.copy(band.translated(0, below)), theirs.copy(band));
    EXPECT_FALSE(differs.isEmpty()) << "the second pane's line of its selection is drawn as the first pane's";
    // Back in the second pane, its selection is the text's.
    second->setFocus();
    SettleTheKey();
    EXPECT_EQ(text.SelectionRange().start, other.GetCachedSelection().first);
    EXPECT_EQ(text.SelectionRange().end, other.GetCachedSelection().second);
    text.SetCaretOff(false);
}

// The toolbar's and the View menu's view modes redraw the pane at once:
// what shows is what the new mode draws afresh (no sheets left standing in
// Normal View, none missing back in Page View), and the page placard reads
// the pages only where they show.
TEST_F(ScriptWindowTest, EachViewModeShowsItsOwnDrawingAtOnce)
{
    MCMarrowquillApplication application;
    auto [document, window, view, script, text] = OpenTallScript();
    ASSERT_NE(view, nullptr);
    MCTelaTextPP& pane = *view->GetDisplayPane();
    auto* controller = dynamic_cast<MCScriptViewController*>(window->splitView()->widget(0));
    ASSERT_NE(controller, nullptr);
    SetParagraphs(script, RainyParagraphs());
    text.SetCaretOff(true);
    // Two pages' meeting in the middle of the view.
    const MQRect second = text.GetCaretRect(MQTextPosition(text.ResolveRange(MQPageRangeSpec(1)).start));
    text.ScrollTo(0, second.origin.y - text.GetVisibleRect().origin.y - 400);
    shelltest::SettleLayouts();
    FreshDrawing(pane, *view);
    shelltest::SettleLayouts();
    const struct {
        const char* name;
        MQCommandID command;
        int mode;
        bool pages;
    } cases[] = {
        {"Normal View", MQCommandIDs::kNormalView, MQScriptDisplay::kNormalView, true},
        {"Page View", MQCommandIDs::kPageView, MQScriptDisplay::kPageView, true},
        {"Speed View", MQCommandIDs::kSpeedView, MQScriptDisplay::kSpeedView, false},
        {"Page View again", MQCommandIDs::kPageView, MQScriptDisplay::kPageView, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view->repaint();
        QAction* item = MCMainMenu::Instance().Action(c.command);
        ASSERT_NE(item, nullptr);
        item->trigger();
        shelltest::SettleLayouts();
        EXPECT_EQ(pane.GetDisplayMode(), c.mode);
        const QImage shown = PixelsOnScreen(*window, *view);
        const QImage fresh = FreshDrawing(pane, *view);
        const QRect differs = DifferingPixels(shown, fresh);
        EXPECT_TRUE(shown == fresh) << "the screen differs from a fresh drawing in " << differs.x() << ", "
                                    << differs.y() << ", " << differs.width() << " x " << differs.height();
        EXPECT_EQ(controller->GetPageButton()->text().contains(QLatin1String(" of ")), c.pages)
            << controller->GetPageButton()->text().toStdString();
    }
    text.SetCaretOff(false);
}

// The View menu's and the toolbar's view items mark the view the script
// pane shows: the text pane answered Speed View itself (on unless the
// script is secure) and left it unmarked, so in speed view none was.
TEST_F(ScriptWindowTest, TheViewItemsMarkTheViewTheScriptShows)
{
    auto [document, window, view, script, text] = OpenTallScript();
    ASSERT_NE(view, nullptr);
    const MQCommandID items[] = {MQCommandIDs::kNormalView, MQCommandIDs::kPageView, MQCommandIDs::kSpeedView};
    for (const MQCommandID chosen : {MQCommandIDs::kSpeedView, MQCommandIDs::kNormalView, MQCommandIDs::kPageView}) {
        SCOPED_TRACE(MCMainMenu::Instance().Action(chosen)->text().toStdString());
        MCMainMenu::Instance().Action(chosen)->trigger();
        shelltest::SettleLayouts();
        MCCommandValidator::Instance().ValidateNow();
        for (const MQCommandID item : items) {
            QAction* action = MCMainMenu::Instance().Action(item);
            EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
            EXPECT_EQ(action->isChecked(), item == chosen) << action->text().toStdString();
        }
    }
}

// A script scrolled to its end keeps the view pinned into the new range
// when the zoom pop-up changes the zoom: the text's scroll and the bar's
// value are one, and the view is what a fresh drawing shows (no desk below
// the last page that the view at that scroll does not have).
TEST_F(ScriptWindowTest, AZoomChangeAtTheScriptsEndKeepsTheScrollInItsRange)
{
    auto [document, window, view, script, text] = OpenTallScript();
    ASSERT_NE(view, nullptr);
    SetParagraphs(script, RainyParagraphs());
    text.CountPages(true);
    text.SetCaretOff(true);
    ASSERT_GE(text.CountPages(false), 5);
    MCTelaTextPP& pane = *view->GetDisplayPane();
    auto* controller = dynamic_cast<MCScriptViewController*>(window->splitView()->widget(0));
    ASSERT_NE(controller, nullptr);
    QComboBox* zoom = ZoomPopUp(*controller);
    ASSERT_NE(zoom, nullptr);
    QScrollBar* down = PaneScrollBar(*controller, *zoom, Qt::Vertical);
    ASSERT_NE(down, nullptr);
    const auto settle = [] { shelltest::SettleLayouts(); };
    const auto choose = [&](int percent) {
        zoom->setCurrentIndex(zoom->findText(QString::number(percent) + "%"));
        emit zoom->activated(zoom->currentIndex());
        settle();
    };
    struct Case {
        int percent;
        bool popUp; // else the text's own SetScale (the pop-up has no 50 %)
    };
    for (const Case& c : {Case{50, false}, Case{75, true}, Case{75, false}, Case{200, true}}) {
        const int percent = c.percent;
        SCOPED_TRACE("zoomed to " + std::to_string(percent) + (c.popUp ? "% with the pop-up" : "% by the text"));
        choose(100);
        text.ScrollTo(0, 1 << 20);
        settle();
        ASSERT_EQ(text.GetViewOrigin().y, text.GetScrollMaxima().y);
        ASSERT_EQ(down->value(), text.GetViewOrigin().y);
        if (c.popUp) {
            choose(percent);
        } else {
            text.SetScale(percent * 10);
            settle();
        }
        // (The pop-up's steps are the text's own scales, not tenths of a percent.)
        if (c.popUp) {
            ASSERT_NE(text.GetScale(), 1000);
        } else {
            ASSERT_EQ(text.GetScale(), percent * 10);
        }
        const int scroll = text.GetViewOrigin().y;
        const int maximum = text.GetScrollMaxima().y;
        EXPECT_LE(scroll, maximum);
        EXPECT_EQ(down->maximum(), maximum);
        EXPECT_EQ(down->value(), scroll);
        // Zoomed out, the script's end stays at the view's bottom.
        if (percent < 100) {
            EXPECT_EQ(scroll, maximum);
        }
        view->repaint();
        EXPECT_TRUE(PixelsOnScreen(*window, *view) == FreshDrawing(pane, *view))
            << "the screen differs from a fresh drawing";
    }
    choose(100);
    text.SetCaretOff(false);
}

// Every page meeting the view has its top outline, its header and its text
// drawn, at zooms below and above 100 % and scrolled to where the view's
// pixel rows and the text's units part: after a scroll, a full redraw, keys
// that move the lines below them and Backspaces that take the last page
// away and scroll the view up; and what the view shows is a fresh drawing.
TEST_F(ScriptWindowTest, EveryPageMeetingTheViewIsDrawnAtEveryZoom)
{
    auto [document, window, view, script, text] = OpenTallScript();
    ASSERT_NE(view, nullptr);
    const std::vector<std::int32_t> starts = SetParagraphs(script, RainyParagraphs());
    text.CountPages(true);
    text.SetCaretOff(true);
    MCTelaTextPP& pane = *view->GetDisplayPane();
    const auto settle = [] { shelltest::SettleLayouts(); };
    ASSERT_GE(text.CountPages(false), 5);
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    // Each page whose sheet meets the image: the outline over its top and
    // the header where they are in view, and ink in every band of its text
    // rows in view (all pages but the last are full).
    const auto checkPages = [&](const QImage& shown, const char* after) {
        SCOPED_TRACE(after);
        const double scale = text.GetScale() / 1000.0;
        // The page stands in the middle of the view's width at each zoom.
        const MQRect page = text.GetPageRect();
        const int step = page.size.height + text.GetPageGap();
        const MQPoint scrolled = text.GetViewOrigin();
        const int pages = text.CountPages(false);
        const auto column = [&](int x) { return static_cast<int>(std::lround((x - scrolled.x) * scale)); };
        const auto row = [&](int y) { return static_cast<int>(std::lround((y - scrolled.y) * scale)); };
        const int left = std::max(column(page.origin.x), 0);
        const int right = std::min(column(page.origin.x + page.size.width) - 1, shown.width() - 1);
        ASSERT_LT(left, right);
        const auto at = [&](int x, int y) { return shown.pixel(x, y) | 0xff000000u; };
        int met = 0;
        for (int p = 0; p < pages; ++p) {
            const int top = page.origin.y + p * step;
            if (row(top + page.size.height) <= 0 || row(top) >= shown.height())
                continue;
            ++met;
            if (row(top) - 1 >= 0) {
                const int y = row(top) - 1;
                const int middle = (left + right) / 2;
                EXPECT_EQ(at(middle, y), black) << "no outline over page " << p + 1 << " at row " << y;
            }
            const auto inked = [&](int from, int to) {
                for (int v = from; v < to; ++v)
                    for (int x = left + 1; x < right; ++x)
                        if (at(x, v) != white)
                            return true;
                return false;
            };
            // The header, the page number from the second page on, in the
            // top margin above the text, at the sheet's right.
            const bool wholeWidth = column(page.origin.x + page.size.width) < shown.width();
            if (p > 0 && wholeWidth && row(top + 24) >= 0 && row(top + 66) <= shown.height()) {
                EXPECT_TRUE(inked(row(top + 24), row(top + 66))) << "page " << p + 1 << " has no header";
            }
            if (p + 1 == pages)
                continue;
            // Bands of five lines inside the margins: wider than the gap a
            // Return's empty paragraph leaves.
            constexpr int kBand = 60;
            for (int y = top + 108; y + kBand <= top + page.size.height - 96; y += kBand) {
                const int from = row(y);
                const int to = row(y + kBand);
                if (from < 0 || to > shown.height())
                    continue;
                EXPECT_TRUE(inked(from, to)) << "page " << p + 1 << " has no text in rows " << from << " to " << to;
            }
        }
        EXPECT_GE(met, 1);
    };
    LayOutTheViewAfresh(text, *view);
    for (const int zoom : {500, 750, 1000, 1285, 2000}) {
        // The view drawn at the new zoom, as the zoom menu has it drawn: a
        // scroll that leaves the view where it is draws nothing.
        text.SetScale(zoom);
        FreshDrawing(pane, *view);
        for (const int top : {0, 600, 1700}) {
            SCOPED_TRACE("zoom " + std::to_string(zoom) + ", scrolled to " + std::to_string(top));
            // The caret in a paragraph near the view's top, before the
            // scroll, which then keeps it in view: a Return there moves the
            // lines below it, a Backspace takes them back.
            std::size_t n = 0;
            const auto lineTop = [&](std::size_t i) {
                return text.GetLineRect(false, false, MQTextPosition(starts[i])).origin.y;
            };
            while (n + 1 < starts.size() && lineTop(n) < top + 120)
                ++n;
            const std::int32_t at = text.NextParagraphStart(starts[n]) - 1;
            text.SetSelection(MQRangeSpec(at), 1);
            settle();
            // (The text's ScrollTo moves the view by the amounts given.)
            text.ScrollTo(0, top - text.GetViewOrigin().y);
            settle();
            ASSERT_EQ(text.GetViewOrigin().y, top);
            view->repaint();
            checkPages(PixelsOnScreen(*window, *view), "the scroll");
            checkPages(FreshDrawing(pane, *view), "a full redraw");
            for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Backspace}) {
                SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "Backspace");
                QTest::keyClick(view, key);
                MQTimeHandler::ProcessTimeHandlers();
                settle();
                const QImage shown = PixelsOnScreen(*window, *view);
                checkPages(shown, "the key");
                EXPECT_TRUE(shown == FreshDrawing(pane, *view)) << "the screen differs from a fresh drawing";
            }
            ASSERT_EQ(text.NextParagraphStart(starts[n]) - 1, at) << "the Backspace took the Return back";
        }
    }
    // A Backspace taking the last page away, scrolled to the bottom: the
    // view scrolls up within the key's drawing.
    for (const int zoom : {750, 1500}) {
        SCOPED_TRACE("the last page taken away at zoom " + std::to_string(zoom));
        text.SetScale(zoom);
        // The last page keeps its first line alone.
        const std::int32_t count = text.CountPages(true);
        const std::int32_t lastStart = text.ResolveRange(MQPageRangeSpec(count - 1)).start;
        text.DeleteRange(MQRangeSpec(text.NextParagraphStart(lastStart) - 1, text.GetTextLength()));
        ASSERT_EQ(text.CountPages(true), count);
        text.SetSelection(MQRangeSpec(text.GetTextLength()), 1);
        text.ScrollTo(0, 1 << 20);
        settle();
        FreshDrawing(pane, *view);
        const int before = text.GetViewOrigin().y;
        for (int i = 0; i < 80 && text.CountPages(true) == count; ++i)
            QTest::keyClick(view, Qt::Key_Backspace);
        MQTimeHandler::ProcessTimeHandlers();
        settle();
        ASSERT_EQ(text.CountPages(true), count - 1);
        ASSERT_LT(text.GetViewOrigin().y, before) << "the view did not scroll";
        const QImage shown = PixelsOnScreen(*window, *view);
        checkPages(shown, "the Backspace");
        EXPECT_TRUE(shown == FreshDrawing(pane, *view)) << "the screen differs from a fresh drawing";
    }
    text.SetScale(1000);
    text.SetCaretOff(false);
}


// The marks a key changes after it is drawn, at every zoom: a speech over
// a page break gains and loses its "(MORE)" and "(CONT'D)", its cue's
// "(CONT'D)" line takes the cue's new text, and a page the key adds or
// takes away brings or takes its header's page number; paragraphs pasted
// (drawn by a redraw after the engine's block insertion) add a page and the
// undo takes it away. After every key the screen is a fresh drawing of the
// script.
TEST_F(ScriptWindowTest, MarksAKeyChangesShowAFreshDrawingAtEveryZoom)
{
    auto [document, window, view, script, text] = OpenTallScript();
    ASSERT_NE(view, nullptr);
    MQAutoContinuedsProcessor& continueds = script.GetAutoContinuedsProcessor();
    MCTelaTextPP& pane = *view->GetDisplayPane();
    const auto settle = [] {
        shelltest::SettleLayouts();
        MQTimeHandler::ProcessTimeHandlers();
        QApplication::processEvents();
    };
    const auto pageOf = [&](std::int32_t at) { return text.GetPageIndexAt(MQTextPosition(at), false); };
    const auto firstOfPage = [&](std::int32_t page) { return text.ResolveRange(MQPageRangeSpec(page)).start; };
    const auto cueNow = [&] { return FirstCue(text); };
    // The view's top at y (in the text's units) less half the view.
    const auto scrollAround = [&](std::int32_t y) {
        const std::int32_t half = view->height() * 500 / text.GetScale();
        text.ScrollTo(0, std::max(y - half, 0) - text.GetViewOrigin().y);
        settle();
        FreshDrawing(pane, *view);
    };
    int failed = 0;
    std::set<std::string> failedCases;
    std::string now;
    const auto check = [&](const std::string& step) {
        SCOPED_TRACE(step);
        settle();
        const QImage shown = PixelsOnScreen(*window, *view);
        const QImage fresh = FreshDrawing(pane, *view);
        const QRect differs = DifferingPixels(shown, fresh);
        EXPECT_TRUE(shown == fresh) << "the screen differs from a fresh drawing of the script in " << differs.x()
                                    << ", " << differs.y() << ", " << differs.width() << " x " << differs.height();
        if (shown != fresh && failedCases.insert(now).second)
            ++failed;
        settle();
        return shown == fresh;
    };
    const auto key = [&](std::int32_t at, Qt::Key k) {
        text.SetSelection(MQRangeSpec(at), 1);
        settle();
        view->repaint();
        QTest::keyClick(view, k);
    };
    // Four actions copied, each with the Return before it, and pasted
    // (Ctrl+V) at the script's end or at its last page's start, the view
    // around where the page more comes, until it comes; then Ctrl+Z.
    const auto pasteUntilAPageMore = [&](bool atLastPageStart) {
        const std::int32_t pages = text.CountPages(true);
        const MQRect page = text.GetPageRect();
        std::int32_t fifth = 0;
        for (int i = 0; i < 5; ++i)
            fifth = text.NextParagraphStart(fifth);
        text.SetSelection(MQRangeSpec(text.NextParagraphStart(0) - 1, fifth - 1), 1);
        // The menus as the mouse's selection leaves them: Copy on.
        MCCommandValidator::Instance().ValidateNow();
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        settle();
        scrollAround(page.origin.y + pages * (page.size.height + text.GetPageGap()));
        const std::int32_t at = atLastPageStart ? firstOfPage(pages - 1) : text.GetTextLength();
        for (int i = 0; i < 20 && text.CountPages(true) == pages; ++i) {
            text.SetSelection(MQRangeSpec(atLastPageStart ? at : text.GetTextLength()), 1);
            settle();
            view->repaint();
            QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
            if (!check("paste " + std::to_string(i + 1)))
                return;
        }
        ASSERT_EQ(text.CountPages(true), pages + 1);
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        check("the paste undone");
        EXPECT_EQ(text.CountPages(true), pages);
    };
    std::int32_t actionEnd = 0;
    std::vector<KeysCase> cases = SpeechLeavingThePageAndComingBack(text, actionEnd, key, check);
    cases.insert(cases.end(), {
        CueLetterAndBackspace(text, key, check),
        {"Lines typed at the script's end until it takes a page more",
         [&] {
             const std::int32_t pages = text.CountPages(true);
             const MQRect page = text.GetPageRect();
             scrollAround(page.origin.y + pages * (page.size.height + text.GetPageGap()));
             text.SetSelection(MQRangeSpec(text.GetTextLength()), 1);
             for (int i = 0; i < 80 && text.CountPages(true) == pages; ++i) {
                 QTest::keyClick(view, Qt::Key_Return);
                 QTest::keyClicks(view, "Go.");
                 if (!check("line " + std::to_string(i + 1)))
                     return;
             }
             EXPECT_EQ(text.CountPages(true), pages + 1);
         }},
        {"Text put in at the script's end until it takes a page more",
         [&] {
             const std::int32_t pages = text.CountPages(true);
             const MQRect page = text.GetPageRect();
             scrollAround(page.origin.y + pages * (page.size.height + text.GetPageGap()));
             text.SetSelection(MQRangeSpec(text.GetTextLength()), 1);
             for (int i = 0; i < 80 && text.CountPages(true) == pages; ++i) {
                 text.TypeText(MQString("\rGo on."));
                 if (!check("text " + std::to_string(i + 1)))
                     return;
             }
             EXPECT_EQ(text.CountPages(true), pages + 1);
         }},
        {"Backspaces at the script's end until its last page goes",
         [&] {
             const std::int32_t pages = text.CountPages(true);
             text.SetSelection(MQRangeSpec(text.GetTextLength()), 1);
             for (int i = 0; i < 200 && text.CountPages(true) == pages; ++i) {
                 QTest::keyClick(view, Qt::Key_Backspace);
                 if (text.CountPages(true) != pages || i % 4 == 3) {
                     if (!check("Backspace " + std::to_string(i + 1)))
                         return;
                 }
             }
             EXPECT_EQ(text.CountPages(true), pages - 1);
         }},
        {"Paragraphs pasted at the script's end until it takes a page more, and that paste undone",
         [&] { pasteUntilAPageMore(false); }},
        {"Paragraphs pasted at the last page's start until the script takes a page more, and that paste undone",
         [&] { pasteUntilAPageMore(true); }},
    });
    text.SetCaretOff(true);
    for (const int zoom : {500, 750, 1000, 1500, 2000}) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        text.SetScale(1000);
        // The header and footer are set once: the footer's text adds up.
        const std::vector<std::int32_t> starts = zoom == 500 ? SetSpeechOverAPageBreakWithHeaderAndFooter(script)
                                                             : SetSpeechOverAPageBreak(script);
        continueds.SetEnabled(true);
        continueds.ProcessDocument();
        continueds.SetEnabled(false);
        actionEnd = starts[10] - 1;
        ASSERT_EQ(pageOf(cueNow()), 0);
        ASSERT_EQ(pageOf(starts.back() - 2), 1) << "the speech ends on page 2";
        text.SetScale(zoom);
        // The first edit after the script is set lays the view out afresh.
        key(actionEnd, Qt::Key_Return);
        QTest::keyClick(view, Qt::Key_Backspace);
        settle();
        for (const KeysCase& c : cases) {
            now = std::to_string(zoom) + " " + c.name;
            SCOPED_TRACE(c.name);
            // Page 1's end and page 2's start in the middle of the view.
            if (&c < &cases[3])
                scrollAround(text.GetLineRect(false, false, MQTextPosition(firstOfPage(1))).origin.y);
            c.run();
        }
    }
    EXPECT_EQ(failed, 0) << "cases that failed";
    text.SetScale(1000);
    text.SetCaretOff(false);
    continueds.SetEnabled(true);
}

// The marks a key changes over a page break at zooms below 100 %, in views
// shorter than a page, about a page high and tall enough for two pages:
// the break in the view's middle, or, in a view scrolled to the top, the
// second page's break low in it below the whole first page; and at 100 %
// with the speaker highlighted, where a letter added to the cue takes the
// highlight off the marks. After every key the screen is a fresh drawing
// of the script.
TEST_F(ScriptWindowTest, MarksAKeyChangesShowAFreshDrawingInViewsOfEveryHeight)
{
    auto [document, window, view, script, text] = OpenTallScript();
    ASSERT_NE(view, nullptr);
    MQAutoContinuedsProcessor& continueds = script.GetAutoContinuedsProcessor();
    MCTelaTextPP& pane = *view->GetDisplayPane();
    const auto settle = [] { SettleTheKey(); };
    const auto pageOf = [&](std::int32_t at) { return text.GetPageIndexAt(MQTextPosition(at), false); };
    std::string now;
    std::set<std::string> failedCases;
    const auto check = [&](const std::string& step) {
        SCOPED_TRACE(step);
        const bool fresh = ExpectAFreshDrawing(*window, *view);
        if (!fresh)
            failedCases.insert(now);
        return fresh;
    };
    const auto key = [&](std::int32_t at, Qt::Key k) {
        text.SetSelection(MQRangeSpec(at), 1);
        settle();
        view->repaint();
        QTest::keyClick(view, k);
    };
    struct Case {
        int windowHeight;
        int zoom;
        std::int32_t breakPage; // the page whose end the speech runs over
        bool atTop;             // the view at the script's top, else the break in its middle
        bool highlighted;       // the speaker's marks highlighted
    };
    const Case table[] = {
        {480, 500, 0, false, false}, {480, 750, 0, false, false}, {480, 750, 1, false, false},
        {700, 500, 0, false, false}, {700, 750, 0, false, false}, {700, 500, 1, true, false},
        {1000, 500, 1, true, false}, {1000, 750, 1, false, false}, {700, 1000, 0, false, true},
    };
    std::int32_t actionEnd = 0;
    text.SetCaretOff(true);
    for (const Case& c : table) {
        now = "window " + std::to_string(c.windowHeight) + ", zoom " + std::to_string(c.zoom) + ", page "
              + std::to_string(c.breakPage + 1) + (c.atTop ? ", at the top" : "")
              + (c.highlighted ? ", highlighted" : "");
        SCOPED_TRACE(now);
        window->resize(900, c.windowHeight);
        text.SetScale(1000);
        // As few actions as take the speech's cue to the page and its end
        // over the page's break.
        std::vector<std::int32_t> starts;
        for (int actions = 12; actions < 80; ++actions) {
            starts = SetSpeechOverAPageBreak(script, actions);
            continueds.SetEnabled(true);
            continueds.ProcessDocument();
            continueds.SetEnabled(false);
            if (pageOf(FirstCue(text)) >= c.breakPage && pageOf(starts.back() - 2) > c.breakPage)
                break;
        }
        ASSERT_EQ(pageOf(FirstCue(text)), c.breakPage);
        ASSERT_EQ(pageOf(starts.back() - 2), c.breakPage + 1) << "the speech ends on the next page";
        text.GetTextData().GetCharacterHighlights() = {
            MQCharacterHighlight{"JOHN", c.highlighted, MQColor(65535, 65535, 0)}};
        actionEnd = starts[starts.size() - 4] - 1;
        text.SetScale(c.zoom);
        settle();
        // The first edit after the script is set lays the view out afresh.
        key(actionEnd, Qt::Key_Return);
        QTest::keyClick(view, Qt::Key_Backspace);
        settle();
        const std::int32_t height = view->height() * 1000 / c.zoom;
        if (!c.atTop) {
            ASSERT_LT(height, 2 * text.GetPageRect().size.height);
        } else {
            ASSERT_GT(height, text.GetPageRect().size.height + text.GetPageGap() + 200)
                << "the view shows the whole first page and the second's end";
        }
        std::vector<KeysCase> cases = SpeechLeavingThePageAndComingBack(text, actionEnd, key, check, c.breakPage);
        cases.push_back(CueLetterAndBackspace(text, key, check, c.breakPage));
        for (const KeysCase& k : cases) {
            SCOPED_TRACE(k.name);
            const std::int32_t next = text.ResolveRange(MQPageRangeSpec(c.breakPage + 1)).start;
            const std::int32_t y = c.atTop ? 0 : text.GetLineRect(false, false, MQTextPosition(next)).origin.y - height / 2;
            text.ScrollTo(0, std::max(y, 0) - text.GetViewOrigin().y);
            settle();
            FreshDrawing(pane, *view);
            k.run();
        }
    }
    EXPECT_TRUE(failedCases.empty()) << failedCases.size() << " cases failed, the first: " << *failedCases.begin();
    text.GetTextData().GetCharacterHighlights().clear();
    window->resize(900, 1000);
    text.SetScale(1000);
    text.SetCaretOff(false);
    continueds.SetEnabled(true);
}

// At 100 %, a wheel step moves the pixels and draws only the band it
// uncovers, and the pages' keys stay where the view last told them: the
// marks an edit changes after the step show as a fresh drawing shows
// them. A view shorter than a page starts with the next page's top just
// below it (or with the first page's last lines just above it), a step
// brings it in, a Return before the speech (keyed, or put in at the caret
// without a scroll to it) takes its cue to the next page (its "(MORE)"
// and "(CONT'D)" go), and the step back and the Return taken away bring
// them back.
TEST_F(ScriptWindowTest, MarksAnEditChangesAfterAWheelStepShowAFreshDrawing)
{
    auto [document, window, view, script, text] = OpenTallScript();
    ASSERT_NE(view, nullptr);
    window->resize(900, 600);
    shelltest::SettleLayouts();
    MCTelaTextPP& pane = *view->GetDisplayPane();
    MQAutoContinuedsProcessor& continueds = script.GetAutoContinuedsProcessor();
    text.SetScale(1000);
    const std::vector<std::int32_t> starts = SetSpeechOverAPageBreakWithHeaderAndFooter(script);
    continueds.SetEnabled(true);
    continueds.ProcessDocument();
    continueds.SetEnabled(false);
    text.SetCaretOff(true);
    LayOutTheViewAfresh(text, *view);
    const MQRect page = text.GetPageRect();
    ASSERT_LT(view->height(), page.size.height);
    const auto pageOfCue = [&] { return text.GetPageIndexAt(MQTextPosition(FirstCue(text)), false); };
    // Returns before the speech until one more takes its cue to the next page.
    const std::int32_t at = starts[10] - 1;
    for (int returns = 0; returns < 40 && pageOfCue() == 0; ++returns) {
        text.SetSelection(MQRangeSpec(at), 1);
        QTest::keyClick(view, Qt::Key_Return);
    }
    ASSERT_EQ(pageOfCue(), 1);
    QTest::keyClick(view, Qt::Key_Backspace);
    ASSERT_EQ(pageOfCue(), 0);
    const auto wheel = [&](int angle) {
        QWheelEvent event(QPointF(100, 100), view->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, angle),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view, &event);
        SettleTheKey();
    };
    const std::int32_t nextTop = page.origin.y + page.size.height + text.GetPageGap();
    const std::int32_t cueTop = text.GetLineRect(false, false, MQTextPosition(FirstCue(text))).origin.y;
    // The view's top, and the wheel's angle.
    struct Place {
        std::string name;
        std::int32_t top;
        int angle;
    };
    std::vector<Place> places;
    for (const std::int32_t by : {2, 12, 24, 36, 48})
        places.push_back({"the next page's top comes in from below by " + std::to_string(by),
                          nextTop - view->height() + by, -120});
    for (const std::int32_t by : {0, 12, 24, 36, 48})
        places.push_back({"the first page's last lines come in from above, the cue less " + std::to_string(by),
                          cueTop + by, 120});
    struct Edit {
        const char* name;
        std::function<void()> put;
        std::function<void()> takeAway;
        bool fromAbove; // also where the caret lies above the view (a key would scroll to it)
    };
    const Edit edits[] = {
        {"keyed",
         [&] {
             text.SetSelection(MQRangeSpec(at), 1);
             SettleTheKey();
             QTest::keyClick(view, Qt::Key_Return);
         },
         [&] {
             text.SetSelection(MQRangeSpec(at + 1), 1);
             SettleTheKey();
             QTest::keyClick(view, Qt::Key_Backspace);
         },
         false},
        {"put in at the caret",
         [&] {
             text.SetSelection(MQRangeSpec(at), 0);
             text.InsertTextAt(MQString("\r"), MQRangeSpec(at), true, 1);
             SettleTheKey();
         },
         [&] {
             text.DeleteRange(MQRangeSpec(at, at + 1));
             SettleTheKey();
         },
         true},
    };
    for (const Edit& edit : edits) {
        for (const Place& p : places) {
            if (p.angle > 0 && !edit.fromAbove)
                continue;
            SCOPED_TRACE(std::string(edit.name) + ", " + p.name);
            text.ScrollTo(0, p.top - text.GetViewOrigin().y);
            SettleTheKey();
            FreshDrawing(pane, *view);
            SettleTheKey();
            const std::int32_t before = text.GetViewOrigin().y;
            wheel(p.angle);
            const std::int32_t stepped = text.GetViewOrigin().y;
            ASSERT_NE(stepped, before) << "the view did not scroll";
            edit.put();
            ASSERT_EQ(pageOfCue(), 1);
            EXPECT_EQ(text.GetViewOrigin().y, stepped) << "the edit scrolled the view";
            {
                SCOPED_TRACE("the Return");
                ExpectAFreshDrawing(*window, *view);
            }
            wheel(-p.angle);
            edit.takeAway();
            ASSERT_EQ(pageOfCue(), 0);
            SCOPED_TRACE("the Return taken away after the step back");
            ExpectAFreshDrawing(*window, *view);
        }
    }
    text.SetCaretOff(false);
    continueds.SetEnabled(true);
}

// A page's first line shows its glyphs whole at every zoom: its ink rows,
// counted from the line's bottom, are those of the line below it (the same
// words), so the top margin's fill stops where the text starts. A page's
// last line keeps its descenders: its ink rows, counted from its top, are
// those of the line above it, so the bottom margin's fill starts where the
// text ends.
TEST_F(ScriptWindowTest, APagesFirstAndLastLinesKeepTheirGlyphsWholeAtEveryZoom)
{
    auto [document, window, view, script, text] = OpenTallScript();
    ASSERT_NE(view, nullptr);
    SetParagraphs(script, RainyParagraphs());
    text.CountPages(true);
    text.SetCaretOff(true);
    MCTelaTextPP& pane = *view->GetDisplayPane();
    const auto settle = [] { shelltest::SettleLayouts(); };
    // The first and last rows from `from` to before `to` with ink between
    // the columns left and right; -1 where none.
    const auto inkedRows = [](const QImage& shown, int left, int right, int from, int to) {
        int first = -1;
        int last = -1;
        for (int y = std::max(from, 0); y < std::min(to, shown.height()); ++y)
            for (int x = left; x < right; ++x)
                if ((shown.pixel(x, y) | 0xff000000u) != qRgb(255, 255, 255)) {
                    if (first < 0)
                        first = y;
                    last = y;
                    break;
                }
        return std::pair<int, int>(first, last);
    };
    // The view scrolled to top (in the text's units) at zoom, drawn afresh.
    struct Drawn {
        QImage shown;
        double scale;
        MQPoint scrolled;
        MQRect page;
    };
    const auto drawnAt = [&](int zoom, int top) {
        text.ScrollTo(0, top - text.GetViewOrigin().y);
        settle();
        return Drawn{FreshDrawing(pane, *view), zoom / 1000.0, text.GetViewOrigin(), text.GetPageRect()};
    };
    LayOutTheViewAfresh(text, *view);
    for (const int zoom : {500, 750, 1000, 1500, 2000}) {
        text.SetScale(zoom);
        for (const int top : {0, 700, 1500}) {
            SCOPED_TRACE("zoom " + std::to_string(zoom) + ", scrolled to " + std::to_string(top));
            const Drawn drawn = drawnAt(zoom, top);
            const QImage& shown = drawn.shown;
            const double scale = drawn.scale;
            const MQPoint scrolled = drawn.scrolled;
            const MQRect page = drawn.page;
            // The text's left half: the header's page number is at the right.
            const int left = std::max(static_cast<int>(std::lround((page.origin.x - scrolled.x) * scale)) + 2, 0);
            const int right = std::min(static_cast<int>(std::lround((page.origin.x + page.size.width / 2 - scrolled.x) * scale)),
                                       shown.width());
            // The rows from the line's bottom up to its first and after its
            // last inked row; rows from `from` to the line's bottom looked at.
            const auto inkFromBottom = [&](std::int32_t at, double from) {
                const MQRect line = text.GetLineRect(false, false, MQTextPosition(at));
                const double bottom = (line.origin.y + line.size.height - scrolled.y) * scale;
                const auto [first, last] = inkedRows(shown, left, right, static_cast<int>(std::floor(from)),
                                                     static_cast<int>(std::ceil(bottom)));
                return std::pair<double, double>(bottom - first, bottom - last);
            };
            int pagesSeen = 0;
            for (std::int32_t p = 0; p + 1 < text.CountPages(false); ++p) {
                const std::int32_t start = text.ResolveRange(MQPageRangeSpec(p)).start;
                const std::int32_t second = text.NextParagraphStart(start);
                const MQRect firstLine = text.GetLineRect(false, false, MQTextPosition(start));
                const MQRect secondLine = text.GetLineRect(false, false, MQTextPosition(second));
                const double firstTop = (firstLine.origin.y - scrolled.y) * scale;
                const double secondBottom = (secondLine.origin.y + secondLine.size.height - scrolled.y) * scale;
                if (firstTop < 4 || secondBottom > shown.height())
                    continue;
                ++pagesSeen;
                SCOPED_TRACE("page " + std::to_string(p + 1));
                const double firstBottom = (firstLine.origin.y + firstLine.size.height - scrolled.y) * scale;
                EXPECT_EQ(inkFromBottom(start, firstTop - 2), inkFromBottom(second, firstBottom + 1))
                    << "the first line's ink (rows above and below its bottom) is not the second's";
            }
            EXPECT_GE(pagesSeen, 1);
        }
    }
    // Actions of many lines each, every line with descenders (g, j, p, q,
    // y) and capitals; the bottom margin is where a page's last line ends.
    Paragraphs actions;
    for (int i = 0; i < 12; ++i) {
        std::string words;
        for (int j = 0; j < 40; ++j)
            words += "Gray fog jumps up the quay. ";
        actions.emplace_back(MQElement::kActionType, words);
    }
    text.GetMultiPageData().SetBottomMargin(76);
    SetParagraphs(script, actions);
    text.CountPages(true);
    LayOutTheViewAfresh(text, *view);
    for (const int zoom : {500, 750, 1000, 1285, 1500, 2000}) {
        text.SetScale(zoom);
        for (const int top : {500, 1300}) {
            SCOPED_TRACE("the last line at zoom " + std::to_string(zoom) + ", scrolled to " + std::to_string(top));
            const Drawn d = drawnAt(zoom, top);
            // The sheet's columns inside its outline.
            const int left = std::max(static_cast<int>(std::lround((d.page.origin.x - d.scrolled.x) * d.scale)) + 2, 0);
            const int right = std::min(
                static_cast<int>(std::lround((d.page.origin.x + d.page.size.width - d.scrolled.x) * d.scale)) - 2,
                d.shown.width());
            // The rows from the line's first inked row to its last (its
            // capitals' tops to its descenders' feet), looking from its top
            // to `to`.
            const auto inkFromTop = [&](const MQRect& line, double to) {
                const double lineTop = (line.origin.y - d.scrolled.y) * d.scale;
                const auto [first, last] = inkedRows(d.shown, left, right, static_cast<int>(std::lround(lineTop)),
                                                     static_cast<int>(std::lround(to)));
                return last - first;
            };
            int pagesSeen = 0;
            for (std::int32_t p = 0; p + 1 < text.CountPages(false); ++p) {
                const std::int32_t end = text.ResolveRange(MQPageRangeSpec(p)).end - 1;
                const MQRect lastLine = text.GetLineRect(false, false, MQTextPosition(end));
                std::int32_t above = end;
                while (above > 0 && text.GetLineRect(false, false, MQTextPosition(above)).origin.y == lastLine.origin.y)
                    --above;
                const MQRect aboveLine = text.GetLineRect(false, false, MQTextPosition(above));
                const double aboveTop = (aboveLine.origin.y - d.scrolled.y) * d.scale;
                const double lastTop = (lastLine.origin.y - d.scrolled.y) * d.scale;
                const double lastBottom = (lastLine.origin.y + lastLine.size.height - d.scrolled.y) * d.scale;
                if (aboveTop < 0 || lastBottom + 4 > d.shown.height())
                    continue;
                ++pagesSeen;
                SCOPED_TRACE("page " + std::to_string(p + 1) + ", its text's bottom at "
                             + std::to_string(lastLine.origin.y + lastLine.size.height - d.page.origin.y
                                              - p * (d.page.size.height + text.GetPageGap()))
                             + " of " + std::to_string(d.page.size.height - text.GetBottomMargin()));
                EXPECT_EQ(inkFromTop(lastLine, lastBottom + 2), inkFromTop(aboveLine, lastTop))
                    << "the last line's ink is not as tall as the line above's";
            }
            EXPECT_GE(pagesSeen, 1);
        }
    }
    text.SetScale(1000);
    text.SetCaretOff(false);
}


// File > Open Recent in a script window lists the scripts saved or opened
// lately, most recent first, and opens the one chosen; a file gone since
// the menu showed is told as any open failure, and is not listed again.
TEST_F(ScriptWindowTest, OpenRecentListsTheScriptsSavedLatelyAndOpensTheOneChosen)
{
    MCDocumentController& controller = MCDocumentController::sharedDocumentController();
    controller.clearRecentDocuments();
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    const QString pilot = SaveAsInHome(*document, "pilot.mqx");
    auto other = Open(templateBytes, MQDocumentTypes::kMQXT);
    const QString second = SaveAsInHome(*other, "second.mqx");
    MCScriptWindow* window = ActiveWindow(document);
    MCRecentOpenedMgr manager;

    QMenu* file = nullptr;
    for (QAction* menu : window->menuBar()->actions())
        if (MCGetTag(menu) == MCMenuTags::kFileMenu)
            file = menu->menu();
    ASSERT_NE(file, nullptr);
    QMenu* recent = nullptr;
    QStringList items;
    for (QAction* item : file->actions()) {
        items << item->text().remove('&');
        if (MCGetTag(item) == MCRecentOpenedMgr::kOpenRecentCommand)
            recent = item->menu();
    }
    ASSERT_NE(recent, nullptr) << items.join(", ").toStdString();
    EXPECT_EQ(items.indexOf("Open Recent"), items.indexOf("Open\u2026") + 1);
    MCCommandValidator::Instance().ValidateNow();
    EXPECT_TRUE(recent->menuAction()->isEnabled());
    const auto shown = [recent] {
        emit recent->aboutToShow();
        QStringList titles;
        for (const QAction* item : recent->actions())
            titles << (item->isSeparator() ? QStringLiteral("-") : item->text());
        return titles;
    };
    ASSERT_EQ(shown(), (QStringList{"second.mqx", "pilot.mqx", "-", "Clear Menu"}));

    QStringList alerts;
    MCModalStack::SetAnswerHook([&](QDialog& dialog) {
        QStringList texts;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            texts << label->text();
        alerts << texts.join(' ');
        dialog.reject();
    });
    document->close();
    recent->actions()[1]->trigger();
    shelltest::Drain();
    MCNSDocument* reopened = controller.documentForURL(QUrl::fromLocalFile(pilot));
    EXPECT_NE(reopened, nullptr) << "choosing pilot.mqx opened nothing";
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join("; ").toStdString();

    ASSERT_TRUE(QFile::remove(second));
    recent->actions()[0]->trigger();
    shelltest::Drain();
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_EQ(shown(), (QStringList{"pilot.mqx", "-", "Clear Menu"}));
    MCModalStack::SetAnswerHook({});
    controller.closeAllDocuments();
    controller.clearRecentDocuments();
}

// Print to File offers the PDF beside the script, named after it; an
// untitled script's goes where the panels start.
TEST_F(ScriptWindowTest, PrintToFileOffersThePDFInTheScriptsFolder)
{
    std::filesystem::create_directories(Home().Path() / "Scripts");
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    WindowWithTheScene(document);
    const auto offeredFile = [] {
        QString offered;
        MCModalStack::SetAnswerHook([&offered](QDialog& dialog) {
            if (auto* print = qobject_cast<QPrintDialog*>(&dialog))
                offered = print->printer()->outputFileName();
            dialog.done(QDialog::Rejected);
        });
        MCPerformCommandWithID(MQCommandIDs::kPrint);
        MCModalStack::SetAnswerHook({});
        return offered;
    };
    const QString untitled = offeredFile();
    EXPECT_EQ(QFileInfo(untitled).absolutePath(), MCDocumentController::sharedDocumentController().panelFolder());
    EXPECT_TRUE(untitled.endsWith(".pdf")) << untitled.toStdString();

    auto saved = Open(templateBytes, MQDocumentTypes::kMQXT);
    WindowWithTheScene(saved);
    SaveAsInHome(*saved, "Scripts/pilot.mqx");
    EXPECT_EQ(offeredFile().toStdString(), (Home().Path() / "Scripts" / "pilot.pdf").string());
}

// A window left behind while Control is down, by Ctrl+N or another window
// chosen, goes back to its Tab and Return hint: the keys held are the front
// window's.
TEST_F(ScriptWindowTest, AWindowLeftBehindWithControlDownShowsItsHintAgain)
{
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* window = WindowWithTheScene(document);
    const QString hint = QString::fromStdString(
        BuildKeyHint(Core(*document).GetScript().GetText(), MQSmartTypeHintState()));
    const QString shortcuts = QString::fromStdString(" " + BuildStatusAreaCaption(Core(*document).GetScript()));
    // Control goes down through the platform, as the timer reads it.
    QTest::keyPress(window->windowHandle(), Qt::Key_Control, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->statusBar()->text() == shortcuts; }, 500));

    auto other = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* front = ActiveWindow(other);
    EXPECT_FALSE(window->isActiveWindow());
    EXPECT_TRUE(QTest::qWaitFor([&] { return front->statusBar()->text() == shortcuts; }, 500));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->statusBar()->text() == hint; }, 500))
        << window->statusBar()->text().toStdString();
    QTest::keyRelease(front->windowHandle(), Qt::Key_Control, Qt::NoModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return front->statusBar()->text() != shortcuts; }, 500));
    EXPECT_EQ(QGuiApplication::queryKeyboardModifiers(), Qt::NoModifier);
}

// A menu opened from the keyboard (Alt and its letter) and closed with
// Escape leaves the menu bar holding the keyboard: the menus still answer
// for the script pane the bar took it from, and change its paragraph, and
// the letters typed then go to the pane.
TEST_F(ScriptWindowTest, TheMenusAnswerForThePaneWhileTheMenuBarHoldsTheKeyboard)
{
    MCMarrowquillApplication application;
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* window = WindowWithTheScene(document);
    MCScriptTelaTextView* view = ScriptTextView(*window);
    ASSERT_NE(view, nullptr);
    QMenu* format = MCMenuWithTag(window->menuBar(), MCMenuTags::kFormatMenu);
    ASSERT_NE(format, nullptr);
    // The submenu's own item, not one of the items it lists.
    const QList<QAction*> items = format->actions();
    const auto found = std::find_if(items.begin(), items.end(), [](const QAction* item) {
        return MCGetTag(item) == MCScriptViewController::kChangeElementCommand;
    });
    ASSERT_NE(found, items.end());
    QAction* changeElement = *found;
    QMenu* submenu = changeElement->menu();
    ASSERT_NE(submenu, nullptr);

    const auto holdTheKeyboard = [&] {
        QTest::keyClick(window, Qt::Key_O, Qt::AltModifier);
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_EQ(popup, format) << "Alt-O opens the Format menu";
        QTest::keyClick(popup, Qt::Key_Escape);
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
        ASSERT_EQ(QApplication::focusWidget(), window->menuBar()) << "the bar holds the keyboard";
    };
    view->setFocus();
    holdTheKeyboard();

    MCCommandValidator::Instance().ValidateNow();
    EXPECT_TRUE(changeElement->isEnabled()) << "the pane's element can change";
    emit submenu->aboutToShow();
    QStringList checked;
    QAction* transition = nullptr;
    for (QAction* item : submenu->actions()) {
        if (item->isChecked())
            checked << item->text();
        if (item->text() == QStringLiteral("Transition"))
            transition = item;
    }
    EXPECT_EQ(checked, QStringList{QStringLiteral("Dialogue")}) << "the caret's element";
    ASSERT_NE(transition, nullptr) << "the submenu lists the script's elements";
    transition->trigger();
    EXPECT_EQ(ElementTypes(*document), (std::vector<std::int32_t>{3, 4, 5, MQElement::kTransitionType}));
    // Letters that are no menu's go to the pane, which takes the keyboard
    // back; a menu's letter still opens its menu.
    holdTheKeyboard();
    const std::int32_t length = Core(*document).GetScript().GetText().GetTextLength();
    // Each key to the widget with the focus, as the window system sends it.
    for (const char letter : std::string("xyz"))
        QTest::keyClick(QApplication::focusWidget(), letter);
    EXPECT_TRUE(view->hasFocus());
    EXPECT_EQ(Core(*document).GetScript().GetText().GetTextLength(), length + 3) << "the letters were typed";
    holdTheKeyboard();
    QTest::keyClick(window->menuBar(), Qt::Key_E);
    EXPECT_EQ(QApplication::activePopupWidget(), MCMenuWithTag(window->menuBar(), MCMenuTags::kEditMenu));
    if (QWidget* open = QApplication::activePopupWidget())
        open->close();
}

// The page number is laid out in the sheet, not in the printer's printable
// area it was read in: "2." ends at 7.25 in, where the template puts it,
// and its paper-edge position once was 594 pt.
TEST_F(ScriptWindowTest, PrintedPageNumbersEndAtTheHeadersRightIndent)
{
    auto [document, window, view, script, text] = OpenTallScript();
    SetParagraphs(script, RainyParagraphs());
    const std::filesystem::path pdf = Home().Path() / "numbers.pdf";
    PrintToPDF(*window, pdf);
    std::optional<PdfWord> number;
    double bodyTop = 1e9;
    for (const PdfWord& word : PdfWordsOf(pdf, 2)) {
        if (word.text == "2.")
            number = word;
        else
            bodyTop = std::min(bodyTop, word.top);
    }
    ASSERT_TRUE(number.has_value()) << "no page number on the second page";
    EXPECT_NEAR(number->right, 522, 1.0);
    EXPECT_LT(number->top, bodyTop) << "the number stands above the page's text";
    document->close();
    std::erase(documents, document);
}

// The page marks set on a line's place stand where that line's letters
// would, in print as on screen: the scene numbers in both margins on their
// heading's line, and the cue with "(CONT'D)" one line above the page's
// first line of the speech. They stood a quarter of a line higher.
TEST_F(ScriptWindowTest, PrintedPageMarksStandOnTheirLines)
{
    auto [document, window, view, script, text] = OpenTallScript();
    const std::vector<std::int32_t> starts = SetSpeechOverAPageBreak(script);
    MQSceneNumberMgr& numbers = text.GetSceneNumberMgr();
    numbers.SetSceneNumber(MQSceneNumberMgr::kNumber, "12", starts[0]);
    numbers.ShowNumbersOnLeft = true;
    numbers.ShowNumbersOnRight = true;
    ASSERT_GT(text.CountPages(true), 1);
    const std::filesystem::path pdf = Home().Path() / "marks.pdf";
    PrintToPDF(*window, pdf);
    const std::vector<PdfWord> first = PdfWordsOf(pdf, 1);
    const std::vector<PdfWord> heading = PdfWordsReading(first, "INT.");
    const std::vector<PdfWord> twelve = PdfWordsReading(first, "12");
    ASSERT_EQ(heading.size(), 1u);
    ASSERT_EQ(twelve.size(), 2u) << "a number in each margin";
    for (const PdfWord& number : twelve)
        EXPECT_NEAR(number.top, heading[0].top, 0.5) << "the number at x " << number.left;

    const std::vector<PdfWord> second = PdfWordsOf(pdf, 2);
    const std::vector<PdfWord> cue = PdfWordsReading(second, "JOHN");
    const std::vector<PdfWord> contd = PdfWordsReading(second, "(CONT&apos;D)");
    const std::vector<PdfWord> speech = PdfWordsReading(second, "I");
    ASSERT_EQ(cue.size(), 1u);
    ASSERT_EQ(contd.size(), 1u);
    ASSERT_FALSE(speech.empty());
    EXPECT_NEAR(contd[0].top, cue[0].top, 0.5);
    EXPECT_NEAR(speech[0].top - cue[0].top, text.GetMoreContinuedLineHeight(), 0.5)
        << "the cue at " << cue[0].top << ", the speech's first line at " << speech[0].top;
    document->close();
    std::erase(documents, document);
}

// The front script is the one whose window the writer last brought to the
// front: it stays so while an alert, a panel or another window is active
// (a file opened meanwhile may replace an untouched untitled script), and
// is none once the script is closed. The window's losing the activation
// made it none, so that a file chosen in the Open panel found no front
// script.
TEST_F(ScriptWindowTest, TheFrontScriptStaysWhileAnotherWindowIsActive)
{
    MQDisplayMgr::SetInstance(std::make_unique<MCDisplayMgr>());
    MQDisplayMgr::GetInstance()->Subscribe(MQNotificationCenter::GetInstance());
    MQDisplayMgr* displays = MQDisplayMgr::GetInstance();
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* window = ActiveWindow(document);
    shelltest::Drain();
    ASSERT_EQ(displays->GetFrontDocument(), &Core(*document));

    QWidget other;
    other.show();
    other.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
    shelltest::Drain();
    EXPECT_EQ(displays->GetFrontDocument(), &Core(*document)) << "another window active";

    const MQDocument* underTheAlert = nullptr;
    MCModalStack::SetAnswerHook([&](QDialog& dialog) {
        shelltest::Drain();
        underTheAlert = displays->GetFrontDocument();
        dialog.reject();
    });
    {
        QMessageBox alert(window);
        alert.setText("An alert");
        MCModalStack::RunModal(alert);
    }
    MCModalStack::SetAnswerHook({});
    EXPECT_EQ(underTheAlert, &Core(*document)) << "an alert over the window";

    document->close();
    EXPECT_EQ(displays->GetFrontDocument(), nullptr) << "closed";
    std::erase(documents, document);
    MQDisplayMgr::DeleteInstance();
}

// The ruler shows the indents of the caret's paragraph after its element
// changes with the caret left where it was: by the element pop-up, by the
// element keys and by the Format menu. The markers stayed at the old
// element's indents until the caret moved. Through typed characters the
// ruler keeps what it shows, and follows the caret's keys.
TEST_F(ScriptWindowTest, TheRulerFollowsAnElementChangeUnderTheCaret)
{
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* window = WindowWithTheScene(document);
    MCScriptTelaTextView* view = ScriptTextView(*window);
    ASSERT_NE(view, nullptr);
    MCScriptViewController& pane = PaneController(*window);
    MCRulerView* rulerView = pane.GetRulerView();
    MCRuler* ruler = rulerView->GetRuler();
    ASSERT_NE(ruler, nullptr);
    const MQSPText& text = Core(*document).GetScript().GetText();
    const auto markerX = [&](std::int32_t kind) {
        return rulerView->XOf(MQRuler::InchesToPoints(ruler->GetMarker(kind).GetPosition()));
    };
    QMenu* format = MCMenuWithTag(window->menuBar(), MCMenuTags::kFormatMenu);
    ASSERT_NE(format, nullptr);
    const auto fromTheMenu = [&](const char* name) {
        MCCommandValidator::Instance().ValidateNow();
        for (QAction* item : format->actions()) {
            if (MCGetTag(item) != MCScriptViewController::kChangeElementCommand || item->menu() == nullptr)
                continue;
            emit item->menu()->aboutToShow();
            for (QAction* element : item->menu()->actions()) {
                if (element->text() == QString::fromUtf8(name))
                    element->trigger();
            }
        }
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        std::int32_t type;
    };
    const Case cases[] = {
        {"the pop-up makes the speech a parenthetical",
         [&] { pane.PerformChangeElement(QStringLiteral("Parenthetical")); }, MQElement::kParentheticalType},
        {"the keys make it action",
         [&] { QTest::keyClick(view, Qt::Key_2, Qt::ControlModifier | Qt::AltModifier); }, MQElement::kActionType},
        {"the menu makes it a transition", [&] { fromTheMenu("Transition"); }, MQElement::kTransitionType},
        {"the menu makes it a speech again", [&] { fromTheMenu("Dialogue"); }, MQElement::kDialogueType},
        // A character typed keeps the ruler as it was; a key that moves
        // the caret into another element's paragraph does not.
        {"a character typed in the speech", [&] { QTest::keyClick(view, Qt::Key_X); }, MQElement::kDialogueType},
        {"the caret moved up into the cue", [&] { QTest::keyClick(view, Qt::Key_Up); }, MQElement::kCharacterType},
        {"a character typed in the cue", [&] { QTest::keyClick(view, Qt::Key_Y); }, MQElement::kCharacterType},
        {"the caret moved back down", [&] { QTest::keyClick(view, Qt::Key_Down); }, MQElement::kDialogueType},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        shelltest::Drain();
        const std::int32_t caret = text.SelectionRange().start;
        ASSERT_EQ(text.GetElementTypeAt(MQRangeSpec(caret)), c.type);
        const MQParagraphDesc desc = text.GetParagraphDesc(MQRangeSpec(caret));
        EXPECT_EQ(markerX(MQRulerMarginMarker::kLeft), rulerView->XOf(desc.GetLeftIndent()));
        EXPECT_EQ(markerX(MQRulerMarginMarker::kRight), rulerView->XOf(desc.GetRightIndent()));
        EXPECT_EQ(markerX(MQRulerMarginMarker::kFirstLine),
                  rulerView->XOf(desc.GetLeftIndent() + desc.GetFirstIndent()));
    }
}

// Each pane's ruler shows the indents of that pane's caret: in a split
// window the ruler of the pane without the keys followed the other pane's
// caret, while that pane's element pop-up stayed with its own.
TEST_F(ScriptWindowTest, EachPanesRulerShowsItsOwnCaretsParagraph)
{
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MCScriptWindow* window = WindowWithTheScene(document);
    const MQSPText& text = Core(*document).GetScript().GetText();
    MCSplitView& splitView = Controller(*document).GetSPWindow().GetMCSplitView();
    ASSERT_EQ(splitView.SplitVertically(300), 1);
    ASSERT_EQ(window->splitView()->count(), 2);
    MCScriptTelaTextView* first = ScriptTextView(*window, 0);
    MCScriptTelaTextView* second = ScriptTextView(*window, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const auto leftMarker = [&](int pane) {
        MCRulerView* rulerView = PaneController(*window, pane).GetRulerView();
        const MCRuler* ruler = rulerView->GetRuler();
        return rulerView->XOf(MQRuler::InchesToPoints(ruler->GetMarker(MQRulerMarginMarker::kLeft).GetPosition()));
    };
    const auto leftOf = [&](int pane, std::int32_t at) {
        return PaneController(*window, pane).GetRulerView()->XOf(text.GetParagraphDesc(MQRangeSpec(at)).GetLeftIndent());
    };
    // The first pane's caret in the speech, the second's in the heading.
    first->setFocus();
    QTest::keyClick(first, Qt::Key_End, Qt::ControlModifier);
    const std::int32_t speech = text.SelectionRange().start;
    second->setFocus();
    QTest::keyClick(second, Qt::Key_Home, Qt::ControlModifier);
    shelltest::Drain();
    ASSERT_NE(leftOf(0, speech), leftOf(0, 0)) << "a speech and a heading indent alike";
    struct Case {
        const char* name;
        std::function<void()> edit;
    };
    const Case cases[] = {
        {"the second pane's caret moved to the heading", [] {}},
        {"a letter typed there", [&] { QTest::keyClick(second, Qt::Key_X); }},
        {"its caret moved down", [&] { QTest::keyClick(second, Qt::Key_Down); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.edit();
        shelltest::Drain();
        const std::int32_t caret = text.SelectionRange().start;
        const std::int32_t firstCaret = PaneController(*window, 0).GetPane()->GetCachedSelection().first;
        EXPECT_EQ(leftMarker(1), leftOf(1, caret)) << "the pane with the keys";
        EXPECT_EQ(leftMarker(0), leftOf(0, firstCaret)) << "the other pane";
    }
}

// A split script opened again has its divider where it was saved: the
// divider was set while the new window was still at its first size, and
// moved when the window took its saved size, further at each opening.
TEST_F(ScriptWindowTest, AReopenedSplitScriptKeepsItsDivider)
{
    struct Case {
        const char* name;
        bool sideBySide;
        std::int16_t divider;
    };
    const Case cases[] = {{"one pane above the other", false, 300}, {"side by side", true, 450}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto typed = Open(templateBytes, MQDocumentTypes::kMQXT);
        MCScriptWindow* window = Controller(*typed).GetScriptWindow();
        window->resize(900, 800);
        WindowWithTheScene(typed);
        shelltest::SettleLayouts();
        MCSplitView& split = Controller(*typed).GetSPWindow().GetMCSplitView();
        ASSERT_EQ(c.sideBySide ? split.SplitVertically(c.divider) : split.SplitHorizontally(c.divider), 1);
        shelltest::SettleLayouts();
        ASSERT_EQ(split.GetDividerPosition(), c.divider);
        const std::optional<QByteArray> bytes = typed->writeNativeType();
        ASSERT_TRUE(bytes.has_value());

        // The window at the size it was saved at, as a script file's frame
        // gives it.
        auto opened = Open(bytes->toStdString(), MQDocumentTypes::kMQX);
        Controller(*opened).GetScriptWindow()->resize(window->size());
        ActiveWindow(opened);
        shelltest::SettleLayouts();
        shelltest::Drain();
        EXPECT_EQ(Controller(*opened).GetSPWindow().GetMCSplitView().GetDividerPosition(), c.divider);
        for (const auto& document : {typed, opened})
            document->close();
        std::erase(documents, typed);
        std::erase(documents, opened);
    }
}

// In a split window the page and scene placards of the pane without the
// keys tell of that pane's caret: undoing an element change in the other
// pane, far down the script, gave them that pane's page and scene.
TEST_F(ScriptWindowTest, ThePlacardsOfThePaneWithoutTheKeysStayWithItsCaret)
{
    auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
    MQScript& script = Core(*document).GetScript();
    Paragraphs paragraphs = RainyParagraphs();
    paragraphs.insert(paragraphs.begin(), {MQElement::kSceneHeadingType, "INT. HOUSE - DAY"});
    paragraphs.insert(paragraphs.begin() + 100, {MQElement::kSceneHeadingType, "EXT. YARD - NIGHT"});
    SetParagraphs(script, paragraphs);
    MQSPText& text = script.GetText();
    MCScriptWindow* window = ActiveWindow(document);
    window->resize(900, 800);
    shelltest::SettleLayouts();
    MQSceneNumberMgr& numbers = text.GetSceneNumberMgr();
    numbers.SetSceneNumberOfParagraph("1", 0);
    numbers.SetSceneNumberOfParagraph("2", numbers.FindSceneHeadingParagraph(text.GetTextLength() - 1));
    MCSplitView& splitView = Controller(*document).GetSPWindow().GetMCSplitView();
    ASSERT_EQ(splitView.SplitHorizontally(400), 1);
    MCScriptTelaTextView* first = ScriptTextView(*window, 0);
    MCScriptTelaTextView* second = ScriptTextView(*window, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    second->setFocus();
    QTest::keyClick(second, Qt::Key_Home, Qt::ControlModifier);
    first->setFocus();
    QTest::keyClick(first, Qt::Key_End, Qt::ControlModifier);
    shelltest::Drain();
    MCScriptViewController& other = PaneController(*window, 1);
    const QString lastPage = PaneController(*window, 0).GetPageButton()->text();
    ASSERT_NE(other.GetPageButton()->text(), lastPage) << "the panes show different pages";
    ASSERT_EQ(other.sceneButton()->text(), QStringLiteral("Scene 1"));
    ASSERT_EQ(PaneController(*window, 0).sceneButton()->text(), QStringLiteral("Scene 2"));
    const QString page = other.GetPageButton()->text();
    // A new paragraph by the element keys, and that undone.
    QTest::keyClick(first, Qt::Key_2, Qt::ControlModifier);
    QTest::keyClick(first, Qt::Key_Z, Qt::ControlModifier);
    shelltest::Drain();
    EXPECT_EQ(other.GetPageButton()->text(), page);
    EXPECT_EQ(other.sceneButton()->text(), QStringLiteral("Scene 1"));
    EXPECT_EQ(PaneController(*window, 0).GetPageButton()->text(), lastPage);
}

// The story map paints a beat through the mask of picture 23: a diamond
// with clear corners.
TEST(ImageFactory, TheBeatsPictureIsADiamond)
{
    const QImage beat = MCImageFactory::ImageAt(23);
    ASSERT_FALSE(beat.isNull());
    const int w = beat.width();
    const int h = beat.height();
    EXPECT_GT(qAlpha(beat.pixel(w / 2, h / 2)), 128);
    EXPECT_GT(qAlpha(beat.pixel(w / 2, 2)), 0);
    for (const QPoint corner : {QPoint(1, 1), QPoint(w - 2, 1), QPoint(1, h - 2), QPoint(w - 2, h - 2)})
        EXPECT_EQ(qAlpha(beat.pixel(corner)), 0) << corner.x() << "," << corner.y();
}

// The toolbar's view switcher: Normal, Page and Speed in one control, its
// segment the script view's mode; with locked pages Speed View is off, and
// with the focus outside a script view no segment is selected.
TEST_F(ScriptWindowTest, TheViewSwitcherFollowsTheScriptViewAndLockedPagesTakeSpeedAway)
{
    auto [document, window, view, script, text] = OpenTallScript();
    ASSERT_NE(view, nullptr);
    MCSegmentedControl* control = window->viewControl();
    ASSERT_NE(control, nullptr);
    ASSERT_EQ(control->segmentCount(), 3);
    EXPECT_EQ(control->tagForSegment(0), MQCommandIDs::kNormalView);
    EXPECT_EQ(control->tagForSegment(1), MQCommandIDs::kPageView);
    EXPECT_EQ(control->tagForSegment(2), MQCommandIDs::kSpeedView);
    view->setFocus();
    for (const int segment : {2, 0, 1}) {
        QTest::mouseClick(static_cast<QWidget*>(control->segmentButton(segment)), Qt::LeftButton);
        shelltest::SettleLayouts();
        view->setFocus();
        MCCommandValidator::Instance().ValidateNow();
        EXPECT_EQ(control->selectedSegment(), segment);
        EXPECT_TRUE(MCMainMenu::Instance().Action(control->tagForSegment(segment))->isChecked());
    }
    // The zoom levels join the switcher, checked at the text's scale.
    QToolButton* zoom = window->viewZoomButton();
    ASSERT_NE(zoom, nullptr);
    ASSERT_NE(zoom->menu(), nullptr);
    const QList<QAction*> levels = zoom->menu()->actions();
    ASSERT_EQ(levels.size(), 9);
    EXPECT_EQ(levels[4]->text(), QStringLiteral("150%"));
    levels[4]->trigger();
    shelltest::SettleLayouts();
    view->setFocus();
    MCCommandValidator::Instance().ValidateNow();
    EXPECT_EQ(text.GetScale(), 1571);
    EXPECT_TRUE(zoom->isEnabled());
    for (int i = 0; i < levels.size(); ++i)
        EXPECT_EQ(levels[i]->isChecked(), i == 4) << levels[i]->text().toStdString();
    levels[2]->trigger();
    shelltest::SettleLayouts();
    EXPECT_EQ(text.GetScale(), 1000);
    view->setFocus();
    text.GetLockedPageMgr().LockPages();
    MCCommandValidator::Instance().ValidateNow();
    EXPECT_TRUE(control->segmentButton(1)->isEnabled());
    EXPECT_FALSE(control->segmentButton(2)->isEnabled()) << "locked pages";
    window->statusBar()->setFocus();
    MCCommandValidator::Instance().ValidateNow();
    EXPECT_EQ(control->selectedSegment(), -1) << "focus in no script view";
}

// ---- The beat board pane

namespace {

MCBeatBoardViewController* BeatBoardControllerOf(MQView* pane)
{
    auto* model = dynamic_cast<MCBeatBoardModel*>(pane);
    return model != nullptr ? model->GetController() : nullptr;
}

} // namespace

TEST_F(ScriptWindowTest, TheBeatBoardIsAPaneOfItsOwnThatComesBackFromTheFile)
{
    MQInstallDisplayBoards();
    {
        // A pane made before any view: no script until it is given one.
        MCBeatBoardModel bare;
        EXPECT_EQ(bare.GetKind(), 6);
        EXPECT_EQ(bare.GetPane()->GetViewMode(), 6);
        EXPECT_EQ(bare.GetPaneMode(), 6);
        EXPECT_EQ(bare.GetPane()->GetScript(), nullptr);
        EXPECT_EQ(bare.GetController(), nullptr);
        EXPECT_TRUE(bare.GetPane()->GetSelectedScenes().empty());
        ASSERT_NE(bare.GetPane()->NewPaneNavigator(), nullptr) << "a navigator that moves nowhere";

        auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
        MQScript& script = Core(*document).GetScript();
        bare.GetPane()->SetScript(&script);
        EXPECT_EQ(bare.GetPane()->GetScript(), &script);

        MCScriptWindow* window = ActiveWindow(document);
        window->resize(900, 700);
        MCSplitView& splitView = Controller(*document).GetSPWindow().GetMCSplitView();
        // View > Beat Board puts the board in the active pane.
        ASSERT_TRUE(splitView.DoCommand(7101));
        shelltest::Drain();
        MQView* pane = splitView.GetFirstPane();
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->GetPaneType(), 6);
        EXPECT_EQ(pane->GetPaneMode(), 6);
        auto* shown = dynamic_cast<MQBeatBoardPane*>(pane->GetDisplayPane());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->GetScript(), &script) << "the board was bound before the pane was made";
        MCBeatBoardViewController* controller = BeatBoardControllerOf(pane);
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(controller->beatBoardView()->board(), script.GetBoard(MQDisplayBoard::kBeatBoard, 0));
        EXPECT_TRUE(controller->beatBoardView()->isVisible());
        // The pane scrolls its board view.
        auto* model = dynamic_cast<MCBeatBoardModel*>(pane);
        model->SetScrollOrigin(MQPoint(40, 120));
        EXPECT_EQ(model->GetScrollOrigin(), MQPoint(40, 120));
        EXPECT_EQ(controller->beatBoardView()->scrollOrigin(), MQPoint(40, 120));

        // With the board in front the Format menu's font does nothing and
        // is off; Undo stays the window's.
        controller->beatBoardView()->setFocus();
        MCCommandValidator::Instance().ValidateNow();
        QAction* bold = MCMainMenu::Instance().Action(MQCommandIDs::kBold);
        ASSERT_NE(bold, nullptr);
        EXPECT_FALSE(bold->isEnabled());
        QAction* report = MCMainMenu::Instance().Action(MQReportCommands::kSceneReport);
        ASSERT_NE(report, nullptr);
        EXPECT_FALSE(report->isEnabled());
        // Edit > Cut follows the board's selection and cuts the board's items.
        QAction* cut = MCMainMenu::Instance().Action(MQCommandIDs::kCut);
        ASSERT_NE(cut, nullptr);
        const std::shared_ptr<MQDisplayBoard> board = script.GetBoard(MQDisplayBoard::kBeatBoard, 0);
        const MQUUID id = board->AddItemAt(MQPoint(30, 30), MQListItem::kBeat);
        controller->beatBoardView()->syncData(true);
        if (const std::shared_ptr<MQItem> item = board->GetItem(id))
            item->ClearEditControlId();
        controller->beatBoardView()->setFocus();
        board->UnSelectAll();
        MCCommandValidator::Instance().ValidateNow();
        EXPECT_FALSE(cut->isEnabled());
        board->SelectItem(board->GetListItem(id));
        MCCommandValidator::Instance().ValidateNow();
        EXPECT_TRUE(cut->isEnabled());
        cut->trigger();
        shelltest::Drain();
        EXPECT_EQ(board->GetItem(id), nullptr);
        EXPECT_EQ(controller->beatBoardView()->getSubViewFrom(id), nullptr);

        // Saved and opened again, the layout's BeatBoardPanel opens the board.
        const std::optional<QByteArray> bytes = document->writeNativeType();
        ASSERT_TRUE(bytes.has_value());
        EXPECT_NE(bytes->indexOf("BeatBoardPanel"), -1);
        auto opened = Open(bytes->toStdString(), MQDocumentTypes::kMQX);
        MCSplitView& reopened = Controller(*opened).GetSPWindow().GetMCSplitView();
        ASSERT_NE(reopened.GetFirstPane(), nullptr);
        EXPECT_EQ(reopened.GetFirstPane()->GetPaneType(), 6);
        ASSERT_NE(BeatBoardControllerOf(reopened.GetFirstPane()), nullptr);
        EXPECT_EQ(BeatBoardControllerOf(reopened.GetFirstPane())->script(), &Core(*opened).GetScript());
        opened->close();
        document->close();
        shelltest::Drain();
    }
    MQUninstallDisplayBoards();
}

// A beat's title changed in the second of two board panes is undone with
// that pane made active again and the title's field focused, and redone
// the same way, however often. Once the window is unsplit the step still
// restores the title, with the pane that shows the board: it threw and
// lost the whole history.
TEST_F(ScriptWindowTest, UndoingABoardTitleBringsBackThePaneItWasTypedIn)
{
    MQInstallDisplayBoards();
    MQDisplayMgr::SetInstance(std::make_unique<MCDisplayMgr>());
    MQDisplayMgr::GetInstance()->Subscribe(MQNotificationCenter::GetInstance());
    {
        auto document = Open(templateBytes, MQDocumentTypes::kMQXT);
        MCScriptWindow* window = ActiveWindow(document);
        window->resize(1200, 700);
        shelltest::Drain();
        MQScript& script = Core(*document).GetScript();
        MQUndoMgr* undo = script.GetUndoMgr();
        ASSERT_NE(undo, nullptr);
        const std::shared_ptr<MQDisplayBoard> board = script.GetBoard(MQDisplayBoard::kBeatBoard, 0);
        const MQUUID id = board->AddItemAt(MQPoint(30, 30), MQListItem::kBeat);
        const auto title = board->GetListItem(id)->GetAttribute(TitleKey());
        title->SetString("Old");

        MCSplitView& splitView = Controller(*document).GetSPWindow().GetMCSplitView();
        ASSERT_EQ(splitView.SplitVertically(600), 1);
        // View > Beat Board with the second pane active puts it there.
        ASSERT_TRUE(splitView.ActivatePane(splitView.GetSecondPane()));
        ASSERT_TRUE(splitView.DoCommand(7101));
        shelltest::Drain();
        EXPECT_EQ(splitView.GetSecondPane()->GetPaneType(), 6);
        EXPECT_EQ(splitView.GetFirstPane()->GetPaneType(), 1);
        ASSERT_EQ(splitView.SetPaneType(1, 6, 6), 1);
        shelltest::Drain();
        MCBeatBoardViewController* first = BeatBoardControllerOf(splitView.GetFirstPane());
        MCBeatBoardViewController* second = BeatBoardControllerOf(splitView.GetSecondPane());
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        const auto field = [id](MCBeatBoardViewController* c) -> QWidget* {
            MCItemBox* box = c->beatBoardView()->getSubViewFrom(id);
            return box != nullptr ? box->controlForAttributeName("Title") : nullptr;
        };
        ASSERT_NE(field(second), nullptr);

        // Typed in the second pane, as its field records it.
        const auto retitle = [&](const std::string& text) {
            ASSERT_TRUE(splitView.ActivatePane(splitView.GetSecondPane()));
            ASSERT_EQ(splitView.GetActivePaneNumber(), 2);
            MQUndoGroup group(&script, kMQUndoBoardItemTyping, false);
            second->beatBoardView()->prepareUndoForListItem(id, "Title", &script);
            title->SetString(text);
        };
        const auto focusFirst = [&] {
            ASSERT_TRUE(splitView.ActivatePane(splitView.GetFirstPane()));
            ASSERT_EQ(splitView.GetActivePaneNumber(), 1);
        };
        retitle("New");
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            focusFirst();
            undo->Undo();
            shelltest::Drain();
            EXPECT_EQ(title->GetValue(), "Old");
            EXPECT_EQ(splitView.GetActivePaneNumber(), 2);
            EXPECT_EQ(QApplication::focusWidget(), field(second));
            focusFirst();
            undo->Redo();
            shelltest::Drain();
            EXPECT_EQ(title->GetValue(), "New");
            EXPECT_EQ(splitView.GetActivePaneNumber(), 2);
            EXPECT_EQ(QApplication::focusWidget(), field(second));
        }

        // Two steps typed in the second pane, then the window unsplit.
        retitle("Newer");
        retitle("Newest");
        splitView.SetSplitMode(MQSplitViewState::kNotSplit);
        shelltest::Drain();
        ASSERT_EQ(splitView.GetSecondPane(), nullptr);
        ASSERT_EQ(splitView.GetFirstPane()->GetPaneType(), 6);
        EXPECT_NO_THROW(undo->Undo());
        EXPECT_EQ(title->GetValue(), "Newer");
        EXPECT_TRUE(undo->CanUndo()) << "the history stays";
        EXPECT_TRUE(undo->CanRedo());
        EXPECT_NO_THROW(undo->Undo());
        EXPECT_EQ(title->GetValue(), "New");
        shelltest::Drain();
        EXPECT_EQ(QApplication::focusWidget(), field(BeatBoardControllerOf(splitView.GetFirstPane())))
            << "the pane that shows the board";
        EXPECT_NO_THROW(undo->Redo());
        EXPECT_EQ(title->GetValue(), "Newer");
        document->close();
        shelltest::Drain();
    }
    MQDisplayMgr::DeleteInstance();
    MQUninstallDisplayBoards();
}
