// The line-building state handed to the layout hooks while the lines of one
// text block are built.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"
#include "TelaText/Engine/Base/TeGeometry.h"

#include <cstdint>

struct TeLineRecord;
struct TeTextBlock;
struct TeWalker;

struct TeLineState {
    std::uint16_t line_flags;      // the line just built; starts as the previous line's
    std::uint16_t prev_line_flags;
    std::int16_t joined_areas;     // consecutive area rectangles share an edge
    std::int16_t paged;            // the page area repeats as pages
    std::int32_t margin_top;
    std::int32_t margin_left;
    std::int32_t margin_bottom;
    std::int32_t margin_right;
    std::int32_t chars_taken;
    std::int32_t chars_left;
    std::int32_t slack;
    TeWalker* walker;
    TeTextBlock* block;
    TeLineRecord* record;          // the record being written
    std::uint16_t records_free;
    std::uint16_t segments;
    std::int32_t* positions;       // at the current line
    std::uint16_t* classes;
    std::int32_t* positions_base;  // at the block's start
    std::uint16_t* classes_base;
    TeRect available;
    TeRect line;
    TeRect area_bounds;
    TeMemRef lines_block;
    TeMemRef pending;
    TeRect* areas;
    TeRect* area;
    TeRect* area_next;
    std::int32_t area_index;
    std::int32_t area_index_next;
    std::int32_t last_area_index;
    std::int32_t areas_per_page;
    std::int32_t page_number;
    std::int32_t page_number_saved;
    TeMemRef exclusion_hits;
    std::int32_t saved_area_bottom;
    std::int32_t page_offset[2];   // vertical, horizontal
    TeRect prev_line_bounds;
    std::int32_t area_left;
    std::int32_t area_right;
    std::int16_t fit_result;
    std::uint16_t prev_terminator_offset;
    // The block offset of the line about to be built: the line-building
    // notification (verb 1) may lower chars_left to end the line early.
    std::int32_t line_offset;
};
