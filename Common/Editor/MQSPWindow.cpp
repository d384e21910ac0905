// The script window's model part.
#include "Common/Editor/MQSPWindow.h"

#include "Common/Editor/MQDisplayPane.h"
#include "Common/Editor/MQEditorNotificationNames.h"
#include "Common/Editor/MQSplitView.h"
#include "Common/Editor/MQView.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Framework/MQDocument.h"
#include "Common/ScriptDocuments/MQScript.h"

MQSPWindow::~MQSPWindow() = default;

// The first two registrations name no subject, so Notify has to compare the subject itself before
// it marks this window's document modified.
void MQSPWindow::Subscribe()
{
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    center.AddObserver(this, MQNotificationNames::kSplitViewChanged);
    center.AddObserver(this, MQNotificationNames::kChangeDisplayMode);
    // The script is the one GetScript answers at this moment. With null the third registration is
    // skipped, and Notify then gets no script changes through this call.
    if (MQScript* script = GetScript())
        center.AddObserver(this, MQNotificationNames::kScriptChanged, script);
}

void MQSPWindow::ResetSplitView()
{
    if (MQSplitView* splitView = GetSplitView())
        splitView->SetPaneType(1, MQSplitViewState::kScriptPane, GetScriptDisplayMode());
}

void MQSPWindow::ApplySplitViewState(const MQSplitViewState& state)
{
    MQSplitView* splitView = GetSplitView();
    if (splitView == nullptr)
        return;
    if (state.IsValid())
        splitView->ApplyState(state);
    else
        ResetSplitView();
    splitView->SetCommandsDisabled(state.GetCommandsDisabled());
}

// Handles three notification names, tried in turn; any other name falls through without effect.
// Without a split view there are no panes to compare or refresh, so the notice is dropped.
void MQSPWindow::Notify(const MQNotification& notification)
{
    MQSplitView* splitView = GetSplitView();
    if (splitView == nullptr)
        return;
    const MQString& name = notification.GetName();
    MQSubject* subject = notification.GetSubject();
    if (name == MQNotificationNames::kSplitViewChanged) {
        // Compared by identity: a change in another window's split view leaves this document as it
        // was.
        if (subject == splitView)
            if (MQDocument* document = GetDocument())
                document->SetModified(true);
    } else if (name == MQNotificationNames::kChangeDisplayMode) {
        // The cast to MQSubject puts both pointers on the same base before they are compared. The
        // test for a null subject matters: a pane with no display pane would otherwise match it,
        // null against null.
        auto showsSubject = [subject](const MQView* pane) {
            return pane != nullptr && subject != nullptr &&
                   static_cast<MQSubject*>(pane->GetDisplayPane()) == subject;
        };
        if (showsSubject(splitView->GetFirstPane()) || showsSubject(splitView->GetSecondPane()))
            if (MQDocument* document = GetDocument())
                document->SetModified(true);
    } else if (name == MQNotificationNames::kScriptChanged) {
        // A script pane redraws itself; the other kinds follow the script here.
        MQView* active = splitView->GetActivePane();
        // The inactive pane is asked for only while the view is split; unsplit, the null ends the
        // branch with no refresh.
        MQView* inactive = splitView->IsSplit() ? splitView->GetInactivePane() : nullptr;
        // Skipped only when both panes are script views. An active script with an inactive pane of
        // another kind refreshes that pane, and so does an active pane of another kind beside a
        // script. A missing active pane counts as not a script view.
        if (inactive != nullptr && (!inactive->IsScriptView() || active == nullptr || !active->IsScriptView()))
            inactive->Refresh();
    }
}
