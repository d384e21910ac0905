// The ruler edits its client's tabs: a press sets one, a drag moves one
// with the guide line, a drag off the ruler takes one away; a locked or
// hidden ruler changes nothing; a leave over an edge lands just outside.
#include "Desktop/Editor/MCRulerView.h"

#include "TelaText/Common/MQRulerClient.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The page at 94 in the view, unscaled, with the tabs it is given.
class RecordingClient : public MQRulerClient {
public:
    std::int32_t GetZoom() const override { return zoom; }
    MQParagraphDesc GetParagraphSpec(const MQRangeSpec&) const override { return {}; }
    void SetParagraphDesc(const MQParagraphDesc&, const MQRangeSpec&) override {}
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
    std::vector<MQTabStop> tabs;
    std::vector<MQTabStop> set;
    std::vector<std::int32_t> guides;
    bool locked = false;
};

class RulerViewTest : public ::testing::Test {
public:
    void SetUp() override
    {
        ruler.resize(800, MCRulerView::kHeight);
        ruler.SetupWithClient(&client);
        ruler.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ruler));
    }
    RecordingClient client;
    MCRulerView ruler;
};

TEST_F(RulerViewTest, APressSetsALeftTabAndADragMovesOne)
{
    QTest::mouseClick(&ruler, Qt::LeftButton, {}, QPoint(94 + 72, 10));
    ASSERT_EQ(client.set.size(), 1U);
    EXPECT_EQ(client.set[0], MQTabStop(72, 1));

    QTest::mousePress(&ruler, Qt::LeftButton, {}, QPoint(94 + 74, 10));
    QTest::mouseMove(&ruler, QPoint(94 + 144, 10));
    QTest::mouseRelease(&ruler, Qt::LeftButton, {}, QPoint(94 + 144, 10));
    EXPECT_EQ(client.guides, (std::vector<std::int32_t>{94 + 74, 94 + 144, -1}));
    ASSERT_EQ(client.tabs.size(), 1U);
    EXPECT_EQ(client.tabs[0], MQTabStop(144, 1));

    // Dragged off the ruler, it goes.
    QTest::mousePress(&ruler, Qt::LeftButton, {}, QPoint(94 + 144, 10));
    QTest::mouseMove(&ruler, QPoint(94 + 144, 60));
    QTest::mouseRelease(&ruler, Qt::LeftButton, {}, QPoint(94 + 144, 60));
    EXPECT_TRUE(client.tabs.empty());
}

TEST_F(RulerViewTest, ALockedRulerTakesNoPresses)
{
    client.locked = true;
    client.tabs = {MQTabStop(72, 1)};
    QTest::mouseClick(&ruler, Qt::LeftButton, {}, QPoint(94 + 200, 10));
    QTest::mousePress(&ruler, Qt::LeftButton, {}, QPoint(94 + 72, 10));
    QTest::mouseRelease(&ruler, Qt::LeftButton, {}, QPoint(94 + 300, 10));
    EXPECT_TRUE(client.set.empty());
    EXPECT_TRUE(client.guides.empty());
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

} // namespace
