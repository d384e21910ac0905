// Reads an archive file as a stream: the checksum text, then the records
// inflated block by block, with the CRC-32 taken over every stored byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

class MQZipFile;

class MQArchiveReader {
public:
    // Fills buffer with up to count raw bytes of the archive file; 0 at its end.
    using RawSource = std::function<std::size_t(char* buffer, std::size_t count)>;

    // Reads the checksum text; throws when the file is too short for it or
    // it is not binary digits.
    explicit MQArchiveReader(RawSource source);
    ~MQArchiveReader();
    MQArchiveReader(const MQArchiveReader&) = delete;
    MQArchiveReader& operator=(const MQArchiveReader&) = delete;

    std::uint32_t storedChecksum() const;

    // Inflated bytes; fewer than count only where the records end, 0 after.
    // Throws when the stream is damaged, ends before its end marker (so its
    // Adler-32 was never checked) or has bytes after its end.
    std::size_t read(char* buffer, std::size_t count);
    // Reads and drops count inflated bytes; returns how many there were.
    std::uint64_t skip(std::uint64_t count);
    // Writes count inflated bytes to file; returns how many there were.
    std::uint64_t copyTo(MQZipFile& file, std::uint64_t count);
    std::uint64_t inflatedCount() const;

    // Reads whatever is left of the file, so that the checksum covers every
    // stored byte even after an error, and returns the computed CRC-32.
    std::uint32_t finishChecksum();

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};
