// The text view's Format and Edit items as the pane's command handler runs
// and validates them: mixed selections, secure texts, the highlight colour
// the process keeps, the case toggle and the dual dialogue rule.
#include "Common/Editor/tests/EditorTestSupport.h"

#include "Common/Editor/MQDisplayMgr.h"
#include "Common/Editor/MQPaneCommands.h"
#include "Common/Editor/MQTelaCommandFactory.h"
#include "Common/Editor/MQTextPaneCommandHandler.h"

#include "Common/Framework/MQColorMenus.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/MQFontSpec.h"
#include "Common/Framework/tests/MQTestUIObject.h"
#include "Common/ScriptDocuments/tests/MQUsageRecorder.h"

#include "TelaText/Common/MQParagraphDesc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What UpdateCommand left on an item, with its return value in "handled". An item can be handled
// and still disabled, which is how a known command that is turned off differs from an unknown
// number.
struct ItemState {
    bool handled;
    bool enabled;
    bool checked;
    bool selected;
    std::string title;
};

// The front window shows the display.
class FrontDisplay : public MQDisplayMgr {
public:
    MQDisplayPane* GetActiveDisplayPane() const override { return display; }
    MQTextDisplay* GetActiveTextDisplay() const override { return display; }
    MQTelaDocument* GetFrontDocument() const override { return nullptr; }
    std::shared_ptr<MQTelaDocument> GetFrontDocumentShared() const override { return nullptr; }
    // Follows the pointer, so a front window without a display counts as no script window.
    bool IsScriptWindowActive() const override { return display != nullptr; }
    MQTextDisplay* GetTextDisplayForDocument(const MQTelaDocument*) const override { return display; }
    void Subscribe(MQNotificationCenter&) override {}
    MQTextDisplay* display = nullptr;
};

// A colour panel that answers as told.
class AnsweringColorMenus : public MQColorMenuMgrFactory {
public:
    class Panel : public MQColorMenuMgr {
    public:
        explicit Panel(AnsweringColorMenus& owner) : mOwner(owner) {}
        bool RunCustomColor(const MQColor& start, MQColor& result) override
        {
            // Noted before the answer is decided, so that a cancelled run leaves its starting
            // colour too. A cancelled run returns false and does not touch the result.
            mOwner.starts.push_back(start);
            if (!mOwner.accept)
                return false;
            result = mOwner.answer;
            return true;
        }

    private:
        // The answers and the record live in the factory, so a test can read them after a panel is
        // gone. The factory has to outlive the panels it creates.
        AnsweringColorMenus& mOwner;
    };
    std::unique_ptr<MQColorMenuMgr> Create() override { return std::make_unique<Panel>(*this); }
    bool accept = true;
    MQColor answer{1, 2, 3};
    std::vector<MQColor> starts;
};

class TextEditActionsTest : public EditorTest {
public:
    void SetUp() override
    {
        EditorTest::SetUp();
        // The recorder writes into this fixture's vector, so TearDown has to remove the sender
        // before the vector goes away.
        MQUsageEventSender::SetInstance(std::make_unique<MQUsageRecorder>(events));
        auto front = std::make_unique<FrontDisplay>();
        // A bare pointer to the fixture's display. TearDown deletes the manager before the base
        // class cleans up.
        front->display = display.get();
        MQDisplayMgr::SetInstance(std::move(front));
        // The current highlight colour belongs to the process and not to the text. It is reset
        // here and again in TearDown so that the order of the tests does not matter.
        SetCurrentHighlightColor(GetDefaultHighlightColor());
    }
    void TearDown() override
    {
        MQColorMenuMgrFactory::DeleteInstance();
        MQDisplayMgr::DeleteInstance();
        MQUsageEventSender::DeleteInstance();
        SetCurrentHighlightColor(GetDefaultHighlightColor());
        EditorTest::TearDown();
    }
    // Makes a new handler for each call, so whatever one command leaves for the next must be kept
    // in the text, the display or the process.
    MQTextPaneCommandHandler Handler() { return MQTextPaneCommandHandler(display.get(), &Text()); }
    ItemState Update(MQCommandID tag, const std::string& title = "", bool toolbar = false)
    {
        auto* imp = new MQTestUIObject(tag, toolbar);
        imp->title = MQString(title);
        const MQCommandUIObject item(imp);
        const bool handled = Handler().UpdateCommand(item);
        // The values are copied out while the item still exists.
        return {handled, imp->enabled, imp->checked, imp->selected, imp->title.str()};
    }
    bool Checked(MQCommandID tag, const std::string& title = "") { return Update(tag, title).checked; }
    bool Enabled(MQCommandID tag, const std::string& title = "") { return Update(tag, title).enabled; }
    void Write(const std::string& content) { Script({{"Action", content}}); }

