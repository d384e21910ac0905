#include "Common/Shell/MQUsageReporting.h"

#include "Common/Foundation/MQMainQueue.h"
#include "Common/Foundation/MQPeriodicAction.h"
#include "Common/Foundation/MQPeriodicActionFactory.h"
#include "Common/Foundation/MQPeriodicActionInvoker.h"
#include "Common/Foundation/MQPreference.h"
#include "Common/Shell/MQUsageEvents.h"
#include "helper/XPCConnection.h"
#include "helper/XPCDictionary.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Fires once: the helper has not answered the stop in time.
class StopTimeout : public MQPeriodicAction {
public:
    explicit StopTimeout(std::function<void()> fire) : mFire(std::move(fire)) {}
    void DoPeriodicAction() override { mFire(); }
    bool MustRunNow() const override { return true; }

    std::unique_ptr<MQPeriodicActionInvoker> invoker;

private:
    std::function<void()> mFire;
};

// Main thread only, except mainThread.
struct UsageState {
    std::atomic<std::thread::id> mainThread{};
    std::shared_ptr<XPCConnection> connection;
    // Connections whose stop is still unanswered; kept open until then, so
    // that what was sent on them still reaches the helper.
    std::vector<std::shared_ptr<XPCConnection>> stopping;
    bool enabledKnown = false;
    bool enabled = true;
    bool quitPending = false;
    // The stop sent for the quit has been answered (or has failed).
    bool quitStopDone = false;
    std::function<void()> terminationReply;
    int connectionsMade = 0;
};

UsageState& State()
{
    static UsageState state;
    return state;
}

bool OnMainThread()
{
    return State().mainThread.load() == std::this_thread::get_id();
}

void NoteMainThread() { State().mainThread = std::this_thread::get_id(); }

bool TrackingEnabled()
{
    UsageState& s = State();
    if (!s.enabledKnown) {
        s.enabled = IsUsageTrackingEnabled();
        s.enabledKnown = true;
    }
    return s.enabled;
}

// The quit goes on once its own stop and every earlier one still open have
// been answered (each has its own time limit), so that no helper is left
// with events unread.
void AnswerQuitWhenStopsAreDone()
{
    UsageState& s = State();
    if (!s.quitPending || !s.quitStopDone || !s.stopping.empty())
        return;
    s.quitPending = false;
    s.quitStopDone = false;
    std::function<void()> reply = std::move(s.terminationReply);
    s.terminationReply = nullptr;
    if (reply)
        reply();
}

XPCObject NamedMessage(const char* name)
{
    XPCObject message = XPCObject::XPCDictionary();
    XPCDictionary::SetStringValue(message, kUsageEventNameKey, name);
    return message;
}

} // namespace

bool IsUsageTrackingEnabled()
{
    bool enabled = true;
    MQPreference().GetBool(kUsageTrackingPreference, enabled);
    return enabled;
}

namespace {

void SendToHelper(const std::string& name)
{
    UsageState& s = State();
    if (!OnMainThread()) {
        // Before any start there is no main thread known and nothing to send to.
        if (s.mainThread.load() == std::thread::id())
            return;
        std::string copy = name;
        RunOnMainQueueAsync([copy] { SendToHelper(copy); });
        return;
    }
    if (!s.connection || !TrackingEnabled())
        return;
    XPCObject message = XPCObject::XPCDictionary();
    XPCDictionary::SetStringValue(message, kUsageEventNameKey, name);
    s.connection->SendMessage(message);
}

// What the framework's SendUsageEvent reaches once the helper has started.
class HelperUsageEventSender : public MQUsageEventSender {
public:
    void Send(const MQString& eventName) override
    {
        try {
            SendToHelper(eventName.str());
        } catch (...) {
            // Reporting never fails the action it reports.
        }
    }
};

} // namespace

