// The run windows of the exports against the engine's own look-up: every
// offset walked forwards, backwards and by jumps answers the run TeFindRun
// finds, with the start of the run after it.
#include "Common/Formats/MQHeldRuns.h"
#include "Common/Formats/tests/FormatsTestSupport.h"
#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/MQFontSpec.h"

#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Records/TeRun.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace formatstest {
namespace {

class HeldRunsTest : public FormatsTest {
protected:
    // Paragraph and style runs of a script of many short paragraphs of
    // changing elements with bold spans across their ends: more runs than
    // one window holds.
    void SetUp() override
    {
        FormatsTest::SetUp();
        const char* const elements[] = {"Scene Heading", "Action", "Character", "Dialogue", "Transition"};
        std::vector<std::pair<std::string, std::string>> paragraphs;
        for (int i = 0; i < 150; ++i)
            paragraphs.emplace_back(elements[i % 5], "Line " + std::to_string(i));
        Script(paragraphs);
        for (std::int32_t at = 3; at + 9 < Text().GetTextLength(); at += 23)
            Text().SetFontDesc(MQFontDesc::FromStyleMask(MQFontSpec::kBold), MQRangeSpec(at, at + 9), false);
    }

    // The engine's answer for an offset: the run's record, and the start
    // of the run after it when there is one.
    struct Expected {
        std::int32_t index;
        bool hasNext;
        std::int32_t nextStart;
    };
    static Expected Look(TeMemRef runs, std::int32_t offset)
    {
        const TeRunView view(runs);
        const std::int32_t run = TeFindRun(runs, offset);
        const bool hasNext = run + 1 < view.Count();
        return Expected{view.Index(run), hasNext, hasNext ? view.Start(run + 1) : 0};
    }

    static void Check(MQHeldRuns& held, TeMemRef runs, std::int32_t offset)
    {
        held.Find(runs, offset);
        const Expected expected = Look(runs, offset);
        EXPECT_EQ(held.Index(), expected.index) << offset;
        ASSERT_EQ(held.HasNextStart(), expected.hasNext) << offset;
        if (expected.hasNext) {
            EXPECT_EQ(held.NextStart(), expected.nextStart) << offset;
        }
    }
};

TEST_F(HeldRunsTest, EveryOffsetAnswersTheRunTheEngineFinds)
{
    const TeDocRecord& record = TeRecordOf(Text().GetEngineRef());
    const std::int32_t length = Text().GetTextLength();
    struct Case {
        const char* name;
        TeMemRef runs;
    };
    const Case cases[] = {{"paragraph runs", record.par_runs}, {"style runs", record.style_runs}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(TeBlockCount(c.runs), 70); // more than a window
        MQHeldRuns held;
        for (std::int32_t at = 0; at <= length + 2; ++at)
            Check(held, c.runs, at);
        for (std::int32_t at = length; at >= -1; --at)
            Check(held, c.runs, at);
        for (std::int32_t step = 0, at = 0; step < 200; ++step, at = (at * 37 + 11) % (length + 1))
            Check(held, c.runs, at);
    }
}

} // namespace
} // namespace formatstest
