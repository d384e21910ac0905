// Lines that mix text directions: the direction groups of a line, the
// reversal of right-to-left groups, mirroring within a rectangle and the
// system text direction.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"

#include <cstdint>

struct TeLineRecord;
struct TeParInfo;
struct TeRect;

constexpr std::uint16_t kTeLineRightToLeft = 0x1000;

// Pieces in the group that starts (forward) or ends (backward) at the
// piece; maximum 0 means no maximum.
std::int16_t TeDirectionGroupLength(const TeLineRecord* piece, std::int32_t maximum, bool backward);
// True when a right-to-left piece comes before the line ends (its last
// piece included) or the count (0: none) runs out.
bool TeHasRightToLeft(const TeLineRecord* first, std::int32_t maximum);
// With a count, the left of the group's first and last piece and the right
// of them; with 0, the bounds of every piece to the end of the line.
void TeDirectionGroupExtent(std::int32_t count, const TeLineRecord* first, std::int32_t& left, std::int32_t& right);
// The format's direction word, or the system's when it is 0 or there is no
// format (-1 right to left).
std::int16_t TeSystemDirection(TeMemRef record, const TeParInfo* par);
// Lays every right-to-left group of more than one piece out again from its
// left edge, last piece first.
void TeReverseRightToLeft(TeLineRecord* first, std::int32_t count);
// Moves each direction group of the pieces so that the groups' order is
// mirrored within the rectangle while each keeps its inner layout.
void TeMirrorLines(const TeRect& within, TeLineRecord* pieces, std::int32_t count);
// Mirrors the group the piece belongs to.
void TeMirrorOffset(const TeRect& within, TeLineRecord* piece);
std::int32_t TeMirrorX(const TeRect& within, std::int32_t x);
void TeMirrorRect(const TeRect& within, TeRect& rect);
struct TeSelectPoint;
struct TeTextBlock;

// After a selection point was located: where the point sits at a change of
// direction, its remembered horizontal position (or, on a piece of the other
// direction, its position) moves to the edge of the group on that side.
void TeCorrectDirectionSide(TeMemRef record, const TeTextBlock& block, TeSelectPoint& point);
// Adds the highlight of one line of a range to the shape. A missing start
// point means the range began on an earlier line, a missing end that it
// goes on past this one; rangeEnd is the range's end offset.
void TeHighlightLinePart(TeMemRef record, const TeTextBlock& block, TeMemRef shape, const TeSelectPoint* start,
                         const TeSelectPoint* end, std::int32_t lineTop, const TeRect& page, std::int32_t rangeEnd);
// True when the system text direction differs from the one last seen; the
// blocks are then marked for new mirroring and the selection for locating.
bool TeCheckSystemDirection(TeMemRef record);
