// Alias expansion while typing.
#include "Common/ScriptDocuments/MQMacroParser.h"

#include "Common/ScriptDocuments/MQMacroObject.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQWordBreaker.h"

#include "Common/Foundation/MQStringUtils.h"

#include <algorithm>
#include <cstring>

// Expands aliases as characters are typed. The caret is taken from the selection's start; if the
// character is a break, the word before it is collected and looked up among the text's macros, and
// ReplaceAlias either runs the match or leaves it pending. This has to happen before the character
// is inserted, while the word still ends at the caret.
bool MQMacroParser::ProcessTypedCharacter(char typed)
{
    mText.CancelAliasConfirmation();
    ExpandAliasAtWordBreak(typed, mText.SelectionRange().start);
    return false;
}

void MQMacroParser::ExpandAliasAtWordBreak(char typed, std::int32_t caret)
{
    if (!IsBreakChar(static_cast<unsigned char>(typed), true))
        return;
    const std::string word = GetWordBeforeCursor(caret);
    if (word.empty())
        return;
    const MQMacroList& macros = mText.GetMacroList();
    // The first match in list order wins, so of two macros with the same alias the later one is
    // not reached.
    const auto macro = std::find_if(macros.begin(), macros.end(),
                                    [&](const MQMacroObject& m) { return MatchesAliasText(m, word); });
    if (macro != macros.end())
        ReplaceAlias(*macro, word, caret);
}

std::string MQMacroParser::GetWordBeforeCursor(std::int32_t position) const
{
    std::int32_t start = std::clamp(position, 0, mText.GetTextLength());
    const std::int32_t end = start;
    while (start > 0) {
        const auto c = static_cast<unsigned char>(mText.CharAt(start - 1));
        // Only the word breaker and the return stop the scan; IsBreakChar's punctuation list is
        // not asked here.
        if (c == '\r' || MQWordBreaker::IsBreakCharacter(c))
            break;
        --start;
    }
    std::string word;
    for (std::int32_t i = start; i < end; ++i)
        word.push_back(static_cast<char>(mText.CharAt(i)));
    return word;
}

bool MQMacroParser::MatchesAliasText(const MQMacroObject& macro, const std::string& word)
{
    const std::string alias = macro.GetAliasText();
    if (alias.empty() || alias.size() != word.size())
        return false;
    if ((macro.GetAliasFlags() & MQMacroObject::kMatchCase) != 0)
        return alias == word;
    return EqualsIgnoringCase(alias, word);
}

bool MQMacroParser::ReplaceAlias(const MQMacroObject& macro, const std::string& word, std::int32_t position)
{
    // The word ends at the position: a 3-byte word at position 10 gives the range 7 to 10.
    const std::int32_t start = position - static_cast<std::int32_t>(word.size());
    if ((macro.GetAliasFlags() & MQMacroObject::kConfirm) != 0) {
        mText.SetPendingAlias(&macro, MQRange(start, position));
        mText.ShowAliasConfirmation();
        return false;
    }
    // Copied: the list may change while the macro runs.
    const MQMacroObject copy = macro;
    // The word goes first and the caret is set where it began, so the macro runs at that place.
    // The typed word is passed along because the text no longer holds it.
    mText.DeleteRange(MQRangeSpec(start, position));
    mText.SetSelection(MQRangeSpec(start), 0);
    mText.RunMacro(copy, word);
    return true;
}

bool MQMacroParser::IsBreakChar(unsigned char c, bool punctuation)
{
    if (MQWordBreaker::IsBreakCharacter(c))
        return true;
    // strchr also finds the string's closing zero, so without the test for 0 a null character
    // would count as punctuation.
    return punctuation && c != 0 && std::strchr("!.?\r,;", c) != nullptr;
}
