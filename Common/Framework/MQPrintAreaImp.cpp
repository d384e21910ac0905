// The print-area cache.
#include "Common/Framework/MQPrintAreaImp.h"

#include <cmath>

namespace {

// Inches to points: each edge times 72, rounded to the nearest point, halves
// upwards; the size is taken between the rounded edges.
MQRect InchesToPoints(double x, double y, double width, double height)
{
    auto points = [](double inches) { return int(std::floor(inches * 72.0 + 0.5)); };
    const int left = points(x);
    const int top = points(y);
    return MQRect(left, top, points(x + width) - left, points(y + height) - top);
}

constexpr int kNarrowestPaper = 288; // 4 inches

} // namespace

MQPrintAreaImp::~MQPrintAreaImp() = default;

MQPrintAreaImp::Cache& MQPrintAreaImp::GetCache()
{
    static Cache cache;
    return cache;
}

MQRect MQPrintAreaImp::Inset(const MQRect& rect)
{
    return MQRect(rect.origin.x + 36, rect.origin.y + 36, rect.size.width - 72, rect.size.height - 72);
}

const MQPrintAreaImp::Cache& MQPrintAreaImp::GetFilledCache(MQPrintAreaImp* imp)
{
    Cache& cache = GetCache();
    if (cache.computed)
        return cache;
    if (imp)
        imp->Refresh();
    cache.inset = Inset(cache.paper);
    if (cache.paper.size.width < kNarrowestPaper) {
        cache.paper = InchesToPoints(0, 0, 8.5, 11);
        cache.inset = InchesToPoints(0.5, 0.5, 7.5, 10);
        cache.page = cache.inset;
    }
    cache.computed = true;
    return cache;
}
