// Start-up of every desktop service of the application, in one place and in
// a fixed order, once the Qt application object exists (nothing is
// installed by static initialisers).
#pragma once

// The string tables, the graphics factory (with the display scale of the
// screen), the preference data store, the periodic-action factory and the
// notification centre with the rest of the foundation services, then the
// framework services (dialogs, locale, printing), the shell's services and
// the display manager.
void MCInstallDesktopServices();
