// The lists a script keeps beside its runs: SmartType, the alternates with
// each paragraph's "Alts", the cast list order and character highlighting.
#pragma once

#include "Common/XMLFormat/MQXMLNodeReader.h"

#include <string>

class MQAltManager;
class MQSPText;
class MQScript;
class MQXML;

class MQXMLSmartTypeNode {
public:
    MQXMLSmartTypeNode(MQXML& xml, MQSPText& text) : mXML(xml), mText(text) {}

    void Write();
    // Without "SmartType" nothing changes; with it, every list is replaced
    // (a missing list empties) and empty entries are dropped.
    void Read();

private:
    MQXML& mXML;
    MQSPText& mText;
};

// The alternate ids of the paragraph being read, the text's last. Ids
// outside the store's range are dropped.
class MQXMLAltIdsReader : public MQXMLNodeReader {
public:
    MQXMLAltIdsReader(MQXMLReaderFactory& factory, MQXML& xml, MQSPText& text)
        : MQXMLNodeReader(factory, xml), mText(text)
    {
    }

    void ReadContent() override;
    void ReadAttributes() override {}
    void Apply() override {}

private:
    MQSPText& mText;
};

class MQXMLAltCollectionNode {
public:
    MQXMLAltCollectionNode(MQXML& xml, MQAltManager& alternates) : mXML(xml), mAlternates(alternates) {}

    void Write();
    // An "Alt" whose "Id" is missing or outside the store's range is dropped.
    void Read();

private:
    MQXML& mXML;
    MQAltManager& mAlternates;
};

class MQXMLCastListNode {
public:
    MQXMLCastListNode(MQXML& xml, MQScript& script) : mXML(xml), mScript(script) {}

    void Write();
    // Without "CastList": alphabetical, no custom order.
    void Read();

private:
    MQXML& mXML;
    MQScript& mScript;
};

// The automatic cast list settings of a version 1 document, taken over into
// the script's paragraphs: unless generation was on with the "Cast List"
// element, "Cast List" paragraphs become "General"; when it was on with
// another element, that element's paragraphs then become "Cast List".
void ConvertOldCastListSettings(MQScript& script, bool generate, const std::string& element);

class MQXMLCharacterHighlightingNode {
public:
    MQXMLCharacterHighlightingNode(MQXML& xml, MQSPText& text) : mXML(xml), mText(text) {}

    // Every speaking character by name, an entry made for those without.
    void Write();
    void Read();

private:
    MQXML& mXML;
    MQSPText& mText;
};
