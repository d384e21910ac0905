#include "Desktop/Cloud/MCCloudServices.h"

#include "Common/Cloud/MQCorvelMenuCommands.h"
#include "Common/Cloud/MQCorvelMgr.h"
#include "Common/Cloud/MQCorvelSaveCommand.h"
#include "Common/Cloud/MQCorvelSocket.h"
#include "Common/Framework/MQCommand.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Desktop/Cloud/MCCorvelAddDialog.h"
#include "Desktop/Cloud/MCCorvelDialog.h"
#include "Desktop/Cloud/MCCorvelSignInDialog.h"
#include "Desktop/Cloud/MCCorvelVersionHistoryDialog.h"
#include "Desktop/Cloud/MCSaveWithCommentDlg.h"
#include "Desktop/Foundation/MCNotifyMainThread.h"

#include <memory>

void MCInstallCloudServices()
{
    MCNotifyMainThreadFactory::Install();
    // Deleted at exit, which waits for every exchange still running.
    MQCorvelSocketFactory::SetInstance(std::make_unique<MQCorvelBoostSocketFactory>());
    MCCorvelSignInDialogFactory::Install();
    MCCorvelDialogFactory::Install();
    MCCorvelVersionHistoryDialogFactory::Install();
    MCCorvelSaveWithCommentDialogFactory::Install();
    MCCorvelAddDialogFactory::Install();
    InstallCorvelDocumentCommands();
    MQCorvelMgr& manager = MQCorvelMgr::GetInstance();
    manager.LoadSettings();
    manager.ReloadLocalProjects();
}

bool MCRunCloudCommand(MQCommandID tag)
{
    const MQCommand command = CreateCorvelMenuCommand(tag);
    if (command.IsEmpty())
        return false;
    command.Execute();
    return true;
}

bool MCUpdateCloudCommand(const MQCommandUIObject& item)
{
    if (item.GetTag() == kMarrowquillConnectMenu) {
        item.SetEnabled(true);
        return true;
    }
    const MQCommand command = CreateCorvelMenuCommand(item.GetTag());
    return !command.IsEmpty() && command.Update(item);
}
