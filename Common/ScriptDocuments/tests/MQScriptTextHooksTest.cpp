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

#include "Common/Framework/MQFontDesc.h"

#include "Common/Framework/MQGraphicsImp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gives each test a script text with two revision sets, whose ids 1 and 3 differ from their
// indexes 0 and 1. A test that mixes up ids and indexes therefore gets wrong answers.
class MQScriptTextHooksTest : public ScriptTextTest {
public:
    // Runs once, before the first test of the suite. The engine receives the hook installer as it
    // starts, so the texts made by the tests get the hooks from the beginning.
    static void SetUpTestSuite()
    {
        MQManualPeriodicActionFactory::Install();
        MQTextEngine::Start(&TeNullPlatform::Instance(), InstallScriptTextHooks);
    }
    void SetUp() override
    {
        // The base comes first because the revision manager belongs to the text it sets up.
        ScriptTextTest::SetUp();
        std::vector<MQRevisionObject> sets(2);
        sets[0].SetID(1);
        sets[0].SetColor(MQColor(0, 0, 65535));
        sets[1].SetID(3);
        sets[1].SetColor(MQColor(65535, 0, 0));
        sets[1].SetStyle(1);
        Revisions().SetRevisions(sets);
        // Makes the red set with id 3 the active one. The index refers to the list just stored, so
        // the sets must be in place before it is chosen.
        Revisions().SetActiveIndex(1);
    }
    MQRevisionMgr& Revisions() { return Text().GetRevisionMgr(); }
    void TypeAt(std::int32_t at, const char* typed)
    {
        Text().SetSelection(MQRangeSpec(at), 0);
        Text().TypeText(MQString(typed));
    }
    // Gives the revision id over a range, where 0 stands for unrevised text. The start value -1 is
    // no id used here, so a lookup that leaves it alone cannot pass for an answer.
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
    // Typed at the end of unrevised text: "xy" takes 3 to 5 with id 3, and the characters before
    // it stay at 0.
    TypeAt(3, "xy");
    EXPECT_EQ(Content(), "abcxy");
    EXPECT_EQ(IdOf(3, 5), 3);
    EXPECT_EQ(IdOf(0, 3), 0);

    Revisions().SetRevisionMode(false);
    // The new character directly follows a revised run and must not take over its id.
    TypeAt(5, "z");
    EXPECT_EQ(IdOf(5, 6), 0);
    // Typing outside revision mode takes no revision away.
    EXPECT_EQ(IdOf(3, 5), 3);
    Revisions().SetActiveIndex(0);
    Revisions().SetRevisionMode(true);
    // Index 0 is the set with id 1. The character lands between "x" and "y", inside a run of id 3,
    // and still gets the id of the set that is active now.
    TypeAt(4, "q");
    EXPECT_EQ(IdOf(4, 5), 1);
}

TEST_F(MQScriptTextHooksTest, RevisedRunsTakeTheirSetsLookWhenTheirSetIsShown)
{
    Script({{"Action", "abc"}});
    // Colour and mark are decided separately: showing every mark leaves a pending id for set 1 but
    // no colour, while showing every set gives both. Id 9 matches no stored set, so its run looks
    // unrevised even when every set is shown. A pending id of -1 means that no mark is asked for.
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
        // The colour is compared only for runs that are to be coloured; the other cases say
        // nothing about it.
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
    // The paragraphs start at 0, 12, 19, 29 and 36. Position 2 lies in the cue itself and 15 in
    // the first speech. Position 30 lies in the second speech, so the search goes back past the
    // parenthetical. The name comes without "(V.O.)", and the action at 40 has no speaker.
    EXPECT_EQ(GetDialogueSpeaker(Text(), 2), "JOHN");
    EXPECT_EQ(GetDialogueSpeaker(Text(), 15), "JOHN");
    EXPECT_EQ(GetDialogueSpeaker(Text(), 30), "JOHN");
    EXPECT_EQ(GetDialogueSpeaker(Text(), 40), "");
}

