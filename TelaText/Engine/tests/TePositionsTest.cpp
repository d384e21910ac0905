// Character positions: the cache (the slot used longest ago taken first,
// kept for the blocks an invalidation only touches), patches after edits, positions of a segment for drawing, the
// default word wrap and the character queries.
#include "TeTestPlatform.h"

#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Measure/TeMacMeasuring.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Layout/TePositions.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"
#include "TelaText/Engine/Records/TeWalker.h"

#include <string>
#include <vector>

namespace {

// Every position the tests expect rests on the platform's fixed test fonts, where a character is 6
// units wide unless a test sets another advance. Both helpers pair each lookup with a release, so
// they leave no cache slot held.
class TePositionsTest : public TeEngineFixture {
protected:
    // Gives one edge more than the block has characters: the leading 0, then the right edge of
    // each. The values are copied out before the release, because the array belongs to the cache
    // and may be reused once it is no longer held.
    std::vector<std::int32_t> Positions(TeMemRef record, std::int32_t index = 0)
    {
        const TeTextBlock block = Block(record, index);
        TeMemRef held = kTeNoBlock;
        const std::int32_t* p = TeGetBlockPositions(record, block, held, nullptr);
        std::vector<std::int32_t> out(p, p + (block.end - block.start) + 1);
        TeReleasePositions(record, held);
        return out;
    }

    // brk goes in as the offset where the line overflows and comes back as the break chosen.
    // lineStart and brk count from the start of the block, while the walker wants an offset in the
    // whole text, hence block.start + lineStart.
    std::int32_t Wrap(TeMemRef record, std::int32_t lineStart, std::int32_t& brk, std::int32_t* extra = nullptr)
    {
        TeTextBlock& block = Block(record);
        TeMemRef held = kTeNoBlock;
        TeMemRef classes = kTeNoBlock;
        const std::int32_t* positions = TeGetBlockPositions(record, block, held, &classes);
        TeWalk walk(record, block.start + lineStart, false);
        // Starts at a value no width can have, so a test that asks for the extra width would
        // notice if the wrap never set it.
        std::int32_t width = -1;
        const std::int32_t result =
            TeWordWrap(record, &block, walk.get(), TeBlockPtr<std::uint8_t>(block.text), lineStart, &brk, positions,
                       TeBlockPtr<std::uint16_t>(classes), &width, 0);
        // The wrap reads both the positions and the classes, so the hold may end only after it has
        // returned.
        TeReleasePositions(record, held);
        if (extra != nullptr)
            *extra = width;
        return result;
    }
};

TEST_F(TePositionsTest, ABlockIsMeasuredOnce)
{
    const TeMemRef record = Record("hello world");
    // The advance count grows when the fonts are asked for a width, so an unchanged count proves
    // that an answer came from the cache.
    const long before = mPlatform.FixedFonts().AdvanceCount();
    EXPECT_EQ(Positions(record), (std::vector<std::int32_t>{0, 6, 12, 18, 24, 30, 36, 42, 48, 54, 60, 66}));
    const long measured = mPlatform.FixedFonts().AdvanceCount();
    EXPECT_GT(measured, before);
    Positions(record);
    EXPECT_EQ(mPlatform.FixedFonts().AdvanceCount(), measured);
    // Invalidating the text drops the block from the cache.
    TeInvalidateAllText(record);
    Positions(record);
    EXPECT_GT(mPlatform.FixedFonts().AdvanceCount(), measured);
}

// The cache's three slots keep the blocks still in use: an invalidation
// drops only the blocks it meets, and a new block takes the slot used
// longest ago.
TEST_F(TePositionsTest, TheCacheKeepsTheBlocksInUse)
{
    struct Case {
        const char* name;
        std::int32_t blocks;
        // The order matters, as it decides which slot was used longest ago.
        std::vector<std::int32_t> used; // measured or looked up, in order
        bool invalidateSecond;          // its text up to its end
        // Looked up before measuredAgain, because measuring a block takes a slot and could push
        // out one of these.
        std::vector<std::int32_t> kept;
        std::int32_t measuredAgain;
    };
    // In the first case block 0 ends where the invalidated text starts and block 2 starts where it
    // ends; sharing an offset must not drop them. In the second, blocks 0, 1 and 2 fill the slots,
    // then 0 and 2 are used again, so block 3 takes the slot of block 1.
    const Case cases[] = {
        {"the blocks either side of invalidated text only touch it", 3, {0, 1, 2}, true, {0, 2}, 1},
        {"a fourth block takes the slot of the second", 4, {0, 1, 2, 0, 2, 3}, false, {0, 2, 3, 3, 0}, 1},
    };
    // Each line is 9 characters with its return, so a split size of 12 gives every line a block of
    // its own. The block count is asserted below, since the cases mean nothing without that split.
    mGlobals.machine.split_size = 12;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        for (std::int32_t b = 0; b < c.blocks; ++b)
            text += "one line\r";
        const TeMemRef record = Record(text);
        ASSERT_EQ(TeCountBlocks(record), c.blocks);
        for (const std::int32_t b : c.used)
            Positions(record, b);
        if (c.invalidateSecond)
            TeInvalidateText(record, Block(record, 1).start, Block(record, 1).end);
        // Taken after the invalidation, so only the lookups that follow can raise the count.
        const long measured = mPlatform.FixedFonts().AdvanceCount();
        for (const std::int32_t b : c.kept)
            Positions(record, b);
        EXPECT_EQ(mPlatform.FixedFonts().AdvanceCount(), measured);
        Positions(record, c.measuredAgain);
        EXPECT_GT(mPlatform.FixedFonts().AdvanceCount(), measured);
    }
}

