// The sections around a document's text: zoom, selection and invisibles,
// the window's frame, and user data carried unread.
#include "Common/XMLFormat/tests/XMLDocumentTestSupport.h"

#include "TelaText/Common/MQSpellCheckDocData.h"
#include "TelaText/Common/MQWatermarkInfo.h"

#include "Common/XMLFormat/MQXMLListItemsNode.h"
#include "Common/XMLFormat/MQXMLTargetScriptLengthNode.h"
#include "Common/XMLFormat/MQXMLTextStateNode.h"
#include "Common/XMLFormat/MQXMLUserDataCollection.h"
#include "Common/XMLFormat/MQXMLWindowStateNode.h"

#include <string>

namespace {

using xmltest::RecordingPlatform;
using xmltest::XMLDocumentTest;

// A scale is not ten times its percentage: 75 percent is 714 and 300 percent is 2857. Each
// direction snaps to one of nine steps with limits of its own, and many cases stand in pairs on
// both sides of a limit, such as 784 and 785. Values beyond the ends take the end step, so 0
// percent gives 714 and 1000 percent gives 2857.
TEST(ZoomSteps, ScalesAndPercentagesMeetAtTheSteps)
{
    struct Case {
        std::int32_t scale;
        int percent;
    };
    for (const Case& c : {Case{0, 75}, Case{784, 75}, Case{785, 90}, Case{927, 90}, Case{928, 100}, Case{1141, 100},
                          Case{1142, 125}, Case{1660, 150}, Case{1661, 175}, Case{2249, 200}, Case{2250, 250},
                          Case{2624, 250}, Case{2625, 300}, Case{9000, 300}}) {
        SCOPED_TRACE(c.scale);
        EXPECT_EQ(ScaleToZoomLevel(c.scale), c.percent);
    }
    // The limits are not the midpoints: 80 already goes up to 857, the 90 percent step, though it
    // is nearer to 75.
    for (const Case& c : {Case{714, 0}, Case{714, 79}, Case{857, 80}, Case{857, 93}, Case{1000, 94},
                          Case{1000, 114}, Case{1285, 115}, Case{1571, 166}, Case{1857, 167}, Case{2000, 225},
                          Case{2429, 226}, Case{2429, 263}, Case{2857, 264}, Case{2857, 1000}}) {
        SCOPED_TRACE(c.percent);
        EXPECT_EQ(ZoomLevelToScale(c.percent), c.scale);
    }
    // The commands follow the order of the steps from 13121 to 13129, so 13123 is the third step,
    // 100 percent. 13130, one past the last, gives 0, which is no step's scale.
    EXPECT_EQ(ZoomCommandToScale(13121), 714);
    EXPECT_EQ(ZoomCommandToScale(13123), 1000);
    EXPECT_EQ(ZoomCommandToScale(13129), 2857);
    EXPECT_EQ(ZoomCommandToScale(13130), 0);
}

// Runs the section's reader alone against a small text and leaves the result in platform. Text()
// needs a ReadState before it, as platform starts out null.
class TextStateTest : public XMLDocumentTest {
protected:
    // Reads the attributes (or no section) into a ten-character text.
    RecordingPlatform& ReadState(const char* attributes)
    {
        platform = NewDocument("0123456789");
        MQMultiPageText& text = *platform->Core().GetMultiPageText();
        // These values differ from what the reader falls back to, so a reader that leaves the old
        // state in place when an attribute or the section is missing gets caught.
        text.SetScale(2000);
        text.SetShowInvisibles(true);
        text.SetSelection(MQRangeSpec(3, 4), 0);
        // A null pointer leaves the TextState element out altogether, which is a different case
        // from an element that lacks some attributes.
        const std::string section = attributes ? "<TextState " + std::string(attributes) + "/>" : "";
        std::unique_ptr<MQXMLDocument> reader = MQXMLDocumentFactory::Get().OpenString(
            "<Marrowquill Version='3' DocumentType='Text'>" + section + "</Marrowquill>");
        MQXMLTextStateNode(reader->GetRoot(), text).Read();
        return *platform;
    }
    MQMultiPageText& Text() const { return *platform->Core().GetMultiPageText(); }

