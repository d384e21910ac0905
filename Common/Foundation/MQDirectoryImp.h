// Platform side of a directory: files and sub-folders found, made and deleted.
#pragma once

#include "Common/Foundation/MQDirectorySpec.h"

#include <string>

class MQDirectory;
class MQFile;

class MQDirectoryImp {
public:
    explicit MQDirectoryImp(MQDirectorySpec spec);
    virtual ~MQDirectoryImp();

    // Names are single path components (checked by MQDirectory).
    virtual MQFile GetFile(const std::string& name, int fileType) = 0;
    virtual bool DeleteEntry(const std::string& name) = 0;
    virtual std::string GetName() const = 0;
    virtual MQDirectory GetSubdirectory(const std::string& name) const = 0;
    virtual MQDirectory CreateSubdirectory(const std::string& name) = 0;
    virtual bool IsWritable() const = 0;

    const MQDirectorySpec& GetSpec() const { return mSpec; }

private:
    MQDirectorySpec mSpec;
};
