// Declares an operation busy for its scope, so that autosave does not run
// in the middle of it; guards nest.
#pragma once

class MQAutoSaveBusyGuard {
public:
    MQAutoSaveBusyGuard();
    MQAutoSaveBusyGuard(const MQAutoSaveBusyGuard&) = delete;
    MQAutoSaveBusyGuard& operator=(const MQAutoSaveBusyGuard&) = delete;
    ~MQAutoSaveBusyGuard();

    static int GetDepth();
};
