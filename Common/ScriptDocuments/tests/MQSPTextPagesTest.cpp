// The script text's pages: what each page reserves for the header, footer
// and continuation lines, the one deferred redraw of those areas after an
// edit, page labels with and without locked pages, and revision marks.
#include "Common/ScriptDocuments/MQPageDecorations.h"
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include "Common/ScriptModel/MQLockedPageMgr.h"
#include "Common/ScriptModel/MQRevisionMgr.h"
#include "TelaText/Common/tests/MQTestViewSurface.h"

#include "Common/Foundation/MQManualClock.h"
#include "Common/Framework/MQPaintSurface.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class MQSPTextPagesTest : public ScriptTextTest {
public:
    void SetUp() override
    {
        ScriptTextTest::SetUp();
        MQManualClock::Install();
        // Set before any text is filled in, since the page tests count on pages 400 high: page n
        // starts n * 400 down.
        Text().SetPageRect(MQRect(0, 0, 600, 400));
    }
    // A clock left standing still keeps a user who typed from ever going
    // idle for the suites that follow.
    void TearDown() override
    {
        // The base class goes first, so whatever it takes down still finds the clock in place.
        ScriptTextTest::TearDown();
        MQClock::DeleteInstance();
    }
    // n Action paragraphs "Line k".
    void Lines(int n)
    {
        std::vector<std::pair<std::string, std::string>> paragraphs;
        for (int i = 0; i < n; ++i)
            paragraphs.emplace_back("Action", "Line " + std::to_string(i));
        Script(paragraphs);
    }
};

std::string Str(const MQRect& r)
{
    // Gives x, y, width and height, as in "0,400,600,12". Comparing strings makes a failed check
    // show both rectangles in full.
    return std::to_string(r.origin.x) + "," + std::to_string(r.origin.y) + "," + std::to_string(r.size.width) + ","
           + std::to_string(r.size.height);
}

// The page layout reserves the continuation lines its rules ask for, each
// as high as the MORE/CONT'D font (12 at 12 points).
TEST_F(MQSPTextPagesTest, PagesReserveTheLinesTheirRulesAskFor)
{
    struct Case {
        const char* name;
        // Indexed as SetBreakFlag counts them: 0 asks for "(MORE)", 1 for the repeated cue, 2 for
        // the scene's mark at the bottom and 3 for its mark at the top of the next page.
        bool rules[4];
        // The two top lines are reserved separately, but the bottom has one figure for both of its
        // marks: either rule alone gives 12, and both together still give 12, not 24.
        std::int32_t dialogueTop, sceneTop, bottom;
    };
    const Case cases[] = {
        {"no rule", {false, false, false, false}, 0, 0, 0},
        {"more only", {true, false, false, false}, 0, 0, 12},
        {"continued at the bottom only", {false, false, true, false}, 0, 0, 12},
        {"cont'd only", {false, true, false, false}, 12, 0, 0},
        {"every rule", {true, true, true, true}, 12, 12, 12},
    };
    // Margins are set to known values because each reserve is the larger of the margin and what
    // the header or footer needs with its lines.
    Text().GetMultiPageData().SetTopMargin(20);
    Text().GetMultiPageData().SetBottomMargin(30);
    Text().GetHeaderMgr().SetFooterVisible(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 4; ++i)
            script->GetMoreContinued().SetBreakFlag(i, c.rules[i]);
        const MQPageDecorationExtents e = Text().GetPageDecorationExtents();
        EXPECT_EQ(e.dialogueTop, c.dialogueTop);
        EXPECT_EQ(e.sceneTop, c.sceneTop);
        EXPECT_EQ(e.bottom, c.bottom);
        ASSERT_GT(e.header, 0);
        ASSERT_GT(e.footer, 0);
        const MQMultiPageData& data = Text().GetMultiPageData();
        // With a header of 12, a header margin of 10 and both lines on, the sum is 46 and wins
        // over the margin of 20. With no lines it could fall below 20, and then the margin would
        // hold.
        EXPECT_EQ(e.topReserve, std::max(20, e.header + c.dialogueTop + c.sceneTop + data.GetHeaderMargin()));
        EXPECT_EQ(e.bottomReserve, std::max(30, e.footer + c.bottom + data.GetFooterMargin()));
        // What the engine's page layout is given.
        EXPECT_EQ(Text().GetTopMargin(), e.topReserve);
        EXPECT_EQ(Text().GetBottomMargin(), e.bottomReserve);
        EXPECT_EQ(Text().GetTopAndBottomMargins(), std::make_pair(e.topReserve, e.bottomReserve));
    }
    EXPECT_EQ(Text().GetMoreContinuedLineHeight(), 12);
}

