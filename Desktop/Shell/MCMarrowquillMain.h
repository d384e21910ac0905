// The body of the application's main: one copy per user, the desktop
// services, the application objects, launching, then the event loop.
#pragma once

// Hands the files to a copy already running when there is one (exit 0);
// otherwise runs the application and answers its exit code, 1 when
// launching failed. "--quit" asks the running copy to quit (for scripts and
// tests).
int MCMarrowquillMain(int argc, char** argv);
