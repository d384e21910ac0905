// Text goes on the pasteboard as a block under the text data type.
#include "Common/Framework/MQClipboardImp.h"

#include "Common/Foundation/MQFourCharCode.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Framework/MQClipboard.h"

MQClipboardImp::~MQClipboardImp() = default;

void MQClipboardImp::PutString(const std::string& text, int32_t pasteboard)
{
    MQMemObject block(0, 256);
    block.Write(text.data(), GetStringLength(text));
    block.SetPosition(0);
    PutData(MQClipboard::TextDataType(), block, pasteboard);
}

int32_t MQClipboardImp::GetStringLength(const std::string& text)
{
    return static_cast<int32_t>(text.size());
}
