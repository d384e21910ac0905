// Helpers several subsystems share about a script: lengths shown as pages
// and eighths of a page, the default element table of a new script and the
// test for the basic element names.
#pragma once

#include "Common/ScriptDocuments/MQElement.h"

#include <cstdint>

class MQTelaText;
#include <string>
#include <vector>

// A length in a page of the given height as pages and eighths: "0", "3/8",
// "2", "2 5/8". A partial eighth counts as a whole one. A page too short to
// have eighths (under 8 units) gives "0".
std::string FormatPageEighths(std::int32_t length, std::int32_t height);

// The pages that such a text denotes: "2 3/8" is 2.375, "5/8" 0.625, "3" 3.
// Parts that do not read count as 0.
double ParsePageEighths(const std::string& text);

// Appends the nine default elements, General to Cast List. Their shortcuts
// are the digits "0" to "8", or with functionKeys the names of the function
// keys F8, F1 to F7 and F9 (the caller passes the user's preference).
void BuildElementTable(std::vector<MQElement>& elements, bool functionKeys = false);

// "General", "Scene Heading", "Action", "Character", "Parenthetical",
// "Dialogue" and "Transition", byte for byte.
bool IsBasicElementName(const std::string& name);

// The engine's paragraph sheet of an element (0 for none yet), and the one
// the paragraph holding the offset carries (0 for none).
std::int32_t ParagraphSheetOf(const MQElement& element);
std::int32_t ParagraphSheetAt(const MQTelaText& text, std::int32_t offset);
