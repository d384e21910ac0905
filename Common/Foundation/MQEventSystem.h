// What the core asks of the platform's event system: the modifier keys held
// now and the double-click interval.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"
#include "Common/Foundation/MQClock.h"

#include <cstdint>

// Installed by the platform layer; without one no modifier is held and the
// double-click interval is half a second.
class MQEventSystem : public MQAbstractSingleton<MQEventSystem> {
public:
    // Modifier flags in the platform's bit positions.
    static constexpr std::uint32_t kShiftFlag = 1u << 17;
    static constexpr std::uint32_t kControlFlag = 1u << 18;
    static constexpr std::uint32_t kOptionFlag = 1u << 19;
    static constexpr std::uint32_t kCommandFlag = 1u << 20;

    ~MQEventSystem() override;

    virtual std::uint32_t GetModifierFlags() const = 0;
    // Seconds.
    virtual double GetDoubleClickInterval() const = 0;
    // One bit per mouse button held now (bit 0 the primary button).
    virtual std::uint32_t GetPressedMouseButtons() const { return 0; }
    // Whether an application-modal window is up.
    virtual bool HasModalWindow() const { return false; }
};

// Mac virtual key codes of the modifier keys.
inline constexpr std::uint32_t kMQCommandKeyCode = 0x37;
inline constexpr std::uint32_t kMQShiftKeyCode = 0x38;
inline constexpr std::uint32_t kMQOptionKeyCode = 0x3a;
inline constexpr std::uint32_t kMQControlKeyCode = 0x3b;

// Whether the modifier with that key code is held now; false for any other
// code (without asking the system for codes of 128 and above).
bool IsModifierKeyDown(std::uint32_t keyCode);
// The double-click interval in processor-clock ticks, truncated.
MQTicks GetDoubleClickTicks();
