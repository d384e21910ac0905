#include "TelaText/Common/MQEngineStreamFile.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"
#include "TelaText/Engine/Base/TeEngine.h"
#include "TelaText/Engine/Base/TeMemBlock.h"

#include <vector>

namespace {

// The streams of the writes and reads in progress, named to the engine by
// their place here (a file reference is 32 bits).
std::vector<void*>& ActiveStreams()
{
    static std::vector<void*> streams;
    return streams;
}

template <class Stream>
Stream& StreamOf(std::uint32_t ref)
{
    return *static_cast<Stream*>(ActiveStreams().at(ref - 1));
}

} // namespace

MQEngineStreamRef::MQEngineStreamRef(void* stream)
{
    ActiveStreams().push_back(stream);
    mRef = static_cast<std::uint32_t>(ActiveStreams().size());
}

MQEngineStreamRef::~MQEngineStreamRef() { ActiveStreams().pop_back(); }

std::int32_t MQEngineStreamWrite(void* data, std::int16_t verb, std::int32_t* position, std::int32_t count,
                                 std::uint32_t ref)
{
    if (verb != 0 && verb != 1)
        return 0;
    MQOStream& stream = StreamOf<MQOStream>(ref);
    if (count > 0) {
        const void* bytes = data;
        if (verb == 1)
            bytes = TeBlockPtr<std::uint8_t>(*static_cast<const TeMemRef*>(data));
        stream.WriteBytes(bytes, count);
    }
    *position += count;
    return 0;
}

std::int32_t MQEngineStreamRead(void* data, std::int16_t verb, std::int32_t* position, std::int32_t count,
                                std::uint32_t ref)
{
    MQIStream& stream = StreamOf<MQIStream>(ref);
    if (verb == 2) {
        *static_cast<std::int32_t*>(data) = stream.GetReadEnd();
        return 0;
    }
    if (verb != 0 && verb != 1)
        return 0;
    // The count comes from the file: one past what is there is refused
    // before a block is sized for it.
    if (count < 0 || *position < 0 || std::int64_t{*position} + count > stream.GetReadEnd())
        return kTeEndOfFile;
    if (stream.GetPosition() != *position)
        stream.Seek(*position);
    void* bytes = data;
    if (verb == 1) {
        const TeMemRef block = *static_cast<const TeMemRef*>(data);
        TeSetBlockCount(block, count);
        bytes = TeBlockPtr<std::uint8_t>(block);
    }
    if (count > 0 && stream.ReadBytes(bytes, count) != count)
        return kTeEndOfFile;
    *position += count;
    return 0;
}
