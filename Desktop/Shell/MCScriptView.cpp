// The script pane.
#include "Desktop/Shell/MCScriptView.h"

#include "Common/Framework/MQSplitViewState.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Desktop/Editor/MCTextViewMouse.h"

MCScriptView::MCScriptView(const std::shared_ptr<MQSPText>& text, std::int32_t mode)
    : MCPaneView(MQSplitViewState::kScriptPane, new MCScriptViewController(text), nullptr)
{
    // The text view is reached through the controller, which the base holds only now; hence the
    // null display pane passed above.
    SetDisplayPane(GetTextView()->GetScriptDisplay());
    SetPaneMode(mode);
}

MCScriptView::~MCScriptView() = default;

MCScriptViewController* MCScriptView::GetController() const
{
    // An unchecked cast: it holds because the constructor gave the base an MCScriptViewController
    // as its widget.
    return static_cast<MCScriptViewController*>(GetWidget());
}

MCScriptTelaTextView* MCScriptView::GetTextView() const
{
    return GetController()->GetScriptTextView();
}
