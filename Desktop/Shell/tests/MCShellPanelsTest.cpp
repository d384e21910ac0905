// The shell's panels offscreen: the script's print panel (its job name, its
// Script tab, what OK and Cancel leave behind, the panel the process holds
// while it runs), and the find window as the ScriptNote window avoids it.
#include "Desktop/Shell/MCSPPrintDialog.h"

#include "Desktop/Editor/MCFindDialog.h"
#include "Desktop/Shell/MCMarrowquillDocumentFactory.h"
#include "Desktop/Shell/MCScriptNoteWindow.h"
#include "Desktop/Shell/MCTelaDependancyMgr.h"
#include "Desktop/Shell/tests/ShellDesktopTestSupport.h"

#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Framework/MCPrintInfo.h"
#include "Desktop/Framework/MCPrintSpec.h"

#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptModel/MQRevisionMgr.h"

#include "Common/Framework/MQPrintSpec.h"
#include "Common/Framework/tests/MQTestDialogFactory.h"

#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class ShellPanelsTest : public shelltest::DesktopUser {
protected:
    void SetUp() override
    {
        DesktopUser::SetUp();
        mEngine.Start();
        MQTestDialogFactory::Install();
        MCMarrowquillDocumentFactory::Install();
        document = std::make_unique<MQSPDocument>();
        document->SetTemplateOut(true);
        MQSPText& text = document->GetScript().GetText();
        text.GetTextData().GetSmartTypeCharacters() = {MQCharacter("Mara"), MQCharacter("old Tom")};
        MQRevisionObject blue;
        blue.SetName("Blue");
        blue.SetID(3);
        MQRevisionObject pink;
        pink.SetName("Pink");
        pink.SetID(4);
        text.GetRevisionMgr().SetRevisions({blue, pink});
        text.GetRevisionMgr().SetActiveIndex(1);
        info.Validate();
        spec = MQPrintSpec(std::make_shared<MCPrintSpec>(info));
    }
    void TearDown() override
    {
        MCModalStack::SetAnswerHook({});
        document.reset();
        MCDocumentFactory::DeleteInstance();
        MQDialogFactory::DeleteInstance();
        mEngine.Stop();
        DesktopUser::TearDown();
    }

    std::unique_ptr<MQSPDocument> document;
    MCPrintInfo info;
    MQPrintSpec spec;

private:
    MCTelaDependancyMgr mEngine;
};

TEST_F(ShellPanelsTest, JobNamesDropTheLastExtension)
{
    EXPECT_EQ(MCSPPrintDialog::JobNameOf("Act One.rev.mqx"), "Act One.rev");
    EXPECT_EQ(MCSPPrintDialog::JobNameOf("Pilot"), "Pilot");
    EXPECT_EQ(MCGenericPrintDialog().GetPrintDocumentType(), "com.marrowquill.print.documenttype.text");
}

TEST_F(ShellPanelsTest, TheScriptTabOffersTheScriptsNamesAndSavesOnOK)
{
    ASSERT_NE(info.GetPrinter(), nullptr);
    std::vector<std::string> seen;
    MCModalStack::SetAnswerHook([&](QDialog& dialog) {
        auto* panel = qobject_cast<QPrintDialog*>(&dialog);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(MCGenericPrintDialog::GetRunningPanel(), panel);
        EXPECT_EQ(MCModalStack::GetDepth(), 1);
        seen.push_back(panel->printer()->docName().toStdString());
        auto* characters = dialog.findChild<QListWidget*>("characters");
        auto* revisions = dialog.findChild<QListWidget*>("revisions");
        ASSERT_NE(characters, nullptr);
        ASSERT_NE(revisions, nullptr);
        for (int i = 0; i < characters->count(); ++i)
            seen.push_back(characters->item(i)->text().toStdString());
        for (int i = 0; i < revisions->count(); ++i)
            seen.push_back(revisions->item(i)->text().toStdString());
        seen.push_back("current " + revisions->currentItem()->text().toStdString());
        panel->printer()->setOutputFormat(QPrinter::PdfFormat);
        panel->printer()->setOutputFileName(QString::fromStdString((Home().Path() / "act.pdf").native()));
        panel->done(QDialog::Accepted);
    });
    MCSPPrintDialog dialog(*document);
    // The name of the script's file.
    dialog.SetDocumentName("Act One.rev.mqx");
    EXPECT_EQ(dialog.GetPrintDocumentType(), "com.marrowquill.print.documenttype.screenplay");
    EXPECT_TRUE(dialog.RunDialog(spec));
    EXPECT_EQ(seen, (std::vector<std::string>{"Act One.rev", "MARA", "OLD TOM", "Blue", "Pink", "current Pink"}));
    ASSERT_NE(dialog.GetAccessory(), nullptr);
    EXPECT_EQ(dialog.GetAccessory()->GetSaveCount(), 1);
    EXPECT_EQ(MCGenericPrintDialog::GetRunningPanel(), nullptr);
    EXPECT_EQ(info.GetPrinter()->outputFileName().toStdString(), (Home().Path() / "act.pdf").native());
}

TEST_F(ShellPanelsTest, CancelKeepsThePrintSettingsAndSavesNothing)
{
    QPrinter* printer = info.GetPrinter();
    ASSERT_NE(printer, nullptr);
    printer->setCopyCount(2);
    const QPageLayout layout = printer->pageLayout();
    MCModalStack::SetAnswerHook([](QDialog& dialog) {
        auto* panel = qobject_cast<QPrintDialog*>(&dialog);
        ASSERT_NE(panel, nullptr);
        panel->printer()->setCopyCount(5);
        panel->printer()->setPageOrientation(QPageLayout::Landscape);
        panel->done(QDialog::Rejected);
    });
    MCSPPrintDialog dialog(*document);
    dialog.SetDocumentName("Pilot");
    EXPECT_FALSE(dialog.RunDialog(spec));
    EXPECT_EQ(printer->copyCount(), 2);
    EXPECT_TRUE(printer->pageLayout().isEquivalentTo(layout));
    EXPECT_EQ(printer->pageLayout().orientation(), layout.orientation());
    ASSERT_NE(dialog.GetAccessory(), nullptr);
    EXPECT_EQ(dialog.GetAccessory()->GetSaveCount(), 0);
    // A specification of no desktop page set-up shows no panel.
    int panels = 0;
    MCModalStack::SetAnswerHook([&](QDialog& d) {
        ++panels;
        d.done(QDialog::Rejected);
    });
    MQPrintSpec none;
    EXPECT_FALSE(dialog.RunDialog(none));
    EXPECT_EQ(panels, 0);
}

TEST_F(ShellPanelsTest, TheScriptNoteWindowAvoidsTheVisibleFindWindow)
{
    std::unique_ptr<MCScriptNoteWindow> note = MCScriptNoteWindowFactory().NewMacScriptNoteWindow();
    ASSERT_NE(note, nullptr);
    MCFindDialog find;
    MQFindDialog::SetShared(&find);
    find.Show(MQFindDialog::kShowFind);
    const QRect frame = find.GetFrame();
    const MQRect over(frame.x() + 5, frame.y() + 5, 40, 40);
    const MQRect away(frame.right() + 50, frame.bottom() + 50, 40, 40);
    EXPECT_TRUE(note->IsFrameObscured(over));
    EXPECT_FALSE(note->IsFrameObscured(away));
    find.Hide();
    EXPECT_FALSE(note->IsFrameObscured(over));
    MQFindDialog::SetShared(nullptr);
}

} // namespace
