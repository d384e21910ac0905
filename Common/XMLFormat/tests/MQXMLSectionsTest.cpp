// Sections that carry plain settings: page layout and watermarking.
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLFactory.h"
#include "Common/XMLFormat/MQXMLPageLayoutNode.h"
#include "Common/XMLFormat/MQXMLSpellCheckIgnoreListsNode.h"
#include "Common/XMLFormat/MQXMLWatermarkingNode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test pushes one section through a single MQXML object: Load parses a body wrapped in a
// versioned root, a section node reads it into a settings struct or writes the struct out, and
// Save turns the document into text. Body strips the root again, so that saved output can go back
// into Load for a round trip. Section nodes work from the current node, which is the root after
// Load or CreateDocument, and the tests expect them to leave it there.
class SectionTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for every test, so no document leaks from one test to the
    // next. Within a test the same object is reused by repeated Load and CreateDocument calls.
    std::unique_ptr<MQXML> xml = MQXMLFactory::Get().NewXML();

    // ASSERT_TRUE needs a function returning void, and on failure it leaves only Load: the calling
    // test goes on, with the failure already recorded.
    void Load(const std::string& body)
    {
        const std::string text = "<Marrowquill Version=\"3\">" + body + "</Marrowquill>";
        MQMemObject block;
        block.Write(text.data(), int32_t(text.size()));
        ASSERT_TRUE(xml->Parse(block));
    }
    std::string Save()
    {
        MQMemObject block;
        {
            // The inner scope destroys the stream before the block's data and length are read, so
            // output that arrives as late as the stream's destruction is still included.
            MQOStream out(block);
            xml->SaveToStream(out);
        }
        return std::string(block.GetDataConst(), std::size_t(block.GetLength()));
    }
    // For a root holding <A/> the result is "<A/>". The search for '>' starts at the root tag,
    // which skips an XML declaration before it. The root needs a separate end tag and no '>'
    // inside its attribute values.
    static std::string Body(const std::string& saved)
    {
        const std::size_t open = saved.find('>', saved.find("<Marrowquill"));
        const std::size_t close = saved.rfind("</Marrowquill>");
        return saved.substr(open + 1, close - open - 1);
    }
};

TEST_F(SectionTest, MissingPageLayoutReadsTheDefaults)
{
    // TopMargin sits on a foreign element here, so the expected 72 also shows that the attribute
    // is not picked up from elsewhere.
    Load("<Other TopMargin='10'/>");
    MQXMLPageLayoutSettings settings;
    // These start away from their defaults, so a reader that left the settings alone would fail
    // the checks below. pageWidth is the exception that has to survive.
    settings.topMargin = 5;
    settings.headerMargin = 1;
    settings.usesSmartQuotes = false;
    settings.pageWidth = 5.5;
    settings.breakDialogueAndActionAtSentences = false;
    const MQXMLNodeHandle root = xml->GetCurrentNode();
    MQXMLPageLayoutNode(*xml, settings, true).Read();
    EXPECT_EQ(xml->GetCurrentNode(), root);
    EXPECT_EQ(settings.topMargin, 72);
    EXPECT_EQ(settings.bottomMargin, 72);
    EXPECT_EQ(settings.headerMargin, 36);
    EXPECT_EQ(settings.footerMargin, 36);
    EXPECT_EQ(settings.documentLeading, 1);
    EXPECT_TRUE(settings.usesSmartQuotes);
    // Colour channels have 16 bits: 65535 three times is white, and 32896 (0x8080) is a middle
    // grey.
    EXPECT_EQ(settings.backgroundColor, MQColor(65535, 65535, 65535));
    EXPECT_EQ(settings.invisiblesColor, MQColor(32896, 32896, 32896));
    EXPECT_TRUE(settings.breakDialogueAndActionAtSentences);
    // The paper stays.
    EXPECT_EQ(settings.pageWidth, 5.5);
}

