// Text blocks: balancing around the split size, the split point, deletion
// merging blocks, line invalidation, loading text from the record's file
// with its translation, and append batches.
#include "TeTestPlatform.h"

#include "TelaText/Engine/TeAppendBatch.h"
#include "TelaText/Engine/TeInsert.h"
#include "TelaText/Engine/TeMemBlock.h"
#include "TelaText/Engine/TeProcSignatures.h"
#include "TelaText/Engine/TeProcTable.h"
#include "TelaText/Engine/TeRun.h"
#include "TelaText/Engine/TeSelectPoint.h"
#include "TelaText/Engine/TeStyleRecord.h"
#include "TelaText/Engine/TeTextBlock.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

class TeBlocks : public TeEngineFixture {
protected:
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
        EXPECT_EQ(expectedStart, TeGetTextSize(record));
        return lengths;
    }
};

TEST_F(TeBlocks, LongTextWithoutParagraphsIsCutNearTheMiddleOfBlocks)
{
    const std::string text(25000, 'x');
    const TeMemRef record = NewTextRecord(text);
    EXPECT_EQ(Lengths(record), (std::vector<std::int32_t>{10240, 7380, 7380}));
    EXPECT_EQ(TextOf(record), text);
    EXPECT_EQ(TeFindTextBlock(record, 25000, false, false), 2);
    EXPECT_EQ(TeFindTextBlock(record, 10240, false, false), 1);
    EXPECT_EQ(TeCountBlocks(record), 3);
    TeDisposeRecord(record);
}

TEST_F(TeBlocks, ABlockSplitsRightAfterAParagraphNearItsMiddle)
{
    std::string text(12000, 'x');
    text[6000] = '\r';
    const TeMemRef record = NewTextRecord(text);
    EXPECT_EQ(Lengths(record), (std::vector<std::int32_t>{6001, 5999}));
    EXPECT_EQ(TextOf(record), text);
    TeDisposeRecord(record);
}

TEST_F(TeBlocks, WithoutParagraphsTheSplitFollowsABlank)
{
    std::string text(12000, 'x');
    text[4000] = ' ';
    text[7000] = ' ';
    const TeMemRef record = NewTextRecord(text);
    EXPECT_EQ(Lengths(record), (std::vector<std::int32_t>{7001, 4999}));
    TeDisposeRecord(record);
}

TEST_F(TeBlocks, DeletingTextMergesEmptyBlocks)
{
    const TeMemRef record = NewTextRecord(std::string(25000, 'y'));
    const TeSelectPair middle{10240, 17620};
    TeDeleteText(record, &middle, 0);
    EXPECT_EQ(Lengths(record), (std::vector<std::int32_t>{10240, 7380}));
    const TeSelectPair all{0, TeGetTextSize(record)};
    TeDeleteText(record, &all, 0);
    EXPECT_EQ(Lengths(record), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(TeGetTextSize(record), 0);
    const TeDocRecord& r = TeRecordOf(record);
    EXPECT_EQ(TeBlockCount(r.style_runs), 2);
    EXPECT_EQ(TeBlockPtr<TeRunEntry>(r.style_runs, 1)->start, 2);
    EXPECT_EQ(TeCaretOffset(record), 0);
    TeDisposeRecord(record);
}

TEST_F(TeBlocks, InvalidatingLinesMarksTheEditedLine)
{
    const TeMemRef record = NewTextRecord(std::string(30, 'z'));
    TeTextBlock& block = *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks);
    block.flags = 0;
    EXPECT_EQ(TeInvalidateLinesAt(record, block, 12, 3), 0);
    EXPECT_EQ(block.flags, 0);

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
    EXPECT_EQ(TeInvalidateLinesAt(record, block, 12, 3), 10);
    EXPECT_NE(lines[0].flags & kTeLineValid, 0);
    EXPECT_EQ(lines[1].flags & kTeLineValid, 0);
    EXPECT_NE(lines[2].flags & kTeLineValid, 0);
    EXPECT_EQ(block.flags & kTeBlockTextChanged, kTeBlockTextChanged);
    TeDisposeRecord(record);
}

