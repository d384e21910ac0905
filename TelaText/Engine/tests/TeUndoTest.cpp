// Undo blocks: typing, backspaces and range deletions undone and redone,
// the change counter, and a failed step that leaves the text as it was.
#include "TeTestPlatform.h"

#include "TelaText/Engine/TeFailFrame.h"
#include "TelaText/Engine/TeHookSet.h"
#include "TelaText/Engine/TeInsert.h"
#include "TelaText/Engine/TeMemBlock.h"
#include "TelaText/Engine/TeProcTable.h"
#include "TelaText/Engine/TeRecordPool.h"
#include "TelaText/Engine/TeSelectList.h"
#include "TelaText/Engine/TeUndo.h"

#include <string>

namespace {

class TeUndoTest : public TeEngineFixture {
protected:
    void Type(TeMemRef record, std::uint8_t key)
    {
        TeInsertText(record, &key, 1, kTeSelectionStart, kTeInsertTyped, 0, kTeDrawNone);
    }
    static bool BoldAt(TeMemRef record, std::int32_t offset)
    {
        const bool bold = TeGetStyleRecordAt(record, offset)->attributes[kTeAttrBold] != 0;
        TeUnlockBlock(TeRecordOf(record).style_records);
        return bold;
    }
    static std::pair<std::int32_t, std::int32_t> Selection(TeMemRef record)
    {
        std::int32_t start = 0;
        std::int32_t end = 0;
        TeGetSelection(record, &start, &end);
        return {start, end};
    }
};

TEST_F(TeUndoTest, ThreeTypedCharactersMakeOneBlockWhoseInversePutsThemBack)
{
    const TeMemRef record = Record("ab");
    TeSetSelectRange(record, 2, 2, 0, false);
    TeMemRef block = kTeNoBlock;
    for (std::uint8_t key : {'x', 'y', 'z'}) {
        block = TePrepareUndo(record, kTeUndoTyping, nullptr, block);
        Type(record, key);
    }
    ASSERT_NE(block, kTeNoBlock);
    EXPECT_EQ(TeBlockPtr<TeUndoBlock>(block)->start, 2);
    EXPECT_EQ(TeBlockPtr<TeUndoBlock>(block)->end, 5);
    EXPECT_EQ(TextOf(record), "abxyz");

    const std::int32_t counter = TeGetChangeCount(record);
    const TeUndoResult undone = TePerformUndo(record, block, true, kTeDrawNone);
    EXPECT_EQ(undone.status, kTeOK);
    EXPECT_EQ(TextOf(record), "ab");
    EXPECT_EQ(TeGetChangeCount(record), counter - 1);
    ASSERT_NE(undone.inverse, kTeNoBlock);
    EXPECT_EQ(TeGetUndoVerb(undone.inverse), -1);
    EXPECT_EQ(TeBlockPtr<TeUndoBlock>(undone.inverse)->kind, -kTeUndoPaste);

    const TeUndoResult redone = TePerformUndo(record, undone.inverse, true, kTeDrawNone);
    EXPECT_EQ(redone.status, kTeOK);
    EXPECT_EQ(TextOf(record), "abxyz");
    EXPECT_EQ(TeGetChangeCount(record), counter);
    TeDisposeUndo(block);
    TeDisposeUndo(undone.inverse);
    TeDisposeUndo(redone.inverse);
}

TEST_F(TeUndoTest, BackspacesComeBackInTextOrderWithTheirStyles)
{
    const TeMemRef record = Record("axyz");
    SetAttribute(record, 2, 3, kTeAttrBold, 1);
    TeSetSelectRange(record, 4, 4, 0, false);
    TeMemRef block = kTeNoBlock;
    for (int i = 0; i < 3; ++i) {
        block = TePrepareUndo(record, kTeUndoBackspace, nullptr, block);
        Type(record, 0x08);
    }
    EXPECT_EQ(TextOf(record), "a");
    ASSERT_NE(block, kTeNoBlock);
    const TeMemRef deleted = TeBlockPtr<TeUndoBlock>(block)->deleted;
    ASSERT_EQ(TeBlockCount(deleted), 3);
    EXPECT_EQ(TeBlockPtr<TeDeletedChar>(deleted, 0)->byte, 'z');
    EXPECT_EQ(TeBlockPtr<TeDeletedChar>(deleted, 2)->byte, 'x');

    const TeUndoResult undone = TePerformUndo(record, block, true, kTeDrawNone);
    EXPECT_EQ(undone.status, kTeOK);
    EXPECT_EQ(TextOf(record), "axyz");
    EXPECT_FALSE(BoldAt(record, 1));
    EXPECT_TRUE(BoldAt(record, 2));
    EXPECT_FALSE(BoldAt(record, 3));
    // Redoing takes them out again.
    const TeUndoResult redone = TePerformUndo(record, undone.inverse, false, kTeDrawNone);
    EXPECT_EQ(redone.status, kTeOK);
    EXPECT_EQ(TextOf(record), "a");
    TeDisposeUndo(block);
    TeDisposeUndo(undone.inverse);
}

TEST_F(TeUndoTest, ABackspaceAtTheStartRecordsNothing)
{
    const TeMemRef record = Record("abc");
    TeSetSelectRange(record, 0, 0, 0, false);
    EXPECT_EQ(TePrepareUndo(record, kTeUndoBackspace, nullptr, kTeNoBlock), kTeNoBlock);
}

TEST_F(TeUndoTest, ADeletedRangeComesBackSelected)
{
    const TeMemRef record = Record("one two three");
    const TeSelectPair range{4, 8};
    const TeMemRef block = TePrepareUndo(record, kTeUndoDeleteRange, &range);
    ASSERT_NE(block, kTeNoBlock);
    TeDeleteText(record, &range, kTeDrawNone);
    EXPECT_EQ(TextOf(record), "one three");
    const TeUndoResult undone = TePerformUndo(record, block, true, kTeDrawNone);
    EXPECT_EQ(TextOf(record), "one two three");
    EXPECT_EQ(Selection(record), (std::pair<std::int32_t, std::int32_t>{4, 8}));
    const TeUndoResult redone = TePerformUndo(record, undone.inverse, true, kTeDrawNone);
    EXPECT_EQ(TextOf(record), "one three");
    TeDisposeUndo(block);
    TeDisposeUndo(undone.inverse);
    TeDisposeUndo(redone.inverse);
}

TeMemGlobals* gFailMemory = nullptr;
void FailWhenPerformed(TeMemRef, TeMemRef, const void*, std::int16_t verb)
{
    if (verb == 1)
        TeRaise(*gFailMemory, kTeMemoryFull, kTeNoBlock);
}

TEST_F(TeUndoTest, AFailedStepReportsItselfAndLeavesTheTextAsItWas)
{
    const TeMemRef record = Record("ab");
    TeSetSelectRange(record, 2, 2, 0, false);
    TeMemRef block = kTeNoBlock;
    for (std::uint8_t key : {'x', 'y'}) {
        block = TePrepareUndo(record, kTeUndoTyping, nullptr, block);
        Type(record, key);
    }
    const std::int32_t counter = TeGetChangeCount(record);
    gFailMemory = &mMemory;
    TeRecordOf(record).hooks.procs[kTeHookUndoNotify] = TeProcTable::Register<TeUndoNotifyHook>(FailWhenPerformed);
    const TeUndoResult result = TePerformUndo(record, block, true, kTeDrawNone);
    EXPECT_EQ(result.status, kTeMemoryFull);
    EXPECT_EQ(result.inverse, kTeNoBlock);
    EXPECT_EQ(TextOf(record), "abxy");
    EXPECT_EQ(Selection(record), (std::pair<std::int32_t, std::int32_t>{4, 4}));
    EXPECT_EQ(TeGetChangeCount(record), counter);
    TeDisposeUndo(block);
}

} // namespace
