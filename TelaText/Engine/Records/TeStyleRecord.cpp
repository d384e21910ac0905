// Record fills, attribute packing, font-name equality and masked compare
// and copy, word by word with the widths of each layout.
#include "TelaText/Engine/Records/TeStyleRecord.h"

#include <cstring>

namespace {

std::uint16_t Word16(const void* base, std::int32_t offset)
{
    // The value goes through memcpy because base carries no type and the offset may fall anywhere,
    // so one set of loops can read style, paragraph and font records as well as their masks.
    std::uint16_t w;
    std::memcpy(&w, static_cast<const std::uint8_t*>(base) + offset, 2);
    return w;
}

void SetWord16(void* base, std::int32_t offset, std::uint16_t w)
{
    std::memcpy(static_cast<std::uint8_t*>(base) + offset, &w, 2);
}

std::uint32_t Word32(const void* base, std::int32_t offset)
{
    std::uint32_t w;
    std::memcpy(&w, static_cast<const std::uint8_t*>(base) + offset, 4);
    return w;
}

void SetWord32(void* base, std::int32_t offset, std::uint32_t w)
{
    std::memcpy(static_cast<std::uint8_t*>(base) + offset, &w, 4);
}

// One field word: clear (mode 0) where different, all ones (mode 1) where equal.
template <class Get, class Set>
void CompareWord(const void* a, const void* b, void* mask, std::int32_t offset, int mode, Get get, Set set,
                 std::uint32_t ones)
{
    const bool equal = get(a, offset) == get(b, offset);
    // The other two outcomes leave the mask word as it was, so one mask can be carried through a
    // series of compares. Starting from all ones in mode 0, a word stays set only while each pair
    // compared so far agreed on it.
    if (mode == 0 && !equal)
        set(mask, offset, 0);
    else if (mode != 0 && equal)
        set(mask, offset, ones);
}

// from32 has to be the offset where the record's 32-bit fields begin. From there a field is judged
// as a whole: 0x00010002 against 0x00010003 clears all four mask bytes, while a 16-bit compare
// would clear only half of them.
void CompareRange(const void* a, const void* b, void* mask, std::int32_t from16, std::int32_t from32,
                  std::int32_t end, int mode)
{
    for (std::int32_t o = from16; o < from32; o += 2)
        CompareWord(a, b, mask, o, mode, Word16, [](void* m, std::int32_t off, std::uint32_t w) {
            SetWord16(m, off, static_cast<std::uint16_t>(w));
        }, 0xFFFF);
    for (std::int32_t o = from32; o + 4 <= end; o += 4)
        CompareWord(a, b, mask, o, mode, Word32, SetWord32, 0xFFFFFFFFu);
}

} // namespace

void TeFillStyle(TeStyleRecord& style, std::uint8_t byte)
{
    std::memset(&style, byte, sizeof style);
}

void TeClearParInfo(TeParInfo& par, std::uint8_t byte)
{
    std::memset(&par, byte, sizeof par);
}

void TeFillFont(TeFontRecord& font, std::uint8_t byte)
{
    std::memset(&font, byte, sizeof font);
}

std::uint32_t TeMaskFromFlags(const TeStyleRecord& style)
{
    std::uint32_t mask = 0;
    std::uint32_t bit = 1;
    // Entry 31 uses bit 0x80000000, and the shift after it drops the bit out of the unsigned word.
    // With only attributes 0 and 2 non-zero the result is 5.
    for (int i = 0; i < kTeStyleAttributeCount; ++i, bit <<= 1) {
        if (style.attributes[i] != 0)
            mask |= bit;
    }
    return mask;
}

// A round trip through TeMaskFromFlags keeps only zero or non-zero: an attribute of 12 packs to a
// set bit and comes back as -1.
void TeFlagsFromMask(std::uint32_t mask, TeStyleRecord& style)
{
    std::uint32_t bit = 1;
    for (int i = 0; i < kTeStyleAttributeCount; ++i, bit <<= 1)
        style.attributes[i] = (mask & bit) != 0 ? -1 : 0;
}

bool TeCompareWords(const void* a, const void* b, std::int32_t byteCount)
{
    // An odd byteCount leaves its last byte uncompared, and a count below 2 makes the ranges
    // equal.
    for (std::int32_t o = 0; o + 2 <= byteCount; o += 2) {
        if (Word16(a, o) != Word16(b, o))
            return false;
    }
    return true;
}

