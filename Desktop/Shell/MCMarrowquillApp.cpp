// The product's desktop application object.
#include "Desktop/Shell/MCMarrowquillApp.h"

#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQPreference.h"
#include "Common/Shell/MQAppPrefs.h"
#include "Common/Shell/MQShellServices.h"
#include "Common/XMLFormat/MQXMLDocumentFactory.h"
#include "Desktop/Foundation/MCRunLogged.h"
#include "Desktop/Framework/MCDocumentController.h"
#include "Desktop/Framework/MCDocument.h"
#include "Desktop/Framework/MCDocumentFactory.h"
#include "Desktop/Framework/MCNSDocument.h"
#include "Desktop/Framework/MCRecoveryCopy.h"
#include "Desktop/Shell/MCCommandChannel.h"
#include "Desktop/Shell/MCMarrowquillDocument.h"
#include "Desktop/Shell/MCTelaDependancyMgr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <vector>

namespace {

QString Quoted(const QString& name) { return QString("\u201c%1\u201d").arg(name); }

QStringList ScriptNames(const std::vector<MCRecoveryCopy>& copies)
{
    QStringList names;
    for (const MCRecoveryCopy& copy : copies)
        names << Quoted(copy.GetScriptName());
    return names;
}

enum class RecoveryChoice { kOpen, kLater, kDiscard };

RecoveryChoice AskAboutRecoveryCopies(const std::vector<MCRecoveryCopy>& copies)
{
    // A lone script is named in the message itself; for two or more the message gives the count
    // and the informative text lists the names, one a line.
    const QStringList names = ScriptNames(copies);
    const bool one = names.size() == 1;
    const QString message =
        one ? QString("Marrowquill ended without closing the script %1. Autosave kept its unsaved work.")
                  .arg(names.front())
            : QString("Marrowquill ended without closing %1 scripts. Autosave kept their unsaved work:")
                  .arg(names.size());
    const QString informative =
        one ? QString("Open brings it back as an untitled script for you to save. Later keeps it for the next time "
                      "Marrowquill starts.")
            : names.join('\n') + "\n\nOpen brings them back as untitled scripts for you to save. Later keeps "
                                 "them for the next time Marrowquill starts.";
    // The result is the index in the button list: 0 is Open, 1 is Discard. Later and every other
    // result fall to the default, so an unexpected answer leaves the copies in place.
    switch (MCNSDocument::RunFileAlert(nullptr, message, informative, {"Open", "Discard\u2026"}, "Later")) {
    case 0: return RecoveryChoice::kOpen;
    case 1: return RecoveryChoice::kDiscard;
    default: return RecoveryChoice::kLater;
    }
}

// The work cannot come back once discarded: asked again.
bool ConfirmDiscard(const std::vector<MCRecoveryCopy>& copies)
{
    const QStringList names = ScriptNames(copies);
    const bool one = names.size() == 1;
    // With one script the name stands in the question, so the informative text is only the
    // warning; with more, the list of names comes before it.
    return MCNSDocument::RunFileAlert(
        nullptr,
        one ? QString("Discard the unsaved work of %1?").arg(names.front())
            : QString("Discard the unsaved work of these %1 scripts?").arg(names.size()),
        (one ? QString() : names.join('\n') + "\n\n") + "You cannot undo this action.", "Discard");
}

// Told here with the script's name: the document factory's own refusal
// names no file, and would leave the writer guessing which copy failed.
bool IsReadableScript(const MCRecoveryCopy& copy)
{
    QFile file(copy.GetPath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const std::string bytes = file.readAll().toStdString();
    MQXMLDocumentFactory& xml = MQXMLDocumentFactory::Get();
    // readAll reports no failure of its own and may return only part of the file, so the file's
    // error state is checked after the read. Either native script data or plain text data is
    // accepted.
    return file.error() == QFileDevice::NoError && (xml.IsScriptData(bytes) || xml.IsTextData(bytes));
}

// An empty reason leaves its paragraph out, for when the user has already been told why. The file
// name and folder are given in any case, so the writer can find the copy.
void TellUnreadable(const MCRecoveryCopy& copy, const QString& reason)
{
    MCNSDocument::RunFileAlert(
        nullptr, QString("The autosaved work of %1 could not be opened.").arg(Quoted(copy.GetScriptName())),
        (reason.isEmpty() ? QString() : reason + "\n\n") +
            QString("It is kept as %1 in the folder %2.")
                .arg(Quoted(QFileInfo(copy.GetPath()).fileName()), Quoted(QFileInfo(copy.GetPath()).absolutePath())));
}

} // namespace

MCMarrowquillApp::MCMarrowquillApp(std::vector<std::string> arguments, std::unique_ptr<MCTelaDependancyMgr> engine)
    : mArguments(std::move(arguments)), mEngine(engine ? std::move(engine) : std::make_unique<MCTelaDependancyMgr>())
{
    RegisterInstance();
}

// The engine outlives the application's Stop, and is stopped only if StartEngine ran to its end:
// an object destroyed before AppLoaded never touches it. The find dialog and the channel are let
// go here, before the members are destroyed.
MCMarrowquillApp::~MCMarrowquillApp()
{
    Stop();
    if (mEngineStarted)
        mEngine->Stop();
    SetFindDialog(nullptr);
    mChannel.reset();
}

// Null when the registered application object is of another class, or when there is none.
MCMarrowquillApp* MCMarrowquillApp::GetApp() { return dynamic_cast<MCMarrowquillApp*>(MQApp::Instance()); }

void MCMarrowquillApp::AppLoaded()
{
    StartEngine();
    Initialize();
    InstallCommandChannel();
    CreateFindDialog();
    RegisterFirstLaunch();
    SubscribeDisplayManager();
    DidFinishStartup();
    mInitialized = true;
    // Loaded: from now on autosave counts and runs. Still starting: the
    // documents of the launch are yet to open.
    SetBusy(false);
    // The end of launching and the end of AppLoaded may come in either order, and starting up ends
    // with the later one. If FinishLaunching came first, it found mInitialized false and only set
    // the flag read here; otherwise it clears mStarting itself.
    if (mLaunchFinishedFirst)
        mStarting = false;
}

void MCMarrowquillApp::FinishLaunching()
{
    // The documents opened until now were the launch's.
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
    // Set only after Start returns: if it throws, the destructor does not stop an engine that
    // never started.
    mEngineStarted = true;
}

void MCMarrowquillApp::InstallCommandChannel()
{
    // The channel is kept only once it listens, so a non-null GetCommandChannel means later
    // launches can reach this one.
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
    // The index runs before the preference is written, so a run that ends in an exception is not
    // noted as done.
    MQShellServices::Get().RunFirstLaunchIndex();
    // A settings file that cannot be written (a full disk) must not keep the
    // writer out of the program: the index only runs again next launch.
    MCRunLogged("Noting the first launch", [&] { prefs.SetBool(kPrefDidFirstRunIndex, true); });
}

void MCMarrowquillApp::SubscribeDisplayManager() { MQShellServices::Get().SubscribeDisplayManager(); }

MCNSDocument* MCMarrowquillApp::OpenDocumentAtPath(const QString& path)
{
    // A relative path is resolved against the current directory here, because the controller is
    // given a file URL.
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    return MCDocumentController::sharedDocumentController().openDocumentOrAlert(url);
}

bool MCMarrowquillApp::OpenExistingDocument(const MQFileSpec& file)
{
    return OpenDocumentAtPath(QString::fromStdString(file.GetNativePath())) != nullptr;
}

MQPlatformDocument* MCMarrowquillApp::OpenDocumentFromXML(const std::string& xmlText)
{
    // The length is passed along with the data, so a null character in the text does not cut it
    // short.
    const std::shared_ptr<MCMarrowquillDocument> document =
        MCMarrowquillDocument::documentWithXmlString(QByteArray(xmlText.data(), static_cast<qsizetype>(xmlText.size())));
    return document != nullptr ? document->mcDocument() : nullptr;
}

void MCMarrowquillApp::OpenDefaultDocument()
{
    // Documents are made by the product's document factory; until it is
    // installed there is nothing to open or make.
    if (MCDocumentFactory::GetInstance() == nullptr)
        return;
    const std::shared_ptr<MQFileSpec>& templ = MQAppPrefs::Get().GetDefaultTemplate();
    if (templ && templ->GetDirectorySpec().Exists() && templ->Exists()) {
        // Once a template file is found, no untitled document follows, even if opening the
        // template fails; the user has then seen the alert.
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
    // Results are not looked at: a file that fails is told to the user and the next one is still
    // tried.
    for (const QString& path : paths)
        OpenDocumentAtPath(path);
}

void MCMarrowquillApp::OfferRecoveryCopies()
{
    // Checked before the copies are claimed, since without a factory no document could be made
    // from them.
    if (MCDocumentFactory::GetInstance() == nullptr)
        return;
    std::vector<MCRecoveryCopy> copies = MCRecoveryCopy::ClaimLeftOver();
    if (copies.empty())
        return;
    RecoveryChoice choice = AskAboutRecoveryCopies(copies);
    // Refusing the confirmation returns to the first question, so Discard, then Cancel, then Open
    // still opens the copies. The loop ends with the copies discarded or with a choice of Open or
    // Later.
    while (choice == RecoveryChoice::kDiscard) {
        if (ConfirmDiscard(copies)) {
            for (MCRecoveryCopy& copy : copies)
                copy.Discard();
            return;
        }
        choice = AskAboutRecoveryCopies(copies);
    }
    // Later: the copies stay, free for the next launch.
    if (choice != RecoveryChoice::kOpen)
        return;
    MCDocumentController& controller = MCDocumentController::sharedDocumentController();
    for (MCRecoveryCopy& copy : copies) {
        // Each copy is handled by itself: a damaged one is told and skipped, and the ones after it
        // are still opened.
        if (!IsReadableScript(copy)) {
            TellUnreadable(copy, "The file is damaged: it holds no script Marrowquill can read.");
            continue;
        }
        QString error;
        bool told = false;
        // When the controller has already shown its reason, told is true and only the place of the
        // copy is given, so the user does not read the same error twice.
        if (controller.openRecoveryCopy(copy, &error, &told) == nullptr)
            TellUnreadable(copy, told ? QString() : error);
    }
}
