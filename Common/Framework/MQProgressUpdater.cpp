// The progress updater handle.
#include "Common/Framework/MQProgressUpdater.h"

#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQProgressUpdaterImp.h"

// Passes calls on to an implementation fetched from the dialog factory once, at construction, so a
// handle made while there is no factory stays silent for its whole life, even if one appears
// later.
MQProgressUpdater::MQProgressUpdater()
{
    if (MQDialogFactory* factory = MQDialogFactory::GetInstance())
        mImp = factory->NewProgressUpdater();
}

// Defined here because the unique_ptr needs the complete MQProgressUpdaterImp to delete it.
MQProgressUpdater::~MQProgressUpdater() = default;

void MQProgressUpdater::Begin(const MQString& text, bool first, std::int32_t total, bool second)
{
    if (mImp)
        mImp->Begin(text, first, total, second);
}

void MQProgressUpdater::SetProgress(std::int32_t value)
{
    if (mImp)
        mImp->SetProgress(value);
}

void MQProgressUpdater::End()
{
    if (mImp)
        mImp->End();
}

void MQProgressUpdater::ShowMessage(const MQString& text)
{
    if (mImp)
        mImp->ShowMessage(text);
}
