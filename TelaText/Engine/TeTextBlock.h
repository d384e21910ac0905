// One block of an engine record's text with its line records and bounds,
// and the line record layout the blocks hold.
#pragma once

#include "TelaText/Engine/TeEngine.h"
#include "TelaText/Engine/TeGeometry.h"

#include <cstddef>
#include <cstdint>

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
constexpr std::uint16_t kTeLineEnd = 0x8000;
constexpr std::uint16_t kTeLineFirst = 0x0400;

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
