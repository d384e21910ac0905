// What files and directories have in common: name, path, type, folder.
#pragma once

#include <string>

class MQDirectorySpec;

class MQFileSysObj {
public:
    virtual ~MQFileSysObj();

    // For a file the folder that holds it, for a directory the directory itself.
    virtual MQDirectorySpec GetDirectorySpec() const = 0;
    // Mac Roman texts; characters Mac Roman cannot hold show as "?".
    virtual std::string GetPath() const = 0;
    virtual std::string GetName() const = 0;
    // File-type id; 27 for every directory.
    virtual int GetFileType() const = 0;
    virtual bool IsFile() const = 0;
    virtual bool IsWritable() const = 0;
    // Same object on disk; objects of the other kind are never equal.
    virtual bool Equals(const MQFileSysObj& other) const = 0;
};