TEST_F(MQSPTextPagesTest, TheReservedAreasLieWhereThePageKeepsThem)
{
    Lines(60);
    Text().GetHeaderMgr().SetFooterVisible(true);
    for (int i = 0; i < 4; ++i)
        script->GetMoreContinued().SetBreakFlag(i, true);
    Text().RelayoutDocument();
    // Nothing without a visible area.
    EXPECT_EQ(Str(Text().GetPageDecorationRects(1).header), "0,0,0,0");
    // The view is 1000 high and starts at the top, so page 1, from 400 to 800, lies wholly inside
    // it. Before this call there was no surface, and the rectangles came back empty.
    Text().SetPaintSurface(MQPaintSurface(new MQTestViewSurface(MQRect(0, 0, 600, 1000), MQPoint(0, 0))), false);
    const MQPageDecorationExtents e = Text().GetPageDecorationExtents();
    const MQMultiPageData& data = Text().GetMultiPageData();
    const MQPageDecorationRects r = Text().GetPageDecorationRects(1);
    // These rectangles are in the coordinates of the whole text, so page 1 is offset by one page
    // height.
    const std::int32_t top = 400;
    EXPECT_EQ(Str(r.header), Str(MQRect(0, top + data.GetHeaderMargin(), 600, e.header)));
    EXPECT_EQ(Str(r.sceneTop), Str(MQRect(0, top + data.GetHeaderMargin() + e.header, 600, 12)));
    // The scene line hangs from the header and the cue line stands on the text, so the two are
    // measured from opposite ends and need not touch.
    EXPECT_EQ(Str(r.dialogueTop), Str(MQRect(0, top + e.topReserve - 12, 600, 12)));
    EXPECT_EQ(Str(r.footer), Str(MQRect(0, top + 400 - data.GetFooterMargin() - e.footer, 600, e.footer)));
    // The bottom area runs from under the page's last line to the footer.
    const MQRange page = Text().ResolveRange(MQPageRangeSpec(1));
    // A range's end is one past its last character, so end - 1 is the character whose line closes
    // the page.
    const MQRect last = Text().GetLineRect(false, false, MQTextPosition(page.end - 1));
    EXPECT_EQ(r.bottom.origin.y, last.origin.y + last.size.height);
    EXPECT_EQ(r.bottom.origin.y + r.bottom.size.height, r.footer.origin.y);
    // The area may start higher on a page whose text ends early, so only its lowest possible start
    // is checked.
    EXPECT_LE(r.bottom.origin.y, top + 400 - e.bottomReserve + 12);
}

