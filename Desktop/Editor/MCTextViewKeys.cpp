// The editing keys of the text views and the core keys of their commands.
#include "Desktop/Editor/MCTextViewKeys.h"

#include "Desktop/Foundation/MCEventSystem.h"
#include "Desktop/Foundation/MCStringConversions.h"

#include "Common/Foundation/MQEventSystem.h"

#include <QKeyEvent>

#include <array>
#include <string>

namespace {

// The core's flag words, for the modifiers column of kSelectorKeys and the mask in
// MCKeyEquivalentFlags. They are plain integers and not interchangeable with the Qt modifiers of
// kBindings further down.
constexpr std::uint32_t kShift = MQEventSystem::kShiftFlag;
constexpr std::uint32_t kOption = MQEventSystem::kOptionFlag;
constexpr std::uint32_t kCommand = MQEventSystem::kCommandFlag;

using E = MCKeyEntry;

// Each command's key, as the editing commands of the text views type them.
constexpr std::array kSelectorKeys = {
    MCSelectorKey{"insertTab:", MQKey::kTab, 0, E::kHandleKey, false},
    MCSelectorKey{"insertBacktab:", MQKey::kTab, kShift, E::kWithModifiers, false},
    MCSelectorKey{"insertNewline:", MQKey::kEnter, 0, E::kHandleKey, false},
    MCSelectorKey{"insertLineBreak:", MQKey::kEnter, kShift, E::kWithModifiers, false},
    MCSelectorKey{"deleteBackward:", MQKey::kDelete, 0, E::kHandleKey, false},
    MCSelectorKey{"deleteForward:", MQKey::kFwdDelete, 0, E::kHandleKey, false},
    MCSelectorKey{"deleteWordBackward:", MQKey::kDelete, kCommand, E::kWithModifiers, false},
    MCSelectorKey{"deleteWordForward:", MQKey::kFwdDelete, kCommand, E::kWithModifiers, false},
    MCSelectorKey{"deleteToBeginningOfLine:", MQKey::kDelete, kCommand, E::kWithModifiers, false},
    MCSelectorKey{"moveUp:", MQKey::kUpArrow, 0, E::kHandleKey, true},
    MCSelectorKey{"moveDown:", MQKey::kDownArrow, 0, E::kHandleKey, true},
    MCSelectorKey{"moveLeft:", MQKey::kLeftArrow, 0, E::kHandleKey, true},
    MCSelectorKey{"moveRight:", MQKey::kRightArrow, 0, E::kHandleKey, true},
    MCSelectorKey{"moveWordLeft:", MQKey::kLeftArrow, kOption, E::kWithModifiers, true},
    MCSelectorKey{"moveWordRight:", MQKey::kRightArrow, kOption, E::kWithModifiers, true},
    MCSelectorKey{"moveToBeginningOfParagraph:", MQKey::kUpArrow, kOption, E::kWithModifiers, true},
    MCSelectorKey{"moveToEndOfParagraph:", MQKey::kDownArrow, kOption, E::kWithModifiers, true},
    MCSelectorKey{"moveToBeginningOfLine:", MQKey::kLeftArrow, kCommand, E::kWithModifiers, true},
    MCSelectorKey{"moveToLeftEndOfLine:", MQKey::kLeftArrow, kCommand, E::kWithModifiers, true},
    MCSelectorKey{"moveToEndOfLine:", MQKey::kRightArrow, kCommand, E::kWithModifiers, true},
    MCSelectorKey{"moveToRightEndOfLine:", MQKey::kRightArrow, kCommand, E::kWithModifiers, true},
    MCSelectorKey{"moveToBeginningOfDocument:", MQKey::kUpArrow, kCommand, E::kWithModifiers, true},
    MCSelectorKey{"moveToEndOfDocument:", MQKey::kDownArrow, kCommand, E::kWithModifiers, true},
    MCSelectorKey{"moveUpAndModifySelection:", MQKey::kUpArrow, kShift, E::kWithModifiers, false},
    MCSelectorKey{"moveDownAndModifySelection:", MQKey::kDownArrow, kShift, E::kWithModifiers, false},
    MCSelectorKey{"moveLeftAndModifySelection:", MQKey::kLeftArrow, kShift, E::kWithModifiers, false},
    MCSelectorKey{"moveRightAndModifySelection:", MQKey::kRightArrow, kShift, E::kWithModifiers, false},
    MCSelectorKey{"moveBackwardAndModifySelection:", MQKey::kLeftArrow, kShift, E::kWithModifiers, false},
    MCSelectorKey{"moveForwardAndModifySelection:", MQKey::kRightArrow, kShift, E::kWithModifiers, false},
    MCSelectorKey{"moveWordLeftAndModifySelection:", MQKey::kLeftArrow, kOption | kShift, E::kWithModifiers, false},
    MCSelectorKey{"moveWordRightAndModifySelection:", MQKey::kRightArrow, kOption | kShift, E::kWithModifiers,
                  false},
    MCSelectorKey{"moveParagraphBackwardAndModifySelection:", MQKey::kUpArrow, kOption | kShift, E::kWithModifiers,
                  false},
    MCSelectorKey{"moveParagraphForwardAndModifySelection:", MQKey::kDownArrow, kOption | kShift, E::kWithModifiers,
                  false},
    MCSelectorKey{"moveToLeftEndOfLineAndModifySelection:", MQKey::kLeftArrow, kCommand | kShift,
                  E::kWithModifiers, false},
    MCSelectorKey{"moveToEndOfLineAndModifySelection:", MQKey::kRightArrow, kCommand | kShift, E::kWithModifiers,
                  false},
    MCSelectorKey{"moveToRightEndOfLineAndModifySelection:", MQKey::kRightArrow, kCommand | kShift,
                  E::kWithModifiers, false},
    // Ctrl+Shift+Up and Down: the selection grows by paragraphs, as
    // Ctrl+Up and Down move by them.
    MCSelectorKey{"moveToBeginningOfParagraphAndModifySelection:", MQKey::kUpArrow, kCommand | kShift,
                  E::kWithModifiers, false},
    MCSelectorKey{"moveToEndOfParagraphAndModifySelection:", MQKey::kDownArrow, kCommand | kShift, E::kWithModifiers,
                  false},
    MCSelectorKey{"moveToBeginningOfDocumentAndModifySelection:", MQKey::kHome, kShift, E::kWithModifiers, false},
    MCSelectorKey{"moveToEndOfDocumentAndModifySelection:", MQKey::kEnd, kShift, E::kWithModifiers, false},
    MCSelectorKey{"scrollPageUp:", MQKey::kPageUp, 0, E::kHandleKey, false},
    MCSelectorKey{"scrollPageDown:", MQKey::kPageDown, 0, E::kHandleKey, false},
    MCSelectorKey{"pageUpAndModifySelection:", MQKey::kPageUp, kMQShiftKeyCode, E::kHandleKey, false},
    MCSelectorKey{"pageDownAndModifySelection:", MQKey::kPageDown, kMQShiftKeyCode, E::kHandleKey, false},
    MCSelectorKey{"cancelOperation:", MQKey::kEsc, 0, E::kHandleKey, false},
    // Plain Home and End; the view passes Command and Shift of Ctrl+Home
    // and Ctrl+End while "Navigation Keys Mimic Word" is on.
    MCSelectorKey{"scrollToBeginningOfDocument:", MQKey::kHome, 0, E::kHandleKey, false},
    MCSelectorKey{"scrollToEndOfDocument:", MQKey::kEnd, 0, E::kHandleKey, false},
    // Commands that leave the text and the selection as they are.
    MCSelectorKey{"moveForward:", 0, 0, E::kNone, false},
    MCSelectorKey{"moveBackward:", 0, 0, E::kNone, false},
    MCSelectorKey{"moveWordForward:", 0, 0, E::kNone, false},
    MCSelectorKey{"moveWordBackward:", 0, 0, E::kNone, false},
    MCSelectorKey{"moveWordForwardAndModifySelection:", 0, 0, E::kNone, false},
    MCSelectorKey{"moveWordBackwardAndModifySelection:", 0, 0, E::kNone, false},
    MCSelectorKey{"moveToBeginningOfLineAndModifySelection:", 0, 0, E::kNone, false},
    MCSelectorKey{"deleteToEndOfLine:", 0, 0, E::kNone, false},
    MCSelectorKey{"deleteToEndOfParagraph:", 0, 0, E::kNone, false},
    MCSelectorKey{"deleteCharactersInRange:", 0, 0, E::kNone, false},
};

// One row of the first lookup: a Qt key and its exact modifiers to a selector. The selector text
// is the sole link to kSelectorKeys, and the compiler does not check it: a name spelled
// differently in the two tables builds, and MCKeyOfSelector then returns null for that key.
struct KeyBinding {
    int key;
    // Compared for equality after masking with kCompared, so a row names its whole combination. A
    // row that held Meta or the keypad flag could never match.
    Qt::KeyboardModifiers modifiers;
    // A string literal, so MCSelectorForKey can hand the pointer out without a copy or an owner.
    const char* selector;
};

// Matches when none of the three compared modifiers is held; it is not a wildcard. A combination
// without a row of its own, such as Ctrl+Alt+Left, finds nothing instead of falling back to the
// plain key.
constexpr Qt::KeyboardModifiers kNo{};
constexpr Qt::KeyboardModifiers kCtrl{Qt::ControlModifier};
constexpr Qt::KeyboardModifiers kAlt{Qt::AltModifier};
// Qt's Shift, for kBindings; kShift above is the core's flag for the same key and belongs in
// kSelectorKeys.
constexpr Qt::KeyboardModifiers kShiftKey{Qt::ShiftModifier};
constexpr Qt::KeyboardModifiers kAltShift{Qt::AltModifier | Qt::ShiftModifier};
constexpr Qt::KeyboardModifiers kCtrlShift{Qt::ControlModifier | Qt::ShiftModifier};

// The editing keys, as a Mac's standard key bindings give them.
constexpr std::array kBindings = {
    KeyBinding{Qt::Key_Left, kNo, "moveLeft:"},
    KeyBinding{Qt::Key_Left, kAlt, "moveWordLeft:"},
    KeyBinding{Qt::Key_Left, kCtrl, "moveToLeftEndOfLine:"},
    KeyBinding{Qt::Key_Left, kShiftKey, "moveLeftAndModifySelection:"},
    KeyBinding{Qt::Key_Left, kAltShift, "moveWordLeftAndModifySelection:"},
    KeyBinding{Qt::Key_Left, kCtrlShift, "moveToLeftEndOfLineAndModifySelection:"},
    KeyBinding{Qt::Key_Right, kNo, "moveRight:"},
    KeyBinding{Qt::Key_Right, kAlt, "moveWordRight:"},
    KeyBinding{Qt::Key_Right, kCtrl, "moveToRightEndOfLine:"},
    KeyBinding{Qt::Key_Right, kShiftKey, "moveRightAndModifySelection:"},
    KeyBinding{Qt::Key_Right, kAltShift, "moveWordRightAndModifySelection:"},
    KeyBinding{Qt::Key_Right, kCtrlShift, "moveToRightEndOfLineAndModifySelection:"},
    KeyBinding{Qt::Key_Up, kNo, "moveUp:"},
    KeyBinding{Qt::Key_Up, kAlt, "moveToBeginningOfParagraph:"},
    KeyBinding{Qt::Key_Up, kCtrl, "moveToBeginningOfDocument:"},
    KeyBinding{Qt::Key_Up, kShiftKey, "moveUpAndModifySelection:"},
    KeyBinding{Qt::Key_Up, kAltShift, "moveParagraphBackwardAndModifySelection:"},
    KeyBinding{Qt::Key_Up, kCtrlShift, "moveToBeginningOfParagraphAndModifySelection:"},
    KeyBinding{Qt::Key_Down, kNo, "moveDown:"},
    KeyBinding{Qt::Key_Down, kAlt, "moveToEndOfParagraph:"},
    KeyBinding{Qt::Key_Down, kCtrl, "moveToEndOfDocument:"},
    KeyBinding{Qt::Key_Down, kShiftKey, "moveDownAndModifySelection:"},
    KeyBinding{Qt::Key_Down, kAltShift, "moveParagraphForwardAndModifySelection:"},
    KeyBinding{Qt::Key_Down, kCtrlShift, "moveToEndOfParagraphAndModifySelection:"},
    KeyBinding{Qt::Key_Home, kNo, "scrollToBeginningOfDocument:"},
    KeyBinding{Qt::Key_Home, kShiftKey, "moveToBeginningOfDocumentAndModifySelection:"},
    KeyBinding{Qt::Key_End, kNo, "scrollToEndOfDocument:"},
    KeyBinding{Qt::Key_End, kShiftKey, "moveToEndOfDocumentAndModifySelection:"},
    KeyBinding{Qt::Key_PageUp, kNo, "scrollPageUp:"},
    KeyBinding{Qt::Key_PageUp, kShiftKey, "pageUpAndModifySelection:"},
    KeyBinding{Qt::Key_PageDown, kNo, "scrollPageDown:"},
    KeyBinding{Qt::Key_PageDown, kShiftKey, "pageDownAndModifySelection:"},
    KeyBinding{Qt::Key_Backspace, kNo, "deleteBackward:"},
    KeyBinding{Qt::Key_Backspace, kShiftKey, "deleteBackward:"},
    KeyBinding{Qt::Key_Backspace, kAlt, "deleteWordBackward:"},
    KeyBinding{Qt::Key_Backspace, kCtrl, "deleteToBeginningOfLine:"},
    KeyBinding{Qt::Key_Delete, kNo, "deleteForward:"},
    KeyBinding{Qt::Key_Delete, kShiftKey, "deleteForward:"},
    KeyBinding{Qt::Key_Delete, kAlt, "deleteWordForward:"},
    KeyBinding{Qt::Key_Delete, kCtrl, "deleteWordForward:"},
    KeyBinding{Qt::Key_Return, kNo, "insertNewline:"},
    KeyBinding{Qt::Key_Return, kShiftKey, "insertNewline:"},
    KeyBinding{Qt::Key_Return, kAlt, "insertNewline:"},
    KeyBinding{Qt::Key_Return, kAltShift, "insertNewline:"},
    KeyBinding{Qt::Key_Enter, kNo, "insertNewline:"},
    KeyBinding{Qt::Key_Enter, kShiftKey, "insertNewline:"},
    KeyBinding{Qt::Key_Enter, kAlt, "insertNewline:"},
    KeyBinding{Qt::Key_Enter, kAltShift, "insertNewline:"},
    KeyBinding{Qt::Key_Tab, kNo, "insertTab:"},
    KeyBinding{Qt::Key_Tab, kShiftKey, "insertBacktab:"},
    KeyBinding{Qt::Key_Backtab, kNo, "insertBacktab:"},
    KeyBinding{Qt::Key_Backtab, kShiftKey, "insertBacktab:"},
    KeyBinding{Qt::Key_Escape, kNo, "cancelOperation:"},
};

// The bits that take part in the match. Keypad Enter arrives with Qt's keypad flag set; with that
// bit masked out it equals kNo and finds its insertNewline: row. Meta is dropped in the same way,
// so Meta+Left finds what plain Left finds.
constexpr Qt::KeyboardModifiers kCompared{Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier};

} // namespace

