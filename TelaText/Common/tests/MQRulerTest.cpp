// The ruler over a real text through a client that forwards to it, the
// mouse played as the platform ruler plays it, and drawing recorded.
#include "TelaText/Common/MQRuler.h"

#include "TelaText/Common/MQParagraphDesc.h"
#include "TelaText/Common/tests/MQTelaTestSupport.h"

#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/tests/MQTestGraphicsImp.h"

#include "Common/Foundation/MQMouseEvent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// A 6.5-inch page (468 pixels at 100 %) over the text.
class TextRulerClient : public MQRulerClient {
public:
    explicit TextRulerClient(MQTelaText& text) : mText(text) {}
    std::int32_t GetZoom() const override { return zoom; }
    MQParagraphDesc GetParagraphSpec(const MQRangeSpec& range) const override { return mText.GetParagraphDesc(range); }
    void SetParagraphDesc(const MQParagraphDesc& desc, const MQRangeSpec& range) override
    {
        mText.SetParagraphDesc(desc, range);
    }
    MQRect GetPageRect() const override { return MQRect(0, 0, 468, 600); }
    std::vector<MQTabStop> GetTabStops(const MQRangeSpec& range) const override { return mText.GetTabStops(range); }
    void SetTab(const MQTabStop& tab, const MQRangeSpec& range) override { mText.SetTabStop(tab, range); }
    std::int32_t GetHorizontalScroll() const override { return 0; }
    void ShowGuide(std::int32_t x) override { guide = x; }
    void HideGuide() override { guide = -1; }
    void RulerDoubleClicked(int what) override { doubleClicks.push_back(what); }
    bool WantsRedrawOnUpdate() const override { return true; }
    bool IsRulerLocked() const override { return false; }
    MQUndoable* GetUndoable() override { return &mText; }

    // In thousandths: 1000 is 100 %, where an inch is 72 pixels. Tests change it directly and then
    // call Update on the ruler.
    std::int32_t zoom = 1000;
    // -1 stands for no guide, so a test can tell that a drag has hidden it again.
    std::int32_t guide = -1;
    std::vector<int> doubleClicks;

private:
    // Only a reference, so the text has to outlive each call that the ruler makes through this
    // client.
    MQTelaText& mText;
};

// Paints nothing: it counts redraws and keeps the invalidated rectangles, from which the tests
// tell a repaint of some strips from one of the whole ruler.
class TestRuler : public MQRuler {
public:
    MQRect GetRulerRect() const override { return MQRect(0, 0, 468, 30); }
    bool Redraw() override
    {
        ++redraws;
        return true;
    }
    void Invalidate(const MQRect& rect) override { invalidated.push_back(rect); }
    int redraws = 0;
    std::vector<MQRect> invalidated;
};

// What was drawn, as lines of text.
class DrawingRecorder : public MQTestGraphicsImp {
public:
    explicit DrawingRecorder(std::vector<std::string>& log) : mLog(log) {}
    void DrawLine(const MQPoint&, const MQPoint&, const MQPen&) override { ++lines; }
    void DrawRect(const MQRect& r, const MQPen&, const MQBrush&) override
    {
        mLog.push_back("box " + std::to_string(r.origin.x) + "," + std::to_string(r.origin.y));
    }
    void FillRect(const MQRect&, const MQColor&) override { ++fills; }
    void DrawText(const std::string& text, const MQPoint&, const MQFontSpec&, bool) override
    {
        mLog.push_back("text " + text);
    }
    MQDimension MeasureText(const std::string& text, const MQFontSpec&) override
    {
        // Six pixels a character and a fixed height, so the layout of the numbers does not depend
        // on the fonts of the machine.
        return MQDimension(static_cast<int>(text.size()) * 6, 10);
    }

    int lines = 0;
    int fills = 0;

private:
    std::vector<std::string>& mLog;
};

MQMouseEvent Press(int x, int y, int clicks = 1)
{
    MQMouseEvent event;
    event.SetPoint(MQPoint(x, y));
    event.SetClickCount(clicks);
    return event;
}

