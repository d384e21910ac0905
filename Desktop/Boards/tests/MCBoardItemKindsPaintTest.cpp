// The board item kinds as Qt paints them: the structure point box with its
// border and page goal, the story map's markers with the count of a stack,
// and the scene card's heading, page and first action. Where text lands is
// worked out from the font metrics of the families the program's fonts map
// to (DejaVu Sans for Verdana, Liberation Sans for Arial).
#include "Desktop/Boards/tests/BoardViewTestSupport.h"

#include "Common/Boards/MQAttributeValue.h"
#include "Common/Boards/MQBoardNotices.h"
#include "Common/Boards/MQ_SceneOutlineItem.h"
#include "Common/Framework/MQFontSpec.h"
#include "Common/Framework/MQGraphics.h"
#include "Desktop/Framework/MCFont.h"
#include "Desktop/Framework/MCGraphicsImp.h"

#include <QFontInfo>
#include <QLineEdit>
#include <QFontMetricsF>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>

namespace {

// The columns of an image's region whose pixels pass the test: the first
// and the last; (INT_MAX, INT_MIN) without one.
std::pair<int, int> KindsInkColumns(const QImage& image, const QRect& region, const std::function<bool(QRgb)>& ink)
{
    int first = INT_MAX;
    int last = INT_MIN;
    const QRect within = region.intersected(image.rect());
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (ink(image.pixel(x, y))) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

bool IsKindsInkDark(QRgb pixel) { return qRed(pixel) < 110 && qGreen(pixel) < 110 && qBlue(pixel) < 110; }

class BoardItemKindsPaintTest : public BoardViewTest {
protected:
    // The widget's picture at one pixel a point.
    static QImage Picture(QWidget* widget)
    {
        QImage image = widget->grab().toImage();
        if (image.devicePixelRatio() != 1.0)
            image = image.scaled(widget->size());
        return image.convertToFormat(QImage::Format_RGB32);
    }
    static QFont FontOf(const std::string& name, int size, std::uint32_t style)
    {
        return MCFont::FontWithFontSpec(MQFontSpec(name, size, style, MQColor::kBlack, MQColor::kWhite, 0, 0), 1.0);
    }
};

TEST_F(BoardItemKindsPaintTest, TheFontsOfTheKindsAreTheirAliases)
{
    EXPECT_EQ(QFontInfo(FontOf("Verdana", 12, 0)).family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(QFontInfo(FontOf("Arial", 12, 0)).family(), QStringLiteral("Liberation Sans"));
}

TEST_F(BoardItemKindsPaintTest, AStructurePointBoxHasAThickBorderItsColourAndItsPage)
{
    const MQUUID id = beat->AddItemAt(MQPoint(40, 40), MQListItem::kStructurePoint);
    const auto list = beat->GetListItem(id);
    ASSERT_NE(list, nullptr);
    list->GetAttribute(TitleKey())->SetString("Midpoint");
    list->GetAttribute(ColorKey())->SetColor(MQColor(65535, 65535, 0));
    list->SetPageGoal(2);
    ShowBoard(beat);
    beat->UnSelectAll();
    if (const auto item = ItemOf(id))
        item->ClearEditControlId();
    view->setFocus();
    view->syncData(true);
    QApplication::processEvents();
    MCItemBox* box = view->getSubViewFrom(id);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->size(), QSize(240, 100));

    QImage image = Picture(box);
    // Three points of black all round, then the item's colour.
    for (const QPoint p : {QPoint(0, 50), QPoint(2, 50), QPoint(120, 0), QPoint(120, 2), QPoint(237, 50),
                           QPoint(239, 50), QPoint(120, 97), QPoint(120, 99)})
        EXPECT_TRUE(Near(image.pixel(p), 0, 0, 0, 30)) << p.x() << "," << p.y() << " " << std::hex << image.pixel(p);
    for (const QPoint p : {QPoint(3, 50), QPoint(120, 24), QPoint(236, 50), QPoint(120, 96)})
        EXPECT_TRUE(Near(image.pixel(p), 255, 255, 0, 8)) << p.x() << "," << p.y() << " " << std::hex << image.pixel(p);

    // The page goal reads "3" (goal 2, counted from 1), right-aligned in
    // Arial 12 bold in its field at (212, 3, 25, 20), inside the field's
    // margins.
    auto* goal = qobject_cast<QLineEdit*>(box->controlForAttributeName("PageGoal"));
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->geometry(), QRect(212, 3, 25, 20));
    const QFontMetricsF metrics(FontOf("Arial", 12, MQFontSpec::kBold));
    const QRectF glyph = metrics.tightBoundingRect(QStringLiteral("3"));
    const auto [left, right] = KindsInkColumns(image, goal->geometry(), IsKindsInkDark);
    ASSERT_LE(left, right) << "the page goal is drawn";
    EXPECT_NEAR(right - left + 1, glyph.width(), 1.5);
    // Right-aligned: in the field's right half, within its margins (the
    // line edit keeps a few points for its frame and caret).
    EXPECT_GT(left, 212 + 25 / 2);
    EXPECT_GE(right + 1, 237 - 8);
    EXPECT_LE(right + 1, 237);

    // Selected, the border turns blue.
    beat->SelectItem(list);
    view->syncData(true);
    QApplication::processEvents();
    image = Picture(box);
    EXPECT_TRUE(Near(image.pixel(1, 50), 0, 0, 255, 30)) << std::hex << image.pixel(1, 50);
}

TEST_F(BoardItemKindsPaintTest, ThreeMarkersAtOnePageShowTheCountOnTheFirstOnly)
{
    Scenes(6, 4);
    MQListMgr& manager = script->GetListMgr();
    std::vector<MQUUID> beats;
    for (int i = 0; i < 3; ++i) {
        std::int32_t status = 0;
        const std::shared_ptr<MQListItem> item = manager.CreateListItem(MQListItem::kBeat, status);
        ASSERT_NE(item, nullptr);
        manager.AddToItemList(item);
        item->SetPageGoal(2);
        PostBeatStatus(script.get(), MQBeatAddedMessage(item->GetUUID()));
        beats.push_back(item->GetUUID());
    }
    ShowBoard(map, QSize(1200, 200));
    view->syncData(true);
    QApplication::processEvents();
    // The count in Arial at two thirds of the marker, grey, centred.
    const auto grey = [](QRgb p) {
        return std::abs(qRed(p) - qGreen(p)) < 12 && std::abs(qGreen(p) - qBlue(p)) < 12 && qRed(p) > 90 &&
               qRed(p) < 190;
    };
    int counted = 0;
    for (const MQUUID& id : beats) {
        MCItemBox* box = view->getSubViewFrom(id);
        ASSERT_NE(box, nullptr);
        const QImage image = Picture(box);
        const int w = box->width();
        const auto [left, right] = KindsInkColumns(image, QRect(0, 0, w, w), grey);
        if (left > right)
            continue;
        ++counted;
        const QFontMetricsF metrics(FontOf("Arial", 2 * w / 3, 0));
        const QRectF glyph = metrics.tightBoundingRect(QStringLiteral("3"));
        const qreal start = (w - metrics.horizontalAdvance(QStringLiteral("3"))) / 2 + glyph.left();
        EXPECT_NEAR(left, start, 2.5);
        EXPECT_NEAR(right + 1, start + glyph.width(), 2.5);
    }
    EXPECT_EQ(counted, 1) << "only the first of the stack shows \"3\"";
}

TEST_F(BoardItemKindsPaintTest, ASceneCardDrawsItsHeadingPageAndFirstAction)
{
    Script({{"Scene Heading", "INT. BARN - DAY"}, {"Action", "A quiet room."}});
    script->RebuildSceneList();
    MQ_SceneOutlineItem card;
    card.SetSubscriber(beat->GetSubscriberId(), beat.get());
    card.SetIndex(0);
    card.AssignRect(MQRect(0, 0, 400, 74));
    QImage image(400, 74, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        MQGraphics graphics(new MCGraphicsImp(&painter, MQRect(0, 0, 400, 74)));
        card.Draw(graphics);
    }
    // A white card: the scene has no colour.
    EXPECT_TRUE(Near(image.pixel(200, 70), 255, 255, 255, 2));
    const QFontMetricsF bold(FontOf("Verdana", 12, MQFontSpec::kBold));
    const QFontMetricsF plain(FontOf("Verdana", 12, 0));
    // The page label "p.1" right-aligned 10 from the right edge.
    const QString page = QStringLiteral("p.1");
    const qreal c = bold.horizontalAdvance(page);
    const auto [pageLeft, pageRight] = KindsInkColumns(image, QRect(400 - int(c) - 12, 10, int(c) + 12, 22), IsKindsInkDark);
    ASSERT_LE(pageLeft, pageRight);
    EXPECT_NEAR(pageLeft, 400 - 10 - c + bold.tightBoundingRect(page).left(), 2.5);
    EXPECT_NEAR(pageRight + 1, 390 - (c - bold.tightBoundingRect(page).right()), 2.5);
    // The heading from 10, as wide as the bold face makes it.
    const QString heading = QStringLiteral("INT. BARN - DAY");
    const auto [headLeft, headRight] = KindsInkColumns(image, QRect(0, 10, 300, 22), IsKindsInkDark);
    ASSERT_LE(headLeft, headRight);
    EXPECT_NEAR(headLeft, 10 + bold.tightBoundingRect(heading).left(), 2.5);
    EXPECT_NEAR(headRight + 1, 10 + bold.tightBoundingRect(heading).right(), 2.5);
    // The first action below, in the plain face.
    const QString action = QStringLiteral("A quiet room.");
    const auto [actionLeft, actionRight] = KindsInkColumns(image, QRect(0, 42, 400, 22), IsKindsInkDark);
    ASSERT_LE(actionLeft, actionRight);
    EXPECT_NEAR(actionLeft, 10 + plain.tightBoundingRect(action).left(), 2.5);
    EXPECT_NEAR(actionRight + 1, 10 + plain.tightBoundingRect(action).right(), 2.5);
}

} // namespace
