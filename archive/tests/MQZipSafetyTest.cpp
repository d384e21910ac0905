// Expansion stays inside the destination and within bounds: unsafe names,
// links already in the destination, size caps and free space.
#include "archive/tests/ArchiveTestSupport.h"

#include "archive/MQZip.h"
#include "archive/MQZipError.h"

#include <sstream>

#include <gtest/gtest.h>

using namespace mqziptest;

namespace {

TEST(MQZipSafety, NamesThatLeaveTheDestinationAreRefusedBeforeAnythingIsWritten)
{
    struct Case {
        const char* name;
        std::string payload;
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
        fs::create_directories(scratch / "jail");
        writeFile(scratch / "jail/a.zip", archiveFromPayload(c.payload));
        std::string before = listTree(scratch.path());
        RunResult run = runMQZip({"-d", "a.zip", "out/deeper"}, scratch / "jail");
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.output.find("ERROR: the record at offset "), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_EQ(listTree(scratch.path()), before);
    }
}

TEST(MQZipSafety, LinksAlreadyInTheDestinationAreNotFollowed)
{
    struct Case {
        const char* name;
        std::vector<Entry> destination; // under out
        std::string payload;
        int status;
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
        EXPECT_EQ(listTree(scratch / "outside"), c.outside);
    }

    // The replaced link is now a file of its own.
    ScratchFolder scratch;
    makeTree(scratch.path(), {{'f', "outside/keep", "original"}, {'l', "out/Update/keep", "../../outside/keep"}});
    writeFile(scratch / "a.zip", archiveFromPayload(record(0, "Update") + fileRecord("keep", "new")));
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
    // What was written before the failure stays.
    EXPECT_EQ(namesIn(scratch / "out/Update"), (std::vector<std::string>{"first", "run.sh"}));
    EXPECT_EQ(namesIn(scratch / "out/Update/run.sh"), std::vector<std::string>{"inside"});
}

class MQZipLimits : public ::testing::Test {
protected:
    int expand(const std::string& payload)
    {
        writeFile(scratch / "a.zip", archiveFromPayload(payload));
        return zip.decompress((scratch / "a.zip").string(), (scratch / "out").string());
    }
    bool nothingWritten() { return namesIn(scratch.path()) == std::vector<std::string>{"a.zip"}; }

    ScratchFolder scratch;
    std::ostringstream log;
    MQZip zip{log};
};

TEST_F(MQZipLimits, ArchiveLargerThanTheCapIsRefused)
{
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
    std::string payload = record(0, "Update") + fileRecord("bomb", std::string(16 << 20, '\0'));
    EXPECT_EQ(expand(payload), kMQZipBadContent);
    EXPECT_NE(log.str().find("expands to more than 1048576 bytes"), std::string::npos);
    EXPECT_TRUE(nothingWritten());
}

TEST_F(MQZipLimits, ArchiveLargerThanTheFreeSpaceIsRefused)
{
    fs::path probed;
    zip.setFreeSpaceProbe([&probed](const boost::filesystem::path& folder) {
        probed = folder.string();
        return std::uint64_t(4999);
    });
    std::string payload = record(0, "Update") + fileRecord("a", std::string(3000, 'a')) + record(2, "lib") +
                          fileRecord("b", std::string(2000, 'b')) + record(3, "lib");
    EXPECT_EQ(expand(payload), kMQZipFileSystemFailure);
    EXPECT_EQ(probed, scratch / "out");
    EXPECT_NE(log.str().find("ERROR: the archive needs 5000 bytes but "), std::string::npos) << log.str();
    EXPECT_TRUE(nothingWritten());

    zip.setFreeSpaceProbe([](const boost::filesystem::path&) { return std::uint64_t(5000); });
    EXPECT_EQ(expand(payload), kMQZipSuccess);
}

} // namespace
