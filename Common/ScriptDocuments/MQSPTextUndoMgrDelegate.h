// Marks the script's document modified whenever its undo history changes:
// a step filed, undone or redone posts "Doc Modified" with the script
// text as subject. A collaboration session puts its own kind in its place.
#pragma once

#include "Common/Framework/MQUndoMgrDelegate.h"

class MQSPText;

// Posted with the script text as subject when the undo history changed.
inline constexpr const char* kMQDocModifiedNotification = "Doc Modified";

class MQSPTextUndoMgrDelegate : public MQUndoMgrDelegate {
public:
    // Not owned; null posts with no subject.
    explicit MQSPTextUndoMgrDelegate(MQSPText* text) : mText(text) {}
    ~MQSPTextUndoMgrDelegate() override;

    void UndoObjectAdded(MQUndoMgr& manager) override;
    void WillUndo(MQUndoMgr& manager) override;
    void WillRedo(MQUndoMgr& manager) override;

    MQSPText* GetText() const { return mText; }
    // The manager it is installed in.
    MQUndoMgr* GetManager() const { return mManager; }
    void SetManager(MQUndoMgr* manager) { mManager = manager; }

private:
    void PostModified();

    MQSPText* mText;
    MQUndoMgr* mManager = nullptr;
};
