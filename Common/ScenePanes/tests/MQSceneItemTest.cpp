// Scene items drawn on a recording graphics context: the heading line's
// layout, placeholders, the body rule and the colour frame.
#include "Common/ScenePanes/tests/ScenePaneTestSupport.h"

#include "Common/ScenePanes/MQIndexCard.h"
#include "Common/ScenePanes/MQOutlineRow.h"

#include <gtest/gtest.h>

namespace {

// Draws items into a list of recorded calls instead of on screen. The list is shared by all the
// items of a test and keeps growing, so tests that look at one drawing clear it first.
class MQSceneItemTest : public ScenePaneTest {
public:
    MQFontSpec Font() const { return MQFontSpec("Verdana", 11, 0, MQColor::kBlack, MQColor::kWhite, 0, 0); }
    // Takes the flags in another order than the constructor, which wants active first. Its last
    // two flags, for script text and for the printed outline, stay off; tests that need them build
    // the card directly.
    MQIndexCard Card(int scene, const MQRect& bounds, bool current = false, bool last = false, bool active = true)
    {
        return MQIndexCard(scene, bounds, script.get(), RecordingGraphics(&calls), Font(), active, current, last,
                           false, false);
    }
    // Text calls in drawing order, which the tests index by position: a scene number if there is
    // one, then the page label, the heading and the body.
    std::vector<RecordingGraphicsImp::Call> Texts() const
    {
        std::vector<RecordingGraphicsImp::Call> out;
        for (const auto& c : calls)
            if (c.kind == "text")
                out.push_back(c);
        return out;
    }
    DrawCalls calls;
};

// The test graphics' metrics: ascent 8, descent 2, no leading.
constexpr int kLine = 8 + 2 + 0 + 2;

// The card at (10, 20) leaves 15 to the left of its heading line and 12 to the right, so the line
// starts at 25 and is 173 wide. Its top is at 20 + 15 = 35.
TEST_F(MQSceneItemTest, WithoutASceneNumberTheHeadingStartsAtTheLineStart)
{
    Scenes(2);
    MQIndexCard card = Card(0, MQRect(10, 20, 200, 150));
    const MQRect line = card.GetHeadingLineRect();
    EXPECT_EQ(line.origin.x, 10 + 15);
    EXPECT_EQ(line.origin.y, 20 + 12 + 3);
    EXPECT_EQ(line.size.width, 200 - 27);
    EXPECT_EQ(line.size.height, kLine);
    EXPECT_EQ(card.GetSceneNumberRect().size.width, 0);
    EXPECT_EQ(card.GetHeadingTextRect().origin.x, line.origin.x);
    // "p." and an empty label: 12 wide, plus 5, at the line's right end.
    const MQRect page = card.GetPageLabelRect();
    EXPECT_EQ(page.origin.x + page.size.width, line.origin.x + line.size.width);
    // The heading gets whatever lies between the line's start and the page label; with no scene
    // number, nothing is taken off on the left.
    EXPECT_EQ(card.GetHeadingTextRect().size.width, page.origin.x - line.origin.x);
    card.Draw();
    // An empty scene number must not be drawn as a sliver one unit wide, so no text may end one
    // unit to the right of the number's origin.
    for (const auto& c : Texts())
        EXPECT_NE(c.rect.origin.x + c.rect.size.width, card.GetSceneNumberRect().origin.x + 1) << c.text;
    // The body: 6 below the heading line, 12 above the bottom.
    const MQRect body = card.GetBodyRect();
    // The line ends at 35 + 12 = 47, so the body starts at 53 and ends at 158.
    EXPECT_EQ(body.origin.y, line.origin.y + kLine + 6);
    EXPECT_EQ(body.origin.y + body.size.height, 20 + 150 - 12);
}

// A card without the last selection still makes its text calls, but with empty strings. A row
// offers a placeholder for the title, while its missing summary stays blank even when the scene is
// the last selected one.
TEST_F(MQSceneItemTest, PlaceholdersShowOnlyOnTheLastSelectedScene)
{
    Script({{"Scene Heading", ""}, {"Scene Heading", "INT. HALL - DAY"}});
    script->RebuildSceneList();
    struct Case {
        const char* name;
        bool last;
        bool card;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"card, last selected", true, true, {"p.1", "Add Scene Heading", "Add Scene Summary"}},
        {"card, not selected", false, true, {"p.1", "", ""}},
        {"row, last selected", true, false, {"p.1", "Add Scene Heading", "Add Scene Title", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        if (c.card) {
            Card(0, MQRect(0, 0, 200, 150), false, c.last).Draw();
        } else {
            // Title and summary are switched on and the action line off, which is why two texts
            // follow the heading.
            MQOutlineRow(0, 400, script.get(), RecordingGraphics(&calls), Font(), true, false, c.last, true, true,
                         false, 0, 0)
                .Draw();
        }
        std::vector<std::string> texts;
        for (const auto& t : Texts())
            texts.push_back(t.text);
        EXPECT_EQ(texts, c.expected);
        if (c.last) {
            // The heading placeholder: bold italic grey.
            EXPECT_EQ(Texts()[1].style, 3u);
            EXPECT_EQ(Texts()[1].color, MQColor(32896, 32896, 32896));
        }
    }
}

TEST_F(MQSceneItemTest, ABodyLowerThanOneLineHasNoTextAndNoFrame)
{
    Scenes(1);
    script->GetSceneHeading(0).SetSummary("Short.");
    // Heading line ends at 12 + 3 + 12; the body needs 12 more, and 12
    // are left below it.
    for (const int height : {12 + 3 + kLine + 6 + kLine - 1 + 12, 12 + 3 + kLine + 6 + kLine + 12}) {
        SCOPED_TRACE(height);
        calls.clear();
        Card(0, MQRect(0, 0, 200, height), false, true).Draw();
        // The heights are 56 and 57: they leave 11 and 12 for the body, and one line needs 12. One
        // unit therefore decides whether both the text and its frame appear.
        const bool fits = height == 12 + 3 + kLine + 6 + kLine + 12;
        const auto summary =
            std::count_if(calls.begin(), calls.end(), [](const auto& c) { return c.text == "Short."; });
        const auto frames = std::count_if(calls.begin(), calls.end(), [](const auto& c) { return c.hollow; });
        EXPECT_EQ(summary, fits ? 1 : 0);
        EXPECT_EQ(frames, fits ? 1 : 0);
    }
}

TEST_F(MQSceneItemTest, TheFillFollowsTheSceneColourAndTheFrameTheCurrentScene)
{
    Scenes(1);
    // Added to the script's named colours, it is the one that index 8 finds below, just after the
    // fixed colours ending at 7.
    Text().GetTextData().GetNamedColors().push_back(MQNamedColor(MQColor(100, 200, 300), "Dusk"));
    struct Case {
        const char* name;
        std::int32_t colorIndex;
        MQColor fill;
    };
    const Case cases[] = {
        {"none", 0, MQColor::kWhite},
        {"red", 1, MQColor(64507, 49601, 49601)},
        {"green", 4, MQColor(49344, 61423, 48573)},
        {"grey", 7, MQColor(54227, 54227, 54227)},
        {"a colour of its own", 8, MQColor(100, 200, 300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script->GetSceneHeading(0).SetColorIndex(c.colorIndex);
        EXPECT_EQ(Card(0, MQRect(0, 0, 200, 150)).GetFillColor(), c.fill);
        // The same answer is expected without an item, from the heading alone, so both ways to the
        // colour must agree.
        EXPECT_EQ(MQSceneItemImp::GetFillColorOf(script->GetSceneHeading(0)), c.fill);
    }
    struct Frame {
        const char* name;
        bool current;
        bool active;
        MQColor frame;
        int inset;
    };
    // The dark frame needs a current scene in an active pane. The thickness depends on the current
    // scene alone, so an inactive pane changes the colour but not the layout.
    const Frame frames[] = {
        {"current, active pane", true, true, MQColor(9766, 9766, 9766), 4},
        {"current, inactive pane", true, false, MQColor(32896, 32896, 32896), 4},
        {"other scene", false, true, MQColor(32896, 32896, 32896), 2},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.name);
        calls.clear();
        Card(0, MQRect(0, 0, 200, 150), f.current, false, f.active).Draw();
        // The calls are indexed in drawing order: the white bounds, the frame, then the tint
        // inside it. Asserting the size first avoids reading past the end.
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ(calls[0].color, MQColor::kWhite);
        EXPECT_EQ(calls[1].color, f.frame);
        EXPECT_EQ(calls[1].rect.origin.x, 1);
        EXPECT_EQ(calls[2].rect.origin.x, 1 + f.inset);
        // The inset is taken off on both sides: 199 - 8 = 191 for the current scene and 199 - 4 =
        // 195 for another.
        EXPECT_EQ(calls[2].rect.size.width, 199 - 2 * f.inset);
    }
}

// The heading line with its margins takes 12 + 12 = 24, and each shown line adds 12: 36 with the
// title alone, 60 with all three. A hidden line leaves no gap.
TEST_F(MQSceneItemTest, AnOutlineRowIsAsHighAsItsShownLines)
{
    Scenes(1);
    const auto height = [&](bool title, bool summary, bool action) {
        return MQOutlineRow(0, 400, script.get(), RecordingGraphics(&calls), Font(), true, false, false, title,
                            summary, action, 0, 0)
            .GetRowHeight();
    };
    EXPECT_EQ(height(false, false, false), kLine + 12);
    EXPECT_EQ(height(true, true, true), kLine + 12 + 3 * kLine);
    EXPECT_EQ(height(true, false, false), kLine + 12 + kLine);
    // The action line sits under the heading, the title under it.
    MQOutlineRow row(0, 400, script.get(), RecordingGraphics(&calls), Font(), true, false, false, true, true, true, 0,
                     0);
    EXPECT_EQ(row.GetActionRect().origin.y, row.GetHeadingLineRect().origin.y + kLine);
    EXPECT_EQ(row.GetTitleRect().origin.y, row.GetActionRect().origin.y + kLine);
    EXPECT_EQ(row.GetSummaryRect().origin.y, row.GetTitleRect().origin.y + kLine);
    EXPECT_EQ(row.GetActionText(), "Action 0.");
}

} // namespace

namespace {

TEST_F(MQSceneItemTest, ScriptTextCardsShowTheScenesParagraphsAfterItsHeading)
{
    Script({{"Scene Heading", "INT. ROOM - DAY"},
            {"Action", "Rain."},
            {"Character", "mae"},
            {"Dialogue", "Go."},
            {"Scene Heading", "EXT. YARD - DAY"}});
    script->RebuildSceneList();
    // Draws one card in script text mode and returns its body lines. The list is cleared first, so
    // that dropping the first two texts removes this card's label and heading.
    const auto body = [&](int scene) {
        calls.clear();
        MQIndexCard(scene, MQRect(0, 0, 200, 300), script.get(), RecordingGraphics(&calls), Font(), true, false,
                    false, true, false)
            .Draw();
        std::vector<std::string> texts;
        for (const auto& c : Texts())
            texts.push_back(c.text);
        // Past the page label and the heading.
        return std::vector<std::string>(texts.begin() + 2, texts.end());
    };
    // The cue in capitals, as its element shows it; lines one under another.
    EXPECT_EQ(body(0), (std::vector<std::string>{"Rain.", "MAE", "Go."}));
    // Has to be read before body(1) clears the calls. With the label and heading at 0 and 1,
    // entries 2 and 3 are the first two body lines.
    const auto texts = Texts();
    EXPECT_LT(texts[2].rect.origin.y, texts[3].rect.origin.y);
    // A scene of its heading alone has an empty body.
    EXPECT_TRUE(body(1).empty());
}

} // namespace

namespace {

// The number is stored by paragraph position, not by scene index, so it is set through the
// heading's position. "12A" and two spaces are 5 characters of 6 units, which moves the heading 30
// to the right.
TEST_F(MQSceneItemTest, ASceneNumberTakesItsWidthAndTwoSpacesBeforeTheHeading)
{
    Scenes(2);
    Text().GetSceneNumberMgr().SetSceneNumberOfParagraph("12A", script->GetSceneHeading(1).position);
    MQIndexCard card = Card(1, MQRect(0, 0, 200, 150));
    EXPECT_EQ(card.GetSceneNumberText(), "12A  ");
    const MQRect line = card.GetHeadingLineRect();
    // Six units a character in the test graphics.
    EXPECT_EQ(card.GetSceneNumberRect().size.width, 6 * 5);
    EXPECT_EQ(card.GetHeadingTextRect().origin.x, line.origin.x + 30);
    card.Draw();
    const auto texts = Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].text, "12A  ");
    EXPECT_EQ(texts[0].color, MQColor::kDarkRed);
    // The scene without a number draws none.
    calls.clear();
    // Dark red identifies a scene number here, so no text of the unnumbered scene may have that
    // colour.
    Card(0, MQRect(0, 0, 200, 150)).Draw();
    for (const auto& t : Texts())
        EXPECT_NE(t.color, MQColor::kDarkRed) << t.text;
}

} // namespace

