// The boards a script shows: its story map and its beat board. Installing
// them (once, at start-up, with the item kinds) makes every new script
// register these instead of plain boards, and gives the script the undo
// records of board edits.
#pragma once

#include "Common/ScriptDocuments/MQDisplayBoard.h"

class MQDisplayBoards : public MQDisplayBoardFactory {
public:
    ~MQDisplayBoards() override;
    // Kind 0 the story map, 1 the beat board, any other a plain board.
    std::shared_ptr<MQDisplayBoard> CreateBoard(std::int32_t kind, MQScript& script) override;
};

void MQInstallDisplayBoards();
// The plain boards back, for programs that test the board base alone.
void MQUninstallDisplayBoards();
