// The help line of a script window: the element shortcuts, the macros the
// modifier keys that are down reach, and what Tab and Return will do at the
// caret.
#pragma once

#include <string>

class MQScript;
class MQSPText;

// What the SmartType session shows at the moment, as the key hint reads it.
struct MQSmartTypeHintState {
    // 1 while a session runs with its list.
    int sessionState = 0;
    // 0 character names, 1 extensions, 2 scene intros, 3 locations, 4 times
    // of day; -1 without a session.
    int listKind = -1;
    std::string characterSessionText;
    // The session's own hint for the caret's element.
    std::string elementHint;
    bool guessCharacters = false;
    bool tabToCharacterExtension = false;
};

// "[shortcut] name " for every element in table order.
std::string BuildStatusAreaCaption(const MQScript& script);
// "[key] name " for every macro whose modifiers are the given ones.
std::string BuildMacroCaption(const MQSPText& text, bool shift, bool control, bool option);
// What Tab and Return lead to at a caret ending its paragraph; the neutral
// hint elsewhere. *keptByTyping: whether a character typed at the caret
// leaves the hint as it is (the same session state given).
std::string BuildKeyHint(const MQSPText& text, const MQSmartTypeHintState& smartType, bool* keptByTyping = nullptr);
