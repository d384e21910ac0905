// The product's desktop application object.
#include "Desktop/Shell/MCMarrowquillApp.h"

#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQPreference.h"
#include "Common/Shell/MQAppPrefs.h"
#include "Common/Shell/MQShellServices.h"
#include "Desktop/Foundation/MCRunLogged.h"
#include "Desktop/Framework/MCDocumentController.h"
#include "Desktop/Framework/MCDocumentFactory.h"
#include "Desktop/Framework/MCNSDocument.h"
#include "Desktop/Shell/MCCommandChannel.h"
#include "Desktop/Shell/MCTelaDependancyMgr.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

MCMarrowquillApp::MCMarrowquillApp(std::vector<std::string> arguments, std::unique_ptr<MCTelaDependancyMgr> engine)
    : mArguments(std::move(arguments)), mEngine(engine ? std::move(engine) : std::make_unique<MCTelaDependancyMgr>())
{
    RegisterInstance();
}

MCMarrowquillApp::~MCMarrowquillApp()
{
    Stop();
    if (mEngineStarted)
        mEngine->Stop();
    SetFindDialog(nullptr);
    mChannel.reset();
}

MCMarrowquillApp* MCMarrowquillApp::GetApp() { return dynamic_cast<MCMarrowquillApp*>(MQApp::Instance()); }

void MCMarrowquillApp::AppLoaded()
{
    StartEngine();
    Initialize();
    InstallCommandChannel();
    CreateFindDialog();
    RegisterFirstLaunch();
    mStarting = false;
    SubscribeDisplayManager();
    DidFinishStartup();
    mInitialized = true;
    // Loaded: from now on autosave counts and runs.
    SetBusy(false);
    if (mLaunchFinishedFirst)
        mStarting = false;
}

void MCMarrowquillApp::FinishLaunching()
{
    if (mInitialized)
        mStarting = false;
    else
        mLaunchFinishedFirst = true;
}

void MCMarrowquillApp::StartEngine()
{
    if (mEngineStarted)
        return;
    mEngine->Start();
    mEngineStarted = true;
}

void MCMarrowquillApp::InstallCommandChannel()
{
    auto channel = std::make_unique<MCCommandChannel>();
    // Without a private runtime folder the application runs on its own.
    if (channel->Listen())
        mChannel = std::move(channel);
}

void MCMarrowquillApp::CreateFindDialog() { SetFindDialog(MQShellServices::Get().NewFindDialog()); }

void MCMarrowquillApp::RegisterFirstLaunch()
{
    MQPreference prefs;
    bool done = false;
    prefs.GetBool(kPrefDidFirstRunIndex, done);
    if (done)
        return;
    MQShellServices::Get().RunFirstLaunchIndex();
    // A settings file that cannot be written (a full disk) must not keep the
    // writer out of the program: the index only runs again next launch.
    MCRunLogged("Noting the first launch", [&] { prefs.SetBool(kPrefDidFirstRunIndex, true); });
}

void MCMarrowquillApp::SubscribeDisplayManager() { MQShellServices::Get().SubscribeDisplayManager(); }

MCNSDocument* MCMarrowquillApp::OpenDocumentAtPath(const QString& path)
{
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    return MCDocumentController::sharedDocumentController().openDocumentOrAlert(url);
}

bool MCMarrowquillApp::OpenExistingDocument(const MQFileSpec& file)
{
    return OpenDocumentAtPath(QString::fromStdString(file.GetNativePath())) != nullptr;
}

void MCMarrowquillApp::OpenDefaultDocument()
{
    // Documents are made by the product's document factory; until it is
    // installed there is nothing to open or make.
    if (MCDocumentFactory::GetInstance() == nullptr)
        return;
    const std::shared_ptr<MQFileSpec>& templ = MQAppPrefs::Get().GetDefaultTemplate();
    if (templ && templ->GetDirectorySpec().Exists() && templ->Exists()) {
        OpenDocumentAtPath(QString::fromStdString(templ->GetNativePath()));
        return;
    }
    MCDocumentController::sharedDocumentController().openUntitledDocumentOrAlert();
}

void MCMarrowquillApp::OpenFilesOrDefault(const QStringList& paths)
{
    if (paths.isEmpty()) {
        OpenDefaultDocument();
        return;
    }
    for (const QString& path : paths)
        OpenDocumentAtPath(path);
}