TEST_F(TePositionsTest, AnInsertedCharacterPatchesTheLaterPositions)
{
    // Makes X 12 units wide, twice the others, so a patch that assumed the usual width would show.
    mPlatform.FixedFonts().SetAdvance('X', 1.0);
    const TeMemRef record = Record("abcdef");
    const std::vector<std::int32_t> before = Positions(record);
    PutBytes(record, 3, "X");
    // Counted from after the text change, so the limit below covers the patch and the lookup that
    // follows it.
    const long measured = mPlatform.FixedFonts().AdvanceCount();
    TeInsertPositions(record, Block(record), 3, 1);
    const std::vector<std::int32_t> patched = Positions(record);
    // X runs from 18 to 30. The edges up to 18 stay, and each later one moves by 12: 24 becomes 36
    // and the last goes from 36 to 48.
    EXPECT_EQ(patched, (std::vector<std::int32_t>{0, 6, 12, 18, 30, 36, 42, 48}));
    // Only the new character (and the piece limit's W) was measured.
    EXPECT_LE(mPlatform.FixedFonts().AdvanceCount() - measured, 2);
    // With the patched array dropped, the next lookup measures the whole block, which checks the
    // patch against a full measure.
    TeDropBlockPositions(record, Block(record));
    EXPECT_EQ(Positions(record), patched);

    // Deleting it again gives the old positions back.
    TeDeletePositions(record, Block(record), 3, 1);
    TeMeasureCache* slot = nullptr;
    // The X is still in the text; only its position was taken out. Positions() would copy eight
    // entries by the length of the block, but the array now has seven, so it is read here by its
    // own count.
    const TeMemRef positions = TeFindPositions(record, Block(record), &slot, nullptr, true, false);
    ASSERT_NE(positions, kTeNoBlock);
    const std::vector<std::int32_t> deleted(TeBlockPtr<std::int32_t>(positions),
                                            TeBlockPtr<std::int32_t>(positions) + TeBlockCount(positions));
    // The lookup counted a use of the slot. It is given back by hand, as this path does not go
    // through TeReleasePositions.
    --slot->uses;
    EXPECT_EQ(deleted, before);
    // The slot's own end must shrink with the array: 7 characters with the X, 6 without.
    EXPECT_EQ(slot->end, 6);
}

// A global, since the procedure table takes a plain function, which has nowhere else to keep a
// count.
int gInstalls = 0;

// Passes everything on to the normal install after counting, so the measured widths are the same
// as without the counter.
void CountingInstall(TeMemRef record, TeStyleRecord* style, TeFontRecord* font, TeStyleRecord* copy,
                     std::int32_t sheet, std::int32_t reserved)
{
    ++gInstalls;
    TeMacStyleInstall(record, style, font, copy, sheet, reserved);
}

