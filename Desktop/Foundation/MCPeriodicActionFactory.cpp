// Installing the desktop periodic-action factory.
#include "Desktop/Foundation/MCPeriodicActionFactory.h"

#include "Common/Foundation/MQNotificationCenter.h"
#include "Desktop/Foundation/MCPeriodicActionInvoker.h"

MCPeriodicActionFactory::~MCPeriodicActionFactory() = default;

void MCPeriodicActionFactory::Install()
{
    // A desktop factory already in place is kept; another kind, or none, is replaced.
    if (!dynamic_cast<MCPeriodicActionFactory*>(GetInstance()))
        SetInstance(std::make_unique<MCPeriodicActionFactory>());
    // The result is not needed, only the making of the centre, so this has to stay below
    // SetInstance.
    MQNotificationCenter::GetInstance();
}

std::unique_ptr<MQPeriodicActionInvoker> MCPeriodicActionFactory::CreateInvoker(MQPeriodicAction& action,
                                                                               double seconds, bool repeating)
{
    // The invoker holds the action by reference, so the action must outlive it.
    return std::make_unique<MCPeriodicActionInvoker>(action, seconds, repeating);
}
