// The drawing side of the platform layer: segments of text with their
// backgrounds and lines, tab leaders, invisible-character marks, the
// selection highlight, the caret and its blinking, clipping to the view and
// erasing. Everything draws on the current device's canvas and does nothing
// without one.
#pragma once

#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Base/TeEngine.h"

#include <cstdint>

struct TeRect;
struct TeScale;
struct TeSelectPoint;
struct TeStyleRecord;
struct TeTabStop;
struct TeTextBlock;
struct TeWalker;

// The family the invisible-character marks are drawn in, by Unicode.
constexpr const char* kTeMarksFamily = "DejaVu Sans";
// Ticks between two phases of the caret.
constexpr std::uint32_t kTeBlinkTicks = 34;

// Style slot 6.
void TeMacStyleDraw(TeMemRef record, TeWalker* walker, const std::uint8_t* text, std::int32_t offset,
                    std::int32_t count, const TeDrawPosition* position, std::int32_t extra, std::int16_t drawMode);
// count bytes in the current font from the pen point: at the laid-out
// positions of the text from textOffset on (block: the block holding it,
// none to look it up), or at their own measured positions for -1. origin is
// where the pen point lies unscaled: a scaled position is scaled from it
// whole, as the caret's is.
void TeMacDrawGlyphs(const std::uint8_t* text, TeMemRef record, std::int32_t count, const TePoint& point,
                     std::int32_t textOffset, const TeTextBlock* block = nullptr, std::int32_t origin = 0);
// Underline and overline strokes of a line kind (0x01 double, 0x02 dotted,
// 0x10 overline) from the point over the width.
void TeMacDrawLines(TeMemRef record, const TePoint& point, std::int32_t width, const TeStyleRecord& style,
                    std::uint32_t kind);
// Paragraph slot 3.
void TeMacTabLeader(TeMemRef record, TeWalker* walker, const TeTabStop* tab, const TeDrawPosition* position);
// Hook slot 14.
void TeMacDrawMarks(TeMemRef record, TeWalker* walker, const std::uint8_t* text, std::int32_t offset,
                    std::int32_t count, const TeDrawPosition* position, std::int32_t extra, std::int16_t drawMode);
// A line under each word of a segment, not under the blanks between.
void TeDrawWordLines(TeMemRef record, TeWalker* walker, std::uint32_t kind, const std::uint8_t* text,
                     std::int32_t offset, std::int32_t count, std::int32_t extra, const TeDrawPosition* position);
// Hook slot 7.
void TeMacHighlightHook(TeMemRef record, TeMemRef shape);
// Hook slot 10, and the drawing of the caret it does.
void TeMacCursorHook(TeMemRef record, TeSelectPoint* points, std::int16_t verb);
// Takes the caret off (verb kTeCaretHide or kTeCaretHideIfShown) as the
// stock cursor hook would, without a drawing opened, where that hook draws
// it and the record's canvas kept the pixels under it; false otherwise.
bool TeMacTakeCaretOff(TeMemRef record, std::int16_t verb);
// Puts the caret on (verb kTeCaretShow or kTeCaretShowAfterChange) as the
// stock hooks would in a drawing of their own, without one, where the
// record's canvas writes it within the clip that drawing would set; false
// otherwise (nothing changed).
bool TeMacPutCaretOn(TeMemRef record, std::int16_t verb);
void TeMacDrawCaret(TeSelectPoint& point, TeMemRef record, std::int16_t verb);
// True when the caret's phase changes now (the blink interval passed).
bool TeMacBlinkTick(TeMemRef record);
// Hook slot 11.
void TeMacBlinkHook(TeMemRef record, std::int16_t verb);
// Clips the canvas to the shape (none: the view area): mode 1 to its
// bounds, mode 0 to the visible page area without the exclusion area.
void TeMacClipToView(TeMemRef record, std::int16_t mode, TeMemRef shape);
// Fills a rectangle (mapped by the offset and scale) with the current
// device's background colour, or with the record's.
void TeMacEraseRect(TeMemRef record, const TeRect& rect, const TePoint* offset, const TeScale* scale);
void TeMacEraseWithRecordColor(TeMemRef record, const TeRect& rect, const TePoint* offset, const TeScale* scale);
std::int32_t TeMacEraseDone();
