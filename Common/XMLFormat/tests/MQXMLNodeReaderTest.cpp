// The reader framework: step order, children by factory, unknown elements,
// progress counting, collections and writers.
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQObserver.h"
#include "Common/Framework/MQProgressMessages.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLCollectionReader.h"
#include "Common/XMLFormat/MQXMLFactory.h"
#include "Common/XMLFormat/MQXMLNodeReader.h"
#include "Common/XMLFormat/MQXMLNodeWriter.h"
#include "Common/XMLFormat/MQXMLReaderFactory.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// Records the steps of every "Paragraph" reader in one log.
class LogFactory : public MQXMLReaderFactory {
public:
    // The readers write into this one string through a reference, so the order of its entries is
    // the order in which the steps ran across parent and child readers.
    std::string log;
    std::unique_ptr<MQXMLNodeReader> CreateReader(MQXML& xml) override;
};

class ParagraphReader : public MQXMLNodeReader {
public:
    // mLog is bound to the factory's own string, not to a copy, so a reader must not outlive the
    // factory that made it.
    ParagraphReader(LogFactory& factory, MQXML& xml) : MQXMLNodeReader(factory, xml), mLog(factory.log) {}
    void ReadAttributes() override { mLog += "attrs(" + mXML.GetAttribute("n").str() + ")"; }
    void ReadContent() override { mLog += "content "; }
    void Apply() override { mLog += "apply "; }

private:
    std::string& mLog;
};

std::unique_ptr<MQXMLNodeReader> LogFactory::CreateReader(MQXML& xml)
{
    // The choice goes by the element under the cursor, so the cursor must already stand on the
    // element to be read when this is called.
    if (xml.GetNodeName() == "Paragraph")
        return std::make_unique<ParagraphReader>(*this, xml);
    // Throws before a reader for this element exists, so the exception passes through the Read()
    // of the element around it.
    if (xml.GetNodeName() == "Boom")
        throw std::runtime_error("reader failed");
    return std::make_unique<MQNullXMLNodeReader>(*this, xml);
}

class ProgressCounter : public MQObserver {
public:
    int posts = 0;
    int steps = 0;
    // The centre is process-wide and outlives this local counter, so the destructor has to undo
    // the registration made here.
    ProgressCounter() { MQNotificationCenter::GetInstance().AddObserver(this, MQProgressMessages::kIncrementProgress); }
    ~ProgressCounter() override
    {
        MQNotificationCenter::GetInstance().RemoveObserverForName(this, MQProgressMessages::kIncrementProgress);
    }
    void Notify(const MQNotification& notification) override
    {
        // A message of another type, or none at all, makes the cast null and is not counted.
        if (const auto* m = dynamic_cast<const MQProgressMessages::MQIncrementProgressMessage*>(notification.GetMessage())) {
            ++posts;
            steps += m->GetSteps();
        }
    }
};

class NodeReaderTest : public ::testing::Test {
protected:
    // The notification centre that progress goes through needs a timer factory.
    NodeReaderTest() { MQManualPeriodicActionFactory::Install(); }

    std::unique_ptr<MQXML> xml = MQXMLFactory::Get().NewXML();
    LogFactory factory;

    void Load(const std::string& text)
    {
        MQMemObject block;
        block.Write(text.data(), int32_t(text.size()));
        // ASSERT_TRUE returns from Load only: the failure is recorded, but the calling test runs
        // on.
        ASSERT_TRUE(xml->Parse(block));
    }
    // Reads the root's first child element with the factory's reader.
    void ReadFirst(const std::string& name)
    {
        // The search starts at the cursor, which has to be on the root here; GoToParent at the end
        // puts it back there.
        ASSERT_TRUE(xml->GoToChild(name));
        const MQXMLNodeHandle start = xml->GetCurrentNode();
        factory.CreateReader(*xml)->Read();
        // Read() may walk through the children, but must come back to the element it began on.
        EXPECT_EQ(xml->GetCurrentNode(), start);
        xml->GoToParent();
    }
};

TEST_F(NodeReaderTest, StepsRunInOrderAndChildrenAfterApply)
{
    // The white space, the text and the comment between the inner paragraphs leave no entry in the
    // log. Paragraph 1 is applied before the attributes of 2 are read, and 2 is finished before 3
    // begins.
    Load("<R><Paragraph n='1'>\n  <Paragraph n='2'/>text<!--c--><Paragraph n='3'/></Paragraph></R>");
    ReadFirst("Paragraph");
    EXPECT_EQ(factory.log, "attrs(1)content apply attrs(2)content apply attrs(3)content apply ");
}

TEST_F(NodeReaderTest, UnknownElementsPassTheirParagraphsOn)
{
    // The paragraph lies two unknown elements deep, so each of them has to hand its children back
    // to the same factory. The attribute 'x' and the loose text must not show in the log.
    Load("<R><Unknown a='x'>  <Deeper><Paragraph n='in'/></Deeper>text</Unknown></R>");
    ReadFirst("Unknown");
    EXPECT_EQ(factory.log, "attrs(in)content apply ");
}

