// Every change of a record's text: typing with key buffering, smart quotes
// and the editing keys, block insertion in pieces, deletion of ranges, and
// the shifting of everything that holds a text offset after an edit.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"

#include <cstdint>

struct TeLayoutChange;
struct TeRunEntry;
struct TeSelectPair;

// Kinds of insertion.
enum TeInsertKind : std::int16_t {
    kTeInsertTypedFiltered = 0, // typed keys, offered to the key filter
    kTeInsertTyped = 1,         // typed keys, not offered to it
    kTeInsertBlock = 2,         // a block of text; 2 and above
    kTeInsertFlush = 3,         // buffered keys being flushed
};

// Second flag word: a mouse click is being tracked; typed keys are dropped.
constexpr std::uint32_t kTeScrollTrackingMouse = 0x40000;
// Attribute word: typed quotes become smart quotes.
constexpr std::uint32_t kTeAttrSmartQuotes = 0x800;

// Hook slot 32: 1 lets typed keys wait in the key buffer.
using TeKeyFilterHook = std::int32_t(TeMemRef record, const std::uint8_t* text, std::int32_t length);
// Hook slot 24: replaces a typed character of the given class in the buffer
// (room for 4 bytes); length in and out.
using TeInsertionHook = void(TeMemRef record, std::int32_t offset, std::uint32_t classBits, std::uint8_t* chars,
                             std::int32_t* length);

// Inserts length bytes at offset (-1: at the selection, replacing a range).
// Answers 1 when it drew (or flushed and drew buffered keys).
std::int16_t TeInsertText(TeMemRef record, const std::uint8_t* text, std::int32_t length, std::int32_t offset,
                          std::int16_t kind, std::int16_t modifiers, std::int16_t drawMode);
// Inserts the keys waiting in the key buffer at the selection.
std::int16_t TeFlushKeys(TeMemRef record);
// Deletes the range (none: every range of the selection).
void TeDeleteText(TeMemRef record, const TeSelectPair* range, std::int16_t drawMode);

// The core insertion of at most one piece; answers the first offset whose
// lines changed.
std::int32_t TeInsertBytes(TeMemRef record, const std::uint8_t* text, std::int32_t length, std::int32_t offset,
                           TeLayoutChange* change, std::int16_t kind);
// The core deletion inside the block holding from; to is cut back to that
// block's end. Answers the first offset whose lines changed.
std::int32_t TeDeleteBytes(TeMemRef record, std::int32_t from, std::int32_t& to, TeLayoutChange* change);
// Moves blocks, runs, anchors, selection, ranges and links after an edit of
// delta bytes at offset (negative for deletions) in the given block.
void TeShiftOffsets(TeMemRef record, std::int32_t blockIndex, std::int32_t offset, std::int32_t delta,
                    bool shiftStyleRunsAtOffset, bool shiftParRunsAtOffset);
// Moves the block's line records after an edit at the block offset and
// invalidates the lines it touched.
void TeShiftLineOffsets(TeMemRef record, std::int32_t blockIndex, std::int32_t blockOffset, std::int32_t delta);
// The first exclusion-skip entry at or after offset, with the number of
// entries from it on; the list stays locked when one is answered.
std::int32_t* TeFindAnchor(TeMemRef record, std::int32_t offset, std::int32_t* count);

// Performs the editing key at text[index].
void TeDoEditKey(TeMemRef record, const std::uint8_t* text, std::int32_t index, std::int16_t modifiers,
                 std::int16_t drawMode);
// One character step (direction -1 or +1): a two-byte character or an
// embedded object is one character, hidden text and (while soft breaks are
// ordinary text) soft line breaks are stepped over. With kTeModWordStep it
// is a word step, with kTeModExtend the moving end moves; applied over a
// range, the range collapses to its edge on the side of the step. apply
// sets the caret; otherwise only the insertion style follows. Answers the
// offset reached.
std::int32_t TeStepCaret(TeMemRef record, std::int32_t direction, std::int16_t modifiers, bool apply);
// One line up (-1) or down (+1) at the caret's horizontal position; at the
// first (last) line the caret stays on it. With kTeModExtend the moving end
// moves (with kTeModFromAnchor: the end that is not the anchor).
void TeStepCaretLine(TeMemRef record, std::int32_t direction, std::int16_t modifiers);

// The default insertion hook: straight quotes become smart quotes.
void TeSmartQuoteHook(TeMemRef record, std::int32_t offset, std::uint32_t classBits, std::uint8_t* chars,
                      std::int32_t* length);
// After a deletion: the insertion style, offered to its continue
// procedure, is added again when that asks for it.
void TeRefreshInsertionStyle(TeMemRef record);

// One blink step: the blink hook, then the caret toggled once the blink
// interval has passed. True when typed keys waiting were inserted.
bool TeBlinkCaret(TeMemRef record);