// A line's runs leave their mark pending as the drawing does.
void DrawRuns(MQSPText& text, std::int32_t runId)
{
    const MQRevisionRunLook look = GetRevisionRunLook(text, runId, 0);
    // A run without a mark must leave the pending id alone; otherwise plain text drawn after a
    // revised run would wipe out the mark of the line they share.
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
    // The text is still revised, but the call before used up the pending id. The mark depends on
    // what the drawing of the line left behind, so the line's runs must be drawn again before it
    // is asked for again.
    EXPECT_EQ(GetLineRevisionMark(Text(), 0, 7, 0), "");
    // An unrevised run leaves nothing pending, so the line shows no mark.
    DrawRuns(Text(), 0);
    EXPECT_EQ(GetLineRevisionMark(Text(), 0, 7, 0), "");
}

TEST_F(MQScriptTextHooksTest, UnderShowAllMarksEveryRevisedLineShowsItsOwnSetsMark)
{
    Script({{"Action", "abc def"}});
    Revisions().GetRevisions()[0].SetMark("+");
    Text().SetRevisionAt(1, MQRangeSpec(0, 3));
    DrawRuns(Text(), 1);
    // Set 1 is not the active one, so without show-all-marks drawing its run leaves no pending id
    // and the line has no mark.
    EXPECT_EQ(GetLineRevisionMark(Text(), 0, 7, 0), "");
    Revisions().SetShowAllMarks(true);
    DrawRuns(Text(), 1);
    // The mark comes from the set of the revised run, not from the active set.
    EXPECT_EQ(GetLineRevisionMark(Text(), 0, 7, 0), "+");
}

TEST_F(MQScriptTextHooksTest, DeletionsAloneMarkTheirLineAndTheEndOfTheText)
{
    Script({{"Action", "abc def"}, {"Action", "ghi"}});
    // The first line covers 0 to 8 with its break and the second 8 to 11. The deletion at 2 marks
    // the first line although none of its text is revised and no run left a mark pending.
    Text().GetDeletionMgr().AddDeletion(3, 2);
    EXPECT_EQ(GetLineRevisionMark(Text(), 0, 8, 0), "*");
    EXPECT_EQ(GetLineRevisionMark(Text(), 8, 11, 0), "");
    // Position 11 is the end of the text and of the last line. No later line could show this
    // deletion, so the last line must count it as its own.
    Text().GetDeletionMgr().AddDeletion(3, 11);
    EXPECT_EQ(GetLineRevision(Text(), 8, 11), 3);
    EXPECT_EQ(GetLineRevisionMark(Text(), 8, 11, 0), "*");
    // A deletion of another set marks only under show-all-marks.
    Text().GetDeletionMgr().SetDeletionRuns({});
    // Position 9 lies inside the second line, but the id is that of the set that is not active.
    Text().GetDeletionMgr().AddDeletion(1, 9);
    EXPECT_EQ(GetLineRevisionMark(Text(), 8, 11, 0), "");
    Revisions().SetShowAllMarks(true);
    EXPECT_EQ(GetLineRevisionMark(Text(), 8, 11, 0), "*");
}

TEST_F(MQScriptTextHooksTest, AnotherSetsLineIsMarkedWhenActiveSetTextSharesIt)
{
    Script({{"Action", "abc def"}});
    Text().SetRevisionAt(3, MQRangeSpec(4, 7));
    // Text of set 3 stands at 4 to 7. With ids 3 and 1 the answer depends on whether the range
    // holds such text: 0 to 7 does and 0 to 3 does not. Two equal ids give true without any.
    EXPECT_TRUE(ShouldMarkRevision(3, 1, Text(), MQRange(0, 7)));
    EXPECT_FALSE(ShouldMarkRevision(3, 1, Text(), MQRange(0, 3)));
    EXPECT_TRUE(ShouldMarkRevision(1, 1, Text(), MQRange(0, 3)));
}

