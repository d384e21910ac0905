// The script text's engine hooks, installed as the application installs
// them: typed text and revision mode, how revised runs are drawn, whose
// speech a run belongs to, which lines show a revision mark where, and
// scene numbers in the margins.
#include "Common/ScriptDocuments/MQScriptTextHooks.h"
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include "Common/Framework/tests/MQTestGraphicsImp.h"

#include "Common/ScriptModel/MQDeletionMgr.h"
#include "Common/ScriptModel/MQRevisionMgr.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"

#include "Common/Framework/MQGraphics.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Base/TeProcTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MQScriptTextHooksTest : public ScriptTextTest {
public:
    static void SetUpTestSuite()
    {
        MQManualPeriodicActionFactory::Install();
        MQTextEngine::Start(&TeNullPlatform::Instance(), InstallScriptTextHooks);
    }
    void SetUp() override
    {
        ScriptTextTest::SetUp();
        std::vector<MQRevisionObject> sets(2);
        sets[0].SetID(1);
        sets[0].SetColor(MQColor(0, 0, 65535));
        sets[1].SetID(3);
        sets[1].SetColor(MQColor(65535, 0, 0));
        sets[1].SetStyle(1);
        Revisions().SetRevisions(sets);
        Revisions().SetActiveIndex(1);
    }
    MQRevisionMgr& Revisions() { return Text().GetRevisionMgr(); }
    void TypeAt(std::int32_t at, const char* typed)
    {
        Text().SetSelection(MQRangeSpec(at), 0);
        Text().TypeText(MQString(typed));
    }
    std::int32_t IdOf(std::int32_t start, std::int32_t end)
    {
        std::int32_t id = -1;
        EXPECT_TRUE(Text().GetRevisionAt(MQRangeSpec(start, end), id));
        return id;
    }
};

TEST_F(MQScriptTextHooksTest, TextTypedInRevisionModeCarriesTheActiveSetAndOtherTextNone)
{
    Script({{"Action", "abc"}});
    Revisions().SetRevisionMode(true);
    TypeAt(3, "xy");
    EXPECT_EQ(Content(), "abcxy");
    EXPECT_EQ(IdOf(3, 5), 3);
    EXPECT_EQ(IdOf(0, 3), 0);

    Revisions().SetRevisionMode(false);
    TypeAt(5, "z");
    EXPECT_EQ(IdOf(5, 6), 0);
    // Typing outside revision mode takes no revision away.
    EXPECT_EQ(IdOf(3, 5), 3);
    Revisions().SetActiveIndex(0);
    Revisions().SetRevisionMode(true);
    TypeAt(4, "q");
    EXPECT_EQ(IdOf(4, 5), 1);
}