// Writes with the script's part switched on, reads the result back into fresh settings, then
// writes once more with that part switched off.
TEST_F(SectionTest, PageLayoutWritesLetterAndRoundTrips)
{
    xml->CreateDocument("Marrowquill");
    MQXMLPageLayoutSettings written;
    written.topMargin = 90;
    written.documentLeading = -1;
    written.usesSmartQuotes = false;
    written.foregroundColor = MQColor(1, 2, 65535);
    written.breakDialogueAndActionAtSentences = false;
    MQXMLPageLayoutNode(*xml, written, true).Write();
    const std::string saved = Save();
    // The match is literal: attributes in alphabetical order, sizes in inches with two decimals.
    EXPECT_NE(saved.find("<PageSize Height=\"11.00\" Width=\"8.50\"/>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("CastListElement=\"Cast List\""), std::string::npos) << saved;
    // Document leading has its own scale and spelling: -1 is "VeryTight" here, while a paragraph's
    // Leading reads "Very Tight" as -2. The two mappings are not interchangeable.
    EXPECT_NE(saved.find("DocumentLeading=\"VeryTight\""), std::string::npos) << saved;

    Load(Body(saved));
    MQXMLPageLayoutSettings read;
    // Starts at a wrong width, so the 8.5 expected below has to come from the saved PageSize
    // element.
    read.pageWidth = 1.5;
    MQXMLPageLayoutNode(*xml, read, true).Read();
    EXPECT_EQ(read.topMargin, 90);
    EXPECT_EQ(read.documentLeading, -1);
    EXPECT_FALSE(read.usesSmartQuotes);
    EXPECT_EQ(read.foregroundColor, MQColor(1, 2, 65535));
    EXPECT_FALSE(read.breakDialogueAndActionAtSentences);
    EXPECT_EQ(read.pageWidth, 8.5);
    EXPECT_EQ(read.pageHeight, 11.0);

    // A text document neither writes nor reads the script's part.
    xml->CreateDocument("Marrowquill");
    MQXMLPageLayoutNode(*xml, written, false).Write();
    const std::string text = Save();
    EXPECT_EQ(text.find("AutoCastList"), std::string::npos);
    EXPECT_EQ(text.find("BreakDialogue"), std::string::npos);
}

// A value can end in three ways: a usable one is taken, a missing or unreadable one becomes the
// default, and one that reads as a number but is out of range leaves the old setting in place.
TEST_F(SectionTest, PageLayoutValuesAreCheckedOnReading)
{
    struct Case {
        const char* name;
        const char* element;
        // The limit is half the page height in points: 11 * 72 / 2 = 396, so 396 is taken and 397
        // leaves 50. With the 8 inch paper the limit is 288 and 300 is refused, which means
        // PageSize must be applied before the margins are checked.
        int top;
        // Width and height are accepted or refused together: a bad height also discards a good
        // width. As a float 8.505 is slightly above its decimal value, about 8.5050001, and so
        // rounds up to 8.51.
        double width;
        // Names match by exact case. An unmatched or missing one gives 1, not the old 2, so the 2
        // of the "Loose" row cannot be a leftover.
        int leading;
        // Of the values tried, just "No" switches smart quotes off; a missing attribute and "yes"
        // both switch them on.
        bool smartQuotes;
    };
    // The starting settings: top 50, width 7, leading 2, smart quotes off.
    const Case cases[] = {
        {"zero margin", "<PageLayout TopMargin='0'/>", 0, 7, 1, true},
        {"minus one is the default", "<PageLayout TopMargin='-1'/>", 72, 7, 1, true},
        {"text is the default", "<PageLayout TopMargin='abc'/>", 72, 7, 1, true},
        {"negative margin keeps the old one", "<PageLayout TopMargin='-5'/>", 50, 7, 1, true},
        {"margin over half the page keeps the old one", "<PageLayout TopMargin='397'/>", 50, 7, 1, true},
        {"half the page is allowed", "<PageLayout TopMargin='396'/>", 396, 7, 1, true},
        {"checked against the new paper",
         "<PageLayout TopMargin='300'><PageSize Width='5' Height='8'/></PageLayout>", 50, 5, 1, true},
        {"width rounds after single precision", "<PageLayout><PageSize Width='8.505' Height='11'/></PageLayout>", 72,
         8.51, 1, true},
        {"tiny paper keeps the old one", "<PageLayout><PageSize Width='0.5' Height='11'/></PageLayout>", 72, 7, 1,
         true},
        {"huge paper keeps the old one", "<PageLayout><PageSize Width='8.5' Height='1e9'/></PageLayout>", 72, 7, 1,
         true},
        {"empty height keeps the paper", "<PageLayout><PageSize Width='4' Height=''/></PageLayout>", 72, 7, 1, true},
        {"lower-case leading is normal", "<PageLayout DocumentLeading='tight'/>", 72, 7, 1, true},
        {"loose leading", "<PageLayout DocumentLeading='Loose'/>", 72, 7, 2, true},
        {"smart quotes yes in lower case is on", "<PageLayout UsesSmartQuotes='yes'/>", 72, 7, 1, true},
        {"smart quotes No", "<PageLayout UsesSmartQuotes='No'/>", 72, 7, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.element);
        // Refused values keep what was there before, so every row needs freshly set starting
        // values.
        MQXMLPageLayoutSettings settings;
        settings.topMargin = 50;
        settings.pageWidth = 7;
        settings.documentLeading = 2;
        settings.usesSmartQuotes = false;
        MQXMLPageLayoutNode(*xml, settings, false).Read();
        EXPECT_EQ(settings.topMargin, c.top);
        EXPECT_DOUBLE_EQ(settings.pageWidth, c.width);
        EXPECT_EQ(settings.documentLeading, c.leading);
        EXPECT_EQ(settings.usesSmartQuotes, c.smartQuotes);
    }
    // Without the leading '#' the digits are not taken as a colour, and the white default replaces
    // the old value.
    Load("<PageLayout BackgroundColor='FFFF00000000'/>");
    MQXMLPageLayoutSettings settings;
    settings.backgroundColor = MQColor(1, 1, 1);
    MQXMLPageLayoutNode(*xml, settings, false).Read();
    EXPECT_EQ(settings.backgroundColor, MQColor(65535, 65535, 65535));
}

