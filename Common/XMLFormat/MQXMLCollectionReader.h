// Reads a run of sibling elements of one name, one at a time.
#pragma once

#include <functional>
#include <string>

class MQXML;

class MQXMLCollectionReader {
public:
    explicit MQXMLCollectionReader(MQXML& xml) : mXML(xml) {}
    MQXMLCollectionReader(const MQXMLCollectionReader&) = delete;
    MQXMLCollectionReader& operator=(const MQXMLCollectionReader&) = delete;
    virtual ~MQXMLCollectionReader() = default;

    // Reads the element under the cursor and leaves the cursor on it.
    virtual void ReadOne() = 0;

    // Every child of the name, others passed over; the cursor ends where it
    // started, also when there is no such child.
    void ReadChildren(const std::string& name);

    // The same with a function for each child, the cursor on it.
    static void ForEach(MQXML& xml, const std::string& name, const std::function<void()>& readOne);

protected:
    MQXML& mXML;
};
