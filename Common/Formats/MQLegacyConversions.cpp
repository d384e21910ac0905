#include "Common/Formats/MQLegacyConversions.h"

#include "Common/Formats/MQLegacyRecords.h"

#include "TelaText/Common/MQParagraphSpec.h"
#include "TelaText/Common/MQStyleSheetID.h"

#include <algorithm>

namespace {

constexpr std::uint16_t kFunctionKey = 0x46;
constexpr std::uint32_t kPlatformMask = 0x0FFFFF00;
constexpr std::uint32_t kNumberedFunctionKeys = 0x100;
constexpr std::size_t kStandardMacroCount = 20;

std::int32_t Spacing(std::int16_t code)
{
    // Single spacing is 0; 2 and 3 are double and triple.
    return code == 2 ? 0x20000 : code == 3 ? 0x30000 : 0;
}

} // namespace

std::string MQLegacyElementName(const std::string& name)
{
    if (name == "Slug line")
        return "Scene Heading";
    if (name == "Paren")
        return "Parenthetical";
    return name;
}

std::string MQLegacyShortcut(std::uint16_t code, std::uint32_t platformWord)
{
    const auto character = static_cast<char>(code & 0xFF);
    if ((code >> 8) != kFunctionKey)
        return std::string(1, character);
    if ((platformWord & kPlatformMask) == kNumberedFunctionKeys)
        return "F" + std::to_string((code & 0xFF) + 1);
    return std::string("F") + character;
}

MQElementList MQConvertLegacyElements(const M4PackObjectArray& records, std::uint32_t platformWord)
{
    std::vector<MQElement> elements;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const M4Element& record = records.At<M4Element>(i);
        MQElement element;
        element.SetName(MQLegacyElementName(record.GetName()));
        element.SetNextElement(MQLegacyElementName(record.nextElement));
        element.SetShortcut(MQLegacyShortcut(record.shortcut, platformWord));
        // The index names a record of the same array, as it was read.
        if (record.paginateAs > 0 && static_cast<std::size_t>(record.paginateAs) < records.size())
            element.SetPaginateAs(records.At<M4Element>(static_cast<std::size_t>(record.paginateAs)).GetName());
        MQFontSpec& font = element.GetFontSpec();
        font.SetName(record.font.family);
        font.SetSize(record.font.size);
        font.SetStyle(static_cast<std::uint32_t>(record.font.style));
        font.SetTextColor(record.font.color);
        MQParagraphSpec& paragraph = element.GetParagraphSpec();
        paragraph.SetStyleSheetID(MQStyleSheetID(record.styleID, record.paragraphStyleID, true));
        paragraph.SetLeftIndent(record.leftIndent);
        paragraph.SetRightIndent(record.rightIndent);
        paragraph.SetSpaceBefore(record.spaceBefore);
        paragraph.SetSpacing(Spacing(record.spacing));
        paragraph.SetNewPage(record.newPage != 0);
        paragraph.SetAlignment(record.font.alignment);
        elements.push_back(std::move(element));
    }
    return MQElementList(std::move(elements));
}

MQMacroList MQConvertLegacyMacros(const M4PackObjectArray& records)
{
    MQMacroList macros;
    const bool standard = records.size() == kStandardMacroCount;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const M4MacroName& record = records.At<M4MacroName>(i);
        MQMacroObject macro;
        macro.SetName(record.GetName());
        macro.SetText(record.text);
        macro.SetElement(MQLegacyElementName(record.element));
        macro.SetTransition(MQLegacyElementName(record.transition));
        macro.SetActivateIn(record.activateIn);
        std::string keys = record.keyCode;
        if (standard)
            keys = (i < 10 ? "011" : "111") + std::to_string((i < 10 ? i + 1 : i - 9) % 10);
        macro.SetShortcut(keys);
        macro.SetAliasText(record.aliasText);
        macro.SetAliasFlags(static_cast<std::uint32_t>(record.aliasFlags));
        macros.push_back(std::move(macro));
    }
    return macros;
}

std::vector<MQPageRun> MQConvertLegacyLockedPages(const M4PackObjectArray& records, std::int32_t textLength)
{
    std::vector<MQPageRun> runs;
    if (records.empty())
        return runs;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const M4LockedDataObject& record = records.At<M4LockedDataObject>(i);
        if (record.position < 0 || record.position > textLength)
            continue;
        runs.emplace_back(record.position, record.levelIndex, record.lockLevel, std::string());
    }
    const bool numbered =
        std::any_of(runs.begin(), runs.end(), [](const MQPageRun& run) { return run.LevelIndex != 0; });
    if (!numbered)
        for (std::size_t i = 0; i < runs.size(); ++i)
            runs[i].LevelIndex = static_cast<std::int32_t>(i);
    runs.push_back(MQPageRun::Terminator());
    return runs;
}
