// The walker that steps through a record's text with its current style,
// paragraph format, font and link in hand. A walk locks the tables and runs
// it reads; nothing may add records while it lasts.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"

#include <cstdint>

struct TeLinkRecord;
struct TeRunEntry;

struct TeWalker {
    std::int32_t offset;
    TeStyleRecord* style;
    TeParInfo* paragraph;       // none when walking without paragraphs
    TeFontRecord* font;
    TeRunEntry* next_style_run;
    TeRunEntry* next_par_run;
    TeRunEntry* style_run;
    TeRunEntry* par_run;
    TeStyleRecord* style_table;
    TeParInfo* par_table;
    TeFontRecord* font_table;
    TeLinkRecord* link_list_a;
    TeLinkRecord* link_a;
    TeLinkRecord* link_list_b;
    TeLinkRecord* link_b;
    TeStyleRecord effective_style; // written by the install procedure
    std::int16_t font_index;       // -3 before the first sync
    std::int32_t text_size;
    std::uint32_t record_flags;
    std::uint16_t sheet_number;
    // Where the walk came from and what it locked.
    TeMemRef record;
    bool with_paragraphs;
    TeRunEntry* style_runs;
    TeRunEntry* par_runs;
    std::int32_t style_run_count;
    std::int32_t par_run_count;
    std::int32_t font_count;
    std::int32_t link_count_a;
    std::int32_t link_count_b;
    // The record's paragraph-format hook; null when it has none.
    TeParFormatHook* par_format;
    // The runs below these indexes read exact (a later edit's shift of
    // run starts may still be pending past them).
    std::int32_t style_runs_exact;
    std::int32_t par_runs_exact;
};

// With a walker: locks the blocks a walk reads and fills the walker at the
// offset. With none: unlocks what a walk with the same paragraph flag locked.
void TeStartWalk(TeMemRef record, std::int32_t offset, TeWalker* walker, bool withParagraphs);
// Moves by delta (never below 0); true when a run or a link boundary
// changed, after which the walker is synced.
bool TeWalkBy(TeWalker& walker, std::int32_t delta);
// Moves to an offset; false when it is already there.
bool TeWalkTo(TeWalker& walker, std::int32_t offset);
// The same, finding the runs ahead by search instead of stepping over each
// one: for a walker sent far ahead (a build that starts in mid-block).
bool TeWalkFarTo(TeWalker& walker, std::int32_t offset);
bool TeWalkNextStyleRun(TeWalker& walker);
bool TeWalkNextParRun(TeWalker& walker);
bool TeWalkPrevStyleRun(TeWalker& walker);
bool TeWalkPrevParRun(TeWalker& walker);
// The end of the current style run, limited to the text size.
std::int32_t TeWalkStyleRunEnd(const TeWalker& walker);
// The small-caps companion of a style in the walked record's table; null
// when it names none there (stored data may name any index).
TeStyleRecord* TeSmallCapsCompanion(const TeWalker& walker, const TeStyleRecord& style);

// A walk for a scope: started on construction, ended on destruction.
class TeWalk {
public:
    TeWalk(TeMemRef record, std::int32_t offset, bool withParagraphs);
    ~TeWalk();
    TeWalk(const TeWalk&) = delete;
    TeWalk& operator=(const TeWalk&) = delete;

    TeWalker& operator*() { return mWalker; }
    TeWalker* operator->() { return &mWalker; }
    TeWalker* get() { return &mWalker; }

private:
    TeWalker mWalker{};
};

// The class bits of text[index], whose first byte lies at textOffset, asked
// from the style there through its character-info procedure; the walker
// moves to the character.
std::uint32_t TeWalkerCharInfo(TeWalker& walker, const std::uint8_t* text, std::int32_t textOffset,
                               std::int32_t length, std::int32_t index, std::uint32_t mask);
