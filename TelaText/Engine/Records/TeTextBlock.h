// One block of an engine record's text with its line records and bounds,
// and the line record layout the blocks hold.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"
#include "TelaText/Engine/Base/TeGeometry.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// One laid-out line segment; a block's lines end with a terminator record.
struct TeLineRecord {
    std::uint16_t offset;   // from the block start
    std::uint16_t extra;
    std::uint16_t descent;
    std::uint16_t flags;    // 0xFFFF on the terminator
    std::uint32_t area_index;
    TeRect bounds;
};
static_assert(sizeof(TeLineRecord) == 28);

constexpr std::uint16_t kTeLineTerminator = 0xFFFF;
// The most bytes one block holds: its line records keep 16-bit offsets.
constexpr std::int32_t kTeMaxBlockLength = 0xFFFF;
constexpr std::uint16_t kTeLineEnd = 0x8000;
constexpr std::uint16_t kTeLineFirst = 0x0400;

// Line record flags.
constexpr std::uint16_t kTeLineEndsParagraph = 0x4000;
constexpr std::uint16_t kTeLineSoftBreak = 0x2000;
constexpr std::uint16_t kTeLineParagraphStart = 0x0200;
constexpr std::uint16_t kTeLineWrapped = 0x0100;
constexpr std::uint16_t kTeLineTabEnd = 0x0080;
constexpr std::uint16_t kTeLineStretchable = 0x0040;
constexpr std::uint16_t kTeLineStyleClass20 = 0x0020;
constexpr std::uint16_t kTeLineSpecialEnd = 0x0010;
constexpr std::uint16_t kTeLineColumnBreak = 0x0008;
constexpr std::uint16_t kTeLinePageBreak = 0x0004;
constexpr std::uint16_t kTeLineHidden = 0x0002;
constexpr std::uint16_t kTeLineOpen = 0x0001;
constexpr std::uint16_t kTeLineAnyBreak = 0x600C;

// Block flags read and written by line building.
constexpr std::uint16_t kTeBlockPushedDown = 0x2000;
constexpr std::uint16_t kTeBlockNeverBuilt = 0x0008;
constexpr std::uint16_t kTeBlockOverflow = 0x0100;
constexpr std::uint16_t kTeBlockOpenEnd = 0x0400;
constexpr std::uint16_t kTeBlockMirror = 0x0800;
// Lines whose segments differ in height or direction.
constexpr std::uint16_t kTeBlockMixedLines = 0x1000;
constexpr std::uint16_t kTeBlockCountLines = 0x4000;
constexpr std::uint16_t kTeBlockBuilt = 0x8000;

// The change report of a line rebuild: last = text size with lines and
// segments -1 means everything from first on changed.
struct TeLayoutChange {
    std::uint32_t flags;
    std::int32_t first;
    std::int32_t last;
    std::int16_t lines;
    std::int16_t segments;
};

// The offset past the first paragraph mark in text[from, length), -1 when
// the paragraph goes on past length.
inline std::int32_t TePastParagraphMark(const std::uint8_t* text, std::int32_t from, std::int32_t length,
                                        std::uint8_t mark)
{
    if (from >= length)
        return -1;
    const void* found = std::memchr(text + from, mark, static_cast<std::size_t>(length - from));
    return found == nullptr ? -1 : static_cast<std::int32_t>(static_cast<const std::uint8_t*>(found) - text) + 1;
}

// Union of the segments of one line, from the given segment to the one
// that ends the line; out starts empty.
void TeLineBounds(const TeLineRecord* first, TeRect& out);

// Block flags.
constexpr std::uint16_t kTeBlockTextChanged = 0x4001;
constexpr std::uint16_t kTeBlockRebuild = 0x0001;
constexpr std::uint16_t kTeBlockMoved = 0x0002;
constexpr std::uint16_t kTeBlockLinesValid = 0x0004;
// Text flags.
constexpr std::uint16_t kTeTextChangedInMemory = 0x0001;
constexpr std::uint16_t kTeTextBuilding = 0x0008;

struct TeTextBlock {
    std::int32_t start;
    std::int32_t end;
    TeRect bounds;
    TeMemRef text;   // bytes start..end-1; 0 while not in memory
    TeMemRef lines;  // TeLineRecords
    std::uint16_t flags;
    std::uint16_t line_count;
    std::uint16_t paragraph_count;
    std::uint16_t text_flags;
    std::int32_t file_position;
    std::int32_t text_form;
    std::int32_t lines_before;
    std::int32_t paragraphs_before;
    TeLineRecord last_line;
    TeMemRef extra;
    std::int32_t block_word;
};
static_assert(sizeof(TeTextBlock) == 92);
static_assert(offsetof(TeTextBlock, last_line) == 56);

// Fills a block record: start = end = offset, with the given byte block as
// its text (end advanced by its length), or a new empty one unless noText,
// and new line records (a first line and the terminator). The blocks carry
// the record's owner id.
void TeInitTextBlock(TeMemRef record, std::int32_t offset, TeMemRef text, TeTextBlock& block, bool noText);
// The block that holds an offset: the first whose end is beyond it, else
// the last. With load its text is brought in first; rebuild brings its
// lines up to date. Answers the block list index.
std::int32_t TeFindTextBlock(TeMemRef record, std::int32_t offset, bool rebuild, bool load);

