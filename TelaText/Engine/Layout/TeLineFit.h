// The default line builder and line fitting hooks, with their helpers.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"

#include <cstdint>

struct TeLineRecord;
struct TeLineState;
struct TeRect;
struct TeWalker;

// One entry of the pending block: where a segment of the current line must
// end (tabs, special characters, exclusion gaps).
struct TePendingRecord {
    std::int32_t offset; // line-relative; kTePendingSentinel ends the list
    std::int32_t advance; // where the text goes on, relative to the line's left
    std::int32_t gap_left;
    std::int32_t gap_right;
    std::int32_t saved_width;
    std::int32_t width;
    std::uint16_t leader;
    std::uint16_t char_class;
};
static_assert(sizeof(TePendingRecord) == 28);
constexpr std::int32_t kTePendingSentinel = 0x7FFFFFF0;

using TeLineBuildHook = void(TeMemRef record, TeLineState* state);
using TeLineFitHook = std::int16_t(TeMemRef record, TeLineState* state);

void TeDefaultLineBuild(TeMemRef record, TeLineState* state);
std::int16_t TeDefaultLineFit(TeMemRef record, TeLineState* state);

// The left indent applied to the line rectangle.
std::int32_t TeIndentLine(TeMemRef record, TeRect& line, TeWalker& walker, const TeLineRecord& first,
                          bool atBlockStart);
// Merges the walker's style into the line (ascent, descent, leading in
// out) and writes the segment's bottom and descent; earlier segments of
// the line follow a line that grew.
void TeSegmentHeight(std::int32_t& ascent, std::int32_t& descent, std::int32_t& leading, TeMemRef record,
                     TeWalker& walker, TeLineRecord* segment, std::int32_t segmentsBefore, TeRect& line);
// The pending entry for a line-relative offset, inserted zeroed at its
// sorted place when missing; advance gets its advance minus its width when
// it existed, else 0.
TePendingRecord* TeFindPending(std::int32_t offset, TeMemRef pending, std::int32_t* advance);
// Closes the segment and answers the next record slot, growing the line
// block when needed.
TeLineRecord* TeNextRecord(TeLineState& state, TeLineRecord* record);
// Takes the paragraph's space before off the line and its segments.
void TeDropSpaceBefore(TeMemRef record, TeLineState& state, TeLineRecord* first);
// With joined area rectangles: from the current rectangle on, the first
// where a line of the current height fits, stacked rectangles taken
// together; area_index, area and the available rectangle move to it and
// area_next ends on the last rectangle the line covers. freshLine first
// makes the line an empty one at the available top. False when no
// rectangle down to the last takes the line.
bool TeFindJoinedArea(TeMemRef record, TeLineState& state, bool freshLine);
// Moves the state down to the next area until the line's top lies above
// the usable bottom.
void TeLineToNextArea(TeMemRef record, TeLineState& state);
