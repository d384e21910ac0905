// Whether the spelling checker lets an uncapitalised word through where a
// capital is expected; the base never does.
#pragma once

#include <cstdint>

class MQIgnoreUncapPolicy {
public:
    virtual ~MQIgnoreUncapPolicy();
    // The word starts at this offset of the checked text.
    virtual bool ShouldIgnore(std::int32_t offset) const;
};
