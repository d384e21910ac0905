// Merges "ElementSettings" elements into an element table: a setting
// replaces the element of the same type and display name, or adds a copy of
// the Action element under its name; elements the file leaves out stay.
#pragma once

#include "Common/XMLFormat/MQXMLCollectionReader.h"

#include <vector>

class MQElement;

class MQXMLElementNodeReader : public MQXMLCollectionReader {
public:
    // The vector is not owned and outlives the reader.
    MQXMLElementNodeReader(std::vector<MQElement>& elements, MQXML& xml)
        : MQXMLCollectionReader(xml), mElements(elements)
    {
    }

    // Every "ElementSettings" child of the current element, in order.
    void ReadAll() { ReadChildren("ElementSettings"); }
    void ReadOne() override;

private:
    std::vector<MQElement>& mElements;
};

// The line height of the element's font, which converts its space before
// between lines (the table) and points (the file); never below 1.
int ElementLineHeight(const MQElement& element);
