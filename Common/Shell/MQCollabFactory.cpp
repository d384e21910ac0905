// The collaboration service's interfaces.
#include "Common/Shell/MQCollabFactory.h"

MQCollabController::~MQCollabController() = default;

MQCollabFactory::~MQCollabFactory() = default;