// First half of the way from a Qt key to a core key; MCKeyOfSelector is the second.
// Ctrl+Shift+Left, for example, finds moveToLeftEndOfLineAndModifySelection: here, and that
// selector's row there gives the left arrow with Command and Shift.
const char* MCSelectorForKey(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers held = modifiers & kCompared;
    // No two rows share both key and modifiers, so the order of the table does not matter. A
    // second row for a pair already listed would never be reached.
    for (const KeyBinding& binding : kBindings) {
        if (binding.key == qtKey && binding.modifiers == held)
            return binding.selector;
    }
    // Null is an ordinary answer, not an error: letters and digits end here, and so do unlisted
    // combinations such as Ctrl+Return.
    return nullptr;
}

// Several selectors may give the same key, as moveToBeginningOfLine: and moveToLeftEndOfLine: do,
// so the lookup cannot be turned round to find a selector from a key. The result points into the
// constant table: it stays valid for the whole run and must not be deleted.
const MCSelectorKey* MCKeyOfSelector(std::string_view selector)
{
    for (const MCSelectorKey& key : kSelectorKeys) {
        // Compares the characters, not the pointers, and the final colon counts: "moveLeft" does
        // not find "moveLeft:".
        if (selector == key.selector)
            return &key;
    }
    // Null differs from a row whose entry is kNone: that row is a known command that types no key,
    // while null means the selector is not in the table at all.
    return nullptr;
}

