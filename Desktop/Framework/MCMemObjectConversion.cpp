// Copies in both directions; neither side keeps the other's storage.
#include "Desktop/Framework/MCMemObjectConversion.h"

#include "Common/Foundation/MQMemObject.h"

#include <QByteArray>

// Copies bytes between the core's memory blocks and Qt byte arrays; a new block is rewound after
// the write so that reading starts at its first byte.
QByteArray ByteArrayFromMemObject(const MQMemObject& block)
{
    return QByteArray(block.GetDataConst(), block.GetLength());
}

std::unique_ptr<MQMemObject> MemObjectFromByteArray(const QByteArray& bytes)
{
    auto block = std::make_unique<MQMemObject>(0, 256);
    block->Write(bytes.constData(), static_cast<int32_t>(bytes.size()));
    block->SetPosition(0);
    return block;
}
