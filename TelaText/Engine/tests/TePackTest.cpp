// The packed encoding: the byte layout of numbers, repeats and byte runs,
// reading it back, and reads of damaged data that must not overrun.
#include "TeTestPlatform.h"

#include "TelaText/Engine/Base/TeFailFrame.h"
#include "TelaText/Engine/Base/TeFailure.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Records/TePack.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

namespace {

// Tests write through mCursor into mBlock and read prepared bytes through mRead from mInput.
// TearDown releases mBlock alone, so a test that calls Bytes has to dispose of mInput itself.
class TePack : public TeMemoryFixture {
protected:
    void SetUp() override
    {
        TeMemoryFixture::SetUp();
        mBlock = TeNewBlock(mMemory, 1, 0, 0, false);
        TeUnpackInit(mCursor, mBlock, 0);
    }
    void TearDown() override
    {
        // Cursors leave locks on the block, and a test may stop halfway. Clearing them all lets
        // the block be disposed whatever the test did, and it must happen before the base fixture
        // takes the memory down.
        TeUnlockFully(mBlock);
        TeDisposeBlock(mBlock);
        TeMemoryFixture::TearDown();
    }

    // Finishing writes out what the cursor still holds back, such as a pending repeat, and then
    // the end code 03. Each expected text that comes from here therefore ends in 03.
    std::string Finished()
    {
        TePackFinish(mCursor);
        return Hex(mBlock);
    }
    static std::string Hex(TeMemRef block)
    {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        std::string out;
        const auto* data = TeBlockPtr<std::uint8_t>(block);
        for (std::int32_t i = 0; i < TeBlockByteSize(block); ++i) {
            if (!out.empty())
                out += ' ';
            out += kDigits[data[i] >> 4];
            out += kDigits[data[i] & 0xF];
        }
        return out;
    }
    // A read cursor over raw bytes.
    TeMemRef Bytes(const std::string& bytes)
    {
        // Replaces the previous reference without disposing of it, so loops dispose of mInput at
        // the end of each round.
        mInput = TeNewBlockFromBytes(mMemory, bytes.data(), 1, static_cast<std::int32_t>(bytes.size()));
        TeUnpackInit(mRead, mInput, 0);
        return mInput;
    }
    void WriteWorkedExample()
    {
        TePackNumber(mCursor, kTePackLong, 300);
        for (int i = 0; i < 3; ++i)
            TePackNumber(mCursor, kTePackShort, 300);
        TePackNumber(mCursor, kTePackLong, -1);
        TePackNumber(mCursor, kTePackShort, 0);
        TePackBytes(mCursor, "abc", 3);
        TePackFinish(mCursor);
    }

