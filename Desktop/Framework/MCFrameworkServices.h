// Start-up of the desktop framework services.
#pragma once

// Installs the dialog factory, the user liaison, the locale service and the
// print and PDF factories, and makes busy-cursor guards show the wait
// cursor. Call once the application object exists.
void MCInstallFrameworkServices();
