// Where the marks of a revision set lie in a script: the style runs that
// carry its id and the markers of text deleted in it. A deletion marker is
// the empty stretch at its offset.
#pragma once

#include "Common/Foundation/MQGenericRange.h"

#include <cstdint>

class MQSPText;

// Any set's mark.
inline constexpr std::int32_t kMQAnyRevisionMark = -1;

// No stretch: the start after the end.
inline constexpr MQRange kMQNoRevisionMark{2147483647, 0};

inline bool IsRevisionMark(const MQRange& stretch) { return stretch.start <= stretch.end; }

// The nearest mark from the position on; runs of the set that touch join
// into one stretch.
MQRange FindNextRevisionMark(MQSPText& text, std::int32_t position, std::int32_t revisionID);
// The nearest mark before the position, the same way backwards.
MQRange FindPreviousRevisionMark(MQSPText& text, std::int32_t position, std::int32_t revisionID);
// The first style run from the position with any revision; its id goes to
// revisionID when the run ends after the position.
MQRange FindNextRevisedRun(MQSPText& text, std::int32_t position, std::int32_t& revisionID);