    std::vector<std::string> events;
};

// The position in this array is also the alignment value, 1 for centred and 2 for right, so the
// order has to stay as it is.
constexpr MQCommandID kAlignments[] = {MQCommandIDs::kAlignLeft, MQCommandIDs::kAlignCenter,
                                       MQCommandIDs::kAlignRight, MQCommandIDs::kAlignFull};

TEST_F(TextEditActionsTest, AlignmentIsCheckedOnlyWhereTheSelectionHasOne)
{
    Script({{"Action", "First paragraph."}, {"Action", "Second paragraph."}});
    // Three characters are named but the whole paragraph is centred. The second paragraph starts
    // at 17, and its alignment set over 20 to 22 likewise holds for the range 18 to 25 below. The
    // range 3 to 25 crosses the break at 16 and finds two alignments, so no item is checked.
    Text().SetParagraphDesc(MQParagraphDesc::MakeAlignment(1), MQRangeSpec(0, 3));
    Text().SetParagraphDesc(MQParagraphDesc::MakeAlignment(2), MQRangeSpec(20, 22));
    struct Case {
        const char* name;
        std::int32_t start, end;
        int checkedIndex; // -1: none
    } cases[] = {
        {"caretInCentred", 3, 3, 1},
        {"rangeInRightAligned", 18, 25, 2},
        {"acrossBothIsMixed", 3, 25, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.start, c.end);
        for (int i = 0; i < 4; ++i) {
            const ItemState state = Update(kAlignments[i]);
            EXPECT_TRUE(state.handled);
            EXPECT_TRUE(state.enabled);
            EXPECT_EQ(state.checked, i == c.checkedIndex) << "alignment item " << i;
        }
    }
}

TEST_F(TextEditActionsTest, AlignmentActionsLogAllButFull)
{
    Write("Some words here.");
    Select(0, 4);
    for (MQCommandID tag : kAlignments)
        ASSERT_TRUE(Handler().PerformCommand(tag, ""));
    // Four commands ran and three names were logged. That full alignment was applied all the same
    // shows in the check of its item.
    EXPECT_EQ(events, (std::vector<std::string>{"Alignment Left", "Alignment Center", "Alignment Right"}));
    EXPECT_TRUE(Checked(MQCommandIDs::kAlignFull));
}

TEST_F(TextEditActionsTest, StylesAreCheckedOnlyOverTheWholeSelection)
{
    Write("Bold then plain.");
    Text().SetFontDesc(MQFontDesc::FromStyleMask(MQFontSpec::kBold | MQFontSpec::kUnderline), MQRangeSpec(0, 4),
                       true);
    // Bold and underline end at 4. The range 2 to 9 crosses that point, so neither the styles nor
    // Plain are checked: a style needs the whole range to have it, and Plain needs the whole range
    // to be without any.
    struct Case {
        const char* name;
        std::int32_t start, end;
        bool bold, italic, underline, plain;
    } cases[] = {
        {"allBold", 0, 4, true, false, true, false},
        {"partlyBold", 2, 9, false, false, false, false},
        {"allPlain", 6, 12, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.start, c.end);
        EXPECT_EQ(Checked(MQCommandIDs::kBold), c.bold);
        EXPECT_EQ(Checked(MQCommandIDs::kItalic), c.italic);
        EXPECT_EQ(Checked(MQCommandIDs::kUnderline), c.underline);
        EXPECT_EQ(Checked(MQCommandIDs::kPlainStyle), c.plain);
        EXPECT_TRUE(Enabled(MQCommandIDs::kBold));
    }
}

