// How the script's character navigator is set up: the sort column and
// direction and the columns with their widths.
#pragma once

class MQScript;
class MQXML;

class MQXMLCharacterNavigatorPreferencesNode {
public:
    MQXMLCharacterNavigatorPreferencesNode(MQXML& xml, MQScript& script) : mXML(xml), mScript(script) {}

    void Write();
    // Without the section the script keeps its values; with it, the column
    // list is replaced (empty names and repeats of name and type left out).
    void Read();

private:
    MQXML& mXML;
    MQScript& mScript;
};
