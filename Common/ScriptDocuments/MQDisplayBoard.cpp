// Display boards as the script registers them.
#include "Common/ScriptDocuments/MQDisplayBoard.h"

#include <random>

namespace {

MQDisplayBoardFactory* gBoardFactory = nullptr;

} // namespace

MQSubscriberId NewSubscriberId()
{
    static std::mt19937_64 generator{std::random_device{}()};
    MQSubscriberId id{};
    for (std::size_t i = 0; i < id.size(); i += 8) {
        const std::uint64_t bits = generator();
        for (std::size_t k = 0; k < 8; ++k)
            id[i + k] = static_cast<std::uint8_t>(bits >> (8 * k));
    }
    id[6] = static_cast<std::uint8_t>((id[6] & 0x0F) | 0x40);
    id[8] = static_cast<std::uint8_t>((id[8] & 0x3F) | 0x80);
    return id;
}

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
