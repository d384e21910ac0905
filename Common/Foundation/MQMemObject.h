// A growable block of bytes with a read/write position: the storage behind
// every in-memory stream.
#pragma once

#include <cstdint>
#include <memory>

class MQMemObject {
public:
    explicit MQMemObject(int32_t initialSize = 0, int32_t growIncrement = 256);
    MQMemObject(const MQMemObject&) = delete;
    MQMemObject& operator=(const MQMemObject&) = delete;
    virtual ~MQMemObject();

    virtual void Write(const void* source, int32_t count);
    // Copies what remains up to count; answers the number of bytes copied.
    virtual int32_t Read(void* destination, int32_t count);
    virtual bool AtEnd() const { return mPosition == mLength; }
    virtual int32_t GetPosition() const { return mPosition; }
    virtual void SetPosition(int32_t position);
    virtual int32_t GetLength() const { return mLength; }
    // Bytes added at the end have no defined content until written.
    virtual void SetLength(int32_t length);
    virtual void Truncate() { SetLength(mPosition); }
    virtual void Delete(int32_t count);
    virtual void Insert(const void* source, int32_t count);

    char* GetData() { return mData.get(); }
    const char* GetDataConst() const { return mData.get(); }
    int32_t GetAllocatedSize() const { return mAllocated; }
    // Grows the allocation to hold size bytes, by at least the increment
    // and at least half the allocated size.
    void Reserve(int32_t size);

private:
    std::unique_ptr<char[]> mData;
    int32_t mAllocated = 0;
    int32_t mLength = 0;
    int32_t mGrowIncrement = 0;
    int32_t mPosition = 0;
};
