// Insertion and deletion: empty and bad arguments, block insertion in
// pieces, smart quotes, typing over a range, the editing keys over one- and
// two-byte characters, styles and paragraph formats across edits, key
// buffering, and the offsets that follow an edit.
#include "TeTestPlatform.h"

#include "TelaText/Engine/Base/TeFailFrame.h"
#include "TelaText/Engine/Base/TeFailure.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Edit/TeInsert.h"
#include "TelaText/Engine/Records/TeLinkRecord.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Layout/TePositions.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include <cstring>
#include <sstream>
#include <string>
#include <functional>
#include <utility>
#include <vector>

namespace {

// The hooks are plain functions that get no pointer to the fixture, so what they see goes into
// these globals. Each pair is an offset and a signed length change, in the order reported: eight
// bytes deleted at 1 give {1, -8}.
std::vector<std::pair<std::int32_t, std::int32_t>> gChanges;
// With 1 here typed keys are held in the record's key buffer and the text stays as it is; with 0
// they go in at once, together with whatever was waiting.
std::int32_t gFilterAnswer = 0;
int gRebuilds = 0;

void RecordChange(TeMemRef record, std::int32_t offset, std::int32_t delta)
{
    (void)record;
    gChanges.emplace_back(offset, delta);
}

// The answer does not depend on the keys, so a test decides whether they wait by setting
// gFilterAnswer before it types.
std::int32_t AnswerFilter(TeMemRef record, const std::uint8_t* text, std::int32_t length)
{
    (void)record;
    (void)text;
    (void)length;
    return gFilterAnswer;
}

// Drawing rebuilds the lines it reaches; only the edit's own rebuilds count.
int gDrawingDepth = 0;
// The drawing hook that the record had before Make put TrackDrawing in its place.
TeProcId gDefaultDrawing = kTeNoOp;

void TrackDrawing(TeMemRef record, std::int16_t verb, TeDevice* device, const TeColor* color)
{
    // Verb 0 opens a drawing and another verb closes it; a depth rather than a flag keeps nested
    // drawings counted. It changes before the default hook runs, so rebuilds inside the opening
    // call are already left out of the count.
    gDrawingDepth += verb == 0 ? 1 : -1;
    // Passing the call on keeps the record's normal drawing; the hook only watches.
    TeCallProc<TeDrawingHook>(gDefaultDrawing, record, verb, device, color);
}

void CountRebuilds(TeMemRef record, TeLineState* state, std::int16_t verb)
{
    (void)record;
    (void)state;
    // Verb 0 marks the start of a rebuild, so the later calls for the same rebuild do not count
    // again.
    if (verb == 0 && gDrawingDepth == 0)
        ++gRebuilds;
}

// Holds one record at a time in mRecord, which the helpers act on. A test calls Make before the
// helpers; one that wants the engine's own hooks assigns mRecord itself instead.
class TeInsertion : public TeEngineFixture {
protected:
    void SetUp() override
    {
        TeEngineFixture::SetUp();
        gChanges.clear();
        // Make leaves this one alone, so within a test an answer lasts across fresh records until
        // the test changes it.
        gFilterAnswer = 0;
        gRebuilds = 0;
    }

    void TearDown() override
    {
        // A test that made no record still has kTeNoBlock here, and there is nothing to dispose
        // of.
        if (mRecord != kTeNoBlock)
            TeDisposeRecord(mRecord);
        TeEngineFixture::TearDown();
    }

    // A fresh record for each case of a table: the one before goes.
    void Make(const std::string& text)
    {
        if (mRecord != kTeNoBlock)
            TeDisposeRecord(mRecord);
        mRecord = NewTextRecord(text);
        TeHookSet hooks;
        // The hook set is read first and only four entries are replaced, so the others keep what
        // the new record came with.
        TeGetHooks(mRecord, hooks);
        hooks.procs[kTeHookTextChanged] = TeProcTable::Register<TeTextChangedHook>(RecordChange);
        hooks.procs[kTeHookKeyFilter] = TeProcTable::Register<TeKeyFilterHook>(AnswerFilter);
        hooks.procs[kTeHookLineNotify] = TeProcTable::Register<TeLineNotifyHook>(CountRebuilds);
        // This must be saved before TrackDrawing is installed below; read afterwards, it would
        // name TrackDrawing itself, which would then call itself without end.
        gDefaultDrawing = hooks.procs[kTeHookDrawing];
        gDrawingDepth = 0;
        hooks.procs[kTeHookDrawing] = TeProcTable::Register<TeDrawingHook>(TrackDrawing);
        TeSetHooks(mRecord, hooks, false);
        // Hooks go in after the initial text, and the records of the case before are dropped here,
        // so a test sees just the edits it makes itself.
        gChanges.clear();
        gRebuilds = 0;
    }

    TeDocRecord& R() { return TeRecordOf(mRecord); }

    // Types at the selection, so a selected range is replaced. The result is not a sign of whether
    // the text changed: it is 0 for keys left waiting, but also for keys put in with kTeDrawNone.
    std::int16_t Type(const std::string& keys, std::int16_t kind = kTeInsertTypedFiltered, std::int16_t modifiers = 0,
                      std::int16_t drawMode = kTeDrawPreferred)
    {
        return TeInsertText(mRecord, reinterpret_cast<const std::uint8_t*>(keys.data()),
                            static_cast<std::int32_t>(keys.size()), kTeSelectionStart, kind, modifiers, drawMode);
    }

    void Caret(std::int32_t offset) { TeSetSelectRange(mRecord, offset, offset, 0, false); }
    void Select(std::int32_t from, std::int32_t to) { TeSetSelectRange(mRecord, from, to, 0, false); }
    std::int32_t CaretOffset() { return TeCaretOffset(mRecord); }

