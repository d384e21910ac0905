// Named sets: members found by their upper-cased name, streamed as one vector.
#include "Common/Foundation/MQSet.h"

#include "Common/Foundation/MQStreamObjectVector.h"
#include "Common/Foundation/MQStringUtils.h"

MQSet::MQSet() = default;

MQSet::~MQSet() = default;

MQSetMember& MQSet::Member(const std::string& name)
{
    std::string upper = name;
    ToUpperRange(upper.begin(), upper.end());
    for (MQSetMember& member : mMembers) {
        if (member.GetName() == upper)
            return member;
    }
    return mMembers.emplace_back(upper, true);
}

bool MQSet::IsIncluded(const std::string& name)
{
    return Member(name).IsIncluded();
}

bool MQSet::Contains(const std::string& name) const
{
    std::string upper = name;
    ToUpperRange(upper.begin(), upper.end());
    for (const MQSetMember& member : mMembers) {
        if (member.GetName() == upper)
            return member.IsIncluded();
    }
    return false;
}

void MQSet::SetIncluded(const std::string& name, bool included)
{
    Member(name).SetIncluded(included);
}

void MQSet::Read(MQIStream& stream)
{
    MQStreamObjectVector<MQSetMember> members(&mMembers);
    stream.ReadObject(members);
}

void MQSet::Write(MQOStream& stream) const
{
    MQStreamObjectVector<MQSetMember> members(&mMembers);
    stream.WriteObject(members);
}
