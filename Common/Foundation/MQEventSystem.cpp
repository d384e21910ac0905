// Modifier state and double-click timing through the installed event system.
#include "Common/Foundation/MQEventSystem.h"

MQEventSystem::~MQEventSystem() = default;

bool IsModifierKeyDown(std::uint32_t keyCode)
{
    if (keyCode >= 128)
        return false;
    std::uint32_t flag = 0;
    switch (keyCode) {
    case kMQCommandKeyCode: flag = MQEventSystem::kCommandFlag; break;
    case kMQShiftKeyCode: flag = MQEventSystem::kShiftFlag; break;
    case kMQOptionKeyCode: flag = MQEventSystem::kOptionFlag; break;
    case kMQControlKeyCode: flag = MQEventSystem::kControlFlag; break;
    default: return false;
    }
    const MQEventSystem* system = MQEventSystem::GetInstance();
    return system && (system->GetModifierFlags() & flag) != 0;
}

MQTicks GetDoubleClickTicks()
{
    const MQEventSystem* system = MQEventSystem::GetInstance();
    const double seconds = system ? system->GetDoubleClickInterval() : 0.5;
    if (!(seconds > 0.0))
        return 0;
    // The interval usually comes from whole milliseconds; the tiny margin
    // keeps 0.3 s from truncating to 299999 ticks.
    return static_cast<MQTicks>(seconds * kMQTicksPerSecond + 1e-6);
}
