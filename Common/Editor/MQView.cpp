// The pane interface of the split views.
#include "Common/Editor/MQView.h"

#include "Common/Editor/MQDisplayPane.h"
#include "Common/Framework/MQSplitViewState.h"

MQView::~MQView() = default;

std::int32_t MQView::GetPaneMode() const
{
    const MQDisplayPane* pane = GetDisplayPane();
    return pane != nullptr ? pane->GetDisplayMode() : 0;
}

void MQView::SetPaneMode(std::int32_t mode)
{
    // Without a display pane the mode is not kept anywhere, so GetPaneMode goes on answering 0
    // until there is a pane.
    if (MQDisplayPane* pane = GetDisplayPane())
        pane->SetDisplayMode(mode);
}

bool MQView::IsScriptView() const
{
    return GetPaneType() == MQSplitViewState::kScriptPane;
}
