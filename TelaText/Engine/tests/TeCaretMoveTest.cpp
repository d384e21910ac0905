// Caret movement by verbs, characters and lines over hand-laid lines, and
// the selection helpers over lists of ranges.
#include "TeHandLines.h"

#include "TelaText/Engine/Layout/TeBoundaries.h"
#include "TelaText/Engine/Edit/TeCaretMove.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Base/TeHookSet.h"
#include "TelaText/Engine/Edit/TeInsert.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"

#include <string>
#include <vector>

namespace {

// The selection a case begins with. The offsets are not sorted, because extending moves the second
// and leaves the first: {8, 14} extended back by a word ends as a caret at 8.
struct Start {
    std::int32_t anchor;
    std::int32_t moving; // equal: a caret
};

class TeCaretMoveTest : public TeHandLinesFixture {
protected:
    static void Select(TeMemRef record, const Start& s)
    {
        if (s.anchor == s.moving)
            SetCaret(record, s.anchor);
        else
            SetRange(record, s.anchor, s.moving);
    }

    // "caret 8", "caret 8 end" (drawn at the end of the line above) or
    // "anchor..moving".
    static std::string Selection(TeMemRef record)
    {
        // A range takes two points, the anchor at 2 * i and the moving end at 2 * i + 1. They are
        // written in the list's own order and direction, so "10..0" tells that the moving end lies
        // before the anchor.
        const TeDocRecord& r = TeRecordOf(record);
        const TeSelectPoint* points = TeBlockPtr<TeSelectPoint>(r.selection_list);
        std::string out;
        for (std::int32_t i = 0; i < r.selection_count; ++i) {
            out += (i ? " " : "") + std::to_string(points[2 * i].offset) + ".."
                   + std::to_string(points[2 * i + 1].offset);
        }
        // A caret is a count of 0, yet the list still holds its point at index 0. The flag has to
        // be read too: offset 8 can end one line or start the next, and the offset alone does not
        // tell which.
        if (r.selection_count == 0) {
            out = "caret " + std::to_string(points[0].offset);
            if ((points[0].flags & kTeSelectLineEndSide) != 0)
                out += " end";
        }
        return out;
    }


    // "one two three\rfour five": a wrapped line (0..8), a line ended by
    // the paragraph character (8..14) and the last line (14..23).
    TeMemRef ThreeLines()
    {
        const TeMemRef record = Record("one two three\rfour five");
        Lay(record, {0, 8, 14});
        return record;
    }
};

} // namespace

