// The script pane.
#include "Desktop/Shell/MCScriptView.h"

#include "Common/Editor/MQScriptPaneKeyHandlerFactory.h"
#include "Common/Framework/MQSplitViewState.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Desktop/Editor/MCNavigationKeyHandlerFactory.h"

MCScriptTextView::MCScriptTextView(QWidget* parent) : MCTelaTextView(parent)
{
    setObjectName(QStringLiteral("scriptTextView"));
    // The base made its plain pane before this class could answer.
    CreateDisplayPane();
}

std::unique_ptr<MCTelaTextPP> MCScriptTextView::CreateDisplayPaneImp()
{
    return std::make_unique<MCScriptDisplay>(this);
}

MCScriptDisplay* MCScriptTextView::GetScriptDisplay() const
{
    return dynamic_cast<MCScriptDisplay*>(GetDisplayPane());
}

namespace {

MCScriptTextView* MakeView(const std::shared_ptr<MQSPText>& text)
{
    auto* view = new MCScriptTextView;
    view->SetTheTelaText(text);
    view->GetDisplayPane()->SetKeyHandlerFactory(
        std::make_unique<MQScriptPaneKeyHandlerFactory>(*text, std::make_unique<MCNavigationKeyHandlerFactory>()));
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

MCScriptTextView* MCScriptView::GetTextView() const
{
    return static_cast<MCScriptTextView*>(GetWidget());
}
