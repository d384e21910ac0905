// Modifier state and double-click interval from Qt.
#include "Desktop/Foundation/MCEventSystem.h"

#include <QApplication>
#include <QGuiApplication>
#include <QStyleHints>

// Answers the core's input questions from Qt's application state, translating units and key names
// on the way. Install puts an instance in the base class's slot, where the core finds it.
MCEventSystem::~MCEventSystem() = default;

void MCEventSystem::Install()
{
    // A second call keeps the present instance; none, or one of another type, is replaced.
    if (!dynamic_cast<MCEventSystem*>(GetInstance()))
        SetInstance(std::make_unique<MCEventSystem>());
}

std::uint32_t MCEventSystem::GetModifierFlags() const
{
    return ToModifierFlags(QGuiApplication::queryKeyboardModifiers());
}

double MCEventSystem::GetDoubleClickInterval() const
{
    // Qt counts in milliseconds and the result is in seconds: 400 becomes 0.4.
    return QGuiApplication::styleHints()->mouseDoubleClickInterval() / 1000.0;
}

std::uint32_t MCEventSystem::GetPressedMouseButtons() const
{
    return static_cast<std::uint32_t>(QGuiApplication::mouseButtons().toInt());
}

bool MCEventSystem::HasModalWindow() const { return QApplication::activeModalWidget() != nullptr; }

std::uint32_t MCEventSystem::ToModifierFlags(Qt::KeyboardModifiers modifiers)
{
    // Flags add up: Ctrl with Shift gives kCommandFlag | kShiftFlag.
    std::uint32_t flags = 0;
    if (modifiers & Qt::ControlModifier)
        flags |= kCommandFlag;
    if (modifiers & Qt::AltModifier)
        flags |= kOptionFlag;
    if (modifiers & Qt::ShiftModifier)
        flags |= kShiftFlag;
    if (modifiers & Qt::MetaModifier)
        flags |= kControlFlag;
    return flags;
}
