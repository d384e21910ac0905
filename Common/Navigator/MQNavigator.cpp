/*
 * Keeps one navigator for the process and makes its window through whatever factory is installed.
 * Creation has two steps, first the navigator and then the window, and flags guard both against
 * calls that come back in while the window is being built.
 */
#include "Common/Navigator/MQNavigator.h"

#include "Common/Navigator/MQNavigatorWindow.h"

#include "Common/ScriptModel/MQNavigationMessages.h"

#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQPreference.h"

MQNavigatorWindowFactory::~MQNavigatorWindowFactory() = default;

MQNavigator& MQNavigator::GetInstance()
{
    // The window is made after the navigator: its lists ask for the
    // navigator while they are built.
    static MQNavigator navigator;
    // The flag is set before the window is made, so a nested call returns the finished navigator
    // instead of starting over.
    if (!navigator.mStarted) {
        navigator.mStarted = true;
        navigator.EnsureWindow();
    }
    return navigator;
}

MQNavigator::MQNavigator() = default;

MQNavigator::~MQNavigator() = default;

MQNavigatorWindow* MQNavigator::EnsureWindow()
{
    // Asked again while the window is being made: none yet, not a second.
    if (!mWindow && !mMakingWindow) {
        if (MQNavigatorWindowFactory* factory = MQNavigatorWindowFactory::GetInstance()) {
            mMakingWindow = true;
            try {
                mWindow = factory->CreateNavigatorWindow();
            } catch (...) {
                // Without this reset a failed attempt would block every later one.
                mMakingWindow = false;
                throw;
            }
            mMakingWindow = false;
        }
    }
    return mWindow.get();
}

void MQNavigator::DestroyWindow()
{
    // mStarted stays true, so GetInstance does not make a new window afterwards; EnsureWindow
    // would.
    mWindow.reset();
}

bool MQNavigator::IsSaveEnabled() const
{
    return mWindow != nullptr && mWindow->IsSaveEnabled();
}

void RestoreNavigatorVisibility()
{
    MQNavigatorWindow* window = MQNavigator::GetInstance().GetNavigatorWindow();
    bool visible = true;
    MQPreference().GetBool(MQString(kPrefNavigatorVisible), visible);
    if (visible && window != nullptr)
        window->Show();
}

void ClearNavigatorSceneSelection()
{
    // The message lives on the stack, so receivers may use it only during the dispatch.
    const MQSelectSceneMessage message(-1);
    MQNotificationCenter::GetInstance().Dispatch(MQNotification(&message, nullptr));
}
