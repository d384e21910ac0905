// A user of its own for each shell test: temporary configuration and data
// folders, shipped resources from the source tree (or a folder the test
// lays out), and a fresh preferences object.
#pragma once

#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQPosixDirectoryFactory.h"
#include "Common/Shell/MQAppPrefs.h"
#include "tests/support/MQTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace shelltest {

inline std::filesystem::path SourceResources() { return std::filesystem::path(MQ_SOURCE_DIR) / "resources"; }

class UserFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("XDG_CONFIG_HOME", (mHome.Path() / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (mHome.Path() / "data").c_str(), 1);
        UseResources(SourceResources());
    }
    void TearDown() override
    {
        MQAppPrefs::Reset();
        MQDirectoryFactory::SetInstance(std::make_unique<MQPosixDirectoryFactory>(SourceResources()));
    }

    void UseResources(const std::filesystem::path& folder)
    {
        MQDirectoryFactory::SetInstance(std::make_unique<MQPosixDirectoryFactory>(folder));
        MQAppPrefs::Reset();
    }

    std::filesystem::path Data() const { return mHome.Path() / "data"; }
    const MQTempFolder& Home() const { return mHome; }

private:
    MQTempFolder mHome;
};

} // namespace shelltest
