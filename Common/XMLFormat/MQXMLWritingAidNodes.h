// The script's writing aids that are not text: keyboard macros with their
// aliases, the actors that read the script aloud, and who speaks for whom.
#pragma once

#include "Common/ScriptDocuments/MQMacroObject.h"

#include <vector>

class MQElement;
class MQSPText;
class MQXML;

class MQXMLMacrosNode {
public:
    MQXMLMacrosNode(MQXML& xml, MQSPText& text) : mXML(xml), mText(text) {}

    // An empty activate-in list is written as every element of the script.
    void Write();
    // Without "Macros" the list stays; with it, it is replaced.
    void Read();

private:
    MQXML& mXML;
    MQSPText& mText;
};

class MQXMLActorsNode {
public:
    MQXMLActorsNode(MQXML& xml, MQSPText& text) : mXML(xml), mText(text) {}

    void Write();
    // Actors without a name or with one already read are passed over.
    void Read();

private:
    MQXML& mXML;
    MQSPText& mText;
};

class MQXMLCastNode {
public:
    MQXMLCastNode(MQXML& xml, MQSPText& text) : mXML(xml), mText(text) {}

    void Write();
    // Every character first gets the first actor; "Cast" then names the
    // narrator, the elements it reads and each character's actor.
    void Read();

private:
    MQXML& mXML;
    MQSPText& mText;
};