std::int32_t TeFontNameLength(const TeFontRecord& font, int which)
{
    const std::uint8_t* name = which == 0 ? font.name : font.alternate_name;
    const std::uint16_t flag = which == 0 ? kTeFontNameCString : kTeFontAlternateCString;
    if ((font.font_flags & flag) != 0) {
        std::int32_t n = 0;
        // The field bound comes first, so 64 non-zero bytes without a terminator give 64 and
        // nothing past the field is read.
        while (n < kTeFontNameBytes && name[n] != 0)
            ++n;
        return n;
    }
    // A length byte never claims more than the field holds.
    return name[0] < kTeFontNameBytes ? name[0] : kTeFontNameBytes - 1;
}

const std::uint8_t* TeFontNameChars(const TeFontRecord& font, int which)
{
    const std::uint8_t* name = which == 0 ? font.name : font.alternate_name;
    const std::uint16_t flag = which == 0 ? kTeFontNameCString : kTeFontAlternateCString;
    // The characters of a length-prefixed name start after the count byte and need no terminator,
    // so use this pointer only together with TeFontNameLength.
    return (font.font_flags & flag) != 0 ? name : name + 1;
}

// Works across storage forms: the bytes 2, 'A', 'b' equal 'A', 'b', 0. Bytes after the end of a
// name do not count, but letter case does.
bool TeSameFontName(const TeFontRecord& a, const TeFontRecord& b, int which)
{
    const std::int32_t n = TeFontNameLength(a, which);
    return n == TeFontNameLength(b, which)
           && std::memcmp(TeFontNameChars(a, which), TeFontNameChars(b, which), static_cast<std::size_t>(n)) == 0;
}

bool TeFontNamesEmpty(const TeFontRecord& font)
{
    return TeFontNameLength(font, 0) == 0 && TeFontNameLength(font, 1) == 0;
}

bool TeEqualFonts(const TeFontRecord& a, const TeFontRecord& b)
{
    return TeSameFontName(a, b, 0) && TeSameFontName(a, b, 1);
}

bool TeCopyMasked(void* destination, const void* source, const void* mask, std::int32_t byteLength)
{
    bool changed = false;
    for (std::int32_t o = 0; o + 2 <= byteLength; o += 2) {
        // The mask selects whole words and is not applied bit by bit: 0x0001 copies the word just
        // as 0xFFFF does.
        if (Word16(mask, o) == 0)
            continue;
        const std::uint16_t w = Word16(source, o);
        if (Word16(destination, o) != w) {
            SetWord16(destination, o, w);
            changed = true;
        }
    }
    return changed;
}

void TeCompareRecords(const void* a, const void* b, void* mask, std::int32_t kind, int mode)
{
    switch (kind) {
    case kTeStyleKind:
        CompareRange(a, b, mask, 0, kTeStyleWideStart, kTeStyleKind, mode);
        return;
    case kTeParKind:
        CompareRange(a, b, mask, 0, kTeParWideStart, kTeParKind, mode);
        return;
    case kTeFontKind: {
        const auto& fa = *static_cast<const TeFontRecord*>(a);
        const auto& fb = *static_cast<const TeFontRecord*>(b);
        auto* fm = static_cast<std::uint8_t*>(mask);
        // Each name is decided as one field, because leftover bytes after its end, or a different
        // storage form, would make a word compare report a difference between equal names.
        for (int which = 0; which < 2; ++which) {
            const bool equal = TeSameFontName(fa, fb, which);
            std::uint8_t* entry = fm + which * kTeFontNameBytes;
            if (mode == 0 && !equal)
                std::memset(entry, 0, kTeFontNameBytes);
            else if (mode != 0 && equal)
                std::memset(entry, 0xFF, kTeFontNameBytes);
        }
        CompareRange(a, b, mask, 2 * kTeFontNameBytes, kTeFontWideStart, kTeFontKind, mode);
        return;
    }
    default:
        // A negative count is rounded down to whole 32-bit words: -10 compares 8 bytes. An unknown
        // kind of zero or above leaves the mask untouched.
        if (kind < 0)
            CompareRange(a, b, mask, 0, 0, (-kind / 4) * 4, mode);
        return;
    }
}

bool TeMaskedEqual(const void* record, const void* other, const void* selectionMask, const void* valueMask,
                   std::int32_t byteLength)
{
    for (std::int32_t o = 0; o + 2 <= byteLength; o += 2) {
        if (selectionMask != nullptr && Word16(selectionMask, o) == 0)
            continue;
        std::uint16_t w = Word16(record, o);
        // Only record is masked, so other must already hold masked values: 0x1234 under 0xFF00
        // becomes 0x1200 and matches only 0x1200.
        if (valueMask != nullptr)
            w = static_cast<std::uint16_t>(w & Word16(valueMask, o));
        if (other == nullptr) {
            if (w != 0)
                return true;
        } else if (w != Word16(other, o)) {
            return false;
        }
    }
    // Reached when no word decided the answer. If nothing is selected, the result is therefore
    // true with other and false without it.
    return other != nullptr;
}
