// The scale that shows a page at its printed size on a widget's screen.
#include "Desktop/Editor/MCScreenScale.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace {

double gTestDotsPerInch = 0;
constexpr double kPointsPerInch = 72.0;

} // namespace

std::int32_t MCScreenScale::PermilleFor(const QWidget& widget)
{
    double dots = gTestDotsPerInch;
    // A test value above 0 skips both this branch and the screen's, so it wins on the offscreen
    // platform too.
    if (dots <= 0 && QGuiApplication::platformName() == QLatin1String("offscreen"))
        dots = kPointsPerInch;
    if (dots <= 0) {
        const QScreen* screen = widget.screen();
        dots = screen != nullptr ? screen->logicalDotsPerInch() : kPointsPerInch;
    }
    if (dots <= 0)
        dots = kPointsPerInch;
    // Rounded to nearest, not cut: 96 dots give 1333.3 and so 1333, 110 give 1527.8 and so 1528.
    return static_cast<std::int32_t>(std::lround(dots / kPointsPerInch * 1000.0));
}

void MCScreenScale::SetDotsPerInchForTesting(double dotsPerInch)
{
    gTestDotsPerInch = dotsPerInch;
}
