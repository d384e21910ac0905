// A file held by descriptor, so that creation can be exclusive and every
// failure names its path and cause.
#include "archive/MQZipFile.h"

#include "archive/MQZipError.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void failWith(int error, const char* what, const boost::filesystem::path& path)
{
    throw MQZipError(kMQZipFileSystemFailure,
                     std::string("cannot ") + what + " " + path.string() + ": " + std::strerror(error));
}

} // namespace

MQZipFile::MQZipFile(int fd, boost::filesystem::path path) : mFd(fd), mPath(std::move(path)) {}

MQZipFile::MQZipFile(MQZipFile&& other) noexcept : mFd(other.mFd), mPath(std::move(other.mPath))
{
    other.mFd = -1;
}

MQZipFile& MQZipFile::operator=(MQZipFile&& other) noexcept
{
    if (this != &other) {
        if (mFd >= 0)
            ::close(mFd);
        mFd = other.mFd;
        mPath = std::move(other.mPath);
        other.mFd = -1;
    }
    return *this;
}

MQZipFile::~MQZipFile()
{
    if (mFd >= 0)
        ::close(mFd);
}

MQZipFile MQZipFile::openForReading(const boost::filesystem::path& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        failWith(errno, "open", path);
    return MQZipFile(fd, path);
}

MQZipFile MQZipFile::openRegularForReading(const boost::filesystem::path& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        failWith(errno, "open", path);
    MQZipFile file(fd, path);
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        file.fail("examine");
    if (!S_ISREG(info.st_mode))
        throw MQZipError(kMQZipMissingOrExisting, path.string() + " is not a regular file");
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        file.fail("open");
    return file;
}

MQZipFile MQZipFile::createTemporaryIn(const boost::filesystem::path& folder)
{
    // Names are short whatever the final name is, and a name already taken
    // (even by a planted link) is simply skipped.
    static unsigned long counter = 0;
    std::string prefix = ".mqzip-" + std::to_string(::getpid()) + "-";
    while (true) {
        boost::filesystem::path path = folder / (prefix + std::to_string(++counter) + ".tmp");
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return MQZipFile(fd, path);
        if (errno != EEXIST)
            failWith(errno, "create", path);
    }
}

std::optional<MQZipFile> MQZipFile::createNew(const boost::filesystem::path& path)
{
    return createNewIn(AT_FDCWD, path.c_str(), path);
}

std::optional<MQZipFile> MQZipFile::createNewIn(int folderFd, const char* name, const boost::filesystem::path& path)
{
    int fd = ::openat(folderFd, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0)
        return MQZipFile(fd, path);
    if (errno != EEXIST)
        failWith(errno, "create", path);
    return std::nullopt;
}

void MQZipFile::fail(const char* what) const
{
    failWith(errno, what, mPath);
}

std::size_t MQZipFile::read(char* buffer, std::size_t count)
{
    while (true) {
        ssize_t n = ::read(mFd, buffer, count);
        if (n >= 0)
            return static_cast<std::size_t>(n);
        if (errno != EINTR)
            fail("read");
    }
}

void MQZipFile::write(const char* data, std::size_t count)
{
    while (count > 0) {
        ssize_t n = ::write(mFd, data, count);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail("write");
        }
        data += n;
        count -= static_cast<std::size_t>(n);
    }
}

void MQZipFile::writeAt(std::uint64_t offset, const char* data, std::size_t count)
{
    while (count > 0) {
        ssize_t n = ::pwrite(mFd, data, count, static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail("write");
        }
        data += n;
        offset += static_cast<std::uint64_t>(n);
        count -= static_cast<std::size_t>(n);
    }
}

std::uint64_t MQZipFile::size() const
{
    struct stat info {};
    if (::fstat(mFd, &info) != 0)
        fail("examine");
    return static_cast<std::uint64_t>(info.st_size);
}

void MQZipFile::rewind()
{
    if (::lseek(mFd, 0, SEEK_SET) != 0)
        fail("read");
}

void MQZipFile::close()
{
    int fd = mFd;
    mFd = -1;
    if (fd >= 0 && ::close(fd) != 0)
        fail("close");
}
