#include "Common/Cloud/MQCorvelMenuCommands.h"

#include "Common/Cloud/MQCorvelDialog.h"
#include "Common/Cloud/MQCorvelMgr.h"
#include "Common/Cloud/MQCorvelSendCommand.h"
#include "Common/Cloud/MQCorvelSignInDialog.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQStringResource.h"
#include "Common/Framework/MQCommandUIObject.h"

namespace {

// A title the tables lack leaves the item's own.
void SetTitle(const MQCommandUIObject& item, int id)
{
    const std::string title = MQStringResource(id).GetString();
    if (!title.empty())
        item.SetTitle(MQString(title));
}

// Made on first use; none without the platform's factory.
MQCorvelDialog* ProjectWindow()
{
    MQCorvelDialogFactory* factory = MQCorvelDialogFactory::GetInstance();
    if (!factory)
        return nullptr;
    factory->CreateDialog();
    return factory->GetDialog();
}

bool ProjectWindowVisible()
{
    const MQCorvelDialogFactory* factory = MQCorvelDialogFactory::GetInstance();
    return factory && factory->IsDialogVisible();
}

} // namespace

void ShowCorvelProjectWindow()
{
    MQCorvelMgr& manager = MQCorvelMgr::GetInstance();
    if (!manager.IsSignedIn() && manager.GetPromptSignIn())
        manager.ShowSignIn();
    if (MQCorvelDialog* window = ProjectWindow())
        window->Show();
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
    if (MQCorvelDialog* window = ProjectWindow(); window && window->IsVisible())
        window->Hide();
    else
        ShowCorvelProjectWindow();
    return true;
}

bool MQCorvelCommand::Update(const MQCommandUIObject& item)
{
    item.SetEnabled(!MQCorvelSendCommand::HasPendingRequests());
    SetTitle(item, ProjectWindowVisible() ? kStrCorvelHideProjects : kStrCorvelShowProjects);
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
