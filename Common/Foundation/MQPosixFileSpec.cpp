// File places on a POSIX file system; the lock flag is the owner write bit.
#include "Common/Foundation/MQPosixFileSpec.h"

#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFilePaths.h"
#include "Common/Foundation/MQPosixDirectorySpec.h"

#include <cerrno>
#include <sys/stat.h>
#include <system_error>

namespace fs = std::filesystem;

// Names a place where a file may or may not exist; making a spec does not touch the disk. The path
// is stored as given, and trailing separators are ignored just when the name or the parent folder
// is taken from it. The lock calls need an existing file and throw MQFileException when it cannot
// be reached.
MQPosixFileSpec::MQPosixFileSpec(const fs::path& native) : mPath(native) {}

MQDirectorySpec MQPosixFileSpec::GetDirectorySpec() const
{
    return MQDirectorySpec(new MQPosixDirectorySpec(MQFilePaths::StripTrailingSeparators(mPath).parent_path()));
}

std::string MQPosixFileSpec::GetName() const
{
    return MQFilePaths::NativeToMacRoman(MQFilePaths::StripTrailingSeparators(mPath).filename());
}

std::string MQPosixFileSpec::GetPath() const { return MQFilePaths::NativeToMacRoman(mPath); }

bool MQPosixFileSpec::Exists() const
{
    std::error_code error;
    return !mPath.empty() && fs::exists(mPath, error);
}

bool MQPosixFileSpec::IsLocked() const
{
    struct stat info {};
    // stat follows links, so the lock state is that of the link's target, which is also what chmod
    // changes below.
    if (::stat(mPath.c_str(), &info) != 0)
        throw MQFileException(MQFilePaths::ResultCodeForErrno(errno));
    return (info.st_mode & S_IWUSR) == 0;
}

void MQPosixFileSpec::SetLocked(bool locked)
{
    struct stat info {};
    if (::stat(mPath.c_str(), &info) != 0)
        throw MQFileException(MQFilePaths::ResultCodeForErrno(errno));
    // Only the owner's write bit changes: locking 0644 gives 0444, and unlocking gives 0644 again.
    // Group and other write bits stay as they are.
    const mode_t mode = locked ? (info.st_mode & ~S_IWUSR) : (info.st_mode | S_IWUSR);
    if (::chmod(mPath.c_str(), mode & 07777) != 0)
        throw MQFileException(MQFilePaths::ResultCodeForErrno(errno));
}

bool MQPosixFileSpec::Equals(const MQFileSpecImp& other) const
{
    // No standardisation: two spellings of one path are different specs.
    return mPath.native() == dynamic_cast<const MQPosixFileSpec&>(other).mPath.native();
}
