// A scene's properties on its heading's "Paragraph": title, summary,
// colour, cast with arc beats and what the scene is subordinate to, plus
// its page label and length for other readers of the file (never read).
#pragma once

#include "Common/XMLFormat/MQXMLNodeReader.h"

#include <cstdint>

class MQSPText;
class MQXML;
struct MQSceneRef;

class MQXMLScenePropertiesNodeWriter {
public:
    MQXMLScenePropertiesNodeWriter(MQXML& xml, MQSPText& text) : mXML(xml), mText(text) {}

    // "SceneProperties" under the current node.
    void Write(const MQSceneRef& scene);

private:
    MQXML& mXML;
    MQSPText& mText;
};

// Every value is stored: what the element leaves out clears the scene's.
class MQXMLScenePropertiesNodeReader : public MQXMLNodeReader {
public:
    MQXMLScenePropertiesNodeReader(MQXMLReaderFactory& factory, MQXML& xml, MQSPText& text)
        : MQXMLNodeReader(factory, xml), mText(text)
    {
    }
    // For the heading starting there, read after the paragraphs after it.
    MQXMLScenePropertiesNodeReader(MQXMLReaderFactory& factory, MQXML& xml, MQSPText& text, std::int32_t heading)
        : MQXMLNodeReader(factory, xml), mText(text), mHeading(heading)
    {
    }

    // Into the scene whose heading is the paragraph being read, the text's
    // last (or the one given); the cursor stays on the element.
    void Read() override;
    void ReadContent() override {}
    void ReadAttributes() override {}
    void Apply() override {}

private:
    MQSPText& mText;
    std::int32_t mHeading = -1;
};
