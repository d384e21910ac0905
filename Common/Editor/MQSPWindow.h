// The model part of a script window: keeps the document modified when its
// layout or a pane's mode changes, refreshes the other pane when the script
// changes, and gives the window its default layout.
#pragma once

#include "Common/Foundation/MQObserver.h"

#include <cstdint>

class MQDocument;
class MQScript;
class MQSplitView;
class MQSplitViewState;

class MQSPWindow : public MQObserver {
public:
    MQSPWindow() = default;
    MQSPWindow(const MQSPWindow&) = delete;
    MQSPWindow& operator=(const MQSPWindow&) = delete;
    ~MQSPWindow() override;

    void Notify(const MQNotification& notification) override;
    // The window's document; null before it has one.
    virtual MQDocument* GetDocument() const = 0;
    virtual MQSplitView* GetSplitView() const { return mSplitView; }
    // A valid state is applied, any other gives the default layout; the
    // state's command flag is set either way.
    virtual void ApplySplitViewState(const MQSplitViewState& state);
    // The script model the window shows; null before it has one.
    virtual MQScript* GetScript() const = 0;
    // The display mode the window's script text is in.
    virtual std::int32_t GetScriptDisplayMode() const { return 0; }

    // Registers for the layout, mode and script notifications.
    void Subscribe();
    // One script pane in the script text's mode.
    void ResetSplitView();

protected:
    void SetSplitView(MQSplitView* splitView) { mSplitView = splitView; }

private:
    MQSplitView* mSplitView = nullptr;
};
