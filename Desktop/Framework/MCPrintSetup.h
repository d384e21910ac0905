// A page set-up of its own with its specification, for printing that is
// not a document's (index cards, outlines); starts with the default paper.
#pragma once

#include "Common/Framework/MQPrintSpec.h"
#include "Desktop/Framework/MCPrintInfo.h"

class MCPrintSetup {
public:
    MCPrintSetup();
    MCPrintSetup(const MCPrintSetup&) = delete;
    MCPrintSetup& operator=(const MCPrintSetup&) = delete;
    ~MCPrintSetup();

    const MQPrintSpec& GetPrintSpec() const { return mSpec; }
    MCPrintInfo& GetRecord() { return mRecord; }

private:
    MCPrintInfo mRecord;
    MQPrintSpec mSpec;
};
