// The engine's start-up on the desktop.
#include "Desktop/Shell/MCTelaDependancyMgr.h"

#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Desktop/TeQtPlatform.h"

MCTelaDependancyMgr::MCTelaDependancyMgr() = default;

MCTelaDependancyMgr::~MCTelaDependancyMgr() = default;

void MCTelaDependancyMgr::Start() { EngineStartup(&TeInstallQtPlatform()); }

void MCTelaDependancyMgr::Stop()
{
    if (MQTextEngine::IsRunning())
        EngineShutdown();
}

TeMemGlobals* MCTelaDependancyMgr::GetGlobals() const
{
    return MQTextEngine::IsRunning() ? &MQTextEngine::Memory() : nullptr;
}
