// The application's main.
#include "Desktop/Shell/MCMarrowquillMain.h"

#include "Common/Framework/MQApp.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/Shell/MQShellServices.h"
#include "Desktop/Framework/MCApp.h"
#include "Desktop/Framework/MCDocumentController.h"
#include "Desktop/Framework/MCNSDocument.h"
#include "Desktop/Shell/MCAppDelegate.h"
#include "Desktop/Shell/MCCommandChannel.h"
#include "Desktop/Shell/MCDesktopServices.h"
#include "Desktop/Shell/MCMarrowquillApp.h"
#include "Desktop/Shell/MCMarrowquillApplication.h"
#include "Desktop/Shell/MCShellGuard.h"
#include "Desktop/Shell/MCStartWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QStringList>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Options are matched before paths, so a file named "--quit" can be given only after "--". With
// the words "--quit -- -a.mqxt", the first sets quit, the second ends the options, and "-a.mqxt"
// goes to files although it starts with a dash. A second "--" would be taken as a path too.
MCLaunchRequest MCParseLaunchArguments(const QStringList& arguments)
{
    MCLaunchRequest launch;
    bool optionsEnded = false;
    for (const QString& argument : arguments.mid(1)) {
        if (!optionsEnded && argument == QLatin1String("--"))
            optionsEnded = true;
        else if (!optionsEnded && argument == QLatin1String("--quit"))
            launch.quit = true;
        else if (optionsEnded || !argument.startsWith(QLatin1Char('-')) || QFileInfo::exists(argument)) {
            // A path that does not exist is no directory, so it lands in files and is left to the
            // opening code. Paths are made absolute against this process's working directory
            // because the list may be sent to a running copy, whose own directory can differ.
            const QFileInfo path(argument);
            (path.isDir() ? launch.folders : launch.files) << path.absoluteFilePath();
        }
    }
    return launch;
}

void MCTellFoldersAreNotScripts(const QStringList& folders)
{
    if (folders.isEmpty())
        return;
    QStringList names;
    for (const QString& folder : folders) {
        // The root folder has no name of its own.
        const QString name = QFileInfo(folder).fileName();
        names << QString("\u201c%1\u201d").arg(name.isEmpty() ? folder : name);
    }
    const QString message = names.size() == 1
                                ? QString("%1 is a folder and could not be opened.").arg(names.front())
                                : QString("%1 are folders and could not be opened.").arg(names.join(", "));
    MCNSDocument::RunFileAlert(nullptr, message, "Marrowquill opens script files. Choose a file in the folder.");
}

// The cast of a null front document is null as well, so having no document open also answers null.
MQSPText* MCFrontScriptText()
{
    auto* script = dynamic_cast<MQSPDocument*>(MQShellServices::Get().GetFrontDocument());
    return script ? script->AsSPText() : nullptr;
}

void MCOpenLaunchDocuments(MCMarrowquillApp& app, MCAppDelegate& delegate, const MCLaunchRequest& launch)
{
    const QStringList reopen = MCAppDelegate::DocumentsToReopen();
    // Folders do not count here: a launch given only folders still reopens the last scripts or
    // opens the default document.
    if (!launch.files.isEmpty())
        app.OpenFilesOrDefault(launch.files);
    else if (!reopen.isEmpty())
        delegate.reopenDocuments(reopen);
    else
        app.OpenDefaultDocument();
    delegate.applicationDidFinishLaunching();
    // This comes last because the alert is modal and would hold back the documents and the end of
    // launching until answered.
    MCTellFoldersAreNotScripts(launch.folders);
}

