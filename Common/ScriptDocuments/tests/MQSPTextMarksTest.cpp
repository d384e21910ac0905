// The continuation marks drawn on a script's pages, recorded from the page
// drawing: where "(MORE)", "JOHN (CONT'D)", "CONTINUED:" and "(CONTINUED)"
// appear and where not, their colours, and the paper colour of pages.
#include "Common/ScriptDocuments/MQPageDecorations.h"
#include "Common/Framework/tests/MQTestGraphicsImp.h"
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include "Common/ScriptModel/MQMoreContinued.h"
#include "Common/ScriptModel/MQRevisionMgr.h"

#include "Common/Framework/MQGraphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One recorded draw call. The log keeps them in the order drawn, and the tests index into it by
// that order, so a change in drawing order shows up as a failure.
struct DrawnText {
    std::string text;
    MQRect rect;
    int alignment;
    MQColor color;
};

// Records the texts drawn in rectangles; everything else draws nothing.
class TextRecorder : public MQTestGraphicsImp {
public:
    // The log is held by reference, so it must outlive the recorder; the tests read it after the
    // drawing call returns.
    explicit TextRecorder(std::vector<DrawnText>& log) : mLog(log) {}
    void DrawTextInRect(const std::string& text, const MQRect& rect, int32_t alignment, const MQFontSpec& font,
                        bool) override
    {
        mLog.push_back({text, rect, alignment, font.GetTextColor()});
    }
    // Wide enough to take in the whole 600 by 400 page, so no mark is left out for lying outside
    // the clip.
    MQRect GetClipRect() override { return MQRect(-10000, -10000, 100000, 100000); }
    MQFontMetrics GetFontMetrics(const MQFontSpec& font) override
    {
        // Integer division splits the point size into 10 and 2 at 12 points and 15 and 3 at 18,
        // which add up to the size again. A size that six does not divide loses some to rounding:
        // 10 gives 8 and 1.
        return MQFontMetrics(font.GetSize() * 5 / 6, font.GetSize() / 6, 0);
    }
    MQDimension MeasureText(const std::string& text, const MQFontSpec&) override
    {
        // Seven units for each byte, whatever the font, so widths are the same on every machine:
        // "(MORE)" measures 42.
        return MQDimension(static_cast<int>(text.size()) * 7, 12);
    }

private:
    std::vector<DrawnText>& mLog;
};

class MQSPTextMarksTest : public ScriptTextTest {
public:
    void SetUp() override
    {
        ScriptTextTest::SetUp();
        Text().SetPageRect(MQRect(0, 0, 600, 400));
        MQMoreContinued& more = script->GetMoreContinued();
        // Every break rule is switched on here, so each mark can appear by default and a test only
        // has to take away what it wants gone.
        for (int i = 0; i < MQMoreContinued::kBreakCount; ++i)
            more.SetBreakFlag(i, true);
        more.SetContinuedNumber(true);
        more.AutomaticCharacterContinueds = false;
        // The layout comes last because the rules above decide how many lines each page reserves,
        // and so where its text breaks.
        Text().RelayoutDocument();
    }
    using Paragraphs = std::vector<std::pair<std::string, std::string>>;
    // A scene heading, the cue and count speech paragraphs.
    static Paragraphs Speech(const std::string& cue, int count, const std::string& element = "Dialogue")
    {
        // The heading is paragraph 0 and the cue paragraph 1, so speech starts at index 2. The
        // tests that turn a paragraph index into a number of speeches depend on this offset of
        // two.
        Paragraphs p{{"Scene Heading", "INT. HOUSE - DAY"}, {"Character", cue}};
        for (int i = 0; i < count; ++i)
            p.emplace_back(element, "Words " + std::to_string(i) + ".");
        return p;
    }
    // The index of the paragraph the page starts with.
    std::int32_t FirstParagraphOf(int page)
    {
        // Counts the paragraph starts that lie before the page's first character. A page that
        // begins exactly on paragraph k gives k; one that begins inside paragraph k gives k + 1,
        // the first to start on that page. A negative next start ends the walk.
        const std::int32_t start = Text().ResolveRange(MQPageRangeSpec(page)).start;
        std::int32_t index = 0;
        for (std::int32_t s = 0; s >= 0 && s < start; s = Text().NextParagraphStart(s))
            ++index;
        return index;
    }
    // The texts the page drawing drew on the page.
    std::vector<std::string> Marks(int page)
    {
        // Cleared first so that each call reports one page only. The records stay in the member
        // afterwards, which lets a test check rectangles and colours after comparing the texts.
        drawn.clear();
        MQGraphics graphics(new TextRecorder(drawn));
        Text().DrawPageDecorations(graphics, page, MQRect(0, 0, 600, 400));
        std::vector<std::string> out;
        for (const DrawnText& d : drawn)
            out.push_back(d.text);
        return out;
    }
    std::vector<DrawnText> drawn;
};

