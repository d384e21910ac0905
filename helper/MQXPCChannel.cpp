#include "helper/MQXPCChannel.h"

#include "Common/Foundation/MQPosixDirectoryFactory.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

std::mutex gProgramsMutex;
std::map<std::string, std::string>& ServicePrograms()
{
    static std::map<std::string, std::string> programs;
    return programs;
}

using BodyHandle = std::shared_ptr<MQXPCObjectBody>;

BodyHandle Adopt(MQXPCRawObject object) { return BodyHandle(object, MQXPCRelease); }

// Starts program with child as its descriptor 3 and nothing else open
// beyond the standard three. Answers the process id, or 0.
pid_t SpawnWithDescriptor3(const std::string& program, int child)
{
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_adddup2(&actions, child, 3);
    posix_spawn_file_actions_addclosefrom_np(&actions, 4);
    // The helper starts with no blocked signals and the default actions,
    // whatever this program's threads have set up.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int s : {SIGPIPE, SIGTERM, SIGINT, SIGHUP, SIGCHLD})
        sigaddset(&defaults, s);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::string path = program;
    char* argv[] = {path.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawn(&pid, path.c_str(), &actions, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : 0;
}

} // namespace

MQXPCChannel::MQXPCChannel(int fd, std::string serviceName, bool serviceMode)
    : mFd(fd), mServiceName(std::move(serviceName)), mServiceMode(serviceMode), mStarted(fd >= 0)
{
}

MQXPCChannel::~MQXPCChannel()
{
    if (mFd >= 0)
        ::close(mFd);
    if (mFinalizer)
        mFinalizer();
}

std::shared_ptr<MQXPCChannel> MQXPCChannel::CreateForService(const std::string& serviceName)
{
    return std::shared_ptr<MQXPCChannel>(new MQXPCChannel(-1, serviceName, false));
}

std::shared_ptr<MQXPCChannel> MQXPCChannel::CreateOverDescriptor(int fd, bool serviceMode)
{
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    std::shared_ptr<MQXPCChannel> channel(new MQXPCChannel(fd, std::string(), serviceMode));
    if (!serviceMode) {
        std::shared_ptr<MQXPCChannel> self = channel;
        std::thread([self] { self->ReaderLoop(); }).detach();
        std::thread([self] { self->WriterLoop(); }).detach();
    }
    return channel;
}

std::string MQXPCChannel::ServiceProgram(const std::string& serviceName)
{
    {
        std::lock_guard<std::mutex> lock(gProgramsMutex);
        auto it = ServicePrograms().find(serviceName);
        if (it != ServicePrograms().end())
            return it->second;
    }
    const size_t dot = serviceName.rfind('.');
    const std::string word = dot == std::string::npos ? serviceName : serviceName.substr(dot + 1);
    return (MQPosixDirectoryFactory::ExecutableFolder() / word).string();
}

void MQXPCChannel::SetServiceProgram(const std::string& serviceName, const std::string& path)
{
    std::lock_guard<std::mutex> lock(gProgramsMutex);
    if (path.empty())
        ServicePrograms().erase(serviceName);
    else
        ServicePrograms()[serviceName] = path;
}

void MQXPCChannel::SetEventHandler(Handler handler)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mEventHandler = std::move(handler);
}

void MQXPCChannel::SetTargetQueue(Queue queue)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mQueue = std::move(queue);
}

void MQXPCChannel::SetFinalizer(std::function<void()> finalizer)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mFinalizer = std::move(finalizer);
}

void MQXPCChannel::Resume()
{
    std::unique_lock<std::mutex> lock(mMutex);
    mResumed = true;
    if (!mStarted && !mOutgoing.empty() && !StartLocked(lock)) {
        lock.unlock();
        Invalidate();
    }
}

void MQXPCChannel::Cancel()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // What was sent before the cancel still goes out: the writer drains
        // the queue before it closes the socket.
        mCancelled = true;
    }
    Invalidate();
}