    TeMemRef mBlock = kTeNoBlock;
    TePackCursor mCursor{};
    TeMemRef mInput = kTeNoBlock;
    TePackCursor mRead{};
};

// 300 is hexadecimal 12C, written as code 02 and the digits 31 32 43. C1 03 repeats it three times
// as a short: 80 for same as previous, 40 for a count that follows, 01 for the kind. -1 is 02 2D
// 31 and zero is 01 30. The byte run is code 00, length 33, a comma and the data, and 03 ends it
// all.
TEST_F(TePack, WorkedExampleWritesEighteenBytes)
{
    WriteWorkedExample();
    EXPECT_EQ(Hex(mBlock), "02 31 32 43 C1 03 02 2D 31 01 30 00 33 2C 61 62 63 03");
}

TEST_F(TePack, WorkedExampleReadsBack)
{
    WriteWorkedExample();
    TeFailFrame frame(mMemory);
    TePackCursor read;
    TeUnpackInit(read, mBlock, 0);
    // Measures the unpacked size: 4 + 3 * 2 + 4 + 2 for the numbers and 3 for the bytes make 19.
    // The cursor does not move, so the reads below still start at the first number.
    EXPECT_EQ(TePackedRunLength(read), 19);
    for (std::int32_t expected : {300, 300, 300, 300, -1, 0})
        EXPECT_EQ(TeUnpackNumber(read), expected);
    const std::int32_t before = read.position;
    EXPECT_EQ(TeUnpackNumber(read), 0) << "a byte run where a number stands";
    // The cursor stays in front of the run, so the caller can still read it as bytes.
    EXPECT_EQ(read.position, before);
    char letters[3] = {};
    EXPECT_EQ(TeUnpackBytes(read, letters, sizeof letters), 3);
    EXPECT_EQ(std::string(letters, 3), "abc");
    EXPECT_EQ(TeUnpackNumber(read), 0);
    EXPECT_EQ(TeUnpackNumber(read), 0) << "the end code keeps answering 0";
    TeUnlockBlock(mBlock);
}

// Numbers are a sign and hexadecimal digits of the magnitude without leading zeros. The most
// negative value has the magnitude 80000000, which does not fit a positive 32-bit integer and
// needs care when negated. A zero that comes first must be written out, as nothing precedes it
// that it could repeat.
TEST_F(TePack, NumberForms)
{
    struct Case {
        const char* name;
        std::int16_t kind;
        std::int32_t value;
        const char* bytes;
    };
    const Case cases[] = {
        {"zeroFirstIsNotRepeated", kTePackShort, 0, "01 30 03"},
        {"mostNegative", kTePackLong, std::numeric_limits<std::int32_t>::min(),
         "02 2D 38 30 30 30 30 30 30 30 03"},
        {"largest", kTePackLong, std::numeric_limits<std::int32_t>::max(), "02 37 46 46 46 46 46 46 46 03"},
        {"highHalfOnly", kTePackLong, 0x10000, "02 31 30 30 30 30 03"},
        {"sixteenBitMinusTwo", kTePackShort, -2, "01 2D 32 03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The block is shared by all cases, so the locks of the last round and its bytes have to
        // go before the cursor starts again at 0.
        TeUnlockFully(mBlock);
        TeSetBlockCount(mBlock, 0);
        TeUnpackInit(mCursor, mBlock, 0);
        TePackNumber(mCursor, c.kind, c.value);
        EXPECT_EQ(Finished(), c.bytes);
        TeFailFrame frame(mMemory);
        TePackCursor read;
        TeUnpackInit(read, mBlock, 0);
        EXPECT_EQ(TeUnpackNumber(read), c.value);
        TeUnlockBlock(mBlock);
    }
}

// Sameness goes by value and not by width. The short 7 after a long 7 becomes 81, which is 80 for
// same as previous plus the short's own kind, so the reader still knows how wide the item is.
TEST_F(TePack, SameAsPreviousCrossesKinds)
{
    TePackNumber(mCursor, kTePackLong, 7);
    TePackNumber(mCursor, kTePackShort, 7);
    TePackNumber(mCursor, kTePackShort, 8);
    EXPECT_EQ(Finished(), "02 37 81 01 38 03");
}

// A repeat count goes up to 7F, so 130 repeats are written as 127 and 3. In the closing "03 03"
// the first byte is that count and the second is the end code.
TEST_F(TePack, LongRepeatsSplitAt127)
{
    TePackNumber(mCursor, kTePackLong, 5);
    for (int i = 0; i < 130; ++i)
        TePackNumber(mCursor, kTePackLong, 5);
    EXPECT_EQ(Finished(), "02 35 C2 7F C2 03 03");
    TeFailFrame frame(mMemory);
    TePackCursor read;
    TeUnpackInit(read, mBlock, 0);
    // The 131 numbers, the first and its 130 repeats, take 4 bytes each, which is 524.
    EXPECT_EQ(TePackedRunLength(read), 131 * 4);
    for (int i = 0; i < 131; ++i)
        ASSERT_EQ(TeUnpackNumber(read), 5) << i;
    EXPECT_EQ(read.room, 1) << "only the end code is left";
    TeUnlockBlock(mBlock);
}

// Two repeats as 81 81 take no more room than a code with a count would. The worked example shows
// three repeats going over to the counted form.
TEST_F(TePack, ShortRepeatsStaySingleBytes)
{
    TePackNumber(mCursor, kTePackShort, 1);
    TePackNumber(mCursor, kTePackShort, 1);
    TePackNumber(mCursor, kTePackShort, 1);
    TePackNumber(mCursor, kTePackShort, 2);
    EXPECT_EQ(Finished(), "01 31 81 81 01 32 03");
}

// An empty run leaves not even its code behind. The mark FE is part of the run, so the length
// written is 3 for two characters.
TEST_F(TePack, EmptyRunWritesNothingAndMarkedRunCountsItsMark)
{
    TePackBytes(mCursor, "", 0);
    TePackBytesMarked(mCursor, "xy", 2, true);
    EXPECT_EQ(Finished(), "00 33 2C FE 78 79 03");
}

TEST_F(TePack, DataBlocksRoundTrip)
{
    const std::int32_t values[] = {1, -70000, 1, 1, 1, 0x7FFF};
    const TeMemRef source = TeNewBlockFromBytes(mMemory, values, 4, 6);
    TePackDataBlock(source, mBlock, kTePackLong);
    // Both encodings go into one block one after the other, and this is the border between them.
    // The first unpacking must stop exactly here for the second to find its start.
    const std::int32_t firstEnd = TeBlockCount(mBlock);
    TePackDataBlock(source, mBlock, kTePackRun);

    TeFailFrame frame(mMemory);
    const TeMemRef target = TeNewBlock(mMemory, 4, 0, 0, false);
    std::int32_t position = 0;
    EXPECT_EQ(TeUnpackDataBlock(mBlock, target, &position, kTePackLong), firstEnd);
    ASSERT_EQ(TeBlockCount(target), 6);
    EXPECT_EQ(std::memcmp(TeBlockPtr<std::int32_t>(target), values, sizeof values), 0);
    // Emptied so that the six elements seen next come from the second unpacking and not from the
    // first.
    TeSetBlockCount(target, 0);
    EXPECT_EQ(TeUnpackDataBlock(mBlock, target, &position, kTePackRun), TeBlockCount(mBlock));
    ASSERT_EQ(TeBlockCount(target), 6);
    EXPECT_EQ(std::memcmp(TeBlockPtr<std::int32_t>(target), values, sizeof values), 0);
    const std::int32_t end = position;
    // With the position at the end, the answer is that same position and the target is emptied, so
    // old elements are not mistaken for new ones.
    EXPECT_EQ(TeUnpackDataBlock(mBlock, target, &position, kTePackRun), end) << "no bytes left";
    EXPECT_EQ(TeBlockCount(target), 0);
    TeDisposeBlock(target);
    TeDisposeBlock(source);
}

// Turns a failure into a status that tables can compare, with 0 for none. The frame lies outside
// the try, so it is still in place while the handler runs.
std::int32_t FailureOf(TeMemGlobals& memory, const std::function<void()>& body)
{
    TeFailFrame frame(memory);
    try {
        body();
    } catch (const TeFailure& failure) {
        return failure.Status();
    }
    return 0;
}

TEST_F(TePack, DamagedRunsAreRefused)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::int32_t capacity;
        std::int32_t status;
        std::int32_t measured; // what measuring the item meets
    };
    // The literals are split after a hex escape, because a digit or a letter up to F right behind
    // it would be read as part of the escape. The lengths are given because the leading zero byte
    // would otherwise end the string.
    const Case cases[] = {
        {"fits", std::string("\x00" "3,abc\x03", 7), 3, 0, 0},
        {"largerThanDestination", std::string("\x00" "4,abcd\x03", 8), 3, kTeNotADocument, 0},
        {"pastTheData", std::string("\x00" "9,ab", 5), 16, kTeNotADocument, kTeNotADocument},
        {"hugeLength", std::string("\x00" "FFFFFFFF,a", 11), 16, kTeNotADocument, kTeNotADocument},
        {"signedLength", std::string("\x00" "-3,abc", 7), 16, kTeNotADocument, kTeNotADocument},
        {"separatorMissing", std::string("\x00" "3", 2), 16, kTeNotADocument, kTeNotADocument},
        {"separatorIsNoComma", std::string("\x00" "3|abc\x03", 7), 16, kTeNotADocument, kTeNotADocument},
        {"digitForTheCode", std::string("0" "3,abc\x03", 7), 16, kTeNotADocument, kTeNotADocument},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes(c.bytes);
        char buffer[16] = {};
        // The length written in the data is checked against the destination and against the bytes
        // left. Four bytes into room for three is refused here, yet the same run can still be
        // measured, since measuring copies nothing.
        EXPECT_EQ(FailureOf(mMemory, [&] { TeUnpackBytes(mRead, buffer, c.capacity); }), c.status);
        EXPECT_EQ(FailureOf(mMemory, [&] { TePackedRunLength(mRead); }), c.measured);
        EXPECT_EQ(std::string(TeBlockPtr<char>(mInput), c.bytes.size()), c.bytes) << "the input is not written";
        TeUnlockFully(mInput);
        TeDisposeBlock(mInput);
    }
}

