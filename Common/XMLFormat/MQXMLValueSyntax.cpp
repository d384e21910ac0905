#include "Common/XMLFormat/MQXMLValueSyntax.h"

#include "Common/Foundation/MQMeasurement.h"
#include "Common/Foundation/MQStringUtils.h"
#include "Common/Framework/MQFontSpec.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

std::string FormatXMLBool(bool value) { return value ? "Yes" : "No"; }

bool IsXMLBoolText(std::string_view text) { return text == "Yes" || text == "No"; }

bool ParseXMLBool(std::string_view text, bool fallback)
{
    if (text == "Yes")
        return true;
    if (text == "No")
        return false;
    return fallback;
}

std::string FormatXMLColor(const MQColor& color)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "#%.4X%.4X%.4X", unsigned(color.Red()) & 0xFFFFu,
                  unsigned(color.Green()) & 0xFFFFu, unsigned(color.Blue()) & 0xFFFFu);
    return buffer;
}

namespace {
int HexComponent(std::string_view digits)
{
    int value = 0;
    for (char c : digits)
        value = value * 16 + HexDigitValue(c);
    return value;
}
} // namespace

bool IsXMLColorText(std::string_view text)
{
    if (text.size() != 13)
        return false;
    // As upper-cased against "#0123456789ABCDEF": a "#" may stand anywhere.
    for (char c : text)
        if (c != '#' && HexDigitValue(c) < 0)
            return false;
    return true;
}

MQColor ParseXMLColor(std::string_view text)
{
    if (!IsXMLColorText(text))
        return MQColor(0, 0, 0);
    for (std::size_t i = 1; i < text.size(); ++i)
        if (text[i] == '#')
            return MQColor(0, 0, 0);
    return MQColor(HexComponent(text.substr(1, 4)), HexComponent(text.substr(5, 4)), HexComponent(text.substr(9, 4)));
}

namespace {
struct StyleName {
    const char* name;
    uint32_t bit;
};
// The order files are written in.
constexpr StyleName kStyleNames[] = {
    {"Bold", MQFontSpec::kBold},
    {"Italic", MQFontSpec::kItalic},
    {"Underline", MQFontSpec::kUnderline},
    {"AllCaps", MQFontSpec::kAllCaps},
    {"Strikeout", MQFontSpec::kStrikeout},
    {"DottedUnderline", MQFontSpec::kDottedUnderline},
    {"DoubleUnderline", MQFontSpec::kDoubleUnderline},
    {"WordUnderline", MQFontSpec::kWordUnderline},
    {"SuperScript", MQFontSpec::kSuperscript},
    {"SubScript", MQFontSpec::kSubscript},
    {"AllLower", MQFontSpec::kAllLower},
    {"SmallCaps", MQFontSpec::kSmallCaps},
};
} // namespace

std::string FormatXMLStyle(uint32_t style)
{
    std::string out;
    for (const StyleName& entry : kStyleNames) {
        if ((style & entry.bit) == 0)
            continue;
        if (!out.empty())
            out += '+';
        out += entry.name;
    }
    return out;
}

uint32_t ParseXMLStyle(std::string_view text)
{
    uint32_t style = 0;
    for (const std::string& piece : SplitString(text, {"+"}))
        for (const StyleName& entry : kStyleNames)
            if (piece == entry.name)
                style |= entry.bit;
    return style;
}

std::string FormatXMLIntPair(int first, int second) { return std::to_string(first) + "," + std::to_string(second); }

MQGenericPoint<int> ParseXMLIntPair(std::string_view text)
{
    std::string compact;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            continue;
        const unsigned char u = static_cast<unsigned char>(c);
        const bool letter = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
        const bool punctuation = u < 0x80 && std::ispunct(u) && c != ',';
        if (letter || punctuation)
            return {0, 0};
        compact.push_back(c);
    }
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= compact.size()) {
        const std::size_t comma = compact.find(',', start);
        const std::size_t end = comma == std::string::npos ? compact.size() : comma;
        if (end > start)
            pieces.push_back(compact.substr(start, end - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (pieces.size() != 2)
        return {0, 0};
    return {StringToInt(pieces[0]), StringToInt(pieces[1])};
}

std::string FormatXMLDouble(double value, int decimals)
{
    // The same text on every machine, whatever the locale's decimal point.
    char buffer[400];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return ec == std::errc() ? std::string(buffer, ptr) : std::string();
}

std::string FormatXMLLength(int points) { return PointsToInchesText(points); }

bool ParseXMLLength(std::string_view text, int& points)
{
    const MQMeasurement measurement{std::string(text), MQMeasurement::kInches};
    if (!measurement.IsValid())
        return false;
    points = RoundToInt(measurement.GetPoints());
    return true;
}

double ParseXMLThousandths(std::string_view text)
{
    float value = 0;
    if (std::sscanf(std::string(text).c_str(), "%f", &value) != 1 || !std::isfinite(value))
        value = 0;
    return std::floor(std::trunc(double(value) * 1000 + 0.5)) / 1000;
}
