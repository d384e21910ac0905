// Encoding of the stored values and the length framing of objects.
#include "Common/Foundation/MQOStream.h"

#include "Common/Foundation/MQByteOrder.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFileStreamIMP.h"
#include "Common/Foundation/MQGenericRange.h"
#include "Common/Foundation/MQGenericRect.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQMemStreamIMP.h"
#include "Common/Foundation/MQStreamIMP.h"
#include "Common/Foundation/MQStreamObject.h"
#include "Common/Foundation/MQStreamProgress.h"
#include "Common/Foundation/MQString.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace {

// Encodes values into a seekable back end, either one passed in or one made here for a memory
// block or a file. The encoders end in WriteBytes, which grows the back end before writing.
// Integers go out big-endian, int and long in four bytes, short and bool in two; floating-point
// values go out little-endian. Text and vectors carry a count in front, while objects and copied
// streams write a placeholder first and patch it once the size is known.
constexpr int32_t kCopyChunk = 1024;

int32_t CheckedLength(std::size_t size)
{
    if (size > std::size_t(std::numeric_limits<int32_t>::max()))
        throw MQException("Text too long for a stream");
    return int32_t(size);
}

} // namespace

// The back end is not owned: it must be non-null and stay alive while the stream is used. Whatever
// it held is dropped.
MQOStream::MQOStream(MQStreamIMP* backEnd) : mBackEnd(backEnd)
{
    mBackEnd->SetLength(0);
    mBackEnd->SetPosition(0);
}

MQOStream::MQOStream(MQMemObject& block)
    : mOwnedBackEnd(std::make_unique<MQMemStreamIMP>(block)), mBackEnd(mOwnedBackEnd.get())
{
    block.SetLength(0);
    block.SetPosition(0);
}

MQOStream::MQOStream(MQFileStream& file)
    : mOwnedBackEnd(std::make_unique<MQFileStreamIMP>(file)), mBackEnd(mOwnedBackEnd.get())
{
    MQOStream::Rewind();
}

MQOStream::~MQOStream()
{
    StopProgress();
}

void MQOStream::StartProgress(int32_t total)
{
    if (!mProgress)
        mProgress = MQStreamProgress::Make();
    mProgressOn = true;
    // Make may give null; writing then goes on without reports. An existing progress object is
    // used again after a stop.
    if (mProgress)
        mProgress->Begin(MQStreamProgress::Direction::kWriting, total);
}

void MQOStream::StopProgress()
{
    if (!mProgressOn)
        return;
    // Cleared before End, so the destructor does not end a progress that was already stopped.
    mProgressOn = false;
    if (mProgress)
        mProgress->End();
}

void MQOStream::Seek(int32_t position) { mBackEnd->SetPosition(position); }
int32_t MQOStream::GetPosition() const { return mBackEnd->GetPosition(); }
bool MQOStream::AtEnd() const { return mBackEnd->GetPosition() == mBackEnd->GetLength(); }
int32_t MQOStream::GetLength() const { return mBackEnd->GetLength(); }

void MQOStream::Rewind()
{
    mBackEnd->SetLength(0);
    mBackEnd->SetPosition(0);
}

void MQOStream::RewindForOlderFormat()
{
    MQOStream::Rewind();
}

void MQOStream::RewindForSecureFormat()
{
    // An unqualified, virtual call: a derived stream that overrides only Rewind gets its own
    // header here, whereas RewindForOlderFormat runs the base version.
    Rewind();
}

void MQOStream::WriteBytes(const void* source, int32_t count)
{
    if (count <= 0)
        return;
    // Summed in 64 bits, so the limit check cannot itself overflow near the top of the int32_t
    // range.
    const int64_t end = int64_t(mBackEnd->GetPosition()) + count;
    if (end > std::numeric_limits<int32_t>::max())
        throw MQException("Stream too long");
    if (mProgressOn && mProgress)
        mProgress->Update(mBackEnd->GetPosition());
    // Patching earlier bytes must not change the length: at length 20 and position 4, four bytes
    // end at 8 and nothing grows. At position 18 they end at 22, so the length becomes 22 before
    // the write.
    if (end > mBackEnd->GetLength())
        mBackEnd->SetLength(int32_t(end));
    mBackEnd->Write(source, count);
}

void MQOStream::WriteBig32(uint32_t value)
{
    unsigned char b[4];
    MQByteOrder::PutBig32(b, value);
    WriteBytes(b, 4);
}

