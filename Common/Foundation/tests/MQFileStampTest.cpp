// File stamps: what counts as the same file, as a file written since, and
// which entry of a folder a renamed file is now.
#include "Common/Foundation/MQFileStamp.h"

#include "Common/Foundation/MQAtomicFileWriter.h"
#include "tests/support/MQTempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace {

TEST(FileStampTest, TellsTheSameFileFromAWrittenOrReplacedOne)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> act;
        // IsSameFile asks about identity: is this still the file that was stamped, whatever it now
        // contains?
        bool sameFile;
        // Equality of stamps is stricter: the same file, and not written since.
        bool unchanged;
    };
    // A rename there and back changes neither answer. Moving the time by a second makes the stamps
    // differ although the bytes are the same. A save through MQAtomicFileWriter puts another file
    // at the path, so even identical content, "mine" over "mine", is no longer the same file.
    const Case cases[] = {
        {"left alone", [](const fs::path&) {}, true, true},
        {"renamed and back", [](const fs::path& file) {
             fs::rename(file, file.native() + ".away");
             fs::rename(file.native() + ".away", file);
         }, true, true},
        {"written in place", [](const fs::path& file) { std::ofstream(file, std::ios::app) << "more"; }, true, false},
        {"touched later, same bytes",
         [](const fs::path& file) { fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(1)); },
         true, false},
        {"replaced by a save", [](const fs::path& file) { MQAtomicFileWriter::WriteFile(file.native(), "mine"); },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, so an earlier act cannot affect the next stamp.
        MQTempFolder folder;
        const fs::path file = folder.Write("Pilot.mqx", "mine");
        const std::optional<MQFileStamp> before = MQFileStamp::Of(file.native());
        // ASSERT and not EXPECT, because the optional is dereferenced below.
        ASSERT_TRUE(before.has_value());
        c.act(file);
        const std::optional<MQFileStamp> after = MQFileStamp::Of(file.native());
        ASSERT_TRUE(after.has_value());
        EXPECT_EQ(after->IsSameFile(*before), c.sameFile);
        EXPECT_EQ(*after == *before, c.unchanged);
    }
}

TEST(FileStampTest, OnlyARegularFileHasAStamp)
{
    MQTempFolder folder;
    const fs::path file = folder.Write("Pilot.mqx", "mine");
    fs::create_symlink("Pilot.mqx", folder.Path() / "Link.mqx");
    fs::create_directory(folder.Path() / "Drafts");
    // A stamp follows a link: it describes the file that the link leads to, not the link.
    EXPECT_EQ(MQFileStamp::Of((folder.Path() / "Link.mqx").native()), MQFileStamp::Of(file.native()));
    EXPECT_FALSE(MQFileStamp::Of((folder.Path() / "Drafts").native()).has_value());
    EXPECT_FALSE(MQFileStamp::Of((folder.Path() / "Gone.mqx").native()).has_value());
    EXPECT_FALSE(MQFileStamp::Of("").has_value());
}

// A link to the file is not the file: saving through it would leave the
// document at the link's name.
TEST(FileStampTest, ARenamedFileIsFoundInItsFolderAndALinkIsNot)
{
    MQTempFolder folder;
    const fs::path file = folder.Write("Pilot.mqx", "mine");
    folder.Write("Other.mqx", "theirs");
    const MQFileStamp stamp = *MQFileStamp::Of(file.native());
    EXPECT_EQ(stamp.FindInFolder(folder.Path().native()), file.native());

    fs::rename(file, folder.Path() / "Pilot final.mqx");
    // The stamp finds the file by identity, so the new name does not matter. The same path must
    // come back whether or not the folder is given with a trailing slash.
    EXPECT_EQ(stamp.FindInFolder(folder.Path().native()), (folder.Path() / "Pilot final.mqx").native());
    EXPECT_EQ(stamp.FindInFolder(folder.Path().native() + "/"), (folder.Path() / "Pilot final.mqx").native());

    fs::create_directory(folder.Path() / "Elsewhere");
    // The file is now one level down, and the search does not enter subfolders. Link.mqx has a
    // matching stamp, since stamps follow links, so FindInFolder has to reject links itself. Not
    // found is an empty string, as it is for a missing folder.
    fs::rename(folder.Path() / "Pilot final.mqx", folder.Path() / "Elsewhere" / "Pilot.mqx");
    fs::create_symlink("Elsewhere/Pilot.mqx", folder.Path() / "Link.mqx");
    EXPECT_EQ(stamp.FindInFolder(folder.Path().native()), "");
    EXPECT_EQ(stamp.FindInFolder((folder.Path() / "Missing").native()), "");
}

} // namespace
