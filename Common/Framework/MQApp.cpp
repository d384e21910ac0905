// The application object's start, stop and idle protocol.
#include "Common/Framework/MQApp.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFilePaths.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQIdleHandler.h"
#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQTimeHandler.h"
#include "Common/Framework/MQAutoSaveMgr.h"
#include "Common/Framework/MQColor.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQFontMappingMgr.h"
#include "Common/Framework/MQStreamProgressUpdater.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <utility>

namespace {

void WriteLine(const std::string& coreText)
{
    std::fprintf(stderr, "%s\n", MQMacRoman::ToUtf8(coreText).c_str());
}

// Whatever else happens, Stop leaves the application stopped.
class StoppedOnExit {
public:
    explicit StoppedOnExit(std::function<void()> finish) : mFinish(std::move(finish)) {}
    ~StoppedOnExit() { mFinish(); }
    // A copy would run the finish a second time.
    StoppedOnExit(const StoppedOnExit&) = delete;
    StoppedOnExit& operator=(const StoppedOnExit&) = delete;

private:
    std::function<void()> mFinish;
};

} // namespace

MQApp::MQApp() = default;

MQApp::~MQApp()
{
    if (sInstance == this)
        sInstance = nullptr;
    // The derived object is already gone here, so a product's OnStop can no longer be reached;
    // only the manager is released.
    if (mStarted) {
        // A fault of the product's code, but a destructor must not raise.
        WriteLine("The application object was destroyed before it was stopped.");
        DeleteAutoSaveMgr();
    }
}

MQApp* MQApp::Instance()
{
    return sInstance;
}

// Does nothing when already started. The started flag is set only after OnStart returns, so if
// that throws, Stop returns at once and another Start runs OnStart again.
void MQApp::Start()
{
    if (mStarted)
        return;
    mState = kStarting;
    OnStart();
    mStarted = true;
    mState = kIdle;
}

// Runs OnStop as one guarded step, puts the object in the stopped state, and only then reports the
// first failure, so the alert comes up with the application already stopped.
void MQApp::Stop()
{
    if (!mStarted)
        return;
    mState = kStopping;
    mHasStopFailure = false;
    {
        StoppedOnExit finish([this] {
            // What a product's OnStop left undone of the base's own work.
            DeleteAutoSaveMgr();
            mStarted = false;
            mState = kIdle;
        });
        RunStopStep([this] { OnStop(); });
    }
    if (!mHasStopFailure)
        return;
    mHasStopFailure = false;
    try {
        // Showing the alert can fail as well; a standard exception from it goes to stderr and does
        // not leave Stop.
        ReportStopFailure(mStopMessage, mStopInformative);
    } catch (const std::exception& failure) {
        WriteLine(MQMacRoman::FromUtf8Lossy(failure.what()));
    }
}

// Runs a step and keeps its standard exceptions from the caller, so the steps after it still run.
// The first failure is kept for Stop to report and later ones go to stderr: if the font table and
// the autosave settings both fail, the alert tells of the table. Calls nest, since OnStop itself
// runs inside a step and uses steps of its own.
void MQApp::RunStopStep(const std::function<void()>& step)
{
    MQString message;
    MQString informative;
    try {
        step();
        return;
    } catch (const MQException& failure) {
        DescribeStopFailure(failure, message, informative);
    } catch (const std::exception& failure) {
        message = MQString("Marrowquill could not save your settings.");
        informative = MQString(MQMacRoman::FromUtf8Lossy(failure.what()));
    }
    if (mHasStopFailure) {
        WriteLine(message.str() + " " + informative.str());
        return;
    }
    mHasStopFailure = true;
    mStopMessage = message;
    mStopInformative = informative;
}

void MQApp::DescribeStopFailure(const MQException& failure, MQString& message, MQString& informative)
{
    // A file exception with a path names just the file, without its folders, in the message.
    const auto* file = dynamic_cast<const MQFileException*>(&failure);
    if (file && !file->GetNativePath().empty()) {
        const std::string name = MQFilePaths::NativeToMacRoman(std::filesystem::path(file->GetNativePath()).filename());
        // Curly quotes in Mac Roman.
        message = MQString("Marrowquill could not save your settings in \xD2" + name + "\xD3.");
    } else {
        message = MQString("Marrowquill could not save your settings.");
    }
    informative = MQString(DescribeFailure(failure));
}

void MQApp::ReportStopFailure(const MQString& message, const MQString& informative)
{
    // Written before the alert, so the text is not lost when the alert fails.
    WriteLine(message.str() + " " + informative.str());
    ShowAlert(message, informative, kMQButtonsOK, MQDialogType::GetConstant(0), nullptr, MQString(), MQString());
}

// The member is cleared before the destructor runs, and a repeated call deletes null, which does
// nothing; OnStop and Stop both rely on that.
void MQApp::DeleteAutoSaveMgr()
{
    // The manager's own destructor keeps its failures to itself.
    delete std::exchange(mAutoSaveMgr, nullptr);
}

void MQApp::DoIdleTime()
{
    MQTimeHandler::ProcessTimeHandlers();
    MQIdleHandler::ProcessIdleHandlers();
}

void MQApp::SetUpColors()
{
    MQColor::InitStandardColors();
}

bool MQApp::OpenDocument(const MQFileSpec& file)
{
    // The existence check comes first, so OpenExistingDocument is not called for a missing file.
    return file.Exists() && OpenExistingDocument(file);
}

MQPlatformDocument* MQApp::OpenDocumentFromXML(const std::string&) { return nullptr; }

// Start-up loads the font substitution table and makes the autosave manager;
// shutdown stores the table and the manager's settings, each on its own, and
// deletes the manager.
void MQApp::OnStart()
{
    MQStreamProgressUpdater::Install();
    MQFontMappingMgr::Get().LoadFromPrefs();
    delete mAutoSaveMgr;
    mAutoSaveMgr = new MQAutoSaveMgr;
}

void MQApp::OnStop()
{
    RunStopStep([] { MQFontMappingMgr::Get().SaveToPrefs(); });
    RunStopStep([this] {
        if (mAutoSaveMgr)
            mAutoSaveMgr->SaveSettings();
    });
    DeleteAutoSaveMgr();
}
