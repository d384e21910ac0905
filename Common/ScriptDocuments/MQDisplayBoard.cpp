// Display boards as the script registers them.
#include "Common/ScriptDocuments/MQDisplayBoard.h"


#include <algorithm>

namespace {

MQDisplayBoardFactory* gBoardFactory = nullptr;

} // namespace

MQSubscriberId NewSubscriberId() { return NewUUID(); }

MQDisplayBoard::~MQDisplayBoard() = default;

MQDisplayBoardFactory::~MQDisplayBoardFactory() = default;

std::shared_ptr<MQDisplayBoard> MQDisplayBoardFactory::CreateBoard(std::int32_t kind, MQScript&)
{
    return std::make_shared<MQDisplayBoard>(kind);
}

void MQDisplayBoardFactory::SetInstance(MQDisplayBoardFactory* factory)
{
    gBoardFactory = factory;
}

MQDisplayBoardFactory& MQDisplayBoardFactory::GetInstance()
{
    static MQDisplayBoardFactory plain;
    return gBoardFactory ? *gBoardFactory : plain;
}