constexpr std::uint16_t kTeBlockHidden = 0x0020;
constexpr std::uint16_t kTeBlockMergeNext = 0x0010;
constexpr std::uint16_t kTeBlockFromScratch = 0x0080;
constexpr std::uint16_t kTeTextWrittenBack = 0x0002;
constexpr std::uint16_t kTeTextWide = 0x0004;
// Line record flags read here.
constexpr std::uint16_t kTeLineValid = 0x0800;
constexpr std::uint16_t kTeLineBreaks = 0x6000;

struct TeGlobals;

// Splits blocks longer than the split size and merges empty or marked ones;
// true when any block was split, merged or removed.
bool TeBalanceBlocks(TeMemRef record);
// The character at an offset inside its block's text, locked (the caller
// unlocks textBlock), and the bytes left in the block; none at or past the
// text size. The pinned form takes -1 for the selection start.
const std::uint8_t* TeGetTextPointer(TeMemRef record, std::int32_t offset, TeMemRef& textBlock, std::int32_t* count);
const std::uint8_t* TeGetPinnedTextPointer(TeMemRef record, std::int32_t offset, TeMemRef& textBlock,
                                           std::int32_t* count);
std::int32_t TeCountBlocks(TeMemRef record);
std::int32_t TeCopyBlockRecord(TeMemRef record, std::int32_t offset, TeTextBlock& out, bool load);
void TeGetTextBounds(TeMemRef record, TeRect& out, bool rebuild);
void TeRebuildLinesAt(TeMemRef record, std::int32_t offset, bool notOnlyThis);
// Marks the line records that an edit of length bytes at the block offset
// touched (positive inserted, negative deleted); answers the text offset
// where rebuilding must start.
std::int32_t TeInvalidateLinesAt(TeMemRef record, TeTextBlock& block, std::int32_t blockOffset, std::int32_t length);
std::int32_t TeCountCharInBlock(const TeTextBlock& block, std::uint8_t byte);
// The page of the block's last line, or -1 without lines. A built block
// ends in one terminator, so that line is the record before it: asked for
// every block above a page, this must not read every line.
std::int32_t TeLastLinePage(const TeTextBlock& block);
// The first block whose last line lies on page or after, by halving over
// the leading blocks whose lines stand as built (none waiting to be built,
// moved or mirrored); when none of those reaches the page, the first block
// that does not stand so, or the block count. A walk down the blocks for a
// page starts there: the blocks before it need no rebuild nor look.
std::int32_t TeFirstBlockReachingPage(TeMemRef record, std::int32_t page);
// How many leading blocks stand so (what the above answers for a page past
// all of them, without halving).
std::int32_t TeCountSettledBlocks(TeMemRef record);
// The block's line record holding a block offset, found by halving (record
// offsets never decrease up to the terminator, in lines that mix
// directions too): the last segment starting at or before it, or with
// lineStart the first segment of that segment's line; the first line's
// when the offset lies before every line; -1 when the block has no lines.
std::int32_t TeLineRecordOf(const TeTextBlock& block, std::int32_t blockOffset, bool lineStart);
void TeMarkSelectionMoved(TeMemRef record);
// The default load-text hook: reads a block's text from the record's file
// when it is not in memory.
void TeLoadBlockText(TeMemRef record, TeTextBlock* block);
void TeConvertLoadedText(TeMemRef record, TeTextBlock& block);
void TeConvertTextForStore(TeMemRef record, TeTextBlock& block);
// Replaces each byte of 0x80 and more by table[byte - 0x80], or by the
// globals' second ellipsis where the table has 0.
void TeTranslateChars(const TeGlobals& globals, std::uint8_t* bytes, std::int32_t count, const std::uint8_t* table);
// The default split hook: the length of the first part, 0 for no split.
std::int32_t TeFindSplitPoint(TeMemRef record, TeTextBlock* block);
void TeSetRecordColor(TeMemRef record, const TeColor& color);
void TeGetRecordColor(TeMemRef record, TeColor& out);

// Lookups in a block's line records.
// The record of a block's records holding a block offset, found by
// halving: the last one starting at or before it, never the terminator
// (offsets never decrease up to it, and every record after it is one too).
std::int32_t TeLineRecordAt(const TeLineRecord* lines, std::int32_t count, std::int32_t offset);
// The last record of the line of a block's records that starts at index
// first, and the top and bottom over that line's segments.
std::int32_t TeLineEndIndex(const TeLineRecord* lines, std::int32_t count, std::int32_t first);
TeRect TeLineExtent(const TeLineRecord* lines, std::int32_t first, std::int32_t last);

// The measuring cache's slots of a record: a slot freed keeps its use count;
// the droppers free the record's slots, those of one block, or those whose
// blocks meet start..end.
struct TeMeasureCache;
void TeFreeSlot(TeMemRef record, TeMeasureCache& slot);
void TeDropRecordPositions(TeMemRef record);
void TeDropBlockPositions(TeMemRef record, const TeTextBlock& block);
void TeDropPositionsInRange(TeMemRef record, std::int32_t start, std::int32_t end);

// Marks the text blocks from the one holding start up to the one that
// reaches end for new lines, flags the selection entries from the first of
// them on for locating, marks the record's text changed and drops the
// record's cached positions of blocks in the range.
void TeInvalidateText(TeMemRef record, std::int32_t start, std::int32_t end);
void TeInvalidateAllText(TeMemRef record);
