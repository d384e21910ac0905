// The beat board's view controller: its view holds the beat board view in
// a scroll view, bound to the script's beat board, and answers the board's
// commands (new beat, new structure point, cut, copy, paste, delete,
// select all) while the board has the keyboard. The text commands (font,
// size, style, colour, spacing), the reports, printing and the script's
// own dialogs stop here and do nothing, so that none of them reaches the
// script behind the board.
#pragma once

#include "Common/Framework/MQCommandID.h"
#include "Desktop/Framework/MCResponder.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class MCBeatBoardView;
class MCBoardScrollView;
class MQCommandUIObject;
class MQDisplayBoard;
class MQScript;

class MCBeatBoardViewController : public QWidget, public MCResponder {
    Q_OBJECT

public:
    static constexpr MQCommandID kNewBeatCommand = 2800;
    static constexpr MQCommandID kNewStructurePointCommand = 2801;

    // Binds the view to the script's beat board (raising as the script does
    // when it has none). The silenced commands are added to the controller's
    // own: the window's numbers the boards do not know.
    explicit MCBeatBoardViewController(MQScript* script, std::vector<MQCommandID> moreSilenced = {},
                                       QWidget* parent = nullptr);
    ~MCBeatBoardViewController() override;

    // Null once the board is gone.
    std::shared_ptr<MQDisplayBoard> board() const { return mBoard.lock(); }
    MCBeatBoardView* beatBoardView() const { return mBeatBoardView; }
    MCBoardScrollView* docView() const { return mDocView; }
    MQScript* script() const { return mScript; }

    // ---- Commands. Without the board each does nothing; each ends, as every
    // user action on the board does, with the boxes synced to the board.
    void insertNewBeat();
    void insertNewStructurePoint();
    void cut();
    void copy();
    // The keyboard stays on the board view.
    void paste();
    void deleteSelection();
    void selectAll();

    // Whether the command stops here and does nothing.
    bool isSilenced(MQCommandID tag) const;
    // Sets the item's state; false when it is not a board command nor a
    // silenced one. Without the board the board's commands are disabled.
    bool UpdateCommand(const MQCommandUIObject& ui);
    // The item's enabled state as UpdateCommand leaves it.
    bool validateUserInterfaceItem(MQCommandID tag);

    bool RespondsToAction(const std::string& action) const override;
    bool PerformAction(const std::string& action, MQCommandID tag) override;

private:
    // The board, or null with one warning for the controller's life.
    std::shared_ptr<MQDisplayBoard> lockBoard() const;
    static bool isBoardCommand(MQCommandID tag);

    MQScript* mScript;
    std::weak_ptr<MQDisplayBoard> mBoard;
    MCBeatBoardView* mBeatBoardView;
    MCBoardScrollView* mDocView;
    std::vector<MQCommandID> mMoreSilenced;
    mutable bool mWarned = false;
};
