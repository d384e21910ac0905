/*
 * Cuts the names in a script's SmartType lists into words and adds the forms of each to the ignore
 * list of that text's spelling data. LearnSmartTypeWords walks the six lists through
 * IgnoreListWords, which hands every word it cuts to IgnoreWordInAllCases. The lists arrive as a
 * view made of references, so whatever backs a view has to outlive it.
 */
#include "Common/ScriptDocuments/MQSmartTypeWords.h"

#include "Common/ScriptDocuments/MQSmartTypeLists.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/ScriptModel/MQMoreContinued.h"

#include "TelaText/Common/MQSpellCheckDocData.h"

#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQTextHelpers.h"

#include <string>
#include <vector>

namespace {

template <class List>
void IgnoreListWords(MQSpellCheckDocData& spelling, const List& list)
{
    for (const auto& item : list) {
        const std::string name = item.GetName();
        std::string word;
        // Runs one step past the last character: that step acts as a space and flushes the final
        // word, so "MARY (V.O.)" gives "MARY" and "V.O.".
        for (std::size_t i = 0; i <= name.size(); ++i) {
            const bool end = i == name.size();
            const unsigned char c = end ? ' ' : static_cast<unsigned char>(name[i]);
            if (end || MQMacRoman::IsSpace(c) || c == '(' || c == ')') {
                // Separators in a row, such as the space and "(" above, leave nothing between them
                // to add.
                if (!word.empty())
                    IgnoreWordInAllCases(spelling, MQString(word));
                word.clear();
            } else {
                word.push_back(static_cast<char>(c));
            }
        }
    }
}

} // namespace

const MQSmartTypeLists& MQSmartTypeLists::None()
{
    // The view keeps references only, so the vectors and separators are static too; as plain
    // locals they would dangle once the function returned.
    static const std::vector<MQCharacter> noCharacters;
    static const std::vector<MQNameObject> noNames;
    static const std::string introSeparator = ". ";
    static const std::string timeSeparator = " - ";
    static const MQSmartTypeLists none{noCharacters, noNames,        noNames,       noNames,
                                       noNames,      noNames,        introSeparator, timeSeparator};
    return none;
}

void IgnoreWordInAllCases(MQSpellCheckDocData& spelling, const MQString& word)
{
    LearnWordInAllCases(word, [&spelling](const MQString& form) {
        spelling.AddIgnoredWord(form.str());
        return true;
    });
}

void LearnSmartTypeWords(MQSPText* text)
{
    if (text == nullptr)
        return;
    MQSpellCheckDocData& spelling = text->GetSpellCheckDocData();
    const MQSmartTypeLists& lists = text->GetSmartTypeLists();
    IgnoreListWords(spelling, lists.characters);
    IgnoreListWords(spelling, lists.locations);
    IgnoreListWords(spelling, lists.sceneIntros);
    IgnoreListWords(spelling, lists.extensions);
    IgnoreListWords(spelling, lists.timesOfDay);
    IgnoreListWords(spelling, lists.transitions);
    const MQMoreContinued& settings = text->GetMoreContinued();
    if (settings.AutomaticCharacterContinueds && !settings.GetDialogueTop().empty())
        IgnoreWordInAllCases(spelling, MQString(settings.GetDialogueTop()));
}
