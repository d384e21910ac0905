// Page eighths, the default element table and the basic element names.
#include "Common/ScriptDocuments/MQScriptUtilities.h"

#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Engine/TeSelectPoint.h"
#include "TelaText/Engine/TeStyleSheet.h"

#include "Common/Foundation/MQKey.h"
#include "Common/Foundation/MQKeyMap.h"
#include "Common/Foundation/MQMeasurement.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQStringUtils.h"

#include <algorithm>
#include <array>
#include <cstdlib>

std::string FormatPageEighths(std::int32_t length, std::int32_t height)
{
    const std::int32_t eighth = height / 8;
    if (length == 0 || eighth <= 0)
        return "0";
    std::int32_t eighths = length / eighth;
    if (length % eighth > 0)
        ++eighths;
    if (eighths > -8 && eighths < 8)
        return FormatString("%d/8", eighths);
    const std::int32_t pages = eighths / 8;
    const std::int32_t rest = eighths % 8;
    if (rest == 0)
        return FormatString("%d", pages);
    return FormatString("%d %d/8", pages, rest);
}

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
        const double digit = StringToFloat(text.substr(slash - 1, 1));
        if (digit > 0)
            eighths = digit * 0.125;
    }
    return pages != 0 ? eighths + pages : eighths;
}

namespace {

struct DefaultRow {
    const char* name;
    const char* next;
    const char* paginateAs;
    double leftInches;
    double rightInches;
    std::int32_t spaceBefore;
    bool allCaps;
    const char* digit;
    std::uint32_t functionKey;
};

// Transition's right edge is 7.097 inches (511 points), not 7.1.
constexpr std::array<DefaultRow, 9> kDefaultRows{{
    {MQElement::kGeneralName, MQElement::kGeneralName, "", 1.5, 7.5, 0, false, "0", 8},
    {MQElement::kSceneHeadingName, MQElement::kActionName, "", 1.5, 7.5, 2, true, "1", 1},
    {MQElement::kActionName, MQElement::kActionName, "", 1.5, 7.5, 1, false, "2", 2},
    {MQElement::kCharacterName, MQElement::kDialogueName, "", 3.5, 7.25, 1, true, "3", 3},
    {MQElement::kParentheticalName, MQElement::kDialogueName, "", 3.0, 5.5, 0, false, "4", 4},
    {MQElement::kDialogueName, MQElement::kActionName, "", 2.5, 6.0, 0, false, "5", 5},
    {MQElement::kTransitionName, MQElement::kSceneHeadingName, "", 5.5, 7.097, 1, true, "6", 6},
    {MQElement::kShotName, MQElement::kActionName, MQElement::kSceneHeadingName, 1.5, 7.5, 1, true, "7", 7},
    {MQElement::kCastListName, MQElement::kActionName, MQElement::kActionName, 1.5, 7.5, 0, true, "8", 9},
}};

constexpr const char* kScreenplayFontName = "Courier Marrowquill";

} // namespace

void BuildElementTable(std::vector<MQElement>& elements, bool functionKeys)
{
    MQElement element;
    element.GetFontSpec() = MQFontSpec(kScreenplayFontName, 12, 0, MQColor::kBlack, MQColor::kWhite, 0, 0);
    MQParagraphSpec& format = element.GetParagraphSpec();
    format.SetFirstIndent(0);
    format.SetSpacing(0);
    format.SetLeading(0);
    format.SetAlignment(0);
    format.SetNewPage(false);
    for (const DefaultRow& row : kDefaultRows) {
        element.SetName(row.name);
        element.SetNextElement(row.next);
        element.SetPaginateAs(row.paginateAs);
        format.SetLeftIndent(InchesToPoints(row.leftInches));
        format.SetRightIndent(InchesToPoints(row.rightInches));
        format.SetSpaceBefore(row.spaceBefore);
        element.GetFontSpec().SetStyle(row.allCaps ? MQFontSpec::kAllCaps : 0);
        if (functionKeys)
            element.SetShortcut(MQKeyMap::GetInstance().GetName(MQKey::kF1 - 1 + row.functionKey).str());
        else
            element.SetShortcut(row.digit);
        elements.push_back(element);
    }
}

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

std::int32_t ParagraphSheetOf(const MQElement& element)
{
    return std::abs(element.GetParagraphSpec().GetStyleSheetID().GetParagraphStyleID());
}

std::int32_t ParagraphSheetAt(const MQTelaText& text, std::int32_t offset)
{
    const std::int32_t at = std::clamp(offset, 0, text.GetTextLength());
    const MQRange paragraph = text.ParagraphRangeAt(at);
    const TeSelectPair pair{paragraph.start, std::max(paragraph.start, paragraph.end)};
    std::int32_t sheet = 0;
    TeGetRangeParStyleSheet(text.GetEngineRef(), &pair, sheet);
    return std::abs(sheet);
}