namespace {

TEST_F(MQSceneItemTest, APrintedCardsOutlineFramesItsTintInBlack)
{
    Scenes(1);
    calls.clear();
    // The last flag asks for the printed outline. It adds a call before the tint, which moves the
    // tint from index 2 to 3.
    MQIndexCard(0, MQRect(0, 0, 200, 150), script.get(), RecordingGraphics(&calls), Font(), true, false, false,
                false, true)
        .Draw();
    ASSERT_GE(calls.size(), 4u);
    // White bounds, the grey frame, then the black outline 2 outside the tint, then the tint.
    EXPECT_TRUE(calls[2].hollow);
    EXPECT_EQ(calls[2].color, MQColor::kBlack);
    EXPECT_EQ(calls[2].rect.origin.x, calls[3].rect.origin.x - 2);
    // The outline reaches 2 beyond the tint on both sides, so it is 4 wider.
    EXPECT_EQ(calls[2].rect.size.width, calls[3].rect.size.width + 4);
    // The rule under the heading line is red, as wide as the line.
    const auto rule = std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.kind == "line"; });
    // Checked before the iterator is used, as a drawing without a line would leave it at the end.
    ASSERT_NE(rule, calls.end());
    EXPECT_EQ(rule->color, MQColor::kRed);
    EXPECT_EQ(rule->rect.size.width, 200 - 27);
}

} // namespace

