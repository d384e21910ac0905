// Line building: the lines of the text blocks, rebuilt lazily from the
// first block marked out of date, through the page area's rectangles and
// around the exclusion area, with the steps the layout hooks share.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include <cstdint>

struct TeLayoutChange;
struct TeLineRecord;
struct TeLineState;

// Results handed to the page-break control hook.
enum TeLayoutResult : std::int16_t {
    kTeLayoutReplaced = 0,
    kTeLayoutEmpty = 1,
    kTeLayoutOverflow = 3,
    kTeLayoutPartial = 4,
    kTeLayoutFull = 5,
};

// The progress hook: (record, 0, blocks done, blocks in all).
using TeProgressHook = void(TeMemRef record, std::int32_t verb, std::int32_t done, std::int32_t total);

// An unbounded bottom for the last rectangle of an area that grows.
constexpr std::int32_t kTeUnboundedBottom = 0x7FFFFFF0;

// Rebuilds the lines of a block and, first, of the marked blocks in front
// of it. onlyThis makes a block marked for a rebuild from scratch eligible
// and, in fixed-height mode, builds the block instead of computing it.
void TeRebuildBlockLines(TeMemRef record, std::int32_t blockIndex, TeLayoutChange* change, bool onlyThis);
// Lays the whole text out, to its last line.
void TeRebuildAllLines(TeMemRef record);
// While it stands, the next build of the block is told that bytes went in
// at blockOffset and nothing else changed since it was laid out: the line
// before the edited one stays when its build read nothing from there on.
class TeInsertedBytesScope {
public:
    TeInsertedBytesScope(TeMemRef record, std::int32_t blockIndex, std::int32_t blockOffset);
    ~TeInsertedBytesScope();
    TeInsertedBytesScope(const TeInsertedBytesScope&) = delete;
    TeInsertedBytesScope& operator=(const TeInsertedBytesScope&) = delete;
};
// Brings every block's bounds and last line up to date, as far as the
// text's extent needs: a moved block whose lines all have one height, in
// pages of one rectangle and without rules that look at the lines, is
// placed by counting its lines, its records staying where they were until
// its lines are needed (it stays marked moved); every other block is
// rebuilt as TeRebuildAllLines does.
void TePlaceAllLines(TeMemRef record);
// Brings the text's extent up to date: the blocks an edit moved may go on
// waiting when their lines can be counted from where the first of them
// starts; the others are placed as TePlaceAllLines places them.
void TePlaceTextExtent(TeMemRef record);
// The same for one block that only moved: true when its bounds and last
// line were placed by counting its lines, false when it must be rebuilt
// for them. Drawing asks this first, so that a block below the view is
// passed over without its records being placed.
bool TePlaceBlockByCount(TeMemRef record, std::int32_t blockIndex);
// Whether a block's lines are where they go after the block before as it
// stands: placed after its lines as they are, or after the same last lines.
// A page-break hook running on the block before reads the block's lines
// only then; the build marks it moved once the hook is done.
bool TeFollowsBlockBefore(TeMemRef record, std::int32_t blockIndex);
// Re-places the lines of a moved block without breaking them again.
void TeShiftBlockLines(TeMemRef record, std::int32_t blockIndex, std::int32_t fromOffset, TeLayoutChange* change);
// Mirrors the lines (or the bounds) of a block after the system direction
// changed.
void TeBlockBoundsFromLines(TeMemRef record, std::int32_t blockIndex);
// The block's line and paragraph counts and the running totals.
void TeCountBlockLines(TeMemRef record, std::int32_t blockIndex);

// Steps shared with the layout hooks.
// True when a line with these flags sends the next one (at the block
// offset) to the next area rectangle.
bool TeBreaksToNextArea(TeMemRef record, const TeLineState& state, std::uint16_t lineFlags, std::int32_t nextOffset);
// Puts the state on area rectangle index (counted over repeated pages).
void TeSetAreaIndex(TeMemRef record, TeLineState& state, std::int32_t index);
void TeSetAvailable(TeMemRef record, TeLineState& state, bool addTopMargin);
void TePageAccount(TeMemRef record, TeLineState& state, bool addTopMargin);
bool TeSkipSmallAreas(TeMemRef record, TeLineState& state);
void TeNextLine(TeMemRef record, TeLineState& state);
void TeRetryLine(TeMemRef record, TeLineState& state);
void TeFitLineToExclusions(TeMemRef record, TeLineRecord* line, TeLineState& state);
// The engine's minimum line extent.
std::int32_t TeMinimumLineWidth(TeMemRef record);

// The height of the laid-out text; layoutAll first brings the text's
// extent up to date (TePlaceTextExtent).
std::int32_t TeGetTextHeight(TeMemRef record, bool layoutAll);

// The text ranges whose lines lie under the shape, as TeSelectPairs.
void TeShapeTextRanges(TeMemRef record, TeMemRef shape, TeMemRef pairs);
