// The shared test set-up, installed before the first test runs.
#include "Common/ScriptModel/tests/ScriptModelTestEnvironment.h"

#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"

#include <gtest/gtest.h>

namespace {

// Registers a global gtest environment that installs manual timers and starts the text engine
// before the first test, and stops the engine after the last. Timers hands out the installed
// factory, so it may be called only once SetUp has run.
MQManualPeriodicActionFactory* gTimers = nullptr;

class Environment : public ::testing::Environment {
public:
    void SetUp() override
    {
        gTimers = &MQManualPeriodicActionFactory::Install();
        MQTextEngine::Start(&TeNullPlatform::Instance());
    }
    void TearDown() override { MQTextEngine::Stop(); }
};

// Registration happens during static initialisation, before the tests run; gtest takes ownership
// of the object and deletes it.
[[maybe_unused]] const auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new Environment);

} // namespace

MQManualPeriodicActionFactory& scriptmodeltest::Timers()
{
    return *gTimers;
}

std::string scriptmodeltest::TextOf(const MQTelaText* text)
{
    std::string out;
    // The null test sits in the loop condition, so a missing text gives an empty string.
    for (std::int32_t i = 0; text && i < text->GetTextLength(); ++i)
        out.push_back(static_cast<char>(text->GetCharAt(i)));
    return out;
}
