// Start-up of the desktop foundation services.
#include "Desktop/Foundation/MCFoundationServices.h"

#include "Common/Foundation/MCHttpRequestFactory.h"

#include "Desktop/Foundation/MCEventSystem.h"
#include "Desktop/Foundation/MCKeyUp.h"
#include "Desktop/Foundation/MCNotificationRelay.h"
#include "Desktop/Foundation/MCPeriodicActionFactory.h"

void MCInstallFoundationServices()
{
    MCPeriodicActionFactory::Install();
    MCNotificationRelay::GetInstance();
    MCEventSystem::Install();
    MCSetKeyUp(true);
    MCHttpRequestFactory::Install();
}
