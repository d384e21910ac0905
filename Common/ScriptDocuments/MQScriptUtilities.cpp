// Page eighths, the default element table and the basic element names.
#include "Common/ScriptDocuments/MQScriptUtilities.h"

#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Engine/Layout/TeBoundaries.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"

#include "Common/Framework/MQFontSpec.h"
#include "Common/Foundation/MQKey.h"
#include "Common/Foundation/MQKeyMap.h"
#include "Common/Foundation/MQMeasurement.h"
#include "Common/Foundation/MQNamedId.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQStringResourceMgr.h"
#include "Common/Foundation/MQStringUtils.h"

#include <algorithm>
#include <array>
#include <cstdlib>

// Expresses a length in pages and eighths, counting a started eighth as a whole one. With a height
// of 648 an eighth is 81: a length of 100 is 1 eighth with 19 over and reads "2/8", 648 reads "1",
// and 700 is 8 eighths with 52 over and reads "1 1/8". Both arguments must be in the same unit.
std::string FormatPageEighths(std::int32_t length, std::int32_t height)
{
    const std::int32_t eighth = height / 8;
    // A height below 8 makes the eighth zero or less, which must not reach the divisions below.
    if (length == 0 || eighth <= 0)
        return "0";
    std::int32_t eighths = length / eighth;
    if (length % eighth > 0)
        ++eighths;
    // Under a full page the fraction stands alone and is not reduced: half a page reads "4/8".
    if (eighths > -8 && eighths < 8)
        return FormatString("%d/8", eighths);
    const std::int32_t pages = eighths / 8;
    const std::int32_t rest = eighths % 8;
    if (rest == 0)
        return FormatString("%d", pages);
    return FormatString("%d %d/8", pages, rest);
}

// Reads back the form FormatPageEighths writes. "1 3/8" has its space at 1 and its slash at 3, so
// it gives 1 + 3 * 0.125 = 1.375. Text with neither mark is read as a plain number: "2.5" stays
// 2.5.
double ParsePageEighths(const std::string& text)
{
    const std::size_t space = text.find(' ');
    const std::size_t slash = text.find('/');
    if (space == std::string::npos && slash == std::string::npos)
        return StringToFloat(text);
    double pages = 0;
    if (space != std::string::npos && space >= 1)
        pages = StringToFloat(text.substr(0, space));
    double eighths = 0;
    if (slash != std::string::npos && slash >= 1) {
        // Just the one character before the slash counts, and what follows the slash is not read:
        // the digit is taken as eighths.
        const double digit = StringToFloat(text.substr(slash - 1, 1));
        if (digit > 0)
            eighths = digit * 0.125;
    }
    return pages != 0 ? eighths + pages : eighths;
}

// Adds up the heights of the lines the range touches, each counted whole even if the range starts
// or ends inside it. An empty range still counts the line it stands on; a reversed one gives 0. A
// range that ends exactly at a line's end does not count the next line.
std::int32_t GetRangeLineHeight(const MQRange& range, const MQSPText& text)
{
    if (range.end < range.start)
        return 0;
    std::int32_t height = 0;
    for (std::int32_t at = range.start;;) {
        const MQRange line = text.LineRangeAt(at);
        height += text.GetLineRect(false, false, MQTextPosition(at)).size.height;
        // A line that ends where it starts (the empty last one) ends the walk.
        if (line.end <= at || line.end >= range.end)
            break;
        at = line.end;
    }
    return height;
}

// The height left for text between the margins, the page measure for both the eighths text and the
// length in pages.
std::int32_t GetPageTextHeight(MQSPText& text)
{
    const auto [top, bottom] = text.GetTopAndBottomMargins();
    return text.GetPageRect().size.height - top - bottom;
}

std::string GetRangePageEighthsText(const MQRange& range, MQSPText& text)
{
    return FormatPageEighths(GetRangeLineHeight(range, text), GetPageTextHeight(text));
}

// The same quotient as the eighths text but unrounded: 972 of lines on a 648 page gives 1.5. A
// page without room for text gives 0 instead of a division by zero.
double GetRangeLengthInPages(const MQRange& range, MQSPText& text)
{
    const std::int32_t page = GetPageTextHeight(text);
    return page > 0 ? static_cast<double>(GetRangeLineHeight(range, text)) / page : 0.0;
}

