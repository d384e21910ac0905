// Embedded objects: the two bytes they take, their sizes, sharing, clicks,
// their release and the records chained in a stored document.
#include "TeTestPlatform.h"

#include "TelaText/Engine/TeAppendBatch.h"
#include "TelaText/Engine/TeCaretMove.h"
#include "TelaText/Engine/TeEmbed.h"
#include "TelaText/Engine/TeInsert.h"
#include "TelaText/Engine/TeMemBlock.h"
#include "TelaText/Engine/TePositions.h"
#include "TelaText/Engine/TeProcTable.h"
#include "TelaText/Engine/TeSelectList.h"
#include "TelaText/Engine/TeTrack.h"
#include "TelaText/Engine/TeWalker.h"

#include <string>
#include <vector>

namespace {

std::vector<std::int16_t> gVerbs;
std::int32_t CountingCallback(TeMemRef record, TeMemRef embed, std::uint32_t kind, std::int16_t verb,
                              std::int32_t refcon, std::intptr_t a1, std::intptr_t a2)
{
    gVerbs.push_back(verb);
    if (verb == kTeEmbedClick)
        return 1;
    return TeEmbedCallback(record, embed, kind, verb, refcon, a1, a2);
}

class TeEmbedTest : public TeEngineFixture {
protected:
    void SetUp() override
    {
        TeEngineFixture::SetUp();
        gVerbs.clear();
        mCallback = TeProcTable::Register<TeEmbedCallbackProc>(CountingCallback);
    }
    TeMemRef Box(std::uint32_t flags = 0, std::int32_t descent = -(5 << 16))
    {
        const TeRect size{0, 0, 20, 30};
        return TeNewEmbedRef(mMemory, kTeEmbedFrame | flags, &size, 0, 0, descent, 7, false);
    }
    std::int32_t Verbs(std::int16_t verb) const
    {
        return static_cast<std::int32_t>(std::count(gVerbs.begin(), gVerbs.end(), verb));
    }

    TeProcId mCallback = 0;
};

TEST_F(TeEmbedTest, AnObjectIsTwoBytesThatActAsOneCharacter)
{
    const TeMemRef record = NewTextRecord("abcdef");
    TeInsertEmbedRef(record, Box(), 3, 0, mCallback, 0, kTeDrawNone);
    EXPECT_EQ(TextOf(record), "abc[]def");
    EXPECT_EQ(TeCaretOffset(record), 5);
    EXPECT_TRUE(TeCaretSkips(record, 4));
    const TeSelectPair all{0, TeGetTextSize(record)};
    EXPECT_EQ(TeCountEmbeds(record, &all), 1);
    std::int32_t at = -1;
    EXPECT_NE(TeGetNthEmbed(record, &all, 1, &at, nullptr), kTeNoBlock);
    EXPECT_EQ(at, 3);
    EXPECT_EQ(TeFindEmbedById(record, 7), TeGetNthEmbed(record, &all, 1, nullptr, nullptr));
    // Measured as one character as wide as the box and its insets.
    TeRect rect{};
    TeCharRect(record, 3, false, false, rect);
    EXPECT_EQ(rect.right - rect.left, 32);
    // One Backspace takes both bytes.
    const std::uint8_t backspace = 0x08;
    TeInsertText(record, &backspace, 1, kTeSelectionStart, kTeInsertTyped, 0, kTeDrawNone);
    EXPECT_EQ(TextOf(record), "abcdef");
    TeDisposeRecord(record);
    // The last release frees the object once.
    EXPECT_EQ(Verbs(kTeEmbedDispose), 1);
}

TEST_F(TeEmbedTest, SizesAndDescents)
{
    struct Case {
        const char* name;
        std::int32_t descent;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"negative: its negation", -(5 << 16), 5},
        {"a percentage of the height, rounded", 25 << 16, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeRect size{10, 10, 40, 30};
        const TeMemRef embed = TeNewEmbedRef(mMemory, kTeEmbedFrame, &size, 0, 0, c.descent, 0, false);
        const TeEmbedRecord& e = *TeBlockPtr<TeEmbedRecord>(embed);
        EXPECT_EQ(e.width, 20);
        EXPECT_EQ(e.height, 30);
        EXPECT_EQ(e.descent, c.expected);
        EXPECT_EQ(e.insets[0], 1);
        TeDisposeEmbed(embed);
    }
    const std::string shortText(42, 's');
    const std::string longText(43, 'l');
    const TeMemRef inlineText = TeNewEmbedRef(mMemory, kTeEmbedText, shortText.c_str(), 0, 0, 0, 0, false);
    EXPECT_EQ(TeBlockPtr<TeEmbedRecord>(inlineText)->data, kTeNoBlock);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(TeBlockPtr<TeEmbedRecord>(inlineText)->inline_data)),
              shortText);
    const TeMemRef blockText = TeNewEmbedRef(mMemory, kTeEmbedText, longText.c_str(), 0, 0, 0, 0, false);
    ASSERT_NE(TeBlockPtr<TeEmbedRecord>(blockText)->data, kTeNoBlock);
    EXPECT_EQ(TeBlockCount(TeBlockPtr<TeEmbedRecord>(blockText)->data), 44);
    TeDisposeEmbed(inlineText);
    TeDisposeEmbed(blockText);
}

