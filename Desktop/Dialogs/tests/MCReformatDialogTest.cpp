// The reformat window over a short script: its element buttons, a shortcut
// key, Next past the end, Back at the top, Delete on the last paragraph, an
// empty paragraph's return, one undo step per change, and no text at all.
#include "Desktop/Dialogs/tests/MCDialogsTestSupport.h"

#include "Desktop/Dialogs/MCReformatDialog.h"
#include "Desktop/Framework/tests/MCDialogTestSupport.h"

#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQRangeSpec.h"

#include <QPushButton>
#include <QTest>

namespace dialogstest {
namespace {

// Drives the reformat window over a five-paragraph script, through its widgets and through the
// MQReformatDialog logic behind them. SetUp lays down the text, and the offset constants tie the
// tests to that exact wording. A test builds the logic over Text(), wraps it in a window where
// buttons or keys matter, acts, and then reads the element, the selection or the dialog's current
// start. The script text is the shared state: a change made through the dialog shows in Text() at
// once, and undo goes through core.
class ReformatDialogTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        Script({{"Scene Heading", "INT. HALL - DAY"}, {"Action", "MARY"}, {"Action", "Hello."}, {"Action", ""},
                {"Action", "The end."}});
    }
    std::string ElementAt(std::int32_t offset)
    {
        return Text().GetElementAt(MQRangeSpec(offset)).GetLocalizedName();
    }
    std::int32_t IndexOf(const std::string& name)
    {
        const std::vector<MQElement>& elements = Text().GetElementVector();
        // A name that no element carries gives -1, so callers assert on the result before using it
        // as an index.
        for (std::size_t i = 0; i < elements.size(); ++i)
            if (elements[i].GetLocalizedName() == name)
                return static_cast<std::int32_t>(i);
        return -1;
    }
    MQRange Selection() { return Text().SelectionRange(); }
    // Offsets of the five paragraphs.
    static constexpr std::int32_t kMary = 16;
    // Each offset adds the length of the paragraph before it and one return: the heading's 15
    // characters give 16, MARY gives 16 + 4 + 1 = 21, Hello. gives 21 + 6 + 1 = 28, and the empty
    // paragraph is a return alone, so the last one starts at 29. New wording in SetUp needs new
    // numbers here.
    static constexpr std::int32_t kHello = 21;
    static constexpr std::int32_t kEmpty = 28;
    static constexpr std::int32_t kEnd = 29;
};

TEST_F(ReformatDialogTest, TheElementsGetButtonsUpToTwelveAndTheRestAreOff)
{
    MQReformatDialog dialog(&Text());
    MCReformatDialogController window(dialog);
    const std::size_t elements = Text().GetElementVector().size();
    ASSERT_GT(elements, 1u);
    for (int number = 1; number <= 12; ++number) {
        QPushButton* button = window.elementButton(number);
        // Buttons count from 1 and the vector from 0, so button 1 stands for element 0. With 9
        // elements, buttons 1 to 9 would be on and 10 to 12 off.
        const bool has = static_cast<std::size_t>(number) <= elements;
        EXPECT_EQ(button->isEnabled(), has) << number;
        if (has) {
            const MQElement& element = Text().GetElementVector()[static_cast<std::size_t>(number - 1)];
            EXPECT_EQ(button->text().toStdString(), "[" + element.GetShortcut() + "]" + element.GetLocalizedName());
        }
    }
    MQReformatDialog none(nullptr);
    MCReformatDialogController empty(none);
    for (int number = 1; number <= 12; ++number)
        EXPECT_FALSE(empty.elementButton(number)->isEnabled()) << "no script text";
    // With a null text there is nothing to step through or delete; the clicks have no expectation
    // beyond returning.
    empty.nextButton()->click();
    empty.deleteButton()->click();
}

