// The MORE/CONT'D sheet: what OK reads back and tells, Cancel, a family the
// machine lacks, and the pane's command answered through the modal hook.
#include "Desktop/Dialogs/tests/MCDialogsTestSupport.h"

#include "Desktop/Dialogs/MCMoreContinuedDialog.h"
#include "Desktop/Framework/tests/MCDialogTestSupport.h"

#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Framework/MQFontMappingMgr.h"
#include "Common/ScriptDocuments/MQAutoContinuedsProcessor.h"
#include "Common/ScriptDocuments/MQScriptPaneCommandHandler.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace dialogstest {
namespace {

// Runs the pane's MORE/CONT'D command on the fixture's script and checks what the script holds
// once the sheet is closed. RunCommand() sets up the answer before the command starts; the answer
// then works the widgets and ends the sheet with ok() or reject(). Settings() reads the script's
// live settings, so tests that compare before and after take a copy first. A NoticeCounter is made
// before the first command so that it sees the notices of every run.
class MoreContinuedTest : public DialogsTest {
protected:
    MQScript& Script() { return core->GetScript(); }
    const MQMoreContinued& Settings() { return Script().GetMoreContinued(); }
    // Runs the pane's command, the sheet answered by the function.
    void RunCommand(const std::function<void(MCMoreContinuedOptions&)>& answer)
    {
        // The answer has to be in place before DoCommand() brings up the sheet. The cast proves
        // that the dialog is this sheet, and its failed assertion leaves the lambda before the
        // answer could use a null pointer.
        ScopedDialogAnswers answers({[&](QDialog& dialog) {
            auto* sheet = dynamic_cast<MCMoreContinuedOptions*>(&dialog);
            ASSERT_NE(sheet, nullptr);
            answer(*sheet);
        }});
        MQScriptPaneCommandHandler handler(Text());
        EXPECT_TRUE(handler.DoCommand(MQScriptPaneCommandHandler::kMoreContinueds));
        // Without this check, a command that put up no dialog would skip the assertions inside the
        // answer unnoticed.
        EXPECT_EQ(answers.GetSeen(), 1);
    }
};

TEST_F(MoreContinuedTest, OkReadsTheFieldsBackAndTellsOfTheScriptEvenUnchanged)
{
    NoticeCounter told(MQNotificationNames::kScriptChanged);
    const MQMoreContinued before = Settings();
    RunCommand([](MCMoreContinuedOptions& sheet) { sheet.ok(); });
    EXPECT_TRUE(Settings() == before);
    EXPECT_EQ(told.parameters.size(), 1u);

    RunCommand([](MCMoreContinuedOptions& sheet) {
        // The indices tie widgets to settings: field 0 comes back as GetText(0), field 3 as
        // GetSceneTop(), and rule check 3 as GetSceneTopOfNext().
        EXPECT_EQ(sheet.textField(0)->text().toStdString(), "(MORE)");
        sheet.textField(0)->clear();
        sheet.textField(3)->setText(QStringLiteral("CONTINUED HERE:"));
        sheet.ruleCheck(3)->setChecked(true);
        sheet.continuedNumbCheck()->setChecked(true);
        sheet.ok();
    });
    EXPECT_EQ(Settings().GetText(0), "");
    // Clearing a text stores the empty text and leaves its break flag on; the two are independent.
    EXPECT_TRUE(Settings().GetBreakFlag(0));
    EXPECT_EQ(Settings().GetSceneTop(), "CONTINUED HERE:");
    EXPECT_TRUE(Settings().GetSceneTopOfNext());
    EXPECT_TRUE(Settings().GetContinuedNumber());
    EXPECT_EQ(told.parameters.size(), 2u);
}

TEST_F(MoreContinuedTest, CancelKeepsTheScriptsSettings)
{
    NoticeCounter told(MQNotificationNames::kScriptChanged);
    const MQMoreContinued before = Settings();
    RunCommand([](MCMoreContinuedOptions& sheet) {
        sheet.textField(1)->setText(QStringLiteral("(CONTINUING)"));
        sheet.automaticCharacterContinuedsCheck()->setChecked(false);
        sheet.reject();
    });
    // A text and a switch were both changed in the sheet, so the comparison fails if either one
    // was written before the sheet was rejected.
    EXPECT_TRUE(Settings() == before);
    EXPECT_TRUE(told.parameters.empty());
}

TEST_F(MoreContinuedTest, AFamilyTheMachineLacksShowsAndStoresTheLastResort)
{
    MQMoreContinued missing = Settings();
    missing.GetFontSpec().SetName("No Such Family Anywhere");
    missing.GetFontSpec().SetSize(12);
    Script().SetMoreContinued(missing);
    RunCommand([](MCMoreContinuedOptions& sheet) {
        // The family alone is replaced; the label keeps the size of 12.
        EXPECT_EQ(sheet.fontLabel()->text().toStdString(), std::string(MQFontMappingMgr::kLastResort) + " 12");
        sheet.ok();
    });
    // The font was not touched in the sheet, so a plain OK is enough to replace the missing family
    // in the script.
    EXPECT_EQ(Settings().GetFontSpec().GetName(), MQFontMappingMgr::kLastResort);
}

TEST_F(MoreContinuedTest, TheAutomaticContinuedsOfAnOldTextGoBeforeTheNewOneApplies)
{
    // The fixture's own Script() hides the inherited one that takes paragraphs, so the base class
    // has to be named. MARY speaks twice with an action in between, which makes her second cue the
    // one to be continued.
    FormatsDesktopTest::Script({{"Scene Heading", "INT. HALL - DAY"}, {"Character", "MARY"}, {"Dialogue", "Now."},
                                {"Action", "She waits."}, {"Character", "MARY"}, {"Dialogue", "Later."}});
    const auto content = [this] { return Text().GetText(MQDocumentRangeSpec(), false, false).str(); };
    const auto processed = [this] { Script().GetAutoContinuedsProcessor().ProcessDocument(); };
    ASSERT_TRUE(Settings().AutomaticCharacterContinueds);
    processed();
    // Copied now, because the next OK replaces this text and the test still has to search for the
    // old one.
    const std::string old = Settings().GetDialogueTop();
    ASSERT_NE(content().find("MARY " + old), std::string::npos) << content();

    // A new text with the switch on: the old continueds go first.
    RunCommand([](MCMoreContinuedOptions& sheet) {
        sheet.textField(1)->setText(QStringLiteral("(CONTINUING)"));
        sheet.ok();
    });
    EXPECT_EQ(content().find(old), std::string::npos) << content();
    // The new text is looked for after the processor has run again, while the old one had to be
    // gone straight after OK.
    processed();
    ASSERT_NE(content().find("MARY (CONTINUING)"), std::string::npos) << content();

    // Switched off: they go too, and nothing puts them back.
    RunCommand([](MCMoreContinuedOptions& sheet) {
        sheet.automaticCharacterContinuedsCheck()->setChecked(false);
        sheet.ok();
    });
    EXPECT_EQ(content().find("(CONTINUING)"), std::string::npos) << content();

    // Switched on again: nothing is removed, the processor adds them.
    Text().InsertTextAt(" (CONTINUING)", MQRangeSpec(Text().GetText(MQDocumentRangeSpec(), false, false).str().rfind("MARY") + 4), true, 0);
    // The continued just inserted stands right behind the last "MARY", at rfind() + 4 for the four
    // letters of the name. The switch goes from off to on here, and OK must leave that text alone.
    RunCommand([](MCMoreContinuedOptions& sheet) {
        sheet.automaticCharacterContinuedsCheck()->setChecked(true);
        sheet.ok();
    });
    EXPECT_NE(content().find("MARY (CONTINUING)"), std::string::npos) << content();
}

} // namespace
} // namespace dialogstest
