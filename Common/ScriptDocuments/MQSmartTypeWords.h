// Teaches the spelling checker the words of a script's SmartType lists:
// names, places and extensions are no misspellings in that script.
#pragma once

class MQSpellCheckDocData;
class MQSPText;
class MQString;

// The word in all its cases goes to the document's own ignore list, so
// that one script's names never reach the user's dictionary.
void IgnoreWordInAllCases(MQSpellCheckDocData& spelling, const MQString& word);

// Every word of the lists Characters, Locations, SceneIntros, Extensions,
// TimesOfDay and Transitions (split at white space and parentheses), then
// the continued text as one word when automatic continueds are on.
// Nothing without a text.
void LearnSmartTypeWords(MQSPText* text);
