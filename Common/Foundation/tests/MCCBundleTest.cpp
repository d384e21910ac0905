/*
 * Checks how a bundle finds its resources folder, info values and files, using real folders on
 * disk, then two groups of free functions. The fixture gives each test an empty scratch root; the
 * tests lay resources out under it and build an MCCBundle from the program folder. The main
 * program folder is shared by the whole process, so the fixture clears it after each test. The
 * function tests at the end touch no files and stand outside the fixture.
 */
#include "Common/Foundation/MCCBundle.h"
#include "Common/Foundation/MCCFunctions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A program folder laid out as the build and the installation lay it out.
class MCCBundleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running at the same time out of each other's folders.
        mRoot = fs::temp_directory_path() / ("mq-bundle-" + std::to_string(::getpid()));
        // Clears what an interrupted earlier run under the same process id may have left.
        fs::remove_all(mRoot);
        fs::create_directories(mRoot);
    }
    void TearDown() override
    {
        // An empty path ends the override. Left set, it would point later default-made bundles at
        // the folder deleted on the next line.
        MCCBundle::SetMainProgramFolder({});
        fs::remove_all(mRoot);
    }

    void Write(const fs::path& path, const std::string& text)
    {
        fs::create_directories(path.parent_path());
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement and can be read at once.
        std::ofstream(path, std::ios::binary) << text;
    }

    fs::path MakeResources(const fs::path& resources)
    {
        // The text mixes the forms a reader must cope with: a comment, blanks around the equals
        // sign or none, a line without one, and two UTF-8 values, of which only the first can be
        // written in Mac Roman.
        Write(resources / "Info.ini", "# info\nCFBundleIdentifier = com.marrowquill.Marrowquill\n"
                                      "CFBundleExecutable=Marrowquill\nCFBundleName=Caf\xC3\xA9\n"
                                      "Broken line\nCFBundleHelpBookName=\xE6\xBC\xA2\n");
        Write(resources / "beat.png", "png");
        Write(resources / "AddAlt.png", "png");
        // A name with no extension: counted when files of any type are asked for, passed over when
        // a type is given.
        Write(resources / "readme", "plain");
        Write(resources / "Data" / "Resources" / "Core.txt", "list");
        Write(resources / "Data" / "Resources" / "Menus.txt", "list");
        Write(resources / "Data" / "Resources" / "notes.rtf", "rtf");
        return resources;
    }

    fs::path mRoot;
};

