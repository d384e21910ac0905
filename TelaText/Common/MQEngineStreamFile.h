// The engine's file procedures over this system's streams: a stream in use
// is named to the engine by a 32-bit reference for as long as its
// MQEngineStreamRef lives.
#pragma once

#include <cstdint>

class MQEngineStreamRef {
public:
    // The stream (an MQIStream for reading, an MQOStream for writing) stays
    // the caller's.
    explicit MQEngineStreamRef(void* stream);
    ~MQEngineStreamRef();
    MQEngineStreamRef(const MQEngineStreamRef&) = delete;
    MQEngineStreamRef& operator=(const MQEngineStreamRef&) = delete;
    std::uint32_t Ref() const { return mRef; }

private:
    std::uint32_t mRef = 0;
};

// Verbs 0 and 1 write bytes or a block's bytes at the stream's end.
std::int32_t MQEngineStreamWrite(void* data, std::int16_t verb, std::int32_t* position, std::int32_t count,
                                 std::uint32_t ref);
// Verbs 0 and 1 read bytes or a block's bytes, 2 answers the read end. A
// count the stream cannot hold from the position on is the end of the file
// before anything is allocated for it.
std::int32_t MQEngineStreamRead(void* data, std::int16_t verb, std::int32_t* position, std::int32_t count,
                                std::uint32_t ref);
