// Scope guards that pair every step into a child element with the step back.
#pragma once

#include "Common/Foundation/MQString.h"

#include <string>

class MQXML;

// The current element's attribute when it is present and not empty: the
// readers of the format treat an empty attribute as a missing one.
bool GetGivenAttribute(const MQXML& xml, const std::string& name, std::string& value);

class MQXMLNodeAccess {
public:
    MQXMLNodeAccess(const MQXMLNodeAccess&) = delete;
    MQXMLNodeAccess& operator=(const MQXMLNodeAccess&) = delete;
    // Steps back out, also when the scope is left by an exception.
    virtual ~MQXMLNodeAccess();

protected:
    MQXMLNodeAccess(MQXML& xml, bool descended) : mXML(xml), mDescended(descended) {}

    MQXML& mXML;
    bool mDescended = false;
};

// Adds an element under the cursor and writes into it.
class MQXMLNewNode : public MQXMLNodeAccess {
public:
    MQXMLNewNode(MQXML& xml, const std::string& name);

    void SetText(const MQString& text);
    void SetAttribute(const std::string& name, const MQString& value);
    void SetIntAttribute(const std::string& name, int value);
};

// Steps into the named child when there is one.
class MQXMLReadNode : public MQXMLNodeAccess {
public:
    MQXMLReadNode(MQXML& xml, const std::string& name);

    bool Exists() const { return mDescended; }
    MQString GetText() const;
    // -1 when the text is not a number.
    int GetIntText() const;
    MQString GetAttribute(const std::string& name) const;
};
