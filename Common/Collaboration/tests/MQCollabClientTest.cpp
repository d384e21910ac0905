// Two clients in one process against the test router on 127.0.0.1.
#include "Common/Collaboration/MQCollabClient.h"

#include "Common/Foundation/MQManualClock.h"
#include "tests/support/MQTestWampRouter.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace {

using mq::io_service::MQPubSubStatus;
using mqtest::MQTestWampRouter;
using namespace std::chrono_literals;

// Upper limit for a status to show up, not a delay.
constexpr auto kWait = 10s;

// Stands in for the session controller: keeps every packet it is handed.
class RecordingHandler : public MQCollabPacketHandler {
public:
    void ReceivedPacket(const MQCollabPacket& packet) override
    {
        std::lock_guard lock(mLock);
        // Packets the client makes itself, such as "roomName" and the "bcast" probes, arrive here.
        // They are kept apart from those that came through the router, so a test can tell the two
        // paths apart.
        mLocal.push_back(packet);
    }
    bool HandleIncomingPacket(const MQCollabPacket& packet) override
    {
        std::lock_guard lock(mLock);
        mIncoming.push_back(packet);
        // The answer tells the client whether this packet counts as activity for its idle check.
        return mCountsAsActivity;
    }
    std::vector<MQCollabPacket> Incoming() const
    {
        std::lock_guard lock(mLock);
        // Returns a copy made under the lock, so a test can walk the list while further packets
        // arrive.
        return mIncoming;
    }
    std::vector<MQCollabPacket> Local() const
    {
        std::lock_guard lock(mLock);
        return mLocal;
    }
    std::vector<MQCollabPacket> IncomingNamed(const std::string& name) const
    {
        std::vector<MQCollabPacket> named;
        // Takes its copy through Incoming, which locks by itself. Holding mLock here as well would
        // deadlock, since std::mutex is not recursive.
        for (const MQCollabPacket& packet : Incoming())
            if (packet.GetName() == name)
                named.push_back(packet);
        return named;
    }
    bool mCountsAsActivity = true;

private:
    mutable std::mutex mLock;
    std::vector<MQCollabPacket> mIncoming;
    std::vector<MQCollabPacket> mLocal;
};

// The status handler: records each value and answers with a rewrite.
class StatusLog {
public:
    MQCollabClientBase::StatusHandler Handler()
    {
        // The lambda captures this, so the log has to outlive each client that was given the
        // handler.
        return [this](MQPubSubStatus& status) {
            std::lock_guard lock(mLock);
            // Recorded before the rewrite, so the log holds what the client reported and not the
            // answer: with Rewrite(11, 5) the value counted is 11.
            mSeen.push_back(int(status));
            // The status comes in by reference, and changing it is how the handler answers a
            // question. A value without an entry goes back unchanged, which leaves the client to
            // its default course.
            const auto rewrite = mRewrite.find(int(status));
            if (rewrite != mRewrite.end())
                status = MQPubSubStatus(rewrite->second);
        };
    }
    void Rewrite(int from, int to)
    {
        std::lock_guard lock(mLock);
        mRewrite[from] = to;
    }
    std::vector<int> Seen() const
    {
        std::lock_guard lock(mLock);
        return mSeen;
    }
    int Count(int status) const
    {
        const auto seen = Seen();
        return int(std::count(seen.begin(), seen.end(), status));
    }
    bool WaitFor(int status, std::chrono::milliseconds limit = kWait) const
    {
        // Looks at the whole history, so a status seen before the call satisfies it at once. To
        // wait for a repeat, compare Count with a number or use a fresh log.
        return MQTestWampRouter::WaitUntil([&] { return Count(status) > 0; }, limit);
    }

private:
    mutable std::mutex mLock;
    std::vector<int> mSeen;
    std::map<int, int> mRewrite;
};

class CollabClientTest : public ::testing::Test {
protected:
    MQNetworkIPAddress Address(const std::string& host = "127.0.0.1") const
    {
        return Address(MQTestWampRouter::Authority().certificatePem, host);
    }
    MQNetworkIPAddress Address(const std::string& pem, const std::string& host) const
    {
        // The record takes pem's pointer and length, not a copy of the text, so pem has to stay
        // alive at least until the address is built.
        auto record = std::make_unique<MQCollabCertificate>(MQCollabCertificate{pem.data(), std::uint32_t(pem.size())});
        // The port is read from the current router, so a test that replaces the router has to
        // build its address afterwards.
        return MQNetworkIPAddress(record, host, router->Port());
    }

