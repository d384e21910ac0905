// Line building: blocks laid out into lines, partial rebuilds after typing,
// page and column breaks, the growing area's placeholder, fixed-height
// records, exclusion areas and progress.
#include "TeTestPlatform.h"

#include "TelaText/Engine/Layout/TeBoundaries.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Base/TeFailFrame.h"
#include "TelaText/Engine/Base/TeFailure.h"
#include "TelaText/Engine/Format/TeFormatChanges.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Edit/TeInsert.h"
#include "TelaText/Engine/Layout/TeLayoutProcs.h"
#include "TelaText/Engine/Layout/TeLineBuild.h"
#include "TelaText/Engine/Layout/TeParGeometry.h"
#include "TelaText/Engine/Layout/TeLineFit.h"
#include "TelaText/Engine/Layout/TeLineState.h"
#include "TelaText/Engine/Records/TeLinkRecord.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Layout/TeMixedDirection.h"
#include "TelaText/Engine/Layout/TePositions.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"
#include "TelaText/Engine/Edit/TeTrack.h"
#include "TelaText/Engine/Format/TeFontQueries.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The fixed-advance font: 6 units a character, lines 12 high (9 + 3).
constexpr std::int32_t kAdvance = 6;
constexpr std::int32_t kLineHeight = 12;

int gBuilderCalls = 0;
std::vector<std::int32_t> gProgress;

void CountingBuilder(TeMemRef record, TeLineState* state)
{
    ++gBuilderCalls;
    TeDefaultLineBuild(record, state);
}

int gFitterCalls = 0;

std::int16_t CountingFitter(TeMemRef record, TeLineState* state)
{
    ++gFitterCalls;
    return TeDefaultLineFit(record, state);
}

void RecordProgress(TeMemRef record, std::int32_t verb, std::int32_t done, std::int32_t total)
{
    (void)record;
    (void)verb;
    gProgress.push_back(done);
    gProgress.push_back(total);
}

class TeLines : public TeEngineFixture {
protected:
    void SetUp() override
    {
        TeEngineFixture::SetUp();
        gBuilderCalls = 0;
        gProgress.clear();
    }

    // A kept record with its blocks balanced.
    TeMemRef Record(const std::string& text, const TeRect& page = TeRect{0, 0, 1000, 300})
    {
        const TeMemRef record = TeEngineFixture::Record(text, page);
        while (TeBalanceBlocks(record)) {
        }
        return record;
    }

    static void SetInfoFlags(TeMemRef record, std::uint32_t flags)
    {
        TeDocInfo info;
        TeGetDocInfo(record, info);
        info.flags = flags;
        TeSetDocInfo(record, info, true, 0);
        for (std::int32_t b = 0; b < TeCountBlocks(record); ++b)
            Block(record, b).flags |= kTeBlockTextChanged;
    }

    // Types bytes into block 0 as insertion does: text, runs, cached
    // positions and line offsets move; the edited line is marked.
    static void Type(TeMemRef record, std::int32_t at, const std::string& bytes)
    {
        PutBytes(record, at, bytes);
        TeTextBlock& block = Block(record);
        const auto n = static_cast<std::int32_t>(bytes.size());
        TeDocRecord& r = TeRecordOf(record);
        for (TeMemRef links : {r.link_list_a, r.link_list_b}) {
            for (std::int32_t i = 0; i < TeBlockCount(links); ++i) {
                TeLinkRecord& link = *TeBlockPtr<TeLinkRecord>(links, i);
                link.start += link.start > at ? n : 0;
                link.end += link.end > at ? n : 0;
            }
        }
        TeDropBlockPositions(record, block);
        auto* lines = TeBlockPtr<TeLineRecord>(block.lines);
        for (std::int32_t i = 0; i < TeBlockCount(block.lines); ++i) {
            if (lines[i].offset > at || lines[i].flags == kTeLineTerminator)
                lines[i].offset = static_cast<std::uint16_t>(lines[i].offset + n);
        }
        TeInvalidateLinesAt(record, block, at, n);
    }

    // Every block's lines, record by record, against a build of the whole
    // text from scratch, measured afresh (which it then holds).
    static void ExpectEveryBlocksLinesOfAFreshBuild(TeMemRef record)
    {
        std::vector<std::vector<TeLineRecord>> edited;
        for (std::int32_t b = 0; b < TeCountBlocks(record); ++b) {
            edited.push_back(LinesOf(record, b));
            Block(record, b).flags = kTeBlockTextChanged;
        }
        TeDropRecordPositions(record);
        TeRebuildAllLines(record);
        for (std::int32_t b = 0; b < TeCountBlocks(record); ++b) {
            SCOPED_TRACE(testing::Message() << "block " << b);
            const std::vector<TeLineRecord> fresh = LinesOf(record, b);
            ASSERT_EQ(edited[static_cast<std::size_t>(b)].size(), fresh.size());
            for (std::size_t i = 0; i < fresh.size(); ++i) {
                SCOPED_TRACE(i);
                const TeLineRecord& line = edited[static_cast<std::size_t>(b)][i];
                EXPECT_EQ(line.offset, fresh[i].offset);
                EXPECT_EQ(line.flags, fresh[i].flags);
                EXPECT_EQ(line.area_index, fresh[i].area_index);
                EXPECT_EQ(line.bounds, fresh[i].bounds);
            }
        }
    }

    // The block's lines, record by record, against a build of the block from
    // scratch (which it then holds).
    static void ExpectTheLinesOfAFreshBuild(TeMemRef record)
    {
        const std::vector<TeLineRecord> edited = LinesOf(record);
        Block(record).flags = kTeBlockTextChanged;
        TeRebuildBlockLines(record, 0, nullptr, true);
        const std::vector<TeLineRecord> fresh = LinesOf(record);
        ASSERT_EQ(edited.size(), fresh.size());
        for (std::size_t i = 0; i < fresh.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(edited[i].offset, fresh[i].offset);
            EXPECT_EQ(edited[i].flags, fresh[i].flags);
            EXPECT_EQ(edited[i].area_index, fresh[i].area_index);
            EXPECT_EQ(edited[i].bounds, fresh[i].bounds);
        }
    }
};

TEST_F(TeLines, AnEmptyBlockHasOneLineOfTheStylesHeightAndATerminator)
{
    const TeMemRef record = Record("");
    TeRebuildAllLines(record);
    const std::vector<TeLineRecord> lines = LinesOf(record);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].flags, 0x8E00);
    EXPECT_EQ(lines[0].offset, 0);
    EXPECT_EQ(lines[0].bounds, (TeRect{0, 0, kLineHeight, 0}));
    EXPECT_EQ(lines[1].flags, kTeLineTerminator);
    EXPECT_EQ(lines[1].offset, 0);
    EXPECT_EQ(Block(record).bounds, lines[0].bounds);
    EXPECT_EQ(Block(record).flags & (kTeBlockRebuild | kTeBlockMoved), 0);
    EXPECT_NE(Block(record).flags & kTeBlockLinesValid, 0);
}

TEST_F(TeLines, ParagraphsBreakIntoLinesAndAFinalBreakAddsAnEmptyLine)
{
    struct Case {
        const char* text;
        std::vector<std::uint16_t> offsets; // of the lines, then of the terminator
        std::uint16_t lastFlags;
    };
    const Case cases[] = {
        {"ab", {0, 2}, 0x8E00},
        {"ab\r", {0, 3, 3}, 0x8E00},
        {"ab\rcd", {0, 3, 5}, 0x8E00},
        {"ab\r\r", {0, 3, 4, 4}, 0x8E00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TeMemRef record = Record(c.text);
        TeRebuildAllLines(record);
        const std::vector<TeLineRecord> lines = LinesOf(record);
        ASSERT_EQ(lines.size(), c.offsets.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].offset, c.offsets[i]);
            if (i + 1 < lines.size()) {
                EXPECT_EQ(lines[i].bounds.top, static_cast<std::int32_t>(i) * kLineHeight);
                EXPECT_EQ(lines[i].bounds.bottom - lines[i].bounds.top, kLineHeight);
            }
        }
        EXPECT_EQ(lines[lines.size() - 2].flags & 0xFE00, c.lastFlags);
        EXPECT_EQ(TeRecordOf(record).doc_extent.bottom, static_cast<std::int32_t>(lines.size() - 1) * kLineHeight);
    }
}

TEST_F(TeLines, LongParagraphsWrapAtBlanksWithinTheArea)
{
    // 10 characters a line.
    const TeMemRef record = Record("aaaa bbbb cccc dddddddddddd e", TeRect{0, 0, 1000, 10 * kAdvance});
    TeRebuildAllLines(record);
    const std::vector<TeLineRecord> starts = LineStarts(record);
    std::vector<std::uint16_t> offsets;
    for (const TeLineRecord& line : starts) {
        offsets.push_back(line.offset);
        EXPECT_LE(line.bounds.right, 10 * kAdvance);
    }
    // The word too long for a line is cut at the line's width.
    EXPECT_EQ(offsets, (std::vector<std::uint16_t>{0, 10, 15, 25}));
    EXPECT_EQ(starts[0].flags & kTeLineParagraphStart, kTeLineParagraphStart);
    EXPECT_EQ(starts[1].flags & kTeLineParagraphStart, 0);
}

TEST_F(TeLines, AWordEndingAtTheRightEdgeStaysOnItsLineAndItsBlanksHang)
{
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::uint16_t> starts;
    };
    // "abcd efghi" is exactly the 10 characters of a line.
    const Case cases[] = {
        {"one blank after it", "abcd efghi jk", {0, 11}},
        {"two blanks after it", "abcd efghi  jk", {0, 12}},
        {"its paragraph mark after it", "abcd efghi\rjk", {0, 11}},
        {"a word one character too long", "abcd efghij kl", {0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeMemRef record = Record(c.text, TeRect{0, 0, 1000, 10 * kAdvance});
        TeRebuildAllLines(record);
        std::vector<std::uint16_t> offsets;
        for (const TeLineRecord& line : LineStarts(record))
            offsets.push_back(line.offset);
        EXPECT_EQ(offsets, c.starts);
        for (const TeLineRecord& line : LinesOf(record))
            EXPECT_LE(line.bounds.right, 10 * kAdvance);
    }
}

TEST_F(TeLines, AlignmentPlacesTheTextAgainstTheMarginWithoutItsMarkAndBlanks)
{
    struct Case {
        const char* name;
        const char* text;
        std::int16_t alignment;
        std::int32_t left;
    };
    constexpr std::int32_t kRight = 300;
    const Case cases[] = {
        {"right, before its mark", "FADE IN:\r", 2, kRight - 8 * kAdvance},
        {"right, blanks before its mark", "CUT TO:   \r", 2, kRight - 7 * kAdvance},
        {"right, the text's last line", "THE END", 2, kRight - 7 * kAdvance},
        {"centred, before its mark", "CUT TO:\r", 1, (kRight - 7 * kAdvance) / 2},
        {"centred, blanks before its mark", "CUT TO:  \r", 1, (kRight - 7 * kAdvance) / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeMemRef record = Record(c.text, TeRect{0, 0, 1000, kRight});
        const TeSelectPair all{0, TeGetTextSize(record)};
        Paragraphs(record, &all, [&](TeParInfo& p, TeParInfo& m) {
            p.alignment = c.alignment;
            m.alignment = -1;
        });
        TeRebuildAllLines(record);
        const std::vector<TeLineRecord> lines = LinesOf(record);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0].bounds.left, c.left);
        EXPECT_LE(lines[0].bounds.right, kRight);
    }
}

