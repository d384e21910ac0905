// Written documents are held in our own tree and serialised by us: the
// bytes must be the XML library's own for the same document.
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLFactory.h"
#include "Common/XMLFormat/MQXMLNodeAccess.h"
#include "Common/XMLFormat/MQXercesXML.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>

namespace {

// Builds small documents through MQXML calls, saves each one from the tree that MQXercesXML holds,
// and compares the bytes with those the XML library gives for a copy of the same document. Save
// and Parsed carry a document to bytes and back; Text and ImportChildren add content under the
// cursor, so the order of calls decides the nesting. The table pins single rules of layout and
// escaping, one test imports a document into itself, and a seeded generator mixes pieces whose
// layout depends on each other. CopyAsLibraryDocument takes the content as it stands, so it has to
// follow the building.
std::string Save(MQXML& xml)
{
    MQMemObject block;
    {
        // The inner scope ends the stream before the block is read, so nothing the stream may
        // still hold is missing from the bytes.
        MQOStream out(block);
        xml.SaveToStream(out);
    }
    return std::string(block.GetDataConst(), std::size_t(block.GetLength()));
}

std::unique_ptr<MQXML> Parsed(const std::string& text)
{
    std::unique_ptr<MQXML> xml = MQXMLFactory::Get().NewXML();
    MQMemObject block;
    block.Write(text.data(), int32_t(text.size()));
    EXPECT_TRUE(xml->Parse(block)) << text;
    return xml;
}

std::string AllBytesFrom(int first)
{
    // Kept with its length, so the zero byte that a first of 0 puts at the front counts like the
    // others: 256 bytes from 0, 128 from 0x80.
    std::string bytes;
    for (int c = first; c < 256; ++c)
        bytes.push_back(char(c));
    return bytes;
}

void Text(MQXML& xml, const std::string& element, const std::string& text)
{
    // The new element is the cursor's place while node lives; its end puts the cursor back, so two
    // calls in a row make siblings.
    MQXMLNewNode node(xml, element);
    node.SetText(MQString(text));
}

// Imports every child of the parsed document's root under the cursor.
void ImportChildren(MQXML& xml, const std::string& text)
{
    const std::unique_ptr<MQXML> source = Parsed(text);
    if (!source->GoToFirstChild())
        return;
    do {
        xml.ImportNode(*source);
    } while (source->GoToNextSibling());
}

struct Case {
    const char* name;
    std::function<void(MQXML&)> build;
    const char* expected; // the whole output when given
};

const Case kCases[] = {
    {"markup characters in text and attributes",
     [](MQXML& x) {
         // The same characters come out by two rules. In the attribute the double quote, the tab
         // and both line ends become references and > stays; in the text > is escaped, the quote,
         // tab and line feed stay, and the carriage return is a reference.
         x.SetAttribute("A", MQString("a&b<c>d\"e'f\tg\nh\ri"));
         Text(x, "T", "a&b<c>d\"e'f\tg\nh\ri");
     },
     "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n"
     "<R A=\"a&amp;b&lt;c>d&quot;e'f&#x9;g&#xA;h&#xD;i\">\n\n"
     "  <T>a&amp;b&lt;c&gt;d\"e'f\tg\nh&#xD;i</T>\n\n"
     "</R>\n"},
    {"controls are left out, tab and line ends kept",
     [](MQXML& x) {
         x.SetAttribute("A", MQString(std::string("x\x01y\x1Fz\x7F")));
         // The literal is split because a hex escape takes every hex digit after it, so \x01b
         // would be one character. Nine characters are written, and the length of 10 takes in the
         // closing zero byte as one more control.
         Text(x, "T", std::string("a\x01" "b\x1F" "c\x7F" "\t\n\r", 10));
     },
     nullptr},
    {"Mac Roman high bytes as UTF-8",
     [](MQXML& x) {
         x.SetAttribute("High", MQString(AllBytesFrom(0x80)));
         Text(x, "T", AllBytesFrom(0x80));
         Text(x, "All", AllBytesFrom(0));
     },
     nullptr},
    {"empty elements and empty texts",
     [](MQXML& x) {
         { MQXMLNewNode empty(x, "Empty"); }
         // An empty text still leaves a text behind, so this element gets a start and an end tag
         // where Empty above closes in one.
         Text(x, "EmptyText", "");
         MQXMLNewNode outer(x, "Outer");
         { MQXMLNewNode inner(x, "Inner"); }
     },
     "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n"
     "<R>\n\n  <Empty/>\n\n  <EmptyText></EmptyText>\n\n  <Outer>\n    <Inner/>\n  </Outer>\n\n</R>\n"},
    {"attributes in name order, set again in place, removed",
     [](MQXML& x) {
         // Names compare by character code: SpaceBefore comes before Spacing since e is less than
         // i, and alpha follows Type. The second Type replaces Action without a second entry.
         MQXMLNewNode node(x, "P");
         node.SetAttribute("Type", MQString("Action"));
         node.SetAttribute("Alignment", MQString("Left"));
         node.SetIntAttribute("SpaceBefore", 12);
         node.SetAttribute("alpha", MQString("lower case sorts last"));
         node.SetAttribute("Spacing", MQString("1"));
         node.SetAttribute("Type", MQString("Dialogue"));
         node.SetAttribute("Gone", MQString("x"));
         x.RemoveAttribute("Gone");
         x.SetLongAttribute("Long", -70000L);
     },
     "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n"
     "<R>\n\n  <P Alignment=\"Left\" Long=\"-70000\" SpaceBefore=\"12\" Spacing=\"1\" Type=\"Dialogue\" "
     "alpha=\"lower case sorts last\"/>\n\n</R>\n"},
    {"texts of white space move the next break and indent",
     [](MQXML& x) {
         Text(x, "Space", " ");
         x.AddText(MQString("\n    "));
         Text(x, "AfterLineFeed", "a");
         x.AddText(MQString("\r"));
         MQXMLNewNode mixed(x, "Mixed");
         mixed.SetText(MQString("before "));
         Text(x, "B", "bold");
         x.AddText(MQString(" after\n"));
         Text(x, "Last", "\n      ");
         x.AddText(MQString("\n"));
     },
     nullptr},
    {"deep nesting",
     [](MQXML& x) {
         for (int level = 0; level < 6; ++level)
             x.AddChildElement("L" + std::to_string(level));
         x.AddText(MQString("deep"));
         // The cursor is in L5 here; three steps up reach L2, so Sibling lands beside L3.
         for (int level = 0; level < 3; ++level)
             x.GoToParent();
         Text(x, "Sibling", "s");
     },
     nullptr},
    {"parsed comments, instructions, character data and white space",
     [](MQXML& x) {
         ImportChildren(x, "<Doc>\n  <!-- lone -->text<!--x--><A><!--in--></A>\n  <?target some data?><?bare?>"
                           "<B><![CDATA[raw <b> & ]]><![CDATA[]]></B><C a='1' b=\"&lt;&#10;\">t<i>i</i>\n</C>"
                           "<D>\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xAC</D></Doc>");
         MQXMLNewNode after(x, "After");
         ImportChildren(x, "<Doc><!--only--></Doc>");
     },
     nullptr},
    {"parsed attributes out of name order",
     [](MQXML& x) {
         ImportChildren(x, "<Doc><E z='1' b='2' a='3' \xEF\xBC\xA1='4'/></Doc>");
     },
     nullptr},
};

TEST(XMLTreeTest, WritesTheLibrarysBytesForTheSameDocument)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<MQXML> xml = MQXMLFactory::Get().NewXML();
        auto* tree = dynamic_cast<MQXercesXML*>(xml.get());
        ASSERT_NE(tree, nullptr);
        tree->CreateDocument("R");
        // This check and the one on the copy belong together: if both documents were kept the same
        // way, the two saves would come from one serialiser and agree without proving anything.
        ASSERT_TRUE(tree->HoldsTree());
        c.build(*tree);
        const std::string ours = Save(*tree);
        const std::unique_ptr<MQXercesXML> library = tree->CopyAsLibraryDocument();
        ASSERT_FALSE(library->HoldsTree());
        EXPECT_EQ(ours, Save(*library));
        if (c.expected) {
            EXPECT_EQ(ours, c.expected);
        }
        // What was written reads back with the same elements.
        EXPECT_EQ(Parsed(ours)->CountElements(), tree->CountElements());
    }
}

