// The keyboard of the text views on Qt. Qt has no key bindings of its own,
// so a table gives each editing key (Qt key and Ctrl, Alt, Shift) the
// editing command it stands for, by the command's selector name, and a
// second table gives each command the core key it is typed as. Ctrl plays
// Command, Alt Option and Meta the Mac's Control.
#pragma once

#include "Common/Foundation/MQKey.h"

#include <QtCore/qnamespace.h>

#include <cstdint>
#include <string_view>

class QKeyEvent;

// How a command hands its key to the pane.
enum class MCKeyEntry {
    kNone,          // the command leaves the text alone
    kHandleKey,     // modifiers from the key's platform code
    kWithModifiers, // modifiers from the flag word
};

struct MCSelectorKey {
    const char* selector;
    std::uint32_t code;
    // The flag word (MQEventSystem flags) for kWithModifiers, the platform
    // code for kHandleKey (0: none).
    std::uint32_t modifiers;
    MCKeyEntry entry;
    // The view is painted again after the key.
    bool redraw;
};

// The command of an editing key, or null: the key is text or nothing.
// Only Ctrl, Alt and Shift are compared; the keypad flag is not.
const char* MCSelectorForKey(int qtKey, Qt::KeyboardModifiers modifiers);
// The key of a command, or null for a selector the views do not know.
const MCSelectorKey* MCKeyOfSelector(std::string_view selector);

// The core key for a Qt key: named keys by name, F1 to F4, and a printable
// key as its unshifted character (a letter lower case unless Shift is
// held), as a Mac Roman byte. Keys with neither give a character key 0.
MQKey MCCoreKeyOf(const QKeyEvent& event);
// Up, Down, Left, Right, forward Delete, Home, End, Page Up, Page Down and
// Clear: the keys a key equivalent leaves to the editing commands.
bool MCIsNavigationKey(int qtKey);
// Command, Option and Shift of the modifiers as MQEventSystem flags.
std::uint32_t MCKeyEquivalentFlags(Qt::KeyboardModifiers modifiers);

// The flag word of a plain function key: no modifier is passed.
inline constexpr std::uint32_t kMCFunctionKeyFlag = 0x800000;
