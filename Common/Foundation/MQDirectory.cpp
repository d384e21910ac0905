// Directory handles; names from callers are checked to be one component here.
#include "Common/Foundation/MQDirectory.h"

#include "Common/Foundation/MQDirectoryImp.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFile.h"
#include "Common/Foundation/MQFilePaths.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQFileSysObjIterator.h"
#include "Common/Foundation/MQFileSystemFactory.h"

namespace {

// Names reach here from documents and servers: never let one climb out of
// the folder or name a nested path.
void CheckName(const std::string& name)
{
    if (!MQFilePaths::IsSingleComponent(name))
        throw MQFileException(std::string("Invalid name"));
}

} // namespace

MQDirectoryImp::MQDirectoryImp(MQDirectorySpec spec) : mSpec(std::move(spec)) {}
MQDirectoryImp::~MQDirectoryImp() = default;

// The file system factory chooses the implementation. Copies of a directory share that object
// through the shared pointer instead of duplicating it.
MQDirectory::MQDirectory(const MQDirectorySpec& spec) : mImp(MQFileSystemFactory::GetInstance()->NewDirectoryImp(spec)) {}

// Takes ownership: the implementation is deleted with the last copy that shares it, so the caller
// must not delete it or wrap the same pointer twice.
MQDirectory::MQDirectory(MQDirectoryImp* imp) : mImp(imp) {}

MQDirectory::~MQDirectory() = default;

MQDirectorySpec MQDirectory::GetDirectorySpec() const { return mImp->GetSpec(); }
std::string MQDirectory::GetPath() const { return mImp->GetSpec().GetPath(); }
std::string MQDirectory::GetName() const { return mImp->GetName(); }
bool MQDirectory::IsWritable() const { return mImp->IsWritable(); }

bool MQDirectory::Equals(const MQFileSysObj& other) const
{
    const auto* directory = dynamic_cast<const MQDirectory*>(&other);
    if (!directory)
        return false;
    // Compares the specs, not the implementation pointers, so two directories made separately for
    // the same spec are equal.
    return mImp->GetSpec() == directory->mImp->GetSpec();
}

MQFile MQDirectory::GetFile(const std::string& name, int fileType)
{
    CheckName(name);
    return mImp->GetFile(name, fileType);
}

MQFile MQDirectory::GetFileNamed(const std::string& name) const
{
    return MQFile(MQFileSpec(mImp->GetSpec(), name));
}

bool MQDirectory::DeleteEntry(const std::string& name)
{
    CheckName(name);
    return mImp->DeleteEntry(name);
}

MQDirectory MQDirectory::GetSubdirectory(const std::string& name) const
{
    CheckName(name);
    return mImp->GetSubdirectory(name);
}

MQDirectory MQDirectory::CreateSubdirectory(const std::string& name)
{
    CheckName(name);
    // A missing parent is not created along the way; the caller learns of it from the empty spec
    // of the result. An invalid name has already thrown by this point.
    if (!mImp->GetSpec().Exists())
        return MQDirectory(MQDirectorySpec());
    return mImp->CreateSubdirectory(name);
}

std::shared_ptr<MQFileSysObjIterator> MQDirectory::GetIterator(bool recursive) const
{
    return std::make_shared<MQFileSysObjIterator>(this, recursive, true);
}

std::shared_ptr<MQFileSysObjIterator> MQDirectory::End() const
{
    // Differs from GetIterator(false) only in the last flag, which here asks for the end position
    // instead of a start on the first entry.
    return std::make_shared<MQFileSysObjIterator>(this, false, false);
}

MQDirectory GetOrCreateSubdirectory(const MQDirectory& parent, const std::string& name)
{
    // The lookup makes nothing and succeeds for a missing folder too, so the existence test below
    // decides. It also checks the name, so an invalid one throws before anything is made.
    MQDirectory existing = parent.GetSubdirectory(name);
    if (existing.GetDirectorySpec().Exists())
        return existing;
    // CreateSubdirectory is not const, so it is called on a copy; the copy shares the parent's
    // implementation and therefore works on the same folder.
    MQDirectory made = parent;
    return made.CreateSubdirectory(name);
}
