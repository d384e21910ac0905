// A TrueType font (glyf outlines) read from its tables, for embedding in a
// PDF: advances, the font's box and metrics, the characters its glyphs
// stand for, and a subset that keeps only the glyphs a document draws.
// The subset keeps every glyph's number (unused glyphs are left empty), so
// a document's glyph numbers stay valid in it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class MQTrueTypeSubset {
public:
    // The bytes of the table with the tag ('glyf' as 0x676C7966); empty when
    // the font has none.
    using TableSource = std::function<std::string(std::uint32_t tag)>;

    // Reads the tables; MQException when they are not a TrueType font
    // with glyph outlines (CFF fonts and damaged tables among them).
    explicit MQTrueTypeSubset(const TableSource& tables);

    static constexpr std::uint32_t Tag(const char (&name)[5])
    {
        return (std::uint32_t(std::uint8_t(name[0])) << 24) | (std::uint32_t(std::uint8_t(name[1])) << 16)
               | (std::uint32_t(std::uint8_t(name[2])) << 8) | std::uint32_t(std::uint8_t(name[3]));
    }

    int GlyphCount() const { return mGlyphCount; }
    int UnitsPerEm() const { return mUnitsPerEm; }
    // In font units; glyphs past the metrics take the last advance.
    int Advance(std::uint32_t glyph) const;
    int Ascent() const { return mAscent; }
    int Descent() const { return mDescent; }
    // xMin, yMin, xMax, yMax in font units.
    const int* Box() const { return mBox; }
    // The lowest character the font maps to the glyph, 0 for none.
    std::uint32_t CharacterOf(std::uint32_t glyph);

    // A whole TrueType font holding the glyphs given, glyph 0 and the parts
    // of composite glyphs; the rest are empty. It has what a PDF reader
    // draws with (no character map, names or hinting programs).
    std::string MakeSubset(const std::vector<std::uint32_t>& glyphs) const;

private:
    void ReadCharacters();
    std::string GlyphData(std::uint32_t glyph) const;

    std::string mHead, mHhea, mMaxp, mHmtx, mLoca, mGlyf, mCmap;
    std::vector<std::uint32_t> mOffsets; // glyph data offsets, GlyphCount + 1
    int mGlyphCount = 0;
    int mUnitsPerEm = 1000;
    int mMetrics = 0; // hhea's number of advances
    int mAscent = 0;
    int mDescent = 0;
    int mBox[4] = {0, 0, 0, 0};
    bool mCharactersRead = false;
    std::unordered_map<std::uint32_t, std::uint32_t> mCharacters;
};