int MCMarrowquillMain(int argc, char** argv)
{
    // Copied before QApplication is built, since its constructor takes the options Qt knows out of
    // argv. The application object gets this full list, while the launch request is parsed from
    // what Qt left.
    const std::vector<std::string> arguments(argv, argv + argc);
    QApplication qt(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Marrowquill"));
    QApplication::setApplicationVersion(QStringLiteral("10.0.0"));
    QApplication::setDesktopFileName(QStringLiteral("com.marrowquill.Marrowquill"));
    // The application ends when it decides to, not when a window closes.
    QApplication::setQuitOnLastWindowClosed(false);

    const MCLaunchRequest launch = MCParseLaunchArguments(QApplication::arguments());
    // Quit outweighs any files named with it, and a launch with only folders counts as one without
    // files.
    const std::string event = launch.quit ? "quit" : launch.files.isEmpty() ? "rapp" : "odoc";
    // A status means a running copy answered, so this process ends here without an event loop; no
    // status lets the launch go on.
    if (std::optional<std::int32_t> status = MCCommandChannel::Send(event, launch.files)) {
        if (*status != 0)
            std::fprintf(stderr, "The running Marrowquill could not take the request (error %d).\n", *status);
        else if (!launch.quit)
            MCTellFoldersAreNotScripts(launch.folders);
        return *status == 0 ? 0 : 1;
    }
    if (launch.quit) {
        std::fprintf(stderr, "No Marrowquill of this user is running.\n");
        return 1;
    }

    // These owners live outside the startup lambda so that both the failure path and the normal
    // shutdown can release them in a set order. The handlers below hold references to them.
    std::unique_ptr<MCMarrowquillApplication> application;
    std::unique_ptr<MCAppDelegate> delegate;
    std::unique_ptr<MCStartWindow> startWindow;
    int exitCode = 0;
    auto showStartWindow = [&startWindow] { MCStartWindow::FollowDocuments(startWindow); };

    const bool started = MCApp::RunStartup([&] {
        MCInstallDesktopServices();
        // No owner here holds this pointer: the object is released through MCApp::DeleteInstance,
        // and code after startup finds it again through GetApp.
        auto* app = new MCMarrowquillApp(arguments);
        application = std::make_unique<MCMarrowquillApplication>();
        delegate = std::make_unique<MCAppDelegate>();
        app->AppLoaded();
        if (MCCommandChannel* channel = app->GetCommandChannel()) {
            MCCommandChannel::Handlers handlers;
            handlers.openDocuments = [showStartWindow](const QStringList& paths) {
                // Looked up at each event rather than captured, so an event arriving once the
                // application object is gone opens nothing.
                if (MCMarrowquillApp* current = MCMarrowquillApp::GetApp())
                    current->OpenFilesOrDefault(paths);
                showStartWindow();
            };
            handlers.reopen = showStartWindow;
            handlers.quit = [&delegate] { delegate->terminate(); };
            handlers.frontScript = MCFrontScriptText;
            channel->SetHandlers(std::move(handlers));
        }
        // The delegate is also the connection's context, so the connection ends with it.
        QObject::connect(delegate.get(), &MCAppDelegate::reopenFinished, delegate.get(), showStartWindow);
        // Closing the last script window leaves the start window, not none.
        MCStartWindow::KeepFollowingDocuments(startWindow);
        MCOpenLaunchDocuments(*app, *delegate, launch);
        showStartWindow();
    });
    if (!started) {
        // Whatever launching made goes, the application object first.
        MCRunGuarded([] {
            if (MQApp* app = MQApp::Instance())
                app->Stop();
            MCApp::DeleteInstance();
        });
        MCDocumentController::sharedDocumentController().SetDocumentsChangedHandler({});
        delegate.reset();
        application.reset();
        MCDocumentController::DeleteShared();
        return 1;
    }

    exitCode = qt.exec();
    // Cleared before the start window is destroyed, so documents changing during the rest of the
    // shutdown call no handler.
    MCDocumentController::sharedDocumentController().SetDocumentsChangedHandler({});
    startWindow.reset();
    // A loop ended by the system rather than by Quit still shuts down in order.
    if (MCMarrowquillApp* app = MCMarrowquillApp::GetApp()) {
        // Read before DeleteInstance destroys the object that holds it. When the application
        // object is already gone, the event loop's own result stands.
        exitCode = app->GetExitCode();
        MCRunGuarded([] { MCApp::DeleteInstance(); });
    }
    delegate.reset();
    application.reset();
    MCDocumentController::DeleteShared();
    return exitCode;
}
