// The paragraph numbers window: what a new script opens with, renumbering
// and removal excluding each other, the font undone by Cancel, positions in
// inches stored as truncated points, and OK with and without numbering.
#include "Desktop/Dialogs/tests/MCDialogsTestSupport.h"

#include "Desktop/Dialogs/MCFontDialog.h"
#include "Desktop/Dialogs/MCMarginsStepperController.h"
#include "Desktop/Dialogs/MCParagraphNumbersDialog.h"
#include "Desktop/Framework/tests/MCDialogTestSupport.h"

#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace dialogstest {
namespace {

// Runs the paragraph numbers window modally under scripted answers and checks both what its
// controls show and what the document's scene number manager holds afterwards. Tests hand Run a
// callback that works the open window and must end it with ok() or cancel(), and they read the
// stored result once Run has returned. Scenes writes a fixed four-paragraph script, and Numbers
// reads the two heading numbers back from it, so Numbers is meaningful only after Scenes.
class ParagraphNumbersTest : public DialogsTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, because the document used below is dereferenced straight
        // afterwards.
        DialogsTest::SetUp();
        // Numbering redraws the document's window.
        document->makeWindowControllers();
    }
    MQSceneNumberMgr& Manager() { return Text().GetSceneNumberMgr(); }
    void Run(const std::function<void(MCParagraphNumbersDialogController&)>& answer)
    {
        // The answers have to be in place before the window is run, since the call below returns
        // only after the window has been answered. A failed ASSERT in here leaves this lambda
        // only, not the test.
        ScopedDialogAnswers answers({[&](QDialog& dialog) {
            auto* window = dynamic_cast<MCParagraphNumbersDialogController*>(&dialog);
            ASSERT_NE(window, nullptr);
            answer(*window);
        }});
        RunParagraphNumbersDialog(*core);
        // Without this check a window that never opened would pass every test, as the expectations
        // inside the callback would simply not run.
        EXPECT_GE(answers.GetSeen(), 1);
    }
    void Scenes()
    {
        Script({{"Scene Heading", "INT. HALL - DAY"}, {"Action", "Rain."}, {"Scene Heading", "EXT. YARD - NIGHT"},
                {"Action", "Wind."}});
    }
    // The numbers of the two scene headings.
    std::pair<std::string, std::string> Numbers()
    {
        // Paragraphs are addressed by the offset of their first character. The first heading has
        // 15 characters and "Rain." has 5, each followed by a return, so the second heading starts
        // at 15 + 1 + 5 + 1 = 22. Changing the texts in Scenes means changing this string too.
        const std::int32_t second = static_cast<std::int32_t>(std::string("INT. HALL - DAY\rRain.\r").size());
        return {Manager().GetSceneNumberOfParagraph(0), Manager().GetSceneNumberOfParagraph(second)};
    }
};

TEST_F(ParagraphNumbersTest, ANewScriptOpensOnRenumberingTheSecondElementFromOne)
{
    Run([](MCParagraphNumbersDialogController& window) {
        EXPECT_TRUE(window.renumberCheck()->isChecked());
        EXPECT_FALSE(window.removeNumberCheck()->isChecked());
        // Indexes count from zero, so 1 is the second entry; the count check below shows that the
        // entry really exists.
        EXPECT_EQ(window.elementsPopup()->currentIndex(), 1);
        EXPECT_GT(window.elementsPopup()->count(), 1);
        EXPECT_EQ(window.startingNumberText()->text(), QStringLiteral("1"));
        EXPECT_FALSE(window.currentSceneCheck()->isChecked());
        EXPECT_TRUE(window.existingNumberCheck()->isChecked());
        EXPECT_TRUE(window.numberSchemeCell(1)->isChecked());
        EXPECT_EQ(window.leftOptionLabel()->text(), QStringLiteral("0.750\""));
        EXPECT_EQ(window.rightOptionLabel()->text(), QStringLiteral("7.375\""));
        EXPECT_TRUE(window.leftDrawCheck()->isChecked());
        EXPECT_TRUE(window.rightDrawCheck()->isChecked());
        EXPECT_FALSE(window.fontTypeLabel()->text().isEmpty());
        window.cancel();
    });
}

TEST_F(ParagraphNumbersTest, RemovalAndRenumberingExcludeEachOther)
{
    Run([](MCParagraphNumbersDialogController& window) {
        // click() is used rather than setChecked() because it also emits clicked, as a user's
        // press does.
        window.removeNumberCheck()->click();
        EXPECT_FALSE(window.renumberCheck()->isChecked());
        // Removal still needs to know which element to strip, so this popup stays enabled while
        // the options that only shape new numbers go grey.
        EXPECT_TRUE(window.elementsPopup()->isEnabled());
        for (QWidget* control : std::initializer_list<QWidget*>{
                 window.startingNumberText(), window.currentSceneCheck(), window.existingNumberCheck(),
                 window.numberSchemeCell(1), window.numberSchemeCell(2)})
            EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
        // Off again: both off, the scheme as removal left it.
        window.removeNumberCheck()->click();
        EXPECT_FALSE(window.renumberCheck()->isChecked());
        EXPECT_FALSE(window.removeNumberCheck()->isChecked());
        EXPECT_FALSE(window.elementsPopup()->isEnabled());
        EXPECT_FALSE(window.startingNumberText()->isEnabled());
        EXPECT_FALSE(window.numberSchemeCell(1)->isEnabled());
        window.renumberCheck()->click();
        EXPECT_TRUE(window.numberSchemeCell(2)->isEnabled());
        EXPECT_TRUE(window.startingNumberText()->isEnabled());
        window.cancel();
    });
}

