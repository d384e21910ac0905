// The minimum and maximum of a progress bar.
#pragma once

#include <cstdint>

struct MQProgressRange {
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;

    friend constexpr bool operator==(const MQProgressRange&, const MQProgressRange&) = default;
};
