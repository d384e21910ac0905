// The file converter interchange file: a 20-byte header (the signature
// "MQF2", then 1, 0, 0, 0, big-endian) and one record per paragraph: "FTXT",
// the length of what follows, the element number and the paragraph's
// characters with their closing carriage return. Older files have no
// header and give each line's element by its leading tabs and spaces.
#pragma once

#include <cstdint>

namespace MQFileConverterLayout {

inline constexpr char kSignature[] = "MQF2";
inline constexpr char kTextTag[] = "FTXT";
inline constexpr std::int32_t kHeaderSize = 20;

// The element number a type code is written as (0 for General, Shot and
// the user's own elements), and back (anything else reads as General).
std::uint32_t NumberOfElement(std::int32_t typeCode);
std::int32_t ElementOfNumber(std::uint32_t number);

} // namespace MQFileConverterLayout