TEST_F(TeLines, TypingRebuildsFromTheEditedLineAndStopsAtTheFirstUnchangedOne)
{
    const char* text = "aaa bbb\rccc ddd eee\rggg";
    const TeMemRef record = Record(text, TeRect{0, 0, 1000, 10 * kAdvance});
    TeRebuildAllLines(record);
    const std::vector<TeLineRecord> before = LinesOf(record);
    ASSERT_EQ(LineStarts(record).size(), 4u);
    struct Case {
        const char* name;
        std::int32_t at;
        std::string typed;
        std::int16_t lines;
    };
    // Into "ccc ddd " (line 2): one more character still fits, and so do
    // three, the word then ending at the edge; four more push "ddd" down
    // and the next line changes too.
    const Case cases[] = {{"fits", 9, "x", 1}, {"endsAtTheEdge", 9, "xxx", 1}, {"wraps", 9, "xxxx", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeMemRef typed = Record(text, TeRect{0, 0, 1000, 10 * kAdvance});
        TeRebuildAllLines(typed);
        Type(typed, c.at, c.typed);
        TeLayoutChange change{};
        TeRebuildBlockLines(typed, 0, &change, true);
        EXPECT_EQ(change.lines, c.lines);
        EXPECT_EQ(change.first, 8);
        const std::vector<TeLineRecord> after = LinesOf(typed);
        // The first line and the last paragraph's line are where they were.
        EXPECT_EQ(after[0].bounds, before[0].bounds);
        EXPECT_EQ(after[after.size() - 2].bounds, before[before.size() - 2].bounds);
        EXPECT_EQ(after.back().offset, TeRecordOf(typed).text_size);
        // The report counts what a rebuild from scratch also gives.
        std::vector<TeLineRecord> fresh;
        Block(typed).flags = kTeBlockTextChanged;
        TeRebuildBlockLines(typed, 0, nullptr, true);
        fresh = LinesOf(typed);
        ASSERT_EQ(fresh.size(), after.size());
        for (std::size_t i = 0; i < fresh.size(); ++i) {
            EXPECT_EQ(fresh[i].offset, after[i].offset);
            EXPECT_EQ(fresh[i].bounds, after[i].bounds);
        }
    }
}

// A key the line before the edited one cannot have read (its build stops
// at the first character past its room) leaves that line alone; a key it may
// have read (a blank splitting the edited line's first word lets a part move
// up) builds it again. Either way the lines are a fresh layout's.
TEST_F(TeLines, AKeyBuildsTheLineBeforeAgainOnlyWhereThatLineCouldHaveReadIt)
{
    enum class Font { kAdvance, kFixedPitch, kProportional };
    struct Case {
        const char* name;
        const char* text;
        const char* marker; // the key goes in where this ends
        std::string typed;
        Font font;
        int built; // lines built for the key; 0: not checked
        std::int32_t left = 0; // indents, the first line's added to the left one
        std::int32_t first = 0;
        std::int32_t right = 0;
    };
    // Ten characters a line in the advance font: "aaaa bbbb " wraps there.
    const Case cases[] = {
        {"a letter ending the last line", "aaaa bbbb cccc dddd eeee ffff", "ffff", "x", Font::kAdvance, 1},
        {"a letter into the edited line's second word", "aaaa bbbb cc dddd", "cc d", "x", Font::kAdvance, 1},
        {"letters that make the edited line wrap", "aaaa bbbb cccc dddd eeee", "dddd", "xx", Font::kAdvance, 3},
        {"a blank splitting the edited line's first word", "aaaa bbbbbbbb cc", "aaaa bbb", " ", Font::kAdvance, 0},
        {"a letter ending the edited line's first word", "aaaa bbbbbb cccc", "bbbbbb", "x", Font::kAdvance, 0},
        {"a blank after a short first word", "aaaa bbb cccc dd", "aaaa bbb cccc", " ", Font::kAdvance, 0},
        {"a letter after a tab opening the edited line", "aaaa bbbbb\tcc dd", "\tcc", "x", Font::kAdvance, 0},
        {"a letter after a tab in the line before", "a\tbb cccc dddd eeee", "eeee", "x", Font::kAdvance, 0},
        {"a letter ending the last line, fixed pitch", "aaaa bbbb cccc dddd eeee ffff", "ffff", "x",
         Font::kFixedPitch, 1},
        {"a blank splitting the first word, fixed pitch", "aaaa bbbbbbbb cc", "aaaa bbb", " ", Font::kFixedPitch,
         0},
        {"letters that make the line wrap, fixed pitch", "aaaa bbbb cccc dddd eeee", "dddd", "xx",
         Font::kFixedPitch, 0},
        {"a letter ending the last line, proportional", "mmmm iiii mmii imim mmmm iiii", "iiii", "m",
         Font::kProportional, 0},
        {"a blank splitting the first word, proportional", "mmm iiiimmmm ii", "mmm iii", " ", Font::kProportional,
         0},
        // Indents narrow the room the line before can have.
        {"a letter ending the last line, indented", "aaaa bbbb cccc dddd eeee ffff", "ffff", "x", Font::kAdvance, 1,
         2 * kAdvance, 0, kAdvance},
        {"a letter ending the second line after an indented first", "aaaa bbbb cccc dddd eeee", "cccc dd", "x",
         Font::kAdvance, 0, 0, 3 * kAdvance, 0},
        {"a blank splitting the first word, indented", "aaaa bbbbbbbb cc", "aaaa bbb", " ", Font::kAdvance, 0,
         2 * kAdvance, -kAdvance, kAdvance},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mPlatform.FixedFonts().SetAdvance('m', c.font == Font::kProportional ? 0.9 : 0.5);
        mPlatform.FixedFonts().SetAdvance('i', c.font == Font::kProportional ? 0.3 : 0.5);
        const std::string text = c.text;
        // Ten characters a line at the fixed pitch too.
        const std::int32_t width = (c.font == Font::kFixedPitch ? 72 : 10 * kAdvance) + c.left + c.right;
        const TeMemRef record = Record(text, TeRect{0, 0, 1000, width});
        const TeSelectPair all{0, TeGetTextSize(record)};
        Paragraphs(record, &all, [&](TeParInfo& p, TeParInfo& m) {
            p.left_indent = c.left;
            p.first_indent = c.first;
            p.right_indent = c.right;
            m.left_indent = m.first_indent = m.right_indent = -1;
        });
        if (c.font == Font::kFixedPitch) {
            // A font id of the old range: 7.2 units a character, rounded
            // from the paragraph's start.
            Style(record, 0, TeGetTextSize(record), [](TeStyleRecord& st, TeStyleRecord& m) {
                st.style_words[8] = 1000;
                m.style_words[8] = -1;
            });
        }
        TeRebuildAllLines(record);
        ASSERT_GE(LineStarts(record).size(), 2u);
        TeRecordOf(record).hooks.procs[kTeHookLineBuilder] = TeProcTable::Register<TeLineBuildHook>(CountingBuilder);
        gBuilderCalls = 0;
        const auto at = static_cast<std::int32_t>(text.find(c.marker) + std::strlen(c.marker));
        TeSetSelectRange(record, at, at, 0, false);
        TeLayoutChange change{};
        TeInsertBytes(record, reinterpret_cast<const std::uint8_t*>(c.typed.data()),
                      static_cast<std::int32_t>(c.typed.size()), at, &change, kTeInsertTyped);
        if (c.built != 0) {
            EXPECT_EQ(gBuilderCalls, c.built);
        }
        ExpectTheLinesOfAFreshBuild(record);
    }
}

// Fixed-pitch text rounds its positions from the paragraph's start: a key
// moves the rounding of every later position in the paragraph by its 7.2
// units, and so the right edges and breaks of the paragraph's later lines.
// After a typed or deleted character they are a fresh layout's all the
// same: in the first paragraph, one with others after it and the last one,
// with the block's positions measured or not, and in a paragraph that goes
// on over several blocks.
TEST_F(TeLines, AKeyInFixedPitchTextLaysOutTheParagraphsLaterLinesAsAFreshBuild)
{
    const std::string words = "aaaaaa bbbbbb cccccc dddddd eeeeee ffffff gggggg hhhhhh iiiiii jjjjjj kkkkkk llllll";
    const std::string text = words + "\rmm nn\r" + words + "\r" + words;
    const auto second = static_cast<std::int32_t>(text.find("mm nn") + 6);
    const auto last = static_cast<std::int32_t>(text.rfind('\r') + 1);
    struct Edit {
        std::int32_t at; // in the edited paragraph
        bool insert;     // 'x' typed there, else the character before it deleted
    };
    const auto end = static_cast<std::int32_t>(words.size());
    const Edit edits[] = {{0, true},  {1, true},  {3, true},  {5, true},   {9, true},     {end, true},
                          {1, false}, {2, false}, {5, false}, {10, false}, {end, false}};
    struct Setting {
        const char* name;
        std::int32_t split; // block size; 0: one block
        bool measured;      // the block's positions cached before the key
        std::int32_t step;  // between the widths tried
    };
    const Setting settings[] = {{"one block", 0, true, 1}, {"unmeasured", 0, false, 3}, {"blocks", 24, true, 3}};
    for (const Setting& setting : settings) {
        if (setting.split > 0)
            mGlobals.machine.split_size = setting.split;
        for (const std::int32_t paragraph : {0, second, last}) {
            for (std::int32_t width = 40; width <= 130; width += setting.step) {
                for (const Edit& e : edits) {
                    SCOPED_TRACE(testing::Message() << setting.name << ", paragraph " << paragraph << ", width "
                                                    << width << ", at " << e.at << (e.insert ? " insert" : " delete"));
                    const TeMemRef record = Record(text, TeRect{0, 0, 1000, width});
                    ASSERT_EQ(TeCountBlocks(record) > 1, setting.split > 0);
                    // A font id of the old range: 7.2 units a character.
                    Style(record, 0, TeGetTextSize(record), [](TeStyleRecord& st, TeStyleRecord& m) {
                        st.style_words[8] = 1000;
                        m.style_words[8] = -1;
                    });
                    TeRebuildAllLines(record);
                    if (!setting.measured)
                        TeDropRecordPositions(record);
                    const std::int32_t at = paragraph + e.at;
                    TeLayoutChange change{};
                    if (e.insert) {
                        const std::uint8_t x = 'x';
                        TeSetSelectRange(record, at, at, 0, false);
                        TeInsertBytes(record, &x, 1, at, &change, kTeInsertTyped);
                    } else {
                        std::int32_t to = at;
                        TeDeleteBytes(record, at - 1, to, &change);
                    }
                    TeRebuildAllLines(record);
                    // Measured afresh too: positions patched for the key
                    // must be a fresh measure's.
                    if (setting.split == 0) {
                        TeDropRecordPositions(record);
                        ExpectTheLinesOfAFreshBuild(record);
                    } else {
                        ExpectEveryBlocksLinesOfAFreshBuild(record);
                    }
                }
            }
        }
    }
}

TEST_F(TeLines, ReturnAndTheBackspaceThatJoinsAgainRebuildOnlyTheEditedParagraphs)
{
    // 10 characters a line: "aaa bbb " "ccc" | "ddd" | "eee fff" | "ggg" |
    // "hhh" | "iii jjj kkk" over two lines.
    const std::string text = "aaa bbb ccc\rddd\reee fff\rggg\rhhh\riii jjj kkk";
    struct Case {
        const char* name;
        std::int32_t at;   // the caret
        std::string keys;  // typed there, one by one
        std::int16_t lines; // the last key's report; 0: not checked
    };
    const Case cases[] = {
        // The paragraph keeps its two lines; the join rebuilds them again.
        {"return", 4, "\r", 2},
        {"return then backspace", 4, "\r\b", 2},
        // A line less: what follows moves up and is built again.
        {"join a one-line paragraph", 28, "\b", 0},
        // The joined paragraph has two lines; both take the first one's format.
        {"join a wrapped paragraph", 32, "\b", 0},
        // A line more or less: what follows moves and is built again.
        {"return adding a line", 14, "\r", 0},
        {"return adding a line then backspace", 14, "\r\b", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeMemRef record = Record(text, TeRect{0, 0, 1000, 10 * kAdvance});
        TeRebuildAllLines(record);
        TeSetSelectRange(record, c.at, c.at, 0, false);
        TeLayoutChange change{};
        for (const char key : c.keys) {
            const auto byte = static_cast<std::uint8_t>(key);
            TeInsertText(record, &byte, 1, kTeSelectionStart, kTeInsertTyped, 0, kTeDrawNone);
            change = TeLayoutChange{};
            TeRebuildBlockLines(record, 0, &change, true);
        }
        if (c.lines != 0) {
            EXPECT_EQ(change.lines, c.lines);
        }
        ExpectTheLinesOfAFreshBuild(record);
    }
}

TEST_F(TeLines, ABlockEndingInsideAParagraphLeavesItsLastLineOpen)
{
    mGlobals.machine.split_size = 24;
    const TeMemRef record = Record(std::string(40, 'a') + " " + std::string(12, 'b'));
    ASSERT_GE(TeCountBlocks(record), 2);
    TeRebuildAllLines(record);
    const TeTextBlock& first = Block(record, 0);
    EXPECT_NE(first.flags & kTeBlockOpenEnd, 0);
    EXPECT_NE(first.last_line.flags & kTeLineOpen, 0);
    const std::vector<TeLineRecord> next = LinesOf(record, 1);
    EXPECT_EQ(next[0].bounds.top, first.last_line.bounds.top);
    EXPECT_EQ(next[0].bounds.left, first.last_line.bounds.right);
    EXPECT_EQ(next[0].flags & kTeLineParagraphStart, 0);
}

TEST_F(TeLines, PageAndColumnBreaksNeedTheDocumentFlags)
{
    struct Case {
        const char* name;
        std::string text;
        std::uint32_t infoFlags;
        TeRect second; // the rectangle the line after the break starts in
    };
    // Pages of 100 (no gap); two 100-wide columns side by side otherwise.
    const Case cases[] = {
        {"pageBreakPaged", "ab\x0C" "cd", kTeInfoRepeatVertical, {100, 0, 112, 12}},
        {"pageBreakUnpaged", "ab\x0C" "cd", 0, {12, 0, 24, 12}},
        {"paragraphEndPaged", "ab\rcd", kTeInfoRepeatVertical, {12, 0, 24, 12}},
        {"columnBreakNoStretch", "ab\x0E" "cd", kTeInfoNoStretchLastPage, {0, 110, 12, 122}},
        {"columnBreakUnflagged", "ab\x0E" "cd", 0, {12, 0, 24, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool columns = c.infoFlags != kTeInfoRepeatVertical;
        const TeMemRef record = Record(c.text, TeRect{0, 0, 100, 100});
        if (columns) {
            const TeRect rects[2] = {{0, 0, 100, 100}, {0, 110, 100, 210}};
            const TeMemRef shape = TeNewShape(mMemory, &rects[0]);
            TeAddRectToShape(shape, rects[1]);
            TeSetAreas(record, kTeNoBlock, shape, kTeNoBlock);
            TeDisposeShape(shape);
        }
        SetInfoFlags(record, c.infoFlags);
        TeRebuildAllLines(record);
        const std::vector<TeLineRecord> starts = LineStarts(record);
        ASSERT_EQ(starts.size(), 2u);
        EXPECT_EQ(starts[1].bounds, c.second);
    }
}

TEST_F(TeLines, BlocksBelowAGrowingAreaGetOnePlaceholderLine)
{
    mGlobals.machine.split_size = 12;
    std::string text;
    for (int i = 0; i < 12; ++i)
        text += "line\r";
    for (const bool layOutAll : {false, true}) {
        SCOPED_TRACE(layOutAll);
        const TeMemRef record = Record(text, TeRect{0, 0, 30, 300});
        SetInfoFlags(record, kTeInfoNoStretchLastPage | (layOutAll ? kTeInfoLayoutBelowArea : 0));
        const std::int32_t blocks = TeCountBlocks(record);
        ASSERT_GT(blocks, 3);
        TeRebuildAllLines(record);
        const TeTextBlock& last = Block(record, blocks - 1);
        if (layOutAll) {
            EXPECT_EQ(last.flags & kTeBlockOverflow, 0);
            EXPECT_EQ(last.bounds.bottom, 13 * kLineHeight);
        } else {
            EXPECT_NE(last.flags & kTeBlockOverflow, 0);
            const std::vector<TeLineRecord> lines = LinesOf(record, blocks - 1);
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_EQ(lines[0].flags, 0x8C00);
            EXPECT_EQ(lines[0].bounds, (TeRect{31, 0, 32, 300}));
            EXPECT_EQ(lines[1].bounds, lines[0].bounds);
            EXPECT_EQ(Block(record, 0).flags & kTeBlockOverflow, 0);
        }
    }
}

TEST_F(TeLines, FixedHeightRecordsComputeTheirLinesWithoutMeasuring)
{
    const TeMemRef record = Record("one\rtwo\rthree");
    TeRecordOf(record).hooks.procs[kTeHookLineBuilder] = TeProcTable::Register<TeLineBuildHook>(CountingBuilder);
    TeSetAttributes(record, TeGetAttributes(record) | kTeAttrFixedHeight);
    Block(record).flags |= kTeBlockTextChanged;
    TeDropRecordPositions(record);
    TeRebuildAllLines(record);
    const TeStyleRecord& style = *TeBlockPtr<TeStyleRecord>(TeRecordOf(record).style_records);
    const std::int32_t height = style.ascent + style.descent + style.leading;
    EXPECT_EQ(Block(record).bounds.bottom - Block(record).bounds.top, 3 * height);
    EXPECT_EQ(Block(record).paragraph_count, 3);
    EXPECT_EQ(gBuilderCalls, 0);
    EXPECT_EQ(TeFindPositions(record, Block(record), nullptr, nullptr, true, false), kTeNoBlock);
    // Asked for this block itself, it is built.
    Block(record).flags |= kTeBlockTextChanged;
    TeRebuildBlockLines(record, 0, nullptr, true);
    EXPECT_EQ(gBuilderCalls, 3);
}

TEST_F(TeLines, LinesGoAroundAndBelowTheExclusionArea)
{
    const TeMemRef record = Record("aaaa bbbb cccc dddd eeee ffff gggg", TeRect{0, 0, 1000, 300});
    // A band across the top, and a block in the middle of the next line.
    const TeRect band{0, 0, 20, 300};
    const TeRect middle{20, 60, 40, 120};
    const TeMemRef shape = TeNewShape(mMemory, &band);
    TeAddRectToShape(shape, middle);
    TeSetAreas(record, kTeNoBlock, kTeNoBlock, shape);
    TeDisposeShape(shape);
    TeRebuildAllLines(record);
    const std::vector<TeLineRecord> lines = LinesOf(record);
    ASSERT_GE(lines.size(), 3u);
    for (const TeLineRecord& line : lines) {
        if (line.flags == kTeLineTerminator)
            break;
        SCOPED_TRACE(line.offset);
        EXPECT_GE(line.bounds.top, band.bottom);
        TeRect overlap;
        EXPECT_FALSE(TeSectRect(&line.bounds, &middle, &overlap) && !TeEmptyRect(overlap));
    }
    // The text goes on to the right of the middle block on the same line.
    EXPECT_EQ(lines[0].bounds.top, 20);
    EXPECT_EQ(lines[1].bounds.top, 20);
    EXPECT_GE(lines[1].bounds.left, middle.right);
    EXPECT_NE(Block(record).flags & kTeBlockPushedDown, 0);
}

TEST_F(TeLines, RebuildingSeveralBlocksReportsProgress)
{
    mGlobals.machine.split_size = 12;
    std::string text;
    for (int i = 0; i < 6; ++i)
        text += "line\r";
    const TeMemRef record = Record(text);
    TeRecordOf(record).hooks.procs[kTeHookProgress] = TeProcTable::Register<TeProgressHook>(RecordProgress);
    const std::int32_t blocks = TeCountBlocks(record);
    ASSERT_GT(blocks, 2);
    TeRebuildBlockLines(record, blocks - 1, nullptr, false);
    std::vector<std::int32_t> expected;
    for (std::int32_t i = 0; i <= blocks; ++i) {
        expected.push_back(i);
        expected.push_back(blocks);
    }
    EXPECT_EQ(gProgress, expected);
    // A clean block is left alone.
    gProgress.clear();
    TeRebuildBlockLines(record, blocks - 1, nullptr, false);
    EXPECT_TRUE(gProgress.empty());
}

TEST_F(TeLines, RightToLeftParagraphsAreMirroredInThePageArea)
{
    const TeMemRef record = Record("abc\rdef");
    const TeSelectPair second{5, 5};
    Paragraphs(record, &second, [](TeParInfo& p, TeParInfo& m) {
        p.direction = -1;
        m.direction = -1;
    });
    TeRebuildAllLines(record);
    const std::vector<TeLineRecord> starts = LineStarts(record);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].bounds.left, 0);
    EXPECT_EQ(starts[1].bounds.right, 300);
    EXPECT_EQ(starts[1].bounds.left, 300 - 3 * kAdvance);
    // Paragraphs that follow the system direction go with it.
    mPlatform.direction = -1;
    EXPECT_TRUE(TeCheckSystemDirection(record));
    EXPECT_FALSE(TeCheckSystemDirection(record));
    EXPECT_NE(Block(record).flags & kTeBlockMirror, 0);
    TeRebuildBlockLines(record, 0, nullptr, true);
    EXPECT_EQ(Block(record).flags & kTeBlockMirror, 0);
    EXPECT_EQ(LineStarts(record)[0].bounds.right, 300);
}

TEST_F(TeLines, AFailedRebuildLeavesTheAreasAndBlocksReadyForTheNextOne)
{
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "a line of text that wraps twice\r";
    const TeMemRef clean = Record(text, TeRect{0, 0, 100, 10 * kAdvance});
    TeRebuildAllLines(clean);
    const std::vector<TeLineRecord> expected = LinesOf(clean);
    const TeMemRef record = Record(text, TeRect{0, 0, 100, 10 * kAdvance});
    const TeRect area = TeBlockPtr<TeRect>(TeRecordOf(record).page_area)[1];
    int failures = 0;
    for (int allowed = 0;; ++allowed) {
        SCOPED_TRACE(allowed);
        ASSERT_LT(allowed, 200);
        bool failed = false;
        mPlatform.allocationsLeft = allowed;
        mPlatform.resizesLeft = allowed;
        try {
            TeFailFrame frame(mMemory);
            TeRebuildAllLines(record);
        } catch (const TeFailure& failure) {
            failed = true;
            EXPECT_EQ(failure.Status(), kTeMemoryFull);
        }
        mPlatform.allocationsLeft = -1;
        mPlatform.resizesLeft = -1;
        // The growing area's last rectangle has its bottom back.
        EXPECT_EQ(TeBlockPtr<TeRect>(TeRecordOf(record).page_area)[1], area);
        EXPECT_EQ(Block(record).text_flags & kTeTextBuilding, 0);
        if (!failed)
            break;
        ++failures;
        EXPECT_NE(Block(record).flags & (kTeBlockRebuild | kTeBlockMoved), 0);
    }
    EXPECT_GT(failures, 0);
    const std::vector<TeLineRecord> lines = LinesOf(record);
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].offset, expected[i].offset);
        EXPECT_EQ(lines[i].bounds, expected[i].bounds);
    }
}

