// The script text's undo steps and its undo-manager delegate.
#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/ScriptDocuments/MQAltButtons.h"
#include "Common/ScriptDocuments/MQAltCommands.h"
#include "Common/ScriptDocuments/MQOmitSceneUndoObject.h"
#include "Common/ScriptDocuments/MQSPCommandHndlr.h"

#include "Common/ScriptDocuments/MQSPTextUndoMgrDelegate.h"
#include "Common/ScriptDocuments/MQToggleDualDialogueCommand.h"

#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Framework/MQLiveUndoMgrs.h"
#include "Common/Framework/MQUndoMgr.h"

std::unique_ptr<MQUndoObject> MQSPText::NewUndoObject(std::int32_t changeType)
{
    // The dual dialogue toggle's group holds the action that replays it.
    if (changeType == kMQUndoDualDialogue)
        return std::make_unique<MQUndoObject>(MQString("Dual Dialogue"));
    if (changeType == kMQUndoOmitScene)
        return std::make_unique<MQOmitSceneUndoObject>(*this, GetScriptStateRefs());
    if (changeType >= kMQUndoAddAlt && changeType <= kMQUndoJumpToAlt)
        return std::make_unique<MQAltUndoObject>(changeType, *this, GetScriptStateRefs());
    return std::make_unique<MQMarrowquillTelaUndo>(changeType, this, GetScriptStateRefs());
}

MQScriptStateRefs MQSPText::GetScriptStateRefs()
{
    return MQScriptStateRefs{&GetSPParagraphDataMgr(), &GetLockedPageMgr(), &GetDeletionMgr(), &GetScriptNoteMgr(),
                             &mLatestSnapshot};
}

void MQSPText::Notify(const MQNotification& notification)
{
    if (notification.GetName() != MQNotificationNames::kSelectionChanged)
        return;
    // Another text's selection (a header measured in its copy) is not ours.
    const MQSubject* subject = notification.GetSubject();
    if (subject != nullptr && subject != static_cast<MQSubject*>(static_cast<MQTextInterface*>(this)))
        return;
    RedrawAltButtonsForSelection(*this);
    MQUndoMgr* manager = GetUndoMgr();
    if (!manager || mUndoMgrDelegate)
        return;
    mUndoMgrDelegate = std::make_unique<MQSPTextUndoMgrDelegate>(this);
    mUndoMgrDelegate->SetManager(manager);
    manager->AddDelegate(mUndoMgrDelegate.get());
}

void MQSPText::SwapCollabUndoMgrDelegate(std::unique_ptr<MQSPTextUndoMgrDelegate>& delegate)
{
    RemoveUndoMgrDelegate();
    mUndoMgrDelegate.swap(delegate);
    if (MQUndoMgr* manager = GetUndoMgr(); manager && mUndoMgrDelegate) {
        mUndoMgrDelegate->SetManager(manager);
        manager->AddDelegate(mUndoMgrDelegate.get());
    }
}

void MQSPText::RemoveUndoMgrDelegate()
{
    // The manager may have gone before the text.
    if (!mUndoMgrDelegate)
        return;
    if (MQUndoMgr* manager = mUndoMgrDelegate->GetManager(); MQIsLiveUndoMgr(manager))
        manager->RemoveDelegate(mUndoMgrDelegate.get());
    mUndoMgrDelegate->SetManager(nullptr);
}
