// The desktop's autorelease pool scope: Qt has no such pools, so opening and
// draining do nothing.
#pragma once

#include "Common/Foundation/MQAutoreleasePool.h"

class MCNSAutoreleasePool : public MQAutoreleasePool {
public:
    MCNSAutoreleasePool() = default;
    ~MCNSAutoreleasePool() override = default;
};

// The entry point's pool that is never drained; nothing to open here.
inline void NewAutoreleasePool() {}