TEST_F(MQScriptTextHooksTest, RevisedRunsTakeTheirSetsLookWhenTheirSetIsShown)
{
    Script({{"Action", "abc"}});
    const struct {
        const char* name;
        std::int32_t runId;
        bool showAllSets, showAllMarks;
        bool colourise;
        MQColor color;
        std::uint32_t styles;
        std::int32_t pending;
    } cases[] = {
        {"unrevised", 0, false, false, false, MQColor(), 0, -1},
        {"the active set", 3, false, false, true, MQColor(65535, 0, 0), 1, 3},
        {"another set", 1, false, false, false, MQColor(), 0, -1},
        {"another set, every mark shown", 1, false, true, false, MQColor(), 0, 1},
        {"another set, every set shown", 1, true, false, true, MQColor(0, 0, 65535), 0, 1},
        {"a set that went", 9, true, false, false, MQColor(), 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Revisions().SetShowAllSets(c.showAllSets);
        Revisions().SetShowAllMarks(c.showAllMarks);
        const MQRevisionRunLook look = GetRevisionRunLook(Text(), c.runId, 0);
        EXPECT_EQ(look.colourise, c.colourise);
        if (c.colourise) {
            EXPECT_EQ(look.color, c.color);
        }
        EXPECT_EQ(look.addedStyles, c.styles);
        EXPECT_EQ(look.pendingId, c.pending);
    }
}

TEST_F(MQScriptTextHooksTest, ASpeechRunBelongsToItsCuesName)
{
    Script({{"Character", "JOHN (V.O.)"},
            {"Dialogue", "Hello."},
            {"Parenthetical", "(quietly)"},
            {"Dialogue", "Again."},
            {"Action", "He goes."}});
    EXPECT_EQ(GetDialogueSpeaker(Text(), 2), "JOHN");
    EXPECT_EQ(GetDialogueSpeaker(Text(), 15), "JOHN");
    EXPECT_EQ(GetDialogueSpeaker(Text(), 30), "JOHN");
    EXPECT_EQ(GetDialogueSpeaker(Text(), 40), "");
}

// A line's runs leave their mark pending as the drawing does.
void DrawRuns(MQSPText& text, std::int32_t runId)
{
    const MQRevisionRunLook look = GetRevisionRunLook(text, runId, 0);
    if (look.pendingId != -1)
        text.SetPendingRevisionId(look.pendingId);
}

TEST_F(MQScriptTextHooksTest, ALineWithActiveSetTextShowsTheActiveSetsMark)
{
    Script({{"Action", "abc def"}});
    Revisions().GetActiveRevision().SetMark("#");
    Text().SetRevisionAt(3, MQRangeSpec(0, 3));
    DrawRuns(Text(), 3);
    EXPECT_EQ(GetLineRevisionMark(Text(), 0, 7, 0), "#");
    // The pending mark went with the line it was drawn for.
    EXPECT_EQ(Text().GetPendingRevisionId(), -1);
    EXPECT_EQ(GetLineRevisionMark(Text(), 0, 7, 0), "");
    DrawRuns(Text(), 0);
    EXPECT_EQ(GetLineRevisionMark(Text(), 0, 7, 0), "");
}

TEST_F(MQScriptTextHooksTest, UnderShowAllMarksEveryRevisedLineShowsItsOwnSetsMark)
{
    Script({{"Action", "abc def"}});
    Revisions().GetRevisions()[0].SetMark("+");
    Text().SetRevisionAt(1, MQRangeSpec(0, 3));
    DrawRuns(Text(), 1);
    EXPECT_EQ(GetLineRevisionMark(Text(), 0, 7, 0), "");
    Revisions().SetShowAllMarks(true);
    DrawRuns(Text(), 1);
    EXPECT_EQ(GetLineRevisionMark(Text(), 0, 7, 0), "+");
}

TEST_F(MQScriptTextHooksTest, DeletionsAloneMarkTheirLineAndTheEndOfTheText)
{
    Script({{"Action", "abc def"}, {"Action", "ghi"}});
    Text().GetDeletionMgr().AddDeletion(3, 2);
    EXPECT_EQ(GetLineRevisionMark(Text(), 0, 8, 0), "*");
    EXPECT_EQ(GetLineRevisionMark(Text(), 8, 11, 0), "");
    Text().GetDeletionMgr().AddDeletion(3, 11);
    EXPECT_EQ(GetLineRevision(Text(), 8, 11), 3);
    EXPECT_EQ(GetLineRevisionMark(Text(), 8, 11, 0), "*");
    // A deletion of another set marks only under show-all-marks.
    Text().GetDeletionMgr().SetDeletionRuns({});
    Text().GetDeletionMgr().AddDeletion(1, 9);
    EXPECT_EQ(GetLineRevisionMark(Text(), 8, 11, 0), "");
    Revisions().SetShowAllMarks(true);
    EXPECT_EQ(GetLineRevisionMark(Text(), 8, 11, 0), "*");
}

TEST_F(MQScriptTextHooksTest, AnotherSetsLineIsMarkedWhenActiveSetTextSharesIt)
{
    Script({{"Action", "abc def"}});
    Text().SetRevisionAt(3, MQRangeSpec(4, 7));
    EXPECT_TRUE(ShouldMarkRevision(3, 1, Text(), MQRange(0, 7)));
    EXPECT_FALSE(ShouldMarkRevision(3, 1, Text(), MQRange(0, 3)));
    EXPECT_TRUE(ShouldMarkRevision(1, 1, Text(), MQRange(0, 3)));
}

TEST_F(MQScriptTextHooksTest, AComparisonsRedOrBlueLineShowsAChangeBar)
{
    Script({{"Action", "abc def"}});
    EXPECT_FALSE(IsComparisonChange(Text(), MQColor(65535, 0, 0)));
    Text().SetComparisonResult(true);
    EXPECT_TRUE(IsComparisonChange(Text(), MQColor(65535, 0, 0)));
    EXPECT_TRUE(IsComparisonChange(Text(), MQColor(0, 0, 65535)));
    EXPECT_FALSE(IsComparisonChange(Text(), MQColor(65535, 0, 65535)));
    Text().SetPendingRevisionId(kChangeBarSignal);
    EXPECT_EQ(GetLineRevisionMark(Text(), 0, 7, 0), "|");
    Text().SetPendingRevisionId(kChangeBarSignal);
    Text().SetComparisonResult(false);
    EXPECT_EQ(GetLineRevisionMark(Text(), 0, 7, 0), "");
    // Without revision sets too.
    Revisions().SetRevisions({});
    Text().SetComparisonResult(true);
    Text().SetPendingRevisionId(kChangeBarSignal);
    EXPECT_EQ(GetLineRevisionMark(Text(), 0, 7, 0), "|");
}

struct DrawnMark {
    std::string text;
    MQRect rect;
    std::int32_t alignment;
};

class MarkRecorder : public MQTestGraphicsImp {
public:
    explicit MarkRecorder(std::vector<DrawnMark>& log) : mLog(log) {}
    void DrawTextInRect(const std::string& text, const MQRect& rect, int32_t alignment, const MQFontSpec&,
                        bool) override
    {
        mLog.push_back({text, rect, alignment});
    }
    MQDimension MeasureText(const std::string& text, const MQFontSpec&) override
    {
        ++measured;
        return MQDimension(static_cast<int>(text.size()) * 6, 12);
    }
    int measured = 0;

private:
    std::vector<DrawnMark>& mLog;
};

TEST_F(MQScriptTextHooksTest, AMarkEndsBeforeTheMarkLocationOnTheLinesBaselineMeasuredOnce)
{
    Revisions().SetMarkLocation(500);
    std::vector<DrawnMark> drawn;
    auto* imp = new MarkRecorder(drawn);
    MQGraphics graphics(imp);
    DrawMarginMark(Text(), graphics, "**", 20, 100, 3, 12);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].text, "**");
    EXPECT_EQ(drawn[0].alignment, kAlignRight);
    // Ascent 8 and descent 2 from the graphics; the line's descent 3. The
    // rectangle goes a quarter lower, where the graphics lay its text higher.
    EXPECT_EQ(drawn[0].rect, MQGraphics::OnLine(MQRect(20 + 500 - 12 - 5, 100 - 8 - 3, 12 + 5, 10)));
    EXPECT_EQ(drawn[0].rect.origin.y, 100 - 8 - 3 + 2);
    DrawMarginMark(Text(), graphics, "**", 20, 200, 3, 12);
    EXPECT_EQ(imp->measured, 1);
    Revisions().GetActiveRevision().InvalidateMarkCache();
    DrawMarginMark(Text(), graphics, "**", 20, 200, 3, 12);
    EXPECT_EQ(imp->measured, 2);
}

