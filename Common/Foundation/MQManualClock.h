// A clock that moves only when told to: installed by tests in place of the
// system clocks.
#pragma once

#include "Common/Foundation/MQClock.h"

class MQManualClock : public MQClock {
public:
    MQManualClock(MQTicks ticks = 0, std::int64_t seconds = 0) : mTicks(ticks), mSeconds(seconds) {}
    ~MQManualClock() override;

    // Installs a new manual clock as the process clock and returns it; the
    // singleton owns it (MQClock::DeleteInstance puts the system clocks back).
    static MQManualClock& Install(MQTicks ticks = 0, std::int64_t seconds = 0);

    MQTicks GetTicks() const override { return mTicks; }
    std::int64_t GetSeconds() const override { return mSeconds; }

    void SetTicks(MQTicks ticks) { mTicks = ticks; }
    void AdvanceTicks(MQTicks ticks) { mTicks += ticks; }
    void SetSeconds(std::int64_t seconds) { mSeconds = seconds; }
    void AdvanceSeconds(std::int64_t seconds) { mSeconds += seconds; }

private:
    MQTicks mTicks = 0;
    std::int64_t mSeconds = 0;
};
