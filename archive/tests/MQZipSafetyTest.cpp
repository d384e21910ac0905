// Expansion stays inside the destination and within bounds: unsafe names,
// links already in the destination, size caps and free space.
#include "archive/tests/ArchiveTestSupport.h"

#include "archive/MQZip.h"
#include "archive/MQZipError.h"

#include <atomic>
#include <csignal>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace mqziptest;

namespace {

TEST(MQZipSafety, NamesThatLeaveTheDestinationAreRefusedBeforeAnythingIsWritten)
{
    struct Case {
        const char* name;
        // A ".." is refused even where the path would stay inside: under Update, "a/../../x" would
        // come out as x in the destination and "x/.." as Update itself. The names with a zero byte
        // pass their length explicitly, because a plain literal would end at that byte.
        std::string payload;
        // Compared as a part of the output, so most cases leave out the offset; the first one
        // spells it out for the record at the very start.
        std::string message;
    } cases[] = {
        {"root packed from ../Update", record(0, "../Update") + fileRecord("run.sh", "r"),
         "the record at offset 0 has a name that leads out of the destination: ../Update\n"},
        {"root of \"..\"", record(0, "..") + fileRecord("x", "x"), "leads out of the destination: ..\n"},
        {"a folder climbing out", record(0, "Update") + record(2, "a/../../x") + record(3, "a"),
         "leads out of the destination: a/../../x\n"},
        {"a file climbing out", record(0, "Update") + fileRecord("../../escaped", "x"),
         "leads out of the destination: ../../escaped\n"},
        {"a file named \"..\" at the end", record(0, "Update") + fileRecord("x/..", "x"),
         "leads out of the destination: x/..\n"},
        {"an absolute name climbing out", record(0, "/..") + fileRecord("x", "x"), "leads out of the destination"},
        {"a zero byte in a name", record(0, "Update") + fileRecord(std::string("a\0b", 3), "x"),
         "has a name with a zero byte\n"},
        {"a zero byte in a folder name", record(0, std::string("Up\0date", 7)), "has a name with a zero byte\n"},
        {"a file name naming a folder", record(0, "Update") + fileRecord("lib/", "x"), "names no file: lib/\n"},
        {"a file name of \".\"", record(0, "Update") + fileRecord(".", "x"), "names no file: .\n"},
        {"an unsafe name after good records",
         record(0, "Update") + fileRecord("good", "g") + record(2, "lib") + fileRecord("../../late", "x"),
         "leads out of the destination: ../../late\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        // The run works inside jail with a destination two levels down, so a name that climbed a
        // few levels would still land in the scratch folder, where the listing can see it.
        fs::create_directories(scratch / "jail");
        writeFile(scratch / "jail/a.zip", archiveFromPayload(c.payload));
        // Taken after the archive is written, so the listing afterwards must match it exactly,
        // archive included.
        std::string before = listTree(scratch.path());
        RunResult run = runMQZip({"-d", "a.zip", "out/deeper"}, scratch / "jail");
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.output.find("ERROR: the record at offset "), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        // Not even the destination folder may appear. In the last case valid records come before
        // the bad one, so the names have to be checked to the end before the first write.
        EXPECT_EQ(listTree(scratch.path()), before);
    }
}

// Names such as "." or "/" open no folder of their own, however often they
// come and however long they are: they must neither grow the path nor show in it.
TEST(MQZipSafety, FolderNamesOfOnlyDotsAndSeparatorsAddNothing)
{
    // If each "." counted as a folder, 5000 of them would pass the limit of 256 parts; if the
    // separators were joined to the path, a hundred such names would add 6,553,500 bytes to it.
    std::string payload = record(0, "Update");
    for (int i = 0; i < 5000; ++i)
        payload += record(2, ".");
    for (int i = 0; i < 100; ++i)
        payload += record(2, std::string(65535, '/'));
    // No folder was really entered so far, so f belongs directly in Update. "./lib/." has one real
    // part and opens just lib.
    payload += fileRecord("f", "x") + record(2, "./lib/.") + fileRecord("./a", "a");

    ScratchFolder scratch;
    writeFile(scratch / "a.zip", archiveFromPayload(payload));
    RunResult run = runMQZip({"-d", "a.zip", "out"}, scratch.path());
    EXPECT_EQ(run.status, 0);
    // The printed paths must be free of "./" and doubled separators as well, not only lead to the
    // right place.
    EXPECT_EQ(run.output,
              "Decompress Archive: In -> a.zip\n"
              "Decompress Build: Out -> out\n"
              "Writing... out/Update/f\n"
              "Writing... out/Update/lib/a\n")
        << run.output.substr(0, 300);
    EXPECT_EQ(listTree(scratch / "out"), "d Update\nd Update/lib\nf Update/f: x\nf Update/lib/a: a\n");
}

TEST(MQZipSafety, PathsPastTheDepthOrTheSystemsLimitAreRefusedBeforeAnythingIsWritten)
{
    // Returns start records without matching ends, so each folder opens inside the one before it
    // and count adds directly to the depth.
    auto nested = [](int count, const std::string& name) {
        std::string folders;
        for (int i = 0; i < count; ++i)
            folders += record(2, name);
        return folders;
    };
    // 250 bytes stay below the usual limit of 255 for a single name, so only the whole path can be
    // too long: 17 folders with their separators take 17 * 251 = 4267 bytes, more than 4095.
    std::string longName(250, 'n');
    struct Case {
        const char* name;
        // The destination does not count towards the depth. U, 254 folders and f make 256 parts
        // and pass; with 255 folders the file is number 257. In the case of one name with several
        // parts, "a/b/c" counts as three: 1 + 3 + 253 = 257.
        std::string payload;
        int status;
        // The offset 8448 belongs to the first record that goes too deep: the root and 255 folders
        // come before it, and each of these 256 records with a one-letter name takes 33 bytes.
        std::string message;
    } cases[] = {
        {"256 parts, the file included", record(0, "U") + nested(254, "a") + fileRecord("f", "x"), 0,
         "Writing... out/U/a/a/a/"},
        {"a folder 257 deep", record(0, "U") + nested(256, "a") + fileRecord("f", "x"), 2,
         "ERROR: the record at offset 8448 lies more than 256 folders deep\n"},
        {"a file 257 deep", record(0, "U") + nested(255, "a") + fileRecord("f", "x"), 2,
         "lies more than 256 folders deep\n"},
        {"parts of one name count too", record(0, "U") + record(2, "a/b/c") + nested(253, "a"), 2,
         "lies more than 256 folders deep\n"},
        {"a path longer than the system allows", record(0, "U") + nested(17, longName) + fileRecord("f", "x"), 2,
         "makes a path longer than the system allows (4095 bytes)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        writeFile(scratch / "a.zip", archiveFromPayload(c.payload));
        RunResult run = runMQZip({"-d", "a.zip", "out"}, scratch.path());
        EXPECT_EQ(run.status, c.status);
        // The paths in the output run to thousands of bytes, so a failure prints just the
        // beginning.
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output.substr(0, 300);
        if (c.status != 0) {
            // The deep record comes last or nearly last, yet not even the destination exists:
            // depth and length are checked before any folder is made.
            EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{"a.zip"});
        }
    }
}

// A pipe could hand the checking pass one archive and the writing pass
// another; only a regular file is read, and only once opened.
TEST(MQZipSafety, AnArchiveThatIsNotARegularFileIsRefused)
{
    ScratchFolder scratch;
    const fs::path pipe = scratch / "a.zip";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Tells the feeder that the run is over, so that an open which succeeds after that only has to
    // be closed again.
    std::atomic<bool> ran{false};
    std::atomic<bool> fed{false};
    std::thread feeder([&] {
        // A reader gone early gives EPIPE here rather than a signal.
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        // Blocks the signal for this thread only; the rest of the test program keeps its handling.
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
        // Two different valid archives, one for each time the pipe is opened. A program reading it
        // twice would check "Checked" and then write "Other".
        const std::string archives[] = {archiveFromPayload(record(0, "Checked") + fileRecord("a", "a")),
                                        archiveFromPayload(record(0, "Other") + fileRecord("b", "b"))};
        for (const std::string& archive : archives) {
            int fd = ::open(pipe.c_str(), O_WRONLY); // waits for the next reader
            if (fd < 0)
                break;
            // After the run, the reader on the other end is the releasing loop below, which wants
            // no data.
            if (!ran)
                (void)!::write(fd, archive.data(), archive.size());
            ::close(fd);
        }
        fed = true;
    });
    RunResult run = runMQZip({"-d", "a.zip", "out"}, scratch.path());
    // Set before the loop below opens the pipe, so that the feeder does not write to a reader that
    // is about to close it.
    ran = true;
    // Lets a feeder still waiting for a reader go.
    while (!fed) {
        // Opening a pipe for reading with O_NONBLOCK succeeds at once even without a writer, and
        // it lets a feeder waiting in its own open continue. The feeder may wait twice, once per
        // archive, so this repeats until it reports that it is finished.
        int fd = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        std::this_thread::yield();
    }
    // Safe from waiting forever only after the loop above, since a feeder still blocked in open
    // would never return.
    feeder.join();
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("ERROR: a.zip is not a regular file\n"), std::string::npos) << run.output;
    EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{"a.zip"});