void StartUsageHelper()
{
    NoteMainThread();
    if (!MQUsageEventSender::GetInstance())
        MQUsageEventSender::SetInstance(std::make_unique<HelperUsageEventSender>());
    if (!TrackingEnabled())
        return;
    UsageState& s = State();
    s.connection = std::shared_ptr<XPCConnection>(XPCConnection::CreateXPCConnection(kUsageHelperServiceName));
    ++s.connectionsMade;
    s.connection->SetTargetQueue(RunOnMainQueueAsync);
    // Errors are of no interest here: events sent meanwhile are lost.
    s.connection->SetEventHandler([](MQXPCRawObject) {});
    s.connection->SetFinalizer([] {});
    s.connection->Resume();
    s.connection->SendMessage(NamedMessage(kUsageStartEvent));
}

namespace {

// forQuit: this stop's answer lets a pending quit go on; the answer to an
// earlier stop (tracking switched off) does not.
void SendStop(bool forQuit)
{
    UsageState& s = State();
    if (!s.connection)
        return;
    std::shared_ptr<XPCConnection> sent = s.connection;
    s.stopping.push_back(sent);
    auto timeout = std::make_shared<std::unique_ptr<StopTimeout>>();
    auto done = std::make_shared<bool>(false);
    std::weak_ptr<XPCConnection> weakSent = sent;
    auto finish = [weakSent, timeout, done, forQuit] {
        if (*done)
            return;
        *done = true;
        UsageState& st = State();
        std::shared_ptr<XPCConnection> which = weakSent.lock();
        // Only the connection this stop went out on: after off and on
        // again the new one stays.
        if (which && st.connection == which)
            st.connection.reset();
        st.stopping.erase(std::remove(st.stopping.begin(), st.stopping.end(), which), st.stopping.end());
        // The timer may be the caller: let it go later.
        if (*timeout) {
            std::shared_ptr<StopTimeout> expired(timeout->release());
            RunOnMainQueueAsync([expired] {});
        }
        if (forQuit)
            st.quitStopDone = true;
        AnswerQuitWhenStopsAreDone();
    };
    *timeout = std::make_unique<StopTimeout>(finish);
    (*timeout)->invoker =
        MQPeriodicActionFactory::Get().CreateOnceAfter(timeout->get(), kUsageStopTimeoutMilliseconds);
    sent->SendMessage(NamedMessage(kUsageStopEvent), [finish](MQXPCRawObject) { finish(); });
}

} // namespace

void StopUsageHelper()
{
    NoteMainThread();
    SendStop(false);
}

void SetUsageTrackingEnabled(bool on)
{
    NoteMainThread();
    UsageState& s = State();
    const bool current = TrackingEnabled();
    if (!current && on) {
        MQPreference().SetBool(kUsageTrackingPreference, true);
        s.enabled = true;
        StartUsageHelper();
        SendToHelper(kUsageTrackingOn);
    } else if (current && !on) {
        SendToHelper(kUsageTrackingOff);
        StopUsageHelper();
        MQPreference().SetBool(kUsageTrackingPreference, false);
        s.enabled = false;
    }
}

bool StopUsageHelperForQuit(std::function<void()> replyToApplicationShouldTerminate)
{
    NoteMainThread();
    UsageState& s = State();
    if (!s.connection)
        return false;
    s.quitPending = true;
    s.quitStopDone = false;
    s.terminationReply = std::move(replyToApplicationShouldTerminate);
    // Through the main queue, behind the events that worker threads handed
    // over before the quit, so that they go out before the stop.
    RunOnMainQueueAsync([] {
        UsageState& st = State();
        if (st.connection) {
            SendStop(true);
        } else {
            // An earlier stop's answer took the connection meanwhile.
            st.quitStopDone = true;
            AnswerQuitWhenStopsAreDone();
        }
    });
    return true;
}

bool IsUsageHelperConnected() { return State().connection != nullptr; }

int UsageHelperConnectionCount() { return State().connectionsMade; }

void ResetUsageReportingForTesting()
{
    UsageState& s = State();
    s.connection.reset();
    s.stopping.clear();
    s.enabledKnown = false;
    s.quitPending = false;
    s.quitStopDone = false;
    s.terminationReply = nullptr;
    s.connectionsMade = 0;
}
