// Drawing preparation guards, nesting counts and text-update guards.
#include "Common/Framework/MQDrawPrepGuard.h"
#include "Common/Framework/MQDrawPrepMgr.h"
#include "Common/Framework/MQTextUpdateGuard.h"
#include "Common/Framework/tests/MQTestTextInterface.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Writes each call it gets into a log owned by the test. Managers may share one log, and the label
// then shows the order of calls between them. The log is held by reference and must outlive the
// manager.
class RecordingManager : public MQDrawPrepMgr {
public:
    RecordingManager(std::string label, Log& log) : mLabel(std::move(label)), mLog(log) {}
    void PrepareForDrawing() override { mLog.push_back(mLabel + " prepare"); }
    void FinishDrawing() override
    {
        // The entry is written before the throw, so a finish that fails still shows in the log.
        mLog.push_back(mLabel + " finish");
        if (failFinish)
            throw std::runtime_error("view gone");
    }
    void BeginNestedDrawing() override { mLog.push_back(mLabel + " begin"); }
    void EndNestedDrawing() override { mLog.push_back(mLabel + " end"); }
    bool failFinish = false;

private:
    std::string mLabel;
    Log& mLog;
};

// Counts its batches and redraws only when the outermost closes with 1.
class CountingText : public MQTestTextInterface {
public:
    bool IsReadOnly() const override { return false; }
    void BeginChanges() override { ++batches; }
    void EndChanges(int redraw) override
    {
        if (batches > 0)
            --batches;
        // The value passed by the call that brings the count to zero decides. A 1 passed while an
        // outer batch is still open is dropped, not remembered.
        if (redraw == 1 && batches == 0 && shown)
            ++redraws;
    }
    int batches = 0;
    int redraws = 0;
    bool shown = true;
};

TEST(MQDrawPrepGuardTest, ANullOrUnarmedGuardCallsNothing)
{
    Log log;
    RecordingManager manager("m", log);
    {
        MQDrawPrepGuard none(nullptr);
        MQDrawPrepGuard unarmed(&manager, false);
    }
    EXPECT_TRUE(log.empty());
    {
        MQDrawPrepGuard armed(&manager);
        log.push_back("edit");
    }
    EXPECT_EQ(log, (Log{"m prepare", "edit", "m finish"}));
}

// FinishDrawing throws while the logic_error is already unwinding the stack. A second exception
// leaving the guard's destructor would end the program through std::terminate, so the guard has to
// swallow it, and the caller sees the error of the edit.
TEST(MQDrawPrepGuardTest, TheGuardFinishesWhenTheChangeThrowsAndLetsNothingOut)
{
    Log log;
    RecordingManager manager("m", log);
    manager.failFinish = true;
    EXPECT_THROW(
        {
            MQDrawPrepGuard guard(&manager);
            throw std::logic_error("edit failed");
        },
        std::logic_error);
    EXPECT_EQ(log, (Log{"m prepare", "m finish"}));
}

// Depth is counted for each manager apart: first goes 1, 2, 1, 0 while second goes 1, 0 in
// between. Calls that move a depth between 1 and 2 reach no manager.
TEST(MQDrawPrepTest, OnlyTheOutermostPairReachesEachManager)
{
    Log log;
    RecordingManager first("first", log);
    RecordingManager second("second", log);
    BeginDrawPrep(&first);
    BeginDrawPrep(&second);
    BeginDrawPrep(&first);
    EXPECT_EQ(GetDrawPrepDepth(&first), 2);
    EndDrawPrep(&first);
    EndDrawPrep(&second);
    EndDrawPrep(&first);
    EXPECT_EQ(log, (Log{"first begin", "second begin", "second end", "first end"}));
    EXPECT_EQ(GetDrawPrepDepth(&first), 0);
}

TEST(MQDrawPrepTest, AManagerMadeWhereAnotherDiedStartsAtZero)
{
    Log log;
    auto* gone = new RecordingManager("gone", log);
    // The manager is deleted with its depth still at 1. If that count outlived it, a new manager
    // at the same address would start at 1 and its outermost begin would be taken for a nested
    // one.
    BeginDrawPrep(gone);
    const MQDrawPrepMgr* address = gone;
    delete gone;
    EXPECT_EQ(GetDrawPrepDepth(address), 0);
}

TEST(MQTextUpdateGuardTest, TheGuardClosingTheOutermostBatchDecides)
{
    struct Case {
        const char* name;
        bool outer;
        bool inner;
        bool shown;
        int redraws;
    };
    // In the first case the inner guard closes 2 to 1 with true, which draws nothing, and the
    // outer closes 1 to 0 with false, so the total stays 0.
    const Case cases[] = {
        {"innerTrueOuterFalse", false, true, true, 0},
        {"innerFalseOuterTrue", true, false, true, 1},
        {"bothTrue", true, true, true, 1},
        {"notShown", true, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountingText text;
        text.shown = c.shown;
        {
            MQTextUpdateGuard outer(&text, c.outer);
            {
                MQTextUpdateGuard inner(&text, c.inner);
                EXPECT_EQ(text.batches, 2);
            }
            EXPECT_EQ(text.redraws, 0);
        }
        EXPECT_EQ(text.batches, 0);
        EXPECT_EQ(text.redraws, c.redraws);
    }
}

TEST(MQTextUpdateGuardTest, TheBatchClosesWhenTheChangeThrows)
{
    CountingText text;
    try {
        MQTextUpdateGuard guard(&text, true);
        throw std::runtime_error("edit failed");
    } catch (const std::runtime_error&) {
    }
    // The guard is destroyed during unwinding, before the handler runs, and still passes on its
    // true, hence one redraw even for a failed edit.
    EXPECT_EQ(text.batches, 0);
    EXPECT_EQ(text.redraws, 1);
}

} // namespace
