// Keeps exceptions out of Qt's event loop at the shell's entry points
// (slots, timers, the command channel): an MQException is shown in an alert
// with its text, anything else as the generic problem.
#pragma once

#include <functional>

inline constexpr const char* kGenericProblemText = "An unknown problem was encountered.";

// Runs the work; answers false when it raised (after the alert).
bool MCRunGuarded(const std::function<void()>& work);