// Data that simply stops is tolerated: a missing number reads as 0, and a repeat whose count is
// missing or zero stands for a single repeat. An unknown code is taken as the end and answers 0.
TEST_F(TePack, TruncatedNumbersReadAsWhatIsLeft)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::int32_t first;
        std::int32_t second;
    };
    const Case cases[] = {
        {"codeWithoutDigits", std::string("\x02", 1), 0, 0},
        {"repeatWithoutCount", std::string("\x02" "5\xC2", 3), 5, 5},
        {"repeatCountZero", std::string("\x02" "5\xC2\x00\x01" "6", 6), 5, 5},
        {"unknownKindEnds", std::string("\x02" "5\x07" "9", 4), 5, 0},
        {"runCodeWithRepeatBitsEnds", std::string("\x02" "5\xF0" "3,abc", 8), 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes(c.bytes);
        TeFailFrame frame(mMemory);
        EXPECT_EQ(TeUnpackNumber(mRead), c.first);
        EXPECT_EQ(TeUnpackNumber(mRead), c.second);
        // Room counts the bytes left. Below zero, later checks against it would let a read run
        // past the data.
        EXPECT_GE(mRead.room, 0);
        TePackedRunLength(mRead);
        TeUnlockFully(mInput);
        TeDisposeBlock(mInput);
    }
}