    // A host that has its room, and a guest in it.
    void JoinBoth(MQCollabTimings timings = {})
    {
        host = std::make_unique<MQCollabClient>(&hostHandler, timings);
        ASSERT_TRUE(host->Connect(Address(), hostStatus.Handler()));
        // The host connects without a room id and gets one while joining, so GetRoomID is read
        // only after status 3 has come.
        ASSERT_TRUE(hostStatus.WaitFor(3));
        roomID = host->GetRoomID();
        guest = std::make_unique<MQCollabClient>(&guestHandler, timings);
        // Set before Connect, so that the guest enters the host's room instead of asking the
        // router for a new one.
        guest->SetRoomID(roomID);
        ASSERT_TRUE(guest->Connect(Address(), guestStatus.Handler()));
        ASSERT_TRUE(guestStatus.WaitFor(3));
    }

    // Members are destroyed in reverse order: the clients go first, then the logs and handlers
    // they point to, and the router last. Keep the clients declared below what they use.
    std::unique_ptr<MQTestWampRouter> router = std::make_unique<MQTestWampRouter>();
    RecordingHandler hostHandler;
    RecordingHandler guestHandler;
    StatusLog hostStatus;
    StatusLog guestStatus;
    std::unique_ptr<MQCollabClient> host;
    std::unique_ptr<MQCollabClient> guest;
    std::string roomID;
};

int CallsOf(const MQTestWampRouter& router, const std::string& procedure)
{
    int count = 0;
    // The router notes a call as the procedure, "@" and the caller's session id. Including the "@"
    // in the prefix keeps a procedure from matching a longer one that begins with the same name.
    for (const std::string& call : router.Calls())
        count += call.rfind(procedure + "@", 0) == 0;
    return count;
}

