/*
 * Keeps the project window in step with the cloud commands and carries out its Open, Delete and
 * View History actions. Notifications enter through Notify, which passes them to the handlers for
 * sent and completed commands; these drive the window through virtual setters that a subclass
 * implements. The projects and the sign-in state belong to MQCorvelMgr and pending requests to
 * MQCorvelSendCommand, so UpdateControls asks both afresh each time. The factory owns the one
 * window and ties its registration as an observer to its lifetime.
 */
#include "Common/Cloud/MQCorvelDialog.h"

#include "Common/Cloud/MQCorvelCommands.h"
#include "Common/Cloud/MQCorvelMgr.h"
#include "Common/Cloud/MQCorvelSendCommand.h"
#include "Common/Cloud/MQCorvelVersionCommands.h"
#include "Common/Foundation/MQMessage.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"

namespace MQCorvel {

std::string ProjectColumnValue(const std::string& identifier, const CorvelProjectInfo& project)
{
    if (identifier == "Projects")
        return project.GetFileName();
    if (identifier == "Last Saved")
        return project.GetSaveDate();
    if (identifier == "Draft")
        return project.GetDraftName();
    return {};
}

} // namespace MQCorvel

MQCorvelDialog::~MQCorvelDialog() = default;

void MQCorvelDialog::RegisterObservers()
{
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    for (const char* name : {MQCorvel::kSignedOutNotification, MQCorvel::kProjectListUpdated, MQCorvel::kCommandSent,
                             MQCorvel::kCommandComplete})
        center.AddObserver(this, MQString(name));
}

void MQCorvelDialog::UnregisterObservers() { MQNotificationCenter::GetInstance().RemoveObserverForName(this, MQString()); }

void MQCorvelDialog::Notify(const MQNotification& notification)
{
    const MQString& name = notification.GetName();
    if (name == MQCorvel::kSignedOutNotification) {
        SetTitle(MQCorvel::kSignedOutTitle);
        Refresh();
    } else if (name == MQCorvel::kProjectListUpdated) {
        SetProjects(MQCorvelMgr::GetInstance().GetProjects());
    } else if (name == MQCorvel::kCommandSent) {
        OnCommandSent(notification.GetParameter().str());
    } else if (name == MQCorvel::kCommandComplete && notification.GetMessage()) {
        // A completion that carries no message has no status to act on and is passed over.
        OnCommandComplete(*notification.GetMessage());
    }
}

void MQCorvelDialog::OnCommandSent(const std::string& name)
{
    SetInfoText(name);
    // The rows shown so far are removed while the sign-in runs; OnCommandComplete puts the
    // manager's list back if the login is refused.
    if (name == MQCorvel::kSigningIn)
        ClearProjects();
    UpdateControls();
}

// The status text is both what the user reads and what selects the case, so changing one of these
// constants changes both. A status that matches no case still updates the info text and the
// controls.
void MQCorvelDialog::OnCommandComplete(const MQMessage& message)
{
    const std::string status = message.GetParameter().str();
    SetInfoText(status);
    MQCorvelMgr& manager = MQCorvelMgr::GetInstance();
    if (status == MQCorvel::kSignedInSuccessfully) {
        // The rows are not set here; they are filled when kProjectListUpdated is posted.
        SetTitle(MQCorvel::kSignedInTitle);
        Refresh();
    } else if (status == MQCorvel::kInvalidLogin) {
        SetProjects(manager.GetProjects());
    } else if (status == MQCorvel::kProjectSavedSuccessfully) {
        // The status alone does not prove the message's type, hence the cast. The manager is
        // updated before the rows are set, so the table shows the new save date and draft.
        if (const auto* saved = dynamic_cast<const MQCorvelSavingDocumentSuccessMessage*>(&message))
            manager.UpdateProject(saved->GetFileName(), saved->GetSaveDate(), saved->GetDraftName());
        SetProjects(manager.GetProjects());
    }
    UpdateControls();
}

void MQCorvelDialog::Refresh()
{
    MQCorvelMgr& manager = MQCorvelMgr::GetInstance();
    if (!manager.IsSignedIn())
        manager.ReloadLocalProjects();
    UpdateControls();
}

// With a row selected, no request pending and nobody signed in, Open is on while Delete and View
// History are off. A pending request turns off all three and the list.
void MQCorvelDialog::UpdateControls()
{
    const bool busy = MQCorvelSendCommand::HasPendingRequests();
    const bool signedIn = MQCorvelMgr::GetInstance().IsSignedIn();
    const bool selected = GetSelectedRow() != -1;
    EnableOpen(selected && !busy);
    EnableDelete(selected && !busy && signedIn);
    EnableViewHistory(selected && !busy && signedIn);
    EnableProjectList(!busy);
}

void MQCorvelDialog::Open()
{
    if (GetSelectedRow() == -1)
        return;
    // Open stays disabled while OpenProject runs, so it cannot be pressed again during the call.
    EnableOpen(false);
    MQCorvelMgr::GetInstance().OpenProject(GetSelectedProjectName());
    EnableOpen(true);
}

void MQCorvelDialog::DeleteSelected()
{
    if (GetSelectedRow() == -1)
        return;
    // Copied before any alert is shown, so the project deleted is the one that was selected when
    // the command began, even if the selection changes meanwhile.
    const std::string name = GetSelectedProjectName();
    const MQDialogType& warning = MQDialogType::GetConstant(MQDialogType::kWarningStyle);
    // An open project is refused before the question is asked, so the user never confirms a
    // deletion that cannot go ahead.
    if (MQCorvelMgr::FindOpenProjectDocument(name, nullptr)) {
        ShowAlert(MQString("The project \"" + name + "\" could not be deleted because the project is open."),
                  MQString("Close the project and try to delete again."), kMQButtonsOK, warning, nullptr, MQString(),
                  MQString());
        return;
    }
    // Any answer other than yes leaves the project alone.
    if (ShowAlert(MQString("Delete Project"), MQString("Are you sure you want to delete this project?"),
                  kMQButtonsYesNo, warning, nullptr, MQString(), MQString()) == kMQAnswerYes)
        MQCorvelMgr::GetInstance().DeleteProject(name);
}

void MQCorvelDialog::ViewHistory()
{
    if (GetSelectedRow() == -1)
        return;
    MQCorvelShowVersionHistoryCommand(GetSelectedProjectName()).Execute();
}

// The members are destroyed after this body, so the dialog still exists while it is taken off the
// notification center.
MQCorvelDialogFactory::~MQCorvelDialogFactory()
{
    if (mDialog)
        mDialog->UnregisterObservers();
}

void MQCorvelDialogFactory::CreateDialog()
{
    if (mDialog)
        return;
    mDialog = NewDialog();
    // Registered before the first fill, so a notification posted while Refresh runs already
    // reaches the window.
    mDialog->RegisterObservers();
    // A window made after the list arrived shows it too.
    mDialog->SetProjects(MQCorvelMgr::GetInstance().GetProjects());
    mDialog->Refresh();
}

void MQCorvelDialogFactory::DestroyDialog()
{
    if (!mDialog)
        return;
    // The center must drop the observer before the window is freed, or a later notification would
    // go to a dead object. With mDialog null again, CreateDialog can make a new window.
    mDialog->UnregisterObservers();
    mDialog.reset();
}
