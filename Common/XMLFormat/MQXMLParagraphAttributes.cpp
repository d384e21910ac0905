/*
 * Maps a paragraph description to attributes of the current element and back. Named values go
 * through small tables searched in both directions. Apart from the page break, reading sets a
 * value only after its text has been understood, and writing emits only values marked valid, so a
 * partial format stays partial on a round trip.
 */
#include "Common/XMLFormat/MQXMLParagraphAttributes.h"

#include "Common/Foundation/MQStringUtils.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLNodeAccess.h"
#include "Common/XMLFormat/MQXMLValueSyntax.h"
#include "TelaText/Common/MQParagraphDesc.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

struct Named {
    const char* name;
    int32_t value;
};

constexpr Named kAlignments[] = {{"Left", 0}, {"Center", 1}, {"Right", 2},
                                 {"Full", 3}, {"ForceLeft", 4}, {"ForceRight", 5}};
// Line spacing in 16.16 lines; single spacing is 0.
constexpr Named kSpacings[] = {{"1", 0}, {"1.5", 0x18000}, {"2", 0x20000}, {"3", 0x30000}};
constexpr Named kLeadings[] = {{"Very Tight", -2}, {"Tight", -1}, {"Regular", 0}, {"Loose", 1}};

template <std::size_t N> const char* NameOf(const Named (&table)[N], int32_t value)
{
    for (const Named& entry : table)
        if (entry.value == value)
            return entry.name;
    return nullptr;
}

// Names have to match exactly, so "left" is unknown. On failure value is left untouched.
template <std::size_t N> bool ValueOf(const Named (&table)[N], std::string_view name, int32_t& value)
{
    for (const Named& entry : table) {
        if (name == entry.name) {
            value = entry.value;
            return true;
        }
    }
    return false;
}

// A value the table does not hold writes no attribute: a spacing of 0x28000, two and a half lines,
// has no name and is omitted.
template <std::size_t N> void WriteNamed(MQXML& xml, const char* attribute, const Named (&table)[N], int32_t value)
{
    if (const char* name = NameOf(table, value))
        xml.SetAttribute(attribute, MQString(name));
}

} // namespace

void MQXMLParagraphAttributes::Read(MQParagraphDesc& desc) const
{
    const auto given = [this](const char* name, std::string& value) { return GetGivenAttribute(mXML, name, value); };
    std::string value;
    int32_t number = 0;
    // value and number are shared by the steps below, so each setter depends on its whole
    // condition having succeeded; otherwise number may still hold an earlier result.
    if (given("Alignment", value) && ValueOf(kAlignments, value, number))
        desc.SetAlignment(number);
    if (given("Spacing", value) && ValueOf(kSpacings, value, number))
        desc.SetSpacing(number);
    // Zero is accepted; a negative space leaves the description as it was.
    if (given("SpaceBefore", value) && StringToInt(value) >= 0)
        desc.SetSpaceBefore(StringToInt(value));
    if (given("Leading", value) && ValueOf(kLeadings, value, number))
        desc.SetLeading(number);
    // A file's indent may be any number: the layout subtracts it from
    // the page width.
    const auto indent = [&](const char* name) {
        // The clamp sits in a comma expression ending in true, because its result can be 0 and
        // would then count as failure, losing an indent of zero. With the limit of 7200, 9000
        // becomes 7200 and -9000 becomes -7200.
        return given(name, value) && ParseXMLLength(value, number)
               && ((number = std::clamp(number, -kMostIndent, kMostIndent)), true);
    };
    if (indent("LeftIndent"))
        desc.SetLeftIndent(number);
    if (indent("RightIndent"))
        desc.SetRightIndent(number);
    if (indent("FirstIndent"))
        desc.SetFirstIndent(number);
    // Any given text sets the page break; one that is not a boolean counts as false.
    if (given("StartsNewPage", value))
        desc.SetNewPage(ParseXMLBool(value, false));
}

void MQXMLParagraphAttributes::Write(const MQParagraphDesc& desc) const
{
    if (desc.IsAlignmentValid())
        WriteNamed(mXML, "Alignment", kAlignments, desc.GetAlignment());
    if (desc.IsSpacingValid())
        WriteNamed(mXML, "Spacing", kSpacings, desc.GetSpacing());
    if (desc.IsSpaceBeforeValid())
        mXML.SetIntAttribute("SpaceBefore", desc.GetSpaceBefore());
    if (desc.IsLeadingValid())
        WriteNamed(mXML, "Leading", kLeadings, desc.GetLeading());
    if (desc.IsLeftIndentValid())
        mXML.SetAttribute("LeftIndent", MQString(FormatXMLLength(desc.GetLeftIndent())));
    if (desc.IsRightIndentValid())
        mXML.SetAttribute("RightIndent", MQString(FormatXMLLength(desc.GetRightIndent())));
    if (desc.IsFirstIndentValid())
        mXML.SetAttribute("FirstIndent", MQString(FormatXMLLength(desc.GetFirstIndent())));
    if (desc.IsPageBreakValid())
        mXML.SetAttribute("StartsNewPage", MQString(FormatXMLBool(desc.GetNewPage())));
}