TEST_F(TeLines, ATabEndsItsSegmentAtTheStopWhereTheTextGoesOn)
{
    const TeMemRef record = Record("ab\tc\td");
    TeRebuildAllLines(record);
    const std::vector<TeLineRecord> lines = LinesOf(record);
    ASSERT_EQ(lines.size(), 4u);
    // Default stops every 24 units.
    EXPECT_EQ(lines[0].bounds.left, 0);
    EXPECT_EQ(lines[0].bounds.right, 24);
    EXPECT_NE(lines[0].flags & kTeLineTabEnd, 0);
    EXPECT_EQ(lines[1].offset, 3);
    EXPECT_EQ(lines[1].bounds.left, 24);
    EXPECT_EQ(lines[1].bounds.right, 48);
    EXPECT_EQ(lines[2].offset, 5);
    EXPECT_EQ(lines[2].bounds.left, 48);
    EXPECT_EQ(lines[2].bounds.right, 48 + kAdvance);
    EXPECT_EQ(lines[2].flags & (kTeLineTabEnd | kTeLineEnd), kTeLineEnd);
}

TEST_F(TeLines, BlocksBelowAnEditMoveWithoutBeingBuiltAgain)
{
    mGlobals.machine.split_size = 12;
    std::string text;
    for (int i = 0; i < 6; ++i)
        text += "line\r";
    const TeMemRef record = Record(text, TeRect{0, 0, 1000, 10 * kAdvance});
    const std::int32_t blocks = TeCountBlocks(record);
    ASSERT_GT(blocks, 2);
    TeRebuildAllLines(record);
    const std::vector<TeLineRecord> lastBefore = LinesOf(record, blocks - 1);
    TeRecordOf(record).hooks.procs[kTeHookLineBuilder] = TeProcTable::Register<TeLineBuildHook>(CountingBuilder);
    // The first line grows to two lines.
    Type(record, 0, "xxxxxxxx ");
    TeLayoutChange change{};
    TeRebuildBlockLines(record, 0, &change, true);
    EXPECT_EQ(change.last, TeRecordOf(record).text_size);
    EXPECT_EQ(change.lines, -1);
    const int built = gBuilderCalls;
    for (std::int32_t b = 1; b < blocks; ++b)
        EXPECT_NE(Block(record, b).flags & kTeBlockMoved, 0);
    TeRebuildAllLines(record);
    EXPECT_EQ(gBuilderCalls, built);
    const std::vector<TeLineRecord> lastAfter = LinesOf(record, blocks - 1);
    ASSERT_EQ(lastAfter.size(), lastBefore.size());
    for (std::size_t i = 0; i < lastAfter.size(); ++i)
        EXPECT_EQ(lastAfter[i].bounds.top, lastBefore[i].bounds.top + kLineHeight);
    EXPECT_EQ(TeRecordOf(record).doc_extent.bottom, lastAfter.back().bounds.bottom);
}

// A paged screenplay over many blocks: each paragraph with its element's
// indents and space before, pages of 20 lines of 60 characters.
class TePagedScript : public TeLines {
protected:
    struct Element {
        const char* text;
        std::int32_t left;
        std::int32_t right;
        std::int16_t alignment;
        std::int32_t space_before;
    };

    static constexpr std::int32_t kPageHeight = 20 * kLineHeight;
    static constexpr std::int32_t kPageGap = 48;
    static constexpr Element kBlank{"", 0, 0, 0, 0};

