// Expanding: round trips of whole trees, archives from an independent
// writer, and how records are replayed onto the file system.
#include "archive/tests/ArchiveTestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace mqziptest;

namespace {

// The byte 0xe9 before an ASCII letter, the stray 0x80 and the 0xff are not valid UTF-8, so such a
// name survives packing and expanding only if it is carried as raw bytes from end to end.
const std::string kNonUtf8 = "r\xe9sum\xe9 \x80\xff";

TEST(MQZipExpand, RoundTripGivesTheSameTree)
{
    std::vector<Entry> manySmall;
    // Sizes grow by 20 bytes a file, from 1000 up to 3980, which makes 373,500 bytes in 150
    // records.
    for (int i = 0; i < 150; ++i)
        manySmall.push_back({'f', "Update/many/f" + std::to_string(i), sampleBytes(1000 + i * 20, i)});
    std::vector<Entry> deep;
    std::string path = "Update";
    // Gives Update/level0/.../level39; with the root and the file that is 42 parts, well under the
    // 256 that expansion accepts.
    for (int i = 0; i < 40; ++i)
        path += "/level" + std::to_string(i);
    deep.push_back({'f', path + "/bottom", "deep"});

    struct Case {
        const char* name;
        // Paths are relative to the src folder made below. They stay under Update, because nothing
        // else is packed or compared.
        std::vector<Entry> tree;
    } cases[] = {
        {"the example of the format",
         {{'f', "Update/run.sh", "#!/bin/sh\necho hi\n"}, {'f', "Update/lib/a.dat", "abc"}}},
        {"empty folders and zero-byte files",
         {{'d', "Update/empty", ""}, {'d', "Update/only/folders", ""}, {'f', "Update/zero", ""},
          {'f', "Update/lib/zero", ""}}},
        {"hidden files and folders", {{'f', "Update/.hidden", "h"}, {'f', "Update/.config/.rc", "rc"}}},
        {"names with spaces and non-UTF-8 bytes",
         {{'f', "Update/a file with spaces", "s"}, {'f', "Update/" + kNonUtf8, "n"},
          {'f', "Update/" + kNonUtf8 + " dir/inner", "i"}, {'f', "Update/ leading and trailing ", "t"}}},
        {"large files", {{'f', "Update/big", sampleBytes(6 << 20, 7)}, {'f', "Update/lib/big2", sampleBytes(700000, 8)}}},
        {"many small files", manySmall},
        {"deep nesting", deep},
        {"empty source", {{'d', "Update", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, since packing refuses an archive name that already exists.
        ScratchFolder scratch;
        makeTree(scratch / "src", c.tree);
        // Running inside src makes the root name plain "Update", and "../archive.zip" keeps the
        // archive out of the tree being compared.
        RunResult pack = runMQZip({"-c", "Update", "../archive.zip"}, scratch / "src");
        // The expansion below needs this archive, so a failed pack ends the test here instead of
        // adding a second, misleading failure.
        ASSERT_EQ(pack.status, 0) << pack.output;
        RunResult expand = runMQZip({"-d", "archive.zip", "out"}, scratch.path());
        ASSERT_EQ(expand.status, 0) << expand.output;
        EXPECT_EQ(treeDifferences(scratch / "src/Update", scratch / "out/Update"), "");
        // The comparison above looks only at the two Update folders; this one catches anything
        // left beside Update in the destination.
        EXPECT_EQ(namesIn(scratch / "out"), std::vector<std::string>{"Update"});
    }
}

// Archives made by the test's own writer, and the tree each gives in the destination.
TEST(MQZipExpand, ReplaysRecordsOfAnIndependentWriter)
{
    struct Case {
        const char* name;
        // Type 0 opens the root folder, 2 opens a folder inside the open one and 3 closes the
        // innermost. In the case with only the destination open, the first end closes Update, the
        // second has nothing to close, and x lands directly in the destination.
        std::string payload;
        // A root record always makes a folder here, even for a single file: root "a.txt" followed
        // by a file record "a.txt" gives the folder a.txt with the file a.txt inside it. The
        // destination itself is not listed, so no records means an empty string.
        std::string tree; // listTree of the destination
    } cases[] = {
        {"the example of the format",
         record(0, "Update") + fileRecord("run.sh", "echo hi") + record(2, "lib") + fileRecord("a.dat", "abc") +
             record(3, "lib"),
         "d Update\nd Update/lib\nf Update/lib/a.dat: abc\nf Update/run.sh: echo hi\n"},
        {"no records at all", "", ""},
        {"an unknown type is skipped and later records still replayed",
         record(0, "Update") + record(7, "seven") + fileRecord("after", "a"),
         "d Update\nf Update/after: a\n"},
        {"a folder end closes the open folder whatever its name",
         record(0, "Update") + record(2, "lib") + record(3, "other") + fileRecord("top", "t"),
         "d Update\nd Update/lib\nf Update/top: t\n"},
        {"a folder end with only the destination open is ignored",
         record(0, "Update") + record(3, "Update") + record(3, "more") + fileRecord("x", "x"), "d Update\nf x: x\n"},
        {"records with empty names are skipped with their content",
         record(0, "Update") + fileRecord("", "lost") + record(2, "") + fileRecord("kept", "k"),
         "d Update\nf Update/kept: k\n"},
        {"an absolute root name stays under the destination",
         record(0, "/Users/x/Update") + fileRecord("run.sh", "r"),
         "d Users\nd Users/x\nd Users/x/Update\nf Users/x/Update/run.sh: r\n"},
        {"leading separators of other names too",
         record(0, "Update") + record(2, "//lib") + fileRecord("/a", "a") + record(3, "lib"),
         "d Update\nd Update/lib\nf Update/lib/a: a\n"},
        {"a root with a trailing separator", record(0, "Update/") + fileRecord("run.sh", "r"),
         "d Update\nf Update/run.sh: r\n"},
        {"\".\" parts name the same folder", record(0, "./Update/.") + fileRecord("./run.sh", "r"),
         "d Update\nf Update/run.sh: r\n"},
        {"a single file", record(0, "a.txt") + fileRecord("a.txt", "text"), "d a.txt\nf a.txt/a.txt: text\n"},
        {"a single file given inside a folder", record(0, "dir/notes.txt") + fileRecord("dir/notes.txt", "n"),
         "d dir\nd dir/notes.txt\nd dir/notes.txt/dir\nf dir/notes.txt/dir/notes.txt: n\n"},
        {"a file of zero bytes", record(0, "Update") + fileRecord("zero", ""), "d Update\nf Update/zero: \n"},
        {"the same file twice keeps the second",
         record(0, "Update") + fileRecord("f", "first") + fileRecord("f", "second"), "d Update\nf Update/f: second\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        writeFile(scratch / "archive.zip", archiveFromPayload(c.payload));
        RunResult run = runMQZip({"-d", "archive.zip", "out"}, scratch.path());
        // Not an ASSERT, so that after a bad status the tree that was produced is still reported.
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(listTree(scratch / "out"), c.tree);
        // The destination appears even for an archive with no records, and no working file may
        // remain next to it.
        EXPECT_EQ(namesIn(scratch.path()), (std::vector<std::string>{"archive.zip", "out"}));
    }
}

TEST(MQZipExpand, PrintsEachStep)
{
    ScratchFolder scratch;
    writeFile(scratch / "a.zip", archiveFromPayload(record(0, "Update") + record(2, "lib") +
                                                    fileRecord("a.dat", "abc") + record(3, "lib")));
    RunResult run = runMQZip({"-d", "a.zip", "out"}, scratch.path());
    // The whole output is compared, so an additional line fails too. The two records for lib print
    // nothing of their own; the folder shows only in the path of the file.
    EXPECT_EQ(run.output,
              "Decompress Archive: In -> a.zip\n"
              "Decompress Build: Out -> out\n"
              "Writing... out/Update/lib/a.dat\n");
    EXPECT_EQ(run.status, 0);
}

TEST(MQZipExpand, DestinationIsCreatedWithItsParentsOrDefaultsToTheWorkingFolder)
{
    ScratchFolder scratch;
    writeFile(scratch / "a.zip", archiveFromPayload(record(0, "Update") + fileRecord("run.sh", "r")));
    // Neither deep nor deep/er exists yet, so the run has to make the whole chain.
    EXPECT_EQ(runMQZip({"-d", "a.zip", "deep/er/out"}, scratch.path()).status, 0);
    EXPECT_EQ(listTree(scratch / "deep/er/out"), "d Update\nf Update/run.sh: r\n");

    fs::create_directory(scratch / "work");
    // Without a third argument the destination is the working folder, which the messages show as
    // "./".
    RunResult run = runMQZip({"-d", "../a.zip"}, scratch / "work");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("Writing... ./Update/run.sh\n"), std::string::npos) << run.output;
    EXPECT_EQ(listTree(scratch / "work"), "d Update\nf Update/run.sh: r\n");
}

TEST(MQZipExpand, ExpandingTwiceOverwritesWhatTheFirstRunWrote)
{
    ScratchFolder scratch;
    writeFile(scratch / "a.zip", archiveFromPayload(record(0, "Update") + fileRecord("run.sh", "r")));
    ASSERT_EQ(runMQZip({"-d", "a.zip", "out"}, scratch.path()).status, 0);
    // Longer than the one byte in the archive: writing over the old file without cutting it off
    // would leave a tail that the listing shows.
    writeFile(scratch / "out/Update/run.sh", "changed since, and longer");
    // Expanding merges into an existing folder. A file the archive does not mention has to be
    // there afterwards.
    writeFile(scratch / "out/Update/mine", "not in the archive");
    EXPECT_EQ(runMQZip({"-d", "a.zip", "out"}, scratch.path()).status, 0);
    EXPECT_EQ(listTree(scratch / "out"), "d Update\nf Update/mine: not in the archive\nf Update/run.sh: r\n");
}

TEST(MQZipExpand, AFileThatReplacesAnotherKeepsItsPermissions)
{
    // The mask can be read only by setting it, so it is set to a throwaway value and put back at
    // once; it belongs to the whole process, and leaving 022 behind would affect later tests.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    auto permissions = [](const fs::path& path) {
        struct stat info {};
        ::stat(path.c_str(), &info);
        // Drops the file type but keeps the set-ID and sticky bits, so one of those appearing by
        // accident fails the comparison as well.
        return info.st_mode & 07777;
    };
    ScratchFolder scratch;
    // The modes are set with chmod after the files are made, because chmod is not subject to the
    // mask. 0755 and 0600 differ from each other and from the usual 0644, so a fixed mode for
    // replaced files cannot pass both checks.
    makeTree(scratch.path(), {{'f', "out/Update/run.sh", "old"}, {'f', "out/Update/private", "old"}});
    ::chmod((scratch / "out/Update/run.sh").c_str(), 0755);
    ::chmod((scratch / "out/Update/private").c_str(), 0600);
    // The records are built from a name and content alone, so the mode of a file has to come from
    // the one it replaces or, for "added", from the mask.
    writeFile(scratch / "a.zip", archiveFromPayload(record(0, "Update") + fileRecord("run.sh", "new script") +
                                                    fileRecord("private", "new") + fileRecord("added", "a")));
    RunResult run = runMQZip({"-d", "a.zip", "out"}, scratch.path());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(readFile(scratch / "out/Update/run.sh"), "new script");
    EXPECT_EQ(permissions(scratch / "out/Update/run.sh"), 0755u);
    EXPECT_EQ(permissions(scratch / "out/Update/private"), 0600u);
    // A file with no predecessor gets the ordinary default: with a mask of 022 that is 0644.
    EXPECT_EQ(permissions(scratch / "out/Update/added"), 0666u & ~mask);
}

TEST(MQZipExpand, SingleFileArchivesExpandAgain)
{
    struct Case {
        const char* name;
        std::string source;
        // The source path goes into both the root record and the file record, so it appears twice:
        // dir/sub/a.txt becomes three folders, and inside them come dir, sub and the file again.
        std::string file; // where the file lands under the destination
    } cases[] = {
        {"plain name", "a.txt", "a.txt/a.txt"},
        {"inside a folder", "dir/sub/a.txt", "dir/sub/a.txt/dir/sub/a.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        makeTree(scratch.path(), {{'f', c.source, "single"}});
        // Packs with the tool itself, so the doubled path is checked against what packing really
        // writes and not just against hand-made records.
        ASSERT_EQ(runMQZip({"-c", c.source, "a.zip"}, scratch.path()).status, 0);
        RunResult run = runMQZip({"-d", "a.zip", "out"}, scratch.path());
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(readFile(scratch / "out" / c.file), "single");
    }
}

} // namespace
