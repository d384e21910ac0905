// Drawing a record's text: the layout-and-draw routine every change ends in,
// drawing into other devices and areas, the page decorations, erasing what
// the text no longer covers, the page walks they use, and the caret steps
// that go through the cursor hook.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"
#include "TelaText/Engine/Records/TeTextBlock.h"
#include "TelaText/Engine/Base/TeGeometry.h"

#include <cstdint>
#include <utility>
#include <vector>

struct TeDevice;
struct TeLineRecord;
struct TeSelectPair;
struct TeSelectPoint;
struct TeTabStop;
struct TeTextBlock;
struct TeWalker;

// Where a segment is drawn, in canvas coordinates: the pen on the baseline
// at the segment's left edge, and its right edge on the same baseline.
struct TeDrawPosition {
    TePoint pen;
    TePoint end;
    std::int32_t text_offset; // of the first byte; -1 for text that is not the record's
    const TeLineRecord* line;
    const TeTextBlock* block;
};

// Procedures that drawing calls. Style slot 6 and hook slot 14 take the
// segment's bytes and their text offset.
using TeStyleDrawProc = void(TeMemRef record, TeWalker* walker, const std::uint8_t* text, std::int32_t offset,
                             std::int32_t count, const TeDrawPosition* position, std::int32_t extra,
                             std::int16_t drawMode);
using TeSpecialMarksHook = TeStyleDrawProc;
// Paragraph slot 3: the leader of a tab, whose span is position's pen to end.
using TeTabLeaderProc = void(TeMemRef record, TeWalker* walker, const TeTabStop* tab, const TeDrawPosition* position);
// Paragraph slot 1, after each drawn line: pass 0 and 1 in draw modes 5 to
// 7, else 2.
using TeLineDecorationProc = void(TeMemRef record, TeWalker* walker, std::int32_t line, std::int32_t paragraph,
                                  const TeTextBlock* block, const TeLineRecord* first, const TeLineRecord* last,
                                  const TeLineRecord* previousFirst, const TeTextBlock* previousBlock,
                                  const TePoint* origin, const TeRect* clip, std::int16_t pass);
// Hook slot 18: the page decorations of one page (marker -1 on the last).
using TeDrawNotifyHook = void(TeMemRef record, const TeRect* areas, std::int32_t count, std::int32_t page,
                              const TePoint* offset, std::int16_t drawMode, std::int32_t marker);
// Hook slot 19: verb 0 before and 1 after drawing in modes 8 to 10.
using TeDrawBracketHook = void(TeMemRef record, TeDevice* device, std::int16_t verb, const TeRect* clip,
                               const TePoint* offset, std::int32_t first);
using TeCursorHook = void(TeMemRef record, TeSelectPoint* points, std::int16_t verb);
using TeBlinkHook = void(TeMemRef record, std::int16_t verb);
using TeHighlightDrawHook = void(TeMemRef record, TeMemRef shape);

// Cursor hook verbs.
enum TeCaretVerb : std::int16_t {
    kTeCaretToggle = 1,
    kTeCaretNotDue = 2,
    kTeCaretShow = 3,
    kTeCaretHide = 4,
    kTeCaretHideIfShown = 5,
    kTeCaretRedrawAfterView = 6,
    kTeCaretRedrawIfShown = 7,
    kTeCaretShowAfterChange = 8,
    kTeCaretLocate = 9,
};

// Lays out and draws first..last (-1: the end; first -1: the selection
// start) into the device (none: the record's), within the clip shape in
// view coordinates (none: the view area), moved by offset. Answers where
// drawing stopped: the end of the last line handled, the start of the
// first block below the clip, or the text size. Mode 0 only rebuilds the
// lines of the range; 0xFFE0 only repaints the pages in the clip.
std::int32_t TeLayoutRange(TeMemRef record, TeDevice* device, std::int32_t first, std::int32_t last,
                           TeMemRef clip, const TePoint* offset, std::int16_t drawMode, std::int16_t showAfter);
// Draws a range (none: all) into another device, view or page area (each
// optional) and the page decorations after it; the record's own come back
// afterwards and its device notes what was replaced.
void TeDrawInto(TeMemRef record, const TeSelectPair* range, TeDevice* device, TeMemRef view, TeMemRef page,
                const TePoint* offset, std::int16_t drawMode);
void TeDrawRangeInto(TeMemRef record, const TeSelectPair* range, TeDevice* device, TeMemRef view, TeMemRef page,
                     std::int16_t drawMode);
// Draws the whole text laid out in rect's width, unbounded below and
// clipped to rect (canvas units of the device drawn into). A host record
// lends for the call its device (canvas and clip), its scale and its
// printing flag, as an object embedded in the host is drawn; without one
// the record draws through its own device. Everything comes back after.
void TeDrawInRect(TeMemRef record, const TeRect& rect, TeMemRef host, std::int16_t drawMode);
// The same for the lines numbered firstLine..lastLine (from 1, either way
// round, pinned to the lines there are), counted as laid out in the page
// area drawn into. Needs line counting: without it nothing is drawn.
void TeDrawLines(TeMemRef record, std::int32_t firstLine, std::int32_t lastLine, TeDevice* device, TeMemRef view,
                 TeMemRef page, const TePoint* offset, std::int16_t drawMode);
