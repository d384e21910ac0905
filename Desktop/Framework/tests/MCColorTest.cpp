/*
 * Checks how the core's colours and alignments map to Qt's. Colours must survive the trip through
 * QColor unchanged within 0 to 65535, the selection colour must follow the application's palette,
 * and alignment numbers must turn into Qt flags.
 */
#include "Common/Framework/MQColor.h"
#include "Desktop/Framework/MCColor.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

namespace {

TEST(MCColor, ConvertsToAndFromQtExactly)
{
    struct Case {
        const char* name;
        MQColor color;
        MQColor back;
    };
    // Components outside the range come back changed: -1 is raised to 0 and 70000 lowered to
    // 65535. The odd values show that nothing is rounded to 8 bits on the way.
    const Case cases[] = {
        {"black", MQColor::kBlack, MQColor::kBlack},
        {"odd components", MQColor(1, 32767, 65534), MQColor(1, 32767, 65534)},
        {"revision tan", MQColor::kRevisionTan, MQColor::kRevisionTan},
        {"no colour clamps", MQColor(-1, -1, -1), MQColor(0, 0, 0)},
        {"past the top clamps", MQColor(70000, 0, 0), MQColor(65535, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QColor q = ToQColor(c.color);
        EXPECT_EQ(q.alpha(), 255);
        EXPECT_EQ(FromQColor(q), c.back);
    }
    EXPECT_EQ(FromQColor(QColor(Qt::red)), MQColor::kRed);
    EXPECT_EQ(FromQColor(QColor::fromHsv(240, 255, 255)), MQColor::kBlue);
}

TEST(MCColor, SelectionFollowsThePalette)
{
    // The palette is shared by the whole application, so it is put back for the tests that follow.
    QPalette saved = QGuiApplication::palette();
    QPalette palette = saved;
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(10, 20, 30));
    QGuiApplication::setPalette(palette);
    InstallSystemSelectionColor();
    EXPECT_EQ(MQColor::SelectedTextBackground(), FromQColor(QColor(10, 20, 30)));
    QGuiApplication::setPalette(saved);
    // There is no second install after the palette is restored: the core's colour must follow the
    // change by itself.
    EXPECT_EQ(MQColor::SelectedTextBackground(), FromQColor(SystemSelectionColor()));
}

TEST(MCColor, ParagraphAlignments)
{
    struct Case {
        int alignment;
        Qt::Alignment qt;
    };
    // Numbers outside 0 to 3 fall back to left alignment.
    const Case cases[] = {{0, Qt::AlignLeft}, {1, Qt::AlignHCenter}, {2, Qt::AlignRight},
                          {3, Qt::AlignJustify}, {7, Qt::AlignLeft}, {-1, Qt::AlignLeft}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alignment);
        EXPECT_EQ(AlignmentForParagraph(c.alignment), c.qt);
    }
}

} // namespace
