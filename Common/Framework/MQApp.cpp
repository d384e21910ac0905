// The application object's start, stop and idle protocol.
#include "Common/Framework/MQApp.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQIdleHandler.h"
#include "Common/Foundation/MQTimeHandler.h"
#include "Common/Framework/MQAutoSaveMgr.h"
#include "Common/Framework/MQColor.h"
#include "Common/Framework/MQFontMappingMgr.h"

namespace {

// Out of line, so the check in the destructor is a plain call.
void CheckStopped(bool started)
{
    MQ_ASSERT(!started);
}

} // namespace

MQApp::MQApp() = default;

MQApp::~MQApp()
{
    if (sInstance == this)
        sInstance = nullptr;
    CheckStopped(mStarted);
}

MQApp* MQApp::Instance()
{
    return sInstance;
}

void MQApp::Start()
{
    if (mStarted)
        return;
    mState = kStarting;
    OnStart();
    mStarted = true;
    mState = kIdle;
}

void MQApp::Stop()
{
    if (!mStarted)
        return;
    mState = kStopping;
    OnStop();
    mStarted = false;
    mState = kIdle;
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
    return file.Exists() && OpenExistingDocument(file);
}

// Start-up loads the font substitution table and makes the autosave manager;
// shutdown stores the table, and deleting the manager stores its settings.
void MQApp::OnStart()
{
    MQFontMappingMgr::Get().LoadFromPrefs();
    delete mAutoSaveMgr;
    mAutoSaveMgr = new MQAutoSaveMgr;
}

void MQApp::OnStop()
{
    MQFontMappingMgr::Get().SaveToPrefs();
    delete mAutoSaveMgr;
    mAutoSaveMgr = nullptr;
}
