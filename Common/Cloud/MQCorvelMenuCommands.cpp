#include "Common/Cloud/MQCorvelMenuCommands.h"

#include "Common/Cloud/MQCorvelMgr.h"
#include "Common/Cloud/MQCorvelSendCommand.h"
#include "Common/Cloud/MQCorvelSignInDialog.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQStringResource.h"
#include "Common/Framework/MQCommandUIObject.h"

MQCorvelDialog::~MQCorvelDialog() = default;

void MQCorvelDialog::Show()
{
    mVisible = true;
    ++mOpenings;
}

MQCorvelDialogFactory::MQCorvelDialogFactory() : mDialog(std::make_unique<MQCorvelDialog>()) {}

MQCorvelDialogFactory::~MQCorvelDialogFactory() = default;

MQCorvelDialogFactory& MQCorvelDialogFactory::Get()
{
    if (!GetInstance())
        SetInstance(std::make_unique<MQCorvelDialogFactory>());
    return *GetInstance();
}

namespace {

// A title the tables lack leaves the item's own.
void SetTitle(const MQCommandUIObject& item, int id)
{
    const std::string title = MQStringResource(id).GetString();
    if (!title.empty())
        item.SetTitle(MQString(title));
}

} // namespace

void ShowCorvelProjectWindow()
{
    MQCorvelMgr& manager = MQCorvelMgr::GetInstance();
    if (!manager.IsSignedIn() && manager.GetPromptSignIn())
        manager.ShowSignIn();
    MQCorvelDialogFactory::Get().GetDialog().Show();
}

bool MQCorvelSignInOutCommand::Execute()
{
    MQCorvelMgr& manager = MQCorvelMgr::GetInstance();
    if (!manager.IsSignedIn()) {
        manager.ShowSignIn();
        return true;
    }
    manager.SignOut();
    MQNotificationCenter::GetInstance().PostNotificationWithParameter(MQString(MQCorvel::kCommandComplete),
                                                                      MQString(MQCorvel::kSignedOutSuccessfully));
    return true;
}

bool MQCorvelSignInOutCommand::Update(const MQCommandUIObject& item)
{
    item.SetEnabled(!MQCorvelSendCommand::HasPendingRequests());
    SetTitle(item, MQCorvelMgr::GetInstance().IsSignedIn() ? kStrCorvelSignOut : kStrCorvelSignIn);
    return true;
}

bool MQCorvelCommand::Execute()
{
    MQCorvelDialog& window = MQCorvelDialogFactory::Get().GetDialog();
    if (window.IsVisible())
        window.Hide();
    else
        ShowCorvelProjectWindow();
    return true;
}

bool MQCorvelCommand::Update(const MQCommandUIObject& item)
{
    item.SetEnabled(!MQCorvelSendCommand::HasPendingRequests());
    SetTitle(item, MQCorvelDialogFactory::Get().IsDialogVisible() ? kStrCorvelHideProjects : kStrCorvelShowProjects);
    return true;
}

bool MQOpenCorvelProjectCommand::Execute()
{
    ShowCorvelProjectWindow();
    return true;
}

bool MQOpenCorvelProjectCommand::Update(const MQCommandUIObject& item)
{
    item.SetEnabled(!MQCorvelSendCommand::HasPendingRequests());
    return true;
}

MQCommand CreateCorvelMenuCommand(MQCommandID id)
{
    switch (id) {
    case MQCorvelCommandIDs::kSignInOut: return MQCommand(std::make_shared<MQCorvelSignInOutCommand>());
    case MQCorvelCommandIDs::kShowHideProjects: return MQCommand(std::make_shared<MQCorvelCommand>());
    case MQCorvelCommandIDs::kOpenProject: return MQCommand(std::make_shared<MQOpenCorvelProjectCommand>());
    default: return MQCommand();
    }
}
