// The tests find the generated resources (the screenplay font) in the build
// tree, as if they ran from its program folder.
#include "Common/Foundation/MCCBundle.h"

#include <gtest/gtest.h>

namespace {

class BuildTreeBundle : public ::testing::Environment {
public:
    void SetUp() override { MCCBundle::SetMainProgramFolder(MQ_BINARY_DIR "/bin"); }
};

// Registered before main; the environment itself runs once the tests start.
const auto* const kBundle = ::testing::AddGlobalTestEnvironment(new BuildTreeBundle);

} // namespace
