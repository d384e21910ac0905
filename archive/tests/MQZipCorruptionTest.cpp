// Damaged archives: every one ends with a message and a non-zero status,
// and nothing is created, not even the destination folder.
#include "archive/tests/ArchiveTestSupport.h"

#include "archive/MQZip.h"
#include "archive/MQZipError.h"

#include <chrono>
#include <cstdio>
#include <sstream>

#include <gtest/gtest.h>
#include <zlib.h>

using namespace mqziptest;

namespace {

// Feeds damaged, oversized and swapped archives to MQZip and checks the status, the message and
// what is left on disk. The sound payload below is the common starting point: a test alters it
// before or after compression, then wraps it with a matching or a wrong checksum, which decides
// the layer that has to notice. The table of cases runs the built program, while the other tests
// call the class in-process to reach its log, expansion cap and hook between passes. Each scratch
// folder holds only what the test put there, so a name listing exposes leftovers.
const std::string kPayload = record(0, "Update") + fileRecord("run.sh", "echo hi") + record(2, "lib") +
                             fileRecord("a.dat", "abc") + record(3, "lib");

std::string crcMessage(std::uint32_t stored, std::uint32_t computed)
{
    // The stored value comes first and the computed one second, in hexadecimal without leading
    // zeros. At most 41 characters result, so the buffer is large enough.
    char text[64];
    std::snprintf(text, sizeof text, "ERROR: CRC mismatch %x != %x\n", stored, computed);
    return text;
}

std::string flipped(std::string bytes, std::size_t at)
{
    // The argument is a copy, so the caller's archive stays intact. An offset of 32 or more hits
    // the compressed data; a lower one would turn a checksum digit into a character that is no
    // digit.
    bytes[at] = static_cast<char>(bytes[at] ^ 0x20);
    return bytes;
}

TEST(MQZipCorruption, DamagedArchivesAreRefusedWithAMessage)
{
    const std::string good = archiveFromPayload(kPayload);
    const std::string compressed = zlibDeflate(kPayload);
    std::string gzip;
    {
        // The same data in a gzip wrapper instead of the zlib one.
        gzip = "\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03";
        // Dropping two bytes in front and four at the end removes the zlib header and the
        // Adler-32, leaving the bare deflate data.
        std::string raw = compressed.substr(2, compressed.size() - 6);
        gzip += raw + std::string(8, '\0');
    }
    // The last byte belongs to the Adler-32, so the deflate data still expands in full and only
    // the closing check can fail.
    std::string badAdler = compressed;
    badAdler.back() = static_cast<char>(badAdler.back() ^ 1);
    // Character 31 is the lowest of the 32 checksum digits, so the stored value becomes the true
    // one with its last bit flipped, as the expected message computes it.
    std::string goodChangedCrc = good;
    goodChangedCrc[31] = good[31] == '0' ? '1' : '0';

    // In this table status 4 goes with a checksum mismatch and 2 with malformed content.
    // Thirty-two zeros alone pass the checksum, because the CRC-32 of no bytes is 0, and fail only
    // for want of a stream. Offsets count payload bytes: the root record "Update" takes 16 + 16 +
    // 6 = 38, so the next record starts at 38, and after "U" at 33. Cases that append to the sound
    // payload put valid records before the damage, so they also show that nothing is written
    // before the whole archive has been checked.
    struct Case {
        const char* name;
        std::string archive;
        int status;
        std::string message;
    } cases[] = {
        {"empty file", "", 2, "ERROR: the archive is too short to hold its checksum\n"},
        {"shorter than the checksum text", good.substr(0, 31), 2,
         "ERROR: the archive is too short to hold its checksum\n"},
        {"checksum text with another character", std::string(31, '0') + "2" + compressed, 2,
         "ERROR: the checksum of the archive is not binary digits\n"},
        {"checksum text and nothing else", std::string(32, '0'), 2,
         "ERROR: the compressed data ends before its end marker\n"},
        {"a payload byte changed", flipped(good, 40), 4,
         crcMessage(crcOf(compressed), crcOf(flipped(good, 40).substr(32)))},
        {"the stored checksum changed", goodChangedCrc, 4,
         crcMessage(crcOf(compressed) ^ 1, crcOf(compressed))},
        {"stream cut short, checksum matching", archiveFromCompressed(compressed.substr(0, compressed.size() - 4)),
         2, "ERROR: the compressed data ends before its end marker\n"},
        {"stream cut in its header", archiveFromCompressed(compressed.substr(0, 1)), 2,
         "ERROR: the compressed data ends before its end marker\n"},
        {"wrong Adler-32, checksum matching", archiveFromCompressed(badAdler), 2,
         "ERROR: the compressed data is damaged"},
        {"bytes after the stream", archiveFromCompressed(compressed + "junk"), 2,
         "ERROR: 4 bytes follow the end of the compressed data\n"},
        {"a second stream after the first", archiveFromCompressed(compressed + compressed), 2,
         "bytes follow the end of the compressed data\n"},
        {"bytes after the stream, outside the checksum", good + "junk", 4, "ERROR: CRC mismatch"},
        {"gzip instead of zlib", archiveFromCompressed(gzip), 2, "ERROR: the compressed data is damaged"},
        {"raw deflate instead of zlib", archiveFromCompressed(compressed.substr(2, compressed.size() - 6)), 2,
         "ERROR: the compressed data is damaged"},
        {"record cut in its first fields", archiveFromPayload(kPayload + digits(1, 16) + "0101"), 2,
         "is cut short\n"},
        {"record cut in its size field", archiveFromPayload(kPayload + digits(1, 16) + digits(1, 16) + "0"), 2,
         "is cut short\n"},
        {"record cut in its name", archiveFromPayload(kPayload + digits(2, 16) + digits(10, 16) + "abc"), 2,
         "is cut short\n"},
        {"record cut in its content",
         archiveFromPayload(kPayload + digits(1, 16) + digits(1, 16) + digits(10, 32) + "f" + "abc"), 2,
         "is cut short\n"},
        {"content far longer than the data",
         archiveFromPayload(record(0, "Update") + digits(1, 16) + digits(1, 16) + digits(0xFFFFFFFF, 32) + "f"), 2,
         "ERROR: the record at offset 38 is cut short\n"},
        {"a type field with another character",
         archiveFromPayload(kPayload + std::string(15, '0') + "x" + digits(1, 16) + "n"), 2,
         "has a field that is not binary digits\n"},
        {"a size field with a space",
         archiveFromPayload(record(0, "U") + digits(1, 16) + digits(1, 16) + std::string(31, '0') + " f"), 2,
         "ERROR: the record at offset 33 has a field that is not binary digits\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        writeFile(scratch / "bad.zip", c.archive);
        RunResult run = runMQZip({"-d", "bad.zip", "out"}, scratch.path());
        EXPECT_EQ(run.status, c.status);
        // The message is searched for anywhere in the output, which lets a case give just the part
        // that does not vary.
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Decompress Build"), std::string::npos) << run.output;
        // With bad.zip as the only name left, neither the destination nor a temporary file was
        // created beside it.
        EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{"bad.zip"});
    }
}

// Every single changed byte, with the checksum made to match again so that
// the stream and the records themselves are put to the test.
TEST(MQZipCorruption, NoChangedByteCrashesOrWritesHalfAnArchive)
{
    const std::string compressed = zlibDeflate(kPayload);
    ScratchFolder scratch;
    std::ostringstream log;
    // One object serves every attempt, so state left over from a refused archive would show up in
    // later ones.
    MQZip zip(log);
    int refused = 0;
    for (std::size_t at = 0; at < compressed.size(); ++at) {
        // The masks flip the lowest bit, the highest bit and all eight bits of the byte.
        for (char mask : {'\x01', '\x80', '\xff'}) {
            SCOPED_TRACE("byte " + std::to_string(at) + " mask " + std::to_string(int(mask)));
            std::string changed = compressed;
            changed[at] = static_cast<char>(changed[at] ^ mask);
            writeFile(scratch / "c.zip", archiveFromCompressed(changed));
            // Each attempt has a destination of its own, so output from an accepted archive cannot
            // upset the check for a later refused one.
            fs::path out = scratch / ("out" + std::to_string(at) + "-" + std::to_string(int(mask)));
            int status = zip.decompress((scratch / "c.zip").string(), out.string());
            if (status == kMQZipSuccess)
                continue;
            ++refused;
            // The checksum was recomputed over the changed bytes, so a refusal has to come from
            // the stream or the records, never as a checksum mismatch.
            EXPECT_EQ(status, kMQZipBadContent);
            EXPECT_FALSE(fs::exists(out));
        }
    }
    // Without this the test would also pass if every change were accepted.
    EXPECT_GT(refused, 0);
}

// A zlib stream of a root and one file of count times 16 MiB of zeros, a
// few kilobytes a 16 MiB: each piece is deflated on its own and ends on a
// full flush, so copies of it can follow one another.
std::string zerosStream(const std::string& header, std::uint32_t count)
{
    auto deflatePiece = [](std::string_view bytes) {
        z_stream z{};
        // Negative window bits give raw deflate with no header or trailer, which would otherwise
        // stand in the middle of the joined stream.
        deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        std::string out(deflateBound(&z, bytes.size()) + 64, '\0');
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        z.avail_in = static_cast<uInt>(bytes.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = static_cast<uInt>(out.size());
        // A full flush ends on a byte boundary and forgets earlier data, so no piece refers back
        // into the one before it. It also leaves the stream open, with no block marked as final.
        deflate(&z, Z_FULL_FLUSH);
        out.resize(out.size() - z.avail_out);
        deflateEnd(&z);
        return out;
    };
    const std::size_t piece = 16 << 20;
    std::string zeros = deflatePiece(std::string(piece, '\0'));
    std::string stream = "\x78\xda" + deflatePiece(header);
    for (std::uint32_t i = 0; i < count; ++i)
        stream += zeros;
    // No flushed piece carries the final mark, so the inflater would never reach the stream's end
    // without this block. The length is passed because the literal contains a zero byte.
    stream += std::string("\x03\x00", 2); // an empty final block
    uLong adler = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(header.data()),
                          static_cast<uInt>(header.size()));
    // Zero bytes leave the low Adler sum at 1 and add 1 to the high sum each time. For 16777216
    // bytes the high half is 16777216 % 65521 = 3840, giving 0x0F000001 without reading the zeros.
    const uLong zerosAdler = ((piece % 65521) << 16) | 1;
    // Combining needs only the two checksums and the length of the second part, so the total is
    // built without expanding the data.
    for (std::uint32_t i = 0; i < count; ++i)
        adler = adler32_combine(adler, zerosAdler, static_cast<z_off_t>(piece));
    // zlib stores the Adler-32 with its most significant byte first.
    for (int shift = 24; shift >= 0; shift -= 8)
        stream += static_cast<char>((adler >> shift) & 0xFF);
    return stream;
}

// The checksum covers the stored bytes: a mismatch is found without
// inflating anything, however much the archive claims.
TEST(MQZipCorruption, AChecksumMismatchIsFoundBeforeInflating)
{
    const std::uint32_t pieces = 255; // 4080 MiB of zeros in about 4 MB
    // 255 pieces make 4278190080 bytes, which still fits the 32-digit size field; 256 pieces would
    // need a 33rd digit.
    std::uint64_t size = std::uint64_t(pieces) << 24;
    const std::string header = record(0, "Update") + digits(1, 16) + digits(4, 16) + digits(size, 32) + "bomb";
    std::string stream = zerosStream(header, pieces);
    ScratchFolder scratch;
    // One bit of the stored checksum is wrong while the stream stays whole, so the mismatch is the
    // sole reason for refusal.
    writeFile(scratch / "bomb.zip", digits(crcOf(stream) ^ 0x10, 32) + stream);

    std::ostringstream log;
    MQZip zip(log);
    auto start = std::chrono::steady_clock::now();
    int status = zip.decompress((scratch / "bomb.zip").string(), (scratch / "out").string());
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(status, kMQZipChecksumMismatch);
    EXPECT_NE(log.str().find(crcMessage(crcOf(stream) ^ 0x10, crcOf(stream))), std::string::npos) << log.str();
    // Reading 4 MB takes milliseconds; inflating 4 GiB takes many seconds.
    EXPECT_LT(took.count(), 2.0);
    EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{"bomb.zip"});