class MQSPTextRefreshTest : public MQSPTextPagesTest {
public:
    void SetUp() override
    {
        MQSPTextPagesTest::SetUp();
        Lines(140);
        Text().GetHeaderMgr().SetFooterVisible(true);
        Text().RelayoutDocument();
        // Page 6 has to exist, since a test types there to be below the view.
        ASSERT_GE(Text().CountPages(true), 7);
        // The pointer is kept only to read the recorded invalidations. The object itself is handed
        // to the paint surface on the next line, so the fixture does not delete it.
        surface = new MQTestViewSurface(MQRect(0, 0, 600, 1200), MQPoint(0, 0));
        Text().SetPaintSurface(MQPaintSurface(surface), false);
        Text().SetActive(true);
        // Pages 2 to 4 fill the view.
        Text().SetScrollValues(MQPoint(0, 800));
        // Runs whatever the set-up itself left waiting, then forgets its rectangles. Otherwise the
        // first test pass would report them as its own.
        MQTimeHandler::ProcessTimeHandlers();
        surface->invalidated.clear();
    }
    // Three characters in is inside the word "Line" when the page opens with a paragraph, so
    // typing there does not touch the page's edge.
    std::int32_t OnPage(int page) { return Text().ResolveRange(MQPageRangeSpec(page)).start + 3; }
    void TypeAt(std::int32_t at)
    {
        Text().SetSelection(MQRangeSpec(at), 0);
        Text().TypeText(MQString("x"));
    }
    std::vector<std::string> Refreshed()
    {
        // Remembers how much was recorded before the pass, so rectangles invalidated directly by
        // the typing are left out and only the deferred ones are returned.
        const std::size_t before = surface->invalidated.size();
        MQTimeHandler::ProcessTimeHandlers();
        std::vector<std::string> out;
        for (std::size_t i = before; i < surface->invalidated.size(); ++i)
            out.push_back(Str(surface->invalidated[i]));
        return out;
    }
    MQTestViewSurface* surface = nullptr;
};

TEST_F(MQSPTextRefreshTest, TypingRefreshesTheVisiblePagesDecorationsOnceAtTheNextPass)
{
    ASSERT_EQ(Text().GetFirstVisiblePage(), 2);
    ASSERT_EQ(Text().GetLastVisiblePage(), 4);
    TypeAt(OnPage(3));
    // The first character typed moved the text on by one, so this continues right after it, as a
    // user would. Two edits before one pass must still give a single set of rectangles.
    TypeAt(OnPage(3) + 1);
    std::vector<std::string> expected;
    // The order matters, as the lists are compared whole: three areas for each visible page from
    // the top down, then one bottom area, that of the page above the one typed on. That makes 3 *
    // 3 + 1 = 10 rectangles.
    for (int page = 2; page <= 4; ++page) {
        const MQPageDecorationRects r = Text().GetPageDecorationRects(page);
        // The scene line is not reserved under the new script's rules.
        expected.push_back(Str(r.header));
        expected.push_back(Str(r.dialogueTop));
        expected.push_back(Str(r.footer));
    }
    expected.push_back(Str(Text().GetPageDecorationRects(2).bottom));
    EXPECT_EQ(Refreshed(), expected);
    // A second pass finds nothing left, so the refresh does not repeat itself.
    EXPECT_TRUE(Refreshed().empty());
}

TEST_F(MQSPTextRefreshTest, NothingBelowTheViewAndNothingWhileInactive)
{
    TypeAt(OnPage(6));
    EXPECT_TRUE(Refreshed().empty());

    Text().SetActive(false);
    TypeAt(OnPage(3));
    EXPECT_TRUE(Refreshed().empty());
    Text().SetActive(true);
    TypeAt(OnPage(3));
    // Ten again, as for any edit on page 3: the typing done while inactive left nothing behind to
    // be added once the text became active.
    EXPECT_EQ(Refreshed().size(), 10u);
}

TEST_F(MQSPTextPagesTest, UnlockedLabelsAreWholeNumbers)
{
    Lines(100);
    ASSERT_GE(Text().CountPages(true), 5);
    const std::int32_t pages = Text().CountPages(true);
    struct Case {
        std::string label;
        std::int32_t index;
    };
    // Labels count from 1 and indexes from 0, so "5" is index 4, yet "0" also gives the first
    // page. The label must be digits to its end: a letter or a trailing space gives -1. So does a
    // number past the last page, or one of twenty digits, too large for a 64-bit integer.
    const Case cases[] = {{"5", 4}, {"5A", -1}, {"0", 0}, {"1", 0}, {"", -1}, {"A", -1},
                          {std::to_string(pages + 1), -1}, {std::to_string(pages), pages - 1},
                          {"99999999999999999999", -1}, {"5 ", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Text().PageIndexFromLabel(c.label), c.index);
    }
    EXPECT_FALSE(Text().IsAPage(1));
    EXPECT_EQ(Text().PageLabelOf(4, 1), "5");
}

