// The "Watermarking" section: opacity, position, distribution and image,
// kept as read and written back.
#pragma once

#include "Common/Foundation/MQString.h"

#include <cstdint>
#include <vector>

class MQXML;
class MQXMLText;

// The settings a document keeps beside its watermark text.
struct MQXMLWatermarkSettings {
    int32_t opacity = 70;
    MQString position = "Diagonal Descending";
    MQString imageData;
    int32_t imageHeight = 144;
    std::vector<MQString> distribution;
};

class MQXMLWatermarkingNode {
public:
    // With the watermark text's binding, its paragraphs are written and read
    // as "DynamicContent"; without one that child is passed over.
    MQXMLWatermarkingNode(MQXML& xml, MQXMLWatermarkSettings& settings, MQXMLText* text = nullptr)
        : mXML(xml), mSettings(settings), mText(text)
    {
    }

    // Both start and end with the cursor on the root element.
    void Write();
    // Missing parts leave their settings unchanged.
    void Read();

private:
    MQXML& mXML;
    MQXMLWatermarkSettings& mSettings;
    MQXMLText* mText = nullptr;
};
