// Base of every element writer: the element exists from construction to
// destruction, so writers nest like scopes.
#pragma once

#include <memory>
#include <string>

class MQXML;
class MQXMLNewNode;

class MQXMLNodeWriter {
public:
    // Adds the element under the cursor and makes it current.
    MQXMLNodeWriter(MQXML& xml, const std::string& elementName);
    MQXMLNodeWriter(const MQXMLNodeWriter&) = delete;
    MQXMLNodeWriter& operator=(const MQXMLNodeWriter&) = delete;
    // Returns the cursor to the element's parent.
    virtual ~MQXMLNodeWriter();

    virtual void Write() = 0;

protected:
    std::shared_ptr<MQXMLNewNode> mNode;
    MQXML& mXML;
};
