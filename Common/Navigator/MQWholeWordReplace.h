// Replacing a name throughout a text object: a forward search that ignores
// letter case and takes curly quotes for straight ones, a whole-word test
// whose boundaries are blanks and punctuation other than apostrophes, and a
// replace-all that keeps each occurrence's character style and gives the
// replacement the occurrence's capitals (MQTelaFindReplace::MatchCase).
#pragma once

#include "Common/Foundation/MQGenericRange.h"

#include <cstdint>
#include <string>

class MQTelaText;

// Replaces every match in the whole text, whatever range is given; the
// range then runs from its start to the new end of the text. Answers the
// number replaced; an empty find text replaces nothing.
std::int32_t ReplaceInText(const std::string& find, const std::string& replacement, MQTelaText& text, MQRange& range,
                           bool matchCase, bool wholeWords);
// From the position on: true with the match in range and the position at
// its end. A match that is no whole word is passed over as a whole.
bool FindNextWholeWord(const std::string& find, MQRange& range, std::int32_t& position, const MQTelaText& text,
                       bool matchCase, bool wholeWords);
// The start of the first match in [start, end), -1 when none; range is set
// to {start, end}.
std::int32_t FindTextForward(const std::string& find, const MQTelaText& text, bool matchCase, MQRange& range,
                             std::int32_t end, std::int32_t start);
bool IsWordBoundaryMatch(const MQTelaText& text, bool wholeWords, const MQRange& match);
// A blank without a text.
unsigned char CharAtOrSpace(const MQTelaText* text, std::int32_t position);
