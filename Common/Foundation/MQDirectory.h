// A folder in which files are found, made and deleted and sub-folders made.
#pragma once

#include "Common/Foundation/MQFileSysObj.h"

#include <memory>
#include <string>

class MQDirectoryImp;
class MQFile;
class MQFileSysObjIterator;

class MQDirectory : public MQFileSysObj {
public:
    explicit MQDirectory(const MQDirectorySpec& spec);
    explicit MQDirectory(MQDirectoryImp* imp);
    ~MQDirectory() override;

    MQDirectorySpec GetDirectorySpec() const override;
    // Ends in "/".
    std::string GetPath() const override;
    std::string GetName() const override;
    int GetFileType() const override { return 27; }
    bool IsFile() const override { return false; }
    bool IsWritable() const override;
    bool Equals(const MQFileSysObj& other) const override;

    // The names below must be one path component: "", ".", "..", a "/" or a
    // zero byte raise MQFileException ("Invalid name").

    // Creates an empty file when none exists; the type is not used.
    MQFile GetFile(const std::string& name, int fileType);
    // The file of that name; nothing is created.
    MQFile GetFileNamed(const std::string& name) const;
    // A file, or an empty folder; false when nothing was deleted.
    bool DeleteEntry(const std::string& name);
    // Need not exist.
    MQDirectory GetSubdirectory(const std::string& name) const;
    // Made when missing; a directory on an empty spec when it cannot be made.
    MQDirectory CreateSubdirectory(const std::string& name);

    // Started on the first entry; entries are files and folders, hidden ones
    // too. A recursive walk is pre-order and never descends into a link.
    std::shared_ptr<MQFileSysObjIterator> GetIterator(bool recursive) const;
    std::shared_ptr<MQFileSysObjIterator> End() const;

    MQDirectoryImp* GetImp() const { return mImp.get(); }

private:
    std::shared_ptr<MQDirectoryImp> mImp;
};

// The sub-folder of that name, made when it does not exist yet; a
// directory on an empty spec when it cannot be made.
MQDirectory GetOrCreateSubdirectory(const MQDirectory& parent, const std::string& name);
