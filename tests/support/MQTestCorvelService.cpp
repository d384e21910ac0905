/*
 * Listens on a loopback port chosen by the system and answers one Corvel request per TLS
 * connection, each on a thread of its own. The accept loop hands every socket to Serve, which
 * reads and checks the request's size, passes it to Answer, and then sends or deliberately spoils
 * the reply. Answer checks the credentials and goes to the test's handler or, without one, to the
 * built-in project store. One mutex guards users, store, hooks and the lists of sockets and
 * threads; functions ending in Locked expect it to be held already. Counters and the stop flag are
 * atomics, read without it.
 */
#include "tests/support/MQTestCorvelService.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace mqtest {

namespace {

// A request announcing more than these 64 MiB has no further body read, so the length check in
// Serve drops the connection without a reply.
constexpr std::size_t kMaxBodyBytes = std::size_t(64) << 20;
constexpr std::size_t kHashBytes = 32;

std::string Scrypt(const std::string& password, const std::string& salt)
{
    std::string hash(kHashBytes, '\0');
    // These parameters need about 128 * 16384 * 8 bytes, or 16 MiB, for each hash, which stays
    // under the 64 MiB limit passed along with them.
    if (EVP_PBE_scrypt(password.data(), password.size(), reinterpret_cast<const unsigned char*>(salt.data()),
                       salt.size(), 1 << 14, 8, 1, 64u << 20, reinterpret_cast<unsigned char*>(hash.data()),
                       hash.size()) != 1)
        throw std::runtime_error("scrypt failed");
    return hash;
}

// The caller owns the returned context. It holds its own references to the certificate and key, so
// both are released here.
SSL_CTX* MakeServerContext(const TestCertificate& leaf)
{
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    BIO* in = BIO_new_mem_buf(leaf.certificatePem.data(), int(leaf.certificatePem.size()));
    X509* cert = PEM_read_bio_X509(in, nullptr, nullptr, nullptr);
    BIO_free(in);
    in = BIO_new_mem_buf(leaf.keyPem.data(), int(leaf.keyPem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(in, nullptr, nullptr, nullptr);
    BIO_free(in);
    if (!context || !cert || !key || SSL_CTX_use_certificate(context, cert) != 1 ||
        SSL_CTX_use_PrivateKey(context, key) != 1)
        throw std::runtime_error("cannot set up the test service's TLS");
    X509_free(cert);
    EVP_PKEY_free(key);
    return context;
}

// Returns false as soon as a write fails, which is how the slow modes notice that the client has
// gone. Empty input succeeds without touching the connection.
bool WriteAll(SSL* ssl, std::string_view bytes)
{
    while (!bytes.empty()) {
        const int n = SSL_write(ssl, bytes.data(), int(bytes.size()));
        if (n <= 0)
            return false;
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

std::string UtcNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

} // namespace

TestCorvelService::TestCorvelService(Behaviour behaviour, const std::string& leafNames)
    : mBehaviour(behaviour), mLeaf(TestCertificate::RunAuthority().Issue(leafNames))
{
    // Assigned here and not in the initialiser list: mFiles is declared before mLeaf, so it would
    // be initialised first and read a leaf that does not exist yet.
    mFiles = TestCertificate::WriteFiles(TestCertificate::RunAuthority(), mLeaf);
    mTls = MakeServerContext(mLeaf);
    // The service writes through OpenSSL's plain socket writes: a client
    // that hung up must fail that write, not end the test program.
    std::signal(SIGPIPE, SIG_IGN);
    mListener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero, so bind picks a free one and getsockname reads it back; several
    // services can run side by side.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (mListener < 0 || ::bind(mListener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(mListener, 64) != 0 || ::getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot start the test service");
    mPort = ntohs(address.sin_port);
    // Without an acceptor the kernel still completes TCP connections into the backlog, so a client
    // connects and then waits in its TLS handshake.
    if (mBehaviour != Behaviour::kNoAccept)
        mAcceptor = std::thread([this] { AcceptLoop(); });
}

TestCorvelService::~TestCorvelService()
{
    // The order matters. The flag comes first so that the woken accept loop and the sleeping
    // replies see it. Joining the acceptor then ensures that mOpen and mThreads gain no more
    // entries before they are walked.
    mStopping = true;
    ::shutdown(mListener, SHUT_RDWR);
    if (mAcceptor.joinable())
        mAcceptor.join();
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Wakes threads blocked in a TLS read or write on an idle client; otherwise the joins
        // below could wait for ever.
        for (const int fd : mOpen)
            ::shutdown(fd, SHUT_RDWR);
    }
    // Joined without the mutex, because each connection thread takes it on its way out.
    for (std::thread& thread : mThreads)
        thread.join();
    ::close(mListener);
    SSL_CTX_free(mTls);
}

void TestCorvelService::AddUser(const std::string& name, const std::string& password)
{
    User user;
    // A fresh salt for each call, so two users with the same password get different hashes. Adding
    // an existing name replaces its entry.
    user.salt.resize(16);
    RAND_bytes(reinterpret_cast<unsigned char*>(user.salt.data()), int(user.salt.size()));
    user.hash = Scrypt(password, user.salt);
    std::lock_guard<std::mutex> lock(mMutex);
    mUsers[name] = std::move(user);
}

void TestCorvelService::SetHandler(Handler handler)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mHandler = std::move(handler);
}

void TestCorvelService::SetProjectList(const std::string& list)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Replaces the list only in replies; StoreList still reports the real store.
    mProjectList = list;
}

MQCorvelData TestCorvelService::LastRequest() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mLastRequest;
}

