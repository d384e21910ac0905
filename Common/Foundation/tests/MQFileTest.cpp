// Files and file specs on temporary folders.
#include "Common/Foundation/MQDirectory.h"
#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFile.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQFileStream.h"
#include "Common/Foundation/MQFileSysObjIterator.h"
#include "Common/Foundation/MQPosixFile.h"
#include "tests/support/MQTempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FileTest : public ::testing::Test {
protected:
    MQFile FileAt(const std::string& relative) const { return MQFile(MQFileSpec(mFolder.Text() + relative)); }
    MQDirectorySpec FolderSpec() const { return MQFileSpec(mFolder.Text() + "x").GetDirectorySpec(); }

    MQTempFolder mFolder;
};

void SetModificationTime(const fs::path& path, std::time_t seconds)
{
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

} // namespace

TEST_F(FileTest, NamesPathsAndFolder)
{
    mFolder.Write("Script.mqx", "x");
    const MQFile file = FileAt("Script.mqx");
    EXPECT_EQ(file.GetName(), "Script.mqx");
    EXPECT_EQ(file.GetPath(), mFolder.Text() + "Script.mqx");
    EXPECT_EQ(file.GetDirectorySpec().GetPath(), mFolder.Text());
    EXPECT_TRUE(file.IsFile());
    EXPECT_TRUE(file.IsWritable());
    EXPECT_FALSE(FileAt("missing").IsWritable());
}

TEST_F(FileTest, EmptyFileAnswersEmptyName)
{
    const MQFile file(MQFileSpec(MQDirectorySpec(), "name"));
    EXPECT_EQ(file.GetName(), "");
    EXPECT_EQ(file.GetPath(), "");
    EXPECT_FALSE(file.IsWritable());
    EXPECT_EQ(file.FormatModificationDate(""), "");
}

TEST_F(FileTest, NameMacRomanCannotHoldStaysReachable)
{
    // One name that is not UTF-8 at all, one with an ideograph.
    for (const std::string& native : {std::string("bad\xFF" "name.txt"), std::string("\xE6\xBC\xA2.txt")}) {
        SCOPED_TRACE(native);
        mFolder.Write(native, "contents");
        const MQDirectory folder(FolderSpec());
        bool found = false;
        auto it = folder.GetIterator(false);
        for (auto end = folder.End(); !(*it == *end); ++*it) {
            MQFile* file = dynamic_cast<MQFile*>(**it);
            ASSERT_NE(file, nullptr);
            if (fs::path(file->GetNativePath()).filename() != native)
                continue;
            found = true;
            EXPECT_EQ(file->GetName().find('?') != std::string::npos, true);
            EXPECT_EQ(file->OpenDataFork(false), 0);
            EXPECT_EQ(file->CloseDataFork(), 0);
            const MQFileSpec copy(folder.GetDirectorySpec(), "copy.txt");
            EXPECT_TRUE(file->CopyTo(copy, false));
            EXPECT_EQ(MQTempFolder::Read(mFolder.Path() / "copy.txt"), "contents");
        }
        EXPECT_TRUE(found);
        fs::remove(mFolder.Path() / "copy.txt");
        fs::remove(mFolder.Path() / native);
    }
}

TEST_F(FileTest, CopyRespectsOverwrite)
{
    mFolder.Write("a.txt", "new");
    const fs::path b = mFolder.Write("b.txt", "old");
    const MQFile a = FileAt("a.txt");

    EXPECT_FALSE(a.CopyTo(MQFileSpec(mFolder.Text() + "b.txt"), false));
    EXPECT_EQ(MQTempFolder::Read(b), "old");
    EXPECT_TRUE(a.CopyTo(MQFileSpec(mFolder.Text() + "b.txt"), true));
    EXPECT_EQ(MQTempFolder::Read(b), "new");
    EXPECT_TRUE(a.CopyTo(MQFileSpec(mFolder.Text() + "c.txt"), false));
    EXPECT_EQ(MQTempFolder::Read(mFolder.Path() / "c.txt"), "new");
    EXPECT_FALSE(a.CopyTo(MQFileSpec(mFolder.Text() + "missing/d.txt"), true));
    // A destination named outside Mac Roman (Cyrillic), reached by its native path.
    const fs::path copy = mFolder.Path() / "\xD0\x9A\xD0\xBE\xD0\xBF\xD0\xB8\xD1\x8F.txt";
    EXPECT_TRUE(a.CopyTo(MQFileSpec::FromNativePath(copy.native()), false));
    EXPECT_EQ(MQTempFolder::Read(copy), "new");
    EXPECT_FALSE(FileAt("none.txt").CopyTo(MQFileSpec(mFolder.Text() + "e.txt"), true));
    EXPECT_FALSE(fs::exists(mFolder.Path() / "e.txt"));
    // Nothing half-written is left behind.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(mFolder.Path()))
        ++entries;
    EXPECT_EQ(entries, 4);
}

