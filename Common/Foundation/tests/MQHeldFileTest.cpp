// Held files: where a file held open is after it was renamed, moved,
// deleted or replaced, and how many are held at once.
#include "Common/Foundation/MQHeldFile.h"

#include "Common/Foundation/MQAtomicFileWriter.h"
#include "tests/support/MQTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

TEST(HeldFileTest, TellsWhereTheFileIsNow)
{
    struct Case {
        const char* name;
        // What happens to the file; where it is afterwards ("" for nowhere).
        std::function<fs::path(const fs::path&)> act;
    };
    const Case cases[] = {
        {"left alone", [](const fs::path& file) { return file; }},
        {"renamed in its folder",
         [](const fs::path& file) {
             fs::rename(file, file.parent_path() / "Pilot final.mqx");
             return file.parent_path() / "Pilot final.mqx";
         }},
        {"moved to another folder",
         [](const fs::path& file) {
             fs::create_directories(file.parent_path() / "Drafts" / "Old");
             fs::rename(file, file.parent_path() / "Drafts" / "Old" / "Pilot.mqx");
             return file.parent_path() / "Drafts" / "Old" / "Pilot.mqx";
         }},
        {"its folder renamed",
         [](const fs::path& file) {
             const fs::path folder = file.parent_path();
             fs::rename(folder, folder.native() + " moved");
             return fs::path(folder.native() + " moved") / file.filename();
         }},
        {"moved, and another file put where it was",
         [](const fs::path& file) {
             fs::rename(file, file.parent_path() / "Kept.mqx");
             // Written after the rename, so this creates a second file at the old path. The held
             // one is now Kept.mqx, whatever stands at the path it was opened by.
             std::ofstream(file, std::ios::binary) << "theirs";
             return file.parent_path() / "Kept.mqx";
         }},
        {"deleted", [](const fs::path& file) { fs::remove(file); return fs::path(); }},
        {"replaced by another program's save",
         [](const fs::path& file) {
             // A file exists at the path afterwards, but it is a new one. The held file has been
             // replaced and has no name left, hence the empty path as for a deleted file.
             MQAtomicFileWriter::WriteFile(file.native(), "theirs");
             return fs::path();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, since the acts rename and delete. The file lies one level
        // down in Scripts, so the case that renames its folder leaves the temporary folder itself
        // in place.
        MQTempFolder top;
        const fs::path file = top.Write("Scripts/Pilot.mqx", "mine");
        const MQHeldFile held = MQHeldFile::Open(file.native());
        ASSERT_TRUE(held.IsHeld());
        EXPECT_EQ(held.GetPath(), file.native());
        EXPECT_EQ(held.GetPath(), c.act(file).native());
    }
}

TEST(HeldFileTest, HoldsOnlyARegularFileAndAsItWasRead)
{
    MQTempFolder folder;
    const fs::path file = folder.Write("Pilot.mqx", "mine");
    fs::create_directory(folder.Path() / "Drafts");
    EXPECT_FALSE(MQHeldFile().IsHeld());
    EXPECT_EQ(MQHeldFile().GetPath(), "");
    EXPECT_FALSE(MQHeldFile::Open("").IsHeld());
    EXPECT_FALSE(MQHeldFile::Open((folder.Path() / "Gone.mqx").native()).IsHeld());
    EXPECT_FALSE(MQHeldFile::Open((folder.Path() / "Drafts").native()).IsHeld());
    EXPECT_FALSE(MQHeldFile::OfDescriptor(-1).IsHeld());

    // A link opens the file it names, which is where the file is.
    fs::create_symlink("Pilot.mqx", folder.Path() / "Link.mqx");
    EXPECT_EQ(MQHeldFile::Open((folder.Path() / "Link.mqx").native()).GetPath(), file.native());

    // Its own descriptor: the one read may be closed.
    const int read = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(read, 0);
    MQHeldFile held = MQHeldFile::OfDescriptor(read);
    ::close(read);
    // Renamed after the reading descriptor is closed, so only the held object's own descriptor can
    // still lead to the file.
    fs::rename(file, folder.Path() / "Drafts" / "Pilot.mqx");
    EXPECT_EQ(held.GetPath(), (folder.Path() / "Drafts" / "Pilot.mqx").native());

    // Moving hands the hold over: the source holds nothing from then on, and the target still
    // finds the file.
    const MQHeldFile moved = std::move(held);
    EXPECT_FALSE(held.IsHeld());
    EXPECT_EQ(moved.GetPath(), (folder.Path() / "Drafts" / "Pilot.mqx").native());
}

// Each open document holds one; past the most, none is held until one goes.
TEST(HeldFileTest, NoMoreThanTheMostAreHeld)
{
    MQTempFolder folder;
    const fs::path file = folder.Write("Pilot.mqx", "mine");
    const int read = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(read, 0);
    std::vector<MQHeldFile> held;
    // One more attempt than the limit allows. Even turns open by path and odd ones by descriptor,
    // so both ways draw on one shared count, and the last attempt is the one left without a hold.
    for (int i = 0; i <= MQHeldFile::kMostHeld; ++i)
        held.push_back(i % 2 == 0 ? MQHeldFile::Open(file.native()) : MQHeldFile::OfDescriptor(read));
    ::close(read);
    EXPECT_EQ(std::count_if(held.begin(), held.end(), [](const MQHeldFile& h) { return h.IsHeld(); }),
              MQHeldFile::kMostHeld);
    EXPECT_FALSE(held.back().IsHeld());
    // Overwriting an object with an empty one releases its hold, which frees a place for the next
    // Open. That temporary gives the place back at the end of its statement.
    held.front() = MQHeldFile();
    EXPECT_TRUE(MQHeldFile::Open(file.native()).IsHeld());
    held.clear();
    // Filling up to the limit again works only if the earlier holds, in the vector or in a
    // temporary, were counted out when they were released.
    for (int i = 0; i < MQHeldFile::kMostHeld; ++i)
        held.push_back(MQHeldFile::Open(file.native()));
    EXPECT_TRUE(held.back().IsHeld()) << "released ones are counted out";
}

} // namespace
