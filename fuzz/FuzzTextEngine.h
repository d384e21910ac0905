// The text engine for fuzz targets: started once, on the null platform and
// with manual timers, and stopped at exit before the platform's statics go.
#pragma once

#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"

#include <cstdlib>

inline void StartFuzzTextEngine()
{
    static const bool started = [] {
        MQManualPeriodicActionFactory::Install();
        MQTextEngine::Start(&TeNullPlatform::Instance());
        std::atexit([] { MQTextEngine::Stop(); });
        return true;
    }();
    (void)started;
}
