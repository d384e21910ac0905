// What a record's selection shows: the highlight shape of its ranges and its
// redrawing, the caret rectangle, the bounds of a range and the record's two
// activation states.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"

#include <cstdint>

struct TeRect;
struct TeSelectPair;
struct TeSelectPoint;

// The record's highlight state word: set when the highlight of the ranges
// was taken off the screen, cleared when it is drawn, so that a second
// removal before the next drawing redraws nothing.
constexpr std::uint16_t kTeHighlightOff = 0x0001;

// Activation states.
constexpr std::int16_t kTeActive = 1;
constexpr std::int16_t kTeInactive = 2;

// The default highlight-shape hook (slot 6): the shape, in engine
// coordinates, covering the ranges of the entries (two a range).
void TeDefaultHighlightShape(TeMemRef record, TeSelectPoint* entries, std::int16_t ranges, TeMemRef shape);

// Brings the record's highlight shape up to date: empty for a caret, kept
// while no entry needs locating, else rebuilt through the hook with the
// style runs highlighted as a whole.
void TeRefreshHighlightShape(TeMemRef record);
// The highlight shape of ranges given as pairs (empty ones dropped), with
// the style runs highlighted as a whole, through the record's hook.
void TeBuildHighlightShape(TeMemRef record, const TeSelectPair* pairs, std::int32_t count, TeMemRef shape);
// Shows the selection: ranges through the highlight-draw hook (verb 5 then
// goes to the cursor hook as well), a caret through the cursor hook (verb 7
// first sends 8).
void TeShowSelection(TeMemRef record, std::int16_t verb);
// True when there are ranges or the caret is drawn.
bool TeIsSelectionShown(TeMemRef record);
// Inverts only what changed between two highlight shapes: the other whole
// when one is empty, else both differences.
void TeInvertShapeChange(TeMemRef record, TeMemRef previous, TeMemRef current);

// The caret rectangle of an offset (-1: the first selection entry) in view
// coordinates, one unit wide and as tall as its line; true when the
// selection is a caret.
bool TeGetCaretRect(TeMemRef record, std::int32_t offset, TeRect& out);
// The bounds of the lines a range covers, from its start position to its
// end position; answers the third word of the line piece at the start, 0
// for an empty range.
std::int16_t TeGetRangeBounds(TeMemRef record, const TeSelectPair& pair, bool relative, bool scaled, TeRect& out);

// The two activation states, each kTeActive or kTeInactive; 0 leaves a
// state as it is. With redraw the caret is hidden or shown and the styles'
// activation procedures are told.
void TeSetActivation(TeMemRef record, std::int16_t first, std::int16_t second, bool redraw);
void TeGetActivation(TeMemRef record, std::int16_t* first, std::int16_t* second);
bool TeIsActive(TeMemRef record);
// The same two states as display mode bits, as the text objects give them:
// 1 sets a bit (the record then shows neither selection nor caret), 2 clears
// it, any other value leaves it; with both clear the record shows them.
constexpr std::int16_t kTeModeBitSet = 1;
constexpr std::int16_t kTeModeBitClear = 2;
void TeSetModeBits(TeMemRef record, std::int16_t first, std::int16_t second, bool redraw);
