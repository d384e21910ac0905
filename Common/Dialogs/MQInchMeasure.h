// Page and paragraph lengths: stored as whole points, shown and stepped in
// inches.
#pragma once

#include <cstdint>
#include <string>

namespace MQInchMeasure {

inline constexpr double kPointsPerInch = 72.0;

// Whole points, truncated toward zero. A value that is a whole number of
// points after a round trip through inches (100 / 72 * 72) may come back a
// hair below it in binary: that hair is not a point less.
std::int32_t PointsFromInches(double inches);
double InchesFromPoints(std::int32_t points);
// "%1.3f" and the inch mark: 72 points show 1.000".
std::string FormatInches(double inches);

} // namespace MQInchMeasure
