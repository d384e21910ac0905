// Whole-file replacement: what a completed save leaves, and that every kind
// of failure leaves the old file byte for byte.
#include "Common/Foundation/MQAtomicFileWriter.h"

#include "Common/Foundation/MQException.h"
#include "tests/support/MQTempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The control and high bytes make a text conversion on the way to or from the disk show up when
// the contents are compared.
const std::string kOld = "old contents\n\x01\x02\xC5";

// Names in the folder other than the given file: a failed save must not
// leave its new file behind.
std::vector<std::string> OtherEntries(const fs::path& folder, const std::string& keep)
{
    std::vector<std::string> names;
    // The iterator does not descend, so only entries directly in the folder are reported. Their
    // order is unspecified; callers should test for emptiness, not position.
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename() != keep)
            names.push_back(entry.path().filename().native());
    }
    return names;
}

class AtomicWriterTest : public ::testing::Test {
protected:
    // The write function is shared by the whole process. Clearing it here restores the real one
    // even when a test ends early, so a simulated failure cannot leak into the next test.
    void TearDown() override { MQAtomicFileWriter::SetWriteFunction({}); }

    MQTempFolder folder;
};

TEST_F(AtomicWriterTest, ReplacesTheFileAndKeepsItsPermissions)
{
    const fs::path target = folder.Write("Script.mqx", kOld);
    // Mode 0640 differs from the 0644 that a new file gets under the common mask 022, so a
    // replacement that forgot to copy the permissions would be noticed.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const std::string large(1 << 20, 'x');

    MQAtomicFileWriter::WriteFile(target.native(), large);

    EXPECT_EQ(MQTempFolder::Read(target), large);
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(OtherEntries(folder.Path(), "Script.mqx").empty());
}

