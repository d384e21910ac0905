// A place for a file on a POSIX file system, kept as its native path.
#pragma once

#include "Common/Foundation/MQFileSpecImp.h"

#include <filesystem>

class MQPosixFileSpec : public MQFileSpecImp {
public:
    explicit MQPosixFileSpec(const std::filesystem::path& native);

    MQDirectorySpec GetDirectorySpec() const override;
    std::string GetName() const override;
    std::string GetPath() const override;
    bool Exists() const override;
    // Locked means the owner may not write it.
    bool IsLocked() const override;
    void SetLocked(bool locked) override;
    bool Equals(const MQFileSpecImp& other) const override;
    std::string GetNativePath() const override { return mPath.native(); }

private:
    std::filesystem::path mPath;
};
