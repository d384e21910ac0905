// An outline as an ordered list of corners with one flags word (the beat
// items' diamond passes flags 1); a value, copied point by point.
#pragma once

#include "Common/Foundation/MQGenericPoint.h"

#include <cstdint>
#include <list>
#include <utility>

class MQPointList {
public:
    using Points = std::list<MQPoint>;

    MQPointList() = default;
    MQPointList(Points points, std::int32_t flags) : mPoints(std::move(points)), mFlags(flags) {}

    // A copy: changing it leaves the list as it is.
    Points GetPoints() const { return mPoints; }
    std::int32_t GetFlags() const { return mFlags; }

private:
    Points mPoints;
    std::int32_t mFlags = 0;
};
