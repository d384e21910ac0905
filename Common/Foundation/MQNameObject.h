// A stream object with a name: elements, characters, named colours, SmartType
// items and the other named records of the documents derive from it.
#pragma once

#include "Common/Foundation/MQStreamObject.h"

#include <string>

class MQNameObject : public MQStreamObject {
public:
    explicit MQNameObject(std::string name = std::string());
    ~MQNameObject() override;

    virtual std::string GetName() const { return mName; }
    // The same name without a copy, for scans of long name lists.
    virtual const std::string& GetNameRef() const { return mName; }
    virtual void SetName(const std::string& name) { mName = name; }

    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    // The ordering and equality of name lists: names compared ignoring case.
    static bool NameLess(const MQNameObject& a, const MQNameObject& b);
    static bool NameEquals(const MQNameObject& a, const MQNameObject& b);

private:
    std::string mName;
};
