// Decoding of the stored value encoding and the length framing of objects.
#include "Common/Foundation/MQIStream.h"

#include "Common/Foundation/MQByteOrder.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFileStreamIMP.h"
#include "Common/Foundation/MQGenericRange.h"
#include "Common/Foundation/MQGenericRect.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQMemStreamIMP.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQStreamIMP.h"
#include "Common/Foundation/MQStreamProgress.h"
#include "Common/Foundation/MQStreamObject.h"
#include "Common/Foundation/MQString.h"

#include <algorithm>
#include <bit>
#include <type_traits>

namespace {

constexpr int32_t kCopyChunk = 1024;

int32_t WrappingSum(int64_t a, int64_t b)
{
    // The sum is formed in 64 bits and cut to its low 32, so 2147483647 + 1 gives -2147483648
    // instead of a signed overflow, which would be undefined.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(a + b)));
}

// Restores the enclosing record's limit also when an object's reader throws.
class ReadEndGuard {
public:
    // The old limit is saved before the new one is set, so guards of nested objects restore their
    // limits from the innermost outwards.
    ReadEndGuard(int32_t& readEnd, int32_t newEnd) : mReadEnd(readEnd), mSaved(readEnd) { mReadEnd = newEnd; }
    ~ReadEndGuard() { mReadEnd = mSaved; }
    ReadEndGuard(const ReadEndGuard&) = delete;
    ReadEndGuard& operator=(const ReadEndGuard&) = delete;

private:
    int32_t& mReadEnd;
    int32_t mSaved;
};

} // namespace

// The back end must not be null, since it is used at once; it must also outlive the stream, which
// keeps only the pointer.
MQIStream::MQIStream(MQStreamIMP* backEnd) : mBackEnd(backEnd)
{
    mBackEnd->SetPosition(0);
}

// mOwnedBackEnd is declared before mBackEnd and so is initialised first; swapping the two members
// would make get() read an unset pointer.
MQIStream::MQIStream(MQMemObject& block)
    : mOwnedBackEnd(std::make_unique<MQMemStreamIMP>(block)), mBackEnd(mOwnedBackEnd.get())
{
    block.SetPosition(0);
}

MQIStream::MQIStream(MQFileStream& file)
    : mOwnedBackEnd(std::make_unique<MQFileStreamIMP>(file)), mBackEnd(mOwnedBackEnd.get())
{
    MQIStream::Rewind();
}

MQIStream::~MQIStream()
{
    // Ends a report that is still open, for instance when a reader threw before StopProgress was
    // reached.
    StopProgress();
}

void MQIStream::StartProgress()
{
    // The display is made on first use and kept for later reports.
    if (!mProgress)
        mProgress = MQStreamProgress::Make();
    mProgressOn = true;
    if (mProgress)
        mProgress->Begin(MQStreamProgress::Direction::kReading, GetLength() - GetPosition());
}

void MQIStream::StopProgress()
{
    // Makes a second call harmless, so the destructor can follow an explicit StopProgress without
    // ending the report twice.
    if (!mProgressOn)
        return;
    mProgressOn = false;
    if (mProgress)
        mProgress->End();
}

void MQIStream::ThrowCorruptedFile()
{
    throw MQException("Corrupted file", 0);
}

int32_t MQIStream::GetPosition() const { return mBackEnd->GetPosition(); }
void MQIStream::Seek(int32_t position) { mBackEnd->SetPosition(position); }
bool MQIStream::AtEnd() const { return mBackEnd->GetPosition() == mBackEnd->GetLength(); }
int32_t MQIStream::GetLength() const { return mBackEnd->GetLength(); }

void MQIStream::Rewind()
{
    mBackEnd->SetPosition(0);
    mReadEnd = -1;
}

int32_t MQIStream::GetReadEnd() const
{
    // -1 means that no object is being read.
    return mReadEnd == -1 ? GetLength() : mReadEnd;
}