TEST_F(TextEditActionsTest, StyleTagsSetTheirBitsAndTheTypingFontFollowsAtACaret)
{
    Write("Some words here.");
    Select(0, 4);
    // The number is used bare here; the check below shows that it sets the all caps bit.
    ASSERT_TRUE(Handler().PerformCommand(1906, ""));
    EXPECT_NE(Text().GetFontDesc(MQRangeSpec(0, 4)).GetStyle() & MQFontSpec::kAllCaps, 0u);
    EXPECT_TRUE(Checked(1906));
    EXPECT_FALSE(Checked(1903));
    // Plain clears every style.
    ASSERT_TRUE(Handler().PerformCommand(MQCommandIDs::kPlainStyle, ""));
    EXPECT_EQ(Text().GetFontDesc(MQRangeSpec(0, 4)).GetStyle(), 0u);
    // At a caret the display's typing font takes the new style at once.
    Select(8, 8);
    // Select moves the selection of the text. This brings the display to the caret at 8 before the
    // command changes the typing font there.
    display->CheckSelection();
    ASSERT_TRUE(Handler().PerformCommand(MQCommandIDs::kItalic, ""));
    EXPECT_NE(display->GetSelectionFont().GetStyle() & MQFontSpec::kItalic, 0u);
}

TEST_F(TextEditActionsTest, ASecureTextTurnsOffTheItemsThatChangeIt)
{
    Write("Locked words.");
    Select(0, 6);
    // Locked after the words are written and selected, so the setup itself is not refused.
    Text().SetReadOnly(true);
    for (MQCommandID tag : {MQCommandID(MQCommandIDs::kBold), MQCommandID(1903), MQCommandID(MQCommandIDs::kPlainStyle),
                            MQCommandID(MQCommandIDs::kFontSizeItem), MQCommandID(MQCommandIDs::kFontByName),
                            MQCommandID(MQCommandIDs::kFontDialog), MQCommandID(MQCommandIDs::kSelectionTextCommand)}) {
        SCOPED_TRACE(tag);
        // The title matters to items that read a value from it, such as the font size; the same
        // one is passed for each tag to keep the loop simple.
        const ItemState state = Update(tag, "12");
        EXPECT_TRUE(state.handled);
        EXPECT_FALSE(state.enabled);
    }
    // Reading is still offered.
    EXPECT_TRUE(Enabled(MQCommandIDs::kAlignLeft));
    EXPECT_TRUE(Enabled(MQCommandIDs::kFindSelection));
    // A command does not rely on its menu item being disabled: performed directly it is refused as
    // well, and the style stays 0.
    EXPECT_FALSE(Handler().PerformCommand(MQCommandIDs::kBold, ""));
    EXPECT_EQ(Text().GetFontDesc(MQRangeSpec(0, 6)).GetStyle(), 0u);
}

TEST_F(TextEditActionsTest, SizeFontAndSpaceBeforeItemsReadTheirTitles)
{
    Write("Some words here.");
    Select(0, 4);
    // One command number serves many items, and the title carries the value. The same number is
    // thus checked for "18" and not for "12".
    ASSERT_TRUE(Handler().PerformCommand(MQCommandIDs::kFontSizeItem, "18"));
    EXPECT_TRUE(Checked(MQCommandIDs::kFontSizeItem, "18"));
    EXPECT_FALSE(Checked(MQCommandIDs::kFontSizeItem, "12"));
    ASSERT_TRUE(Handler().PerformCommand(MQCommandIDs::kSpaceBeforeLines, "2"));
    // Space before reports its state through "selected", where the size item uses "checked".
    EXPECT_TRUE(Update(MQCommandIDs::kSpaceBeforeLines, "2").selected);
    EXPECT_FALSE(Update(MQCommandIDs::kSpaceBeforeLines, "1").selected);
    EXPECT_FALSE(Checked(MQCommandIDs::kOtherSpaceBefore));
    // The log names the number of lines for the space but no value for the size.
    EXPECT_EQ(events, (std::vector<std::string>{"Size", "Space Before 2"}));
}

TEST_F(TextEditActionsTest, SettingAFontIsOneUndoStepAndItsItemIsChecked)
{
    Write("Some words here.");
    Select(0, 4);
    // Read from the text, so the test does not depend on which font a new script starts with.
    const std::string current = Text().GetFontDesc(MQRangeSpec(0, 4)).GetName();
    EXPECT_TRUE(Checked(MQCommandIDs::kFontByName, current));
    // The whole name has to match. A name that merely begins with the current one does not check
    // the item.
    EXPECT_FALSE(Checked(MQCommandIDs::kFontByName, current + " Bold"));
    // Compared as a difference, since writing the script may already have left steps in the list.
    const std::uint32_t steps = undo.GetUndoCount();
    ASSERT_TRUE(Handler().PerformCommand(MQCommandIDs::kFontByName, "Helvetica"));
    EXPECT_EQ(undo.GetUndoCount(), steps + 1);
    EXPECT_EQ(events, std::vector<std::string>{"Font"});
}

