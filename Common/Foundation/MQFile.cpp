// File handles over the platform file.
#include "Common/Foundation/MQFile.h"

#include "Common/Foundation/MQDirectory.h"
#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQFileImp.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQFileSystemFactory.h"

// Passes file operations on to a platform object, which comes from the file system factory or
// directly from the caller. The handle itself holds only the shared pointer, so a move or an
// opened fork is seen by every copy.
MQFile::MQFile(const MQFileSpec& spec) : mImp(MQFileSystemFactory::GetInstance()->NewFileImp(spec)) {}

MQFile::MQFile(const MQDirectory& directory, const std::string& name)
    : mImp(MQFileSystemFactory::GetInstance()->NewFileImp(directory, name))
{
}

// Takes ownership. The pointer must not be null, since the methods below call through it without a
// test.
MQFile::MQFile(MQFileImp* imp) : mImp(imp) {}

MQFile::~MQFile() = default;

MQDirectorySpec MQFile::GetDirectorySpec() const { return mImp->GetDirectorySpec(); }
std::string MQFile::GetPath() const { return mImp->GetPath(); }
std::string MQFile::GetName() const { return mImp->GetName(); }
int MQFile::GetFileType() const { return mImp->GetFileType(); }
bool MQFile::IsWritable() const { return mImp->IsWritable(); }

bool MQFile::Equals(const MQFileSysObj& other) const
{
    // The other object may be a different kind of file system object, which is never equal to a
    // file.
    const auto* file = dynamic_cast<const MQFile*>(&other);
    if (!file)
        return false;
    // Copies of one handle share the platform object and are equal without asking it.
    return mImp == file->mImp || mImp->Equals(*file->mImp);
}

bool MQFile::CopyTo(const MQFileSpec& destination, bool overwrite) const { return mImp->CopyTo(destination, overwrite); }
int MQFile::MoveTo(const MQFileSpec& destination, bool overwrite) { return mImp->MoveTo(destination, overwrite); }
std::string MQFile::GetModificationDateText() const { return mImp->GetModificationDateText(); }
std::string MQFile::FormatModificationDate(const std::string& format) const { return mImp->FormatModificationDate(format); }
int MQFile::OpenDataFork(bool write) { return mImp->OpenDataFork(write); }
int MQFile::CloseDataFork() { return mImp->CloseDataFork(); }
std::string MQFile::GetNativePath() const { return mImp->GetNativePath(); }
// Makes a new directory object from the file's spec at each call.
MQDirectory MQFile::GetDirectory() const { return MQDirectory(mImp->GetDirectorySpec()); }
