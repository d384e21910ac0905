// The XML cursor: building, walking, value reading, parsing and UTF-8 output.
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLFactory.h"
#include "Common/XMLFormat/MQXMLNodeAccess.h"
#include "Common/XMLFormat/MQXercesTranscode.h"
#include "tests/support/MQTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

// Drives the XML cursor through building, parsing, moving, reading and writing. The fixture makes
// a fresh cursor for every test; Save turns its document into a string and ParseText loads one
// from a string, so a test can send its own output back in. MQXMLNewNode and MQXMLReadNode move
// the one current node for the length of a scope and then put it back, so scopes and the order of
// calls decide where the next lookup starts.
class XMLTest : public ::testing::Test {
protected:
    std::unique_ptr<MQXML> xml = MQXMLFactory::Get().NewXML();

    static std::string Save(MQXML& x)
    {
        MQMemObject block;
        {
            MQOStream out(block);
            x.SaveToStream(out);
        }
        return std::string(block.GetDataConst(), std::size_t(block.GetLength()));
    }

    bool ParseText(const std::string& text)
    {
        MQMemObject block;
        block.Write(text.data(), int32_t(text.size()));
        return xml->Parse(block);
    }
};

TEST_F(XMLTest, AddTextDropsControlsButKeepsTabAndLineEnds)
{
    xml->CreateDocument("Root");
    {
        MQXMLNewNode node(*xml, "T");
        // The literal is split because a hex escape takes in every hex digit after it: \x01b would
        // be one character.
        node.SetText(MQString(std::string("a\x01" "b\x1F" "c\td\ne\rf")));
        node.SetAttribute("A", MQString(std::string("x\x02y")));
    }
    ASSERT_TRUE(ParseText(Save(*xml)));
    MQXMLReadNode node(*xml, "T");
    ASSERT_TRUE(node.Exists());
    // An XML parser turns a bare carriage return into a line feed, so \r can only come back if it
    // was saved as a character reference.
    EXPECT_EQ(node.GetText().str(), "abc\td\ne\rf");
    EXPECT_EQ(node.GetAttribute("A").str(), "xy");
    EXPECT_EQ(MQXMLFactory::Get().ToXMLString(MQString(std::string("p\x01q"))).str(), "pq");
}

// The parser's 16-bit text as UTF-8, appended: printable ASCII, the line
// controls and DEL as they are, characters past ASCII encoded (a pair of
// surrogates as one), what XML 1.0 cannot hold left out, each mixed with
// ASCII on both sides.
TEST(XercesTranscodeTest, ParsedTextAppendsAsUtf8)
{
    struct Case {
        std::u16string parsed;
        std::string utf8;
    };
    // U+1F600 is two units in the input, D83D DE00, and must come out as the one sequence F0 9F 98
    // 80. A surrogate without its partner is dropped, and the blanks on both sides of it stay.
    const Case cases[] = {
        {u"", ""},
        {u"INT. HOUSE - NIGHT", "INT. HOUSE - NIGHT"},
        {u"a\tb\nc\rd\x7F", "a\tb\nc\rd\x7F"},
        {u"x\x01y\x1Fz", "xyz"},
        {u"caf\u00E9 ok", "caf\xC3\xA9 ok"},
        {u"5\u20AC!", "5\xE2\x82\xAC!"},
        {u"go \U0001F600 now", "go \xF0\x9F\x98\x80 now"},
        {u"lone \xD800 high", "lone  high"},
        {u"no\uFFFEt", "not"},
        {u"\u00E9\u00E9abc\u00E9", "\xC3\xA9\xC3\xA9" "abc\xC3\xA9"},
    };
    for (const Case& c : cases) {
        // The text already in the string shows that the call appends and does not overwrite.
        std::string out = "kept:";
        MQXercesTranscode::AppendUtf8FromXMLCh(out, c.parsed.data(), c.parsed.size());
        EXPECT_EQ(out, "kept:" + c.utf8);
        EXPECT_EQ(MQXercesTranscode::Utf8FromXMLCh(c.parsed.c_str()), c.utf8);
    }
}

