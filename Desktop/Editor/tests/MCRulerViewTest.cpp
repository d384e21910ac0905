// The ruler edits its client's indents and tabs through the model it
// hosts: a marker dragged changes its indent, a press sets a tab, a drag
// moves one with the guide line, a drag off the ruler takes one away; a
// locked or hidden ruler, or one without a text, changes nothing; a leave
// over an edge lands just outside.
#include "Desktop/Editor/MCRuler.h"
#include "Desktop/Editor/MCRulerView.h"

#include "TelaText/Common/MQRulerClient.h"

#include "Common/Foundation/MQManualPeriodicActionFactory.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The page at 94 in the view, unscaled, with the indents and tabs it is
// given.
class RecordingClient : public MQRulerClient {
public:
    std::int32_t GetZoom() const override { return zoom; }
    MQParagraphDesc GetParagraphSpec(const MQRangeSpec&) const override
    {
        return MQParagraphDesc::MakeIndents(first, left, right);
    }
    void SetParagraphDesc(const MQParagraphDesc& desc, const MQRangeSpec&) override
    {
        descs.push_back(desc);
        if (desc.IsLeftIndentValid())
            left = desc.GetLeftIndent();
        if (desc.IsFirstIndentValid())
            first = desc.GetFirstIndent();
        if (desc.IsRightIndentValid())
            right = desc.GetRightIndent();
    }
    MQRect GetPageRect() const override { return MQRect(94, 0, 612, 792); }
    std::vector<MQTabStop> GetTabStops(const MQRangeSpec&) const override { return tabs; }
    void SetTab(const MQTabStop& tab, const MQRangeSpec&) override
    {
        set.push_back(tab);
        std::erase_if(tabs, [&](const MQTabStop& t) { return t.GetPosition() == tab.GetPosition(); });
        if (tab.GetKind() != 0)
            tabs.push_back(tab);
    }
    std::int32_t GetHorizontalScroll() const override { return 0; }
    void ShowGuide(std::int32_t viewX) override { guides.push_back(viewX); }
    void HideGuide() override { guides.push_back(-1); }
    bool WantsRedrawOnUpdate() const override { return true; }
    bool IsRulerLocked() const override { return locked; }

    std::int32_t zoom = 1000;
    std::int32_t left = 72;
    std::int32_t first = 36;
    std::int32_t right = 432;
    std::vector<MQParagraphDesc> descs;
    std::vector<MQTabStop> tabs;
    std::vector<MQTabStop> set;
    std::vector<std::int32_t> guides;
    bool locked = false;
};

class RulerViewTest : public ::testing::Test {
public:
    // The ruler follows the notification centre, which needs the clock.
    static void SetUpTestSuite() { MQManualPeriodicActionFactory::Install(); }
    void SetUp() override
    {
        ruler.resize(800, MCRulerView::kHeight);
        ruler.SetupWithClient(&client);
        ruler.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ruler));
    }
    // Delivered straight to the view, as a hidden one would get them too.
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, ruler.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button,
                          held, Qt::NoModifier);
        QCoreApplication::sendEvent(&ruler, &event);
    }
    void Drag(QPoint from, QPoint to)
    {
        Send(QEvent::MouseButtonPress, from);
        Send(QEvent::MouseMove, QPoint((from.x() + to.x()) / 2, (from.y() + to.y()) / 2));
        Send(QEvent::MouseMove, to);
        Send(QEvent::MouseButtonRelease, to);
    }
    RecordingClient client;
    MCRulerView ruler;
};

// The markers' bands: the first-line marker above, the left marker's upper
// part and the right marker in the middle, the left marker's lower part at
// the bottom.
constexpr int kFirstLineY = 4;
constexpr int kMiddleY = 12;
constexpr int kLowerY = 19;

