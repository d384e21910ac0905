// Buffering of file reads and writes. Data always lands in the file at the
// position at which it was written.
#include "Common/Foundation/MQFileStream.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFilePaths.h"
#include "Common/Foundation/MQFileStreamImp.h"
#include "Common/Foundation/MQStreamFactory.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <limits>

namespace {
// Puts one buffer between callers and a back end that does the real file access, for reading or
// for writing but not both. mPosition is where the caller stands, and the back end's own position
// may differ, so it is set before each transfer. Read fills the buffer and serves later requests
// from it; Write gathers bytes until one falls outside the buffer's range, and Seek, SetLength,
// Flush or Close write them out when needed.
constexpr int32_t kEmptyStart = 0x7FFFFFFF;
}

MQFileStream::MQFileStream(const std::filesystem::path& nativePath, int32_t mode)
    : MQFileStream(std::shared_ptr<MQFileStreamImp>(MQStreamFactory::GetInstance()->CreateFileStreamImp(nativePath)),
                   mode)
{
}

MQFileStream::MQFileStream(const MQFile& file, int32_t mode)
    : MQFileStream(std::shared_ptr<MQFileStreamImp>(MQStreamFactory::GetInstance()->CreateFileStreamImp(file)), mode)
{
}

MQFileStream::MQFileStream(std::shared_ptr<MQFileStreamImp> backEnd, int32_t mode)
    : mBackEnd(std::move(backEnd)), mMode(mode == kRead ? kRead : kWrite)
{
    mOpenResult = mBackEnd->Open(mMode != kRead);
    if (mOpenResult != 0) {
        // Marks a failed open as closed, so the destructor leaves the back end alone. Read then
        // gives 0 and Write raises the open error.
        mClosed = true;
        return;
    }
    mPosition = mBackEnd->GetPosition();
    mLength = mBackEnd->GetSize();
    if (mMode == kRead)
        mReadBuffer = std::make_unique<char[]>(kBufferSize);
    else
        mWriteBuffer = std::make_unique<char[]>(kBufferSize);
}

MQFileStream::~MQFileStream()
{
    if (mClosed)
        return;
    // An exception must not leave a destructor, so the error is only reported. A caller that has
    // to know whether the last bytes were written calls Close itself.
    try {
        Close();
    } catch (const MQException& e) {
        std::cerr << "Closing a file failed: " << e.GetMessage() << " (" << e.GetCode() << ")\n";
    }
}

void MQFileStream::CheckUsable() const
{
    // Tested first because a failed open also sets mClosed, and its own code says more than EBADF.
    if (mOpenResult != 0)
        throw MQFileException(mOpenResult);
    if (mClosed)
        throw MQFileException(MQFilePaths::ResultCodeForErrno(EBADF));
}

void MQFileStream::Close()
{
    if (mClosed)
        return;
    // Closed whatever happens, so that the destructor does not try again.
    mClosed = true;
    try {
        WriteOutBuffer();
    } catch (...) {
        // A second error while closing is swallowed so that the caller gets the write error.
        try {
            mBackEnd->Close();
        } catch (...) {
        }
        throw;
    }
    mBackEnd->Close();
}

void MQFileStream::WriteOutBuffer()
{
    if (mMode != kWrite || mWriteFill == 0) {
        mWriteStart = kEmptyStart;
        mWriteLimit = 0;
        mWriteFill = 0;
        return;
    }
    const int32_t start = mWriteStart;
    const int32_t fill = mWriteFill;
    // Marked empty first: after a failure the bytes are not written twice.
    mWriteStart = kEmptyStart;
    mWriteLimit = 0;
    mWriteFill = 0;
    mBackEnd->SetPosition(start);
    mBackEnd->Write(mWriteBuffer.get(), fill);
}

void MQFileStream::DropReadBuffer()
{
    // The largest start with an end of 0 is a range no position can lie in, so the next read goes
    // to the file.
    mReadStart = kEmptyStart;
    mReadEnd = 0;
}