class MQRulerTest : public MQTelaTextFixture {
protected:
    void SetUp() override
    {
        undo = std::make_unique<MQUndoMgr>();
        text = NewText(undo.get());
        Fill("One paragraph.\rAnother one.");
        text->SetSelectionRange(MQRangeSpec(2), 0);
        // Seventy-two units are an inch. The first indent counts from the left indent, so the
        // first line stands at 72 + 36 = 108, or 1.5 inches; the right indent counts from the left
        // edge of the page and is 6 inches.
        MQParagraphDesc desc;
        desc.SetLeftIndent(72);
        desc.SetFirstIndent(36);
        desc.SetRightIndent(432);
        text->SetParagraphDesc(desc, MQRangeSpec(0, text->GetTextLength()));
        // The formatting above went through the same undo manager; cleared so that a test counts
        // only its own steps.
        undo->Clear();
        client = std::make_unique<TextRulerClient>(*text);
        ruler.SetClient(client.get(), true);
    }
    void TearDown() override
    {
        // The order matters: the undo records and the client both refer to the text, so the
        // records go and the ruler lets go of its client before the text is destroyed.
        undo->Clear();
        ruler.SetClient(nullptr, false);
        text.reset();
    }
    // A press, a drag to each point and the release, as the platform plays it.
    bool Drag(MQPoint from, const std::vector<MQPoint>& to)
    {
        // The ruler's MouseDown finds what lies under the press and returns the listener that will
        // follow the mouse, or null when there is nothing to drag. In that case false is returned
        // and no further event is sent.
        MQMouseListener* dragger = ruler.MouseDown(Press(from.x, from.y));
        if (dragger == nullptr)
            return false;
        dragger->MouseDown(Press(from.x, from.y));
        // A drag on the spot comes first, as a press with an unsteady hand gives; by itself it
        // must not change anything.
        dragger->MouseDragged(Press(from.x, from.y));
        for (const MQPoint& p : to)
            dragger->MouseDragged(Press(p.x, p.y));
        // The release is at the last point, or at the press when no points were given.
        dragger->MouseUp(Press(to.empty() ? from.x : to.back().x, to.empty() ? from.y : to.back().y));
        return true;
    }
    // Centred across only; dy counts down from the object's top. The left marker needs this,
    // because its upper and lower parts drag differently.
    MQPoint CentreOf(const MQRulerObject& object, int dy = 0)
    {
        const MQRect b = object.GetBounds();
        return MQPoint(b.origin.x + b.size.width / 2, b.origin.y + dy);
    }
    // Two pixels above the bottom of the tab area, since a press in its upper half makes no tab.
    int TabY() { return ruler.GetTabArea().origin.y + ruler.GetTabArea().size.height - 2; }
    MQParagraphSpec Spec() { return text->GetParagraphDesc(MQRangeSpec(2)); }
    std::vector<std::int32_t> Stops()
    {
        std::vector<std::int32_t> out;
        for (const MQTabStop& stop : text->GetTabStops(MQRangeSpec(2)))
            out.push_back(stop.GetPosition());
        return out;
    }

    std::unique_ptr<MQUndoMgr> undo;
    std::unique_ptr<TextRulerClient> client;
    // Declared after the client and so destroyed before it.
    TestRuler ruler;
};

TEST_F(MQRulerTest, TheMarkersShowTheSelectionsIndents)
{
    // 72, 72 + 36 and 432 units, divided by 72. The first-line marker shows the sum of both
    // indents and not the first indent alone.
    EXPECT_DOUBLE_EQ(ruler.GetMarker(MQRulerMarginMarker::kLeft).GetPosition(), 1.0);
    EXPECT_DOUBLE_EQ(ruler.GetMarker(MQRulerMarginMarker::kFirstLine).GetPosition(), 1.5);
    EXPECT_DOUBLE_EQ(ruler.GetMarker(MQRulerMarginMarker::kRight).GetPosition(), 6.0);
    EXPECT_GT(ruler.redraws, 0);
}

