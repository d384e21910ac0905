/*
 * Checks that a nested text is present before it is read or skipped: the length is read ahead,
 * then the stream goes back so that ReadObject starts at that length again.
 */
#include "Common/ScriptDocuments/MQEmbeddedRecordReading.h"

#include "TelaText/Common/MQTelaText.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQNullStreamObject.h"

void RequireRecordBytes(const MQIStream& stream, std::int32_t count)
{
    if (stream.GetRecordRemaining() < count)
        MQIStream::ThrowCorruptedFile();
}

namespace {

// A nested object's length must be there and must not say "no object".
void RequireNestedObject(MQIStream& stream)
{
    RequireRecordBytes(stream, 4);
    const std::int32_t at = stream.GetPosition();
    // Starting at -1 makes a read that stores nothing count as no object.
    std::int32_t length = -1;
    stream >> length;
    if (length < 0)
        MQIStream::ThrowCorruptedFile();
    stream.Seek(at);
}

} // namespace

void ReadRequiredText(MQIStream& stream, MQTelaText& text)
{
    RequireNestedObject(stream);
    stream.ReadObject(text);
}

void SkipRequiredText(MQIStream& stream)
{
    RequireNestedObject(stream);
    MQNullStreamObject skipped;
    stream.ReadObject(skipped);
}