TEST_F(XMLTest, IntegerAttributesReadTheLeadingNumber)
{
    struct Case {
        const char* name;
        const char* value; // null: attribute missing
        int asInt;
        long asLong;
    };
    // Text with no leading number reads like a missing attribute: -1 as int but 0 as long. The
    // saturating row needs a long of more than 32 bits.
    const Case cases[] = {
        {"negative", "-5", -5, -5},
        {"trailing letters", "12ab", 12, 12},
        {"leading letter", "a", -1, 0},
        {"empty", "", -1, 0},
        {"leading blanks", "  7", 7, 7},
        {"beyond int saturates", "99999999999", 2147483647, 99999999999L},
        {"missing", nullptr, -1, 0},
    };
    xml->CreateDocument("Root");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the last row, which sets nothing, would read the value left by the row
        // before. On the first pass there is nothing to remove.
        xml->RemoveAttribute("V");
        if (c.value)
            xml->SetAttribute("V", MQString(c.value));
        EXPECT_EQ(xml->GetIntAttribute("V"), c.asInt);
        EXPECT_EQ(xml->GetLongAttribute("V"), c.asLong);
    }
    xml->SetIntAttribute("I", -5);
    xml->SetLongAttribute("L", 1234567890123L);
    EXPECT_EQ(xml->GetIntAttribute("I"), -5);
    EXPECT_EQ(xml->GetLongAttribute("L"), 1234567890123L);
}

TEST_F(XMLTest, SiblingAndChildNavigation)
{
    // From C there is an A on either side, n=1 before and n=2 after. The third A is a child of B
    // and so no sibling of C.
    ASSERT_TRUE(ParseText("<R><A n='1'/><B><A n='deep'/></B><C/><A n='2'/></R>"));
    ASSERT_TRUE(xml->GoToChild("C"));
    // The current node itself first.
    EXPECT_TRUE(xml->GoToSibling("C"));
    EXPECT_EQ(xml->GetNodeName(), "C");
    // Following before preceding.
    ASSERT_TRUE(xml->GoToSibling("A"));
    EXPECT_EQ(xml->GetAttribute("n").str(), "2");
    ASSERT_TRUE(xml->GoToSibling("B"));
    EXPECT_TRUE(xml->HasPreviousSiblingNamed("A"));
    EXPECT_FALSE(xml->HasPreviousSiblingNamed("C"));
    EXPECT_FALSE(xml->GoToSibling("Z"));
    EXPECT_EQ(xml->GetNodeName(), "B");
    // Only a preceding sibling has it: moves backwards to the nearest.
    ASSERT_TRUE(xml->GoToChild("A"));
    xml->GoToParent();
    ASSERT_TRUE(xml->GoToNextSiblingNamed("A"));
    EXPECT_EQ(xml->GetAttribute("n").str(), "2");
    ASSERT_TRUE(xml->GoToSibling("B"));
    // Unlike GoToSibling, this starts after the current node, so B does not match itself.
    EXPECT_FALSE(xml->GoToNextSiblingNamed("B"));
    xml->GoToParent();

    // GoToChild never looks below the direct children.
    ASSERT_TRUE(xml->GoToChild("B"));
    xml->GoToParent();
    MQXMLReadNode first(*xml, "A");
    EXPECT_EQ(first.GetAttribute("n").str(), "1");
}

TEST_F(XMLTest, ChildLookupIsDirectOnly)
{
    ASSERT_TRUE(ParseText("<R><B><A/></B></R>"));
    EXPECT_FALSE(xml->GoToChild("A"));
    EXPECT_EQ(xml->GetNodeName(), "R");
}

TEST_F(XMLTest, GetTextGivesOnlyTheFirstText)
{
    // The comment splits the character data into two text nodes, and only the one before it is
    // read.
    ASSERT_TRUE(ParseText("<R><T>first<!--c-->second</T><E/><N>42x</N></R>"));
    {
        // The scopes matter: a guard looks among the children of the current node, so E would be
        // sought under T if the first guard were still open.
        MQXMLReadNode t(*xml, "T");
        EXPECT_EQ(t.GetText().str(), "first");
    }
    {
        MQXMLReadNode e(*xml, "E");
        EXPECT_EQ(e.GetText().str(), "");
        EXPECT_EQ(e.GetIntText(), -1);
    }
    MQXMLReadNode n(*xml, "N");
    EXPECT_EQ(n.GetIntText(), 42);
}

TEST_F(XMLTest, FailedParseLeavesTheObjectUsable)
{
    for (const char* bad : {"", "<R>", "not xml", "<R></S>", "<?xml version='1.0'?>"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseText(bad));
        // No half-built tree is left behind: there is no current node and nothing to count.
        EXPECT_EQ(xml->GetCurrentNode(), nullptr);
        EXPECT_EQ(xml->CountElements(), 0);
    }
    xml->CreateDocument("Fresh");
    xml->AddChildElement("Child");
    EXPECT_EQ(xml->CountElements(), 2);
    EXPECT_TRUE(ParseText("<R/>"));
    EXPECT_EQ(xml->GetNodeName(), "R");
}

