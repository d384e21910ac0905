// File identities and write stamps.
#include "Common/Foundation/MQFileStamp.h"

#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

// Takes a file's identity and last write from a stat result. Of and OfDescriptor give a stamp for
// regular files only, and FindInFolder compares device and inode to find the file again under
// another name.
MQFileStamp::MQFileStamp(const struct stat& status)
    : mDevice(status.st_dev), mInode(status.st_ino), mSeconds(status.st_mtim.tv_sec),
      mNanoseconds(status.st_mtim.tv_nsec), mSize(status.st_size)
{
}

std::optional<MQFileStamp> MQFileStamp::Of(const std::string& path)
{
    struct stat status {};
    if (path.empty() || ::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return MQFileStamp(status);
}

std::optional<MQFileStamp> MQFileStamp::OfDescriptor(int fd)
{
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return MQFileStamp(status);
}

std::string MQFileStamp::FindInFolder(const std::string& folder) const
{
    // Closes the folder on each way out; closedir is not called when opendir failed.
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), &::closedir);
    if (!listing)
        return {};
    // The listing's inode numbers need not be the ones stat gives (an
    // overlay), so each regular entry is asked.
    const int fd = ::dirfd(listing.get());
    while (const dirent* entry = ::readdir(listing.get())) {
        // Some file systems report no type, so DT_UNKNOWN entries go on to the fstatat check.
        if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN)
            continue;
        struct stat status {};
        // An entry that vanished since it was listed fails here and is skipped.
        if (::fstatat(fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode) &&
            IsSameFile(MQFileStamp(status)))
            return (folder.empty() || folder.back() == '/' ? folder : folder + "/") + entry->d_name;
    }
    return {};
}
