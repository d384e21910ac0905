// The byte back end under every stream: a position, a length, and reads and
// writes at the position.
#pragma once

#include <cstdint>

class MQStreamIMP {
public:
    virtual ~MQStreamIMP();

    virtual int32_t GetPosition() const = 0;
    virtual void SetPosition(int32_t position) = 0;
    virtual int32_t GetLength() const = 0;
    virtual void SetLength(int32_t length) = 0;
    // Answers the number of bytes read, fewer than count at the end.
    virtual int32_t Read(void* destination, int32_t count) = 0;
    virtual void Write(const void* source, int32_t count) = 0;
};
