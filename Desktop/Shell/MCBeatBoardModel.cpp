/*
 * Puts a beat board's view controller into a script window's pane and keeps the matching core pane
 * beside it. A small host widget sits between the two, so that command validation and
 * GetController both reach the controller through the pane's widget. MakeController is called
 * first and may give null; the model accepts that and then shows an empty host. Scrolling and
 * focus calls look the controller up each time and do nothing, or give a default, without one.
 */
#include "Desktop/Shell/MCBeatBoardModel.h"

#include "Common/Framework/MQSplitViewState.h"
#include "Common/Navigator/MQReplaceCharacterCommand.h"
#include "Common/ScenePanes/MQBeatBoardPane.h"
#include "Common/ScriptDocuments/MQDisplayBoard.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Desktop/Boards/MCBeatBoardView.h"
#include "Desktop/Boards/MCBeatBoardViewController.h"
#include "Desktop/Reports/MCScriptCompareController.h"
#include "Desktop/Shell/MCCommandValidation.h"
#include "Desktop/Shell/MCMarrowquillApplication.h"

#include <QApplication>
#include <QVBoxLayout>

#include <exception>

namespace {

// Holds the controller; the window's validation finds the board's commands
// through it.
class MCBeatBoardPaneHost : public QWidget, public MCCommandUpdater {
public:
    explicit MCBeatBoardPaneHost(MCBeatBoardViewController* controller) : mController(controller)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        if (controller != nullptr) {
            // The layout makes the host the controller's parent, so Qt deletes the controller
            // along with the host. The focus proxy hands on any focus given to the host.
            layout->addWidget(controller);
            setFocusProxy(controller);
        }
    }
    bool UpdateCommand(const MQCommandUIObject& item) override
    {
        return mController != nullptr && mController->UpdateCommand(item);
    }
    MCBeatBoardViewController* GetController() const { return mController; }

private:
    MCBeatBoardViewController* mController;
};

} // namespace

MCBeatBoardModel::MCBeatBoardModel()
    : MCPaneView(MQSplitViewState::kBeatBoardPane, new MCBeatBoardPaneHost(nullptr), nullptr),
      mPane(std::make_unique<MQBeatBoardPane>())
{
    SetDisplayPane(mPane.get());
}

MCBeatBoardModel::MCBeatBoardModel(MCBeatBoardViewController* controller)
    : MCPaneView(MQSplitViewState::kBeatBoardPane, new MCBeatBoardPaneHost(controller), nullptr),
      mPane(std::make_unique<MQBeatBoardPane>())
{
    SetDisplayPane(mPane.get());
    // The script is reached through the view's board, so a view not yet bound to one leaves the
    // pane without a script.
    if (controller != nullptr && controller->beatBoardView() != nullptr)
        if (const std::shared_ptr<MQDisplayBoard> board = controller->beatBoardView()->board())
            mPane->SetScript(board->GetScript());
}

MCBeatBoardModel::~MCBeatBoardModel()
{
    // The base class is given a raw pointer and its destructor runs after this one, so it must let
    // go of the pane before the pane is destroyed.
    SetDisplayPane(nullptr);
    mPane.reset();
}

MCBeatBoardViewController* MCBeatBoardModel::MakeController(MQScript* script)
{
    if (script == nullptr)
        return nullptr;
    try {
        // Called only to see whether the board can be had; the result is dropped, and an exception
        // becomes a null controller.
        script->GetBoard(MQDisplayBoard::kBeatBoard, 0);
    } catch (const std::exception&) {
        return nullptr;
    }
    using namespace MCShellCommands;
    return new MCBeatBoardViewController(script, {kSaveAsPDF, kPageLayout, kSpelling, kThesaurus, kSpeechControl,
                                                  kFormatAssistant, kCollaborate, MCScriptCompareController::kCommand,
                                                  MQCommandIDs::kReplaceCharacter});
}

MCBeatBoardViewController* MCBeatBoardModel::GetController() const
{
    // The host keeps the only pointer to the controller, so the model has no second copy to keep
    // in step.
    const auto* host = dynamic_cast<const MCBeatBoardPaneHost*>(GetWidget());
    return host != nullptr ? host->GetController() : nullptr;
}

MQPoint MCBeatBoardModel::GetScrollOrigin() const
{
    const MCBeatBoardViewController* controller = GetController();
    return controller != nullptr ? controller->beatBoardView()->scrollOrigin() : MQPoint();
}

void MCBeatBoardModel::SetScrollOrigin(const MQPoint& origin)
{
    if (MCBeatBoardViewController* controller = GetController())
        controller->beatBoardView()->setScrollOrigin(origin);
}

bool MCBeatBoardModel::HasFocus() const
{
    const QWidget* view = GetController();
    const QWidget* focus = QApplication::focusWidget();
    // The focus is often on a child of the controller, and isAncestorOf is false for the widget
    // itself, hence both tests.
    return view != nullptr && focus != nullptr && (focus == view || view->isAncestorOf(focus));
}

void MCBeatBoardModel::ResignFocus()
{
    // Focus held elsewhere, such as in another pane, is left alone.
    if (!HasFocus())
        return;
    if (QWidget* focus = QApplication::focusWidget())
        focus->clearFocus();
}
