// Directory specs.
#include "Common/Foundation/MQDirectorySpec.h"

#include "Common/Foundation/MCCURL.h"
#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQDirectorySpecImp.h"

// Forwards each question about a folder to the shared platform object and answers for an empty
// spec itself, so callers need no null test.
MQDirectorySpecImp::~MQDirectorySpecImp() = default;

MQDirectorySpec::MQDirectorySpec() = default;

// Takes ownership, so the same raw pointer must not be given to a second spec; copy the spec
// instead. Null makes an empty spec.
MQDirectorySpec::MQDirectorySpec(MQDirectorySpecImp* imp) : mImp(imp) {}

// Through a file URL, which keeps every byte of the path.
MQDirectorySpec MQDirectorySpec::FromNativePath(const std::string& nativePath)
{
    if (nativePath.empty())
        return MQDirectorySpec();
    return MQDirectoryFactory::GetInstance()->GetSpecForPath(MCCURL::FromNativePath(nativePath, true).GetString().str());
}

// An empty spec does not exist, and the text getters below answer "" for it.
bool MQDirectorySpec::Exists() const { return mImp && mImp->Exists(); }
std::string MQDirectorySpec::GetPath() const { return mImp ? mImp->GetPath() : std::string(); }
std::string MQDirectorySpec::GetParentPath() const { return mImp ? mImp->GetParentPath() : std::string(); }
std::string MQDirectorySpec::GetName() const { return mImp ? mImp->GetName() : std::string(); }
std::string MQDirectorySpec::GetNativePath() const { return mImp ? mImp->GetNativePath() : std::string(); }

bool operator==(const MQDirectorySpec& a, const MQDirectorySpec& b)
{
    if (!a.mImp || !b.mImp)
        return !a.mImp && !b.mImp;
    // Copies share one object, so the pointer test settles them without the virtual comparison.
    return a.mImp == b.mImp || a.mImp->Equals(*b.mImp);
}
