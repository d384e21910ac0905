// The core of a record's selection: reading, setting, collapsing and moving
// it, listing its ranges as pairs, locating its points on their lines and
// taking the highlight or caret off the screen before an edit.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"
#include "TelaText/Engine/Base/TeGeometry.h"

#include <cstdint>

struct TeIndents;
struct TePoint;
struct TeSelectPair;
struct TeSelectPoint;

// Modifiers of selection calls and of typed keys: shift extends, 0x0200
// (option) steps by words, and the granularities widen a set range.
constexpr std::int16_t kTeModExtend = 0x0001;
constexpr std::int16_t kTeModWord = 0x0002;
constexpr std::int16_t kTeModParagraph = 0x0004;
constexpr std::int16_t kTeModLine = 0x0008;
constexpr std::int16_t kTeModAddRange = 0x0020;
constexpr std::int16_t kTeModStyleRun = 0x0040;
constexpr std::int16_t kTeModBreakRun = 0x0080;
constexpr std::int16_t kTeModWordStep = 0x0200;
constexpr std::int16_t kTeModFromAnchor = 0x4000;

// The lowest and highest offset of all selection entries.
void TeGetSelection(TeMemRef record, std::int32_t* start, std::int32_t* end);
std::int32_t TeGetSelectionCount(TeMemRef record);
// Replaces the selection by start..end (-1: the selection start), or adds
// it as one more range with kTeModAddRange. The first granularity that
// applies widens the ends: words, paragraphs, lines, break-class runs or
// style runs. With redraw the old highlight goes and the new one is shown.
// A range set anew is anchored at start, so that an extension moves end;
// with kTeModExtend, an added range or the same range again the anchor
// stays.
void TeSetSelectRange(TeMemRef record, std::int32_t start, std::int32_t end, std::int16_t modifiers, bool redraw);
// The selection becomes a caret at the pinned offset.
void TeCollapseSelection(TeMemRef record, std::int32_t offset);
// Flags every entry for locating and the text as changed; with hide, a
// shown caret is taken off first.
void TeMarkSelection(TeMemRef record, bool hide);
// Moves the caret by delta bytes or, with kTeModExtend, the moving end of
// the selection (with kTeModFromAnchor: the end that is not the extension
// anchor; else the end lying in the direction of the move); the other end
// stays. byLine reaches the line above or below through a tracking click
// and release at the target.
void TeMoveSelection(TeMemRef record, std::int32_t delta, std::int16_t modifiers, bool byLine);
// The entry that moves when extending from the anchor: of the last range,
// the end that is not at the extension anchor (0 for a caret).
std::int32_t TeMovingEntry(TeMemRef record);

// The ranges to act on as a block of TeSelectPairs (the caller disposes of
// it), or none when there is nothing to list: a given pair as the single
// range, else the selection's ranges; with trim a range made with a
// granularity loses its trailing blanks; with expand every range is widened
// to the paragraphs around it and a caret lists as an empty pair. The pairs
// come sorted and disjoint.
TeMemRef TeMakeSelectList(TeMemRef record, const TeSelectPair* pair, bool expand, bool trim);

// When hidden text comes into force: selection points inside hidden text
// move past it and the insertion style follows the caret.
void TeKeepSelectionOffHiddenText(TeMemRef record);

// True when hidden text is in force and the character at offset is hidden.
bool TeIsHiddenAt(TeMemRef record, std::int32_t offset);
bool TeIsCaretShown(TeMemRef record);
// Takes the highlight of the ranges, or the caret, off the screen; with
// redraw the drawing is bracketed by the drawing hook.
void TeRemoveHighlight(TeMemRef record, bool redraw);
// As TeRemoveHighlight with redraw, when the flag is set and there is
// something shown.
void TeHideHighlight(TeMemRef record, bool flag);

// For its life the record's selection is start..end (a caret when they are
// equal), in selection and highlight blocks of its own and with no caret
// drawn: a second view of the text draws the selection it keeps. The
// record's own selection comes back as it was, blocks, insertion style and
// drawn caret included.
class TeSelectionStandIn {
public:
    TeSelectionStandIn(TeMemRef record, std::int32_t start, std::int32_t end);
    ~TeSelectionStandIn();
    TeSelectionStandIn(const TeSelectionStandIn&) = delete;
    TeSelectionStandIn& operator=(const TeSelectionStandIn&) = delete;

private:
    TeMemRef mRecord;
    TeMemRef mList;
    TeMemRef mShape;
    TeMemRef mPreviousShape;
    std::uint16_t mCount;
    std::uint16_t mHighlightState;
    std::int32_t mAnchor;
    TePoint mCaretPoint;
    TePoint mCaretDrawnTop;
    std::int32_t mCaretDrawnHeight;
};

// With a caret, the insertion style becomes the style at the caret (the
// character before it unless a paragraph starts there).
void TeUpdateInsertionStyle(TeMemRef record);

// The selection as a block of pairs, or none for a caret.
TeMemRef TeGetSelectList(TeMemRef record, bool paragraphMode);

bool TeSetAttributes(TeMemRef record, std::uint32_t attributes);

// The indents the range's paragraphs share and their mask words (-1 where
// all agree); with left and right, the edges of the start's page rectangle.
void TeGetIndents(TeMemRef record, const TeSelectPair* range, TeIndents& indents, TeIndents* mask,
                  std::int32_t* left, std::int32_t* right);