// Pages tile the text in order across the engine's text blocks: each
// page's range starts where the one before ended, and its first and last
// characters lie on it, in whatever order the pages are asked for.
TEST_F(MQSPTextPagesTest, PageRangesTileTheTextAcrossItsBlocks)
{
    // Enough lines to spread the text over several engine blocks, which the check on the block
    // count confirms; with one block, a page crossing from one to the next would never be tried.
    Lines(4000);
    const std::int32_t pages = Text().CountPages(true);
    ASSERT_GT(pages, 20);
    ASSERT_GT(TeCountBlocks(Text().GetEngineRef()), 3);
    std::vector<MQRange> ranges;
    for (int page = 0; page < pages; ++page)
        ranges.push_back(Text().ResolveRange(MQPageRangeSpec(page)));
    std::int32_t expectedStart = 0;
    for (int page = 0; page < pages; ++page) {
        SCOPED_TRACE(page);
        const MQRange& range = ranges[static_cast<std::size_t>(page)];
        EXPECT_EQ(range.start, expectedStart);
        // This stops the test on an empty range, because the checks below look at end - 1, which
        // would then lie on the page before.
        ASSERT_GT(range.end, range.start);
        EXPECT_EQ(Text().GetPageIndexAt(MQTextPosition(range.start), false), page);
        EXPECT_EQ(Text().GetPageIndexAt(MQTextPosition(range.end - 1), false), page);
        expectedStart = range.end;
    }
    // Together with the equal starts above, this shows that no character is left out and none lies
    // on two pages.
    EXPECT_EQ(expectedStart, Text().GetTextLength());
    // The ranges were first asked for from front to back. Going backwards in steps of seven must
    // give the same answers, so none may depend on the page asked for just before.
    for (int page = pages - 1; page >= 0; page -= 7)
        EXPECT_EQ(Text().ResolveRange(MQPageRangeSpec(page)), ranges[static_cast<std::size_t>(page)]) << page;
}

TEST_F(MQSPTextPagesTest, LockedLabelsComeFromTheLockedPages)
{
    Lines(100);
    const auto start = [&](int page) { return Text().ResolveRange(MQPageRangeSpec(page)).start; };
    // Each run starts at the first character of a page, so the runs follow the page indexes 0 to 3
    // while their labels start at 11. That keeps a label apart from its index in every check
    // below.
    Text().GetLockedPageMgr().SetPageRuns({MQPageRun(0, 10, 0, "11"), MQPageRun(start(1), 11, 0, "12"),
                                           MQPageRun(start(2), 0, 1, "12A"), MQPageRun(start(3), 12, 0, "13")});
    // A position inside the page, not its first character, must still find the run that covers it.
    EXPECT_EQ(Text().PageLabelAt(MQTextPosition(start(2) + 5), 1), "12A");
    EXPECT_EQ(Text().PageLabelOf(1, 1), "12");
    EXPECT_TRUE(Text().IsAPage(2));
    EXPECT_FALSE(Text().IsAPage(1));
    EXPECT_EQ(Text().PageIndexFromLabel("12A"), 2);
    EXPECT_EQ(Text().PageIndexFromLabel("13"), 3);
    // With locked pages an unknown label gives the page count, one past the last index, whereas
    // without them it gives -1. Callers have to handle both.
    EXPECT_EQ(Text().PageIndexFromLabel("77"), Text().CountPages(true));
}

