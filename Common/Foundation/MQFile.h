// A file in the file system; copies share the platform object and its open fork.
#pragma once

#include "Common/Foundation/MQFileSysObj.h"

#include <memory>
#include <string>

// Declares the file handle, a concrete file system object that answers through a shared platform
// object. Copying the handle does not copy the file or its open state.
class MQDirectory;
class MQFileImp;
class MQFileSpec;

class MQFile : public MQFileSysObj {
public:
    explicit MQFile(const MQFileSpec& spec);
    MQFile(const MQDirectory& directory, const std::string& name);
    // Becomes an owner of the object, so the caller must not delete it or wrap it again.
    explicit MQFile(MQFileImp* imp);
    ~MQFile() override;

    MQDirectorySpec GetDirectorySpec() const override;
    std::string GetPath() const override;
    std::string GetName() const override;
    int GetFileType() const override;
    bool IsFile() const override { return true; }
    bool IsWritable() const override;
    bool Equals(const MQFileSysObj& other) const override;
    virtual bool CopyTo(const MQFileSpec& destination, bool overwrite) const;

    // Not const, unlike CopyTo: after a successful move this handle and its copies denote the new
    // place.
    int MoveTo(const MQFileSpec& destination, bool overwrite);
    std::string GetModificationDateText() const;
    std::string FormatModificationDate(const std::string& format) const;
    int OpenDataFork(bool write);
    int CloseDataFork();
    std::string GetNativePath() const;
    MQDirectory GetDirectory() const;
    // Lends the pointer; it stays valid only while some handle still shares the object.
    MQFileImp* GetImp() const { return mImp.get(); }

private:
    std::shared_ptr<MQFileImp> mImp;
};
