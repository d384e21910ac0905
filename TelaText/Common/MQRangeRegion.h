// A set of text ranges kept sorted, non-empty, and with overlapping or
// touching ranges merged: what still needs work in a text.
#pragma once

#include "TelaText/Common/MQSmartRanges.h"

class MQRangeRegion : public MQSmartRanges<MQRange> {
public:
    MQRangeRegion() = default;
    // Taken as given: neither sorted nor merged.
    explicit MQRangeRegion(const std::vector<MQRange>& ranges) : MQSmartRanges<MQRange>(ranges) {}

    void Normalize() override;
    // Overlap, not touching.
    bool Intersects(const MQRange& range) const;
    // The stored ranges that overlap the range, clipped to it.
    MQRangeRegion Intersection(const MQRange& range) const;
    // After length characters were inserted at offset. With the set flag a
    // range the insertion touches (start to end, both included) is dropped.
    void AdjustForInsertion(std::int32_t offset, std::int32_t length);
    // After the range was deleted. With the set flag a range the deletion
    // reaches into is dropped.
    void AdjustForDeletion(const MQRange& deleted);
    void RemoveRange(const MQRange& range);
};

// a when a is empty (start not below end), else the hull of both.
MQRange UnionRange(const MQRange& a, const MQRange& b);
