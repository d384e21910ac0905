// The measuring side of the platform layer: the default style procedures
// (init, install, measure, character info), the font selection with its
// caches, metrics, the font-record hook and case conversion. Screenplay text
// in "Courier Marrowquill" measures by arithmetic so that pagination is the
// same on every machine.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"

#include <cstdint>
#include <memory>
#include <string>

class TeCanvasPlatform;
class TeFont;
struct TeFontRecord;
struct TeStyleRecord;
struct TeWalker;

// The family measured by the fixed-pitch rule: characters stand the point
// size x 0.6 apart, each position rounded to a whole unit.
constexpr const char* kTeScreenplayFamily = "Courier Marrowquill";
// Font ids of this range measure by the fixed-pitch rule as well.
bool TeIsFixedPitch(std::int32_t fontId, const std::string& family);
// Whether the current font measures by the fixed-pitch rule.
bool TeMacFixedPitchNow(TeMemRef record);

// count + 1 cumulative positions of the current font, the first 0. lead is
// how many characters of its paragraph come before the text: fixed-pitch
// positions are rounded from the paragraph's start.
void TeMacMeasureText(TeMemRef record, const std::uint8_t* text, std::int32_t count, std::int32_t extra,
                      std::int32_t* positions, bool scaled, std::int32_t lead = 0);
std::int32_t TeMacTextWidth(TeMemRef record, const std::uint8_t* text, std::int32_t count, bool scaled);
// How many characters of its paragraph come before a text offset.
std::int32_t TeCharsIntoParagraph(TeMemRef record, std::int32_t offset);
// The current font at its whole point size, scaled by the record's scale.
std::shared_ptr<TeFont> TeMacCopyCurrentFont(TeMemRef record, bool scaled);
// Ascent, descent, widest glyph and leading of the current font.
void TeMacFontMetrics(TeMemRef record, std::int16_t* out, bool scaled);
// The rows under the baseline the current font's descent takes, whole
// (its descent rounded up), at the size it draws at when scaled.
std::int32_t TeMacDescentRows(TeMemRef record, bool scaled);

// The default style procedures.
std::int32_t TeMacStyleInit(TeMemRef record, TeStyleRecord* style, TeFontRecord* font);
void TeMacStyleInstall(TeMemRef record, TeStyleRecord* style, TeFontRecord* font, TeStyleRecord* styleCopy,
                       std::int32_t sheetMode, std::int32_t reserved);
void TeMacStyleMeasure(TeMemRef record, TeWalker* walker, const std::uint8_t* text, std::int32_t count,
                       std::int32_t extra, std::int32_t* positions, std::uint16_t* classes, std::int16_t direction,
                       std::int32_t textOffset, std::int16_t scaleMode, std::int32_t lastPiece);
std::uint32_t TeMacStyleCharInfo(TeMemRef record, TeWalker* walker, const std::uint8_t* text, std::int32_t textOffset,
                                 std::int32_t reserved, std::int32_t length, std::int32_t index, std::uint32_t mask);

// Font selection: the current slot, then the font list by id, then the
// name cache; only a miss opens a font.
void TeMacSelectFont(TeMemRef record, const TeStyleRecord& style, const TeFontRecord& font);
std::shared_ptr<TeFont> TeMacFontFromCache(TeMemRef record, const TeFontRecord& font, const TeStyleRecord& style,
                                           bool& created);
// A font whose family is missing and that draws in the substitute its
// alternate name holds: flag 0x20, this platform's id and an alternate name.
bool TeMacIsSubstitutedFont(const TeFontRecord& font);
// The name cache key: the name opened as stored, the whole point size, the
// traits.
std::string TeMacFontCacheKey(const TeFontRecord& font, std::int32_t points, std::uint32_t traits);
// The same key into a buffer the caller keeps.
void TeMacFontCacheKey(const TeFontRecord& font, std::int32_t points, std::uint32_t traits, std::string& key);
void TeMacReleaseCurrentFont(TeCanvasPlatform& platform);
// The font-record hook: normalised names, flags and platform id.
void TeMacNormalizeFontRecord(TeMemRef record, TeFontRecord* font);
void TeMacChangeCase(const std::uint8_t* text, std::int32_t count, std::uint8_t* out, bool upper);
bool TeMacIsBeforeFormatChange(const TeWalker& walker, std::int32_t offset);
// 0x4001 for an upper-case letter, 1 for anything else.
std::uint32_t TeMacCharCaseClass(std::uint8_t c);

// The style's text case-converted into the record's scratch block (locked;
// the caller unlocks it), or none when the style converts nothing.
TeMemRef TeCaseConvertedText(TeMemRef record, const TeStyleRecord& style, const std::uint8_t* text,
                             std::int32_t count);

// The whole point size a style is drawn at: its size (12 for 0), in
// twelfths when attribute 20 (or 23) is on.
std::int32_t TeStylePointSize(TeMemRef record, const TeStyleRecord& style);

void TeFillHiddenPositions(std::uint16_t* classes, std::int32_t* positions, std::int32_t count);
