// TrueType tables for PDF embedding.
#include "Common/Framework/MQTrueTypeSubset.h"

#include "Common/Foundation/MQException.h"

#include <algorithm>
#include <array>
#include <set>

namespace {

// Reads two bytes, high byte first: 01 02 gives 0x0102. S16 and U32 read through here, so this one
// bounds check turns a truncated table into an exception for them too.
std::uint32_t U16(const std::string& table, std::size_t at)
{
    if (at + 2 > table.size())
        throw MQException("The font's tables are damaged.");
    return (std::uint32_t(std::uint8_t(table[at])) << 8) | std::uint8_t(table[at + 1]);
}

std::int32_t S16(const std::string& table, std::size_t at)
{
    // Narrowing to 16 bits brings out the sign: 0xFFFE becomes -2.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(U16(table, at)));
}

std::uint32_t U32(const std::string& table, std::size_t at)
{
    return (U16(table, at) << 16) | U16(table, at + 2);
}

void Put16(std::string& out, std::uint32_t value)
{
    out.push_back(char((value >> 8) & 0xFF));
    out.push_back(char(value & 0xFF));
}

void Put32(std::string& out, std::uint32_t value)
{
    Put16(out, value >> 16);
    Put16(out, value & 0xFFFF);
}

// Overwrites in place with no bounds check, so the caller must know that the table reaches past at
// + 1.
void Set16(std::string& table, std::size_t at, std::uint32_t value)
{
    table[at] = char((value >> 8) & 0xFF);
    table[at + 1] = char(value & 0xFF);
}

// Adds the data up as big-endian 32-bit words, wrapping on overflow. A short tail is filled with
// zeros: 01 02 03 counts as 0x01020300.
std::uint32_t CheckSum(const std::string& data)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < data.size(); i += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < data.size() ? std::uint8_t(data[i + k]) : 0u);
        sum += word;
    }
    return sum;
}

// Composite glyph flags.
constexpr std::uint32_t kArgsAreWords = 0x0001;
constexpr std::uint32_t kHaveScale = 0x0008;
constexpr std::uint32_t kMoreComponents = 0x0020;
constexpr std::uint32_t kHaveXYScale = 0x0040;
constexpr std::uint32_t kHaveTwoByTwo = 0x0080;

} // namespace

MQTrueTypeSubset::MQTrueTypeSubset(const TableSource& tables)
    : mHead(tables(Tag("head"))), mHhea(tables(Tag("hhea"))), mMaxp(tables(Tag("maxp"))),
      mHmtx(tables(Tag("hmtx"))), mLoca(tables(Tag("loca"))), mGlyf(tables(Tag("glyf"))),
      mCmap(tables(Tag("cmap")))
{
    // These minimum sizes cover the fixed offsets read below. The character map is not required:
    // without it CharacterOf answers 0.
    if (mHead.size() < 54 || mHhea.size() < 36 || mMaxp.size() < 6 || mLoca.empty() || mGlyf.empty())
        throw MQException("The font has no TrueType outlines to embed.");
    // Values below 16, zero included, are raised to 16, so UnitsPerEm never returns 0.
    mUnitsPerEm = std::max<int>(16, static_cast<int>(U16(mHead, 18)));
    for (int i = 0; i < 4; ++i)
        mBox[i] = S16(mHead, 36 + 2 * std::size_t(i));
    const bool longOffsets = S16(mHead, 50) != 0;
    mAscent = S16(mHhea, 4);
    mDescent = S16(mHhea, 6);
    mMetrics = static_cast<int>(U16(mHhea, 34));
    mGlyphCount = static_cast<int>(U16(mMaxp, 4));
    // Each advance entry takes 4 bytes. With at least one entry and all of them present, Advance
    // can clamp to the last one and stay inside the table.
    if (mGlyphCount == 0 || mMetrics == 0 || mHmtx.size() < std::size_t(mMetrics) * 4)
        throw MQException("The font's tables are damaged.");
    // One entry more than there are glyphs, so that the last glyph's length is also a difference
    // of two neighbours.
    mOffsets.resize(std::size_t(mGlyphCount) + 1);
    for (std::size_t g = 0; g <= std::size_t(mGlyphCount); ++g) {
        // Short offsets are stored halved: a stored 50 means byte 100.
        mOffsets[g] = longOffsets ? U32(mLoca, g * 4) : U16(mLoca, g * 2) * 2;
        // Offsets that never fall and never pass the end of the outlines let GlyphData subtract
        // neighbours without wrapping.
        if (mOffsets[g] > mGlyf.size() || (g > 0 && mOffsets[g] < mOffsets[g - 1]))
            throw MQException("The font's tables are damaged.");
    }
}

int MQTrueTypeSubset::Advance(std::uint32_t glyph) const
{
    // With 3 entries, glyph 7 reads entry 2.
    const std::size_t entry = std::min<std::size_t>(glyph, std::size_t(mMetrics) - 1);
    return static_cast<int>(U16(mHmtx, entry * 4));
}

