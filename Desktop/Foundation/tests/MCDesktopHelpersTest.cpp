// Mac Roman strings, geometry, alignments and the font menu on the Qt side.
#include "Desktop/Foundation/MCFontMenu.h"
#include "Desktop/Foundation/MCGeometry.h"
#include "Desktop/Foundation/MCStringConversions.h"

#include "Common/Foundation/MQString.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFont>
#include <QFontDatabase>
#include <QMenu>
#include <QSizeF>

TEST(StringConversions, MacRomanBothWays)
{
    // Qt compares null and empty strings as equal, so being non-null needs a check of its own.
    EXPECT_FALSE(StringWithStdString("").isNull());
    EXPECT_TRUE(StringWithStdString("").isEmpty());
    // Byte A5 is the bullet, U+2022; the next line takes it back the other way.
    EXPECT_EQ(StringWithStdString("\xA5"), QString(QChar(0x2022)));
    EXPECT_EQ(StdString(QString(QChar(0x2022))), "\xA5");
    EXPECT_EQ(StdString(QStringLiteral("caf\u00E9")), "caf\x8E");
    // A character Mac Roman cannot hold becomes a substitute, not nothing.
    EXPECT_EQ(StdString(QString::fromUtf8("a\xE6\xBC\xA2" "b")), "a?b");
    // The length 5 puts the NUL and "cd" into the text; without it the literal would already stop
    // at "ab" and nothing would be cut here.
    EXPECT_EQ(StringWithMQString(MQString(std::string("ab\0cd", 5))), QStringLiteral("ab"));
    EXPECT_TRUE(IsEqualToStdString(QStringLiteral("caf\u00E9"), "caf\x8E"));
    EXPECT_FALSE(IsEqualToStdString(QStringLiteral("cafe"), "caf\x8E"));
    // Only a positive width is asked for, as the exact one depends on the fonts installed.
    EXPECT_GT(CalcSizeWithFont(QStringLiteral("INT. HOUSE"), QFont()).width(), 0.0);
}

TEST(Geometry, TruncatesTowardZero)
{
    // Each field is cut on its own: -3.7 gives -3, where rounding down would give -4, and 10.9
    // gives 10.
    EXPECT_EQ(QRectFToMQRect(QRectF(10.9, -3.7, 100.5, 20.2)), MQRect(10, -3, 100, 20));
    EXPECT_EQ(QPointFToMQPoint(QPointF(-0.9, 2.9)), MQPoint(0, 2));
    EXPECT_EQ(QSizeFToMQDimension(QSizeF(3.99, 0.5)), MQGenericDimension<int>(3, 0));
    // Values beyond int stop at its limits and NaN becomes 0. A plain cast of such doubles is
    // undefined behaviour, so the conversion has to test the range first.
    EXPECT_EQ(QRectFToMQRect(QRectF(1e12, -1e12, qQNaN(), 1)), MQRect(INT_MAX, INT_MIN, 0, 1));
    EXPECT_EQ(MQRectToQRectF(MQRect(1, 2, 3, 4)), QRectF(1, 2, 3, 4));
    EXPECT_EQ(MQPointToQPointF(MQPoint(-5, 7)), QPointF(-5, 7));
    EXPECT_EQ(PointsToBackingPixels(QPointF(10, 20)), QPointF(10, 20)); // offscreen ratio 1
}

TEST(Geometry, Alignments)
{
    EXPECT_EQ(MQAlignmentToQtAlignment(0), Qt::AlignLeft);
    EXPECT_EQ(MQAlignmentToQtAlignment(1), Qt::AlignHCenter);
    EXPECT_EQ(MQAlignmentToQtAlignment(2), Qt::AlignRight);
    EXPECT_EQ(MQAlignmentToQtAlignment(3), Qt::AlignJustify);
    // 7 stands for the values outside 0 to 3, which fall back to left.
    EXPECT_EQ(MQAlignmentToQtAlignment(7), Qt::AlignLeft);
}

TEST(FontMenu, ReplacesItemsWithFamilies)
{
    QMenu menu;
    // An old item and a separator are put in first, so that the count below shows both kinds are
    // removed.
    menu.addAction(QStringLiteral("Old"));
    menu.addSeparator();
    QObject context;
    QString chosen;
    FillFontMenu(menu, [&](QAction* item) { chosen = item->text(); }, &context, 50001);

    const QStringList families = QFontDatabase::families();
    // Fatal on a mismatch, because the loop below indexes the menu's actions by family.
    ASSERT_EQ(menu.actions().size(), families.size());
    ASSERT_FALSE(families.isEmpty());
    for (qsizetype i = 0; i < families.size(); ++i) {
        QAction* item = menu.actions().at(i);
        // A single "&" in a menu text marks the shortcut letter, so a family name holding one is
        // stored with it doubled. Undoing that must give the family back, in the database's order.
        EXPECT_EQ(item->text().replace(QStringLiteral("&&"), QStringLiteral("&")), families.at(i));
        EXPECT_EQ(item->data().toInt(), 50001);
        EXPECT_TRUE(item->shortcut().isEmpty());
    }
    // Triggering runs the handler before it returns, so the chosen text can be checked on the next
    // line.
    menu.actions().front()->trigger();
    EXPECT_FALSE(chosen.isEmpty());

    // Filling again leaves only the families.
    FillFontMenu(menu, {}, &context, 50001);
    // Filling that only appended would give twice the count. The handler is empty this time, and
    // no item is triggered.
    EXPECT_EQ(menu.actions().size(), families.size());
}
