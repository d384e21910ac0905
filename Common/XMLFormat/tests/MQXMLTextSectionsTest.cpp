// Sections built on the text encoding: tab stops of plain paragraphs,
// headers and footers with their fields, and the element settings; golden
// documents for each.
#include "Common/XMLFormat/tests/MQXMLTextTestSupport.h"

#include "Common/Framework/MQFontDesc.h"
#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/XMLFormat/MQSPXMLText.h"
#include "Common/XMLFormat/MQXMLElementNodeReader.h"
#include "Common/XMLFormat/MQXMLElementNodeWriter.h"
#include "Common/XMLFormat/MQXMLHeaderAndFooterNode.h"
#include "Common/XMLFormat/MQXMLText.h"
#include "TelaText/Common/MQEmbeddedRef.h"
#include "TelaText/Common/MQHeaderMgr.h"
#include "TelaText/Common/MQParagraphDesc.h"
#include "TelaText/Common/MQTabStop.h"

namespace {

// Pins how tab stops, headers and footers, text bodies and element settings are written to XML and
// read back. Most tests build an object, write it into a new document, take the body as a string,
// compare it with a golden file or a count, then parse that string into a second object and
// compare the two. Others start from a hand-written fragment to fix what a reader accepts or
// ignores. The element tests share one table that is rebuilt before each test and changed in place
// by reading.
class TextSectionsTest : public XMLTextTest {
protected:
    // The parsed document ends with this call, so what a test later checks is only what reading
    // put into the returned text, which the caller owns.
    static std::unique_ptr<MQTelaText> ReadText(const std::string& body)
    {
        auto xml = Parse(body);
        auto text = NewText();
        MQXMLText(*xml, *text).ReadContent("Content");
        return text;
    }
    // "text[field]" for each embedded header field.
    static std::string Fields(const MQTelaText& text)
    {
        std::string out;
        // The step is left out of the loop header because it varies: a field takes two positions,
        // a character one. For "ab" with a field inserted at 1, the loop visits 0, 1 and 3 and
        // gives "a[File Name:7]b". Stepping by one after a field would put half of it into the
        // output as a character.
        for (std::int32_t i = 0; i < text.GetTextLength();) {
            const MQEmbeddedRef ref = text.GetEmbeddedRefAt(i);
            if (ref.GetKind() == kMQEmbedHeaderField) {
                const MQEmbeddedHeaderObject field(ref.GetEngineEmbed());
                out += "[" + field.GetFieldText() + ":" + std::to_string(field.GetFieldType()) + "]";
                i += 2;
                continue;
            }
            out.push_back(static_cast<char>(text.CharAt(i)));
            ++i;
        }
        return out;
    }
};

// ---- Tab stops.

TEST_F(TextSectionsTest, TabStopsOfPlainParagraphs)
{
    auto text = NewText();
    // The break is at position 3, so ranges at 0 address the first paragraph and position 6 lies
    // in the second.
    text->InsertText(MQString("a\tb\rno stops"), MQRangeSpec(0));
    // The stops are set with the farther one first, so the golden file also fixes the order in
    // which they are written.
    text->SetTabStop(MQTabStop(144, 3), MQRangeSpec(0));
    text->SetTabStop(MQTabStop(36, 2), MQRangeSpec(0));
    auto xml = NewDocument();
    MQXMLText(*xml, *text).WriteContent("Content");
    const std::string body = Body(*xml);
    ExpectGolden(body, "tab-stops.xml");

    auto read = ReadText(body);
    EXPECT_EQ(read->GetTabStops(MQRangeSpec(0)), text->GetTabStops(MQRangeSpec(0)));
    // The second paragraph does not inherit the first one's stops.
    EXPECT_TRUE(read->GetTabStops(MQRangeSpec(6)).empty());
}

// A stop that cannot be parsed is dropped without losing its paragraph. Units are converted to
// whole points at 72 to the inch: 2.5 cm is 2.5 / 2.54 * 72 = 70.87, which becomes 71. Negative
// positions, words, and kinds that are empty or in the wrong case all give an empty list.
TEST_F(TextSectionsTest, TabStopsReadOnlyWhatParses)
{
    struct Case {
        const char* name;
        const char* stop;
        std::vector<MQTabStop> expected;
    };
    const Case cases[] = {
        {"centimetres round to points", "Position='2.5 cm' Type='Center'", {MQTabStop(71, 2)}},
        {"inches with a unit", "Position='1in' Type='Decimal'", {MQTabStop(72, 4)}},
        {"negative position", "Position='-1' Type='Left'", {}},
        {"a word as position", "Position='far' Type='Left'", {}},
        {"kinds keep their case", "Position='1' Type='left'", {}},
        {"no kind", "Position='1' Type=''", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = ReadText(std::string("<Content><Paragraph><Text>x</Text><Tabstops><Tabstop ") + c.stop
                             + "/></Tabstops></Paragraph></Content>");
        std::vector<MQTabStop> stops = text->GetTabStops(MQRangeSpec(0));
        EXPECT_EQ(stops, c.expected);
    }
}

// The script reader takes the element and the text from the same markup the plain reader accepts,
// but leaves the paragraph without stops.
TEST_F(TextSectionsTest, ScriptParagraphsPassTabStopsOver)
{
    auto script = NewScript();
    auto xml = Parse("<Content><Paragraph Type='Action'><Text>x</Text>"
                     "<Tabstops><Tabstop Position='1' Type='Left'/></Tabstops></Paragraph></Content>");
    MQSPXMLText(*xml, script->GetText()).ReadContent("Content");
    EXPECT_EQ(Dump(*script), "Action:x");
    EXPECT_TRUE(script->GetText().GetTabStops(MQRangeSpec(0)).empty());
}

// ---- Headers and footers.

TEST_F(TextSectionsTest, HeaderAndFooterRoundTrip)
{
    MQHeaderMgr headers;
    MQTelaText& footer = headers.GetFooterText();
    // A new manager can already hold text, as the header check further down shows, so the footer
    // is emptied before positions are counted from 0.
    footer.DeleteRanges(MQDocumentRangeSpec());
    footer.InsertText(MQString("Page "), MQRangeSpec(0));
    // "Page " fills positions 0 to 4, so the field goes in at 5 and takes two positions. The next
    // insertions ask for the current length, 7 and then 11, instead of counting by hand.
    footer.InsertEmbeddedObject(MQEmbeddedHeaderObject("Page #", kMQHeaderFieldPage), MQTextPosition(5), false);
    footer.InsertText(MQString(" of "), MQRangeSpec(footer.GetTextLength()));
    footer.InsertEmbeddedObject(MQEmbeddedHeaderObject("Collated Revisions", kMQHeaderFieldCollatedRevisions),
                                MQTextPosition(footer.GetTextLength()), false);
    headers.SetFooterVisible(true);
    headers.SetHeaderOnFirstPage(true);
    headers.SetPageNumberOffset(4);

    auto xml = NewDocument();
    MQXMLHeaderAndFooterNode(headers, *xml).Write();
    const std::string body = Body(*xml);
    ExpectGolden(body, "header-footer.xml");

    MQHeaderMgr read;
    // Set to the opposite of what is expected below, so that a true value can only have come from
    // the file.
    read.SetFooterOnFirstPage(false);
    auto parsed = Parse(body);
    MQXMLHeaderAndFooterNode(read, *parsed).Read();
    // Reading descends into the section and has to leave the document back at its root node, or a
    // reader that runs next would start in the wrong place.
    EXPECT_EQ(parsed->GetNodeName(), "Marrowquill");
    EXPECT_EQ(Fields(read.GetFooterText()), "Page [Page #:1] of [Collated Revisions:6]");
    // The header was never touched in this test, so this is the text a new manager starts with,
    // carried through the file.
    EXPECT_EQ(Fields(read.GetHeaderText()), "[Page #:1].");
    EXPECT_TRUE(read.IsHeaderVisible());
    EXPECT_TRUE(read.IsHeaderOnFirstPage());
    EXPECT_TRUE(read.IsFooterVisible());
    EXPECT_TRUE(read.IsFooterOnFirstPage());
    EXPECT_EQ(read.GetPageNumberOffset(), 4);
    // Writing what was read must give the same body, which also catches differences that the
    // single checks above do not look at.
    auto again = NewDocument();
    MQXMLHeaderAndFooterNode(read, *again).Write();
    EXPECT_EQ(Body(*again), body);
}

// The offset is the starting page minus one, so 1 gives 0 and 0 gives -1. A section without the
// attribute resets the offset to 0, while a document without the section leaves the 7 set
// beforehand. In both cases the texts end up empty, even though a new header has content.
TEST_F(TextSectionsTest, HeaderAndFooterAttributes)
{
    struct Case {
        const char* name;
        const char* section;
        std::int32_t offset;
        bool headerVisible;
    };
    const Case cases[] = {
        {"no section: empty texts, settings kept", "", 7, false},
        {"starting page 1 is offset 0", "<HeaderAndFooter StartingPage='1' HeaderVisible='Yes'/>", 0, true},
        {"starting page 0 is offset -1", "<HeaderAndFooter StartingPage='0'/>", -1, false},
        {"no starting page is offset 0", "<HeaderAndFooter/>", 0, false},
        {"flags in lower case change nothing", "<HeaderAndFooter HeaderVisible='yes'/>", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MQHeaderMgr headers;
        headers.SetHeaderVisible(false);
        headers.SetPageNumberOffset(7);
        // The document is a temporary that lasts until the semicolon, so the node is built and
        // read in one statement.
        MQXMLHeaderAndFooterNode(headers, *Parse(c.section)).Read();
        EXPECT_EQ(headers.GetPageNumberOffset(), c.offset);
        EXPECT_EQ(headers.IsHeaderVisible(), c.headerVisible);
        EXPECT_EQ(headers.GetHeaderText().GetTextLength(), 0);
        EXPECT_EQ(headers.GetFooterText().GetTextLength(), 0);
    }
}

// Label names match exactly, including case: "Page Number" and "page #" leave nothing between A
// and B. "Last Revised" is accepted as a second name for the collated revisions field, and comes
// back under that field's own text.
TEST_F(TextSectionsTest, DynamicLabelsOfOtherNamesInsertNothing)
{
    MQHeaderMgr headers;
    MQXMLHeaderAndFooterNode(headers, *Parse("<HeaderAndFooter><Header><Paragraph><Text>A</Text>"
                                             "<DynamicLabel Type='Page Number'/><DynamicLabel Type='Last Revised'/>"
                                             "<DynamicLabel Type='page #'/><DynamicLabel Type='Scene #'/>"
                                             "<Text>B</Text></Paragraph></Header></HeaderAndFooter>"))
        .Read();
    EXPECT_EQ(Fields(headers.GetHeaderText()), "A[Collated Revisions:6][Scene #:3]B");
}

// A body reads a field as a header does, and writes it back the same: as a
// run without characters it was lost at the next opening.
TEST_F(TextSectionsTest, FieldsAreLabelsInEveryContent)
{
    auto text = NewText();
    text->InsertText(MQString("ab"), MQRangeSpec(0));
    text->InsertEmbeddedObject(MQEmbeddedHeaderObject("File Name", kMQHeaderFieldFileName), MQTextPosition(1), false);
    for (const char* container : {"DynamicContent", "Header", "Footer", "Content"}) {
        SCOPED_TRACE(container);
        auto xml = NewDocument();
        MQXMLText(*xml, *text).WriteContent(container);
        const std::string body = Body(*xml);
        EXPECT_EQ(Count(body, "<DynamicLabel Type=\"File Name\"/>"), 1) << body;
        // Two runs, one for "a" and one for "b". A third would mean that the field had also been
        // written as a text run.
        EXPECT_EQ(Count(body, "<Text "), 2) << body;
        auto read = NewText();
        MQXMLText(*Parse(body), *read).ReadContent(container);
        EXPECT_EQ(Fields(*read), "a[File Name:7]b");
    }
}

// ---- Element settings.

class ElementSettingsTest : public TextSectionsTest {
protected:
    void SetUp() override { BuildElementTable(elements); }
    void ReadInto(const std::string& body)
    {
        auto xml = Parse(body);
        MQXMLElementNodeReader(elements, *xml).ReadAll();
    }
    // EXPECT_NE lets the test go on, so a missing name falls back to the default element instead
    // of dereferencing null. The result refers into the table; reading may append to the vector
    // and move its entries, so call this again after ReadInto rather than keeping the reference.
    const MQElement& Named(const std::string& name)
    {
        const MQElement* element = FindElementByName(elements, name);
        EXPECT_NE(element, nullptr) << name;
        return element ? *element : MQElement::DefaultElement();
    }

    std::vector<MQElement> elements;
};

TEST_F(ElementSettingsTest, TheDefaultTableRoundTrips)
{
    // Three elements keep the golden file short. The table read into below stays complete, and its
    // first three entries are compared by index, which relies on the reader updating entries in
    // place.
    elements.resize(3);
    auto xml = NewDocument();
    MQXMLElementNodeWriter(elements, *xml).Write();
    const std::string body = Body(*xml);
    ExpectGolden(body, "element-settings.xml");

    std::vector<MQElement> read;
    BuildElementTable(read);
    auto parsed = Parse(body);
    MQXMLElementNodeReader(read, *parsed).ReadAll();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        SCOPED_TRACE(elements[i].GetName());
        EXPECT_EQ(read[i].GetFontSpec(), elements[i].GetFontSpec());
        EXPECT_TRUE(SameParagraphSpec(read[i].GetParagraphSpec(), elements[i].GetParagraphSpec()));
        EXPECT_EQ(read[i].GetShortcut(), elements[i].GetShortcut());
        EXPECT_EQ(read[i].GetNextElement(), elements[i].GetNextElement());
    }
}

TEST_F(ElementSettingsTest, ASettingChangesOnlyItsElement)
{
    // A full copy, since reading changes the table itself. The size is asserted before the loop
    // because a changed count would make indexing the copy invalid.
    const std::vector<MQElement> before = elements;
    ReadInto("<ElementSettings Type='Action'><FontSpec Size='14'/></ElementSettings>");
    ASSERT_EQ(elements.size(), before.size());
    for (std::size_t i = 0; i < elements.size(); ++i) {
        SCOPED_TRACE(elements[i].GetName());
        const bool action = elements[i].GetName() == MQElement::kActionName;
        EXPECT_EQ(elements[i].GetFontSpec().GetSize(), action ? 14 : before[i].GetFontSpec().GetSize());
        EXPECT_TRUE(SameParagraphSpec(elements[i].GetParagraphSpec(), before[i].GetParagraphSpec()));
    }
}

// Only the setting with a usable name adds an entry; a missing or empty Type adds none, hence
// count + 1. The copy keeps Action's font and indent and takes the centred alignment from the
// file, but its shortcut is empty, since shortcuts stay unique, and its style ID is 0.
TEST_F(ElementSettingsTest, AnUnknownElementIsAddedAsACopyOfAction)
{
    const std::size_t count = elements.size();
    ReadInto("<ElementSettings Type='Montage'><ParagraphSpec Alignment='Center'/></ElementSettings>"
             "<ElementSettings/><ElementSettings Type=''/>");
    ASSERT_EQ(elements.size(), count + 1);
    const MQElement& montage = elements.back();
    const MQElement& action = Named(MQElement::kActionName);
    EXPECT_EQ(montage.GetName(), "Montage");
    EXPECT_EQ(montage.GetType(), MQElement::kUserDefinedType);
    EXPECT_EQ(montage.GetShortcut(), "");
    EXPECT_EQ(montage.GetNextElement(), MQElement::kActionName);
    EXPECT_EQ(montage.GetPaginateAsType(), MQElement::kActionType);
    EXPECT_EQ(montage.GetParagraphSpec().GetStyleSheetID().GetParagraphStyleID(), 0);
    EXPECT_EQ(montage.GetParagraphSpec().GetAlignment(), 1);
    EXPECT_EQ(montage.GetFontSpec(), action.GetFontSpec());
    EXPECT_EQ(montage.GetParagraphSpec().GetLeftIndent(), action.GetParagraphSpec().GetLeftIndent());
}

TEST_F(ElementSettingsTest, SpaceBeforeIsPointsInTheFile)
{
    // Twelve-point fonts measure twelve without a measuring graphics.
    struct Case {
        const char* points;
        std::int32_t lines;
    };
    // Points are divided by the line height of 12 and rounded to the nearest line, halves upward:
    // 18 / 12 = 1.5 gives 2, while 17 / 12 = 1.42 gives 1.
    for (const Case& c : {Case{"24", 2}, Case{"18", 2}, Case{"17", 1}, Case{"0", 0}}) {
        SCOPED_TRACE(c.points);
        ReadInto(std::string("<ElementSettings Type='Dialogue'><ParagraphSpec SpaceBefore='") + c.points
                 + "'/></ElementSettings>");
        EXPECT_EQ(Named(MQElement::kDialogueName).GetParagraphSpec().GetSpaceBefore(), c.lines);
    }
    // Named returns a const reference, so the index is used to reach the entry for changing. The
    // last pass of the loop left the space at 0; it is set to 2 lines here, which must be written
    // as 2 * 12 = 24 points.
    MQElement* dialogue = &elements[std::size_t(IndexOfElement(elements, &Named(MQElement::kDialogueName)))];
    dialogue->GetParagraphSpec().SetSpaceBefore(2);
    const std::vector<MQElement> one{*dialogue};
    auto xml = NewDocument();
    MQXMLElementNodeWriter(one, *xml).Write();
    EXPECT_NE(Body(*xml).find("SpaceBefore=\"24\""), std::string::npos) << Body(*xml);
}

TEST_F(ElementSettingsTest, BehaviourKeepsShortcutsUniqueAndEmptyValuesOut)
{
    // Taken as string copies before reading, because the entries they come from are about to be
    // changed.
    const std::string actionNext = Named(MQElement::kActionName).GetNextElement();
    const std::string dialogueShortcut = Named(MQElement::kDialogueName).GetShortcut();
    // Settings apply in file order: Action takes 9 first, so Dialogue's request for it is refused
    // and its old shortcut stays, while PaginateAs from the same node still applies. The empty
    // ReturnKey leaves Action's next element as it was.
    ReadInto("<ElementSettings Type='Action'><Behavior Shortcut='9' ReturnKey=''/></ElementSettings>"
             "<ElementSettings Type='Dialogue'><Behavior Shortcut='9' PaginateAs='Action'/></ElementSettings>"
             "<ElementSettings Type='Character' ReturnKey='General'/>");
    EXPECT_EQ(Named(MQElement::kActionName).GetShortcut(), "9");
    EXPECT_EQ(Named(MQElement::kActionName).GetNextElement(), actionNext);
    EXPECT_EQ(Named(MQElement::kDialogueName).GetShortcut(), dialogueShortcut);
    EXPECT_EQ(Named(MQElement::kDialogueName).GetPaginateAsType(), MQElement::kActionType);
    // Without "Behavior" the element's own attributes are read.
    EXPECT_EQ(Named(MQElement::kCharacterName).GetNextElement(), "General");
}

TEST_F(ElementSettingsTest, PaginateAsNamesTheFirstElementOfTheType)
{
    MQElement own = Named(MQElement::kTransitionName);
    // With no target set, the element is written as paginating as its own type. The second element
    // has Action's type and names Transition outright, so the attribute appears once for each.
    own.SetPaginateAs("");
    MQElement shot = Named(MQElement::kActionName);
    shot.SetName("Insert");
    shot.SetPaginateAs(MQElement::kTransitionName);
    const std::vector<MQElement> two{own, shot};
    auto xml = NewDocument();
    MQXMLElementNodeWriter(two, *xml).Write();
    const std::string body = Body(*xml);
    EXPECT_EQ(Count(body, "PaginateAs=\"Transition\""), 2) << body;
    // An empty table adds nothing to a document that already has settings in it.
    MQXMLElementNodeWriter({}, *xml).Write();
    EXPECT_EQ(Body(*xml), body);
}

// ---- Whole bodies.

TEST_F(TextSectionsTest, GoldenTextBody)
{
    auto text = NewText();
    // Covers an empty paragraph between two breaks and one byte outside ASCII. The space after the
    // hex escape matters: a hex digit there would be taken as part of the escape.
    text->InsertText(MQString("Dear Sir,\r\rThe caf\x8E is closed."), MQRangeSpec(0));
    // The third paragraph starts at 11, so 15 is the "c" of the word with the non-ASCII byte, and
    // 12 in the next call lies in that same paragraph.
    text->SetFontDesc(MQFontDesc::FromStyleMask(MQFontSpec::kItalic), MQRangeSpec(15, 19), false);
    text->SetParagraphDesc(MQParagraphDesc::MakeAlignment(3), MQRangeSpec(12));
    auto xml = NewDocument();
    MQXMLText(*xml, *text).WriteContent("Content");
    const std::string body = Body(*xml);
    ExpectGolden(body, "text-body.xml");
    EXPECT_EQ(Bytes(*ReadText(body)), Bytes(*text));
}

TEST_F(TextSectionsTest, GoldenScriptBody)
{
    // Outside update mode the golden file is both input and expected output: reading it and
    // writing it again must reproduce it.
    std::string source = Golden("script-body.xml");
    if (UpdatingGolden()) {
        // The body a read script writes: paragraphs in their elements' fonts.
        auto made = NewScript();
        Fill(*made, {{"Scene Heading", "INT. KITCHEN - NIGHT"},
                     {"Action", "Rain on the window."},
                     {"Character", "ANNA"},
                     {"Parenthetical", "(softly)"},
                     {"Dialogue", "It stopped."},
                     {"Transition", "CUT TO:"}});
        made->GetText().SetFontDesc(MQFontDesc::FromStyleMask(MQFontSpec::kUnderline), MQRangeSpec(22, 26), false);
        auto first = NewDocument();
        MQSPXMLText(*first, made->GetText()).WriteContent("Content");
        // The body goes through a reader once before it becomes the source, so that the stored
        // document is one that reading and writing again can leave unchanged.
        auto read = NewScript();
        MQSPXMLText(*Parse(Body(*first)), read->GetText()).ReadContent("Content");
        auto second = NewDocument();
        MQSPXMLText(*second, read->GetText()).WriteContent("Content");
        source = Body(*second);
    }
    auto script = NewScript();
    MQSPXMLText(*Parse(source), script->GetText()).ReadContent("Content");
    EXPECT_EQ(Dump(*script), "Scene Heading:INT. KITCHEN - NIGHT | Action:Rain on the window. | Character:ANNA | "
                             "Parenthetical:(softly) | Dialogue:It stopped. | Transition:CUT TO:");
    // The range must stay the same as the one underlined in the update branch, since the golden
    // file carries that underline. Masking the style ignores other bits that the element's font
    // may set.
    EXPECT_EQ(script->GetText().GetFontDesc(MQRangeSpec(22, 26)).GetStyle() & MQFontSpec::kUnderline,
              MQFontSpec::kUnderline);
    auto written = NewDocument();
    MQSPXMLText(*written, script->GetText()).WriteContent("Content");
    ExpectGolden(Body(*written), "script-body.xml");
}

} // namespace
