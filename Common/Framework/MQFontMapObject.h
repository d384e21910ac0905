// One font substitution: a requested family and the family used instead.
#pragma once

#include "Common/Foundation/MQStreamObject.h"

#include <string>

class MQFontMapObject : public MQStreamObject {
public:
    MQFontMapObject() = default;
    MQFontMapObject(const std::string& from, const std::string& to);
    ~MQFontMapObject() override;

    const std::string& GetFrom() const { return mFrom; }
    void SetFrom(const std::string& from) { mFrom = from; }
    const std::string& GetTo() const { return mTo; }
    void SetTo(const std::string& to) { mTo = to; }

    // The two names as plain strings, without keys.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    friend bool operator==(const MQFontMapObject& a, const MQFontMapObject& b)
    {
        return a.mFrom == b.mFrom && a.mTo == b.mTo;
    }

private:
    std::string mFrom;
    std::string mTo;
};
