#include "Common/XMLFormat/MQXMLCollectionReader.h"

#include "Common/XMLFormat/MQXML.h"

void MQXMLCollectionReader::ReadChildren(const std::string& name)
{
    if (!mXML.GoToChild(name))
        return;
    struct BackToParent {
        MQXML& xml;
        ~BackToParent() { xml.GoToParent(); }
    } back{mXML};
    do {
        const MQXMLNodeHandle element = mXML.GetCurrentNode();
        ReadOne();
        mXML.SetCurrentNode(element);
    } while (mXML.GoToNextSiblingNamed(name));
}
