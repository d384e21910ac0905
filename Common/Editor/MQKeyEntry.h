// How a key the platform view reports becomes a key event for the key
// dispatch: control characters typed as characters are dropped (Tab and
// Return come as named keys), and the modifiers come either from the
// modifier key the view stored as the key's platform code or from the event
// system's modifier-flag word.
#pragma once

#include "Common/Foundation/MQKeyEvent.h"

#include <cstdint>

// A character key carrying 0x00-0x1F; 0x7F and the high half pass.
bool IsDroppedCharacterKey(const MQKey& key);
// Command, Option or Shift from the platform code 0x37, 0x3A or 0x38; any
// other code (Control 0x3B too) gives no modifier. Stamped now.
MQKeyEvent KeyEventFromPlatformCode(const MQKey& key);
// Command, Option and Shift from bits 20, 19 and 17 of the word.
MQKeyEvent KeyEventFromModifierFlags(const MQKey& key, std::uint32_t flags);
