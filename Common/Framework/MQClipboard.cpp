// Forwards to the clipboard the platform installed; without one, writes do
// nothing and reads find nothing.
#include "Common/Framework/MQClipboard.h"

#include "Common/Foundation/MQFourCharCode.h"
#include "Common/Foundation/MQIDataStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQODataStream.h"

// Wraps the installed clipboard in static calls and turns stream objects into memory blocks and
// back. PutObject serialises through ObjectData and hands the block to PutData; GetObject fetches
// a block with GetData and reads the object from it. The installed clipboard is looked up anew for
// each transfer and never kept here.
const MQFourCharCode& MQClipboard::TextDataType()
{
    static const MQFourCharCode type = MQFourCharCode::FromText("TEXT");
    return type;
}

const MQFourCharCode& MQClipboard::EngineScrapDataType()
{
    static const MQFourCharCode type = MQFourCharCode::FromText("PAG10");
    return type;
}

const MQFourCharCode& MQClipboard::ListItemsDataType()
{
    static const MQFourCharCode type = MQFourCharCode::FromText("ListItems");
    return type;
}

void MQClipboard::Clear(int32_t pasteboard)
{
    if (MQClipboardImp* clipboard = MQClipboardImp::GetInstance())
        clipboard->Clear(pasteboard);
}

void MQClipboard::PutData(const MQFourCharCode& type, const MQMemObject& block, int32_t pasteboard)
{
    if (MQClipboardImp* clipboard = MQClipboardImp::GetInstance())
        clipboard->PutData(type, block, pasteboard);
}

void MQClipboard::PutObject(const MQFourCharCode& type, const MQStreamObject& object, int32_t pasteboard)
{
    // The temporary block lives only until PutData returns.
    PutData(type, *ObjectData(object), pasteboard);
}

std::unique_ptr<MQMemObject> MQClipboard::ObjectData(const MQStreamObject& object)
{
    // The inner scope destroys the stream before the block is rewound, so nothing it does on
    // destruction can follow the rewind.
    auto block = std::make_unique<MQMemObject>(0, 256);
    {
        MQODataStream stream(*block);
        stream.WriteObject(object);
    }
    block->SetPosition(0);
    return block;
}

bool MQClipboard::GetObject(const MQFourCharCode& type, MQStreamObject& object, int32_t pasteboard)
{
    const std::unique_ptr<MQMemObject> block = GetData(type, pasteboard);
    // An empty block counts as nothing found, like null, and the object is left untouched.
    if (!block || block->GetLength() == 0)
        return false;
    block->SetPosition(0);
    MQIDataStream stream(*block);
    // Tested before ReadObject touches the object: data that is present but not recognised as
    // native raises, while absent data only answers false.
    if (!stream.IsNativeFile())
        MQIStream::ThrowCorruptedFile();
    stream.ReadObject(object);
    return true;
}

std::unique_ptr<MQMemObject> MQClipboard::GetData(const MQFourCharCode& type, int32_t pasteboard)
{
    if (MQClipboardImp* clipboard = MQClipboardImp::GetInstance())
        return clipboard->GetData(type, pasteboard);
    // With no clipboard installed the caller still gets a block, which GetObject's length test
    // turns into false.
    return std::make_unique<MQMemObject>(0, 256);
}

void MQClipboard::PutString(const std::string& text, int32_t pasteboard)
{
    if (MQClipboardImp* clipboard = MQClipboardImp::GetInstance())
        clipboard->PutString(text, pasteboard);
}

bool MQClipboard::HasData(const MQFourCharCode& type, int32_t pasteboard)
{
    MQClipboardImp* clipboard = MQClipboardImp::GetInstance();
    return clipboard && clipboard->HasData(type, pasteboard);
}