// Every key updates the ruler: what did not move must not repaint.
TEST_F(MQRulerTest, AnUpdateRepaintsOnlyWhatMoved)
{
    MQParagraphDesc other;
    other.SetLeftIndent(144);
    other.SetRightIndent(360);
    // Position 20 is in the second paragraph, which starts at 15. The two paragraphs now differ in
    // their indents, while the caret is still in the first.
    text->SetParagraphDesc(other, MQRangeSpec(20));
    ruler.Update();
    struct Case {
        const char* name;
        std::function<void()> change;
        bool repaints;
        bool whole;
    };
    // The cases build on each other: each starts from the caret and zoom that the one before left,
    // so the two that change nothing depend on their place in the list.
    const Case cases[] = {
        {"the caret moves inside its paragraph", [&] { text->SetSelectionRange(MQRangeSpec(5), 0); }, false, false},
        {"the caret moves to other indents", [&] { text->SetSelectionRange(MQRangeSpec(20), 0); }, true, false},
        {"the caret comes back", [&] { text->SetSelectionRange(MQRangeSpec(3), 0); }, true, false},
        {"nothing changes", [] {}, false, false},
        {"the zoom changes", [&] { client->zoom = 1500; }, true, true},
        {"the same zoom again", [] {}, false, false},
    };
    const MQRect whole = ruler.GetRulerRect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ruler.invalidated.clear();
        const int redraws = ruler.redraws;
        c.change();
        ruler.Update();
        EXPECT_EQ(!ruler.invalidated.empty(), c.repaints);
        EXPECT_EQ(ruler.redraws > redraws, c.repaints) << "the active text's ruler draws again only when changed";
        // The whole ruler counts as repainted only if its full rectangle was invalidated; narrower
        // strips leave this false.
        const bool all = std::find(ruler.invalidated.begin(), ruler.invalidated.end(), whole) != ruler.invalidated.end();
        EXPECT_EQ(all, c.whole);
        if (c.repaints && !c.whole) {
            for (const MQRect& rect : ruler.invalidated)
                EXPECT_LT(rect.size.width, whole.size.width / 2) << "the markers' strips, not the scale";
        }
    }
    // The caret is back in the first paragraph at a zoom of 1500: the marker still means 1 inch,
    // now 108 pixels, and its bounds start 4 pixels to the left of that.
    EXPECT_DOUBLE_EQ(ruler.GetMarker(MQRulerMarginMarker::kLeft).GetPosition(), 1.0);
    EXPECT_EQ(ruler.GetMarker(MQRulerMarginMarker::kLeft).GetBounds().origin.x, ruler.InchesToPixels(1.0) - 4)
        << "placed again at the new zoom";
}

