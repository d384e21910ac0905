// A file on a POSIX file system. It keeps the native path, so a file whose
// name Mac Roman cannot hold stays reachable; its data fork is a descriptor.
#pragma once

#include "Common/Foundation/MQFileImp.h"

#include <filesystem>

class MQPosixFile : public MQFileImp {
public:
    explicit MQPosixFile(const std::filesystem::path& native);
    ~MQPosixFile() override;
    MQPosixFile(const MQPosixFile&) = delete;
    MQPosixFile& operator=(const MQPosixFile&) = delete;

    MQDirectorySpec GetDirectorySpec() const override;
    int GetFileType() const override;
    bool IsWritable() const override;
    bool CopyTo(const MQFileSpec& destination, bool overwrite) const override;
    std::string GetModificationDateText() const override;
    std::string GetName() const override;
    std::string GetPath() const override;
    int OpenDataFork(bool write) override;
    bool Equals(const MQFileImp& other) const override;
    std::string FormatModificationDate(const std::string& format) const override;
    int CloseDataFork() override;
    int MoveTo(const MQFileSpec& destination, bool overwrite) override;
    std::string GetNativePath() const override { return mPath.native(); }

    // The open data fork's descriptor; -1 when none is open.
    int GetForkDescriptor() const { return mFork; }

private:
    std::filesystem::path mPath;
    int mFork = -1;
};
