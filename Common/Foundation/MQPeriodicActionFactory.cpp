// The four creators of periodic-action timers, over one platform creator.
#include "Common/Foundation/MQPeriodicActionFactory.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQPeriodicActionInvoker.h"

#include <cmath>
#include <string>

namespace {

// Checks what the four creators are given, turns a rate or a number of milliseconds into seconds
// and passes the result to the virtual CreateInvoker. The helpers throw before that call is made,
// so the platform timer gets an existing action and a finite interval that is not negative. The
// creators differ only in the unit they take, the smallest interval they allow and whether the
// timer repeats.
MQPeriodicAction& CheckAction(MQPeriodicAction* action)
{
    if (!action)
        throw MQException("Periodic action missing");
    return *action;
}

double RateToSeconds(double callsPerSecond)
{
    // NaN would pass both comparisons, so the finite test is needed. The limit of 1000 keeps the
    // interval at 1 ms or more; 50 calls per second give 0.02 s.
    if (!std::isfinite(callsPerSecond) || callsPerSecond <= 0.0 || callsPerSecond > 1000.0)
        throw MQException("Periodic action rate out of range: " + std::to_string(callsPerSecond));
    return 1.0 / callsPerSecond;
}

double IntervalToSeconds(int milliseconds, int minimum)
{
    // The minimum is 0 for a single delay and 1 for a repeating timer, which so never gets a
    // period of zero. Dividing by 1000.0 keeps the fraction: 250 gives 0.25.
    if (milliseconds < minimum)
        throw MQException("Periodic action interval out of range: " + std::to_string(milliseconds));
    return milliseconds / 1000.0;
}

} // namespace

MQPeriodicActionFactory::~MQPeriodicActionFactory() = default;

std::unique_ptr<MQPeriodicActionInvoker> MQPeriodicActionFactory::CreateAtRate(MQPeriodicAction* action,
                                                                              double callsPerSecond)
{
    return CreateInvoker(CheckAction(action), RateToSeconds(callsPerSecond), true);
}

std::unique_ptr<MQPeriodicActionInvoker> MQPeriodicActionFactory::CreateOnceAfter(MQPeriodicAction* action,
                                                                                 int milliseconds)
{
    return CreateInvoker(CheckAction(action), IntervalToSeconds(milliseconds, 0), false);
}

std::unique_ptr<MQPeriodicActionInvoker> MQPeriodicActionFactory::CreateAtRateRepeating(MQPeriodicAction* action,
                                                                                       double callsPerSecond)
{
    return CreateInvoker(CheckAction(action), RateToSeconds(callsPerSecond), true);
}

std::unique_ptr<MQPeriodicActionInvoker> MQPeriodicActionFactory::CreateEvery(MQPeriodicAction* action,
                                                                             int milliseconds)
{
    return CreateInvoker(CheckAction(action), IntervalToSeconds(milliseconds, 1), true);
}

MQPeriodicActionFactory& MQPeriodicActionFactory::Get()
{
    // Looked up on each call, so a missing factory is reported here and not as a null dereference
    // in the caller.
    MQPeriodicActionFactory* factory = GetInstance();
    if (!factory)
        throw MQException("No periodic-action factory is installed");
    return *factory;
}