// Measures from the top of the first line to the bottom of the last by their places in the page
// view, so space between the lines counts too, unlike in GetRangeLineHeight. Without multi-page
// text in page view there are no such places, and the result is 0.
double GetRangePageLength(const MQRange& range, MQTelaText& text)
{
    auto* pages = text.AsMultiPageText();
    if (pages == nullptr || !text.IsPageView())
        return 0.0;
    const auto [top, bottom] = pages->GetTopAndBottomMargins();
    const std::int32_t pageText = text.GetPageRect().size.height - top - bottom;
    if (pageText <= 0)
        return 0.0;
    const MQTextPosition first(range.start);
    // The last character's line: a range's end lies after it.
    const MQTextPosition last(std::max(range.start, range.end - 1));
    const std::int32_t p1 = text.GetPageIndexAt(first, true);
    const std::int32_t p2 = text.GetPageIndexAt(last, true);
    const MQRect startLine = text.GetLineRect(false, false, first);
    const MQRect endLine = text.GetLineRect(false, false, last);
    // Each page boundary crossed puts a bottom margin, a gap and a top margin between the two
    // lines, none of it text. With margins of 72, a gap of 10 and 792 high pages, a line at 672
    // and a 12 high line at 874 on the next page lie 214 apart; less 154 that leaves 60. The
    // 64-bit product keeps long documents from overflowing.
    const std::int64_t between = static_cast<std::int64_t>(p2 - p1) * (top + bottom + text.GetPageGap());
    const std::int64_t length =
        static_cast<std::int64_t>(endLine.origin.y) + endLine.size.height - startLine.origin.y - between;
    return static_cast<double>(length) / pageText;
}

// Paragraphs are matched by their style sheet id, not by name. Both names must be in the script's
// element table, otherwise nothing changes.
void ReplaceElementEverywhere(const std::string& oldName, const std::string& newName, MQScript& script)
{
    if (oldName == newName)
        return;
    const std::vector<MQElement>& elements = script.GetElements().GetItems();
    const MQElement* from = FindElementByName(elements, oldName);
    const MQElement* to = FindElementByName(elements, newName);
    if (from == nullptr || to == nullptr)
        return;
    // Copies: applying an element may bring its definition into the table.
    const std::int32_t fromSheet = ParagraphSheetOf(*from);
    // The pointers into the table are not used after this point, since the loop may change the
    // table under them.
    const MQElement target = *to;
    MQSPText& text = script.GetText();
    // The second condition lets an empty text through once, so its single paragraph is handled
    // too.
    for (std::int32_t at = 0; at < text.GetTextLength() || at == 0;) {
        const MQRange paragraph = text.ParagraphRangeAt(at);
        // A sheet id of 0 matches no paragraph, so an element without a sheet replaces nothing.
        if (ParagraphSheetOfStart(text, paragraph.start) == fromSheet && fromSheet != 0)
            script.ApplyElement(target, MQRangeSpec(paragraph.start), false, true);
        // The paragraph's end is asked for again because applying the element may have changed the
        // text. An end that does not move past the current offset stops the walk, which would
        // otherwise never finish.
        const std::int32_t next = text.ParagraphRangeAt(paragraph.start).end;
        if (next <= at)
            break;
        at = next;
    }
}

