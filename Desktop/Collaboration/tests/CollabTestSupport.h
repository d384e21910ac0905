// Stand-ins for a controller's surroundings: a client that records what is
// sent and lets the test report statuses, a chat side and a delegate that
// record their calls, a factory whose sheets answer from the test, and a
// fixture that keeps the main event loop turning.
#pragma once

#include "Common/Collaboration/MQCollabChatController.h"
#include "Common/Collaboration/MQCollabController.h"
#include "Common/Framework/MQCollabFactory.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Framework/MQDocument.h"
#include "Desktop/Foundation/MCFoundationServices.h"
#include "Desktop/Framework/MCDialogFactory.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <optional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace collabtest {

using namespace std::chrono_literals;

// Turns the main event loop until done() or the limit.
inline bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5s)
{
    // done() is asked once more after the loop, so a condition met in the last slice still counts.
    // It is called many times and must bear that. Call this on the main thread, because
    // processEvents serves the events of the calling thread.
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limit.count())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

inline void Pump(std::chrono::milliseconds time = 50ms)
{
    // The condition is never met, so the whole time is spent turning the loop.
    PumpUntil([] { return false; }, time);
}

// What every client of one controller sent, in order, across session ends.
struct ClientLog {
    // Guards the other fields, since clients may be called from the status and timer threads as
    // well as from the test. Code that reads a field directly must take it too; Kinds() and Sent()
    // do so and return copies.
    std::mutex lock;
    std::vector<MQCollabPacket> sent;
    int connects = 0;
    int disconnects = 0;
    std::vector<std::string> listens;
    // The handler of the latest Connect(); ControllerFixture::Report() calls it to play the
    // network's part.
    MQCollabClientBase::StatusHandler handler;

    std::vector<std::string> Kinds()
    {
        std::lock_guard guard(lock);
        std::vector<std::string> kinds;
        for (const MQCollabPacket& packet : sent)
            kinds.push_back(packet.GetName());
        return kinds;
    }
    std::vector<MQCollabPacket> Sent()
    {
        std::lock_guard guard(lock);
        return sent;
    }
};

// A client without a network. Its log is shared, so the record goes on when the controller
// replaces one client by another, while room and session IDs belong to the single client.
class RecordingClient : public MQCollabClientBase {
public:
    RecordingClient(MQCollabPacketHandler* handler, std::shared_ptr<ClientLog> log, boost::asio::io_context& timers)
        : MQCollabClientBase(handler), mLog(std::move(log)), mTimers(timers)
    {
    }

    void SendPacket(const MQCollabPacket& packet) override
    {
        std::lock_guard guard(mLog->lock);
        mLog->sent.push_back(packet);
        // A copy starts without receivers; the log keeps them.
        mLog->sent.back().SetReceivers(packet.GetReceivers());
    }
    // Accepts at once but reports no status; the test has to do that through
    // ControllerFixture::Report().
    bool Connect(const MQNetworkIPAddress&, StatusHandler handler) override
    {
        std::lock_guard guard(mLog->lock);
        ++mLog->connects;
        mLog->handler = std::move(handler);
        return true;
    }
    // True even before Connect() and after Disconnect().
    bool IsConnected() const override { return true; }
    void Disconnect() override
    {
        std::lock_guard guard(mLog->lock);
        ++mLog->disconnects;
    }
    void SetRoomID(const std::string& roomID) override { mRoomID = roomID; }
    std::string GetRoomID() const override { return mRoomID; }
    std::uint64_t GetSessionID() const override { return sessionID; }
    void ListenForHostBroadcast() override { Listen("host"); }
    void ListenForControlBroadcast() override { Listen("control"); }
    bool IsHostExpired() const override { return hostExpired; }
    bool IsControlExpired() const override { return controlExpired; }
    // The timer belongs to the fixture's io_context, so its handlers run on the fixture's timer
    // thread, not on the main one.
    std::unique_ptr<boost::asio::steady_timer> CreateTimer() override
    {
        return std::make_unique<boost::asio::steady_timer>(mTimers);
    }

    // Plain fields without a lock: set them while no other thread is using the client.
    std::uint64_t sessionID = 7;
    bool hostExpired = false;
    bool controlExpired = false;

private:
    void Listen(const char* which)
    {
        std::lock_guard guard(mLog->lock);
        mLog->listens.push_back(which);
    }

