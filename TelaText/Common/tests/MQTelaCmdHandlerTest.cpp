// The Format and Edit menu commands over a text object: each command's
// change of the selection as one undo step of its kind, the usage events,
// the menu state, the caps of the size and space-before entries, case
// toggling, and refusal over no text object.
#include "TelaText/Common/MQParagraphDesc.h"
#include "TelaText/Common/MQTelaCmdHandler.h"
#include "TelaText/Common/MQTelaCommand.h"
#include "TelaText/Common/MQTelaUndo.h"

#include "TelaText/Common/tests/MQTelaTestSupport.h"

#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQObserver.h"
#include "Common/Framework/MQColor.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQCommonDialogFactory.h"
#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/MQFontSpec.h"
#include "Common/Framework/MQFontTable.h"
#include "Common/Framework/MQSaveAsDialog.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Common/Framework/tests/MQTestDialogFactory.h"
#include "Common/Framework/tests/MQTestUIObject.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class RecordingSender : public MQUsageEventSender {
public:
    explicit RecordingSender(std::vector<std::string>& log) : mLog(log) {}
    void Send(const MQString& eventName) override { mLog.push_back(eventName.str()); }

private:
    // The log belongs to the fixture, so a test can read the names while the sender itself is
    // owned by MQUsageEventSender.
    std::vector<std::string>& mLog;
};

// A font dialog that confirms a size of its own, or is cancelled.
class FontDialogFactory : public MQCommonDialogFactory {
public:
    std::unique_ptr<MQSaveAsDialog> MakeSaveAsDialog(MQDocument&, const std::vector<MQString>&,
                                                     const std::vector<MQString>&, const MQString&,
                                                     const MQString&) override
    {
        return nullptr;
    }
    // Notes the size it was offered before it decides. A cancelled dialog leaves the description
    // untouched; a confirmed one sets 30, which differs from the 14 the test starts with and so
    // shows that the answer was applied.
    bool RunFontDialog(MQFontDesc& desc, bool flag) override
    {
        shownSize = desc.GetSize();
        flags.push_back(flag);
        if (!confirm)
            return false;
        desc.SetSize(30);
        return true;
    }
    bool confirm = true;
    std::int32_t shownSize = -1;
    std::vector<bool> flags;
};

// Keeps the names in order of arrival. A test makes a new recorder right before the command it
// looks at, so that earlier notices do not count.
class NoticeRecorder : public MQObserver {
public:
    NoticeRecorder()
    {
        for (const char* name : {MQNotificationNames::kTextChanged, MQNotificationNames::kAppearanceChanged})
            MQNotificationCenter::GetInstance().AddObserver(this, name);
    }
    void Notify(const MQNotification& n) override { names.push_back(n.GetName().str()); }
    std::vector<std::string> names;
};

// A menu item handle with the state it was given.
struct Item {
    // The handle is what the update methods receive; the test keeps the shared object behind it
    // and reads the resulting state there.
    explicit Item(MQCommandID tag = 0) : imp(std::make_shared<MQTestUIObject>(tag)), handle(imp) {}
    std::shared_ptr<MQTestUIObject> imp;
    MQCommandUIObject handle;
};

// Three paragraphs that start at 0, 13 and 24. The offsets in the tests depend on this: 15 lies in
// the second, and the range (0,20) covers the first and part of the second.
constexpr const char* kScript = "INT. KITCHEN\rShe waits.\rHe runs.";

