// Undo and Redo items and commands.
#include "Common/Framework/MQUndoCmdHandler.h"

#include "Common/Framework/MQApp.h"
#include "Common/Framework/MQCommandID.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQCoreStrings.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQUndoMgr.h"
#include "TelaText/Common/MQTextInterface.h"

#include <exception>

namespace {

// Without an application object the framework titles the items.
bool PlatformTitlesUndoItems()
{
    MQApp* app = MQApp::Instance();
    return app && app->PlatformTitlesUndoItems();
}

void UpdateItem(const MQCommandUIObject& item, bool possible, const MQString& title, std::int32_t disabledEntry)
{
    // When the platform titles the items, only the enabled state is set here and the title passed
    // in goes unused.
    if (!PlatformTitlesUndoItems())
        item.SetTitle(possible ? title : MQCoreStrings::Get(disabledEntry));
    item.SetEnabled(possible);
}

} // namespace

MQUndoCmdHandler::~MQUndoCmdHandler() = default;

// False means that the item is neither of the two and was left untouched.
bool MQUndoCmdHandler::UpdateCommand(const MQCommandUIObject& item)
{
    switch (item.GetTag()) {
    case MQCommandIDs::kUndo: UpdateUndoItem(item); return true;
    case MQCommandIDs::kRedo: UpdateRedoItem(item); return true;
    default: return false;
    }
}

void MQUndoCmdHandler::UpdateUndoItem(const MQCommandUIObject& item)
{
    MQUndoMgr* manager = GetUndoMgr();
    bool possible = manager && mEnabled;
    if (possible) {
        const MQTextInterface* text = GetTextInterface();
        // Having no text does not block undo; only a text that reports itself read-only does.
        possible = (!text || !text->IsReadOnly()) && manager->CanUndo();
    }
    // The manager is dereferenced only when possible is true, which implies that it is not null.
    // Otherwise the empty title is just a placeholder, since UpdateItem shows the disabled entry
    // instead.
    UpdateItem(item, possible, possible ? manager->GetUndoTitle() : MQString(), MQCoreStrings::kCantUndo);
}

void MQUndoCmdHandler::UpdateRedoItem(const MQCommandUIObject& item)
{
    MQUndoMgr* manager = GetUndoMgr();
    const bool possible = manager && mEnabled && manager->CanRedo();
    UpdateItem(item, possible, possible ? manager->GetRedoTitle() : MQString(), MQCoreStrings::kCantRedo);
}

void MQUndoCmdHandler::Undo() { Perform(&MQUndoMgr::Undo, MQCoreStrings::kCantUndo); }

void MQUndoCmdHandler::Redo() { Perform(&MQUndoMgr::Redo, MQCoreStrings::kCantRedo); }

// Shares the null check and the alert between the two commands. An empty stack raises no alert,
// because the manager then returns without throwing.
void MQUndoCmdHandler::Perform(void (MQUndoMgr::*step)(), std::int32_t failureTitle)
{
    MQUndoMgr* manager = GetUndoMgr();
    if (!manager)
        return;
    // A step that throws has been put back on its stack by the manager before the exception
    // arrives here, so the command can be tried again after the alert. Exceptions not derived from
    // std::exception pass on to the caller.
    try {
        (manager->*step)();
    } catch (const std::exception& failure) {
        ShowAlert(MQCoreStrings::Get(failureTitle), failure.what(), kMQButtonsOK, MQDialogType::GetConstant(0), nullptr,
                  "", "");
    }
}
