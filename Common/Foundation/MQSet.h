// A named set of element names, each included or not. Names are kept in
// upper case, so the set ignores the case of letters; a name never asked
// about before counts as included and is added when asked about.
#pragma once

#include "Common/Foundation/MQSetMember.h"

#include <string>
#include <vector>

class MQSet : public MQStreamObject {
public:
    MQSet();
    ~MQSet() override;

    bool IsIncluded(const std::string& name);
    // A member of that name (ignoring case) that is included; asks nothing
    // new, so the set does not grow.
    bool Contains(const std::string& name) const;
    void Add(const std::string& name) { SetIncluded(name, true); }
    void Remove(const std::string& name) { SetIncluded(name, false); }
    void SetIncluded(const std::string& name, bool included);

    std::vector<MQSetMember>::const_iterator begin() const { return mMembers.begin(); }
    std::vector<MQSetMember>::const_iterator end() const { return mMembers.end(); }

    // Reading replaces the members with those stored, in their order.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

private:
    MQSetMember& Member(const std::string& name);

    std::vector<MQSetMember> mMembers;
};