namespace {

// One row of a built-in element table. The inches are positions of the left and right edges, so
// 1.5 to 7.5 is 6 inches of text. Spacing is 16.16 fixed point, where 0x20000 is 2.0. A row
// carries both shortcuts, a function key counted from 1 and a digit; the caller's flag picks one.
struct ElementRow {
    const char* name;
    const char* next;
    const char* paginateAs;
    std::uint32_t style;
    double leftInches;
    double rightInches;
    std::int32_t spaceBefore;
    std::int32_t spacing;
    std::int32_t alignment;
    bool newPage;
    std::uint32_t functionKey;
    const char* digit;
};

constexpr std::uint32_t kCaps = MQFontSpec::kAllCaps;
constexpr std::uint32_t kCapsUnderlined = MQFontSpec::kAllCaps | MQFontSpec::kUnderline;

// Transition's right edge is 7.097 inches (511 points), not 7.1.
constexpr std::array<ElementRow, 9> kDefaultRows{{
    {MQElement::kGeneralName, MQElement::kGeneralName, "", 0, 1.5, 7.5, 0, 0, 0, false, 8, "0"},
    {MQElement::kSceneHeadingName, MQElement::kActionName, "", kCaps, 1.5, 7.5, 2, 0, 0, false, 1, "1"},
    {MQElement::kActionName, MQElement::kActionName, "", 0, 1.5, 7.5, 1, 0, 0, false, 2, "2"},
    {MQElement::kCharacterName, MQElement::kDialogueName, "", kCaps, 3.5, 7.25, 1, 0, 0, false, 3, "3"},
    {MQElement::kParentheticalName, MQElement::kDialogueName, "", 0, 3.0, 5.5, 0, 0, 0, false, 4, "4"},
    {MQElement::kDialogueName, MQElement::kActionName, "", 0, 2.5, 6.0, 0, 0, 0, false, 5, "5"},
    {MQElement::kTransitionName, MQElement::kSceneHeadingName, "", kCaps, 5.5, 7.097, 1, 0, 0, false, 6, "6"},
    {MQElement::kShotName, MQElement::kActionName, MQElement::kSceneHeadingName, kCaps, 1.5, 7.5, 1, 0, 0, false, 7,
     "7"},
    {MQElement::kCastListName, MQElement::kActionName, MQElement::kActionName, kCaps, 1.5, 7.5, 0, 0, 0, false, 9,
     "8"},
}};

// The set an imported plain text gets. Function key 6 is left out;
// Dialogue alone is double-spaced (16.16).
constexpr std::array<ElementRow, 10> kImportRows{{
    {MQElement::kGeneralName, MQElement::kGeneralName, "", 0, 1.25, 7.25, 0, 0, 0, false, 1, "0"},
    {MQElement::kSceneHeadingName, MQElement::kActionName, "", kCapsUnderlined, 1.25, 7.25, 1, 0, 0, false, 2, "1"},
    {MQElement::kActionName, MQElement::kActionName, "", kCaps, 1.25, 5.0, 1, 0, 0, false, 3, "2"},
    {MQElement::kCharacterName, MQElement::kDialogueName, "", kCaps, 3.5, 6.25, 1, 0, 0, false, 4, "3"},
    {MQElement::kParentheticalName, MQElement::kDialogueName, "", 0, 2.75, 5.5, 0, 0, 0, false, 5, "4"},
    {MQElement::kDialogueName, MQElement::kActionName, "", 0, 2.25, 6.0, 0, 0x20000, 0, false, 7, "5"},
    {MQElement::kTransitionName, MQElement::kSceneHeadingName, "", kCaps, 4.0, 7.25, 1, 0, 2, false, 8, "6"},
    {MQElement::kCastListName, MQElement::kActionName, "", 0, 1.25, 7.25, 0, 0, 0, false, 9, "7"},
    {MQElement::kActName, MQElement::kSceneName, "", kCapsUnderlined, 1.25, 7.25, 0, 0, 1, true, 10, "8"},
    {MQElement::kSceneName, MQElement::kSceneHeadingName, "", kCapsUnderlined, 1.25, 7.25, 1, 0, 1, false, 11, "9"},
}};

constexpr const char* kScreenplayFontName = "Courier Marrowquill";

// Adds one element per row behind whatever the vector already holds; it does not clear it.
template <std::size_t N>
void AppendElements(const std::array<ElementRow, N>& rows, bool functionKeys, std::vector<MQElement>& elements)
{
    // One element is reused for all rows and copied into the vector each time. A field that
    // differs between rows must therefore be set in every pass, or it keeps the value of the row
    // before.
    MQElement element;
    element.GetFontSpec() = MQFontSpec(kScreenplayFontName, 12, 0, MQColor::kBlack, MQColor::kWhite, 0, 0);
    // A reference into the element, so the settings made through it go along with each copy.
    MQParagraphSpec& format = element.GetParagraphSpec();
    format.SetFirstIndent(0);
    format.SetLeading(0);
    for (const ElementRow& row : rows) {
        element.SetName(row.name);
        element.SetNextElement(row.next);
        element.SetPaginateAs(row.paginateAs);
        element.GetFontSpec().SetStyle(row.style);
        format.SetLeftIndent(InchesToPoints(row.leftInches));
        format.SetRightIndent(InchesToPoints(row.rightInches));
        format.SetSpaceBefore(row.spaceBefore);
        format.SetSpacing(row.spacing);
        format.SetAlignment(row.alignment);
        format.SetNewPage(row.newPage);
        // The function key number counts from 1, so 1 gives kF1 itself and 8 gives kF1 + 7.
        if (functionKeys)
            element.SetShortcut(MQKeyMap::GetInstance().GetName(MQKey::kF1 - 1 + row.functionKey).str());
        else
            element.SetShortcut(row.digit);
        elements.push_back(element);
    }
}

} // namespace