TEST_F(MQScriptTextHooksTest, AHeadingsNumberStandsInTheMarginsItsSettingsShow)
{
    Script({{"Scene Heading", "INT. HOUSE - DAY"}, {"Action", "He waits."}});
    MQSceneNumberMgr& numbers = Text().GetSceneNumberMgr();
    numbers.SetSceneNumber(MQSceneNumberMgr::kNumber, "12A", 0);
    numbers.LeftLocation = 30;
    numbers.RightLocation = 560;
    std::vector<DrawnMark> drawn;
    MQGraphics graphics(new MarkRecorder(drawn));
    DrawMarginSceneNumbers(Text(), graphics, 0, 10, 100, 2);
    ASSERT_EQ(drawn.size(), 2u);
    // "12A" measures 18; ascent 8, descent 2.
    EXPECT_EQ(drawn[0].text, "12A");
    EXPECT_EQ(drawn[0].rect, MQGraphics::OnLine(MQRect(10 + 30, 100 - 8 - 2, 18 + 5, 10)));
    EXPECT_EQ(drawn[0].alignment, kAlignLeft);
    EXPECT_EQ(drawn[1].rect, MQGraphics::OnLine(MQRect(10 + 560 - 23, 90, 23, 10)));
    EXPECT_EQ(drawn[1].alignment, kAlignRight);

    drawn.clear();
    numbers.ShowNumbersOnLeft = false;
    DrawMarginSceneNumbers(Text(), graphics, 0, 10, 100, 2);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].alignment, kAlignRight);
    drawn.clear();
    const std::int32_t action = Text().NextParagraphStart(0);
    DrawMarginSceneNumbers(Text(), graphics, action, 10, 100, 2);
    EXPECT_TRUE(drawn.empty());
}

TEST_F(MQScriptTextHooksTest, EveryParagraphFormatTakesTheLineDecoration)
{
    auto globals = std::make_unique<TeGlobals>();
    globals->default_par.Proc(kTeParLineDecoration) = kTeNoOp;
    InstallScriptTextHooks(*globals);
    EXPECT_NE(globals->default_par.Proc(kTeParLineDecoration), kTeNoOp);
}

} // namespace
