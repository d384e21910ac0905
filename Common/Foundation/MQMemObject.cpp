// Growth, insertion and deletion of a memory block.
#include "Common/Foundation/MQMemObject.h"

#include "Common/Foundation/MQException.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Sizes are 32-bit; a block that would pass that is refused rather than wrapped.
int32_t CheckedEnd(int32_t base, int32_t count)
{
    const int64_t end = int64_t(base) + int64_t(count);
    if (end > std::numeric_limits<int32_t>::max())
        throw MQException("Memory block too large");
    return int32_t(end);
}

} // namespace

MQMemObject::MQMemObject(int32_t initialSize, int32_t growIncrement)
    : mAllocated(std::max<int32_t>(initialSize, 1)), mGrowIncrement(std::max<int32_t>(growIncrement, 0))
{
    mData = std::make_unique<char[]>(std::size_t(mAllocated));
}

MQMemObject::~MQMemObject() = default;

void MQMemObject::Reserve(int32_t size)
{
    if (mAllocated >= size)
        return;
    // Growing by half the size as well keeps a run of small writes linear;
    // the increment stays the least step, so small blocks grow as before.
    const int64_t step = std::max<int64_t>(mGrowIncrement, mAllocated / 2);
    const int64_t grown = std::min<int64_t>(int64_t(mAllocated) + step, std::numeric_limits<int32_t>::max());
    const int32_t newSize = std::max<int32_t>(int32_t(grown), size);
    // Past the bytes kept the block reads as zeros, as a new one does.
    auto data = std::make_unique_for_overwrite<char[]>(std::size_t(newSize));
    if (mLength > 0)
        std::memcpy(data.get(), mData.get(), std::size_t(mLength));
    std::memset(data.get() + std::max(mLength, 0), 0, std::size_t(newSize - std::max(mLength, 0)));
    mData = std::move(data);
    mAllocated = newSize;
}

void MQMemObject::Write(const void* source, int32_t count)
{
    if (count <= 0)
        return;
    const int32_t end = CheckedEnd(mPosition, count);
    Reserve(end);
    std::memcpy(mData.get() + mPosition, source, std::size_t(count));
    mPosition = end;
    mLength = std::max(mLength, mPosition);
}

int32_t MQMemObject::Read(void* destination, int32_t count)
{
    const int32_t n = std::min(count, mLength - mPosition);
    if (n <= 0)
        return 0;
    std::memcpy(destination, mData.get() + mPosition, std::size_t(n));
    mPosition += n;
    return n;
}

void MQMemObject::SetPosition(int32_t position)
{
    mPosition = std::clamp(position, 0, mLength);
}

void MQMemObject::SetLength(int32_t length)
{
    length = std::max(length, 0);
    Reserve(length);
    mLength = length;
    mPosition = std::min(mPosition, mLength);
}

void MQMemObject::Delete(int32_t count)
{
    if (count <= 0 || AtEnd())
        return;
    const int32_t removed = std::min(count, mLength - mPosition);
    std::memmove(mData.get() + mPosition, mData.get() + mPosition + removed, std::size_t(mLength - mPosition - removed));
    mLength -= removed;
}

void MQMemObject::Insert(const void* source, int32_t count)
{
    if (count <= 0)
        return;
    const int32_t newLength = CheckedEnd(mLength, count);
    Reserve(newLength);
    std::memmove(mData.get() + mPosition + count, mData.get() + mPosition, std::size_t(mLength - mPosition));
    std::memcpy(mData.get() + mPosition, source, std::size_t(count));
    mLength = newLength;
    mPosition += count;
}