    std::shared_ptr<ClientLog> mLog;
    boost::asio::io_context& mTimers;
    std::string mRoomID;
};

// Creating, opening and showing are recorded and go no further, so no window appears by itself.
// AnnounceLeaving and ControlGranted are recorded and then run the base class's work as well.
class RecordingChat : public MQCollabChatController {
public:
    using MQCollabChatController::MQCollabChatController;
    void CreateDialog() override { calls.push_back("CreateDialog"); }
    void OpenSession(bool guest, const std::string& roomID) override
    {
        // Gives, for instance, "OpenSession guest ROOM7".
        calls.push_back(std::string("OpenSession ") + (guest ? "guest " : "host ") + roomID);
    }
    void ShowWindow() override { calls.push_back("ShowWindow"); }
    void AnnounceLeaving() override
    {
        calls.push_back("AnnounceLeaving");
        MQCollabChatController::AnnounceLeaving();
    }
    void ControlGranted() override
    {
        calls.push_back("ControlGranted");
        MQCollabChatController::ControlGranted();
    }
    std::vector<std::string> calls;
};

// Writes into a vector it does not own, which must outlive it; ControllerFixture::calls is meant
// for this.
class RecordingDelegate : public MQCollabControllerDelegate {
public:
    explicit RecordingDelegate(std::vector<std::string>& log) : mLog(log) {}
    void SessionStarting(MQCollabController&, MQTextDisplay*, const std::shared_ptr<MQDocument>&, int mode) override
    {
        Log("SessionStarting " + std::to_string(mode));
    }
    void WillEndSession(MQCollabController&, bool notify, bool errorEnd) override
    {
        // The two digits are notify and errorEnd: ending with false and true logs "WillEndSession
        // 01".
        Log(std::string("WillEndSession ") + (notify ? "1" : "0") + (errorEnd ? "1" : "0"));
    }
    void Reconnecting(MQCollabController&) override { Log("Reconnecting"); }
    void SessionConnected(MQCollabController&, bool connected) override
    {
        Log(std::string("SessionConnected ") + (connected ? "1" : "0"));
    }
    void ConnectionLost(MQCollabController&) override { Log("ConnectionLost"); }
    void ConnectionTimedOut(MQCollabController&) override { Log("ConnectionTimedOut"); }
    void TimeOutContinued(MQCollabController&) override { Log("TimeOutContinued"); }

private:
    void Log(const std::string& line)
    {
        // Covers the writers only. A test should read the vector when no status thread is running,
        // as after Report() has returned.
        std::lock_guard guard(mLock);
        mLog.push_back(line);
    }
    std::mutex mLock;
    std::vector<std::string>& mLog;
};

// A document to share; nothing to read or write.
class PlainDocument : public MQDocument {
public:
    void Read(MQIStream&) override {}
    void Write(MQOStream&) override {}
    std::int32_t CountPages() override { return 1; }
};

// Sheets that answer from the test.
class AnsweringFactory : public MQCollabFactory {
public:
    void AskSession(MQCollabSessionRequest& request) override
    {
        ++sessionAsks;
        // The address function may edit the request's address in place; when unset, the address
        // stays as it came.
        if (address)
            address(request.address);
        request.action = action;
        request.roomID = roomID;
        // An empty userName leaves the name already in the request, whereas the two sheets below
        // overwrite it even with an empty one.
        if (!userName.empty())
            request.userName = userName;
    }
    bool AskStartHost(MQNetworkIPAddress&, std::string& name) override
    {
        ++hostAsks;
        name = userName;
        return accept;
    }
    using MQCollabFactory::AskStartClient;
    // The using declaration before it keeps any other base overloads of this name callable, which
    // the override would otherwise hide.
    bool AskStartClient(MQNetworkIPAddress&, std::string& name, std::string& room) override
    {
        ++clientAsks;
        name = userName;
        room = roomID;
        return accept;
    }
    std::string GetAppVersion() override { return "10.0.0"; }

    std::function<void(MQNetworkIPAddress&)> address;
    // With these defaults the session sheet chooses nothing and the other two are declined, so a
    // test must opt in to a session.
    int action = MQCollabSessionRequest::kNothing;
    std::string roomID;
    std::string userName;
    bool accept = false;
    int sessionAsks = 0;
    int hostAsks = 0;
    int clientAsks = 0;
};

