// The leading-number reading of attribute and element values ("12ab" is 12).
#pragma once

#include <string_view>

namespace MQXMLNumbers {

// As "%d": optional blanks and sign, then digits; fallback when no digit
// comes first. Values beyond int saturate.
int ParseInt(std::string_view text, int fallback);
long ParseLong(std::string_view text, long fallback);

} // namespace MQXMLNumbers
