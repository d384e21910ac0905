/*
 * Carries the scene number settings between the manager and the "SceneNumberOptions" section. The
 * section gives locations in inches and the manager holds whole points, 72 to the inch. On
 * reading, a missing or unusable attribute leaves the manager's value as it was, so what it held
 * before acts as the default; the font alone is replaced whenever the section exists.
 */
#include "Common/XMLFormat/MQXMLSceneNumberOptionsNode.h"

#include "Common/Foundation/MQMeasurement.h"
#include "Common/Foundation/MQStringUtils.h"
#include "Common/Framework/MQFontDesc.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLNodeAccess.h"
#include "Common/XMLFormat/MQXMLTextAttributes.h"
#include "Common/XMLFormat/MQXMLValueSyntax.h"

#include <string>

namespace {

constexpr const char* kSuffixName = "1A";
constexpr const char* kPrefixName = "A2";

void ReadBool(MQXML& xml, const char* name, bool& value)
{
    const std::string text = xml.GetAttribute(name).str();
    if (IsXMLBoolText(text))
        value = ParseXMLBool(text, value);
}

void ReadLocation(MQXML& xml, const char* name, std::int32_t& points)
{
    const std::string text = xml.GetAttribute(name).str();
    if (text.empty())
        return;
    // The text is measured in inches: "0.75" becomes 54 points. Zero is accepted, and the result
    // is rounded because two decimals rarely give a whole point.
    const MQMeasurement location(text, MQMeasurement::kInches);
    if (location.IsValid() && location.GetPoints() >= 0)
        points = RoundToInt(location.GetPoints());
}

} // namespace

void MQXMLSceneNumberOptionsNode::Write()
{
    MQXMLNewNode section(mXML, "SceneNumberOptions");
    const std::int32_t scheme = mNumbers.GetNumberScheme();
    // Any other scheme writes no attribute, and reading such a section back leaves the scheme as
    // it stands.
    if (scheme == MQSceneNumberMgr::kSuffixScheme || scheme == MQSceneNumberMgr::kPrefixScheme)
        section.SetAttribute("NumberScheme",
                             MQString(scheme == MQSceneNumberMgr::kSuffixScheme ? kSuffixName : kPrefixName));
    section.SetAttribute("ShowNumbersOnLeft", MQString(FormatXMLBool(mNumbers.ShowNumbersOnLeft)));
    section.SetAttribute("ShowNumbersOnRight", MQString(FormatXMLBool(mNumbers.ShowNumbersOnRight)));
    // 72.0 keeps the division from being done in integers. Two decimals are enough to get the same
    // point back: 50 points are written as 0.69, which is 49.68 points and rounds to 50.
    section.SetAttribute("LeftLocation", MQString(FormatXMLDouble(mNumbers.LeftLocation / 72.0, 2)));
    section.SetAttribute("RightLocation", MQString(FormatXMLDouble(mNumbers.RightLocation / 72.0, 2)));
    MQFontDesc font(mNumbers.GetFontSpec());
    font.SetAllValid(true);
    WriteFontSpecNode(mXML, font);
}

void MQXMLSceneNumberOptionsNode::Read()
{
    const MQXMLReadNode section(mXML, "SceneNumberOptions");
    // Without the section nothing is touched, the font included.
    if (!section.Exists())
        return;
    const std::string scheme = mXML.GetAttribute("NumberScheme").str();
    if (scheme == kSuffixName)
        mNumbers.SetNumberScheme(MQSceneNumberMgr::kSuffixScheme);
    else if (scheme == kPrefixName)
        mNumbers.SetNumberScheme(MQSceneNumberMgr::kPrefixScheme);
    ReadBool(mXML, "ShowNumbersOnLeft", mNumbers.ShowNumbersOnLeft);
    ReadBool(mXML, "ShowNumbersOnRight", mNumbers.ShowNumbersOnRight);
    ReadLocation(mXML, "LeftLocation", mNumbers.LeftLocation);
    ReadLocation(mXML, "RightLocation", mNumbers.RightLocation);
    MQFontDesc font;
    ReadFontSpecNode(mXML, font);
    mNumbers.SetFontSettings(font);
}
