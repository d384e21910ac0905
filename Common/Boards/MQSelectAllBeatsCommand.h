// Select All while a board has the keyboard focus: on the beat board every
// item, or the whole text of the item being edited; elsewhere nothing.
#pragma once

#include "Common/Framework/MQCommandImp.h"

class MQDisplayBoard;

class MQSelectAllBeatsCommand : public MQCommandImp {
public:
    // The board is not owned; it may be null.
    explicit MQSelectAllBeatsCommand(MQDisplayBoard* board) : mBoard(board) {}
    ~MQSelectAllBeatsCommand() override;

    // False when the board left the command to the text being edited.
    bool Execute() override;
    // Enabled on the beat board only.
    bool Update(const MQCommandUIObject& item) override;

private:
    MQDisplayBoard* mBoard;
};