int32_t MQIStream::GetRecordRemaining() const
{
    // The nearer of the two limits counts: with a record end of 50, a length of 40 and the
    // position at 30, 10 bytes remain. A position past the limit gives 0, not a negative number.
    return std::max(0, std::min(GetReadEnd(), GetLength()) - GetPosition());
}

void MQIStream::CheckCount(int32_t count, int32_t itemSize) const
{
    // The product is taken in 64 bits: 1073741824 items of 4 bytes would wrap to 0 in 32 bits and
    // pass the test.
    if (count < 0 || int64_t(count) * itemSize > GetRecordRemaining())
        ThrowCorruptedFile();
}

bool MQIStream::CanRead() const
{
    if (AtEnd())
        return false;
    return mReadEnd == -1 || GetPosition() < mReadEnd;
}

int32_t MQIStream::ReadRaw(void* destination, int32_t count)
{
    if (count <= 0)
        return 0;
    if (mProgressOn && mProgress)
        mProgress->Update(mBackEnd->GetPosition());
    return mBackEnd->Read(destination, count);
}

int32_t MQIStream::ReadBytes(void* destination, int32_t count)
{
    if (count <= 0 || !CanRead())
        return 0;
    return ReadRaw(destination, count);
}

// A value cut off by the end of the data leaves its target unchanged.
bool MQIStream::ReadExactly(void* destination, int32_t count)
{
    return CanRead() && ReadRaw(destination, count) == count;
}

bool MQIStream::ReadBig32(int32_t& value)
{
    unsigned char b[4];
    if (!ReadExactly(b, 4))
        return false;
    // The first byte is the highest: 00 00 01 02 gives 258.
    value = static_cast<int32_t>(MQByteOrder::GetBig32(b));
    return true;
}

MQIStream& MQIStream::operator>>(char& value)
{
    char byte = 0;
    if (ReadExactly(&byte, 1))
        value = byte;
    return *this;
}

MQIStream& MQIStream::operator>>(short& value)
{
    unsigned char b[2];
    if (ReadExactly(b, 2))
        value = static_cast<short>(MQByteOrder::GetBig16(b));
    return *this;
}

MQIStream& MQIStream::operator>>(long& value)
{
    int32_t v;
    if (ReadBig32(v))
        value = v;
    return *this;
}

MQIStream& MQIStream::operator>>(int& value)
{
    int32_t v;
    if (ReadBig32(v))
        value = v;
    return *this;
}

MQIStream& MQIStream::operator>>(double& value)
{
    unsigned char b[8];
    if (ReadExactly(b, 8))
        value = std::bit_cast<double>(MQByteOrder::GetLittle(b, 8));
    return *this;
}

MQIStream& MQIStream::operator>>(bool& value)
{
    unsigned char b[2];
    // A bool takes two bytes in the stream, and any non-zero value is true.
    if (ReadExactly(b, 2))
        value = MQByteOrder::GetBig16(b) != 0;
    return *this;
}

MQIStream& MQIStream::operator>>(float& value)
{
    unsigned char b[4];
    if (ReadExactly(b, 4))
        value = std::bit_cast<float>(static_cast<uint32_t>(MQByteOrder::GetLittle(b, 4)));
    return *this;
}

// Reads a 32-bit count and then that many bytes. A negative count leaves the target as it was,
// while a count of 0 sets it to an empty string.
template <class T> void MQIStream::ReadCounted(T& value)
{
    if (!CanRead())
        return;
    // Starting at -1 makes a count that is cut off by the end of the data look like an absent
    // string.
    int32_t count = -1;
    *this >> count;
    if (count < 0)
        return;
    // Must come before the allocation below, whose size is taken from the data.
    CheckCount(count);
    std::string bytes(std::size_t(count), '\0');
    // ReadRaw answers 0 for a count of 0, so an empty string at the very end of the data is
    // accepted; ReadExactly would refuse it because CanRead is false there.
    if (ReadRaw(bytes.data(), count) != count)
        ThrowCorruptedFile();
    value = T(std::move(bytes));
}