TEST_F(XMLTest, OutputIsUtf8FromMacRoman)
{
    xml->CreateDocument("Root");
    // 0x8E is e acute in Mac Roman; 0xA5 the bullet.
    xml->SetAttribute("Name", MQString(std::string("Caf\x8E")));
    xml->AddText(MQString(std::string("\xA5 x")));
    const std::string saved = Save(*xml);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the declaration.
    EXPECT_EQ(saved.rfind("<?xml", 0), 0u) << saved;
    EXPECT_NE(saved.find("Name=\"Caf\xC3\xA9\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("\xE2\x80\xA2 x"), std::string::npos) << saved;

    ASSERT_TRUE(ParseText(saved));
    EXPECT_EQ(xml->GetAttribute("Name").str(), "Caf\x8E");
    EXPECT_EQ(xml->GetText().str(), "\xA5 x");
}

TEST_F(XMLTest, CharactersOutsideMacRomanReadAsQuestionMarks)
{
    ASSERT_TRUE(ParseText("<R A=\"\xE2\x82\xAC\xF0\x9F\x98\x80\xC3\xA9\"/>"));
    // The euro sign is Mac Roman 0xDB; the emoji has no form.
    EXPECT_EQ(xml->GetAttribute("A").str(), "\xDB?\x8E");
}

TEST_F(XMLTest, SaveVariantsWriteTheSameDocument)
{
    xml->CreateDocument("Root");
    xml->AddChildElement("Child");
    xml->SetIntAttribute("N", 3);
    const std::string direct = Save(*xml);

    MQMemObject block;
    MQOStream out(block);
    out.WriteBytes("junk-junk-junk", 14);
    xml->SaveBuffered(out);
    // SaveBuffered starts again at the front of the block, over the junk bytes, while
    // AppendToStream below writes after what is there.
    EXPECT_EQ(std::string(block.GetDataConst(), direct.size()), direct);

    MQMemObject appended;
    MQOStream tail(appended);
    tail.WriteBytes("<!--x-->", 8);
    xml->AppendToStream(tail);
    EXPECT_EQ(std::string(appended.GetDataConst(), std::size_t(appended.GetLength())), "<!--x-->" + direct);
}

TEST_F(XMLTest, SavingWithoutADocumentIsAnError)
{
    MQMemObject block;
    MQOStream out(block);
    EXPECT_THROW(xml->SaveToStream(out), MQException);
}

TEST_F(XMLTest, InvalidElementNameIsAnError)
{
    xml->CreateDocument("Root");
    EXPECT_THROW(xml->AddChildElement("1 bad"), MQException);
    // AddChildElement moves to the new child when it succeeds; after this failure the cursor has
    // not moved.
    EXPECT_EQ(xml->GetNodeName(), "Root");
}

TEST_F(XMLTest, NewNodeScopeLeftByAnExceptionReturnsToTheParent)
{
    xml->CreateDocument("Root");
    try {
        MQXMLNewNode outer(*xml, "Outer");
        // Unwinding destroys inner before outer, so the cursor steps from Inner to Outer to Root.
        MQXMLNewNode inner(*xml, "Inner");
        throw std::runtime_error("writer failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(xml->GetNodeName(), "Root");
    // A read guard that found nothing does not move the cursor.
    {
        MQXMLReadNode missing(*xml, "Missing");
        EXPECT_FALSE(missing.Exists());
    }
    EXPECT_EQ(xml->GetNodeName(), "Root");
}

TEST_F(XMLTest, CloneCopiesTheCurrentSubtree)
{
    ASSERT_TRUE(ParseText("<R><E a='1' b='2'><F>t</F><G/></E><H/></R>"));
    ASSERT_TRUE(xml->GoToChild("E"));
    std::unique_ptr<MQXML> clone = xml->Clone();
    // The copy gets a new root element named root with E as its child. The count is root, E, F and
    // G; H, a sibling of E, is not taken.
    EXPECT_EQ(clone->GetNodeName(), "root");
    EXPECT_EQ(clone->CountElements(), 4);
    ASSERT_TRUE(clone->GoToChild("E"));
    EXPECT_EQ(clone->GetAttribute("b").str(), "2");
    MQXMLReadNode f(*clone, "F");
    EXPECT_EQ(f.GetText().str(), "t");

    // Imported between two empty texts, after what is already there.
    auto target = MQXMLFactory::Get().NewXML();
    target->CreateDocument("Doc");
    target->AddChildElement("Before");
    // AddChildElement left the cursor on Before; without this step E would be imported inside it.
    target->GoToParent();
    // The cursor of xml still stands on E after Clone, so E is what gets imported: Doc, Before, E,
    // F and G make 5.
    target->ImportNode(*xml);
    EXPECT_EQ(target->CountElements(), 5);
    ASSERT_TRUE(target->GoToChild("E"));
    EXPECT_TRUE(target->HasPreviousSiblingNamed("Before"));
    // Type 3 is a DOM text node, here the empty text in front of E.
    EXPECT_TRUE(target->HasPreviousSiblingOfType(3));
    EXPECT_EQ(target->GetAttribute("a").str(), "1");
}

TEST_F(XMLTest, WalkVisitsNodesInDocumentOrder)
{
    ASSERT_TRUE(ParseText("<R><A><B/></A><C/></R>"));
    const MQXMLNodeHandle saved = xml->GetCurrentNode();
    std::string names;
    while (xml->GoToNextNode())
        names += xml->GetNodeName() + " ";
    // The walk starts below the current node, so R itself is not in the list.
    EXPECT_EQ(names, "A B C ");
    xml->SetCurrentNode(saved);
    EXPECT_EQ(xml->GetNodeName(), "R");
    EXPECT_EQ(xml->GetRootNode(), saved);
    EXPECT_EQ(xml->CountElements(), 4);
}

TEST_F(XMLTest, AttributeOperationsOnTextNodesDoNothing)
{
    ASSERT_TRUE(ParseText("<R>text</R>"));
    ASSERT_TRUE(xml->GoToFirstChild());
    EXPECT_EQ(xml->GetNodeType(), 3);
    EXPECT_EQ(xml->GetNodeValue().str(), "text");
    // The call is ignored without an exception, and the reads below give the same results as for a
    // missing attribute.
    xml->SetAttribute("A", MQString("x"));
    EXPECT_FALSE(xml->HasAttribute("A"));
    EXPECT_EQ(xml->GetAttribute("A").str(), "");
    EXPECT_EQ(xml->GetIntAttribute("A"), -1);
    ASSERT_NE(xml->GoToParent(), nullptr);
    EXPECT_EQ(xml->GetNodeName(), "R");
}

} // namespace

TEST_F(XMLTest, ParseAndValidateChecksTheSchemaAndKeepsNoDocument)
{
    MQTempFolder folder;
    const std::filesystem::path schema = folder.Write("card.xsd", R"(<?xml version="1.0"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="Card">
    <xs:complexType>
      <xs:sequence><xs:element name="Title" type="xs:string"/></xs:sequence>
      <xs:attribute name="Number" type="xs:int" use="required"/>
    </xs:complexType>
  </xs:element>
</xs:schema>
)");
    struct Case {
        const char* name;
        std::string text;
        bool valid;
        const char* logged; // the start of what standard output shows
    };
    const Case cases[] = {
        {"valid", "<Card Number=\"3\"><Title>Pilot</Title></Card>", true, ""},
        {"a number that is not", "<Card Number=\"three\"><Title>Pilot</Title></Card>", false,
         "error: parsing line 1: "},
        {"an element the schema lacks", "<Card Number=\"3\">\n<Note/></Card>", false, "error: parsing line 2: "},
        {"not well-formed", "<Card Number=\"3\"><Title>", false, "error: parsing line 1: "},
    };
    // Parsed first so that the loop can show that validating, with good or bad input, leaves the
    // held document and the cursor as they were.
    ASSERT_TRUE(ParseText("<Kept/>"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MQMemObject block;
        block.Write(c.text.data(), int32_t(c.text.size()));
        testing::internal::CaptureStdout();
        const bool valid = xml->ParseAndValidate(block, schema.native());
        // Capture ends before the checks, so that their own failure messages are not swallowed.
        const std::string logged = testing::internal::GetCapturedStdout();
        EXPECT_EQ(valid, c.valid);
        EXPECT_EQ(logged.substr(0, std::string(c.logged).size()), c.logged) << logged;
        EXPECT_EQ(xml->GetNodeName(), "Kept");
    }
}
