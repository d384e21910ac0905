// The split view's layout in terms of its panes.
#include "Common/Editor/MQSplitView.h"

#include "Common/Editor/MQView.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"

#include <stdexcept>

MQSplitView::~MQSplitView() = default;

void MQSplitView::SetDividerPosition(std::int16_t /*position*/)
{
    throw std::logic_error("not implemented");
}

// Any active number other than 1 gives the first pane. The second pane is returned without asking
// IsSplit, so callers should allow for null.
MQView* MQSplitView::GetInactivePane() const
{
    return GetActivePaneNumber() == 1 ? GetSecondPane() : GetFirstPane();
}

// The first pane wins when both have the type. The second counts only while the view is split,
// even if a pane object exists there.
MQView* MQSplitView::FindPaneByType(std::uint16_t type) const
{
    if (MQView* first = GetFirstPane(); first != nullptr && first->GetPaneType() == type)
        return first;
    if (MQView* second = GetSecondPane(); IsSplit() && second != nullptr && second->GetPaneType() == type)
        return second;
    return nullptr;
}

// With no active pane the result is 0.
std::uint16_t MQSplitView::GetActivePaneType() const
{
    const MQView* active = GetActivePane();
    return active != nullptr ? active->GetPaneType() : std::uint16_t(0);
}

MQSplitViewState MQSplitView::CaptureState() const
{
    MQSplitViewState state;
    if (const MQView* first = GetFirstPane()) {
        state.SetFirstPaneType(first->GetPaneType());
        state.SetFirstPaneMode(first->GetPaneMode());
    }
    const MQView* second = GetSecondPane();
    // Without a split the second pane's fields keep the state's own defaults.
    if (IsSplit() && second != nullptr) {
        state.SetSecondPaneType(second->GetPaneType());
        state.SetSecondPaneMode(second->GetPaneMode());
    }
    state.SetSplitMode(GetSplitMode());
    state.SetActivePane(std::uint16_t(GetActivePaneNumber()));
    state.SetDividerPosition(GetDividerPosition());
    return state;
}

// Restores a saved layout in a fixed order: first pane, split mode, divider, pane contents, active
// pane, commands.
void MQSplitView::ApplyState(const MQSplitViewState& state)
{
    // The first pane exists before any split is made.
    std::int32_t scriptMode = MQSplitViewState::kPageView;
    // The mode for the fallback below comes from whichever saved pane is a script pane, the first
    // being preferred; with neither it is page view.
    if (state.GetFirstPaneType() == MQSplitViewState::kScriptPane)
        scriptMode = state.GetFirstPaneMode();
    else if (state.GetSecondPaneType() == MQSplitViewState::kScriptPane)
        scriptMode = state.GetSecondPaneMode();
    // Asks for the type and then looks at what the pane became. If it is missing or has another
    // type, a script pane is requested in its place.
    auto setPane = [&](int number, std::uint16_t type, std::int32_t mode) {
        SetPaneType(number, type, mode);
        MQView* pane = number == 2 ? GetSecondPane() : GetFirstPane();
        if (pane == nullptr || pane->GetPaneType() != type)
            SetPaneType(number, MQSplitViewState::kScriptPane, scriptMode);
    };
    if (GetFirstPane() == nullptr)
        setPane(1, state.GetFirstPaneType(), state.GetFirstPaneMode());
    SetSplitMode(state.GetSplitMode());
    SetDividerPosition(state.GetDividerPosition());
    // Repeats the request for a first pane made just above, and is the only one for a pane that
    // already existed.
    setPane(1, state.GetFirstPaneType(), state.GetFirstPaneMode());
    if (state.GetSplitMode() != MQSplitViewState::kNotSplit)
        setPane(2, state.GetSecondPaneType(), state.GetSecondPaneMode());
    // An active pane of 0 leaves activation alone. 2 picks the second pane and any other number
    // the first; the notification is posted even if that pane is null.
    if (state.GetActivePane() != 0) {
        MQView* pane = state.GetActivePane() == 2 ? GetSecondPane() : GetFirstPane();
        if (pane != nullptr)
            pane->Activate();
        MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kPaneActivated);
    }
    SetCommandsDisabled(state.GetCommandsDisabled());
}
