// The file-system factory over POSIX and std::filesystem.
#pragma once

#include "Common/Foundation/MQFileSystemFactory.h"

// Supplies the POSIX implementation objects that the general file and folder handles work through.
// Each call returns a newly allocated object and keeps no pointer to it, so ownership passes to
// the caller.
class MQPosixFileSystemFactory : public MQFileSystemFactory {
public:
    MQDirectoryImp* NewDirectoryImp(const MQDirectorySpec& spec) override;
    MQFileSpecImp* NewFileSpecImp(const MQDirectorySpec& directory, const std::string& name) override;
    MQFileSpecImp* NewFileSpecImp(const std::string& text) override;
    MQFileImp* NewFileImp(const MQDirectory& directory, const std::string& name) override;
    MQFileImp* NewFileImp(const MQFileSpec& spec) override;
    MQIterationState* NewIterationState(const MQDirectory& directory) override;
};
