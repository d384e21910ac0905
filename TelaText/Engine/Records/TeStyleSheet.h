// Style sheets and named styles: style records and paragraph formats kept
// in the record's tables under positive numbers, records made from sheet n
// carrying -n, and names tying a character and a paragraph sheet together.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"

#include <cstdint>

struct TeFontRecord;
struct TeParInfo;
struct TeSelectPair;
struct TeStyleRecord;

constexpr int kTeNamedStyleNameBytes = 64;

struct TeNamedStyle {
    char name[kTeNamedStyleNameBytes]; // zero-terminated, at most 63 characters
    std::int16_t style_sheet;
    std::int16_t par_sheet;
};
static_assert(sizeof(TeNamedStyle) == 68);

// Character sheets.
std::int32_t TeAddStyle(TeMemRef record, const TeStyleRecord& style, TeFontRecord* font);
void TeRemoveStyleSheet(TeMemRef record, std::int32_t number);
std::int32_t TeCountStyleSheets(TeMemRef record);
std::int32_t TeMaxStyleSheet(TeMemRef record);
bool TeGetStyleSheet(TeMemRef record, std::int32_t number, TeStyleRecord& out);
// The sheet in the table, locked for the caller; none for 0 or no sheet.
TeStyleRecord* TeGetSheetRecord(TeMemRef record, std::int32_t number);
std::int32_t TeFindStyleSheet(TeMemRef record, const TeStyleRecord& values, const TeStyleRecord* mask);
std::int32_t TeGetNthStyleSheet(TeMemRef record, std::int32_t n, TeStyleRecord* out);

// Paragraph sheets.
std::int32_t TeAddParStyle(TeMemRef record, const TeParInfo& par);
void TeRemoveParStyleSheet(TeMemRef record, std::int32_t number);
std::int32_t TeCountParStyleSheets(TeMemRef record);
std::int32_t TeMaxParStyleSheet(TeMemRef record);
bool TeGetParStyleSheet(TeMemRef record, std::int32_t number, TeParInfo& out);
TeParInfo* TeGetParSheetRecord(TeMemRef record, std::int32_t number);
std::int32_t TeFindParStyleSheet(TeMemRef record, const TeParInfo& values, const TeParInfo* mask);
std::int32_t TeGetNthParStyleSheet(TeMemRef record, std::int32_t n, TeParInfo* out);

// The smallest range covering the runs of the sheet and those made from it;
// (text size, 0) when there are none.
TeSelectPair TeSheetRange(TeMemRef record, bool paragraphs, std::int32_t number);

// The style as it is drawn: the sheet (the given number, else the style's
// named-style word) merged into a copy, its init procedure run with its
// font; the font record is given back when asked.
void TeEffectiveStyle(TeMemRef record, const TeStyleRecord& style, TeStyleRecord& out, TeFontRecord* font,
                      std::int32_t sheet);

bool TeGetNamedStyle(TeMemRef record, std::int32_t entry, TeNamedStyle* out);
std::int32_t TeCountNamedStyles(TeMemRef record);
void TeGetNamedStyleRecords(TeMemRef record, std::int32_t entry, TeStyleRecord* style, TeFontRecord* font,
                            TeParInfo* par);
void TeRenameNamedStyle(TeMemRef record, std::int32_t entry, const char* name);
void TeDeleteNamedStyle(TeMemRef record, std::int32_t entry);
void TeSetCurrentNamedStyle(TeMemRef record, std::int32_t entry);
std::int32_t TeGetCurrentNamedStyle(TeMemRef record);
