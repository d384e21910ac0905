// A folder on a POSIX file system.
#pragma once

#include "Common/Foundation/MQDirectoryImp.h"

#include <filesystem>

class MQPosixDirectory : public MQDirectoryImp {
public:
    explicit MQPosixDirectory(const MQDirectorySpec& spec);

    MQFile GetFile(const std::string& name, int fileType) override;
    // Removes a file, a link (never what it points to) or an empty folder.
    bool DeleteEntry(const std::string& name) override;
    std::string GetName() const override;
    MQDirectory GetSubdirectory(const std::string& name) const override;
    MQDirectory CreateSubdirectory(const std::string& name) override;
    bool IsWritable() const override;

private:
    std::filesystem::path Entry(const std::string& name) const;
};