    void SetAlignment(std::int32_t start, std::int32_t end, std::int16_t alignment)
    {
        const TeSelectPair range{start, end};
        // The first record carries the value and the second selects the fields to apply: -1 sets
        // all bits of its alignment, and the other fields stay unselected.
        Paragraphs(mRecord, &range, [&](TeParInfo& p, TeParInfo& m) {
            p.alignment = alignment;
            m.alignment = -1;
        });
    }

    std::int16_t AlignmentAt(std::int32_t offset)
    {
        // The lookup leaves the paragraph records locked, so the value is copied out before the
        // unlock and the pointer is not used after it.
        const TeParInfo* par = TeGetParFormatAt(mRecord, offset);
        const std::int16_t alignment = par->alignment;
        TeUnlockBlock(R().par_records);
        return alignment;
    }

    std::int16_t AttributeAt(std::int32_t offset, int attribute)
    {
        // Locked and released in the same way as the paragraph records in AlignmentAt.
        const TeStyleRecord* style = TeGetStyleRecordAt(mRecord, offset);
        const std::int16_t value = style->attributes[attribute];
        TeUnlockBlock(R().style_records);
        return value;
    }

    // Gives the start of each run, the closing entry included, which stands two past the text
    // size. For a text of 7 bytes whose second paragraph has its own format, the paragraph runs
    // read "0 4 9".
    std::string Runs(bool paragraphs)
    {
        const TeMemRef runs = paragraphs ? R().par_runs : R().style_runs;
        std::ostringstream out;
        for (std::int32_t i = 0; i < TeBlockCount(runs); ++i)
            out << (i ? " " : "") << TeBlockPtr<TeRunEntry>(runs, i)->start;
        return out.str();
    }

    // Block lengths, checking that the blocks tile the text.
    std::vector<std::int32_t> Lengths()
    {
        std::vector<std::int32_t> lengths;
        std::int32_t expected = 0;
        for (std::int32_t i = 0; i < TeCountBlocks(mRecord); ++i) {
            const TeTextBlock& block = *TeBlockPtr<TeTextBlock>(R().text_blocks, i);
            // A gap or an overlap shows here, at the first block that does not start where the one
            // before ended. The checks are EXPECTs because the fatal ASSERT forms cannot be used
            // in a function that returns a value.
            EXPECT_EQ(block.start, expected);
            // The bytes stored in a block must match the span that the block claims.
            EXPECT_EQ(TeBlockCount(block.text), block.end - block.start);
            expected = block.end;
            lengths.push_back(block.end - block.start);
        }
        // The last block has to end exactly at the text size; a test may call Lengths for these
        // checks alone and drop the result.
        EXPECT_EQ(expected, R().text_size);
        return lengths;
    }

    TeMemRef mRecord = kTeNoBlock;
};

TEST_F(TeInsertion, NothingToInsertChangesNothing)
{
    Make("abc");
    struct Case {
        const char* name;
        std::int32_t length;
        std::int16_t kind;
        bool nullText;
    };
    const Case cases[] = {
        {"zero bytes typed", 0, kTeInsertTypedFiltered, false},
        {"zero bytes as a block", 0, kTeInsertBlock, false},
        {"negative length", -4, kTeInsertBlock, false},
        {"no text", 3, kTeInsertTyped, true},
    };
    // All cases share one record, which works because none of them may change it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int32_t changes = TeGetChangeCount(mRecord);
        const std::uint8_t bytes[] = {'x', 'y', 'z'};
        // The null pointer comes with a length of 3, so the length alone does not tell that there
        // is nothing to read.
        EXPECT_EQ(TeInsertText(mRecord, c.nullText ? nullptr : bytes, c.length, 1, c.kind, 0, kTeDrawPreferred), 0);
        EXPECT_EQ(TextOf(mRecord), "abc");
        EXPECT_EQ(TeGetChangeCount(mRecord), changes);
        EXPECT_TRUE(gChanges.empty());
    }
}

TEST_F(TeInsertion, ALongBlockGoesInAsPiecesOfTheSplitSize)
{
    Make("");
    const std::string text(25000, 'x');
    const std::int32_t changes = TeGetChangeCount(mRecord);
    EXPECT_EQ(TeInsertText(mRecord, reinterpret_cast<const std::uint8_t*>(text.data()), 25000, 0, kTeInsertBlock, 0,
                           kTeDrawPreferred),
              1);
    // Each piece starts where the one before ended: 25000 is 10240 + 10240 + 4520. The change hook
    // runs once per piece.
    const std::vector<std::pair<std::int32_t, std::int32_t>> pieces{{0, 10240}, {10240, 10240}, {20480, 4520}};
    EXPECT_EQ(gChanges, pieces);
    EXPECT_EQ(TextOf(mRecord), text);
    // The last 14760 bytes, 10240 + 4520, end up as two blocks of half that size instead of one
    // full block and a short one.
    EXPECT_EQ(Lengths(), (std::vector<std::int32_t>{10240, 7380, 7380}));
    EXPECT_EQ(CaretOffset(), 25000);
    // Three pieces still make one change, since the count follows the call and not the pieces.
    EXPECT_EQ(TeGetChangeCount(mRecord), changes + 1);
    // Whole-text drawing needs no line rebuilt on the way.
    EXPECT_EQ(gRebuilds, 0);
}