std::string gFileText;
int gReads = 0;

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
    gFileText = std::string("....abc\x80\x81", 9);
    gReads = 0;
    TeDocRecord& r = TeRecordOf(record);
    TeTextBlock& block = *TeBlockPtr<TeTextBlock>(r.text_blocks);
    TeDisposeBlock(block.text);
    block.text = kTeNoBlock;
    block.file_position = 4;
    block.text_form = 2;
    r.backing_file = 1;
    r.backing_read_proc = TeProcTable::Register<TeFileProc>(ReadFromString);
    std::vector<std::uint8_t> table(128, 0);
    table[0] = 'A';
    r.translation_table = TeNewBlockFromBytes(mMemory, table.data(), 1, 128);

    EXPECT_EQ(TeFindTextBlock(record, 0, false, false), 0);
    EXPECT_EQ(gReads, 0);
    TeFindTextBlock(record, 0, false, true);
    TeFindTextBlock(record, 2, false, true);
    EXPECT_EQ(gReads, 1);
    EXPECT_EQ(TextOf(record), "abcA\xC9");
    r.backing_file = 0;
    TeDisposeBlock(r.translation_table);
    r.translation_table = kTeNoBlock;
    TeDisposeRecord(record);
}

TEST_F(TeBlocks, AppendBatchesCollectStyledText)
{
    const TeMemRef record = NewTextRecord("<>");
    TeStyleRecord bold;
    TeFillStyle(bold, 0);
    bold.style_words[1] = 12 << 16;
    bold.attributes[kTeAttrBold] = -1;
    bold.background = TeColor{0xFFFF, 0xFFFF, 0xFFFF, 0};
    TeStyleRecord plain = bold;
    plain.attributes[kTeAttrBold] = 0;
    TeBeginAppend(record, 1);
    const std::string first = "Bold ";
    const std::string second = "plain";
    TeAppendText(record, reinterpret_cast<const std::uint8_t*>(first.data()), 5, nullptr, &bold, nullptr, 0);
    TeAppendText(record, reinterpret_cast<const std::uint8_t*>(second.data()), 5, nullptr, &plain, nullptr, 0);
    TeEndAppend(record, false, 0);
    EXPECT_EQ(TextOf(record), "<Bold plain>");
    EXPECT_EQ(TeCaretOffset(record), 11);
    const TeDocRecord& r = TeRecordOf(record);
    const std::uint16_t boldIndex = TeBlockPtr<TeRunEntry>(r.style_runs, TeFindStyleRun(record, 2))->index;
    EXPECT_NE(TeBlockPtr<TeStyleRecord>(r.style_records, boldIndex)->attributes[kTeAttrBold], 0);
    EXPECT_EQ(TeBlockPtr<TeRunEntry>(r.style_runs, TeFindStyleRun(record, 2))->start, 1);
    const std::uint16_t after = TeBlockPtr<TeRunEntry>(r.style_runs, TeFindStyleRun(record, 11))->index;
    EXPECT_EQ(TeBlockPtr<TeStyleRecord>(r.style_records, after)->attributes[kTeAttrBold], 0);
    EXPECT_EQ(r.append_stack, kTeNoBlock);
    TeDisposeRecord(record);
}

TEST(TeTranslation, OnlyBytesFromTheHighHalfAreTranslated)
{
    TeGlobals globals{};
    globals.machine.strings[kTeStrEllipsis2] = TeCharString{1, {0xC9, 0, 0}};
    std::vector<std::uint8_t> table(128, 0);
    table[0x8E - 0x80] = 'e';
    std::uint8_t bytes[] = {'a', 0x8E, 0xFF, 0x7F};
    TeTranslateChars(globals, bytes, 4, table.data());
    EXPECT_EQ(bytes[0], 'a');
    EXPECT_EQ(bytes[1], 'e');
    EXPECT_EQ(bytes[2], 0xC9);
    EXPECT_EQ(bytes[3], 0x7F);
}

} // namespace
