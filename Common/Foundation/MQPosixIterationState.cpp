// Folder listings on a POSIX file system. Entries are made from the native
// names, so names Mac Roman cannot hold are still reachable.
#include "Common/Foundation/MQPosixIterationState.h"

#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQFile.h"
#include "Common/Foundation/MQPosixDirectorySpec.h"
#include "Common/Foundation/MQPosixFile.h"

#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

MQPosixIterationState::MQPosixIterationState(const MQDirectory& directory) : MQIterationState(directory) {}

bool MQPosixIterationState::Next()
{
    if (!mListed) {
        mListed = true;
        // A missing or unreadable folder lists nothing.
        const std::string folder = GetDirectory().GetDirectorySpec().GetNativePath();
        if (DIR* dir = folder.empty() ? nullptr : ::opendir(folder.c_str())) {
            while (const dirent* entry = ::readdir(dir)) {
                if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                    mNames.emplace_back(entry->d_name);
            }
            ::closedir(dir);
        }
    }
    mHasCurrent = mNext < mNames.size();
    if (mHasCurrent)
        ++mNext;
    return mHasCurrent;
}

std::string MQPosixIterationState::CurrentPath() const
{
    std::string folder = GetDirectory().GetDirectorySpec().GetNativePath();
    if (folder.empty() || folder.back() != '/')
        folder.push_back('/');
    return folder + mNames[mNext - 1];
}

std::shared_ptr<MQFileSysObj> MQPosixIterationState::MakeDirectory()
{
    return std::make_shared<MQDirectory>(MQDirectorySpec(new MQPosixDirectorySpec(CurrentPath())));
}

std::shared_ptr<MQFileSysObj> MQPosixIterationState::MakeFile()
{
    return std::make_shared<MQFile>(new MQPosixFile(CurrentPath()));
}

bool MQPosixIterationState::IsDirectory() const
{
    // A link to a folder is shown as a folder.
    struct stat info {};
    return mHasCurrent && ::stat(CurrentPath().c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool MQPosixIterationState::IsLink() const
{
    struct stat info {};
    return mHasCurrent && ::lstat(CurrentPath().c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}
