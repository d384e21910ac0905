// The print session of a print manager: keeps the specification's page
// set-up bound to a session while the manager lives.
#pragma once

#include "Common/Framework/MQPrintSessionImp.h"
#include "Desktop/Framework/StPrintSession.h"

class MCPrintSession : public MQPrintSessionImp, public StPrintSession {
public:
    explicit MCPrintSession(MCPrintInfo& record) : StPrintSession(record) {}
};
