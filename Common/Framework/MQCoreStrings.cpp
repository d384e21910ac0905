// Look-ups in the "Core" string list.
#include "Common/Framework/MQCoreStrings.h"

#include "Common/Foundation/MQNamedId.h"

namespace MQCoreStrings {

MQString Get(std::int32_t entry) { return MQString(MQNamedId(kListName, entry)); }

} // namespace MQCoreStrings