bool MQXPCChannel::IsInvalid() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mInvalid;
}

pid_t MQXPCChannel::GetPeerProcess() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mPeer;
}

void MQXPCChannel::Send(MQXPCRawObject message, Handler replyHandler)
{
    if (!MQXPCIsDictionary(message))
        return;
    MQFrame frame;
    frame.body = message->dictionary;
    if (message->isReply) {
        frame.kind = MQFrameKind::Reply;
        frame.serial = message->serial;
        replyHandler = nullptr;
    }
    std::unique_lock<std::mutex> lock(mMutex);
    if (!message->isReply)
        frame.serial = mNextSerial++;
    if (replyHandler)
        frame.kind = MQFrameKind::WantsReply;
    if (mInvalid || (!mServiceMode && mOutgoing.size() >= kMaxQueuedFrames)) {
        lock.unlock();
        if (replyHandler)
            Post([replyHandler] { replyHandler(kMQXPCErrorConnectionInvalid); });
        return;
    }
    std::vector<unsigned char> bytes;
    try {
        bytes = MQEncodeFrame(frame);
    } catch (const MQFrameException&) {
        // Too large to send: dropped like a message the queue cannot take.
        lock.unlock();
        if (replyHandler)
            Post([replyHandler] { replyHandler(kMQXPCErrorConnectionInvalid); });
        return;
    }
    if (replyHandler)
        mPendingReplies.emplace(frame.serial, std::move(replyHandler));
    if (mServiceMode) {
        lock.unlock();
        if (!WriteAll(bytes))
            Invalidate();
        return;
    }
    mOutgoing.push_back(std::move(bytes));
    if (!mStarted && mResumed && !StartLocked(lock)) {
        lock.unlock();
        Invalidate();
        return;
    }
    mWritable.notify_one();
}

bool MQXPCChannel::StartLocked(std::unique_lock<std::mutex>&)
{
    mStarted = true;
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return false;
    int child = pair[1];
    // Descriptor 3 itself would keep its close-on-exec flag through the
    // duplication onto 3, so move it out of the way first.
    if (child <= 3) {
        const int high = ::fcntl(child, F_DUPFD_CLOEXEC, 10);
        ::close(child);
        child = high;
    }
    const pid_t pid = child >= 0 ? SpawnWithDescriptor3(ServiceProgram(mServiceName), child) : 0;
    if (child >= 0)
        ::close(child);
    mFd = pair[0];
    if (pid == 0)
        return false;
    mPeer = pid;
    std::shared_ptr<MQXPCChannel> self = shared_from_this();
    std::thread([self] { self->ReaderLoop(); }).detach();
    std::thread([self] { self->WriterLoop(); }).detach();
    return true;
}

bool MQXPCChannel::WriteAll(const std::vector<unsigned char>& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL: a peer that has gone is an error here, never SIGPIPE.
        const ssize_t n = ::send(mFd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

void MQXPCChannel::WriterLoop()
{
    std::unique_lock<std::mutex> lock(mMutex);
    for (;;) {
        mWritable.wait(lock, [this] { return mInvalid || !mOutgoing.empty(); });
        if (mOutgoing.empty()) {
            ::shutdown(mFd, SHUT_RDWR);
            return;
        }
        std::vector<unsigned char> bytes = std::move(mOutgoing.front());
        mOutgoing.pop_front();
        lock.unlock();
        const bool written = WriteAll(bytes);
        if (!written) {
            Invalidate();
            lock.lock();
            mOutgoing.clear();
            ::shutdown(mFd, SHUT_RDWR);
            return;
        }
        lock.lock();
    }
}

void MQXPCChannel::ReaderLoop()
{
    std::vector<unsigned char> buffer(65536);
    for (;;) {
        const ssize_t n = ::recv(mFd, buffer.data(), buffer.size(), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || !HandleBytes(buffer.data(), size_t(n)))
            break;
    }
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mPeerAlive = false;
    }
    Invalidate();
    mWritable.notify_all();
    pid_t peer = 0;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        peer = mPeer;
    }
    // Reap the helper; it ends once it has seen our end close.
    if (peer > 0) {
        int status = 0;
        pid_t result;
        while ((result = ::waitpid(peer, &status, 0)) < 0 && errno == EINTR) {
        }
        std::lock_guard<std::mutex> lock(mMutex);
        mPeerStatus = result == peer ? status : -1;
        mPeerExited.notify_all();
    }
}

