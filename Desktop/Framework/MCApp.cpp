// The desktop application base and the start-up failure report.
#include "Desktop/Framework/MCApp.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQString.h"
#include "Common/Framework/MQApp.h"
#include "Common/Framework/MQDocument.h"
#include "Desktop/Foundation/MCCStringConversion.h"
#include "Desktop/Foundation/MCIdleTimer.h"
#include "Desktop/Foundation/MCKeyUp.h"
#include "Desktop/Framework/MCColor.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

#include <cstdio>
#include <exception>

namespace {

void ShowStartupAlert(const MQString& message)
{
    // A message box needs the widget application object. Without one nothing is shown, and the
    // line on standard error is the whole report.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QMessageBox::critical(nullptr, QStringLiteral("Marrowquill"), MQStringToCFString(message));
}

} // namespace

MCApp::MCApp()
{
    sInstance = this;
    MCSetKeyUp(true);
    InstallSystemSelectionColor();
}

MCApp::~MCApp()
{
    // A later MCApp may have registered itself since; its registration must survive the end of
    // this one.
    if (sInstance == this)
        sInstance = nullptr;
}

MCApp* MCApp::Instance()
{
    return sInstance;
}

void MCApp::DeleteInstance()
{
    MCApp* app = sInstance;
    // Cleared before the delete, so Instance() already answers null while the destructors run.
    // With nothing registered, deleting null does nothing.
    sInstance = nullptr;
    delete app;
}

MQPlatformDocument* MCApp::GetActiveDocument()
{
    MQApp* app = MQApp::Instance();
    // Either step may come up empty, no application object or no active document, and the answer
    // is then null.
    MQDocument* active = app != nullptr ? app->GetActiveDocument() : nullptr;
    return active != nullptr ? active->GetPlatformDocument() : nullptr;
}

bool MCApp::OpenDocumentURL(const std::string&)
{
    return false;
}

void MCApp::StartIdleTimer()
{
    if (mIdleTimer)
        return;
    mIdleTimer = std::make_unique<MCIdleTimer>([] {
        // Looked up afresh at each idle pass, so the timer may start before the application object
        // exists and may outlast it.
        if (MQApp* app = MQApp::Instance())
            app->DoIdleTime();
    });
}

bool MCApp::RunStartup(const std::function<void()>& startup, const StartupAlert& alert)
{
    MQString message;
    try {
        // The success answer follows directly, so it is given only when start-up returned without
        // throwing.
        startup();
        return true;
    } catch (const MQException& e) {
        message = MQString("A problem was encountered while starting Marrowquill: ") + MQString(e.GetMessage());
    } catch (...) {
        // Only our own exceptions carry a text written for the user.
        message = MQString("An unknown problem was encountered while starting Marrowquill.");
    }
    // Written and flushed ahead of the alert, which may wait for the user. The Mac Roman text is
    // converted to UTF-8 for the terminal.
    std::fprintf(stderr, "%s\n", MQMacRoman::ToUtf8(message.str()).c_str());
    std::fflush(stderr);
    (alert ? alert : StartupAlert(ShowStartupAlert))(message);
    return false;
}
