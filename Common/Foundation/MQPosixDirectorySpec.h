// A folder location on a POSIX file system, kept as its native path.
#pragma once

#include "Common/Foundation/MQDirectorySpecImp.h"

#include <filesystem>

class MQPosixDirectorySpec : public MQDirectorySpecImp {
public:
    // An empty path makes a spec that names no folder.
    explicit MQPosixDirectorySpec(const std::filesystem::path& native);

    bool Exists() const override;
    std::string GetPath() const override;
    std::string GetParentPath() const override;
    bool Equals(const MQDirectorySpecImp& other) const override;
    std::string GetName() const override;
    std::string GetNativePath() const override { return mPath.native(); }

    const std::filesystem::path& GetNative() const { return mPath; }

private:
    std::filesystem::path mPath; // no trailing separator, except the root
};
