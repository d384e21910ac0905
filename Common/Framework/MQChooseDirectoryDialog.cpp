// The choose-folder dialog holder.
#include "Common/Framework/MQChooseDirectoryDialog.h"

#include "Common/Foundation/MQDirectory.h"
#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Framework/MQChooseDirectoryDialogImp.h"
#include "Common/Framework/MQDialogFactory.h"

// Passes the folder question to a dialog that the factory makes and this holder owns. Without one,
// construction still succeeds: Run answers cancelled and GetDirectory gives a directory over an
// empty spec, so neither call needs a factory check first.
MQChooseDirectoryDialog::MQChooseDirectoryDialog(const MQDirectory& start, const MQString& title)
{
    if (MQDialogFactory* factory = MQDialogFactory::GetInstance())
        mImp = factory->NewChooseFolderDialog(start, title);
}

MQChooseDirectoryDialog::~MQChooseDirectoryDialog() = default;

MQDirectory MQChooseDirectoryDialog::GetDirectory()
{
    if (mImp)
        return mImp->GetDirectory();
    return MQDirectory(MQDirectorySpec());
}

int MQChooseDirectoryDialog::Run() { return mImp ? mImp->Run() : MQChooseDirectoryDialogImp::kCancelled; }
