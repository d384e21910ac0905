// File specs and the anchors of the file and spec interfaces.
#include "Common/Foundation/MQFileSpec.h"

#include "Common/Foundation/MCCURL.h"
#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQFileImp.h"
#include "Common/Foundation/MQFileSpecImp.h"
#include "Common/Foundation/MQFileSysObj.h"
#include "Common/Foundation/MQFileSystemFactory.h"

// Passes each question about a file place to a platform object that the file system factory makes
// and that copies of a spec share. Without such an object the spec answers with empty values, and
// SetLocked does nothing. The destructors of the abstract file classes are also defined here.
MQFileSysObj::~MQFileSysObj() = default;
MQFileSpecImp::~MQFileSpecImp() = default;
MQFileImp::~MQFileImp() = default;

MQFileSpec::MQFileSpec() = default;

// Takes ownership: the object is deleted with the last copy of the spec, so it must not belong to
// anyone else. A null pointer gives an empty spec.
MQFileSpec::MQFileSpec(MQFileSpecImp* imp) : mImp(imp) {}

MQFileSpec::MQFileSpec(const MQDirectorySpec& directory, const std::string& name)
    : mImp(MQFileSystemFactory::GetInstance()->NewFileSpecImp(directory, name))
{
}

MQFileSpec::MQFileSpec(const std::string& text) : mImp(MQFileSystemFactory::GetInstance()->NewFileSpecImp(text)) {}

// A file URL carries every byte of the path escaped, so no name is lost on
// the way through the factory's text form.
MQFileSpec MQFileSpec::FromNativePath(const std::string& nativePath)
{
    if (nativePath.empty())
        return MQFileSpec();
    return MQFileSpec(MCCURL::FromNativePath(nativePath, false).GetString().str());
}

MQDirectorySpec MQFileSpec::GetDirectorySpec() const { return mImp ? mImp->GetDirectorySpec() : MQDirectorySpec(); }
std::string MQFileSpec::GetName() const { return mImp ? mImp->GetName() : std::string(); }
std::string MQFileSpec::GetPath() const { return mImp ? mImp->GetPath() : std::string(); }
std::string MQFileSpec::GetNativePath() const { return mImp ? mImp->GetNativePath() : std::string(); }
bool MQFileSpec::Exists() const { return mImp && mImp->Exists(); }
bool MQFileSpec::IsLocked() const { return mImp && mImp->IsLocked(); }

void MQFileSpec::SetLocked(bool locked)
{
    if (mImp)
        mImp->SetLocked(locked);
}

bool operator==(const MQFileSpec& a, const MQFileSpec& b)
{
    if (!a.mImp || !b.mImp)
        return false;
    // Copies share one object and are equal without a call to Equals, which requires both sides to
    // be of the same class.
    if (a.mImp == b.mImp)
        return true;
    return a.mImp->Equals(*b.mImp);
}
