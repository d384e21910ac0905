// Print sessions.
#include "Common/Framework/MQPrintSessionImp.h"

// Virtual, so deleting through the base pointer ends the platform's session.
MQPrintSessionImp::~MQPrintSessionImp() = default;
