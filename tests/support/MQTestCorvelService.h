// A stand-in for the cloud project service, for tests: TLS on 127.0.0.1 at
// a port of its own, with a leaf from the run's test authority (the client
// trusts it through its CA file). Per connection: one header block (capped),
// exactly Content-Length body bytes, a credential check, one reply.
// Connections are served in parallel. Hooks make it misbehave on purpose.
// Without a handler it keeps a project store: 16-hex FileIDs, each save
// appends version n+1, version lists newest first, dates from a clock the
// test may set; versions are fetched, made current (a new version with the
// old one's bytes) and renamed by the project's file name.
#pragma once

#include "Common/Cloud/MQCorvelData.h"
#include "tests/support/MQTestCertificate.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct ssl_ctx_st;

namespace mqtest {

class TestCorvelService {
public:
    enum class Behaviour {
        kNormal,
        kNoAccept,         // listens, never accepts: the handshake never comes
        kSilent,           // reads the request, never answers
        kCloseMidBody,     // announces the body, sends half, closes
        kLongerBody,       // sends more body than it announces
        kNoHeaderEnd,      // 2 MiB without an empty line
        kStallMidBody,     // announces the body, sends half, then nothing more
        kTrickleBody,      // sends the body 1,000 bytes every 50 ms
    };

    // Answers an authenticated request; by default a login is answered
    // "yes" with the project list.
    using Handler = std::function<MQCorvelData(const MQCorvelData& request)>;

    // A leaf for the names given, "IP:127.0.0.1" unless told otherwise.
    explicit TestCorvelService(Behaviour behaviour = Behaviour::kNormal, const std::string& leafNames = "IP:127.0.0.1");
    ~TestCorvelService();
    TestCorvelService(const TestCorvelService&) = delete;
    TestCorvelService& operator=(const TestCorvelService&) = delete;

    std::string Port() const { return std::to_string(mPort); }
    // The authority's PEM file, for the client's "Corvel CA File".
    std::string AuthorityFile() const { return mFiles->authority.string(); }

    // Stores a salt and the password's scrypt hash, never the password.
    void AddUser(const std::string& name, const std::string& password);
    void SetHandler(Handler handler);
    // The login's list as given, instead of the store's.
    void SetProjectList(const std::string& list);
    // Each reply waits this long first.
    void SetReplyDelay(std::chrono::milliseconds delay) { mDelay = delay; }

    struct StoredVersion {
        std::uint32_t number = 0;
        std::string draftName;
        std::string comment;
        std::string savedAt; // "yyyy-MM-dd HH:mm:ss", UTC
        std::string bytes;
    };
    // Adds a project as an add request would; its FileID.
    std::string AddProject(const std::string& fileName, const std::string& bytes, const std::string& draftName = "");
    // Oldest first; empty for an unknown FileID.
    std::vector<StoredVersion> Versions(const std::string& fileID) const;
    bool IsDeleted(const std::string& fileID) const;
    // The store's list text: FileID, name, version, date, draft per line.
    std::string StoreList() const;
    // Save dates come from here ("yyyy-MM-dd HH:mm:ss", UTC).
    using Clock = std::function<std::string()>;
    void SetClock(Clock clock);

    // Connections accepted, and requests whose credentials matched.
    int Connections() const { return mConnections; }
    int Authenticated() const { return mAuthenticated; }
    // The most connections served at one time.
    int MostAtOnce() const { return mMostAtOnce; }
    // The last request read whole, as received.
    MQCorvelData LastRequest() const;

    static constexpr std::size_t kMaxHeaderBytes = 64 * 1024;

private:
    struct User {
        std::string salt;
        std::string hash;
    };
    void AcceptLoop();
    void Serve(int fd);
    bool CheckCredentials(const MQCorvelData& request) const;
    MQCorvelData Answer(const MQCorvelData& request);
    MQCorvelData AnswerFromStore(const MQCorvelData& request);
    std::string StoreListLocked() const;
    std::string NewFileIDLocked();

    struct Project {
        std::string fileID;
        std::string fileName;
        bool deleted = false;
        std::vector<StoredVersion> versions;
    };

    Behaviour mBehaviour;
    std::unique_ptr<TestCertificate::Files> mFiles;
    TestCertificate mLeaf;
    ssl_ctx_st* mTls = nullptr;
    int mListener = -1;
    int mPort = 0;
    std::atomic<bool> mStopping{false};
    std::atomic<int> mConnections{0};
    std::atomic<int> mAuthenticated{0};
    std::atomic<int> mServing{0};
    std::atomic<int> mMostAtOnce{0};
    std::atomic<std::chrono::milliseconds> mDelay{std::chrono::milliseconds(0)};
    mutable std::mutex mMutex;
    std::map<std::string, User> mUsers;
    Handler mHandler;
    std::optional<std::string> mProjectList;
    std::vector<Project> mProjects;
    Clock mClock;
    std::uint64_t mNextID = 0;
    MQCorvelData mLastRequest;
    std::vector<int> mOpen;
    std::vector<std::thread> mThreads;
    std::thread mAcceptor;
};

} // namespace mqtest
