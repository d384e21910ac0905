/*
 * Keeps one table in step with the documents, panes and scenes by listening to notifications. The
 * constructor registers for them and Notify sorts them: some adjust the filter, the selection or
 * single entries, and the remainder lead to a full Refresh. Every refresh is held back while a
 * document is being opened. Selection that follows a pane goes through SyncSelection, which checks
 * that pane and table belong to the same script.
 */
#include "Common/Navigator/MQDynamic.h"

#include "Common/Navigator/MQDynamicTable.h"
#include "Common/Navigator/MQNavigatorNotificationNames.h"

#include "Common/Editor/MQDisplayMgr.h"
#include "Common/Editor/MQDisplayPane.h"
#include "Common/Editor/MQScriptPaneInterface.h"

#include "Common/ScriptModel/MQNavigationMessages.h"
#include "Common/ScriptModel/MQSelectScriptNoteMessage.h"

#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"

namespace {

namespace names = MQNotificationNames;

// Null when there is no display manager, as well as when the manager has no active pane; callers
// must allow for both.
MQDisplayPane* ActivePane()
{
    MQDisplayMgr* displays = MQDisplayMgr::GetInstance();
    return displays != nullptr ? displays->GetActiveDisplayPane() : nullptr;
}

} // namespace

MQBaseDynamic::~MQBaseDynamic() = default;

MQDynamic::MQDynamic(MQDynamicTable* table) : mTable(table)
{
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    const auto follow = [&](const char* name, MQSubject* subject = nullptr) {
        center.AddObserver(this, MQString(name), subject);
    };
    follow(names::kActiveDocumentChanged);
    follow(names::kDocumentWindowActivated);
    // Uses mTable as the subject, so the table has to be set in the initialiser list before this
    // runs.
    follow(names::kTableSortChanged, mTable.get());
    follow(names::kBufferedScriptChanged);
    follow(names::kSceneNumbersChanged);
    follow(names::kSwitchPanelType);
    follow(names::kBufferedSelectedSceneChanged);
    follow(names::kPaneActivated);
    follow(names::kScenePropertiesChanged);
    follow(names::kScriptNoteDataUpdated);
    follow(names::kAllScriptNoteDataUpdated);
    follow(MQSelectScriptNoteMessage::kName);
    follow(MQSelectSceneMessage::kName);
    follow(names::kDocumentIsBeingOpened);
    follow(names::kDocumentHasFinishedOpening);
    follow(names::kNavigatorUpdateFilter);
}

MQDynamic::~MQDynamic()
{
    // The notification centre was given this object's address, so the registration must not
    // outlive it.
    MQNotificationCenter::GetInstance().RemoveObserverForName(this, MQString());
}

void MQDynamic::Notify(const MQNotification& n)
{
    const MQString& name = n.GetName();
    if (name == names::kNavigatorUpdateFilter) {
        mTable->SetFilter(n.GetParameter().str());
        Refresh();
    } else if (name == names::kBufferedSelectedSceneChanged) {
        auto* pane = dynamic_cast<MQDisplayPane*>(n.GetSubject());
        // Selection changes in a pane that is not the active one are ignored, and so is a subject
        // that is not a display pane.
        if (pane != nullptr && pane == ActivePane())
            SyncSelection(dynamic_cast<MQScriptPaneInterface*>(pane), n);
    } else if (name == names::kPaneActivated) {
        SyncSelection(dynamic_cast<MQScriptPaneInterface*>(n.GetSubject()), n);
    } else if (name == MQSelectScriptNoteMessage::kName || name == MQSelectSceneMessage::kName) {
        // These messages go to the table directly, without the script and visibility checks of
        // SyncSelection.
        mTable->SelectForMessage(n, nullptr);
    } else if (name == names::kTableSortChanged) {
        // Registered for the bound table only; another table's is not ours.
        if (n.GetSubject() == mTable.get())
            SyncSelectionWithFrontPane();
    } else if (name == names::kScenePropertiesChanged || name == names::kScriptNoteDataUpdated) {
        // Passes the change on to the table instead of reloading it, then restores the selection
        // from the front pane.
        mTable->UpdateForMessage(name.str(), n.GetParameter().str());
        SyncSelectionWithFrontPane();
    } else if (name == names::kDocumentIsBeingOpened) {
        mOpening = true;
    } else if (name == names::kDocumentHasFinishedOpening) {
        mOpening = false;
    } else {
        // Catches every name without a branch of its own, so a newly followed notification reloads
        // the whole table unless it gets one.
        Refresh();
    }
}

void MQDynamic::Refresh()
{
    if (mOpening)
        return;
    mTable->Reload();
    // Selecting comes after the reload, so that it works on the new rows.
    SyncSelectionWithFrontPane();
}

void MQDynamic::SyncSelection(MQScriptPaneInterface* pane, const MQNotification& notification)
{
    // A null pane also stands for a failed cast in the callers, which is why they pass their
    // result on unchecked.
    if (pane == nullptr)
        return;
    MQScript* script = pane->GetScript();
    if (script == nullptr || !mTable->IsForScript(script))
        return;
    if (mTable->IsVisible())
        mTable->SelectForMessage(notification, pane);
}

void MQDynamic::SyncSelectionWithFrontPane()
{
    // dynamic_cast of a null pane gives null, so having no active pane needs no test here. The
    // notification is empty because no message caused this selection.
    SyncSelection(dynamic_cast<MQScriptPaneInterface*>(ActivePane()), MQNotification(nullptr, nullptr));
}

void MQDynamic::RefreshAfterSceneListRebuild()
{
    // The scene list is brought up to date first, so the reload doesn't work from the old one.
    // This step runs even while a document is opening, when Refresh itself returns at once.
    mTable->RebuildSceneListIfDirty();
    Refresh();
}
