// One name of a named set, with whether it is included.
#pragma once

#include "Common/Foundation/MQStreamObject.h"

#include <string>

class MQSetMember : public MQStreamObject {
public:
    explicit MQSetMember(std::string name = std::string(), bool included = true);
    ~MQSetMember() override;

    const std::string& GetName() const { return mName; }
    bool IsIncluded() const { return mIncluded; }
    void SetIncluded(bool included) { mIncluded = included; }

    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    friend bool operator==(const MQSetMember& a, const MQSetMember& b)
    {
        return a.mName == b.mName && a.mIncluded == b.mIncluded;
    }

private:
    std::string mName;
    bool mIncluded = true;
};
