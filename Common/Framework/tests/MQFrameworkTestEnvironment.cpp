// The framework's texts come from the shipped string lists and tables of
// the source tree; preferences and per-user folders live in a folder of the
// test program's own; timers fire only when a test fires them.
#include "Common/Foundation/MQDirectory.h"
#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQPlistStringMgr.h"
#include "Common/Foundation/MQPosixDirectoryFactory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class ShippedResources : public ::testing::Environment {
public:
    void SetUp() override
    {
        std::string folder = ::testing::TempDir() + "mqframeworkXXXXXX";
        if (::mkdtemp(folder.data())) {
            mFolder = folder;
            ::setenv("XDG_CONFIG_HOME", (mFolder / "config").c_str(), 1);
            ::setenv("XDG_DATA_HOME", (mFolder / "data").c_str(), 1);
        }
        const std::filesystem::path resources = std::filesystem::path(MQ_SOURCE_DIR) / "resources";
        MQDirectoryFactory::SetInstance(std::make_unique<MQPosixDirectoryFactory>(resources));
        MQXMLStringMgr::SetInstance(std::make_unique<MQPlistStringMgr>(
            MQDirectory(MQDirectoryFactory::GetInstance()->GetSpecForPath(resources.native() + "/"))));
        MQManualPeriodicActionFactory::Install();
    }
    void TearDown() override
    {
        std::error_code error;
        if (!mFolder.empty())
            std::filesystem::remove_all(mFolder, error);
    }

private:
    std::filesystem::path mFolder;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ShippedResources);

} // namespace