    // blankLines: the elements are parted by empty paragraphs instead of
    // their space before, as a screenplay's are.
    TeMemRef ScriptRecord(int scenes, bool blankLines = false)
    {
        const Element elements[] = {
            {"INT. HOSPITAL CORRIDOR - NIGHT", 0, 0, 0, kLineHeight},
            {"Mara walks the length of the corridor counting the doors while the rain runs down the "
             "windows behind her and somewhere a radio plays.",
             0, 0, 0, kLineHeight},
            {"MARA", 120, 0, 0, kLineHeight},
            {"(quietly)", 90, 120, 0, 0},
            {"I told you everything I saw that night and you wrote none of it down, so tell me why I "
             "should say it all again now.",
             60, 90, 0, 0},
            {"DEV", 120, 0, 0, kLineHeight},
            {"Because this time somebody is listening.", 60, 90, 0, 0},
            {"CUT TO:", 0, 0, 2, kLineHeight},
        };
        std::string text;
        std::vector<std::pair<std::int32_t, const Element*>> starts;
        for (int scene = 0; scene < scenes; ++scene) {
            for (const Element& e : elements) {
                if (blankLines && e.space_before != 0) {
                    starts.emplace_back(static_cast<std::int32_t>(text.size()), &kBlank);
                    text += '\r';
                }
                starts.emplace_back(static_cast<std::int32_t>(text.size()), &e);
                text += e.text;
                text += '\r';
            }
        }
        const TeMemRef record = Record(text, TeRect{0, 0, kPageHeight, 60 * kAdvance});
        for (std::size_t i = 0; i < starts.size(); ++i) {
            const std::int32_t end =
                i + 1 < starts.size() ? starts[i + 1].first - 1 : static_cast<std::int32_t>(text.size()) - 1;
            const TeSelectPair range{starts[i].first, end};
            const Element& e = *starts[i].second;
            Paragraphs(record, &range, [&](TeParInfo& p, TeParInfo& m) {
                p.left_indent = e.left;
                p.right_indent = e.right;
                p.alignment = e.alignment;
                p.space_before = blankLines ? 0 : e.space_before;
                m.left_indent = m.right_indent = m.space_before = -1;
                m.alignment = -1;
            });
        }
        TeDocInfo info;
        TeGetDocInfo(record, info);
        info.flags |= kTeInfoRepeatVertical | kTeInfoNoStretchLastPage;
        info.page_gap_v = kPageGap;
        TeSetDocInfo(record, info, true, 0);
        for (std::int32_t b = 0; b < TeCountBlocks(record); ++b)
            Block(record, b).flags |= kTeBlockTextChanged;
        TeRebuildAllLines(record);
        return record;
    }

    // Every line record of the text with its text offset, as one string a
    // record a line, so that a difference shows where it is.
    static std::vector<std::string> Layout(TeMemRef record)
    {
        std::vector<std::string> out;
        for (std::int32_t b = 0; b < TeCountBlocks(record); ++b) {
            const TeTextBlock& block = Block(record, b);
            for (const TeLineRecord& line : LinesOf(record, b)) {
                const TeRect& r = line.bounds;
                out.push_back(std::to_string(block.start + line.offset) + " flags " + std::to_string(line.flags)
                              + " area " + std::to_string(line.area_index) + " at " + std::to_string(r.top) + ","
                              + std::to_string(r.left) + "," + std::to_string(r.bottom) + ","
                              + std::to_string(r.right));
            }
        }
        return out;
    }

    // Each block's bounds and last line, a string a block.
    static std::vector<std::string> Placement(TeMemRef record)
    {
        std::vector<std::string> out;
        for (std::int32_t b = 0; b < TeCountBlocks(record); ++b) {
            const TeTextBlock& block = Block(record, b);
            const TeRect& r = block.bounds;
            const TeRect& l = block.last_line.bounds;
            out.push_back(std::to_string(block.start) + " bounds " + std::to_string(r.top) + "," + std::to_string(r.left)
                          + "," + std::to_string(r.bottom) + "," + std::to_string(r.right) + " last "
                          + std::to_string(block.last_line.offset) + " area "
                          + std::to_string(block.last_line.area_index) + " at " + std::to_string(l.top) + ","
                          + std::to_string(l.left) + "," + std::to_string(l.bottom) + "," + std::to_string(l.right));
        }
        return out;
    }

    // The lines as laid out afresh from the same text and blocks.
    static std::vector<std::string> FreshLayout(TeMemRef record)
    {
        for (std::int32_t b = 0; b < TeCountBlocks(record); ++b)
            Block(record, b).flags = kTeBlockTextChanged;
        TeRebuildAllLines(record);
        return Layout(record);
    }

    // A Return typed at at in each record, or (joining) the byte at at
    // deleted as a Backspace after it would.
    static void ReturnOrJoin(std::initializer_list<TeMemRef> records, std::int32_t at, bool joining)
    {
        const std::uint8_t cr = '\r';
        for (const TeMemRef r : records) {
            if (joining) {
                const TeSelectPair gone{at, at + 1};
                TeDeleteText(r, &gone, 0);
            } else {
                TeInsertText(r, &cr, 1, at, 1, 0, 0);
            }
        }
    }

    // The index of the block holding the offset.
    static std::int32_t BlockOf(TeMemRef record, std::int32_t at)
    {
        std::int32_t b = 0;
        while (b + 1 < TeCountBlocks(record) && Block(record, b).end <= at)
            ++b;
        return b;
    }

    // The offset inside the last line of the first page that ends a page
    // in the middle of a paragraph, at or after from.
    static std::int32_t LastLineOfAPage(TeMemRef record, std::int32_t from)
    {
        for (std::int32_t b = 0; b < TeCountBlocks(record); ++b) {
            const TeTextBlock& block = Block(record, b);
            const std::vector<TeLineRecord> starts = LineStarts(record, b);
            for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
                const std::int32_t at = block.start + starts[i].offset;
                if (at >= from && starts[i + 1].area_index != starts[i].area_index
                    && (starts[i + 1].flags & kTeLineParagraphStart) == 0)
                    return at + 3;
            }
        }
        return -1;
    }
};

TEST_F(TePagedScript, LinesMovedByAnEditAreWhereAFreshLayoutPutsThem)
{
    mGlobals.machine.split_size = 600;
    const TeMemRef record = ScriptRecord(16);
    const std::int32_t blocks = TeCountBlocks(record);
    ASSERT_GT(blocks, 8);
    const std::int32_t pagesBefore = TeGetTextHeight(record, false) / (kPageHeight + kPageGap);
    TeRecordOf(record).hooks.procs[kTeHookLineBuilder] = TeProcTable::Register<TeLineBuildHook>(CountingBuilder);
    const std::string paste = TextOf(record).substr(100, 1900);
    const auto dialogue = static_cast<std::int32_t>(TextOf(record).find("so tell me why")) + 3;
    struct Edit {
        const char* name;
        std::int32_t at;
        std::string inserted; // else one byte is deleted before at
    };
    const std::int32_t pageEnd = LastLineOfAPage(record, 900);
    ASSERT_GT(pageEnd, 0);
    const Edit edits[] = {
        {"a Return inside a dialogue paragraph", dialogue, "\r"},
        {"the Backspace that joins it again", dialogue + 1, ""},
        {"a Return on the last line of a page", pageEnd, "\r"},
        {"a Backspace that joins across the page", pageEnd + 1, ""},
        {"a paste that adds pages", 700, paste},
        {"a Backspace at the paste's end", 700 + static_cast<std::int32_t>(paste.size()), ""},
        {"typing a word", 40, "quietly "},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        gBuilderCalls = 0;
        if (edit.inserted.empty()) {
            const TeSelectPair gone{edit.at - 1, edit.at};
            TeDeleteText(record, &gone, 0);
        } else {
            TeInsertText(record, reinterpret_cast<const std::uint8_t*>(edit.inserted.data()),
                         static_cast<std::int32_t>(edit.inserted.size()), edit.at, edit.inserted.size() == 1 ? 1 : 2,
                         0, 0);
        }
        const std::int32_t height = TeGetTextHeight(record, true);
        const int built = gBuilderCalls;
        const std::vector<std::string> moved = Layout(record);
        const std::vector<std::string> fresh = FreshLayout(record);
        EXPECT_EQ(TeGetTextHeight(record, false), height);
        for (std::size_t i = 0; i < std::min(fresh.size(), moved.size()); ++i)
            ASSERT_EQ(moved[i], fresh[i]) << "record " << i;
        ASSERT_EQ(moved.size(), fresh.size());
        // Only the edited lines were broken again, not the blocks below.
        if (edit.inserted.size() <= 8) {
            EXPECT_LT(built, static_cast<int>(fresh.size()) / 4);
        }
    }
    EXPECT_GT(TeGetTextHeight(record, false) / (kPageHeight + kPageGap), pagesBefore);
}

// Right-to-left text in dialogue (a right-to-left script's font over the
// long speeches, and whole right-to-left paragraphs over the short ones of
// every other scene): the lines an edit moves are where a fresh layout
// puts them, and the blocks below are moved, not broken again.
TEST_F(TePagedScript, RightToLeftLinesMovedByAnEditAreWhereAFreshLayoutPutsThem)
{
    mGlobals.machine.split_size = 600;
    const TeMemRef record = ScriptRecord(16);
    ASSERT_GT(TeCountBlocks(record), 8);
    const std::string text = TextOf(record);
    TeFontRecord font{};
    font.name[0] = 4;
    std::memcpy(font.name + 1, "Sans", 4);
    font.script_code = -2;
    TeFontRecord fontMask;
    TeFillFont(fontMask, 0xFF);
    int scene = 0;
    for (const char* speech : {"I told you", "Because this time"}) {
        for (std::size_t at = text.find(speech); at != std::string::npos; at = text.find(speech, at + 1)) {
            const auto start = static_cast<std::int32_t>(at);
            const TeSelectPair run{start, static_cast<std::int32_t>(text.find('\r', at))};
            TeSetFontInfo(record, &run, font, fontMask, 0);
            if (speech[0] == 'B' && scene++ % 2 == 0) {
                Paragraphs(record, &run, [](TeParInfo& p, TeParInfo& m) {
                    p.direction = -1;
                    m.direction = -1;
                });
            }
        }
    }
    FreshLayout(record);
    TeRecordOf(record).hooks.procs[kTeHookLineBuilder] = TeProcTable::Register<TeLineBuildHook>(CountingBuilder);
    const auto dialogue = static_cast<std::int32_t>(text.find("so tell me why", text.size() / 3)) + 3;
    const std::int32_t pageEnd = LastLineOfAPage(record, static_cast<std::int32_t>(text.size()) / 3);
    ASSERT_GT(pageEnd, 0);
    struct Edit {
        const char* name;
        std::int32_t at;
        bool joining;
    };
    const Edit edits[] = {
        {"a Return inside a right-to-left run", dialogue, false},
        {"the Backspace that joins it again", dialogue + 1, true},
        {"a Return on the last line of a page", pageEnd, false},
        {"a Backspace that joins across the page", pageEnd + 1, true},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        gBuilderCalls = 0;
        ReturnOrJoin({record}, edit.joining ? edit.at - 1 : edit.at, edit.joining);
        const std::int32_t height = TeGetTextHeight(record, true);
        const int built = gBuilderCalls;
        const std::vector<std::string> moved = Layout(record);
        const std::vector<std::string> fresh = FreshLayout(record);
        EXPECT_EQ(TeGetTextHeight(record, false), height);
        ASSERT_EQ(moved.size(), fresh.size());
        for (std::size_t i = 0; i < fresh.size(); ++i)
            ASSERT_EQ(moved[i], fresh[i]) << "record " << i;
        EXPECT_LT(built, static_cast<int>(fresh.size()) / 4);
    }
}

