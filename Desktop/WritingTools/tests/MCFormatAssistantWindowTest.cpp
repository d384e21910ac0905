// The Format Assistant window over a script: every rule on at first, Next
// to each finding, Fix and Ignore, and Next again after a rule is switched
// on at the wrap.
#include "Desktop/WritingTools/MCFormatAssistantWindow.h"

#include "Desktop/Editor/tests/DesktopEditorTestSupport.h"

#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"
#include "Common/WritingTools/MQProofreader.h"
#include "Common/Framework/MQPrintingPrefs.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Framework/MCNSWindow.h"

#include "Common/Foundation/MQPreference.h"

#include "TelaText/Common/MQRangeSpec.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QDialog>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class FormatAssistantWindowTest : public DesktopScriptTest {
protected:
    // Turns an entry number into the text the window shows, so that the tests do not repeat the
    // wording.
    QString T(std::int32_t entry) { return QString::fromStdString(MQProofreader::EntryText(entry)); }
    QCheckBox* Rule(MCFormatAssistantWindow& window, int i)
    {
        // Null when no box has that name, which the first test checks before it uses one.
        return window.findChild<QCheckBox*>(MCFormatAssistantWindow::kRuleNames[i]);
    }
};

TEST_F(FormatAssistantWindowTest, StepsThroughTheFindings)
{
    FillScript(*script, {{"Action", "Rain."}, {"Action", "  Snow."}, {"Dialogue", "Hello."}, {"Action", "Wind."}});
    // The caret goes to the start so that the search meets the findings in script order: the two
    // leading spaces first, then the dialogue without a cue.
    Text().SetSelectionRange(MQRangeSpec(0, 0), 0);
    MCFormatAssistantWindow window;
    EXPECT_EQ(window.windowFlags() & Qt::Tool, Qt::Tool);
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(Rule(window, i), nullptr);
        EXPECT_TRUE(Rule(window, i)->isChecked()) << i;
    }
    window.ShowOver(Text());
    EXPECT_EQ(window.GetViolation(), T(MQProofreader::kInitialSpace));
    EXPECT_TRUE(window.CanFix());
    window.Fix();
    // The fix removed the two spaces: 5 letters and a return, twice, make the 12 characters read
    // here. Fix has also moved on to the next finding, as no Next is called before the checks
    // below.
    EXPECT_EQ(Text().GetText(MQRangeSpec(0, 12), false, false).str(), "Rain.\rSnow.\r");
    // The dialogue without a cue has no fix; ignoring it wraps.
    EXPECT_EQ(window.GetViolation(), T(MQProofreader::kDialogueWithoutCue));
    EXPECT_FALSE(window.CanFix());
    EXPECT_TRUE(window.HasError());
    window.Ignore();
    EXPECT_EQ(window.GetViolation(), T(MQProofreader::kWrapped));
    EXPECT_FALSE(window.CanNext());
    // A rule switched on at the wrap makes Next available again.
    Rule(window, 1)->setChecked(false);
    // Rule 1 is noInitialSpace. Switching a rule off offers nothing new to find, so Next stays
    // unavailable.
    EXPECT_FALSE(window.CanNext());
    Rule(window, 1)->setChecked(true);
    EXPECT_TRUE(window.CanNext());
}

// The options dialog stores its two switches on OK only.
TEST_F(FormatAssistantWindowTest, TheOptionsAreStoredOnOKOnly)
{
    MQPrintingPrefs::SetRunFormatAssistant(true);
    MQPrintingPrefs::SetAskRunFormatAssistant(true);
    // Cancel has to come first: it must leave both switches true, which is also the state the OK
    // pass starts from. In the other order the Cancel pass would find them already false.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        // The hook answers the modal dialog in the user's place; both boxes are cleared in either
        // pass, so only the way of closing makes the difference.
        MCModalStack::SetAnswerHook([ok](QDialog& dialog) {
            dialog.findChild<QCheckBox*>("scanBeforePrintingCheck")->setChecked(false);
            dialog.findChild<QCheckBox*>("alwaysAskBeforePrintingCheck")->setChecked(false);
            dialog.done(ok ? QDialog::Accepted : QDialog::Rejected);
        });
        EXPECT_EQ(MCFormatAssistantOptionsDialog::ShowFormatAssistantOptions(), ok);
        EXPECT_EQ(MQPrintingPrefs::GetRunFormatAssistant(), !ok);
        EXPECT_EQ(MQPrintingPrefs::GetAskRunFormatAssistant(), !ok);
    }
    // The hook and the preferences are static and outlast this test, so they are put back for the
    // next one.
    MCModalStack::SetAnswerHook({});
    MQPrintingPrefs::SetRunFormatAssistant(true);
    MQPrintingPrefs::SetAskRunFormatAssistant(true);
}

TEST_F(FormatAssistantWindowTest, TheOneWindowKeepsItsFrameUnderItsName)
{
    // The full key is "Window Frame Format Assistant".
    MQString key("Window Frame ");
    key += MQString(MCFormatAssistantWindow::kFrameName);
    MCFormatAssistantWindow& window = MCFormatAssistantWindow::Instance();
    EXPECT_EQ(&MCFormatAssistantWindow::Instance(), &window);
    window.show();
    window.resize(333, 277);
    window.hide();
    const MQPreference preferences;
    // Hiding is enough for the frame to be stored; the one window is not destroyed between uses.
    ASSERT_TRUE(preferences.HasKey(key));
    MQRect stored;
    preferences.GetWindowFrame(key, stored);
    EXPECT_EQ(stored.size.width, 333);
    EXPECT_EQ(stored.size.height, 277);
}

TEST_F(FormatAssistantWindowTest, BecomingKeyAgainStartsOverOnTheActiveText)
{
    FillScript(*script, {{"Action", "Rain."}, {"Action", "  Snow."}});
    Text().SetSelectionRange(MQRangeSpec(0, 0), 0);
    MCFormatAssistantWindow window;
    window.ShowOver(Text());
    ASSERT_TRUE(window.HasError());
    // The same event is sent twice; only the state the window keeps between them makes the
    // outcomes differ.
    QEvent activated(QEvent::WindowActivate);
    // The activation of ShowOver itself keeps its finding.
    QCoreApplication::sendEvent(&window, &activated);
    EXPECT_TRUE(window.HasError());
    EXPECT_FALSE(window.GetViolation().isEmpty());
    // Later: a fresh start; without an active text there is nothing to check.
    QCoreApplication::sendEvent(&window, &activated);
    EXPECT_FALSE(window.HasError());
    EXPECT_TRUE(window.GetViolation().isEmpty());
    EXPECT_FALSE(window.CanNext());
    // Next without anything to check must do nothing rather than fail.
    window.Next();
    EXPECT_TRUE(window.GetViolation().isEmpty());
}

} // namespace