TEST_F(ReformatDialogTest, AShortcutAppliesItsElementAndMovesOnAndEachChangeIsOneUndoStep)
{
    const std::int32_t character = IndexOf("Character");
    const std::int32_t dialogue = IndexOf("Dialogue");
    ASSERT_GE(character, 0);
    ASSERT_GE(dialogue, 0);
    MQReformatDialog dialog(&Text());
    MCReformatDialogController window(dialog);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    dialog.SelectParagraphAt(kMary + 1);
    EXPECT_EQ(Selection().start, kMary);
    EXPECT_EQ(Selection().end, kMary + 4) << "the paragraph without its return";
    const std::string key = Text().GetElementVector()[static_cast<std::size_t>(character)].GetShortcut();
    // The test sends key[0] alone, so a longer shortcut would not be typed in full.
    ASSERT_EQ(key.size(), 1u);
    QTest::keyClick(&window, key[0]);
    EXPECT_EQ(ElementAt(kMary), "Character");
    EXPECT_EQ(dialog.GetCurrentStart(), kHello) << "on to the next";
    window.elementButton(dialogue + 1)->click();
    EXPECT_EQ(ElementAt(kHello), "Dialogue");
    // Each change undoes alone.
    core->MQUndoMgr::Undo();
    // The first undo takes back Dialogue and leaves Character standing, which shows that the two
    // changes were not merged into one step.
    EXPECT_EQ(ElementAt(kHello), "Action");
    EXPECT_EQ(ElementAt(kMary), "Character");
    core->MQUndoMgr::Undo();
    EXPECT_EQ(ElementAt(kMary), "Action");
}

TEST_F(ReformatDialogTest, NextPastTheEndTellsAndStartsAtTheTopAndBackStopsThere)
{
    MQReformatDialog dialog(&Text());
    int told = 0;
    dialog.SetEndAlert([&] { ++told; });
    dialog.SelectParagraphAt(kEmpty);
    EXPECT_EQ(Selection().start, kEmpty);
    EXPECT_EQ(Selection().end, kEmpty + 1) << "an empty paragraph shows its return";
    dialog.Next();
    EXPECT_EQ(dialog.GetCurrentStart(), kEnd);
    EXPECT_EQ(told, 0);
    // The current paragraph is already the last, so this call raises the alert and wraps to offset
    // 0.
    dialog.Next();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(dialog.GetCurrentStart(), 0);
    EXPECT_EQ(Selection().start, 0);
    dialog.Back();
    EXPECT_EQ(dialog.GetCurrentStart(), 0) << "Back stays on the first paragraph";
    dialog.SelectParagraphAt(kHello);
    dialog.Back();
    EXPECT_EQ(dialog.GetCurrentStart(), kMary);
}

TEST_F(ReformatDialogTest, DeletingTheLastParagraphKeepsThePlaceAndUndoesInOneStep)
{
    MQReformatDialog dialog(&Text());
    dialog.SelectParagraphAt(kEnd);
    const std::int32_t length = Text().GetTextLength();
    dialog.Delete();
    EXPECT_LT(Text().GetTextLength(), length);
    // The old offset can lie past the shortened text. Were 28 characters left, offset 29 would be
    // out of range and 28 would be asked for instead.
    const MQRange now = Text().ParagraphRangeAt(std::min(kEnd, Text().GetTextLength()));
    EXPECT_EQ(dialog.GetCurrentStart(), now.start) << "the paragraph now at that place";
    core->MQUndoMgr::Undo();
    EXPECT_EQ(Text().GetTextLength(), length);
}

TEST_F(ReformatDialogTest, NextOnTheLastParagraphShowsTheAlertThroughTheRunner)
{
    // The runner takes its starting paragraph from the selection, so with the caret at 29 a single
    // Next already reaches the end.
    Text().SetSelection(MQRangeSpec(kEnd, kEnd), 0);
    ScopedDialogAnswers answers({[](QDialog& dialog) {
        auto& window = dynamic_cast<MCReformatDialogController&>(dialog);
        window.nextButton()->click();
        window.closeAction();
    }});
    RunReformatDialog(&Text());
    EXPECT_EQ(answers.GetSeen(), 1);
    ASSERT_EQ(dialogs->alerts.size(), 1u);
    EXPECT_NE(dialogs->alerts[0].message.find("end of the script"), std::string::npos);
    EXPECT_EQ(Selection().start, 0);
}

} // namespace
} // namespace dialogstest
