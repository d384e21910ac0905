// Where a record's paragraphs and lines may run: paragraph widths and
// indents, the page rectangle of a line and the top of a line; drawing the
// text into arbitrary rectangles and counting the rectangles it needs.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"

#include <cstdint>

struct TeDevice;
struct TeRect;
struct TeSelectPair;

// Left, right and first-line indents, in that order.
struct TeIndents {
    std::int32_t left;
    std::int32_t right;
    std::int32_t first;
};

// The widest line of the paragraph at the offset: the page width less the
// indents, widened by a negative first-line indent.
std::int32_t TeParWidthAt(TeMemRef record, std::int32_t offset);
// The indents the range's paragraphs share and their mask words (-1 where
// all agree); with left and right, the edges of the start's page rectangle.
void TeGetIndents(TeMemRef record, const TeSelectPair* range, TeIndents& indents, TeIndents* mask,
                  std::int32_t* left, std::int32_t* right);
// Applies the indents whose mask words are set.
void TeSetIndents(TeMemRef record, const TeSelectPair* range, const TeIndents& indents, const TeIndents& mask,
                  std::int16_t drawMode);
// The page rectangle of the line at the offset, moved to its page: mode -1
// the first rectangle of the pattern; a mode of 0 or more also moves it
// right by the mode.
void TeAreaRectAt(TeMemRef record, std::int32_t offset, std::int32_t mode, TeRect& out);
// Where the line holding the offset begins: its page rectangle's top or the
// bottom of the line before it in the same area.
std::int32_t TeLineTopAt(TeMemRef record, std::int32_t offset);
// Draws the text from the offset into the rectangle, the line holding the
// offset at its top (draw mode 0 draws nothing). Answers the first offset
// that did not fit, or 0 when the text ended. A line taller than the
// rectangle still goes into it, so that every rectangle takes text.
std::int32_t TeDrawTextInRect(TeMemRef record, TeDevice* device, std::int32_t offset, const TeRect& destination,
                              std::int16_t drawMode);
// As TeDrawTextInRect, with the selection shown again at the end.
std::int32_t TeLayoutTextInRect(TeMemRef record, TeDevice* device, std::int32_t offset, const TeRect& destination,
                                std::int16_t drawMode);
// How many such rectangles the whole text needs (1 for an empty text), and
// where rectangle n (from 1) begins.
std::int32_t TeCountRects(TeMemRef record, const TeRect& destination);
std::int32_t TeRectStart(TeMemRef record, std::int32_t n, const TeRect& destination);
// The number of pages the text takes; with out, the page area's bounds on
// the last of them.
std::int32_t TePageCount(TeMemRef record, TeRect* out);
// After the page or another area changed: everything is laid out again.
void TeMarkAreasChanged(TeMemRef record, bool pageChanged, bool otherChanged);
// Draws the whole text into the destination (the view area for the call),
// laid out for the page rectangle when one is given, through the source
// record's device and scale when one is given. Everything the call changes
// in the record is put back afterwards, its lines included.
void TeDrawWhole(TeMemRef record, TeMemRef source, const TeRect& destination, const TeRect* page,
                 std::int16_t drawMode);
// A value in points in the record's device units, and back.
std::int16_t TeToDeviceUnits(TeMemRef record, std::int16_t value);
std::int16_t TeToPointUnits(TeMemRef record, std::int16_t value);
// A new identity for an embedded object, counted by the outermost record.
std::int32_t TeNextEmbedId(TeMemRef record);
// The full-layout word of the record's device: a change invalidates the
// whole text and answers true.
bool TeSetFullLayoutWord(TeMemRef record, std::int32_t value);
std::int32_t TeGetFullLayoutWord(TeMemRef record);