TEST_F(RulerViewTest, AMarkerDraggedChangesItsIndentAsTheGuideFollows)
{
    struct Case {
        const char* name;
        QPoint from;
        int dx;
        std::int32_t left, first, right;
    };
    const Case cases[] = {
        // The first line stays where it was: at 1.5 in.
        {"left indent alone", {94 + 72, kMiddleY}, 36, 108, 0, 432},
        {"left indent with the first line", {94 + 72, kLowerY}, 36, 108, 36, 432},
        {"first-line indent", {94 + 108, kFirstLineY}, -54, 72, -18, 432},
        {"right indent", {94 + 432, kMiddleY}, -72, 72, 36, 360},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client.left = 72;
        client.first = 36;
        client.right = 432;
        client.descs.clear();
        client.guides.clear();
        ruler.GetRuler()->Update();
        const QPoint to(c.from.x() + c.dx, c.from.y());
        Drag(c.from, to);
        EXPECT_EQ(client.left, c.left);
        EXPECT_EQ(client.first, c.first);
        EXPECT_EQ(client.right, c.right);
        EXPECT_EQ(client.descs.size(), 1U);
        ASSERT_GE(client.guides.size(), 2U);
        EXPECT_EQ(client.guides.front(), c.from.x());
        EXPECT_EQ(client.guides[client.guides.size() - 2], to.x());
        EXPECT_EQ(client.guides.back(), -1);
        // The marker stands where it was dropped.
        const std::int32_t kind = c.from.y() == kFirstLineY ? MQRulerMarginMarker::kFirstLine
                                  : c.dx < 0                ? MQRulerMarginMarker::kRight
                                                            : MQRulerMarginMarker::kLeft;
        EXPECT_EQ(ruler.XOf(MQRuler::InchesToPoints(ruler.GetRuler()->GetMarker(kind).GetPosition())), to.x());
    }
}

TEST_F(RulerViewTest, ARightMarkerKeepsAnInchFromTheLeftOne)
{
    Drag({94 + 432, kMiddleY}, {94 + 20, kMiddleY});
    EXPECT_EQ(client.right, 72 + 72 + 36);
}

TEST_F(RulerViewTest, APressSetsALeftTabAndADragMovesOne)
{
    Send(QEvent::MouseButtonPress, {94 + 288, 13});
    Send(QEvent::MouseButtonRelease, {94 + 288, 13});
    ASSERT_EQ(client.set.size(), 1U);
    EXPECT_EQ(client.set[0], MQTabStop(288, 1));
    EXPECT_EQ(client.guides, (std::vector<std::int32_t>{94 + 288, -1}));

    // Taken a little off its place, it snaps to the sixteenth on the way.
    client.guides.clear();
    Drag({94 + 290, 13}, {94 + 360, 13});
    EXPECT_EQ(client.guides, (std::vector<std::int32_t>{94 + 288, 94 + 324, 94 + 360, -1}));
    ASSERT_EQ(client.tabs.size(), 1U);
    EXPECT_EQ(client.tabs[0], MQTabStop(360, 1));

    // Dragged off the ruler, it goes.
    Drag({94 + 360, 13}, {94 + 360, 60});
    EXPECT_TRUE(client.tabs.empty());
}

TEST_F(RulerViewTest, ALockedOrHiddenRulerOrOneWithoutATextChangesNothing)
{
    struct Case {
        const char* name;
        bool locked;
        bool hidden;
        std::int32_t zoom;
    };
    for (const Case& c : {Case{"locked", true, false, 1000}, Case{"hidden", false, true, 1000},
                          Case{"without a text", false, false, 0}}) {
        SCOPED_TRACE(c.name);
        client.locked = c.locked;
        client.zoom = c.zoom;
        ruler.setVisible(!c.hidden);
        client.tabs = {MQTabStop(288, 1)};
        ruler.GetRuler()->Update();
        Drag({94 + 72, kMiddleY}, {94 + 144, kMiddleY});
        Drag({94 + 288, 13}, {94 + 360, 13});
        Send(QEvent::MouseButtonPress, {94 + 400, 13});
        Send(QEvent::MouseButtonRelease, {94 + 400, 13});
        EXPECT_TRUE(client.descs.empty());
        EXPECT_TRUE(client.set.empty());
        EXPECT_TRUE(client.guides.empty());
        EXPECT_FALSE(ruler.GetRuler()->IsTracking());
    }
}

