// Alerts as message boxes: button sets, titles, answers, the modal stack
// and the autosave question, answered through the test hook.
#include "MCDialogTestSupport.h"

#include "Common/Framework/MQAskBeforeAutosaveDialog.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Desktop/Framework/MCAskBeforeAutosaveDialog.h"
#include "Desktop/Framework/MCAskBeforeAutosaveDialogController.h"
#include "Desktop/Framework/MCDialogFactory.h"
#include "Desktop/Framework/MCModalStack.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QMessageBox>

namespace {

// Each test installs the desktop factory as the process-wide one and deletes it afterwards, so no
// test inherits another's factory or an alert that still counts as current.
class MCDialogFactoryTest : public ::testing::Test {
protected:
    MCDialogFactoryTest() { MCDialogFactory::Install(); }
    ~MCDialogFactoryTest() override { MQDialogFactory::DeleteInstance(); }

    // Empty titles ask for the button set's default labels. The message and details are fixed, so
    // a test varies the button set and titles alone, and the box text can be compared with
    // "Message".
    static int Alert(int buttonSet, const char* first = "", const char* second = "")
    {
        return ShowAlert("Message", "Details", buttonSet, MQDialogType::GetConstant(0), nullptr, first, second);
    }
};

TEST_F(MCDialogFactoryTest, EachButtonSetShowsItsButtonsAndAnswersByButton)
{
    struct Case {
        const char* name;
        int buttonSet;
        // Listed in sorted order, because VisibleButtonTexts sorts; where the buttons stand in the
        // box is not checked.
        QStringList buttons;
        const char* press;
        int answer;
    };
    // In the three-button set the first button is labelled OK but answers kMQAnswerYes, as it does
    // for Yes/No; the same label in the two smaller sets answers kMQAnswerOK.
    const Case cases[] = {
        {"okOnly", kMQButtonsOK, {"OK"}, "OK", kMQAnswerOK},
        {"okOfOkCancel", kMQButtonsOKCancel, {"Cancel", "OK"}, "OK", kMQAnswerOK},
        {"cancelOfOkCancel", kMQButtonsOKCancel, {"Cancel", "OK"}, "Cancel", kMQAnswerCancel},
        {"yes", kMQButtonsYesNo, {"No", "Yes"}, "Yes", kMQAnswerYes},
        {"no", kMQButtonsYesNo, {"No", "Yes"}, "No", kMQAnswerNo},
        {"okOfThree", kMQButtonsOKNoCancel, {"Cancel", "No", "OK"}, "OK", kMQAnswerYes},
        {"noOfThree", kMQButtonsOKNoCancel, {"Cancel", "No", "OK"}, "No", kMQAnswerNo},
        {"cancelOfThree", kMQButtonsOKNoCancel, {"Cancel", "No", "OK"}, "Cancel", kMQAnswerCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList shown;
        QString text;
        // The dialog is at hand just while it runs, so its buttons and text are copied out before
        // the click that ends the run and lets Alert return.
        ScopedDialogAnswers answers({[&](QDialog& dialog) {
            shown = VisibleButtonTexts(dialog);
            text = static_cast<QMessageBox&>(dialog).text();
            ClickButton(dialog, c.press);
        }});
        EXPECT_EQ(Alert(c.buttonSet), c.answer);
        EXPECT_EQ(shown, c.buttons);
        EXPECT_EQ(text, "Message");
    }
}

TEST_F(MCDialogFactoryTest, CallerTitlesReplaceTheDefaultsWithoutAccelerators)
{
    // Both answers write into the same list, so it has to be compared after each Alert and before
    // the next one overwrites it.
    QStringList shown;
    ScopedDialogAnswers answers({[&](QDialog& dialog) {
                                     shown = VisibleButtonTexts(dialog);
                                     ClickButton(dialog, "Discard");
                                 },
                                 [&](QDialog& dialog) {
                                     shown = VisibleButtonTexts(dialog);
                                     ClickButton(dialog, "Done");
                                 }});
    EXPECT_EQ(Alert(kMQButtonsOKCancel, "&Save", "&Discard"), kMQAnswerCancel);
    EXPECT_EQ(shown, (QStringList{"Discard", "Save"}));
    // A second title adds a button to the single-button set.
    EXPECT_EQ(Alert(kMQButtonsOK, "", "Done"), kMQAnswerCancel);
    EXPECT_EQ(shown, (QStringList{"Done", "OK"}));
}

TEST_F(MCDialogFactoryTest, StopModalEndsTheInnermostAlertOnly)
{
    int inner = -1;
    ScopedDialogAnswers answers;
    // This answer does not return until the nested alert has ended. The hook takes an answer off
    // its queue before calling it, so the nested alert gets the second answer and not this one
    // again. Depth goes 1, 2, back to 1 and then 0.
    answers.Add([&](QDialog&) {
        // The outer alert asks a second question, which is stopped from outside.
        inner = Alert(kMQButtonsYesNo);
        EXPECT_EQ(MCModalStack::GetDepth(), 1);
        ASSERT_NE(MCModalStack::GetInnermost(), nullptr);
        ClickButton(*MCModalStack::GetInnermost(), "Cancel");
    });
    answers.Add([&](QDialog&) {
        EXPECT_EQ(MCModalStack::GetDepth(), 2);
        StopModal();
    });
    // StopModal ended the nested alert with kMQAnswerNone, while the outer one went on and was
    // ended by its own Cancel button.
    EXPECT_EQ(Alert(kMQButtonsOKCancel), kMQAnswerCancel);
    EXPECT_EQ(inner, kMQAnswerNone);
    EXPECT_EQ(MCModalStack::GetDepth(), 0);
    // With nothing running there is no dialog to end, and StopModal says so by returning false.
    EXPECT_FALSE(MCModalStack::StopModal());
}

TEST_F(MCDialogFactoryTest, TheCurrentAlertIsKnownOnlyWhileItRuns)
{
    auto* factory = static_cast<MCDialogFactory*>(MQDialogFactory::GetInstance());
    bool seen = false;
    ScopedDialogAnswers answers({[&](QDialog& dialog) {
        // The comparison is made inside the run, by address: the factory must name this very box,
        // and null again once Alert has returned.
        seen = factory->GetCurrentAlert() == &dialog;
        ClickButton(dialog, "OK");
    }});
    Alert(kMQButtonsOK);
    EXPECT_TRUE(seen);
    EXPECT_EQ(factory->GetCurrentAlert(), nullptr);
}

// Uses no fixture, since the translation is a static function that needs no installed factory. The
// OKNoCancel set is read like YesNo: kSecondButton means No for those two and Cancel for the OK
// sets. The legacy answers do not depend on the set, and an unknown value such as -1 gives
// kMQAnswerNone.
TEST(MCDialogFactoryTranslationTest, PlatformAnswersMapByButtonSet)
{
    struct Case {
        const char* name;
        int platform;
        int okSets;
        int yesNoSets;
    };
    const Case cases[] = {
        {"first", MCDialogFactory::kFirstButton, kMQAnswerOK, kMQAnswerYes},
        {"second", MCDialogFactory::kSecondButton, kMQAnswerCancel, kMQAnswerNo},
        {"third", MCDialogFactory::kThirdButton, kMQAnswerCancel, kMQAnswerCancel},
        {"legacyDefault", MCDialogFactory::kLegacyDefault, kMQAnswerOK, kMQAnswerOK},
        {"legacyAlternate", MCDialogFactory::kLegacyAlternate, kMQAnswerCancel, kMQAnswerCancel},
        {"stopped", MCModalStack::kStopped, kMQAnswerNone, kMQAnswerNone},
        {"other", -1, kMQAnswerNone, kMQAnswerNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MCDialogFactory::TranslateAlertAnswer(kMQButtonsOK, c.platform), c.okSets);
        EXPECT_EQ(MCDialogFactory::TranslateAlertAnswer(kMQButtonsOKCancel, c.platform), c.okSets);
        EXPECT_EQ(MCDialogFactory::TranslateAlertAnswer(kMQButtonsYesNo, c.platform), c.yesNoSets);
        EXPECT_EQ(MCDialogFactory::TranslateAlertAnswer(kMQButtonsOKNoCancel, c.platform), c.yesNoSets);
    }
}

// The answer is the position of the title passed in, counted from 1, or 0 when the alert is
// stopped. An empty first title shows OK, empty second and third titles show no button, and an
// ampersand goes wherever it stands: "Replace &All" becomes "Replace All".
TEST_F(MCDialogFactoryTest, CustomAlertsStripAmpersandsAndAnswerByPosition)
{
    struct Case {
        const char* name;
        const char* first;
        const char* second;
        const char* third;
        QStringList buttons;
        const char* press; // null: stopped
        int answer;
    };
    const Case cases[] = {
        {"first", "&Replace", "&Skip", "Replace &All", {"Replace", "Replace All", "Skip"}, "Replace", 1},
        {"second", "&Replace", "&Skip", "Replace &All", {"Replace", "Replace All", "Skip"}, "Skip", 2},
        {"third", "&Replace", "&Skip", "Replace &All", {"Replace", "Replace All", "Skip"}, "Replace All", 3},
        {"onlyFirst", "&Go", "", "", {"Go"}, "Go", 1},
        {"defaultFirst", "", "Later", "", {"Later", "OK"}, "OK", 1},
        {"stopped", "A", "B", "C", {"A", "B", "C"}, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList shown;
        // Starts with a text that is not expected, so the comparison with an empty one also shows
        // that the answer ran.
        QString informative = "unset";
        ScopedDialogAnswers answers({[&](QDialog& dialog) {
            shown = VisibleButtonTexts(dialog);
            informative = static_cast<QMessageBox&>(dialog).informativeText();
            if (c.press)
                ClickButton(dialog, c.press);
            else
                StopModal();
        }});
        EXPECT_EQ(ShowCustomAlert("Title", "Replace?", "", c.first, c.second, c.third), c.answer);
        EXPECT_EQ(shown, c.buttons);
        EXPECT_EQ(informative, "");
    }
}

TEST_F(MCDialogFactoryTest, TheAutosaveQuestionAnswersSaveOrNotAndKeepsItsCheckBoxes)
{
    ScopedDialogAnswers answers;
    answers.Add([](QDialog& dialog) {
        auto& controller = static_cast<MCAskBeforeAutosaveDialogController&>(dialog);
        EXPECT_EQ(controller.windowTitle(), "Autosave");
        EXPECT_EQ(controller.GetSaveButton()->text(), "Save All");
        controller.GetTurnOffCheckBox()->click();
        EXPECT_FALSE(controller.GetDoNotAskCheckBox()->isEnabled());
        controller.GetTurnOffCheckBox()->click();
        EXPECT_TRUE(controller.GetDoNotAskCheckBox()->isEnabled());
        controller.GetDoNotAskCheckBox()->click();
        // The order of the two clicks counts: ticking this box disables the other, and a disabled
        // check box ignores clicks. Do-not-ask is therefore ticked first, and its tick has to
        // survive being disabled.
        controller.GetTurnOffCheckBox()->click();
        ClickButton(dialog, "Save All");
    });
    answers.Add(Click("Don't Save"));
    {
        MQAskBeforeAutosaveDialog question("Save 2 documents?", "Autosave", "Save All");
        // Run answers 2 for the save button and 3 for Don't Save. The check boxes are read from
        // the question after its dialog has ended.
        EXPECT_EQ(question.Run(), 2);
        EXPECT_TRUE(question.GetDontAskAgain());
        EXPECT_TRUE(question.GetTurnAutosaveOff());
    }
    MQAskBeforeAutosaveDialog question("Save \"Pilot\"?", "Autosave", "");
    EXPECT_EQ(question.Run(), 3);
    // A new question starts with its boxes clear, although the one before ended with both ticked.
    EXPECT_FALSE(question.GetDontAskAgain());
}

} // namespace
