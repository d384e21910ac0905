// The alert functions over the dialog factory, dialog types and the
// ask-before-autosave set-up.
#include "MQTestDialogFactory.h"

#include "Common/Foundation/MQException.h"
#include "Common/Framework/MQAskBeforeAutosaveDialog.h"
#include "Common/Framework/MQDialogType.h"

#include <gtest/gtest.h>

namespace {

TEST(MQDialogTypeTest, TheFourConstantsCompareByAlertStyle)
{
    EXPECT_EQ(MQDialogType::GetConstant(0).GetAlertStyle(), MQDialogType::kWarningStyle);
    EXPECT_EQ(MQDialogType::GetConstant(1).GetAlertStyle(), MQDialogType::kInformationalStyle);
    EXPECT_EQ(MQDialogType::GetConstant(2).GetAlertStyle(), MQDialogType::kInformationalStyle);
    EXPECT_EQ(MQDialogType::GetConstant(3).GetAlertStyle(), MQDialogType::kWarningStyle);
    // Equality looks at the alert style alone, so constants 0 and 3, both warnings, are equal
    // although their indices differ.
    EXPECT_EQ(MQDialogType::GetConstant(0), MQDialogType::GetConstant(3));
    EXPECT_EQ(MQDialogType::GetConstant(1), MQDialogType::GetConstant(2));
    EXPECT_FALSE(MQDialogType::GetConstant(0) == MQDialogType::GetConstant(1));
    // The valid indices are 0 to 3; the first one past them throws instead of falling back to a
    // default.
    EXPECT_THROW(MQDialogType::GetConstant(4), MQException);
}

TEST(MQDialogFactoryTest, WithoutAFactoryNothingIsAskedAndNothingIsAnswered)
{
    // Clears any factory first, so the result doesn't depend on which test ran before.
    MQDialogFactory::DeleteInstance();
    EXPECT_EQ(ShowAlert("m", "", kMQButtonsYesNo, MQDialogType::GetConstant(0), nullptr, "", ""), kMQAnswerNone);
    EXPECT_EQ(ShowCustomAlert("", "m", "", "A", "B", "C"), 0);
    StopModal();
    // Unlike the alert functions, which return a neutral answer, the dialog can't even be
    // constructed without a factory.
    EXPECT_THROW(MQAskBeforeAutosaveDialog("m", "t", ""), MQException);
}

TEST(MQDialogFactoryTest, TheFunctionsReachTheInstalledFactory)
{
    MQTestDialogFactory& factory = MQTestDialogFactory::Install();
    int owner = 0;
    // Answers are handed out in call order: the first goes to ShowAlert, the 3 to ShowCustomAlert.
    factory.answers = {kMQAnswerNo, 3};
    // The owner is only passed along as a pointer, so the address of a local int is enough to
    // recognise it later.
    EXPECT_EQ(ShowAlert("Save?", "Changes", kMQButtonsOKNoCancel, MQDialogType::GetConstant(1), &owner, "Save", ""),
              kMQAnswerNo);
    EXPECT_EQ(ShowCustomAlert("ignored", "Which?", "", "&One", "&Two", "&Three"), 3);
    StopModal();
    // Must stop the test on a wrong count, because the lines below index both entries.
    ASSERT_EQ(factory.alerts.size(), 2u);
    EXPECT_EQ(factory.alerts[0].message, "Save?");
    EXPECT_EQ(factory.alerts[0].informative, "Changes");
    EXPECT_EQ(factory.alerts[0].buttonSet, kMQButtonsOKNoCancel);
    EXPECT_EQ(factory.alerts[0].alertStyle, MQDialogType::kInformationalStyle);
    EXPECT_EQ(factory.alerts[0].owner, &owner);
    EXPECT_EQ(factory.alerts[0].first, "Save");
    // The ampersand is still in the title, so the functions hand button titles over without
    // changing them.
    EXPECT_EQ(factory.alerts[1].first, "&One");
    EXPECT_EQ(factory.stops, 1);
    MQDialogFactory::DeleteInstance();
}

TEST(MQDialogFactoryTest, TheAutosaveQuestionAppliesTheSaveTitleOnlyWhenGiven)
{
    MQTestDialogFactory& factory = MQTestDialogFactory::Install();
    {
        MQAskBeforeAutosaveDialog dialog("Save \"Pilot\"?", "Autosave", "");
        EXPECT_EQ(dialog.Run(), 2);
        EXPECT_FALSE(dialog.GetDontAskAgain());
        EXPECT_FALSE(dialog.GetTurnAutosaveOff());
    }
    // This dialog is built but not run, so its log entries show that the texts are set during
    // construction.
    MQAskBeforeAutosaveDialog both("Save 2 documents?", "Autosave", "Save All");
    // The first dialog's empty save title leaves no "save" entry; the second adds one after its
    // title and message. Running the first dialog logs nothing.
    EXPECT_EQ(factory.log, (std::vector<std::string>{"title Autosave", "message Save \"Pilot\"?", "title Autosave",
                                                     "message Save 2 documents?", "save Save All"}));
    MQDialogFactory::DeleteInstance();
}

} // namespace
