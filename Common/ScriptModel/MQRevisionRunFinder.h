// What revision counting needs of a text: its revised style runs in order.
#pragma once

#include <cstdint>
#include <limits>

struct MQRevisionRun {
    std::int32_t start = std::numeric_limits<std::int32_t>::max();
    std::int32_t end = std::numeric_limits<std::int32_t>::max();
    // 0 when there is no further run.
    std::int32_t id = 0;
};

class MQRevisionRunFinder {
public:
    virtual ~MQRevisionRunFinder() = default;
    // The first style run ending after the offset whose revision id is not
    // 0; a run with id 0 when there is none.
    virtual MQRevisionRun NextRevisionRun(std::int32_t offset) const = 0;
};
