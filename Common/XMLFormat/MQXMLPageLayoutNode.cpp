/*
 * Maps the page settings to the attributes and children of "PageLayout" and back. Write opens the
 * element and WriteAttributes fills whichever element is current; reading takes the paper size
 * first and then the values that depend on it or stand alone. What happens to bad input differs:
 * paper size and out-of-range margins keep the setting in place, while leading, quotes and colours
 * fall back to fixed defaults.
 */
#include "Common/XMLFormat/MQXMLPageLayoutNode.h"

#include "Common/Foundation/MQMeasurement.h"
#include "Common/Foundation/MQStringUtils.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLNodeAccess.h"
#include "Common/XMLFormat/MQXMLValueSyntax.h"

#include <cmath>
#include <string>

namespace {

// Values outside -1 to 2 are written as "Normal", like 1, and ParseLeading turns that into 1: a
// leading of 7 comes back as 1.
const char* LeadingName(int leading)
{
    switch (leading) {
    case -1: return "VeryTight";
    case 0: return "Tight";
    case 2: return "Loose";
    default: return "Normal";
    }
}

int ParseLeading(const std::string& text)
{
    if (text == "Tight")
        return 0;
    if (text == "Loose")
        return 2;
    if (text == "VeryTight")
        return -1;
    return 1;
}

MQColor ReadColor(const MQXML& xml, const char* name, const MQColor& fallback)
{
    const std::string text = xml.GetAttribute(name).str();
    return IsXMLColorText(text) ? ParseXMLColor(text) : fallback;
}

// Through single precision, then to two decimals.
double ReadInches(const std::string& text)
{
    // Adding 0.5 before truncating rounds to the nearest hundredth: "8.268" gives about 826.8,
    // then 827.3, then 827, so 8.27.
    const float value = float(StringToFloat(text));
    return std::floor(std::trunc(double(value) * 100.0 + 0.5)) / 100.0;
}

} // namespace

void MQXMLPageLayoutNode::Write()
{
    MQXMLNewNode node(mXML, "PageLayout");
    WriteAttributes();
}

void MQXMLPageLayoutNode::Read()
{
    // Also without the element: its attributes are then looked for on the
    // root, which has none, so every default applies.
    MQXMLReadNode node(mXML, "PageLayout");
    ReadAttributes();
}

void MQXMLPageLayoutNode::WriteAttributes()
{
    mXML.SetIntAttribute("TopMargin", mSettings.topMargin);
    mXML.SetIntAttribute("BottomMargin", mSettings.bottomMargin);
    mXML.SetIntAttribute("HeaderMargin", mSettings.headerMargin);
    mXML.SetIntAttribute("FooterMargin", mSettings.footerMargin);
    mXML.SetAttribute("DocumentLeading", MQString(LeadingName(mSettings.documentLeading)));
    mXML.SetAttribute("UsesSmartQuotes", MQString(FormatXMLBool(mSettings.usesSmartQuotes)));
    mXML.SetAttribute("BackgroundColor", MQString(FormatXMLColor(mSettings.backgroundColor)));
    mXML.SetAttribute("ForegroundColor", MQString(FormatXMLColor(mSettings.foregroundColor)));
    mXML.SetAttribute("InvisiblesColor", MQString(FormatXMLColor(mSettings.invisiblesColor)));
    {
        // The block closes PageSize before the next SetAttribute, which writes to the current
        // element and would otherwise land on PageSize.
        MQXMLNewNode size(mXML, "PageSize");
        size.SetAttribute("Width", MQString(FormatXMLDouble(float(mSettings.pageWidth), 2)));
        size.SetAttribute("Height", MQString(FormatXMLDouble(float(mSettings.pageHeight), 2)));
    }
    if (!mScript)
        return;
    mXML.SetAttribute("BreakDialogueAndActionAtSentences",
                      MQString(FormatXMLBool(mSettings.breakDialogueAndActionAtSentences)));
    // Added last, since it becomes the current element. Its values are fixed, and ReadAttributes
    // does not look at them.
    MQXMLNewNode cast(mXML, "AutoCastList");
    cast.SetAttribute("AddParentheses", MQString("Yes"));
    cast.SetAttribute("AutomaticallyGenerate", MQString("Yes"));
    cast.SetAttribute("CastListElement", MQString("Cast List"));
}

void MQXMLPageLayoutNode::ReadPaperSize()
{
    if (!mXML.GoToChild("PageSize"))
        return;
    const std::string width = mXML.GetAttribute("Width").str();
    const std::string height = mXML.GetAttribute("Height").str();
    // Stepping back before the checks keeps the cursor right on each return below.
    mXML.GoToParent();
    // Width and height are taken together or not at all, so one bad value cannot pair the other
    // with an old one.
    if (width.empty() || height.empty())
        return;
    const double w = ReadInches(width);
    const double h = ReadInches(height);
    // A paper of no size (or of miles) would break pagination: keep the old one.
    if (w < kMinPaperInches || w > kMaxPaperInches || h < kMinPaperInches || h > kMaxPaperInches)
        return;
    mSettings.pageWidth = w;
    mSettings.pageHeight = h;
}

// A value in points, where -1 stands for a missing attribute. On 11 inch paper, 792 points high,
// the limit is 396: 396 is taken, 400 keeps current, and no attribute gives fallback.
int32_t MQXMLPageLayoutNode::ReadMargin(const char* name, int32_t fallback, int32_t current) const
{
    const int value = mXML.GetIntAttribute(name);
    if (value == -1)
        return fallback;
    // A margin must leave a page to write on: at most half the paper height.
    if (value < 0 || value > InchesToPoints(mSettings.pageHeight) / 2)
        return current;
    return value;
}

void MQXMLPageLayoutNode::ReadAttributes()
{
    // The paper first: the margins are checked against its height.
    ReadPaperSize();
    mSettings.topMargin = ReadMargin("TopMargin", 72, mSettings.topMargin);
    mSettings.bottomMargin = ReadMargin("BottomMargin", 72, mSettings.bottomMargin);
    mSettings.headerMargin = ReadMargin("HeaderMargin", 36, mSettings.headerMargin);
    mSettings.footerMargin = ReadMargin("FooterMargin", 36, mSettings.footerMargin);
    mSettings.documentLeading = ParseLeading(mXML.GetAttribute("DocumentLeading").str());
    mSettings.usesSmartQuotes = ParseXMLBool(mXML.GetAttribute("UsesSmartQuotes").str(), true);
    mSettings.backgroundColor = ReadColor(mXML, "BackgroundColor", MQColor(65535, 65535, 65535));
    mSettings.foregroundColor = ReadColor(mXML, "ForegroundColor", MQColor(0, 0, 0));
    mSettings.invisiblesColor = ReadColor(mXML, "InvisiblesColor", MQColor(32896, 32896, 32896));
    // Without mScript the setting keeps its value, as WriteAttributes does not write it then
    // either.
    if (mScript)
        mSettings.breakDialogueAndActionAtSentences =
            ParseXMLBool(mXML.GetAttribute("BreakDialogueAndActionAtSentences").str(), true);
}