TEST_F(FileTest, MoveCodes)
{
    mFolder.Write("a.txt", "a");
    mFolder.Write("b.txt", "b");
    MQFile a = FileAt("a.txt");

    EXPECT_EQ(a.MoveTo(MQFileSpec(mFolder.Text() + "missing/a.txt"), false), -120);
    EXPECT_EQ(a.GetName(), "a.txt");
    EXPECT_EQ(a.MoveTo(MQFileSpec(mFolder.Text() + "b.txt"), false), -48);
    EXPECT_EQ(MQTempFolder::Read(mFolder.Path() / "b.txt"), "b");
    EXPECT_TRUE(fs::exists(mFolder.Path() / "a.txt"));

    EXPECT_EQ(a.MoveTo(MQFileSpec(mFolder.Text() + "c.txt"), false), 0);
    EXPECT_EQ(a.GetName(), "c.txt");
    EXPECT_FALSE(fs::exists(mFolder.Path() / "a.txt"));
    EXPECT_EQ(a.MoveTo(MQFileSpec(mFolder.Text() + "b.txt"), true), 0);
    EXPECT_EQ(MQTempFolder::Read(mFolder.Path() / "b.txt"), "a");
    EXPECT_FALSE(fs::exists(mFolder.Path() / "c.txt"));

    MQFile gone = FileAt("gone.txt");
    EXPECT_EQ(gone.MoveTo(MQFileSpec(mFolder.Text() + "d.txt"), true), -43);
}

TEST_F(FileTest, SecondForkIsRefused)
{
    mFolder.Write("a.txt", "a");
    MQFile a = FileAt("a.txt");
    MQFile shared = a; // copies share the fork
    EXPECT_EQ(a.CloseDataFork(), 0);
    EXPECT_EQ(a.OpenDataFork(true), 0);
    EXPECT_NE(shared.OpenDataFork(false), 0);
    EXPECT_EQ(shared.CloseDataFork(), 0);
    EXPECT_EQ(a.OpenDataFork(false), 0);
    EXPECT_EQ(a.CloseDataFork(), 0);
    EXPECT_EQ(FileAt("missing").OpenDataFork(false), -43);
}

TEST_F(FileTest, ModificationDatesInUtc)
{
    const fs::path path = mFolder.Write("a.txt", "a");
    SetModificationTime(path, 1436015109); // 2015-07-04 13:05:09 UTC
    const MQFile a = FileAt("a.txt");
    EXPECT_EQ(a.FormatModificationDate(""), "07-04-2015");
    EXPECT_EQ(a.GetModificationDateText(), "2015-07-04 13:05:09");
    EXPECT_EQ(a.FormatModificationDate("h:mm a 'on' d/M/yy"), "1:05 PM on 4/7/15");
    EXPECT_EQ(FileAt("missing").FormatModificationDate(""), "");
}

