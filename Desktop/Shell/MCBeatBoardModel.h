// The beat board pane of a script window (type 6, mode 6): the beat
// board's view controller in a pane view, with the window's menu
// validation reaching the controller. It owns the core pane, which knows
// the script once the controller's view is bound to the board.
#pragma once

#include "Common/Foundation/MQGenericPoint.h"
#include "Desktop/Shell/MCPaneView.h"

#include <memory>
#include <vector>

class MCBeatBoardViewController;
class MQBeatBoardPane;
class MQScript;

class MCBeatBoardModel : public MCPaneView {
public:
    // Only the pane, showing no script.
    MCBeatBoardModel();
    // Takes the controller; the pane gets the script of the board its
    // view is bound to.
    explicit MCBeatBoardModel(MCBeatBoardViewController* controller);
    // The pane goes before the view.
    ~MCBeatBoardModel() override;

    // A controller over the script's beat board, the window's own
    // commands silenced as well; null when the script has no beat board.
    static MCBeatBoardViewController* MakeController(MQScript* script);

    MQBeatBoardPane* GetPane() const { return mPane.get(); }
    MCBeatBoardViewController* GetController() const;
    std::uint16_t GetKind() const { return GetPaneType(); }
    // The board draws itself as it changes.
    void Refresh() override {}
    MQPoint GetScrollOrigin() const;
    void SetScrollOrigin(const MQPoint& origin);
    // The keyboard is in the controller's view.
    bool HasFocus() const;
    // No view of the window keeps the keyboard.
    void ResignFocus();

private:
    std::unique_ptr<MQBeatBoardPane> mPane;
};
