// The "TextState" section: the zoom, the selection and the invisibles of a
// document's text; and the zoom steps that the file and the zoom menu share.
#pragma once

#include <cstdint>

class MQTelaText;
class MQXML;

// The percent step written for a scale in thousandths (1000 is 100 %).
int ScaleToZoomLevel(std::int32_t scale);
// The scale of the step nearest a percentage read from a file.
std::int32_t ZoomLevelToScale(int percent);
// The scale of a zoom menu command; 0 for any other command.
std::int32_t ZoomCommandToScale(int command);

class MQXMLTextStateNode {
public:
    MQXMLTextStateNode(MQXML& xml, MQTelaText& text) : mXML(xml), mText(text) {}

    // Both start and end with the cursor on the root element.
    void Write();
    // Without the section: 100 %, the caret at the start, invisibles hidden.
    // A selection from the file is kept within the text.
    void Read();

private:
    MQXML& mXML;
    MQTelaText& mText;
};
