// Reads the files of a piece list ahead on a thread of its own, in list
// order, so that reading and deflating go on side by side. At most a few
// megabytes wait in memory.
#pragma once

#include "archive/MQWorkQueue.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <thread>
#include <vector>

class MQFilePiece;

class MQFileReadAhead {
public:
    static constexpr std::size_t kChunk = 1 << 20;

    // One piece of a file's content. The first piece of a file carries the
    // size the file had when it was opened; the last says whether the file
    // held other than exactly that many bytes by the end.
    struct Chunk {
        std::string bytes;
        std::uint64_t size = 0;
        bool last = false;
        bool changed = false;
        std::exception_ptr failure; // opening or reading failed
    };

    // pieces must outlive this object; only file records are read.
    explicit MQFileReadAhead(const std::vector<MQFilePiece>& pieces);
    ~MQFileReadAhead();
    MQFileReadAhead(const MQFileReadAhead&) = delete;
    MQFileReadAhead& operator=(const MQFileReadAhead&) = delete;

    // The next piece of content, in list order.
    Chunk next();

private:
    void run(const std::vector<MQFilePiece>& pieces);

    MQWorkQueue<Chunk> mQueue;
    std::thread mThread;
};