TEST_F(ParagraphNumbersTest, AFontChosenThenCancelledLeavesTheNumberFont)
{
    // A copy taken before the window opens, to compare with after Cancel.
    const MQFontSpec before = Manager().GetFontSpec();
    Run([&](MCParagraphNumbersDialogController& window) {
        // The font window opens on top of this one, so it gets its own set of answers, which lasts
        // only as long as this callback.
        ScopedDialogAnswers fonts({[](QDialog& dialog) {
            auto& font = dynamic_cast<MCFontDialog&>(dialog);
            font.sizePopup()->setCurrentIndex(font.sizePopup()->findText(QStringLiteral("18")));
            // Changing a combo box from code does not emit activated, which Qt reserves for the
            // user's choice, so the signal is sent by hand.
            emit font.sizePopup()->activated(font.sizePopup()->currentIndex());
            font.ok();
        }});
        window.fontSettingButton()->click();
        EXPECT_EQ(fonts.GetSeen(), 1);
        // The new size is in the manager while the window is still open, so Cancel has to put the
        // old font back rather than merely skip a store.
        EXPECT_EQ(Manager().GetFontSpec().GetSize(), 18) << "stored at once";
        EXPECT_NE(window.fontTypeLabel()->text().indexOf(QStringLiteral("18")), -1);
        window.cancel();
    });
    EXPECT_EQ(Manager().GetFontSpec().GetSize(), before.GetSize());
    EXPECT_EQ(Manager().GetFontSpec().GetName(), before.GetName());
}

TEST_F(ParagraphNumbersTest, OkWithNeitherStoresTheOptionsInTruncatedPointsAndNumbersNothing)
{
    Scenes();
    Run([](MCParagraphNumbersDialogController& window) {
        // A new script opens with renumbering on, so one click leaves both boxes off.
        window.renumberCheck()->click();
        ASSERT_FALSE(window.renumberCheck()->isChecked());
        window.numberSchemeCell(2)->setChecked(true);
        window.leftOptionStepper()->setInchesValue(1.2);
        window.setLeftStepperValue();
        EXPECT_EQ(window.leftOptionLabel()->text(), QStringLiteral("1.200\""));
        // 6.5 inches times 72 is exactly 468 points, so here truncation has nothing to drop.
        window.rightOptionStepper()->setInchesValue(6.5);
        window.leftDrawCheck()->setChecked(false);
        window.ok();
    });
    EXPECT_EQ(Manager().LeftLocation, 86) << "86.4 truncated";
    EXPECT_EQ(Manager().RightLocation, 468);
    EXPECT_FALSE(Manager().ShowNumbersOnLeft);
    EXPECT_TRUE(Manager().ShowNumbersOnRight);
    // The cells are tagged from 1 and the stored scheme counts from 0, so checking cell 2 stores
    // 1.
    EXPECT_EQ(Manager().GetNumberScheme(), 1);
    // A heading without a number gives an empty string.
    EXPECT_EQ(Numbers(), std::make_pair(std::string(), std::string()));
}

TEST_F(ParagraphNumbersTest, OkRenumbersTheChosenElementFromTheStartingNumberAndRemovalTakesThemOff)
{
    Scenes();
    Run([](MCParagraphNumbersDialogController& window) {
        // Renumbering is already on when the window opens, so a starting number and OK are enough:
        // the two headings get 10 and 11, and the Action paragraph between them uses up no number.
        window.startingNumberText()->setText(QStringLiteral("10"));
        window.ok();
    });
    EXPECT_EQ(Numbers(), std::make_pair(std::string("10"), std::string("11")));
    // The removal asks first, naming the element: No keeps the numbers.
    dialogs->answers = {kMQAnswerNo};
    Run([](MCParagraphNumbersDialogController& window) {
        window.removeNumberCheck()->click();
        window.ok();
    });
    // An ASSERT, because the next lines index alerts[0].
    ASSERT_EQ(dialogs->alerts.size(), 1u);
    EXPECT_NE(dialogs->alerts[0].message.find("Scene Heading"), std::string::npos) << dialogs->alerts[0].message;
    EXPECT_EQ(Numbers().first, "10");
    dialogs->answers = {kMQAnswerYes};
    Run([](MCParagraphNumbersDialogController& window) {
        window.removeNumberCheck()->click();
        window.ok();
    });
    EXPECT_EQ(Numbers(), std::make_pair(std::string(), std::string()));
}

} // namespace
} // namespace dialogstest