// Set ids have gaps: a locked page created under the set at index 1 (id 5)
// has revision 5, not 2.
TEST_F(MQSPTextPagesTest, APageHasTheRevisionsOfItsTextAndOfItsLockedPage)
{
    Lines(100);
    MQRevisionMgr& revisions = Text().GetRevisionMgr();
    std::vector<MQRevisionObject> sets(2);
    sets[0].SetID(1);
    sets[1].SetID(5);
    revisions.SetRevisions(sets);
    const auto start = [&](int page) { return Text().ResolveRange(MQPageRangeSpec(page)).start; };
    // Marks text in the middle of page 3 only, so page 2 just before it must report no revision.
    Text().SetRevisionAt(1, MQRangeSpec(start(3) + 2, start(3) + 4));
    EXPECT_TRUE(Text().PageHasRevision(3, 1));
    EXPECT_FALSE(Text().PageHasRevision(3, 5));
    EXPECT_FALSE(Text().PageHasRevision(1, 5));
    EXPECT_TRUE(Text().PageHasAnyRevision(3));
    EXPECT_FALSE(Text().PageHasAnyRevision(2));

    MQPageRun created(start(1), 0, 1, "1A");
    // Page 1 has no revised text, and the same question about id 5 was answered false above, so a
    // true answer now can come only from this field of the locked page.
    created.RevisionIDAtPageCreation = 5;
    Text().GetLockedPageMgr().SetPageRuns({MQPageRun(0, 0, 0, "1"), created});
    EXPECT_TRUE(Text().PageHasRevision(1, 5));
    EXPECT_FALSE(Text().PageHasRevision(1, 2));
    EXPECT_TRUE(Text().PageHasAnyRevision(1));
}

TEST_F(MQSPTextPagesTest, RevisionMarksAreReadSetAndClearedWhenTheirSetWent)
{
    // The three words take up characters 0 to 3, 4 to 7 and 8 to 13, ends not included, and the
    // ranges below rest on these offsets.
    Script({{"Action", "one two three"}});
    MQRevisionMgr& revisions = Text().GetRevisionMgr();
    std::vector<MQRevisionObject> sets(2);
    sets[0].SetID(1);
    sets[1].SetID(2);
    revisions.SetRevisions(sets);
    Text().SetRevisionAt(1, MQRangeSpec(0, 3));
    Text().SetRevisionAt(2, MQRangeSpec(4, 7));
    std::int32_t id = -1;
    EXPECT_TRUE(Text().GetRevisionAt(MQRangeSpec(0, 3), id));
    EXPECT_EQ(id, 1);
    // The range covers two different marks and the unmarked space between them, so there is no
    // single revision to report.
    EXPECT_FALSE(Text().GetRevisionAt(MQRangeSpec(0, 7), id));
    EXPECT_TRUE(Text().RangeHasRevision(2, MQRangeSpec(0, 13)));
    EXPECT_FALSE(Text().RangeHasRevision(2, MQRangeSpec(8, 13)));
    // The level is an index in the list of sets, not an id: level 1 is the set with id 2. This is
    // why the last check is false although text with id 1 is still marked.
    EXPECT_TRUE(Text().HasRevisionLevel(1));

    sets.pop_back();
    revisions.SetRevisions(sets);
    // Drops the marks whose id is no longer in the list. Id 2 went with its set, while id 1 is
    // still listed and keeps its mark.
    Text().ClearStaleRevisionMarks();
    EXPECT_FALSE(Text().RangeHasRevision(2, MQRangeSpec(0, 13)));
    EXPECT_TRUE(Text().RangeHasRevision(1, MQRangeSpec(0, 3)));
    EXPECT_FALSE(Text().HasRevisionLevel(1));
}

