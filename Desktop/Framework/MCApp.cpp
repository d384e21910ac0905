// The desktop application base and the start-up failure report.
#include "Desktop/Framework/MCApp.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQMacRoman.h"
#include "Desktop/Framework/MCColor.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

#include <cstdio>
#include <exception>

namespace {

void ShowStartupAlert(const std::string& utf8Message)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QMessageBox::critical(nullptr, QStringLiteral("Marrowquill"), QString::fromStdString(utf8Message));
}

} // namespace

MCApp::MCApp()
{
    sInstance = this;
    InstallSystemSelectionColor();
}

MCApp::~MCApp()
{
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
    sInstance = nullptr;
    delete app;
}

bool MCApp::OpenDocumentURL(const std::string&)
{
    return false;
}

bool MCApp::RunStartup(const std::function<void()>& startup, const StartupAlert& alert)
{
    std::string problem;
    try {
        startup();
        return true;
    } catch (const MQException& e) {
        problem = MQMacRoman::ToUtf8(e.GetMessage());
    } catch (const std::exception& e) {
        problem = e.what();
    }
    std::string message = "A problem was encountered while starting Marrowquill: " + problem;
    std::fprintf(stderr, "%s\n", message.c_str());
    (alert ? alert : StartupAlert(ShowStartupAlert))(message);
    return false;
}