namespace {

TEST_F(MQSceneItemTest, ScriptTextStopsBelowTheCard)
{
    std::vector<std::pair<std::string, std::string>> paragraphs = {{"Scene Heading", "INT. ROOM - DAY"}};
    // Forty lines of 12 units would need 480, far more than a card 150 high can hold.
    for (int i = 0; i < 40; ++i)
        paragraphs.push_back({"Action", "Line " + std::to_string(i) + "."});
    Script(paragraphs);
    script->RebuildSceneList();
    MQIndexCard(0, MQRect(0, 0, 200, 150), script.get(), RecordingGraphics(&calls), Font(), true, false, false, true,
                false)
        .Draw();
    // An identical card, built only to be asked for its rectangle. It is not drawn, so the lines
    // counted below come from the first card.
    const MQRect inner =
        MQIndexCard(0, MQRect(0, 0, 200, 150), script.get(), RecordingGraphics(&calls), Font(), true, false, false,
                    true, false)
            .GetSummaryRect();
    std::size_t lines = 0;
    for (const auto& t : Texts()) {
        // A prefix test that skips the page label and the heading, which belong to the same list
        // of calls.
        if (t.text.rfind("Line ", 0) != 0)
            continue;
        ++lines;
        // The limit applies to the top of a line: it may start at the bottom edge at the latest,
        // so the last line drawn can reach below it.
        EXPECT_LE(t.rect.origin.y, inner.origin.y + inner.size.height) << t.text;
    }
    // Some lines, not all forty.
    EXPECT_GT(lines, 0u);
    // Fewer than forty shows that drawing ends early instead of sending every paragraph on to be
    // clipped.
    EXPECT_LT(lines, 40u);
}

} // namespace
