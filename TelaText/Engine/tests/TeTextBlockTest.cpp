// Text blocks: balancing around the split size, the split point, deletion
// merging blocks, line invalidation, loading text from the record's file
// with its translation, and append batches.
#include "TeTestPlatform.h"

#include "TelaText/Engine/Edit/TeAppendBatch.h"
#include "TelaText/Engine/Edit/TeInsert.h"
#include "TelaText/Engine/Layout/TeLineBuild.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Layout/TePositions.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Engine fixture for tests that look at how a record's text is divided into blocks. A test that
// calls Lengths checks the structure of the block table along with the sizes it compares.
class TeBlocks : public TeEngineFixture {
protected:
    // Returns the length of each block in table order, and on the way checks that the blocks tile
    // the text: each starts where the one before it ended, and its text handle holds exactly end -
    // start bytes. The text must therefore be in memory, not waiting in a file.
    std::vector<std::int32_t> Lengths(TeMemRef record)
    {
        std::vector<std::int32_t> lengths;
        const TeMemRef blocks = TeRecordOf(record).text_blocks;
        std::int32_t expectedStart = 0;
        for (std::int32_t i = 0; i < TeBlockCount(blocks); ++i) {
            const TeTextBlock& block = *TeBlockPtr<TeTextBlock>(blocks, i);
            EXPECT_EQ(block.start, expectedStart);
            EXPECT_EQ(TeBlockCount(block.text), block.end - block.start);
            expectedStart = block.end;
            lengths.push_back(block.end - block.start);
        }
        // The last block has to end at the text size, or a lost tail would pass the checks made
        // inside the loop.
        EXPECT_EQ(expectedStart, TeGetTextSize(record));
        return lengths;
    }
};

TEST_F(TeBlocks, LongTextWithoutParagraphsIsCutNearTheMiddleOfBlocks)
{
    const std::string text(25000, 'x');
    const TeMemRef record = NewTextRecord(text);
    // The first block is full at 10240; the 14760 characters left are too many for one block and
    // have no return or blank to cut at, so they are halved into 7380 and 7380.
    EXPECT_EQ(Lengths(record), (std::vector<std::int32_t>{10240, 7380, 7380}));
    EXPECT_EQ(TextOf(record), text);
    // The text size is a valid offset and belongs to the last block. On a boundary the later block
    // wins with these flags: 10240 is both the end of block 0 and the start of block 1, and 1 is
    // returned.
    EXPECT_EQ(TeFindTextBlock(record, 25000, false, false), 2);
    EXPECT_EQ(TeFindTextBlock(record, 10240, false, false), 1);
    EXPECT_EQ(TeCountBlocks(record), 3);
    TeDisposeRecord(record);
}

// Screenplay paragraphs, cycled to the length asked for.
std::string ScriptText(std::size_t length)
{
    const char* const paragraphs[] = {
        "INT. HOSPITAL CORRIDOR - NIGHT\r",
        "Mara walks the length of the corridor, counting the doors, her coat still wet from the rain outside.\r",
        "MARA\r",
        "(quietly)\r",
        "I don\xD5t know what you want me to say. I told you everything I saw that night.\r",
        "DEV\r",
        "Then tell me again.\r",
        "CUT TO:\r",
    };
    std::string text;
    for (std::size_t i = 0; text.size() < length; ++i)
        text += paragraphs[i % 8];
    // The loop may overshoot by part of a paragraph, so the text is cut to the exact length and
    // can end in the middle of one, without a return.
    text.resize(length);
    return text;
}

// Words with single blanks between them and no return anywhere, so a split has blanks to go by but
// no paragraph ends.
std::string WordText(std::size_t length)
{
    const char* const words[] = {"the", "door", "slowly", "across", "window", "light", "a", "rain"};
    std::string text;
    for (std::size_t i = 0; text.size() < length; ++i) {
        if (i > 0)
            text += ' ';
        // The index steps unevenly through the eight words but is the same on every run: i = 0 to
        // 4 gives 0, 7, 6, 6, 5, which reads "the rain a a light".
        text += words[(i * 7 + i / 3) % 8];
    }
    text.resize(length);
    return text;
}

