// The MORE/CONT'D sheet: what OK reads back and tells, Cancel, a family the
// machine lacks, and the pane's command answered through the modal hook.
#include "Desktop/Dialogs/tests/MCDialogsTestSupport.h"

#include "Desktop/Dialogs/MCMoreContinuedDialog.h"
#include "Desktop/Framework/tests/MCDialogTestSupport.h"

#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Framework/MQFontMappingMgr.h"
#include "Common/ScriptDocuments/MQScriptPaneCommandHandler.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace dialogstest {
namespace {

class MoreContinuedTest : public DialogsTest {
protected:
    MQScript& Script() { return core->GetScript(); }
    const MQMoreContinued& Settings() { return Script().GetMoreContinued(); }
    // Runs the pane's command, the sheet answered by the function.
    void RunCommand(const std::function<void(MCMoreContinuedOptions&)>& answer)
    {
        ScopedDialogAnswers answers({[&](QDialog& dialog) {
            auto* sheet = dynamic_cast<MCMoreContinuedOptions*>(&dialog);
            ASSERT_NE(sheet, nullptr);
            answer(*sheet);
        }});
        MQScriptPaneCommandHandler handler(Text());
        EXPECT_TRUE(handler.DoCommand(MQScriptPaneCommandHandler::kMoreContinueds));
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
        EXPECT_EQ(sheet.textField(0)->text().toStdString(), "(MORE)");
        sheet.textField(0)->clear();
        sheet.textField(3)->setText(QStringLiteral("CONTINUED HERE:"));
        sheet.ruleCheck(3)->setChecked(true);
        sheet.continuedNumbCheck()->setChecked(true);
        sheet.ok();
    });
    EXPECT_EQ(Settings().GetText(0), "");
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
        EXPECT_EQ(sheet.fontLabel()->text().toStdString(), std::string(MQFontMappingMgr::kLastResort) + " 12");
        sheet.ok();
    });
    EXPECT_EQ(Settings().GetFontSpec().GetName(), MQFontMappingMgr::kLastResort);
}

} // namespace
} // namespace dialogstest
