// The cloud client's start-up on the desktop, and the File menu's
// "Marrowquill Connect" commands.
#pragma once

#include "Common/Framework/MQCommandID.h"

class MQCommandUIObject;
class QMenu;

// The File menu's "Marrowquill Connect" submenu.
inline constexpr MQCommandID kMarrowquillConnectMenu = 1683;

// The exchange workers, the sign-in dialog, the project copies' save
// commands and the service's settings.
void MCInstallCloudServices();

// The submenu's three items go through these; false for any other command.
bool MCRunCloudCommand(MQCommandID tag);
bool MCUpdateCloudCommand(const MQCommandUIObject& item);
