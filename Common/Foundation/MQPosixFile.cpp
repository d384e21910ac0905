// Files on a POSIX file system: copy and move through a temporary file, date
// patterns in UTC, and the data fork as a plain descriptor.
#include "Common/Foundation/MQPosixFile.h"

#include "Common/Foundation/MQAtomicFileWriter.h"
#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFilePaths.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQFileSystemFactory.h"
#include "Common/Foundation/MQPosixDirectorySpec.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Handles one file by its native path: date text, copying, moving, comparing, and one descriptor
// for its data fork. Copying goes through a shared helper that streams into an atomic writer, and
// moving falls back on the same helper when a rename cannot cross volumes. System errors are
// turned into result codes, with 0 for success. A successful move updates the stored path, so
// later calls follow the file to its new place.
const int kBusy = -47;       // a fork is open already
const int kNoFolder = -120;  // the destination's folder is missing

std::string Digits(int value, std::size_t width)
{
    std::string text = std::to_string(value);
    // Pads but never cuts: 7 at width 2 gives "07", while 12 at width 1 stays "12".
    if (text.size() < width)
        text.insert(0, width - text.size(), '0');
    return text;
}

// The date fields of a Unicode date pattern; quoted text is copied.
std::string FormatPattern(const std::tm& t, const std::string& pattern)
{
    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '\'') {
            // Two quotes side by side give one apostrophe. A quote that is never closed takes in
            // the rest of the pattern.
            const std::size_t close = pattern.find('\'', i + 1);
            if (close == i + 1) {
                out.push_back('\'');
            } else {
                out += pattern.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
            }
            i = close == std::string::npos ? pattern.size() : close + 1;
            continue;
        }
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
            out.push_back(c);
            ++i;
            continue;
        }
        // The number of equal letters is the field's minimum width: in March "M" gives "3" and
        // "MM" gives "03".
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        // A 12-hour clock has no hour 0: 0 and 12 both show as 12, and 15 shows as 3.
        const int hour12 = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
        switch (c) {
        case 'y':
            // Just the two-letter form shortens the year, so 2024 gives "24" for "yy" and "2024"
            // for "y" or "yyyy".
            out += run == 2 ? Digits((t.tm_year + 1900) % 100, 2) : Digits(t.tm_year + 1900, run);
            break;
        case 'M':
            out += Digits(t.tm_mon + 1, run);
            break;
        case 'd':
            out += Digits(t.tm_mday, run);
            break;
        case 'H':
            out += Digits(t.tm_hour, run);
            break;
        case 'h':
            out += Digits(hour12, run);
            break;
        case 'm':
            out += Digits(t.tm_min, run);
            break;
        case 's':
            out += Digits(t.tm_sec, run);
            break;
        case 'a':
            out += t.tm_hour < 12 ? "AM" : "PM";
            break;
        default:
            // Letters without a meaning here are copied as they stand, the whole run at once.
            out.append(run, c);
            break;
        }
        i += run;
    }
    return out;
}

// Copies the bytes and permissions of source through the atomic writer: a
// failed copy leaves the destination as it was. Answers 0 or the result code.
int CopyFileContents(const fs::path& source, const fs::path& destination, bool overwrite)
{
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return MQFilePaths::ResultCodeForErrno(errno);
    struct stat info {};
    // Folders, pipes and devices are turned away before a writer is made, so the destination is
    // not touched for them.
    if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int code = S_ISREG(info.st_mode) ? MQFilePaths::ResultCodeForErrno(errno) : -43;
        ::close(in);
        return code;
    }
    int code = 0;
    try {
        // The mask keeps the permission bits and drops the file type bits that st_mode also holds.
        MQAtomicFileWriter writer(destination.native(), static_cast<int>(info.st_mode & 07777));
        char buffer[65536];
        for (;;) {
            const ssize_t got = ::read(in, buffer, sizeof buffer);
            if (got < 0) {
                // A signal may interrupt the read before any byte arrives; the same read is then
                // tried again.
                if (errno == EINTR)
                    continue;
                code = MQFilePaths::ResultCodeForErrno(errno);
                break;
            }
            if (got == 0)
                break;
            writer.Write(std::string_view(buffer, static_cast<std::size_t>(got)));
        }
        // A read error leaves the loop with code set, so a partly filled writer is never
        // committed.
        if (code == 0)
            writer.Commit(overwrite);
    } catch (const MQException& failure) {
        // An exception carrying code 0 would look like success to the callers, so it is reported
        // as an I/O error instead.
        code = failure.GetCode() != 0 ? failure.GetCode() : MQFilePaths::ResultCodeForErrno(EIO);
    }
    ::close(in);
    return code;
}

bool EntryExists(const fs::path& path)
{
    std::error_code error;
    // symlink_status does not follow links, so a link whose target is gone still counts as an
    // entry in the way.
    return fs::exists(fs::symlink_status(path, error));
}

} // namespace

MQPosixFile::MQPosixFile(const fs::path& native) : mPath(native) {}

