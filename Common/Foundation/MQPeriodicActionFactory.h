// The process-wide maker of periodic-action timers, installed by the
// platform layer at start-up.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"

#include <memory>

class MQPeriodicAction;
class MQPeriodicActionInvoker;

// Each creator returns a new invoker, owned by the caller, whose timer calls
// the action; the caller deletes the invoker before the action goes away.
// The action must not be null, a rate must be above 0 with an interval of
// at least 1 ms, a repeating interval at least 1 ms and a delay not
// negative; otherwise MQException.
class MQPeriodicActionFactory : public MQAbstractSingleton<MQPeriodicActionFactory> {
public:
    ~MQPeriodicActionFactory() override;

    // Repeating every 1/rate seconds.
    std::unique_ptr<MQPeriodicActionInvoker> CreateAtRate(MQPeriodicAction* action, double callsPerSecond);
    // Fires once after the delay.
    std::unique_ptr<MQPeriodicActionInvoker> CreateOnceAfter(MQPeriodicAction* action, int milliseconds);
    // The same timer as CreateAtRate.
    std::unique_ptr<MQPeriodicActionInvoker> CreateAtRateRepeating(MQPeriodicAction* action, double callsPerSecond);
    // Repeating every interval.
    std::unique_ptr<MQPeriodicActionInvoker> CreateEvery(MQPeriodicAction* action, int milliseconds);

    // The installed factory; MQException when none is installed yet.
    static MQPeriodicActionFactory& Get();

protected:
    // The platform timer behind all four creators; arguments are checked.
    virtual std::unique_ptr<MQPeriodicActionInvoker> CreateInvoker(MQPeriodicAction& action, double seconds,
                                                                   bool repeating) = 0;
};
