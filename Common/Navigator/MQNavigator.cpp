#include "Common/Navigator/MQNavigator.h"

#include "Common/Navigator/MQNavigatorWindow.h"

#include "Common/ScriptModel/MQNavigationMessages.h"

#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQPreference.h"

MQNavigatorWindowFactory::~MQNavigatorWindowFactory() = default;

MQNavigator& MQNavigator::GetInstance()
{
    static MQNavigator navigator;
    return navigator;
}

MQNavigator::MQNavigator()
{
    EnsureWindow();
}

MQNavigator::~MQNavigator() = default;

MQNavigatorWindow* MQNavigator::EnsureWindow()
{
    if (!mWindow) {
        if (MQNavigatorWindowFactory* factory = MQNavigatorWindowFactory::GetInstance())
            mWindow = factory->CreateNavigatorWindow();
    }
    return mWindow.get();
}

void MQNavigator::DestroyWindow()
{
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
    const MQSelectSceneMessage message(-1);
    MQNotificationCenter::GetInstance().Dispatch(MQNotification(&message, nullptr));
}
