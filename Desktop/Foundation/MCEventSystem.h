// The event-system queries of the core answered by Qt: Ctrl plays the role
// of Command, Meta that of Control.
#pragma once

#include "Common/Foundation/MQEventSystem.h"

#include <QtCore/qnamespace.h>

class MCEventSystem : public MQEventSystem {
public:
    ~MCEventSystem() override;

    static void Install();

    std::uint32_t GetModifierFlags() const override;
    double GetDoubleClickInterval() const override;
    std::uint32_t GetPressedMouseButtons() const override;
    bool HasModalWindow() const override;

    static std::uint32_t ToModifierFlags(Qt::KeyboardModifiers modifiers);
};