TEST_F(TeBlocks, InsertionsLeaveNoBlockOverTheSplitSize)
{
    // One insertion into a record that already holds some text, possibly none. The offset counts
    // in the text before the insertion.
    struct Case {
        const char* name;
        std::string before; // the record's text
        std::int32_t at;
        std::string inserted;
    };
    // Shared by the cases that insert into existing text; at 60000 characters it already spans
    // several blocks, so those insertions meet blocks made earlier.
    const std::string script = ScriptText(60000);
    const Case cases[] = {
        {"words without paragraphs into nothing", "", 0, WordText(25000)},
        {"words without paragraphs into a script", script, 30011, WordText(25000)},
        {"a screenplay into nothing", "", 0, ScriptText(50000)},
        {"a screenplay pasted mid-script", script, 29000, ScriptText(25000)},
        {"a screenplay pasted at the script's end", script, 60000, ScriptText(31000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeMemRef record = NewTextRecord(c.before);
        Insert(record, c.inserted, c.at);
        std::string expected = c.before;
        // The same edit made on a plain string is the reference, so a split that drops, doubles or
        // reorders bytes shows up in the comparison.
        expected.insert(static_cast<std::size_t>(c.at), c.inserted);
        EXPECT_EQ(TextOf(record), expected);
        for (std::int32_t length : Lengths(record)) {
            EXPECT_LE(length, 10240);
            // A record that began empty must not keep an empty block beside the ones its new text
            // went into.
            EXPECT_GT(length, 0);
        }
        TeDisposeRecord(record);
    }
}

TEST_F(TeBlocks, ABlockSplitsRightAfterAParagraphNearItsMiddle)
{
    std::string text(12000, 'x');
    // Index 6000 is the middle of the 12000 characters. The return stays with the paragraph it
    // ends, so the first block takes 0..6000, which is 6001 characters, and 5999 are left.
    text[6000] = '\r';
    const TeMemRef record = NewTextRecord(text);
    EXPECT_EQ(Lengths(record), (std::vector<std::int32_t>{6001, 5999}));
    EXPECT_EQ(TextOf(record), text);
    TeDisposeRecord(record);
}

TEST_F(TeBlocks, WithoutParagraphsTheSplitFollowsABlank)
{
    std::string text(12000, 'x');
    // Neither blank is at the middle, 6000: one lies 2000 before it, the other 1000 after it. The
    // cut falls behind the one at 7000, giving 7001 and 4999, and the blank stays in the first
    // block.
    text[4000] = ' ';
    text[7000] = ' ';
    const TeMemRef record = NewTextRecord(text);
    EXPECT_EQ(Lengths(record), (std::vector<std::int32_t>{7001, 4999}));
    TeDisposeRecord(record);
}

TEST_F(TeBlocks, DeletingTextMergesEmptyBlocks)
{
    const TeMemRef record = NewTextRecord(std::string(25000, 'y'));
    // Exactly the second of the blocks 10240, 7380, 7380, since 10240 + 7380 = 17620. The emptied
    // block must leave the table, and the third must move down to start at 10240.
    const TeSelectPair middle{10240, 17620};
    TeDeleteText(record, &middle, 0);
    EXPECT_EQ(Lengths(record), (std::vector<std::int32_t>{10240, 7380}));
    const TeSelectPair all{0, TeGetTextSize(record)};
    TeDeleteText(record, &all, 0);
    // Deleting everything leaves one block of length 0, not an empty table, so code can rely on a
    // first block even when there is no text.
    EXPECT_EQ(Lengths(record), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(TeGetTextSize(record), 0);
    const TeDocRecord& r = TeRecordOf(record);
    // An empty text still has a style run and the entry that closes the table. That entry starts
    // at 2, past the text size of 0, so the last run's end cannot be read as the text size.
    EXPECT_EQ(TeBlockCount(r.style_runs), 2);
    EXPECT_EQ(TeBlockPtr<TeRunEntry>(r.style_runs, 1)->start, 2);
    EXPECT_EQ(TeCaretOffset(record), 0);
    TeDisposeRecord(record);
}

TEST_F(TeBlocks, InvalidatingLinesMarksTheEditedLine)
{
    const TeMemRef record = NewTextRecord(std::string(30, 'z'));
    TeTextBlock& block = *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks);
    // With no flag set the block has no valid lines, so there is nothing to invalidate: the call
    // returns 0 and must not mark the block as changed.
    block.flags = 0;
    EXPECT_EQ(TeInvalidateLinesAt(record, block, 12, 3), 0);
    EXPECT_EQ(block.flags, 0);

    // Three lines of ten characters and a terminator are written by hand, so the expected result
    // does not depend on the layout code.
    TeSetBlockCount(block.lines, 4);
    auto* lines = TeBlockPtr<TeLineRecord>(block.lines);
    for (int i = 0; i < 3; ++i) {
        lines[i] = TeLineRecord{};
        lines[i].offset = static_cast<std::uint16_t>(10 * i);
        lines[i].flags = kTeLineEnd | kTeLineFirst | kTeLineValid;
    }
    lines[3] = TeLineRecord{};
    lines[3].offset = 30;
    lines[3].flags = kTeLineTerminator;
    block.flags = kTeBlockLinesValid;
    // Position 12 falls in the line covering 10 to 20. The result is that line's start, 10, and
    // its valid bit alone is cleared; the lines at 0 and 20 keep theirs.
    EXPECT_EQ(TeInvalidateLinesAt(record, block, 12, 3), 10);
    EXPECT_NE(lines[0].flags & kTeLineValid, 0);
    EXPECT_EQ(lines[1].flags & kTeLineValid, 0);
    EXPECT_NE(lines[2].flags & kTeLineValid, 0);
    EXPECT_EQ(block.flags & kTeBlockTextChanged, kTeBlockTextChanged);
    TeDisposeRecord(record);
}

// After an edit the records past it move; a line that starts at the edit,
// inside its paragraph, and the line before it are laid out again (the
// line before may take up the edit's first word).
TEST_F(TeBlocks, ShiftingLineOffsetsMovesTheRecordsPastTheEdit)
{
    struct Case {
        const char* name;
        std::int32_t at;
        std::int32_t delta;
        std::vector<std::int32_t> offsets; // the records', terminator last
        // Whether each of the four lines is still valid after the shift; the terminator has no
        // entry here.
        std::vector<bool> valid;
    };
    // A record moves when its offset is greater than the edit's, not when it is equal. Inserting 2
    // at 10 leaves the line at 10, which takes in the new text, and moves 20, 30, 40 to 22, 32,
    // 42. A paragraph's first line at the edit stays put as well, but no line loses its validity,
    // because the line before it ends in a return.
    const Case cases[] = {
        {"inside a line", 15, 2, {0, 10, 22, 32, 42}, {true, true, true, true}},
        {"at a wrapped line's start", 10, 2, {0, 10, 22, 32, 42}, {false, false, true, true}},
        {"at a paragraph's first line", 20, 2, {0, 10, 20, 32, 42}, {true, true, true, true}},
        {"at the text's start", 0, 2, {0, 12, 22, 32, 42}, {true, true, true, true}},
        {"in the last line", 35, 2, {0, 10, 20, 30, 42}, {true, true, true, true}},
        {"a deletion inside a line", 12, -2, {0, 10, 18, 28, 38}, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeMemRef record = NewTextRecord(std::string(40, 'z'));
        TeTextBlock& block = *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks);
        TeSetBlockCount(block.lines, 5);
        auto* lines = TeBlockPtr<TeLineRecord>(block.lines);
        for (int i = 0; i < 4; ++i) {
            lines[i] = TeLineRecord{};
            lines[i].offset = static_cast<std::uint16_t>(10 * i);
            // The second line wraps; the others start paragraphs.
            lines[i].flags = kTeLineEnd | kTeLineFirst | kTeLineValid | (i == 1 ? 0 : kTeLineParagraphStart);
        }
        lines[4] = TeLineRecord{};
        lines[4].offset = 40;
        lines[4].flags = kTeLineTerminator;
        block.flags = kTeBlockLinesValid;
        // The test makes no edit to the text; the call works on the hand-made line records as if
        // an edit of delta characters had taken place at the offset.
        TeShiftLineOffsets(record, 0, c.at, c.delta);
        // Fetched again instead of kept from before the call, so the checks do not depend on the
        // line array staying where it was.
        lines = TeBlockPtr<TeLineRecord>(block.lines);
        std::vector<std::int32_t> offsets;
        std::vector<bool> valid;
        for (int i = 0; i < 5; ++i) {
            offsets.push_back(lines[i].offset);
            if (i < 4)
                valid.push_back((lines[i].flags & kTeLineValid) != 0);
        }
        EXPECT_EQ(offsets, c.offsets);
        EXPECT_EQ(valid, c.valid);
        TeDisposeRecord(record);
    }
}

// Stands in for the file. ReadFromString is registered as a plain function with no object of its
// own, so the test hands it the contents and gets the count back through these two globals, which
// it must set before the first read.
std::string gFileText;
int gReads = 0;

// File procedure that reads from gFileText. The position is passed in and out: the read starts
// there, and it is left just past the bytes delivered.
std::int32_t ReadFromString(void* data, std::int16_t verb, std::int32_t* position, std::int32_t length,
                            std::uint32_t fileRef)
{
    (void)verb;
    (void)fileRef;
    ++gReads;
    std::memcpy(data, gFileText.data() + *position, static_cast<std::size_t>(length));
    *position += length;
    return 0;
}

TEST_F(TeBlocks, TextKeptInTheFileIsReadWhenFirstAskedForAndTranslated)
{
    const TeMemRef record = NewTextRecord("abc\x80\x81");
    // The four dots stand for file content ahead of the block, which file_position = 4 skips. A
    // read from the wrong place would bring dots into the text.
    gFileText = std::string("....abc\x80\x81", 9);
    gReads = 0;
    TeDocRecord& r = TeRecordOf(record);
    TeTextBlock& block = *TeBlockPtr<TeTextBlock>(r.text_blocks);
    // The text is dropped while the block's start and end stay as they were, so the block still
    // tells that five bytes are to be read.
    TeDisposeBlock(block.text);
    block.text = kTeNoBlock;
    block.file_position = 4;
    block.text_form = 2;
    r.backing_file = 1;
    r.backing_read_proc = TeProcTable::Register<TeFileProc>(ReadFromString);
    // One entry for each byte from 0x80 to 0xFF. Entry 0 turns 0x80 into 'A'; the entry for 0x81
    // stays zero, which means no translation, and that byte comes out as 0xC9.
    std::vector<std::uint8_t> table(128, 0);
    table[0] = 'A';
    r.translation_table = TeNewBlockFromBytes(mMemory, table.data(), 1, 128);

    // The last argument decides whether the text is wanted: with false the block is found from its
    // offsets alone and the file is left untouched.
    EXPECT_EQ(TeFindTextBlock(record, 0, false, false), 0);
    EXPECT_EQ(gReads, 0);
    TeFindTextBlock(record, 0, false, true);
    // The second request finds the text already in memory, so the count stays at one. A second
    // read would also risk translating bytes that were translated before.
    TeFindTextBlock(record, 2, false, true);
    EXPECT_EQ(gReads, 1);
    EXPECT_EQ(TextOf(record), "abcA\xC9");
    // The record is detached from the file before it is disposed of. The test made the translation
    // table, so it frees it and clears the field, leaving no handle to a freed block.
    r.backing_file = 0;
    TeDisposeBlock(r.translation_table);
    r.translation_table = kTeNoBlock;
    TeDisposeRecord(record);
}

TEST_F(TeBlocks, AppendBatchesCollectStyledText)
{
    const TeMemRef record = NewTextRecord("<>");
    TeStyleRecord bold;
    // Filled with zeros first, so that the fields not set below have a known value.
    TeFillStyle(bold, 0);
    // The size is a fixed-point number with whole points in the upper 16 bits, here 12 points.
    bold.style_words[1] = 12 << 16;
    bold.attributes[kTeAttrBold] = -1;
    bold.background = TeColor{0xFFFF, 0xFFFF, 0xFFFF, 0};
    TeStyleRecord plain = bold;
    plain.attributes[kTeAttrBold] = 0;
    // The batch opens between the two brackets, so text of the record lies on both sides and has
    // to come through unchanged.
    TeBeginAppend(record, 1);
    const std::string first = "Bold ";
    const std::string second = "plain";
    TeAppendText(record, reinterpret_cast<const std::uint8_t*>(first.data()), 5, nullptr, &bold, nullptr, 0);
    TeAppendText(record, reinterpret_cast<const std::uint8_t*>(second.data()), 5, nullptr, &plain, nullptr, 0);
    TeEndAppend(record, false, 0);
    EXPECT_EQ(TextOf(record), "<Bold plain>");
    // The caret ends up behind the appended text: 1 + 5 + 5 = 11, just before the closing bracket.
    EXPECT_EQ(TeCaretOffset(record), 11);
    const TeDocRecord& r = TeRecordOf(record);
    // A run does not hold its style but an index into style_records, so reading an attribute takes
    // two steps: the run at the offset, then the record it names.
    const std::uint16_t boldIndex = TeBlockPtr<TeRunEntry>(r.style_runs, TeFindStyleRun(record, 2))->index;
    EXPECT_NE(TeBlockPtr<TeStyleRecord>(r.style_records, boldIndex)->attributes[kTeAttrBold], 0);
    EXPECT_EQ(TeBlockPtr<TeRunEntry>(r.style_runs, TeFindStyleRun(record, 2))->start, 1);
    // Offset 11 is the closing bracket, the record's own text, and the bold of the batch must not
    // reach it.
    const std::uint16_t after = TeBlockPtr<TeRunEntry>(r.style_runs, TeFindStyleRun(record, 11))->index;
    EXPECT_EQ(TeBlockPtr<TeStyleRecord>(r.style_records, after)->attributes[kTeAttrBold], 0);
    // Ending the batch has to release its stack, or the record would still look as if a batch were
    // open.
    EXPECT_EQ(r.append_stack, kTeNoBlock);
    TeDisposeRecord(record);
}

// Line records address their block's text with 16 bits: however long a
// paragraph a batch takes, no block may pass what a stored document holds,
// and every caret must land inside the line's area, lower as it goes on.
TEST_F(TeBlocks, AppendedLongParagraphsAreCutIntoBlocksTheirLinesCanAddress)
{
    // One batch made of several pieces, appended in order. perLine is what the line count is
    // checked against.
    struct Case {
        const char* name;
        std::string before; // in the record first, by insertion
        std::int32_t at;    // where the batch goes
        std::vector<std::string> pieces;
        std::int32_t perLine; // characters a 300-unit line takes
    };
    const std::string letters(200000, 'a');
    // Each word and its blank make 11 characters. If 50 characters fill a line, four words (44)
    // fit and a fifth does not, hence the 44 in the case below.
    std::string words;
    while (words.size() < 150000)
        words += "abcdefghij ";
    const std::string medium(40000, 'b');
    const std::vector<Case> cases = {
        {"one paragraph of letters", "", 0, {letters + "\r"}, 50},
        {"letters after a paragraph", "", 0, {"Short one.\r", letters}, 50},
        {"words of one paragraph", "", 0, {words + "\r"}, 44},
        {"into a long text", medium, 20000, {medium, medium}, 50},
    };
    // Well under 65535, the largest offset a 16-bit line record can hold, and above the 10240 that
    // insertion keeps to: a batch may leave larger blocks.
    constexpr std::int32_t kLimit = 48000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeMemRef record = Record(c.before);
        TeBeginAppend(record, c.at);
        std::string expected = c.before;
        std::string added;
        for (const std::string& piece : c.pieces) {
            TeAppendText(record, reinterpret_cast<const std::uint8_t*>(piece.data()),
                         static_cast<std::int32_t>(piece.size()), nullptr, nullptr, nullptr, 0);
            added += piece;
        }
        TeEndAppend(record, true, 0);
        expected.insert(static_cast<std::size_t>(c.at), added);
        EXPECT_EQ(TextOf(record), expected);
        for (const std::int32_t length : Lengths(record))
            EXPECT_LE(length, kLimit);
        TeGetTextHeight(record, true);
        const std::int32_t size = TeGetTextSize(record);
        std::int32_t lastTop = -1;
        // A step of 997 is no multiple of 50 or 44, so the samples fall at changing columns
        // instead of testing the same place in each line.
        for (std::int32_t at = 0; at <= size; at += 997) {
            SCOPED_TRACE(at);
            TeRect caret{};
            TeCharRect(record, at, false, false, caret);
            EXPECT_GE(caret.left, 0);
            EXPECT_LE(caret.left, 300);
            EXPECT_GE(caret.top, lastTop);
            lastTop = caret.top;
        }
        // As many lines as the characters fill, and one more where a block
        // or a paragraph ends.
        std::int32_t lines = 0;
        for (std::int32_t b = 0; b < TeCountBlocks(record); ++b)
            lines += static_cast<std::int32_t>(LineStarts(record, b).size());
        EXPECT_GE(lines, size / c.perLine);
        // For 200001 letters at 50 a line that is at least 4000 lines. The 48000 limit needs at
        // least five blocks, and with five the upper bound is 4000 + 10 + 2 = 4012.
        EXPECT_LE(lines, size / c.perLine + 2 * static_cast<std::int32_t>(Lengths(record).size()) + 2);
    }
}

// Each piece of text appended with a paragraph format: the format its
// paragraphs get, in a batch and without one alike.
struct AppendPiece {
    std::string text;
    std::int32_t left_indent;
    std::int16_t alignment;
};

struct AppendCase {
    const char* name;
    std::vector<AppendPiece> pieces;
    // Indent and alignment of each paragraph of the text, in order.
    std::vector<std::pair<std::int32_t, std::int16_t>> expected;
};

// Finds the paragraph starts by scanning for returns, then asks the record for the format at each.
// An empty text gives one entry, the format at offset 0.
std::vector<std::pair<std::int32_t, std::int16_t>> ParagraphFormats(TeMemRef record)
{
    std::vector<std::pair<std::int32_t, std::int16_t>> formats;
    const std::int32_t size = TeGetTextSize(record);
    std::vector<std::int32_t> starts{0};
    // Stops before the last character, so a return that ends the text opens no further paragraph:
    // "MARA\r" gives one start, 0. A caller that wants the empty paragraph after it must ask for
    // the format at the text size.
    for (std::int32_t at = 0; at + 1 < size; ++at) {
        std::uint8_t byte = 0;
        TeCharAt(record, at, &byte);
        if (byte == '\r')
            starts.push_back(at + 1);
    }
    for (std::int32_t start : starts) {
        // Copied before the unlock on the next line: the pointer leads into par_records and should
        // not be used once that block is unlocked.
        const TeParInfo par = *TeGetParFormatAt(record, start);
        TeUnlockBlock(TeRecordOf(record).par_records);
        formats.emplace_back(par.left_indent, par.alignment);
    }
    return formats;
}

std::vector<AppendCase> AppendCases()
{
    // A format covers every paragraph of its piece. When one paragraph arrives in several pieces
    // the last one decides: "Hello " at 72 and then "there." at 36 make one paragraph at 36.
    std::vector<AppendCase> cases = {
        {"one paragraph", {{"MARA\r", 144, 0}}, {{144, 0}}},
        {"two paragraphs", {{"MARA\r", 144, 0}, {"Hello there.\r", 0, 0}}, {{144, 0}, {0, 0}}},
        {"three paragraphs",
         {{"MARA\r", 144, 0}, {"Hello there.\r", 0, 0}, {"CUT TO:\r", 0, 2}},
         {{144, 0}, {0, 0}, {0, 2}}},
        {"two paragraphs in one piece", {{"MARA\rHello there.\r", 144, 0}, {"CUT TO:\r", 0, 2}},
         {{144, 0}, {144, 0}, {0, 2}}},
        {"a paragraph in two pieces, the last without its mark",
         {{"MARA\r", 144, 0}, {"Hello ", 72, 0}, {"there.", 36, 1}},
         {{144, 0}, {36, 1}}},
    };
    // Over two blocks: alternating formats, 12,000 bytes.
    AppendCase blocks{"over two blocks", {}, {}};
    // Each piece is 38 letters and a return, so 300 of them make 11,700 bytes, enough to pass the
    // 10240 of one block.
    for (int i = 0; i < 300; ++i) {
        const bool cue = i % 2 == 0;
        // Indent changes with every piece and alignment with every third, so neighbours always
        // differ and a format that slips by one paragraph is noticed: (144, 2), (72, 0), (144, 0),
        // (72, 2), and so on.
        blocks.pieces.push_back({cue ? std::string(38, 'M') + "\r" : std::string(38, 'd') + "\r", cue ? 144 : 72,
                                 static_cast<std::int16_t>(i % 3 == 0 ? 2 : 0)});
        blocks.expected.emplace_back(cue ? 144 : 72, static_cast<std::int16_t>(i % 3 == 0 ? 2 : 0));
    }
    cases.push_back(blocks);
    return cases;
}

TEST_F(TeBlocks, ParagraphFormatsAppendedGoWithTheTextAppended)
{
    for (const AppendCase& c : AppendCases()) {
        for (bool batch : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (batch ? ", in a batch" : ", without a batch"));
            const TeMemRef record = NewTextRecord("");
            // Taken by value before anything is appended, since appending formats may change
            // par_records. Each piece then differs from the record's own format in indent and
            // alignment alone.
            TeParInfo base = *TeBlockPtr<TeParInfo>(TeRecordOf(record).par_records);
            if (batch)
                TeBeginAppend(record, 0);
            for (const AppendPiece& piece : c.pieces) {
                TeParInfo par = base;
                par.left_indent = piece.left_indent;
                par.alignment = piece.alignment;
                TeAppendText(record, reinterpret_cast<const std::uint8_t*>(piece.text.data()),
                             static_cast<std::int32_t>(piece.text.size()), nullptr, nullptr, &par, 0);
            }
            if (batch)
                TeEndAppend(record, true, 0);
            std::string all;
            for (const AppendPiece& piece : c.pieces)
                all += piece.text;
            EXPECT_EQ(TextOf(record), all);
            EXPECT_EQ(ParagraphFormats(record), c.expected);
            // Whether the text ends in a return decides what the next
            // insertion at the end takes.
            EXPECT_EQ((TeRecordOf(record).attributes & kTeAttrFinalParagraph) != 0, all.back() == '\r');
            // Reached by the last case alone; it makes sure that formats really were carried
            // across a block boundary.
            if (all.size() > 10240) {
                EXPECT_GT(TeCountBlocks(record), 1);
            }
            TeDisposeRecord(record);
        }
    }
}

