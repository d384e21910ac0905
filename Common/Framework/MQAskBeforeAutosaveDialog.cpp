// The ask-before-autosave holder.
#include "Common/Framework/MQAskBeforeAutosaveDialog.h"

#include "Common/Foundation/MQException.h"
#include "Common/Framework/MQAskBeforeAutosaveDlgImp.h"
#include "Common/Framework/MQDialogFactory.h"

// Forwards the question to a dialog made by the installed factory and owned by this holder.
// Construction either yields a dialog or throws, so Run and the two check-box getters use it
// without a null test.
MQAskBeforeAutosaveDialog::MQAskBeforeAutosaveDialog(const MQString& message, const MQString& title,
                                                     const MQString& saveTitle)
{
    MQDialogFactory* factory = MQDialogFactory::GetInstance();
    if (factory)
        mImp = factory->NewAskBeforeAutosaveDialog(message, title, saveTitle);
    // Covers both a missing factory and one that returned no dialog.
    if (!mImp)
        throw MQException("No dialog factory is installed");
}

MQAskBeforeAutosaveDialog::~MQAskBeforeAutosaveDialog() = default;

int MQAskBeforeAutosaveDialog::Run() { return mImp->Run(); }
bool MQAskBeforeAutosaveDialog::GetDontAskAgain() const { return mImp->GetDontAskAgain(); }
bool MQAskBeforeAutosaveDialog::GetTurnAutosaveOff() const { return mImp->GetTurnAutosaveOff(); }
