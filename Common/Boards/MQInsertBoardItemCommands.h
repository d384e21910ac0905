// New Beat and New Structure Point: a new item of the beat board just below
// the item selected last, or at the board's top left without one.
#pragma once

#include "Common/Framework/MQCommandImp.h"
#include "Common/ScriptModel/MQListMgr.h"

class MQDisplayBoard;

class MQInsertBoardItemCommand : public MQCommandImp {
public:
    // The board is not owned and outlives the command.
    MQInsertBoardItemCommand(MQDisplayBoard* board, MQListItemType type) : mBoard(board), mType(type) {}
    ~MQInsertBoardItemCommand() override;

    bool Execute() override;
    // Enabled on the beat board only.
    bool Update(const MQCommandUIObject& ui) override;

protected:
    // Where the new item goes: 5 below the item selected last.
    MQPoint GetInsertPoint() const;
    virtual void Inserted() {}

private:
    MQDisplayBoard* mBoard;
    MQListItemType mType;
};

class MQInsertBeatCommand : public MQInsertBoardItemCommand {
public:
    explicit MQInsertBeatCommand(MQDisplayBoard* board) : MQInsertBoardItemCommand(board, MQListItem::kBeat) {}
    ~MQInsertBeatCommand() override;

protected:
    void Inserted() override;
};

class MQInsertStructurePointCommand : public MQInsertBoardItemCommand {
public:
    explicit MQInsertStructurePointCommand(MQDisplayBoard* board)
        : MQInsertBoardItemCommand(board, MQListItem::kStructurePoint)
    {
    }
    ~MQInsertStructurePointCommand() override;
};
