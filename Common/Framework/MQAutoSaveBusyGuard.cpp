// The process-wide busy nesting count, reflected in the application's
// autosave manager.
#include "Common/Framework/MQAutoSaveBusyGuard.h"

#include "Common/Framework/MQApp.h"
#include "Common/Framework/MQAutoSaveMgr.h"

namespace {

int sDepth = 0; // main thread only

void SetManagerBusy(bool busy)
{
    if (MQApp* app = MQApp::Instance()) {
        if (MQAutoSaveMgr* manager = app->GetAutoSaveMgr())
            manager->SetBusy(busy);
    }
}

} // namespace

MQAutoSaveBusyGuard::MQAutoSaveBusyGuard()
{
    if (sDepth == 0)
        SetManagerBusy(true);
    ++sDepth;
}

MQAutoSaveBusyGuard::~MQAutoSaveBusyGuard()
{
    if (sDepth > 0)
        --sDepth;
    if (sDepth == 0)
        SetManagerBusy(false);
}

int MQAutoSaveBusyGuard::GetDepth() { return sDepth; }
