// Writes an archive file: the checksum text, then one zlib stream of the
// records, built in a temporary file beside the destination. The stream is
// deflated in pieces on a pool of threads and written in order: its bytes
// are the same whatever the number of threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include <boost/filesystem/path.hpp>

class MQArchiveWriter {
public:
    static constexpr std::size_t kChecksumDigits = 32;

    // One per core.
    static unsigned defaultThreads();

    // Creates the temporary file; nothing appears at the destination until
    // commit. threads: how many deflate at once.
    explicit MQArchiveWriter(const boost::filesystem::path& destination, unsigned threads = defaultThreads());
    // Removes the temporary file unless the archive was committed.
    ~MQArchiveWriter();
    MQArchiveWriter(const MQArchiveWriter&) = delete;
    MQArchiveWriter& operator=(const MQArchiveWriter&) = delete;

    // Feeds inflated record bytes to the compressor.
    void write(const char* data, std::size_t count);

    // Ends the zlib stream, writes the checksum of the compressed bytes in
    // front of them and moves the file to the destination without replacing
    // anything there. False when the destination appeared meanwhile.
    bool commit();

    const boost::filesystem::path& temporaryPath() const;

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};
