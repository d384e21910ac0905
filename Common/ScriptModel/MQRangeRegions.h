// Range sets by name: what the Format Assistant keeps per rule, such as
// the stretches the user told it to ignore.
#pragma once

#include "TelaText/Common/MQSmartRanges.h"

#include <map>
#include <string>

// Ordered by name, byte by byte.
using MQNamedRangeRegions = std::map<std::string, MQSmartRanges<MQRange>>;

// Adds the range to the named set, which is made when the name is new.
void AddRangeToRegion(MQNamedRangeRegions& regions, const std::string& name, const MQRange& range);
