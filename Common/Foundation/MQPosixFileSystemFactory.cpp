// Platform objects of the file handles, over POSIX.
#include "Common/Foundation/MQPosixFileSystemFactory.h"

#include "Common/Foundation/MQDirectory.h"
#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQFilePaths.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQPosixDirectory.h"
#include "Common/Foundation/MQPosixFile.h"
#include "Common/Foundation/MQPosixFileSpec.h"
#include "Common/Foundation/MQPosixIterationState.h"

namespace fs = std::filesystem;

// Turns folders, names and text into the POSIX objects behind the handles. Names and text pass
// through MQFilePaths to become native paths, while paths taken from existing specs are already
// native and are used unchanged. Where there is no folder to build on, the object gets an empty
// path instead of a null pointer being returned.
MQDirectoryImp* MQPosixFileSystemFactory::NewDirectoryImp(const MQDirectorySpec& spec)
{
    return new MQPosixDirectory(spec);
}

MQFileSpecImp* MQPosixFileSystemFactory::NewFileSpecImp(const MQDirectorySpec& directory, const std::string& name)
{
    // A spec in a missing folder names nothing that exists.
    if (!directory.Exists())
        return new MQPosixFileSpec(fs::path());
    return new MQPosixFileSpec(fs::path(directory.GetNativePath()) / MQFilePaths::MacRomanToNative(name));
}

MQFileSpecImp* MQPosixFileSystemFactory::NewFileSpecImp(const std::string& text)
{
    return new MQPosixFileSpec(MQFilePaths::NativeFromText(text));
}

MQFileImp* MQPosixFileSystemFactory::NewFileImp(const MQDirectory& directory, const std::string& name)
{
    const std::string folder = directory.GetDirectorySpec().GetNativePath();
    // Joining a name to an empty folder would give a relative path, which the system would look up
    // in the working directory.
    if (folder.empty())
        return new MQPosixFile(fs::path());
    return new MQPosixFile(fs::path(folder) / MQFilePaths::MacRomanToNative(name));
}

MQFileImp* MQPosixFileSystemFactory::NewFileImp(const MQFileSpec& spec)
{
    // The native path is used because Mac Roman text could lose characters of the name.
    return new MQPosixFile(fs::path(spec.GetNativePath()));
}

MQIterationState* MQPosixFileSystemFactory::NewIterationState(const MQDirectory& directory)
{
    return new MQPosixIterationState(directory);
}
