// One pane of a split view as the split view and the window's model see it:
// what it shows (pane type), in which mode, and whether it has the focus.
#pragma once

#include <cstdint>

class MQDisplayPane;

class MQView {
public:
    MQView() = default;
    MQView(const MQView&) = delete;
    MQView& operator=(const MQView&) = delete;
    virtual ~MQView();

    // The stored pane type (MQSplitViewState::PaneType).
    virtual std::uint16_t GetPaneType() const = 0;
    // Null when the pane has none.
    virtual MQDisplayPane* GetDisplayPane() const = 0;
    // The display pane's mode; 0 without one.
    virtual std::int32_t GetPaneMode() const;
    virtual void SetPaneMode(std::int32_t mode);

    // Takes the focus; true when the pane has it.
    virtual bool Activate() = 0;
    virtual bool IsActive() const = 0;
    virtual void Hide() = 0;
    // Redraws what the pane shows after a change it did not make.
    virtual void Refresh() {}

    bool IsScriptView() const;
};
