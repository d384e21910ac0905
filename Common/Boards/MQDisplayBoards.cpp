/*
 * Picks the board class for a kind number, leaves other kinds to the base factory, and installs or
 * withdraws itself as the factory in use.
 */
#include "Common/Boards/MQDisplayBoards.h"

#include "Common/Boards/MQBeatDisplayBoard.h"
#include "Common/Boards/MQBoardUndo.h"
#include "Common/Boards/MQStoryMapDisplayBoard.h"
#include "Common/ScriptDocuments/MQScriptUndo.h"

MQDisplayBoards::~MQDisplayBoards() = default;

std::shared_ptr<MQDisplayBoard> MQDisplayBoards::CreateBoard(std::int32_t kind, MQScript& script)
{
    if (kind == MQDisplayBoard::kStoryMap)
        return std::make_shared<MQStoryMapDisplayBoard>();
    if (kind == MQDisplayBoard::kBeatBoard)
        return std::make_shared<MQBeatDisplayBoard>();
    return MQDisplayBoardFactory::CreateBoard(kind, script);
}

void MQInstallDisplayBoards()
{
    // Static because SetInstance gets its address, which must stay valid after this function
    // returns.
    static MQDisplayBoards boards;
    MQDisplayBoardFactory::SetInstance(&boards);
    SetBoardUndoMaker(&MQCreateBoardUndoObject);
}

void MQUninstallDisplayBoards() { MQDisplayBoardFactory::SetInstance(nullptr); }
