// A Qt timer owned by the application object, whose tick reports rather
// than lets out anything thrown.
#pragma once

#include <functional>

class QTimer;

// Started at once; it goes with the application object (or when deleted).
// MQException when there is no application object. A failure inside onTick
// is written to the log with the purpose in front.
QTimer* MCStartApplicationTimer(int milliseconds, bool singleShot, std::function<void()> onTick,
                                const char* purpose);
