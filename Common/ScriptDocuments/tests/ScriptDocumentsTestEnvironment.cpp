// The script documents' texts come from the shipped string lists of the
// source tree; paragraph runs keep their user data as the program does.
#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQPosixDirectoryFactory.h"
#include "Common/XMLFormat/MQXMLUserDataCollection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

class ShippedStrings : public ::testing::Environment {
public:
    void SetUp() override
    {
        const std::filesystem::path resources = std::filesystem::path(MQ_SOURCE_DIR) / "resources";
        MQDirectoryFactory::SetInstance(std::make_unique<MQPosixDirectoryFactory>(resources));
        MQXMLUserDataCollection::Install();
    }
};

[[maybe_unused]] ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ShippedStrings);

} // namespace