void BuildElementTable(std::vector<MQElement>& elements, bool functionKeys)
{
    AppendElements(kDefaultRows, functionKeys, elements);
}


// Unlike the default table this set has no Shot, but it adds Act and Scene.
void BuildImportElementSet(std::vector<MQElement>& elements, bool functionKeys)
{
    AppendElements(kImportRows, functionKeys, elements);
}

void ApplyImportElementSet(MQSPText& text, bool functionKeys)
{
    std::vector<MQElement> items;
    BuildImportElementSet(items, functionKeys);
    // An element of the same name keeps its paragraphs: it takes over the
    // sheet of the one it replaces.
    const std::vector<MQElement>& current = text.GetElementVector();
    for (MQElement& item : items) {
        // The ids must be carried over before SetElements, while the text still holds the old
        // elements that current refers to.
        if (const MQElement* old = FindElementByName(current, item.GetName()))
            item.GetParagraphSpec().SetStyleSheetID(old->GetParagraphSpec().GetStyleSheetID());
    }
    text.SetElements(MQElementList(std::move(items)), true);
}

std::string AdditionalString(std::int32_t entry)
{
    return MQStringResourceMgr::LookUp(MQNamedId("Additional Strings", entry));
}

std::string MarrowquillString(std::int32_t entry)
{
    return MQStringResourceMgr::LookUp(MQNamedId("Marrowquill", entry));
}

// True for seven names, compared exactly, case included. Shot and Cast List are in the default
// table yet do not count as basic.
bool IsBasicElementName(const std::string& name)
{
    for (const char* basic : {MQElement::kGeneralName, MQElement::kSceneHeadingName, MQElement::kActionName,
                              MQElement::kCharacterName, MQElement::kParentheticalName, MQElement::kDialogueName,
                              MQElement::kTransitionName}) {
        if (name == basic)
            return true;
    }
    return false;
}

// The sign of the id is dropped here and in ParagraphSheetOfStart, so 5 and -5 compare as the same
// sheet. Both sides must keep doing this, or ReplaceElementEverywhere would miss paragraphs.
std::int32_t ParagraphSheetOf(const MQElement& element)
{
    return std::abs(element.GetParagraphSpec().GetStyleSheetID().GetParagraphStyleID());
}

// Takes any offset: one outside the text is moved to its nearer end, and one inside a paragraph is
// led back to the paragraph's start.
std::int32_t ParagraphSheetAt(const MQTelaText& text, std::int32_t offset)
{
    // The format of the run holding the paragraph's start, as the engine's
    // range query answers, read straight from the run: every element look-up
    // runs this, several times a key.
    const std::int32_t at = std::clamp(offset, 0, text.GetTextLength());
    return ParagraphSheetOfStart(text, TeGetParagraphStart(text.GetEngineRef(), at));
}

// For callers that already have the paragraph's start, such as the walk in
// ReplaceElementEverywhere. The start is neither clamped nor searched for here.
std::int32_t ParagraphSheetOfStart(const MQTelaText& text, std::int32_t start)
{
    const TeMemRef record = text.GetEngineRef();
    const TeParInfo* format = TeGetParFormatAt(record, start);
    // The id is copied out while the block is still locked; after the unlock below the format
    // pointer must not be used.
    const std::int32_t sheet = format->par_style_sheet_id;
    TeUnlockBlock(TeRecordOf(record).par_records);
    return std::abs(sheet);
}
