// Word, control-span, line and paragraph boundaries around an offset, and
// the line and paragraph numbers of a text read from its line records.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"
#include "TelaText/Engine/Base/TeMemBlock.h"

#include <cstdint>
#include <vector>

struct TeRect;
struct TeSelectPair;
struct TeSelectPoint;
struct TeStyleRecord;

// Class queries of the boundary finder.
constexpr std::uint32_t kTeQueryWord = 0x4;
constexpr std::uint32_t kTeQueryWordAndBlanks = 0x5;
constexpr std::uint32_t kTeQueryControlSpan = 0x40;

// A paragraph character that ends a paragraph: its style neither takes it
// as ordinary text (class 0x100) nor hides it (attribute 10).
bool TeIsRealBreak(TeMemRef record, std::int32_t offset);
// Whether a paragraph character in this style is a real break.
bool TeStyleBreaksParagraphs(const TeStyleRecord& style);
// The record's paragraph character.
std::uint8_t TeParagraphMark(TeMemRef record);
// Whether the record's paragraphs are the default hook's: real breaks end
// them, so a walk over the text finds them without asking the hook.
bool TeHasDefaultBoundaries(TeMemRef record);

// Paragraph boundaries: with a pair, the pair becomes the paragraph around
// its first value and the answer says whether that value was the
// paragraph's start; without one, whether the caret follows a real
// paragraph break or lies at 0. Installed as the boundary hook.
std::int32_t TeDefaultBoundaryHook(TeMemRef record, TeSelectPair* pair);
// The paragraph around an offset through the record's boundary hook.
void TeGetBoundary(TeMemRef record, std::int32_t offset, std::int32_t* start, std::int32_t* end);
// The start of that paragraph alone: its end is not looked for.
std::int32_t TeGetParagraphStart(TeMemRef record, std::int32_t offset);

// The unit of a class query around an offset (already pinned): a word
// (query 4, or 5 with its trailing blanks) or the span between control
// characters (0x40). An empty unit grows by one character backwards (back)
// or forwards.
void TeFindBoundary(TeMemRef record, std::int32_t offset, std::uint32_t query, std::int32_t* start,
                    std::int32_t* end, bool back);
// The word around an offset (-1: the insertion point).
void TeFindWord(TeMemRef record, std::int32_t offset, std::int32_t* start, std::int32_t* end, bool back,
                bool trailingBlanks);
void TeFindControlSpan(TeMemRef record, std::int32_t offset, std::int32_t* start, std::int32_t* end, bool back);

// Brackets a step that measures or draws with the record's drawing hook
// (verb 0 with the device and the record colour, verb 1 when it ends).
class TeMeasuringScope {
public:
    explicit TeMeasuringScope(TeMemRef record);
    ~TeMeasuringScope();
    TeMeasuringScope(const TeMeasuringScope&) = delete;
    TeMeasuringScope& operator=(const TeMeasuringScope&) = delete;

private:
    TeMemRef mRecord;
};

// The laid-out line that holds an offset (-1: the insertion point): its
// start and the start of the next line.
void TeFindLineBounds(TeMemRef record, std::int32_t offset, std::int32_t* start, std::int32_t* end);
// The same for many offsets in a row (an export's every line): the record
// locked and its measuring bracketed once, while the finder lasts. The
// text must not change meanwhile.
class TeLineBoundsFinder {
public:
    explicit TeLineBoundsFinder(TeMemRef record);
    ~TeLineBoundsFinder();
    TeLineBoundsFinder(const TeLineBoundsFinder&) = delete;
    TeLineBoundsFinder& operator=(const TeLineBoundsFinder&) = delete;

    void Find(std::int32_t offset, std::int32_t* start, std::int32_t* end) const;
    // Find's answers for the line holding the offset and the lines after
    // it in its block, appended in order, until one ends at or past `to`:
    // one look-up for a run of lines.
    struct Line {
        std::int32_t start;
        std::int32_t end;
    };
    void FindRun(std::int32_t offset, std::int32_t to, std::vector<Line>& lines) const;

private:
    TeMemRef mRecord;
    // The lock is taken before the measuring starts and let go after it ends.
    TeBlockLock mLock;
    TeMeasuringScope mMeasuring;
};
// The laid-out line that holds an offset (-1: the insertion point), its
// block's lines brought up to date: its page-area rectangle index and the
// rectangle over its segments. False when that block is hidden or holds
// the overflow placeholder.
bool TeFindLinePlace(TeMemRef record, std::int32_t offset, std::int32_t* area, TeRect* extent);
// The offset of the first segment of the line that holds an offset.
std::int32_t TeLineStartAt(TeMemRef record, std::int32_t offset);

// Counting and numbering need record attribute 0x20 (line building keeps
// the per-block counts then); without it they answer 0 or empty ranges.
std::int32_t TeCountLines(TeMemRef record);
std::int32_t TeCountParagraphs(TeMemRef record);
// Line number (from 1) of an offset; an offset at a line's first character
// belongs to that line, or with atEnd to the line before.
std::int32_t TeLineNumberAt(TeMemRef record, std::int32_t offset, bool atEnd);
// Paragraph number (from 1); a paragraph's first character belongs to it.
std::int32_t TeParagraphNumberAt(TeMemRef record, std::int32_t offset);
// The text of the numbered line or paragraph (0: an empty range at the
// start); the end leaves out the last character of a longer one.
void TeLineRange(TeMemRef record, std::int32_t number, std::int32_t* start, std::int32_t* end);
void TeParagraphRange(TeMemRef record, std::int32_t number, std::int32_t* start, std::int32_t* end);

// The ranges of a request, as TeMakeSelectList lists them.
std::vector<TeSelectPair> TeListRanges(TeMemRef record, const TeSelectPair* range, bool expand, bool trim);

// Fills the line index, line start and horizontal positions of a selection
// point from its offset; a point with the line-end side flag at a line start
// stays at the end of the line before.
void TeLocateSelectPoint(TeMemRef record, TeSelectPoint& point);