MQPosixFile::~MQPosixFile()
{
    if (mFork >= 0)
        ::close(mFork);
}

MQDirectorySpec MQPosixFile::GetDirectorySpec() const
{
    return MQDirectorySpec(new MQPosixDirectorySpec(MQFilePaths::StripTrailingSeparators(mPath).parent_path()));
}

int MQPosixFile::GetFileType() const
{
    // The extension is what follows the last "." of the whole path; Finder
    // types do not exist here, so an unknown extension is 26.
    const std::string path = GetPath();
    const std::size_t dot = path.rfind('.');
    const std::string extension = dot == std::string::npos ? path : path.substr(dot + 1);
    return MQFileSystemFactory::GetTypeForExtension(extension);
}

bool MQPosixFile::IsWritable() const
{
    return !mPath.empty() && ::access(mPath.c_str(), W_OK) == 0;
}

bool MQPosixFile::CopyTo(const MQFileSpec& destination, bool overwrite) const
{
    if (!destination.GetDirectorySpec().Exists())
        return false;
    const fs::path target(destination.GetNativePath());
    // This early test spares the copy; overwrite is also handed on to the commit, which comes
    // after all the bytes are written.
    if (!overwrite && EntryExists(target))
        return false;
    return CopyFileContents(mPath, target, overwrite) == 0;
}

std::string MQPosixFile::GetModificationDateText() const { return FormatModificationDate("yyyy-MM-dd HH:mm:ss"); }

std::string MQPosixFile::GetName() const
{
    if (mPath.empty())
        return {};
    return MQFilePaths::NativeToMacRoman(MQFilePaths::StripTrailingSeparators(mPath).filename());
}

std::string MQPosixFile::GetPath() const { return MQFilePaths::NativeToMacRoman(mPath); }

int MQPosixFile::OpenDataFork(bool write)
{
    // Copies of a file share one fork: opening again would pull it from
    // under the other holder.
    if (mFork >= 0)
        return kBusy;
    const int fd = ::open(mPath.c_str(), (write ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd < 0)
        return MQFilePaths::ResultCodeForErrno(errno);
    mFork = fd;
    return 0;
}

bool MQPosixFile::Equals(const MQFileImp& other) const
{
    const auto& file = dynamic_cast<const MQPosixFile&>(other);
    struct stat a {};
    struct stat b {};
    const bool haveA = ::stat(mPath.c_str(), &a) == 0;
    const bool haveB = ::stat(file.mPath.c_str(), &b) == 0;
    // Device and inode identify the file itself, so two hard links, or a link and its target, are
    // equal though their paths differ.
    if (haveA && haveB)
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    // One that exists and one that does not cannot be the same file. Paths are compared as text
    // just when neither can be reached.
    if (haveA || haveB)
        return false;
    std::error_code error;
    return fs::absolute(mPath, error).lexically_normal() == fs::absolute(file.mPath, error).lexically_normal();
}

std::string MQPosixFile::FormatModificationDate(const std::string& format) const
{
    struct stat info {};
    if (mPath.empty() || ::stat(mPath.c_str(), &info) != 0)
        return {};
    std::tm utc {};
    const std::time_t seconds = info.st_mtim.tv_sec;
    if (!::gmtime_r(&seconds, &utc))
        return {};
    // An empty format falls back to month first, as in "03-07-2024" for 7 March 2024.
    return FormatPattern(utc, format.empty() ? std::string("MM-dd-yyyy") : format);
}

int MQPosixFile::CloseDataFork()
{
    if (mFork < 0)
        return 0;
    const int fd = mFork;
    // The descriptor is forgotten before the close is tried. Even after a failed close the
    // destructor will not close that number again, which by then could belong to another open
    // file.
    mFork = -1;
    return ::close(fd) == 0 ? 0 : MQFilePaths::ResultCodeForErrno(errno);
}

int MQPosixFile::MoveTo(const MQFileSpec& destination, bool overwrite)
{
    if (!destination.GetDirectorySpec().Exists())
        return kNoFolder;
    const fs::path target(destination.GetNativePath());
    if (target.empty())
        return kNoFolder;
    // rename replaces an existing target in one step. Both branches yield an errno value, 0 for
    // success, which the EXDEV test below needs in its raw form.
    const int error = overwrite ? (::rename(mPath.c_str(), target.c_str()) == 0 ? 0 : errno)
                                : MQFilePaths::RenameNoReplace(mPath, target);
    int result = MQFilePaths::ResultCodeForErrno(error);
    if (error == EXDEV) {
        // Another volume: copy, then remove the original.
        result = CopyFileContents(mPath, target, overwrite);
        // The original goes only after the copy is complete. If it cannot be removed, both files
        // remain, the error is returned and mPath still names the original.
        if (result == 0 && ::unlink(mPath.c_str()) != 0)
            result = MQFilePaths::ResultCodeForErrno(errno);
    }
    if (result == 0)
        mPath = target;
    return result;
}