    ScratchFolder folder;
    // On Linux a folder can be opened for reading just like a file, so a successful open alone
    // does not settle what a.zip is.
    fs::create_directory(folder / "a.zip");
    run = runMQZip({"-d", "a.zip", "out"}, folder.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("ERROR: a.zip is not a regular file\n"), std::string::npos) << run.output;
}

// A name can hold any byte but must not forge a line or reach the terminal
// as a control sequence.
TEST(MQZipSafety, ControlBytesInNamesAreShownEscaped)
{
    // Printed raw, the newline would start a second line that looks like a genuine message about
    // /etc/passwd. The slashes still separate folders, so the file really lies in a folder whose
    // name ends in "Writing... ".
    const std::string forged = "a\nWriting... /etc/passwd";
    // ESC ] 0 ; up to BEL is the sequence that sets a terminal's window title.
    const std::string title = "\x1b]0;owned\x07";
    // 0xc2 0x9b is the UTF-8 form of U+009B, a control character that opens a sequence without any
    // ESC byte. The literal is split because "31" would otherwise be read as more digits of the
    // hex escape.
    const std::string c1 = "c1\xc2\x9b" "31m";
    ScratchFolder scratch;
    writeFile(scratch / "a.zip", archiveFromPayload(record(0, "Update") + fileRecord(forged, "1") +
                                                    fileRecord(title, "2") + fileRecord(c1, "3") +
                                                    fileRecord("back\\slash", "4") + fileRecord("r\xe9sum\xe9", "5")));
    RunResult run = runMQZip({"-d", "a.zip", "out"}, scratch.path());
    EXPECT_EQ(run.status, 0);
    // A backslash is doubled, so a name that literally contains "\x0a" cannot be mistaken for an
    // escaped newline. The byte 0xe9 is no control character and is printed unchanged.
    EXPECT_EQ(run.output,
              "Decompress Archive: In -> a.zip\n"
              "Decompress Build: Out -> out\n"
              "Writing... out/Update/a\\x0aWriting... /etc/passwd\n"
              "Writing... out/Update/\\x1b]0;owned\\x07\n"
              "Writing... out/Update/c1\\xc2\\x9b31m\n"
              "Writing... out/Update/back\\\\slash\n"
              "Writing... out/Update/r\xe9sum\xe9\n");
    // The files themselves keep their names.
    EXPECT_EQ(readFile(scratch / "out/Update" / forged), "1");
    EXPECT_EQ(readFile(scratch / "out/Update" / title), "2");

    // Error messages and packing too.
    writeFile(scratch / "bad.zip", archiveFromPayload(record(0, "Update") + fileRecord("../\x1b[2J", "x")));
    run = runMQZip({"-d", "bad.zip", "elsewhere"}, scratch.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("leads out of the destination: ../\\x1b[2J\n"), std::string::npos) << run.output;
    // Packs the tree just expanded, so the same names now come from the file system and pass
    // through the messages of the other direction.
    run = runMQZip({"-c", "out/Update", "packed.zip"}, scratch.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("Registering -> out/Update/a\\x0aWriting... /etc/passwd\n"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Compressing out/Update/\\x1b]0;owned\\x07\n"), std::string::npos) << run.output;
    // The checks above look at single lines; this one makes sure that no raw ESC is left anywhere
    // in the output.
    EXPECT_EQ(run.output.find('\x1b'), std::string::npos);
}

TEST(MQZipSafety, LinksAlreadyInTheDestinationAreNotFollowed)
{
    struct Case {
        const char* name;
        // Targets are relative to the link: from out/Update the outside folder is two levels up,
        // from out just one.
        std::vector<Entry> destination; // under out
        std::string payload;
        int status;
        // A link in the place of a folder stops the run, since writing below it would end up
        // outside. A link in the place of a file is no obstacle, because it is replaced and not
        // written through.
        std::string message;
        std::string outside; // listTree of the folder the links point at, afterwards
    } cases[] = {
        {"a link where a folder goes", {{'l', "Update/lib", "../../outside"}},
         record(0, "Update") + record(2, "lib") + fileRecord("a.dat", "x") + record(3, "lib"), 3,
         "ERROR: out/Update/lib is a symbolic link; not following it\n", "f keep: original\n"},
        {"a link as the root folder", {{'l', "Update", "../outside"}}, record(0, "Update") + fileRecord("keep", "x"),
         3, "ERROR: out/Update is a symbolic link; not following it\n", "f keep: original\n"},
        {"a link inside a file's folder part", {{'l', "Update/lib", "../../outside"}},
         record(0, "Update") + fileRecord("lib/keep", "x"), 3, "is a symbolic link; not following it\n",
         "f keep: original\n"},
        {"a link where a file goes is replaced", {{'l', "Update/keep", "../../outside/keep"}},
         record(0, "Update") + fileRecord("keep", "from the archive"), 0, "Writing... out/Update/keep\n",
         "f keep: original\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        makeTree(scratch.path(), {{'f', "outside/keep", "original"}});
        makeTree(scratch / "out", c.destination);
        writeFile(scratch / "a.zip", archiveFromPayload(c.payload));
        RunResult run = runMQZip({"-d", "a.zip", "out"}, scratch.path());
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        // In the first case a followed link would add a.dat here; in the others it would change
        // the content of keep.
        EXPECT_EQ(listTree(scratch / "outside"), c.outside);
    }

    // The replaced link is now a file of its own.
    ScratchFolder scratch;
    makeTree(scratch.path(), {{'f', "outside/keep", "original"}, {'l', "out/Update/keep", "../../outside/keep"}});
    writeFile(scratch / "a.zip", archiveFromPayload(record(0, "Update") + fileRecord("keep", "new")));
    // The loop above proved that the target stays as it was; this run shows what now stands in the
    // link's place.
    ASSERT_EQ(runMQZip({"-d", "a.zip", "out"}, scratch.path()).status, 0);
    EXPECT_EQ(listTree(scratch / "out"), "d Update\nf Update/keep: new\n");
}

TEST(MQZipSafety, AFailedWriteLeavesNoTemporaryFile)
{
    ScratchFolder scratch;
    // A folder stands where the archive puts a file.
    makeTree(scratch.path(), {{'f', "out/Update/run.sh/inside", "i"}});
    writeFile(scratch / "a.zip",
              archiveFromPayload(record(0, "Update") + fileRecord("first", "1") + fileRecord("run.sh", "r")));
    RunResult run = runMQZip({"-d", "a.zip", "out"}, scratch.path());
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.output.find("ERROR: cannot write out/Update/run.sh: "), std::string::npos) << run.output;
    // The conflict is found before anything moves: not even the file ahead of it is written.
    EXPECT_EQ(namesIn(scratch / "out/Update"), (std::vector<std::string>{"run.sh"}));
    EXPECT_EQ(namesIn(scratch / "out/Update/run.sh"), std::vector<std::string>{"inside"});
}

// An update whose destination has something in the way of one entry changes
// nothing at all: every place is checked before the first move.
TEST(MQZipSafety, AConflictInTheDestinationChangesNothing)
{
    // a.txt comes before the entries in sub, and its new content differs from the old, so a run
    // that wrote first and noticed the conflict later would be visible.
    const std::string payload = record(0, "U") + fileRecord("a.txt", "new a") + record(2, "sub") +
                                fileRecord("f", "new f") + record(3, "sub");
    struct Case {
        const char* name;
        // The link points to out/elsewhere, which is inside the destination, and is refused all
        // the same. In the last case U/sub is a proper folder and just the final record is
        // blocked, which is the latest a conflict can appear in this payload.
        std::vector<Entry> destination; // under out
        std::string message;
    } cases[] = {
        {"a file where a folder goes", {{'f', "U/a.txt", "old a"}, {'f', "U/sub", "a file"}},
         "ERROR: cannot create the folder out/U/sub: something else is in the way\n"},
        {"a link to a folder where a folder goes",
         {{'f', "U/a.txt", "old a"}, {'d', "elsewhere", ""}, {'l', "U/sub", "../elsewhere"}},
         "ERROR: out/U/sub is a symbolic link; not following it\n"},
        {"a folder where a file goes", {{'f', "U/a.txt/inside", "i"}},
         "ERROR: cannot write out/U/a.txt: something else is in the way\n"},
        {"a folder where a file goes, deeper", {{'f', "U/a.txt", "old a"}, {'f', "U/sub/f/inside", "i"}},
         "ERROR: cannot write out/U/sub/f: something else is in the way\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        makeTree(scratch / "out", c.destination);
        // Taken of the destination before the run, since old files have to keep their content and
        // no new entry may appear.
        const std::string before = listTree(scratch / "out");
        writeFile(scratch / "a.zip", archiveFromPayload(payload));
        RunResult run = runMQZip({"-d", "a.zip", "out"}, scratch.path());
        EXPECT_EQ(run.status, 3);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_EQ(listTree(scratch / "out"), before);
    }
}

// Runs MQZip inside the test process, because the cap and the source of the free space figure are
// set on the object. The tests set these first and then call expand, and each test gets a new
// fixture.
class MQZipLimits : public ::testing::Test {
protected:
    // Returns the result code of decompress. It rewrites a.zip on each call, so a test can expand
    // several times.
    int expand(const std::string& payload)
    {
        writeFile(scratch / "a.zip", archiveFromPayload(payload));
        return zip.decompress((scratch / "a.zip").string(), (scratch / "out").string());
    }
    // Holds only while the destination folder does not exist either, so it is of no use after a
    // successful expansion.
    bool nothingWritten() { return namesIn(scratch.path()) == std::vector<std::string>{"a.zip"}; }

    ScratchFolder scratch;
    // Has to be declared before zip: members are built in the order of declaration, and zip is
    // constructed with this stream.
    std::ostringstream log;
    MQZip zip{log};
};

TEST_F(MQZipLimits, ArchiveLargerThanTheCapIsRefused)
{
    // The ten files hold exactly 9000 bytes together, which alone would not exceed the cap. It is
    // passed because the records' own bytes, such as the names, count as well.
    zip.setExpansionCap(9000);
    std::string payload = record(0, "Update");
    for (int i = 0; i < 10; ++i)
        payload += fileRecord("f" + std::to_string(i), std::string(900, 'x'));
    EXPECT_EQ(expand(payload), kMQZipBadContent);
    EXPECT_NE(log.str().find("ERROR: the archive expands to more than 9000 bytes\n"), std::string::npos);
    EXPECT_TRUE(nothingWritten());
}

TEST_F(MQZipLimits, ClaimBeyondTheCapIsRefusedBeforeInflating)
{
    // Sixteen megabytes of zeros compress to a few kilobytes.
    zip.setExpansionCap(1 << 20);
    // 16,777,216 bytes of content against a cap of 1,048,576, so the small size of the archive on
    // disk must not decide.
    std::string payload = record(0, "Update") + fileRecord("bomb", std::string(16 << 20, '\0'));
    EXPECT_EQ(expand(payload), kMQZipBadContent);
    EXPECT_NE(log.str().find("expands to more than 1048576 bytes"), std::string::npos);
    EXPECT_TRUE(nothingWritten());
}

TEST_F(MQZipLimits, ArchiveLargerThanTheFreeSpaceIsRefused)
{
    fs::path probed;
    // Replaces the real figure by 4999, one byte less than the two files need, and notes which
    // folder was asked about.
    zip.setFreeSpaceProbe([&probed](const boost::filesystem::path& folder) {
        probed = folder.string();
        return std::uint64_t(4999);
    });
    // 3000 and 2000 bytes of content make the 5000 in the message. Names and folder records are
    // not part of this sum, unlike with the expansion cap.
    std::string payload = record(0, "Update") + fileRecord("a", std::string(3000, 'a')) + record(2, "lib") +
                          fileRecord("b", std::string(2000, 'b')) + record(3, "lib");
    EXPECT_EQ(expand(payload), kMQZipFileSystemFailure);
    // The question is about the destination itself, although the refusal leaves it uncreated.
    EXPECT_EQ(probed, scratch / "out");
    EXPECT_NE(log.str().find("ERROR: the archive needs 5000 bytes but "), std::string::npos) << log.str();
    EXPECT_TRUE(nothingWritten());

    // Exactly as much space as needed is enough: the comparison refuses 4999 but accepts 5000.
    zip.setFreeSpaceProbe([](const boost::filesystem::path&) { return std::uint64_t(5000); });
    EXPECT_EQ(expand(payload), kMQZipSuccess);
}

} // namespace