// Appended at the end of a text after a paragraph of another format, the
// empty paragraph that the batch's last return opens keeps the batch's
// format, as the paragraph before it does.
TEST_F(TeBlocks, TheEmptyLastParagraphOfABatchAtTheEndKeepsItsFormat)
{
    const TeMemRef record = NewTextRecord("");
    TeParInfo cue = *TeBlockPtr<TeParInfo>(TeRecordOf(record).par_records);
    TeParInfo action = cue;
    cue.left_indent = 144;
    action.left_indent = 36;
    const std::string first = "MARA";
    // The leading return ends the paragraph "MARA" although it comes with the action format. That
    // paragraph must still keep the indent of 144 it was given first.
    const std::string rest = "\rThey wait.\r";
    TeAppendText(record, reinterpret_cast<const std::uint8_t*>(first.data()), 4, nullptr, nullptr, &cue, 0);
    TeBeginAppend(record, 4);
    TeAppendText(record, reinterpret_cast<const std::uint8_t*>(rest.data()), static_cast<std::int32_t>(rest.size()),
                 nullptr, nullptr, &action, 0);
    TeEndAppend(record, false, 0);
    EXPECT_EQ(TextOf(record), first + rest);
    std::vector<std::pair<std::int32_t, std::int16_t>> formats = ParagraphFormats(record);
    // ParagraphFormats leaves out the paragraph behind a final return, so the empty one is read
    // here, at offset 4 + 12 = 16.
    const TeParInfo last = *TeGetParFormatAt(record, TeGetTextSize(record));
    TeUnlockBlock(TeRecordOf(record).par_records);
    formats.emplace_back(last.left_indent, last.alignment);
    const std::vector<std::pair<std::int32_t, std::int16_t>> expected = {{144, 0}, {36, 0}, {36, 0}};
    EXPECT_EQ(formats, expected);
    TeDisposeRecord(record);
}

// Needs no record: the translation uses the byte array, the table and one string from the globals,
// so zeroed globals with that string set are enough.
TEST(TeTranslation, OnlyBytesFromTheHighHalfAreTranslated)
{
    TeGlobals globals{};
    // The replacement for a high byte whose table entry is zero, one byte long.
    globals.machine.strings[kTeStrEllipsis2] = TeCharString{1, {0xC9, 0, 0}};
    std::vector<std::uint8_t> table(128, 0);
    // The table is indexed from 0x80, so 0x8E uses entry 14.
    table[0x8E - 0x80] = 'e';
    // The bytes probe both limits: 0x7F is the last one left alone, and 0xFF uses the last entry,
    // 127, which is zero and so yields the ellipsis byte 0xC9.
    std::uint8_t bytes[] = {'a', 0x8E, 0xFF, 0x7F};
    TeTranslateChars(globals, bytes, 4, table.data());
    EXPECT_EQ(bytes[0], 'a');
    EXPECT_EQ(bytes[1], 'e');
    EXPECT_EQ(bytes[2], 0xC9);
    EXPECT_EQ(bytes[3], 0x7F);
}

} // namespace
