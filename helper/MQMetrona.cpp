#include "helper/MQMetrona.h"

#include "helper/MQEventStore.h"

#include "Common/Foundation/MQException.h"

std::atomic<unsigned char> MQMetrona::sTracking{0};

namespace {

MQEventStore* gStore = nullptr;

// A store that fails loses the event; the helper itself goes on.
template <typename F>
bool Attempt(F&& f)
{
    if (!gStore)
        return false;
    try {
        f(*gStore);
        return true;
    } catch (const MQException&) {
        return false;
    }
}

} // namespace

void MQMetrona::SetStore(MQEventStore* store) { gStore = store; }

void MQMetrona::Start()
{
    const MQEventStore::SessionInfo info{kAppIdentifier, kAppVersion, kAppBuild, ""};
    MetronaStartCompletionHandler(
        Attempt([&](MQEventStore& s) { s.StartSession(info, MQEventStore::NowUtc()); }));
}

void MQMetrona::Stop()
{
    if (sTracking.load() != 1)
        return;
    MetronaStoppedCompletionHandler(Attempt([](MQEventStore& s) { s.StopSession(MQEventStore::NowUtc()); }));
}

void MQMetrona::TrackEvent(const std::string& name)
{
    const std::string cut = name.substr(0, name.find('\0'));
    MetronaEventTrackCompletionHandler(
        Attempt([&](MQEventStore& s) { s.AddEvent(cut, 0, MQEventStore::NowUtc()); }));
}

// The status is not looked at: an unsuccessful start still counts.
void MQMetrona::MetronaStartCompletionHandler(bool) { sTracking = 1; }

void MQMetrona::MetronaStoppedCompletionHandler(bool) { sTracking = 0; }

void MQMetrona::MetronaEventTrackCompletionHandler(bool) {}