TEST_F(MQScriptTextHooksTest, AComparisonsRedOrBlueLineShowsAChangeBar)
{
    Script({{"Action", "abc def"}});
    // Red means a change only once the text is flagged as a comparison result; before that it is
    // an ordinary colour.
    EXPECT_FALSE(IsComparisonChange(Text(), MQColor(65535, 0, 0)));
    Text().SetComparisonResult(true);
    EXPECT_TRUE(IsComparisonChange(Text(), MQColor(65535, 0, 0)));
    EXPECT_TRUE(IsComparisonChange(Text(), MQColor(0, 0, 65535)));
    // Only the exact red and blue count, so a colour with both parts full is no change.
    EXPECT_FALSE(IsComparisonChange(Text(), MQColor(65535, 0, 65535)));
    // The signal travels in the same place as a pending revision id, but gives a bar and not the
    // mark of a set.
    Text().SetPendingRevisionId(kChangeBarSignal);
    EXPECT_EQ(GetLineRevisionMark(Text(), 0, 7, 0), "|");
    // The signal has to be set again, because asking for the mark used it up. With the comparison
    // flag off it gives no bar.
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

// Stands in for the drawing surface: it records each drawn text and counts the measurements. It
// holds only a reference to the log, so the vector must be declared before the graphics object and
// outlive it.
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
        // Every character is 6 wide whatever the font, so expected widths can be worked out by
        // hand, and the count shows whether a cached width was used.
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
    // The raw pointer is kept so that the measurement count can be read after the graphics object
    // has been given the recorder.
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
    // Another baseline moves the mark but does not change its width, so the width measured before
    // is used again.
    DrawMarginMark(Text(), graphics, "**", 20, 200, 3, 12);
    EXPECT_EQ(imp->measured, 1);
    // Dropping the stored width forces the next drawing to measure.
    Revisions().GetActiveRevision().InvalidateMarkCache();
    DrawMarginMark(Text(), graphics, "**", 20, 200, 3, 12);
    EXPECT_EQ(imp->measured, 2);
}

// A mark is measured at the display's scale: a new scale measures again.
TEST_F(MQScriptTextHooksTest, ANewScaleMeasuresTheMarksAgain)
{
    std::vector<DrawnMark> drawn;
    auto* imp = new MarkRecorder(drawn);
    MQGraphics graphics(imp);
    DrawMarginMark(Text(), graphics, "*", 20, 100, 3, 12);
    DrawMarginMark(Text(), graphics, "*", 20, 120, 3, 12);
    EXPECT_EQ(imp->measured, 1);
    // Changing the scale marks the stored width as out of date at once; the new measurement waits
    // until the mark is next drawn.
    Text().SetScale(1500);
    EXPECT_TRUE(Revisions().GetActiveRevision().IsMarkCacheStale());
    DrawMarginMark(Text(), graphics, "*", 20, 100, 3, 12);
    EXPECT_EQ(imp->measured, 2);
}

TEST_F(MQScriptTextHooksTest, AHeadingsNumberStandsInTheMarginsItsSettingsShow)
{
    Script({{"Scene Heading", "INT. HOUSE - DAY"}, {"Action", "He waits."}});
    MQSceneNumberMgr& numbers = Text().GetSceneNumberMgr();
    // The last argument is the position of the heading's paragraph, the same 0 that the drawing
    // call is given.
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
    // The width is 18 + 5 = 23, so the right number starts at 547 and ends at 570, which is the
    // left edge 10 plus the location 560. The left number starts at its location instead, at 40.
    EXPECT_EQ(drawn[1].rect, MQGraphics::OnLine(MQRect(10 + 560 - 23, 90, 23, 10)));
    EXPECT_EQ(drawn[1].alignment, kAlignRight);

    drawn.clear();
    // The two sides are switched separately, so only the right number remains.
    numbers.ShowNumbersOnLeft = false;
    DrawMarginSceneNumbers(Text(), graphics, 0, 10, 100, 2);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].alignment, kAlignRight);
    drawn.clear();
    // The second paragraph starts at 17 and is no heading, so neither margin gets a number.
    const std::int32_t action = Text().NextParagraphStart(0);
    DrawMarginSceneNumbers(Text(), graphics, action, 10, 100, 2);
    EXPECT_TRUE(drawn.empty());
}

TEST_F(MQScriptTextHooksTest, EveryParagraphFormatTakesTheLineDecoration)
{
    // A separate set of globals, so that the check leaves those of the running engine untouched.
    auto globals = std::make_unique<TeGlobals>();
    // The entry is set to the do-nothing value first; only then does the check below prove that
    // the installer put something in its place.
    globals->default_par.Proc(kTeParLineDecoration) = kTeNoOp;
    InstallScriptTextHooks(*globals);
    EXPECT_NE(globals->default_par.Proc(kTeParLineDecoration), kTeNoOp);
}