// A document importing its own current element copies what was there,
// as the library's import does, instead of copying its copy again.
TEST(XMLTreeTest, ImportingItselfCopiesTheElementOnce)
{
    std::unique_ptr<MQXML> xml = MQXMLFactory::Get().NewXML();
    auto& tree = dynamic_cast<MQXercesXML&>(*xml);
    tree.CreateDocument("R");
    tree.SetAttribute("A", MQString("1"));
    Text(tree, "T", "text");
    const std::unique_ptr<MQXercesXML> library = tree.CopyAsLibraryDocument();
    tree.ImportNode(tree);
    library->ImportNode(*library);
    // R and T, and the copies of both under R.
    EXPECT_EQ(tree.CountElements(), 4);
    EXPECT_EQ(Save(tree), Save(*library));
}

// Random documents of the pieces whose layout depends on their
// neighbours: texts of white space with and without line ends, empty
// elements, nesting, and parsed comments and instructions among them.
TEST(XMLTreeTest, RandomDocumentsWriteTheLibrarysBytes)
{
    static const char* const kTexts[] = {"", " ", "\n", "\n  ", "\n      ", "\r", " \t ", "word", "a&b", "\n  x"};
    static const char* const kNames[] = {"A", "Text", "b", "Paragraph"};
    // The fixed seed gives a build the same documents on each run, so the round in a failure's
    // trace can be run again.
    std::mt19937 random(27);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        std::unique_ptr<MQXML> xml = MQXMLFactory::Get().NewXML();
        auto& tree = dynamic_cast<MQXercesXML&>(*xml);
        tree.CreateDocument("R");
        // Steps below the root. Going up is skipped at 0, so the cursor stays within the root, and
        // going down stops at 5; two of the six choices go down and one goes up, so the documents
        // do get nested.
        int depth = 0;
        for (int step = 0; step < 30; ++step) {
            switch (random() % 6) {
            case 0:
            case 1:
                if (depth < 5) {
                    tree.AddChildElement(kNames[random() % 4]);
                    ++depth;
                }
                break;
            case 2:
                tree.AddText(MQString(kTexts[random() % 10]));
                break;
            case 3:
                if (depth > 0) {
                    tree.GoToParent();
                    --depth;
                }
                break;
            case 4:
                tree.SetAttribute(kNames[random() % 4], MQString(kTexts[random() % 10]));
                break;
            default:
                ImportChildren(tree, random() % 2 ? "<D><!--c--></D>" : "<D><?p d?>\n <E/></D>");
                break;
            }
        }
        EXPECT_EQ(Save(tree), Save(*tree.CopyAsLibraryDocument()));
    }
}

} // namespace