// A byte that is neither a digit nor the next element's code must not be
// read as another number: every field after it would take its neighbour's
// value and the item would write what does not read back the same.
TEST_F(TePack, DamagedNumbersAreRefused)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::int32_t status;
    };
    // The same gap is judged by what follows it. A code without digits reads as 0 when the data
    // ends there, but is refused when more bytes follow. Digits are upper case, so the 'a' after
    // 1000000 is neither a digit nor a code.
    const Case cases[] = {
        {"wellFormed", std::string("\x02" "1000000A\x02" "5\x03", 13), 0},
        {"lowerCaseLetterAfterDigits", std::string("\x02" "1000000a\x02" "5\x03", 13), kTeNotADocument},
        {"punctuationAfterDigits", std::string("\x02" "1000000!\x02" "5\x03", 13), kTeNotADocument},
        {"codeWithoutDigitsBeforeMore", std::string("\x02\x02" "5\x03", 5), kTeNotADocument},
        {"minusWithoutDigitsBeforeMore", std::string("\x02-\x02" "5\x03", 6), kTeNotADocument},
        {"repeatBitWithoutSameAsPrevious", std::string("\x82\x42\x03\x03", 4), kTeNotADocument},
        {"sameAsPreviousRepeated", std::string("\x02" "5\xC2\x03\x03", 5), 0},
        {"digitsAfterASameAsPrevious", std::string("\x02" "5\x81" "00\x02" "1\x03", 8), kTeNotADocument},
        {"letterForTheCode", std::string("\x02" "5" "a" "1\x03", 5), kTeNotADocument},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes(c.bytes);
        EXPECT_EQ(FailureOf(mMemory, [&] {
                      // Three reads get past the first numbers to the damage behind them. The
                      // intact case has two numbers, and its third read meets the end code and
                      // answers 0.
                      for (int i = 0; i < 3; ++i)
                          TeUnpackNumber(mRead);
                  }),
                  c.status);
        TeUnlockFully(mInput);
        TeDisposeBlock(mInput);
    }
}

TEST_F(TePack, LimitCapsTheUnpackedSize)
{
    for (int i = 0; i < 4; ++i)
        TePackNumber(mCursor, kTePackLong, i + 1);
    TePackFinish(mCursor);
    TeFailFrame frame(mMemory);
    TePackCursor read;
    TeUnpackInit(read, mBlock, 0);
    // The limit counts unpacked bytes. Two longs use up the 8, so the third read answers 0
    // although its number is in the data, and the unpacked size stays at 8.
    read.limit = 8;
    EXPECT_EQ(TeUnpackNumber(read), 1);
    EXPECT_EQ(TeUnpackNumber(read), 2);
    EXPECT_EQ(TeUnpackNumber(read), 0);
    EXPECT_EQ(read.unpacked, 8);
    TeUnlockBlock(mBlock);
}

} // namespace
