// Entry points whose full behaviour belongs to line building, selection,
// measuring caches and drawing. Until those exist they do the least their
// callers here rely on; each says what it stands in for.
#pragma once

#include "TelaText/Engine/TeEngine.h"

#include <cstdint>

struct TeDevice;
struct TePoint;

// Marks the text blocks from the one holding start up to the one that
// reaches end for new lines, flags the selection entries after the first of
// them for locating and marks the record's text changed. (The measuring
// caches of the record are dropped once they exist.)
void TeInvalidateText(TeMemRef record, std::int32_t start, std::int32_t end);
void TeInvalidateAllText(TeMemRef record);

// Lays out and draws first..last (-1: the end). Draws nothing yet; answers
// the text size as a drawing that ran to the end does.
std::int32_t TeLayoutRange(TeMemRef record, TeDevice* device, std::int32_t first, std::int32_t last,
                           TeMemRef clip, const TePoint* offset, std::int16_t drawMode, std::int16_t showAfter);

// The caret through the cursor hook; nothing to draw yet.
void TeDrawCursor(TeMemRef record, std::int16_t verb);

// Drops the record's cached character positions; none are cached yet.
void TeDropPositionCaches(TeMemRef record);

// Rebuilds the lines of one block (and the marked ones before it), or of
// every block; lines are not built yet.
void TeRebuildBlockLines(TeMemRef record, std::int32_t blockIndex, bool onlyThis);
void TeRebuildAllLines(TeMemRef record);

// When hidden text comes into force: moves selection points off hidden
// text and updates the insertion style; selections are not kept yet.
void TeKeepSelectionOffHiddenText(TeMemRef record);
