// The shell's core tests read the string tables of the source tree; timers
// fire only when a test fires them.
#include "Common/Foundation/MQDirectory.h"
#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQPlistStringMgr.h"
#include "Common/Foundation/MQPosixDirectoryFactory.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class ShippedResources : public ::testing::Environment {
public:
    void SetUp() override
    {
        const std::filesystem::path resources = std::filesystem::path(MQ_SOURCE_DIR) / "resources";
        MQDirectoryFactory::SetInstance(std::make_unique<MQPosixDirectoryFactory>(resources));
        MQXMLStringMgr::SetInstance(std::make_unique<MQPlistStringMgr>(
            MQDirectory(MQDirectoryFactory::GetInstance()->GetSpecForPath(resources.native() + "/"))));
        MQManualPeriodicActionFactory::Install();
    }
};

[[maybe_unused]] ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ShippedResources);

} // namespace
