// The desktop determinate progress dialog: follows the progress
// notifications, shows its window once its caption is set and records a
// press of Cancel.
#pragma once

#include "Common/Framework/MQProgressDialog.h"

#include <chrono>
#include <functional>

class MCProgressDialogController;

class MCProgressDialog : public MQProgressDialog {
public:
    // An indeterminate dialog shows a busy bar whatever its range.
    MCProgressDialog(bool indeterminate, std::function<void()> cancelAction);
    // Keeps the finished state on screen for a second first.
    ~MCProgressDialog() override;

    // A new window for every range.
    void SetRange(const MQProgressRange& range) override;
    // Shows the window in front with the caption.
    void SetMessage(const MQString& text) override;
    void Increment(std::int32_t steps) override;
    // Percent of the maximum (not of the span).
    void SetPercent(std::int32_t percent) override;
    void ShowMessage(const MQString& text) override { SetMessage(text); }
    bool WasCancelled() override { return mCancelled; }
    void SetMinAndCount(std::int32_t minimum, std::int32_t count) override;
    void IncrementBy(std::int32_t steps) override { Increment(steps); }
    void Refresh() override {}

    // Null until the range is first set.
    MCProgressDialogController* GetController() const { return mController; }
    bool IsIndeterminate() const { return mIndeterminate; }

    // The Cancel button: stops a running modal loop, hides the window,
    // records the press and calls the cancel action.
    void Cancel();

    // Lets the window paint and the bar move while the caller keeps the
    // main thread busy; user input waits.
    static void PumpEvents();

    // How the destructor waits; tests replace it so that nothing sleeps.
    using Wait = std::function<void(std::chrono::milliseconds)>;
    static void SetFinishWait(Wait wait);
    static constexpr std::chrono::milliseconds kFinishDelay{1000};

private:
    void ReleaseController();

    MCProgressDialogController* mController = nullptr;
    bool mIndeterminate;
    std::function<void()> mCancelAction;
    bool mCancelled = false;
};
