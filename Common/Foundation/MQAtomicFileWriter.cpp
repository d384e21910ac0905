// Whole-file replacement through a synced sibling file and a rename.
#include "Common/Foundation/MQAtomicFileWriter.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFilePaths.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

MQAtomicFileWriter::WriteFunction& CurrentWrite()
{
    static MQAtomicFileWriter::WriteFunction write;
    return write;
}

ssize_t WriteSome(int fd, const void* data, std::size_t count)
{
    const auto& write = CurrentWrite();
    return write ? write(fd, data, count) : ::write(fd, data, count);
}

// A link is saved through: the file it names is replaced, the link stays.
fs::path ResolveTarget(const fs::path& target)
{
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(target, error))) {
        const fs::path resolved = fs::canonical(target, error);
        if (!error)
            return resolved;
    }
    return target;
}

std::string RandomSuffix()
{
    static std::mt19937_64 generator{std::random_device{}()};
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix;
    std::uniform_int_distribution<int> pick(0, 35);
    for (int i = 0; i < 8; ++i)
        suffix.push_back(kDigits[pick(generator)]);
    return suffix;
}

// The hidden name: the target's name, cut (at a character boundary) where a
// long name would leave no room for the prefix and suffix within the 255
// bytes a name may hold.
std::string HiddenBase(const std::string& name)
{
    constexpr std::size_t kRoom = 255 - std::string_view(".").size() - std::string_view(".mqsave-").size() - 8;
    std::string base = name.substr(0, kRoom);
    if (base.size() < name.size()) {
        while (!base.empty() && (static_cast<unsigned char>(name[base.size()]) & 0xC0) == 0x80)
            base.pop_back();
    }
    return "." + base + ".mqsave-";
}

// The system's answer when this user may not write at the path, or no one
// may by its mode: a file or folder made read-only is left alone even by a
// user the system lets write anywhere. 0 when it may be written.
int LockedError(const fs::path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return 0;
    if (::access(path.c_str(), W_OK) != 0)
        return errno;
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ? EACCES : 0;
}

void SyncFolder(const fs::path& folder)
{
    // The rename is durable once the folder is; a folder that cannot be
    // opened for syncing does not make the save fail.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

void MQAtomicFileWriter::SetWriteFunction(WriteFunction write) { CurrentWrite() = std::move(write); }

MQAtomicFileWriter::MQAtomicFileWriter(const std::string& targetPath, int mode) : mMode(mode)
{
    const fs::path target = ResolveTarget(fs::path(targetPath));
    mTarget = target.native();
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code error;
    if (target.filename().empty() || !fs::is_directory(folder, error))
        MQFilePaths::ThrowForErrno(ENOENT, target);
    // Replacing by a rename needs only the folder: a read-only file would be
    // replaced all the same. A given mode means the caller owns the file.
    if (const int locked = mMode == kKeepMode ? LockedError(target) : 0; locked != 0)
        MQFilePaths::ThrowForErrno(locked, target);
    if (const int locked = LockedError(folder); locked != 0)
        MQFilePaths::ThrowForErrno(locked, target);

    // A hidden name that no other save can take: the create is exclusive,
    // so a name someone made meanwhile is simply passed over.
    const std::string base = HiddenBase(target.filename().native());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = folder / (base + RandomSuffix());
        mFD = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                     mMode == kKeepMode ? 0666 : (mMode & 0777));
        if (mFD >= 0) {
            mTemporary = candidate.native();
            return;
        }
        if (errno != EEXIST)
            MQFilePaths::ThrowForErrno(errno, target);
    }
    MQFilePaths::ThrowForErrno(EEXIST, target);
}

MQAtomicFileWriter::~MQAtomicFileWriter()
{
    CloseDescriptor();
    if (!mCommitted && !mTemporary.empty())
        ::unlink(mTemporary.c_str());
}

void MQAtomicFileWriter::CloseDescriptor()
{
    if (mFD >= 0) {
        ::close(mFD);
        mFD = -1;
    }
}

void MQAtomicFileWriter::Fail(int error)
{
    CloseDescriptor();
    ::unlink(mTemporary.c_str());
    mTemporary.clear();
    MQFilePaths::ThrowForErrno(error, fs::path(mTarget));
}

void MQAtomicFileWriter::Write(std::string_view bytes)
{
    if (mFD < 0 || mCommitted)
        throw MQFileException("The file is not open for writing");
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = WriteSome(mFD, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
        }
        // A write that takes nothing would loop for ever; a full device
        // answers so.
        if (written == 0)
            Fail(ENOSPC);
        data += written;
        left -= static_cast<std::size_t>(written);
    }
}

void MQAtomicFileWriter::Commit(bool replace)
{
    if (mFD < 0 || mCommitted)
        throw MQFileException("The file is not open for writing");
    struct stat old {};
    if (mMode != kKeepMode) {
        if (::fchmod(mFD, static_cast<mode_t>(mMode & 07777)) != 0)
            Fail(errno);
    } else if (::stat(mTarget.c_str(), &old) == 0 && ::fchmod(mFD, old.st_mode & 07777) != 0) {
        Fail(errno);
    }
    if (::fsync(mFD) != 0)
        Fail(errno);
    const int fd = mFD;
    mFD = -1;
    if (::close(fd) != 0)
        Fail(errno);
    if (replace) {
        if (::rename(mTemporary.c_str(), mTarget.c_str()) != 0)
            Fail(errno);
    } else if (const int error = MQFilePaths::RenameNoReplace(mTemporary, mTarget); error != 0) {
        Fail(error);
    }
    mCommitted = true;
    SyncFolder(fs::path(mTarget).parent_path());
}

void MQAtomicFileWriter::WriteFile(const std::string& targetPath, std::string_view bytes, int mode)
{
    MQAtomicFileWriter writer(targetPath, mode);
    writer.Write(bytes);
    writer.Commit();
}
