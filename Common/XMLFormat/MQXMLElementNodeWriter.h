// Writes an element table as one "ElementSettings" per element: its font,
// its paragraph format (space before in points) and its behaviour.
#pragma once

#include <vector>

class MQElement;
class MQXML;

class MQXMLElementNodeWriter {
public:
    MQXMLElementNodeWriter(const std::vector<MQElement>& elements, MQXML& xml) : mElements(elements), mXML(xml) {}

    // Under the current node; nothing for an empty table.
    void Write();

private:
    void WriteOne(const MQElement& element);

    const std::vector<MQElement>& mElements;
    MQXML& mXML;
};
