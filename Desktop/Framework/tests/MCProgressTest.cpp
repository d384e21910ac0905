// Desktop progress dialogs: windows built in code, the notifications, the
// percent rule, Cancel, the finish delay, the updater and the
// indeterminate dialogs.
#include "MCDialogTestSupport.h"

#include "Common/Foundation/MQGenericMessage.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Framework/MQProgressMessages.h"
#include "Common/Framework/MQProgressUpdater.h"
#include "Desktop/Framework/MCDialogFactory.h"
#include "Desktop/Framework/MCIndeterminateProgressDlg.h"
#include "Desktop/Framework/MCIndeterminateProgressDlgController.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Framework/MCProgressDialog.h"
#include "Desktop/Framework/MCProgressDialogController.h"
#include "Desktop/Framework/MCProgressUpdater.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace MQProgressMessages;

// Stores the finish delays instead of waiting them out, which keeps the tests quick and lets them
// check the length.
class MCProgressTest : public ::testing::Test {
protected:
    MCProgressTest()
    {
        MQManualPeriodicActionFactory::Install();
        MCDialogFactory::Install();
        MCProgressDialog::SetFinishWait([this](std::chrono::milliseconds delay) { waits.push_back(delay); });
    }
    ~MCProgressTest() override
    {
        // The installed function holds a pointer to this fixture and writes to its list, so it has
        // to be removed before the fixture goes.
        MCProgressDialog::SetFinishWait({});
        MQDialogFactory::DeleteInstance();
        // Windows released by deleted dialogs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The notification carries just a pointer to the message, which callers pass as a temporary.
    // That works because the dialogs react during Dispatch, before the temporary ends.
    static void Post(const MQMessage& message)
    {
        MQNotificationCenter::GetInstance().Dispatch(MQNotification(&message, nullptr));
    }
    // Use it after a dialog was started: before that GetController returns null.
    static QProgressBar& Bar(const MCProgressDialog& dialog) { return *dialog.GetController()->GetProgressIndicator(); }

    std::vector<std::chrono::milliseconds> waits;
};

TEST_F(MCProgressTest, TheWindowAppearsWithItsCaptionAndFollowsTheNotifications)
{
    MCProgressDialog dialog(false, {});
    // Creating the dialog opens nothing; the window is made when the start notification arrives.
    EXPECT_EQ(dialog.GetController(), nullptr);
    Post(MQStartProgressMessage("Reading script", {0, 40}));
    ASSERT_NE(dialog.GetController(), nullptr);
    EXPECT_TRUE(dialog.GetController()->isVisible());
    EXPECT_EQ(dialog.GetController()->GetCaption()->text(), "Reading script");
    for (int i = 0; i < 4; ++i)
        Post(MQIncrementProgressMessage(10, ""));
    // Four steps of 10 reach the end of the range. Their texts are empty, which leaves the caption
    // as it was.
    EXPECT_EQ(Bar(dialog).value(), 40);
    EXPECT_EQ(dialog.GetController()->GetCaption()->text(), "Reading script");
    // Past the end the bar stays full.
    Post(MQIncrementProgressMessage(10, "Done"));
    // The fifth step would make 50, but the bar is held at 40. The step's caption is still taken.
    EXPECT_EQ(Bar(dialog).value(), 40);
    EXPECT_EQ(dialog.GetController()->GetCaption()->text(), "Done");
}

TEST_F(MCProgressTest, PercentIsOfTheMaximumAndStopFillsTheBar)
{
    MCProgressDialog dialog(false, {});
    dialog.StartProgress("Paginating", {20, 220});
    EXPECT_EQ(Bar(dialog).minimum(), 20);
    EXPECT_EQ(Bar(dialog).maximum(), 220);
    dialog.SetPercent(50);
    // Half of the maximum, 220 / 2 = 110, and not the middle of the range, which would be 120.
    EXPECT_EQ(Bar(dialog).value(), 110);
    // Below the minimum the bar shows its minimum.
    dialog.SetPercent(5);
    // 5 percent of 220 is 11, which lies under the minimum of 20.
    EXPECT_EQ(Bar(dialog).value(), 20);
    Post(MQGenericMessage(kStopProgress));
    EXPECT_EQ(Bar(dialog).value(), 220);
}

TEST_F(MCProgressTest, TwoOpenDialogsBothAdvance)
{
    MCProgressDialog first(false, {});
    MCProgressDialog second(false, {});
    // One notification reaches both dialogs; it does not say which of them is meant.
    Post(MQStartProgressMessage("Both", {0, 10}));
    Post(MQIncrementProgressMessage(3, ""));
    EXPECT_EQ(Bar(first).value(), 3);
    EXPECT_EQ(Bar(second).value(), 3);
}

TEST_F(MCProgressTest, EveryRangeStartsAFreshWindow)
{
    MCProgressDialog dialog(false, {});
    dialog.StartProgress("One", {0, 10});
    MCProgressDialogController* first = dialog.GetController();
    dialog.StartProgress("Two", {0, 5});
    EXPECT_NE(dialog.GetController(), first);
    // The old window is hidden but has to exist still, since it is read through the pointer taken
    // before the second start.
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(Bar(dialog).value(), 0);
}

TEST_F(MCProgressTest, WithoutCancelActionThereIsNoCancelButton)
{
    MCProgressDialog dialog(false, {});
    dialog.StartProgress("Saving", {0, 10});
    // isVisibleTo tells whether the button would show along with its window, so the answer does
    // not depend on the window's own state.
    EXPECT_FALSE(dialog.GetController()->GetCancelButton()->isVisibleTo(dialog.GetController()));
}

TEST_F(MCProgressTest, CancelStopsTheModalRunHidesTheWindowCallsTheActionAndIsRecorded)
{
    int cancels = 0;
    MCProgressDialog dialog(false, [&] { ++cancels; });
    dialog.StartProgress("Comparing", {0, 10});
    MCProgressDialogController* window = dialog.GetController();
    ASSERT_TRUE(window->GetCancelButton()->isVisibleTo(window));
    EXPECT_FALSE(dialog.WasCancelled());

    // The button is pressed while an alert runs its modal loop.
    ScopedDialogAnswers answers({[&](QDialog&) { window->GetCancelButton()->click(); }});
    QMessageBox box;
    EXPECT_EQ(MCModalStack::RunModal(box), 0);
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(dialog.WasCancelled());
}

TEST_F(MCProgressTest, DeletingADialogKeepsItsFinishedStateForASecond)
{
    {
        MCProgressDialog dialog(false, {});
        dialog.StartProgress("Saving", {0, 1});
    }
    // One wait of 1000 milliseconds, asked for by the destructor at the brace above.
    EXPECT_EQ(waits, (std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(1000)}));
}

