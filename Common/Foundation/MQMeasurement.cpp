// Lengths and their texts. Numbers are read and written without the C
// locale, so a decimal comma never enters documents.
#include "Common/Foundation/MQMeasurement.h"

#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQStringUtils.h"

#include <charconv>

namespace {

// Holds lengths in inches: a value in another unit is divided by that unit's count per inch on the
// way in and multiplied by it on the way out. The text constructor reads a sign, a number and a
// unit word, and reports text it can't use through mValid. The free functions convert between
// inches, points and twips, at 72 points to the inch and 20 twips to the point. Rectangle
// conversions that round or truncate work on edges and subtract, so rectangles that touch still
// touch afterwards.
double Factor(int32_t unit)
{
    switch (unit) {
    case MQMeasurement::kCentimeters:
        return 2.54;
    case MQMeasurement::kMillimeters:
        return 25.4;
    case MQMeasurement::kPoints:
        return 72.0;
    // Inches and unknown units alike use 1, so their values pass through unchanged.
    default:
        return 1.0;
    }
}

bool IsBlank(char c) { return MQMacRoman::IsSpace(static_cast<unsigned char>(c)); }

// The unit of an upper-case word, or -1.
int32_t UnitOfWord(const std::string& word)
{
    if (word == "IN" || word == "INCH" || word == "INCHES" || word == "\"")
        return MQMeasurement::kInches;
    if (word == "CM")
        return MQMeasurement::kCentimeters;
    if (word == "MM")
        return MQMeasurement::kMillimeters;
    if (word == "PT" || word == "PT." || word == "PTS")
        return MQMeasurement::kPoints;
    // The unit values start at 0, so the text constructor can tell a failure by the sign.
    return -1;
}

std::string Fixed(double value, int precision)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    return std::string(buffer, result.ptr);
}

} // namespace

MQMeasurement::MQMeasurement(double value, int32_t unit) { Set(value, unit); }

MQMeasurement::MQMeasurement(const std::string& text, int32_t defaultUnit) : mUnit(defaultUnit), mValid(true)
{
    const std::string head = text.substr(0, 15);
    const char* p = head.data();
    const char* const end = head.data() + head.size();
    while (p < end && IsBlank(*p))
        ++p;
    bool negative = false;
    // std::from_chars takes a leading minus but no plus, so both signs are read here.
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    double number = 0.0;
    const auto parsed = std::from_chars(p, end, number);
    // p still stands where the number should begin, so this refuses a second sign: from_chars
    // alone would read "+-3" as -3.
    if (parsed.ec != std::errc() || (p < end && (*p == '+' || *p == '-'))) {
        mValid = false;
        return;
    }
    mValue = negative ? -number : number;
    p = parsed.ptr;
    while (p < end && IsBlank(*p))
        ++p;
    std::string word;
    // The word ends at the next blank and the rest is ignored: "3 cm wide" reads as 3 cm.
    while (p < end && !IsBlank(*p))
        word.push_back(static_cast<char>(MQMacRoman::ToUpper(static_cast<unsigned char>(*p++))));
    const int32_t unit = word.empty() ? defaultUnit : UnitOfWord(word);
    if (unit < 0) {
        mValid = false; // the number read stays in the value
        return;
    }
    mUnit = unit;
    // For "2.54 cm" this stores 1.0 inch, while mUnit keeps centimetres for display.
    mValue /= Factor(unit);
}

void MQMeasurement::Set(double value, int32_t unit)
{
    mValue = value / Factor(unit);
    mValid = true;
    // The unit given only scales the value: Set(36, kPoints) stores 0.5 and shows it in inches.
    mUnit = kInches;
}

MQMeasurement& MQMeasurement::operator+=(const MQMeasurement& other)
{
    // Both values are in inches, so mixed units need no conversion; this object's unit and
    // validity stay as they were.
    mValue += other.mValue;
    return *this;
}

MQMeasurement& MQMeasurement::operator-=(const MQMeasurement& other)
{
    mValue -= other.mValue;
    return *this;
}

std::string MQMeasurement::ToString(int32_t unit) const
{
    // The argument alone picks the unit; mUnit is not consulted, and an unknown unit prints as
    // inches.
    switch (unit) {
    case kPoints:
        return Fixed(GetPoints(), 0) + " pt";
    case kMillimeters:
        return Fixed(GetMillimeters(), 0) + " mm";
    case kCentimeters:
        return Fixed(GetCentimeters(), 1) + " cm";
    default:
        return Fixed(GetInches(), 3) + "\"";
    }
}

double PointsToInches(int32_t points) { return points / 72.0; }

MQGenericPoint<double> PointsPointToInches(const MQGenericPoint<int>& point)
{
    return {point.x / 72.0, point.y / 72.0};
}

MQGenericRect<double> PointsRectToInches(const MQGenericRect<int>& rect)
{
    const double left = rect.origin.x / 72.0;
    const double top = rect.origin.y / 72.0;
    return {left, top, (rect.origin.x + rect.size.width) / 72.0 - left, (rect.origin.y + rect.size.height) / 72.0 - top};
}

int32_t InchesToPoints(double inches) { return RoundToInt(inches * 72.0); }

MQGenericPoint<int> InchesPointToPoints(const MQGenericPoint<double>& point)
{
    return {RoundToInt(point.x * 72.0), RoundToInt(point.y * 72.0)};
}

MQGenericRect<int> InchesRectToPoints(const MQGenericRect<double>& rect)
{
    // A left edge of 0.4 points with a width of 0.4 gives edges 0 and 1, so a width of 1; rounding
    // the width by itself would give 0.
    const int left = RoundToInt(rect.origin.x * 72.0);
    const int top = RoundToInt(rect.origin.y * 72.0);
    return {left, top, RoundToInt((rect.origin.x + rect.size.width) * 72.0) - left,
            RoundToInt((rect.origin.y + rect.size.height) * 72.0) - top};
}

int32_t PointsToTwips(int32_t points) { return points * 20; }

MQGenericRect<int> RectPointsToTwips(const MQGenericRect<int>& rect)
{
    return {rect.origin.x * 20, rect.origin.y * 20, rect.size.width * 20, rect.size.height * 20};
}

// Integer division drops the remainder towards zero: 39 twips give 1 point, and -39 give -1.
int32_t TwipsToPoints(int32_t twips) { return twips / 20; }

MQGenericRect<int> RectTwipsToPoints(const MQGenericRect<int>& rect)
{
    // With x 30 and width 30 the edges become 1 and 3, so the width is 2, where 30 / 20 would give
    // 1.
    const int left = rect.origin.x / 20;
    const int top = rect.origin.y / 20;
    return {left, top, (rect.origin.x + rect.size.width) / 20 - left, (rect.origin.y + rect.size.height) / 20 - top};
}
