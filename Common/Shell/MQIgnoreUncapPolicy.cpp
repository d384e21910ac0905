// The base capitalisation policy.
#include "Common/Shell/MQIgnoreUncapPolicy.h"

MQIgnoreUncapPolicy::~MQIgnoreUncapPolicy() = default;

bool MQIgnoreUncapPolicy::ShouldIgnore(std::int32_t) const { return false; }