int32_t MQFileStream::Read(void* destination, int32_t count)
{
    if (mOpenResult != 0 || mClosed || mMode != kRead)
        return 0;
    // Cut to what is left: at position 90 of 100, a request for 30 becomes 10, and at the end it
    // becomes 0.
    count = std::min(count, mLength - mPosition);
    if (count <= 0)
        return 0;
    char* out = static_cast<char*>(destination);
    // Served from the buffer only when the whole request lies in it; the 64-bit sum cannot
    // overflow near the int32_t limit.
    if (mPosition >= mReadStart && int64_t(mPosition) + count <= mReadEnd) {
        std::memcpy(out, mReadBuffer.get() + (mPosition - mReadStart), std::size_t(count));
        mPosition += count;
        return count;
    }
    DropReadBuffer();
    mBackEnd->SetPosition(mPosition);
    int32_t delivered;
    if (count >= kBufferSize) {
        delivered = mBackEnd->Read(out, count);
    } else {
        const int32_t wanted = std::min(mLength - mPosition, kBufferSize);
        const int32_t got = mBackEnd->Read(mReadBuffer.get(), wanted);
        mReadStart = mPosition;
        mReadEnd = mPosition + got;
        delivered = std::min(count, got);
        std::memcpy(out, mReadBuffer.get(), std::size_t(std::max(delivered, 0)));
    }
    delivered = std::max(delivered, 0);
    mPosition += delivered;
    return delivered;
}

void MQFileStream::Write(const void* source, int32_t count)
{
    CheckUsable();
    if (mMode != kWrite)
        throw MQFileException(MQFilePaths::ResultCodeForErrno(EBADF));
    if (count <= 0)
        return;
    if (int64_t(mPosition) + count > std::numeric_limits<int32_t>::max())
        throw MQFileException(MQFilePaths::ResultCodeForErrno(EFBIG));
    const char* in = static_cast<const char*>(source);
    // Bytes may be rewritten inside the buffer: with start 1000, fill 10 and position 1004, three
    // bytes go to offset 4 and the fill stays max(10, 7) = 10.
    if (mWriteFill > 0 && mPosition >= mWriteStart && int64_t(mPosition) + count <= mWriteLimit) {
        const int32_t offset = mPosition - mWriteStart;
        std::memcpy(mWriteBuffer.get() + offset, in, std::size_t(count));
        mWriteFill = std::max(mWriteFill, offset + count);
    } else {
        // Older bytes go out before the new ones, so where the two overlap the later write wins.
        WriteOutBuffer();
        if (count >= kBufferSize) {
            mBackEnd->SetPosition(mPosition);
            mBackEnd->Write(in, count);
        } else {
            mWriteStart = mPosition;
            mWriteLimit = mPosition + kBufferSize;
            std::memcpy(mWriteBuffer.get(), in, std::size_t(count));
            mWriteFill = count;
        }
    }
    mPosition += count;
    mLength = std::max(mLength, mPosition);
}

void MQFileStream::Seek(int32_t position)
{
    if (mOpenResult != 0 || mClosed) {
        mPosition = std::max(position, 0);
        return;
    }
    if (mMode == kWrite) {
        // Moves within the filled part, or to just past it, keep the buffer. Anything further
        // writes it out, since a gap inside the buffer would send bytes nobody wrote.
        if (mWriteFill > 0 && position >= mWriteStart && position <= mWriteStart + mWriteFill) {
            mPosition = position;
            return;
        }
        WriteOutBuffer();
    } else {
        if (position >= mReadStart && position <= mReadEnd) {
            mPosition = position;
            return;
        }
        DropReadBuffer();
    }
    mBackEnd->SetPosition(position);
    mPosition = position;
}

void MQFileStream::SetLength(int32_t length)
{
    CheckUsable();
    if (length < mLength) {
        DropReadBuffer();
        // Written before the cut; buffered bytes beyond the new length would otherwise land later
        // and make the file longer again.
        WriteOutBuffer();
        mBackEnd->SetSize(std::max(length, 0));
    }
    mLength = std::max(length, 0);
}

void MQFileStream::Flush()
{
    CheckUsable();
    WriteOutBuffer();
    mBackEnd->Flush();
}
