// The "TargetScriptLength" section: how many pages the script should run.
#pragma once

#include <cstdint>

class MQXML;

class MQXMLTargetScriptLengthNode {
public:
    // The script's length in pages, copied from and back to the script.
    MQXMLTargetScriptLengthNode(MQXML& xml, std::int32_t& pages) : mXML(xml), mPages(pages) {}

    // Both start and end with the cursor on the root element.
    void Write();
    // A missing, empty or non-numeric text, or one below 1, leaves the
    // length as it was.
    void Read();

private:
    MQXML& mXML;
    std::int32_t& mPages;
};