// A character that leaves its line ending where it did, at the same height,
// ends the build there: the lines below keep their places, the page breaks
// forced among them included, and are not fitted again; what they show is
// what a fresh layout shows.
TEST_F(TePagedScript, ACharacterLeavingItsLineAsItWasKeepsTheLinesBelowWithoutFittingThem)
{
    mGlobals.machine.split_size = 4000;
    struct Case {
        const char* name;
        bool keptTogether; // every paragraph kept on one page: breaks forced all through
        bool lastOfPage;   // else a line in the middle of a page
        const char* typed;
        bool stops;        // the line ends as it did
    };
    const Case cases[] = {
        {"the last line of a page", false, true, "x", true},
        {"a line mid-page", false, false, "x", true},
        {"the last line of a page, breaks forced below", true, true, "x", true},
        {"a line mid-page, breaks forced below", true, false, "x", true},
        {"a word that moves to the next line", true, false, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeMemRef record = ScriptRecord(12);
        if (c.keptTogether) {
            const TeSelectPair all{0, static_cast<std::int32_t>(TextOf(record).size())};
            Paragraphs(record, &all, [](TeParInfo& p, TeParInfo& m) {
                p.par_flags = static_cast<std::uint16_t>(p.par_flags | 0x0001);
                m.par_flags = 0x0001;
            });
            FreshLayout(record);
        }
        const std::int32_t middle = static_cast<std::int32_t>(TextOf(record).size()) / 2;
        std::int32_t at = LastLineOfAPage(record, middle);
        ASSERT_GT(at, 0);
        if (!c.lastOfPage)
            at = static_cast<std::int32_t>(TextOf(record).find("counting the doors", at)) + 3;
        const std::int32_t b = BlockOf(record, at);
        ASSERT_GT(static_cast<std::int32_t>(LinesOf(record, b).size()), 60);
        TeRecordOf(record).hooks.procs[kTeHookLineFit] = TeProcTable::Register<TeLineFitHook>(CountingFitter);
        gFitterCalls = 0;
        const auto n = static_cast<std::int32_t>(std::strlen(c.typed));
        TeInsertText(record, reinterpret_cast<const std::uint8_t*>(c.typed), n, at, n == 1 ? 1 : 2, 0, 0);
        TeGetTextHeight(record, true);
        const int fitted = gFitterCalls;
        const std::vector<std::string> edited = Layout(record);
        const std::vector<std::string> fresh = FreshLayout(record);
        ASSERT_EQ(edited.size(), fresh.size());
        for (std::size_t i = 0; i < fresh.size(); ++i)
            ASSERT_EQ(edited[i], fresh[i]) << "record " << i;
        // Only the edited line was fitted.
        if (c.stops) {
            EXPECT_EQ(fitted, 1);
        }
    }
}

// The text's height after an edit comes from blocks placed by counting
// their lines: their bounds and last lines are what re-placing the lines
// one by one gives, and the lines when they are needed what a fresh layout
// gives.
TEST_F(TePagedScript, BlocksBelowAnEditArePlacedByCountingTheirLines)
{
    mGlobals.machine.split_size = 600;
    const TeMemRef record = ScriptRecord(16, true);
    ASSERT_GT(TeCountBlocks(record), 8);
    TeRecordOf(record).hooks.procs[kTeHookLineBuilder] = TeProcTable::Register<TeLineBuildHook>(CountingBuilder);
    const std::int32_t pagesBefore = TeExtentPageCount(record);
    const std::string paste = TextOf(record).substr(100, 1900);
    const auto dialogue = static_cast<std::int32_t>(TextOf(record).find("so tell me why")) + 3;
    const std::int32_t pageEnd = LastLineOfAPage(record, 900);
    ASSERT_GT(pageEnd, 0);
    struct Edit {
        const char* name;
        std::int32_t at;
        std::string inserted; // else one byte is deleted before at
        bool movesLinesBelow;
    };
    const Edit edits[] = {
        {"a Return inside a dialogue paragraph", dialogue, "\r", true},
        {"the Backspace that joins it again", dialogue + 1, "", true},
        {"a Return on the last line of a page", pageEnd, "\r", true},
        {"a Backspace that joins across the page", pageEnd + 1, "", true},
        {"a paste that adds pages", 700, paste, true},
        {"a Backspace at the paste's end", 700 + static_cast<std::int32_t>(paste.size()), "", false},
        {"typing a word", 40, "quietly ", false},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        gBuilderCalls = 0;
        if (edit.inserted.empty()) {
            const TeSelectPair gone{edit.at - 1, edit.at};
            TeDeleteText(record, &gone, 0);
        } else {
            TeInsertText(record, reinterpret_cast<const std::uint8_t*>(edit.inserted.data()),
                         static_cast<std::int32_t>(edit.inserted.size()), edit.at, edit.inserted.size() == 1 ? 1 : 2,
                         0, 0);
        }
        const std::int32_t height = TeGetTextHeight(record, true);
        const std::int32_t pages = TeExtentPageCount(record);
        const int built = gBuilderCalls;
        std::int32_t waiting = 0;
        for (std::int32_t b = 0; b < TeCountBlocks(record); ++b)
            waiting += (Block(record, b).flags & kTeBlockMoved) != 0 ? 1 : 0;
        // The text's last block, with the empty line after its last break,
        // is counted as the others are.
        const bool lastWaits = (Block(record, TeCountBlocks(record) - 1).flags & kTeBlockMoved) != 0;
        const std::vector<std::string> counted = Placement(record);
        TeRebuildAllLines(record);
        EXPECT_EQ(Placement(record), counted);
        EXPECT_EQ(TeGetTextHeight(record, false), height);
        const std::vector<std::string> moved = Layout(record);
        const std::vector<std::string> fresh = FreshLayout(record);
        for (std::size_t i = 0; i < std::min(fresh.size(), moved.size()); ++i)
            ASSERT_EQ(moved[i], fresh[i]) << "record " << i;
        ASSERT_EQ(moved.size(), fresh.size());
        EXPECT_EQ(TeGetTextHeight(record, false), height);
        EXPECT_EQ(TeExtentPageCount(record), pages);
        // Only the edited lines were broken again; the blocks below waited
        // with their records where they were.
        if (edit.inserted.size() <= 8) {
            EXPECT_LT(built, 8);
        }
        if (edit.movesLinesBelow) {
            EXPECT_GT(waiting, 2);
            EXPECT_TRUE(lastWaits);
        }
    }
    EXPECT_GT(TeExtentPageCount(record), pagesBefore);
}

// Keys one after the other, as a view types them: after each the height,
// and the lines of the block below drawn. Blocks that waited through
// several keys with their records where they were still come out where a
// layout that places every line after every key puts them.
TEST_F(TePagedScript, BlocksThatWaitThroughSeveralEditsComeOutWhereTheyBelong)
{
    mGlobals.machine.split_size = 600;
    const TeMemRef record = ScriptRecord(16, true);
    const TeMemRef reference = ScriptRecord(16, true);
    const auto dialogue = static_cast<std::int32_t>(TextOf(record).find("so tell me why")) + 3;
    const std::int32_t pageEnd = LastLineOfAPage(record, 900);
    ASSERT_GT(pageEnd, 0);
    const std::int32_t places[] = {dialogue, pageEnd, dialogue, dialogue, pageEnd};
    int step = 0;
    for (const std::int32_t at : places) {
        for (const bool joining : {false, true}) {
            SCOPED_TRACE(testing::Message() << "key " << ++step);
            ReturnOrJoin({record, reference}, at, joining);
            TeRebuildAllLines(reference);
            ASSERT_EQ(TeGetTextHeight(record, true), TeGetTextHeight(reference, false));
            ASSERT_EQ(TeExtentPageCount(record), TeExtentPageCount(reference));
            ASSERT_EQ(Placement(record), Placement(reference));
            // The view draws the page below the edit.
            TeFindTextBlock(record, std::min(at + 400, TeGetTextSize(record) - 1), true, false);
        }
    }
    TeRebuildAllLines(record);
    EXPECT_EQ(Layout(record), Layout(reference));
}

// A block placed by counting keeps its place through later questions only
// while what it follows and the pages stay where they were: moving the
// pages, or an edit above, places it again.
TEST_F(TePagedScript, BlocksPlacedByCountFollowThePagesAndTheEditsAbove)
{
    mGlobals.machine.split_size = 600;
    const TeMemRef record = ScriptRecord(16, true);
    const TeMemRef reference = ScriptRecord(16, true);
    const auto dialogue = static_cast<std::int32_t>(TextOf(record).find("so tell me why")) + 3;
    const std::uint8_t cr = '\r';
    struct Step {
        const char* name;
        std::int32_t pagesDown; // else a Return at the dialogue
    };
    const Step steps[] = {{"a Return", 0}, {"the pages moved down", 36}, {"another Return", 0},
                          {"the pages moved up", -12}, {"the pages moved by a part of a line", 5}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        for (const TeMemRef r : {record, reference}) {
            if (step.pagesDown != 0)
                TeOffsetAreas(r, 0, step.pagesDown, true, false, false);
            else
                TeInsertText(r, &cr, 1, dialogue, 1, 0, 0);
        }
        TeRebuildAllLines(reference);
        // Asked twice, as a view asks for the height and the page count.
        ASSERT_EQ(TeGetTextHeight(record, true), TeGetTextHeight(reference, false));
        ASSERT_EQ(TeGetTextHeight(record, true), TeGetTextHeight(reference, false));
        ASSERT_EQ(TeExtentPageCount(record), TeExtentPageCount(reference));
        ASSERT_EQ(Placement(record), Placement(reference));
    }
    TeRebuildAllLines(record);
    EXPECT_EQ(Layout(record), Layout(reference));
}

TEST_F(TeLines, SoftBreaksEndLinesUnlessTheyAreText)
{
    struct Case {
        const char* name;
        std::string text;
        bool inline_;
        std::vector<std::uint16_t> starts;
        std::uint16_t firstEnd; // the end flags of the first line
    };
    const Case cases[] = {
        {"softBreak", "ab\ncd", false, {0, 3}, kTeLineEnd | kTeLineSoftBreak},
        {"softBreakAsText", "ab\ncd", true, {0}, kTeLineEnd},
        {"afterAParagraphEnd", "ab\r\ncd", true, {0, 4}, kTeLineEnd | kTeLineEndsParagraph | kTeLineSoftBreak},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeMemRef record = Record(c.text);
        if (c.inline_)
            TeSetAttributes(record, TeGetAttributes(record) | kTeAttrSoftBreaksInline);
        Block(record).flags = kTeBlockTextChanged;
        TeRebuildAllLines(record);
        std::vector<std::uint16_t> starts;
        for (const TeLineRecord& line : LineStarts(record))
            starts.push_back(line.offset);
        EXPECT_EQ(starts, c.starts);
        std::uint16_t endFlags = 0;
        for (const TeLineRecord& line : LinesOf(record)) {
            if ((line.flags & kTeLineEnd) != 0) {
                endFlags = line.flags & (kTeLineEnd | kTeLineEndsParagraph | kTeLineSoftBreak);
                break;
            }
        }
        EXPECT_EQ(endFlags, c.firstEnd);
    }
}

TEST_F(TeLines, APartialRebuildGivesTheLinesOfAFullOne)
{
    struct Case {
        const char* name;
        const char* text;
        std::int32_t at;
        std::string typed;
    };
    const Case cases[] = {
        {"atTheEnd", "aaa bbb\rccc", 11, "d"},
        {"intoTheLastEmptyLine", "aaa bbb\r", 8, "c"},
        {"aParagraphEnd", "aaa bbb ccc ddd\reee", 4, "\r"},
        {"aWordTooLong", "aaa bbb ccc ddd eee", 1, "xxxxxxxxxxxx"},
        {"atTheStart", "aaa bbb ccc", 0, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeMemRef record = Record(c.text, TeRect{0, 0, 1000, 10 * kAdvance});
        TeRebuildAllLines(record);
        Type(record, c.at, c.typed);
        TeLayoutChange change{};
        TeRebuildBlockLines(record, 0, &change, true);
        EXPECT_GE(change.lines, 1);
        const std::vector<TeLineRecord> partial = LinesOf(record);
        Block(record).flags = kTeBlockTextChanged;
        TeRebuildBlockLines(record, 0, nullptr, true);
        const std::vector<TeLineRecord> full = LinesOf(record);
        ASSERT_EQ(partial.size(), full.size());
        for (std::size_t i = 0; i < full.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(partial[i].offset, full[i].offset);
            EXPECT_EQ(partial[i].flags, full[i].flags);
            EXPECT_EQ(partial[i].bounds, full[i].bounds);
        }
    }
}

// A block's bounds are the union (as TeUnionRect makes it) of its line
// records: empty-width lines add nothing once the bounds have an extent.
TEST_F(TeLines, ABlocksBoundsAreTheUnionOfItsLineRecords)
{
    struct Case {
        const char* name;
        const char* text;
        std::int32_t at; // typed into, then built again from the edited line
        std::int32_t hideFrom;
        std::int32_t hideTo;
    };
    const Case cases[] = {
        {"empty paragraphs first", "\r\raaa bbb ccc ddd\reee", 9, 0, 0},
        {"an empty last line", "aaa bbb ccc ddd eee\r", 2, 0, 0},
        {"empty paragraphs between", "aaa bbb\r\r\rccc ddd eee fff", 13, 0, 0},
        {"only breaks", "\r\r\r", 1, 0, 0},
        {"a hidden last paragraph: a line without width", "aaa bbb\rccc", 2, 8, 11},
        {"a hidden paragraph between", "aaa bbb\rccc\reee fff ggg", 15, 8, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeMemRef record = Record(c.text, TeRect{0, 0, 1000, 10 * kAdvance});
        if (c.hideTo > c.hideFrom) {
            Hide(record, c.hideFrom, c.hideTo);
            TeSetAttributes(record, TeGetAttributes(record) | kTeAttrHiddenText);
            Block(record).flags = kTeBlockTextChanged;
        }
        TeRebuildAllLines(record);
        const auto unionOfLines = [&] {
            TeRect out{};
            for (const TeLineRecord& line : LinesOf(record)) {
                if (line.flags != kTeLineTerminator)
                    TeUnionRect(out, line.bounds, out);
            }
            return out;
        };
        EXPECT_EQ(Block(record).bounds, unionOfLines());
        Type(record, c.at, "x");
        TeRebuildBlockLines(record, 0, nullptr, true);
        EXPECT_EQ(Block(record).bounds, unionOfLines());
    }
}

// A block the position cache no longer holds (three slots, many blocks
// laid out again below an edit) is measured around the lines a build makes,
// not whole, and breaks as a block measured whole does: proportional
// widths, lines built again to the block's end, lines re-placed.
TEST_F(TeLines, ABuildInsideAnUncachedBlockMeasuresOnlyItsLinesAndBreaksAsAWholeMeasure)
{
    struct Case {
        const char* name;
        const char* marker; // typed just before it
        std::string typed;
        bool exclusion;     // an exclusion area below the text: no lines re-placed
        bool fewMeasured;   // the build stays in one or two paragraphs
        enum { kPlain, kBigger, kTwoByte, kHiddenParagraph } styling;
    };
    const Case cases[] = {
        {"a word typed mid-paragraph", "the ninth", "immense meme ", false, true, Case::kPlain},
        {"a Return mid-paragraph", "the ninth", "\r", false, true, Case::kPlain},
        {"a Return in the last paragraph", "the last", "\r", false, true, Case::kPlain},
        {"a Return with every line after it built again", "the ninth", "\r", true, false, Case::kPlain},
        {"a word typed with every line after it built again", "the second", "mime ", true, false, Case::kPlain},
        // Runs of another size start and end inside the measured lines.
        {"a word typed into text set bigger", "the ninth", "immense ", false, true, Case::kBigger},
        {"a Return with every line after it built again, text set bigger", "the ninth", "\r", true, false,
         Case::kBigger},
        // Two-byte characters are measured with the block.
        {"a word typed in a block with two-byte text", "the ninth", "immense ", false, false, Case::kTwoByte},
        // A short paragraph, a hidden one, then the tenth: a hidden
        // paragraph mark is no line end, so the block is measured whole.
        {"words that wrap typed before a hidden paragraph", "beta", "immense meme mime immense meme mime ", false,
         false, Case::kHiddenParagraph},
        {"a Return before a hidden paragraph with every line after it built again", "beta", "\r", true, false,
         Case::kHiddenParagraph},
    };
    mPlatform.FixedFonts().SetAdvance('e', 0.55);
    mPlatform.FixedFonts().SetAdvance('m', 0.9);
    mPlatform.FixedFonts().SetAdvance('i', 0.3);
    const char* ordinals[] = {"first", "second", "third", "fourth", "fifth", "sixth",
                              "seventh", "eighth", "ninth", "tenth", "eleventh", "last"};
    std::string text;
    for (const char* ordinal : ordinals) {
        text += std::string("In the ") + ordinal + " paragraph some men meet in time, measure the remaining items "
                + "and mime a merry time.\r";
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeMemRef record = Record(text, TeRect{0, 0, 4000, 37 * kAdvance});
        ASSERT_EQ(TeCountBlocks(record), 1);
        if (c.exclusion) {
            const TeRect below{3900, 0, 3950, 37 * kAdvance};
            const TeMemRef shape = TeNewShape(mMemory, &below);
            TeSetAreas(record, kTeNoBlock, kTeNoBlock, shape);
            TeDisposeShape(shape);
        }
        const auto ninth = static_cast<std::int32_t>(text.find("ninth"));
        if (c.styling == Case::kBigger) {
            for (const std::int32_t from : {ninth - 30, ninth + 40, ninth + 300}) {
                Style(record, from, from + 25, [](TeStyleRecord& st, TeStyleRecord& m) {
                    st.style_words[1] = 17 << 16;
                    m.style_words[1] = -1;
                });
            }
        } else if (c.styling == Case::kTwoByte) {
            Wide(record, 10, 14);
        } else if (c.styling == Case::kHiddenParagraph) {
            const std::string shortAndHidden = "Alpha beta\rNOTE\r";
            const auto tenth = static_cast<std::int32_t>(text.rfind('\r', text.find("tenth")) + 1);
            PutBytes(record, tenth, shortAndHidden);
            Hide(record, tenth + 11, tenth + static_cast<std::int32_t>(shortAndHidden.size()));
            TeSetAttributes(record, TeGetAttributes(record) | kTeAttrHiddenText);
            Block(record).flags = kTeBlockTextChanged;
        }
        TeRebuildAllLines(record);
        const auto at = static_cast<std::int32_t>(TextOf(record).find(c.marker));
        ASSERT_GT(at, 0);
        const long before = mPlatform.FixedFonts().AdvanceCount();
        Type(record, at, c.typed);
        TeLayoutChange change{};
        TeRebuildBlockLines(record, 0, &change, true);
        const long measured = mPlatform.FixedFonts().AdvanceCount() - before;
        if (c.fewMeasured) {
            EXPECT_LT(measured, static_cast<long>(text.size()) / 4);
        }
        // Measured whole only where a range could not be measured alone.
        EXPECT_EQ(TeBlockPositionsCached(record, Block(record)),
                  c.styling == Case::kTwoByte || c.styling == Case::kHiddenParagraph);
        const std::vector<TeLineRecord> partial = LinesOf(record);
        Block(record).flags = kTeBlockTextChanged;
        TeRebuildBlockLines(record, 0, nullptr, true);
        EXPECT_TRUE(TeBlockPositionsCached(record, Block(record)));
        const std::vector<TeLineRecord> whole = LinesOf(record);
        ASSERT_EQ(partial.size(), whole.size());
        for (std::size_t i = 0; i < whole.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(partial[i].offset, whole[i].offset);
            EXPECT_EQ(partial[i].flags, whole[i].flags);
            EXPECT_EQ(partial[i].area_index, whole[i].area_index);
            EXPECT_EQ(partial[i].bounds, whole[i].bounds);
        }
    }
}

TEST_F(TeLines, AnEmptyLineGoesBesideOrBelowTheExclusionArea)
{
    struct Case {
        const char* name;
        TeRect exclusion;
        std::int16_t alignment;
        TePoint topLeft;
    };
    const Case cases[] = {
        {"besideOnTheRight", {0, 0, 20, 100}, 0, {0, 100}},
        {"besideOnTheLeft", {0, 200, 20, 300}, 2, {0, 200}},
        {"belowABand", {0, 0, 20, 300}, 0, {20, 0}},
        {"clear", {40, 0, 60, 300}, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeMemRef record = Record("");
        Paragraphs(record, nullptr, [&](TeParInfo& p, TeParInfo& m) {
            p.alignment = c.alignment;
            m.alignment = -1;
        });
        const TeMemRef shape = TeNewShape(mMemory, &c.exclusion);
        TeSetAreas(record, kTeNoBlock, kTeNoBlock, shape);
        TeDisposeShape(shape);
        Block(record).flags = kTeBlockTextChanged;
        TeRebuildAllLines(record);
        const TeLineRecord line = LinesOf(record)[0];
        const std::int32_t left = c.alignment == 2 ? line.bounds.right : line.bounds.left;
        EXPECT_EQ(line.bounds.top, c.topLeft.v);
        EXPECT_EQ(left, c.topLeft.h);
    }
}

TEST_F(TeLines, ABlockOfHiddenTextIsOneHiddenEmptyLine)
{
    const TeMemRef record = Record("hidden");
    Hide(record, 0, 6);
    for (const bool hiding : {false, true}) {
        SCOPED_TRACE(hiding);
        std::uint32_t attributes = TeGetAttributes(record) & ~kTeAttrHiddenText;
        TeSetAttributes(record, attributes | (hiding ? kTeAttrHiddenText : 0));
        Block(record).flags = kTeBlockTextChanged;
        TeRebuildAllLines(record);
        const std::vector<TeLineRecord> lines = LinesOf(record);
        if (!hiding) {
            EXPECT_EQ(Block(record).flags & kTeBlockHidden, 0);
            EXPECT_EQ(lines[0].bounds.right, 6 * kAdvance);
            continue;
        }
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NE(Block(record).flags & kTeBlockHidden, 0);
        EXPECT_EQ(lines[0].flags & 0x0FFF, 0x0E02);
        EXPECT_EQ(lines[1].offset, 6);
        EXPECT_EQ(Block(record).bounds, (TeRect{0, 0, 0, 0}));
    }
}

TEST_F(TeLines, AWidowRuleMovesAParagraphToTheNextPage)
{
    // Pages of four lines; the second paragraph has four lines, so that its
    // last one would be alone on the next page.
    for (const std::int16_t minimum : {0, 2}) {
        SCOPED_TRACE(minimum);
        const TeMemRef record =
            Record("p1 p1 p1\rp2 p2 p2 p2 p2 p2 p2 p2 p2 p2", TeRect{0, 0, 4 * kLineHeight, 10 * kAdvance});
        TeDocInfo info;
        TeGetDocInfo(record, info);
        info.flags |= kTeInfoRepeatVertical;
        info.widow_minimum = minimum;
        TeSetDocInfo(record, info, true, 0);
        TeRebuildAllLines(record);
        const std::vector<TeLineRecord> starts = LineStarts(record);
        ASSERT_EQ(starts.size(), 5u);
        EXPECT_EQ(starts[1].offset, 9);
        EXPECT_EQ(starts[1].area_index, minimum == 0 ? 0u : 1u);
        EXPECT_EQ(starts[1].bounds.top, minimum == 0 ? kLineHeight : 4 * kLineHeight);
        EXPECT_EQ(starts[4].area_index, 1u);
        EXPECT_EQ(TeRecordOf(record).page_break_offset, 0);
    }
}

// The line-length limit of the forced-break tests: lines end at this
// block offset.
std::int32_t gLineEndAt = -1;

void EndLineAt(TeMemRef record, TeLineState* state, std::int16_t verb)
{
    (void)record;
    if (verb == 1 && gLineEndAt > state->line_offset && gLineEndAt - state->line_offset < state->chars_left)
        state->chars_left = gLineEndAt - state->line_offset;
}

TEST_F(TeLines, ForcedPageBreaksInOneBlockAddUpAndKeepTheLinesAbove)
{
    // Pages of four lines, ten characters wide: eight one-line paragraphs.
    const TeMemRef record =
        Record("aa\rbb\rcc\rdd\ree\rff\rgg\rhh", TeRect{0, 0, 4 * kLineHeight, 10 * kAdvance});
    SetInfoFlags(record, kTeInfoRepeatVertical);
    TeRebuildAllLines(record);
    auto pages = [&] {
        std::vector<std::uint32_t> out;
        for (const TeLineRecord& line : LineStarts(record))
            out.push_back(line.area_index);
        return out;
    };
    ASSERT_EQ(pages(), (std::vector<std::uint32_t>{0, 0, 0, 0, 1, 1, 1, 1}));
    const std::vector<TeLineRecord> before = LineStarts(record);
    TeForcePageBreak(record, 0, 6, nullptr);  // "cc" opens page 1
    EXPECT_EQ(pages(), (std::vector<std::uint32_t>{0, 0, 1, 1, 1, 1, 2, 2}));
    TeForcePageBreak(record, 0, 15, nullptr); // "ff" opens page 2
    EXPECT_EQ(pages(), (std::vector<std::uint32_t>{0, 0, 1, 1, 1, 2, 2, 2}));
    EXPECT_EQ(LineStarts(record)[0].bounds, before[0].bounds);
    EXPECT_EQ(LineStarts(record)[1].bounds, before[1].bounds);
    EXPECT_EQ(TeRecordOf(record).page_break_offset, 0);
    // Where a page starts already, or outside the block, nothing moves.
    TeForcePageBreak(record, 0, 0, nullptr);
    TeForcePageBreak(record, 0, 99, nullptr);
    TeForcePageBreak(record, 3, 6, nullptr);
    EXPECT_EQ(pages(), (std::vector<std::uint32_t>{0, 0, 1, 1, 1, 2, 2, 2}));
    // A fresh layout forgets the forced breaks.
    Block(record).flags = kTeBlockTextChanged;
    TeRebuildAllLines(record);
    EXPECT_EQ(pages(), (std::vector<std::uint32_t>{0, 0, 0, 0, 1, 1, 1, 1}));
}

TEST_F(TeLines, ALineLengthLimitLetsAPageBreakInsideAParagraph)
{
    // One paragraph of six lines on pages of four.
    const TeMemRef record = Record("aaa bbb ccc ddd eee fff ggg hhh iii jjj kkk lll",
                                   TeRect{0, 0, 4 * kLineHeight, 8 * kAdvance});
    SetInfoFlags(record, kTeInfoRepeatVertical);
    TeRebuildAllLines(record);
    ASSERT_EQ(LineStarts(record).size(), 6u);
    EXPECT_EQ(LineStarts(record)[4].area_index, 1u);
    TeRecordOf(record).hooks.procs[kTeHookLineNotify] = TeProcTable::Register<TeLineNotifyHook>(EndLineAt);
    gLineEndAt = 28; // inside the fourth line, "ggg hhh "
    TeForcePageBreak(record, 0, 28, nullptr);
    gLineEndAt = -1;
    const std::vector<TeLineRecord> starts = LineStarts(record);
    ASSERT_EQ(starts.size(), 7u);
    EXPECT_EQ(starts[3].offset, 24);
    EXPECT_EQ(starts[3].area_index, 0u);
    EXPECT_EQ(starts[4].offset, 28);
    EXPECT_EQ(starts[4].area_index, 1u);
    EXPECT_EQ(starts[6].area_index, 1u);
    EXPECT_EQ(TeRecordOf(record).page_break_offset, 0);
}

} // namespace

namespace {

// A page-break hook that, as a script's page rules do, lays out the block
// after the one just built before that block's own rebuild ends.
bool gLookingAhead = false;

void LookAheadPageBreak(TeMemRef record, TeTextBlock* block, TeLayoutChange* change, std::int32_t first,
                        std::int32_t end, std::int16_t result)
{
    TeDefaultPageBreak(record, block, change, first, end, result);
    const std::int32_t next = static_cast<std::int32_t>(block - TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks)) + 1;
    if (gLookingAhead || next >= TeCountBlocks(record))
        return;
    gLookingAhead = true;
    try {
        TeRebuildBlockLines(record, next, nullptr, true);
    } catch (...) {
        gLookingAhead = false;
        throw;
    }
    gLookingAhead = false;
}

// A page rule of the kind a script's are: a cue (a one-line paragraph
// indented as "MARA" is) does not end a page when the block goes on past
// it; the page breaks before it, which builds the block again inside its
// own build. Every cue of the block is seen to, whatever the build before.
void CueOpensPage(TeMemRef record, TeTextBlock* block, TeLayoutChange* change, std::int32_t first, std::int32_t end,
                  std::int16_t result)
{
    TeDefaultPageBreak(record, block, change, first, end, result);
    if (TeRecordOf(record).page_break_offset != 0)
        return;
    const auto index = static_cast<std::int32_t>(block - TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks));
    for (bool moved = true; moved;) {
        moved = false;
        const TeTextBlock& now = *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, index);
        const TeLineRecord* lines = TeBlockPtr<TeLineRecord>(now.lines);
        for (std::int32_t i = 0, n = TeBlockCount(now.lines); i + 1 < n && lines[i + 1].flags != kTeLineTerminator;
             ++i) {
            const std::int32_t at = now.start + lines[i].offset;
            if ((lines[i].flags & kTeLineParagraphStart) != 0 && (lines[i].flags & kTeLineEndsParagraph) != 0
                && lines[i + 1].area_index != lines[i].area_index
                && TeGetParFormatAt(record, at)->left_indent == 120) {
                TeForcePageBreak(record, index, at, change);
                moved = true;
                break;
            }
        }
    }
}

// A page rule of the kind a script's are across blocks: when a block opens
// a page, the last paragraph of the block before goes over with it. The
// break is forced in the block before while this one is built, and this one
// is built again after it.
bool gMovingBack = false;
int gMovesBack = 0;

void LeadGoesWithTheBlock(TeMemRef record, TeTextBlock* block, TeLayoutChange* change, std::int32_t first,
                          std::int32_t end, std::int16_t result)
{
    TeDefaultPageBreak(record, block, change, first, end, result);
    const auto index = static_cast<std::int32_t>(block - TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks));
    if (gMovingBack || TeRecordOf(record).page_break_offset != 0 || index == 0 || TeBlockCount(block->lines) == 0)
        return;
    const TeTextBlock& before = *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, index - 1);
    const TeLineRecord* lines = TeBlockPtr<TeLineRecord>(before.lines);
    std::int32_t n = TeBlockCount(before.lines);
    while (n > 0 && lines[n - 1].flags == kTeLineTerminator)
        --n;
    std::int32_t lead = n - 1;
    while (lead > 0 && (lines[lead].flags & kTeLineParagraphStart) == 0)
        --lead;
    if (lead <= 0 || TeBlockPtr<TeLineRecord>(block->lines)[0].area_index == lines[n - 1].area_index
        || lines[lead - 1].area_index != lines[lead].area_index)
        return;
    gMovingBack = true;
    ++gMovesBack;
    try {
        TeForcePageBreak(record, index - 1, before.start + lines[lead].offset, nullptr);
        TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, index)->flags |= kTeBlockMoved;
        TeRebuildBlockLines(record, index, nullptr, true);
    } catch (...) {
        gMovingBack = false;
        throw;
    }
    gMovingBack = false;
}

} // namespace

