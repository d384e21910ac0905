// The publish/subscribe session on its own, against the test router.
#include "Common/Collaboration/MQPubSub.h"

#include "tests/support/MQTestWampRouter.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using mq::io_service::MQPubSub;
using mqtest::MQTestWampRouter;
using namespace std::chrono_literals;

// Kinds -1 and 7 are queued ahead of one valid send, so a single event and a single publication at
// the router show that the first two never went out.
TEST(MQPubSubTest, SendKindsOutsideTheTableAreDroppedAndKindThreeLeaves)
{
    MQTestWampRouter router;
    // The certificate gets only a pointer and a length, so pem is a named string that outlives the
    // session's construction.
    const std::string pem = MQTestWampRouter::Authority().certificatePem;
    MQPubSub session(MQCollabCertificate{pem.data(), std::uint32_t(pem.size())}, "127.0.0.1", router.Port(),
                     5'000'000);
    session.SetRoomID("com.marrowquill.collab.test.unit.kinds");
    std::atomic<bool> subscribed{false};
    std::atomic<int> events{0};
    // run() holds its thread until the session ends, so it gets a thread of its own. The callbacks
    // write atomics because this thread polls them meanwhile.
    std::thread runner([&] {
        session.run(
            "realm1", [&] { subscribed = true; },
            [&](const MQPubSub::EventDetails&, const MQPubSub::Arguments&, const MQPubSub::KwArguments&) {
                ++events;
                return true;
            },
            [] { return true; }, [](boost::promise<bool>& answer) { answer.set_value(false); });
    });
    ASSERT_TRUE(MQTestWampRouter::WaitUntil([&] { return subscribed.load(); }));
    const auto packet = [] { return MQPubSub::Arguments{std::vector<char>{'x'}}; };
    session.Publish(-1, packet(), {});
    session.Publish(7, packet(), {});
    session.Publish(mq::io_service::kSendEveryone, packet(), {});
    EXPECT_TRUE(MQTestWampRouter::WaitUntil([&] { return events.load() == 1; }));
    EXPECT_EQ(router.Publications().size(), 1u);

    // This send is what lets run() return. It comes after the event check, since join() would
    // otherwise wait on a session that is still open.
    session.Publish(mq::io_service::kSendLeave, {}, {});
    runner.join();
    EXPECT_EQ(session.GetStatus(), mq::io_service::kPubSubEnded);
    EXPECT_EQ(router.GoodbyeReasons(), std::vector<std::string>{"wamp.error.close_realm"});
    // After the end nothing is queued, and a leave answers at once.
    EXPECT_NO_THROW(session.Publish(mq::io_service::kSendEveryone, packet(), {}));
    EXPECT_EQ(session.RequestLeave().wait_for(boost::chrono::milliseconds(100)), boost::future_status::ready);
    // Still 1: the send made after the end did not reach the router.
    EXPECT_EQ(router.Publications().size(), 1u);
}

TEST(MQPubSubTest, StopEndsAWaitingSendLoopAndAnswersTheIdlePromptFalse)
{
    MQTestWampRouter router;
    const std::string pem = MQTestWampRouter::Authority().certificatePem;
    MQCollabTimings timings;
    // A short interval brings the idle prompt within the test's waiting time.
    timings.idleInterval = 50ms;
    MQPubSub session(MQCollabCertificate{pem.data(), std::uint32_t(pem.size())}, "localhost", router.Port(),
                     5'000'000, timings);
    std::atomic<bool> asked{false};
    std::thread runner([&] {
        session.run(
            "realm1", [] {}, [](const auto&, const auto&, const auto&) { return true; }, [] { return true; },
            // The owner never answers: Stop must.
            [&](boost::promise<bool>&) { asked = true; });
    });
    // A nonzero session ID means the realm has been joined, so the send below has a session to go
    // out on.
    ASSERT_TRUE(MQTestWampRouter::WaitUntil([&] { return session.GetSessionID() != 0; }));
    // Activity starts the idle check; the prompt comes and waits.
    session.Publish(mq::io_service::kSendEveryone, MQPubSub::Arguments{std::vector<char>{'x'}}, {});
    ASSERT_TRUE(MQTestWampRouter::WaitUntil([&] { return asked.load(); }));
    // The clock covers both Stop() and the join. The prompt's promise is still unanswered here, so
    // a run() that waited for the owner would overrun the two seconds.
    const auto start = std::chrono::steady_clock::now();
    session.Stop();
    runner.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

} // namespace
