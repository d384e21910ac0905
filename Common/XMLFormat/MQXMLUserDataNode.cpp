#include "Common/XMLFormat/MQXMLUserDataNode.h"

#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLReaderFactory.h"
#include "Common/XMLFormat/MQXMLUserDataCollection.h"

#include <vector>

namespace {

// Keeping whole elements needs no readers for what is below them.
class NoReaders : public MQXMLReaderFactory {
public:
    std::unique_ptr<MQXMLNodeReader> CreateReader(MQXML&) override { return nullptr; }
};

} // namespace

void MQXMLUserDataNodeReader::Read()
{
    TickProgress();
    if (mXML.GetNodeName() == mElementName)
        mCollection.Append(MQXMLUserDataCollection::KeepCurrentNode(mXML));
}

void MQXMLUserDataNodeReader::ReadAll(MQXML& xml, MQXMLUserDataCollection& collection,
                                      const std::string& elementName)
{
    const MQXMLNodeHandle start = xml.GetCurrentNode();
    if (!xml.GoToChild(elementName))
        return;
    NoReaders factory;
    do {
        MQXMLUserDataNodeReader(factory, xml, collection, elementName).Read();
    } while (xml.GoToNextSiblingNamed(elementName));
    xml.SetCurrentNode(start);
}

void MQXMLUserDataNodeWriter::Write(MQXML& xml, const MQXMLUserDataCollection& collection)
{
    // A copy of the item list: writing must not depend on the collection
    // staying as it is.
    const std::vector<MQXMLUserDataCollection::Item> items = collection.GetItems();
    for (const MQXMLUserDataCollection::Item& item : items)
        if (item)
            MQXMLUserDataCollection::WriteInto(*item, xml);
}
