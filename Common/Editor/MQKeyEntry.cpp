/*
 * Decides which character keys are dropped and builds key events, stamped with the current ticks,
 * from a modifier key's own code or from a mask of flags.
 */
#include "Common/Editor/MQKeyEntry.h"

#include "Common/Foundation/MQClock.h"
#include "Common/Foundation/MQEventSystem.h"

bool IsDroppedCharacterKey(const MQKey& key)
{
    // Tab, 0x09, is dropped; space, 0x20, is the first character kept.
    return key.IsCharacterKey() && key.GetCharacter() < 0x20;
}

MQKeyEvent KeyEventFromPlatformCode(const MQKey& key)
{
    const std::uint32_t code = key.GetPlatformCode();
    // The key itself is the modifier here, so an ordinary key gives an event with all three false.
    return MQKeyEvent(code == kMQCommandKeyCode, code == kMQOptionKeyCode, code == kMQShiftKeyCode,
                      MQClock::CurrentTicks(), key);
}

MQKeyEvent KeyEventFromModifierFlags(const MQKey& key, std::uint32_t flags)
{
    // Each flag is tested by itself, so combinations such as command with shift survive.
    return MQKeyEvent((flags & MQEventSystem::kCommandFlag) != 0, (flags & MQEventSystem::kOptionFlag) != 0,
                      (flags & MQEventSystem::kShiftFlag) != 0, MQClock::CurrentTicks(), key);
}