TEST_F(AtomicWriterTest, MakesANewFileWithTheDefaultPermissions)
{
    const fs::path target = folder.Path() / "New.mqx";
    // A new file's mode depends on the process mask, so it is pinned: 0666 without 022 gives 0644.
    // The old mask is put back straight after the write because it affects every file the process
    // makes.
    const mode_t mask = ::umask(022);
    MQAtomicFileWriter::WriteFile(target.native(), "new");
    ::umask(mask);

    EXPECT_EQ(MQTempFolder::Read(target), "new");
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(AtomicWriterTest, WritesThroughALinkAndKeepsTheLink)
{
    const fs::path real = folder.Write("real/Script.mqx", kOld);
    const fs::path link = folder.Path() / "Script link.mqx";
    fs::create_symlink(real, link);

    // Renaming a new file onto the link's own path would turn the link into a plain file, so the
    // writer has to work on the file the link leads to.
    MQAtomicFileWriter::WriteFile(link.native(), "through the link");

    // symlink_status looks at the link itself; plain status would follow it and report a regular
    // file.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_EQ(MQTempFolder::Read(real), "through the link");
}

TEST_F(AtomicWriterTest, TheNewFileStaysHiddenBesideTheTargetUntilCommitted)
{
    const fs::path target = folder.Write("Script.mqx", kOld);
    MQAtomicFileWriter writer(target.native());
    writer.Write("half");

    const fs::path temporary(writer.GetTemporaryPath());
    // The new file must share the target's folder, because a rename replaces a file in one step
    // only within one file system.
    EXPECT_EQ(temporary.parent_path(), target.parent_path());
    EXPECT_EQ(temporary.filename().native().front(), '.');
    EXPECT_EQ(MQTempFolder::Read(target), kOld);

    writer.Commit();
    // The temporary name is gone because the finished file has taken the target's name.
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_EQ(MQTempFolder::Read(target), "half");
}

TEST_F(AtomicWriterTest, AnAbandonedWriteRemovesItsFile)
{
    const fs::path target = folder.Write("Script.mqx", kOld);
    {
        // The inner block runs the writer's destructor without a Commit, before the folder is
        // examined. That destructor is what removes the hidden file.
        MQAtomicFileWriter writer(target.native());
        writer.Write("never committed");
    }
    EXPECT_EQ(MQTempFolder::Read(target), kOld);
    EXPECT_TRUE(OtherEntries(folder.Path(), "Script.mqx").empty());
}

// Each failing write leaves the old file byte for byte, no stray file, and
// the exception kind the caller reports.
TEST_F(AtomicWriterTest, FailingWritesLeaveTheOldFile)
{
    struct Case {
        const char* name;
        MQAtomicFileWriter::WriteFunction write;
        bool diskFull;
    };
    // Each write to this Linux device fails with ENOSPC. Where it is missing, open gives -1 and
    // the loop leaves that case out.
    int devFull = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    // Write functions stand in for the system call and follow its contract: a byte count, or -1
    // with errno set. A return of 0 sets no errno, yet it must end the save as a full disk, since
    // retrying would loop for ever.
    const Case cases[] = {
        {"full disk after a first chunk",
         [calls = 0](int fd, const void* data, std::size_t count) mutable -> ssize_t {
             // The first call really stores 100 of the 10000 bytes, so the failure comes with the
             // new file partly written. The counter lives in the lambda, hence mutable.
             if (++calls == 1)
                 return ::write(fd, data, std::min<std::size_t>(count, 100));
             errno = ENOSPC;
             return -1;
         },
         true},
        {"the kernel's full device",
         [devFull](int, const void* data, std::size_t count) -> ssize_t { return ::write(devFull, data, count); },
         true},
        {"a device that takes nothing", [](int, const void*, std::size_t) -> ssize_t { return 0; }, true},
        {"an input-output error",
         [](int, const void*, std::size_t) -> ssize_t {
             errno = EIO;
             return -1;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "the kernel's full device" && devFull < 0)
            continue;
        // Written afresh for each case, so that damage done by one case cannot hide or cause a
        // failure in the next.
        const fs::path target = folder.Write("Script.mqx", kOld);
        MQAtomicFileWriter::SetWriteFunction(c.write);
        try {
            MQAtomicFileWriter::WriteFile(target.native(), std::string(10000, 'n'));
            ADD_FAILURE() << "the save did not fail";
        } catch (const MQDiskFullException& e) {
            // The exception type must agree with the case: a full disk reports -34, another write
            // error -36, and both carry the native path of the target, not of the hidden file.
            EXPECT_TRUE(c.diskFull);
            EXPECT_EQ(e.GetCode(), -34);
            EXPECT_EQ(e.GetNativePath(), target.native());
        } catch (const MQFileException& e) {
            EXPECT_FALSE(c.diskFull);
            EXPECT_EQ(e.GetCode(), -36);
            EXPECT_EQ(e.GetNativePath(), target.native());
        }
        MQAtomicFileWriter::SetWriteFunction({});
        EXPECT_EQ(MQTempFolder::Read(target), kOld);
        EXPECT_TRUE(OtherEntries(folder.Path(), "Script.mqx").empty());
    }
    if (devFull >= 0)
        ::close(devFull);
}

// The preference file is the user's alone whatever the old file's mode was.
TEST_F(AtomicWriterTest, AGivenModeIsExact)
{
    const fs::path target = folder.Write("settings.prefs", kOld);
    fs::permissions(target, fs::perms::owner_all | fs::perms::group_read);
    // With this mask, a mode merely passed to open would shrink from 0640 to 0600. Expecting
    // exactly 0640 shows that the mask does not apply, and that the old file's 0740 is not carried
    // over.
    const mode_t mask = ::umask(077);
    MQAtomicFileWriter::WriteFile(target.native(), "private", 0640);
    ::umask(mask);
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(AtomicWriterTest, ACommitWithoutReplacingLeavesAnExistingFile)
{
    const fs::path target = folder.Write("Script.mqx", kOld);
    {
        MQAtomicFileWriter writer(target.native());
        writer.Write("copy");
        try {
            // With false, Commit refuses to take a name already in use. The contents written so
            // far stay in the hidden file until the writer is destroyed at the end of the block,
            // so the folder is checked only after that.
            writer.Commit(false);
            ADD_FAILURE() << "the commit replaced the file";
        } catch (const MQFileException& e) {
            EXPECT_EQ(e.GetCode(), -48); // duplicate name
        }
    }
    EXPECT_EQ(MQTempFolder::Read(target), kOld);
    EXPECT_TRUE(OtherEntries(folder.Path(), "Script.mqx").empty());

    const fs::path fresh = folder.Path() / "Copy.mqx";
    // The same call succeeds when the name is free, so false forbids replacing, not creating.
    MQAtomicFileWriter writer(fresh.native());
    writer.Write("copy");
    writer.Commit(false);
    EXPECT_EQ(MQTempFolder::Read(fresh), "copy");
}

TEST_F(AtomicWriterTest, NamesOutsideMacRomanAreWritten)
{
    // These letters have no Mac Roman form, so the name must travel as native bytes from the
    // caller to the disk.
    const fs::path target = folder.Path() / "\xD0\xA1\xD1\x86\xD0\xB5\xD0\xBD\xD0\xB0.mqx"; // Cyrillic
    MQAtomicFileWriter::WriteFile(target.native(), "new");
    EXPECT_EQ(MQTempFolder::Read(target), "new");
    EXPECT_TRUE(OtherEntries(folder.Path(), target.filename().native()).empty());

    // A name near the system's 255 bytes (two bytes a letter) still leaves
    // room for the hidden file beside it.
    std::string longName;
    // The loop stops at 250 bytes, that is 125 letters, and the extension makes 254. A hidden name
    // made by adding a dot and a suffix to the full name would pass 255 and be refused by the
    // system, so the writer has to shorten it.
    while (longName.size() < 250)
        longName += "\xD0\xAF";
    const fs::path longTarget = folder.Path() / (longName + ".mqx");
    MQAtomicFileWriter::WriteFile(longTarget.native(), "long");
    EXPECT_EQ(MQTempFolder::Read(longTarget), "long");
}

TEST_F(AtomicWriterTest, InterruptedWritesAreRetried)
{
    const fs::path target = folder.Write("Script.mqx", kOld);
    // Odd calls fail with EINTR and even ones take at most 3 bytes. The 19 bytes of text therefore
    // need seven successful writes, each after an interruption; the writer must repeat the failed
    // call and move on by the count returned, not the count asked for.
    MQAtomicFileWriter::SetWriteFunction([calls = 0](int fd, const void* data, std::size_t count) mutable -> ssize_t {
        if (++calls % 2 == 1) {
            errno = EINTR;
            return -1;
        }
        return ::write(fd, data, std::min<std::size_t>(count, 3));
    });
    MQAtomicFileWriter::WriteFile(target.native(), "short writes add up");
    EXPECT_EQ(MQTempFolder::Read(target), "short writes add up");
}

TEST_F(AtomicWriterTest, AMissingFolderIsAPathError)
{
    const fs::path target = folder.Path() / "missing" / "Script.mqx";
    // The writer does not create missing parent folders, and reports them by an exception type of
    // their own.
    EXPECT_THROW(MQAtomicFileWriter::WriteFile(target.native(), "x"), MQPathNotFoundException);
    EXPECT_FALSE(fs::exists(target.parent_path()));
}

// A rename needs only the folder, so a read-only file would be replaced all
// the same; a file or folder whose mode lets no one write is left alone even
// by a user the system lets write anywhere. A given mode (the preference
// file) is the caller's own file.
TEST_F(AtomicWriterTest, ALockedFileOrFolderIsRefusedAndKept)
{
    const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    // The execute bits stay on because without them files in the folder could not even be looked
    // up, and the checks on the old contents would fail for the wrong reason.
    const auto readOnlyFolder = readOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    struct Case {
        const char* name;
        const char* file;
        std::function<void(const fs::path&)> lock;
        bool exists;
    };
    const Case cases[] = {
        {"a read-only file", "Script.mqx", [&](const fs::path& file) { fs::permissions(file, readOnly); }, true},
        {"a file in a read-only folder", "locked/Script.mqx",
         [&](const fs::path& file) { fs::permissions(file.parent_path(), readOnlyFolder); }, true},
        {"a new file in a read-only folder", "shut/New.mqx",
         [&](const fs::path& file) {
             // The file was written only to bring its folder into being. It has to go before the
             // folder is locked, since removing an entry needs write permission on the folder.
             fs::remove(file);
             fs::permissions(file.parent_path(), readOnlyFolder);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path target = folder.Write(c.file, kOld);
        c.lock(target);
        try {
            MQAtomicFileWriter::WriteFile(target.native(), "new");
            ADD_FAILURE() << "the locked file was written";
        } catch (const MQFileException& e) {
            // All the locked cases give the same code and name the target, whether the file or its
            // folder is the obstacle.
            EXPECT_EQ(e.GetCode(), -54);
            EXPECT_EQ(e.GetNativePath(), target.native());
        }
        // A refused save must neither remove an old file nor leave a new one: in the last case the
        // target has to stay absent.
        EXPECT_EQ(fs::exists(target), c.exists);
        if (c.exists) {
            EXPECT_EQ(MQTempFolder::Read(target), kOld);
        }
        EXPECT_TRUE(OtherEntries(target.parent_path(), target.filename().native()).empty());
        // Gives the owner full access again, so that what lies in the folder can be removed when
        // the test is over.
        fs::permissions(target.parent_path(), fs::perms::owner_all);
    }

    const fs::path prefs = folder.Write("settings.prefs", kOld);
    fs::permissions(prefs, readOnly);
    // The explicit mode makes the difference: this file is as read-only as the first case's, yet
    // it is replaced.
    MQAtomicFileWriter::WriteFile(prefs.native(), "private", 0600);
    EXPECT_EQ(MQTempFolder::Read(prefs), "private");
}

// Root writes into read-only folders, so this only means something for
// other users; the failing writer above covers the root case.
TEST_F(AtomicWriterTest, AReadOnlyFolderKeepsTheOldFile)
{
    const fs::path target = folder.Write("locked/Script.mqx", kOld);
    fs::permissions(target.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    // The mode alone does not tell whether writing will fail, so the system is asked about the
    // current user. GTEST_SKIP returns from the test at once.
    if (::access(target.parent_path().c_str(), W_OK) == 0)
        GTEST_SKIP() << "this user writes into read-only folders";
    // Only the general exception type is required here, with no particular code; what matters is
    // that the save fails and the old contents remain.
    EXPECT_THROW(MQAtomicFileWriter::WriteFile(target.native(), "new"), MQFileException);
    EXPECT_EQ(MQTempFolder::Read(target), kOld);
}

} // namespace
