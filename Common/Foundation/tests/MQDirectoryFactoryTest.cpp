// Well-known folders: per-user folders where XDG says, shipped data under
// resources/.
#include "Common/Foundation/MQDirectory.h"
#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQPosixDirectoryFactory.h"
#include "tests/support/MQTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one test and restores it afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : mName(name)
    {
        // Copied before setenv below, which may invalidate the pointer from getenv.
        if (const char* old = std::getenv(name))
            mOld = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        // Tells a variable that was unset from one that was empty, and removes the former again.
        if (mOld)
            ::setenv(mName, mOld->c_str(), 1);
        else
            ::unsetenv(mName);
    }

private:
    // Kept as a bare pointer, so the name must outlive this object; the tests pass literals.
    const char* mName;
    std::optional<std::string> mOld;
};

class DirectoryFactoryTest : public ::testing::Test {
protected:
    MQDirectoryFactory& Factory() { return mFactory; }

    // Declared first because the members below build their values from its path. Members are
    // destroyed in reverse, so the environment is restored before this folder object goes.
    MQTempFolder mHome;
    ScopedEnv mHomeEnv{"HOME", mHome.Path().native()};
    ScopedEnv mData{"XDG_DATA_HOME", (mHome.Path() / "data").native()};
    ScopedEnv mConfig{"XDG_CONFIG_HOME", (mHome.Path() / "config").native()};
    MQPosixDirectoryFactory mFactory{fs::path(MQ_SOURCE_DIR) / "resources"};
};

} // namespace

TEST_F(DirectoryFactoryTest, ApplicationFoldersAreMadeUnderTheDataHome)
{
    const fs::path data = mHome.Path() / "data";
    // The call itself makes both folder levels, which is why the folder is checked only
    // afterwards.
    const MQDirectory version = Factory().GetApplicationSupportSubdirectory();
    EXPECT_TRUE(fs::is_directory(data / "Marrowquill" / "Marrowquill 10"));
    EXPECT_EQ(version.GetPath(), (data / "Marrowquill" / "Marrowquill 10").native() + "/");
    EXPECT_TRUE(Factory().GetApplicationSupportSubdirectory().Equals(version));

    const MQDirectory corvel = Factory().GetCorvelDirectory();
    EXPECT_TRUE(fs::is_directory(data / "Marrowquill" / "Corvel"));
    EXPECT_EQ(corvel.GetName(), "Corvel");
}

TEST_F(DirectoryFactoryTest, DataHomeDefaultsToLocalShare)
{
    ::unsetenv("XDG_DATA_HOME");
    // HOME still points to the temporary folder, so the default lands there too. The destructor of
    // mData later restores XDG_DATA_HOME, whatever the test did to it.
    Factory().GetApplicationSupportSubdirectory();
    EXPECT_TRUE(fs::is_directory(mHome.Path() / ".local/share/Marrowquill/Marrowquill 10"));
}

TEST_F(DirectoryFactoryTest, UnwritableParentGivesAnEmptySpec)
{
    // A file where the product folder should be: nothing can be made in it.
    mHome.Write("data/Marrowquill", "not a folder");
    // Failing to make a product folder gives an empty spec instead of an exception, so callers
    // have to test for it.
    EXPECT_TRUE(Factory().GetApplicationSupportSubdirectory().GetDirectorySpec().IsEmpty());
    EXPECT_TRUE(Factory().GetCorvelDirectory().GetDirectorySpec().IsEmpty());

    // Root is not held back by permission bits, so this part would fail for it.
    if (::geteuid() != 0) {
        // With the blocking file gone, the missing write permission is the one obstacle left.
        fs::remove(mHome.Path() / "data/Marrowquill");
        fs::permissions(mHome.Path() / "data", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_TRUE(Factory().GetApplicationSupportSubdirectory().GetDirectorySpec().IsEmpty());
        // Write permission returns so that entries in the folder can be removed again.
        fs::permissions(mHome.Path() / "data", fs::perms::owner_all);
    }
}

TEST_F(DirectoryFactoryTest, DataHomeThatCannotBeMadeRaises)
{
    mHome.Write("blocked", "x");
    // A regular file stands in the path, so no folder can be made below it. This variable goes out
    // of scope before the fixture's own, and the two restore in the right order.
    ScopedEnv data("XDG_DATA_HOME", (mHome.Path() / "blocked" / "data").native());
    // Here the data home itself fails, which raises, unlike the product folders inside it.
    EXPECT_THROW(Factory().GetApplicationSupportDirectorySpec(), MQFileException);
}

TEST_F(DirectoryFactoryTest, DocumentsFolderFromUserDirs)
{
    // With neither a Documents folder nor a user-dirs file, the home folder is the answer.
    EXPECT_EQ(Factory().GetDocumentsDirectorySpec().GetNativePath(), mHome.Path().native());
    fs::create_directories(mHome.Path() / "Documents");
    EXPECT_EQ(Factory().GetDocumentsDirectorySpec().GetNativePath(), (mHome.Path() / "Documents").native());
    mHome.Write("config/user-dirs.dirs", "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
    // The same factory now answers differently, so the file is read on each call. The configured
    // folder wins over the existing Documents, has $HOME expanded, and is returned without being
    // made.
    EXPECT_EQ(Factory().GetDocumentsDirectorySpec().GetNativePath(), (mHome.Path() / "Papers").native());
    EXPECT_FALSE(fs::exists(mHome.Path() / "Papers"));
}

TEST_F(DirectoryFactoryTest, ShippedFoldersUnderResources)
{
    const std::string resources = std::string(MQ_SOURCE_DIR) + "/resources/";
    EXPECT_EQ(Factory().GetBundleResourcesDirectorySpec().GetPath(), resources);
    EXPECT_EQ(Factory().GetDataDirectorySpec().GetPath(), resources + "Data/");
    EXPECT_EQ(Factory().GetResourcesDirectorySpec().GetPath(), resources + "Data/Resources/");
    EXPECT_TRUE(Factory().GetResourcesDirectorySpec().Exists());
    EXPECT_EQ(Factory().GetTemplatesDirectorySpec().GetPath(), resources + "Data/Templates/");
    EXPECT_EQ(Factory().GetTutorialDirectorySpec().GetPath(), resources + "Data/Tutorial/");
    EXPECT_EQ(Factory().GetSpellingDirectorySpec().GetPath(), resources + "Data/Spelling and Thesaurus/");
}

TEST_F(DirectoryFactoryTest, ProgramFolderAndEmptyAnswers)
{
    EXPECT_TRUE(Factory().GetExecutableDirectory().Equals(Factory().GetProgramDirectory()));
    EXPECT_EQ(Factory().GetExecutableDirectorySpec().GetNativePath(), MQPosixDirectoryFactory::ExecutableFolder().native());
    EXPECT_TRUE(Factory().GetNoSpec().IsEmpty());
    EXPECT_TRUE(Factory().GetFirstApplicationDirectorySpec().IsEmpty());
    EXPECT_TRUE(Factory().GetSecondApplicationDirectory().GetDirectorySpec().IsEmpty());
    // A closing slash is added, and the test makes no such folder beforehand.
    EXPECT_EQ(Factory().GetSpecForPath("/tmp/x").GetPath(), "/tmp/x/");
}
