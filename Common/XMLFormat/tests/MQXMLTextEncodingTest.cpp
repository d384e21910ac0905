// Paragraph and text encoding: texts and scripts written as "Paragraph" and
// "Text" elements and read back, with the attribute syntaxes they use.
#include "Common/XMLFormat/tests/MQXMLTextTestSupport.h"

#include "Common/Framework/MQFontDesc.h"
#include "Common/ScriptDocuments/MQSPParagraphRun.h"
#include "Common/XMLFormat/MQSPXMLText.h"
#include "Common/XMLFormat/MQXMLParagraphAttributes.h"
#include "Common/XMLFormat/MQXMLTextAttributes.h"
#include "Common/XMLFormat/MQXMLText.h"
#include "Common/XMLFormat/MQXMLUserDataCollection.h"
#include "TelaText/Common/MQEmbeddedRef.h"
#include "TelaText/Common/MQParagraphDesc.h"

namespace {

// Covers plain texts, through MQXMLText, and script texts, through MQSPXMLText, with the same
// four-way set of helpers: write to a body string or read one into a fresh text or script. Every
// helper builds its own document and uses the container name "Content", so a body from a write
// helper can go straight into the matching read helper. The attribute tests skip these helpers and
// run the attribute readers and writers on a single element.
class TextEncodingTest : public XMLTextTest {
protected:
    static std::string Write(MQTelaText& text)
    {
        auto xml = NewDocument();
        MQXMLText(*xml, text).WriteContent("Content");
        return Body(*xml);
    }
    // Just the script's text is written, not its element list. A script read back therefore
    // resolves paragraph types against its own elements, which matters once a test has changed an
    // element.
    static std::string WriteScript(MQScript& script)
    {
        auto xml = NewDocument();
        MQSPXMLText(*xml, script.GetText()).WriteContent("Content");
        return Body(*xml);
    }
    // Reads the "Content" of the body into a fresh text.
    static std::unique_ptr<MQTelaText> Read(const std::string& body)
    {
        // The document is destroyed when the function returns, so the text must hold everything it
        // took from it.
        auto xml = Parse(body);
        auto text = NewText();
        MQXMLText(*xml, *text).ReadContent("Content");
        return text;
    }
    static std::unique_ptr<MQScript> ReadScript(const std::string& body)
    {
        auto xml = Parse(body);
        auto script = NewScript();
        MQSPXMLText(*xml, script->GetText()).ReadContent("Content");
        return script;
    }
    // The first element of the body with its attributes, e.g. "<Paragraph ...>".
    static std::string FirstTag(const std::string& body, const std::string& name)
    {
        // Matches by prefix, so a longer element name with the same beginning would be found as
        // well. A missing element gives an empty string; checks that something is absent from the
        // tag therefore mean little unless another check has found something in it. The tag ends
        // at the first '>', which must not occur in an attribute value.
        const std::size_t start = body.find("<" + name);
        return start == std::string::npos ? "" : body.substr(start, body.find('>', start) - start + 1);
    }
};

// A return separates paragraphs and does not close them, so n returns make n + 1 paragraphs:
// "abc\r" has two, the second one empty.
TEST_F(TextEncodingTest, PlainTextsRoundTripParagraphByParagraph)
{
    struct Case {
        const char* name;
        const char* text;
        int paragraphs;
        int texts;
    };
    const Case cases[] = {
        {"empty text: one paragraph with one empty run", "", 1, 1},
        {"a closing return ends with an empty paragraph", "abc\r", 2, 2},
        {"two paragraphs", "abc\rdef", 2, 2},
        {"two empty paragraphs", "\r", 2, 2},
        {"an empty paragraph between two", "one\r\rthree", 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = NewText();
        text->InsertText(MQString(c.text), MQRangeSpec(0));
        const std::string body = Write(*text);
        // "<Paragraph" does not match the end tag "</Paragraph>", so this counts elements. The
        // same holds for "<Text".
        EXPECT_EQ(Count(body, "<Paragraph"), c.paragraphs) << body;
        // An empty paragraph still writes one Text element, which is why both counts agree in
        // every row.
        EXPECT_EQ(Count(body, "<Text"), c.texts) << body;
        EXPECT_EQ(Bytes(*Read(body)), c.text);
    }
}

TEST_F(TextEncodingTest, AnEmptyFirstParagraphGetsItsBreakFromTheNext)
{
    // The break belongs to the step from one paragraph to the next and not to the characters read:
    // the second paragraph has to add it even though the first left the text empty. Two empty
    // paragraphs give one "\r".
    EXPECT_EQ(Bytes(*Read("<Content><Paragraph><Text/></Paragraph><Paragraph><Text/></Paragraph></Content>")), "\r");
    EXPECT_EQ(Bytes(*Read("<Content><Paragraph/><Paragraph><Text>b</Text></Paragraph></Content>")), "\rb");
    // Known elements inside unknown ones are still read.
    EXPECT_EQ(Bytes(*Read("<Content><Other><Paragraph><Text>x</Text></Paragraph></Other></Content>")), "x");
    // A missing container reads nothing.
    EXPECT_EQ(Bytes(*Read("<Other><Paragraph><Text>x</Text></Paragraph></Other>")), "");
}

TEST_F(TextEncodingTest, PlainTextKeepsItsFontsAndFormats)
{
    auto text = NewText();
    // Positions: "plain " is 0 to 6, "bold" 6 to 10, the return is at 10 and "centred" runs from
    // 11 to 18. The ranges below depend on them.
    text->InsertText(MQString("plain bold\rcentred"), MQRangeSpec(0));
    MQFontDesc bold = MQFontDesc::FromStyleMask(MQFontSpec::kBold | MQFontSpec::kUnderline);
    bold.SetSize(14);
    bold.SetTextColor(MQColor(65535, 0, 0));
    text->SetFontDesc(bold, MQRangeSpec(6, 10), false);
    MQParagraphDesc format = MQParagraphDesc::MakeAlignment(1);
    format.SetLeftIndent(36);
    format.SetFirstIndent(18);
    format.SetSpaceBefore(12);
    // Spacing is fixed point with 0x10000 as one line, so 0x18000 is one and a half.
    format.SetSpacing(0x18000);
    format.SetNewPage(true);
    // Position 12 lies inside "centred", so the format goes to the second paragraph and the first
    // keeps its own.
    text->SetParagraphDesc(format, MQRangeSpec(12));

    const std::string body = Write(*text);
    // Three runs: the font change splits the first paragraph in two, and the second paragraph adds
    // one.
    EXPECT_EQ(Count(body, "<Text"), 3) << body;
    // Relies on Style being the last attribute, directly before the run's text.
    EXPECT_NE(body.find("Style=\"Bold+Underline\">bold<"), std::string::npos) << body;
    auto read = Read(body);
    // The position checks below make sense only if the characters are the same, so a difference
    // ends the test here.
    ASSERT_EQ(Bytes(*read), Bytes(*text));
    // One range for each run. The return at 10 is left out, so its font is not compared.
    for (const MQRange range : {MQRange{0, 6}, MQRange{6, 10}, MQRange{11, 18}}) {
        SCOPED_TRACE(range.start);
        EXPECT_EQ(read->GetFontDesc(MQRangeSpec(range)), text->GetFontDesc(MQRangeSpec(range)));
        EXPECT_TRUE(read->GetParagraphDesc(MQRangeSpec(range.start)).Equals(text->GetParagraphDesc(MQRangeSpec(range.start))));
    }
    // Writing the text just read must give the identical body, so a second save changes nothing.
    EXPECT_EQ(Write(*read), body);
}

// A row expecting a default MQParagraphDesc says that the attribute is ignored altogether: nothing
// becomes valid, as opposed to a valid zero. Equals compares with that in mind, so single spacing,
// a valid 0, differs from no spacing.
TEST_F(TextEncodingTest, ParagraphAttributesReadOnlyWhatParses)
{
    struct Case {
        const char* name;
        const char* attributes;
        MQParagraphDesc expected;
    };
    MQParagraphDesc spacingThree = MQParagraphDesc::MakeSpacing(0x30000);
    // Indents end up in points, and a number without a unit is in inches: 1.5 * 72 = 108, 2.54 cm
    // = 1 inch = 72, 6.00 gives 432. SpaceBefore is in points and stops at the first non-digit, so
    // "12pt" is 12. Spacing goes by exact names: "1.5" is one, "1.50" is not. StartsNewPage is
    // valid with whatever non-empty text is given, but true just for "Yes".
    const Case cases[] = {
        {"spacing 1.50 is no spacing name", "Spacing='1.50'", MQParagraphDesc()},
        {"spacing 3", "Spacing='3'", MQParagraphDesc::MakeSpacing(0x30000)},
        {"single spacing is 0", "Spacing='1'", MQParagraphDesc::MakeSpacing(0)},
        {"one and a half", "Spacing='1.5'", MQParagraphDesc::MakeSpacing(0x18000)},
        {"alignment names keep their case", "Alignment='left'", MQParagraphDesc()},
        {"forced right", "Alignment='ForceRight'", MQParagraphDesc::MakeAlignment(5)},
        {"negative space before", "SpaceBefore='-1'", MQParagraphDesc()},
        {"letters as space before", "SpaceBefore='ab'", MQParagraphDesc()},
        {"space before with a unit", "SpaceBefore='12pt'", MQParagraphDesc::MakeSpaceBefore(12)},
        {"leading", "Leading='Very Tight'", MQParagraphDesc::MakeLeading(-2)},
        {"inches without a unit", "LeftIndent='1.5'", MQParagraphDesc::MakeLeftIndent(108)},
        {"centimetres", "LeftIndent='2.54 cm'", MQParagraphDesc::MakeLeftIndent(72)},
        {"points", "FirstIndent='36pt'", MQParagraphDesc::MakeFirstIndent(36)},
        {"an unknown unit", "LeftIndent='1.5 furlongs'", MQParagraphDesc()},
        {"right indent", "RightIndent='6.00'", MQParagraphDesc::MakeRightIndent(432)},
        {"only Yes starts a page", "StartsNewPage='yes'", MQParagraphDesc::MakeNewPage(false)},
        {"new page", "StartsNewPage='Yes'", MQParagraphDesc::MakeNewPage(true)},
        {"empty attributes are missing ones", "Alignment='' SpaceBefore='' StartsNewPage=''", MQParagraphDesc()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto xml = Parse(std::string("<P ") + c.attributes + "/>");
        // The attribute reader works on the current node, so the test has to step down to the
        // element first.
        ASSERT_TRUE(xml->GoToChild("P"));
        MQParagraphDesc desc;
        MQXMLParagraphAttributes(*xml).Read(desc);
        EXPECT_TRUE(desc.Equals(c.expected));
    }
}

// A value without a name in the file format is left out and not approximated.
TEST_F(TextEncodingTest, ParagraphAttributesWriteOnlyNamedValues)
{
    struct Case {
        const char* name;
        MQParagraphDesc desc;
        const char* expected;
    };
    // Indents are written in inches with two decimals: 100 / 72 = 1.388..., so "1.39". Single
    // spacing has the stored value 0; 0x10000, though it is one whole line, matches no spacing
    // name and is dropped.
    const Case cases[] = {
        {"nothing valid", MQParagraphDesc(), "<P/>"},
        {"100 points are 1.39 inches", MQParagraphDesc::MakeLeftIndent(100), "<P LeftIndent=\"1.39\"/>"},
        {"alignment above 5", MQParagraphDesc::MakeAlignment(6), "<P/>"},
        {"single spacing stored as a whole line", MQParagraphDesc::MakeSpacing(0x10000), "<P/>"},
        {"leading outside the four", MQParagraphDesc::MakeLeading(2), "<P/>"},
        {"page break", MQParagraphDesc::MakeNewPage(false), "<P StartsNewPage=\"No\"/>"},
        {"style sheet ids are never written", MQParagraphDesc::MakeStyleSheetID(MQStyleSheetID(3, 4)), "<P/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto xml = NewDocument();
        // The new element becomes the current node, which is the one Write puts its attributes on.
        xml->AddChildElement("P");
        MQXMLParagraphAttributes(*xml).Write(c.desc);
        xml->GoToParent();
        // The expected text is a complete element, so an unwanted extra attribute fails the check
        // too: "<P/>" matches just a P without attributes.
        EXPECT_EQ(Body(*xml).find(c.expected) != std::string::npos, true) << Body(*xml);
    }
}

// As with paragraphs, a default MQFontDesc as the expected result means that the attribute left
// nothing valid.
TEST_F(TextEncodingTest, TextAttributesReadOnlyWhatParses)
{
    struct Case {
        const char* name;
        const char* attributes;
        MQFontDesc expected;
    };
    MQFontDesc plain = MQFontDesc::FromStyle(0);
    // A Style attribute with a known name, or an empty one, states the whole style: bits it does
    // not name become valid and off. Expecting Bold alone, without marking the other bits valid,
    // would not match.
    plain.SetValidStyles(MQFontDesc::kAllStyles);
    MQFontDesc bold = MQFontDesc::FromStyle(MQFontSpec::kBold);
    bold.SetValidStyles(MQFontDesc::kAllStyles);
    MQFontDesc boldItalic = MQFontDesc::FromStyle(MQFontSpec::kBold | MQFontSpec::kItalic);
    boldItalic.SetValidStyles(MQFontDesc::kAllStyles);
    // Colours need '#' and twelve hex digits, four per channel, in upper or lower case; one digit
    // short or a wrong letter drops the whole colour. Sizes and revisions must be positive where
    // tested, and "12.5" is cut to 12. AdornmentStyle differs: text that is no number still
    // becomes a valid -1 and is not ignored.
    const Case cases[] = {
        {"an empty style clears every bit", "Style=''", plain},
        {"empty pieces are skipped", "Style='Bold++Italic'", boldItalic},
        {"an unknown name beside a known one", "Style='Shadow+Bold'", bold},
        {"unknown names alone change nothing", "Style='Shadow+Outline'", MQFontDesc()},
        {"red", "Color='#ffff00000000'", MQFontDesc::FromTextColor(MQColor(65535, 0, 0))},
        {"eleven digits", "Color='#ffff0000000'", MQFontDesc()},
        {"a G among the digits", "Background='#ffff0000000G'", MQFontDesc()},
        {"highlight", "Background='#FFFFFFFF0000'", MQFontDesc::FromBackgroundColor(MQColor(65535, 65535, 0))},
        {"size 0", "Size='0'", MQFontDesc()},
        {"negative size", "Size='-3'", MQFontDesc()},
        {"fractional size reads whole points", "Size='12.5'", MQFontDesc::FromSize(12)},
        {"font", "Font='Courier Marrowquill'", MQFontDesc::FromName("Courier Marrowquill")},
        {"an empty font is none", "Font=''", MQFontDesc()},
        {"revision", "RevisionID='3'", MQFontDesc::FromCustomStyle(3)},
        {"negative revision", "RevisionID='-2'", MQFontDesc()},
        {"adornment that is no number", "AdornmentStyle='x'", MQFontDesc::FromAdornmentStyle(-1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto xml = Parse(std::string("<T ") + c.attributes + "/>");
        ASSERT_TRUE(xml->GoToChild("T"));
        // Starts with nothing valid, so whatever is valid afterwards came from the attributes.
        MQFontDesc font;
        ReadTextAttributes(*xml, font);
        EXPECT_EQ(font, c.expected);
    }
}

TEST_F(TextEncodingTest, FontSpecNodesCarryEveryPart)
{
    // The last two numbers are the revision and the adornment, which appear below as RevisionID 4
    // and AdornmentStyle 5. 0x40000000 is a style bit without a name.
    const MQFontSpec spec("Courier Marrowquill", 14, MQFontSpec::kBold | 0x40000000, MQColor(1, 2, 3),
                          MQColor(65535, 65535, 0), 4, 5);
    auto xml = NewDocument();
    WriteFontSpecNode(*xml, MQFontDesc(spec));
    // Attributes come out in alphabetical order and colour channels as four upper-case digits, so
    // 1, 2, 3 becomes 000100020003. The unnamed style bit leaves no trace in Style.
    EXPECT_NE(Body(*xml).find("<FontSpec AdornmentStyle=\"5\" Background=\"#FFFFFFFF0000\" Color=\"#000100020003\" "
                              "Font=\"Courier Marrowquill\" RevisionID=\"4\" Size=\"14\" Style=\"Bold\"/>"),
              std::string::npos)
        << Body(*xml);
    MQFontDesc read;
    // Reads from the same document without moving first, so WriteFontSpecNode must have returned
    // to the parent of the node it added.
    ReadFontSpecNode(*xml, read);
    // Name, size, styles, revision and adornment all differ from spec, so a part that was not
    // carried over would show. Italic and all caps must be cleared, not merely joined by bold.
    MQFontSpec copy(std::string("Other"), 9, MQFontSpec::kItalic | MQFontSpec::kAllCaps, MQColor(), MQColor(), 0, 0);
    ApplyFontDescToFontSpec(copy, read);
    // A style bit outside the known names does not survive the file.
    EXPECT_EQ(copy, MQFontSpec("Courier Marrowquill", 14, MQFontSpec::kBold, MQColor(1, 2, 3), MQColor(65535, 65535, 0),
                               4, 5));
    MQFontDesc none;
    // A missing FontSpec node is no error: the description just stays without valid parts.
    ReadFontSpecNode(*Parse("<Other/>"), none);
    EXPECT_FALSE(none.IsAnyValid());
}

TEST_F(TextEncodingTest, ScriptBodyRoundTrips)
{
    auto script = NewScript();
    Fill(*script, {{"Scene Heading", "INT. HOUSE - DAY"},
                   {"Action", "He waits."},
                   {"Character", "BOB"},
                   {"Parenthetical", "(quietly)"},
                   {"Dialogue", "Hi."},
                   {"Transition", "CUT TO:"}});
    // The heading takes 0 to 16 and its return 16, so the action starts at 17 and the range 20 to
    // 25 is the word "waits".
    script->GetText().SetFontDesc(MQFontDesc::FromStyleMask(MQFontSpec::kItalic), MQRangeSpec(20, 25), false);
    const std::string body = WriteScript(*script);
    auto read = ReadScript(body);
    EXPECT_EQ(Dump(*read), Dump(*script));
    EXPECT_EQ(read->GetText().GetFontDesc(MQRangeSpec(20, 25)).GetStyle() & MQFontSpec::kItalic, MQFontSpec::kItalic);
    // Read back, the text is in its elements' fonts; written again, the
    // same document.
    EXPECT_EQ(WriteScript(*read), WriteScript(*ReadScript(WriteScript(*read))));
}

// The type name is compared exactly, including case. A paragraph whose type is missing or unknown
// is kept with its text and becomes Action.
TEST_F(TextEncodingTest, ScriptParagraphsFindTheirElementsByExactName)
{
    auto script = ReadScript("<Content>"
                             "<Paragraph Type='Character'><Text>BOB</Text></Paragraph>"
                             "<Paragraph><Text>no type</Text></Paragraph>"
                             "<Paragraph Type='character'><Text>other case</Text></Paragraph>"
                             "<Paragraph Type='Nothing'><Text>unknown</Text></Paragraph>"
                             "</Content>");
    EXPECT_EQ(Dump(*script), "Character:BOB | Action:no type | Action:other case | Action:unknown");
}

// Overrides on one paragraph or run must not stay in effect for the ones after it: these start
// again from their element's own format and font.
TEST_F(TextEncodingTest, ScriptParagraphsInheritNothingFromTheOneBefore)
{
    auto script = ReadScript("<Content>"
                             "<Paragraph Type='Dialogue' Alignment='Right' LeftIndent='1.00'><Text Style='Bold' "
                             "Size='20'>loud</Text></Paragraph>"
                             "<Paragraph Type='Dialogue'><Text>calm</Text></Paragraph>"
                             "<Paragraph Type='Dialogue'><Text>still</Text></Paragraph>"
                             "</Content>");
    MQSPText& text = script->GetText();
    ASSERT_EQ(Dump(*script), "Dialogue:loud | Dialogue:calm | Dialogue:still");
    const MQElement& dialogue = *FindElementByName(script->GetElements().GetItems(), "Dialogue");
    // "Right" is alignment 2, and 1.00 inch is 72 points.
    EXPECT_EQ(text.GetParagraphDesc(MQRangeSpec(0)).GetAlignment(), 2);
    EXPECT_EQ(text.GetParagraphDesc(MQRangeSpec(0)).GetLeftIndent(), 72);
    EXPECT_EQ(text.GetFontDesc(MQRangeSpec(0, 4)).GetSize(), 20);
    // With a return after each paragraph, "loud" is at 0, "calm" at 5 and "still" at 10. The first
    // of the two positions follows the overridden paragraph, the second follows a plain one.
    for (const std::int32_t start : {5, 10}) {
        SCOPED_TRACE(start);
        const MQParagraphDesc format = text.GetParagraphDesc(MQRangeSpec(start));
        EXPECT_EQ(format.GetAlignment(), dialogue.GetParagraphSpec().GetAlignment());
        EXPECT_EQ(format.GetLeftIndent(), dialogue.GetParagraphSpec().GetLeftIndent());
        const MQFontDesc font = text.GetFontDesc(MQRangeSpec(start, start + 4));
        EXPECT_EQ(font.GetSize(), dialogue.GetFontSpec().GetSize());
        EXPECT_EQ(font.GetStyle(), dialogue.GetFontSpec().GetStyle());
        EXPECT_EQ(font.GetName(), dialogue.GetFontSpec().GetName());
    }
}

// A paragraph is written as its difference from its element: the first one matches and shows just
// its type, the second is changed in format, font and paragraph data.
TEST_F(TextEncodingTest, ScriptParagraphsMatchingTheirElementWriteOnlyTheirType)
{
    auto script = NewScript();
    Fill(*script, {{"Dialogue", "Hi."}, {"Dialogue", "There."}});
    MQSPText& text = script->GetText();
    // Make the element what the text holds, so that the first paragraph
    // and its run are in the element's own format and font.
    MQElementList& elements = script->GetElements();
    MQElement* dialogue = elements.ModifyElementAt(elements.FindTypeIndex(MQElement::kDialogueType));
    MQParagraphDesc held = text.GetParagraphDesc(MQRangeSpec(0));
    // The space before is fetched again as a number of lines before it goes into the element. The
    // value in the text's description is not used for this, and without the replacement the first
    // paragraph might not match its element.
    held.SetSpaceBefore(text.GetSpaceBeforeLines(MQRangeSpec(0)));
    // The casts to the base class copy just the plain specification; which parts were valid in the
    // description does not go into the element.
    dialogue->GetParagraphSpec() = static_cast<const MQParagraphSpec&>(held);
    dialogue->GetFontSpec() = static_cast<const MQFontSpec&>(text.GetFontDesc(MQRangeSpec(0, 3)));
    // "Hi." and its return take 0 to 4, so position 4 starts the second paragraph and 4 to 10 is
    // "There.".
    text.SetParagraphDesc(MQParagraphDesc::MakeAlignment(2), MQRangeSpec(4));
    text.SetFontDesc(MQFontDesc::FromStyleMask(MQFontSpec::kBold), MQRangeSpec(4, 10), false);
    MQSPParagraphRun* run = text.GetSPParagraphDataMgr().AddRunAt(MQTextPosition(4));
    // The run was added at a position; this stretches it over the whole second paragraph, and the
    // start of 4 is checked again after reading.
    run->SetRange(text.ParagraphRangeAt(4));
    run->SetNumber("12A");
    run->SetLabel("Look");

    const std::string body = WriteScript(*script);
    // Matches exact line breaks and indentation. The tags are complete, so an extra attribute on
    // the paragraph or on its run would fail here.
    EXPECT_NE(body.find("<Paragraph Type=\"Dialogue\">\n      <Text>Hi.</Text>"), std::string::npos) << body;
    // Cutting at "Hi." leaves the first paragraph's opening tags behind, so FirstTag finds those
    // of the second.
    const std::string second = body.substr(body.find("Hi."));
    EXPECT_NE(FirstTag(second, "Paragraph").find("Alignment=\"Right\""), std::string::npos) << body;
    // Leading directly after Label shows that the changed paragraph also writes format values that
    // were not touched, not just its alignment.
    EXPECT_NE(FirstTag(second, "Paragraph").find("Label=\"Look\" Leading"), std::string::npos) << body;
    EXPECT_NE(FirstTag(second, "Paragraph").find("Number=\"12A\""), std::string::npos) << body;
    // The bookmark was never set, and an empty one is not written. The checks above have found
    // other attributes in the same tag, so the tag itself is there.
    EXPECT_EQ(FirstTag(second, "Paragraph").find("Bookmark"), std::string::npos) << body;
    EXPECT_NE(FirstTag(second, "Text").find("Style=\"Bold\""), std::string::npos) << body;

    // The changed Dialogue element has to be in place before reading, because the first paragraph
    // carries nothing but its type and takes its look from the element. The index from the first
    // script fits, as both scripts come from NewScript.
    auto read = NewScript();
    *read->GetElements().ModifyElementAt(elements.FindTypeIndex(MQElement::kDialogueType)) = *dialogue;
    MQSPXMLText(*Parse(body), read->GetText()).ReadContent("Content");
    EXPECT_EQ(Dump(*read), "Dialogue:Hi. | Dialogue:There.");
    const MQSPParagraphRun* readRun = read->GetText().GetSPParagraphDataMgr().FindRun(MQTextPosition(4));
    ASSERT_NE(readRun, nullptr);
    EXPECT_EQ(readRun->GetNumber(), "12A");
    EXPECT_EQ(readRun->GetLabel(), "Look");
    EXPECT_EQ(readRun->GetBookmark(), "");
    EXPECT_EQ(readRun->GetRange().start, 4);
    EXPECT_EQ(read->GetText().GetParagraphDesc(MQRangeSpec(4)).GetAlignment(), 2);
}

// User data under a paragraph is kept as a fragment on the paragraph's run, with its owner, its
// child elements and their attributes, and is written out again. There is no embedded object here,
// so the offset stays 5.
TEST_F(TextEncodingTest, ParagraphUserDataRoundTrips)
{
    const std::string body = "<Content><Paragraph Type='Action'><Text>Some words.</Text>"
                             "<UserParagraphData Owner='other'><Note Offset='5'>kept</Note></UserParagraphData>"
                             "</Paragraph></Content>";
    auto script = ReadScript(body);
    const MQSPParagraphRun* run = script->GetText().GetSPParagraphDataMgr().FindRun(MQTextPosition(0));
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(run->GetUserData()->GetFragments().size(), 1u);
    const std::string written = WriteScript(*script);
    EXPECT_NE(written.find("<UserParagraphData Owner=\"other\">\n        <Note Offset=\"5\">kept</Note>"),
              std::string::npos)
        << written;
    // After the runs.
    EXPECT_LT(written.find("</Text>"), written.find("<UserParagraphData"));
}

TEST_F(TextEncodingTest, UserDataOffsetsLeaveEmbeddedObjectsOut)
{
    // "ab", an object of two characters at 2, then "cdefgh": offsets are
    // stored as if the object were not there.
    auto script = NewScript();
    // Eight characters plus the two of the object give the length of 10 checked below; the object
    // takes positions 2 and 3.
    Fill(*script, {{"Action", "abcdefgh"}});
    MQSPText& text = script->GetText();
    text.InsertEmbeddedObject(MQEmbeddedHeaderObject("Date", kMQHeaderFieldDate), MQTextPosition(2), false);
    ASSERT_EQ(text.GetTextLength(), 10);
    MQSPParagraphRun* run = text.GetSPParagraphDataMgr().AddRunAt(MQTextPosition(0));
    // User data hangs on a paragraph run, so one is added and stretched over the paragraph before
    // the fragment is appended to it.
    run->SetRange(text.ParagraphRangeAt(0));
    // With the object at 2 to 4, A at 7 is written as 7 - 2 = 5. B at 3 is inside the object and C
    // at 4 directly behind it, so both lose their offset. D at 1 lies before it and stays.
    auto fragment = Parse("<UserParagraphData><A Offset='7'/><B Offset='3'/><C Offset='4'/><D Offset='1'/>"
                          "</UserParagraphData>");
    // KeepCurrentNode takes the node the document stands on, so it must first be moved to the user
    // data element.
    ASSERT_TRUE(fragment->GoToChild("UserParagraphData"));
    run->GetUserData()->Append(MQXMLUserDataCollection::ToBytes(MQXMLUserDataCollection::KeepCurrentNode(*fragment)));

    const std::string body = WriteScript(*script);
    // Beyond the character after the object: moved back by its length;
    // inside it or right after it: no offset; before it: unchanged.
    EXPECT_NE(body.find("<A Offset=\"5\"/>"), std::string::npos) << body;
    EXPECT_NE(body.find("<B/>"), std::string::npos) << body;
    EXPECT_NE(body.find("<C/>"), std::string::npos) << body;
    EXPECT_NE(body.find("<D Offset=\"1\"/>"), std::string::npos) << body;
    // The run's own data is left as it was.
    EXPECT_NE(run->GetUserData()->GetFragments()[0].find("Offset=\"7\""), std::string::npos);

    // Read with the object (a header field, which any text reads), the
    // offset beyond it comes back.
    auto read = ReadScript("<Content><Paragraph Type='Action'><Text>ab</Text><DynamicLabel Type='Date'/>"
                           "<Text>cdefgh</Text><UserParagraphData><A Offset='5'/><D Offset='1'/>"
                           "</UserParagraphData></Paragraph></Content>");
    // Confirms that the label was read as an object of two characters; the expected offsets below
    // depend on that length.
    ASSERT_EQ(read->GetText().GetTextLength(), 10);
    const MQSPParagraphRun* readRun = read->GetText().GetSPParagraphDataMgr().FindRun(MQTextPosition(0));
    ASSERT_NE(readRun, nullptr);
    ASSERT_EQ(readRun->GetUserData()->GetFragments().size(), 1u);
    const std::string kept = readRun->GetUserData()->GetFragments()[0];
    // Reading does the reverse: 5 lies beyond the object, so 5 + 2 = 7, while 1 is before it and
    // unchanged.
    EXPECT_NE(kept.find("<A Offset=\"7\"/>"), std::string::npos) << kept;
    EXPECT_NE(kept.find("<D Offset=\"1\"/>"), std::string::npos) << kept;
}

// The version can be asked for from anywhere in the document, and asking must not move the current
// node.
TEST_F(TextEncodingTest, DocumentVersionOfTheRoot)
{
    auto xml = Parse("<Paragraph/>");
    ASSERT_TRUE(xml->GoToChild("Paragraph"));
    EXPECT_EQ(ReadDocumentVersion(*xml), 3);
    EXPECT_EQ(xml->GetNodeName(), "Paragraph");
    // Built by hand because Parse supplies the root itself, and this case needs a root with a
    // Version that is no number.
    auto other = MQXMLFactory::Get().NewXML();
    MQMemObject block;
    const std::string text = "<Marrowquill Version='x'/>";
    block.Write(text.data(), int32_t(text.size()));
    ASSERT_TRUE(other->Parse(block));
    EXPECT_EQ(ReadDocumentVersion(*other), -1);
    // A document without any root counts as version 3, whereas an unreadable Version gives -1.
    EXPECT_EQ(ReadDocumentVersion(*MQXMLFactory::Get().NewXML()), 3);
}

} // namespace