void TestCorvelService::AcceptLoop()
{
    while (!mStopping) {
        const int fd = ::accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (mStopping)
                return;
            continue;
        }
        ++mConnections;
        // The socket is recorded and its thread started under one lock, so the thread cannot try
        // to remove its entry before it is there.
        std::lock_guard<std::mutex> lock(mMutex);
        // A connection accepted while the service is stopping is closed at once, though it has
        // already been counted.
        if (mStopping) {
            ::close(fd);
            return;
        }
        mOpen.push_back(fd);
        mThreads.emplace_back([this, fd] { Serve(fd); });
    }
}

bool TestCorvelService::CheckCredentials(const MQCorvelData& request) const
{
    const std::string name = request.GetRawHeader(MQCorvel::kUsername);
    User user;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        const auto found = mUsers.find(name);
        if (found == mUsers.end())
            return false;
        // Copied out so that the slow hash below runs without the mutex and parallel logins do not
        // queue behind one another.
        user = found->second;
    }
    const std::string hash = Scrypt(request.GetRawHeader(MQCorvel::kPassword), user.salt);
    return CRYPTO_memcmp(hash.data(), user.hash.data(), kHashBytes) == 0;
}

MQCorvelData TestCorvelService::Answer(const MQCorvelData& request)
{
    const std::string response = MQCorvel::ResponseFor(request.GetRawHeader(MQCorvel::kAction));
    MQCorvelData reply;
    if (!CheckCredentials(request)) {
        reply.AddHeader(MQCorvel::kAction, response);
        reply.SetBody(MQCorvel::kNo);
        return reply;
    }
    ++mAuthenticated;
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Called through a copy after the lock is released, so a handler may use this service's
        // own methods, such as AddProject, without deadlock.
        handler = mHandler;
    }
    if (handler)
        return handler(request);
    return AnswerFromStore(request);
}

// The caller holds mMutex. The first two IDs are "5eed00009e3779b1" and "5eed00013c6ef362", so a
// test gets the same IDs in each run if it adds projects in the same order.
std::string TestCorvelService::NewFileIDLocked()
{
    // 16 hex digits, never repeated within one service.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(0x5eed000000000000ULL + ++mNextID * 0x9e3779b1ULL));
    return text;
}

std::string TestCorvelService::AddProject(const std::string& fileName, const std::string& bytes,
                                          const std::string& draftName)
{
    std::lock_guard<std::mutex> lock(mMutex);
    Project project;
    project.fileID = NewFileIDLocked();
    project.fileName = fileName;
    // The clock runs with mMutex held, here and in AnswerFromStore, so a test's clock must not
    // call back into a method that locks.
    project.versions.push_back({1, draftName, "", mClock ? mClock() : UtcNow(), bytes});
    mProjects.push_back(project);
    return project.fileID;
}