using Strings = std::vector<std::string>;

TEST_F(MQSPTextMarksTest, ASpeechAndItsSceneOverThreePages)
{
    // Seventy speech paragraphs in one scene give a middle page on which both the speech and the
    // scene come from the page before and run on to the next, so all four marks are due there.
    Script(Speech("JOHN", 70));
    ASSERT_GE(Text().CountPages(true), 3);
    EXPECT_EQ(Marks(0), (Strings{"(MORE)", "(CONTINUED)"}));
    EXPECT_EQ(Marks(1), (Strings{"CONTINUED:", "JOHN (CONT'D)", "(MORE)", "(CONTINUED)"}));
    const std::int32_t pages = Text().CountPages(true);
    // This page may or may not be the script's last, so only its two top marks are compared and
    // the bottom ones are left open.
    const Strings third = Marks(2);
    ASSERT_GE(third.size(), 2u);
    EXPECT_EQ(third[0], "CONTINUED: (2)");
    EXPECT_EQ(third[1], "JOHN (CONT'D)");
    // The last page has no next page to point to.
    const Strings last = Marks(pages - 1);
    EXPECT_EQ(std::count(last.begin(), last.end(), "(MORE)"), 0);
    EXPECT_EQ(std::count(last.begin(), last.end(), "(CONTINUED)"), 0);

    // Where they stand: "(MORE)" in the Character column under page 0's
    // text, "(CONTINUED)" right-aligned at the foot, "CONTINUED:" under the
    // header, the cue in the Character column above the text. Each mark's
    // rectangle, 12 high, is given a quarter lower: the graphics lay a short
    // rectangle's text that much higher, and the letters stand on the line.
    Marks(1);
    const MQElement& cue = *Element("Character");
    const MQElement& heading = *Element("Scene Heading");
    const MQPageDecorationExtents e = Text().GetPageDecorationExtents();
    const MQMultiPageData& data = Text().GetMultiPageData();
    // The records run from the top of the page to its foot: 0 is the scene's top mark, 1 the
    // repeated cue, 2 "(MORE)" and 3 the scene's bottom mark.
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[0].rect.origin.x, heading.GetParagraphSpec().GetLeftIndent());
    EXPECT_EQ(drawn[0].rect.origin.y, data.GetHeaderMargin() + e.header + 3);
    EXPECT_EQ(drawn[0].alignment, kAlignLeft);
    EXPECT_EQ(drawn[1].rect.origin.x, cue.GetParagraphSpec().GetLeftIndent());
    // The cue takes the last reserved line above the text, so it is measured up from topReserve
    // and not down from the header. Where the top margin exceeds what the lines need, a gap stays
    // between the two top marks. The 3 is a quarter of the 12.
    EXPECT_EQ(drawn[1].rect.origin.y, e.topReserve - 12 + 3);
    // Both indents are measured from the same left edge, so their difference is the width of the
    // column.
    EXPECT_EQ(drawn[1].rect.size.width,
              cue.GetParagraphSpec().GetRightIndent() - cue.GetParagraphSpec().GetLeftIndent());
    EXPECT_EQ(drawn[2].rect.origin.x, cue.GetParagraphSpec().GetLeftIndent());
    EXPECT_EQ(drawn[2].rect.size.height, 12);
    // A bound and not an equality: "(MORE)" follows the last line of text, and that line may end
    // above the limit set by the bottom reserve.
    EXPECT_LE(drawn[2].rect.origin.y + 12, 400 - e.bottomReserve + 12);
    EXPECT_EQ(drawn[3].alignment, kAlignRight);
    EXPECT_EQ(drawn[3].rect.origin.y + drawn[3].rect.size.height, 400 - data.GetFooterMargin() - e.footer + 3);
}

