// A script window's split view: at most two panes, split stacked or side by
// side, the active pane, the divider; captures and applies its layout.
#pragma once

#include "Common/Foundation/MQSubject.h"
#include "Common/Framework/MQSplitViewState.h"

#include <cstdint>

class MQView;

class MQSplitView : public MQSubject {
public:
    MQSplitView() = default;
    MQSplitView(const MQSplitView&) = delete;
    MQSplitView& operator=(const MQSplitView&) = delete;
    ~MQSplitView() override;

    virtual MQView* GetFirstPane() const = 0;
    // Null when not split.
    virtual MQView* GetSecondPane() const = 0;
    // The focused pane; the first pane while unsplit.
    virtual MQView* GetActivePane() const = 0;
    // 1 when the view was one of this split view's panes and was activated.
    virtual int ActivatePane(MQView* view) = 0;
    // 2 only when the second pane exists and has the focus.
    virtual int GetActivePaneNumber() const = 0;
    // Pane 2 is the second pane, any other number the first. A pane that
    // already shows the type only takes the mode (0 is answered); a type no
    // view can be made for changes nothing (0).
    virtual int SetPaneType(int paneNumber, std::uint16_t type, std::int32_t mode) = 0;
    virtual std::uint16_t GetSplitMode() const = 0;
    virtual std::uint16_t SetSplitMode(std::uint16_t mode) = 0;
    virtual void SwapPanes() = 0;
    // The first pane's extent along the split axis; 0 when not split.
    virtual std::int16_t GetDividerPosition() const = 0;
    virtual std::int16_t GetDividerLimit() const = 0;
    virtual void SetDividerPosition(std::int16_t position);

    bool IsSplit() const { return GetSplitMode() != MQSplitViewState::kNotSplit; }
    // The pane that is not active; null when there is none.
    MQView* GetInactivePane() const;
    MQView* FindPaneByType(std::uint16_t type) const;
    std::uint16_t GetActivePaneType() const;

    // The layout as it is now (tag and version 0, as a captured state).
    MQSplitViewState CaptureState() const;
    // Applies a valid state: split, divider, the panes' types and modes, the
    // active pane, the command flag. A pane whose view cannot be made shows
    // the script in the first pane's script mode instead.
    void ApplyState(const MQSplitViewState& state);

    // Every split-view command is off while set.
    void SetCommandsDisabled(bool disabled) { mCommandsDisabled = disabled; }
    bool AreCommandsDisabled() const { return mCommandsDisabled; }

private:
    bool mCommandsDisabled = false;
};
