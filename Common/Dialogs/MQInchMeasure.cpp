// Inches and points.
#include "Common/Dialogs/MQInchMeasure.h"

#include <cmath>
#include <cstdio>

namespace MQInchMeasure {

std::int32_t PointsFromInches(double inches)
{
    constexpr double kHair = 1e-9;
    const double points = inches * kPointsPerInch;
    // The hair points away from zero: 99.9999999999 gives 100 and -99.9999999999 gives -100, while
    // 99.5 still gives 99.
    return static_cast<std::int32_t>(std::trunc(points + (points < 0 ? -kHair : kHair)));
}

double InchesFromPoints(std::int32_t points)
{
    return points / kPointsPerInch;
}

std::string FormatInches(double inches)
{
    char text[32];
    std::snprintf(text, sizeof text, "%1.3f\"", inches);
    return text;
}

} // namespace MQInchMeasure
