// Descriptors held on documents' files.
#include "Common/Foundation/MQHeldFile.h"

#include "Common/Foundation/MQFileStamp.h"

#include <atomic>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace {

std::atomic<int> sHeld{0};

// The descriptor counted as held; closed, and -1, when it is no regular
// file's or the most are held already.
int Counted(int fd)
{
    struct stat status {};
    const bool regular = fd >= 0 && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    if (regular && sHeld.fetch_add(1) < MQHeldFile::kMostHeld)
        return fd;
    if (regular)
        --sHeld;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

} // namespace

MQHeldFile::~MQHeldFile() { Release(); }

MQHeldFile::MQHeldFile(MQHeldFile&& other) noexcept : mFD(std::exchange(other.mFD, -1)) {}

MQHeldFile& MQHeldFile::operator=(MQHeldFile&& other) noexcept
{
    if (this != &other) {
        Release();
        mFD = std::exchange(other.mFD, -1);
    }
    return *this;
}

void MQHeldFile::Release()
{
    if (mFD < 0)
        return;
    ::close(std::exchange(mFD, -1));
    --sHeld;
}

MQHeldFile MQHeldFile::Open(const std::string& path)
{
    if (path.empty())
        return MQHeldFile();
    // Not inherited by the programs this one starts; non-blocking, so that
    // a special file put at the path does not hang the open.
    return MQHeldFile(Counted(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)));
}

MQHeldFile MQHeldFile::OfDescriptor(int fd)
{
    if (fd < 0)
        return MQHeldFile();
    return MQHeldFile(Counted(::fcntl(fd, F_DUPFD_CLOEXEC, 0)));
}

std::string MQHeldFile::GetPath() const
{
    struct stat status {};
    if (mFD < 0 || ::fstat(mFD, &status) != 0 || status.st_nlink == 0)
        return {};
    // The descriptor's entry names the file's path now; the path is taken
    // only when it still holds this file (a name given up meanwhile, or a
    // path the system gave with a note after it, does not).
    std::error_code error;
    const std::filesystem::path named = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(mFD), error);
    if (error || !named.is_absolute())
        return {};
    const std::optional<MQFileStamp> held = MQFileStamp::OfDescriptor(mFD);
    const std::optional<MQFileStamp> there = MQFileStamp::Of(named.native());
    if (!held || !there || !there->IsSameFile(*held))
        return {};
    return named.native();
}
