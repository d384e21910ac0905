// Saves every open document with unsaved changes once the chosen interval
// has passed, optionally after asking. It ticks once a second and keeps its
// three settings in the preferences under "AutO".
#pragma once

#include "Common/Foundation/MQPeriodicAction.h"
#include "Common/Foundation/MQStreamObject.h"

#include <cstdint>
#include <memory>

class MQDocument;
class MQPeriodicActionInvoker;

// Main thread only.
class MQAutoSaveMgr : public MQPeriodicAction, public MQStreamObject {
public:
    static constexpr const char* kPreferenceKey = "AutO";
    static constexpr std::int32_t kDefaultInterval = 15;

    // The settings from the preferences (defaults where none are stored),
    // then a once-a-second timer from the periodic-action factory.
    MQAutoSaveMgr();
    MQAutoSaveMgr(const MQAutoSaveMgr&) = delete;
    MQAutoSaveMgr& operator=(const MQAutoSaveMgr&) = delete;
    // Stores the settings unless SaveSettings has; a failure is only told on
    // standard error.
    ~MQAutoSaveMgr() override;

    // Stores the settings under "AutO"; raises what the preferences raise
    // (MQDiskFullException on a full disk). Made for stopping: afterwards
    // the destructor stores nothing, so a failure is not met twice.
    void SaveSettings();

    // The tick: counts a second while enabled and the application is not
    // busy, and runs once the interval has passed; a run that could not
    // happen is tried again on the next tick.
    void DoPeriodicAction() override;
    bool HasPendingWork() const override { return false; }
    // While the question waits, its modal loop still ticks the copies.
    bool MustRunNow() const override { return mAsking; }

    // Defaults, then the stored "AutO" record.
    virtual void LoadSettings();
    // Enabled (bool), interval (32-bit), ask before saving (bool).
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;
    // Not while the user types, holds a mouse button, works in a modal
    // window or while a busy guard is active.
    virtual bool CanRun();
    // The question about one document; true when the user chose to save.
    virtual bool AskToSaveDocument(MQDocument& document);

    // Saves each open document with unsaved changes through its own Save
    // command, after the question if asked for. A document autosaved only
    // as a copy for recovery is saved before the question, neither asked
    // about nor held back by it, and again on schedule while the question
    // waits (a run then asks nothing); one saved within the interval is
    // left alone. False when it could not run now; true otherwise, also
    // when the user declined.
    bool Run();

    bool IsEnabled() const { return mEnabled; }
    // A change restarts the count.
    void SetEnabled(bool enabled);
    std::int32_t GetInterval() const { return mInterval; }
    // Minutes; a value outside 3, 5, 10, 15, 30 and 60 changes nothing. A
    // shorter interval than the minutes already counted brings the count
    // down to the new interval.
    void SetInterval(std::int32_t minutes);
    static bool IsValidInterval(std::int32_t minutes);
    bool IsAskingBeforeSave() const { return mEnabled && mAskBeforeSaving; }
    bool GetAskBeforeSaving() const { return mAskBeforeSaving; }
    // The preferences dialog writes it directly.
    void SetAskBeforeSaving(bool ask) { mAskBeforeSaving = ask; }
    bool IsDue() const { return mSeconds / 60.0 >= mInterval; }
    bool IsBusy() const { return mBusy; }
    void SetBusy(bool busy);

    std::int32_t GetSecondsCounted() const { return mSeconds; }

private:
    std::int64_t GetIntervalSeconds() const { return std::int64_t{mInterval} * 60; }
    // Where the count starts again after a run: a modified document saved
    // within the interval, and so left alone, is due an interval after its
    // save, not a whole interval after the run.
    std::int32_t SecondsSinceOldestWaitingSave() const;
    bool AskToSaveDocuments(std::int32_t count);
    // The documents kept only as copies for recovery, or the others.
    enum Kind { kCopies, kFiles };
    void SaveEach(Kind kind);
    // The answers of a question: the two check boxes, then whether to save.
    bool ApplyAnswers(int answer, bool dontAskAgain, bool turnAutosaveOff);

    std::int32_t mSeconds = 0;
    std::unique_ptr<MQPeriodicActionInvoker> mInvoker;
    bool mEnabled = true;
    std::int32_t mInterval = kDefaultInterval;
    bool mAskBeforeSaving = true;
    bool mBusy = false;
    bool mSettingsSaved = false;
    // The question is up, in its own modal loop.
    bool mAsking = false;
};