int MQXPCChannel::WaitForPeerExit(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(mMutex);
    mPeerExited.wait_for(lock, timeout, [this] { return mPeerStatus != -1; });
    return mPeerStatus;
}

void MQXPCChannel::RunServiceLoop(int wakeFd)
{
    std::vector<unsigned char> buffer(65536);
    while (!IsInvalid()) {
        pollfd fds[2] = {{mFd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        const int count = ::poll(fds, wakeFd >= 0 ? 2 : 1, -1);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            Invalidate();
            break;
        }
        if (wakeFd >= 0 && (fds[1].revents & POLLIN)) {
            char drain[64];
            while (::read(wakeFd, drain, sizeof drain) > 0) {
            }
            Handler handler;
            {
                std::lock_guard<std::mutex> lock(mMutex);
                handler = mEventHandler;
            }
            if (handler)
                handler(kMQXPCErrorTerminationImminent);
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::recv(mFd, buffer.data(), buffer.size(), 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0 || !HandleBytes(buffer.data(), size_t(n)))
                Invalidate();
        }
    }
}

bool MQXPCChannel::HandleBytes(const unsigned char* data, size_t size)
{
    const bool valid = mDecoder.Feed(data, size);
    while (std::optional<MQFrame> frame = mDecoder.Next()) {
        HandleFrame(std::move(*frame));
        if (IsInvalid())
            return false;
    }
    return valid;
}

void MQXPCChannel::HandleFrame(MQFrame frame)
{
    if (frame.kind == MQFrameKind::Reply) {
        Handler handler;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            auto it = mPendingReplies.find(frame.serial);
            if (it == mPendingReplies.end())
                return; // answered already (timed out) or never asked
            handler = std::move(it->second);
            mPendingReplies.erase(it);
        }
        MQXPCRawObject reply = MQXPCDictionaryCreate();
        reply->dictionary = std::move(frame.body);
        reply->kind = MQFrameKind::Reply;
        reply->serial = frame.serial;
        BodyHandle held = Adopt(reply);
        Post([handler, held] { handler(held.get()); });
        return;
    }
    MQXPCRawObject message = MQXPCDictionaryCreate();
    message->dictionary = std::move(frame.body);
    message->kind = frame.kind;
    message->serial = frame.serial;
    message->origin = weak_from_this();
    BodyHandle held = Adopt(message);
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        handler = mEventHandler;
    }
    if (handler)
        Post([handler, held] { handler(held.get()); });
}

void MQXPCChannel::Invalidate()
{
    Handler handler;
    std::map<uint64_t, Handler> pending;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mInvalid)
            return;
        mInvalid = true;
        handler = mEventHandler;
        pending.swap(mPendingReplies);
        // A cancelled end with a writer lets it drain and close; otherwise
        // nothing more can go out.
        const bool draining = mCancelled && mStarted && !mServiceMode && mPeerAlive;
        if (!draining) {
            mOutgoing.clear();
            if (mFd >= 0)
                ::shutdown(mFd, SHUT_RDWR);
        }
    }
    mWritable.notify_all();
    if (handler)
        Post([handler] { handler(kMQXPCErrorConnectionInvalid); });
    for (auto& [serial, reply] : pending) {
        Handler h = std::move(reply);
        Post([h] { h(kMQXPCErrorConnectionInvalid); });
    }
}

void MQXPCChannel::Post(std::function<void()> task)
{
    Queue queue;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        queue = mQueue;
    }
    if (queue)
        queue(std::move(task));
    else
        task();
}
