#include "Common/Cloud/MQCorvelBoostSocket.h"
#include "Common/Cloud/MQCorvelSocket.h"
#include "tests/support/MQTestCorvelService.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using mqtest::TestCorvelService;
using Behaviour = TestCorvelService::Behaviour;
using namespace std::chrono_literals;

// A callback without a socket fills in only calls, nullSocket and took, so status stays 0, which
// differs from both the connected 1 and the failed -1.
struct Outcome {
    int calls = 0;
    bool nullSocket = false;
    std::int32_t status = 0;
    MQCorvelData reply;
    std::size_t reads = 0;
    std::chrono::steady_clock::duration took{};
};

// One exchange, waited for the way the manager's synchronous check waits.
Outcome Exchange(const MQCorvel::Target& target, const MQCorvelData& request, MQCorvel::Timeouts timeouts = {})
{
    MQCorvelBoostSocketFactory factory(timeouts);
    MQWaitForSignal<bool> signal(false);
    Outcome outcome;
    const auto start = std::chrono::steady_clock::now();
    // The lambda captures locals by reference, so Exchange must outlive it. Calls are counted
    // rather than flagged, so that a second completion would show, and the reply is copied into
    // the outcome for use after the callback.
    factory.StartRequest(target, request, [&](MQCorvelSocket* socket) {
        ++outcome.calls;
        outcome.nullSocket = !socket;
        if (socket) {
            outcome.status = socket->GetStatus();
            outcome.reply = *socket->GetReply();
            outcome.reads = dynamic_cast<MQCorvelBoostSocket&>(*socket).GetReadCount();
        }
        outcome.took = std::chrono::steady_clock::now() - start;
        signal.Signal(socket != nullptr);
    });
    // Wait returns as soon as the callback signals, when the worker may still be finishing.
    // Waiting for the workers as well keeps them from using signal and outcome after this function
    // has returned.
    signal.Wait();
    factory.WaitForWorkers();
    return outcome;
}

class CorvelSocket : public ::testing::Test {
protected:
    MQCorvel::Target TargetOf(const TestCorvelService& service) const
    {
        return {"127.0.0.1", service.Port(), service.AuthorityFile()};
    }
    MQCorvelData Login(const char* password = "pw") const
    {
        return MQCorvelData("anna", password, MQCorvel::kLoginRequest, "");
    }
};

TEST_F(CorvelSocket, ALoginIsAnsweredOverTlsInOneRead)
{
    TestCorvelService service;
    service.AddUser("anna", "pw");
    service.SetProjectList("7f3a\tPilot.mqx\t3\t2027-03-05 14:07:09\tSecond");
    const Outcome outcome = Exchange(TargetOf(service), Login());
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.reply.GetAction(), "login response");
    EXPECT_EQ(outcome.reply.GetBody(), "yes");
    EXPECT_EQ(outcome.reply.GetHeader("ProjectList"), "7f3a\tPilot.mqx\t3\t2027-03-05 14:07:09\tSecond");
    EXPECT_EQ(outcome.reads, 1u);
    EXPECT_EQ(service.LastRequest().Serialize(), Login().Serialize());
}

TEST_F(CorvelSocket, AWrongPasswordOrUserIsRefused)
{
    TestCorvelService service;
    service.AddUser("anna", "pw");
    // "pW" differs from the stored password only in case, so the comparison has to be
    // case-sensitive. An unknown user gets the same "no" as a bad password.
    for (const MQCorvelData& request :
         {Login("pW"), Login(""), MQCorvelData("bob", "pw", MQCorvel::kLoginRequest, "")}) {
        const Outcome outcome = Exchange(TargetOf(service), request);
        EXPECT_EQ(outcome.reply.GetAction(), "login response");
        EXPECT_EQ(outcome.reply.GetBody(), "no");
    }
    EXPECT_EQ(service.Authenticated(), 0);
}

TEST_F(CorvelSocket, AnUnresolvableHostCompletesOnceWithoutASocket)
{
    const Outcome outcome = Exchange({"no-such-host.invalid", "59781", ""}, Login());
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.nullSocket);
}

TEST_F(CorvelSocket, AServiceThatNeverAcceptsCannotConnectAtTheDeadline)
{
    // The default timeouts apply here; the window from 4.5 s to 5.5 s puts the connect deadline at
    // about 5 s.
    TestCorvelService service(Behaviour::kNoAccept);
    const Outcome outcome = Exchange(TargetOf(service), Login());
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.status, -1);
    EXPECT_EQ(outcome.reply.GetAction(), "cannot connect");
    EXPECT_GE(outcome.took, 4500ms);
    EXPECT_LE(outcome.took, 5500ms);
}

TEST_F(CorvelSocket, ALateReplyIsStillRead)
{
    TestCorvelService service;
    service.AddUser("anna", "pw");
    // Six seconds lies beyond the roughly 5 s allowed for connecting, so the connect deadline must
    // not go on running while a reply is awaited.
    service.SetReplyDelay(6s);
    const Outcome outcome = Exchange(TargetOf(service), Login());
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.reply.GetAction(), "login response");
    EXPECT_GE(outcome.took, 6s);
}

