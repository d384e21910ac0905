// The process-wide navigator, which owns the one navigator window, and the
// factory the platform installs to make that window.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"
#include "Common/Foundation/MQObserver.h"

#include <memory>

class MQNavigatorWindow;

class MQNavigatorWindowFactory : public MQAbstractSingleton<MQNavigatorWindowFactory> {
public:
    ~MQNavigatorWindowFactory() override;
    // A new hidden window; the caller owns it.
    virtual std::unique_ptr<MQNavigatorWindow> CreateNavigatorWindow() = 0;
};

class MQNavigator : public MQObserver {
public:
    // Made on first use with a window from the installed factory (none
    // without one).
    static MQNavigator& GetInstance();

    MQNavigator(const MQNavigator&) = delete;
    MQNavigator& operator=(const MQNavigator&) = delete;
    ~MQNavigator() override;

    void Notify(const MQNotification& /*notification*/) override {}
    // Null after DestroyWindow.
    MQNavigatorWindow* GetNavigatorWindow() const { return mWindow.get(); }
    // At shutdown, while the platform's windows still exist.
    void DestroyWindow();
    // A window from the installed factory when there is none (a factory
    // installed after the first use).
    MQNavigatorWindow* EnsureWindow();
    // Whether the bottom panes may write into the script; false without a
    // window.
    virtual bool IsSaveEnabled() const;

private:
    MQNavigator();

    std::unique_ptr<MQNavigatorWindow> mWindow;
    bool mMakingWindow = false;
    bool mStarted = false;
};

// Shows the navigator when "Navigator Visible" says so (true when absent).
void RestoreNavigatorVisibility();
// Tells the lists that the navigator has no scene selected.
void ClearNavigatorSceneSelection();
