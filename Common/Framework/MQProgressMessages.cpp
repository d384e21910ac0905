// The progress messages.
#include "Common/Framework/MQProgressMessages.h"

namespace MQProgressMessages {

MQStartProgressMessage::~MQStartProgressMessage() = default;
MQIncrementProgressMessage::~MQIncrementProgressMessage() = default;

} // namespace MQProgressMessages