TEST_F(MQSPTextPagesTest, TheSentenceRuleLaysTheTextOutOnlyWhenItChanges)
{
    Lines(30);
    ASSERT_TRUE(Text().GetBreakDialogueAndActionAtSentences());
    // Counting the pages first completes the layout, so that a dirty block found later can only
    // come from the setters.
    Text().CountPages(true);
    Text().SetBreakDialogueAndActionAtSentences(true);
    // Here -1 means that nothing waits to be laid out: setting the value it already has must cost
    // no new layout.
    EXPECT_EQ(Text().GetFirstDirtyBlockEnd(), -1);
    Text().SetBreakDialogueAndActionAtSentences(false);
    EXPECT_FALSE(Text().GetBreakDialogueAndActionAtSentences());
    EXPECT_NE(Text().GetFirstDirtyBlockEnd(), -1);
}

} // namespace

namespace {

// A long script over small pages: scenes of action and speech, each scene's
// cue a cast name.
std::vector<std::pair<std::string, std::string>> LongScript()
{
    std::vector<std::pair<std::string, std::string>> paragraphs;
    // Every scene adds five paragraphs, so paragraph 5 * scene + k is the k-th of its scene, 350
    // in all. The fixed indexes in the edits below rest on this: 176 is the action of scene 35,
    // and 178 its speech.
    for (int scene = 0; scene < 70; ++scene) {
        paragraphs.emplace_back("Scene Heading", "INT. ROOM " + std::to_string(scene) + " - DAY");
        paragraphs.emplace_back("Action", "The rain goes on against the window of room " + std::to_string(scene) + ".");
        // Every third scene, from scene 0 on, has ADA, so the cues to be replaced are spread
        // unevenly. Scene 1 and scene 68, whose cues are edited by index, both have OKONKWO.
        paragraphs.emplace_back("Character", scene % 3 == 0 ? "ADA" : "OKONKWO");
        paragraphs.emplace_back("Dialogue", "I have waited " + std::to_string(scene) + " days for it to stop.");
        paragraphs.emplace_back("Action", "OKONKWO looks out at the garden.");
    }
    return paragraphs;
}

// Each page's first character, the page count first.
std::vector<std::int32_t> PageStarts(MQSPText& text)
{
    const std::int32_t pages = text.CountPages(true);
    std::vector<std::int32_t> starts{pages};
    // Page 0 is left out, and the last index asked for is one past the last page, so two scripts
    // compared this way must agree on that answer as well.
    for (std::int32_t page = 1; page <= pages; ++page)
        starts.push_back(text.ResolveRange(MQPageRangeSpec(page)).start);
    return starts;
}

} // namespace

