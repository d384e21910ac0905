// The "UserDocumentData" elements of a document (and a paragraph's
// "UserParagraphData"): kept whole as they were read and written back in
// the same order.
#pragma once

#include "Common/XMLFormat/MQXMLNodeReader.h"

#include <string>

class MQXMLUserDataCollection;

class MQXMLUserDataNodeReader : public MQXMLNodeReader {
public:
    MQXMLUserDataNodeReader(MQXMLReaderFactory& factory, MQXML& xml, MQXMLUserDataCollection& collection,
                            std::string elementName)
        : MQXMLNodeReader(factory, xml), mCollection(collection), mElementName(std::move(elementName))
    {
    }

    // Keeps the current node when it has the reader's name; its children
    // are part of it, so nothing below it is read.
    void Read() override;
    void ReadContent() override {}
    void ReadAttributes() override {}
    void Apply() override {}

    // Every element of the name under the cursor, in order; the cursor ends
    // where it started.
    static void ReadAll(MQXML& xml, MQXMLUserDataCollection& collection, const std::string& elementName);

private:
    MQXMLUserDataCollection& mCollection;
    std::string mElementName;
};

class MQXMLUserDataNodeWriter {
public:
    // Every kept element reappears as a child of the cursor's node.
    static void Write(MQXML& xml, const MQXMLUserDataCollection& collection);
};
