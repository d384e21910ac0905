// The format changes that lay the text out again and redraw it: the
// document settings and defaults, the applying of runs, the style sheets
// and the named styles that tie them together.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"

#include <cstdint>

struct TeApplyState;
struct TeDocInfo;
struct TeFontRecord;
struct TeParInfo;
struct TeSelectPair;
struct TeStyleRecord;

void TeSetDocInfo(TeMemRef record, const TeDocInfo& info, bool invalidate, std::int16_t drawMode);
void TeSetDefaultStyle(TeMemRef record, const TeStyleRecord& style, std::int16_t drawMode);
void TeSetDefaultParInfo(TeMemRef record, const TeParInfo& par, std::int16_t drawMode);
void TeSetDefaultFont(TeMemRef record, const TeFontRecord& font, std::int16_t drawMode);

// Purges the records the applying left unused, marks the range for new
// lines and lays out with the draw mode.
void TeFinishApply(TeMemRef record, TeApplyState& state, TeMemRef temporary, bool invalidate,
                   std::int16_t drawMode);

void TeChangeStyleSheet(TeMemRef record, std::int32_t number, const TeStyleRecord& fields, TeFontRecord* font,
                        std::int16_t drawMode);
void TeApplyStyleSheet(TeMemRef record, const TeSelectPair* range, std::int32_t number, std::int16_t drawMode);
bool TeGetRangeStyleSheet(TeMemRef record, const TeSelectPair* range, std::int32_t& number);

void TeChangeParStyleSheet(TeMemRef record, std::int32_t number, const TeParInfo& fields, std::int16_t drawMode);
void TeApplyParStyleSheet(TeMemRef record, const TeSelectPair* range, std::int32_t number, std::int16_t drawMode);
bool TeGetRangeParStyleSheet(TeMemRef record, const TeSelectPair* range, std::int32_t& number);

// Named styles, numbered from 1.
std::int32_t TeAddNamedStyle(TeMemRef record, const char* name, const TeStyleRecord* style, TeFontRecord* font,
                             const TeParInfo* par);
std::int32_t TeSetNamedStyle(TeMemRef record, const char* name, std::int32_t styleSheet, std::int32_t parSheet);
std::int32_t TeFindNamedStyle(TeMemRef record, const char* name);
void TeApplyNamedStyleByName(TeMemRef record, const TeSelectPair* range, const char* name, std::int16_t drawMode);
void TeApplyNamedStyle(TeMemRef record, const TeSelectPair* range, std::int32_t entry, std::int16_t drawMode);
bool TeGetNamedStyleName(TeMemRef record, const TeSelectPair* range, char* name);
