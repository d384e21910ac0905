// Folders on a POSIX file system.
#include "Common/Foundation/MQPosixDirectory.h"

#include "Common/Foundation/MQDirectory.h"
#include "Common/Foundation/MQFile.h"
#include "Common/Foundation/MQFilePaths.h"
#include "Common/Foundation/MQPosixDirectorySpec.h"
#include "Common/Foundation/MQPosixFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

// Works on the entries of one folder through POSIX calls, with Entry turning each Mac Roman name
// into a native path below the folder. The methods that take a name test for an empty spec before
// they touch the disk, since a path built on an empty folder would be relative to the working
// directory.
MQPosixDirectory::MQPosixDirectory(const MQDirectorySpec& spec) : MQDirectoryImp(spec) {}

fs::path MQPosixDirectory::Entry(const std::string& name) const
{
    return fs::path(GetSpec().GetNativePath()) / MQFilePaths::MacRomanToNative(name);
}

MQFile MQPosixDirectory::GetFile(const std::string& name, int /*fileType*/)
{
    const fs::path path = Entry(name);
    std::error_code error;
    // symlink_status does not follow links, so a dangling link counts as existing and no file is
    // made for it. If another process creates the entry after this test, O_EXCL makes the open
    // fail and that entry is left as it is.
    if (!GetSpec().IsEmpty() && !fs::exists(fs::symlink_status(path, error))) {
        // A failure to create is not reported: the handle then names a file
        // that does not exist.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // A file whose close failed is removed again, so the handle then names nothing on disk.
        if (fd >= 0 && ::close(fd) != 0)
            ::unlink(path.c_str());
    }
    return MQFile(new MQPosixFile(GetSpec().IsEmpty() ? fs::path() : path));
}

bool MQPosixDirectory::DeleteEntry(const std::string& name)
{
    if (GetSpec().IsEmpty())
        return false;
    const fs::path path = Entry(name);
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return false;
    // lstat describes a link itself, so a link to a folder goes to unlink and not to rmdir. rmdir
    // refuses a folder that still has entries.
    if (S_ISDIR(info.st_mode))
        return ::rmdir(path.c_str()) == 0;
    return ::unlink(path.c_str()) == 0;
}

std::string MQPosixDirectory::GetName() const { return GetSpec().GetName(); }

MQDirectory MQPosixDirectory::GetSubdirectory(const std::string& name) const
{
    if (GetSpec().IsEmpty())
        return MQDirectory(MQDirectorySpec());
    return MQDirectory(MQDirectorySpec(new MQPosixDirectorySpec(Entry(name))));
}

MQDirectory MQPosixDirectory::CreateSubdirectory(const std::string& name)
{
    if (GetSpec().IsEmpty())
        return MQDirectory(MQDirectorySpec());
    const fs::path path = Entry(name);
    // An existing entry of that name, folder or file, counts as made.
    if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST)
        return MQDirectory(MQDirectorySpec());
    return MQDirectory(MQDirectorySpec(new MQPosixDirectorySpec(path)));
}

bool MQPosixDirectory::IsWritable() const
{
    const std::string path = GetSpec().GetNativePath();
    // An empty path is never writable. access tests with the real user ID, not the effective one.
    return !path.empty() && ::access(path.c_str(), W_OK) == 0;
}