TEST_F(TeEmbedTest, EqualSharedObjectsUseOneRecord)
{
    const TeMemRef record = Record("ab");
    TeInsertEmbedRef(record, Box(kTeEmbedShared), 1, 0, mCallback, 0, kTeDrawNone);
    TeInsertEmbedRef(record, Box(kTeEmbedShared), 0, 0, mCallback, 0, kTeDrawNone);
    EXPECT_EQ(TextOf(record), "[]a[]b");
    const TeSelectPair all{0, TeGetTextSize(record)};
    ASSERT_EQ(TeCountEmbeds(record, &all), 2);
    const TeMemRef first = TeGetNthEmbed(record, &all, 1, nullptr, nullptr);
    EXPECT_EQ(first, TeGetNthEmbed(record, &all, 2, nullptr, nullptr));
    EXPECT_GE(TeBlockPtr<TeEmbedRecord>(first)->use_count, 2);
    // The new record was disposed of at once; the shared one goes with the
    // last style that uses it.
    EXPECT_EQ(Verbs(kTeEmbedDispose), 0);
    mRecords.pop_back();
    TeDisposeRecord(record);
    EXPECT_EQ(Verbs(kTeEmbedDispose), 1);
}

TEST_F(TeEmbedTest, AClickOutsideTheBoxIsNotPassedOn)
{
    const TeMemRef record = Record("abcdef");
    TeInsertEmbedRef(record, Box(), 3, 0, mCallback, 0, kTeDrawNone);
    TeRect rect{};
    TeCharRect(record, 3, false, false, rect);
    TeSelectPoint entry = TeNewSelectPoint(3);
    TeWalk walk(record, 3, false);
    const TePoint edge{rect.bottom - 2, rect.left};
    EXPECT_EQ(TeEmbedClick(record, kTeTrackClick, &entry, &edge, walk.get(), nullptr, nullptr, 0, nullptr), 0);
    EXPECT_EQ(Verbs(kTeEmbedClick), 0);
    const TePoint inside{rect.bottom - 2, rect.left + 10};
    EXPECT_EQ(TeEmbedClick(record, kTeTrackClick, &entry, &inside, walk.get(), nullptr, nullptr, 0, nullptr), 1);
    EXPECT_EQ(Verbs(kTeEmbedClick), 1);
}

TEST_F(TeEmbedTest, InsideABatchTheObjectIsAppendedInItsStyle)
{
    const TeMemRef record = Record("abcd");
    TeBeginAppend(record, 2);
    TeAppendEmbed(record, Box(), 0, mCallback, 0, kTeDrawNone);
    TeEndAppend(record, false, kTeDrawNone);
    EXPECT_EQ(TextOf(record), "ab[]cd");
    const TeSelectPair all{0, TeGetTextSize(record)};
    std::int32_t at = -1;
    EXPECT_NE(TeGetNthEmbed(record, &all, 1, &at, nullptr), kTeNoBlock);
    EXPECT_EQ(at, 2);
}

TEST_F(TeEmbedTest, AChainedRecordReadFirstIsRefused)
{
    const TeMemRef record = Record("x");
    const TeMemRef chained = Box();
    EXPECT_FALSE(TeLinkReadEmbed(record, chained, kTeEmbedChained, kTeNoBlock));
    const TeMemRef first = Box();
    EXPECT_TRUE(TeLinkReadEmbed(record, chained, kTeEmbedChained, first));
    EXPECT_EQ(TeBlockPtr<TeEmbedRecord>(first)->next, chained);
    TeDisposeEmbed(first);
}

} // namespace
