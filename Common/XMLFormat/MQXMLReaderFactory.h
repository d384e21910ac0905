// Makes the reader of a child node from its name; the text bindings of the
// native format implement it, so that no reader needs to know the others.
#pragma once

#include <memory>

class MQXML;
class MQXMLNodeReader;

class MQXMLReaderFactory {
public:
    virtual ~MQXMLReaderFactory() = default;
    // Looks at the name of the node under the cursor; unknown names get an
    // MQNullXMLNodeReader, so that known elements below them are still read.
    virtual std::unique_ptr<MQXMLNodeReader> CreateReader(MQXML& xml) = 0;
};
