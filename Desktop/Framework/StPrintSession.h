// Binds a session to a page set-up for its life: the set-up is validated
// (settings and format made when missing, rectangles refreshed) when it is
// made, and the session released when it goes.
#pragma once

class MCPrintInfo;

class StPrintSession {
public:
    explicit StPrintSession(MCPrintInfo& record);
    StPrintSession(const StPrintSession&) = delete;
    StPrintSession& operator=(const StPrintSession&) = delete;
    ~StPrintSession();

    MCPrintInfo& GetRecord() const { return mRecord; }

private:
    MCPrintInfo& mRecord;
};
