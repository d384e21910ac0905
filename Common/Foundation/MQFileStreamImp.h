// The platform file under a buffered file stream. Failures of the file
// system are raised as the file exceptions; only Open reports by its result.
#pragma once

#include <cstdint>

class MQFileStreamImp {
public:
    virtual ~MQFileStreamImp();

    // Writes all the bytes or raises.
    virtual void Write(const void* source, int32_t count) = 0;
    // Answers the bytes read, fewer than count only at the end of the file.
    virtual int32_t Read(void* destination, int32_t count) = 0;
    virtual int32_t GetPosition() = 0;
    virtual void SetPosition(int32_t position) = 0;
    virtual int32_t GetSize() = 0;
    virtual void SetSize(int32_t size) = 0;
    // Forces the data to the disk.
    virtual void Flush() = 0;
    // Writing opens for reading and writing and never truncates; answers 0
    // or the platform's error code.
    virtual int Open(bool write) = 0;
    virtual void Close() = 0;
};
