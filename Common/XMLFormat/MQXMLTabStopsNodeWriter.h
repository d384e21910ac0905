// Writes a paragraph's tab stops as "Tabstops" with one "Tabstop" each.
#pragma once

#include "Common/XMLFormat/MQXMLNodeWriter.h"

#include <string>
#include <vector>

class MQTabStop;

class MQXMLTabStopsNodeWriter : public MQXMLNodeWriter {
public:
    // The stops are not owned and must outlive the writer.
    MQXMLTabStopsNodeWriter(MQXML& xml, const std::vector<MQTabStop>& stops)
        : MQXMLNodeWriter(xml, "Tabstops"), mStops(stops)
    {
    }

    void Write() override;

private:
    const std::vector<MQTabStop>& mStops;
};

// "Left", "Center", "Right", "Decimal" for kinds 1 to 4; "" for any other.
const char* FormatTabStopKind(int kind);
// The same names, exact case; 0 for anything else.
int ParseTabStopKind(const std::string& text);
