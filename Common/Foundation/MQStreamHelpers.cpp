// Keyed integers and memory blocks over the streams' typed operations.
#include "Common/Foundation/MQStreamHelpers.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQString.h"

MQIStream& ReadNamedInt(MQIStream& stream, const MQString& key, int32_t* value)
{
    if (stream.BeginKey(key)) {
        stream >> *value;
        stream.EndKey();
    }
    return stream;
}

MQOStream& WriteNamedInt(MQOStream& stream, const MQString& key, const int32_t* value)
{
    stream.BeginKey(key);
    stream << *value;
    stream.EndKey();
    return stream;
}

MQIStream& ReadKeyedFlag(MQIStream& stream, const MQString& key, bool* value)
{
    if (stream.BeginKey(key)) {
        stream >> *value;
        stream.EndKey();
    }
    return stream;
}

MQOStream& WriteKeyedFlag(MQOStream& stream, const MQString& key, bool value)
{
    stream.BeginKey(key);
    stream << value;
    stream.EndKey();
    return stream;
}

MQIStream& ReadNamedObject(MQIStream& stream, const MQString& key, MQStreamObject& object)
{
    if (stream.BeginKey(key)) {
        stream.ReadObject(object);
        stream.EndKey();
    }
    return stream;
}

MQOStream& WriteNamedObject(MQOStream& stream, const MQString& key, const MQStreamObject& object)
{
    stream.BeginKey(key);
    stream.WriteObject(object);
    stream.EndKey();
    return stream;
}

void ReadMemObject(MQIStream& stream, MQMemObject& block)
{
    if (!stream.CanRead())
        return;
    int32_t count = -1;
    stream >> count;
    if (count < 0 || count > stream.GetLength() - stream.GetPosition())
        MQIStream::ThrowCorruptedFile();
    block.SetLength(count);
    block.SetPosition(0);
    if (count > 0 && stream.ReadBytes(block.GetData(), count) != count)
        MQIStream::ThrowCorruptedFile();
}

void WriteMemObject(MQOStream& stream, const MQMemObject& block)
{
    stream << block.GetLength();
    stream.WriteBytes(block.GetDataConst(), block.GetLength());
}
