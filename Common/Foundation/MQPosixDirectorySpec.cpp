// Folder locations on a POSIX file system.
#include "Common/Foundation/MQPosixDirectorySpec.h"

#include "Common/Foundation/MQFilePaths.h"

#include <system_error>

namespace fs = std::filesystem;

// Keeps one folder as a native path, stripped of trailing separators on construction, and converts
// it to Mac Roman only when text is asked for. An empty path means no folder: it never exists, and
// its path texts are empty.
MQPosixDirectorySpec::MQPosixDirectorySpec(const fs::path& native)
    : mPath(native.empty() ? fs::path() : MQFilePaths::StripTrailingSeparators(native))
{
}

bool MQPosixDirectorySpec::Exists() const
{
    std::error_code error;
    return !mPath.empty() && fs::exists(mPath, error);
}

std::string MQPosixDirectorySpec::GetPath() const
{
    if (mPath.empty())
        return {};
    return MQFilePaths::NativeToMacRoman(mPath) + "/";
}

std::string MQPosixDirectorySpec::GetParentPath() const
{
    if (mPath.empty())
        return {};
    return MQFilePaths::NativeToMacRoman(mPath.parent_path());
}

bool MQPosixDirectorySpec::Equals(const MQDirectorySpecImp& other) const
{
    // A spec of another implementation makes this cast throw std::bad_cast.
    const auto& spec = dynamic_cast<const MQPosixDirectorySpec&>(other);
    if (mPath.empty() || spec.mPath.empty())
        return mPath.empty() && spec.mPath.empty();
    std::error_code error;
    // Only the text is compared, so links are not resolved. "/a/c/." normalises to "/a/c/", hence
    // the second strip before it can equal "/a/c".
    const fs::path a = MQFilePaths::StripTrailingSeparators(fs::absolute(mPath, error).lexically_normal());
    const fs::path b = MQFilePaths::StripTrailingSeparators(fs::absolute(spec.mPath, error).lexically_normal());
    return a == b;
}

std::string MQPosixDirectorySpec::GetName() const
{
    return MQFilePaths::NativeToMacRoman(mPath.filename());
}
