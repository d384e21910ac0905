// Start-up of the desktop foundation services.
#pragma once

// Installs the periodic-action factory and makes the notification centre
// with its desktop relay, installs the event system, the application
// launcher, the main-thread notifier factory, the preferences factory and
// the web request factory and today's date text, and sets the key-up flag. Call once the
// application object exists (timers need its event loop) and before
// anything posts a notification.
void MCInstallFoundationServices();

// Today's date for GetTodayDateText: the system locale's short date style.
void MCInstallTodayDateTextProvider();