// The height a view sets its scroll bar from, asked without laying the text
// out: Returns and the Backspaces that take them back, with the block of the
// edit and the one below it laid out as typing and drawing do, leave it
// where it was, and a full layout then gives a fresh layout's height. Also
// when the page rules lay the block below out while the edited one is built,
// and when they force a page break in the edited block, building it again
// inside its own build.
TEST_F(TePagedScript, ReturnAndBackspaceLeaveTheEstimatedHeightWhereItWas)
{
    mGlobals.machine.split_size = 600;
    struct Rules {
        const char* name;
        TePageBreakHook* hook;
    };
    const Rules rules[] = {
        {"plain page rules", nullptr},
        {"page rules that look ahead", LookAheadPageBreak},
        {"page rules that break before a cue", CueOpensPage},
    };
    for (const Rules& rule : rules) {
        SCOPED_TRACE(rule.name);
        const TeMemRef record = ScriptRecord(16, true);
        if (rule.hook != nullptr) {
            TeRecordOf(record).hooks.procs[kTeHookPageBreak] = TeProcTable::Register<TePageBreakHook>(rule.hook);
            for (std::int32_t b = 0; b < TeCountBlocks(record); ++b)
                Block(record, b).flags |= kTeBlockTextChanged;
            TeRebuildAllLines(record);
        }
        ASSERT_GT(TeCountBlocks(record), 8);
        const std::string& text = TextOf(record);
        // The first block, the last, and places all through the text, so
        // that some Returns move a page break that the rules decide.
        std::vector<std::int32_t> places{10, static_cast<std::int32_t>(text.rfind("DEV"))};
        for (std::size_t at = text.size() / 41; at + 10 < text.size(); at += text.size() / 41)
            places.push_back(static_cast<std::int32_t>(at));
        const std::int32_t before = TeGetTextHeight(record, false);
        const std::uint8_t cr = '\r';
        for (const std::int32_t at : places) {
            SCOPED_TRACE(at);
            for (int pair = 0; pair < 3; ++pair) {
                TeInsertText(record, &cr, 1, at, 1, 0, 0);
                TeRebuildBlockLines(record, BlockOf(record, at), nullptr, true);
                TeRebuildBlockLines(record, BlockOf(record, at) + 1, nullptr, true);
                const TeSelectPair gone{at, at + 1};
                TeDeleteText(record, &gone, 0);
                TeRebuildBlockLines(record, BlockOf(record, at), nullptr, true);
                // The block below as drawing lays it out.
                if (!TePlaceBlockByCount(record, BlockOf(record, at) + 1))
                    TeRebuildBlockLines(record, BlockOf(record, at) + 1, nullptr, true);
                ASSERT_EQ(TeGetTextHeight(record, false), before) << "pair " << pair;
            }
        }
        const std::int32_t laidOut = TeGetTextHeight(record, true);
        FreshLayout(record);
        EXPECT_EQ(TeGetTextHeight(record, false), laidOut);
        EXPECT_EQ(laidOut, before);
    }
}

