/*
 * Runs the rename window for one script: the factory chooses the document for the title page,
 * builds the dialog object on its own stack and blocks in the modal run, and the window goes with
 * that object when the call returns.
 */
#include "Desktop/Navigator/MCReplaceCharacterDlg.h"

#include "Desktop/Navigator/MCReplaceCharacterDlgController.h"
#include "Desktop/Framework/MCModalStack.h"

#include "Common/Editor/MQDisplayMgr.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPDocument.h"

#include <QApplication>

// The base is complete before mController is made, so the controller's constructor can already ask
// this object for its names.
MCReplaceCharacterDlg::MCReplaceCharacterDlg(MQScript& script, MQSPDocument* document, QWidget* parent)
    : MQReplaceCharacterDlg(&script, document),
      mController(std::make_unique<MCReplaceCharacterDlgController>(*this, parent))
{
}

MCReplaceCharacterDlg::~MCReplaceCharacterDlg()
{
    // Closing a window never throws; the controller goes with the pointer.
    mController->close();
}

int MCReplaceCharacterDlg::RunModal()
{
    return MCModalStack::RunModal(*mController);
}

void MCReplaceCharacterDlgFactory::RunReplaceCharacterDialog(MQScript& script)
{
    // The title page is the front document's when it shows this script.
    const MQDisplayMgr* displays = MQDisplayMgr::GetInstance();
    auto* document = dynamic_cast<MQSPDocument*>(displays ? displays->GetFrontDocument() : nullptr);
    if (document && &document->GetScript() != &script)
        document = nullptr;
    MCReplaceCharacterDlg dialog(script, document, QApplication::activeWindow());
    dialog.RunModal();
}