TEST_F(CollabClientTest, TheHostGetsTheRoomAndTheGuestTakesIt)
{
    JoinBoth();
    // 26 characters of base 32 from 128 random bits.
    ASSERT_EQ(roomID.size(), 26u);
    EXPECT_EQ(roomID.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ234567"), std::string::npos);
    EXPECT_EQ(router->RoomIDs(), std::vector<std::string>{roomID});
    // One call for two clients: a guest that already has a room id does not ask for one.
    EXPECT_EQ(CallsOf(*router, mq::io_service::kRoomIDProcedure), 1);
    EXPECT_EQ(router->Calls().front(),
              std::string(mq::io_service::kRoomIDProcedure) + "@" + std::to_string(host->GetSessionID()));
    const auto subscriptions = router->Subscriptions();
    // One subscription for each client, to the room's topic and to the program-wide one alike.
    EXPECT_EQ(std::count(subscriptions.begin(), subscriptions.end(), "com.marrowquill.collab.private." + roomID), 2);
    EXPECT_EQ(std::count(subscriptions.begin(), subscriptions.end(), "com.marrowquill.collab.broadcast"), 2);
    EXPECT_EQ(guest->GetRoomID(), roomID);
    EXPECT_NE(host->GetSessionID(), guest->GetSessionID());

    // The room id reaches the handler as a local packet, never sent.
    const auto local = hostHandler.Local();
    ASSERT_FALSE(local.empty());
    EXPECT_EQ(local.back().GetName(), "roomName");
    EXPECT_EQ(local.back().GetPayload(), roomID);
    EXPECT_TRUE(router->Publications().empty());
}

TEST_F(CollabClientTest, ATestRoomIDIsItsOwnTopic)
{
    const std::string room = "com.marrowquill.collab.test.unit.roomA";
    MQCollabClient client(&hostHandler);
    client.SetRoomID(room);
    ASSERT_TRUE(client.Connect(Address(), hostStatus.Handler()));
    ASSERT_TRUE(hostStatus.WaitFor(3));
    const auto subscriptions = router->Subscriptions();
    // An ordinary id is appended to the private topic prefix. This one is subscribed to exactly as
    // it stands, and because it was set beforehand no room id is requested either.
    EXPECT_NE(std::find(subscriptions.begin(), subscriptions.end(), room), subscriptions.end());
    EXPECT_EQ(CallsOf(*router, mq::io_service::kRoomIDProcedure), 0);
}

TEST_F(CollabClientTest, DestinationsReachTheirReceivers)
{
    JoinBoth();
    const std::uint64_t hostID = host->GetSessionID();
    const std::uint64_t guestID = guest->GetSessionID();
    struct Case {
        std::uint8_t destination;
        std::vector<std::uint64_t> receivers;
        bool host;
        bool guest;
        // Empty means the publication carried no exclude_me option at all, which leaves the router
        // to its default of skipping the publisher.
        std::optional<bool> excludeMe;
    };
    // Destinations 1 and 4 reach everyone with the sender, 2 and 5 everyone but the sender, 3 and
    // 6 the listed receivers. The host is listed once under 3 and still gets nothing, because
    // exclude_me is left unset.
    const std::vector<Case> cases = {
        {1, {}, true, true, false},         {2, {}, false, true, true},
        {3, {guestID}, false, true, {}},
        // The sender is left out unless it asks otherwise (exclude_me).
        {3, {hostID, guestID}, false, true, {}},
        {4, {}, true, true, false},         {5, {}, false, true, true},
        {6, {guestID}, false, true, {}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        MQCollabPacket packet("chat", "line " + std::to_string(i), c.destination);
        for (std::uint64_t receiver : c.receivers)
            packet.AddReceiver(receiver);
        host->SendPacket(packet);
        // A marker to everyone shows the case has been delivered.
        host->SendPacket(MQCollabPacket("status", "end " + std::to_string(i), 1));
        // Events from one publisher on one topic arrive in order. Once marker i is in, the chat
        // line before it has either been delivered or never will be, so its absence can be checked
        // without a further wait.
        ASSERT_TRUE(MQTestWampRouter::WaitUntil([&] {
            return hostHandler.IncomingNamed("status").size() == i + 1 &&
                   guestHandler.IncomingNamed("status").size() == i + 1;
        })) << i;
        const auto reached = [&](const RecordingHandler& handler) {
            for (const MQCollabPacket& received : handler.IncomingNamed("chat"))
                if (received.GetPayload() == packet.GetPayload()) {
                    EXPECT_EQ(received.GetPublisher(), hostID);
                    EXPECT_EQ(received.GetDestination(), c.destination);
                    return true;
                }
            return false;
        };
        EXPECT_EQ(reached(hostHandler), c.host) << i;
        EXPECT_EQ(reached(guestHandler), c.guest) << i;
    }
    // Every publication discloses its publisher; receivers go as eligible.
    const auto publications = router->Publications();
    ASSERT_EQ(publications.size(), 2 * cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Each case publishes its chat line and then its marker, so the line of case i is at 2 *
        // i: case 3 is at 6 and its marker at 7.
        const auto& publication = publications[2 * i];
        EXPECT_EQ(publication.topic, "com.marrowquill.collab.private." + roomID);
        EXPECT_EQ(publication.discloseMe, true) << i;
        EXPECT_EQ(publication.excludeMe, cases[i].excludeMe) << i;
        // True for 3 and 6, the two destinations that go to listed receivers. The others must
        // carry no eligible list.
        if (cases[i].destination % 3 == 0)
            EXPECT_EQ(publication.eligible, cases[i].receivers) << i;
        else
            EXPECT_FALSE(publication.eligible) << i;
    }
}

TEST_F(CollabClientTest, BadDestinationsAndOversizedPacketsAreRefused)
{
    // Never connected, so SendPacket returns before it looks at the destination: 0 and 7 pass here
    // but throw once there is a session.
    MQCollabClient idle(&hostHandler);
    // Without a session nothing happens, whatever the destination.
    for (int destination : {0, 1, 7})
        EXPECT_NO_THROW(idle.SendPacket(MQCollabPacket("chat", std::uint8_t(destination))));

    JoinBoth();
    for (int destination : {0, 7, 255}) {
        try {
            host->SendPacket(MQCollabPacket("chat", std::uint8_t(destination)));
            // Reached only when SendPacket did not throw.
            ADD_FAILURE() << destination;
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Unhandled destination.");
        }
    }
    // The payload alone is as long as the limit, so the packet with its name is over it. The
    // exception comes to the caller directly and not as a status.
    EXPECT_THROW(host->SendPacket(MQCollabPacket("file", std::string(mq::io_service::kMaxPacketBytes, 'x'), 2)),
                 std::length_error);
    // The session goes on sending.
    host->SendPacket(MQCollabPacket("chat", "still here", 2));
    EXPECT_TRUE(MQTestWampRouter::WaitUntil([&] { return guestHandler.IncomingNamed("chat").size() == 1; }));
    // 10 is the status of a failed publication; a refused packet never gets that far and must not
    // raise it.
    EXPECT_EQ(hostStatus.Count(10), 0);
}

TEST_F(CollabClientTest, EventsWithoutAPublisherOrBytesAreHandledSafely)
{
    JoinBoth();
    const std::string topic = "com.marrowquill.collab.private." + roomID;
    // An event may come without a publisher, here std::nullopt. The packet is still handed on,
    // with 0 as its publisher.
    router->InjectEvent(topic, MQNetworkPacket::Write(MQCollabPacket("bcastMsg", "Server going down", 1)),
                        std::nullopt);
    ASSERT_TRUE(MQTestWampRouter::WaitUntil([&] { return guestHandler.IncomingNamed("bcastMsg").size() == 1; }));
    EXPECT_EQ(guestHandler.IncomingNamed("bcastMsg").front().GetPublisher(), 0u);
    EXPECT_EQ(guestHandler.IncomingNamed("bcastMsg").front().GetPayload(), "Server going down");

    // A first argument that is not bytes is dropped before the handler.
    const std::size_t before = guestHandler.Incoming().size();
    router->InjectEvent(topic, std::string("not bytes"), 5);
    // Sent after the bad event on the same topic, so its arrival shows that the bad one has been
    // dealt with. The count may then have grown by one only.
    router->InjectEvent(topic, MQNetworkPacket::Write(MQCollabPacket("chat", "after", 1)), 5);
    ASSERT_TRUE(MQTestWampRouter::WaitUntil([&] { return guestHandler.IncomingNamed("chat").size() == 1; }));
    EXPECT_EQ(guestHandler.Incoming().size(), before + 1);
    EXPECT_EQ(guestHandler.IncomingNamed("chat").front().GetPublisher(), 5u);
}

TEST_F(CollabClientTest, TheProgramWideTopicCarriesOnlyTheServicesMessages)
{
    JoinBoth();
    // A session packet on the program-wide topic would reach every room.
    router->InjectEvent(mq::io_service::kBroadcastTopic,
                        MQNetworkPacket::Write(MQCollabPacket("ctlChg", std::string(8, '\0'), 1)), 5);
    // Follows the "ctlChg" on the same topic. When this one is in, the control packet has been
    // dropped and is not merely late.
    router->InjectEvent(mq::io_service::kBroadcastTopic,
                        MQNetworkPacket::Write(MQCollabPacket("bcastMsg", "Maintenance at noon", 1)), 5);
    ASSERT_TRUE(MQTestWampRouter::WaitUntil([&] { return guestHandler.IncomingNamed("bcastMsg").size() == 1; }));
    EXPECT_TRUE(guestHandler.IncomingNamed("ctlChg").empty());
}

TEST_F(CollabClientTest, LeavingSaysGoodbyeAndEndsWithTwo)
{
    JoinBoth();
    guest->Disconnect();
    EXPECT_TRUE(guestStatus.WaitFor(2));
    EXPECT_EQ(router->GoodbyeReasons(), std::vector<std::string>{"wamp.error.close_realm"});
    // Sending after leaving queues nothing and throws nothing; leaving again
    // is at once.
    EXPECT_NO_THROW(guest->SendPacket(MQCollabPacket("chat", "late", 1)));
    // IsConnected stays true after a leave. The end of a session shows as status 2, not here.
    EXPECT_TRUE(guest->IsConnected());
    const auto start = std::chrono::steady_clock::now();
    guest->Disconnect();
    // The limit is well under the seconds that a leave waits for an unanswered goodbye, so a
    // second wait would show.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

TEST_F(CollabClientTest, LeavingWithoutTheRoutersGoodbyeTakesAtMostTheLeaveTime)
{
    JoinBoth();
    router->AnswerGoodbye(false);
    const auto start = std::chrono::steady_clock::now();
    guest->Disconnect();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LE(took, 6s);
    // The lower limit shows that Disconnect does wait for the router's answer. The upper one shows
    // that it gives up by itself, and status 2 is reported even so.
    EXPECT_GE(took, 4s);
    EXPECT_TRUE(guestStatus.WaitFor(2));
}

TEST_F(CollabClientTest, FailuresReachTheHandler)
{
    struct Case {
        const char* name;
        std::function<void(MQTestWampRouter&)> hook;
        int status;
    };
    const std::vector<Case> cases = {
        {"WELCOME without an id", [](MQTestWampRouter& r) { r.WelcomeWithZeroID(true); }, 7},
        {"no room id", [](MQTestWampRouter& r) { r.FailRoomID(true); }, 8},
    };
    for (const Case& c : cases) {
        // A fresh router for each case, since the hooks change its settings for good. The hook has
        // to run before Connect.
        router = std::make_unique<MQTestWampRouter>();
        c.hook(*router);
        StatusLog log;
        MQCollabClient client(&hostHandler);
        // Connect returns true although the session is going to fail: failures after the start
        // reach the caller through the status handler only.
        ASSERT_TRUE(client.Connect(Address(), log.Handler()));
        EXPECT_TRUE(log.WaitFor(c.status)) << c.name;
        EXPECT_EQ(log.Count(3), 0) << c.name;
        // Leaving a failed session is at once.
        const auto start = std::chrono::steady_clock::now();
        client.Disconnect();
        EXPECT_LT(std::chrono::steady_clock::now() - start, 1s) << c.name;
    }
}

TEST_F(CollabClientTest, AWrongAuthorityOrHostNameFailsTheConnection)
{
    // The client is told to trust this authority while the router serves its own certificate, so
    // the chain cannot be verified.
    const std::string strangerPem = mqtest::TestCertificate::MakeAuthority().certificatePem;
    struct Case {
        const char* name;
        std::string pem;
        std::string host;
        // Empty leaves the router its usual certificate, which is enough for the first case, where
        // the trusted authority is the wrong one. The others trust the right authority and change
        // what is served.
        std::optional<mqtest::TestCertificate> served;
    };
    const std::vector<Case> cases = {
        {"another authority", strangerPem, "127.0.0.1", std::nullopt},
        {"a leaf for another name", MQTestWampRouter::Authority().certificatePem, "localhost",
         MQTestWampRouter::Authority().Issue({"other.invalid"}, {"10.9.8.7"})},
        {"a leaf for another address", MQTestWampRouter::Authority().certificatePem, "127.0.0.1",
         MQTestWampRouter::Authority().Issue({"localhost"}, {"10.9.8.7"})},
        {"a self-signed leaf", MQTestWampRouter::Authority().certificatePem, "127.0.0.1",
         mqtest::TestCertificate::Make("IP:127.0.0.1")},
    };
    for (const Case& c : cases) {
        MQTestWampRouter::Options options;
        options.certificate = c.served;
        router = std::make_unique<MQTestWampRouter>(options);
        StatusLog log;
        // With the debug lines on, the chain is shown and still refused.
        testing::internal::CaptureStderr();
        {
            // The inner scope destroys the client before the captured output is read, so its debug
            // lines are complete by then.
            MQCollabClient client(&hostHandler);
            client.SetDebug(true);
            ASSERT_TRUE(client.Connect(Address(c.pem, c.host), log.Handler()));
            EXPECT_TRUE(log.WaitFor(6)) << c.name;
            // Leaving a session that never connected is at once.
            const auto start = std::chrono::steady_clock::now();
            client.Disconnect();
            EXPECT_LT(std::chrono::steady_clock::now() - start, 1s) << c.name;
        }
        const std::string output = testing::internal::GetCapturedStderr();
        EXPECT_NE(output.find("\nVerified? 0"), std::string::npos) << c.name;
        EXPECT_EQ(log.Count(3), 0) << c.name;
        // The refusal comes at the TLS handshake, so the router must not have opened a session.
        EXPECT_TRUE(router->SessionIDs().empty()) << c.name;
    }
    // The same router trusted by its authority, by name and by address; a
    // name goes to the server (SNI), an address does not.
    for (const std::string host : {"localhost", "127.0.0.1"}) {
        router = std::make_unique<MQTestWampRouter>();
        StatusLog log;
        MQCollabClient client(&hostHandler);
        ASSERT_TRUE(client.Connect(Address(host), log.Handler()));
        EXPECT_TRUE(log.WaitFor(3)) << host;
        client.Disconnect();
        EXPECT_EQ(router->ServerNames(), std::vector<std::string>{host == "localhost" ? host : ""});
    }
}

// Pings every 50 ms; an answer has a quarter second by default, so that a
// loaded machine does not miss the ones that come.
MQCollabTimings FastPings(std::chrono::milliseconds answer = 250ms)
{
    MQCollabTimings timings;
    timings.pingInterval = 50ms;
    timings.pingAnswer = answer;
    return timings;
}

TEST_F(CollabClientTest, ThreeMissedPingsAskWhetherToGiveUp)
{
    using Answer = MQTestWampRouter::PingAnswer;
    // Two refusals with a silence between them, then success for each later ping. A false answer
    // and a missing one both count as a miss, which makes three in a row.
    router->SetPingAnswers({Answer::kFalse, Answer::kNever, Answer::kFalse}, Answer::kTrue);
    // Changing 11 to 5 answers the question with "go on"; left alone, 11 ends the session. It is
    // set before Connect so that it is in place for the first question.
    hostStatus.Rewrite(11, 5);
    host = std::make_unique<MQCollabClient>(&hostHandler, FastPings());
    ASSERT_TRUE(host->Connect(Address(), hostStatus.Handler()));
    ASSERT_TRUE(hostStatus.WaitFor(11));
    // Kept on: later pings succeed and the session still carries packets.
    EXPECT_TRUE(MQTestWampRouter::WaitUntil([&] { return CallsOf(*router, mq::io_service::kPingProcedure) >= 6; }));
    EXPECT_GE(hostStatus.Count(11), 1);
    // Destination 1 includes the sender, so the host can check the round trip without a guest.
    host->SendPacket(MQCollabPacket("chat", "after", 1));
    EXPECT_TRUE(MQTestWampRouter::WaitUntil([&] { return hostHandler.IncomingNamed("chat").size() == 1; }));
}

TEST_F(CollabClientTest, TwoMissesAndASuccessStartTheCountAgain)
{
    using Answer = MQTestWampRouter::PingAnswer;
    // Misses come in runs of two: false and false, false and late, false and false, each ended by
    // a success. Six misses in all would raise 11 if a success did not set the count back to zero.
    router->SetPingAnswers({Answer::kFalse, Answer::kFalse, Answer::kTrue, Answer::kFalse, Answer::kLate,
                            Answer::kTrue, Answer::kFalse, Answer::kFalse},
                           Answer::kTrue);
    // Longer than the one second allowed for an answer below, so kLate is a miss even though an
    // answer does come.
    router->SetLateDelay(1500ms);
    host = std::make_unique<MQCollabClient>(&hostHandler, FastPings(1s));
    ASSERT_TRUE(host->Connect(Address(), hostStatus.Handler()));
    // Ten calls go past the eight listed answers, so the last pair of misses has been judged as
    // well.
    EXPECT_TRUE(MQTestWampRouter::WaitUntil([&] { return CallsOf(*router, mq::io_service::kPingProcedure) >= 10; }));
    EXPECT_EQ(hostStatus.Count(11), 0);
}

TEST_F(CollabClientTest, MissedPingsLeftAloneStopTheSession)
{
    // The list is empty, so each ping gets the default answer, false. No rewrite is set for 11, so
    // the client stops.
    router->SetPingAnswers({}, MQTestWampRouter::PingAnswer::kFalse);
    host = std::make_unique<MQCollabClient>(&hostHandler, FastPings());
    ASSERT_TRUE(host->Connect(Address(), hostStatus.Handler()));
    ASSERT_TRUE(hostStatus.WaitFor(11));
    // Leaving after the give-up is at once.
    const auto start = std::chrono::steady_clock::now();
    host->Disconnect();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    // Stopped: the router hears no more pings.
    std::this_thread::sleep_for(300ms);
    const int calls = CallsOf(*router, mq::io_service::kPingProcedure);
    // Six ping intervals of 50 ms. A session still running would add calls in this time.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(CallsOf(*router, mq::io_service::kPingProcedure), calls);
    // The question comes at the third miss exactly, and no fourth ping follows it.
    EXPECT_EQ(calls, 3);
}

TEST_F(CollabClientTest, AKilledConnectionShowsAsMissedPings)
{
    host = std::make_unique<MQCollabClient>(&hostHandler, FastPings());
    ASSERT_TRUE(host->Connect(Address(), hostStatus.Handler()));
    ASSERT_TRUE(hostStatus.WaitFor(3));
    router->KillConnections();
    // The client has no guest and sends nothing here, so the cut comes to light through its
    // unanswered pings.
    EXPECT_TRUE(hostStatus.WaitFor(11));
}

TEST_F(CollabClientTest, AFailedPublicationIsReportedAndLeavingIsAtOnce)
{
    JoinBoth();
    router->KillConnections();
    // The cut shows on the next writes: the send loop reports 10 and stops.
    for (int i = 0; i < 50 && hostStatus.Count(10) == 0; ++i) {
        // Throws nothing on a dead connection; the failure comes later as status 10. One packet
        // may not be enough, since a write can still succeed locally after the cut, hence up to 50
        // tries over about a second.
        host->SendPacket(MQCollabPacket("chat", "into the void", 2));
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(hostStatus.WaitFor(10));
    const auto start = std::chrono::steady_clock::now();
    host->Disconnect();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

TEST_F(CollabClientTest, AnIdleSessionAsksAndGoesOnOnlyWhenKept)
{
    MQCollabTimings timings;
    timings.idleInterval = 200ms;
    // Changing 12 to 4 keeps the session when the idle question comes. Only the host's log has
    // this answer.
    hostStatus.Rewrite(12, 4);
    JoinBoth(timings);
    // Activity starts the idle check; the host keeps its session each time.
    host->SendPacket(MQCollabPacket("chat", "hello", 2));
    // A second question shows that keeping the session starts the interval again.
    EXPECT_TRUE(MQTestWampRouter::WaitUntil([&] { return hostStatus.Count(12) >= 2; }));
    // The guest, who answers nothing, is asked once.
    EXPECT_TRUE(guestStatus.WaitFor(12));
    // Three idle intervals, time enough for further questions if an unanswered one were repeated.
    std::this_thread::sleep_for(600ms);
    EXPECT_EQ(guestStatus.Count(12), 1);
}

TEST_F(CollabClientTest, QuietPacketsAndBroadcastsAreNoActivity)
{
    MQCollabTimings timings;
    timings.idleInterval = 300ms;
    JoinBoth(timings);
    // Makes both handlers answer that a packet is no activity. Nothing then starts the idle check,
    // although packets keep flowing.
    hostHandler.mCountsAsActivity = false;
    guestHandler.mCountsAsActivity = false;
    // Eight packets 100 ms apart fill 800 ms, more than two idle intervals of 300 ms.
    for (int i = 0; i < 8; ++i) {
        host->SendPacket(MQCollabPacket("bcast", 4));
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_EQ(hostStatus.Count(12), 0);
    EXPECT_EQ(guestStatus.Count(12), 0);
    // Not counting as activity does not mean dropped: all eight still reach the guest's handler.
    EXPECT_EQ(guestHandler.IncomingNamed("bcast").size(), 8u);
}

TEST_F(CollabClientTest, TheRoomIDMakesARoomNamePacketOnlyWithASession)
{
    MQCollabClient client(&hostHandler);
    client.SetRoomID("ABC");
    // Without a session the id is only stored, and no packet is made.
    EXPECT_TRUE(hostHandler.Local().empty());
    EXPECT_EQ(client.GetRoomID(), "ABC");
    ASSERT_TRUE(client.Connect(Address(), hostStatus.Handler()));
    client.SetRoomID("DEF");
    // Checked without waiting, because SetRoomID hands the packet over before it returns. The
    // first one carries "DEF", so connecting with the stored "ABC" made none.
    ASSERT_FALSE(hostHandler.Local().empty());
    EXPECT_EQ(hostHandler.Local().front().GetName(), "roomName");
    EXPECT_EQ(hostHandler.Local().front().GetPayload(), "DEF");
}

TEST_F(CollabClientTest, ConnectStopsTheEarlierSession)
{
    // A log of its own for the second session: the first log already holds a 3, so waiting on it
    // would return at once.
    StatusLog second;
    MQCollabClient client(&hostHandler);
    ASSERT_TRUE(client.Connect(Address(), hostStatus.Handler()));
    ASSERT_TRUE(hostStatus.WaitFor(3));
    const std::uint64_t first = client.GetSessionID();
    ASSERT_TRUE(client.Connect(Address(), second.Handler()));
    ASSERT_TRUE(second.WaitFor(3));
    EXPECT_NE(client.GetSessionID(), first);
    // The router saw two sessions, so the second Connect opened a new one and did not reuse the
    // first.
    EXPECT_EQ(router->SessionIDs().size(), 2u);
}

TEST_F(CollabClientTest, BroadcastsExpireAfterTwentySeconds)
{
    MQManualClock& clock = MQManualClock::Install(0, 1000);
    MQCollabClient client(&hostHandler);
    client.MarkHostBroadcast();
    client.MarkControlBroadcast();
    clock.SetSeconds(1020);
    // The marks were made at 1000. At 1020 they are exactly 20 seconds old and still good; at 1021
    // they are expired, so the age has to exceed 20.
    EXPECT_FALSE(client.IsHostExpired());
    EXPECT_FALSE(client.IsControlExpired());
    clock.SetSeconds(1021);
    EXPECT_TRUE(client.IsHostExpired());
    // Renews the control mark alone; the two marks age separately.
    client.MarkControlBroadcast();
    EXPECT_FALSE(client.IsControlExpired());
    // Removes the manual clock, so that later tests do not run on a time that stands still.
    MQClock::DeleteInstance();
}

TEST_F(CollabClientTest, ListeningForBroadcastsAnswersPingsFromTheMarks)
{
    MQManualClock& clock = MQManualClock::Install(0, 5000);
    host = std::make_unique<MQCollabClient>(&hostHandler, FastPings());
    ASSERT_TRUE(host->Connect(Address(), hostStatus.Handler()));
    ASSERT_TRUE(hostStatus.WaitFor(3));
    host->ListenForHostBroadcast();
    host->ListenForControlBroadcast();
    host->MarkHostBroadcast();
    host->MarkControlBroadcast();
    // The probes reach the handler locally, and no ping reaches the server.
    EXPECT_TRUE(MQTestWampRouter::WaitUntil([&] { return hostHandler.Local().size() >= 4; }));
    for (const MQCollabPacket& packet : hostHandler.Local())
        if (packet.GetName() != "roomName") {
            EXPECT_EQ(packet.GetName(), "bcast");
            EXPECT_EQ(packet.GetDestination(), 4);
        }
    EXPECT_EQ(hostStatus.Count(11), 0);
    // Only the control mark counts: a fresh host mark does not save it.
    clock.SetSeconds(5021);
    host->MarkHostBroadcast();
    EXPECT_TRUE(hostStatus.WaitFor(11));
    // The client goes before the clock does, since its ping checks read the time from it.
    host.reset();
    MQClock::DeleteInstance();
}

TEST_F(CollabClientTest, DebugLinesNeverShowTheRoomID)
{
    testing::internal::CaptureStderr();
    host = std::make_unique<MQCollabClient>(&hostHandler);
    host->SetDebug(true);
    ASSERT_TRUE(host->Connect(Address(), hostStatus.Handler()));
    // Kept in a variable and asserted later: an ASSERT here would leave the test with stderr still
    // captured.
    const bool joined = hostStatus.WaitFor(3);
    host->SendPacket(MQCollabPacket("chat", "hi", 1));
    host->Disconnect();
    hostStatus.WaitFor(2);
    // Destroying the client ends its output before the capture is read.
    host.reset();
    const std::string output = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(joined);
    const std::string room = router->RoomIDs().front();
    EXPECT_NE(output.find("[MQDEBUG]: subscribed to channel com.marrowquill.collab.private.<room>"), std::string::npos);
    EXPECT_NE(output.find("\nVerified? 1"), std::string::npos);
    // Searches the whole output, not just the subscription line, so a new debug line that prints
    // the id fails here.
    EXPECT_EQ(output.find(room), std::string::npos);
}

} // namespace
