// Packing: archives byte for byte as the format fixes them, default names,
// existing destinations, and input that cannot be archived.
#include "archive/tests/ArchiveTestSupport.h"

#include "archive/MQArchiveWriter.h"
#include "archive/MQFilePiece.h"
#include "archive/MQZip.h"
#include "archive/MQZipError.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace mqziptest;

namespace {

// 0xe9 followed by a space is a broken UTF-8 sequence, and 0xff and 0xfe occur in no valid one, so
// treating names as text would change or reject this one.
const std::string kNonUtf8 = "caf\xe9 \xff\xfe";

TEST(MQZipPack, ArchivesMatchAnIndependentWriterByteForByte)
{
    struct Case {
        const char* name;
        // Link targets are relative to the folder holding the link. In the links case they lie
        // outside Update, so their content can reach the archive only if the links are followed.
        std::vector<Entry> tree; // under the scratch folder
        // Passed on exactly as spelled, because the spelling becomes the root name: "Update/"
        // keeps its separator and "out/Update" its folder.
        std::string source;
    } cases[] = {
        {"the example of the format",
         {{'f', "Update/run.sh", "#!/bin/sh\necho hi\n"}, {'f', "Update/lib/a.dat", "abc"}},
         "Update"},
        {"empty source folder", {{'d', "Update", ""}}, "Update"},
        {"empty folders, folders holding only folders",
         {{'d', "Update/empty", ""}, {'d', "Update/only/folders/here", ""}}, "Update"},
        {"zero-byte and hidden files", {{'f', "Update/.hidden", ""}, {'f', "Update/zero", ""}}, "Update"},
        {"names with spaces and non-UTF-8 bytes",
         {{'f', "Update/a name with spaces", "x"}, {'d', "Update/" + kNonUtf8, ""},
          {'f', "Update/" + kNonUtf8 + "/" + kNonUtf8, "y"}},
         "Update"},
        {"a file over many compressor blocks", {{'f', "Update/big", sampleBytes(3 << 20, 1)}}, "Update"},
        {"trailing separator kept in the root", {{'f', "Update/run.sh", "x"}}, "Update/"},
        {"source inside a folder", {{'f', "out/Update/run.sh", "x"}}, "out/Update"},
        {"single file", {{'f', "notes.txt", "Some notes.\n"}}, "notes.txt"},
        {"single file given inside a folder", {{'f', "dir/notes.txt", "Some notes.\n"}}, "dir/notes.txt"},
        {"links followed, dangling links left out",
         {{'f', "outside/target.txt", "pointed at"}, {'d', "outside/folder", ""},
          {'f', "outside/folder/inner", "inner"}, {'l', "Update/file-link", "../outside/target.txt"},
          {'l', "Update/folder-link", "../outside/folder"}, {'l', "Update/dangling", "nowhere"}},
         "Update"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        makeTree(scratch.path(), c.tree);
        // Built from the same files on disk and the same spelling of the source, so a difference
        // can come only from how the two writers work.
        std::string expected = expectedArchive(scratch.path(), c.source);

        RunResult run = runMQZip({"-c", c.source, "archive.zip"}, scratch.path());
        // Stops at the first case that fails to pack, since there would be no archive to read.
        ASSERT_EQ(run.status, 0) << run.output;
        std::string archive = readFile(scratch / "archive.zip");
        // The records are the independent writer's byte for byte; the
        // deflated bytes too while they fit one piece of the parallel
        // compressor (beyond that its pieces join at flush points).
        std::vector<Record> got, want = readArchive(expected);
        // Reading the archive doubles as a check of its structure: an exception here means the
        // test's own reader could not take it.
        ASSERT_NO_THROW(got = readArchive(archive));
        // The description covers kind, name and size of each record, such as "file run.sh 1".
        // Content is compared separately below, so that megabytes of it are not printed on a
        // mismatch.
        EXPECT_EQ(describe(got), describe(want));
        for (std::size_t i = 0; i < std::min(got.size(), want.size()); ++i)
            EXPECT_TRUE(got[i].content == want[i].content) << "content of record " << i << " differs";
        // The limit applies to the size of the finished archive, not of its input. The sizes are
        // compared first because two numbers tell more than the bare "differ" of the byte
        // comparison.
        if (expected.size() < 64 * 1024) {
            EXPECT_EQ(archive.size(), expected.size());
            EXPECT_TRUE(archive == expected) << "archives differ";
        }
    }
}

// The pieces are cut by the bytes alone: any number of threads gives the
// same archive, and the format's one-pass reader takes it.
TEST(MQZipPack, TheArchiveIsTheSameForAnyNumberOfThreads)
{
    ScratchFolder scratch;
    // 5 MiB is forty times the 128 KiB of the next entry, so there are plenty of pieces to share
    // out. The other entries add the boundary size and a file without content.
    std::vector<Entry> tree{{'f', "Update/big", sampleBytes(5 << 20, 3)},
                            {'f', "Update/exactly one piece", sampleBytes(128 * 1024, 4)},
                            {'f', "Update/zero", ""}};
    // Sizes run from 500 to 11,563 bytes, about 1.8 MB in total, so many records start and end
    // inside one piece.
    for (int i = 0; i < 300; ++i)
        tree.push_back({'f', "Update/small/f" + std::to_string(i), sampleBytes(500 + 37 * i, 100 + i)});
    makeTree(scratch.path(), tree);
    const std::string expected = expectedArchive(scratch.path(), "Update");
    std::string first;
    // The run with one thread comes first and becomes the reference that the runs with 8 and 3 are
    // held against.
    for (unsigned threads : {1u, 8u, 3u}) {
        SCOPED_TRACE(threads);
        std::ostringstream log;
        // Used directly instead of through the command line, because the number of threads is set
        // on the object.
        MQZip zip(log);
        zip.setThreads(threads);
        // Each run needs a name of its own, as an existing archive is refused. The archives lie
        // beside Update, so a later run does not pack an earlier one.
        const fs::path archive = scratch / ("archive-" + std::to_string(threads));
        // The source is an absolute path here while the expected archive has the root name
        // "Update". The names of the root records therefore differ, and the comparison below is
        // limited to the number of records and their content.
        ASSERT_EQ(zip.compress((scratch / "Update").string(), archive.string()), 0) << log.str();
        const std::string bytes = readFile(archive);
        // The first run stores its bytes and is then compared with itself; the checks below mean
        // something from the second run on.
        if (first.empty())
            first = bytes;
        EXPECT_EQ(bytes.size(), first.size());
        EXPECT_TRUE(bytes == first) << "the archive depends on the number of threads";
        std::vector<Record> got;
        ASSERT_NO_THROW(got = readArchive(bytes));
        const std::vector<Record> want = readArchive(expected);
        // Must be an ASSERT: the loop uses one index for both lists and would run past the end of
        // a shorter want.
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(got[i].content == want[i].content) << "content of record " << i << " differs";
    }
    // No bigger than one deflate of the whole, give or take the cuts.
    EXPECT_LT(first.size(), expected.size() + expected.size() / 100);
}

// Only regular files and folders are packed as the source: a pipe would
// block the open (or hand over other bytes), a device has no end.
TEST(MQZipPack, ASourceThatIsNoFileOrFolderIsRefused)
{
    struct Case {
        const char* name;
        // The two relative names exist in each scratch folder; the device is given by its absolute
        // path.
        std::string source;
    } cases[] = {
        {"a named pipe", "pipe"},
        {"a link to a named pipe", "link"},
        {"a device", "/dev/null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        ASSERT_EQ(::mkfifo((scratch / "pipe").c_str(), 0600), 0);
        fs::create_symlink("pipe", scratch / "link");
        // Shared by the two threads without a lock, hence atomic.
        std::atomic<bool> done{false};
        // A run that blocks on the pipe is let go after a while, and fails.
        std::thread watchdog([&] {
            // Waits up to 500 times 10 ms, so 5 seconds. That is more than the 4 seconds allowed
            // below, so a run that had to be freed cannot pass the time check.
            for (int i = 0; i < 500 && !done; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // Repeats until the run is over, because a program that opens the pipe several times
            // would block several times.
            while (!done) {
                // With O_NONBLOCK this open fails at once when nobody is reading, so the watchdog
                // cannot get stuck itself. When a reader is waiting, the open releases it and the
                // close gives it end of file.
                int fd = ::open((scratch / "pipe").c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
        // The steady clock is used because a change of the system time during the run must not
        // distort the duration.
        const auto started = std::chrono::steady_clock::now();
        RunResult run = runMQZip({"-c", c.source, "out.mqz"}, scratch.path());
        const auto took = std::chrono::steady_clock::now() - started;
        // Has to come before the join: the watchdog leaves its second loop only when this is set.
        // No check that could leave the function may stand between starting the thread and joining
        // it, as destroying a joinable thread ends the program.
        done = true;
        watchdog.join();
        EXPECT_LT(took, std::chrono::seconds(4));
        EXPECT_EQ(run.status, 1) << run.output;
        // The message names the source as it was given, so the link is reported as "link" and not
        // as the pipe behind it.
        EXPECT_NE(run.output.find("ERROR: " + c.source + " is not a regular file or a folder\n"), std::string::npos)
            << run.output;
        EXPECT_FALSE(fs::exists(scratch / "out.mqz"));
    }
}

TEST(MQZipPack, AbsoluteSourceIsTheRootName)
{
    ScratchFolder scratch;
    makeTree(scratch.path(), {{'f', "Update/run.sh", "x"}});
    std::string source = (scratch / "Update").string();
    RunResult run = runMQZip({"-c", source, "archive.zip"}, scratch.path());
    ASSERT_EQ(run.status, 0) << run.output;
    // The root record keeps the whole path with its leading separator. Making it relative is left
    // to expansion, which drops leading separators.
    EXPECT_EQ(describe(readArchive(readFile(scratch / "archive.zip"))),
              "root " + source + "\nfile run.sh 1\n");
}

TEST(MQZipPack, SkipsPipesAndDevices)
{
    ScratchFolder scratch;
    // Links are followed, so this one counts as the device it points at. Inside a tree such an
    // entry is left out without an error, while the same thing given as the source is refused.
    makeTree(scratch.path(), {{'f', "Update/run.sh", "x"}, {'l', "Update/null", "/dev/null"}});
    // No watchdog runs here: if the pipe were opened for reading, the test would hang.
    ASSERT_EQ(::mkfifo((scratch / "Update/pipe").c_str(), 0600), 0);
    RunResult run = runMQZip({"-c", "Update", "archive.zip"}, scratch.path());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(describe(readArchive(readFile(scratch / "archive.zip"))), "root Update\nfile run.sh 1\n");
}

TEST(MQZipPack, PrintsEachStep)
{
    ScratchFolder scratch;
    makeTree(scratch.path(), {{'f', "Update/lib/a.dat", "abc"}});
    RunResult run = runMQZip({"-c", "Update", "out.zip"}, scratch.path());
    // The order matters as much as the text. The tree is walked and registered in full before the
    // archive is announced, which is what lets problems found during the walk stop the run before
    // there is any output.
    EXPECT_EQ(run.output,
              "Compress Build: Traverse -> Update\n"
              "Root Name Update\n"
              "Registering -> Update/lib/a.dat\n"
              "Compress Archive: Out -> out.zip\n"
              "Compressing Update/lib/a.dat\n");
    EXPECT_EQ(run.status, 0);
    // The folder lib printed no line above but still has its start and end records, in this order
    // around the file.
    EXPECT_EQ(describe(readArchive(readFile(scratch / "out.zip"))),
              "root Update\ndir+ lib\nfile a.dat 3\ndir- lib\n");
}

TEST(MQZipPack, DefaultArchiveNameIsTheSourceWithUpdateZip)
{
    struct Case {
        const char* name;
        std::string source;
        // "Update.zip" is appended to the source as typed, with nothing added or removed: "Update"
        // gives "UpdateUpdate.zip", while the separator in "out/Update/" puts the archive inside
        // the folder.
        std::string archive;
        std::string records;
    } cases[] = {
        {"plain name", "Update", "UpdateUpdate.zip", "root Update\nfile run.sh 1\n"},
        {"inside a folder", "out/Update", "out/UpdateUpdate.zip", "root out/Update\nfile run.sh 1\n"},
        // The archive lands inside the source but is not packed into itself.
        {"trailing separator", "out/Update/", "out/Update/Update.zip", "root out/Update/\nfile run.sh 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        // Both trees exist in each case, so picking the wrong Update would show in the root name
        // or in the place of the archive.
        makeTree(scratch.path(), {{'f', "out/Update/run.sh", "x"}, {'f', "Update/run.sh", "x"}});
        RunResult run = runMQZip({"-c", c.source}, scratch.path());
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("Compress Archive: Out -> " + c.archive + "\n"), std::string::npos);
        EXPECT_EQ(describe(readArchive(readFile(scratch / c.archive))), c.records);
    }
}

TEST(MQZipPack, AnyModeButExpandOrHelpPacks)
{
    ScratchFolder scratch;
    makeTree(scratch.path(), {{'f', "Update/run.sh", "x"}, {'f', "Update/lib/a", "abc"}});
    EXPECT_EQ(runMQZip({"-c", "Update", "c.zip"}, scratch.path()).status, 0);
    // "-x" has no meaning of its own and packs like "-c"; the arguments after the archive name
    // have no effect.
    EXPECT_EQ(runMQZip({"-x", "Update", "x.zip", "ignored", "too"}, scratch.path()).status, 0);
    // Equal bytes from two runs with different archive names also mean that neither the name of
    // the archive nor the moment of packing is stored in it.
    EXPECT_EQ(readFile(scratch / "x.zip"), readFile(scratch / "c.zip"));
}

TEST(MQZipPack, ExistingDestinationIsLeftUntouched)
{
    struct Case {
        const char* name;
        // The dangling link is the subtle one: a check that follows links would find nothing
        // there, and creating the file through the link would make "nowhere".
        Entry existing;
    } cases[] = {
        {"a file", {'f', "archive.zip", "keep me"}},
        {"a folder", {'d', "archive.zip", ""}},
        {"a dangling link", {'l', "archive.zip", "nowhere"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        makeTree(scratch.path(), {{'f', "Update/run.sh", "x"}, c.existing});
        // Taken over the whole scratch folder, so it also reveals a file created through the link
        // or a leftover temporary one.
        std::string before = listTree(scratch.path());
        RunResult run = runMQZip({"-c", "Update", "archive.zip"}, scratch.path());
        EXPECT_EQ(run.status, 1);
        // The refusal follows directly after the line naming the archive, and unlike the other
        // failures it has no "ERROR: " in front.
        EXPECT_NE(run.output.find("Compress Archive: Out -> archive.zip\noutput file name exists, aborting\n"),
                  std::string::npos)
            << run.output;
        // No file may have been compressed by then. The search does not hit the "Compress Build"
        // and "Compress Archive" lines, which lack the "ing".
        EXPECT_EQ(run.output.find("Compressing"), std::string::npos);
        EXPECT_EQ(listTree(scratch.path()), before);
    }
}

TEST(MQZipPack, PackingTwiceFailsTheSecondTime)
{
    ScratchFolder scratch;
    makeTree(scratch.path(), {{'f', "Update/run.sh", "x"}});
    // No archive name is given, so both runs arrive at UpdateUpdate.zip and the second finds the
    // first one's result.
    ASSERT_EQ(runMQZip({"-c", "Update"}, scratch.path()).status, 0);
    std::string first = readFile(scratch / "UpdateUpdate.zip");
    EXPECT_EQ(runMQZip({"-c", "Update"}, scratch.path()).status, 1);
    EXPECT_EQ(readFile(scratch / "UpdateUpdate.zip"), first);
}

// Failures that leave no archive and no temporary file behind.
TEST(MQZipPack, FailuresLeaveNoArchive)
{
    struct Case {
        const char* name;
        // "up" in Update/lib points to Update, which contains lib again, and "self" points to the
        // folder it lies in; following either would never end.
        std::vector<Entry> tree;
        std::vector<std::string> args;
        int status;
        // Looked for right after "ERROR: ", so it has to match the start of the message but may
        // leave out the rest, such as the system's reason.
        std::string message;
    } cases[] = {
        {"symbolic link loop", {{'f', "Update/run.sh", "x"}, {'l', "Update/lib/up", ".."}},
         {"-c", "Update", "archive.zip"}, 3, "symbolic link loop: Update/lib/up"},
        {"link to the source itself", {{'l', "Update/self", "."}}, {"-c", "Update", "archive.zip"}, 3,
         "symbolic link loop"},
        // A device reports size 0 but has bytes without end: not packed at all.
        {"a device as the source", {}, {"-c", "/dev/zero", "archive.zip"}, 1,
         "/dev/zero is not a regular file or a folder"},
        {"destination folder missing", {{'f', "Update/run.sh", "x"}}, {"-c", "Update", "no/such/archive.zip"},
         3, "cannot create no/such/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        makeTree(scratch.path(), c.tree);
        std::string before = listTree(scratch.path());
        RunResult run = runMQZip(c.args, scratch.path());
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.output.find("ERROR: " + c.message), std::string::npos) << run.output;
        // With "no/such/archive.zip" this also shows that packing does not create missing parent
        // folders, whereas expansion does so for its destination.
        EXPECT_EQ(listTree(scratch.path()), before);
    }
}

TEST(MQZipPack, FileOf4GiBIsRefusedBeforeAnyOutput)
{
    ScratchFolder scratch;
    // The second file is stretched below to 4,294,967,296 bytes, the first size that no longer
    // fits in 32 bits. The small file beside it is valid, so the refusal is due to the large one
    // alone.
    makeTree(scratch.path(), {{'f', "Update/run.sh", "x"}, {'f', "Update/huge", ""}});
    // Sparse, so it costs no disk.
    fs::resize_file(scratch / "Update/huge", std::uintmax_t(1) << 32);
    RunResult run = runMQZip({"-c", "Update", "archive.zip"}, scratch.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("ERROR: file of 4 GiB or more: Update/huge\n"), std::string::npos) << run.output;
    // Without this line the run never reached the writing stage, so the size was checked while the
    // tree was being registered.
    EXPECT_EQ(run.output.find("Compress Archive"), std::string::npos);
    EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{"Update"});
}

TEST(MQZipPack, NameOver65535BytesIsRefusedAndNothingIsWritten)
{
    ScratchFolder scratch;
    // The pieces are built by hand because usual file systems do not allow a name anywhere near
    // this long.
    std::vector<MQFilePiece> pieces;
    pieces.emplace_back(kMQPieceRoot, "Update", "Update");
    // One byte over the limit; kept in 16 bits, a length of 65536 would become 0. The third
    // argument is a path that the test never creates.
    pieces.emplace_back(kMQPieceDirectoryStart, std::string(65536, 'n'), "Update/n");
    std::ostringstream log;
    MQZip zip(log);
    // This overload takes the archive first and then the pieces, whereas the one with two strings
    // takes the source first.
    EXPECT_EQ(zip.compress((scratch / "archive.zip").string(), pieces), kMQZipBadContent);
    EXPECT_NE(log.str().find("ERROR: name longer than 65535 bytes"), std::string::npos);
    EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{});

    // The longest name that fits is written with its true length.
    pieces.back() = MQFilePiece(kMQPieceDirectoryStart, std::string(65535, 'n'), "Update/n");
    // The same object and archive name are used again, so a refused call must leave nothing behind
    // that blocks the next one.
    EXPECT_EQ(zip.compress((scratch / "archive.zip").string(), pieces), kMQZipSuccess);
    std::vector<Record> records = readArchive(readFile(scratch / "archive.zip"));
    // The folder was never closed in the list of pieces, and no end record is added for it: two
    // pieces give two records.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].name.size(), 65535u);
}

} // namespace
