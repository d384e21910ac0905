// A small WAMP router for the collaboration tests and benchmarks: RawSocket
// with MessagePack inside TLS, on 127.0.0.1 only, one thread. It serves the
// realm "realm1", the room id and ping procedures, exact-topic
// subscriptions and publications with exclude_me, eligible and disclose_me,
// and has hooks for the faults a client must survive. Its certificate is a
// leaf for 127.0.0.1 and localhost from the run's authority; it stops on its
// own after its lifetime so that no test can hang on it.
#pragma once

#include "tests/support/MQTestCertificate.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace mqtest {

class MQTestWampRouter {
public:
    struct Options {
        // The leaf to serve; by default one for 127.0.0.1 and localhost from
        // the run's authority.
        std::optional<TestCertificate> certificate;
        std::chrono::milliseconds lifetime{std::chrono::seconds(120)};
    };

    enum class PingAnswer { kTrue, kFalse, kLate, kNever };

    // What one PUBLISH asked for.
    struct Publication {
        std::uint64_t publisher = 0;
        std::string topic;
        std::optional<bool> excludeMe;
        std::optional<bool> discloseMe;
        std::optional<std::vector<std::uint64_t>> eligible;
        bool acknowledge = false;
        std::size_t payloadBytes = 0;
    };

    struct Counters {
        std::uint64_t framesReceived = 0;
        std::uint64_t bytesReceived = 0;
        std::uint64_t framesSent = 0;
        std::uint64_t bytesSent = 0;
    };

    MQTestWampRouter();
    explicit MQTestWampRouter(Options options);
    MQTestWampRouter(const MQTestWampRouter&) = delete;
    MQTestWampRouter& operator=(const MQTestWampRouter&) = delete;
    ~MQTestWampRouter();

    std::uint16_t Port() const;
    // The authority a client trusts to reach this router.
    static const TestCertificate& Authority() { return TestCertificate::RunAuthority(); }

    // Hooks; each takes effect on the router's thread before the next
    // message it reads.
    // Answers of "still_there", one a call in order, then `then` for good.
    void SetPingAnswers(std::vector<PingAnswer> answers, PingAnswer then = PingAnswer::kTrue);
    void SetLateDelay(std::chrono::milliseconds delay);
    void FailRoomID(bool fail);
    void WelcomeWithZeroID(bool zero);
    void AnswerGoodbye(bool answer);
    // Cuts every connection without a word.
    void KillConnections();
    // An event on a topic as if published: bytes go as a bin, a string as a
    // string; without a publisher the detail is left out.
    void InjectEvent(const std::string& topic, std::variant<std::vector<char>, std::string> argument,
                     std::optional<std::uint64_t> publisher);

    std::vector<Publication> Publications() const;
    // "procedure@session" for every call.
    std::vector<std::string> Calls() const;
    std::vector<std::string> Subscriptions() const;
    std::vector<std::string> GoodbyeReasons() const;
    std::vector<std::string> RoomIDs() const;
    std::vector<std::uint64_t> SessionIDs() const;
    // The host name each TLS client sent (SNI), empty when it sent none.
    std::vector<std::string> ServerNames() const;
    Counters GetCounters() const;

    // Polls until the condition holds or the time is up.
    static bool WaitUntil(const std::function<bool()>& condition,
                          std::chrono::milliseconds limit = std::chrono::seconds(10));

    struct Imp;

private:
    std::unique_ptr<Imp> mImp;
};

// A bare TLS client of the router for the RawSocket tests: it trusts the
// run's authority, sends bytes and reads them back with a time limit.
class MQTestRawSocketClient {
public:
    explicit MQTestRawSocketClient(std::uint16_t port);
    ~MQTestRawSocketClient();
    void Send(const std::string& bytes);
    // Exactly `count` bytes, or nullopt when the connection ended or the
    // time ran out first.
    std::optional<std::string> Receive(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(5));

    struct Imp;

private:
    std::unique_ptr<Imp> mImp;
};

} // namespace mqtest