// Returns a copy, and finds deleted projects too, so a test can still inspect what was saved
// before the deletion.
std::vector<TestCorvelService::StoredVersion> TestCorvelService::Versions(const std::string& fileID) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    for (const Project& project : mProjects)
        if (project.fileID == fileID)
            return project.versions;
    return {};
}

bool TestCorvelService::IsDeleted(const std::string& fileID) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    for (const Project& project : mProjects)
        if (project.fileID == fileID)
            return project.deleted;
    return false;
}

void TestCorvelService::SetClock(Clock clock)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // An empty clock brings back the system time.
    mClock = std::move(clock);
}

std::string TestCorvelService::StoreList() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return StoreListLocked();
}

std::string TestCorvelService::StoreListLocked() const
{
    std::string list;
    for (const Project& project : mProjects) {
        if (project.deleted)
            continue;
        // The last version is the current one. It exists for each project, since both places that
        // create a project give it version 1.
        const StoredVersion& current = project.versions.back();
        list += project.fileID + "\t" + project.fileName + "\t" + std::to_string(current.number) + "\t" +
                current.savedAt + "\t" + current.draftName + "\r\n";
    }
    return list;
}

MQCorvelData TestCorvelService::AnswerFromStore(const MQCorvelData& request)
{
    const std::string action = request.GetRawHeader(MQCorvel::kAction);
    MQCorvelData reply;
    reply.AddHeader(MQCorvel::kAction, MQCorvel::ResponseFor(action));
    // Held to the end, so each request sees and changes the store as one step. The list must
    // therefore come from StoreListLocked, as StoreList would lock again.
    std::lock_guard<std::mutex> lock(mMutex);
    // Builds the list when called, so replies that carry it must call this after their change to
    // the store.
    const auto listed = [&] { return mProjectList ? *mProjectList : StoreListLocked(); };
    const auto find = [&](const std::string& fileID) -> Project* {
        for (Project& project : mProjects)
            if (project.fileID == fileID && !project.deleted)
                return &project;
        return nullptr;
    };
    // Read once per request, even for those that save nothing, so a clock that counts its calls
    // also advances on a login.
    const std::string now = mClock ? mClock() : UtcNow();
    if (action == MQCorvel::kLoginRequest) {
        reply.AddHeader(MQCorvel::kProjectList, listed());
        reply.SetBody(MQCorvel::kYes);
        return reply;
    }
    if (action == MQCorvel::kFileIDExistsRequest) {
        reply.SetBody(find(request.GetRawHeader(MQCorvel::kFileID)) ? MQCorvel::kYes : MQCorvel::kNo);
        return reply;
    }
    if (action == MQCorvel::kAddDocumentRequest) {
        // File names are not checked for duplicates; a second add with the same name makes a
        // separate project with its own FileID.
        Project project;
        project.fileID = NewFileIDLocked();
        project.fileName = request.GetRawHeader(MQCorvel::kFilename);
        project.versions.push_back({1, request.GetRawHeader(MQCorvel::kDraftName),
                                    request.GetRawHeader(MQCorvel::kVersionComment), now, request.GetBody()});
        mProjects.push_back(project);
        reply.AddHeader(MQCorvel::kFileID, project.fileID);
        reply.AddHeader(MQCorvel::kFileVersion, 1);
        reply.AddHeader(MQCorvel::kProjectList, listed());
        reply.SetBody(MQCorvel::kYes);
        return reply;
    }
    if (action == MQCorvel::kMarkDeletedRequest) {
        bool found = false;
        // Marks each live project of that name. The entries stay in mProjects, where Versions and
        // IsDeleted still find them.
        for (Project& project : mProjects)
            if (!project.deleted && project.fileName == request.GetRawHeader(MQCorvel::kFilename))
                project.deleted = found = true;
        if (found)
            reply.AddHeader(MQCorvel::kProjectList, listed());
        reply.SetBody(found ? MQCorvel::kYes : MQCorvel::kNo);
        return reply;
    }
    const auto versionOf = [&](Project& project) -> StoredVersion* {
        // Versions are compared as text, so "01" does not match version 1.
        for (StoredVersion& version : project.versions)
            if (std::to_string(version.number) == request.GetRawHeader(MQCorvel::kFileVersion))
                return &version;
        return nullptr;
    };
    if (action == MQCorvel::kDownloadAtVersionRequest || action == MQCorvel::kSetCurrentVersionRequest ||
        action == MQCorvel::kSetDraftNameRequest) {
        // These actions name the project by file name, not FileID. Where live projects share a
        // name, the one added last is taken.
        Project* named = nullptr;
        for (Project& candidate : mProjects)
            if (!candidate.deleted && candidate.fileName == request.GetRawHeader(MQCorvel::kFilename))
                named = &candidate;
        StoredVersion* version = named ? versionOf(*named) : nullptr;
        if (!version) {
            reply.SetBody(MQCorvel::kNo);
            return reply;
        }
        if (action == MQCorvel::kDownloadAtVersionRequest) {
            reply.SetBody(version->bytes);
            return reply;
        }
        if (action == MQCorvel::kSetCurrentVersionRequest) {
            const std::string bytes = version->bytes;
            // With versions 1 to 3, making version 1 current appends version 4 with the bytes of
            // version 1. The push may move the vector's elements, so the version pointer must not
            // be used after it.
            named->versions.push_back({named->versions.back().number + 1, request.GetRawHeader(MQCorvel::kDraftName),
                                       request.GetRawHeader(MQCorvel::kVersionComment), now, bytes});
        } else {
            // Changes the version in place; its number, date and bytes stay as they were.
            version->draftName = request.GetRawHeader(MQCorvel::kDraftName);
            version->comment = request.GetRawHeader(MQCorvel::kVersionComment);
        }
        reply.AddHeader(MQCorvel::kProjectList, listed());
        reply.SetBody(MQCorvel::kYes);
        return reply;
    }
    // The remaining actions go by FileID, and an unknown or deleted one gets kError, where the
    // lookups by name above answer kNo.
    Project* project = find(request.GetRawHeader(MQCorvel::kFileID));
    if (!project) {
        reply.SetBody(MQCorvel::kError);
        return reply;
    }
    if (action == MQCorvel::kSaveDocumentRequest) {
        const std::uint32_t next = project->versions.back().number + 1;
        project->versions.push_back({next, request.GetRawHeader(MQCorvel::kDraftName),
                                     request.GetRawHeader(MQCorvel::kVersionComment), now, request.GetBody()});
        reply.AddHeader(MQCorvel::kFilename, project->fileName);
        reply.AddHeader(MQCorvel::kFileVersion, int(next));
        reply.AddHeader(MQCorvel::kDraftName, project->versions.back().draftName);
        reply.AddHeader(MQCorvel::kFileSaveDate, now);
        reply.SetBody(MQCorvel::kYes);
        return reply;
    }
    if (action == MQCorvel::kOpenFileRequest) {
        const StoredVersion& current = project->versions.back();
        reply.AddHeader(MQCorvel::kFilename, project->fileName);
        reply.AddHeader(MQCorvel::kFileVersion, int(current.number));
        reply.AddHeader(MQCorvel::kDraftName, current.draftName);
        reply.SetBody(current.bytes);
        return reply;
    }
    if (action == MQCorvel::kUpdateVersionListRequest) {
        std::string lines;
        for (auto version = project->versions.rbegin(); version != project->versions.rend(); ++version)
            lines += std::to_string(version->number) + "\t" + version->draftName + "\t" + version->comment + "\t" +
                     version->savedAt + "\r\n";
        reply.SetBody(lines);
        return reply;
    }
    reply.SetBody(MQCorvel::kError);
    return reply;
}

