// One end of the application-helper connection: a Unix-domain stream socket
// carrying frames. The application's end starts the helper program on its
// first send, with the other end of a socketpair as descriptor 3, so that no
// name in the file system or the abstract namespace reaches it; the helper's
// end is that descriptor.
//
// Events (received messages and errors) go to the event handler and replies
// to their reply handlers, both through the channel's target queue. The
// first end of file, I/O or protocol error, or a cancel delivers
// "connection invalid" once to the event handler and to every pending reply
// handler; nothing is delivered after it.
#pragma once

#include "helper/MQXPCObjectBody.h"

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class MQXPCChannel : public std::enable_shared_from_this<MQXPCChannel> {
public:
    // Handlers get a borrowed object, valid for the call.
    using Handler = std::function<void(MQXPCRawObject)>;
    // Runs a task where the handlers belong; the default runs it at once on
    // the channel's own thread.
    using Queue = std::function<void(std::function<void()>)>;

    // Frames queued for writing beyond this are dropped, so that a send never
    // waits for a stuck peer.
    static constexpr size_t kMaxQueuedFrames = 4096;

    // The application's end: the helper is found by ServiceProgram and
    // started on the first send after Resume.
    static std::shared_ptr<MQXPCChannel> CreateForService(const std::string& serviceName);
    // An end over a connected socket that the channel now owns; in service
    // mode it reads and writes on the thread that calls RunServiceLoop.
    static std::shared_ptr<MQXPCChannel> CreateOverDescriptor(int fd, bool serviceMode);

    ~MQXPCChannel();
    MQXPCChannel(const MQXPCChannel&) = delete;
    MQXPCChannel& operator=(const MQXPCChannel&) = delete;

    // The program for a service name: one set by SetServiceProgram, else the
    // name's last dot-separated word beside this program's executable.
    static std::string ServiceProgram(const std::string& serviceName);
    static void SetServiceProgram(const std::string& serviceName, const std::string& path);

    void SetEventHandler(Handler handler);
    void SetTargetQueue(Queue queue);
    // Runs when the channel is finally destroyed, on whichever thread lets
    // it go last.
    void SetFinalizer(std::function<void()> finalizer);
    void Resume();
    void Cancel();
    bool IsInvalid() const;

    // Sends a dictionary; with a reply handler the peer is asked to answer.
    // A reply (made by MQXPCDictionaryCreateReply) goes out on its serial.
    // A message too large for a frame, or beyond a full queue, is dropped;
    // its reply handler then hears "connection invalid".
    void Send(MQXPCRawObject message, Handler replyHandler = nullptr);

    // Service mode: reads and handles messages on this thread until the
    // connection is invalid; a byte readable on wakeFd delivers "termination
    // imminent". Handlers run inline, one message at a time.
    void RunServiceLoop(int wakeFd);

    // The helper's process id, 0 before it is started.
    pid_t GetPeerProcess() const;
    // Waits up to timeout for the helper this end started to end and been
    // reaped; its wait status, or -1.
    int WaitForPeerExit(std::chrono::milliseconds timeout);

private:
    MQXPCChannel(int fd, std::string serviceName, bool serviceMode);

    bool StartLocked(std::unique_lock<std::mutex>& lock);
    void ReaderLoop();
    void WriterLoop();
    // Decodes bytes; false once the connection is invalid.
    bool HandleBytes(const unsigned char* data, size_t size);
    void HandleFrame(MQFrame frame);
    void Invalidate();
    void Post(std::function<void()> task);
    bool WriteAll(const std::vector<unsigned char>& bytes);

    mutable std::mutex mMutex;
    std::condition_variable mWritable;
    int mFd = -1;
    const std::string mServiceName;
    const bool mServiceMode;
    pid_t mPeer = 0;
    int mPeerStatus = -1;
    std::condition_variable mPeerExited;
    bool mResumed = false;
    bool mStarted = false;
    bool mInvalid = false;
    bool mCancelled = false;
    bool mPeerAlive = true; // until the reader sees the end
    uint64_t mNextSerial = 1;
    Handler mEventHandler;
    Queue mQueue;
    std::function<void()> mFinalizer;
    std::map<uint64_t, Handler> mPendingReplies;
    std::deque<std::vector<unsigned char>> mOutgoing;
    MQFrameDecoder mDecoder; // reader side only
};