TEST_F(MCProgressTest, TheFactorysMessageDialogSpinsAtOnce)
{
    int cancels = 0;
    std::unique_ptr<MQProgressDialog> made =
        MQDialogFactory::GetInstance()->NewProgressDialogWithMessage("Connecting", false, [&] { ++cancels; });
    auto* dialog = dynamic_cast<MCProgressDialog*>(made.get());
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->GetController(), nullptr);
    EXPECT_TRUE(dialog->GetController()->isVisible());
    EXPECT_EQ(dialog->GetController()->GetCaption()->text(), "Connecting");
    // A maximum of 0, equal to the minimum, is how QProgressBar is told to show a busy state
    // without a length.
    EXPECT_EQ(Bar(*dialog).maximum(), 0);
    dialog->GetController()->GetCancelButton()->click();
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(dialog->WasCancelled());

    // The plain dialog stays hidden until it is started.
    std::unique_ptr<MQProgressDialog> plain = MQDialogFactory::GetInstance()->NewProgressDialog("Report", true, true);
    // No controller means no window yet, unlike the message dialog above, which is started by the
    // factory.
    EXPECT_EQ(static_cast<MCProgressDialog&>(*plain).GetController(), nullptr);
}

TEST_F(MCProgressTest, TheUpdaterShowsADialogWhileOpen)
{
    MQProgressUpdater updater;
    auto* imp = dynamic_cast<MCProgressUpdater*>(updater.GetImp());
    ASSERT_NE(imp, nullptr);
    updater.Begin("Opening", false, 200, false);
    ASSERT_NE(imp->GetDialog(), nullptr);
    updater.SetProgress(3);
    updater.SetProgress(150);
    updater.SetProgress(250);
    // Progress values are totals, not steps: 3, then 150, then 250, which is held at the maximum
    // of 200.
    EXPECT_EQ(Bar(*imp->GetDialog()).value(), 200);
    updater.ShowMessage("Almost there");
    EXPECT_EQ(imp->GetDialog()->GetController()->GetCaption()->text(), "Almost there");
    updater.End();
    // End drops the dialog, but the updater itself can be used again.
    EXPECT_EQ(imp->GetDialog(), nullptr);

    // A second opening counts from zero again.
    updater.Begin("Again", false, 10, false);
    updater.SetProgress(5);
    // Had the earlier progress been carried over, the bar would stand at its maximum of 10.
    EXPECT_EQ(Bar(*imp->GetDialog()).value(), 5);
}

TEST_F(MCProgressTest, AModalIndeterminateDialogRunsUntilClosed)
{
    auto dialog = MCIndeterminateProgressDlg::Create("Connect", "Waiting for the host", true);
    MCIndeterminateProgressDlgController* window = dialog->GetController();
    EXPECT_EQ(window->GetActionLabel()->text(), "Waiting for the host");
    EXPECT_EQ(window->windowTitle(), "Connect");
    EXPECT_TRUE(window->GetCancelButton()->isVisibleTo(window));
    // One answer for each of the two runs: the first closes the dialog from code, the second
    // presses Cancel. Both must be in place before Run, which blocks until the dialog stops.
    ScopedDialogAnswers answers({[&](QDialog& running) {
                                     EXPECT_EQ(&running, window);
                                     EXPECT_EQ(window->GetProgressBar()->maximum(), 0);
                                     dialog->Close();
                                 },
                                 [&](QDialog&) { window->GetCancelButton()->click(); }});
    dialog->Run();
    // A closed dialog is off the modal stack but not used up, so the same object can be run again.
    EXPECT_FALSE(MCModalStack::IsRunning(*window));
    // Cancel stops a run as well.
    dialog->Run();
    EXPECT_EQ(answers.GetSeen(), 2);
}

TEST_F(MCProgressTest, ClosingANonModalIndeterminateDialogLeavesItsWindow)
{
    auto dialog = MCIndeterminateProgressDlg::CreateNonModal("Upload", "Sending", false);
    // A QPointer turns null when its window is deleted, which the last check needs; a plain
    // pointer would be left dangling.
    QPointer<MCIndeterminateProgressDlgController> window = dialog->GetController();
    EXPECT_FALSE(window->GetCancelButton()->isVisibleTo(window));
    // Returns at once with the window open, so no prepared answer is needed as in the modal case.
    dialog->Run();
    EXPECT_TRUE(window->isVisible());
    dialog->Close();
    EXPECT_TRUE(window->isVisible());
    dialog.reset();
    // Resetting the dialog just schedules the window's deletion; it happens when this event is
    // delivered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

} // namespace
