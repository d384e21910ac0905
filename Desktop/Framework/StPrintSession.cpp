// Print session guards.
#include "Desktop/Framework/StPrintSession.h"

#include "Desktop/Framework/MCPrintInfo.h"

// Marks a record as in session from construction to destruction; the record must outlive the
// guard.
StPrintSession::StPrintSession(MCPrintInfo& record) : mRecord(record)
{
    mRecord.Validate();
    mRecord.SetSession(true);
}

StPrintSession::~StPrintSession() { mRecord.SetSession(false); }
