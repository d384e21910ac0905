// A scope around work that makes short-lived platform objects. Nothing on
// this platform needs draining: the pool is a null guard.
#pragma once

class MQAutoreleasePool {
public:
    MQAutoreleasePool() = default;
    MQAutoreleasePool(const MQAutoreleasePool&) = delete;
    MQAutoreleasePool& operator=(const MQAutoreleasePool&) = delete;
    virtual ~MQAutoreleasePool() = default;
};
