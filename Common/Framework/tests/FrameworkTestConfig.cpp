// The application object saves the font substitution list when it stops:
// every test of this program keeps its preferences in a folder of its own,
// never in the user's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

class PrivateConfigFolder : public ::testing::Environment {
public:
    void SetUp() override
    {
        std::string pattern = ::testing::TempDir() + "mqframeworkXXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        mFolder = pattern;
        ::setenv("XDG_CONFIG_HOME", mFolder.c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(mFolder); }

private:
    std::string mFolder;
};

const auto* const kConfigFolder = ::testing::AddGlobalTestEnvironment(new PrivateConfigFolder);

} // namespace
