/*
 * Drives the recursive read of an element tree: each reader handles its own element, then asks the
 * factory for a reader per child, and nodes are counted for progress along the way.
 */
#include "Common/XMLFormat/MQXMLNodeReader.h"

#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Framework/MQProgressMessages.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLReaderFactory.h"

#include <memory>

namespace {
long gNodeCount = 0;
constexpr int kProgressStep = 20;
} // namespace

long MQXMLNodeReader::GetNodeCount() { return gNodeCount; }

void MQXMLNodeReader::TickProgress() { TickNode(); }

void MQXMLNodeReader::TickNode()
{
    if (++gNodeCount % kProgressStep != 0)
        return;
    const MQProgressMessages::MQIncrementProgressMessage message(kProgressStep, MQString());
    MQNotificationCenter::GetInstance().Dispatch(MQNotification(&message, nullptr));
}

void MQXMLNodeReader::Read()
{
    TickProgress();
    ReadAttributes();
    ReadContent();
    // Runs before the children are read, so it cannot rely on anything their readers deliver.
    Apply();
    if (!mXML.GoToFirstChild())
        return;
    // Back on the element even when a child's reader throws.
    struct BackToParent {
        MQXML& xml;
        ~BackToParent() { xml.GoToParent(); }
    } back{mXML};
    do {
        const MQXMLNodeHandle child = mXML.GetCurrentNode();
        std::unique_ptr<MQXMLNodeReader> reader = mFactory.CreateReader(mXML);
        if (reader)
            reader->Read();
        // A child's reader may leave the cursor elsewhere; GoToNextSibling must start from the
        // child itself.
        mXML.SetCurrentNode(child);
    } while (mXML.GoToNextSibling());
}
