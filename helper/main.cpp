// MQStatsHelper: receives the application's usage events on descriptor 3
// and keeps them in the local event store. Writes nothing; ends with status
// 9 when the application's connection goes away.
#include "helper/MQEventStore.h"
#include "helper/MQMetrona.h"
#include "helper/MQStatsHelper.h"
#include "helper/MQXPCService.h"

#include "Common/Foundation/MQException.h"

#include <memory>

int main()
{
    std::unique_ptr<MQEventStore> store;
    try {
        store = std::make_unique<MQEventStore>(MQEventStore::DefaultPath());
    } catch (const MQException&) {
        // Without a store the events are read and dropped, so the
        // application is never held up.
    }
    MQMetrona::SetStore(store.get());
    const int status = MQXPCServiceMain(MQStats_Helper_event_handler);
    MQMetrona::Stop();
    MQMetrona::SetStore(nullptr);
    return status;
}