    // The stream itself is sound: with the right checksum it is refused only
    // for its size.
    writeFile(scratch / "bomb.zip", archiveFromCompressed(stream));
    // 1 << 20 is the 1048576 the message has to name. The payload is 106 header bytes plus the
    // zeros, far beyond that.
    zip.setExpansionCap(1 << 20);
    EXPECT_EQ(zip.decompress((scratch / "bomb.zip").string(), (scratch / "out").string()), kMQZipBadContent);
    EXPECT_NE(log.str().find("expands to more than 1048576 bytes"), std::string::npos) << log.str();
}

// The archive is read from the one open file: bytes that change after the
// checking pass fail the check again in the writing pass, and another file
// put at the path meanwhile is never read.
TEST(MQZipCorruption, AnArchiveChangedBetweenThePassesIsRefused)
{
    // Both payloads are 115 bytes with names and contents of equal length, so no record length
    // gives the exchange away.
    const std::string checked = archiveFromPayload(record(0, "Update") + fileRecord("run.sh", "checked"));
    const std::string other = archiveFromPayload(record(0, "Others") + fileRecord("evil.s", "planted"));
    struct Case {
        const char* name;
        bool inPlace; // the same file rewritten, or another file renamed over the path
        int status;
        std::string tree;
    } cases[] = {
        {"rewritten in place", true, kMQZipChecksumMismatch, ""},
        {"replaced by another file", false, kMQZipSuccess, "d Update\nf Update/run.sh: checked\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        writeFile(scratch / "a.zip", checked);
        writeFile(scratch / "other.zip", other);
        std::ostringstream log;
        MQZip zip(log);
        zip.setBetweenPasses([&] {
            // Rewriting changes the bytes behind the descriptor already open. The new archive
            // matches its own checksum, so the expected mismatch requires something kept from the
            // first pass to compare with.
            if (c.inPlace) {
                writeFile(scratch / "a.zip", other); // the same file, truncated and rewritten
            } else {
                // A rename only points the path at another file; the open descriptor keeps the
                // checked one, so the original content must come out.
                fs::rename(scratch / "other.zip", scratch / "a.zip");
            }
        });
        EXPECT_EQ(zip.decompress((scratch / "a.zip").string(), (scratch / "out").string()), c.status) << log.str();
        if (c.status == kMQZipChecksumMismatch) {
            EXPECT_NE(log.str().find("ERROR: CRC mismatch "), std::string::npos) << log.str();
            // Both archives remain and "out" is absent, so the writing pass left nothing behind
            // when it failed.
            EXPECT_EQ(namesIn(scratch.path()), (std::vector<std::string>{"a.zip", "other.zip"}));
        } else {
            EXPECT_EQ(listTree(scratch / "out"), c.tree);
        }
    }
}

} // namespace
