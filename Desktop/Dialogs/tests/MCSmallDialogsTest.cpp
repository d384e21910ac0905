// The small dialogs: the target length's answer, the adjust-locked-page
// window's (code, row), and the acknowledgments window made afresh.
#include "Desktop/Dialogs/tests/MCDialogsTestSupport.h"

#include "Desktop/Dialogs/MCRelockPageDialog.h"
#include "Desktop/Framework/tests/MCDialogTestSupport.h"

#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptCmdHandler.h"
#include "Common/ScriptDocuments/MQSPTextModelLink.h"

#include <QListWidget>
#include <QPointer>

namespace dialogstest {
namespace {

using SmallDialogsTest = DialogsTest;

TEST_F(SmallDialogsTest, TheTargetLengthStoresANewAnswerWithinOneToAMillion)
{
    MQScript& script = core->GetScript();
    ASSERT_EQ(script.GetTargetScriptLength(), 120) << "a new script's";
    // The counter is in place before the first run, so its total covers all the answers in this
    // test.
    NoticeCounter told(kMQTargetScriptLengthChangedNotification);
    dialogs->entries = {"120"};
    EXPECT_TRUE(RunTargetScriptLengthCommand(script));
    EXPECT_TRUE(told.parameters.empty()) << "the length in force posts nothing";
    ASSERT_EQ(dialogs->inputValues.size(), 1u);
    // The prompt opens with the current length already filled in.
    EXPECT_EQ(dialogs->inputValues[0], "120");
    // The filter turns away what lies outside 1 .. 1000000; the first
    // entry it admits is the answer.
    dialogs->entries = {"0", "1000001", "-5", "1000000"};
    EXPECT_TRUE(RunTargetScriptLengthCommand(script));
    EXPECT_EQ(script.GetTargetScriptLength(), 1000000);
    // Of the two runs so far, one changed the length: 120 over 120 posted nothing, and 1000000
    // posted once.
    EXPECT_EQ(told.parameters.size(), 1u);
    // Neither entry passes the filter and no third one follows, so the prompt ends without an
    // answer. The command still returns true, and 1000000 stays.
    dialogs->entries = {"0", "1000001"};
    EXPECT_TRUE(RunTargetScriptLengthCommand(script)) << "handled, though cancelled";
    EXPECT_EQ(script.GetTargetScriptLength(), 1000000);
    dialogs->entries = {"1"};
    RunTargetScriptLengthCommand(script);
    EXPECT_EQ(script.GetTargetScriptLength(), 1);
}

TEST_F(SmallDialogsTest, TheAdjustPageWindowAnswersCodeAndRow)
{
    const std::vector<std::string> labels = {"12", "12A", "13"};
    struct Case {
        const char* name;
        std::function<void(MCAdjustPageDialogController&)> answer;
        std::pair<int, int> choice;
    };
    // The first number is 0 for OK and 1 for a cancel, the second is the chosen row or -1.
    // Cancelling with row 2 selected still gives {1, -1}, so the selection counts with OK alone,
    // and closing the window is the same as Cancel.
    const Case cases[] = {
        {"OK on a row", [](MCAdjustPageDialogController& d) {
             d.pageTableView()->setCurrentRow(1);
             d.ok();
         }, {0, 1}},
        {"OK with no row", [](MCAdjustPageDialogController& d) { d.ok(); }, {0, -1}},
        {"Cancel", [](MCAdjustPageDialogController& d) {
             d.pageTableView()->setCurrentRow(2);
             d.cancel();
         }, {1, -1}},
        {"closed", [](MCAdjustPageDialogController& d) { d.close(); }, {1, -1}},
    };
    for (const Case& c : cases) {
        // The answers live for one pass, so each case runs the window with its own action.
        ScopedDialogAnswers answers({[&](QDialog& dialog) {
            auto& window = dynamic_cast<MCAdjustPageDialogController&>(dialog);
            EXPECT_EQ(window.numberOfRowsInTableView(), 3);
            EXPECT_EQ(window.pageTableView()->item(1)->text(), QStringLiteral("12A"));
            c.answer(window);
        }});
        EXPECT_EQ(RunRelockPageDialog(labels), c.choice) << c.name;
    }
    // The script text's locked pages ask through the installed window.
    ScopedDialogAnswers answers({[](QDialog& dialog) {
        auto& window = dynamic_cast<MCAdjustPageDialogController&>(dialog);
        window.pageTableView()->setCurrentRow(0);
        window.ok();
    }});
    MQSPTextModelLink link(Text());
    // Here the same pair arrives as a PageChoice: code 0 becomes cancelled == false, and row 0
    // becomes index 0.
    const MQLockedPageText::PageChoice choice = link.RunAdjustPageDialog(labels);
    EXPECT_FALSE(choice.cancelled);
    EXPECT_EQ(choice.index, 0);
}

TEST_F(SmallDialogsTest, ClosingTheAcknowledgmentsAndOpeningThemAgainBuildsAFreshWindow)
{
    MCAcknowledgmentsWindowController::showAcknowledgments();
    // A QPointer turns null when its object is destroyed, which lets the test see the release
    // after close.
    QPointer<MCAcknowledgmentsWindowController> first = MCAcknowledgmentsWindowController::sharedWindowController();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->text().contains(QStringLiteral("Qt"))) << first->text().toStdString();
    EXPECT_EQ(MCAcknowledgmentsWindowController::sharedWindowController(), first.data()) << "one at a time";
    first->close();
    // The window is not necessarily destroyed inside close(), so pending events run before the
    // pointer is checked.
    Settle();
    EXPECT_TRUE(first.isNull()) << "released once closed";
    // Addresses are not compared, since a new window may be given the old one's memory; the null
    // QPointer above is the proof that this is another object.
    MCAcknowledgmentsWindowController* second = MCAcknowledgmentsWindowController::sharedWindowController();
    EXPECT_NE(second, nullptr);
    second->close();
    Settle();
}

} // namespace
} // namespace dialogstest
