// Runs a list of incremental actions under one determinate progress
// window sized to the sum of their steps.
#pragma once

#include "Common/Foundation/MQString.h"

#include <cstdint>
#include <memory>
#include <vector>

class MQIncrementalActionTaker;
class MQProgressDialog;

class MQProgressRunner {
public:
    // The window is on screen when the constructor returns. The actions
    // stay the caller's.
    MQProgressRunner(const MQString& title, const MQString& message, MQIncrementalActionTaker* action);
    MQProgressRunner(const MQString& title, const MQString& message, std::vector<MQIncrementalActionTaker*> actions);
    MQProgressRunner(const MQProgressRunner&) = delete;
    MQProgressRunner& operator=(const MQProgressRunner&) = delete;
    ~MQProgressRunner();

    // Every action to its end, one "Increment Progress" after each step;
    // a stopped action ends at once. Returns 0.
    int Run();

    std::int32_t GetTotal() const { return mTotal; }
    MQProgressDialog* GetDialog() const { return mDialog.get(); }

private:
    void Open(const MQString& title, const MQString& message);

    std::vector<MQIncrementalActionTaker*> mActions;
    std::int32_t mTotal = 0;
    std::unique_ptr<MQProgressDialog> mDialog;
};
