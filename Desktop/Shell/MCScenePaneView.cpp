/*
 * Puts a script's scene view into a host widget and gives that widget to the pane view base. Menu
 * validation goes from the host to the scene view's current pane and on to that pane's view
 * controller, while mode changes are filtered before they reach the base.
 */
#include "Desktop/Shell/MCScenePaneView.h"

#include "Desktop/ScenePanes/MCIndexCardPane.h"
#include "Desktop/ScenePanes/MCScenePaneViewController.h"

#include "Common/Framework/MQSplitViewState.h"

#include <QVBoxLayout>

namespace {

// Holds the scene view; the window's validation finds the pane's commands
// through it.
class MCScenePaneHost : public QWidget, public MCCommandUpdater {
public:
    explicit MCScenePaneHost(MCSceneViewController* view) : mView(view)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        setFocusProxy(view);
    }
    bool UpdateCommand(const MQCommandUIObject& item) override
    {
        // Looked up on each call, so the answer comes from the pane of the moment; with no pane or
        // no controller the item is left untouched and the result is false.
        const MCScenePane* pane = mView->GetScenePane();
        return pane != nullptr && pane->GetViewController() != nullptr &&
               pane->GetViewController()->UpdateCommand(item);
    }
    MCSceneViewController* GetView() const { return mView; }

private:
    MCSceneViewController* mView;
};

MCScenePaneHost* MakeHost(MQScript* script, std::int32_t mode, bool secure)
{
    return new MCScenePaneHost(MCSceneViewController::MakeForScript(script, mode, secure));
}

} // namespace

MCScenePaneView::MCScenePaneView(std::uint16_t type, MQScript* script, std::int32_t mode, bool secure)
    : MCPaneView(type, MakeHost(script, mode, secure), nullptr)
{
    // The display pane is fetched back through the widget, so this has to wait until the base
    // holds the host.
    SetDisplayPane(GetSceneView()->GetDisplayPane());
}

MCScenePaneView::~MCScenePaneView() = default;

MCSceneViewController* MCScenePaneView::GetSceneView() const
{
    auto* host = dynamic_cast<MCScenePaneHost*>(GetWidget());
    return host != nullptr ? host->GetView() : nullptr;
}

void MCScenePaneView::SetPaneMode(std::int32_t mode)
{
    // The outline has one mode; the cards have two.
    if (GetPaneType() == MQSplitViewState::kOutlinePane || GetDisplayPane() == nullptr)
        return;
    // Any other mode is dropped and the pane keeps the one it had.
    if (mode == MQSplitViewState::kIndexCardsMode || mode == MQSplitViewState::kIndexCardsListMode)
        MQView::SetPaneMode(mode);
}