TEST_F(SectionTest, WatermarkDefaultsAndRoundTrip)
{
    MQXMLWatermarkSettings settings;
    EXPECT_EQ(settings.opacity, 70);
    EXPECT_EQ(settings.position.str(), "Diagonal Descending");
    EXPECT_EQ(settings.imageHeight, 144);

    Load("<Other/>");
    MQXMLWatermarkingNode(*xml, settings).Read();
    EXPECT_EQ(settings.opacity, 70);
    EXPECT_TRUE(settings.distribution.empty());

    xml->CreateDocument("Marrowquill");
    MQXMLWatermarkSettings written;
    written.opacity = 40;
    written.position = "Horizontal";
    // The empty second entry must survive as an entry of its own; the size check below would catch
    // a reader that drops it.
    written.distribution = {MQString("Ann"), MQString("")};
    written.imageData = "iVBORw0KGgo=";
    written.imageHeight = 200;
    MQXMLWatermarkingNode(*xml, written).Write();
    // Write goes down into child elements and has to come back to the root; the check after Read
    // asks the same of reading.
    EXPECT_EQ(xml->GetNodeName(), "Marrowquill");
    Load(Body(Save()));
    MQXMLWatermarkSettings read;
    MQXMLWatermarkingNode(*xml, read).Read();
    EXPECT_EQ(xml->GetNodeName(), "Marrowquill");
    EXPECT_EQ(read.opacity, 40);
    EXPECT_EQ(read.position.str(), "Horizontal");
    ASSERT_EQ(read.distribution.size(), 2u);
    EXPECT_EQ(read.distribution[0].str(), "Ann");
    EXPECT_EQ(read.distribution[1].str(), "");
    EXPECT_EQ(read.imageData.str(), "iVBORw0KGgo=");
    EXPECT_EQ(read.imageHeight, 200);

    // An empty distribution is still written, and reads back empty.
    xml->CreateDocument("Marrowquill");
    MQXMLWatermarkingNode(*xml, settings).Write();
    const std::string saved = Save();
    EXPECT_NE(saved.find("<Distribution/>"), std::string::npos) << saved;
    // Puts an old entry in place, so the empty result must come from reading the empty
    // Distribution element.
    read.distribution = {MQString("stale")};
    Load(Body(saved));
    MQXMLWatermarkingNode(*xml, read).Read();
    EXPECT_TRUE(read.distribution.empty());
}

