// Append batches: large text built into new blocks and runs, then spliced
// into the record at one offset. Batches nest on the record's append stack.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"

#include <cstdint>

struct TeFontRecord;
struct TeParInfo;
struct TeStyleRecord;

struct TeAppendBatch {
    std::int32_t offset;        // where the text goes
    std::int32_t total;         // bytes appended
    std::int32_t file_position; // of the appended text in the record's file
    std::uint16_t style_index;
    std::uint16_t par_index;
    std::int16_t font_index;
    std::int16_t pad;
    TeMemRef blocks;            // TeTextBlocks, offsets from the batch's start
    TeMemRef style_runs;
    TeMemRef par_runs;
    TeMemRef link_list_a;
    TeMemRef link_list_b;
    TeMemRef previous;
    // Where the paragraph that the next appended byte belongs to starts,
    // from the batch's start: a format appended with text goes there.
    std::int32_t paragraph_start;
    // The style and paragraph entries this batch found last, the latest
    // first: appended paragraphs alternate between a few formats, and these
    // are compared before the tables are searched.
    std::uint16_t recent_styles[8];
    std::uint16_t recent_pars[8];
};

void TeBeginAppend(TeMemRef record, std::int32_t offset);
// Appends to the open batch; without one the text is inserted at the
// selection. Answers the insertion's result (0 inside a batch).
std::int16_t TeAppendText(TeMemRef record, const std::uint8_t* text, std::int32_t length, TeFontRecord* font,
                          const TeStyleRecord* style, const TeParInfo* par, std::int16_t drawMode);
// Splices the innermost batch in and closes it; the caret goes to the
// batch's offset or after the appended text.
void TeEndAppend(TeMemRef record, bool caretAtStart, std::int16_t drawMode);
