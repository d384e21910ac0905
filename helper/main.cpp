// MQStatsHelper: receives the application's usage events on descriptor 3
// and keeps them in the local event store. Ends with status 9 when the
// application's connection goes away; trouble with the store is told on
// standard error.
#include "helper/MQEventSpool.h"
#include "helper/MQEventStore.h"
#include "helper/MQMetrona.h"
#include "helper/MQStatsHelper.h"
#include "helper/MQXPCService.h"

#include "Common/Foundation/MQException.h"

#include <iostream>
#include <memory>

int main()
{
    // Started by anything but the application: no store is touched.
    if (!MQXPCServiceDescriptorIsSocket())
        return 9;
    std::unique_ptr<MQEventSpool> spool;
    try {
        spool = std::make_unique<MQEventSpool>(
            MQEventStore::DefaultPath(),
            MQEventStore::SessionInfo{MQMetrona::kAppIdentifier, MQMetrona::kAppVersion, MQMetrona::kAppBuild, ""},
            std::cerr);
    } catch (const MQException& failure) {
        // Without a store the events are read and dropped, so the
        // application is never held up.
        std::cerr << "MQStatsHelper: " << failure.GetMessage() << "; usage events are not kept." << std::endl;
    }
    MQMetrona::SetSpool(spool.get());
    const int status = MQXPCServiceMain(MQStats_Helper_event_handler);
    MQMetrona::Stop();
    MQMetrona::SetSpool(nullptr);
    return status;
}