TEST_F(MCCBundleTest, FindsTheResourcesWhereTheyAreLaidOut)
{
    struct Case {
        const char* name;
        fs::path resources; // relative to the root
        fs::path program;
    };
    // The folders are found relative to the program: bin looks in bin/resources, build/tests in
    // build/resources, and usr/bin in usr/share/marrowquill/resources.
    const Case cases[] = {
        {"besideTheProgram", "bin/resources", "bin"},
        {"oneFolderUp", "build/resources", "build/tests"},
        {"installed", "usr/share/marrowquill/resources", "usr/bin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeResources(mRoot / c.resources);
        EXPECT_EQ(MCCBundle::FindResourcesFolder(mRoot / c.program), mRoot / c.resources);
        const MCCBundle bundle(mRoot / c.program);
        ASSERT_TRUE(bundle.IsValid());
        EXPECT_EQ(bundle.CopyResourcesDirectoryURL().GetNativePath(), mRoot / c.resources);
        EXPECT_EQ(bundle.CopyBundleURL().GetNativePath(), mRoot / c.program);
        EXPECT_TRUE(bundle.CopyBundleURL().HasDirectoryPath());
        EXPECT_EQ(bundle.CopyExecutableURL().GetNativePath(), mRoot / c.program / "Marrowquill");
        // Leaves one layout at a time under the root, so a later case cannot pass by finding an
        // earlier one's resources.
        fs::remove_all(mRoot / c.resources);
    }
}

TEST_F(MCCBundleTest, AFolderWithoutTheInfoFileIsNoBundle)
{
    // The resources folder exists here but holds no Info.ini, which alone makes the bundle
    // invalid. Its queries then give empty or null results, even for the program folder, which
    // does exist.
    fs::create_directories(mRoot / "bin" / "resources");
    const MCCBundle bundle(mRoot / "bin");
    EXPECT_FALSE(bundle.IsValid());
    EXPECT_EQ(bundle.GetIdentifierText(), MQString());
    EXPECT_TRUE(bundle.CopyResourceURL("beat", "png", "").IsNull());
    EXPECT_TRUE(bundle.CopyResourceURLsOfType("png", "").empty());
    EXPECT_TRUE(bundle.CopyBundleURL().IsNull());
}

TEST_F(MCCBundleTest, InfoValuesAndResources)
{
    MakeResources(mRoot / "bin" / "resources");
    const MCCBundle bundle(mRoot / "bin");
    EXPECT_EQ(bundle.GetIdentifierText(), MQString("com.marrowquill.Marrowquill"));
    // The file holds é as the UTF-8 bytes C3 A9; the value comes back as the single Mac Roman byte
    // 8E.
    EXPECT_EQ(bundle.GetInfoValueText("CFBundleName"), MQString("Caf\x8E"));
    EXPECT_EQ(bundle.GetInfoValueText("CFBundleHelpBookName"), MQString()); // no Mac Roman form
    EXPECT_EQ(bundle.GetInfoValueText("Missing"), MQString());

    const fs::path resources = mRoot / "bin" / "resources";
    struct Case {
        const char* name;
        MQString file, type, subfolder;
        fs::path expected; // empty: not found
    };
    // An empty type means the name is already whole, and it may then name a folder. The subfolder
    // is exact: beat.png lies one level above Data and is not found from there. A null URL has an
    // empty native path, which is what the empty expected paths match.
    const Case cases[] = {
        {"byNameAndType", "beat", "png", "", resources / "beat.png"},
        {"nameGivenWhole", "beat.png", "", "", resources / "beat.png"},
        {"inASubfolder", "Core", "txt", "Data/Resources", resources / "Data" / "Resources" / "Core.txt"},
        {"aFolder", "Data", "", "", resources / "Data"},
        {"missing", "gone", "png", "", {}},
        {"wrongFolder", "beat", "png", "Data", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bundle.CopyResourceURL(c.file, c.type, c.subfolder).GetNativePath(), c.expected);
    }

    std::vector<fs::path> lists;
    for (const MCCURL& url : bundle.CopyResourceURLsOfType("txt", "Data/Resources"))
        lists.push_back(url.GetNativePath());
    // Comparing whole vectors fixes the order as well, Core before Menus, and shows that notes.rtf
    // is left out.
    EXPECT_EQ(lists, (std::vector<fs::path>{resources / "Data" / "Resources" / "Core.txt",
                                            resources / "Data" / "Resources" / "Menus.txt"}));
    EXPECT_EQ(bundle.CopyResourceURLsOfType("png", "").size(), 2u);
    // The four are Info.ini, beat.png, AddAlt.png and readme; the Data folder is not counted.
    EXPECT_EQ(bundle.CopyResourceURLsOfType("", "").size(), 4u); // files only, any type

    // Core.txt really lies in Data/Resources, so this path names no existing file: CopyFileURL
    // joins the parts under the program folder without looking for the result.
    EXPECT_EQ(bundle.CopyFileURL("Core", "txt", "resources/Data").GetNativePath(),
              mRoot / "bin" / "resources" / "Data" / "Core.txt");
}

TEST_F(MCCBundleTest, TheMainBundleCanStandForAnotherFolder)
{
    MakeResources(mRoot / "bin" / "resources");
    MCCBundle::SetMainProgramFolder(mRoot / "bin");
    EXPECT_EQ(MCCBundle().GetIdentifierText(), MQString("com.marrowquill.Marrowquill"));
    MCCBundle::SetMainProgramFolder({});
    // The test program's own folder has no resources beside it.
    EXPECT_EQ(MCCBundle::GetRunningProgramFolder(), fs::path(MQ_BINARY_DIR) / "Common" / "Foundation");
}

TEST(MCCFunctions, EqualsIgnoringCaseComparesAsciiLetters)
{
    struct Case {
        MQString a, b;
        bool equal;
    };
    const Case cases[] = {
        {"Damn", "DAMN", true}, {"abc", "abd", false}, {"abc", "abcd", false},
        {"", "", true},         {"\x8E", "\x83", false}, // é and É differ: only ASCII folds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a.str() + "/" + c.b.str());
        EXPECT_EQ(EqualsIgnoringCase(c.a, c.b), c.equal);
    }
}

TEST(MCCFunctions, TheSystemVersionIsCurrent)
{
    EXPECT_GE(GetSystemVersion(), 0x1011u);
    EXPECT_TRUE(IsSystemVersionTenOrLater());
    EXPECT_EQ(GetSystemVersionMajor(), 10u);
}

} // namespace
