// A script window's split view over its splitter: makes the panes through
// the window's pane factory, splits, unsplits, swaps, moves the divider and
// knows the active pane.
#pragma once

#include "Common/Editor/MQSplitView.h"
#include "Common/Foundation/MQObserver.h"
#include "Common/Framework/MQCommandID.h"
#include "Desktop/Shell/MCPaneView.h"

#include <QPointer>

#include <memory>

class MCSPSplitView;
class MQCommandUIObject;
class MQSplitViewCommandFactory;
class MQSPWindow;

class MCSplitView : public MQSplitView, public MQObserver {
public:
    // Neither is owned. The splitter's placeholder children go; the first
    // pane comes from the first state applied or the window's reset.
    MCSplitView(MCSPSplitView* splitter, MCPaneViewFactory* factory);
    ~MCSplitView() override;

    MQView* GetFirstPane() const override { return mFirstPane.get(); }
    MQView* GetSecondPane() const override { return mSecondPane.get(); }
    MQView* GetActivePane() const override;
    int ActivatePane(MQView* view) override;
    int GetActivePaneNumber() const override;
    int SetPaneType(int paneNumber, std::uint16_t type, std::int32_t mode) override;
    std::uint16_t GetSplitMode() const override;
    std::uint16_t SetSplitMode(std::uint16_t mode) override;
    void SwapPanes() override;
    std::int16_t GetDividerPosition() const override;
    std::int16_t GetDividerLimit() const override { return std::int16_t(GetDividerPosition() - 7); }
    void SetDividerPosition(std::int16_t position) override;
    void Notify(const MQNotification& notification) override;

    // A positive position is kept, a negative one counts from the far end,
    // 0 halves the extent.
    // Unsplit, a second pane of the first pane's type is made first.
    int SplitVertically(std::int16_t position) { return Split(kSplitVertically, position); }
    int SplitHorizontally(std::int16_t position) { return Split(kSplitHorizontally, position); }
    bool IsAtDivider(int coordinate) const;

    MCSPSplitView* GetSplitter() const;
    // The split view's commands (what the panes show, split, unsplit, swap):
    // false for a number that is not one of them.
    bool DoCommand(MQCommandID command);
    bool UpdateCommand(const MQCommandUIObject& item);
    // The window whose document, script and text new panes show; not owned.
    void SetWindow(MQSPWindow* window) { mWindow = window; }
    MQSPWindow* GetWindow() const { return mWindow; }

private:
    static constexpr std::uint16_t kSplitHorizontally = 1;
    static constexpr std::uint16_t kSplitVertically = 2;

    int Split(std::uint16_t mode, std::int16_t position);
    // Lays the two panes out in the mode and puts the divider.
    void Arrange(std::uint16_t mode, std::int16_t position);
    bool MakeSecondPane();
    void Unsplit();
    int Extent(std::uint16_t mode) const;

    std::unique_ptr<MCPaneView> mFirstPane;
    std::unique_ptr<MCPaneView> mSecondPane;
    std::uint16_t mSplitMode = 0;
    std::int16_t mDividerPosition = 0;
    QPointer<MCSPSplitView> mSplitter;
    MCPaneViewFactory* mFactory;
    std::unique_ptr<MQSplitViewCommandFactory> mCommands;
    MQSPWindow* mWindow = nullptr;
};
