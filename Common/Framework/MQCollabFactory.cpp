// The collaboration service's interfaces.
#include "Common/Framework/MQCollabFactory.h"

MQCollabController::~MQCollabController() = default;

MQCollabFactory::~MQCollabFactory() = default;