TEST_F(NodeReaderTest, ReaderFailureLeavesTheCursorOnTheElement)
{
    // The failure comes while the children of the paragraph are being read, so the cursor has to
    // be brought back from Boom as the exception passes.
    Load("<R><Paragraph n='1'><Boom/></Paragraph></R>");
    ASSERT_TRUE(xml->GoToChild("Paragraph"));
    const MQXMLNodeHandle start = xml->GetCurrentNode();
    EXPECT_THROW(factory.CreateReader(*xml)->Read(), std::runtime_error);
    EXPECT_EQ(xml->GetCurrentNode(), start);
}

TEST_F(NodeReaderTest, ProgressPostsEveryTwentiethNode)
{
    // Forty nodes are two full rounds of twenty, so exactly two posts are due.
    std::string forty = "<R>";
    for (int i = 0; i < 40; ++i)
        forty += "<Paragraph/>";
    Load(forty + "</R>");
    ProgressCounter counter;
    // Align the process-wide counter to a multiple of 20 first.
    ParagraphReader aligner(factory, *xml);
    // The count carries over from whatever ran earlier in the process. If it stood at 47, thirteen
    // ticks would bring it to 60.
    while (MQXMLNodeReader::GetNodeCount() % 20 != 0)
        aligner.TickProgress();
    // Drops a post that the alignment itself may have set off.
    counter.posts = counter.steps = 0;

    ASSERT_TRUE(xml->GoToFirstChild());
    int read = 0;
    do {
        factory.CreateReader(*xml)->Read();
        ++read;
        // After 39 nodes only the post for the twentieth is out; the fortieth brings the second.
        if (read == 39) {
            EXPECT_EQ(counter.posts, 1);
        }
    } while (xml->GoToNextSibling());
    EXPECT_EQ(read, 40);
    EXPECT_EQ(counter.posts, 2);
    // Two posts of 20 steps each, so the steps reported add up to the nodes read.
    EXPECT_EQ(counter.steps, 40);
}

class NameCollector : public MQXMLCollectionReader {
public:
    using MQXMLCollectionReader::MQXMLCollectionReader;
    std::string seen;
    void ReadOne() override
    {
        seen += mXML.GetAttribute("v").str();
        // A careless reader that wanders off does not derail the walk.
        mXML.GoToFirstChild();
    }
};

TEST_F(NodeReaderTest, CollectionReadsOnlyItsName)
{
    // The first A has a child, so the reader's GoToFirstChild really moves the cursor away; the
    // walk must still find the second A and pass over B.
    Load("<R><A v='1'><X/></A><B v='b'/><A v='2'/></R>");
    const MQXMLNodeHandle root = xml->GetCurrentNode();
    NameCollector collector(*xml);
    collector.ReadChildren("A");
    EXPECT_EQ(collector.seen, "12");
    EXPECT_EQ(xml->GetCurrentNode(), root);
    // A name that matches nothing reads nothing and leaves the cursor on the root.
    collector.ReadChildren("Z");
    EXPECT_EQ(collector.seen, "12");
    EXPECT_EQ(xml->GetCurrentNode(), root);
}

class ItemWriter : public MQXMLNodeWriter {
public:
    ItemWriter(MQXML& xml, int n) : MQXMLNodeWriter(xml, "Item"), mN(n) {}
    void Write() override
    {
        mXML.SetIntAttribute("n", mN);
        // Only item 1 writes a child, so the nesting ends at item 2. The child writer goes out of
        // scope at the end of this block, while the outer one is still open.
        if (mN == 1) {
            ItemWriter child(mXML, 2);
            child.Write();
        }
    }

private:
    int mN;
};

TEST_F(NodeReaderTest, WritersNestLikeScopes)
{
    xml->CreateDocument("R");
    {
        ItemWriter first(*xml, 1);
        first.Write();
    }
    // The end of the writer's scope has taken the cursor back to R. Without that, item 3 would
    // become a child of item 1 and not its sibling.
    EXPECT_EQ(xml->GetNodeName(), "R");
    {
        ItemWriter second(*xml, 3);
        second.Write();
    }
    // The root counts too: R and items 1, 2 and 3.
    EXPECT_EQ(xml->CountElements(), 4);
    // This enters item 1, and the same call once more enters item 2 inside it.
    ASSERT_TRUE(xml->GoToChild("Item"));
    ASSERT_TRUE(xml->GoToChild("Item"));
    EXPECT_EQ(xml->GetIntAttribute("n"), 2);
    xml->GoToParent();
    ASSERT_TRUE(xml->GoToNextSiblingNamed("Item"));
    EXPECT_EQ(xml->GetIntAttribute("n"), 3);
}

} // namespace
