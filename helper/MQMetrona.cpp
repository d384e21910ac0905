#include "helper/MQMetrona.h"

#include "helper/MQEventSpool.h"
#include "helper/MQEventStore.h"

std::atomic<unsigned char> MQMetrona::sTracking{0};

namespace {

MQEventSpool* gSpool = nullptr;

} // namespace

void MQMetrona::SetSpool(MQEventSpool* spool) { gSpool = spool; }

void MQMetrona::Start()
{
    if (gSpool)
        gSpool->Start(MQEventStore::NowUtc());
    MetronaStartCompletionHandler(gSpool != nullptr);
}

void MQMetrona::Stop()
{
    const bool tracking = sTracking.load() == 1;
    if (tracking && gSpool)
        gSpool->Stop(MQEventStore::NowUtc());
    // Whether or not tracking, what came before is stored by the time the
    // application hears the answer, unless the store is slow to take it.
    const bool stored = gSpool && gSpool->WaitUntilStored(kStopWait);
    if (tracking)
        MetronaStoppedCompletionHandler(stored);
}

void MQMetrona::TrackEvent(const std::string& name)
{
    const std::string cut = name.substr(0, name.find('\0'));
    if (gSpool)
        gSpool->AddEvent(cut, MQEventStore::NowUtc());
    MetronaEventTrackCompletionHandler(gSpool != nullptr);
}

// The status is not looked at: an unsuccessful start still counts.
void MQMetrona::MetronaStartCompletionHandler(bool) { sTracking = 1; }

void MQMetrona::MetronaStoppedCompletionHandler(bool) { sTracking = 0; }

void MQMetrona::MetronaEventTrackCompletionHandler(bool) {}
