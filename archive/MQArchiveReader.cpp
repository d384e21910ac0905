// Reads an archive file as a stream: the checksum text, then the records
// inflated block by block, with the CRC-32 taken over every stored byte.
#include "archive/MQArchiveReader.h"

#include "archive/MQArchiveWriter.h"
#include "archive/MQFilePiece.h"
#include "archive/MQZipError.h"
#include "archive/MQZipFile.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <boost/iostreams/filter/zlib.hpp>
#include <zlib.h>

namespace {

// Stored bytes are read and inflated bytes come out in blocks of 64 KiB:
// few system calls, and a file's content reaches the disk in few writes.
constexpr std::size_t kBlock = 64 * 1024;
constexpr std::size_t kOutBlock = 64 * 1024;

[[noreturn]] void badArchive(const std::string& message)
{
    throw MQZipError(kMQZipBadContent, message);
}

} // namespace

// Bytes pass through two buffers: fillRaw loads in, refill inflates in[inPos, inEnd) into out, and
// take hands on out[outPos, outEnd). Each buffer is refilled from its start, so only once it is
// used up.
struct MQArchiveReader::Impl {
    // 15 is zlib's largest window, so a stream made with any window size can be inflated.
    explicit Impl(RawSource source) : source(std::move(source)), inflater(15, kBlock) {}

    void fillRaw()
    {
        inPos = 0;
        inEnd = source(in, kBlock);
        // Only 0 means the end; a short read is just a smaller block.
        if (inEnd == 0)
            rawEnd = true;
        else
            crc = ::crc32(crc, reinterpret_cast<const Bytef*>(in), static_cast<uInt>(inEnd));
    }

    // Inflates the next block into out; false once the stream has ended.
    bool refill()
    {
        while (!streamEnded) {
            if (inPos == inEnd && !rawEnd)
                fillRaw();
            const char* src = in + inPos;
            char* dest = out;
            bool more = true;
            try {
                // The filter moves src and dest past what it used and wrote, and returns false at
                // the end marker.
                more = inflater.filter().filter(src, in + inEnd, dest, out + kOutBlock, false);
            } catch (const boost::iostreams::zlib_error& error) {
                // With no input left to load, a lack of progress means the stream was cut short,
                // not damaged.
                if (error.error() == Z_BUF_ERROR && rawEnd)
                    endsEarly();
                badArchive("the compressed data is damaged (zlib error " +
                           std::to_string(error.error()) + ")");
            }
            std::size_t consumed = static_cast<std::size_t>(src - (in + inPos));
            inPos += consumed;
            outPos = 0;
            outEnd = static_cast<std::size_t>(dest - out);
            // The end marker can come in the same call as the last output, so trailing bytes are
            // reported before that output is handed on.
            if (!more) {
                streamEnded = true;
                checkNothingFollows();
            }
            if (outEnd > 0)
                return true;
            // Without this, a call that neither used nor produced anything at the end of the file
            // would be repeated forever.
            if (rawEnd && consumed == 0 && !streamEnded)
                endsEarly();
        }
        return false;
    }

    // Hands up to count inflated bytes to use, block by block.
    template <typename Use>
    std::uint64_t take(std::uint64_t count, Use use)
    {
        std::uint64_t done = 0;
        while (done < count) {
            if (outPos == outEnd && !refill())
                break;
            // With full blocks, a count of 100000 takes 65536 bytes, then 34464, and the rest of
            // the second block waits in out for the next call.
            std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(count - done, outEnd - outPos));
            use(out + outPos, n);
            outPos += n;
            done += n;
        }
        // Reached only when the loop ends normally: if refill or use throws, this call's bytes are
        // not counted.
        inflated += done;
        return done;
    }

    [[noreturn]] void endsEarly()
    {
        badArchive("the compressed data ends before its end marker");
    }

    void checkNothingFollows()
    {
        // If the marker ends at byte 900 of a 1000-byte block and 50 more bytes follow, extra is
        // 150. Going through fillRaw keeps those bytes in the CRC-32 too.
        std::uint64_t extra = inEnd - inPos;
        inPos = inEnd;
        while (!rawEnd) {
            fillRaw();
            extra += inEnd;
            inPos = inEnd;
        }
        if (extra > 0)
            badArchive(std::to_string(extra) + " bytes follow the end of the compressed data");
    }

    RawSource source;
    boost::iostreams::zlib_decompressor inflater;
    char in[kBlock];
    std::size_t inPos = 0;
    std::size_t inEnd = 0;
    bool rawEnd = false;
    char out[kOutBlock];
    std::size_t outPos = 0;
    std::size_t outEnd = 0;
    bool streamEnded = false;
    std::uint64_t inflated = 0;
    std::uint32_t stored = 0;
    uLong crc = ::crc32(0, nullptr, 0);
};

MQArchiveReader::MQArchiveReader(RawSource source) : mImpl(std::make_unique<Impl>(std::move(source)))
{
    // The checksum text is not part of the checksummed payload.
    char digits[MQArchiveWriter::kChecksumDigits];
    std::size_t got = 0;
    while (got < sizeof digits) {
        // Calling source directly, not through fillRaw, keeps these digits out of the CRC-32. The
        // loop is needed because source may return fewer bytes than asked.
        std::size_t n = mImpl->source(digits + got, sizeof digits - got);
        if (n == 0)
            break;
        got += n;
    }
    if (got < sizeof digits)
        badArchive("the archive is too short to hold its checksum");
    std::uint64_t value = 0;
    if (!MQFilePiece::parseDigits(digits, sizeof digits, value))
        badArchive("the checksum of the archive is not binary digits");
    mImpl->stored = static_cast<std::uint32_t>(value);
}

// Defined here because unique_ptr can delete Impl only where the type is complete.
MQArchiveReader::~MQArchiveReader() = default;

std::uint32_t MQArchiveReader::storedChecksum() const
{
    return mImpl->stored;
}

std::size_t MQArchiveReader::read(char* buffer, std::size_t count)
{
    // The buffer pointer is captured by reference, so each block lands right after the one before.
    return static_cast<std::size_t>(mImpl->take(count, [&buffer](const char* bytes, std::size_t n) {
        std::memcpy(buffer, bytes, n);
        buffer += n;
    }));
}

std::uint64_t MQArchiveReader::skip(std::uint64_t count)
{
    // Skipped bytes still have to be inflated, as later data refers back to them; a damaged stream
    // therefore throws here as well.
    return mImpl->take(count, [](const char*, std::size_t) {});
}

std::uint64_t MQArchiveReader::copyTo(MQZipFile& file, std::uint64_t count)
{
    return mImpl->take(count, [&file](const char* bytes, std::size_t n) { file.write(bytes, n); });
}

std::uint64_t MQArchiveReader::inflatedCount() const
{
    return mImpl->inflated;
}

std::uint32_t MQArchiveReader::finishChecksum()
{
    Impl& d = *mImpl;
    // Bytes already in the buffer were added to the CRC-32 when they were loaded, so they can be
    // dropped. Nothing is inflated here, which lets this work on a damaged stream, but records not
    // yet read are lost. A second call returns the same value.
    d.inPos = d.inEnd;
    while (!d.rawEnd)
        d.fillRaw();
    return static_cast<std::uint32_t>(d.crc);
}
