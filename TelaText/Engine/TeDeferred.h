// Entry points whose full behaviour belongs to line building, selection,
// measuring caches and drawing. Until those exist they do the least their
// callers here rely on; each says what it stands in for.
#pragma once

#include "TelaText/Engine/TeEngine.h"

#include <cstdint>

struct TeDevice;
struct TeLayoutChange;
struct TePoint;

// Marks the text blocks from the one holding start up to the one that
// reaches end for new lines, flags the selection entries after the first of
// them for locating, marks the record's text changed and drops the record's
// cached positions of blocks in the range.
void TeInvalidateText(TeMemRef record, std::int32_t start, std::int32_t end);
void TeInvalidateAllText(TeMemRef record);

// Lays out and draws first..last (-1: the end). Draws nothing yet; answers
// the text size as a drawing that ran to the end does.
std::int32_t TeLayoutRange(TeMemRef record, TeDevice* device, std::int32_t first, std::int32_t last,
                           TeMemRef clip, const TePoint* offset, std::int16_t drawMode, std::int16_t showAfter);

// The caret through the cursor hook; nothing to draw yet.
void TeDrawCursor(TeMemRef record, std::int16_t verb);

// Rebuilds the lines of one block (and the marked ones before it), or of
// every block; lines are not built yet.
void TeRebuildBlockLines(TeMemRef record, std::int32_t blockIndex, TeLayoutChange* change, bool onlyThis);
void TeRebuildAllLines(TeMemRef record);

// The page of a repeating page pattern that holds an engine point (mouse
// tracking's lookup, complete already): its index, the page offset and the
// steps between pages. With relative the page area is taken at the scroll
// position.
std::int16_t TePageOfPoint(TeMemRef record, const TePoint& point, TePoint* pageOffset, std::int32_t* horizontalStep,
                           std::int32_t* verticalStep, std::int32_t* limit, bool relative);

struct TeSelectPair;

// Paragraph boundaries (complete already): with a pair, the pair becomes
// the paragraph around its first value and the answer says whether that
// value was the paragraph's start; without one, whether the caret follows a
// real paragraph break or lies at 0. Installed as the boundary hook.
std::int32_t TeDefaultBoundaryHook(TeMemRef record, TeSelectPair* pair);
// The paragraph around an offset through the record's boundary hook.
void TeGetBoundary(TeMemRef record, std::int32_t offset, std::int32_t* start, std::int32_t* end);

// View to engine coordinates: the display scale undone, the scroll position
// and the extra offset added, the device origin taken away.
void TeViewToEnginePoint(TeMemRef record, const TePoint& view, const TePoint* extra, TePoint& out);
// True when a view point lies in a rectangle of the page area, moved to the
// point's page.
bool TePointInPage(TeMemRef record, const TePoint& view, const TePoint* extra);

// Caret movement by document, line and word verbs (0x8000 extends); does
// nothing yet.
void TeMoveCaret(TeMemRef record, std::int16_t verb, std::int16_t drawMode);
