// Start-up of the desktop foundation services.
#include "Desktop/Foundation/MCFoundationServices.h"

#include "Desktop/Foundation/MCApplicationLauncher.h"
#include "Desktop/Foundation/MCEventSystem.h"
#include "Desktop/Foundation/MCInputWatch.h"
#include "Desktop/Foundation/MCKeyUp.h"
#include "Desktop/Foundation/MCNotifyMainThread.h"
#include "Desktop/Foundation/MCNotificationRelay.h"
#include "Desktop/Foundation/MCPeriodicActionFactory.h"
#include "Desktop/Foundation/MCPreferencesFactory.h"
#include "Desktop/Foundation/MCStringConversions.h"

#include "Common/Foundation/MCHttpRequestFactory.h"
#include "Common/Foundation/MQStringUtils.h"

#include <QDate>
#include <QLocale>

#include <memory>

// Puts the desktop implementations behind the core's interfaces, one after another, on the calling
// thread. The application object has to exist first, since the relay throws without it and the
// input watch would quietly not be installed.
void MCInstallFoundationServices()
{
    MCPeriodicActionFactory::Install();
    MCNotificationRelay::GetInstance();
    MCEventSystem::Install();
    // Starts from "no key held"; the input watch installed next keeps the flag current.
    MCSetKeyUp(true);
    MCWatchApplicationInput();
    MQApplicationLauncher::SetInstance(std::make_unique<MCApplicationLauncher>());
    MCNotifyMainThreadFactory::Install();
    MCPreferencesFactory::Install();
    MCHttpRequestFactory::Install();
    MCInstallTodayDateTextProvider();
}

void MCInstallTodayDateTextProvider()
{
    // The date and locale are read at each call, not at installation, so a program left open past
    // midnight gives the new day.
    SetTodayDateTextProvider([] { return StdString(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)); });
}