class MQTelaCmdHandlerTest : public MQTelaTextFixture {
protected:
    static void SetUpTestSuite()
    {
        MQTelaTextFixture::SetUpTestSuite();
        // Fixed family names, so that the font tests do not depend on what is installed. The
        // source is shared by the whole program and is therefore put back after the suite.
        MQFontTable::SetFamilySource([] { return std::vector<std::string>{"Courier Marrowquill", "Serif"}; });
    }
    static void TearDownTestSuite()
    {
        MQFontTable::SetFamilySource({});
        MQTelaTextFixture::TearDownTestSuite();
    }
    void SetUp() override
    {
        text = NewText(&undo);
        Fill(kScript);
        text->SetSelectionRange(MQRangeSpec(0, 20), 0); // the first paragraph and part of the second
        MQUsageEventSender::SetInstance(std::make_unique<RecordingSender>(events));
    }
    void TearDown() override
    {
        // The sender is a global that refers to this fixture's events, so it has to go before the
        // fixture does.
        MQUsageEventSender::DeleteInstance();
        undo.Clear(); // its records refer to the text
        text.reset();
    }
    std::int32_t LastUndoType() const
    {
        // Gives -1 both when there is no last step and when the last step is of another class,
        // since dynamic_cast gives null for each.
        const auto* step = dynamic_cast<const MQTelaUndo*>(undo.GetLastUndo());
        return step ? step->GetUndoType() : -1;
    }
    MQParagraphDesc Paragraph(std::int32_t offset) const { return text->GetParagraphDesc(MQRangeSpec(offset)); }
    MQFontDesc SelectionFont() const { return text->GetFontDesc(MQSelectionRangeSpec()); }

    MQUndoMgr undo;
    std::vector<std::string> events;
};

