#include "Common/ScriptDocuments/MQEmbeddedRecordReading.h"

#include "TelaText/Common/MQTelaText.h"

#include "Common/Foundation/MQIStream.h"

void RequireRecordBytes(const MQIStream& stream, std::int32_t count)
{
    if (stream.GetRecordRemaining() < count)
        MQIStream::ThrowCorruptedFile();
}

void ReadRequiredText(MQIStream& stream, MQTelaText& text)
{
    RequireRecordBytes(stream, 4);
    const std::int32_t at = stream.GetPosition();
    std::int32_t length = -1;
    stream >> length;
    if (length < 0)
        MQIStream::ThrowCorruptedFile();
    stream.Seek(at);
    stream.ReadObject(text);
}