// Fixed-pitch text rounds from its paragraph's start, so a key moves the
// rest of its paragraph within its lines: the patched positions are those
// of a whole measure. Where the rest starts in fixed-pitch text, its style
// is put in place once for finding that and measuring it.
TEST_F(TePositionsTest, AKeyInFixedPitchTextPatchesThePositionsAsAWholeMeasure)
{
    struct Case {
        const char* name;
        std::int32_t fixedFrom; // the fixed-pitch font over fixedFrom..fixedTo
        // Equal to fixedFrom when the case has no fixed-pitch text.
        std::int32_t fixedTo;
        std::int32_t at;
        std::string typed;
        int installs; // for the key; 0: not checked
    };
    // "aaaaaaa bbbbbbb" "\r" "ccc ddd"
    const Case cases[] = {
        {"into a fixed-pitch paragraph", 0, 23, 3, "x", 2},
        {"before its mark", 0, 23, 15, "x", 2},
        {"two letters", 0, 23, 3, "xy", 2},
        {"into the last paragraph", 0, 23, 18, "x", 2},
        {"before fixed-pitch text later in the paragraph", 8, 23, 3, "x", 0},
        {"into text without fixed pitch", 0, 0, 3, "x", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first paragraph is offsets 0 to 15 with its mark at 15, and the last runs from 16 to
        // 23. Typing at 15 therefore still belongs to the first paragraph, and typing at 18 to the
        // last.
        const TeMemRef record = Record("aaaaaaa bbbbbbb\rccc ddd");
        if (c.fixedTo > c.fixedFrom) {
            // A font id of the old range: 7.2 units a character.
            Style(record, c.fixedFrom, c.fixedTo, [](TeStyleRecord& st, TeStyleRecord& m) {
                // At 7.2 units the fractions add up, so an edge depends on how many characters
                // stand before it in the paragraph: five of them take 36 units, not five times 7.
                // Shifting the later edges by one whole width would drift from a full measure.
                st.style_words[8] = 1000;
                // All bits set in this word alone, so the style change touches the font id and
                // nothing else.
                m.style_words[8] = -1;
            });
        }
        const TeDocRecord& r = TeRecordOf(record);
        // Done after the style change, so that the record it added is counted as well as the one
        // the text began with.
        for (std::int32_t i = 0; i < TeBlockCount(r.style_records); ++i)
            TeBlockPtr<TeStyleRecord>(r.style_records, i)->Proc(kTeStyleInstall) =
                TeProcTable::Register<TeStyleInstallProc>(CountingInstall);
        // Fills the cache, so the insertion has positions to patch. It also installs styles, which
        // is why the counter is cleared only afterwards.
        Positions(record);
        PutBytes(record, c.at, c.typed);
        gInstalls = 0;
        TeInsertPositions(record, Block(record), c.at, static_cast<std::int32_t>(c.typed.size()));
        if (c.installs != 0) {
            // Two letters cost no more installs than one: the count does not grow with the length
            // of what is typed.
            EXPECT_EQ(gInstalls, c.installs);
        }
        const std::vector<std::int32_t> patched = Positions(record);
        TeDropBlockPositions(record, Block(record));
        EXPECT_EQ(patched, Positions(record));
    }
}

TEST_F(TePositionsTest, HeldSlotsAreNeverTakenFromTheirHolders)
{
    // Keeps all four arrays held at once, one more than there are slots.
    std::vector<TeMemRef> held;
    for (int i = 0; i < 4; ++i) {
        // Lengths 1 to 4 make each array different, so one record's positions handed to another
        // would show in its last edge.
        const TeMemRef record = Record(std::string(static_cast<std::size_t>(i + 1), 'q'));
        TeMemRef positions = kTeNoBlock;
        const std::int32_t* p = TeGetBlockPositions(record, Block(record), positions, nullptr);
        EXPECT_EQ(p[i + 1], 6 * (i + 1));
        held.push_back(positions);
    }
    // The fourth has arrays of its own; the three slots still hold theirs.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(mGlobals.caches[i].uses, 1);
    // Slot 0 still covers the one-character text of the first record, so the fourth lookup did not
    // overwrite it.
    EXPECT_EQ(mGlobals.caches[0].end, 1);
    // The same call gives back a slot's array and the separate one of the fourth record; the
    // caller need not know which it holds.
    for (int i = 0; i < 4; ++i)
        TeReleasePositions(mRecords[static_cast<std::size_t>(i)], held[static_cast<std::size_t>(i)]);
    for (const TeMeasureCache& slot : mGlobals.caches)
        EXPECT_EQ(slot.uses, 0);
}

TEST_F(TePositionsTest, ALongWordBreaksWithAtLeastOneCharacterALine)
{
    const TeMemRef record = Record("aaaaaaaaaa");
    // No blank lies before offset 3, so the word is cut right where it overflows.
    std::int32_t brk = 3;
    EXPECT_EQ(Wrap(record, 0, brk), 0);
    EXPECT_EQ(brk, 3);
    // The second line starts at 4 and overflows at 4, so nothing fits. The break still moves on to
    // 5; a break at 4 would leave an empty line and the layout would make no progress.
    brk = 4;
    EXPECT_EQ(Wrap(record, 4, brk), 0);
    EXPECT_EQ(brk, 5);
}

TEST_F(TePositionsTest, WordsBreakAtBlanks)
{
    const TeMemRef record = Record("aaa bbb ccc");
    // Offset 6 lies inside "bbb", so the break falls back to the blank at 3. It is the offset of
    // the blank itself, not of the letter after it.
    std::int32_t brk = 6;
    EXPECT_EQ(Wrap(record, 0, brk), 0);
    EXPECT_EQ(brk, 3);
    // The next line starts at 4, past that blank, and an overflow at 10 inside "ccc" falls back to
    // the blank at 7.
    brk = 10;
    Wrap(record, 4, brk);
    EXPECT_EQ(brk, 7);
}

TEST_F(TePositionsTest, AnOptionalHyphenBreakReportsTheHyphensWidth)
{
    // The optional hyphen is the character at offset 2. An overflow at 4 breaks at 3, just after
    // it, and the result 1 comes with 6 units for the hyphen that now shows at the line's end.
    const TeMemRef record = Record(std::string("co\x1Fop"));
    std::int32_t brk = 4;
    std::int32_t extra = 0;
    EXPECT_EQ(Wrap(record, 0, brk, &extra), 1);
    EXPECT_EQ(brk, 3);
    EXPECT_EQ(extra, 6);
    // With optional breaks turned off the text is one unbroken word, so it is cut at the overflow
    // itself and no hyphen is reported.
    TeSetAttributes(record, TeGetAttributes(record) | kTeAttrNoOptionalBreaks);
    brk = 4;
    EXPECT_EQ(Wrap(record, 0, brk, &extra), 0);
    EXPECT_EQ(brk, 4);
}

TEST_F(TePositionsTest, SegmentsDropTrailingBlanksWhenAligned)
{
    const TeMemRef record = Record("ab  cd");
    TeParInfo par;
    TeParInfo mask;
    TeClearParInfo(par, 0);
    TeClearParInfo(mask, 0);
    par.alignment = 2;
    // Only the alignment is marked in the mask, so the other paragraph fields stay as they are.
    mask.alignment = -1;
    TeSetParInfo(record, nullptr, par, mask, 0);
    TeTextBlock& block = Block(record);
    // Two lines laid out by hand, "ab" with its two blanks and then "cd", and the terminator that
    // closes the list at offset 6.
    TeSetBlockCount(block.lines, 3);
    auto* lines = TeBlockPtr<TeLineRecord>(block.lines);
    lines[0] = TeLineRecord{0, 0, 0, kTeLineEnd | kTeLineFirst, 0, {}};
    lines[1] = TeLineRecord{4, 0, 0, kTeLineEnd | kTeLineFirst, 0, {}};
    lines[2] = TeLineRecord{6, 0, 0, kTeLineTerminator, 0, {}};
    // The two blanks at the end of the line get no width, so the edges stay at 12 and the aligned
    // text is placed by its letters alone.
    const TeMemRef positions = TePositionsForRange(record, block, &lines[0], 4, 0, 0);
    EXPECT_EQ(std::vector<std::int32_t>(TeBlockPtr<std::int32_t>(positions), TeBlockPtr<std::int32_t>(positions) + 5),
              (std::vector<std::int32_t>{0, 6, 12, 12, 12}));
    // This array is the caller's own and is disposed, unlike the cached ones, which are released.
    TeDisposeBlock(positions);
    par.alignment = 0;
    TeSetParInfo(record, nullptr, par, mask, 0);
    const TeMemRef left = TePositionsForRange(record, Block(record), &lines[0], 4, 0, 0);
    // With alignment 0 the trailing blanks keep their width: four characters of 6 units.
    EXPECT_EQ(TeBlockPtr<std::int32_t>(left)[4], 24);
    TeDisposeBlock(left);
}

TEST_F(TePositionsTest, CharacterQueries)
{
    const TeMemRef record = Record("abcd ef");
    // Turns "abcd" into two characters of two bytes each.
    Wide(record, 0, 4);
    std::uint8_t bytes[4] = {};
    // Offset 1 is the second byte of the first character. The answer is that whole character from
    // its first byte, not the byte at the offset.
    EXPECT_EQ(TeCharAt(record, 1, bytes), 2);
    EXPECT_EQ(bytes[0], 'a');
    EXPECT_EQ(bytes[1], 'b');
    EXPECT_EQ(TeCharAt(record, 5, bytes), 1);
    EXPECT_EQ(bytes[0], 'e');
    // Offset 7 is the end of the text, where there is no character and the length is 0.
    EXPECT_EQ(TeCharAt(record, 7, bytes), 0);
    EXPECT_EQ(TeCharClassAt(record, 4, 0x41), 1u);
    std::int32_t offset = 0;
    std::uint8_t found = 0;
    // The search starts at offset and moves it to the match, here the blank at 4.
    EXPECT_EQ(TeFindClass(record, 0x01, offset, &found), 1u);
    EXPECT_EQ(offset, 4);
    EXPECT_EQ(found, ' ');
    // No blank follows offset 5, so the search answers 0 and leaves offset at the end of the text,
    // 7.
    offset = 5;
    EXPECT_EQ(TeFindClass(record, 0x01, offset, nullptr), 0u);
    EXPECT_EQ(offset, 7);
}

TEST_F(TePositionsTest, TheRectangleOfACharacter)
{
    const TeMemRef record = Record("abcdef");
    TeTextBlock& block = Block(record);
    TeSetBlockCount(block.lines, 2);
    auto* lines = TeBlockPtr<TeLineRecord>(block.lines);
    // The rectangle is top, left, bottom, right: six characters of 6 units from 20 to 56. The 3 is
    // the descent, which both TeCharRect and TeLineDescent hand back.
    lines[0] = TeLineRecord{0, 0, 3, kTeLineEnd | kTeLineFirst | kTeLineValid, 0, {10, 20, 22, 56}};
    lines[1] = TeLineRecord{6, 0, 0, kTeLineTerminator, 0, {22, 56, 22, 56}};
    // Marks the hand-made lines as valid, so that the queries below answer from them.
    block.flags = kTeBlockLinesValid;
    TeRect rect{};
    EXPECT_EQ(TeCharRect(record, 2, false, false, rect), 3);
    // Character 2 starts 12 units into the line, 20 + 12 = 32, and ends at 38; top and bottom are
    // those of the line.
    EXPECT_EQ(rect, (TeRect{10, 32, 22, 38}));
    TeRecordOf(record).scroll_position = TePoint{5, 2};
    // The third argument takes off the scroll position: 5 from top and bottom, 2 from left and
    // right.
    TeCharRect(record, 2, true, false, rect);
    EXPECT_EQ(rect, (TeRect{5, 30, 17, 36}));
    std::int32_t index = 0;
    std::int32_t start = -1;
    std::int32_t next = -1;
    EXPECT_EQ(TeLineRecordsOf(record, block, index, &start, &next), 1);
    EXPECT_EQ(start, 0);
    // The next line's start is read from the terminator, so it is known for the last line too.
    EXPECT_EQ(next, 6);
    TeWalk walk(record, 0, false);
    EXPECT_EQ(TeLineDescent(0, &lines[0], *walk), 3);
}

} // namespace
