// Directory specs.
#include "Common/Foundation/MQDirectorySpec.h"

#include "Common/Foundation/MQDirectorySpecImp.h"

MQDirectorySpecImp::~MQDirectorySpecImp() = default;

MQDirectorySpec::MQDirectorySpec() = default;

MQDirectorySpec::MQDirectorySpec(MQDirectorySpecImp* imp) : mImp(imp) {}

bool MQDirectorySpec::Exists() const { return mImp && mImp->Exists(); }
std::string MQDirectorySpec::GetPath() const { return mImp ? mImp->GetPath() : std::string(); }
std::string MQDirectorySpec::GetParentPath() const { return mImp ? mImp->GetParentPath() : std::string(); }
std::string MQDirectorySpec::GetName() const { return mImp ? mImp->GetName() : std::string(); }
std::string MQDirectorySpec::GetNativePath() const { return mImp ? mImp->GetNativePath() : std::string(); }

bool operator==(const MQDirectorySpec& a, const MQDirectorySpec& b)
{
    if (!a.mImp || !b.mImp)
        return !a.mImp && !b.mImp;
    return a.mImp == b.mImp || a.mImp->Equals(*b.mImp);
}
