// The alias expander of a script text: a typed word that equals a macro's
// alias is replaced by the macro once a word break is typed after it, or,
// for a macro that asks for it, once Return confirms it.
#pragma once

#include <cstdint>
#include <string>

class MQMacroObject;
class MQSPText;

class MQMacroParser {
public:
    // The text is not owned; the parser keeps nothing else.
    explicit MQMacroParser(MQSPText& text) : mText(text) {}

    // Before a typed character goes in: drops a pending confirmation and
    // expands the alias before the caret. Always false: the character is
    // then typed after the macro as usual.
    bool ProcessTypedCharacter(char typed);
    void ExpandAliasAtWordBreak(char typed, std::int32_t caret);
    // The word that ends at the position, as far as the position.
    std::string GetWordBeforeCursor(std::int32_t position) const;
    // Byte for byte with MatchCase, else ignoring case; never an empty alias.
    static bool MatchesAliasText(const MQMacroObject& macro, const std::string& word);
    // Replaces the typed word before the position by the macro, or leaves
    // it waiting for Return (false) when the macro asks for confirmation.
    bool ReplaceAlias(const MQMacroObject& macro, const std::string& word, std::int32_t position);
    // The word breaks; with punctuation also "!", ".", "?", return, ","
    // and ";".
    static bool IsBreakChar(unsigned char c, bool punctuation);

private:
    MQSPText& mText;
};
