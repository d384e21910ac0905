// The script pane.
#include "Desktop/Shell/MCScriptView.h"

#include "Common/Framework/MQSplitViewState.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Desktop/Editor/MCTextViewMouse.h"

namespace {

// Plugging the script into the script display installs the script pane's
// key rules and commands; the view's mouse, wheel and drops go to its pane.
MCScriptTelaTextView* MakeView(const std::shared_ptr<MQSPText>& text)
{
    auto* view = new MCScriptTelaTextView;
    view->SetTheTelaText(text);
    new MCTextViewMouse(*view);
    return view;
}

} // namespace

MCScriptView::MCScriptView(const std::shared_ptr<MQSPText>& text, std::int32_t mode)
    : MCPaneView(MQSplitViewState::kScriptPane, MakeView(text), nullptr)
{
    SetDisplayPane(GetTextView()->GetScriptDisplay());
    SetPaneMode(mode);
}

MCScriptView::~MCScriptView() = default;

MCScriptTelaTextView* MCScriptView::GetTextView() const
{
    return static_cast<MCScriptTelaTextView*>(GetWidget());
}