TEST_F(MQRulerTest, PositionsSnapToSixteenthsInsideTheUsableRange)
{
    struct Case {
        const char* name;
        double inches;
        double snapped;
    };
    // In sixteenths 2.03 is 32.48 and rounds down to 32, while 2.04 is 32.64 and rounds up to 33,
    // which is 2.0625. Positions outside the usable range go to its nearer end.
    const std::vector<Case> cases = {
        {"just above a sixteenth", 2.03, 2.0},
        {"past half a sixteenth", 2.04, 2.0625},
        {"left of the usable range", 0.2, 0.5},
        {"right of it", 6.4, 6.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Whole pixels as the mouse gives them, at 720 pixels an inch.
        TestRuler fine;
        // Zoom and page width grow tenfold together, so the page is still 6.5 inches wide. A
        // sixteenth is 45 pixels here instead of 4.5, which lets whole pixels tell 2.03 from 2.04.
        struct Zoomed : TextRulerClient {
            using TextRulerClient::TextRulerClient;
            std::int32_t GetZoom() const override { return 10000; }
            MQRect GetPageRect() const override { return MQRect(0, 0, 4680, 600); }
        } zoomed(*text);
        fine.SetClient(&zoomed, false);
        EXPECT_DOUBLE_EQ(fine.Snap(static_cast<std::int32_t>(c.inches * 720 + 0.5)), c.snapped);
        // The client was declared after the ruler and is destroyed first, so the ruler has to let
        // go of it here.
        fine.SetClient(nullptr, false);
    }
}

TEST_F(MQRulerTest, TheRightMarkerKeepsAnInchFromTheOthers)
{
    MQRulerMarginMarker& right = ruler.GetMarker(MQRulerMarginMarker::kRight);
    // Pixel 72 is 1 inch, far left of what is allowed. Of the left marker at 1.0 and the first
    // line at 1.5, the one further right sets the limit.
    ASSERT_TRUE(Drag(CentreOf(right, 2), {MQPoint(72, 20)}));
    // First line at 1.5 inches: the right indent stops at 2.5.
    EXPECT_EQ(Spec().GetRightIndent(), 180);
    EXPECT_DOUBLE_EQ(right.GetPosition(), 2.5);
    EXPECT_EQ(client->guide, -1);
    // The whole drag is one step, however many mouse events it took.
    EXPECT_EQ(undo->GetUndoCount(), 1U);
    undo->Undo();
    EXPECT_EQ(Spec().GetRightIndent(), 432);
}

TEST_F(MQRulerTest, TheLeftMarkerMovesAloneByItsUpperPartAndWithTheFirstLineByItsLower)
{
    MQRulerMarginMarker& left = ruler.GetMarker(MQRulerMarginMarker::kLeft);
    // The upper part: the first line stays at 1.5 inches.
    ASSERT_TRUE(Drag(CentreOf(left, 1), {MQPoint(144, 20)}));
    EXPECT_EQ(Spec().GetLeftIndent(), 144);
    // The first line still stands at 108, so with the left indent at 144 the first indent has
    // become -36.
    EXPECT_EQ(Spec().GetLeftIndent() + Spec().GetFirstIndent(), 108);
    // The lower part: both move by half an inch, the first indent kept.
    const std::int32_t first = Spec().GetFirstIndent();
    // The bounds start 4 pixels left of the marker's position, so this point is 36 pixels, half an
    // inch, to the right of it: 144 becomes 180. A press 12 pixels down meets the lower part.
    ASSERT_TRUE(Drag(CentreOf(left, 12), {MQPoint(left.GetBounds().origin.x + 4 + 36, 20)}));
    EXPECT_EQ(Spec().GetLeftIndent(), 180);
    EXPECT_EQ(Spec().GetFirstIndent(), first);
    EXPECT_EQ(undo->GetUndoCount(), 2U);
    // Takes back the second drag alone; the first one's 144 stays.
    undo->Undo();
    EXPECT_EQ(Spec().GetLeftIndent(), 144);
}

TEST_F(MQRulerTest, ATabMoveIsOneStepAndADragEndingWhereItBeganNone)
{
    text->SetTabStop(MQTabStop(144, 1), MQRangeSpec(0, text->GetTextLength()));
    undo->Clear();
    ruler.Update();
    ASSERT_EQ(ruler.GetTabs().size(), 1U);
    const MQPoint tab = CentreOf(*ruler.GetTabs().front(), 1);
    // Goes to 250 and comes back to the press before the release, so there is nothing to undo
    // although the tab moved in between.
    ASSERT_TRUE(Drag(tab, {MQPoint(250, TabY()), tab}));
    EXPECT_EQ(undo->GetUndoCount(), 0U);
    EXPECT_EQ(Stops(), std::vector<std::int32_t>{144});

    // 216 is exactly 3 inches, so snapping leaves the number as it is.
    ASSERT_TRUE(Drag(tab, {MQPoint(216, TabY())}));
    EXPECT_EQ(Stops(), std::vector<std::int32_t>{216});
    EXPECT_EQ(undo->GetUndoCount(), 1U);
    undo->Undo();
    EXPECT_EQ(Stops(), std::vector<std::int32_t>{144});

    // Dragged off the ruler, the tab goes.
    ruler.Update();
    ASSERT_EQ(ruler.GetTabs().size(), 1U);
    EXPECT_DOUBLE_EQ(ruler.GetTabs().front()->GetPosition(), 2.0);
    ASSERT_TRUE(Drag(CentreOf(*ruler.GetTabs().front(), 1), {MQPoint(216, 200)}));
    EXPECT_TRUE(Stops().empty());
}

TEST_F(MQRulerTest, NewTabsComeFromTheWellUpToThirtyOne)
{
    const int y = TabY();
    // A new tab dragged off before release is never added.
    ASSERT_TRUE(Drag(MQPoint(100, y), {MQPoint(100, 200)}));
    EXPECT_TRUE(Stops().empty());
    EXPECT_TRUE(ruler.GetTabs().empty());
    // A press in the upper half makes none.
    EXPECT_EQ(ruler.MouseDown(Press(100, ruler.GetTabArea().origin.y + 1)), nullptr);

    // Each tab is pressed at 40 and dropped at 45, 58 and so on up to 435. Steps of 13 pixels are
    // more than two sixteenths (4.5 pixels each), so no two tabs snap to the same stop, and 40
    // stays free for the next press.
    for (int i = 0; i < 31; ++i) {
        ASSERT_TRUE(Drag(MQPoint(40, y), {MQPoint(45 + i * 13, y)})) << i;
        ruler.Update();
    }
    EXPECT_EQ(ruler.GetTabs().size(), 31U);
    // The thirty-second tab is refused at the press itself, so the text keeps its 31 stops.
    EXPECT_EQ(ruler.MouseDown(Press(460, y)), nullptr);
    EXPECT_EQ(Stops().size(), 31U);
}

TEST_F(MQRulerTest, FourClicksOnTheWellReturnToLeftTabsAndDoubleClicksAreReported)
{
    MQRulerTabWell& well = *ruler.GetTabWell();
    const MQPoint inWell = CentreOf(well, 2);
    std::vector<std::int32_t> kinds;
    for (int i = 0; i < 4; ++i) {
        // The well acts on the press and gives no listener. The second press comes as a double
        // click and must still step the kind by one, not be swallowed.
        EXPECT_EQ(ruler.MouseDown(Press(inWell.x, inWell.y, i == 1 ? 2 : 1)), nullptr);
        kinds.push_back(well.GetKind());
    }
    EXPECT_EQ(kinds, (std::vector<std::int32_t>{2, 3, 4, 1}));

    ruler.MouseDown(Press(300, 2, 2));
    ruler.MouseDown(Press(CentreOf(ruler.GetMarker(MQRulerMarginMarker::kRight), 2).x,
                       CentreOf(ruler.GetMarker(MQRulerMarginMarker::kRight), 2).y, 2));
    // 0 comes from the scale and 3 from the right marker. The double click on the well in the loop
    // above is not among those reported.
    EXPECT_EQ(client->doubleClicks, (std::vector<int>{0, 3}));
}

TEST_F(MQRulerTest, DrawsTheScaleAndItsObjectsOffscreen)
{
    text->SetTabStop(MQTabStop(144, 3), MQRangeSpec(0, text->GetTextLength()));
    ruler.Update();
    std::vector<std::string> log;
    auto* recorder = new DrawingRecorder(log);
    MQGraphics graphics(recorder);
    ruler.Draw(graphics, ruler.GetRulerRect());
    std::vector<std::string> numbers;
    std::vector<std::string> boxes;
    for (const std::string& entry : log)
        (entry.rfind("text ", 0) == 0 ? numbers : boxes).push_back(entry);
    // The 6 stands on the right edge line.
    EXPECT_EQ(numbers, (std::vector<std::string>{"text 0", "text 1", "text 2", "text 3", "text 4", "text 5"}));
    // The well and the three markers.
    EXPECT_EQ(boxes.size(), 4U);
    EXPECT_GE(recorder->fills, 4);
    // Six whole inches with more than eight lines each on average.
    EXPECT_GT(recorder->lines, 6 * 8);
}

} // namespace
