// Hand-fired periodic-action timers.
#include "Common/Foundation/MQManualPeriodicActionFactory.h"

#include <algorithm>

MQManualPeriodicActionInvoker::MQManualPeriodicActionInvoker(MQManualPeriodicActionFactory* factory,
                                                             MQPeriodicAction& action, double seconds, bool repeating)
    : mFactory(factory), mAction(action), mSeconds(seconds), mRepeating(repeating)
{
    if (mFactory)
        mFactory->mInvokers.push_back(this);
}

MQManualPeriodicActionInvoker::~MQManualPeriodicActionInvoker()
{
    if (mFactory)
        std::erase(mFactory->mInvokers, this);
}

bool MQManualPeriodicActionInvoker::Fire(bool keyUp)
{
    if (IsSpent())
        return false;
    mFired = true;
    return MQPeriodicActionInvoker::TakeAction(mAction, keyUp);
}

MQManualPeriodicActionFactory::~MQManualPeriodicActionFactory()
{
    // Invokers may outlive the factory (a centre made with it, say).
    for (MQManualPeriodicActionInvoker* invoker : mInvokers)
        invoker->mFactory = nullptr;
}

MQManualPeriodicActionFactory& MQManualPeriodicActionFactory::Install()
{
    auto factory = std::make_unique<MQManualPeriodicActionFactory>();
    MQManualPeriodicActionFactory& result = *factory;
    MQPeriodicActionFactory::SetInstance(std::move(factory));
    return result;
}

MQManualPeriodicActionInvoker* MQManualPeriodicActionFactory::FindInvoker(const MQPeriodicAction* action) const
{
    auto it = std::find_if(mInvokers.begin(), mInvokers.end(),
                           [action](const MQManualPeriodicActionInvoker* i) { return &i->GetAction() == action; });
    return it == mInvokers.end() ? nullptr : *it;
}

void MQManualPeriodicActionFactory::FireAll(bool keyUp)
{
    // An action may make or delete invokers while it runs.
    const std::vector<MQManualPeriodicActionInvoker*> invokers = mInvokers;
    for (MQManualPeriodicActionInvoker* invoker : invokers) {
        if (std::find(mInvokers.begin(), mInvokers.end(), invoker) != mInvokers.end())
            invoker->Fire(keyUp);
    }
}

std::unique_ptr<MQPeriodicActionInvoker> MQManualPeriodicActionFactory::CreateInvoker(MQPeriodicAction& action,
                                                                                     double seconds, bool repeating)
{
    return std::make_unique<MQManualPeriodicActionInvoker>(this, action, seconds, repeating);
}
