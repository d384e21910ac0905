// The "WindowState" section: the frame and mode of the document's window.
#pragma once

class MQDocument;
class MQXML;

class MQXMLWindowStateNode {
public:
    MQXMLWindowStateNode(MQXML& xml, MQDocument& document) : mXML(xml), mDocument(document) {}

    // Both start and end with the cursor on the root element.
    void Write();
    // A frame without a width or a height is read but not applied.
    void Read();

private:
    MQXML& mXML;
    MQDocument& mDocument;
};