TEST_F(MQTelaCmdHandlerTest, EachCommandChangesTheSelectionAsOneUndoStepOfItsKind)
{
    using Read = std::function<std::int32_t()>;
    // Read in the second paragraph, which is only partly selected: a paragraph command has to
    // reach it as well as the first.
    const Read alignment = [this] { return Paragraph(15).GetAlignment(); };
    const Read spacing = [this] { return Paragraph(15).GetSpacing(); };
    const Read leading = [this] { return Paragraph(15).GetLeading(); };
    const Read size = [this] { return SelectionFont().GetSize(); };
    // Only the bold bit is kept, so other styles of the selection cannot disturb the comparison.
    const Read bold = [this] {
        return static_cast<std::int32_t>(SelectionFont().GetStyle() & MQFontSpec::kBold);
    };
    const Read newPage = [this] { return std::int32_t{Paragraph(0).GetNewPage()}; };
    // Space before and the page break are read at 0, in the paragraph where the selection starts.
    const Read spaceBefore = [this] {
        return text->GetSpaceBeforeLines(MQRangeSpec(0));
    };
    const Read red = [this] {
        return std::int32_t{SelectionFont().GetTextColor() == MQColor(65535, 0, 0)};
    };
    struct Case {
        const char* name;
        std::function<bool(MQTelaCmdHandler&)> run;
        std::int32_t undoType;
        Read read;
        std::int32_t expected;
    };
    // Spacing is a fixed-point number with 16 bits after the point: 0x18000 is 1.5 and 0x20000 is
    // 2. Sizes above 200 are cut to 200, and space before above 30 lines to 30.
    const std::vector<Case> cases = {
        {"centre", [](MQTelaCmdHandler& h) { return h.AlignCenter(); }, kMQUndoAlignment, alignment, 1},
        {"right", [](MQTelaCmdHandler& h) { return h.AlignRight(); }, kMQUndoAlignment, alignment, 2},
        {"full", [](MQTelaCmdHandler& h) { return h.AlignFull(); }, kMQUndoAlignment, alignment, 3},
        {"one and a half", [](MQTelaCmdHandler& h) { return h.SpacingOneAndHalf(); }, kMQUndoSpacing, spacing,
         0x18000},
        {"double", [](MQTelaCmdHandler& h) { return h.SpacingDouble(); }, kMQUndoSpacing, spacing, 0x20000},
        {"very tight", [](MQTelaCmdHandler& h) { return h.LeadingVeryTight(); }, kMQUndoLeading, leading, -2},
        {"tight", [](MQTelaCmdHandler& h) { return h.LeadingTight(); }, kMQUndoLeading, leading, -1},
        {"loose", [](MQTelaCmdHandler& h) { return h.LeadingLoose(); }, kMQUndoLeading, leading, 1},
        {"size 24", [](MQTelaCmdHandler& h) { return h.SetFontSize("24"); }, kMQUndoFontSize, size, 24},
        {"size 250 caps", [](MQTelaCmdHandler& h) { return h.SetFontSize("250"); }, kMQUndoFontSize, size, 200},
        {"bold", [](MQTelaCmdHandler& h) { return h.ToggleStyle(MQFontSpec::kBold); }, kMQUndoFontStyle, bold,
         static_cast<std::int32_t>(MQFontSpec::kBold)},
        {"page break", [](MQTelaCmdHandler& h) { return h.TogglePageBreak(); }, kMQUndoPageBreak, newPage, 1},
        {"space before 2", [](MQTelaCmdHandler& h) { return h.SetSpaceBefore(2); }, kMQUndoSpaceBefore,
         spaceBefore, 2},
        {"space before 40 caps", [](MQTelaCmdHandler& h) { return h.SetSpaceBefore(40); }, kMQUndoSpaceBefore,
         spaceBefore, 30},
        {"colour", [](MQTelaCmdHandler& h) { return h.ApplyTextColor(MQColor(65535, 0, 0)); }, kMQUndoTextColor,
         red, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, so that the count of one below belongs to this
        // command.
        undo.Clear();
        MQTelaCmdHandler handler(text.get());
        const std::int32_t before = c.read();
        // Were the value there already, a command that did nothing would pass. Because each case
        // undoes its own step, all of them start from the same format.
        ASSERT_NE(before, c.expected);
        EXPECT_TRUE(c.run(handler));
        EXPECT_EQ(c.read(), c.expected);
        // One step, although two paragraphs are touched: a single undo must bring back both.
        ASSERT_EQ(undo.GetUndoCount(), 1u);
        EXPECT_EQ(LastUndoType(), c.undoType);
        undo.Undo();
        EXPECT_EQ(c.read(), before);
        // Formatting must leave the characters alone, and a command that suppresses drawing while
        // it works has to turn it on again.
        EXPECT_EQ(Bytes(*text), kScript);
        EXPECT_FALSE(text->IsDrawingSuppressed());
    }
}

TEST_F(MQTelaCmdHandlerTest, CommandsReportTheirUsageAndFullAlignmentDoesNot)
{
    MQTelaCmdHandler handler(text.get());
    handler.AlignLeft();
    handler.AlignFull();
    handler.AlignCenter();
    handler.ToggleStyle(0x2000);
    handler.ToggleStyle(0);
    handler.SetSpaceBefore(3);
    handler.SetSpaceBefore(5); // only the four menu values have events of their own
    handler.SetFontSize("12");
    MQColorMenuCommand(text.get(), MQColor(0, 0, 65535)).Execute();
    // Nine commands leave seven names: full alignment and the space of 5 lines send nothing. A
    // style of 0 is a request of its own and reports "Plain Text".
    EXPECT_EQ(events, (std::vector<std::string>{"Alignment Left", "Alignment Center", "Subcript", "Plain Text",
                                                 "Space Before 3", "Size", "Color"}));
}

TEST_F(MQTelaCmdHandlerTest, MixedAlignmentChecksNoAlignmentItem)
{
    MQTelaCmdHandler handler(text.get());
    // A caret is enough to format its whole paragraph. The first becomes left and the second
    // right, so (0,20) then spans two alignments.
    text->SetSelectionRange(MQRangeSpec(0), 0);
    handler.AlignLeft();
    text->SetSelectionRange(MQRangeSpec(15), 0);
    handler.AlignRight();

    struct Case {
        const char* name;
        MQRange selection;
        std::vector<bool> checked; // left, centre, right, full
    };
    for (const Case& c : std::vector<Case>{{"mixed", {0, 20}, {false, false, false, false}},
                                           {"left only", {2, 5}, {true, false, false, false}},
                                           {"right only", {14, 18}, {false, false, true, false}}}) {
        SCOPED_TRACE(c.name);
        text->SetSelectionRange(MQRangeSpec(c.selection), 0);
        for (std::int32_t value = 0; value < 4; ++value) {
            Item item;
            // Checked beforehand, so an update that left the item alone would fail wherever no
            // check is expected.
            item.imp->checked = true;
            handler.UpdateAlignment(item.handle, value);
            EXPECT_TRUE(item.imp->enabled);
            // The alignment value is the index into the list: 0 left, 1 centre, 2 right, 3 full.
            EXPECT_EQ(item.imp->checked, c.checked[static_cast<std::size_t>(value)]) << "alignment " << value;
        }
    }
}

TEST_F(MQTelaCmdHandlerTest, MenuItemsShowTheSelectionsFormat)
{
    MQTelaCmdHandler handler(text.get());
    // Stored as 200, and the 40 below as 30, so the items have to be compared with the capped
    // values: size 200 is checked further on and 250 is not.
    handler.SetFontSize("250");
    handler.SpacingDouble();
    handler.SetSpaceBefore(40);
    handler.TogglePageBreak();
    handler.ApplyHighlightColor(MQColor(65535, 65535, 0));

    const auto checked = [&](const std::function<void(const MQCommandUIObject&)>& update) {
        Item item;
        update(item.handle);
        EXPECT_TRUE(item.imp->enabled);
        return item.imp->checked;
    };
    EXPECT_TRUE(checked([&](const MQCommandUIObject& i) { handler.UpdateFontSize(i, 200); }));
    EXPECT_FALSE(checked([&](const MQCommandUIObject& i) { handler.UpdateFontSize(i, 250); }));
    EXPECT_TRUE(checked([&](const MQCommandUIObject& i) { handler.UpdateSpacing(i, 0x20000); }));
    EXPECT_FALSE(checked([&](const MQCommandUIObject& i) { handler.UpdateSpacing(i, 0); }));
    // No leading was set in this test, so 0 is the value in force.
    EXPECT_TRUE(checked([&](const MQCommandUIObject& i) { handler.UpdateLeading(i, 0); }));
    EXPECT_TRUE(checked([&](const MQCommandUIObject& i) { handler.UpdatePageBreak(i); }));
    EXPECT_TRUE(checked([&](const MQCommandUIObject& i) {
        handler.UpdateHighlightColor(i, MQColor(65535, 65535, 0));
    }));
    EXPECT_FALSE(checked([&](const MQCommandUIObject& i) { handler.UpdateTextColor(i, MQColor(65535, 0, 0)); }));

    // The break of the paragraph at the start: toggled off again over a selection of two paragraphs.
    handler.TogglePageBreak();
    EXPECT_FALSE(Paragraph(0).GetNewPage());
    EXPECT_FALSE(checked([&](const MQCommandUIObject& i) { handler.UpdatePageBreak(i); }));

    // Thirty lines of space before: no menu value is selected, "Other" is checked.
    text->SetSelectionRange(MQRangeSpec(0), 0);
    // These items answer through selected, not through checked as the others do, so the two kinds
    // of state must not be mixed up here.
    for (std::int32_t lines = 0; lines <= 3; ++lines) {
        Item item;
        handler.UpdateSpaceBefore(item.handle, lines);
        EXPECT_FALSE(item.imp->selected) << lines;
    }
    EXPECT_TRUE(checked([&](const MQCommandUIObject& i) { handler.UpdateOtherSpaceBefore(i); }));
    // Moving from 30 lines to 1 turns both answers round: the item for 1 is selected and "Other"
    // loses its check.
    handler.SetSpaceBefore(1);
    Item one;
    handler.UpdateSpaceBefore(one.handle, 1);
    EXPECT_TRUE(one.imp->selected);
    EXPECT_FALSE(checked([&](const MQCommandUIObject& i) { handler.UpdateOtherSpaceBefore(i); }));

    Item invisibles;
    handler.UpdateInvisibles(invisibles.handle);
    // The title names what the command would do next, so it says "Show" while the invisibles are
    // hidden and changes after the toggle.
    EXPECT_EQ(invisibles.imp->title, "Show Invisibles");
    handler.ToggleInvisibles();
    handler.UpdateInvisibles(invisibles.handle);
    EXPECT_EQ(invisibles.imp->title, "Hide Invisibles");
}

TEST_F(MQTelaCmdHandlerTest, StyleOfThePartlyStyledSelectionFollowsItsFirstRun)
{
    MQTelaCmdHandler handler(text.get());
    // Only the first four characters become bold, so the wider selection that follows is bold in
    // part and starts in the bold run.
    text->SetSelectionRange(MQRangeSpec(0, 4), 0);
    handler.ToggleStyle(MQFontSpec::kBold);
    text->SetSelectionRange(MQRangeSpec(0, 20), 0);
    Item bold;
    handler.UpdateStyle(bold.handle, MQFontSpec::kBold);
    EXPECT_FALSE(bold.imp->checked) << "bold is mixed";

    handler.ToggleStyle(MQFontSpec::kBold); // the first run is bold: bold goes from all of it
    EXPECT_EQ(text->GetFontDesc(MQRangeSpec(0, 20)).GetStyle() & MQFontSpec::kBold, 0u);
    // The bit has to be among the valid styles as well: that tells bold which is off throughout
    // from bold which is mixed, where the style bit alone would not decide.
    EXPECT_NE(text->GetFontDesc(MQRangeSpec(0, 20)).GetValidStyles() & MQFontSpec::kBold, 0u);
    Item plain;
    // Style 0 is the plain item: checked when the selection has no style, and unchecked again once
    // the italic below is applied.
    handler.UpdateStyle(plain.handle, 0);
    EXPECT_TRUE(plain.imp->checked);

    text->SetSelectionRange(MQRangeSpec(4, 20), 0);
    handler.ToggleStyle(MQFontSpec::kItalic); // the first run is not italic: all of it becomes so
    EXPECT_NE(text->GetFontDesc(MQRangeSpec(4, 20)).GetStyle() & MQFontSpec::kItalic, 0u);
    handler.UpdateStyle(plain.handle, 0);
    EXPECT_FALSE(plain.imp->checked);

    // A read-only text both disables the item and makes the command itself refuse, so the refusal
    // does not depend on the menu having been updated.
    text->SetReadOnly(true);
    handler.UpdateStyle(plain.handle, 0);
    EXPECT_FALSE(plain.imp->enabled);
    EXPECT_FALSE(handler.ToggleStyle(MQFontSpec::kBold));
}

TEST_F(MQTelaCmdHandlerTest, FontItemsMeasureALongSelectionOverItsStartOnly)
{
    Fill(std::string(20000, 'x'));
    MQTelaCmdHandler handler(text.get());
    // The bold run starts at 10005. With all 20000 characters selected the items still answer as
    // if it were not there, so a change to how much of a selection is measured has to be matched
    // here.
    text->SetSelectionRange(MQRangeSpec(10005, 20000), 0);
    handler.ToggleStyle(MQFontSpec::kBold);
    text->SetSelectionRange(MQRangeSpec(0, 20000), 0);
    Item plain, bold;
    handler.UpdateStyle(plain.handle, 0);
    handler.UpdateStyle(bold.handle, MQFontSpec::kBold);
    EXPECT_TRUE(plain.imp->checked) << "the bold run lies past the measured start";
    EXPECT_FALSE(bold.imp->checked);
}

TEST_F(MQTelaCmdHandlerTest, ToggleCaseSwapsLettersOnlyAsOneStep)
{
    // The bytes 0x80 and 0x8A change into each other, so letters beyond ASCII are toggled too,
    // while digits, blanks and punctuation stay as they are.
    Fill("Hello, World 42! \x80t\x8A");
    text->SetSelectionRange(MQRangeSpec(0, text->GetTextLength()), 0);
    // The count is compared with the one before, as the text may already have steps behind it.
    const std::uint32_t steps = undo.GetUndoCount();
    MQTelaCmdHandler handler(text.get());
    EXPECT_TRUE(handler.ToggleCase());
    EXPECT_EQ(Bytes(*text), "hELLO, wORLD 42! \x8AT\x80");
    ASSERT_EQ(undo.GetUndoCount(), steps + 1);
    EXPECT_EQ(LastUndoType(), kMQUndoToggleCase);
    EXPECT_FALSE(text->IsDrawingSuppressed());
    undo.Undo();
    EXPECT_EQ(Bytes(*text), "Hello, World 42! \x80t\x8A");
}

TEST_F(MQTelaCmdHandlerTest, OtherSizeAndSpaceBeforeDialogsTakeOnlyValuesInRange)
{
    MQTestDialogFactory& dialogs = MQTestDialogFactory::Install();
    MQTelaCmdHandler handler(text.get());

    // Entries are used up in order. 250 brings one alert and a second question, which 40 answers;
    // unlike SetFontSize, the dialog does not cut a large value to 200.
    dialogs.entries = {"250", "40"}; // the first is refused with the range
    EXPECT_TRUE(handler.ChooseOtherFontSize());
    EXPECT_EQ(SelectionFont().GetSize(), 40);
    EXPECT_EQ(dialogs.alerts.size(), 1u);

    // After the refusal no entry is left, which counts as cancelling: neither the size nor the
    // undo count may change.
    dialogs.entries = {"0"}; // refused, and then cancelled
    const std::uint32_t steps = undo.GetUndoCount();
    EXPECT_FALSE(handler.ChooseOtherFontSize());
    EXPECT_EQ(SelectionFont().GetSize(), 40);
    EXPECT_EQ(undo.GetUndoCount(), steps);

    // 31 is just past the limit of 30 lines and is refused, then 12 is taken.
    dialogs.entries = {"31", "12"};
    EXPECT_TRUE(handler.ChooseOtherSpaceBefore());
    EXPECT_EQ(text->GetSpaceBeforeLines(MQRangeSpec(0)), 12);
    EXPECT_EQ(LastUndoType(), kMQUndoSpaceBefore);
    // The factory is a global, so it is removed before the next test can meet it.
    MQDialogFactory::DeleteInstance();
}

TEST_F(MQTelaCmdHandlerTest, FontDialogChangesTheSelectionOnlyWhenConfirmed)
{
    MQTelaCmdHandler handler(text.get());
    EXPECT_FALSE(handler.ChooseFont()) << "no dialog factory";
    handler.SetFontSize("14");
    undo.Clear();

    auto owned = std::make_unique<FontDialogFactory>();
    // Taken before the pointer is moved away, so the test can still steer the dialog. It is valid
    // until DeleteInstance below.
    FontDialogFactory& dialogs = *owned;
    MQCommonDialogFactory::SetInstance(std::move(owned));
    dialogs.confirm = false;
    EXPECT_FALSE(handler.ChooseFont());
    // The dialog was opened with the selection's own size, and the cancelled call left no undo
    // step.
    EXPECT_EQ(dialogs.shownSize, 14);
    EXPECT_EQ(undo.GetUndoCount(), 0u);

    dialogs.confirm = true;
    EXPECT_TRUE(handler.ChooseFont());
    EXPECT_EQ(SelectionFont().GetSize(), 30);
    ASSERT_EQ(undo.GetUndoCount(), 1u);
    // The step is of the font name kind even though this dialog changed only the size.
    EXPECT_EQ(LastUndoType(), kMQUndoFontName);
    EXPECT_FALSE(text->IsDrawingSuppressed());
    EXPECT_EQ(dialogs.flags, (std::vector<bool>{true, true}));
    MQCommonDialogFactory::DeleteInstance();
    // One event for each of the three calls, including the one that found no factory and the one
    // that was cancelled: the use is reported before the outcome is known.
    EXPECT_EQ(std::count(events.begin(), events.end(), "Font Dialog"), 3);

    handler.SetFontSize("none");
    EXPECT_EQ(SelectionFont().GetSize(), 1) << "a size that does not parse is the smallest";
}

TEST_F(MQTelaCmdHandlerTest, NoTextObjectRefusesAndDisablesEverything)
{
    MQOtherKindOfText other;
    // A null pointer and a text of another class must behave alike; the handler treats both as
    // having no text object.
    for (MQTextInterface* target : std::vector<MQTextInterface*>{nullptr, &other}) {
        SCOPED_TRACE(target ? "another kind of text" : "no text");
        MQTelaCmdHandler handler(target);
        EXPECT_EQ(handler.GetText(), nullptr);
        // No text counts as read-only, so code that asks only this question also refuses to change
        // anything.
        EXPECT_TRUE(handler.IsTextReadOnly());
        const std::vector<std::function<bool()>> commands = {
            [&] { return handler.AlignLeft(); },       [&] { return handler.AlignFull(); },
            [&] { return handler.SpacingDouble(); },   [&] { return handler.LeadingLoose(); },
            [&] { return handler.SetFontSize("12"); }, [&] { return handler.ToggleStyle(1); },
            [&] { return handler.ToggleCase(); },      [&] { return handler.TogglePageBreak(); },
            [&] { return handler.SetSpaceBefore(1); }, [&] { return handler.ChooseOtherSpaceBefore(); },
            [&] { return handler.Copy(); },            [&] { return handler.Paste(); },
            [&] { return handler.ToggleInvisibles(); }, [&] { return handler.Clear(MQRangeSpec(0, 1)); },
            [&] { return handler.ChooseFont(); },
        };
        for (const auto& command : commands)
            EXPECT_FALSE(command());
        // EnableAlways is in the list as well: even that one needs a text object before it enables
        // its item.
        const std::vector<std::function<void(const MQCommandUIObject&)>> updates = {
            [&](const MQCommandUIObject& i) { handler.UpdateAlignment(i, 0); },
            [&](const MQCommandUIObject& i) { handler.UpdateInvisibles(i); },
            [&](const MQCommandUIObject& i) { handler.UpdateStyle(i, 0); },
            [&](const MQCommandUIObject& i) { handler.UpdatePageBreak(i); },
            [&](const MQCommandUIObject& i) { handler.EnableAlways(i); },
            [&](const MQCommandUIObject& i) { handler.EnableOnRange(i); },
        };
        for (const auto& update : updates) {
            Item item;
            update(item.handle);
            EXPECT_FALSE(item.imp->enabled);
        }
        MQFontSizeMenuCommand command(target, "12");
        EXPECT_FALSE(command.IsEnabled());
        EXPECT_FALSE(command.Execute());
        Item item;
        // Update returns true although it disables the item, whereas Execute returns false.
        EXPECT_TRUE(command.Update(item.handle));
        EXPECT_FALSE(item.imp->enabled);
    }
    // Checked after both targets: a refused command must not report a use.
    EXPECT_TRUE(events.empty());
}

TEST_F(MQTelaCmdHandlerTest, MenuCommandObjectsApplyTheirValue)
{
    // The command objects are temporaries that carry the text and the value; whatever they change
    // has to be in the text once the statement ends.
    EXPECT_TRUE(MQFontMenuCommand(text.get(), "Courier Marrowquill").Execute());
    EXPECT_EQ(LastUndoType(), kMQUndoFontName);
    Item item;
    MQTelaCmdHandler(text.get()).UpdateFontName(item.handle, "Courier Marrowquill");
    EXPECT_TRUE(item.imp->checked);
    EXPECT_TRUE(MQFontSizeMenuCommand(text.get(), "18").Execute());
    EXPECT_EQ(SelectionFont().GetSize(), 18);
    EXPECT_TRUE(MQSpaceBeforeMenuCommand(text.get(), 2).Execute());
    EXPECT_EQ(text->GetSpaceBeforeLines(MQRangeSpec(0)), 2);
    EXPECT_TRUE(MQHiliteColorMenuCommand(text.get(), MQColor(0, 65535, 0)).Execute());
    EXPECT_EQ(SelectionFont().GetBackgroundColor(), MQColor(0, 65535, 0));
    EXPECT_EQ(events.back(), "Highlight");
    // One step for each of the four commands executed, and none left over from setting up.
    EXPECT_EQ(undo.GetUndoCount(), 4u);
}

TEST_F(MQTelaCmdHandlerTest, ParagraphCommandsTellThatTheTextChanged)
{
    MQTelaCmdHandler handler(text.get());
    for (const auto& command : std::vector<std::function<bool()>>{[&] { return handler.AlignRight(); },
                                                                  [&] { return handler.SpacingDouble(); },
                                                                  [&] { return handler.LeadingTight(); },
                                                                  [&] { return handler.SetSpaceBefore(1); }}) {
        // Made anew for each command, so that exactly one notice can be expected, although the
        // selection touches two paragraphs.
        NoticeRecorder notices;
        EXPECT_TRUE(command());
        EXPECT_EQ(std::count(notices.names.begin(), notices.names.end(), MQNotificationNames::kTextChanged), 1);
    }
}

TEST_F(MQTelaCmdHandlerTest, ScalingCommandChecksTheScaleTheTextShows)
{
    // Scales are in thousandths, 500 for half size and 1000 for full size. The text starts at
    // 1000, so the second item is checked first.
    MQScalingMenuCommand half(text.get(), nullptr, 500);
    MQScalingMenuCommand full(text.get(), nullptr, 1000);
    Item halfItem, fullItem;
    EXPECT_TRUE(half.Update(halfItem.handle));
    full.Update(fullItem.handle);
    EXPECT_FALSE(halfItem.imp->checked);
    EXPECT_TRUE(fullItem.imp->checked);

    NoticeRecorder notices;
    EXPECT_TRUE(half.Execute());
    EXPECT_EQ(text->GetScale(), 500);
    // Exactly one notice, and not the one for a changed text: scaling alters how the text looks
    // and not what it contains.
    EXPECT_EQ(notices.names, (std::vector<std::string>{MQNotificationNames::kAppearanceChanged}));
    half.Update(halfItem.handle);
    full.Update(fullItem.handle);
    EXPECT_TRUE(halfItem.imp->checked);
    EXPECT_FALSE(fullItem.imp->checked);

    // For another kind of text the scale cannot be set, so the command refuses and its item is
    // disabled.
    MQOtherKindOfText other;
    MQScalingMenuCommand none(&other, nullptr, 500);
    EXPECT_FALSE(none.Execute());
    Item noneItem;
    none.Update(noneItem.handle);
    EXPECT_FALSE(noneItem.imp->enabled);
}

TEST_F(MQTelaCmdHandlerTest, RangeCommandsNeedARangeInAWritableText)
{
    MQTelaCmdHandler handler(text.get());
    struct Case {
        const char* name;
        MQRange selection;
        bool readOnly;
        bool onRange;
        bool writableRange;
        bool writable;
    };
    // Each column needs something else: onRange a selection that is not empty, writable a text
    // that is not read-only, and writableRange both. A range in a read-only text therefore still
    // enables commands that only need a range.
    for (const Case& c : std::vector<Case>{{"range", {0, 4}, false, true, true, true},
                                           {"caret", {3, 3}, false, false, false, true},
                                           {"read-only range", {0, 4}, true, true, false, false}}) {
        SCOPED_TRACE(c.name);
        text->SetSelectionRange(MQRangeSpec(c.selection), 0);
        // Set for each case in both directions, so that the result does not depend on the case
        // before.
        text->SetReadOnly(c.readOnly);
        Item onRange, writableRange, writable;
        handler.EnableOnRange(onRange.handle);
        handler.EnableIfWritableRange(writableRange.handle);
        handler.EnableIfWritable(writable.handle);
        EXPECT_EQ(onRange.imp->enabled, c.onRange);
        EXPECT_EQ(writableRange.imp->enabled, c.writableRange);
        EXPECT_EQ(writable.imp->enabled, c.writable);
    }
    text->SetReadOnly(false);
}

} // namespace