TEST_F(TextEditActionsTest, ToggleCaseIsOneUndoStep)
{
    Write("Mixed Case words");
    // The range 0 to 10 is "Mixed Case"; the word after it has to stay as it was.
    Select(0, 10);
    const std::uint32_t steps = undo.GetUndoCount();
    ASSERT_TRUE(Handler().PerformCommand(MQCommandIDs::kToggleCase, ""));
    EXPECT_EQ(Content(), "mIXED cASE words");
    EXPECT_EQ(undo.GetUndoCount(), steps + 1);
    // The logged name is itself in toggled case, and the comparison is exact.
    EXPECT_EQ(events, std::vector<std::string>{"tOGGLE cASE"});
    undo.Undo();
    EXPECT_EQ(Content(), "Mixed Case words");
}

// Every fixed highlight item and the custom one.
std::vector<MQCommandID> HighlightItems()
{
    // The default highlight item is left out: it stands for whatever colour is current and so can
    // be checked beside a fixed one, which would break the rule that one item alone is checked.
    std::vector<MQCommandID> items{MQCommandIDs::kNoHighlight, MQCommandIDs::kBrightYellowHighlight};
    for (MQCommandID id = MQCommandIDs::kFirstHighlightColor; id <= MQCommandIDs::kLastHighlightColor; ++id)
        items.push_back(id);
    items.push_back(MQCommandIDs::kCustomHighlight);
    return items;
}