// With the high bit, 0x8000, set in the verb the anchor stays and the moving end goes where the
// verb leads. When the two meet, the result is a caret and not an empty range.
TEST_F(TeCaretMoveTest, VerbsMoveTheCaretOrTheMovingEnd)
{
    const TeMemRef record = ThreeLines();
    struct Case {
        const char* name;
        Start start;
        std::uint16_t verb;
        const char* selection;
    };
    // Line ends depend on what ends the line. From 9 the caret goes to 13, in front of the
    // paragraph character; from 2 it goes to 8, which also starts the next line, and so carries
    // the side flag. An extension already at its line's edge goes on to the neighbouring line:
    // 13..23, 8..0. Extending by a word stops at 13, while a caret at 13 moves over the paragraph
    // character to 14.
    const Case cases[] = {
        {"document start", {10, 10}, 0, "caret 0"},
        {"document end", {10, 10}, 1, "caret 23"},
        {"extend to the document start", {10, 10}, 0x8000, "10..0"},
        {"extend to the document end", {10, 10}, 0x8001, "10..23"},
        {"extend to the document end from there collapses", {23, 23}, 0x8001, "caret 23"},
        {"line start", {10, 10}, 2, "caret 8"},
        {"a range goes to its first point's line start", {2, 10}, 2, "caret 0"},
        {"extend to the line start", {10, 10}, 0x8002, "10..8"},
        {"extend to the line start from there: previous line", {8, 8}, 0x8002, "8..0"},
        {"line end before the paragraph character", {9, 9}, 3, "caret 13"},
        {"line end of a wrapped line, on its side", {2, 2}, 3, "caret 8 end"},
        {"line end of the last line", {16, 16}, 3, "caret 23"},
        {"extend to the line end", {9, 9}, 0x8003, "9..13"},
        {"extend to the line end from there: next line", {13, 13}, 0x8003, "13..23"},
        {"next word", {0, 0}, 4, "caret 4"},
        {"next word from inside a word", {5, 5}, 4, "caret 8"},
        {"next word over a paragraph character", {13, 13}, 4, "caret 14"},
        {"next word from the last word: the end", {19, 19}, 4, "caret 23"},
        {"word start from inside a word", {6, 6}, 5, "caret 4"},
        {"word start from a word start: the previous word", {4, 4}, 5, "caret 0"},
        {"word start after a paragraph character", {14, 14}, 5, "caret 8"},
        {"word start at the document start", {0, 0}, 5, "caret 0"},
        {"extend to the next word", {0, 0}, 0x8004, "0..4"},
        {"extend back to the anchor: a caret", {8, 14}, 0x8005, "caret 8"},
        {"extend a range to its paragraph's last word end", {4, 8}, 0x8004, "4..13"},
        {"an unknown verb changes nothing", {10, 10}, 6, "caret 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(record, c.start);
        TeMoveCaret(record, c.verb, kTeDrawNone);
        EXPECT_EQ(Selection(record), c.selection);
    }
}

TEST_F(TeCaretMoveTest, AWrappedLineEndStaysOnItsLine)
{
    const TeMemRef record = ThreeLines();
    SetCaret(record, 2);
    TeMoveCaret(record, kTeCaretLineEnd, kTeDrawNone);
    ASSERT_EQ(Selection(record), "caret 8 end");
    // Offset 8 also starts the next line; the caret is still on the first.
    TeMoveCaret(record, kTeCaretLineStart, kTeDrawNone);
    EXPECT_EQ(Selection(record), "caret 0");
    // A step off the line end and back leaves the side behind.
    TeMoveCaret(record, kTeCaretLineEnd, kTeDrawNone);
    TeStepCaret(record, -1, 0, true);
    TeStepCaret(record, 1, 0, true);
    EXPECT_EQ(Selection(record), "caret 8");
    // Down from the end of the wrapped line keeps its column.
    TeMoveCaret(record, kTeCaretDocumentStart, kTeDrawNone);
    TeMoveCaret(record, kTeCaretLineEnd, kTeDrawNone);
    // The caret leaves from column 8 of the first line. The line below has five characters before
    // its paragraph character, so it stops at 8 + 5 = 13. Without the side flag it would leave
    // from column 0 of the second line and land at 14.
    TeStepCaretLine(record, 1, 0);
    EXPECT_EQ(Selection(record), "caret 13");
}

TEST_F(TeCaretMoveTest, ARangeCollapsesWhenDrawn)
{
    const TeMemRef record = ThreeLines();
    SetRange(record, 2, 10);
    TeMoveCaret(record, kTeCaretDocumentEnd, kTeDrawPreferred);
    EXPECT_EQ(Selection(record), "caret 23");
    // The anchor kept for extending has to follow the caret; left at 2, it would still belong to
    // the range that is gone.
    EXPECT_EQ(TeRecordOf(record).extension_anchor, 23);
}

// Steps must not leave the caret in the middle of a character, of hidden text or of an object. The
// two-byte literal is split before "cd" because a hex escape takes in every hex digit after it,
// and c and d are hex digits.
TEST_F(TeCaretMoveTest, ACharacterStepTakesWholeCharacters)
{
    //                               01 23 45
    const TeMemRef wide = Record("ab\x81\x40" "cd");
    Wide(wide, 2, 4);
    const TeMemRef hidden = Record("abXYZcd");
    // A step from 1 passes the b and the hidden bytes 2..5 and lands on 5; the step back returns
    // to 1, so the caret does not rest at 2.
    Hide(hidden, 2, 5);
    TeRecordOf(hidden).attributes |= kTeAttrHiddenText;
    const TeMemRef plain = Record("abcdef");
    // An embedded object: two bytes of one character.
    const TeMemRef object = Record("x[]y");
    // The first record holds the values, the second the mask of what to change. Setting every mask
    // bit replaces both fields whole.
    Style(object, 1, 3, [](TeStyleRecord& s, TeStyleRecord& m) {
        s.char_size = 1;
        s.class_bits = 0x2004;
        m.char_size = -1;
        m.class_bits = 0xFFFFFFFFu;
    });
    struct Case {
        const char* name;
        TeMemRef record;
        Start start;
        std::int32_t direction;
        std::int16_t modifiers;
        const char* selection;
    };
    // A range that is not extended collapses and uses up the step: 1..3 stepped forward gives 3,
    // not 4. The word step goes from 0 to 6 because "abcdef" is one word and the text ends there.
    const Case cases[] = {
        {"onto a two-byte character", wide, {1, 1}, 1, 0, "caret 2"},
        {"over a two-byte character", wide, {2, 2}, 1, 0, "caret 4"},
        {"back over a two-byte character", wide, {4, 4}, -1, 0, "caret 2"},
        {"at the start", wide, {0, 0}, -1, 0, "caret 0"},
        {"at the end", wide, {6, 6}, 1, 0, "caret 6"},
        {"over hidden text", hidden, {1, 1}, 1, 0, "caret 5"},
        {"back over hidden text", hidden, {5, 5}, -1, 0, "caret 1"},
        {"extending takes the whole character", wide, {2, 2}, 1, kTeModExtend, "2..4"},
        {"extending back", wide, {5, 5}, -1, kTeModExtend, "5..4"},
        {"over an embedded object", object, {1, 1}, 1, 0, "caret 3"},
        {"back over an embedded object", object, {3, 3}, -1, 0, "caret 1"},
        {"a range collapses to its edge", plain, {1, 3}, 1, 0, "caret 3"},
        {"a word step", plain, {0, 0}, 1, kTeModWordStep, "caret 6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.record, c.start);
        TeStepCaret(c.record, c.direction, c.modifiers, true);
        EXPECT_EQ(Selection(c.record), c.selection);
    }
    // Without applying only the offset is answered.
    SetCaret(wide, 2);
    EXPECT_EQ(TeStepCaret(wide, 1, 0, false), 4);
    EXPECT_EQ(Selection(wide), "caret 2");
}

TEST_F(TeCaretMoveTest, UpAndDownByLinesKeepTheColumn)
{
    const TeMemRef record = ThreeLines();
    struct Case {
        const char* name;
        Start start;
        std::int32_t direction;
        std::int16_t modifiers;
        const char* selection;
    };
    // The column is kept where the target line is long enough: 2 goes to 8 + 2 = 10, and 10 to 14
    // + 2 = 16. Column 8 of the last line, offset 22, finds five characters above and stops at 13.
    // With no line to go to a caret stays, but an extension runs to the line's edge.
    const Case cases[] = {
        {"down into a shorter line", {2, 2}, 1, 0, "caret 10"},
        {"down to the last line", {10, 10}, 1, 0, "caret 16"},
        {"down on the last line stays", {16, 16}, 1, 0, "caret 16"},
        {"up stops before the paragraph character", {22, 22}, -1, 0, "caret 13"},
        {"up on the first line stays", {5, 5}, -1, 0, "caret 5"},
        {"extend down", {2, 2}, 1, kTeModExtend, "2..10"},
        {"extend down on the last line: its end", {16, 16}, 1, kTeModExtend, "16..23"},
        {"extend up on the first line: its start", {5, 5}, -1, kTeModExtend, "5..0"},
        {"a range goes down from its end", {2, 10}, 1, 0, "caret 16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(record, c.start);
        TeStepCaretLine(record, c.direction, c.modifiers);
        EXPECT_EQ(Selection(record), c.selection);
    }
}

TEST_F(TeCaretMoveTest, UpAndDownAcrossTextBlocks)
{
    // The first block ends inside "three four", which goes on in the next.
    const TeMemRef record = Record("one two\rthree four\rfive", {11, 12});
    // The second line is cut after "thr" by the block's edge at 11: 8..11 is the open part, 11..19
    // its continuation.
    Lay(record, {0, 8, 11, 19});
    struct Case {
        const char* name;
        std::int32_t caret;
        std::int32_t direction;
        const char* selection;
    };
    // Every caret here stands in column 1. Down from 9 passes over 11..19 to 19 + 1 = 20, and up
    // from 12 passes over 8..11 to 1. Coming from another line, the caret stops at the part it
    // meets first.
    const Case cases[] = {
        {"down from an open line skips its continuation", 9, 1, "caret 20"},
        {"up within the next block", 20, -1, "caret 12"},
        {"up from a continuation skips the open line", 12, -1, "caret 1"},
        {"down into the next block", 1, 1, "caret 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetCaret(record, c.caret);
        TeStepCaretLine(record, c.direction, 0);
        EXPECT_EQ(Selection(record), c.selection);
    }
}

TEST_F(TeCaretMoveTest, SelectionFromPairs)
{
    const TeMemRef record = Record("hello world again");
    const TeSelectPair given[] = {{6, 11}, {0, 5}};
    const TeMemRef pairs = TeNewBlockFromBytes(mMemory, given, sizeof(TeSelectPair), 2);
    TeSetSelectionPairs(record, pairs, 0, false);
    EXPECT_EQ(Selection(record), "6..11 0..5");
    // Two ranges need four points and the list is two longer, so its block count must not be taken
    // for twice selection_count.
    EXPECT_EQ(TeBlockCount(TeRecordOf(record).selection_list), 6);
    const TeSelectPoint* points = TeBlockPtr<TeSelectPoint>(TeRecordOf(record).selection_list);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(points[i].flags, kTeSelectLocate);
    // The listing is in text order, though the selection itself keeps 6..11 first.
    const std::vector<TeSelectPair> listed = TeListRanges(record, nullptr, false, false);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].start, 0);
    EXPECT_EQ(listed[1].end, 11);

    // Moved by the base and pinned to the text.
    TeSetSelectionPairs(record, pairs, 9, false);
    // 6 + 9 = 15 and 0 + 9 = 9, while 11 + 9 = 20 is past the text and is cut to its size, 17.
    EXPECT_EQ(Selection(record), "15..17 9..14");
    TeDisposeBlock(pairs);

    // No block changes nothing; an empty one leaves a caret.
    TeSetSelectionPairs(record, kTeNoBlock, 0, true);
    EXPECT_EQ(Selection(record), "15..17 9..14");
    const TeMemRef none = TeNewBlock(mMemory, sizeof(TeSelectPair), 0, 4, true);
    TeSetSelectionPairs(record, none, 0, true);
    EXPECT_EQ(TeRecordOf(record).selection_count, 0);
    TeDisposeBlock(none);
}

namespace {

// The hook below is a plain function, so what it saw is left here, one entry a call. A test clears
// the list first, or it would find an earlier test's entries.
std::vector<std::string> sShapeCalls;

// A highlight shape of one rectangle per range, 6 units a character.
void RecordingShapeHook(TeMemRef record, TeSelectPoint* entries, std::int16_t ranges, TeMemRef shape)
{
    (void)record;
    std::string call;
    for (std::int16_t i = 0; i < ranges; ++i) {
        const TeSelectPoint& a = entries[2 * i];
        const TeSelectPoint& b = entries[2 * i + 1];
        call += (i ? " " : "") + std::to_string(a.offset) + ".." + std::to_string(b.offset);
        EXPECT_EQ(a.flags & kTeSelectLocate, kTeSelectLocate);
        TeAddRectToShape(shape, TeRect{0, a.offset * 6, 12, b.offset * 6});
    }
    sShapeCalls.push_back(call);
}

std::vector<TeRect> sDrawnShapes;

void RecordingDrawHook(TeMemRef record, TeMemRef shape)
{
    (void)record;
    // Bounds do not show the gap between ranges: 1..3 and 6..11 together give a left of 6 and a
    // right of 66.
    sDrawnShapes.push_back(TeGetShapeBounds(shape));
}

} // namespace

TEST_F(TeCaretMoveTest, ShownPairsAreHighlighted)
{
    const TeMemRef record = Record("hello world again");
    TeHookSet& hooks = TeRecordOf(record).hooks;
    hooks.procs[kTeHookHighlightShape] = TeProcTable::Register<TeHighlightShapeHook>(RecordingShapeHook);
    hooks.procs[kTeHookHighlightDraw] = TeProcTable::Register<TeHighlightDrawHook>(RecordingDrawHook);
    sShapeCalls.clear();
    sDrawnShapes.clear();
    const TeSelectPair given[] = {{1, 3}, {6, 11}};
    const TeMemRef pairs = TeNewBlockFromBytes(mMemory, given, sizeof(TeSelectPair), 2);
    TeSetSelectionPairs(record, pairs, 0, true);
    TeDisposeBlock(pairs);
    EXPECT_EQ(sShapeCalls, (std::vector<std::string>{"1..3 6..11"}));
    EXPECT_EQ(sDrawnShapes, (std::vector<TeRect>{TeRect{0, 6, 12, 66}}));
    // Located on the way: none is left to locate.
    const TeSelectPoint* points = TeBlockPtr<TeSelectPoint>(TeRecordOf(record).selection_list);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(points[i].flags & kTeSelectLocate, 0);
}

// The ranges come from a pair, a block of pairs or, with neither, the record's own selection. The
// hook gets a backward range turned round: the pair {5, 2} as 2..5, the selection 4..1 as 1..4.
TEST_F(TeCaretMoveTest, TheHighlightShapeOfRanges)
{
    const TeMemRef record = Record("hello world again");
    TeRecordOf(record).hooks.procs[kTeHookHighlightShape] =
        TeProcTable::Register<TeHighlightShapeHook>(RecordingShapeHook);
    // Text highlighted as a whole: any part of it selects all of it.
    Style(record, 12, 17, [](TeStyleRecord& s, TeStyleRecord& m) {
        s.class_bits = kTeClassHighlightWhole;
        m.class_bits = kTeClassHighlightWhole;
    });
    // The answer is moved against the scroll: for 2..5 the hook adds {0, 12, 12, 30}, which comes
    // back as {-2, 11, 10, 29}.
    TeRecordOf(record).scroll_position = TePoint{2, 1};
    const TeMemRef shape = TeNewShape(mMemory, nullptr);
    sShapeCalls.clear();

    const TeSelectPair pair{5, 2};
    EXPECT_TRUE(TeSelectionRegion(record, &pair, kTeNoBlock, shape));
    EXPECT_EQ(TeGetShapeBounds(shape), (TeRect{-2, 11, 10, 29}));

    // The second pair touches the text highlighted as a whole, so the hook gets 12..17 as a third
    // range after the two given.
    const TeSelectPair given[] = {{0, 1}, {13, 14}};
    const TeMemRef pairs = TeNewBlockFromBytes(mMemory, given, sizeof(TeSelectPair), 2);
    EXPECT_TRUE(TeSelectionRegion(record, nullptr, pairs, shape));
    TeDisposeBlock(pairs);

    SetRange(record, 4, 1);
    EXPECT_TRUE(TeSelectionRegion(record, nullptr, kTeNoBlock, shape));
    EXPECT_EQ(TeGetShapeBounds(shape), (TeRect{-2, 5, 10, 23}));
    EXPECT_EQ(sShapeCalls, (std::vector<std::string>{"2..5", "0..1 13..14 12..17", "1..4"}));

    // An empty block is not the same as no block: the selection 1..4 is still set but is not used,
    // and the shape loses its last contents.
    const TeMemRef none = TeNewBlock(mMemory, sizeof(TeSelectPair), 0, 4, true);
    EXPECT_FALSE(TeSelectionRegion(record, nullptr, none, shape));
    EXPECT_TRUE(TeIsEmptyShape(shape));
    TeDisposeBlock(none);
    SetCaret(record, 3);
    EXPECT_FALSE(TeSelectionRegion(record, nullptr, kTeNoBlock, shape));
    EXPECT_EQ(sShapeCalls.size(), 3u);
    TeDisposeShape(shape);
}
