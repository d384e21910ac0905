/*
 * Converts between a font description and the attributes of the current element, and copies a
 * description into a font spec. Validity flags link the steps: reading sets only the fields whose
 * attribute is present and acceptable, while writing and applying skip the fields not marked
 * valid. A partial description therefore changes only what it names. The two font node functions
 * wrap the same attribute code in a child element of its own.
 */
#include "Common/XMLFormat/MQXMLTextAttributes.h"

#include "Common/Foundation/MQStringUtils.h"
#include "Common/Framework/MQFontDesc.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLNodeAccess.h"
#include "Common/XMLFormat/MQXMLValueSyntax.h"

#include <string>

void ReadTextAttributes(MQXML& xml, MQFontDesc& font)
{
    std::string value;
    if (GetGivenAttribute(xml, "Font", value))
        font.SetName(value);
    // The engine keeps a size in 16 bits of whole points.
    if (GetGivenAttribute(xml, "Size", value) && StringToInt(value) > 0 && StringToInt(value) <= kMostTextSize)
        font.SetSize(StringToInt(value));
    // An empty "Style" is a plain style: every bit it does not name clears.
    if (xml.HasAttribute("Style")) {
        const std::string style = xml.GetAttribute("Style").str();
        const uint32_t bits = ParseXMLStyle(style);
        // Text that is not empty but yields no style bits is ignored, so an unreadable style does
        // not turn into plain.
        if (style.empty() || bits != 0) {
            font.SetStyle(bits);
            // Marking all styles valid makes the cleared bits count too. Otherwise a plain style
            // could not remove bold from a spec.
            font.SetValidStyles(MQFontDesc::kAllStyles);
        }
    }
    if (GetGivenAttribute(xml, "Color", value) && IsXMLColorText(value))
        font.SetTextColor(ParseXMLColor(value));
    if (GetGivenAttribute(xml, "Background", value) && IsXMLColorText(value))
        font.SetBackgroundColor(ParseXMLColor(value));
    // Revision 0 is accepted and negative numbers are not; the adornment style below takes any
    // integer given.
    if (GetGivenAttribute(xml, "RevisionID", value) && StringToInt(value) >= 0)
        font.SetCustomStyle(StringToInt(value));
    if (GetGivenAttribute(xml, "AdornmentStyle", value))
        font.SetAdornmentStyle(StringToInt(value));
}

void WriteTextAttributes(MQXML& xml, const MQFontDesc& font)
{
    if (font.IsFontValid())
        xml.SetAttribute("Font", MQString(font.GetName()));
    if (font.IsSizeValid())
        xml.SetIntAttribute("Size", font.GetSize());
    if (font.GetValidStyles() != 0)
        xml.SetAttribute("Style", MQString(FormatXMLStyle(font.GetStyle())));
    if (font.IsTextColorValid())
        xml.SetAttribute("Color", MQString(FormatXMLColor(font.GetTextColor())));
    if (font.IsBackgroundColorValid())
        xml.SetAttribute("Background", MQString(FormatXMLColor(font.GetBackgroundColor())));
    if (font.IsCustomStyleValid())
        xml.SetIntAttribute("RevisionID", font.GetCustomStyle());
    if (font.IsAdornmentStyleValid())
        xml.SetIntAttribute("AdornmentStyle", font.GetAdornmentStyle());
}

void ReadFontSpecNode(MQXML& xml, MQFontDesc& font)
{
    const MQXMLReadNode node(xml, "FontSpec");
    // Without this test a missing child would have the attributes read from the parent element,
    // where the cursor still stands.
    if (node.Exists())
        ReadTextAttributes(xml, font);
}

void WriteFontSpecNode(MQXML& xml, const MQFontDesc& font)
{
    // The node must stay in scope while the attributes are written, since they go to the element
    // under the cursor.
    const MQXMLNewNode node(xml, "FontSpec");
    WriteTextAttributes(xml, font);
}

void ApplyFontDescToFontSpec(MQFontSpec& spec, const MQFontDesc& font)
{
    if (font.IsFontValid())
        spec.SetName(font.GetName());
    if (font.IsSizeValid())
        spec.SetSize(font.GetSize());
    // Only bits that are both valid and set reach the spec. With valid bits 011 and style 110 the
    // spec gets 010. The style is replaced, not merged, so the spec's earlier bits are lost.
    if (font.GetValidStyles() != 0)
        spec.SetStyle(font.GetValidStyles() & font.GetStyle());
    if (font.IsTextColorValid())
        spec.SetTextColor(font.GetTextColor());
    if (font.IsBackgroundColorValid())
        spec.SetBackgroundColor(font.GetBackgroundColor());
    if (font.IsCustomStyleValid())
        spec.SetCustomStyle(font.GetCustomStyle());
    if (font.IsAdornmentStyleValid())
        spec.SetAdornmentStyle(font.GetAdornmentStyle());
}
