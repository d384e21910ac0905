// Lower-case roman page numbers, as a title page numbers its pages: the
// formatter and the parser a multi-page text asks for its page labels.
#pragma once

#include <cstdint>
#include <string>

// A number to be shown in roman form.
struct MQRomanNumeral {
    std::int32_t value = 0;
};

// Thousands as that many "m", without limit; 0 gives "". Case never
// depends on the machine's locale.
std::string FormatRomanNumeral(MQRomanNumeral numeral);
std::string FormatRomanPageNumber(std::int32_t number);
// The value of a roman numeral in any letter case; -1 when the text is not
// one (nothing matches, or characters remain: "IIII", "IC", "xiv ").
std::int32_t ParseRomanPageNumber(const std::string& text);
