// Which streams hold an older Marrowquill file: a 20-byte header and a
// stored engine document after it.
#include "Common/Formats/MQFourFileReader.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/Formats/tests/LegacyItemWriter.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPTextData.h"
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"
#include "Common/ScriptModel/MQDeletionMgr.h"
#include "Common/ScriptModel/MQMoreContinued.h"
#include "Common/ScriptModel/MQRevisionMgr.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"
#include "Common/ScriptModel/MQScriptNote.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"
#include "TelaText/Common/MQEmbeddedRef.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Files/TeDocItems.h"

#include <gtest/gtest.h>

// Adds nothing to the script text fixture, which supplies the script that Text() and Content()
// work on and the dialogs whose alerts are counted.
class FourFileReaderTest : public ScriptTextTest {};

// CanRead has to look past the header, since a header of the right length with nothing, or with
// other bytes, after it is refused. It gives a plain no for short input rather than raising.
TEST_F(FourFileReaderTest, CanReadWantsTheHeaderAndADocument)
{
    MQTelaText text(nullptr, nullptr);
    text.InsertTextAt(MQString("INT. HOUSE - DAY"), MQRangeSpec(0), false, 0);
    // The first argument is the length the header states and the second the document stored after
    // it; with a null text there is no document.
    const std::string document = LegacyFileBytes(20, &text);
    struct Case {
        const char* name;
        std::string bytes;
        bool readable;
    };
    // The cuts fall on both sides of the header's end: 12 bytes stop inside the 20-byte header,
    // and 40 leave 20 bytes of the document.
    const std::vector<Case> cases{
        {"a header and a document", document, true},
        {"the header alone", LegacyFileBytes(20, nullptr), false},
        {"a header length of 24", LegacyFileBytes(24, &text), false},
        {"a header cut short", document.substr(0, 12), false},
        {"nothing", "", false},
        {"a header and no document", LegacyFileBytes(20, nullptr) + std::string(64, 'x'), false},
        {"a document cut short", document.substr(0, 40), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MQMemObject block(0, 256);
        block.Write(c.bytes.data(), static_cast<std::int32_t>(c.bytes.size()));
        block.SetPosition(0);
        MQIStream stream(block);
        // Starting away from the beginning shows that the answer does not depend on where the
        // stream stands, and that position 0 afterwards is CanRead's doing. The empty case has
        // nowhere to move to.
        if (c.bytes.size() > 8)
            stream.Seek(8);
        EXPECT_EQ(MQFourFileReader::CanRead(stream), c.readable);
        EXPECT_EQ(stream.GetPosition(), 0);
    }
}

TEST_F(FourFileReaderTest, AFileOpensWithItsTextElementsAndMacros)
{
    MQTelaText source(nullptr, nullptr);
    source.InsertTextAt(MQString("INT. HOUSE - DAY\rJohn waits."), MQRangeSpec(0), false, 0);
    // Each writer holds one stored item. Calls append their values in order, so the order of the
    // calls is the layout of the record and must not be changed for looks.
    LegacyItemWriter font, heading, action, elements, macro, macros, ignored;
    // Nested into both elements below, so this one font record is written twice.
    font.Text("Courier").Run("").Short(12).Long(0).Color(0, 0, 0).Short(0).Short(0);
    heading.Nested(font).Text("Slug line").Text("Action");
    action.Nested(font).Text("Action").Text("Action");
    for (LegacyItemWriter* element : {&heading, &action})
        for (const std::int32_t value : {1, 1, 0, 0, 24, 0x0041, 0, 1, 0, 0})
            element->Short(value);
    // A stored list is its count followed by the items, so the number has to agree with the
    // writers in the braces.
    LegacyItemWriter::Array(elements, 2, {&heading, &action});
    // The element is stored under its short name "Paren" and has to come back as "Parenthetical",
    // as "Slug line" comes back as "Scene Heading".
    macro.Text("Fade").Text("FADE OUT.").Text("Paren").Text("").Text("").Text("9").Text("").Text("").Long(0);
    LegacyItemWriter::Array(macros, 1, {&macro});
    // Stored under 1810 among the other items, to show that an item of this key does not stop the
    // read.
    ignored.Short(1).Long(2);
    LegacyItemWriter colors;
    // The second colour is the one expected back as the background; the first differs from it, so
    // taking the wrong one would show.
    colors.Color(0, 0, 65535).Color(65535, 65535, 0).Short(0).Short(0).Short(10).Short(10).Short(0).Long(0);
    LegacyItemWriter firstPage, secondPage, pages;
    // The pages start at 0 and 17. The heading is 16 characters and its end one more, so the
    // second page begins with the action.
    firstPage.Long(0).Short(0).Short(0);
    secondPage.Long(17).Short(0).Short(0);
    LegacyItemWriter::Array(pages, 2, {&firstPage, &secondPage});
    // The keys are not in rising order here, so the reader may not count on sorted items.
    const std::string bytes = LegacyFileWithItems(source, {{1798, elements.Bytes()},
                                                           {1810, ignored.Bytes()},
                                                           {1800, macros.Bytes()},
                                                           {1807, pages.Bytes()},
                                                           {1809, colors.Bytes()}});

    MQMemObject block(0, 256);
    block.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    block.SetPosition(0);
    MQIStream stream(block);
    // CanRead leaves the stream at 0, so Read can follow without a seek in between.
    ASSERT_TRUE(MQFourFileReader::CanRead(stream));
    MQFourFileReader::Read(stream, Text());
    EXPECT_EQ(stream.GetPosition(), 0);
    EXPECT_EQ(Content(), "INT. HOUSE - DAY\rJohn waits.");
    ASSERT_EQ(Text().GetElementVector().size(), 2U);
    EXPECT_EQ(Text().GetElementVector()[0].GetName(), "Scene Heading");
    ASSERT_EQ(Text().GetMacroList().size(), 1U);
    EXPECT_EQ(Text().GetMacroList()[0].GetElement(), "Parenthetical");
    EXPECT_EQ(Text().GetBackgroundColor(), MQColor(65535, 65535, 0));
    // Two locked pages and the run that ends them.
    ASSERT_EQ(Text().GetLockedPageMgr().GetRunCount(), 3);
    EXPECT_EQ(Text().GetLockedPageMgr().GetPageRuns()[1].Position, 17);
    // The second page start carries level 1, although the file gave both pages zeros after their
    // positions.
    EXPECT_EQ(Text().GetLockedPageMgr().GetPageRuns()[1].LevelIndex, 1);
}

TEST_F(FourFileReaderTest, DamageFailsTheOpenAndLeavesNoHandlers)
{
    MQTelaText source(nullptr, nullptr);
    source.InsertTextAt(MQString("EXT. YARD"), MQRangeSpec(0), false, 0);
    LegacyItemWriter name, names;
    name.Text("JOHN");
    LegacyItemWriter::Array(names, 1, {&name});
    // A list of one name that lacks its last three bytes, so it ends before its count is
    // satisfied. It is stored under 1798, the key of the element list.
    std::string damaged = names.Bytes();
    damaged.resize(damaged.size() - 3);
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    const std::vector<Case> cases{
        {"a damaged element item", LegacyFileWithItems(source, {{1798, damaged}}), "Corrupted file"},
        {"a header of 24", LegacyFileBytes(24, &source), "Corrupted file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MQMemObject block(0, 256);
        block.Write(c.bytes.data(), static_cast<std::int32_t>(c.bytes.size()));
        block.SetPosition(0);
        MQIStream stream(block);
        try {
            // Both cases read into the same script and must raise the same message. The stream has
            // to be back at 0 after the failure too, as it is after a good read.
            MQFourFileReader::Read(stream, Text());
            ADD_FAILURE() << "read";
        } catch (const MQException& e) {
            EXPECT_EQ(e.GetMessage(), c.message);
        }
        EXPECT_EQ(stream.GetPosition(), 0);
    }
    // The custom items' procedures went with the reads.
    for (std::int16_t key = MQFourFileReader::kFirstKey; key <= MQFourFileReader::kLastKey; ++key)
        EXPECT_EQ(TeFindItemHandler(MQTextEngine::Globals().item_registry, key, nullptr), nullptr) << key;
    // A file with no custom items opens with its text.
    const std::string bare = LegacyFileWithItems(source, {});
    MQMemObject bareBlock(0, 256);
    bareBlock.Write(bare.data(), static_cast<std::int32_t>(bare.size()));
    bareBlock.SetPosition(0);
    MQIStream bareStream(bareBlock);
    // This read follows two failed ones into the same script, so it also shows that they do not
    // stand in the way of a good file.
    MQFourFileReader::Read(bareStream, Text());
    EXPECT_EQ(Content(), "EXT. YARD");
}

namespace {

// Takes the engine's characters one by one, so offsets in the string match offsets in the text.
std::string TextOf(const MQTelaText& text)
{
    std::string out;
    for (std::int32_t i = 0; i < text.GetTextLength(); ++i)
        out.push_back(static_cast<char>(text.CharAt(i)));
    return out;
}

// Reads into a whole document rather than a script's text, which brings in the title page as well.
// It returns nothing because gtest's ASSERT macros need a void function.
void ReadDocument(const std::string& bytes, MQSPDocument& document)
{
    MQMemObject block(0, 256);
    block.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    block.SetPosition(0);
    MQIStream stream(block);
    ASSERT_TRUE(MQFourFileReader::CanRead(stream));
    MQFourFileReader::Read(stream, document);
    EXPECT_EQ(stream.GetPosition(), 0);
}

// A note record around a text of its own (which may hold notes too).
void NoteRecord(LegacyItemWriter& out, MQTelaText& text, std::int32_t typeId)
{
    // The text is turned into bytes here, so a nested note has to be inserted into it before this
    // call.
    const std::string items = EngineItemBytes(text);
    // The byte count comes before the items, so the reader knows where the inner text ends. The
    // type sits in the low part of the second Long: type 3 is stored as 0x0103 and is matched to
    // the marker with id 3.
    out.Short(1).Long(static_cast<std::int32_t>(items.size())).Run(items).Short(0x0102).Long(0x0100 + typeId).Long(0);
    out.Rect(10, 20, 110, 220);
}

} // namespace

TEST_F(FourFileReaderTest, ADocumentOpensWithEverythingTheFileKept)
{
    MQTelaText source(nullptr, nullptr);
    source.InsertTextAt(MQString("INT. HOUSE - DAY\rJohn waits.\rJOHN\rHello."), MQRangeSpec(0), false, 0);
    // A note in the action, whose own text holds another.
    MQTelaText inner(nullptr, nullptr);
    // The notes are built from the inside out: the inner record goes into the outer text, and the
    // outer record then goes into the script.
    inner.InsertTextAt(MQString("Which door?"), MQRangeSpec(0), false, 0);
    LegacyItemWriter innerNote;
    NoteRecord(innerNote, inner, 3);
    MQTelaText outer(nullptr, nullptr);
    outer.InsertTextAt(MQString("Check the door"), MQRangeSpec(0), false, 0);
    // Position 5 is just after "Check", which is where the nested note is looked for once the file
    // is read.
    InsertLegacyObject(outer, 5, innerNote.Bytes());
    LegacyItemWriter outerNote;
    NoteRecord(outerNote, outer, 3);
    // Position 21 is 17 for the heading and its end plus 4 for "John", so the note stands right
    // after the name.
    InsertLegacyObject(source, 21, outerNote.Bytes());

    LegacyItemWriter font;
    font.Text("Courier").Run("").Short(12).Long(0).Color(0, 0, 0).Short(0).Short(0);
    LegacyItemWriter idea, markers;
    // The 3 is the id that both note records refer to, which is how the converted note gets the
    // type "Idea".
    idea.Text("Idea").Short('!').Long(3).Short(0);
    LegacyItemWriter::Array(markers, 1, {&idea});
    LegacyItemWriter blue, pink, revisions;
    // The final Long is the style expected back for Blue, 2. For Pink the second Short, 2, is the
    // value expected back as its id.
    blue.Text("Blue Revision").Color(0, 0, 65535).Short(0).Short(1).Long(2);
    pink.Text("Pink Revision").Color(65535, 0, 32768).Short(0).Short(2).Long(0);
    LegacyItemWriter::Array(revisions, 2, {&blue, &pink});
    LegacyItemWriter note, contact, author, title, titlePage;
    note.Nested(font).Text("an old block").Rect(0, 0, 10, 10);
    contact.Nested(font).Text("555-0100").Rect(0, 0, 10, 10);
    author.Nested(font).Text("Ann Writer").Rect(0, 0, 10, 10);
    title.Nested(font).Text("THE LONG NIGHT").Rect(0, 0, 10, 10);
    // The order matters: of the four blocks the first is left out, and the other three are the
    // contact, the author and the title.
    LegacyItemWriter::Array(titlePage, 4, {&note, &contact, &author, &title});
    LegacyItemWriter heading, outside, runs;
    // Covers 0 to 17, the heading with its paragraph end. The values 12, Start and 7 all differ,
    // so a mix-up between number, bookmark and legacy value would show.
    heading.Long(0).Long(17).Text("12").Text("").Text("Start").Long(7);
    // The stored text has 40 characters besides the note, so a run from 500 to 510 lies wholly
    // past its end and cannot be placed.
    outside.Long(500).Long(510).Text("13").Text("").Text("").Long(0);
    LegacyItemWriter::Array(runs, 2, {&heading, &outside});
    LegacyItemWriter john, mary, characters, cut, transitions;
    john.Text("JOHN");
    mary.Text("MARY");
    LegacyItemWriter::Array(characters, 2, {&john, &mary});
    cut.Text("SMASH CUT TO:");
    LegacyItemWriter::Array(transitions, 1, {&cut});
    LegacyItemWriter more;
    // The switches alternate between 1 and 0, so reading them one place off would turn the
    // expected values round.
    more.Nested(font).Short(1).Short(0).Short(1).Short(0);
    more.Text("(MORE)").Text("(CONT'D)").Text("(CONTINUED)").Text("CONTINUED:").Short(1);
    LegacyItemWriter layout;
    layout.Nested(font);
    // 54 is expected back as the left scene number location and 72 as the top margin.
    for (const std::int32_t value : {1, 1, 1, 1, 0, 54, 500, 72, 72, 540, 0, 1, 0, 0})
        layout.Short(value);
    LegacyItemWriter prefs;
    for (const std::int32_t value : {0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 1})
        prefs.Short(value);
    prefs.Short(0);
    LegacyItemWriter kept, lost, deletions;
    // Offset 5 is inside the heading and is kept; 9999 is past the text. With the paragraph run at
    // 500 this makes the two items the alert counts.
    kept.Long(5).Short(1);
    lost.Long(9999).Short(1);
    LegacyItemWriter::Array(deletions, 2, {&kept, &lost});
    LegacyItemWriter slug, action, elements, macro, macros;
    slug.Nested(font).Text("Slug line").Text("Action");
    action.Nested(font).Text("Action").Text("Action");
    for (LegacyItemWriter* element : {&slug, &action})
        for (const std::int32_t value : {1, 1, 0, 0, 24, 0x0041, 0, 1, 0, 0})
            element->Short(value);
    LegacyItemWriter::Array(elements, 2, {&slug, &action});
    macro.Text("Beat").Text("(beat)").Text("Paren").Text("").Text("").Text("7").Text("").Text("").Long(0);
    LegacyItemWriter::Array(macros, 1, {&macro});
    // Each item stands under its own key, and 1800 comes before 1799, so once more the order of
    // the keys is not a sorted one.
    const std::string bytes = LegacyFileWithItems(source, {{1797, runs.Bytes()},
                                                           {1798, elements.Bytes()},
                                                           {1800, macros.Bytes()},
                                                           {1799, characters.Bytes()},
                                                           {1801, markers.Bytes()},
                                                           {1802, revisions.Bytes()},
                                                           {1803, titlePage.Bytes()},
                                                           {1804, layout.Bytes()},
                                                           {1805, more.Bytes()},
                                                           {1806, prefs.Bytes()},
                                                           {1812, transitions.Bytes()},
                                                           {1813, deletions.Bytes()}});

    MQSPDocument document;
    // Emptied so that the count at the end covers this read alone.
    dialogs->alerts.clear();
    ReadDocument(bytes, document);
    MQSPText& text = document.GetScript().GetText();
    // The first 17 characters lie before the note, so its place in the text does not shift them.
    EXPECT_EQ(TextOf(text).substr(0, 17), "INT. HOUSE - DAY\r");

    ASSERT_EQ(text.GetElementVector().size(), 2U);
    EXPECT_EQ(text.GetElementVector()[0].GetName(), "Scene Heading");
    EXPECT_EQ(text.GetElementVector()[0].GetNextElement(), "Action");
    ASSERT_EQ(text.GetMacroList().size(), 1U);
    EXPECT_EQ(text.GetMacroList()[0].GetText(), "(beat)");
    EXPECT_EQ(text.GetMacroList()[0].GetElement(), "Parenthetical");

    // The title page's title, written-by and contact, the oldest block left.
    const std::string cover = TextOf(document.GetTitlePage());
    // The texts are searched for and not compared whole, so the layout of the title page is left
    // open here.
    EXPECT_NE(cover.find("THE LONG NIGHT"), std::string::npos) << cover;
    EXPECT_NE(cover.find("Ann Writer"), std::string::npos) << cover;
    EXPECT_NE(cover.find("555-0100"), std::string::npos) << cover;
    EXPECT_EQ(cover.find("an old block"), std::string::npos) << cover;

    // The note is the script's, of its type, its nested note inline in its text.
    const MQScriptNoteMgr& notes = text.GetScriptNoteMgr();
    // The nested note is not counted: it belongs to the text of the outer note and not to the
    // script. The count is asserted first because the next line takes the first entry of the map.
    ASSERT_EQ(notes.GetNoteCount(), 1);
    const std::shared_ptr<MQScriptNote> converted = notes.GetNoteMap().begin()->second;
    EXPECT_EQ(converted->GetType(), "Idea");
    std::int32_t at = 0;
    // The search starts at 0 and puts the position it finds into at; 5 is the length of "Check".
    EXPECT_EQ(converted->GetText()->FindEmbeddedRef(0, at, kMQEmbedScriptNote).GetKind(), kMQEmbedScriptNote);
    EXPECT_EQ(at, 5);
    // The nested note now splits "Check the door" after its first word, so only that word is
    // looked for.
    EXPECT_NE(TextOf(*converted->GetText()).find("Check"), std::string::npos);
    ASSERT_EQ(notes.GetNoteMarkers().size(), 1U);
    EXPECT_EQ(notes.GetNoteMarkers()[0].GetMarker(), '!');
    EXPECT_TRUE(notes.GetScriptNotesHidden());

    const std::vector<MQRevisionObject>& sets = text.GetRevisionMgr().GetRevisions();
    ASSERT_EQ(sets.size(), 2U);
    EXPECT_EQ(sets[0].GetName(), "Blue Revision");
    EXPECT_EQ(sets[0].GetColor(), MQColor(0, 0, 65535));
    EXPECT_EQ(sets[0].GetStyle(), 2);
    EXPECT_EQ(sets[1].GetID(), 2);
    EXPECT_TRUE(text.GetRevisionMgr().GetShowAllMarks());

    // The heading's run; the one past the text is left out.
    const std::vector<MQSPParagraphRun>& paragraphRuns = text.GetSPParagraphDataMgr().GetRuns();
    // The first run is indexed next, so an empty list has to end the test here.
    ASSERT_FALSE(paragraphRuns.empty());
    EXPECT_EQ(paragraphRuns[0].GetNumber(), "12");
    EXPECT_EQ(paragraphRuns[0].GetBookmark(), "Start");
    EXPECT_EQ(paragraphRuns[0].GetLegacyValue(), 7);
    // Every run is looked at, so the lost one may not turn up at another position either.
    for (const MQSPParagraphRun& run : paragraphRuns)
        EXPECT_NE(run.GetNumber(), "13");

    const MQSPTextData& data = text.GetTextData();
    ASSERT_EQ(data.GetSmartTypeCharacters().size(), 2U);
    EXPECT_EQ(data.GetSmartTypeCharacters()[1].GetName(), "MARY");
    ASSERT_EQ(data.GetSmartTypeTransitions().size(), 1U);
    EXPECT_EQ(data.GetSmartTypeTransitions()[0].GetName(), "SMASH CUT TO:");

    const MQMoreContinued& marks = text.GetMoreContinued();
    EXPECT_TRUE(marks.GetSceneBottomOfPage());
    EXPECT_FALSE(marks.GetDialogueTopOfNext());
    EXPECT_EQ(marks.GetSceneTop(), "CONTINUED:");
    EXPECT_TRUE(marks.GetContinuedNumber());

    // Starting page 1 is no offset; margins 0 and 0 are 36 and 36.
    EXPECT_EQ(text.GetHeaderMgr().GetPageNumberOffset(), 0);
    EXPECT_EQ(text.GetMultiPageData().GetHeaderMargin(), 36);
    EXPECT_EQ(text.GetMultiPageData().GetFooterMargin(), 36);
    EXPECT_EQ(text.GetMultiPageData().GetTopMargin(), 72);
    EXPECT_EQ(text.GetSceneNumberMgr().LeftLocation, 54);
    EXPECT_TRUE(text.GetBreakDialogueAndActionAtSentences());
    EXPECT_TRUE(text.IsSmartQuotes());

    ASSERT_EQ(text.GetDeletionMgr().GetDeletionRuns().size(), 1U);
    EXPECT_EQ(text.GetDeletionMgr().GetDeletionRuns()[0].GetOffset(), 5);

    // The two left out are told of once.
    ASSERT_EQ(dialogs->alerts.size(), 1U);
    EXPECT_NE(dialogs->alerts[0].message.find("2 items"), std::string::npos) << dialogs->alerts[0].message;
    // Nothing of the reading is a step to undo.
    EXPECT_FALSE(document.CanUndo());
}

TEST_F(FourFileReaderTest, DualDialoguesAreRebuiltWhereTheFileKeptThem)
{
    Script({{"Action", "They argue."},
            {"Character", "JOHN"},
            {"Dialogue", "You first."},
            {"Character", "MARY"},
            {"Dialogue", "No, you."},
            {"Action", "Silence."}});
    // "They argue." is 11 characters and its end one more, so the cue starts at 12. The speeches
    // are stored as plain paragraphs, and this position is all the file says about the pair.
    const std::int32_t cue = Text().NextParagraphStart(0);
    LegacyItemWriter pair, outside, positions;
    pair.Long(cue);
    // Lies past the end of the text whatever its length, so it cannot name a cue and must be
    // reported rather than rebuilt.
    outside.Long(Text().GetTextLength() + 40);
    LegacyItemWriter::Array(positions, 2, {&pair, &outside});
    // The fixture's own script serves as the stored text, so cue is the same offset in the file
    // and in the document read from it.
    const std::string bytes = LegacyFileWithItems(Text(), {{10000, positions.Bytes()}});

    MQSPDocument document;
    dialogs->alerts.clear();
    ReadDocument(bytes, document);
    const MQSPText& text = document.GetScript().GetText();
    EXPECT_EQ(text.GetEmbeddedRefAt(cue).GetKind(), kMQEmbedDualDialogue);
    // The positions read from the file are used up by the rebuild, and none may stay behind in the
    // text's data.
    EXPECT_TRUE(text.GetTextData().GetDualDialogues().empty());
    // What stands before the pair must be unchanged, paragraph end included, so the object begins
    // exactly where JOHN's cue began.
    EXPECT_EQ(TextOf(text).substr(0, cue), "They argue.\r");
    ASSERT_EQ(dialogs->alerts.size(), 1U);
    // One lost position gives the singular "1 item", where the two lost items of the test before
    // gave "2 items".
    EXPECT_NE(dialogs->alerts[0].message.find("1 item outside"), std::string::npos);
}
