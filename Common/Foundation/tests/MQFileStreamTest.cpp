/*
 * Exercises MQFileStream, which buffers small reads and writes in front of a back end, and the
 * data and text streams that run on top of it. Some tests use real files in a temporary folder;
 * others use MemoryFile, which logs the calls that get through the buffer and fails on request. A
 * failed open is kept as a code in the stream, while failed writes, flushes and closes are raised
 * as exceptions. Because small writes wait in the buffer, their errors may appear only at Flush or
 * Close.
 */
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFilePaths.h"
#include "Common/Foundation/MQFileStream.h"
#include "Common/Foundation/MQFileStreamImp.h"
#include "Common/Foundation/MQIDataStream.h"
#include "Common/Foundation/MQITextStream.h"
#include "Common/Foundation/MQODataStream.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQStreamFactory.h"
#include "Common/Foundation/MQStreamObject.h"
#include "Common/Foundation/MQString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int32_t kBuffer = MQFileStream::kBufferSize;

// File errors are coded through the one errno table.
int Code(int error) { return MQFilePaths::ResultCodeForErrno(error); }

// A file in memory that counts the calls that reach it and can be told to fail.
class MemoryFile : public MQFileStreamImp {
public:
    // Lives outside MemoryFile because the stream holds the back end, while the test still needs
    // the results after Close. MemoryFile keeps only a reference, so the Log must be declared
    // before the stream.
    struct Log {
        std::string content;
        std::vector<int32_t> writes; // sizes of the writes that reached the file
        std::vector<int32_t> reads;
        bool closed = false;
        int openResult = 0;
        int32_t roomLeft = 0x7FFFFFFF; // bytes that fit before the disk is full
        bool failFlush = false;
        bool failClose = false;
    };
    explicit MemoryFile(Log& log) : mLog(log) {}

    void Write(const void* source, int32_t count) override
    {
        // Logged before the room is checked, so a write that is then refused appears in the list
        // too.
        mLog.writes.push_back(count);
        // A write that does not fit is refused as a whole: with room for 10 bytes, a write of 100
        // stores none of them.
        if (count > mLog.roomLeft)
            throw MQDiskFullException(Code(ENOSPC));
        mLog.roomLeft -= count;
        // The content only grows here. A write inside it leaves the bytes after it in place, which
        // the stream relies on when it patches earlier data.
        if (mLog.content.size() < std::size_t(mPosition + count))
            mLog.content.resize(std::size_t(mPosition + count));
        std::copy_n(static_cast<const char*>(source), count, mLog.content.begin() + mPosition);
        mPosition += count;
    }
    int32_t Read(void* destination, int32_t count) override
    {
        mLog.reads.push_back(count);
        // Limits the count to what is left, and to 0 when the position lies past the end, where
        // the difference would be negative.
        const int32_t n = std::max(0, std::min(count, int32_t(mLog.content.size()) - mPosition));
        std::copy_n(mLog.content.begin() + mPosition, n, static_cast<char*>(destination));
        mPosition += n;
        return n;
    }
    int32_t GetPosition() override { return mPosition; }
    void SetPosition(int32_t position) override { mPosition = position; }
    int32_t GetSize() override { return int32_t(mLog.content.size()); }
    void SetSize(int32_t size) override { mLog.content.resize(std::size_t(size)); }
    void Flush() override
    {
        if (mLog.failFlush)
            throw MQFileException(Code(EIO));
    }
    // Returns the code and does not throw, which lets the stream keep it as its open error.
    int Open(bool) override { return mLog.openResult; }
    void Close() override
    {
        // Set before the possible throw, so the log shows that Close was reached even when it
        // fails.
        mLog.closed = true;
        if (mLog.failClose)
            throw MQFileException(Code(EIO));
    }

private:
    Log& mLog;
    int32_t mPosition = 0;
};

