// The body of the application's main: one copy per user, the desktop
// services, the application objects, launching, then the event loop.
#pragma once

#include <QStringList>

class MCAppDelegate;
class MCMarrowquillApp;
class MQSPText;

// What the command line asks for. A word with a leading dash is an option
// unless it names a file (or follows "--"); words the program does not
// know are dropped. Paths are made whole; folders are kept apart, to be
// told of rather than opened.
struct MCLaunchRequest {
    QStringList files;
    QStringList folders;
    bool quit = false;
};
MCLaunchRequest MCParseLaunchArguments(const QStringList& arguments);

// The one alert for folders given to open (a modal loop); nothing for none.
void MCTellFoldersAreNotScripts(const QStringList& folders);

// The script text of the front document, which the command channel's
// script events drive; null when the front document is no script.
MQSPText* MCFrontScriptText();

// The launch's documents, then the end of launching: the files given, else
// the scripts open at the last quit, else the default document. They open
// while the application still starts up, so that its untitled document
// gives way to the first file opened. Then the folders given are told of.
void MCOpenLaunchDocuments(MCMarrowquillApp& app, MCAppDelegate& delegate, const MCLaunchRequest& launch);

// Hands the files to a copy already running when there is one (exit 0);
// otherwise runs the application and answers its exit code, 1 when
// launching failed. "--quit" asks the running copy to quit (for scripts and
// tests).
int MCMarrowquillMain(int argc, char** argv);
