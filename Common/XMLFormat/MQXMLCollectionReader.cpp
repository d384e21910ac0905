/*
 * Walks the same-named children of the current element, calls ReadOne on each and returns the
 * cursor to its start. ForEach wraps a function in a local subclass to use the same walk.
 */
#include "Common/XMLFormat/MQXMLCollectionReader.h"

#include "Common/XMLFormat/MQXML.h"

void MQXMLCollectionReader::ReadChildren(const std::string& name)
{
    if (!mXML.GoToChild(name))
        return;
    // As a destructor, the climb also happens when ReadOne throws.
    struct BackToParent {
        MQXML& xml;
        ~BackToParent() { xml.GoToParent(); }
    } back{mXML};
    do {
        // The next sibling is sought from this element, wherever ReadOne left the cursor.
        const MQXMLNodeHandle element = mXML.GetCurrentNode();
        ReadOne();
        mXML.SetCurrentNode(element);
    } while (mXML.GoToNextSiblingNamed(name));
}

void MQXMLCollectionReader::ForEach(MQXML& xml, const std::string& name, const std::function<void()>& readOne)
{
    class Each : public MQXMLCollectionReader {
    public:
        Each(MQXML& cursor, const std::function<void()>& each) : MQXMLCollectionReader(cursor), mEach(each) {}
        void ReadOne() override { mEach(); }

    private:
        const std::function<void()>& mEach;
    };
    Each(xml, readOne).ReadChildren(name);
}