// Built from the event's key code, not from its text. The switch takes the named keys first; what
// is left is either a character in the 16-bit range or nothing the core can use. Shift affects the
// result just for letters, so a caller that needs the modifiers must pass them on separately.
MQKey MCCoreKeyOf(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Up: return MQKey(MQKey::kUpArrow);
    case Qt::Key_Down: return MQKey(MQKey::kDownArrow);
    case Qt::Key_Left: return MQKey(MQKey::kLeftArrow);
    case Qt::Key_Right: return MQKey(MQKey::kRightArrow);
    // The main Return key and the keypad's Enter become one core key, so code past this point
    // cannot tell them apart.
    case Qt::Key_Return:
    case Qt::Key_Enter: return MQKey(MQKey::kEnter);
    // The names cross here: the core's kDelete is Backspace, deleting backward, and Qt's
    // Key_Delete is the core's kFwdDelete.
    case Qt::Key_Backspace: return MQKey(MQKey::kDelete);
    case Qt::Key_Delete: return MQKey(MQKey::kFwdDelete);
    // Qt reports Shift+Tab as Key_Backtab. Both give the plain tab key here, and the direction
    // survives only in the modifiers, as in the kShift of the insertBacktab: row.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return MQKey(MQKey::kTab);
    case Qt::Key_Escape: return MQKey(MQKey::kEsc);
    case Qt::Key_Home: return MQKey(MQKey::kHome);
    case Qt::Key_End: return MQKey(MQKey::kEnd);
    case Qt::Key_PageUp: return MQKey(MQKey::kPageUp);
    case Qt::Key_PageDown: return MQKey(MQKey::kPageDown);
    // Relies on consecutive codes in both sets: F3 is Key_F1 + 2 and so becomes kF1 + 2. F5 and
    // above are not listed and end as character 0 below.
    case Qt::Key_F1:
    case Qt::Key_F2:
    case Qt::Key_F3:
    case Qt::Key_F4: return MQKey(MQKey::kF1 + static_cast<std::uint32_t>(event.key() - Qt::Key_F1));
    default: break;
    }
    const int key = event.key();
    // Qt numbers its non-character keys from 0x01000000, so those the switch did not take stop
    // here, together with control codes below 0x20 and characters too large for the single
    // char16_t made next. Space, 0x20, passes.
    if (key < 0x20 || key > 0xFFFF)
        return MQKey(static_cast<unsigned char>(0), MQKey::kCharacterKey);
    QChar character(static_cast<char16_t>(key));
    // Qt gives a letter key as its capital whether or not Shift is held: A is 0x41 both times.
    // Without Shift it is lowered to 0x61. Caps Lock is not consulted.
    if (character.isLetter() && !(event.modifiers() & Qt::ShiftModifier))
        character = character.toLower();
    // The text is empty when the character has no place in the script's character set; the key
    // then becomes character 0.
    const std::string bytes = MCScriptText(QString(character)).text;
    // The cast keeps bytes above 0x7F positive: é is 0x8E in Mac Roman and must arrive as 142,
    // where a signed char would give -114.
    return MQKey(static_cast<unsigned char>(bytes.empty() ? 0 : bytes[0]), MQKey::kCharacterKey);
}

// Answers by key alone, whatever modifiers are held. Forward Delete counts, but Backspace, Return,
// Tab and Escape do not, although they have editing commands too.
bool MCIsNavigationKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Delete:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Clear: return true;
    default: return false;
    }
}

std::uint32_t MCKeyEquivalentFlags(Qt::KeyboardModifiers modifiers)
{
    // The mask cuts off whatever other flags the conversion sets, so the result can be compared
    // directly with a combination of these three. Ctrl+Shift gives kCommand | kShift.
    return MCEventSystem::ToModifierFlags(modifiers) & (kShift | kOption | kCommand);
}
