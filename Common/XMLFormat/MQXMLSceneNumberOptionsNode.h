// How a script shows its scene numbers: the numbering scheme, the margins
// the numbers stand in and where, and their font.
#pragma once

class MQSceneNumberMgr;
class MQXML;

class MQXMLSceneNumberOptionsNode {
public:
    MQXMLSceneNumberOptionsNode(MQXML& xml, MQSceneNumberMgr& numbers) : mXML(xml), mNumbers(numbers) {}

    // The scheme only when it is one of the two a file can name.
    void Write();
    // Each value only when it reads; negative locations are refused. The
    // font is read over a default one and always set with the section.
    void Read();

private:
    MQXML& mXML;
    MQSceneNumberMgr& mNumbers;
};