// The page decorations of the pages that meet the clip (none: the view).
void TeDrawPages(TeMemRef record, TeDevice* device, const TePoint* offset, TeMemRef clip, std::int16_t drawMode);
// TeDrawPages within one rectangle of the canvas.
void TeDrawPagesWithin(TeMemRef record, const TeRect& rect, std::int16_t drawMode);
// For its life, a drawing of the record leaves the rows between one page's
// text and the next's as they are where they lie within one of these canvas
// row intervals [top, bottom): nothing there changed (the caller knows the
// pages' decorations are the same), and no line can reach them.
class TeQuietRowsScope {
public:
    TeQuietRowsScope(TeMemRef record, std::vector<std::pair<std::int32_t, std::int32_t>> rows);
    ~TeQuietRowsScope();
    TeQuietRowsScope(const TeQuietRowsScope&) = delete;
    TeQuietRowsScope& operator=(const TeQuietRowsScope&) = delete;

private:
    TeMemRef mSavedRecord;
    std::vector<std::pair<std::int32_t, std::int32_t>> mSavedRows;
};
// For its life, the page decorations of the record drawn on screen through
// a clip within rect are not drawn: the caller knows they ink nothing there.
// Only while the stored page count follows the text's and no page drawing
// is due after the text, so that such a drawing would change nothing else.
class TeBlankPagesScope {
public:
    TeBlankPagesScope(TeMemRef record, const TeRect& rect);
    ~TeBlankPagesScope();
    TeBlankPagesScope(const TeBlankPagesScope&) = delete;
    TeBlankPagesScope& operator=(const TeBlankPagesScope&) = delete;

private:
    TeMemRef mSavedRecord;
    TeRect mSavedRect;
};
// The text and the pages within one rectangle of the canvas, as a fresh
// drawing has them there; the range last drawn stays as it was.
void TeDrawTextWithin(TeMemRef record, const TeRect& rect, std::int16_t drawMode);
// A page TeDrawPages hands its decoration hook for a clip: the page, the
// offset of its rectangle on the canvas and the marker (-1: the last page
// drawn, else 0).
struct TeClipPage {
    std::int32_t page;
    TePoint offset;
    std::int32_t marker;
};
// The pages a drawing of a paged text through a clip of these bounds (canvas
// units, onto which the text's scale draws it) decorates, in the order
// TeDrawPages takes them; none for a text that is not paged. Page counts
// follow the text's extent.
void TePagesInClip(TeMemRef record, const TeRect& canvasBounds, std::vector<TeClipPage>& pages);
// Whether every drawing of the text on screen brings the page decorations
// of what it draws: a paged text with a page-decoration hook.
bool TePagesFollowEveryDrawing(TeMemRef record);
// Begin and end of drawing through the drawing hook; the beginning clips to
// the clip shape (none: the view area).
// flags: kTeBeginClipToViewOnly clips to the clip (or view) alone, not to
// the pages' text areas.
constexpr std::int32_t kTeBeginClipToViewOnly = 1;
void TeBeginDrawing(TeMemRef record, TeDevice* device, TeMemRef clip, std::int32_t flags);
void TeEndDrawing(TeMemRef record);
// 1 for an area that is not paged, else 1 + the page of the text's extent.
std::int32_t TeExtentPageCount(TeMemRef record);
void TeShowCaretAfterEdit(TeMemRef record);
// Marks the lines at the offset for rebuilding; with rebuild, rebuilds and
// draws them (mode 5).
void TeRelayoutAt(TeMemRef record, std::int32_t offset, bool rebuild);

// A place on the run of page-area rectangles: the rectangle's index over
// repeated pages and a vertical coordinate.
struct TePagePosition {
    std::int32_t page;
    std::int32_t v;
};
// Hands the page rectangles from start to end (each optional) to the page
// hook: verbs 0 and 2 for each that is not empty, verb 1 after the last.
void TeWalkPages(TeMemRef record, const TeScale* scale, const void* context, const TePagePosition* start,
                 const TePagePosition* end);
// One page rectangle to the page hook with a verb.
void TeDrawPage(TeMemRef record, std::int32_t page, const TePoint* offset, std::int16_t verb, const TeScale* scale,
                const void* context);

// The caret through the cursor hook, unless the record is inactive or has
// ranges.
void TeDrawCursor(TeMemRef record, std::int16_t verb);

void TeSetScale(TeMemRef record, const TeScale& scale, std::int16_t drawMode);
void TeUpdateShape(TeMemRef record, TeMemRef shape);

// After an insertion changed the text: when the page count of the
// scrollable extent changed, the page shape is redrawn and lost pages are
// erased; the count is stored.
void TeUpdatePageCount(TeMemRef record, std::int16_t drawMode);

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

// Draws the whole text into the destination (the view area for the call),
// laid out for the page rectangle when one is given, through the source
// record's device and scale when one is given. Everything the call changes
// in the record is put back afterwards, its lines included.
void TeDrawWhole(TeMemRef record, TeMemRef source, const TeRect& destination, const TeRect* page,
                 std::int16_t drawMode);