// A controller over recording clients, with a recording chat side and the
// program's dialogs.
class ControllerFixture : public ::testing::Test {
protected:
    ControllerFixture()
    {
        // The foundation services are installed once per process. The dialog and collaboration
        // factories are installed for every test, because the destructor deletes them.
        static bool installed = false;
        if (!installed) {
            MCInstallFoundationServices();
            installed = true;
        }
        MCDialogFactory::Install();
        auto made = std::make_unique<AnsweringFactory>();
        // Taken before the move: MQCollabFactory owns the object from then on, and this pointer is
        // good until DeleteInstance().
        factory = made.get();
        MQCollabFactory::SetInstance(std::move(made));
        // The work guard already exists here, being a member with an initializer; without it run()
        // would return at once for lack of work.
        timerThread = std::thread([this] { timers.run(); });
        gCollabHost = false;
    }
    ~ControllerFixture() override
    {
        if (controller) {
            // The controller goes first, while timers, factories and event loop still work. The
            // short pump lets calls queued for the main loop run before the object is released.
            controller->EndSession(false, true);
            Pump(20ms);
            controller.reset();
        }
        // Releasing the guard lets run() return once its remaining handlers are done; joining
        // before that would wait forever.
        work.reset();
        timerThread.join();
        gCollabHost = false;
        MQCollabFactory::DeleteInstance();
        MQDialogFactory::DeleteInstance();
    }

    MQCollabController& Make(MQCollabTimings timings = {})
    {
        // Runs each time the controller asks for a client, so the fixture's sessionID counts as it
        // is at that moment. Set it before the session starts.
        controller = std::make_shared<MQCollabController>(timings, [this](MQCollabPacketHandler* handler) {
            auto client = std::make_shared<RecordingClient>(handler, log, timers);
            client->sessionID = sessionID;
            clients.push_back(client);
            return client;
        });
        controller->SetChatMaker([this](MQCollabController& owner, const std::string& name) {
            auto chat = std::make_shared<RecordingChat>(owner, name);
            chats.push_back(chat);
            return chat;
        });
        return *controller;
    }
    // Needs at least one client made; gives the newest.
    RecordingClient& Client() { return *clients.back(); }
    // Reports a status from a thread of its own, as the connection does,
    // turning the event loop meanwhile; answers the status as left.
    int Report(int code)
    {
        MQCollabClientBase::StatusHandler handler;
        {
            // The handler is copied and the lock released before the call, because the controller
            // may send or connect in answer, and those take the same non-recursive mutex.
            std::lock_guard guard(log->lock);
            handler = log->handler;
        }
        EXPECT_TRUE(handler) << "the controller never connected";
        auto status = mq::io_service::MQPubSubStatus(code);
        std::atomic<bool> done{false};
        std::thread reporter([&] {
            if (handler)
                handler(status);
            done = true;
        });
        // The handler may need the main thread, so the loop is turned instead of joining right
        // away. After 30 s the join waits without turning it.
        PumpUntil([&] { return done.load(); }, 30s);
        reporter.join();
        // Read after the join, so whatever the handler did to the status is complete.
        return int(status);
    }
    // Runs the handler on a thread of its own, as a status thread does.
    int Handle(int code, MQCollabController::ReconnectPromise* promise)
    {
        auto status = mq::io_service::MQPubSubStatus(code);
        std::atomic<bool> done{false};
        // Calls the controller directly with the test's own promise, bypassing the handler stored
        // in the log. Make() must have been called.
        std::thread caller([&] {
            controller->ConnectionHandler(status, promise);
            done = true;
        });
        PumpUntil([&] { return done.load(); }, 30s);
        caller.join();
        return int(status);
    }

    // The delegate's calls; outlives the controller, which the fixture ends.
    std::vector<std::string> calls;
    std::shared_ptr<ClientLog> log = std::make_shared<ClientLog>();
    std::vector<std::shared_ptr<RecordingClient>> clients;
    std::vector<std::shared_ptr<RecordingChat>> chats;
    std::uint64_t sessionID = 7;
    AnsweringFactory* factory = nullptr;
    boost::asio::io_context timers;
    // Optional so that the destructor can drop it early; it must be declared after timers, which
    // its initializer uses.
    std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> work{
        boost::asio::make_work_guard(timers)};
    std::thread timerThread;
    std::shared_ptr<MQCollabController> controller;
};

} // namespace collabtest