// Unlike the page layout, this section has no fallback to defaults for bad values: what the
// attribute yields is stored, and a missing attribute keeps the old value.
TEST_F(SectionTest, WatermarkValuesAsRead)
{
    struct Case {
        const char* name;
        const char* element;
        // Text without a leading number gives -1, and "55%" gives its leading 55. Rows without the
        // attribute keep 9.
        int opacity;
        const char* position;
        // The height changes just when there is an image: WatermarkImage without a height gives
        // -1, no image at all leaves 7.
        int height;
    };
    const Case cases[] = {
        {"opacity text", "<Watermarking Opacity='abc'/>", -1, "Keep", 7},
        {"opacity with a sign after", "<Watermarking Opacity='55%'/>", 55, "Keep", 7},
        {"empty position", "<Watermarking Position=''/>", 9, "", 7},
        {"image without height", "<Watermarking><WatermarkImage>data</WatermarkImage></Watermarking>", 9, "Keep", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.element);
        MQXMLWatermarkSettings settings;
        settings.opacity = 9;
        settings.position = "Keep";
        settings.imageHeight = 7;
        MQXMLWatermarkingNode(*xml, settings).Read();
        EXPECT_EQ(settings.opacity, c.opacity);
        EXPECT_EQ(settings.position.str(), c.position);
        EXPECT_EQ(settings.imageHeight, c.height);
    }
}

TEST_F(SectionTest, IgnoreListsRoundTripAndCheckRanges)
{
    xml->CreateDocument("Marrowquill");
    MQXMLSpellCheckIgnoreLists empty;
    // The last argument is the length of the text, against which ranges are checked.
    MQXMLSpellCheckIgnoreListsNode(*xml, empty, 100).Write();
    const std::string saved = Save();
    EXPECT_NE(saved.find("<IgnoredRanges/>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<IgnoredWords/>"), std::string::npos) << saved;

    // Dropped are the empty 5-5, the negative start and the range without End. 90-500 is cut to
    // 90-100, while 100-120 shrinks to 100-100 and goes too. The empty word is skipped and the
    // second "b" merges in the set.
    Load("<SpellCheckIgnoreLists><IgnoredRanges>"
         "<Range Start='5' End='5'/><Range Start='-1' End='3'/><Range Start='2'/><Range Start='0' End='1'/>"
         "<Range Start='90' End='500'/><Range Start='100' End='120'/></IgnoredRanges>"
         "<IgnoredWords><Word>b</Word><Word>a</Word><Word></Word><Word>b</Word></IgnoredWords>"
         "</SpellCheckIgnoreLists>");
    MQXMLSpellCheckIgnoreLists lists;
    const MQXMLNodeHandle root = xml->GetCurrentNode();
    MQXMLSpellCheckIgnoreListsNode(*xml, lists, 100).Read();
    EXPECT_EQ(xml->GetCurrentNode(), root);
    // Past the end of the text: clamped to it, or dropped when nothing is left.
    const std::vector<MQRange> expected = {MQRange(0, 1), MQRange(90, 100)};
    EXPECT_EQ(lists.ignoredRanges, expected);
    EXPECT_EQ(lists.ignoredWords, (std::set<MQString>{MQString("a"), MQString("b")}));

    xml->CreateDocument("Marrowquill");
    MQXMLSpellCheckIgnoreListsNode(*xml, lists, 100).Write();
    const std::string words = Save();
    // The words leave in the set's sorted order, although "b" came first in the input.
    EXPECT_LT(words.find("<Word>a</Word>"), words.find("<Word>b</Word>")) << words;

    // Without IgnoredWords the words stay; an empty one clears them.
    Load("<SpellCheckIgnoreLists><IgnoredRanges/></SpellCheckIgnoreLists>");
    // lists still holds the earlier result on purpose: the two parts are replaced independently,
    // each only if its element is present.
    MQXMLSpellCheckIgnoreListsNode(*xml, lists, 100).Read();
    EXPECT_TRUE(lists.ignoredRanges.empty());
    EXPECT_EQ(lists.ignoredWords.size(), 2u);
    Load("<SpellCheckIgnoreLists><IgnoredWords/></SpellCheckIgnoreLists>");
    MQXMLSpellCheckIgnoreListsNode(*xml, lists, 100).Read();
    EXPECT_TRUE(lists.ignoredWords.empty());
}

} // namespace
