// Keyboard movement of the caret, or of the moving end of a selection: by
// characters, words, lines, to line and document ends; setting the
// selection from a list of ranges and the highlight shape of ranges.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"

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

// Moves the caret by a verb; with the extend bit the moving end of the
// selection moves instead. With a draw mode the caret is hidden first and
// shown again, and a range that collapses is redrawn without its highlight.
void TeMoveCaret(TeMemRef record, std::uint16_t verb, std::int16_t drawMode);

// Offsets the caret never rests on: inside a multi-byte character or an
// embedded object, in hidden text, before a soft break that is ordinary text.
bool TeCaretSkips(TeMemRef record, std::int32_t offset);

// The caret offset on the line above or below the line of a located point,
// nearest its horizontal position; at the first (last) line of the text the
// point's own line, whose start (end) extending reaches.
std::int32_t TeLineStepOffset(TeMemRef record, const TeSelectPoint& point, bool down, bool extend);

// The selection becomes the ranges of a block of TeSelectPairs, each moved
// by base and pinned; nothing without a block. show redraws the selection.
void TeSetSelectionPairs(TeMemRef record, TeMemRef pairs, std::int32_t base, bool show);

// The highlight shape, in view coordinates, of a pair, of a block of
// pairs, or (with neither) of the current selection, copied into out; true
// when it is not empty.
bool TeSelectionRegion(TeMemRef record, const TeSelectPair* pair, TeMemRef pairs, TeMemRef out);
