// Keyboard movement of the caret, or of the moving end of a selection: by
// characters, words, lines, to line and document ends; setting the
// selection from a list of ranges and the highlight shape of ranges.
#pragma once

#include "TelaText/Engine/TeEngine.h"

#include <cstdint>

struct TeSelectPair;
struct TeSelectPoint;

// The highlight-shape hook (slot 6) fills the shape covering the ranges of
// the selection entries (two a range); the highlight-draw hook (slot 7)
// inverts a shape.
using TeHighlightShapeHook = void(TeMemRef record, TeSelectPoint* entries, std::int16_t ranges, TeMemRef shape);

// Verbs of TeMoveCaret (the low 12 bits) and the extend bit.
enum TeCaretMoveVerb : std::uint16_t {
    kTeCaretDocumentStart = 0,
    kTeCaretDocumentEnd = 1,
    kTeCaretLineStart = 2,
    kTeCaretLineEnd = 3,
    kTeCaretNextWord = 4,
    kTeCaretWordStart = 5,
};
constexpr std::uint16_t kTeCaretExtend = 0x8000;

// Modifiers of the selection moves.
constexpr std::int16_t kTeMoveExtend = 0x0001;
constexpr std::int16_t kTeMoveByWord = 0x0200;
constexpr std::int16_t kTeMoveFromAnchor = 0x4000;

// Moves the caret by a verb; with the extend bit the moving end of the
// selection moves instead. With a draw mode the caret is hidden first and
// shown again, and a range that collapses is redrawn without its highlight.
void TeMoveCaret(TeMemRef record, std::uint16_t verb, std::int16_t drawMode);

// Moves the caret, or with kTeMoveExtend the moving end of the selection
// (with kTeMoveFromAnchor: the end that is not the extension anchor), by a
// number of bytes; the other end stays. byLine is kept for callers that
// reach the target through a synthetic click; the target is the same.
void TeMoveSelection(TeMemRef record, std::int32_t delta, std::int16_t modifiers, std::int16_t byLine);

// One character step (direction -1 or +1): a two-byte character or an
// embedded object is one character, hidden text and (while soft breaks are
// ordinary text) soft line breaks are stepped over. With kTeMoveByWord it
// is a word step, with kTeMoveExtend the moving end moves. apply sets the
// caret; otherwise only the insertion style follows. Answers the offset.
std::int32_t TeStepCaret(TeMemRef record, std::int32_t direction, std::int16_t modifiers, bool apply);

// One line up (-1) or down (+1) at the caret's horizontal position; at the
// first (last) line the caret stays on it. With kTeMoveExtend the moving
// end moves.
void TeStepCaretLine(TeMemRef record, std::int32_t direction, std::int16_t modifiers);

// The selection becomes the ranges of a block of TeSelectPairs, each moved
// by base and pinned; nothing without a block. show redraws the selection.
void TeSetSelectionPairs(TeMemRef record, TeMemRef pairs, std::int32_t base, bool show);

// The highlight shape, in view coordinates, of a pair, of a block of
// pairs, or (with neither) of the current selection, copied into out; true
// when it is not empty.
bool TeSelectionRegion(TeMemRef record, const TeSelectPair* pair, TeMemRef pairs, TeMemRef out);