TEST_F(CorvelSocket, UntrustedOrMisnamedCertificatesCannotConnect)
{
    TestCorvelService misnamed(Behaviour::kNormal, "DNS:other.invalid");
    misnamed.AddUser("anna", "pw");
    TestCorvelService service;
    service.AddUser("anna", "pw");
    // The first target has its CA file but a certificate for another name; the other two reach a
    // correctly named service with an empty and a nonexistent CA path. Each must fail before the
    // login is sent, hence the zero sum below.
    const MQCorvel::Target targets[] = {
        TargetOf(misnamed),
        {"127.0.0.1", service.Port(), ""},
        {"127.0.0.1", service.Port(), "/no/such/ca.pem"},
    };
    for (const MQCorvel::Target& target : targets) {
        const Outcome outcome = Exchange(target, Login());
        EXPECT_EQ(outcome.status, -1) << target.port << target.caFile;
        EXPECT_EQ(outcome.reply.GetAction(), "cannot connect");
    }
    EXPECT_EQ(misnamed.Authenticated() + service.Authenticated(), 0);
}

TEST_F(CorvelSocket, BrokenRepliesLeaveNoAction)
{
    MQCorvel::Timeouts timeouts;
    // A silent or stalled peer is given up after half a second, which keeps all five rounds short.
    timeouts.idle = 500ms;
    for (const Behaviour behaviour :
         {Behaviour::kSilent, Behaviour::kCloseMidBody, Behaviour::kLongerBody, Behaviour::kNoHeaderEnd,
          Behaviour::kStallMidBody}) {
        TestCorvelService service(behaviour);
        service.AddUser("anna", "pw");
        // The extra bytes of a longer body are seen when they come with the
        // announced ones; a reply ends at its length otherwise.
        const std::size_t size = behaviour == Behaviour::kLongerBody ? 1000 : 100000;
        service.SetHandler([size](const MQCorvelData&) {
            MQCorvelData reply;
            reply.AddHeader(MQCorvel::kAction, "open file response");
            reply.SetBody(std::string(size, 'b'));
            return reply;
        });
        const Outcome outcome = Exchange(TargetOf(service), Login(), timeouts);
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_EQ(outcome.status, 1) << int(behaviour);
        EXPECT_EQ(outcome.reply.GetAction(), "") << int(behaviour);
        EXPECT_LT(outcome.took, 5s) << int(behaviour);
    }
}

TEST_F(CorvelSocket, TheTotalBoundEndsATrickle)
{
    MQCorvel::Timeouts timeouts;
    // Only the total bound is lowered. The default idle bound lets six seconds of silence pass in
    // ALateReplyIsStillRead, so it cannot be what ends this exchange within 3 s.
    timeouts.total = 700ms;
    TestCorvelService service(Behaviour::kSilent);
    service.AddUser("anna", "pw");
    const Outcome outcome = Exchange(TargetOf(service), Login(), timeouts);
    EXPECT_EQ(outcome.reply.GetAction(), "");
    EXPECT_LT(outcome.took, 3s);
}

TEST_F(CorvelSocket, ABodyThatKeepsComingIsEndedByTheTotalBound)
{
    // Each piece comes well within the idle bound; the whole would take 5 s.
    MQCorvel::Timeouts timeouts;
    timeouts.idle = 500ms;
    timeouts.total = 1000ms;
    TestCorvelService service(Behaviour::kTrickleBody);
    service.AddUser("anna", "pw");
    service.SetHandler([](const MQCorvelData&) {
        MQCorvelData reply;
        reply.AddHeader(MQCorvel::kAction, "open file response");
        reply.SetBody(std::string(100000, 'b'));
        return reply;
    });
    const Outcome outcome = Exchange(TargetOf(service), Login(), timeouts);
    EXPECT_EQ(outcome.reply.GetAction(), "");
    EXPECT_LT(outcome.reply.GetBody().size(), 100000u);
    // The lower limit shows that the exchange ran until the 1000 ms bound instead of breaking off
    // at an early piece.
    EXPECT_GE(outcome.took, 900ms);
    EXPECT_LT(outcome.took, 3s);
}

TEST_F(CorvelSocket, ExchangesRunInParallel)
{
    TestCorvelService service;
    service.AddUser("anna", "pw");
    service.SetReplyDelay(500ms);
    MQCorvelBoostSocketFactory factory;
    std::mutex mutex;
    std::vector<std::string> bodies;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 4; ++i)
        factory.StartRequest(TargetOf(service), Login(), [&](MQCorvelSocket* socket) {
            // Callbacks of different exchanges may run at the same time, so the vector is guarded.
            // It is read without the lock only after WaitForWorkers.
            std::lock_guard<std::mutex> lock(mutex);
            bodies.push_back(socket ? socket->GetReply()->GetBody() : "null");
        });
    factory.WaitForWorkers();
    EXPECT_EQ(bodies, std::vector<std::string>(4, "yes"));
    // One after another, four replies delayed by 500 ms would need at least 2000 ms, so staying
    // under 1900 ms requires overlap.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1900ms);
}

} // namespace
