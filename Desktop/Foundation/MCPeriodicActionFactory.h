// The desktop's periodic-action factory: every invoker runs on a QTimer.
#pragma once

#include "Common/Foundation/MQPeriodicActionFactory.h"

class MCPeriodicActionFactory : public MQPeriodicActionFactory {
public:
    ~MCPeriodicActionFactory() override;

    // Start-up: installs the factory and then makes the notification centre,
    // whose flush timer needs it. Runs once the application object exists,
    // since timers need its event loop.
    static void Install();

protected:
    std::unique_ptr<MQPeriodicActionInvoker> CreateInvoker(MQPeriodicAction& action, double seconds,
                                                           bool repeating) override;
};
