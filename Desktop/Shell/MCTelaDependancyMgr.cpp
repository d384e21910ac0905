// The engine's start-up on the desktop.
#include "Desktop/Shell/MCTelaDependancyMgr.h"

#include "Common/Foundation/MQException.h"
#include "TelaText/Desktop/TeQtPlatform.h"
#include "TelaText/Engine/TeMemGlobals.h"

#include <string>

MCTelaDependancyMgr::MCTelaDependancyMgr() = default;

MCTelaDependancyMgr::~MCTelaDependancyMgr() = default;

void MCTelaDependancyMgr::Start()
{
    auto globals = std::make_unique<TeMemGlobals>();
    const std::int32_t status = TeInitMemory(*globals, 0, &TeInstallQtPlatform());
    if (status != 0)
        throw MQException("The text engine could not start (" + std::to_string(status) + ").", status);
    mGlobals = std::move(globals);
}

void MCTelaDependancyMgr::Stop()
{
    if (mGlobals)
        TeShutdownMemory(*mGlobals);
    mGlobals.reset();
}