void MQIStream::ReadString(std::string& value) { ReadCounted(value); }
void MQIStream::ReadMQString(MQString& value) { ReadCounted(value); }

// Elements are appended to what the vector already holds; it is not cleared first. An element with
// a negative count is still added, as an empty one.
template <class T> void MQIStream::ReadVector(std::vector<T>& values)
{
    if (!CanRead())
        return;
    int32_t count = -1;
    *this >> count;
    if (count <= 0)
        return;
    // Every element takes at least its 4-byte count.
    CheckCount(count, 4);
    for (int32_t i = 0; i < count; ++i) {
        T element;
        if constexpr (std::is_same_v<T, MQString>)
            ReadMQString(element);
        else
            ReadString(element);
        values.push_back(std::move(element));
    }
}

void MQIStream::ReadMQStringVector(std::vector<MQString>& values) { ReadVector(values); }
void MQIStream::ReadStringVector(std::vector<std::string>& values) { ReadVector(values); }

void MQIStream::ReadPoint(MQGenericPoint<int>& point)
{
    *this >> point.x >> point.y;
}

// Edges of stored data may be far apart: sides wrap rather than overflow.
void MQIStream::ReadRect(MQGenericRect<int>& rect)
{
    // The edges start from the rectangle passed in, so an edge that cannot be read keeps its old
    // value.
    int left = rect.origin.x;
    int top = rect.origin.y;
    int right = WrappingSum(rect.origin.x, rect.size.width);
    int bottom = WrappingSum(rect.origin.y, rect.size.height);
    *this >> left >> top >> right >> bottom;
    // Edges are turned back into sides: left 10 and right 110 give a width of 100.
    rect = MQGenericRect<int>(left, top, WrappingSum(right, -int64_t(left)), WrappingSum(bottom, -int64_t(top)));
}

void MQIStream::ReadDimension(MQGenericDimension<int>& size)
{
    *this >> size.width >> size.height;
}

void MQIStream::ReadRange(MQGenericRange<int>& range)
{
    *this >> range.start >> range.end;
}

void MQIStream::ReadBlock(MQOStream& out)
{
    if (!CanRead())
        return;
    int32_t count = 0;
    *this >> count;
    if (count <= 0)
        return;
    CheckCount(count);
    char buffer[kCopyChunk];
    while (count > 0) {
        // A block of 2500 bytes is copied as 1024, 1024 and 452, so memory use does not grow with
        // the block.
        const int32_t n = ReadRaw(buffer, std::min(count, kCopyChunk));
        // Without this test a read that yields nothing would leave count unchanged and the loop
        // would never end.
        if (n <= 0)
            ThrowCorruptedFile();
        out.WriteBytes(buffer, n);
        count -= n;
    }
}

// Reads a length, lets the object read itself within that limit, then moves to the record's end.
// Objects may call this again for nested ones, each confined to its parent's record.
void MQIStream::ReadObject(MQStreamObject& object)
{
    int32_t count = -1;
    *this >> count;
    // -1 stands for no object, and the target's Read is not called; other negative lengths raise
    // an error in CheckCount.
    if (count == -1)
        return;
    // A record must fit in its enclosing one: this stops a bad length
    // before any back end is moved past the end of the data.
    CheckCount(count);
    // The sum cannot overflow, because CheckCount has shown that it lies within the data.
    const int32_t end = GetPosition() + count;
    ReadEndGuard guard(mReadEnd, end);
    object.Read(*this);
    // Whatever the object left unread is skipped, so the next value is found even when the record
    // holds more than its reader knows.
    if (GetPosition() != end)
        Seek(end);
}

bool MQIStream::BeginKey(const MQString&)
{
    // This format stores no keys, so the name is ignored and the caller goes on to read the value
    // at the position.
    return true;
}