// The bytes repeat every 23 places, so data that lands a few bytes off does not match the expected
// text, as it would with one repeated character. Different seeds show which write a byte came
// from.
std::string Pattern(int32_t size, char seed)
{
    std::string s(std::size_t(size), '\0');
    for (int32_t i = 0; i < size; ++i)
        s[std::size_t(i)] = char(seed + i % 23);
    return s;
}

class MQFileStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run at the same time out of each other's folder.
        mDir = fs::temp_directory_path() / ("mq-filestream-" + std::to_string(::getpid()));
        fs::create_directories(mDir);
    }
    void TearDown() override { fs::remove_all(mDir); }

    std::string ReadFile(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path mDir;
};

TEST_F(MQFileStreamTest, DataLandsWhereItWasWritten)
{
    struct Step {
        int32_t seek; // -1: no seek
        int32_t size;
        char seed;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int32_t length;
    };
    // In smallThenDirectOverlap four bytes are still buffered when 20000 are written from position
    // 2. If the four reached the file last, bytes 2 and 3 would be the old ones again; the length
    // is 2 + 20000 = 20002. In backInsideTheBuffer the patch ends at 15, but the 100 bytes already
    // there must all be kept, and three more from position 100 give 103.
    const Case cases[] = {
        {"bigThenTwoSmallPatches", {{-1, 30000, 'a'}, {2, 2, 'X'}, {29990, 10, 'Y'}}, 30000},
        {"smallThenDirectOverlap", {{-1, 4, 'a'}, {2, 20000, 'Z'}}, 20002},
        {"smallThenBufferedOverlap", {{-1, 4, 'a'}, {2, 10239, 'Z'}}, 10241},
        {"backInsideTheBuffer", {{-1, 100, 'a'}, {10, 5, 'Q'}, {100, 3, 'R'}}, 103},
        {"exactBufferThenOneMore", {{-1, kBuffer, 'a'}, {-1, 1, 'B'}}, kBuffer + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = mDir / c.name;
        std::string expected;
        {
            MQFileStream file(path, MQFileStream::kWrite);
            ASSERT_EQ(file.GetOpenError(), 0);
            // Follows the stream's position so that the expected content can be built beside it: a
            // seek sets it and a write moves it on.
            int32_t at = 0;
            for (const Step& step : c.steps) {
                if (step.seek >= 0) {
                    file.Seek(step.seek);
                    at = step.seek;
                }
                const std::string bytes = Pattern(step.size, step.seed);
                file.Write(bytes.data(), step.size);
                if (expected.size() < std::size_t(at + step.size))
                    expected.resize(std::size_t(at + step.size));
                expected.replace(std::size_t(at), bytes.size(), bytes);
                at += step.size;
            }
            // Asked before Close, so the length has to include bytes that are still in the buffer.
            EXPECT_EQ(file.GetLength(), c.length);
            file.Close();
        }
        EXPECT_EQ(ReadFile(path), expected);
    }
}

TEST_F(MQFileStreamTest, TheBufferBoundaryIsExact)
{
    struct Case {
        const char* name;
        int32_t size;
        std::vector<int32_t> writesBeforeClose;
    };
    // The limit is the full buffer size: a write of kBuffer bytes into an empty buffer goes
    // straight to the back end, and one byte less stays in memory until Close.
    const Case cases[] = {
        {"oneByteUnderIsBuffered", kBuffer - 1, {}},
        {"exactlyTheBufferGoesDirect", kBuffer, {kBuffer}},
        {"largerGoesDirect", kBuffer + 1, {kBuffer + 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFile::Log log;
        MQFileStream file(std::make_shared<MemoryFile>(log), MQFileStream::kWrite);
        const std::string bytes = Pattern(c.size, 'k');
        file.Write(bytes.data(), c.size);
        EXPECT_EQ(log.writes, c.writesBeforeClose);
        file.Close();
        // Compared only after Close, because the buffered case has written nothing before it.
        EXPECT_EQ(log.content, bytes);
        EXPECT_TRUE(log.closed);
    }

    const std::string content = Pattern(3 * kBuffer, 'r');
    struct ReadCase {
        const char* name;
        int32_t size;
        std::vector<int32_t> backEndReads;
    };
    // A read one byte short of the buffer still asks the back end for kBuffer bytes. The content
    // is three buffers long, so such a fill is never cut short by the end of the file.
    const ReadCase reads[] = {
        {"oneByteUnderFillsTheBuffer", kBuffer - 1, {kBuffer}},
        {"exactlyTheBufferGoesDirect", kBuffer, {kBuffer}},
        {"smallReadsShareOneFill", 100, {kBuffer}},
    };
    for (const auto& c : reads) {
        SCOPED_TRACE(c.name);
        MemoryFile::Log log;
        log.content = content;
        MQFileStream file(std::make_shared<MemoryFile>(log), MQFileStream::kRead);
        std::string got(std::size_t(c.size), '\0');
        EXPECT_EQ(file.Read(got.data(), c.size), c.size);
        EXPECT_EQ(got, content.substr(0, std::size_t(c.size)));
        // Only the 100-byte case reads again: its second read must come from the first fill. After
        // kBuffer - 1 bytes a single byte would be left, and another read would add a second entry
        // to the log.
        if (c.size < kBuffer - 200) {
            EXPECT_EQ(file.Read(got.data(), c.size), c.size); // from the buffer
            EXPECT_EQ(got, content.substr(std::size_t(c.size), std::size_t(c.size)));
        }
        EXPECT_EQ(log.reads, c.backEndReads);
    }
}

TEST_F(MQFileStreamTest, ReadsStopAtTheLength)
{
    const fs::path path = mDir / "short";
    std::ofstream(path, std::ios::binary) << "0123456789";
    MQFileStream file(path, MQFileStream::kRead);
    ASSERT_EQ(file.GetOpenError(), 0);
    EXPECT_EQ(file.GetLength(), 10);
    file.Seek(8);
    char buffer[4] = {};
    // From position 8 of 10 only two of the four bytes exist. A read at the end returns a short
    // count and then 0; it does not throw, and the position stops at 10.
    EXPECT_EQ(file.Read(buffer, 4), 2);
    EXPECT_EQ(std::string(buffer, 2), "89");
    EXPECT_EQ(file.GetPosition(), 10);
    EXPECT_EQ(file.Read(buffer, 4), 0);
}

TEST_F(MQFileStreamTest, FailuresAreRaised)
{
    struct Case {
        const char* name;
        // Runs before the stream is built, because openResult has to be set by the time the back
        // end is opened.
        std::function<void(MemoryFile::Log&)> arrange;
        std::function<void(MQFileStream&)> act;
        int code;
        bool diskFull;
    };
    // 100 bytes fit in the buffer, so Write succeeds and the full disk is noticed when Flush or
    // Close writes them out. The big block is twice the buffer and fails in Write itself.
    const std::string small = Pattern(100, 's');
    const std::string big = Pattern(kBuffer * 2, 'b');
    const Case cases[] = {
        {"diskFullOnTheDirectWrite", [](MemoryFile::Log& l) { l.roomLeft = 10; },
         [&](MQFileStream& f) { f.Write(big.data(), int32_t(big.size())); }, Code(ENOSPC), true},
        {"diskFullWhenTheBufferIsWrittenOut", [](MemoryFile::Log& l) { l.roomLeft = 10; },
         [&](MQFileStream& f) {
             f.Write(small.data(), 100);
             f.Close();
         },
         Code(ENOSPC), true},
        {"diskFullOnFlush", [](MemoryFile::Log& l) { l.roomLeft = 10; },
         [&](MQFileStream& f) {
             f.Write(small.data(), 100);
             f.Flush();
         },
         Code(ENOSPC), true},
        {"flushFails", [](MemoryFile::Log& l) { l.failFlush = true; }, [](MQFileStream& f) { f.Flush(); }, Code(EIO),
         false},
        {"closeFails", [](MemoryFile::Log& l) { l.failClose = true; },
         [&](MQFileStream& f) {
             f.Write(small.data(), 100);
             f.Close();
         },
         Code(EIO), false},
        {"writeAfterFailedOpen", [](MemoryFile::Log& l) { l.openResult = Code(EACCES); },
         [&](MQFileStream& f) { f.Write(small.data(), 1); }, Code(EACCES), false},
        {"writeAfterClose", [](MemoryFile::Log&) {},
         [&](MQFileStream& f) {
             f.Close();
             f.Write(small.data(), 1);
         },
         Code(EBADF), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFile::Log log;
        c.arrange(log);
        // A failed open does not throw here; the stored code is raised by the first write. The
        // stream is also destroyed after the failure with the fault still set, so its destructor
        // must not throw.
        MQFileStream file(std::make_shared<MemoryFile>(log), MQFileStream::kWrite);
        try {
            c.act(file);
            ADD_FAILURE() << "no exception";
        } catch (const MQDiskFullException& e) {
            EXPECT_TRUE(c.diskFull);
            EXPECT_EQ(e.GetCode(), c.code);
        } catch (const MQFileException& e) {
            EXPECT_FALSE(c.diskFull);
            EXPECT_EQ(e.GetCode(), c.code);
        }
    }
}

TEST_F(MQFileStreamTest, AFailedOpenIsReportedNotRaised)
{
    MQFileStream missing(mDir / "absent" / "file", MQFileStream::kRead);
    EXPECT_EQ(missing.GetOpenError(), Code(ENOENT));
    char c = 0;
    // Reading from a file that did not open gives 0 bytes, whereas writing to one raises the open
    // error.
    EXPECT_EQ(missing.Read(&c, 1), 0);
    MQIDataStream in(missing);
    EXPECT_FALSE(in.IsNativeFile());

    // POSIX lets a folder be opened for reading, so a successful open call alone is not enough for
    // the stream to report EISDIR.
    MQFileStream folder(mDir, MQFileStream::kRead);
    EXPECT_EQ(folder.GetOpenError(), Code(EISDIR));
}

TEST_F(MQFileStreamTest, AFullDiskIsReportedByTheRealFile)
{
    // /dev/full is a Linux device on which writes fail with ENOSPC, so the real back end can be
    // tested without filling a disk. Other systems skip the test.
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    MQFileStream file(fs::path("/dev/full"), MQFileStream::kWrite);
    ASSERT_EQ(file.GetOpenError(), 0);
    // Three bytes stay in the buffer, so this call succeeds and the error comes from Close.
    file.Write("abc", 3);
    try {
        file.Close();
        ADD_FAILURE() << "no exception";
    } catch (const MQDiskFullException& e) {
        // The code every writer gives a full disk, and the file it concerns.
        EXPECT_EQ(e.GetCode(), -34);
        EXPECT_EQ(e.GetNativePath(), "/dev/full");
    }
}

TEST_F(MQFileStreamTest, StreamsOpenThroughTheInstalledFactory)
{
    class MemoryFactory : public MQStreamFactory {
    public:
        explicit MemoryFactory(MemoryFile::Log& log) : mLog(log) {}
        std::unique_ptr<MQFileStreamImp> CreateFileStreamImp(const fs::path& path) override
        {
            // The path is put into the content, which proves that the stream passed it to the
            // installed factory.
            mLog.content = path.string() + ":";
            return std::make_unique<MemoryFile>(mLog);
        }
        MemoryFile::Log& mLog;
    };
    MemoryFile::Log log;
    MQStreamFactory::SetInstance(std::make_unique<MemoryFactory>(log));
    {
        MQFileStream file(fs::path("/nowhere/doc"), MQFileStream::kWrite);
        // Writing starts at position 0, so without the seek "abc" would overwrite the beginning of
        // the path.
        file.Seek(file.GetLength());
        file.Write("abc", 3);
        file.Close();
    }
    EXPECT_EQ(log.content, "/nowhere/doc:abc");
    // The installed factory refers to the local log and would outlive it if it stayed in place.
    // Removing it also keeps later tests from getting files in memory.
    MQStreamFactory::DeleteInstance(); // the POSIX factory comes back on next use
    MQFileStream missing(mDir / "none", MQFileStream::kRead);
    EXPECT_EQ(missing.GetOpenError(), Code(ENOENT));
}

// Read must take the fields in the order in which Write puts them; the stream relies on this and
// stores no field names.
class Record : public MQStreamObject {
public:
    void Read(MQIStream& s) override
    {
        s >> mNumber;
        s.ReadMQString(mText);
    }
    void Write(MQOStream& s) const override
    {
        s << mNumber;
        s.WriteMQString(mText);
    }
    int32_t mNumber = 0;
    MQString mText;
};

TEST_F(MQFileStreamTest, DataStreamsRoundTripThroughAFile)
{
    const fs::path path = mDir / "doc";
    std::ofstream(path, std::ios::binary) << std::string(50000, 'x'); // truncated by the stream
    {
        MQFileStream file(path, MQFileStream::kWrite);
        MQODataStream out(file);
        // Text lengths run from 0 to 16, so empty strings are covered. Odd records get an id and
        // even ones -1, which mixes records inside and outside the chain of links.
        for (int i = 0; i < 3000; ++i) {
            Record r;
            r.mNumber = i;
            r.mText = MQString(std::string(std::size_t(i % 17), char('a' + i % 26)));
            r.SetStreamID(i % 2 ? i : -1);
            out.WriteObject(r);
        }
        file.Close();
    }
    MQFileStream file(path, MQFileStream::kRead);
    MQIDataStream in(file);
    EXPECT_TRUE(in.IsNativeFile());
    // Record 0 has an empty text. Signature and head link take 8 bytes, the record's header 12,
    // its number 4 and the empty text 4, so the second record starts at 28.
    EXPECT_EQ(in.GetChainLink(), 8 + 12 + 4 + 4); // the first record with an id is the second
    for (int i = 0; i < 3000; ++i) {
        Record r;
        in.ReadObject(r);
        ASSERT_EQ(r.mNumber, i);
        ASSERT_EQ(r.mText, MQString(std::string(std::size_t(i % 17), char('a' + i % 26))));
    }
    // After 3000 records nothing may be left, which also shows that each read used exactly the
    // bytes of its record.
    EXPECT_TRUE(in.AtEnd());
}

TEST_F(MQFileStreamTest, ABadRecordLengthInAFileIsCorruption)
{
    // Signature, head link, then a record whose length points far past the end.
    const fs::path path = mDir / "bad";
    // The count of 24 is needed because the literal contains zero bytes, at which the string would
    // otherwise end.
    const std::string bytes("\xC5\xC5\xC5\xC5\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x00\x10\x00\x00\x00\x00\x00\x01",
                            24);
    std::ofstream(path, std::ios::binary) << bytes;
    MQFileStream file(path, MQFileStream::kRead);
    MQIDataStream in(file);
    Record r;
    try {
        // The impossible length must be noticed and raised as an MQException, not treated as a
        // short read.
        in.ReadObject(r);
        ADD_FAILURE() << "no exception";
    } catch (const MQException& e) {
        EXPECT_EQ(e.GetMessage(), "Corrupted file");
    }
}

TEST_F(MQFileStreamTest, TextLinesFromAFile)
{
    const fs::path path = mDir / "list.txt";
    std::ofstream(path, std::ios::binary) << "first\r\n\r\nsecond\rthird";
    MQFileStream file(path, MQFileStream::kRead);
    MQITextStream in(file);
    // Starts at -1 so that the check shows that ReadLine sets it.
    int blank = -1;
    // ReadLine takes the blank line after "first" along and reports it in the count, so the next
    // call returns "second". A CR with LF, a CR alone and the end of the file each end a line, and
    // CR LF counts as one ending, not two.
    EXPECT_EQ(in.ReadLine(blank), "first");
    EXPECT_EQ(blank, 1);
    EXPECT_EQ(in.ReadLine(), "second");
    EXPECT_EQ(in.ReadLine(), "third");
    EXPECT_TRUE(in.AtEnd());
}

} // namespace