// Edits at the start, middle and end of a long script, alone and in one
// batch as a Replace All makes them, some adding or taking away lines so
// that page breaks move: the text, its formats and its pages are those of
// a script filled afresh with the edited paragraphs.
TEST_F(MQSPTextPagesTest, PagesAfterEditsThroughALongScriptAreThoseOfAFreshScript)
{
    for (int i = 0; i < 4; ++i)
        script->GetMoreContinued().SetBreakFlag(i, true);
    // This list mirrors the script's text. Each edit is made to both, which gives the offsets for
    // the next edit and, at the end, the paragraphs to fill the fresh script with.
    std::vector<std::pair<std::string, std::string>> paragraphs = LongScript();
    Script(paragraphs);
    Text().RelayoutDocument();
    const std::int32_t pagesBefore = Text().CountPages(true);
    ASSERT_GE(pagesBefore, 20);
    const std::string longer = " Then it stops, and nobody in the house says a word about it for a long while.";
    struct Edit {
        const char* name;
        std::size_t paragraph;
        std::string from, to; // to replace within the paragraph; an empty from appends
    };
    const std::size_t last = paragraphs.size() - 1;
    const Edit edits[] = {
        {"a cue lengthened at the start", 7, "OKONKWO", "OKONKWO-ADEYEMI"},
        {"a speech grown by lines at the start", 3, "", longer + longer},
        {"an action shortened to a line in the middle", 176, "The rain goes on against the window of room 35.", "Rain."},
        {"a speech grown in the middle", 178, "", longer},
        {"a cue at the end", last - 7, "OKONKWO", "OKONKWO-ADEYEMI"},
        {"an action grown at the end", last, "", longer + longer + longer},
    };
    const auto apply = [&](const Edit& edit) {
        SCOPED_TRACE(edit.name);
        std::int32_t start = 0;
        // Each earlier paragraph counts its length and one separator. The first three of scene 0
        // are 17, 46 and 3 long, so paragraph 3 starts at 18 + 47 + 4 = 69.
        for (std::size_t i = 0; i < edit.paragraph; ++i)
            start += static_cast<std::int32_t>(paragraphs[i].second.size()) + 1;
        std::string& content = paragraphs[edit.paragraph].second;
        // An empty search text means an insertion at the paragraph's end; then the replaced range
        // is empty too.
        const std::size_t at = edit.from.empty() ? content.size() : content.find(edit.from);
        ASSERT_NE(at, std::string::npos);
        const std::int32_t from = start + static_cast<std::int32_t>(at);
        Text().ReplaceText(MQString(edit.to),
                           MQRangeSpec(from, from + static_cast<std::int32_t>(edit.from.size())));
        // Without this the mirror would fall behind, and every later offset would be off by the
        // change in length, 8 for a lengthened cue.
        content.replace(at, edit.from.size(), edit.to);
    };
    // One at a time, each laid out before the next.
    for (const Edit& edit : edits) {
        apply(edit);
        // Called only for its effect: asking for every page start brings the layout up to date, so
        // the next edit meets a finished one.
        PageStarts(Text());
    }
    // Every cast name in the script in one batch, from the start on.
    Text().BeginChanges();
    // The offsets are worked out from the mirror as it stands, so each edit allows for the growth
    // of those before it in the same batch, though nothing has been laid out in between.
    for (std::size_t p = 0; p < paragraphs.size(); ++p) {
        // The whole cue is compared, so the two lengthened above are passed over and not
        // lengthened twice. The other branch takes index 1 of every fifth scene, always an action,
        // and that includes the one cut down to "Rain.".
        if (paragraphs[p].first == "Character" && paragraphs[p].second == "OKONKWO")
            apply({"a cue in the batch", p, "OKONKWO", "OKONKWO-ADEYEMI"});
        else if (p % 25 == 1)
            apply({"an action in the batch", p, "", longer});
    }
    // The page starts are asked for only after the batch is closed, so one layout has to take in
    // all of its edits.
    Text().EndChanges(1);

    const std::vector<std::int32_t> pages = PageStarts(Text());
    MQScript fresh;
    // The page size and the break rules must match the fixture's, or the pages would differ for
    // reasons that have nothing to do with the edits.
    fresh.GetText().SetPageRect(MQRect(0, 0, 600, 400));
    for (int i = 0; i < 4; ++i)
        fresh.GetMoreContinued().SetBreakFlag(i, true);
    FillScript(fresh, paragraphs);
    fresh.GetText().RelayoutDocument();
    // Most of the edits add text, so the count must have grown. Had no page break moved, the
    // comparison below would prove little.
    EXPECT_GT(pages.front(), pagesBefore);
    std::string freshContent;
    for (std::int32_t i = 0; i < fresh.GetText().GetTextLength(); ++i)
        freshContent.push_back(static_cast<char>(fresh.GetText().CharAt(i)));
    EXPECT_EQ(Content(), freshContent);
    // Comparing a single truth value keeps a failure from printing the formats of the whole
    // script.
    EXPECT_EQ(EveryFormat(Text()) == EveryFormat(fresh.GetText()), true);
    EXPECT_EQ(pages, PageStarts(fresh.GetText()));
    // Compared with the fresh script and not with a fixed result, so the edited script is held to
    // what a full layout gives.
    EXPECT_EQ(BreaksTheRulesWouldMove(Text()), BreaksTheRulesWouldMove(fresh.GetText()));
}
