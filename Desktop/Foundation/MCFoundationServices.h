// Start-up of the desktop foundation services.
#pragma once

// Installs the periodic-action factory and makes the notification centre
// with its desktop relay, installs the event system, sets the key-up flag
// and installs the web request factory. Call once the application object
// exists (timers need its event loop) and before anything posts a
// notification.
void MCInstallFoundationServices();