std::string MQTrueTypeSubset::GlyphData(std::uint32_t glyph) const
{
    // An unknown glyph gives the same empty string as a glyph without an outline, whose two
    // offsets are equal.
    if (glyph >= std::uint32_t(mGlyphCount))
        return std::string();
    return mGlyf.substr(mOffsets[glyph], mOffsets[glyph + 1] - mOffsets[glyph]);
}

void MQTrueTypeSubset::ReadCharacters()
{
    // Set before reading, so that a font with no usable map is not searched again on each call.
    mCharactersRead = true;
    if (mCmap.size() < 4)
        return;
    // The Unicode subtables: the full repertoire (format 12) before the
    // basic plane's (format 4).
    std::size_t best = 0;
    int bestRank = 0;
    const std::uint32_t count = U16(mCmap, 2);
    for (std::uint32_t i = 0; i < count && 4 + i * 8 + 8 <= mCmap.size(); ++i) {
        const std::uint32_t platform = U16(mCmap, 4 + i * 8);
        const std::uint32_t encoding = U16(mCmap, 6 + i * 8);
        const std::uint32_t offset = U32(mCmap, 8 + i * 8);
        if (offset + 2 > mCmap.size())
            continue;
        const std::uint32_t format = U16(mCmap, offset);
        const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        // Rank 0 is never chosen, and the strict comparison below keeps the first of two subtables
        // with equal rank.
        const int rank = !unicode ? 0 : format == 12 ? 2 : format == 4 ? 1 : 0;
        if (rank > bestRank) {
            bestRank = rank;
            best = offset;
        }
    }
    // Turns the map round, from glyph to character. When several characters share a glyph the
    // lowest stays: 0x20 and 0xA0 on one glyph give 0x20. Zeros are skipped because CharacterOf
    // returns 0 for none.
    auto note = [this](std::uint32_t character, std::uint32_t glyph) {
        if (glyph == 0 || character == 0)
            return;
        auto [place, added] = mCharacters.emplace(glyph, character);
        if (!added && character < place->second)
            place->second = character;
    };
    try {
        if (bestRank == 2) {
            // Each 12-byte group holds a first character, a last one and the first one's glyph. A
            // group 65 to 90 starting at glyph 36 maps 66 to 37.
            const std::uint32_t groups = U32(mCmap, best + 12);
            for (std::uint32_t k = 0; k < groups; ++k) {
                const std::size_t at = best + 16 + std::size_t(k) * 12;
                const std::uint32_t first = U32(mCmap, at);
                // A group is cut to 65536 characters, so a damaged range cannot keep the loop
                // running through billions of values.
                const std::uint32_t last = std::min(U32(mCmap, at + 4), first + 0xFFFF);
                const std::uint32_t glyph = U32(mCmap, at + 8);
                // The second test ends the loop if c wraps to 0 after the highest 32-bit value.
                for (std::uint32_t c = first; c <= last && c >= first; ++c)
                    note(c, glyph + (c - first));
            }
        } else if (bestRank == 1) {
            // The table stores twice the segment count. Four parallel arrays follow, with two
            // spare bytes after the first: for 3 segments they start at 14, 22, 28 and 34 from the
            // subtable.
            const std::uint32_t segments = U16(mCmap, best + 6) / 2;
            const std::size_t ends = best + 14;
            const std::size_t starts = ends + segments * 2 + 2;
            const std::size_t deltas = starts + segments * 2;
            const std::size_t ranges = deltas + segments * 2;
            for (std::uint32_t s = 0; s < segments; ++s) {
                const std::uint32_t end = U16(mCmap, ends + s * 2);
                const std::uint32_t start = U16(mCmap, starts + s * 2);
                const std::uint32_t delta = U16(mCmap, deltas + s * 2);
                const std::uint32_t range = U16(mCmap, ranges + s * 2);
                // 0xFFFF marks the closing segment and is not a character to record.
                for (std::uint32_t c = start; c <= end && c != 0xFFFF; ++c) {
                    std::uint32_t glyph = 0;
                    if (range == 0) {
                        // The delta is added modulo 65536, which lets it act as a negative number:
                        // 65 + 0xFFE4 gives glyph 37.
                        glyph = (c + delta) & 0xFFFF;
                    } else {
                        // The range value counts bytes from its own place in the array. With the
                        // array at 34, segment 1, a range of 8 and the segment's third character,
                        // the glyph is read at 34 + 2 + 8 + 4 = 48.
                        const std::size_t at = ranges + s * 2 + range + (c - start) * 2;
                        glyph = U16(mCmap, at);
                        // A stored 0 means no glyph, so the delta must not turn it into one.
                        if (glyph != 0)
                            glyph = (glyph + delta) & 0xFFFF;
                    }
                    note(c, glyph);
                }
            }
        }
    } catch (const MQException&) {
        // A damaged map gives the characters read so far.
    }
}

std::uint32_t MQTrueTypeSubset::CharacterOf(std::uint32_t glyph)
{
    // The map is read on the first call, which is why this method is not const.
    if (!mCharactersRead)
        ReadCharacters();
    const auto found = mCharacters.find(glyph);
    return found == mCharacters.end() ? 0 : found->second;
}

