// Whole script documents in the native format: the section order, a save
// of an opened script equal to the next, and the split state and character
// navigator sections.
#include "Common/Foundation/MQException.h"

#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Framework/MQSplitViewState.h"
#include "Common/ScriptDocuments/MQRTText.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQSPTextData.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/XMLFormat/MQTelaDocumentXML.h"
#include "Common/XMLFormat/MQXMLCharacterNavigatorPreferencesNode.h"
#include "Common/XMLFormat/MQXMLSplitStateNode.h"
#include "Common/XMLFormat/MQXMLTextStateNode.h"
#include "Common/XMLFormat/tests/XMLDocumentTestSupport.h"
#include "TelaText/Common/MQEmbeddedRef.h"
#include "TelaText/Common/MQHeaderMgr.h"
#include "TelaText/Common/MQSpellCheckDocData.h"
#include "TelaText/Common/MQWatermarkInfo.h"

#include <algorithm>
#include <functional>
#include <tuple>

namespace {

// Each test builds or edits a document, takes its written text, and opens that text as a new
// document through the factory's string reader. Checking the opened object shows what was read,
// and writing it again shows what a later save would keep. The tests share no document, so each
// can alter its own freely.
class XMLScriptDocumentTest : public xmltest::XMLDocumentTest {
protected:
    // A text that does not open is recorded as a failure but does not stop the test. The caller
    // then gets the document as it was constructed, so the result can be dereferenced without a
    // null check. An exception from ReadInto is not caught here and reaches the test.
    static std::unique_ptr<MQSPDocument> ReadScriptDocument(const std::string& text)
    {
        std::unique_ptr<MQXMLDocument> reader = MQXMLDocumentFactory::Get().OpenString(text);
        EXPECT_NE(reader, nullptr);
        auto document = std::make_unique<MQSPDocument>();
        if (reader)
            reader->ReadInto(*document);
        return document;
    }

