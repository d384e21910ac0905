// A periodic-action factory whose timers fire only when told to: tests
// install it in place of the platform's.
#pragma once

#include "Common/Foundation/MQPeriodicActionFactory.h"
#include "Common/Foundation/MQPeriodicActionInvoker.h"

#include <vector>

class MQManualPeriodicActionFactory;

class MQManualPeriodicActionInvoker : public MQPeriodicActionInvoker {
public:
    MQManualPeriodicActionInvoker(MQManualPeriodicActionFactory* factory, MQPeriodicAction& action, double seconds,
                                  bool repeating);
    ~MQManualPeriodicActionInvoker() override;

    // One firing of the timer under the platform tick rule; a one-shot
    // timer fires once and then does nothing. Returns whether the action ran.
    bool Fire(bool keyUp = true);

    MQPeriodicAction& GetAction() const { return mAction; }
    double GetIntervalSeconds() const { return mSeconds; }
    bool IsRepeating() const { return mRepeating; }
    bool IsSpent() const { return !mRepeating && mFired; }

private:
    friend class MQManualPeriodicActionFactory;

    MQManualPeriodicActionFactory* mFactory;
    MQPeriodicAction& mAction;
    double mSeconds;
    bool mRepeating;
    bool mFired = false;
};

class MQManualPeriodicActionFactory : public MQPeriodicActionFactory {
public:
    MQManualPeriodicActionFactory() = default;
    ~MQManualPeriodicActionFactory() override;

    // Installs a new manual factory as the process factory and returns it.
    static MQManualPeriodicActionFactory& Install();

    // The live invokers in the order they were made.
    const std::vector<MQManualPeriodicActionInvoker*>& GetInvokers() const { return mInvokers; }
    // The live invoker of an action, or null.
    MQManualPeriodicActionInvoker* FindInvoker(const MQPeriodicAction* action) const;
    // Fires every live invoker once, in the order they were made.
    void FireAll(bool keyUp = true);

protected:
    std::unique_ptr<MQPeriodicActionInvoker> CreateInvoker(MQPeriodicAction& action, double seconds,
                                                           bool repeating) override;

private:
    friend class MQManualPeriodicActionInvoker;

    std::vector<MQManualPeriodicActionInvoker*> mInvokers;
};
