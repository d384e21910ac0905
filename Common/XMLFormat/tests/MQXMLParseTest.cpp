// Parsing builds our own tree from the library's reader events: the tree
// must be the one the library's DOM parser builds from the same bytes, node
// for node, as the cursor reads them.
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLFactory.h"
#include "Common/XMLFormat/MQXercesXML.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace xml_parse_test {

// The tests need calls such as ParseBytes and HoldsTree on the concrete class, while the factory
// hands out the general MQXML.
std::unique_ptr<MQXercesXML> NewXML()
{
    std::unique_ptr<MQXML> xml = MQXMLFactory::Get().NewXML();
    auto* xerces = dynamic_cast<MQXercesXML*>(xml.get());
    EXPECT_NE(xerces, nullptr);
    // Ownership is given up here and taken by the new pointer in the next line, so the object has
    // one owner and is deleted once.
    xml.release();
    return std::unique_ptr<MQXercesXML>(xerces);
}

// The node at the cursor and everything in it, one line a node.
void Describe(MQXML& xml, std::string& out, int level)
{
    // Two spaces for each level, then the node type as a number and the name: an element B at
    // level 3 gives six spaces and "1 B".
    out += std::string(std::size_t(level) * 2, ' ') + std::to_string(xml.GetNodeType()) + " " + xml.GetNodeName();
    if (xml.GetNodeType() != 1 && xml.GetNodeType() != 9)
        out += " [" + xml.GetNodeValue().str() + "]";
    // Attributes are listed in the order the cursor gives them, so a tree that held them in
    // another order would not match.
    for (const auto& [name, value] : xml.GetAttributes())
        out += " " + name + "=[" + value.str() + "]";
    out += "\n";
    // The element's own text gets a separate line, so GetText is compared as well as the text
    // nodes below.
    if (xml.GetNodeType() == 1 && !xml.GetText().str().empty())
        out += std::string(std::size_t(level) * 2, ' ') + "text [" + xml.GetText().str() + "]\n";
    // Each call leaves the cursor on the node it began with, which is what lets GoToNextSibling go
    // on from there. GoToParent belongs inside this branch: without a child the cursor has not
    // moved down, and going up would leave the node.
    if (xml.GoToFirstChild()) {
        do
            Describe(xml, out, level + 1);
        while (xml.GoToNextSibling());
        xml.GoToParent();
    }
}

// The whole document from its document node, so what lies around the root
// element is compared too.
std::string DescribeDocument(MQXML& xml)
{
    // The root node is the root element; its parent is the document node, which also holds the
    // comments and instructions before and after it.
    xml.SetCurrentNode(xml.GetRootNode());
    xml.GoToParent();
    std::string out;
    Describe(xml, out, 0);
    return out;
}

// The bytes are a std::string with its own length because the UTF-16 case contains zero bytes: a
// 2-byte mark and 8 characters of 2 bytes make the 18 given there.
struct Case {
    const char* name;
    std::string bytes;
};

const Case kCases[] = {
    {"nested elements with white space between",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<R>\n  <A>\n    <B/>\n  </A>\n  <C></C>\n</R>\n"},
    {"attributes out of name order and a namespace declaration",
     "<R z='1' b=\"2\" a='3' xmlns:q='urn:x' q:k='4'><E \xEF\xBC\xA1='5' A='6'/></R>"},
    {"references merge into one text", "<R>a &amp; b &#x41;&#233;&lt;&gt;&quot;&apos; c</R>"},
    {"CDATA sections beside text", "<R>x<![CDATA[<y> & ]]>z<![CDATA[]]><![CDATA[w]]></R>"},
    {"comments and instructions around and inside the root",
     "<?xml version='1.0'?><!-- before --><?first data here?>\n<R><!--in-->t<?pi?>u</R><!--after--><?last?>"},
    {"line ends in text and attribute values", "<R a='1\r\n2\t3\n4\r5'>one\r\ntwo\rthree\n</R>"},
    {"character references for line ends and tabs", "<R a='&#xD;&#xA;&#x9;'>&#xD;&#xA;x&#13;</R>"},
    {"characters beyond Mac Roman and the basic plane", "<R v='\xE4\xB8\xAD'>\xF0\x9F\x8E\xAC and \xC3\xA9\xE2\x80\xA2</R>"},
    {"a declared single-byte encoding", "<?xml version='1.0' encoding='ISO-8859-1'?><R a='\xE9'>caf\xE9</R>"},
    {"a document in UTF-16 with its mark", std::string("\xFF\xFE<\0R\0>\0\xE9\0<\0/\0R\0>\0", 18)},
    {"white space only texts and empty elements", "<R> <E/>\t<F a=''/>\n\n<G> </G></R>"},
};

TEST(XMLParseTest, TreeMatchesTheLibrarysDocument)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A separate object for each way of parsing, so neither result can rest on state left by
        // the other.
        std::unique_ptr<MQXercesXML> ours = NewXML();
        std::unique_ptr<MQXercesXML> library = NewXML();
        ASSERT_TRUE(ours->ParseBytes(c.bytes.data(), c.bytes.size()));
        ASSERT_TRUE(library->ParseAsLibraryDocument(c.bytes.data(), c.bytes.size()));
        // Shows that the two objects really hold different kinds of document; otherwise the
        // comparison could set one parser against itself.
        EXPECT_TRUE(ours->HoldsTree());
        EXPECT_FALSE(library->HoldsTree());
        EXPECT_EQ(DescribeDocument(*ours), DescribeDocument(*library));
        EXPECT_EQ(ours->CountElements(), library->CountElements());
    }
}

// A refused or broken document fails both ways, and the object parses the
// next document as a new one.
TEST(XMLParseTest, FailedParseLeavesTheObjectReusable)
{
    const Case kBad[] = {
        {"unclosed element", "<R><E></R>"},
        {"two roots", "<R/><S/>"},
        {"no root", "<?xml version='1.0'?><!-- only -->"},
        {"undeclared entity", "<R>&nope;</R>"},
        {"text after the root", "<R/>x"},
        {"document type", "<!DOCTYPE R><R/>"},
        {"truncated", "<R a='1"},
        {"a declared version neither 1.0 nor 1.1", "<?xml version='1.__0'?><R/>"},
        {"a declared version 1.2", "<?xml version='1.2' encoding='UTF-8'?><R/>"},
    };
    // Differs from the broken documents in its element names, so anything left over from a failed
    // parse would show in the name or the count.
    const std::string good = "<G><H>h</H></G>";
    for (const Case& c : kBad) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<MQXercesXML> ours = NewXML();
        std::unique_ptr<MQXercesXML> library = NewXML();
        EXPECT_FALSE(ours->ParseBytes(c.bytes.data(), c.bytes.size()));
        EXPECT_FALSE(library->ParseAsLibraryDocument(c.bytes.data(), c.bytes.size()));
        // A failed parse must leave no partial tree behind, even where elements had been opened
        // before the error, as in "<R><E></R>".
        EXPECT_EQ(ours->GetRootNode(), nullptr);
        ASSERT_TRUE(ours->ParseBytes(good.data(), good.size()));
        // Just G and H: nothing from the refused document is counted.
        EXPECT_EQ(ours->CountElements(), 2);
        // After a successful parse the cursor stands on the new root element.
        EXPECT_EQ(ours->GetNodeName(), "G");
    }
}

} // namespace xml_parse_test