TEST_F(FileTest, LockIsTheOwnerWriteBit)
{
    const fs::path path = mFolder.Write("a.txt", "a");
    MQFileSpec spec(mFolder.Text() + "a.txt");
    EXPECT_FALSE(spec.IsLocked());
    spec.SetLocked(true);
    EXPECT_TRUE(spec.IsLocked());
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::owner_write, fs::perms::none);
    spec.SetLocked(false);
    EXPECT_FALSE(spec.IsLocked());

    MQFileSpec missing(mFolder.Text() + "missing");
    try {
        missing.IsLocked();
        FAIL() << "no exception";
    } catch (const MQFileException& e) {
        EXPECT_EQ(e.GetCode(), -43);
        EXPECT_EQ(e.GetMessage(), "File error");
    }
    EXPECT_THROW(missing.SetLocked(true), MQFileException);
}

TEST_F(FileTest, SpecEquality)
{
    const MQFileSpec a(mFolder.Text() + "a.txt");
    const MQFileSpec copy = a;
    EXPECT_FALSE(MQFileSpec() == MQFileSpec());
    EXPECT_TRUE(a == copy);
    EXPECT_TRUE(a == MQFileSpec(mFolder.Text() + "a.txt"));
    EXPECT_TRUE(a == MQFileSpec("file://" + mFolder.Text() + "a.txt"));
    // No standardisation: another spelling is another spec.
    EXPECT_FALSE(a == MQFileSpec(mFolder.Text() + "./a.txt"));
}

TEST_F(FileTest, SpecsFromUrlsAndFolders)
{
    mFolder.Write("a b.txt", "x");
    const MQFileSpec url("file://" + mFolder.Text() + "a%20b.txt");
    EXPECT_TRUE(url.Exists());
    EXPECT_EQ(url.GetName(), "a b.txt");
    EXPECT_EQ(url.GetDirectorySpec().GetPath(), mFolder.Text());

    const MQFileSpec inFolder(FolderSpec(), "a b.txt");
    EXPECT_TRUE(inFolder.Exists());
    EXPECT_TRUE(inFolder == url);
    const MQFileSpec inMissing(MQFileSpec(mFolder.Text() + "missing/x").GetDirectorySpec(), "a b.txt");
    EXPECT_FALSE(inMissing.Exists());
    EXPECT_FALSE(MQFileSpec().Exists());
    EXPECT_EQ(MQFileSpec().GetName(), "");
}

TEST_F(FileTest, FilesEqualWhenTheyAreOneObject)
{
    mFolder.Write("a.txt", "a");
    mFolder.Write("b.txt", "b");
    ASSERT_EQ(::link((mFolder.Path() / "a.txt").c_str(), (mFolder.Path() / "hard.txt").c_str()), 0);
    EXPECT_TRUE(FileAt("a.txt").Equals(FileAt("a.txt")));
    EXPECT_TRUE(FileAt("a.txt").Equals(FileAt("./a.txt")));
    EXPECT_TRUE(FileAt("a.txt").Equals(FileAt("hard.txt")));
    EXPECT_FALSE(FileAt("a.txt").Equals(FileAt("b.txt")));
    EXPECT_FALSE(FileAt("a.txt").Equals(MQDirectory(FolderSpec())));
}

TEST_F(FileTest, TypeByExtensionInAnyCase)
{
    struct Case {
        const char* name;
        const char* relative;
        int type;
    };
    const Case cases[] = {
        {"capitals", "Script.MQX", 6},
        {"lower case", "script.mqx", 6},
        {"plain text", "Core.txt", 21},
        {"A/V script", "x.mqav", 0},
        {"no extension", "notes", 26},
        {"dot in a folder name only", "v1.5/notes", 26},
        {"unknown extension", "names.mqdat", 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mFolder.Write(c.relative, "");
        EXPECT_EQ(FileAt(c.relative).GetFileType(), c.type);
    }
}

TEST_F(FileTest, StreamsOpenFilesMacRomanCannotName)
{
    const std::string native = "\xE6\xBC\xA2\xFF.txt";
    mFolder.Write(native, "hello");
    const MQFile file(new MQPosixFile(mFolder.Path() / native));
    MQFileStream stream(file, MQFileStream::kRead);
    ASSERT_EQ(stream.GetOpenError(), 0);
    char bytes[5] = {};
    EXPECT_EQ(stream.Read(bytes, 5), 5);
    EXPECT_EQ(std::string(bytes, 5), "hello");
}