TEST_F(RulerViewTest, WithoutTabsOnlyTheMarkersTakePresses)
{
    ruler.SetupWithClient(&client, false);
    Send(QEvent::MouseButtonPress, {94 + 288, 13});
    Send(QEvent::MouseButtonRelease, {94 + 288, 13});
    EXPECT_TRUE(client.set.empty());
    Drag({94 + 72, kMiddleY}, {94 + 90, kMiddleY});
    EXPECT_EQ(client.left, 90);
}

TEST_F(RulerViewTest, PositionsFollowTheZoomAndLeavesLandOutsideTheEdges)
{
    client.zoom = 2000;
    EXPECT_EQ(ruler.PositionAt(94 + 144), 72);
    EXPECT_EQ(ruler.XOf(72), 94 + 144);
    EXPECT_EQ(MCRulerView::RulerPoint(QPoint(5, 0), 22, true), QPoint(5, -1));
    EXPECT_EQ(MCRulerView::RulerPoint(QPoint(5, -8), 22, true), QPoint(5, -1));
    EXPECT_EQ(MCRulerView::RulerPoint(QPoint(5, 22), 22, true), QPoint(5, 23));
    EXPECT_EQ(MCRulerView::RulerPoint(QPoint(5, 0), 22, false), QPoint(5, 0));
}

TEST_F(RulerViewTest, ADragCutShortFilesWhatItShowedAndTheNextDragWorks)
{
    enum Cut { kNewClient, kHidden, kViewEnds };
    struct Case {
        const char* name;
        Cut cut;
    };
    for (const Case& c : {Case{"the client changes", kNewClient}, Case{"the ruler is hidden", kHidden},
                          Case{"the ruler view ends", kViewEnds}}) {
        SCOPED_TRACE(c.name);
        RecordingClient first;
        RecordingClient second;
        ruler.SetupWithClient(&first);
        auto ending = std::make_unique<MCRulerView>();
        MCRulerView& dragged = c.cut == kViewEnds ? *ending : ruler;
        if (c.cut == kViewEnds) {
            ending->resize(800, MCRulerView::kHeight);
            ending->SetupWithClient(&first);
            ending->show();
        }
        // The left marker with its first line, half way to 1.5 in.
        const auto send = [&](QEvent::Type type, QPoint at) {
            QMouseEvent event(type, at, dragged.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&dragged, &event);
        };
        send(QEvent::MouseButtonPress, {94 + 72, kLowerY});
        send(QEvent::MouseMove, {94 + 108, kLowerY});
        switch (c.cut) {
        case kNewClient: ruler.SetupWithClient(&second); break;
        case kHidden: ruler.hide(); break;
        case kViewEnds: ending.reset(); break;
        }
        EXPECT_EQ(first.left, 108);
        EXPECT_EQ(first.first, 36);
        ASSERT_FALSE(first.guides.empty());
        EXPECT_EQ(first.guides.back(), -1);

        // The left marker alone, on the ruler that stays.
        ruler.show();
        // This client posts no change: the ruler reads it again.
        ruler.GetRuler()->Update();
        RecordingClient& now = c.cut == kNewClient ? second : first;
        ASSERT_FALSE(ruler.GetRuler()->IsTracking());
        const std::int32_t left = now.left;
        Drag({94 + left, kMiddleY}, {94 + left + 36, kMiddleY});
        EXPECT_EQ(now.left, left + 36);
        ruler.SetupWithClient(&client);
    }
}

} // namespace
