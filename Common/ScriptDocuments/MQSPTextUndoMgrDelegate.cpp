// The script text's undo-manager delegate.
#include "Common/ScriptDocuments/MQSPTextUndoMgrDelegate.h"

#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/Foundation/MQNotificationCenter.h"

MQSPTextUndoMgrDelegate::~MQSPTextUndoMgrDelegate() = default;

void MQSPTextUndoMgrDelegate::UndoObjectAdded(MQUndoMgr&)
{
    PostModified();
}

void MQSPTextUndoMgrDelegate::WillUndo(MQUndoMgr&)
{
    PostModified();
}

void MQSPTextUndoMgrDelegate::WillRedo(MQUndoMgr&)
{
    PostModified();
}

void MQSPTextUndoMgrDelegate::PostModified()
{
    MQSubject* subject = mText ? static_cast<MQTextInterface*>(mText) : nullptr;
    MQNotificationCenter::GetInstance().PostNotification(kMQDocModifiedNotification, subject);
}
