// Base of every element reader: a fixed order of steps, then each child node
// read by a reader that the factory makes from the child's name.
#pragma once

class MQXML;
class MQXMLReaderFactory;

class MQXMLNodeReader {
public:
    MQXMLNodeReader(MQXMLReaderFactory& factory, MQXML& xml) : mFactory(factory), mXML(xml) {}
    MQXMLNodeReader(const MQXMLNodeReader&) = delete;
    MQXMLNodeReader& operator=(const MQXMLNodeReader&) = delete;
    virtual ~MQXMLNodeReader() = default;

    // Progress, attributes, content, apply, then the children in document
    // order; the cursor ends on the element it started on.
    virtual void Read();
    virtual void ReadContent() = 0;
    virtual void ReadAttributes() = 0;
    virtual void Apply() = 0;
    // Counts one node; every 20th posts an increment of 20 to any open
    // progress display.
    virtual void TickProgress();
    // The same count for a node read without a reader of its own.
    static void TickNode();

    // The process-wide count behind TickProgress, never reset.
    static long GetNodeCount();

protected:
    MQXMLReaderFactory& mFactory;
    MQXML& mXML;
};

// The reader of names nobody knows: reads nothing, only walks the children.
class MQNullXMLNodeReader : public MQXMLNodeReader {
public:
    using MQXMLNodeReader::MQXMLNodeReader;

    void ReadContent() override {}
    void ReadAttributes() override {}
    void Apply() override {}
    void TickProgress() override {}
};