// Returns that push a block onto a new page, the page rules then moving the
// break back into the block before while this one is built: the blocks
// below, left waiting, move once, with the built block's bottom, and are
// placed as a fresh layout places them.
TEST_F(TePagedScript, ABreakMovedBackIntoTheBlockBeforeMovesTheBlocksBelowOnce)
{
    mGlobals.machine.split_size = 600;
    int moves = 0;
    for (std::int32_t k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        const TeMemRef record = ScriptRecord(16, true);
        const TeMemRef reference = ScriptRecord(16, true);
        ASSERT_GT(TeCountBlocks(record), 8);
        for (const TeMemRef r : {record, reference}) {
            TeRecordOf(r).hooks.procs[kTeHookPageBreak] = TeProcTable::Register<TePageBreakHook>(LeadGoesWithTheBlock);
            FreshLayout(r);
        }
        // Where the blocks below and the text's end stand from the built
        // block's bottom.
        auto below = [&] {
            const std::int32_t bottom = Block(record, k).bounds.bottom;
            std::vector<std::int32_t> out{TeGetTextHeight(record, false) - bottom};
            for (std::int32_t b = k + 1; b < TeCountBlocks(record); ++b)
                out.push_back(Block(record, b).bounds.top - bottom);
            return out;
        };
        for (int key = 0; key < 2 * 20; ++key) {
            SCOPED_TRACE(key);
            const std::vector<std::int32_t> was = below();
            ReturnOrJoin({record, reference}, Block(record, k - 1).start + 1, false);
            // Typing lays out the edited block, drawing the one below it.
            gMovesBack = 0;
            TeRebuildBlockLines(record, k - 1, nullptr, true);
            TeRebuildBlockLines(record, k, nullptr, true);
            const int moved = gMovesBack;
            ASSERT_EQ(below(), was) << "moved back " << moved;
            if (moved != 0) {
                moves += moved;
                FreshLayout(reference);
                TeRebuildAllLines(record);
                EXPECT_EQ(Placement(record), Placement(reference));
                EXPECT_EQ(TeGetTextHeight(record, false), TeGetTextHeight(reference, false));
                break;
            }
        }
    }
    EXPECT_GT(moves, 0);
}

// The text height after keys that move the blocks below them, those blocks
// left waiting as typing and drawing leave them, is a fresh layout's, and
// so are the page count and what drawing, the line places and a look-up by
// point then find far below.
TEST_F(TePagedScript, TheHeightAfterAKeyAndWhatTheBlocksBelowAnswerAreAFreshLayouts)
{
    mGlobals.machine.split_size = 600;
    const TeMemRef record = ScriptRecord(16, true);
    const TeMemRef reference = ScriptRecord(16, true);
    ASSERT_GT(TeCountBlocks(record), 8);
    const auto dialogue = static_cast<std::int32_t>(TextOf(record).find("so tell me why")) + 3;
    const std::int32_t pageEnd = LastLineOfAPage(record, 900);
    ASSERT_GT(pageEnd, 0);
    struct Key {
        const char* name;
        std::int32_t at;
        bool joining; // a Backspace joining the line at at to the one before
    };
    const Key keys[] = {
        {"a Return in a dialogue", dialogue, false}, {"another one", dialogue, false},
        {"a Backspace taking it back", dialogue, true}, {"a Return on the last line of a page", pageEnd, false},
        {"its Backspace", pageEnd, true},           {"the last Backspace", dialogue, true},
    };
    const std::uint8_t cr = '\r';
    for (const Key& key : keys) {
        SCOPED_TRACE(key.name);
        for (const TeMemRef r : {record, reference}) {
            if (key.joining) {
                const TeSelectPair gone{key.at, key.at + 1};
                TeDeleteText(r, &gone, 0);
            } else {
                TeInsertText(r, &cr, 1, key.at, 1, 0, 0);
            }
        }
        // Typing lays out the edited block, drawing the one below it.
        TeRebuildBlockLines(record, BlockOf(record, key.at), nullptr, true);
        TeRebuildBlockLines(record, BlockOf(record, key.at) + 1, nullptr, true);
        TeRebuildAllLines(reference);
        ASSERT_EQ(TeGetTextHeight(record, true), TeGetTextHeight(reference, false));
        ASSERT_EQ(TePageCount(record, nullptr), TePageCount(reference, nullptr));
        // Far below: the line place of an offset in the last block but one,
        // the last block as drawing places it, and the offset at a point.
        const std::int32_t last = TeCountBlocks(record) - 1;
        const std::int32_t far = Block(reference, last - 1).start + 5;
        std::int32_t area = -1;
        std::int32_t areaThere = -1;
        TeRect extent{};
        TeRect extentThere{};
        ASSERT_TRUE(TeFindLinePlace(record, far, &area, &extent));
        ASSERT_TRUE(TeFindLinePlace(reference, far, &areaThere, &extentThere));
        EXPECT_EQ(area, areaThere);
        EXPECT_EQ(extent, extentThere);
        TePlaceBlockByCount(record, last);
        EXPECT_EQ(Placement(record).back(), Placement(reference).back());
        const TePoint point{extentThere.top + 1, extentThere.left + 1};
        TeSelectPoint found{};
        TeSelectPoint foundThere{};
        TeDefaultPointToOffset(record, &point, 0, &found);
        TeDefaultPointToOffset(reference, &point, 0, &foundThere);
        EXPECT_EQ(found.offset, foundThere.offset);
    }
    TeRebuildAllLines(record);
    EXPECT_EQ(Layout(record), Layout(reference));
}

// The place of the line holding an offset, looked up by halving, is the
// line a walk over its block's records finds: on every offset of a paged
// script in many blocks, with lines of several segments, lines that end a
// block or a page and the empty line after the text. A hidden block has
// no place.
TEST_F(TePagedScript, TheLinePlaceOfAnOffsetIsTheLineAWalkFinds)
{
    mGlobals.machine.split_size = 600;
    const TeMemRef record = ScriptRecord(6, true);
    const auto size = static_cast<std::int32_t>(TextOf(record).size());
    // Words of another style divide their lines into segments.
    for (std::int32_t at = 20; at + 9 < size; at += 97)
        SetAttribute(record, at, at + 9, 0, 1);
    TeRebuildAllLines(record);
    ASSERT_GT(TeCountBlocks(record), 4);
    ASSERT_GT(Block(record, TeCountBlocks(record) - 1).last_line.area_index, 1u);
    std::int32_t segmented = 0;
    for (std::int32_t offset = 0; offset <= size; ++offset) {
        std::int32_t b = 0;
        while (b + 1 < TeCountBlocks(record) && Block(record, b).end <= offset)
            ++b;
        const std::vector<TeLineRecord> lines = LinesOf(record, b);
        const auto count = static_cast<std::int32_t>(lines.size());
        std::int32_t first = 0;
        std::int32_t last = 0;
        for (std::int32_t l = 0; l < count && lines[l].flags != kTeLineTerminator; l = last + 1) {
            first = l;
            last = TeLineEndIndex(lines.data(), count, l);
            if (offset < Block(record, b).start + lines[last + 1].offset || lines[last + 1].flags == kTeLineTerminator)
                break;
        }
        segmented += last > first ? 1 : 0;
        std::int32_t area = -1;
        TeRect extent{};
        ASSERT_TRUE(TeFindLinePlace(record, offset, &area, &extent)) << offset;
        ASSERT_EQ(area, static_cast<std::int32_t>(lines[first].area_index)) << offset;
        ASSERT_EQ(extent, TeLineExtent(lines.data(), first, last)) << offset;
    }
    EXPECT_GT(segmented, 0);
    const TeTextBlock hidden = Block(record, 2);
    Hide(record, hidden.start, hidden.end);
    TeSetAttributes(record, TeGetAttributes(record) | kTeAttrHiddenText);
    for (std::int32_t b = 0; b < TeCountBlocks(record); ++b)
        Block(record, b).flags |= kTeBlockTextChanged;
    EXPECT_FALSE(TeFindLinePlace(record, hidden.start + 1, nullptr, nullptr));
    EXPECT_TRUE(TeFindLinePlace(record, Block(record, 3).start + 1, nullptr, nullptr));
}