TEST_F(TeInsertion, AShortBlockWithThePreferredModeRebuildsItsLines)
{
    struct Case {
        const char* name;
        std::int16_t drawMode;
        std::int16_t result;
        int rebuilds;
    };
    // The result tells whether something was drawn, not whether text went in: kTeDrawNone gives 0
    // although the text is inserted. The 0 rebuilds of the explicit mode count only those outside
    // a drawing, because CountRebuilds skips the others.
    const Case cases[] = {
        {"preferred mode", kTeDrawPreferred, 1, 1},
        {"no drawing", kTeDrawNone, 0, 0},
        {"explicit mode", kTeDrawOver, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make("abcdef");
        const std::string text = "XYZ";
        EXPECT_EQ(TeInsertText(mRecord, reinterpret_cast<const std::uint8_t*>(text.data()), 3, 2, kTeInsertBlock, 0,
                               c.drawMode),
                  c.result);
        EXPECT_EQ(TextOf(mRecord), "abXYZcdef");
        EXPECT_EQ(gRebuilds, c.rebuilds);
    }
}

TEST_F(TeInsertion, OffsetsOutOfRangeArePinned)
{
    struct Case {
        const char* name;
        std::int32_t offset;
        std::int16_t kind;
        const char* expected;
    };
    // Offsets are pinned to the text: 1000 and 99 become 3, -7 and -3 become 0. The kind 9 matches
    // no known kind and is handled as a block at the offset given.
    const Case cases[] = {
        {"past the end", 1000, kTeInsertBlock, "abcZ"},
        {"negative", -7, kTeInsertBlock, "Zabc"},
        {"typed past the end", 99, kTeInsertTyped, "abcZ"},
        {"typed negative", -3, kTeInsertTyped, "Zabc"},
        {"unknown kind as a block", 1, 9, "aZbc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make("abc");
        const std::uint8_t z = 'Z';
        TeInsertText(mRecord, &z, 1, c.offset, c.kind, 0, kTeDrawNone);
        EXPECT_EQ(TextOf(mRecord), c.expected);
    }
}

TEST_F(TeInsertion, SmartQuotes)
{
    struct Case {
        const char* name;
        std::string before;
        std::string typed;
        std::string expected;
        bool smart;
    };
    // A quote opens (0xD2 double, 0xD4 single) at the start of the text, after a space and after a
    // paragraph character; after a letter it closes (0xD3, 0xD5). With both quotes in one call the
    // second is judged by the i typed just before it, so each character is looked at against the
    // text as it stands by then. A curly quote is not converted again.
    const Case cases[] = {
        {"double after a space", "say ", "\"", "say \xD2", true},
        {"double after a letter", "say", "\"", "say\xD3", true},
        {"double at the start", "", "\"", "\xD2", true},
        {"single after a letter", "don", "'", "don\xD5", true},
        {"single after a space", "it ", "'", "it \xD4", true},
        {"after a paragraph character", "a\r", "\"", "a\r\xD2", true},
        {"both in one call", "say ", "\"hi\"", "say \xD2hi\xD3", true},
        {"a curly quote typed stays", "a", "\xD2", "a\xD2", true},
        {"off", "say ", "\"", "say \"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.before);
        if (c.smart)
            TeSetAttributes(mRecord, TeGetAttributes(mRecord) | kTeAttrSmartQuotes);
        Caret(static_cast<std::int32_t>(c.before.size()));
        Type(c.typed);
        EXPECT_EQ(TextOf(mRecord), c.expected);
        // One byte replaces one byte, so the caret moves by as many bytes as were typed.
        EXPECT_EQ(CaretOffset(), static_cast<std::int32_t>(c.expected.size()));
    }
}

TEST_F(TeInsertion, AQuoteAtTheStartOfALaterBlockOpens)
{
    Make(std::string(25000, 'x'));
    TeSetAttributes(mRecord, TeGetAttributes(mRecord) | kTeAttrSmartQuotes);
    // The case depends on a block boundary at exactly 10240; if blocks were split elsewhere, the
    // caret would be inside a block and the test would prove nothing.
    ASSERT_EQ(TeBlockPtr<TeTextBlock>(R().text_blocks, 1)->start, 10240);
    Caret(10240);
    Type("\"");
    std::uint8_t byte = 0;
    TeCharAt(mRecord, 10240, &byte);
    // The byte before is an x, after which a quote would close within a block; at the start of a
    // block it opens, as at the start of the text.
    EXPECT_EQ(byte, 0xD2);
}

TEST_F(TeInsertion, TypingOverARangeReplacesIt)
{
    struct Case {
        const char* name;
        std::int32_t anchor;
        std::int32_t moving;
    };
    // The same range, 6 to 11, selected from either end; the direction must not change what is
    // replaced or where the caret lands, 6 + 5 = 11.
    const Case cases[] = {{"forward", 6, 11}, {"backward", 11, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make("hello world");
        Select(c.anchor, c.moving);
        Type("there");
        EXPECT_EQ(TextOf(mRecord), "hello there");
        EXPECT_EQ(TeGetSelectionCount(mRecord), 0);
        EXPECT_EQ(CaretOffset(), 11);
    }
}

TEST_F(TeInsertion, EditingKeys)
{
    struct Case {
        const char* name;
        std::string text;
        std::int32_t caret;
        std::string keys;
        std::string expected;
        std::int32_t expectedCaret;
        bool changes;
    };
    // 0x08 deletes before the caret, 0x7F after it, 0x1C steps left and 0x1D right. Keys of one
    // call act in order: in "ab\bcd" the b is typed and removed again before c and d, giving
    // "acd". The literal "\x1C" "b" is split because b is a hex digit and would otherwise be read
    // as part of the escape.
    const Case cases[] = {
        {"backspace at 0", "abc", 0, "\b", "abc", 0, false},
        {"forward delete at the end", "abc", 3, "\x7F", "abc", 3, false},
        {"backspace", "abc", 2, "\b", "ac", 1, true},
        {"forward delete", "abc", 1, "\x7F", "ac", 1, true},
        {"keys around a backspace", "", 0, "ab\bcd", "acd", 3, true},
        {"left then type", "ac", 2, "\x1C" "b", "abc", 2, true},
        {"right at the end", "ab", 2, "\x1D", "ab", 2, false},
        {"left at the start", "ab", 0, "\x1C", "ab", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.text);
        Caret(c.caret);
        const std::int32_t changes = TeGetChangeCount(mRecord);
        Type(c.keys);
        EXPECT_EQ(TextOf(mRecord), c.expected);
        EXPECT_EQ(CaretOffset(), c.expectedCaret);
        // A key with nothing to delete, or one that only moves the caret, must not count as a
        // change; "left then type" counts because of the b.
        EXPECT_EQ(TeGetChangeCount(mRecord) != changes, c.changes);
    }
}

TEST_F(TeInsertion, TwoByteCharactersAreOneStep)
{
    struct Case {
        const char* name;
        std::int32_t caret;
        std::string keys;
        std::string expected;
        std::int32_t expectedCaret;
    };
    const Case cases[] = {
        {"backspace removes both bytes", 3, "\b", "ab", 1},
        {"forward delete removes both bytes", 1, "\x7F", "ab", 1},
        {"right steps over both bytes", 1, "\x1D", "a\x82\xA0" "b", 3},
        {"left steps over both bytes", 3, "\x1C", "a\x82\xA0" "b", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make("a\x82\xA0" "b");
        // Marks bytes 1 to 3 as two-byte text, which is what makes 0x82 0xA0 one character. It has
        // to come before the key, whose step depends on it: one backspace at 3 goes to 1, not to
        // 2.
        Wide(mRecord, 1, 3);
        Caret(c.caret);
        Type(c.keys);
        EXPECT_EQ(TextOf(mRecord), c.expected);
        EXPECT_EQ(CaretOffset(), c.expectedCaret);
    }
}

TEST_F(TeInsertion, AnOptionalHyphenIsOneCharacter)
{
    Make("a\x1F" "bc");
    Caret(1);
    // Offset 1 holds the byte 0x1F, and a single right arrow crosses it, from 1 to 2.
    Type("\x1D");
    EXPECT_EQ(CaretOffset(), 2);
}

TEST_F(TeInsertion, HiddenTextIsNotDeletedByTheKeys)
{
    Make("abcd");
    // Hides the b and the c. Backspace at 3 finds a hidden character before it and leaves the text
    // alone, while the right arrow from 1 passes over both and stops at 3.
    Hide(mRecord, 1, 3);
    TeSetAttributes(mRecord, TeGetAttributes(mRecord) | kTeAttrHiddenText);
    Caret(3);
    Type("\b");
    EXPECT_EQ(TextOf(mRecord), "abcd");
    Caret(1);
    Type("\x1D");
    EXPECT_EQ(CaretOffset(), 3);
}

TEST_F(TeInsertion, ARangeGoesWithTheDeletingKeys)
{
    struct Case {
        const char* name;
        std::string key;
    };
    const Case cases[] = {{"backspace", "\b"}, {"forward delete", "\x7F"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make("one two three");
        // Covers "two " with its space. Either key removes just the range and no further character
        // on its own side, and the caret stays at the start, 4.
        Select(4, 8);
        Type(c.key);
        EXPECT_EQ(TextOf(mRecord), "one three");
        EXPECT_EQ(CaretOffset(), 4);
        EXPECT_EQ(TeGetSelectionCount(mRecord), 0);
    }
}

TEST_F(TeInsertion, ArrowsCollapseARangeAtTheTextsEdge)
{
    Make("abcd");
    // With a range selected an arrow goes to the range's edge and does not step on from there:
    // right from 1 to 3 ends at 3, not at 4.
    Select(0, 2);
    Type("\x1C");
    EXPECT_EQ(TeGetSelectionCount(mRecord), 0);
    EXPECT_EQ(CaretOffset(), 0);
    Select(1, 3);
    Type("\x1D");
    EXPECT_EQ(TeGetSelectionCount(mRecord), 0);
    EXPECT_EQ(CaretOffset(), 3);
    // Extending grows the range from where it was placed.
    Caret(1);
    // Each key with kTeModExtend moves the far end by one character, 1 to 2 to 3, while the end at
    // 1 stays.
    Type("\x1D", kTeInsertTypedFiltered, kTeModExtend);
    Type("\x1D", kTeInsertTypedFiltered, kTeModExtend);
    std::int32_t start = 0;
    std::int32_t end = 0;
    TeGetSelection(mRecord, &start, &end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 3);
}

TEST_F(TeInsertion, TypedTextTakesTheStyleBeforeItOrTheInsertionStyle)
{
    Make("ab");
    // Only the a is bold. The x typed after it becomes bold too, and the b, now at 2, stays plain.
    SetAttribute(mRecord, 0, 1, kTeAttrBold, 1);
    Caret(1);
    Type("x");
    EXPECT_EQ(AttributeAt(1, kTeAttrBold), 1);
    EXPECT_EQ(AttributeAt(2, kTeAttrBold), 0);
    // An italic insertion style at the caret goes to what is typed next.
    Caret(2);
    // An empty range at the caret changes no text; it sets the style waiting for the next typed
    // character. The neighbours of the y, at 1 and 3, must not become italic.
    SetAttribute(mRecord, 2, 2, kTeAttrItalic, 1);
    Type("y");
    EXPECT_EQ(TextOf(mRecord), "axyb");
    EXPECT_EQ(AttributeAt(2, kTeAttrItalic), 1);
    EXPECT_EQ(AttributeAt(1, kTeAttrItalic), 0);
    EXPECT_EQ(AttributeAt(3, kTeAttrItalic), 0);
}

TEST_F(TeInsertion, InsertedTextJoinsTheParagraphAtItsStartOrTheLastOne)
{
    Make("aaa\rbbb");
    SetAlignment(4, 7, 2);
    ASSERT_EQ(Runs(true), "0 4 9");
    const std::uint8_t zz[] = {'z', 'z'};
    // Offset 4 is the start of the second paragraph, so the new text takes that paragraph's
    // alignment and not that of the return before it. The run still starts at 4, and the closing
    // entry moves from 9 to 11.
    TeInsertText(mRecord, zz, 2, 4, kTeInsertBlock, 0, kTeDrawNone);
    EXPECT_EQ(AlignmentAt(4), 2);
    EXPECT_EQ(AlignmentAt(3), 0);
    EXPECT_EQ(Runs(true), "0 4 11");
    // Offset 9 is the end of the text, where no paragraph follows: the text joins the last one,
    // and no run is added.
    TeInsertText(mRecord, zz, 2, 9, kTeInsertBlock, 0, kTeDrawNone);
    EXPECT_EQ(TextOf(mRecord), "aaa\rzzbbbzz");
    EXPECT_EQ(AlignmentAt(10), 2);
    EXPECT_EQ(Runs(true), "0 4 13");
}

TEST_F(TeInsertion, DeletingAcrossParagraphsKeepsTheFirstFormat)
{
    struct Case {
        const char* name;
        TeSelectPair range;
        std::string expected;
        // Alignment of the paragraph at 0 and of the one at the text's end.
        std::int16_t first;
        std::int16_t last;
    };
    // The last paragraph emptied stays, in its own format or, joined, in
    // the first one's.
    const Case cases[] = {
        {"middle to middle", {2, 6}, "aab\rccc", 1, 3},
        {"a whole paragraph", {4, 8}, "aaa\rccc", 1, 3},
        {"the paragraph character only", {3, 4}, "aaabbb\rccc", 1, 3},
        {"into the last paragraph", {2, 9}, "aacc", 1, 1},
        {"inside a paragraph", {5, 6}, "aaa\rbb\rccc", 1, 3},
        {"the last paragraph's text", {8, 11}, "aaa\rbbb\r", 1, 3},
        {"a paragraph and the last one's text", {4, 11}, "aaa\r", 1, 2},
        {"the last paragraph's return and text", {7, 11}, "aaa\rbbb", 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make("aaa\rbbb\rccc");
        // The range stops before the return at 3, yet the whole paragraph takes the format.
        SetAlignment(0, 3, 1);
        SetAlignment(4, 7, 2);
        SetAlignment(8, 11, 3);
        SetAttribute(mRecord, 4, 8, kTeAttrBold, 1);
        const std::int32_t changes = TeGetChangeCount(mRecord);
        TeDeleteText(mRecord, &c.range, kTeDrawNone);
        EXPECT_EQ(TextOf(mRecord), c.expected);
        EXPECT_EQ(AlignmentAt(0), c.first);
        // Asking at the text size reaches the last paragraph even when it is empty: in
        // "aaa\rbbb\r" it starts at 8 and still has alignment 3.
        EXPECT_EQ(AlignmentAt(R().text_size), c.last);
        EXPECT_EQ(TeGetChangeCount(mRecord), changes + 1);
        // What followed the deletion keeps its style.
        const std::int32_t from = c.range.start;
        const std::string old = "aaa\rbbb\rccc";
        // When the deletion reached the end of the text, nothing follows it whose style could be
        // read.
        if (from < R().text_size) {
            // The byte now at the start of the deletion is the old byte at its end, and 4 to 8 was
            // bold. For {2, 6} that is an old b, so bold; for {4, 8} it is the first c, so plain.
            EXPECT_EQ(AttributeAt(from, kTeAttrBold), c.range.end >= 4 && c.range.end < 8 ? 1 : 0);
        }
        // Checks the table itself: the expected text must be the original with the range cut out.
        EXPECT_EQ(old.substr(0, static_cast<std::size_t>(from)) + old.substr(static_cast<std::size_t>(c.range.end)),
                  c.expected);
    }
}

TEST_F(TeInsertion, DeletingEverythingLeavesOneRunOfEach)
{
    Make("aaa\rbbb\rccc");
    SetAttribute(mRecord, 4, 8, kTeAttrBold, 1);
    SetAlignment(4, 7, 2);
    // Both ends lie outside the text and are pinned to 0 and 11.
    const TeSelectPair all{-5, 1000};
    TeDeleteText(mRecord, &all, kTeDrawNone);
    EXPECT_EQ(TextOf(mRecord), "");
    // One run at 0 and the closing entry at 0 + 2; the runs of the bold text and of the aligned
    // paragraph are gone.
    EXPECT_EQ(Runs(false), "0 2");
    EXPECT_EQ(Runs(true), "0 2");
    EXPECT_EQ(CaretOffset(), 0);
}

TEST_F(TeInsertion, DeletingAcrossBlocksKeepsThemTiled)
{
    std::string text;
    // Each line is 10 bytes long with its return, so the text has 25000 bytes and fills several
    // blocks.
    for (int i = 0; i < 2500; ++i)
        text += "line " + std::to_string(i % 10) + "abc\r";
    Make(text);
    ASSERT_GT(TeCountBlocks(mRecord), 2);
    // Looked up at the time of the call, because the deletions of earlier cases move the block
    // starts.
    auto blockStart = [&](std::int32_t i) { return TeBlockPtr<TeTextBlock>(R().text_blocks, i)->start; };
    struct Case {
        const char* name;
        // A function and not a pair, since the range depends on the blocks as they are when the
        // case is reached. The cases work on one record, one after the other.
        std::function<TeSelectPair()> range;
    };
    const Case cases[] = {
        {"inside a block", [] { return TeSelectPair{100, 200}; }},
        {"across a block boundary", [&] { return TeSelectPair{blockStart(1) - 30, blockStart(1) + 40}; }},
        {"a block's tail", [&] { return TeSelectPair{blockStart(1) - 50, blockStart(1)}; }},
        {"a block's head", [&] { return TeSelectPair{blockStart(1), blockStart(1) + 50}; }},
        {"more than a block", [] { return TeSelectPair{1000, 15000}; }},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        const struct {
            // The range is worked out once, before the deletion; asked again afterwards it would
            // follow the new block starts and no longer match what was deleted.
            TeSelectPair range;
        } c{tc.range()};
        TeDeleteText(mRecord, &c.range, kTeDrawNone);
        // The plain string gets the same cut, so it stays the expected text for the next case.
        text.erase(static_cast<std::size_t>(c.range.start), static_cast<std::size_t>(c.range.end - c.range.start));
        EXPECT_EQ(TextOf(mRecord), text);
        Lengths();
        EXPECT_EQ(TeBlockPtr<TeRunEntry>(R().par_runs, TeBlockCount(R().par_runs) - 1)->start, R().text_size + 2);
    }
}

TEST_F(TeInsertion, WithTheDefaultFilterKeysNeverWait)
{
    // Made without Make, so that the record keeps the engine's own key filter.
    mRecord = NewTextRecord("");
    const std::uint8_t a = 'a';
    EXPECT_EQ(TeInsertText(mRecord, &a, 1, kTeSelectionStart, kTeInsertTypedFiltered, 0, kTeDrawPreferred), 1);
    EXPECT_EQ(TextOf(mRecord), "a");
    // No draw mode kept and an empty key buffer together mean that nothing is waiting.
    EXPECT_EQ(R().buffered_draw_mode, 0);
    EXPECT_EQ(TeBlockCount(R().key_buffer), 0);
}

TEST_F(TeInsertion, BufferedKeysAreInsertedInOrder)
{
    Make("");
    gFilterAnswer = 1;
    EXPECT_EQ(Type("a"), 0);
    EXPECT_EQ(Type("b"), 0);
    EXPECT_EQ(TextOf(mRecord), "");
    // The draw mode of the waiting keys is kept with them until they go in; it is 0 again after
    // the flush.
    EXPECT_EQ(R().buffered_draw_mode, kTeDrawPreferred);
    // An editing key flushes the waiting keys first.
    EXPECT_EQ(Type("\b"), 1);
    EXPECT_EQ(TextOf(mRecord), "a");
    EXPECT_EQ(Type("c"), 0);
    EXPECT_EQ(Type("d"), 0);
    EXPECT_EQ(TextOf(mRecord), "a");
    // The host says no more keys are coming.
    gFilterAnswer = 0;
    // The waiting c and d go in ahead of the e, which gives "acde"; the order typed must survive
    // the wait.
    EXPECT_EQ(Type("e"), 1);
    EXPECT_EQ(TextOf(mRecord), "acde");
    EXPECT_EQ(R().buffered_draw_mode, 0);
    EXPECT_EQ(CaretOffset(), 4);
}

TEST_F(TeInsertion, WhatIsInsertedAtOnceDespiteTheFilter)
{
    struct Case {
        const char* name;
        std::int16_t kind;
        std::int16_t modifiers;
        std::int16_t drawMode;
        bool waits;
    };
    const Case cases[] = {
        {"filtered keys wait", kTeInsertTypedFiltered, 0, kTeDrawPreferred, true},
        {"unfiltered keys wait too", kTeInsertTyped, 0, kTeDrawPreferred, true},
        {"no drawing", kTeInsertTypedFiltered, 0, kTeDrawNone, false},
        {"modifiers", kTeInsertTypedFiltered, kTeModExtend, kTeDrawPreferred, false},
        {"a block", kTeInsertBlock, 0, kTeDrawPreferred, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make("");
        gFilterAnswer = 1;
        Type("k", c.kind, c.modifiers, c.drawMode);
        EXPECT_EQ(TextOf(mRecord), c.waits ? "" : "k");
        // For a key that went in at once there is nothing to flush; the check after it shows that
        // it was neither lost nor inserted twice.
        TeFlushKeys(mRecord);
        EXPECT_EQ(TextOf(mRecord), "k");
    }
}

TEST_F(TeInsertion, KeysAreDroppedWhileTheMouseIsTracked)
{
    Make("ab");
    // The flag is added to those already set, so the other scroll flags stay as they were.
    TeSetScrollFlags(mRecord, TeGetScrollFlags(mRecord) | kTeScrollTrackingMouse);
    EXPECT_EQ(Type("x"), 0);
    EXPECT_EQ(Type("\b"), 0);
    EXPECT_EQ(TextOf(mRecord), "ab");
    // A block still goes in.
    const std::uint8_t z = 'z';
    TeInsertText(mRecord, &z, 1, 0, kTeInsertBlock, 0, kTeDrawNone);
    EXPECT_EQ(TextOf(mRecord), "zab");
}

TEST_F(TeInsertion, ANullCharacterIsTypedAsNothing)
{
    Make("ab");
    Caret(1);
    const std::uint8_t zero = 0;
    TeInsertText(mRecord, &zero, 1, kTeSelectionStart, kTeInsertTyped, 0, kTeDrawNone);
    EXPECT_EQ(TextOf(mRecord), "ab");
    TeInsertText(mRecord, &zero, 1, 1, kTeInsertBlock, 0, kTeDrawNone);
    // The length 3 is given because a string built from the literal alone would stop at the zero
    // byte.
    EXPECT_EQ(TextOf(mRecord), std::string("a\0b", 3));
}

TEST_F(TeInsertion, OffsetsHeldByTheRecordFollowEdits)
{
    Make("0123456789");
    TeMemRef anchors = R().anchor_list;
    // Three entries of two numbers: the text offset and the number that TeFindAnchor looks for.
    // The anchors 0, 1 and 2 stand at 2, 5 and 8.
    const std::int32_t entries[] = {2, 0, 5, 1, 8, 2};
    std::memcpy(TeAppendKeepingLocks(anchors, 3, true), entries, sizeof entries);
    TeLinkRecord link{};
    link.start = 3;
    link.end = 6;
    *static_cast<TeLinkRecord*>(TeInsertKeepingLocks(R().link_list_a, 0, 1)) = link;
    Select(4, 7);

    const std::uint8_t xyz[] = {'x', 'y', 'z'};
    // Three bytes at 5 push what stands at or after it: the anchor at 5 itself goes to 8, the one
    // at 8 to 11. The link 3 to 6 and the selection 4 to 7 have the insertion inside them, so only
    // their ends move, to 9 and 10.
    TeInsertText(mRecord, xyz, 3, 5, kTeInsertBlock, 0, kTeDrawNone);
    auto anchorAt = [&](std::int32_t i) { return TeBlockPtr<std::int32_t>(R().anchor_list, i)[0]; };
    EXPECT_EQ(anchorAt(0), 2);
    EXPECT_EQ(anchorAt(1), 8);
    EXPECT_EQ(anchorAt(2), 11);
    const TeLinkRecord* links = TeBlockPtr<TeLinkRecord>(R().link_list_a);
    EXPECT_EQ(links[0].start, 3);
    EXPECT_EQ(links[0].end, 9);
    // The list is closed by an entry two past the text size, which has to follow each edit.
    EXPECT_EQ(links[TeBlockCount(R().link_list_a) - 1].start, R().text_size + 2);
    std::int32_t start = 0;
    std::int32_t end = 0;
    TeGetSelection(mRecord, &start, &end);
    EXPECT_EQ(start, 4);
    EXPECT_EQ(end, 10);
    EXPECT_EQ(gChanges.back(), (std::pair<std::int32_t, std::int32_t>{5, 3}));

    // An anchor inside a deleted range goes; those after it move back.
    const TeSelectPair range{1, 9};
    // Cuts "1234xyz5" out of "01234xyz56789". The anchors at 2 and 8 lie in it and go; the one at
    // 11 moves back by 8 to 3.
    TeDeleteText(mRecord, &range, kTeDrawNone);
    EXPECT_EQ(TextOf(mRecord), "06789");
    ASSERT_EQ(TeBlockCount(R().anchor_list), 1);
    EXPECT_EQ(anchorAt(0), 3);
    std::int32_t count = 0;
    ASSERT_NE(TeFindAnchor(mRecord, 2, &count), nullptr);
    // A successful find leaves the anchor list locked; the search for 4 below finds nothing and
    // needs no unlock.
    TeUnlockBlock(R().anchor_list);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(TeFindAnchor(mRecord, 4, &count), nullptr);
    EXPECT_EQ(count, 0);
    // The link lost all its text: it goes, and the terminator follows the
    // text's end.
    ASSERT_EQ(TeBlockCount(R().link_list_a), 1);
    EXPECT_EQ(TeBlockPtr<TeLinkRecord>(R().link_list_a)->start, R().text_size + 2);
    EXPECT_EQ(CaretOffset(), 1);
    EXPECT_EQ(gChanges.back(), (std::pair<std::int32_t, std::int32_t>{1, -8}));
}

TEST_F(TeInsertion, TheFinalParagraphMarkFollowsTheTextsEnd)
{
    Make("ab");
    EXPECT_EQ(TeGetAttributes(mRecord) & kTeAttrFinalParagraph, 0u);
    Caret(2);
    Type("\r");
    // The mark depends on the text ending in a return, so the typed return sets it and the
    // backspace that removes the return clears it.
    EXPECT_NE(TeGetAttributes(mRecord) & kTeAttrFinalParagraph, 0u);
    Type("\b");
    EXPECT_EQ(TeGetAttributes(mRecord) & kTeAttrFinalParagraph, 0u);
}

} // namespace

namespace {

TEST_F(TeInsertion, ARefusedGrowthLeavesTheTextAsItWas)
{
    struct Case {
        const char* name;
        std::int16_t kind;
    };
    const Case cases[] = {{"typed at once", kTeInsertTypedFiltered}, {"keys left to wait", kTeInsertTyped}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make("abc\rdef");
        Caret(2);
        const std::string keys(200, 'k');
        const std::string runs = Runs(false) + "/" + Runs(true);
        // With no resize and no allocation left and the reserve spent, the growth for 200 keys has
        // nowhere to get memory from.
        mPlatform.resizesLeft = 0;
        mPlatform.allocationsLeft = 0;
        TeSpendReserve(mMemory);
        std::int32_t status = 0;
        try {
            // The frame lives inside the try block, so it is gone by the time the handler reads
            // the status.
            TeFailFrame frame(mMemory);
            Type(keys, c.kind);
        } catch (const TeFailure& failure) {
            status = failure.Status();
        }
        // Both limits are lifted with -1 before the record is used again, since the typing at the
        // end needs memory.
        mPlatform.resizesLeft = -1;
        mPlatform.allocationsLeft = -1;
        EXPECT_EQ(status, kTeMemoryFull);
        EXPECT_EQ(TextOf(mRecord), "abc\rdef");
        EXPECT_EQ(R().text_size, 7);
        EXPECT_EQ(R().buffered_draw_mode, 0);
        // The runs are compared with those taken before the failure; an edit given up halfway
        // would leave them out of step with the text.
        EXPECT_EQ(Runs(false) + "/" + Runs(true), runs);
        EXPECT_EQ(CaretOffset(), 2);
        // The record goes on working.
        Type("k");
        // A single k shows that none of the 200 refused keys was left behind to go in with the
        // next one.
        EXPECT_EQ(TextOf(mRecord), "abkc\rdef");
    }
}

} // namespace

namespace {

TEST_F(TeInsertion, KeysTypedAtAGivenOffsetTakeTheStyleThere)
{
    Make("ab cd");
    SetAttribute(mRecord, 3, 5, kTeAttrBold, 1);
    Caret(1);
    const std::uint8_t x = 'x';
    // The offset 4 wins over the caret at 1. The x takes the bold of the text there, and the caret
    // follows it to 5.
    TeInsertText(mRecord, &x, 1, 4, kTeInsertTyped, 0, kTeDrawNone);
    EXPECT_EQ(TextOf(mRecord), "ab cxd");
    EXPECT_EQ(AttributeAt(4, kTeAttrBold), 1);
    EXPECT_EQ(CaretOffset(), 5);
}

} // namespace

namespace {

TEST_F(TeInsertion, TypingAtAParagraphStartTakesThatParagraphsStyle)
{
    Make("aaa\rbbb");
    SetAttribute(mRecord, 4, 7, kTeAttrBold, 1);
    Caret(4);
    Type("x");
    Type("y");
    EXPECT_EQ(TextOf(mRecord), "aaa\rxybbb");
    // The character before is the plain return of the first paragraph; at a paragraph start the
    // style comes from the text after the caret instead.
    EXPECT_EQ(AttributeAt(4, kTeAttrBold), 1);
    EXPECT_EQ(AttributeAt(5, kTeAttrBold), 1);
    EXPECT_EQ(AttributeAt(3, kTeAttrBold), 0);
    // The bold run still starts at 4: the typed text extended it and did not add a run of its own.
    EXPECT_EQ(Runs(false), "0 4 11");
    Type("\b\b");
    EXPECT_EQ(TextOf(mRecord), "aaa\rbbb");
    EXPECT_EQ(Runs(false), "0 4 9");
    Caret(0);
    SetAttribute(mRecord, 0, 0, kTeAttrItalic, 1);
    Type("z");
    EXPECT_EQ(AttributeAt(0, kTeAttrItalic), 1);
    EXPECT_EQ(AttributeAt(1, kTeAttrItalic), 0);
    // The z has a run of its own, 0 to 1, the bold run moves from 4 to 5, and 8 bytes of text put
    // the closing entry at 10.
    EXPECT_EQ(Runs(false), "0 1 5 10");
}

} // namespace

namespace {

TEST_F(TeInsertion, ALongTypedRunGoesInPieceByPiece)
{
    Make("");
    const std::string keys(70000, 'k');
    Type(keys);
    EXPECT_EQ(R().text_size, 70000);
    for (const std::int32_t length : Lengths())
        EXPECT_LE(length, 10240);
    // Typed text is split like a block, the first piece being 10240 bytes at 0.
    EXPECT_EQ(gChanges.front(), (std::pair<std::int32_t, std::int32_t>{0, 10240}));
    EXPECT_EQ(CaretOffset(), 70000);
}

} // namespace

namespace {

// Adds hand-laid line records to the fixture, to see how an edit moves them. Lay and Lines use the
// first block alone, so the text has to fit in one block.
class TeLineShifts : public TeInsertion {
protected:
    // Line records at the given block offsets, the first of each paragraph
    // marked, all valid, then the terminator at the text size.
    void Lay(const std::vector<std::uint16_t>& starts, const std::vector<bool>& paragraphStarts)
    {
        TeTextBlock& block = *TeBlockPtr<TeTextBlock>(R().text_blocks);
        // One record more than there are lines, for the terminator.
        TeSetBlockCount(block.lines, static_cast<std::int32_t>(starts.size()) + 1);
        auto* lines = TeBlockPtr<TeLineRecord>(block.lines);
        for (std::size_t i = 0; i < starts.size(); ++i) {
            lines[i] = TeLineRecord{};
            lines[i].offset = starts[i];
            lines[i].flags = static_cast<std::uint16_t>(kTeLineEnd | kTeLineFirst | kTeLineValid
                                                        | (paragraphStarts[i] ? 0x0200 : 0));
        }
        lines[starts.size()] = TeLineRecord{};
        lines[starts.size()].offset = static_cast<std::uint16_t>(R().text_size);
        lines[starts.size()].flags = kTeLineTerminator;
        // Without this mark the block would not pass for one whose lines are up to date.
        block.flags = kTeBlockLinesValid;
    }

    std::string Lines()
    {
        const TeTextBlock& block = *TeBlockPtr<TeTextBlock>(R().text_blocks);
        std::ostringstream out;
        for (std::int32_t i = 0; i < TeBlockCount(block.lines); ++i) {
            const TeLineRecord& line = *TeBlockPtr<TeLineRecord>(block.lines, i);
            out << (i ? " " : "") << line.offset;
            // The terminator has its own flags value without the valid bit, so it is tested first
            // and gets no star.
            if (line.flags != kTeLineTerminator && (line.flags & kTeLineValid) == 0)
                out << "*";
        }
        return out.str();
    }
};

TEST_F(TeLineShifts, LineRecordsFollowTheEditAndTheTouchedOnesAreRebuilt)
{
    struct Case {
        const char* name;
        std::int32_t at;
        std::string inserted;
        TeSelectPair deleted;
        const char* expected; // offsets, * on the records to rebuild
    };
    // An insertion in a line marks that line and shifts the later ones: with two bytes at 7, 10
    // becomes 12. At a line start the line before is marked as well, since it may take up the new
    // text. Cutting 6 to 12 removes the line start at 10; its record falls back to 5, level with
    // the one before, and both are marked, while 15 becomes 9.
    const Case cases[] = {
        {"insertion inside a line", 7, "XX", {0, 0}, "0 5* 12 17 21"},
        {"insertion at a line start", 5, "XX", {0, 0}, "0* 5* 12 17 21"},
        {"deletion across a line start", 0, "", {6, 12}, "0 5* 5* 9 13"},
        {"deletion inside a line", 0, "", {16, 17}, "0 5 10 15* 18"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make("aaaa bbbb cccc dddd");
        Lay({0, 5, 10, 15}, {true, false, false, false});
        if (!c.inserted.empty()) {
            // TeInsertBytes changes the text without drawing, so the records can be read as the
            // edit left them, before a rebuild replaces them.
            TeInsertBytes(mRecord, reinterpret_cast<const std::uint8_t*>(c.inserted.data()),
                          static_cast<std::int32_t>(c.inserted.size()), c.at, nullptr, kTeInsertBlock);
        } else {
            TeDeleteText(mRecord, &c.deleted, kTeDrawNone);
        }
        EXPECT_EQ(Lines(), c.expected);
    }
}

TEST_F(TeLineShifts, DeletingInAParagraphKeptTogetherRebuildsItFromItsStart)
{
    Make("aaaa bbbb\rcccc dddd");
    KeepTogether(mRecord, 10, 19);
    Lay({0, 5, 10, 15}, {true, false, true, false});
    const TeSelectPair range{16, 17};
    TeDeleteText(mRecord, &range, kTeDrawNone);
    // The cut is in the line at 15, but the paragraph from 10 on is kept together, so its first
    // line is marked too. In an ordinary paragraph the same cut marks the line at 15 alone.
    EXPECT_EQ(Lines(), "0 5 10* 15* 18");
}

} // namespace
