// Revision mode off for a scope, so that edits the program makes itself
// (continueds, expanded blocks) carry no revision; the mode comes back on
// every exit.
#pragma once

#include "Common/ScriptModel/MQRevisionMgr.h"

class MQRevisionMarkingSuspender {
public:
    explicit MQRevisionMarkingSuspender(MQRevisionMgr& revisions)
        : mRevisions(revisions), mWasOn(revisions.IsRevisionMode())
    {
        mRevisions.SetRevisionMode(false);
    }
    MQRevisionMarkingSuspender(const MQRevisionMarkingSuspender&) = delete;
    MQRevisionMarkingSuspender& operator=(const MQRevisionMarkingSuspender&) = delete;
    ~MQRevisionMarkingSuspender() { mRevisions.SetRevisionMode(mWasOn); }

private:
    MQRevisionMgr& mRevisions;
    bool mWasOn;
};