// Text typed on from a run marked for the wavy underline does not take
// the mark; the marked run keeps it.
TEST_F(MQScriptTextHooksTest, TextTypedAfterAWavyUnderlinedRunIsNotUnderlined)
{
    Script({{"Action", "teh cat"}});
    // The marked run ends at 3, exactly where the next character is typed, the place where new
    // text would otherwise take on the look of the run before it.
    Text().ApplyFontDesc(MQFontDesc::FromAdornmentStyle(1), MQRangeSpec(0, 3), false);
    TypeAt(3, "x");
    EXPECT_EQ(Content(), "tehx cat");
    EXPECT_EQ(Text().GetFontDesc(MQRangeSpec(0, 3)).GetAdornmentStyle(), 1);
    EXPECT_EQ(Text().GetFontDesc(MQRangeSpec(3, 4)).GetAdornmentStyle(), 0);
}

TEST(MQScriptTextHooks, AWavyUnderlineStepsTwoAcrossAndTwoUpAndDown)
{
    const auto points = [](const SegmentList& segments) {
        std::string out;
        for (const auto& [from, to] : segments)
            out += "(" + std::to_string(from.x) + "," + std::to_string(from.y) + ")-(" + std::to_string(to.x) + ","
                   + std::to_string(to.y) + ") ";
        return out;
    };
    const struct {
        const char* name;
        MQPoint from, to;
        // A zoom of 1000 is 100 %. The segments come out in unzoomed units: at 2000 the end points
        // (0,20) and (16,20) are halved to (0,10) and (8,10), which gives the same wave as the
        // first case.
        std::int32_t zoom;
        const char* expected;
    } cases[] = {
        {"eight units at 100 %", {0, 10}, {8, 10}, 1000, "(0,9)-(2,11) (2,11)-(4,9) (4,9)-(6,11) (6,11)-(8,10) "},
        {"the same run at 200 %", {0, 20}, {16, 20}, 2000, "(0,9)-(2,11) (2,11)-(4,9) (4,9)-(6,11) (6,11)-(8,10) "},
        {"an odd length ends at the end point", {10, 5}, {15, 5}, 1000, "(10,4)-(12,6) (12,6)-(14,4) (14,4)-(15,5) "},
        {"an empty run draws nothing", {4, 5}, {4, 5}, 1000, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The wave starts one unit above the line and swings between one above and one below. The
        // last segment is cut short to finish on the end point itself: from 10 to 15 the steps go
        // to 12 and 14 and then to 15, back at height 5.
        EXPECT_EQ(points(WavyUnderlineSegments(c.from, c.to, c.zoom)), c.expected);
    }
}

TEST(MQScriptTextHooks, TheParagraphScaleTakesTheScaledValueOnlyWhenTheThirdIsUnset)
{
    const struct {
        const char* name;
        MQParagraphScale a;
        std::int32_t b, c;
        // The division is rounded before the multiplication. 2500 over 1000 rounds to 3, and times
        // 3 gives 9, where multiplying first would give 7.5. In the same way 1400 over 1000 rounds
        // to 1, and times 5 gives 5. For 2000, a multiple of 1000, the second value is used: 2
        // times 3 is 6.
        std::int32_t expected;
    } cases[] = {
        {"b no multiple of den: a's value scaled", {2500, 1000, 3}, 1500, 0, 9},
        {"b a multiple of den: b's value scaled", {2500, 1000, 3}, 2000, 0, 6},
        {"rounded to the nearer whole", {1400, 1000, 5}, 1, 0, 5},
        {"a third value set: b stays", {2500, 1000, 3}, 1500, 7, 1500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The second value carries a divisor and a factor of 1, so the expected results show that
        // the hook scales with those of the first. The result is written back into this object,
        // which keeps 1500 when the third value is not 0.
        MQParagraphScale b{c.b, 1, 1};
        ParagraphScaleHook(c.a, b, MQParagraphScale{c.c, 1, 1});
        EXPECT_EQ(b.value, c.expected);
    }
}

} // namespace
