// Writes the staging tree of an expansion on a thread of its own, so that
// inflating and the file system's work go on side by side. Work goes over
// in batches of about a megabyte whose buffers are used again, so memory
// stays flat and small files cost no allocation of their own.
#pragma once

#include "archive/MQWorkQueue.h"
#include "archive/MQZipFile.h"

#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class MQStagingWriter {
public:
    // Content goes over in pieces of at most this size.
    static constexpr std::size_t kChunk = 1 << 20;

    MQStagingWriter();
    // Stops the thread; what is still queued is dropped.
    ~MQStagingWriter();
    MQStagingWriter(const MQStagingWriter&) = delete;
    MQStagingWriter& operator=(const MQStagingWriter&) = delete;

    // staged is the path to write, shown the path messages name. A failure
    // of the thread is rethrown by the next call.
    void makeFolder(const std::string& staged, const std::string& shown);
    // A file: its first piece names it, the others follow until last. Each
    // returns room for count bytes of content, to be filled before the next
    // call. A name written before is written anew under a temporary name
    // and renamed.
    char* startFile(const std::string& staged, const std::string& shown, std::size_t count, bool last);
    char* addBytes(std::size_t count, bool last);
    // Waits until everything is written; rethrows a failure.
    void finish();

private:
    enum class Kind { Folder, FileStart, FileBytes };
    struct Op {
        Kind kind;
        std::size_t staged; // lengths of the texts that follow each other in the batch's bytes
        std::size_t shown;
        std::size_t content;
        bool last;
    };
    struct Batch {
        std::string bytes;
        std::vector<Op> ops;
    };

    struct OpenFile {
        ~OpenFile();
        std::optional<MQZipFile> file;
        std::string staged;
        std::string shown;
        std::string temporary; // set when the file goes in under a temporary name
        // The folder files were last made in, held open: files of one folder
        // come together, and a name looked up there is one part, not a path.
        std::string folder;
        int folderFd = -1;
    };

    char* add(Kind kind, const std::string& staged, const std::string& shown, std::size_t count, bool last);
    void send();
    void run();
    void write(const Batch& batch, OpenFile& open);

    std::unique_ptr<Batch> mBatch;
    MQWorkQueue<std::unique_ptr<Batch>> mQueue;
    std::mutex mPoolMutex;
    std::vector<std::unique_ptr<Batch>> mPool;
    // Written by the thread before it cancels the queue, read after.
    std::exception_ptr mFailure;
    std::thread mThread;
};