    // A section at the root, from its opening to its closing tag.
    static std::string RootSection(const std::string& text, const std::string& name)
    {
        // The line break and two blanks tie the match to a direct child of the root. A
        // "HeaderAndFooter" inside "TitlePage" is indented deeper and is passed over. The tag is
        // left open after the name so that a section with attributes matches too.
        const std::size_t at = text.find("\n  <" + name);
        const std::string close = "\n  </" + name + ">";
        // A missing opening tag is carried on as npos, so one test below covers both a missing
        // opening and a missing closing tag. A section without a closing tag of its own at this
        // indentation also gives the empty string, which callers must rule out before comparing
        // two results.
        const std::size_t end = at == std::string::npos ? at : text.find(close, at);
        if (end == std::string::npos)
            return "";
        // The result begins with the line break before the opening tag and ends with the closing
        // tag, so two equal results also agree in their indentation.
        return text.substr(at, end + close.size() - at);
    }
};

TEST_F(XMLScriptDocumentTest, AScriptDocumentWritesItsSectionsInOrderAndSavesEqualAfterOpening)
{
    MQSPDocument document;
    MQScript& script = document.GetScript();
    // Paragraphs are parted by "\r". The heading is 16 characters with its return at 16, so "JOHN"
    // starts at 17; its return is at 21, so "Hello." starts at 22. Those are the three positions
    // given an element type next, and they must move with this text.
    script.GetText().InsertText(MQString("INT. HOUSE - DAY\rJOHN\rHello."), MQRangeSpec(0));
    for (const auto& [at, type] : {std::pair{0, MQElement::kSceneHeadingType}, std::pair{17, MQElement::kCharacterType},
                                   std::pair{22, MQElement::kDialogueType}})
        script.ApplyElementType(type, MQRangeSpec(at), true, false);
    // The sort column, the order and the two columns are given values of their own, so that the
    // comparisons after opening show what came from the file. The second column carries a user
    // type, which has to come back along with its name and width.
    script.SetCharacterSortColumn("Name");
    script.SetCharacterSortAscending(false);
    script.SetCharacterColumns({{"Name", 120, ""}, {"Scenes", 40, "CharacterColumnType"}});
    // The position is 200, the mode 2 is a vertical split, and the kinds 1 and 3 are a script
    // panel and an index card panel, with the second one active. The four cards across set next
    // belong to that index card panel.
    document.SetSplitViewState(MQSplitViewState(200, 2, 1, 3, 2, 0, 4));
    script.GetText().GetTextData().GetIndexCardPrefs().SetCardsAcross(4);

    const std::string made = Written(document);
    const std::vector<std::string> expected{
        "Content",       "Watermarking", "HeaderAndFooter", "SpellCheckIgnoreLists", "PageLayout", "WindowState",
        "TextState"};
    std::vector<std::string> sections = Sections(made);
    // The comparison below takes the first seven names by iterator. With fewer sections begin() +
    // 7 would run past the end, so the test stops here instead.
    ASSERT_GE(sections.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(sections.begin(), sections.begin() + 7), expected);
    // This is false when either name is missing, so each use checks that both sections are written
    // as well as their order. It compares the first place of each name and lets other sections
    // stand between them.
    const auto after = [&](const char* a, const char* b) {
        const auto ia = std::find(sections.begin(), sections.end(), a);
        const auto ib = std::find(sections.begin(), sections.end(), b);
        return ia != sections.end() && ib != sections.end() && ia < ib;
    };
    EXPECT_TRUE(after("ElementSettings", "ScriptNoteDefinitions"));
    EXPECT_TRUE(after("ScriptNoteDefinitions", "TitlePage"));
    EXPECT_TRUE(after("TitlePage", "UnanchoredScriptNotes"));
    EXPECT_TRUE(after("Revisions", "SplitState"));
    EXPECT_TRUE(after("SplitState", "Macros"));
    EXPECT_TRUE(after("CharacterHighlighting", "CharacterNavigatorPreferences"));
    EXPECT_TRUE(after("AltCollection", "TargetScriptLength"));
    EXPECT_NE(made.find("DocumentType=\"Script\""), std::string::npos);

    // From here the document is judged by what a reader gets out of the first save, field by
    // field, before any text is compared. A value that was neither written nor read could pass a
    // comparison of saves alone.
    const std::unique_ptr<MQSPDocument> opened = ReadScriptDocument(made);
    EXPECT_EQ(opened->GetScript().GetText().GetText(MQDocumentRangeSpec(), false, false).str(),
              "INT. HOUSE - DAY\rJOHN\rHello.");
    EXPECT_EQ(opened->GetSplitViewState(), document.GetSplitViewState());
    EXPECT_EQ(opened->GetScript().GetCharacterColumns(), script.GetCharacterColumns());
    EXPECT_FALSE(opened->GetScript().IsCharacterSortAscending());
    // The title page was not touched, so this compares the one a new document has with the one
    // read back. Reading must neither drop it nor add to it.
    EXPECT_EQ(opened->GetTitlePage().GetText(MQDocumentRangeSpec(), false, false),
              document.GetTitlePage().GetText(MQDocumentRangeSpec(), false, false));
    EXPECT_EQ(opened->GetScript().GetText().GetScriptNoteMgr().GetNoteMarkers().size(),
              script.GetText().GetScriptNoteMgr().GetNoteMarkers().size());
    // Saves are compared from the first opened document on: saved is written from a document that
    // was read, and one more open and save must give the same text. The save of the document built
    // in code is not held to that, and the golden file also holds the save of the opened one.
    const std::string saved = Written(*opened);
    EXPECT_EQ(Written(*ReadScriptDocument(saved)), saved);
    ExpectGolden(saved, "script_document.mqx");
}

TEST_F(XMLScriptDocumentTest, TheTitlePageKeepsItsHeaderFooterParagraphsAndZoom)
{
    MQSPDocument document;
    MQRTText& title = document.GetTitlePage();
    // The title page is emptied first, so that the text read back can be compared as a whole with
    // the two lines put in here.
    title.DeleteRange(MQDocumentRangeSpec());
    title.InsertText(MQString("THE LONG ROAD\rby Ann Lee"), MQRangeSpec(0));
    // Header and footer get opposite values, so a reader that mixed up the two flags would fail
    // the checks below.
    title.GetHeaderMgr().SetHeaderVisible(true);
    title.GetHeaderMgr().SetFooterVisible(false);
    title.SetScale(1500);
    const std::string made = Written(document);
    const std::size_t at = made.find("<TitlePage>");
    ASSERT_NE(at, std::string::npos);
    const std::string section = made.substr(at, made.find("</TitlePage>") - at);
    const std::size_t header = section.find("<HeaderAndFooter");
    const std::size_t content = section.find("<Content>");
    const std::size_t state = section.find("<TextState");
    // npos is the largest value of its type, so a missing "TextState" would count as coming last
    // and pass the order check. All three are therefore required to exist before their places are
    // compared.
    ASSERT_NE(header, std::string::npos);
    ASSERT_NE(content, std::string::npos);
    ASSERT_NE(state, std::string::npos);
    EXPECT_LT(header, content);
    EXPECT_LT(content, state);

    const std::unique_ptr<MQSPDocument> opened = ReadScriptDocument(made);
    MQRTText& read = opened->GetTitlePage();
    EXPECT_EQ(read.GetText(MQDocumentRangeSpec(), false, false).str(), "THE LONG ROAD\rby Ann Lee");
    EXPECT_TRUE(read.GetHeaderMgr().IsHeaderVisible());
    EXPECT_FALSE(read.GetHeaderMgr().IsFooterVisible());
    // The file holds a zoom level and not the scale, so 1500 comes back as the scale of its zoom
    // level. Expecting the same two conversions allows for what is lost between them.
    EXPECT_EQ(read.GetScale(), ZoomLevelToScale(ScaleToZoomLevel(1500)));
    // The line above would also hold if the conversions turned every scale into 1000. This one
    // makes sure that the value compared there is a different one.
    EXPECT_NE(read.GetScale(), 1000);
    const std::string again = Written(*opened);
    // The section is cut out of the new save at the length of the first one and compared whole. If
    // the new save had no title page, substr would throw on npos and the test would fail there.
    EXPECT_EQ(again.substr(again.find("<TitlePage>"), section.size()), section);

    // A file that keeps only the paragraphs there still gives them; one
    // without the section leaves the title page as it was.
    std::string paragraphsOnly = made;
    // The search starts at the title page because the root has a "Content" of its own, which is
    // written before it. A search from the beginning would take the script's paragraphs.
    const std::size_t c = paragraphsOnly.find("<Content>", at);
    const std::size_t ce = paragraphsOnly.find("</Content>", c);
    // The 9 is the length of "<Content>", so the cut holds just the paragraphs between the tags.
    // The 12 in the next line is the length of "</TitlePage>", which puts end behind the whole
    // section.
    const std::string paragraphs = paragraphsOnly.substr(c + 9, ce - c - 9);
    const std::size_t end = paragraphsOnly.find("</TitlePage>") + 12;
    // The paragraphs now stand directly in "TitlePage", with no "Content" around them and no
    // header or text state beside them.
    paragraphsOnly.replace(at, end - at, "<TitlePage>" + paragraphs + "</TitlePage>");
    EXPECT_EQ(ReadScriptDocument(paragraphsOnly)->GetTitlePage().GetText(MQDocumentRangeSpec(), false, false).str(),
              "THE LONG ROAD\rby Ann Lee");
    std::string without = made;
    // The places at and end were found while both strings were still equal, so they fit made as
    // well. Taken after the replacement above, end would point to another place.
    without.erase(at, end - at);
    // A new document is the reference here: without the section, the opened title page must have
    // the text that a document has before anything is read.
    MQSPDocument fresh;
    EXPECT_EQ(ReadScriptDocument(without)->GetTitlePage().GetText(MQDocumentRangeSpec(), false, false),
              fresh.GetTitlePage().GetText(MQDocumentRangeSpec(), false, false));
}

// The paper a script names is the script's own: its text is laid out and
// printed on it, whatever paper a new text starts on here.
TEST_F(XMLScriptDocumentTest, TheScriptTextTakesThePaperTheFileNames)
{
    MQSPDocument document;
    const std::string made = Written(document);
    const std::string letter = "<PageSize Height=\"11.00\" Width=\"8.50\"/>";
    // The replacement in the loop looks for this exact text, and its find must not return npos. A
    // new document that was written with another page size would stop the test here.
    ASSERT_NE(made.find(letter), std::string::npos);
    // The file gives inches and the page is laid out in points, 72 to the inch and rounded. 8.26
    // inches are 594.72 points and so 595, 11.69 are 841.68 and so 842, while 8.50 by 14.00 comes
    // to 612 by 1008 without rounding.
    for (const auto& [width, height, across, down] :
         {std::tuple{"8.26", "11.69", 595, 842}, std::tuple{"8.50", "14.00", 612, 1008}}) {
        SCOPED_TRACE(width);
        std::string named = made;
        named.replace(named.find(letter), letter.size(),
                      std::string("<PageSize Height=\"") + height + "\" Width=\"" + width + "\"/>");
        const std::unique_ptr<MQSPDocument> opened = ReadScriptDocument(named);
        const MQSPText& text = opened->GetScript().GetText();
        EXPECT_EQ(text.GetPageRect().size.width, across);
        EXPECT_EQ(text.GetPageRect().size.height, down);
        // The title page has no size of its own in this check: it must take the width of the
        // script's page.
        EXPECT_EQ(opened->GetTitlePage().GetPageWidth(), text.GetPageWidth());
        // The size goes back to the same two decimals it was read from. 595 points are 8.2638
        // inches, which is written as 8.26 again, so rounding to whole points does not change the
        // file.
        EXPECT_NE(Written(*opened).find(std::string("Width=\"") + width + "\""), std::string::npos);
    }
}

// The settings sections at the root are the script text's: its pages show
// the header, footer and watermark, its margins lay them out and its
// spelling skips what the file ignores. The title page prints on the same
// sheet with the same watermark.
TEST_F(XMLScriptDocumentTest, TheSettingsSectionsAreTheScriptsAndSaveAsRead)
{
    // Each case names a settings file, the root section that it is about, and a check on the
    // opened document. The loop does the opening and compares the saved section with the one in
    // the file, so a check needs to look only at the objects that were read.
    struct Case {
        const char* name;
        const char* file;
        const char* section;
        std::function<void(MQSPDocument&)> check;
    };
    const std::vector<Case> cases{
        {"header and footer", "header-footer.mqx", "HeaderAndFooter",
         [](MQSPDocument& document) {
             MQHeaderMgr& headers = document.GetScript().GetText().GetHeaderMgr();
             EXPECT_TRUE(headers.IsHeaderOnFirstPage());
             EXPECT_TRUE(headers.IsFooterVisible());
             EXPECT_FALSE(headers.IsFooterOnFirstPage());
             // The offset is one less than the number of the first page, the relation the template
             // test below relies on. An offset of 4 numbers the first page 5.
             EXPECT_EQ(headers.GetPageNumberOffset(), 4);
             EXPECT_EQ(headers.GetFooterText().GetText(MQDocumentRangeSpec(), false, false).str(), "BLUE DRAFT");
             // The search fills field, and its result is an empty range when nothing is found.
             // Starting from zero shows that the 5 expected below was set by the search.
             std::int32_t field = 0;
             EXPECT_FALSE(headers.GetHeaderText().FindEmbeddedRef(0, field, kMQEmbedHeaderField).IsEmpty());
             EXPECT_EQ(field, 5);
             // Its own header is in "TitlePage".
             EXPECT_FALSE(document.GetTitlePage().GetHeaderMgr().IsFooterVisible());
         }},
        {"margins", "margins.mqx", "PageLayout",
         [](MQSPDocument& document) {
             MQSPText& script = document.GetScript().GetText();
             // Both texts are cast to their common base, since an initializer list needs one type.
             // The same four margins, in points, are then expected of the script and of the title
             // page: 108 is 1.5 inches and 90 is 1.25.
             for (MQMultiPageText* text : {static_cast<MQMultiPageText*>(&script),
                                           static_cast<MQMultiPageText*>(&document.GetTitlePage())}) {
                 const MQMultiPageData& data = text->GetMultiPageData();
                 EXPECT_EQ(data.GetTopMargin(), 108);
                 EXPECT_EQ(data.GetBottomMargin(), 90);
                 EXPECT_EQ(data.GetHeaderMargin(), 48);
                 EXPECT_EQ(data.GetFooterMargin(), 30);
             }
             // The script's own margins are checked only from below. They may be larger than the
             // stored ones but must not be smaller than the 108 and 90 points from the file.
             EXPECT_GE(script.GetTopMargin(), 108);
             EXPECT_GE(script.GetBottomMargin(), 90);
             EXPECT_TRUE(script.IsSmartQuotes());
             EXPECT_FALSE(script.GetBreakDialogueAndActionAtSentences());
         }},
        {"watermark", "watermark.mqx", "Watermarking",
         [](MQSPDocument& document) {
             MQSPText& script = document.GetScript().GetText();
             const MQWatermarkInfo& info = script.GetWatermarkInfo();
             EXPECT_EQ(script.GetWatermarkText(), "CONFIDENTIAL");
             EXPECT_EQ(info.GetOpacity(), 35);
             EXPECT_EQ(info.GetPosition().str(), "Horizontal");
             EXPECT_EQ(info.GetDistribution(), std::vector<MQString>{MQString("Ann Lee")});
             // The root section belongs to the script, yet the title page shows the same watermark
             // text.
             EXPECT_EQ(document.GetTitlePage().GetWatermarkText(), "CONFIDENTIAL");
         }},
        {"ignore lists", "ignore-lists.mqx", "SpellCheckIgnoreLists",
         [](MQSPDocument& document) {
             const MQSpellCheckDocData& spelling = document.GetScript().GetText().GetSpellCheckDocData();
             EXPECT_EQ(spelling.GetIgnoredWords(), std::set<std::string>{"Zorblax"});
             // The first range is read just below, so the size is required first. A failed ASSERT
             // leaves this lambda and not the test, so the loop still goes on to compare the saved
             // section.
             ASSERT_EQ(spelling.GetIgnoredRanges().size(), 1U);
             // The range covers the first word of the body: "Zorblax" is 7 characters, from 0 up
             // to 7. The word is also expected in the document's own list of ignored words, not
             // just in that of the script text.
             EXPECT_EQ(spelling.GetIgnoredRanges()[0], MQGenericRange<int>(0, 7));
             EXPECT_EQ(document.GetIgnoredWords().count("Zorblax"), 1U);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = Golden(std::string("script-settings/") + c.file);
        const std::string section = RootSection(file, c.section);
        // RootSection returns an empty string for a section it cannot find. Without this line, a
        // section missing from both the file and the save would compare equal.
        ASSERT_FALSE(section.empty());
        const std::unique_ptr<MQSPDocument> opened = ReadScriptDocument(file);
        EXPECT_EQ(opened->GetScript().GetText().GetText(MQDocumentRangeSpec(), false, false).str(), "Zorblax waits.");
        c.check(*opened);
        EXPECT_EQ(RootSection(Written(*opened), c.section), section);
    }
}

// A new script starts from the shipped template: the header it keeps (the
// page number) is on the script's pages.
TEST_F(XMLScriptDocumentTest, TheTemplatesHeaderIsOnTheScriptsPages)
{
    // The template is read in binary so that its bytes, line ends included, are the ones compared
    // later. If the file cannot be opened the text stays empty, and the search for the page number
    // label below stops the test.
    std::ifstream in(std::filesystem::path(MQ_SOURCE_DIR) / "resources/Data/Templates/Scripts/Screenplay.mqxt",
                     std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string shipped = bytes.str();
    const std::string header = RootSection(shipped, "HeaderAndFooter");
    ASSERT_NE(header.find("<DynamicLabel Type=\"Page #\"/>"), std::string::npos);
    const std::string starting = "StartingPage=\"1\"";
    ASSERT_NE(header.find(starting), std::string::npos);
    // The first pass puts back the number the template has, and the second numbers from 3. Without
    // the second, a reader that ignored StartingPage and began with 1 would pass.
    for (const auto& [name, first] : {std::pair{"as shipped", "1"}, std::pair{"numbered from 3", "3"}}) {
        SCOPED_TRACE(name);
        std::string text = shipped;
        // The search begins at the root's header section, so the number changed is the one that
        // belongs to the script.
        const std::size_t at = text.find(starting, text.find(header));
        text.replace(at, starting.size(), std::string("StartingPage=\"") + first + "\"");
        const std::unique_ptr<MQSPDocument> opened = ReadScriptDocument(text);
        MQHeaderMgr& headers = opened->GetScript().GetText().GetHeaderMgr();
        EXPECT_TRUE(headers.IsHeaderVisible());
        std::int32_t field = 0;
        EXPECT_FALSE(headers.GetHeaderText().FindEmbeddedRef(0, field, kMQEmbedHeaderField).IsEmpty());
        // The text holds the number of the first page and the manager holds an offset from 1, so
        // "3" must be read as 2.
        EXPECT_EQ(headers.GetPageNumberOffset() + 1, std::stoi(first));
        EXPECT_EQ(RootSection(Written(*opened), "HeaderAndFooter"), RootSection(text, "HeaderAndFooter"));
    }
}

TEST_F(XMLScriptDocumentTest, ARefusedScriptDocumentChangesNothing)
{
    MQSPDocument document;
    document.GetScript().GetText().InsertText(MQString("Kept"), MQRangeSpec(0));
    const std::string dual = "<DualDialogue><Paragraph><Text>A</Text></Paragraph></DualDialogue>";
    // A dual dialogue stands inside a paragraph of another one. The XML itself is well formed, so
    // only reading it can refuse it. An "ElementSettings" comes before the body: a reader that
    // applied sections as it met them would have changed the document before it reached the
    // refusal.
    const std::string damaged = "<?xml version=\"1.0\"?><Marrowquill Version=\"3\" DocumentType=\"Script\" "
                                "Template=\"No\"><ElementSettings Type=\"Action\"/><Content><Paragraph>"
                                "<DualDialogue><Paragraph>" + dual + "</Paragraph></DualDialogue></Paragraph>"
                                "</Content></Marrowquill>";
    std::unique_ptr<MQXMLDocument> reader = MQXMLDocumentFactory::Get().OpenString(damaged);
    ASSERT_NE(reader, nullptr);
    // The whole written text is taken before and after, which covers all that a save holds and not
    // just the body.
    const std::string before = Written(document);
    EXPECT_THROW(reader->ReadInto(document), MQException);
    EXPECT_EQ(Written(document), before);
}

TEST_F(XMLScriptDocumentTest, SplitStateReadsItsOwnPanels)
{
    struct Case {
        const char* name;
        std::string section;
        MQSplitViewState state;
        std::int32_t cardsAcross;
    };
    // The seven numbers are the splitter position, the mode (0 none, 1 horizontal, 2 vertical),
    // the kinds of the first and second panel, the active panel, and the display value of each
    // panel. Out of range input falls back: position -20 reads as 0, active panel 0 as 1 and 12
    // cards across as 2. A vertical split with one panel gets a script panel as its second.
    const Case cases[] = {
        {"missing: one script pane", "", MQSplitViewState(0, 0, 1, 0, 1, 0, 0), 2},
        {"vertical with one panel", R"(<SplitState SplitMode="Vertical" ActivePanel="0" SplitterPosition="-20">
            <ScriptPanel DisplayMode="Speed"/></SplitState>)", MQSplitViewState(0, 2, 1, 1, 1, 1, 0), 2},
        {"cards across 12 and a beat board",
         R"(<SplitState SplitMode="Horizontal" ActivePanel="2" SplitterPosition="90"><IndexCardPanel
            DisplayMode="Script" CardsAcross="12"><FontSpec Font="No Such Font" Size="30"/></IndexCardPanel>
            <BeatBoardPanel DisplayMode="Page" ScrollOrigin="0,120"/></SplitState>)",
         MQSplitViewState(90, 1, 3, 6, 2, 4, 6), 2},
        {"panels of another section are not read", R"(<SplitState SplitMode="None"/><Other><ScenePanel/></Other>)",
         MQSplitViewState(0, 0, 1, 0, 1, 0, 0), 2},
        {"four cards", R"(<SplitState><IndexCardPanel CardsAcross="4"/></SplitState>)",
         MQSplitViewState(0, 0, 3, 0, 1, 3, 0), 4},
        // An unsplit window has one pane, and a save writes one panel: a
        // second one's cards would not come back.
        {"a second panel of an unsplit window",
         R"(<SplitState ActivePanel="2"><ScriptPanel/><IndexCardPanel CardsAcross="4"/></SplitState>)",
         MQSplitViewState(0, 0, 1, 0, 2, 0, 0), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto xml = Parse(c.section);
        // The state starts with values that differ from the expected ones, so a field left alone
        // by Read would show. Even the case without a section has to replace them all.
        MQSplitViewState state(5, 1, 3, 3, 2, 4, 4);
        MQIndexCardPrefs cards;
        MQXMLSplitStateNode(*xml, state, cards).Read();
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(cards.GetCardsAcross(), c.cardsAcross);
        // One case names an unknown font at size 30. Its cards must come back with the fallback
        // font at 9 points.
        if (c.section.find("No Such Font") != std::string::npos) {
            EXPECT_EQ(cards.GetFontSpec().GetName(), "Courier Marrowquill");
            EXPECT_EQ(cards.GetFontSpec().GetSize(), 9);
        }
    }
}

TEST_F(XMLScriptDocumentTest, CharacterNavigatorPreferences)
{
    struct Case {
        const char* name;
        std::string section;
        std::string sortColumn;
        bool ascending;
        std::vector<MQCharacterColumn> columns;
    };
    const std::vector<MQCharacterColumn> kept{{"Kept", 10, ""}};
    // With no section the script is left as it was, while a section without columns empties the
    // list. A missing SortColumn keeps "Old", but an empty one replaces it. Columns are told apart
    // by name and user type together: the second plain A, width 6, is dropped and the A of type T
    // stays. A column without a name is dropped, and B without a width gets -1.
    const Case cases[] = {
        {"missing: unchanged", "", "Old", true, kept},
        {"empty sort column, true is no flag", R"(<CharacterNavigatorPreferences SortColumn="" IsSortAscending="true"/>)",
         "", true, {}},
        {"repeats and empty names",
         R"(<CharacterNavigatorPreferences IsSortAscending="No"><Column Width="5">A</Column><Column Width="6">A</Column>
            <Column Width="7" UserType="T">A</Column><Column Width="8"></Column><Column>B</Column>
            </CharacterNavigatorPreferences>)",
         "Old", false, {{"A", 5, ""}, {"A", 7, "T"}, {"B", -1, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto script = NewScript();
        script->SetCharacterSortColumn("Old");
        script->SetCharacterColumns(kept);
        auto xml = Parse(c.section);
        MQXMLCharacterNavigatorPreferencesNode(*xml, *script).Read();
        EXPECT_EQ(script->GetCharacterSortColumn(), c.sortColumn);
        EXPECT_EQ(script->IsCharacterSortAscending(), c.ascending);
        EXPECT_EQ(script->GetCharacterColumns(), c.columns);
    }
}

// A read script tells once that it is whole, after the read: the boards
// place their items then. A later document's opening tells it again never.
TEST_F(XMLScriptDocumentTest, AReadScriptPostsThatItIsLoadedOnceAfterTheRead)
{
    MQSPDocument source;
    source.GetScript().GetText().InsertText(MQString("INT. HOUSE - DAY"), MQRangeSpec(0));
    const std::string saved = Written(source);

    // The recorder listens to the posts of all scripts and keeps each subject, and the test picks
    // out its own by address. It is set up before the documents are made, so a post sent too early
    // would be counted as well.
    struct LoadedRecorder : MQObserver {
        LoadedRecorder()
        {
            MQNotificationCenter::GetInstance().AddObserver(this, MQString(kMQScriptLoadedNotification), nullptr);
        }
        // The notification center is a singleton and outlives this local object, so the observer
        // must be taken off it. Doing so in the destructor also covers a test that an ASSERT ends
        // early.
        ~LoadedRecorder() override { MQNotificationCenter::GetInstance().RemoveObserver(this, "", nullptr); }
        void Notify(const MQNotification& notification) override
        {
            auto* script = dynamic_cast<MQScript*>(notification.GetSubject());
            // Both lists grow with each post, even when the subject is no script, so the same
            // index names the same post in both.
            subjects.push_back(script);
            // The text is copied at the moment of the post. Looking at the script after the read
            // could not show whether its text was already there when observers were told.
            textAtPost.push_back(script ? script->GetText().GetText(MQDocumentRangeSpec(), false, false).str() : "");
        }
        std::vector<MQScript*> subjects;
        std::vector<std::string> textAtPost;
    } recorder;

    // The document is made here and not by ReadScriptDocument, because its script must be known
    // before the read in order to see it go from not loaded to loaded.
    auto opened = std::make_unique<MQSPDocument>();
    MQScript& script = opened->GetScript();
    EXPECT_FALSE(script.IsLoaded());
    std::unique_ptr<MQXMLDocument> reader = MQXMLDocumentFactory::Get().OpenString(saved);
    ASSERT_NE(reader, nullptr);
    ReadXML(*opened, *reader);
    EXPECT_TRUE(script.IsLoaded());
    EXPECT_FALSE(script.IsDocumentOpening());
    const auto posts = std::count(recorder.subjects.begin(), recorder.subjects.end(), &script);
    EXPECT_EQ(posts, 1);
    const auto at = std::find(recorder.subjects.begin(), recorder.subjects.end(), &script);
    // The place found is used as an index into textAtPost, so the end must be ruled out first.
    ASSERT_NE(at, recorder.subjects.end());
    EXPECT_EQ(recorder.textAtPost[static_cast<std::size_t>(at - recorder.subjects.begin())], "INT. HOUSE - DAY");

    // The first document stays alive while the second is read, so the two scripts have different
    // addresses and their counts cannot mix.
    auto second = std::make_unique<MQSPDocument>();
    std::unique_ptr<MQXMLDocument> again = MQXMLDocumentFactory::Get().OpenString(saved);
    ASSERT_NE(again, nullptr);
    ReadXML(*second, *again);
    EXPECT_EQ(std::count(recorder.subjects.begin(), recorder.subjects.end(), &script), 1);
    EXPECT_EQ(std::count(recorder.subjects.begin(), recorder.subjects.end(), &second->GetScript()), 1);
}

} // namespace
