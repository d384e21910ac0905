// Printing a script from its window.
#include "Desktop/Shell/MCScriptPrinting.h"

#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCDocumentController.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Framework/MCNSDocument.h"
#include "Desktop/Framework/MCPrintContext.h"
#include "Desktop/Framework/MCPrintInfo.h"
#include "Desktop/Shell/MCSPPrintDialog.h"
#include "Desktop/Shell/MCTelaDocument.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The script's folder while it exists; else where the panels start.
QString FolderOf(MCSPDocument& document)
{
    const MCNSDocument* file = document.GetNSDocument();
    if (file != nullptr && file->fileURL().isLocalFile()) {
        // absolutePath drops the file name, so /home/plays/one.txt gives /home/plays. A folder
        // that has since been removed fails isDir, and the panels' folder is used.
        const QFileInfo folder(QFileInfo(file->fileURL().toLocalFile()).absolutePath());
        if (folder.isDir())
            return folder.absoluteFilePath();
    }
    return MCDocumentController::sharedDocumentController().panelFolder();
}

} // namespace

MQScriptPrintMgr::PreScanAnswer RunPreScanDialog(QWidget* parent)
{
    // The dialog lives on the stack and owns its labels, boxes and buttons, so the answer has to
    // be copied out before returning.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("FormatAssistant"));
    dialog.setWindowTitle(QStringLiteral("Format Assistant"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(
        QStringLiteral("The Format Assistant can check the script for formatting problems before it prints."), &dialog));
    auto* dontAsk = new QCheckBox(QStringLiteral("Don't ask again"), &dialog);
    dontAsk->setObjectName(QStringLiteral("dontAskAgain"));
    auto* turnOff = new QCheckBox(QStringLiteral("Don't run the Format Assistant before printing"), &dialog);
    turnOff->setObjectName(QStringLiteral("formatAssitant"));
    layout->addWidget(dontAsk);
    layout->addWidget(turnOff);
    auto* buttons = new QHBoxLayout;
    auto* scan = new QPushButton(QStringLiteral("Scan Now"), &dialog);
    auto* print = new QPushButton(QStringLiteral("Print Now"), &dialog);
    print->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(scan);
    buttons->addWidget(print);
    layout->addLayout(buttons);
    // Must differ from QDialog's own results, Rejected (0) and Accepted (1): Escape rejects and
    // Print Now accepts, and both have to come out as not scanning.
    constexpr int kScanNow = 2;
    QObject::connect(scan, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(kScanNow); });
    QObject::connect(print, &QPushButton::clicked, &dialog, &QDialog::accept);
    MQScriptPrintMgr::PreScanAnswer answer;
    answer.scanNow = MCModalStack::RunModal(dialog) == kScanNow;
    // The boxes are read however the dialog ended, so a tick counts even when the writer dismisses
    // it with Escape.
    answer.dontAskAgain = dontAsk->isChecked();
    answer.formatAssistant = turnOff->isChecked();
    return answer;
}

bool MCPrintScriptDocument(MCSPDocument& document, QWidget* parent)
{
    // Without a core document there is no script or print spec, so this ends before a dialog
    // opens.
    MQSPDocument* core = document.GetSPDocument();
    if (core == nullptr)
        return false;
    MQSPText& text = core->GetScript().GetText();
    MQScriptPrintMgr manager(core->GetPrintSpec(), core, text, &text.GetScriptNoteMgr(), core->GetDocumentName());
    // The steps are only stored here and run from Print. They hold references to this call's
    // locals and arguments, so the manager must not outlive the call.
    manager.SetSetupStep([&document, core, &text, parent](MQPrintSpec& spec) {
        MCSPPrintDialog dialog(*core);
        dialog.SetParent(parent);
        // Counted when the step runs, not when it is stored, and handed over with the folder
        // before Initialize sets the dialog up.
        dialog.SetPageCount(text.CountPages(true));
        dialog.SetFolder(FolderOf(document));
        dialog.Initialize();
        return dialog.RunDialog(spec);
    });
    manager.SetTitlePage(&core->GetTitlePage());
    manager.SetPreScanStep([parent] { return RunPreScanDialog(parent); });
    // Comes last because the title page and both steps have to be in place before the job starts.
    return manager.Print();
}
