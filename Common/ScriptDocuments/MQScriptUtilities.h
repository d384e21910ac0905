// Helpers several subsystems share about a script: lengths shown as pages
// and eighths of a page, the default element table of a new script and the
// test for the basic element names.
#pragma once

#include "Common/ScriptDocuments/MQElement.h"

#include "TelaText/Common/MQEmbeddedRef.h"

#include "Common/Foundation/MQGenericRange.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MQScript;
class MQSPText;
class MQTelaText;

// A length in a page of the given height as pages and eighths: "0", "3/8",
// "2", "2 5/8". A partial eighth counts as a whole one. A page too short to
// have eighths (under 8 units) gives "0".
std::string FormatPageEighths(std::int32_t length, std::int32_t height);

// The pages that such a text denotes: "2 3/8" is 2.375, "5/8" 0.625, "3" 3.
// Parts that do not read count as 0.
double ParsePageEighths(const std::string& text);

// Lengths of a stretch of laid-out script (a paragraph range), in the
// text's points. The page height they are measured in is the text area of
// a page: the page less the text's top and bottom margins.
// The sum of the heights of the lines the range touches; 0 for a range
// that ends before it starts.
std::int32_t GetRangeLineHeight(const MQRange& range, const MQSPText& text);
std::int32_t GetPageTextHeight(MQSPText& text);
// FormatPageEighths of the range's line heights in the page's text height.
std::string GetRangePageEighthsText(const MQRange& range, MQSPText& text);
// The line heights in pages.
double GetRangeLengthInPages(const MQRange& range, MQSPText& text);
// From the top of the range's first line to the bottom of its last, as
// laid out across page breaks, less the margins and gaps between its pages,
// in pages; 0 for a text that is not laid out in pages.
double GetRangePageLength(const MQRange& range, MQTelaText& text);

// Every paragraph of the element named oldName takes the element named
// newName, with undo. Nothing when the names are equal or either element is
// missing from the script's table.
void ReplaceElementEverywhere(const std::string& oldName, const std::string& newName, MQScript& script);

// An embedded object's reference with a value the caller pairs it with;
// the holder owns the reference.
struct MQEmbedRefHolder {
    std::unique_ptr<MQEmbeddedRef> ref;
    int value = 0;
};
using MQEmbedRefHolderVector = std::vector<std::unique_ptr<MQEmbedRefHolder>>;

// Appends the nine default elements, General to Cast List. Their shortcuts
// are the digits "0" to "8", or with functionKeys the names of the function
// keys F8, F1 to F7 and F9 (the caller passes the user's preference).
void BuildElementTable(std::vector<MQElement>& elements, bool functionKeys = false);

// The number of the element's paragraph style sheet, sign dropped (a
// format made from sheet n carries -n); 0 when it has none yet.
std::int32_t ParagraphSheetOf(const MQElement& element);
// The sheet number, sign dropped, that the paragraph holding the offset
// carries (the offset clamped into the text); 0 for none.
std::int32_t ParagraphSheetAt(const MQTelaText& text, std::int32_t offset);
// The same for an offset known to be a paragraph's start.
std::int32_t ParagraphSheetOfStart(const MQTelaText& text, std::int32_t start);

// Appends the ten elements an imported plain text is given, General to
// Scene; shortcuts as for BuildElementTable (function keys 1 to 5 and 7 to 11).
void BuildImportElementSet(std::vector<MQElement>& elements, bool functionKeys = false);
// Gives the imported script text that set: paragraphs keep an element of
// the same name, the others become the set's Action.
void ApplyImportElementSet(MQSPText& text, bool functionKeys = false);

// Entry of the string list "Additional Strings"; "" when it has none.
std::string AdditionalString(std::int32_t entry);
// Entry of the "Marrowquill" string list.
std::string MarrowquillString(std::int32_t entry);

// "General", "Scene Heading", "Action", "Character", "Parenthetical",
// "Dialogue" and "Transition", byte for byte.
bool IsBasicElementName(const std::string& name);
