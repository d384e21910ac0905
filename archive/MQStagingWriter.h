// Writes the staging tree of an expansion on a thread of its own, so that
// inflating and the file system's work go on side by side. Memory stays
// bounded: the queue holds at most a few megabytes of content.
#pragma once

#include "archive/MQWorkQueue.h"

#include <cstddef>
#include <exception>
#include <string>
#include <thread>

class MQStagingWriter {
public:
    // Content goes into the queue in pieces of at most this size.
    static constexpr std::size_t kChunk = 1 << 20;

    MQStagingWriter();
    // Stops the thread; what is still queued is dropped.
    ~MQStagingWriter();
    MQStagingWriter(const MQStagingWriter&) = delete;
    MQStagingWriter& operator=(const MQStagingWriter&) = delete;

    // staged is the path to write, shown the path messages name. Each call
    // first rethrows a failure of the thread, so one surfaces early.
    void makeFolder(std::string staged, std::string shown);
    // A file: its first piece names it, the others follow until last. A name
    // written before is written anew under a temporary name and renamed.
    void startFile(std::string staged, std::string shown, std::string bytes, bool last);
    void addBytes(std::string bytes, bool last);
    // Waits until everything queued is written; rethrows a failure.
    void finish();

private:
    enum class Kind { Folder, FileStart, FileBytes };
    struct Job {
        Kind kind;
        std::string staged;
        std::string shown;
        std::string bytes;
        bool last;
    };

    void push(Job job);
    void run();

    MQWorkQueue<Job> mQueue;
    // Written by the thread before it cancels the queue, read after.
    std::exception_ptr mFailure;
    std::thread mThread;
};
