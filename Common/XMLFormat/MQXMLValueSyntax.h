// The value syntaxes every section of the native format shares: booleans,
// colours, style lists, integer pairs, decimals and lengths.
#pragma once

#include "Common/Foundation/MQGenericPoint.h"
#include "Common/Foundation/MQString.h"
#include "Common/Framework/MQColor.h"

#include <cstdint>
#include <string>
#include <string_view>

// "Yes" or "No".
std::string FormatXMLBool(bool value);
bool IsXMLBoolText(std::string_view text);
// "Yes" true, "No" false, anything else the fallback.
bool ParseXMLBool(std::string_view text, bool fallback);

// "#" and four upper-case hexadecimal digits per component, red green blue.
std::string FormatXMLColor(const MQColor& color);
bool IsXMLColorText(std::string_view text);
// Black when the text is not a colour text.
MQColor ParseXMLColor(std::string_view text);

// The names of the known style bits set, joined with "+" in a fixed order;
// other bits are left out.
std::string FormatXMLStyle(uint32_t style);
// The bits of the names listed (exact case); unknown names are passed over.
uint32_t ParseXMLStyle(std::string_view text);

std::string FormatXMLIntPair(int first, int second);
// Blanks ignored; exactly two unsigned integers separated by commas, else (0, 0).
MQGenericPoint<int> ParseXMLIntPair(std::string_view text);

// Fixed notation, independent of the C locale.
std::string FormatXMLDouble(double value, int decimals);

// A single-precision number as scanf "%f" reads it (0 when none), rounded
// to three decimals.
double ParseXMLThousandths(std::string_view text);

// Whole points written as inches with two decimals (108 is "1.50").
std::string FormatXMLLength(int points);
// A number with an optional unit (inches without one), in whole points
// rounded halves up; false for text that is no such length.
bool ParseXMLLength(std::string_view text, int& points);
