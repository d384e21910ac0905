// The font in force over a range as one font record with a mask of the
// fields that are the same throughout, applying a font (and a style) to a
// range, and lookups on a record's font table.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"

#include <cstdint>

struct TeFontRecord;
struct TeSelectPair;
struct TeStyleRecord;

// compare 0: the font over the range and the mask of the fields the same in
// every run. Otherwise: the mask of the fields in which some run agrees
// with the given font. Answers the first offset (the caret without a range).
std::int32_t TeGetFontInfo(TeMemRef record, const TeSelectPair* range, std::int16_t compare, TeFontRecord& font,
                           TeFontRecord& mask);
// The font a caret's queries read (compare 0 without a range), without
// listing ranges.
void TeGetCaretFont(TeMemRef record, TeFontRecord& font);
void TeSetFontInfo(TeMemRef record, const TeSelectPair* range, const TeFontRecord& font, const TeFontRecord& mask,
                   std::int16_t drawMode);
void TeSetStyleAndFont(TeMemRef record, const TeSelectPair* range, const TeStyleRecord& style,
                       const TeStyleRecord& styleMask, const TeFontRecord& font, const TeFontRecord& fontMask,
                       std::int16_t drawMode);
TeMemRef TeGetFontTable(TeMemRef record);
void TeGetFontRecord(TeMemRef record, std::int32_t index, TeFontRecord& out);
// The index of the first font of other named like font index of record;
// -1 when there is none.
std::int16_t TeMatchFont(TeMemRef record, TeMemRef other, std::int32_t index);
std::int16_t TeImportFont(TeMemRef source, TeMemRef target, std::int32_t index);