std::string MQTrueTypeSubset::MakeSubset(const std::vector<std::uint32_t>& glyphs) const
{
    // The glyphs kept, with the parts composite glyphs are made of.
    std::set<std::uint32_t> kept;
    std::vector<std::uint32_t> waiting(glyphs.begin(), glyphs.end());
    waiting.push_back(0);
    while (!waiting.empty()) {
        const std::uint32_t glyph = waiting.back();
        waiting.pop_back();
        // A glyph is expanded only the first time it is met, so shared parts are handled once and
        // composites that refer to each other cannot loop for ever.
        if (glyph >= std::uint32_t(mGlyphCount) || !kept.insert(glyph).second)
            continue;
        const std::string data = GlyphData(glyph);
        // A negative contour count marks a composite glyph; its parts start after the 10-byte
        // header.
        if (data.size() < 10 || S16(data, 0) >= 0)
            continue;
        std::size_t at = 10;
        for (;;) {
            const std::uint32_t flags = U16(data, at);
            waiting.push_back(U16(data, at + 2));
            // Steps over one part: flags and glyph number, then the arguments, then an optional
            // scale. Flags 0x0029 give 4 + 4 + 2 = 10 bytes, with another part following. A list
            // cut short throws from U16.
            at += 4 + ((flags & kArgsAreWords) ? 4 : 2);
            at += (flags & kHaveTwoByTwo) ? 8 : (flags & kHaveXYScale) ? 4 : (flags & kHaveScale) ? 2 : 0;
            if (!(flags & kMoreComponents))
                break;
        }
    }

    std::string glyf;
    std::string loca;
    // Every glyph gets an offset, kept or not. A dropped glyph adds no data, so its offset equals
    // the next one and it reads as empty under its old number.
    for (std::uint32_t g = 0; g < std::uint32_t(mGlyphCount); ++g) {
        Put32(loca, static_cast<std::uint32_t>(glyf.size()));
        if (kept.count(g) != 0) {
            glyf += GlyphData(g);
            glyf.resize((glyf.size() + 3) & ~std::size_t(3), '\0');
        }
    }
    // The closing offset gives the last glyph its end.
    Put32(loca, static_cast<std::uint32_t>(glyf.size()));
    std::string head = mHead;
    // The four bytes at 8 hold the whole font's checksum adjustment. They must be zero while the
    // sums below are taken and are filled in last.
    Set16(head, 8, 0);
    Set16(head, 10, 0);
    Set16(head, 50, 1); // long offsets

    struct Table {
        std::uint32_t tag;
        const std::string* data;
    };
    // In tag order, as a font's directory wants them.
    std::vector<Table> tables;
    const std::array<Table, 6> all{{{Tag("glyf"), &glyf},
                                    {Tag("head"), &head},
                                    {Tag("hhea"), &mHhea},
                                    {Tag("hmtx"), &mHmtx},
                                    {Tag("loca"), &loca},
                                    {Tag("maxp"), &mMaxp}}};
    for (const Table& table : all) {
        // Only the outlines can be empty here, when no kept glyph has any; the constructor has
        // ruled that out for the tables copied from the font.
        if (!table.data->empty())
            tables.push_back(table);
    }
    const auto count = static_cast<std::uint32_t>(tables.size());
    std::uint32_t power = 1;
    std::uint32_t log = 0;
    // Finds the largest power of two not above the count. Six tables give power 4 and log 2, so
    // the header fields are 64, 2 and 32.
    while (power * 2 <= count) {
        power *= 2;
        ++log;
    }
    std::string font;
    Put32(font, 0x00010000);
    Put16(font, count);
    Put16(font, power * 16);
    Put16(font, log);
    Put16(font, count * 16 - power * 16);
    // Data starts after the 12-byte header and 16 bytes per table: at 108 for six tables.
    std::uint32_t offset = 12 + count * 16;
    for (const Table& table : tables) {
        Put32(font, table.tag);
        Put32(font, CheckSum(*table.data));
        Put32(font, offset);
        Put32(font, static_cast<std::uint32_t>(table.data->size()));
        // This rounding must match the padding added when the data is appended, or the directory
        // would point at the wrong bytes. The length recorded above is the unpadded one.
        offset += (static_cast<std::uint32_t>(table.data->size()) + 3) & ~3u;
    }
    std::size_t headAt = 0;
    for (const Table& table : tables) {
        if (table.tag == Tag("head"))
            headAt = font.size();
        font += *table.data;
        font.resize((font.size() + 3) & ~std::size_t(3), '\0');
    }
    // Computed over the finished font with the field still zero, so that the sum of all its words
    // comes to the constant once the field is filled.
    const std::uint32_t adjustment = 0xB1B0AFBAu - CheckSum(font);
    font[headAt + 8] = char(adjustment >> 24);
    font[headAt + 9] = char((adjustment >> 16) & 0xFF);
    font[headAt + 10] = char((adjustment >> 8) & 0xFF);
    font[headAt + 11] = char(adjustment & 0xFF);
    return font;
}
