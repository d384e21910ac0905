// The framework's texts come from the shipped string lists of the source tree.
#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQPosixDirectoryFactory.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class ShippedResources : public ::testing::Environment {
public:
    void SetUp() override
    {
        MQDirectoryFactory::SetInstance(
            std::make_unique<MQPosixDirectoryFactory>(std::filesystem::path(MQ_SOURCE_DIR) / "resources"));
    }
};

[[maybe_unused]] ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ShippedResources);

} // namespace