// The page drawing of the multi-page text draws them.
TEST_F(MQSPTextMarksTest, DrawingAPageDrawsItsMarks)
{
    Script(Speech("JOHN", 70));
    MQGraphics graphics(new TextRecorder(drawn));
    ASSERT_TRUE(Text().DrawPage(graphics, 1, MQRect(0, 0, 600, 400), false));
    Strings texts;
    for (const DrawnText& d : drawn)
        texts.push_back(d.text);
    // The whole list is compared, so any other text drawn in a rectangle on this page would fail
    // the test too.
    EXPECT_EQ(texts, (Strings{"CONTINUED:", "JOHN (CONT'D)", "(MORE)", "(CONTINUED)"}));
}

// A drawing of a few rows (a typed line's) tells whether a mark was due
// there, drawn or not: none amid the page's text, which the marks' places
// alone decide; asked without drawing, it draws nothing and tells the same.
TEST_F(MQSPTextMarksTest, AFewRowsTellWhetherAMarkIsDueThere)
{
    class ClippedRecorder : public TextRecorder {
    public:
        ClippedRecorder(std::vector<DrawnText>& log, const MQRect& clip) : TextRecorder(log), mClip(clip) {}
        MQRect GetClipRect() override { return mClip; }

    private:
        MQRect mClip;
    };
    Script(Speech("JOHN", 70));
    const MQRect page(0, 0, 600, 400);
    ASSERT_EQ(Marks(1).size(), 4u);
    // A copy is needed because the loop below clears the log, while the expected rows come from
    // the unclipped drawing.
    const std::vector<DrawnText> all = drawn;
    const MQPageDecorationExtents e = Text().GetPageDecorationExtents();
    // Halfway between the top and bottom limits of the text. With reserves of 60 and 80 the row
    // would start at (60 + 400 - 80) / 2 = 190, well away from both.
    const std::int32_t middle = (e.topReserve + 400 - e.bottomReserve) / 2;
    const struct {
        const char* name;
        MQRect rows;
        bool due;
    } cases[] = {
        {"amid the text", MQRect(0, middle, 600, 12), false},
        {"the CONT'D cue's rows", MQRect(0, all[1].rect.origin.y, 600, 12), true},
        {"the MORE's rows", MQRect(0, all[2].rect.origin.y, 600, 12), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The return value must be the same in both modes; only the log may differ, filled when
        // drawing was asked for and a mark was due.
        for (const bool draw : {true, false}) {
            drawn.clear();
            MQGraphics graphics(new ClippedRecorder(drawn, c.rows));
            EXPECT_EQ(Text().DrawPageDecorations(graphics, 1, page, draw), c.due);
            EXPECT_EQ(!drawn.empty(), draw && c.due) << drawn.size() << " texts drawn";
        }
    }
}

TEST_F(MQSPTextMarksTest, TheSceneTopMarkIsNumberedOnlyFromTheSecondPageOnAndNotAtAll)
{
    Script(Speech("JOHN", 70));
    script->GetMoreContinued().SetContinuedNumber(false);
    // The number counts the scene's continuation pages. Page 1 is the first of them and stays bare
    // even with numbering on; page 2 would read "CONTINUED: (2)", so the bare text here shows the
    // switch at work.
    EXPECT_EQ(Marks(2).front(), "CONTINUED:");
    script->GetMoreContinued().SetContinuedNumber(true);
    EXPECT_EQ(Marks(1).front(), "CONTINUED:");
}

TEST_F(MQSPTextMarksTest, ACueThatSaysItGoesOnIsNotToldTwice)
{
    // The curly case splits its literal after \xD5 because a hex escape swallows every hex digit
    // that follows, and the D of the mark would be read as part of it.
    const struct {
        const char* name;
        std::string cue;
        std::string label;
    } cases[] = {
        {"plain", "JOHN", "JOHN (CONT'D)"},
        {"with another extension", "JOHN (V.O.)", "JOHN (V.O.) (CONT'D)"},
        {"straight", "JOHN (CONT'D)", "JOHN (CONT'D)"},
        {"curly", "JOHN (CONT\xD5" "D)", "JOHN (CONT\xD5" "D)"},
        // The Character element shows its cues in capitals, however typed.
        {"typed in lower case", "john", "JOHN (CONT'D)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Running the set-up again gives each case the same rules and page size, untouched by the
        // case before.
        SetUp();
        Script(Speech(c.cue, 40));
        const Strings marks = Marks(1);
        // The scene's top mark comes first, so the cue is at index 1; the size is checked before
        // indexing.
        ASSERT_GE(marks.size(), 2u);
        EXPECT_EQ(marks[1], c.label);
    }
}

TEST_F(MQSPTextMarksTest, NoMarksWhereTheSpeechOrTheSceneDoesNotGoOn)
{
    // Find how many speech paragraphs fill page 0, then end the speech there.
    Script(Speech("JOHN", 40));
    const std::int32_t firstOnNext = FirstParagraphOf(1);
    // The heading and the cue take two of the paragraphs on page 0. If page 1 began with paragraph
    // 14, twelve speeches would fit.
    const int fitting = firstOnNext - 2;
    ASSERT_GT(fitting, 3);

    const struct {
        const char* name;
        Paragraphs paragraphs;
        Strings page0;
        Strings page1;
    } cases[] = {
        {"speech broken into action",
         [&] {
             // The speech ends exactly with page 0 and the action opens page 1. The scene goes on
             // but the speech does not, so only the scene's marks are due at the break.
             Paragraphs p = Speech("JOHN", fitting);
             for (int i = 0; i < 30; ++i)
                 p.emplace_back("Action", "Rain.");
             return p;
         }(),
         {"(CONTINUED)"},
         {"CONTINUED:", "(CONTINUED)"}},
        {"new scene atop the next page",
         [&] {
             // Here a new heading opens page 1, so neither speech nor scene crosses the break:
             // page 0 ends bare and page 1 starts bare. MARY's thirty speeches then run past page
             // 1 and bring its bottom marks.
             Paragraphs p = Speech("JOHN", fitting);
             for (const auto& q : Speech("MARY", 30))
                 p.push_back(q);
             return p;
         }(),
         {},
         {"(MORE)", "(CONTINUED)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Script(c.paragraphs);
        // The marks below mean something only if the break still falls right after the last
        // fitting speech, so a different element on page 1 must not have moved it.
        ASSERT_EQ(FirstParagraphOf(1), fitting + 2);
        EXPECT_EQ(Marks(0), c.page0);
        EXPECT_EQ(Marks(1), c.page1);
    }
}

TEST_F(MQSPTextMarksTest, RulesAndTextsSwitchMarksOffAndTheFirstPageHasNoTopMark)
{
    Script(Speech("JOHN", 70));
    EXPECT_EQ(Marks(0), (Strings{"(MORE)", "(CONTINUED)"}));
    MQMoreContinued& more = script->GetMoreContinued();
    // An empty text switches a mark off while its rule is still on. The scene's marks have texts
    // of their own and stay.
    more.SetDialogueBottom("");
    more.SetDialogueTop("");
    EXPECT_EQ(Marks(1), (Strings{"CONTINUED:", "(CONTINUED)"}));
    more.SetSceneTopOfNext(false);
    more.SetSceneBottomOfPage(false);
    EXPECT_EQ(Marks(1), Strings{});
}

TEST_F(MQSPTextMarksTest, MarksAreBlackWhenPrintedWithoutColourAndInTheTextColourOnScreen)
{
    Script(Speech("JOHN", 70));
    const MQColor green(0, 40000, 0);
    Text().GetData().SetForegroundColor(green);
    Marks(1);
    // Without this an empty log would pass the loop below unnoticed.
    ASSERT_FALSE(drawn.empty());
    for (const DrawnText& d : drawn)
        EXPECT_EQ(d.color, green) << d.text;

    const MQColor blue(0, 0, 65535);
    script->GetMoreContinued().GetFontSpec().SetTextColor(blue);
    // A speaker's marks take the cue's own colours first.
    Marks(1);
    // Both scene marks contain "CONTINUED", while "(MORE)" and "JOHN (CONT'D)" do not, so the
    // search tells which colour to expect: blue from the mark font, or green from the cue.
    for (const DrawnText& d : drawn)
        EXPECT_EQ(d.color, d.text.find("CONTINUED") != std::string::npos ? blue : green) << d.text;
    // Asked for with false, the font comes back black in spite of the green and the blue set
    // above.
    EXPECT_EQ(Text().GetMarkFont("JOHN", false, -1).GetTextColor(), MQColor::Black());
}

TEST_F(MQSPTextMarksTest, PagesShowTheirRevisionColourAndArePlainWhiteInAPDF)
{
    Script(Speech("JOHN", 70));
    MQRevisionMgr& revisions = Text().GetRevisionMgr();
    std::vector<MQRevisionObject> sets(2);
    sets[0].SetID(1);
    // The id differs from the position on purpose: the set with id 7 sits at index 1, so the index
    // expected further down cannot be confused with an id.
    sets[1].SetID(7);
    const MQColor pink = MQColor::kRevisionPink;
    sets[1].SetPageColor(pink);
    revisions.SetRevisions(sets);
    const MQRange page1 = Text().ResolveRange(MQPageRangeSpec(1));
    // The marked characters lie inside page 1, clear of its first one, so page 0 has no revised
    // text and reports index -1.
    Text().SetRevisionAt(7, MQRangeSpec(page1.start + 1, page1.start + 3));
    const MQColor background = Text().GetBackgroundColor();

    EXPECT_EQ(Text().GetPageColor(1), background);
    EXPECT_EQ(Text().GetPageFallbackColor(1), MQColor::Gray53());
    EXPECT_EQ(Text().GetPageRevisionIndex(1), 1);
    EXPECT_EQ(Text().GetPageRevisionIndex(0), -1);
    // The revision's colour was known before this, yet page 1 still showed the background. The
    // switch also turns the fallback colour from grey to white.
    revisions.SetShowPageColor(true);
    EXPECT_EQ(Text().GetPageColor(1), pink);
    EXPECT_EQ(Text().GetPageColor(0), background);
    EXPECT_EQ(Text().GetPageFallbackColor(1), MQColor::White());
    // While saving, a page without a revision turns from the background colour to white, but a
    // revised page keeps its pink.
    Text().SetSaving(true);
    EXPECT_EQ(Text().GetPageColor(0), MQColor::White());
    EXPECT_EQ(Text().GetPageColor(1), pink);
}

TEST_F(MQSPTextMarksTest, NewSettingsReplaceTheOldAndTheReservedLinesFollow)
{
    MQMoreContinued settings;
    settings.SetNewScriptDefaults();
    settings.SetDialogueTop("(CONT)");
    settings.SetSceneTopOfNext(true);
    // The reserved line is as high as the font's point size, so both heights below must move from
    // 12 to 18. The scene line is reserved only because its rule was switched on just above.
    settings.GetFontSpec().SetSize(18);
    Text().SetMoreContinued(settings);
    EXPECT_EQ(script->GetMoreContinued().GetDialogueTop(), "(CONT)");
    EXPECT_TRUE(script->GetMoreContinued().GetSceneTopOfNext());
    EXPECT_EQ(Text().GetMoreContinuedLineHeight(), 18);
    EXPECT_EQ(Text().GetPageDecorationExtents().sceneTop, 18);
}

} // namespace
