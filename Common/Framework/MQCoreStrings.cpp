// Look-ups in the "Core" string list.
#include "Common/Framework/MQCoreStrings.h"

namespace MQCoreStrings {

MQString Get(std::int32_t entry)
{
    // String lists are not loaded yet.
    (void)entry;
    return {};
}

} // namespace MQCoreStrings