void TestCorvelService::Serve(int fd)
{
    const int serving = ++mServing;
    // Raises the peak without a lock. A failed exchange reloads the current peak: with 3 being
    // served and a peak of 2, another thread storing 4 first ends the loop, as 3 is not above 4.
    for (int most = mMostAtOnce; serving > most && !mMostAtOnce.compare_exchange_weak(most, serving);) {
    }
    SSL* ssl = SSL_new(mTls);
    SSL_set_fd(ssl, fd);
    // Each way out of Serve must run this once. The descriptor leaves mOpen before it is closed,
    // because its number may then go to a new connection, which the destructor must still find.
    // SSL_free does not close a socket set with SSL_set_fd.
    const auto finish = [&] {
        --mServing;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            std::erase(mOpen, fd);
        }
        SSL_free(ssl);
        ::close(fd);
    };
    if (SSL_accept(ssl) != 1) {
        ERR_clear_error();
        finish();
        return;
    }
    std::string received;
    std::size_t headerEnd = std::string::npos;
    char chunk[16 * 1024];
    while (headerEnd == std::string::npos && received.size() <= kMaxHeaderBytes) {
        const int n = SSL_read(ssl, chunk, sizeof chunk);
        if (n <= 0)
            break;
        received.append(chunk, std::size_t(n));
        // Searches everything received so far, so an end mark split between two reads is still
        // found.
        headerEnd = received.find(MQCorvel::kHeaderEnd);
    }
    // The last read can carry the buffer past the cap, so an end mark found beyond it is refused
    // here as well.
    if (headerEnd == std::string::npos || headerEnd > kMaxHeaderBytes) {
        finish();
        return;
    }
    MQCorvelData headers(MQCorvelData::ParseHeaderBlock(std::string_view(received).substr(0, headerEnd)), {});
    const std::size_t length = headers.GetIntHeader(MQCorvel::kContentLength);
    std::string body = received.substr(headerEnd + MQCorvel::kHeaderEnd.size());
    while (body.size() < length && length <= kMaxBodyBytes) {
        // Never asks for more than is missing: with 20,000 bytes announced and 5,000 already here,
        // it reads at most 15,000.
        const int n = SSL_read(ssl, chunk, int(std::min(sizeof chunk, length - body.size())));
        if (n <= 0)
            break;
        body.append(chunk, std::size_t(n));
    }
    // Catches a body cut short, one over the cap, and surplus bytes that came along with the
    // headers.
    if (body.size() != length) {
        finish();
        return;
    }
    MQCorvelData request(headers.GetHeaders(), std::move(body));
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Kept before the credentials are checked, so LastRequest also shows a request that is
        // then rejected.
        mLastRequest = request;
    }
    const MQCorvelData reply = Answer(request);
    const auto wait = [&](std::chrono::milliseconds span) {
        const auto until = std::chrono::steady_clock::now() + span;
        // Sleeps in slices of 20 ms, so the destructor need not sit out the hour-long waits.
        while (!mStopping && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
    // The request has already taken effect here: a client that gives up during the delay has still
    // changed the store.
    wait(mDelay.load());
    std::string wire = reply.Serialize();
    switch (mBehaviour) {
    case Behaviour::kNormal:
    case Behaviour::kNoAccept:
        break;
    case Behaviour::kSilent:
        wait(std::chrono::hours(1));
        wire.clear();
        break;
    case Behaviour::kCloseMidBody:
        // A body of 101 bytes loses 50 and sends 51; an empty body loses nothing, so the reply
        // arrives whole. The TLS close is still orderly, so only the announced length reveals the
        // cut.
        wire.resize(wire.size() - reply.GetBody().size() / 2);
        break;
    case Behaviour::kLongerBody:
        wire += "and more";
        break;
    case Behaviour::kNoHeaderEnd:
        wire.assign(std::size_t(2) << 20, 'x');
        break;
    case Behaviour::kStallMidBody:
        WriteAll(ssl, std::string_view(wire).substr(0, wire.size() - reply.GetBody().size() / 2));
        wait(std::chrono::hours(1));
        wire.clear();
        break;
    case Behaviour::kTrickleBody: {
        std::string_view rest = wire;
        WriteAll(ssl, rest.substr(0, rest.size() - reply.GetBody().size()));
        rest.remove_prefix(rest.size() - reply.GetBody().size());
        // A body of 2,500 bytes goes out as 1,000, 1,000 and 500. A failed write or the stop flag
        // ends the loop early.
        while (!rest.empty() && !mStopping && WriteAll(ssl, rest.substr(0, 1000))) {
            rest.remove_prefix(std::min<std::size_t>(1000, rest.size()));
            wait(std::chrono::milliseconds(50));
        }
        wire.clear();
        break;
    }
    }
    // Modes that cleared the reply skip this, so their connection closes without a TLS close
    // notice.
    if (!wire.empty() && WriteAll(ssl, wire))
        SSL_shutdown(ssl);
    finish();
}

} // namespace mqtest