MQOStream& MQOStream::operator<<(char value)
{
    WriteBytes(&value, 1);
    return *this;
}

MQOStream& MQOStream::operator<<(short value)
{
    unsigned char b[2];
    MQByteOrder::PutBig16(b, static_cast<uint16_t>(value));
    WriteBytes(b, 2);
    return *this;
}

MQOStream& MQOStream::operator<<(long value)
{
    // Keeps the low 32 bits even where long has 64: 4294967297 is stored as 1.
    WriteBig32(static_cast<uint32_t>(value));
    return *this;
}

MQOStream& MQOStream::operator<<(int value)
{
    WriteBig32(static_cast<uint32_t>(value));
    return *this;
}

MQOStream& MQOStream::operator<<(double value)
{
    unsigned char b[8];
    MQByteOrder::PutLittle(b, std::bit_cast<uint64_t>(value), 8);
    WriteBytes(b, 8);
    return *this;
}

MQOStream& MQOStream::operator<<(bool value)
{
    unsigned char b[2];
    MQByteOrder::PutBig16(b, value ? 1 : 0);
    WriteBytes(b, 2);
    return *this;
}

MQOStream& MQOStream::operator<<(unsigned long value)
{
    WriteBig32(static_cast<uint32_t>(value));
    return *this;
}

MQOStream& MQOStream::operator<<(float value)
{
    unsigned char b[4];
    MQByteOrder::PutLittle(b, std::bit_cast<uint32_t>(value), 4);
    WriteBytes(b, 4);
    return *this;
}

void MQOStream::WriteString(const std::string& value)
{
    const int32_t count = CheckedLength(value.size());
    *this << count;
    WriteBytes(value.data(), count);
}

void MQOStream::WriteMQString(const MQString& value)
{
    const int32_t count = CheckedLength(value.length());
    *this << count;
    WriteBytes(value.c_str(), count);
}

void MQOStream::WriteCString(const char* value)
{
    WriteMQString(MQString(value));
}

void MQOStream::WriteStringVector(const std::vector<std::string>& values)
{
    *this << CheckedLength(values.size());
    for (const std::string& s : values)
        WriteString(s);
}

void MQOStream::WriteMQStringVector(const std::vector<MQString>& values)
{
    *this << CheckedLength(values.size());
    for (const MQString& s : values)
        WriteMQString(s);
}

void MQOStream::WritePoint(const MQGenericPoint<int>& point)
{
    *this << point.x << point.y;
}

void MQOStream::WriteRect(const MQGenericRect<int>& rect)
{
    // Stored as two corners, not origin and size: x 10 with width 5 writes 15 as the right edge.
    // The unsigned sum wraps on extreme values, where a signed one would be undefined.
    const auto edge = [](int a, int b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); };
    *this << rect.origin.x << rect.origin.y << edge(rect.origin.x, rect.size.width)
          << edge(rect.origin.y, rect.size.height);
}

void MQOStream::WriteDimension(const MQGenericDimension<int>& size)
{
    *this << size.width << size.height;
}

void MQOStream::WriteRange(const MQGenericRange<int>& range)
{
    *this << range.start << range.end;
}

void MQOStream::WriteStream(MQIStream& in)
{
    // The count is patched to what was copied, so the block stays whole
    // also when the input does not stand at its start.
    const int32_t start = GetPosition();
    *this << int32_t(0);
    int32_t copied = 0;
    char buffer[kCopyChunk];
    for (;;) {
        const int32_t n = in.ReadBytes(buffer, kCopyChunk);
        if (n <= 0)
            break;
        WriteBytes(buffer, n);
        // Cannot overflow, since WriteBytes throws before the stream position would pass the
        // int32_t limit.
        copied += n;
    }
    const int32_t end = GetPosition();
    Seek(start);
    *this << copied;
    Seek(end);
}

void MQOStream::WriteObject(const MQStreamObject& object)
{
    // The position is held in a local, so an object may write further objects from its own Write.
    // With the length word at 16 the body starts at 20; if it ends at 30, 10 is patched in at 16,
    // not counting the word itself. The last Seek returns to 30, otherwise the next value would
    // overwrite the body.
    const int32_t start = GetPosition();
    *this << int32_t(-1);
    const int32_t bodyStart = GetPosition();
    object.Write(*this);
    const int32_t bodyEnd = GetPosition();
    Seek(start);
    *this << int32_t(bodyEnd - bodyStart);
    Seek(bodyEnd);
}
