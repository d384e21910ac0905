#include "Common/Formats/MQFourFileReader.h"

#include "Common/Foundation/MQIStream.h"
#include "TelaText/Common/MQEngineStreamFile.h"
#include "TelaText/Engine/Files/TeDocItems.h"

bool MQFourFileReader::ReadHeader(MQIStream& stream, bool verify)
{
    // A header cut short is no header: reads past the end would leave the
    // values as they were.
    if (stream.GetRecordRemaining() < kHeaderLength)
        return false;
    std::int32_t length = 0;
    stream >> length;
    if (length != kHeaderLength)
        return false;
    // The values after the length mean nothing to the reader.
    std::int32_t word = 0;
    std::int16_t half = 0;
    stream >> word >> half >> half >> word >> half >> half;
    if (!verify)
        return true;
    const MQEngineStreamRef ref(&stream);
    return TeCheckDocument(ref.Ref(), &MQEngineStreamRead, stream.GetPosition()) == 0;
}

bool MQFourFileReader::CanRead(MQIStream& stream)
{
    MQIStream second(stream.GetStreamIMP());
    second.Rewind();
    const bool answer = ReadHeader(second, true);
    stream.Rewind();
    return answer;
}
