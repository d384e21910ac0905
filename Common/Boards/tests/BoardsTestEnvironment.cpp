// The kinds of display item are installed before the first list manager is
// made, as the application does at start-up; the text engine runs throughout.
#include "Common/Boards/MQBoardItemKinds.h"
#include "Common/Boards/MQItemRegistry.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"

#include <gtest/gtest.h>

namespace {

class BoardKinds : public ::testing::Environment {
public:
    void SetUp() override
    {
        MQInstallBoardItemKinds();
        // The notification centre's timers.
        MQManualPeriodicActionFactory::Install();
        // Rich-text attributes are texts of the engine.
        MQTextEngine::Start(&TeNullPlatform::Instance());
    }
    void TearDown() override { MQTextEngine::Stop(); }
};

[[maybe_unused]] ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(new BoardKinds);

} // namespace
