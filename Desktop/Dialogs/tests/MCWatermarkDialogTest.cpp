// The watermark sheet: the 57-character field, OK, Cancel and its one
// notice, and the command keeping its dialog.
#include "Desktop/Dialogs/tests/MCDialogsTestSupport.h"

#include "Desktop/Dialogs/MCWatermarkDialog.h"
#include "Desktop/Framework/tests/MCDialogTestSupport.h"

#include "Common/Framework/MQCommandID.h"
#include "TelaText/Common/MQMultiPageText.h"
#include "TelaText/Common/MQWatermarkCommand.h"

#include <QLineEdit>

namespace dialogstest {
namespace {

// The command is a fixture member because its implementation owns the way to the dialog: a command
// local to Open() could be gone before the test has used the returned controller.
class WatermarkTest : public DialogsTest {
protected:
    // Goes from the command's implementation to its dialog and from there to the controller. A
    // failed cast on the way gives null, so callers assert on the result before touching the
    // sheet.
    MCWatermarkDialogController* Open()
    {
        command = core->CreateCommand(MQCommandIDs::kWatermark);
        EXPECT_TRUE(command.Execute());
        auto* imp = dynamic_cast<MQWatermarkCommand*>(command.GetImp());
        auto* dialog = imp != nullptr ? dynamic_cast<MCWatermarkDialog*>(imp->GetDialog()) : nullptr;
        return dialog != nullptr ? dialog->GetController() : nullptr;
    }
    std::string Watermark() { return Text().GetWatermarkText(); }
    MQCommand command;
};

TEST_F(WatermarkTest, OkStoresTheFirst57CharactersAndTellsOnce)
{
    Text().SetWatermarkText("DRAFT", false);
    // Putting the old watermark in place is preparation, so the flag is cleared here; what
    // IsModified says later is then due to ok() alone.
    core->SetModified(false);
    NoticeCounter told(kMQWatermarkChanged);
    MCWatermarkDialogController* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->editField()->text().toStdString(), "DRAFT");
    sheet->editField()->selectAll();
    // The 80 typed characters replace the selected DRAFT, and the field keeps the first 57 of
    // them.
    sheet->editField()->insert(QString(80, QLatin1Char('W')));
    EXPECT_EQ(sheet->editField()->text().size(), 57);
    sheet->ok();
    EXPECT_EQ(Watermark(), std::string(57, 'W'));
    // Comparing the whole list checks two things at once: that one notice came, and that it
    // carried the shortened text rather than the 80 characters typed.
    EXPECT_EQ(told.parameters, std::vector<std::string>{std::string(57, 'W')});
    EXPECT_TRUE(core->IsModified());
    EXPECT_FALSE(sheet->isVisible());
}

TEST_F(WatermarkTest, AnEmptiedFieldEmptiesTheWatermarkAndCancelChangesNothing)
{
    Text().SetWatermarkText("DRAFT", false);
    core->SetModified(false);
    MCWatermarkDialogController* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    sheet->editField()->clear();
    sheet->cancel();
    EXPECT_EQ(Watermark(), "DRAFT");
    EXPECT_FALSE(core->IsModified());

    // The same document now goes through OK with an emptied field, which has to store the empty
    // text rather than leave DRAFT.
    sheet = Open();
    ASSERT_NE(sheet, nullptr);
    sheet->editField()->clear();
    sheet->ok();
    EXPECT_EQ(Watermark(), "");
    EXPECT_TRUE(core->IsModified());
}

TEST_F(WatermarkTest, TheDocumentsOneCommandKeepsItsDialogUntilTheNextRun)
{
    MQCommand first = core->CreateCommand(MQCommandIDs::kWatermark);
    MQCommand second = core->CreateCommand(MQCommandIDs::kWatermark);
    // Both commands share one implementation, and so one dialog; running either replaces what the
    // other would show.
    EXPECT_EQ(first.GetImp(), second.GetImp());
    ASSERT_TRUE(first.Execute());
    auto* imp = dynamic_cast<MQWatermarkCommand*>(first.GetImp());
    ASSERT_NE(imp, nullptr);
    // A QPointer becomes null when its object is destroyed, which lets the test tell a closed
    // sheet from a deleted one.
    QPointer<MCWatermarkDialogController> sheet = dynamic_cast<MCWatermarkDialog*>(imp->GetDialog())->GetController();
    ASSERT_TRUE(sheet);
    sheet->cancel();
    Settle();
    // Closed, not yet gone: the command holds it until it runs again.
    EXPECT_TRUE(sheet);
    ASSERT_TRUE(first.Execute());
    EXPECT_FALSE(sheet);
}

TEST_F(WatermarkTest, TheSheetIsAnsweredThroughTheModalHook)
{
    ScopedDialogAnswers answers({[](QDialog& dialog) {
        auto* sheet = dynamic_cast<MCWatermarkDialogController*>(&dialog);
        // ASSERT_NE returns from the lambda alone, so a dialog of the wrong type ends this answer
        // but not the test body.
        ASSERT_NE(sheet, nullptr);
        sheet->editField()->setText(QStringLiteral("COPY 12"));
        sheet->ok();
    }});
    // The returned controller is ignored, since the answer above has already filled in and
    // confirmed the sheet.
    Open();
    Settle();
    EXPECT_EQ(answers.GetSeen(), 1);
    EXPECT_EQ(Watermark(), "COPY 12");
}

} // namespace
} // namespace dialogstest
