// POSIX file access for the file streams: every result is checked, and a
// full disk is told apart from other failures.
#include "Common/Foundation/MQPosixFileStreamImp.h"

#include "Common/Foundation/MQFilePaths.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

// Carries out stream operations on one descriptor, which is -1 until Open succeeds and again after
// Close. The operations that need an open file check this first and throw EBADF's exception
// otherwise. Open alone reports failure by a result code; the others throw an exception that names
// the file. Interrupted reads, writes, truncations and syncs are repeated, so callers do not see
// EINTR from them.
void MQPosixFileStreamImp::ThrowFileError(int error) const
{
    MQFilePaths::ThrowForErrno(error, std::filesystem::path(mPath));
}

void MQPosixFileStreamImp::CheckOpen(int fd) const
{
    if (fd < 0)
        ThrowFileError(EBADF);
}

MQPosixFileStreamImp::MQPosixFileStreamImp(std::string nativePath) : mPath(std::move(nativePath)) {}

MQPosixFileStreamImp::~MQPosixFileStreamImp()
{
    // A destructor must not throw, so a close error is dropped here. Call Close first to learn of
    // one.
    if (mFD >= 0)
        ::close(mFD);
}

int MQPosixFileStreamImp::Open(bool write)
{
    // An already open file keeps its descriptor and its mode: asking for write access after a
    // read-only open changes nothing.
    if (mFD >= 0)
        return 0;
    // There is no O_TRUNC, so opening for writing keeps the old contents; SetSize is the way to
    // shorten them.
    const int flags = (write ? O_RDWR | O_CREAT : O_RDONLY) | O_CLOEXEC;
    do {
        mFD = ::open(mPath.c_str(), flags, 0666);
    } while (mFD < 0 && errno == EINTR);
    if (mFD < 0)
        return MQFilePaths::ResultCodeForErrno(errno != 0 ? errno : EIO);
    struct stat info;
    int error = 0;
    if (::fstat(mFD, &info) != 0)
        error = errno;
    else if (S_ISDIR(info.st_mode))
        error = EISDIR;
    if (error != 0) {
        ::close(mFD);
        mFD = -1;
        return MQFilePaths::ResultCodeForErrno(error);
    }
    return 0;
}

void MQPosixFileStreamImp::Close()
{
    if (mFD < 0)
        return;
    const int fd = mFD;
    // Cleared before the close, so that after an exception the destructor does not close the
    // descriptor twice.
    mFD = -1;
    // A failed close may be the first report of a write that did not land.
    if (::close(fd) != 0 && errno != EINTR)
        ThrowFileError(errno);
}

void MQPosixFileStreamImp::Write(const void* source, int32_t count)
{
    CheckOpen(mFD);
    const char* p = static_cast<const char*>(source);
    while (count > 0) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        const ssize_t n = ::write(mFD, p, std::size_t(count));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowFileError(errno);
        }
        // No progress without an error would repeat forever, so it is treated as a full disk.
        if (n == 0)
            ThrowFileError(ENOSPC);
        p += n;
        count -= int32_t(n);
    }
}

int32_t MQPosixFileStreamImp::Read(void* destination, int32_t count)
{
    CheckOpen(mFD);
    char* p = static_cast<char*>(destination);
    int32_t total = 0;
    while (total < count) {
        const ssize_t n = ::read(mFD, p + total, std::size_t(count - total));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowFileError(errno);
        }
        // End of file ends the loop early: asking for 100 bytes with 30 left returns 30, not an
        // error.
        if (n == 0)
            break;
        total += int32_t(n);
    }
    return total;
}

int32_t MQPosixFileStreamImp::GetPosition()
{
    CheckOpen(mFD);
    const off_t at = ::lseek(mFD, 0, SEEK_CUR);
    if (at < 0)
        ThrowFileError(errno);
    // Positions beyond 2147483647 would be cut by the cast, so they are refused.
    if (at > std::numeric_limits<int32_t>::max())
        ThrowFileError(EFBIG);
    return int32_t(at);
}

void MQPosixFileStreamImp::SetPosition(int32_t position)
{
    CheckOpen(mFD);
    if (position < 0)
        ThrowFileError(EINVAL);
    if (::lseek(mFD, off_t(position), SEEK_SET) < 0)
        ThrowFileError(errno);
}

int32_t MQPosixFileStreamImp::GetSize()
{
    CheckOpen(mFD);
    struct stat info;
    if (::fstat(mFD, &info) != 0)
        ThrowFileError(errno);
    // Stream positions are 32-bit: a larger file cannot be read correctly.
    if (info.st_size > std::numeric_limits<int32_t>::max())
        ThrowFileError(EFBIG);
    return int32_t(info.st_size);
}

void MQPosixFileStreamImp::SetSize(int32_t size)
{
    CheckOpen(mFD);
    if (size < 0)
        ThrowFileError(EINVAL);
    int result;
    do {
        // Growing the file fills the new part with zero bytes; the stream position does not move
        // either way.
        result = ::ftruncate(mFD, off_t(size));
    } while (result != 0 && errno == EINTR);
    if (result != 0)
        ThrowFileError(errno);
}

void MQPosixFileStreamImp::Flush()
{
    CheckOpen(mFD);
    int result;
    do {
        result = ::fsync(mFD);
    } while (result != 0 && errno == EINTR);
    // Some file systems cannot sync; that is no failure of the data.
    if (result != 0 && errno != EINVAL && errno != EROFS)
        ThrowFileError(errno);
}
