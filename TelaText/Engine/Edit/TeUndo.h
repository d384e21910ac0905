// Undo blocks: what one change of a record needs to be undone, made before
// the change, and performed later to put the record back, giving the block
// that redoes it.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"

#include <cstdint>

// Undo verbs.
enum TeUndoVerb : std::int16_t {
    kTeUndoTyping = 1,
    kTeUndoBackspace = 2,
    kTeUndoDeleteRange = 3,
    kTeUndoForwardDelete = 4,
    kTeUndoPaste = 5,
    kTeUndoFormats = 6,
    kTeUndoInsert = 7,
    kTeUndoPageArea = 8,
    kTeUndoViewArea = 9,
    kTeUndoExclusionArea = 10,
    kTeUndoDocInfo = 11,
    kTeUndoInsertTwo = 12,
    kTeUndoInsertAt = 13,
    kTeUndoTypingInverse = -1,
};

struct TeUndoBlock {
    std::int16_t verb;         // negative for inverse (redo) blocks
    std::int16_t kind;         // how the block is performed
    TeMemRef text_copy;        // scrap record of the removed or replaced text
    std::uint32_t globals;
    TeMemRef deleted;          // typing deletions: TeDeletedChar entries
    TeMemRef styles;           // their TeStyleRecords
    TeMemRef pars;             // their TeParInfos
    TeMemRef ranges;           // TeSelectPairs
    std::int32_t start;
    std::int32_t end;
    std::int32_t deleted_start;
    std::int32_t deleted_end;
    std::int32_t ref_value;
    // Formats (verb 6): copies of the style and paragraph runs and of the
    // style, paragraph and font tables. Typing deletions keep in
    // saved_par_runs, per deleted paragraph character, a TeRunEntry of its
    // entry in deleted and of the format (in pars) of the paragraph after it.
    TeMemRef saved_style_runs;
    TeMemRef saved_par_runs;
    TeMemRef saved_styles;
    TeMemRef saved_pars;
    TeMemRef saved_fonts;
    // Areas (verbs 8 to 11): the page, view or exclusion area, the entry
    // list that goes with it, and the document information (a TeDocInfo).
    TeMemRef saved_shape;
    TeMemRef saved_list;
    TeMemRef saved_info;
    // Formats of a range (verb 6 given its pair): the run copies hold only
    // the entries from window start up to the entry at window end (each
    // array its own window, around the range) and then the terminator; the
    // runs outside were left as they were by the change.
    std::int32_t formats_ranged;  // 0: the whole arrays
    std::int32_t formats_start;
    std::int32_t formats_end;
    std::int32_t style_window[2];
    std::int32_t par_window[2];
};

// One deleted byte with the indexes of its style and paragraph format in
// the block's tables.
struct TeDeletedChar {
    std::uint8_t byte;
    std::uint8_t pad;
    std::uint16_t style;
    std::uint16_t par;
};

// What TePerformUndo reports: done, or the failure code of a step that
// failed (the record is then as it was before the step).
struct TeUndoResult {
    TeMemRef inverse;
    std::int32_t status;
};

// Hook slot 21: every block made (verb 0) and performed (verb 1).
using TeUndoNotifyHook = void(TeMemRef record, TeMemRef block, const void* argument, std::int16_t verb);

// The block for a change about to be made; none when nothing is recorded or
// memory ran out. related is, for the typing verbs, the block of the
// previous call (continued when the typing goes on where it ended), for the
// typing inverse the typing block, for a paste the scrap. The argument is
// the pair deleted (verb 3, none: the selection), the address of the 32-bit
// length inserted (7), of the offset (12), or of the offset and the length
// (13); for formats (6) the pair of the only characters the change gives
// another format, or none for a change anywhere.
TeMemRef TePrepareUndo(TeMemRef record, std::int16_t verb, const void* argument, TeMemRef related = kTeNoBlock);
// Puts the record back; with makeInverse the result carries the block that
// redoes the change. A failed step reports its code and leaves the record
// as it was before the step. Draw mode 1 is taken as 5.
TeUndoResult TePerformUndo(TeMemRef record, TeMemRef block, bool makeInverse, std::int16_t drawMode);
void TeDisposeUndo(TeMemRef block);
std::int16_t TeGetUndoVerb(TeMemRef block);
void TeSetUndoRefValue(TeMemRef block, std::int32_t value);
std::int32_t TeGetUndoRefValue(TeMemRef block);