    std::unique_ptr<RecordingPlatform> platform;
};

// Scaling 110 lies in the range of the 100 percent step, and text that is no number gives 100 too,
// not the lowest step. A selection is cut to the ten characters, so 4,900 becomes 4 to 10 and
// 50,60 an empty one at 10, while the reversed 6,2 collapses to 6. -1,3 does not count as a pair
// and gives 0,0. ShowInvisibles is matched by exact case, so yes reads as false.
TEST_F(TextStateTest, ReadingSnapsTheZoomAndKeepsTheSelectionInTheText)
{
    struct Case {
        const char* name;
        const char* attributes;
        std::int32_t scale;
        // The percentage this scale is written as, so the steps of reading and writing must agree.
        int written;
        MQRange selection;
        bool invisibles;
    };
    const Case cases[] = {
        {"between steps", "Scaling='110' Selection='2,5' ShowInvisibles='Yes'", 1000, 100, {2, 5}, true},
        {"near the top", "Scaling='264' Selection='0,0'", 2857, 300, {0, 0}, false},
        {"not a number", "Scaling='big' Selection='1,1' ShowInvisibles='yes'", 1000, 100, {1, 1}, false},
        {"a selection past the text", "Scaling='150' Selection='4,900'", 1571, 150, {4, 10}, false},
        {"a selection wholly past the text", "Selection='50,60'", 1000, 100, {10, 10}, false},
        {"a reversed selection", "Selection='6,2'", 1000, 100, {6, 6}, false},
        {"a selection that is no pair", "Selection='-1,3'", 1000, 100, {0, 0}, false},
        {"no section", nullptr, 1000, 100, {0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadState(c.attributes);
        EXPECT_EQ(Text().GetScale(), c.scale);
        EXPECT_EQ(ScaleToZoomLevel(Text().GetScale()), c.written);
        EXPECT_EQ(Text().SelectionRange(), c.selection);
        EXPECT_EQ(Text().IsShowInvisibles(), c.invisibles);
    }
}

// 1300 lies between 1285 and 1571, the scales of 125 and 150 percent, and is written as 125.
TEST_F(TextStateTest, WritingGivesTheStepTheSelectionAndTheInvisibles)
{
    auto document = NewDocument("0123456789");
    MQMultiPageText& text = *document->Core().GetMultiPageText();
    text.SetScale(1300);
    text.SetSelection(MQRangeSpec(2, 7), 0);
    text.SetShowInvisibles(true);
    const std::string written = Written(document->Core());
    EXPECT_NE(written.find("<TextState Scaling=\"125\" Selection=\"2,7\" ShowInvisibles=\"Yes\"/>"),
              std::string::npos)
        << written;
}

// Width and height must both be above zero, or the platform hears nothing at all. Edges are
// forgiving: Left -30 and a missing Top both become 0. Mode words are matched by exact case, and
// an unknown one such as MAXIMIZED means normal, mode 0.
TEST_F(XMLDocumentTest, WindowStatesOnlyApplyWithASize)
{
    struct Case {
        const char* name;
        const char* attributes;
        bool applied;
        MQRect frame;
        int mode;
    };
    const Case cases[] = {
        {"normal", "Left='10' Top='20' Width='600' Height='400' Mode='Normal'", true, {10, 20, 600, 400}, 0},
        {"maximized", "Left='0' Top='0' Width='600' Height='400' Mode='Maximized'", true, {0, 0, 600, 400}, 1},
        {"minimized", "Left='5' Top='5' Width='6' Height='4' Mode='Minimized'", true, {5, 5, 6, 4}, 2},
        {"a mode in capitals", "Left='5' Top='5' Width='6' Height='4' Mode='MAXIMIZED'", true, {5, 5, 6, 4}, 0},
        {"negative and missing edges", "Left='-30' Width='600' Height='400'", true, {0, 0, 600, 400}, 0},
        {"no width", "Left='10' Top='20' Width='0' Height='400'", false, {}, 0},
        {"no height", "Left='10' Top='20' Width='600'", false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // stateChanges counts over the platform's whole life, so each case needs a new one.
        auto platform = NewDocument();
        std::unique_ptr<MQXMLDocument> reader = MQXMLDocumentFactory::Get().OpenString(
            "<Marrowquill Version='3' DocumentType='Text'><WindowState " + std::string(c.attributes) +
            "/></Marrowquill>");
        MQXMLWindowStateNode(reader->GetRoot(), platform->Core()).Read();
        EXPECT_EQ(platform->stateChanges, c.applied ? 1 : 0);
        if (!c.applied)
            continue;
        EXPECT_EQ(platform->state.GetFrame(), c.frame);
        EXPECT_EQ(platform->state.GetMode(), c.mode);
        // No attribute speaks of visibility; reading a usable frame makes the window visible.
        EXPECT_TRUE(platform->state.GetVisible());
    }
}

// Mode 3 has no word of its own in the file, so it goes out as Normal and cannot be told from mode
// 0 on reading.
TEST_F(XMLDocumentTest, AWindowNeverShownIsWrittenAsNormal)
{
    for (int mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(mode);
        auto platform = NewDocument();
        platform->state = MQWindowState(MQRect(1, 2, 3, 4), mode, true);
        const std::string written = Written(platform->Core());
        const char* name = mode == 1 ? "Maximized" : mode == 2 ? "Minimized" : "Normal";
        // The attributes are expected in alphabetical order, so this string fixes their order as
        // well as their values.
        EXPECT_NE(written.find("<WindowState Height=\"4\" Left=\"1\" Mode=\"" + std::string(name) +
                               "\" Top=\"2\" Width=\"3\"/>"),
                  std::string::npos)
            << written;
    }
}

// Full screen is one attribute more, written only for a full-screen
// window: every other window state keeps its bytes, and a reader that does
// not know the attribute reads the frame and mode as before. Full screen
// was not kept.
TEST_F(XMLDocumentTest, AFullScreenWindowIsWrittenWithAFlagOfItsOwn)
{
    auto platform = NewDocument();
    MQWindowState state(MQRect(10, 20, 600, 400), MQWindowState::kNormal, true);
    state.SetFullScreen(true);
    platform->state = state;
    const std::string written = Written(platform->Core());
    EXPECT_NE(written.find("<WindowState FullScreen=\"Yes\" Height=\"400\" Left=\"10\" Mode=\"Normal\" Top=\"20\" "
                           "Width=\"600\"/>"),
              std::string::npos)
        << written;
    // The flag stands beside the mode, not in place of it: the state comes back equal with kNormal
    // and full screen together.
    auto back = ReadBack(written);
    EXPECT_EQ(back->state, state);

    struct Case {
        const char* name;
        const char* attributes;
        bool fullScreen;
    };
    // Yes turns full screen on; a missing flag and another word such as No leave it off.
    const Case cases[] = {
        {"full screen", "Left='10' Top='20' Width='600' Height='400' Mode='Normal' FullScreen='Yes'", true},
        {"no flag", "Left='10' Top='20' Width='600' Height='400' Mode='Normal'", false},
        {"another word", "Left='10' Top='20' Width='600' Height='400' Mode='Normal' FullScreen='No'", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = NewDocument();
        std::unique_ptr<MQXMLDocument> reader = MQXMLDocumentFactory::Get().OpenString(
            "<Marrowquill Version='3' DocumentType='Text'><WindowState " + std::string(c.attributes) +
            "/></Marrowquill>");
        MQXMLWindowStateNode(reader->GetRoot(), read->Core()).Read();
        EXPECT_EQ(read->state.GetFrame(), MQRect(10, 20, 600, 400));
        EXPECT_EQ(read->state.GetFullScreen(), c.fullScreen);
    }
}

// Carries settings from several sections through a write and a read. The second writing must equal
// the first byte for byte, so a written value that the reader loses or alters can show up even
// without a check of its own.
TEST_F(XMLDocumentTest, ATextDocumentRoundTripsItsSettingsAndState)
{
    auto platform = NewDocument("Some words here.");
    MQTelaDocument& document = platform->Core();
    MQMultiPageText& text = *document.GetMultiPageText();
    text.GetMultiPageData().SetTopMargin(90);
    text.SetPageSize(8.27, 11.69);
    text.SetSmartQuotes(false);
    text.GetWatermarkInfo().SetOpacity(40);
    text.GetWatermarkInfo().SetDistribution({"Ann", "Bo"});
    // 5 to 10 is the second word of the 16-character text. A range past the end would be cut on
    // reading and break the comparison.
    text.GetSpellCheckDocData().AddIgnoredRange(MQGenericRange<int>(5, 10));
    text.GetSpellCheckDocData().AddIgnoredWord("wrods");
    text.SetSelection(MQRangeSpec(5, 10), 0);
    platform->state = MQWindowState(MQRect(40, 50, 700, 500), 0, true);

    const std::string written = Written(document);
    auto back = ReadBack(written);
    EXPECT_EQ(Bytes(*back->Core().GetMultiPageText()), "Some words here.");
    EXPECT_EQ(back->Core().GetMultiPageText()->SelectionRange(), MQRange(5, 10));
    MQMultiPageText& read = *back->Core().GetMultiPageText();
    EXPECT_EQ(read.GetMultiPageData().GetTopMargin(), 90);
    // The page size has to be written with enough digits to give practically the same double
    // again.
    EXPECT_DOUBLE_EQ(read.GetPageWidth(), 8.27);
    EXPECT_DOUBLE_EQ(read.GetPageHeight(), 11.69);
    EXPECT_FALSE(read.IsSmartQuotes());
    EXPECT_EQ(read.GetWatermarkInfo().GetOpacity(), 40);
    EXPECT_EQ(read.GetWatermarkInfo().GetDistribution(), (std::vector<MQString>{"Ann", "Bo"}));
    EXPECT_EQ(read.GetSpellCheckDocData().GetIgnoredWords(), std::set<std::string>{"wrods"});
    EXPECT_EQ(back->state.GetFrame(), MQRect(40, 50, 700, 500));
    EXPECT_EQ(Written(back->Core()), written);
}

} // namespace

namespace {

// The node works on the caller's number in place. It takes a leading number, so "42 pages" is 42,
// and leaves the caller's value alone unless the result is above zero, which is why 120 survives
// the other cases.
TEST(TargetScriptLength, OnlyPositiveNumbersChangeTheLength)
{
    struct Case {
        const char* name;
        const char* section;
        std::int32_t pages;
    };
    const Case cases[] = {
        {"a length", "<TargetScriptLength>150</TargetScriptLength>", 150},
        {"a leading number", "<TargetScriptLength>42 pages</TargetScriptLength>", 42},
        {"zero", "<TargetScriptLength>0</TargetScriptLength>", 120},
        {"negative", "<TargetScriptLength>-5</TargetScriptLength>", 120},
        {"not a number", "<TargetScriptLength>long</TargetScriptLength>", 120},
        {"empty", "<TargetScriptLength/>", 120},
        {"missing", "", 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<MQXML> xml = XMLTextTest::Parse(c.section);
        std::int32_t pages = 120;
        MQXMLTargetScriptLengthNode(*xml, pages).Read();
        EXPECT_EQ(pages, c.pages);
        // Section readers work on one shared position in the tree, so this one has to end on the
        // root again whether or not it found its element.
        EXPECT_EQ(xml->GetNodeName(), "Marrowquill");
    }

    std::unique_ptr<MQXML> xml = XMLTextTest::NewDocument();
    std::int32_t pages = 95;
    MQXMLTargetScriptLengthNode(*xml, pages).Write();
    // Starts away from 95, so that value can only come from the section written above.
    std::int32_t read = 120;
    MQXMLTargetScriptLengthNode(*xml, read).Read();
    EXPECT_EQ(read, 95);
}

} // namespace

namespace {

class ListItemsTest : public XMLTextTest {
protected:
    std::vector<MQXMLListItem> ReadItems(const std::string& items)
    {
        std::unique_ptr<MQXML> xml = Parse("<ListItems>" + items + "</ListItems>");
        std::vector<MQXMLListItem> read;
        MQXMLListItemsNode(*xml, read).Read();
        EXPECT_EQ(xml->GetNodeName(), "Marrowquill");
        return read;
    }
};

// The number 2.34567 is rounded to 2.346. A colour is three groups of four hex digits, so
// #FFFF00000000 is (65535, 0, 0); a missing or unreadable one is (-1, -1, -1), meaning none. An Id
// that is no UUID is replaced by a new 36-character one, while two items with the same valid Id
// are both kept. The Shot item is left out, so four elements give three items.
TEST_F(ListItemsTest, ItemsReadWithoutColourHaveNoneAndOnlyPageGoalsKeepThreeDecimals)
{
    const std::string id = "0f8fad5b-d9cb-469f-a165-70867728950e";
    const std::vector<MQXMLListItem> read = ReadItems(
        "<ListItem Id='" + id + "' Title='Midpoint' Type='Structure'>"
        "<SubordinateTo Type='PageGoal' Number='2.34567' Order='3'/>"
        "<Content><Paragraph><Text>The turn.</Text></Paragraph></Content></ListItem>"
        "<ListItem Id='not a uuid' Title='Meet' Type='Beat' Color='#FFFF00000000'/>"
        "<ListItem Id='" + id + "' Title='Bad colour' Type='Beat' Color='red'/>"
        "<ListItem Title='A shot' Type='Shot'/>");
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].id, id);
    EXPECT_EQ(read[0].type, MQXMLListItem::kStructure);
    EXPECT_EQ(read[0].color, MQColor(-1, -1, -1));
    EXPECT_EQ(read[0].subordinateKind, MQXMLListItem::kPageGoal);
    EXPECT_DOUBLE_EQ(read[0].subordinatePosition, 2.346);
    EXPECT_EQ(read[0].subordinateOrder, 3);
    EXPECT_EQ(Bytes(*read[0].content), "The turn.");
    EXPECT_EQ(read[1].color, MQColor(65535, 0, 0));
    EXPECT_EQ(read[1].id.size(), 36u);
    EXPECT_NE(read[1].id, id);
    EXPECT_EQ(read[1].subordinateKind, MQXMLListItem::kNotSubordinate);
    EXPECT_EQ(read[2].color, MQColor(-1, -1, -1));
}

// The scene in the middle is skipped on writing. Channels become four hex digits each, so (1, 2,
// 3) is #000100020003, and a colour left unset writes no attribute. A null content is accepted.
TEST_F(ListItemsTest, OnlyBeatsAndStructurePointsAreWrittenAndColoursOnlyWhenSet)
{
    std::vector<MQXMLListItem> items(3);
    items[0] = {"11111111-2222-3333-4444-555555555555", "Meet", MQXMLListItem::kBeat, MQColor(1, 2, 3),
                MQXMLListItem::kToBeat, 1.5, 2, nullptr};
    items[1].type = MQXMLListItem::kScene;
    items[2].type = MQXMLListItem::kStructure;
    items[2].id = "aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee";
    std::unique_ptr<MQXML> xml = NewDocument();
    MQXMLListItemsNode(*xml, items).Write();
    const std::string body = Body(*xml);
    // The space after the name keeps the enclosing ListItems element out of the count.
    EXPECT_EQ(Count(body, "<ListItem "), 2) << body;
    EXPECT_NE(body.find("Color=\"#000100020003\""), std::string::npos) << body;
    EXPECT_NE(body.find("<SubordinateTo Number=\"1.500\" Order=\"2\" Type=\"Beat\"/>"), std::string::npos) << body;
    EXPECT_EQ(Count(body, "Color="), 1) << body;

    // A "Beat" subordination is written, read, and left to the script not
    // to apply.
    std::vector<MQXMLListItem> read;
    MQXMLListItemsNode(*xml, read).Read();
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].subordinateKind, MQXMLListItem::kToBeat);
    EXPECT_EQ(read[1].id, "aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee");

    // An empty list still writes its element, with nothing inside.
    std::vector<MQXMLListItem> none;
    std::unique_ptr<MQXML> empty = NewDocument();
    MQXMLListItemsNode(*empty, none).Write();
    EXPECT_NE(Body(*empty).find("<ListItems/>"), std::string::npos) << Body(*empty);
}

} // namespace

namespace {

// The ranges come before the content in the file but are measured against its ten characters, so
// the text must be loaded first. 2 to 900 is cut to 2 to 10; 40 to 50 lies wholly past the end and
// is dropped, unlike a selection, which shrinks to an empty one at the end.
TEST_F(XMLDocumentTest, IgnoredRangesFromAFileStayWithinTheTextReadBeforeThem)
{
    auto platform = ReadBack("<Marrowquill Version='3' DocumentType='Text'>"
                             "<SpellCheckIgnoreLists><IgnoredRanges><Range Start='2' End='900'/>"
                             "<Range Start='40' End='50'/></IgnoredRanges></SpellCheckIgnoreLists>"
                             "<Content><Paragraph><Text>Ten chars.</Text></Paragraph></Content></Marrowquill>");
    MQMultiPageText& text = *platform->Core().GetMultiPageText();
    ASSERT_EQ(text.GetTextLength(), 10);
    const auto& ranges = text.GetSpellCheckDocData().GetIgnoredRanges();
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].start, 2);
    EXPECT_EQ(ranges[0].end, 10);
}

} // namespace
