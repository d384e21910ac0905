// Reads "Tabstops" into the paragraph being read: every "Tabstop" with a
// position that parses (not negative) and a known kind, in file order.
#pragma once

#include "Common/XMLFormat/MQXMLCollectionReader.h"
#include "Common/XMLFormat/MQXMLNodeReader.h"

#include "TelaText/Common/MQTabStop.h"

#include <vector>

class MQTelaText;

class MQXMLTabStopsNodeReader : public MQXMLNodeReader {
public:
    MQXMLTabStopsNodeReader(MQXMLReaderFactory& factory, MQXML& xml, MQTelaText& text)
        : MQXMLNodeReader(factory, xml), mText(text)
    {
    }

    void ReadAttributes() override {}
    void ReadContent() override;
    void Apply() override {}

private:
    MQTelaText& mText;
};

// Collects the "Tabstop" children of the current element.
class MQXMLTabStopCollectionNodeReader : public MQXMLCollectionReader {
public:
    MQXMLTabStopCollectionNodeReader(std::vector<MQTabStop>& stops, MQXML& xml)
        : MQXMLCollectionReader(xml), mStops(stops)
    {
    }

    void ReadOne() override;
    void ReadAll() { ReadChildren("Tabstop"); }

private:
    std::vector<MQTabStop>& mStops;
};
