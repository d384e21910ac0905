#include "helper/MQStatsHelper.h"

#include "helper/MQMetrona.h"
#include "helper/XPCConnection.h"
#include "helper/XPCDictionary.h"

#include <cstring>

void MQStats_Helper_event_handler(MQXPCRawObject peer)
{
    auto connection = XPCConnection::XPCRetainedConnection(peer);
    connection->SetEventHandler([peer](MQXPCRawObject event) { MQStatsHelperHandleEvent(peer, event); });
    connection->Resume();
}

bool MQStatsHelperHandleEvent(MQXPCRawObject peer, MQXPCRawObject event)
{
    if (!MQXPCIsError(event)) {
        const XPCObject message = XPCObject::XPCRetained(event);
        const std::string name = XPCDictionary::GetStringValue(message, MQMetrona::kEventNameKey);
        if (name == MQMetrona::kUAXPCStartEvent) {
            MQMetrona::Start();
        } else if (name == MQMetrona::kUAXPCStopEvent) {
            // The session is closed and on disk before the application
            // hears that it may quit, unless the store is slow to take it.
            MQMetrona::Stop();
            XPCObject reply(MQXPCDictionaryCreateReply(message.Get()));
            if (reply.Get()) {
                XPCDictionary::SetStringValue(reply, MQMetrona::kEventNameKey, MQMetrona::kUAXPCStopEvent);
                XPCConnection::XPCRetainedConnection(peer)->SendMessage(reply);
            }
        } else {
            MQMetrona::TrackEvent(name);
        }
        return true;
    }
    if (event == kMQXPCErrorConnectionInvalid) {
        // The program ends (status 9) once the service loop sees the
        // connection gone, after this stop has committed.
        MQMetrona::Stop();
        return false;
    }
    if (event == kMQXPCErrorTerminationImminent)
        MQMetrona::Stop();
    return true;
}