TEST_F(TextEditActionsTest, AMenuHighlightColourBecomesCurrentAndAloneChecked)
{
    Write("Some words here.");
    Select(0, 4);
    NotificationLog log({MQNotificationNames::kHighlighterColorChanged});
    // Bright yellow until another is chosen.
    EXPECT_EQ(GetCurrentHighlightColor(), MQColor(65535, 65535, 0));
    EXPECT_TRUE(Checked(MQCommandIDs::kBrightYellowHighlight));
    // Checked together with the bright yellow item, because yellow is the current colour at this
    // point.
    EXPECT_TRUE(Checked(MQCommandIDs::kDefaultHighlight));
    struct Case {
        const char* name;
        MQCommandID chosen;
        MQColor color;
    } cases[] = {
        {"brightPink", 1455, {65535, 13107, 65535}},
        {"grey", 1463, {54227, 54227, 54227}},
        {"noneIsWhite", MQCommandIDs::kNoHighlight, {65535, 65535, 65535}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the notifications of the previous case, so that each choice has to announce
        // itself exactly once.
        log.Clear();
        ASSERT_TRUE(Handler().PerformCommand(c.chosen, ""));
        EXPECT_EQ(GetCurrentHighlightColor(), c.color);
        EXPECT_EQ(Text().GetFontDesc(MQRangeSpec(0, 4)).GetBackgroundColor(), c.color);
        // The colour belongs to the process, so the notification is looked up with a null subject
        // and not with the text or the pane.
        EXPECT_EQ(log.Count(MQNotificationNames::kHighlighterColorChanged, nullptr), 1);
        for (MQCommandID item : HighlightItems())
            EXPECT_EQ(Checked(item), item == c.chosen) << "item " << item;
    }
    // The highlighter's own command applies the current colour.
    Select(5, 10);
    // The current colour is still the white chosen by the last case above, so a case added after
    // it would change the colour expected here.
    ASSERT_TRUE(Handler().PerformCommand(MQCommandIDs::kDefaultHighlight, ""));
    EXPECT_EQ(Text().GetFontDesc(MQRangeSpec(5, 10)).GetBackgroundColor(), MQColor(65535, 65535, 65535));
}

TEST_F(TextEditActionsTest, ACustomHighlightColourChecksTheCustomItemAlone)
{
    Write("Some words here.");
    Select(0, 4);
    auto panel = std::make_unique<AnsweringColorMenus>();
    // The factory's ownership passes to the singleton on the next line. This pointer stays usable
    // until TearDown deletes the instance.
    AnsweringColorMenus* menus = panel.get();
    MQColorMenuMgrFactory::SetInstance(std::move(panel));
    ASSERT_TRUE(Handler().PerformCommand(MQCommandIDs::kCustomHighlight, ""));
    EXPECT_EQ(GetCurrentHighlightColor(), MQColor(1, 2, 3));
    for (MQCommandID item : HighlightItems())
        EXPECT_EQ(Checked(item), item == MQCommandIDs::kCustomHighlight) << "item " << item;
    // A cancelled panel changes nothing; it started from the selection's colour.
    menus->accept = false;
    EXPECT_FALSE(Handler().PerformCommand(MQCommandIDs::kCustomHighlight, ""));
    EXPECT_EQ(GetCurrentHighlightColor(), MQColor(1, 2, 3));
    ASSERT_EQ(menus->starts.size(), 2u);
    // The second run starts from the colour that the first one gave the selection. The entry is
    // there although that run was cancelled, because the panel notes its start first.
    EXPECT_EQ(menus->starts[1], MQColor(1, 2, 3));
}

TEST_F(TextEditActionsTest, NamedTextColoursComeFromTheItemTitle)
{
    Write("Some words here.");
    Select(0, 4);
    ASSERT_TRUE(Handler().PerformCommand(MQCommandIDs::kTextColorByName, "Violet"));
    // The title "Violet" is translated to this colour, and the item is checked when the colour of
    // the selection matches its title.
    EXPECT_EQ(Text().GetFontDesc(MQRangeSpec(0, 4)).GetTextColor(), MQColor(18147, 0, 42302));
    EXPECT_TRUE(Checked(MQCommandIDs::kTextColorByName, "Violet"));
    EXPECT_FALSE(Checked(MQCommandIDs::kTextColorByName, "Blue"));
    EXPECT_FALSE(Checked(MQCommandIDs::kOtherTextColor));
    // A title that names no colour (case matters) does nothing.
    EXPECT_FALSE(Handler().PerformCommand(MQCommandIDs::kTextColorByName, "violet"));
    // One entry for two attempts: the refused title is not logged.
    EXPECT_EQ(events, std::vector<std::string>{"Color"});
}

TEST_F(TextEditActionsTest, InvisiblesItemIsTitledByItsState)
{
    Write("Some words here.");
    EXPECT_EQ(Update(MQCommandIDs::kShowInvisibles).title, "Show Invisibles");
    ASSERT_TRUE(Handler().PerformCommand(MQCommandIDs::kShowInvisibles, ""));
    EXPECT_EQ(Update(MQCommandIDs::kShowInvisibles).title, "Hide Invisibles");
    // In a menu the title alone tells the state, so the item has no check mark. The next line asks
    // as a toolbar item, where the check mark carries it.
    EXPECT_FALSE(Update(MQCommandIDs::kShowInvisibles).checked);
    EXPECT_TRUE(Update(MQCommandIDs::kShowInvisibles, "", true).checked);
}

TEST_F(TextEditActionsTest, DualDialogueIsOfferedOnANamedCharacter)
{
    // JOHN takes 0 to 4, the empty character paragraph is at 5 and the action begins at 6. The
    // carets 2, 5 and 8 thus stand in one paragraph each.
    Script({{"Character", "JOHN"}, {"Character", ""}, {"Action", "He waits."}});
    struct Case {
        const char* name;
        std::int32_t caret;
        bool enabled;
    } cases[] = {
        {"namedCharacter", 2, true},
        {"emptyCharacter", 5, false},
        {"action", 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.caret, c.caret);
        EXPECT_EQ(Enabled(MQCommandIDs::kDualDialogue), c.enabled);
    }
    // Without a front script it is off.
    Select(2, 2);
    MQDisplayMgr::DeleteInstance();
    EXPECT_FALSE(Enabled(MQCommandIDs::kDualDialogue));
}

TEST_F(TextEditActionsTest, OtherNumbersGoToThePanesFactory)
{
    Write("Some words here.");
    Select(0, 4);
    // Cut is the factory's; an unknown number is nobody's.
    EXPECT_TRUE(Update(MQCommandIDs::kCut).handled);
    EXPECT_TRUE(Update(MQCommandIDs::kCut).enabled);
    // A number that neither the handler nor the factory knows is reported as not handled, which is
    // different from handled and disabled.
    EXPECT_FALSE(Update(987654).handled);
    // Being offered by UpdateCommand does not mean that this handler performs the command: for Cut
    // it answers false.
    EXPECT_FALSE(Handler().PerformCommand(MQCommandIDs::kCut, ""));
}

} // namespace
