// Accepts a whole number inside an inclusive range, and tells the user the
// range when a confirmed entry lies outside it.
#pragma once

#include "Common/Framework/Filter.h"

class NumberRangeFilter : public Filter {
public:
    // {minimum, maximum}, both accepted.
    explicit NumberRangeFilter(std::pair<std::int32_t, std::int32_t> range);

    // Anything while typing; on confirmation the candidate read as a decimal
    // integer (atoi rules, 0 when it has no digits) must lie in the range,
    // otherwise an alert gives the range and the entry is refused.
    bool Validate(const MQString& current, Range range, const MQString& replacement, bool final) override;

    std::pair<std::int32_t, std::int32_t> GetRange() const { return mRange; }

private:
    std::pair<std::int32_t, std::int32_t> mRange;
};