// Counting the pages lays out what waits: after edits above the last block,
// which leave that block clean and the extent where it was, the count is a
// fresh layout's.
TEST_F(TePagedScript, CountingPagesLaysOutTheBlocksAnEditAboveLeftWaiting)
{
    mGlobals.machine.split_size = 600;
    const TeMemRef record = ScriptRecord(16, true);
    const auto at = static_cast<std::int32_t>(TextOf(record).find("DEV", 900));
    const std::string returns(40, '\r');
    const std::string paste = TextOf(record).substr(100, 1900);
    struct Edit {
        const char* name;
        std::string inserted; // else the bytes of the step before are deleted again
    };
    const Edit edits[] = {{"Returns that add pages", returns}, {"taking them back", ""},
                          {"a paste that adds pages", paste}, {"taking it back", ""}};
    std::int32_t last = 0;
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        if (edit.inserted.empty()) {
            const TeSelectPair gone{at, at + last};
            TeDeleteText(record, &gone, 0);
        } else {
            last = static_cast<std::int32_t>(edit.inserted.size());
            TeInsertText(record, reinterpret_cast<const std::uint8_t*>(edit.inserted.data()), last, at, 2, 0, 0);
        }
        const std::int32_t counted = TePageCount(record, nullptr);
        FreshLayout(record);
        EXPECT_EQ(counted, TeExtentPageCount(record));
        EXPECT_EQ(TePageCount(record, nullptr), counted);
    }
}

// A place to type on a page boundary, in the first such line at or after
// from: inside the last line of a page, the first line of the next, or
// the last line of a block whose paragraph runs on into the next block.
class TePagedRules : public TePagedScript {
protected:
    enum class Spot { kLastOfPage, kFirstOfPage, kBlockEdge };

    static std::int32_t SpotIn(TeMemRef record, Spot spot, std::int32_t from)
    {
        const std::int32_t count = TeCountBlocks(record);
        for (std::int32_t b = 0; b < count; ++b) {
            const TeTextBlock& block = Block(record, b);
            const std::vector<TeLineRecord> starts = LineStarts(record, b);
            // A few characters into the line, when it has them.
            auto inside = [&](std::size_t i) {
                const std::int32_t end = i + 1 < starts.size() ? starts[i + 1].offset : block.end - block.start;
                return block.start + starts[i].offset + std::clamp(end - starts[i].offset - 1, 0, 3);
            };
            for (std::size_t i = 0; i < starts.size(); ++i) {
                if (block.start + starts[i].offset < from)
                    continue;
                if (spot == Spot::kBlockEdge) {
                    if (i + 1 == starts.size() && b + 1 < count
                        && (LineStarts(record, b + 1)[0].flags & kTeLineParagraphStart) == 0)
                        return inside(i);
                } else if (i + 1 < starts.size() && starts[i + 1].area_index != starts[i].area_index) {
                    return inside(spot == Spot::kLastOfPage ? i : i + 1);
                }
            }
        }
        return -1;
    }
};

// Blocks whose lines are of several heights (a larger type over every
// other long speech, as a right-to-left script's taller font gives) are
// placed by count below a key, with lines that the key pushes across a
// page break, and stand where a fresh layout puts them.
TEST_F(TePagedRules, BlocksOfLinesOfSeveralHeightsArePlacedByCountAsAFreshLayoutPlacesThem)
{
    mGlobals.machine.split_size = 600;
    const TeMemRef record = ScriptRecord(16, true);
    const TeMemRef reference = ScriptRecord(16, true);
    const std::string text = TextOf(record);
    int speech = 0;
    for (std::size_t at = text.find("I told you"); at != std::string::npos; at = text.find("I told you", at + 1)) {
        if (speech++ % 2 != 0)
            continue;
        for (const TeMemRef r : {record, reference}) {
            Style(r, static_cast<std::int32_t>(at), static_cast<std::int32_t>(text.find('\r', at)),
                  [](TeStyleRecord& s, TeStyleRecord& m) {
                      s.style_words[1] = 16 << 16;
                      m.style_words[1] = -1;
                  });
        }
    }
    FreshLayout(record);
    FreshLayout(reference);
    ASSERT_GT(TeCountBlocks(record), 8);
    // The script holds blocks of both heights.
    int mixed = 0;
    for (std::int32_t b = 0; b < TeCountBlocks(record); ++b) {
        std::vector<std::int32_t> heights;
        for (const TeLineRecord& line : LinesOf(record, b)) {
            if (line.flags != kTeLineTerminator)
                heights.push_back(line.bounds.bottom - line.bounds.top);
        }
        mixed += std::ranges::count(heights, kLineHeight) > 0 && std::ranges::count(heights, 16) > 0 ? 1 : 0;
    }
    ASSERT_GT(mixed, 3);
    const auto dialogue = static_cast<std::int32_t>(text.find("so tell me why")) + 3;
    const std::int32_t pageEnd = LastLineOfAPage(record, 900);
    ASSERT_GT(pageEnd, 0);
    struct Key {
        const char* name;
        std::int32_t at;
        bool joining;
    };
    std::vector<Key> keys{
        {"a Return in a larger speech", dialogue, false},
        {"another one", dialogue, false},
        {"a Return on the last line of a page", pageEnd, false},
        {"its Backspace", pageEnd + 1, true},
        {"a Backspace taking one back", dialogue + 1, true},
    };
    // Returns on the last and first lines of pages and at block edges all
    // through the text, each taken back by a Backspace.
    const auto size = static_cast<std::int32_t>(text.size());
    for (std::int32_t from = size / 7; from < size; from += size / 7) {
        for (const Spot spot : {Spot::kLastOfPage, Spot::kFirstOfPage, Spot::kBlockEdge}) {
            const std::int32_t at = SpotIn(record, spot, from);
            if (at > 0) {
                keys.push_back({"a Return at a page or block edge", at, false});
                keys.push_back({"its Backspace", at + 1, true});
            }
        }
    }
    for (const Key& key : keys) {
        SCOPED_TRACE(key.name);
        ReturnOrJoin({record, reference}, key.joining ? key.at - 1 : key.at, key.joining);
        // Typing lays out the edited block, drawing the one below it.
        const std::int32_t edited = BlockOf(record, key.at);
        TeRebuildBlockLines(record, edited, nullptr, true);
        TeRebuildBlockLines(record, edited + 1, nullptr, true);
        TeRebuildAllLines(reference);
        // Every block the key moved is placed by count, not line by line.
        for (std::int32_t b = edited + 2; b < TeCountBlocks(record); ++b) {
            if ((Block(record, b).flags & kTeBlockMoved) != 0) {
                ASSERT_TRUE(TePlaceBlockByCount(record, b)) << "block " << b;
            }
        }
        EXPECT_EQ(Placement(record), Placement(reference));
        EXPECT_EQ(TeGetTextHeight(record, true), TeGetTextHeight(reference, false));
    }
    TeRebuildAllLines(record);
    EXPECT_EQ(Layout(record), Layout(reference));
}

// With widow and orphan rules set, the lines after every key are where a
// fresh layout of the same text puts them, however the keys before moved
// the page breaks the rules force: Returns and the Backspaces that take
// them back, and single Returns and joining Backspaces, all through the
// text, on the last and first lines of pages and across block boundaries.
TEST_F(TePagedRules, PageRulesAfterEveryKeyAreAFreshLayouts)
{
    mGlobals.machine.split_size = 600;
    struct Rules {
        const char* name;
        std::int16_t widows;
        std::int16_t orphans;
    };
    const Rules rules[] = {
        {"widows 2", 2, 0}, {"orphans 2", 0, 2}, {"widows and orphans 3", 3, 3}, {"widows 2, orphans 3", 2, 3}};
    for (const Rules& rule : rules) {
        SCOPED_TRACE(rule.name);
        const TeMemRef record = ScriptRecord(16, true);
        const TeMemRef reference = ScriptRecord(16, true);
        for (const TeMemRef r : {record, reference}) {
            // Paragraphs longer than a block, so that some run on across
            // block boundaries.
            const std::string text = TextOf(r);
            for (const std::size_t from : {text.size() * 4 / 5, text.size() / 2, text.size() / 5}) {
                const auto at = static_cast<std::int32_t>(text.find("\rINT.", from)) + 1;
                std::string rain;
                while (rain.size() < 1400)
                    rain += "The rain comes down on the roof of the car park. ";
                rain.back() = '\r';
                TeInsertText(r, reinterpret_cast<const std::uint8_t*>(rain.data()), static_cast<std::int32_t>(rain.size()),
                             at, 2, 0, 0);
            }
            TeDocInfo info;
            TeGetDocInfo(r, info);
            info.widow_minimum = rule.widows;
            info.orphan_minimum = rule.orphans;
            TeSetDocInfo(r, info, true, 0);
            FreshLayout(r);
        }
        ASSERT_GT(TeCountBlocks(record), 8);
        const auto size = static_cast<std::int32_t>(TextOf(record).size());
        // Where each key goes, found in the text as it is when it comes.
        struct Key {
            std::string name;
            Spot spot;
            std::int32_t from;
            bool pair;    // a Return and the Backspace that takes it back
            bool joining; // else a Return; a Backspace joins the line's paragraph to the one before
        };
        std::vector<Key> keys;
        for (std::int32_t from = 0; from < size; from += size / 6) {
            const std::string at = " from " + std::to_string(from);
            keys.push_back({"pair, last line of a page" + at, Spot::kLastOfPage, from, true, false});
            keys.push_back({"pair, first line of a page" + at, Spot::kFirstOfPage, from, true, false});
            keys.push_back({"pair, across blocks" + at, Spot::kBlockEdge, from, true, false});
        }
        for (const std::int32_t from : {size / 4, size * 3 / 4}) {
            const std::string at = " from " + std::to_string(from);
            keys.push_back({"Return, last line of a page" + at, Spot::kLastOfPage, from, false, false});
            keys.push_back({"Backspace, first line of a page" + at, Spot::kFirstOfPage, from, false, true});
            keys.push_back({"Return, across blocks" + at, Spot::kBlockEdge, from, false, false});
            keys.push_back({"Backspace, last line of a page" + at, Spot::kLastOfPage, from, false, true});
        }
        std::int32_t lastPair = -1;
        for (const Key& key : keys) {
            SCOPED_TRACE(key.name);
            const std::int32_t at = SpotIn(reference, key.spot, key.from);
            if (at < 0 || (key.pair && at == lastPair))
                continue;
            if (key.pair)
                lastPair = at;
            // A joining Backspace takes the CR of the paragraph before.
            std::int32_t gone = at;
            if (key.joining) {
                const std::string text = TextOf(reference);
                const std::size_t mark = text.rfind('\r', static_cast<std::size_t>(at));
                if (mark == std::string::npos)
                    continue;
                gone = static_cast<std::int32_t>(mark);
            }
            for (int step = 0; step < (key.pair ? 2 : 1); ++step) {
                SCOPED_TRACE(step);
                ReturnOrJoin({record, reference}, gone, key.joining || step == 1);
                // Typing lays out the edited block, drawing the one below,
                // and the view asks for the height.
                TeRebuildBlockLines(record, BlockOf(record, gone), nullptr, true);
                TeRebuildBlockLines(record, BlockOf(record, gone) + 1, nullptr, true);
                const std::int32_t height = TeGetTextHeight(record, true);
                const std::vector<std::string> moved = Layout(record);
                const std::vector<std::string> fresh = FreshLayout(reference);
                for (std::size_t i = 0; i < std::min(fresh.size(), moved.size()); ++i)
                    ASSERT_EQ(moved[i], fresh[i]) << "record " << i;
                ASSERT_EQ(moved.size(), fresh.size());
                ASSERT_EQ(height, TeGetTextHeight(reference, false));
                ASSERT_EQ(TePageCount(record, nullptr), TePageCount(reference, nullptr));
            }
        }
    }
}


