// Revision mode off for a scope, so that edits the program makes itself
// (continueds, expanded blocks) carry no revision; the mode comes back on
// every exit.
#pragma once

#include "Common/ScriptModel/MQRevisionMgr.h"

#include "TelaText/Common/MQTelaText.h"

class MQRevisionMarkingSuspender {
public:
    explicit MQRevisionMarkingSuspender(MQRevisionMgr& revisions) : MQRevisionMarkingSuspender(revisions, nullptr) {}
    // Given the text, its caret is reselected when marking comes back, so
    // that typing takes the revision attributes again.
    MQRevisionMarkingSuspender(MQRevisionMgr& revisions, MQTelaText* text)
        : mRevisions(revisions), mText(text), mWasOn(revisions.IsRevisionMode())
    {
        mRevisions.SetRevisionMode(false);
    }
    MQRevisionMarkingSuspender(const MQRevisionMarkingSuspender&) = delete;
    MQRevisionMarkingSuspender& operator=(const MQRevisionMarkingSuspender&) = delete;
    ~MQRevisionMarkingSuspender()
    {
        mRevisions.SetRevisionMode(mWasOn);
        if (!mWasOn || mText == nullptr)
            return;
        try {
            mText->ReselectCaret();
        } catch (...) {
            // A destructor lets nothing out; the caret keeps its attributes.
        }
    }

private:
    MQRevisionMgr& mRevisions;
    MQTelaText* mText;
    bool mWasOn;
};
