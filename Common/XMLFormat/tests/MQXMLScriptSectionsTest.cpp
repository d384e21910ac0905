// The script's own sections: a script holding every kind of state written,
// read into a new script and written again, and the cases of each section.
#include "Common/XMLFormat/tests/MQXMLTextTestSupport.h"

#include "Common/Boards/MQItem.h"
#include "Common/Foundation/MQDateTimeUtils.h"
#include "Common/Foundation/MQException.h"
#include "Common/Framework/MQFontDesc.h"
#include "Common/ScriptDocuments/MQDisplayBoard.h"
#include "Common/ScriptDocuments/MQEmbeddedDualDialogue.h"
#include "Common/ScriptDocuments/MQEmbeddedOmittedScene.h"
#include "Common/ScriptDocuments/MQSPParagraphRun.h"
#include "Common/ScriptDocuments/MQSPTextData.h"
#include "Common/ScriptDocuments/MQSceneRef.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"
#include "Common/ScriptModel/MQScriptNote.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"
#include "Common/XMLFormat/MQSPXMLText.h"
#include "Common/XMLFormat/MQXMLEmbeddedObjectNodes.h"
#include "Common/XMLFormat/MQXMLScriptSections.h"
#include "Common/XMLFormat/MQXMLTextRuns.h"
#include "TelaText/Common/MQEmbeddedRef.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <algorithm>
#include <array>
#include <functional>
#include <stdexcept>
#include <tuple>

namespace {

// The helpers here run the script's sections and its body in the order that a document needs,
// around an in-memory XML document. Most tests fill a script or give a piece of XML, pass it
// through them, and check the script read, the text written, or both.
class XMLScriptSectionsTest : public XMLTextTest {
protected:
    // The body and the script's own sections, as a document body.
    static std::string WriteScript(MQScript& script)
    {
        // The sections are prepared before the body is written and are written themselves after
        // it, all through one MQXMLScriptSections object. Tests that compare saves depend on this
        // order being the same each time.
        auto xml = NewDocument();
        MQXMLScriptSections sections(*xml, script);
        sections.PrepareForWriting();
        MQSPXMLText(*xml, script.GetText()).WriteContent("Content");
        sections.Write();
        return Body(*xml);
    }
    static void ReadScript(const std::string& body, MQScript& script)
    {
        // The structure is checked before anything is read, which is why a body that is refused
        // leaves the script as it was. The rest of the sections are then read in two parts, one
        // before and one after the body.
        auto xml = Parse(body);
        MQXMLScriptSections sections(*xml, script);
        sections.CheckStructure();
        sections.ReadBeforeContent();
        MQSPXMLText(*xml, script.GetText()).ReadContent("Content");
        sections.ReadAfterContent();
    }
    // The scene colours are the document's, not the file's.
    static void SetSceneColors(MQScript& script)
    {
        // Index 0 is white and index 1 is red. A scene stores an index into this list while the
        // file stores a colour, so the list must hold a colour for the scene to find it.
        script.GetText().GetTextData().GetNamedColors() = {MQNamedColor(MQColor::kWhite, "White"),
                                                           MQNamedColor(MQColor(65535, 0, 0), "Red")};
    }
    static std::unique_ptr<MQScript> ReadNewScript(const std::string& body)
    {
        // The colours go in before the read, because scene properties in the body are turned into
        // indexes while it is read.
        auto script = NewScript();
        SetSceneColors(*script);
        ReadScript(body, *script);
        return script;
    }
    // A whole document of another version, root included, read into a new
    // script; null when it does not parse.
    static std::unique_ptr<MQScript> ReadWholeDocument(const std::string& text)
    {
        // The text brings its own root, and with it the Version that decides how old sections are
        // read, so it is parsed as it stands and not wrapped as a body. CheckStructure is not
        // called on this path.
        auto xml = MQXMLFactory::Get().NewXML();
        MQMemObject block;
        block.Write(text.data(), int32_t(text.size()));
        if (!xml->Parse(block))
            return nullptr;
        auto script = NewScript();
        MQXMLScriptSections sections(*xml, *script);
        sections.ReadBeforeContent();
        MQSPXMLText(*xml, script->GetText()).ReadContent("Content");
        sections.ReadAfterContent();
        return script;
    }
    static MQScriptNote::Time At(const std::string& iso) { return StringToTime(iso); }
    // A scene of two speakers without a parenthetical.
    static std::vector<std::pair<std::string, std::string>> AnnAndBob(const char* heading)
    {
        // Six paragraphs, with the speeches at 1 to 4 and the action after them at 5. Tests that
        // lay several scenes end to end count on this number.
        return {{"Scene Heading", heading}, {"Character", "ANN"},  {"Dialogue", "Three."},
                {"Character", "BOB"},       {"Dialogue", "Four."}, {"Action", "Out."}};
    }
    // The starts of the text's first count paragraphs, the text's end past the last.
    static std::vector<std::int32_t> ParagraphStarts(MQSPText& text, std::size_t count)
    {
        // NextParagraphStart gives the start after the one passed in, so the starts come in
        // ascending order. They are offsets and hold only until text in front of them changes
        // length.
        std::vector<std::int32_t> starts;
        for (std::int32_t at = 0; starts.size() < count; at = text.NextParagraphStart(at))
            starts.push_back(at);
        return starts;
    }
    // Each element of the name in the body, from its start tag to its end tag.
    static std::vector<std::string> Fragments(const std::string& body, const std::string& name)
    {
        std::vector<std::string> found;
        // The tag is matched with its closing bracket, so an element written with attributes is
        // not found. Each result begins with the start tag and stops just before the end tag.
        const std::string open = "<" + name + ">";
        const std::string close = "</" + name + ">";
        for (std::size_t from = body.find(open); from != std::string::npos; from = body.find(open, from + 1))
            found.push_back(body.substr(from, body.find(close, from) - from));
        return found;
    }
    // A scene of two speakers, the second with a parenthetical.
    static std::vector<std::pair<std::string, std::string>> TwoSpeakers()
    {
        // Seven paragraphs: the five between the heading and the action become one dual dialogue
        // when it is made from the first cue.
        return {{"Scene Heading", "INT. A - DAY"}, {"Character", "JOHN"},   {"Dialogue", "One."},
                {"Character", "MARY"},             {"Parenthetical", "(low)"}, {"Dialogue", "Two."},
                {"Action", "End."}};
    }
    // An omitted scene holding the text, at the end of the script.
    static void AppendOmittedScene(MQSPText& text, const char* content)
    {
        MQEmbeddedOmittedScene scene;
        MQTelaText sceneText(nullptr, nullptr);
        sceneText.InsertText(MQString(content), MQRangeSpec(0));
        scene.SetText(sceneText);
        // The end is taken before the insertion and used both for the selection and for the place
        // of the object, so each scene added lands behind those already there.
        const std::int32_t end = text.GetTextLength();
        text.SetSelectionRange(MQRangeSpec(end), 0);
        text.InsertEmbeddedObject(scene, MQTextPosition(end), false);
    }

    // Every kind of state a script holds.
    static std::unique_ptr<MQScript> FullScript()
    {
        // The order of the steps matters. Steps that change the length of the text, the dual
        // dialogue, the omission and the notes, come before the alternates, whose paragraph is
        // looked up by position afterwards.
        auto script = NewScript();
        Fill(*script, {{"Scene Heading", "INT. HOUSE - DAY"},
                       {"Action", "Rain."},
                       {"Character", "JOHN"},
                       {"Dialogue", "Hello."},
                       {"Character", "MARY"},
                       {"Parenthetical", "(softly)"},
                       {"Dialogue", "Hi."},
                       {"Scene Heading", "EXT. ROAD - NIGHT"},
                       {"Action", "Cars."},
                       {"Scene Heading", "INT. CAR - NIGHT"},
                       {"Character", "BOB"},
                       {"Dialogue", "Drive."}});
        MQSPText& text = script->GetText();
        MQSPTextData& data = text.GetTextData();
        SetSceneColors(*script);
        script->GetMoreContinued().GetFontSpec().SetName("Courier Marrowquill");
        text.GetScriptNoteMgr().AddDefaultNoteTypes({"Comment", "Question", "Idea"});

        // Two steps from the start lead to the third paragraph, the cue "JOHN". The block replaces
        // the two speeches, and the place it returns is the place where the cue began.
        const std::int32_t john = text.NextParagraphStart(text.NextParagraphStart(0));
        MQEmbeddedDualDialogue block(&text);
        EXPECT_EQ(block.CreateFromParagraphs(MQRangeSpec(john)), john);
        // Scenes are taken by their index in the scene list. It is rebuilt to see the text after
        // the dual dialogue, and again after the omission, since the later GetSceneHeading(0) must
        // work on the current list.
        script->RebuildSceneList();
        script->GetSceneHeading(1).Omit();
        script->RebuildSceneList();

        // Notes: one on the second paragraph, one outside the script.
        MQScriptNoteMgr& notes = text.GetScriptNoteMgr();
        MQScriptNote note;
        note.SetText("Check the rain.", MQRangeSpec(0), false, 0);
        note.SetAuthor("Ann");
        // A note that belongs in the script is put where the selection is, so the selection goes
        // to the second paragraph first. The loose note further on is added with false and needs
        // no place.
        text.SetSelectionRange(MQRangeSpec(text.NextParagraphStart(0)), 0);
        notes.AddNote(note, MQColor(65535, 0, 0), "Rain", "Question", At("20240131T093000"),
                      At("20240201T101500"), true);
        MQScriptNote loose;
        loose.SetText("Loose idea.", MQRangeSpec(0), false, 0);
        loose.SetAuthor("Ann");
        notes.AddNote(loose, MQColor::kBlack, "Idea", "Comment", At("20240102T030405"), At("20240102T030405"),
                      false);

        // Alternates on the last paragraph, its own text current.
        const std::int32_t last = text.ParagraphRangeAt(text.GetTextLength()).start;
        auto alt = std::make_unique<MQTelaText>(nullptr, nullptr);
        alt->InsertText(MQString("Go."), MQRangeSpec(0));
        const std::int32_t altId = text.GetAltManager().AddAlt(std::move(alt));
        MQSPParagraphRun* run = MQSceneRef{last, &text}.GetOrCreateParagraphRun();
        run->AppendAltId(altId);
        // With one alternate, index 0 is the alternate and index 1, the count itself, is the
        // paragraph's own text. "Drive." therefore stays current although "Go." is stored beside
        // it.
        run->SetCurrentAlt(1);

        // Scene properties on the first scene.
        const MQSceneRef first = script->GetSceneHeading(0);
        first.SetTitle("Arrival");
        first.SetSummary("They meet.");
        // Index 1 is the red of SetSceneColors, which is why the list had to be set before. The
        // opened script needs the same list to find the index again.
        first.SetColorIndex(1);
        MQCastEntryList cast;
        AddCastEntry(cast, "JOHN", "nervous", false);
        AddCastEntry(cast, "MARY", "calm", false);
        first.SetCastList(cast);
        // The number has three decimals, which is what a file keeps, so 3.125 comes back
        // unchanged.
        first.SetSceneGoal(MQSceneGoal{2, 3.125, 4});

        // The runs ascend and lie inside the text. Reading drops a run beyond the end and orders
        // the rest by position, so other values would not come back as set.
        std::vector<MQPageRun> pages(3);
        pages[0].PageNumber = "1";
        pages[1].Position = 20;
        pages[1].PageNumber = "2";
        pages[1].RevisionIDAtPageCreation = 1;
        pages[2].Position = 40;
        pages[2].LockLevel = 1;
        pages[2].PageNumber = "2A";
        text.GetLockedPageMgr().SetPageRuns(pages);

        MQRevisionMgr& revisions = text.GetRevisionMgr();
        // Sets have ids counted from 1 while the active one is given by its index from 0: index 1
        // is the pink set with id 2. The deletion runs below name their sets by id.
        std::vector<MQRevisionObject> sets(2);
        sets[0].SetID(1);
        sets[0].SetName("Blue Revision");
        sets[0].SetPageColor(MQColor::kRevisionBlue);
        sets[0].SetMark("*");
        sets[1].SetID(2);
        sets[1].SetName("Pink Revision");
        sets[1].SetPageColor(MQColor::kRevisionPink);
        sets[1].SetMark("+");
        sets[1].SetStyle(MQFontSpec::kBold);
        sets[1].SetFullRevision(true);
        revisions.SetRevisions(sets);
        revisions.SetActiveIndex(1);
        revisions.SetRevisionMode(true);
        // The mark stands at 540 points, which is 7.5 inches and fits the two decimals of the
        // file.
        revisions.SetMarkLocation(540);
        script->GetDeletionMgr().SetDeletionRuns({MQDeletionRun(12, 1), MQDeletionRun(30, 2)});

        data.GetSmartTypeCharacters() = {MQCharacter("JOHN"), MQCharacter("MARY"), MQCharacter("BOB")};
        data.GetSmartTypeLocations() = {MQNameObject("HOUSE")};
        data.SetSceneIntroSeparator(" . ");
        MQMacroObject macro;
        macro.SetName("Cut");
        macro.SetText("CUT TO:");
        macro.SetShortcut("0115");
        macro.SetElement("Transition");
        macro.SetAliasText("ct");
        text.SetMacroList({macro});
        data.GetActors() = {MQActor("Man 1", MQVoiceSpec("Alex", "David", 3, 1, 0, 2)), MQActor("Woman 1")};
        // All characters get an actor, and Mary's is changed afterwards. A character without one
        // would be given the first actor on reading, and the script made here would differ from
        // the one opened.
        for (MQCharacter& character : data.GetSmartTypeCharacters())
            character.SetActorName("Man 1");
        data.GetSmartTypeCharacters()[1].SetActorName("Woman 1");
        MQVoicePrefs& voices = data.GetVoicePrefs();
        MQCharacter narrator("Narrator");
        narrator.SetActorName("Woman 1");
        voices.SetNarrator(narrator);
        // The names of skipped elements are held in capitals. The file has them in the element's
        // own spelling, and reading turns them back.
        voices.SetSkippedElements({"ACTION", "SCENE HEADING"});
        data.GetCharacterHighlights() = {MQCharacterHighlight{"MARY", true, MQColor(0, 0, 65535)}};
        script->SetCastListSortOrder(2);
        script->SetCastListOrder({"MARY", "JOHN"});
        script->SetTargetScriptLength(95);
        MQSceneNumberMgr& numbers = text.GetSceneNumberMgr();
        numbers.SetNumberScheme(MQSceneNumberMgr::kPrefixScheme);
        numbers.ShowNumbersOnLeft = false;
        // 60 points are 0.8333 inches and are written as 0.83. Read back, that is 59.76 points and
        // rounds to 60 again.
        numbers.LeftLocation = 60;
        MQFontSpec numberFont = numbers.GetFontSpec();
        numberFont.SetSize(10);
        numberFont.SetStyle(MQFontSpec::kBold);
        numbers.SetFontSettings(numberFont);

        // Beats and a structure point on the beat board, placed and zoomed.
        const std::shared_ptr<MQDisplayBoard> board = script->GetBoard(MQDisplayBoard::kBeatBoard, 0);
        MQListMgr& lists = script->GetListMgr();
        // The ids are fixed and not generated, so the golden file and two saves in a row can be
        // compared as text.
        const std::array<std::tuple<const char*, const char*, std::int32_t>, 3> items{{
            {"Meet", "00112233-4455-4677-8899-aabbccddeeff", MQListItem::kBeat},
            {"Part", "10112233-4455-4677-8899-aabbccddeeff", MQListItem::kBeat},
            {"Midpoint", "20112233-4455-4677-8899-aabbccddeeff", MQListItem::kStructurePoint},
        }};
        for (const auto& [title, id, type] : items) {
            MQUUID uuid{};
            EXPECT_TRUE(UUIDFromString(id, uuid));
            auto item = std::make_shared<MQListItem>(type, uuid);
            item->GetAttribute(TitleKey())->SetString(title);
            item->GetAttribute(ContentKey())
                ->GetValue()
                ->InsertText(MQString(std::string(title) + " happens."), MQRangeSpec(0));
            item->GetAttribute(ColorKey())->SetColor(MQColor(0, 65535, 0));
            lists.AddListItem(board->GetSubscriberId(), item);
            // An item gets its place after it has been added to the board's list. The top is 20
            // times the length of the list of its own type at that moment, so the two beats stand
            // at 20 and 40.
            board->SetItemRect(*item, MQRect(10, 20 * static_cast<int>(lists.GetItemList(type)->size()), 150, 90));
        }
        lists.SubordinateItem(lists.GetItemList(MQListItem::kBeat)->GetItems().begin()->first,
                              MQ_SubordinateTo{1, 2.5, 1}, true);
        board->SetDisplayArea(MQRect(0, 0, 800, 600));
        // The last digit is below what the file keeps. It is written with three decimals, and the
        // test expects exactly 150 after opening.
        board->SetZoomLevel(150.0004);
        board->SetActiveScrollPosition(MQPoint(30, 40));
        return script;
    }
};

TEST_F(XMLScriptSectionsTest, AScriptWithEveryKindOfStateSavesReopensAndSavesEqual)
{
    // A script built in code has runs in fonts no read script has, so the
    // comparison is between saves of opened files; the sections after the
    // body are the same from the first save on.
    const std::unique_ptr<MQScript> script = FullScript();
    const std::string made = WriteScript(*script);
    const std::unique_ptr<MQScript> opened = ReadNewScript(made);
    const std::string saved = WriteScript(*opened);
    const std::unique_ptr<MQScript> reopened = ReadNewScript(saved);
    EXPECT_EQ(WriteScript(*reopened), saved);
    ExpectGolden(saved, "script_sections.xml");
    // The tail starts at the first end of "Content", so it holds the sections behind the body and
    // nothing of the runs in it.
    const auto afterBody = [](const std::string& body) { return body.substr(body.find("</Content>")); };
    EXPECT_EQ(afterBody(saved), afterBody(made));
    EXPECT_EQ(Bytes(opened->GetText()), Bytes(script->GetText()));
    // The script built in code has already been written by now, and writing may add to a script,
    // as it does with highlights of speakers. The dumps compare the two scripts in that state.
    EXPECT_EQ(Dump(*opened), Dump(*script));
    const std::shared_ptr<MQDisplayBoard> board = opened->GetBoard(MQDisplayBoard::kBeatBoard, 0);
    EXPECT_EQ(board->GetZoomLevel(), 150.0);
    EXPECT_EQ(board->GetDisplayArea(), MQRect(0, 0, 800, 600));
    EXPECT_EQ(board->GetZOrder().size(), 3U);
}

TEST_F(XMLScriptSectionsTest, ScriptNotesKeepTheirColourTimesPlaceAndTypes)
{
    auto script = NewScript();
    Fill(*script, {{"Action", "One"}, {"Action", "Two"}, {"Action", "Three"}});
    MQSPText& text = script->GetText();
    MQScriptNoteMgr& notes = text.GetScriptNoteMgr();
    notes.AddDefaultNoteTypes({"Comment", "Question", "Idea"});
    MQScriptNote note;
    note.SetText("Cut?", MQRangeSpec(0), false, 0);
    // The selection decides where the note goes: here, the start of the third and last paragraph.
    text.SetSelectionRange(MQRangeSpec(text.ParagraphRangeAt(text.GetTextLength()).start), 0);
    const std::int32_t id = notes.AddNote(note, MQColor(65535, 0, 0), "N", "Question", At("20240131T093000"),
                                          At("20240131T093000"), true);
    const std::string body = WriteScript(*script);
    // In the third paragraph, before its text.
    const std::size_t third = body.find("<Paragraph", body.find("<Paragraph", body.find("<Paragraph") + 1) + 1);
    EXPECT_LT(third, body.find("<ScriptNote "));
    EXPECT_LT(body.find("<ScriptNote "), body.find(">Three<"));
    EXPECT_NE(body.find("DateTime=\"20240131T093000\""), std::string::npos);

    const auto opened = ReadNewScript(body);
    MQScriptNoteMgr& read = opened->GetText().GetScriptNoteMgr();
    ASSERT_EQ(read.GetNoteCount(), 1);
    const std::shared_ptr<MQScriptNote> back = read.GetNoteAt(0).first;
    // The id belongs to the manager that holds the note and is given anew on reading. What ties
    // the note to the script is its place, checked below by finding its paragraph through the new
    // id.
    EXPECT_NE(back->GetID(), id);
    EXPECT_EQ(back->GetColor(), MQColor(65535, 0, 0));
    EXPECT_EQ(read.FindNoteParagraph(back->GetID()), opened->GetText().ParagraphRangeAt(opened->GetText().GetTextLength()).start);
    // The mended writer keeps the three types with their markers.
    ASSERT_EQ(read.GetNoteMarkers().size(), 3U);
    EXPECT_EQ(read.GetNoteMarkers()[1].GetMarker(), '?');
    EXPECT_EQ(read.GetNoteMarkers()[2].GetName(), "Idea");

    struct Case {
        const char* name;
        const char* note;
        MQColor color;
        const char* modified;
    };
    // Colours are written with four hexadecimal digits for each channel, so "#FFFF00000000" is
    // 65535, 0, 0. The first case has small values in all three channels and reads as black. The
    // second has no DateModified and must show the time of its creation.
    const Case cases[] = {
        {"foreign colour reads black", R"(Color="#000100020003" DateTime="20240131T093000" DateModified="20240201T000000")",
         MQColor::kBlack, "20240201T000000"},
        {"no DateModified is DateTime", R"(Color="#FFFF00000000" DateTime="20240131T093000")", MQColor(65535, 0, 0),
         "20240131T093000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The notes stand in the section for those outside the script, with no body at all, so
        // they can have no place and IsInScript must be false.
        const auto loose = ReadNewScript(std::string("<UnanchoredScriptNotes><ScriptNote ") + c.note +
                                         "/></UnanchoredScriptNotes>");
        const std::shared_ptr<MQScriptNote> n = loose->GetText().GetScriptNoteMgr().GetNoteAt(0).first;
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->GetColor(), c.color);
        EXPECT_EQ(TimeToIsoString(n->GetDateModified()), c.modified);
        EXPECT_FALSE(n->IsInScript());
    }
}

TEST_F(XMLScriptSectionsTest, NoteTypesAndVersionOneNotes)
{
    // Three definitions leave one type. The second entry with ID 2 replaces the first, its marker
    // "?x" is cut to its first character, and the negative ID is passed over. Active names no type
    // that exists, so the first, index 0, becomes the active one.
    const auto repeated = ReadNewScript(R"(<ScriptNoteDefinitions Active="7">
        <ScriptNoteDefinition ID="2" Name="First" Marker="!"/><ScriptNoteDefinition ID="2" Name="Second" Marker="?x"/>
        <ScriptNoteDefinition ID="-1" Name="Skipped"/></ScriptNoteDefinitions>)");
    const MQScriptNoteMgr& types = repeated->GetText().GetScriptNoteMgr();
    ASSERT_EQ(types.GetNoteMarkers().size(), 1U);
    EXPECT_EQ(types.GetNoteMarkers()[0].GetName(), "Second");
    EXPECT_EQ(types.GetNoteMarkers()[0].GetMarker(), '?');
    EXPECT_EQ(types.GetActiveNoteMarker(), 0);
    // An ID that is no number leaves no definition that can be used. The script must still have a
    // type to give to a note, so it gets a single one with id 1.
    const auto none = ReadNewScript("<ScriptNoteDefinitions><ScriptNoteDefinition ID=\"x\"/></ScriptNoteDefinitions>");
    ASSERT_EQ(none->GetText().GetScriptNoteMgr().GetNoteMarkers().size(), 1U);
    EXPECT_EQ(none->GetText().GetScriptNoteMgr().GetNoteMarkers()[0].GetID(), 1);

    // Version 1: black, no name or author, the type of id 0.
    const std::string old = R"(<Marrowquill Version="1"><ScriptNoteDefinitions><ScriptNoteDefinition ID="0" Name="Old"/>
        </ScriptNoteDefinitions><Content><Paragraph Type="Action"><ScriptNote Color="#FFFF00000000" Name="X" Author="A">
        <Paragraph><Text>Note</Text></Paragraph></ScriptNote><Text>Body</Text></Paragraph></Content>
        <UnanchoredScriptNotes><ScriptNote/></UnanchoredScriptNotes></Marrowquill>)";
    const std::unique_ptr<MQScript> script = ReadWholeDocument(old);
    ASSERT_NE(script, nullptr);
    const MQScriptNoteMgr& notes = script->GetText().GetScriptNoteMgr();
    ASSERT_EQ(notes.GetNoteCount(), 1);
    const std::shared_ptr<MQScriptNote> note = notes.GetNoteAt(0).first;
    EXPECT_EQ(note->GetColor(), MQColor::kBlack);
    EXPECT_EQ(note->GetName(), "");
    EXPECT_EQ(note->GetAuthor(), "");
    EXPECT_EQ(note->GetType(), "Old");
    EXPECT_TRUE(note->IsInScript());
    EXPECT_EQ(Bytes(*note->GetText()), "Note");
}

TEST_F(XMLScriptSectionsTest, AVersionOneDocumentTakesItsOldCastListSettingsIntoItsParagraphs)
{
    // The body has one cast list paragraph and two action paragraphs, so each rule below shows in
    // the elements alone. The text has to stay the same in all cases.
    const std::string content = R"(<Content><Paragraph Type="Scene Heading"><Text>INT. HOUSE</Text></Paragraph>
        <Paragraph Type="Cast List"><Text>(MARA)</Text></Paragraph><Paragraph Type="Action"><Text>She waits.</Text>
        </Paragraph><Paragraph Type="Character"><Text>MARA</Text></Paragraph><Paragraph Type="Action">
        <Text>The door.</Text></Paragraph></Content>)";
    struct Case {
        const char* name;
        const char* version;
        const char* settings;
        std::vector<std::string> elements;
    };
    const std::vector<std::string> unchanged{"Scene Heading", "Cast List", "Action", "Character", "Action"};
    // Paragraphs marked "Cast List" become "General", and those of the element named in the
    // settings become "Cast List". With "Action" named, (MARA) turns into General and both actions
    // into Cast List. The changes must not chain: an action that has just become a cast list must
    // not go on to General. If the script lacks the element, just the first change is made, and
    // naming "Cast List" itself changes nothing.
    const Case cases[] = {
        {"generation off", "1", R"(<AutoCastList AutomaticallyGenerate="No"/>)",
         {"Scene Heading", "General", "Action", "Character", "Action"}},
        {"generation on with the cast list element", "1",
         R"(<AutoCastList AutomaticallyGenerate="Yes" CastListElement="Cast List"/>)", unchanged},
        {"generation on with another element", "1",
         R"(<AutoCastList AutomaticallyGenerate="yes" CastListElement="Action"/>)",
         {"Scene Heading", "General", "Cast List", "Character", "Cast List"}},
        {"generation on with an element the script lacks", "1",
         R"(<AutoCastList CastListElement="Nobody"/>)",
         {"Scene Heading", "General", "Action", "Character", "Action"}},
        {"no settings: on, with the cast list element", "1", "", unchanged},
        {"a later version keeps its paragraphs", "3", R"(<AutoCastList AutomaticallyGenerate="No"/>)", unchanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old settings are a child of "PageLayout" and stand before the body. With the empty
        // settings string the section is still there, but without the element that would name a
        // choice.
        const std::string text = std::string("<Marrowquill Version=\"") + c.version +
                                 "\" DocumentType=\"Script\"><PageLayout>" + c.settings + "</PageLayout>" +
                                 content + "</Marrowquill>";
        const std::unique_ptr<MQScript> script = ReadWholeDocument(text);
        ASSERT_NE(script, nullptr);
        std::vector<std::string> elements;
        MQSPText& read = script->GetText();
        // The walk ends when NextParagraphStart gives a negative value after the last paragraph. A
        // paragraph without an element is listed as "?", which shows in the comparison instead of
        // stopping on a null pointer.
        for (std::int32_t at = 0; at >= 0; at = read.NextParagraphStart(at)) {
            const MQElement* element = read.FindElementAt(MQRangeSpec(at));
            elements.push_back(element ? element->GetName() : std::string("?"));
        }
        EXPECT_EQ(elements, c.elements);
        EXPECT_EQ(Bytes(read), "INT. HOUSE\r(MARA)\rShe waits.\rMARA\rThe door.");
    }
}

TEST_F(XMLScriptSectionsTest, DualDialogueAndOmittedScenesWriteTheirParagraphsAndReadBack)
{
    auto script = NewScript();
    Fill(*script, TwoSpeakers());
    MQSPText& text = script->GetText();
    MQEmbeddedDualDialogue block(&text);
    const std::int32_t at = text.NextParagraphStart(0);
    ASSERT_EQ(block.CreateFromParagraphs(MQRangeSpec(at)), at);
    const std::string body = WriteScript(*script);
    const std::size_t open = body.find("<DualDialogue>");
    const std::size_t close = body.find("</DualDialogue>");
    ASSERT_NE(open, std::string::npos);
    // The five are the two paragraphs of John and the three of Mary. The blank after the tag name
    // counts paragraphs that are written with a type.
    EXPECT_EQ(Count(body.substr(open, close - open), "<Paragraph "), 5);

    const auto opened = ReadNewScript(body);
    MQSPText& read = opened->GetText();
    EXPECT_EQ(Bytes(read), Bytes(text));
    // The position from the first script can be used in the opened one, since both hold the same
    // bytes. The run that has an embedded block is the dual dialogue, and its id opens the two
    // columns.
    const std::vector<MQXMLTextRun> runs = CollectTextRuns(read, read.ParagraphRangeAt(at));
    const auto object = std::find_if(runs.begin(), runs.end(), [](const MQXMLTextRun& r) { return r.embed != kTeNoBlock; });
    ASSERT_NE(object, runs.end());
    const MQEmbeddedDualDialogue columns(&read, object->embed);
    EXPECT_EQ(Bytes(*columns.GetLeftText()), "JOHN\rOne.");
    EXPECT_EQ(Bytes(*columns.GetRightText()), "MARY\r(low)\rTwo.");

    struct Case {
        const char* name;
        const char* scene;
        int paragraphs;
        const char* readBack;
        bool sceneHeading;
    };
    // A trailing return ends a paragraph and does not start another, so "EXT. ROAD\r" is written
    // as one. Its type is not a scene heading, as the text was put in without an element. An empty
    // scene is written as one empty scene heading and comes back as a single return.
    const Case cases[] = {
        {"a heading and its return", "EXT. ROAD\r", 1, "EXT. ROAD\r", false},
        {"empty: one empty Scene Heading", "", 1, "\r", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto omitted = NewScript();
        AppendOmittedScene(omitted->GetText(), c.scene);
        const std::string written = WriteScript(*omitted);
        const std::size_t from = written.find("<OmittedScene>");
        ASSERT_NE(from, std::string::npos);
        const std::string inside = written.substr(from, written.find("</OmittedScene>") - from);
        EXPECT_EQ(Count(inside, "<Paragraph "), c.paragraphs);
        EXPECT_EQ(inside.find("Type=\"Scene Heading\"") != std::string::npos, c.sceneHeading);
        const auto back = ReadNewScript(written);
        const std::vector<MQXMLTextRun> found = CollectTextRuns(back->GetText(), MQRange{0, back->GetText().GetTextLength()});
        ASSERT_FALSE(found.empty());
        // The script held nothing else, so the first run has to be the scene. A run without a
        // block would mean that its paragraphs were read as plain text.
        ASSERT_NE(found.front().embed, kTeNoBlock);
        const MQEmbeddedOmittedScene readScene(found.front().embed);
        EXPECT_EQ(Bytes(*readScene.GetText()), c.readBack);
        const MQElement* element = back->GetText().FindElementAt(MQRangeSpec(0));
        EXPECT_NE(element, nullptr);
    }
}

TEST_F(XMLScriptSectionsTest, DualDialogueColumnsKeepTheirParagraphsOverEverySaveAndOpen)
{
    // An empty column is written as one empty Scene Heading; read back, it
    // must be the empty column again, not one more paragraph of the left
    // column at every save and open.
    const std::string speeches = "<Paragraph Type=\"Character\"><Text>JOHN</Text></Paragraph>"
                                 "<Paragraph Type=\"Dialogue\"><Text>Hello.</Text></Paragraph>";
    const std::string emptyHeading = "<Paragraph Type=\"Scene Heading\"><Text></Text></Paragraph>";
    // The paragraphs are placed in the file directly, which allows columns that
    // CreateFromParagraphs would not make, such as an empty left one.
    auto inFile = [this](const std::string& inside) {
        return ReadNewScript("<Content><Paragraph Type=\"General\"><DualDialogue>" + inside +
                             "</DualDialogue></Paragraph></Content>");
    };
    auto madeFrom = [](const std::vector<std::pair<std::string, std::string>>& paragraphs) {
        auto script = NewScript();
        Fill(*script, paragraphs);
        MQEmbeddedDualDialogue block(&script->GetText());
        EXPECT_EQ(block.CreateFromParagraphs(MQRangeSpec(0)), 0);
        return script;
    };
    using Columns = std::pair<std::string, std::string>;
    auto columnsOf = [](MQScript& script) {
        MQSPText& text = script.GetText();
        const std::vector<MQXMLTextRun> runs = CollectTextRuns(text, MQRange{0, text.GetTextLength()});
        const auto object =
            std::find_if(runs.begin(), runs.end(), [](const MQXMLTextRun& r) { return r.embed != kTeNoBlock; });
        // When no block is found the name "no block" is returned as the left column. The
        // comparison then fails with a readable message and the end of the list is not
        // dereferenced.
        if (object == runs.end())
            return Columns("no block", "");
        const MQEmbeddedDualDialogue block(&text, object->embed);
        return Columns(Bytes(*block.GetLeftText()), Bytes(*block.GetRightText()));
    };
    // The script is made by a function so that each one is built inside its own trace, and a
    // failure while building it is reported under the name of the case.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<MQScript>()> make;
        const char* left;
        const char* right;
        int paragraphs;
    };
    // The second cue begins the right column. Without one, a last empty scene heading stands for
    // an empty right column, and MARY as an action stays on the left, which gives three left
    // paragraphs and four written. An empty dialogue at the end of the left column is kept as a
    // trailing return. An empty scene heading in front stands for an empty left column.
    const Case cases[] = {
        {"two speeches side by side",
         [&] { return madeFrom({{"Character", "JOHN"}, {"Dialogue", "One."}, {"Character", "MARY"},
                                {"Parenthetical", "(low)"}, {"Dialogue", "Two."}, {"Action", "End."}}); },
         "JOHN\rOne.", "MARY\r(low)\rTwo.", 5},
        {"an empty right column", [&] { return inFile(speeches + emptyHeading); }, "JOHN\rHello.", "", 3},
        {"an empty dialogue ending the left column",
         [&] { return madeFrom({{"Character", "JOHN"}, {"Dialogue", "One."}, {"Dialogue", ""}, {"Character", "MARY"},
                                {"Dialogue", "Two."}, {"Action", "End."}}); },
         "JOHN\rOne.\r", "MARY\rTwo.", 5},
        {"no second cue, the last paragraph an empty Scene Heading",
         [&] { return inFile(speeches + "<Paragraph Type=\"Action\"><Text>MARY</Text></Paragraph>" + emptyHeading); },
         "JOHN\rHello.\rMARY", "", 4},
        {"an empty left column", [&] { return inFile(emptyHeading + speeches); }, "", "JOHN\rHello.", 3},
        {"both columns empty", [&] { return inFile(emptyHeading + emptyHeading); }, "", "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<MQScript> made = c.make();
        const std::string body = WriteScript(*made);
        const std::vector<std::string> written = Fragments(body, "DualDialogue");
        ASSERT_EQ(written.size(), 1U);
        // An empty column counts as one paragraph: two for John and one for the empty right side
        // make three, and two empty columns make two.
        EXPECT_EQ(Count(written.front(), "<Paragraph "), c.paragraphs);
        std::string previous = body;
        // One more paragraph at each save would already show in the first cycle. Later cycles
        // catch a change that needs one odd state to begin with, since each opens what the last
        // one wrote.
        for (int cycle = 1; cycle <= 3; ++cycle) {
            SCOPED_TRACE(cycle);
            const std::unique_ptr<MQScript> opened = ReadNewScript(previous);
            EXPECT_EQ(columnsOf(*opened), Columns(c.left, c.right));
            const std::string again = WriteScript(*opened);
            // Each save is compared with the first one and not with the one before it, so small
            // steps cannot add up unseen.
            EXPECT_EQ(Fragments(again, "Content"), Fragments(body, "Content"));
            previous = again;
        }
    }
}

TEST_F(XMLScriptSectionsTest, EachObjectWritesAndReadsAsIfItStoodAlone)
{
    // The objects of one pass go through the same scratch scripts: nothing
    // of one may reach the next, however they differ.

    // Two scenes, each with a dual dialogue if asked: the first with a
    // parenthetical in its right column, the second in bold.
    auto withDuals = [this](bool first, bool second) {
        auto script = NewScript();
        std::vector<std::pair<std::string, std::string>> paragraphs = TwoSpeakers();
        const auto sceneB = AnnAndBob("INT. B - NIGHT");
        paragraphs.insert(paragraphs.end(), sceneB.begin(), sceneB.end());
        Fill(*script, paragraphs);
        MQSPText& text = script->GetText();
        // The first scene has seven paragraphs and the second six. Start 1 is the cue of the first
        // scene, start 8 is ANN in the second, and start 12 is the action behind the speeches, so
        // the bold covers four paragraphs.
        const std::vector<std::int32_t> starts = ParagraphStarts(text, 13);
        MQFontDesc bold = MQFontDesc::FromStyle(MQFontSpec::kBold);
        bold.SetValidStyles(MQFontDesc::kAllStyles);
        text.ApplyFontDesc(bold, MQRangeSpec(starts[8], starts[12]), false);
        // The later scene is changed first. Making a dual dialogue shortens the text behind its
        // start, so done the other way round, starts[8] would no longer point at ANN.
        if (second) {
            MQEmbeddedDualDialogue block(&text);
            EXPECT_EQ(block.CreateFromParagraphs(MQRangeSpec(starts[8])), starts[8]);
        }
        if (first) {
            MQEmbeddedDualDialogue block(&text);
            EXPECT_EQ(block.CreateFromParagraphs(MQRangeSpec(starts[1])), starts[1]);
        }
        return script;
    };
    // An empty scene follows each one with text, so anything left over from the one before would
    // appear in it.
    const char* const scenes[] = {"EXT. ROAD\r", "", "EXT. ROAD\rHe runs.\r", ""};

    // Each object as written and as read and written again, in a script of
    // its own and in one with all of them.
    struct Written {
        std::vector<std::string> duals, scenes;
    };
    // The first of the pair comes from the script as it was made and the second from a read and
    // another write, so the writing and the reading of the objects are each put to the test.
    auto write = [&](MQScript& script) {
        const std::string body = WriteScript(script);
        const std::string again = WriteScript(*ReadNewScript(body));
        return std::pair{Written{Fragments(body, "DualDialogue"), Fragments(body, "OmittedScene")},
                         Written{Fragments(again, "DualDialogue"), Fragments(again, "OmittedScene")}};
    };
    auto all = withDuals(true, true);
    for (const char* scene : scenes)
        AppendOmittedScene(all->GetText(), scene);
    const auto [written, reread] = write(*all);
    // The counts are required before the loops use them as bounds for an index. They also show
    // that no object was lost or split in the script that has them all.
    ASSERT_EQ(written.scenes.size(), std::size(scenes));
    ASSERT_EQ(reread.scenes.size(), std::size(scenes));
    ASSERT_EQ(written.duals.size(), 2U);
    ASSERT_EQ(reread.duals.size(), 2U);
    // The flag serves as the index too: false is the first dual dialogue and true the second. The
    // script made for comparison has only that one, while the other scene stays as plain
    // paragraphs.
    for (const bool second : {false, true}) {
        SCOPED_TRACE(second ? "second dual dialogue" : "first dual dialogue");
        const auto [dual, dualReread] = write(*withDuals(!second, second));
        ASSERT_EQ(dual.duals.size(), 1U);
        ASSERT_EQ(dualReread.duals.size(), 1U);
        EXPECT_EQ(written.duals[second], dual.duals.front());
        EXPECT_EQ(reread.duals[second], dualReread.duals.front());
    }
    // Each scene is written again in a script that holds nothing else. Any difference must come
    // from the objects that went before it in the full script.
    for (std::size_t i = 0; i < std::size(scenes); ++i) {
        SCOPED_TRACE(i);
        auto alone = NewScript();
        AppendOmittedScene(alone->GetText(), scenes[i]);
        const auto [own, ownReread] = write(*alone);
        ASSERT_EQ(own.scenes.size(), 1U);
        ASSERT_EQ(ownReread.scenes.size(), 1U);
        EXPECT_EQ(written.scenes[i], own.scenes.front());
        EXPECT_EQ(reread.scenes[i], ownReread.scenes.front());
    }

}

TEST_F(XMLScriptSectionsTest, DualDialoguesInARowReadBackInTheirOwnStyles)
{
    // One scratch script reads every dual dialogue of a pass: the styles of
    // one, or its elements' fonts, must not reach the runs of the next.
    constexpr std::uint32_t kPlain = 0;
    constexpr std::uint32_t kBold = MQFontSpec::kBold;
    constexpr std::uint32_t kItalic = MQFontSpec::kItalic | MQFontSpec::kUnderline;
    struct Case {
        const char* name;
        std::uint32_t styles[3];
    };
    // The orders put a plain block behind a styled one and a styled one behind a plain one, so a
    // style carried over in either direction is seen. In the last case all runs are in capitals
    // and the middle one adds bold, so a part of the style stays the same from block to block.
    const Case cases[] = {
        {"plain, bold, italic", {kPlain, kBold, kItalic}},
        {"bold, plain, bold", {kBold, kPlain, kBold}},
        {"italic, bold, plain", {kItalic, kBold, kPlain}},
        {"all caps in every run", {MQFontSpec::kAllCaps, MQFontSpec::kAllCaps | kBold, MQFontSpec::kAllCaps}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto script = NewScript();
        std::vector<std::pair<std::string, std::string>> paragraphs;
        for (const char* heading : {"INT. A - DAY", "INT. B - DAY", "INT. C - DAY"}) {
            const auto scene = AnnAndBob(heading);
            paragraphs.insert(paragraphs.end(), scene.begin(), scene.end());
        }
        Fill(*script, paragraphs);
        MQSPText& text = script->GetText();
        const std::vector<std::int32_t> starts = ParagraphStarts(text, paragraphs.size() + 1);
        // Styled and made dual from the last scene back, so that the starts
        // before each stay where they were.
        for (int i = 2; i >= 0; --i) {
            // Each scene has six paragraphs with the heading first, so its first cue is at 6 * i +
            // 1. For i = 2 that is 13, and the style runs up to 17, the action after the four
            // paragraphs of speech.
            const std::size_t first = static_cast<std::size_t>(i) * 6 + 1;
            if (c.styles[i] != kPlain) {
                MQFontDesc style = MQFontDesc::FromStyle(c.styles[i]);
                // All styles are marked as given, so the ones that the description leaves out are
                // part of it as well.
                style.SetValidStyles(MQFontDesc::kAllStyles);
                text.ApplyFontDesc(style, MQRangeSpec(starts[first], starts[first + 4]), false);
            }
            MQEmbeddedDualDialogue block(&text);
            EXPECT_EQ(block.CreateFromParagraphs(MQRangeSpec(starts[first])), starts[first]);
        }
        const std::string body = WriteScript(*script);
        const std::vector<std::string> written = Fragments(body, "DualDialogue");
        ASSERT_EQ(written.size(), 3U);
        // A plain block must be written with no Style at all, and the others must have one. This
        // checks the writing alone, so a failure in the loop below points to the reading.
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(written[i].find("Style=") != std::string::npos, c.styles[i] != kPlain) << i;
        const std::vector<std::string> reread = Fragments(WriteScript(*ReadNewScript(body)), "DualDialogue");
        ASSERT_EQ(reread.size(), 3U);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(reread[i], written[i]) << i;
    }
}

TEST_F(XMLScriptSectionsTest, AnEmptiedScratchScriptTakesTextAsANewOneDoes)
{
    // Whatever one object left in the scratch script, the next one's runs,
    // paragraph formats and elements are written as from a new script.
    auto owner = NewScript();
    auto styled = NewScript();
    Fill(*styled, AnnAndBob("INT. A - DAY"));
    MQSPText& source = styled->GetText();
    const std::vector<std::int32_t> starts = ParagraphStarts(source, 6);
    // The bold capitals cover one paragraph, the dialogue of Ann. It is the second paragraph of
    // one copy and the first of the other, so the style meets the start of the scratch text in
    // just one of them.
    MQFontDesc bold = MQFontDesc::FromStyle(MQFontSpec::kBold | MQFontSpec::kAllCaps);
    bold.SetValidStyles(MQFontDesc::kAllStyles);
    source.ApplyFontDesc(bold, MQRangeSpec(starts[2], starts[3]), false);
    // The copies are held by shared pointers for the whole test, because the cases keep bare
    // pointers to them.
    const std::shared_ptr<MQTelaText> characterFirst = source.CopyRange(MQRangeSpec(starts[1], starts[5]));
    const std::shared_ptr<MQTelaText> dialogueFirst = source.CopyRange(MQRangeSpec(starts[2], starts[5]));
    // Take hands back the scratch script's text ready for the next object. With a null text
    // nothing is inserted, so the result shows what an emptied script writes on its own.
    auto take = [&](MQXMLScratchScript& scratch, const MQTelaText* text) {
        MQSPText& body = scratch.Take(owner->GetText());
        if (text)
            body.InsertTextObject(*text, 0);
        auto xml = NewDocument();
        MQSPXMLText(*xml, body).WriteContent("Content");
        return Body(*xml);
    };
    struct Case {
        const char* name;
        const MQTelaText* before;
        const MQTelaText* after;
    };
    const Case cases[] = {
        {"character first, then dialogue first", characterFirst.get(), dialogueFirst.get()},
        {"dialogue first, then character first", dialogueFirst.get(), characterFirst.get()},
        {"the same twice", characterFirst.get(), characterFirst.get()},
        {"then nothing", dialogueFirst.get(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MQXMLScratchScript reused;
        // The result is dropped on purpose. This first use is there to leave something behind in
        // the scratch script before it is used again.
        take(reused, c.before);
        MQXMLScratchScript fresh;
        EXPECT_EQ(take(reused, c.after), take(fresh, c.after));
        // Both are taken once more to look at them empty. A length of 0 is not enough: the element
        // of the first paragraph must also match, because the next text is put into that
        // paragraph.
        MQSPText& emptied = reused.Take(owner->GetText());
        MQSPText& made = fresh.Take(owner->GetText());
        EXPECT_EQ(emptied.GetTextLength(), 0);
        EXPECT_EQ(emptied.GetElementTypeAt(MQRangeSpec(0)), made.GetElementTypeAt(MQRangeSpec(0)));
    }
}

TEST_F(XMLScriptSectionsTest, ObjectsNestedDeeperThanAScriptHoldsAreRefusedBeforeAnythingIsRead)
{
    const std::string dual = "<DualDialogue><Paragraph Type=\"Character\"><Text>A</Text></Paragraph></DualDialogue>";
    const std::string inOmitted = "<OmittedScene><Paragraph Type=\"Scene Heading\">" + dual +
                                  "<Text>H</Text></Paragraph></OmittedScene>";
    struct Case {
        const char* name;
        std::string inside;
        bool refused;
    };
    // A dual dialogue may stand in an omitted scene. Refused are a dual dialogue or an omitted
    // scene inside a dual dialogue, and an omitted scene inside an omitted scene. Unknown elements
    // in between do not hide the nesting, so the check must look through them.
    const Case cases[] = {
        {"dual dialogue in an omitted scene", inOmitted, false},
        {"dual dialogue in a column",
         "<DualDialogue><Paragraph Type=\"Character\">" + dual + "</Paragraph></DualDialogue>", true},
        {"omitted scene in an omitted scene",
         "<OmittedScene><Paragraph Type=\"Scene Heading\">" + inOmitted + "</Paragraph></OmittedScene>", true},
        {"omitted scene in a column",
         "<DualDialogue><Paragraph Type=\"Character\">" + inOmitted + "</Paragraph></DualDialogue>", true},
        {"hidden under another element",
         "<Unknown><DualDialogue><Paragraph><Unknown>" + dual + "</Unknown></Paragraph></DualDialogue></Unknown>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto script = NewScript();
        Fill(*script, {{"Action", "Kept."}});
        // The "SmartType" section stands before the body and has a character that the script
        // lacks. If any section were read before the structure is checked, ZED would be in the
        // script after the exception.
        const std::string body = "<SmartType><Characters><Character>ZED</Character></Characters></SmartType>"
                                 "<Content><Paragraph Type=\"Action\">" + c.inside + "</Paragraph></Content>";
        // For the nesting that is allowed it is enough that reading does not throw, as its result
        // is compared in other tests.
        if (!c.refused) {
            EXPECT_NO_THROW(ReadNewScript(body));
            continue;
        }
        EXPECT_THROW(ReadScript(body, *script), MQException);
        EXPECT_EQ(Bytes(script->GetText()), "Kept.");
        EXPECT_TRUE(script->GetText().GetTextData().GetSmartTypeCharacters().empty());
        // Reading without the check still refuses at the nested element.
        auto xml = Parse(body);
        // Callers may read the body alone, so the refusal must not depend on CheckStructure having
        // run. A script of its own is used, since a read that stops midway may leave part of the
        // text behind.
        auto scratch = NewScript();
        EXPECT_THROW(MQSPXMLText(*xml, scratch->GetText()).ReadContent("Content"), MQException);
    }
}

TEST_F(XMLScriptSectionsTest, PageStateFallsBackAndKeepsOnlyRunsThatFit)
{
    // Without the section: the reader's defaults.
    auto plain = ReadNewScript("");
    // Some flags are on by default and some off, so a reader that set a missing flag to one fixed
    // value would fail here.
    const MQMoreContinued& defaults = plain->GetMoreContinued();
    EXPECT_EQ(defaults.GetDialogueBottom(), "(MORE)");
    EXPECT_EQ(defaults.GetSceneTop(), "CONTINUED:");
    EXPECT_TRUE(defaults.GetDialogueTopOfNext());
    EXPECT_FALSE(defaults.GetSceneBottomOfPage());
    EXPECT_FALSE(defaults.GetContinuedNumber());
    EXPECT_EQ(defaults.GetFontSpec().GetName(), "Courier Marrowquill");

    // Flags are read without regard to case, so "YES" and "yEs" are both on. "maybe" is no flag
    // and leaves the default, which is on for this one. An empty DialogueBottom counts as missing
    // and gives "(MORE)" again.
    const auto loose = ReadNewScript(R"(<MoresAndContinueds><DialogueBreaks BottomOfPage="YES" TopOfNext="maybe"
        DialogueBottom=""/><SceneBreaks SceneTopOfNext="yEs"/></MoresAndContinueds>)");
    EXPECT_TRUE(loose->GetMoreContinued().GetDialogueBottomOfPage());
    EXPECT_TRUE(loose->GetMoreContinued().GetDialogueTopOfNext());
    EXPECT_TRUE(loose->GetMoreContinued().GetSceneTopOfNext());
    EXPECT_EQ(loose->GetMoreContinued().GetDialogueBottom(), "(MORE)");

    // A 10-character text: runs at 10 fit, 11 does not; a level below 0, a
    // repeated position and the order of the file do not survive.
    const std::string text = "<Content><Paragraph Type=\"Action\"><Text>0123456789</Text></Paragraph></Content>";
    // Six entries leave two. Position 10 is the end of the text and still fits, 11 does not. The
    // second entry for 10 loses to the first, and the one whose position is no number is dropped.
    // The run at 0 moves to the front, and its level comes back as 0 although the file says 2.
    const auto locked = ReadNewScript(text + R"(<LockedPages>
        <LockedPage Position="10" LockLevel="1" PageNumber="2A"/>
        <LockedPage Position="11" PageNumber="3"/>
        <LockedPage Position="4" LockLevel="-1" PageNumber="X"/>
        <LockedPage Position="0" LockLevel="2" PageNumber="1" RevisionIDAtPageCreation="3"/>
        <LockedPage Position="10" PageNumber="again"/>
        <LockedPage Position="x" PageNumber="no"/></LockedPages>)");
    const std::vector<MQPageRun>& runs = locked->GetText().GetLockedPageMgr().GetPageRuns();
    ASSERT_EQ(runs.size(), 2U);
    EXPECT_EQ(runs[0].Position, 0);
    EXPECT_EQ(runs[0].LockLevel, 0);
    EXPECT_EQ(runs[0].RevisionIDAtPageCreation, 3);
    EXPECT_EQ(runs[1].Position, 10);
    EXPECT_EQ(runs[1].PageNumber, "2A");
    // -1 stands for no revision. It is what a run without the attribute gets, and it must not be
    // written out as a number, as the next line checks.
    EXPECT_EQ(runs[1].RevisionIDAtPageCreation, -1);
    EXPECT_EQ(WriteScript(*locked).find("RevisionIDAtPageCreation=\"-1\""), std::string::npos);

    // Set 1 gets its page colour from the "Blue" in its name, "Tangerine" matches tan, and the
    // unknown colour of set 3 gives white. The repeated id, the id 0 and the set without an id are
    // dropped. A location of 7.50 inches is 540 points.
    const auto revised = ReadNewScript(text + R"(<Revisions ShowAllMarks="Yes" RevisionMode="Yes" ActiveSet="9" Location="7.50">
        <Revision ID="1" Name="Second Blue Revision"/><Revision ID="2" Name="Tangerine" Color="red"/>
        <Revision ID="1" Name="Repeated"/><Revision ID="0" Name="Zero"/><Revision Name="None"/>
        <Revision ID="3" Name="Extra" PageColor="#000100010001"/></Revisions>
        <DeletedText><DeletedTextLocation Offset="4"/><DeletedTextLocation RevisionID="2" Offset="99"/>
        <DeletedTextLocation RevisionID="1" Offset="3"/></DeletedText>)");
    const MQRevisionMgr& revisions = revised->GetText().GetRevisionMgr();
    ASSERT_EQ(revisions.GetRevisions().size(), 3U);
    EXPECT_EQ(revisions.GetRevisions()[0].GetPageColor(), MQColor::kRevisionBlue);
    EXPECT_EQ(revisions.GetRevisions()[1].GetPageColor(), MQColor::kRevisionTan);
    EXPECT_EQ(revisions.GetRevisions()[1].GetColor(), MQColor(65535, 0, 0));
    EXPECT_EQ(revisions.GetRevisions()[2].GetPageColor(), MQColor::kWhite);
    EXPECT_EQ(revisions.GetRevisionsShown(), 2);
    EXPECT_TRUE(revisions.GetShowPageColor());
    EXPECT_EQ(revisions.GetMarkLocation(), 540);
    const std::vector<MQDeletionRun>& deletions = revised->GetDeletionMgr().GetDeletionRuns();
    // The entry without a revision is dropped. The offset 99 is past the text and is brought back
    // to its end, 10, while 3 stays. The two keep the order of the file and are not sorted by
    // offset.
    ASSERT_EQ(deletions.size(), 2U);
    EXPECT_EQ(deletions[0].GetOffset(), 10);
    EXPECT_EQ(deletions[1].GetOffset(), 3);
    const auto noLocation = ReadNewScript("<Revisions/>");
    // The fallback is 558 points, which is 7.75 inches, and it is written out even though the file
    // had no location. With no deletions, no section for them is written at all.
    EXPECT_EQ(noLocation->GetText().GetRevisionMgr().GetMarkLocation(), 558);
    EXPECT_NE(WriteScript(*noLocation).find("Location=\"7.75\""), std::string::npos);
    EXPECT_EQ(WriteScript(*noLocation).find("<DeletedText"), std::string::npos);
}

// A speaking character without a highlight entry is written with one made
// as the highlighting makes it, off and white (a black one would colour
// the speeches black once turned on), and the script keeps it.
TEST_F(XMLScriptSectionsTest, ASpeakerWithoutAHighlightIsWrittenOffAndWhite)
{
    auto script = NewScript();
    Fill(*script, TwoSpeakers());
    MQSPTextData& data = script->GetText().GetTextData();
    // Just one of the two speakers has an entry, and it is switched on and blue. It must be
    // written unchanged beside the one that is made for John.
    data.GetCharacterHighlights() = {MQCharacterHighlight{"MARY", true, MQColor(0, 0, 65535)}};
    const std::string body = WriteScript(*script);
    EXPECT_NE(body.find(R"(<Character Color="#FFFFFFFFFFFF" Name="JOHN" Visible="No"/>)"), std::string::npos) << body;
    EXPECT_NE(body.find(R"(<Character Color="#00000000FFFF" Name="MARY" Visible="Yes"/>)"), std::string::npos) << body;
    // This is the same list the script was given, read after the write. The entry for John was
    // added to the script itself, behind the one already there, so a second save finds it in
    // place.
    const std::vector<MQCharacterHighlight>& highlights = data.GetCharacterHighlights();
    ASSERT_EQ(highlights.size(), 2U);
    EXPECT_EQ(highlights[1].name, "JOHN");
    EXPECT_EQ(highlights[1].color, MQColor::kWhite);
    EXPECT_FALSE(highlights[1].highlighted);
}

TEST_F(XMLScriptSectionsTest, ListsKeepTheirEntriesAndFallBackByTheirRules)
{
    auto script = NewScript();
    MQSPTextData& data = script->GetText().GetTextData();
    // PARK is there before the read. The "SmartType" section has no locations, so the list must
    // come out empty: the section replaces the lists as a whole and does not add to them.
    data.GetSmartTypeLocations() = {MQNameObject("PARK")};
    // Entries without a name are left out of the characters, the custom order and the highlights.
    // The first highlight for ANN counts and the second is passed over, so she stays off and
    // white. Of the alternates only id 7 remains: one has no id and 20000 is too large.
    ReadScript(R"(<SmartType><Characters><Character>ANN</Character><Character></Character></Characters></SmartType>
        <CastList SortOption="custom order"><CustomOrder><Character>B</Character><Character/></CustomOrder></CastList>
        <CharacterHighlighting><Character Name="ANN"/><Character Name="ANN" Color="#000000000000" Visible="Yes"/>
        <Character Name="BOB" Color="#FFFF00000000" Visible="Yes"/><Character Color="#000000000000"/></CharacterHighlighting>
        <AltCollection><Alt><Paragraph><Text>lost</Text></Paragraph></Alt><Alt Id="20000"/><Alt Id="7">
        <Paragraph><Text>kept</Text></Paragraph></Alt></AltCollection>)",
               *script);
    ASSERT_EQ(data.GetSmartTypeCharacters().size(), 1U);
    EXPECT_TRUE(data.GetSmartTypeLocations().empty());
    EXPECT_EQ(data.GetSceneIntroSeparator(), "");
    EXPECT_EQ(script->GetCastListSortOrder(), 0);
    EXPECT_EQ(script->GetCastListOrder(), std::vector<std::string>{"B"});
    const std::vector<MQCharacterHighlight>& highlights = data.GetCharacterHighlights();
    ASSERT_EQ(highlights.size(), 2U);
    EXPECT_EQ(highlights[0].color, MQColor::kWhite);
    EXPECT_FALSE(highlights[0].highlighted);
    EXPECT_TRUE(highlights[1].highlighted);
    EXPECT_EQ(script->GetText().GetAltManager().GetAltIds(), std::vector<std::int32_t>{7});

    // Separators keep their blanks; Current may name the paragraph's own text.
    struct Case {
        const char* name;
        const char* current;
        std::int32_t expected;
    };
    // The ids 3 and 4 remain because "x" is no number, so 0 and 1 name alternates and 2 names the
    // paragraph's own text. Anything larger is brought down to 2, and a missing or negative value
    // gives 0.
    const Case cases[] = {{"second", "1", 1}, {"the count", "2", 2}, {"beyond", "5", 2}, {"missing", nullptr, 0},
                          {"negative", "-3", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string current = c.current ? std::string(" Current=\"") + c.current + "\"" : "";
        const auto alts = ReadNewScript("<SmartType><SceneIntros Separator=\" . \"/></SmartType><Content><Paragraph "
                                        "Type=\"Dialogue\"><Text>Hi</Text><Alts" + current +
                                        "><AltId>3</AltId><AltId>x</AltId><AltId>4</AltId></Alts></Paragraph></Content>");
        const MQSPParagraphRun* run = alts->GetText().GetSPParagraphDataMgr().FindRun(MQTextPosition(0));
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->GetAlts(), (std::vector<std::int32_t>{3, 4}));
        EXPECT_EQ(run->GetCurrentAlt(), c.expected);
        EXPECT_EQ(alts->GetText().GetTextData().GetSceneIntroSeparator(), " . ");
    }
}

TEST_F(XMLScriptSectionsTest, AltIdsPastTheStoresLastIdAreLeftOut)
{
    // The store gives ids 0 to 16380; a file naming more names nothing.
    struct Case {
        const char* name;
        std::int32_t id;
        bool kept;
    };
    // The last case does not fit in 16 bits: cut down, 65537 would become 1, a valid id. It has to
    // be refused by its full value.
    const Case cases[] = {{"the last id but one", 16379, true}, {"the last id", 16380, true},
                          {"one past the last", 16381, false}, {"far past it", 20000, false},
                          {"past 16 bits", 65537, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string id = std::to_string(c.id);
        // The same id is used by the paragraph and by the store, so both sides must decide alike.
        // If just one of them dropped it, a paragraph would name an alternate that is not there.
        const auto script = ReadNewScript("<Content><Paragraph Type=\"Dialogue\"><Text>Hi</Text><Alts><AltId>" + id +
                                          "</AltId></Alts></Paragraph></Content><AltCollection><Alt Id=\"" + id +
                                          "\"><Paragraph><Text>Hello.</Text></Paragraph></Alt></AltCollection>");
        const MQSPParagraphRun* run = script->GetText().GetSPParagraphDataMgr().FindRun(MQTextPosition(0));
        const std::vector<std::int32_t> kept = c.kept ? std::vector<std::int32_t>{c.id} : std::vector<std::int32_t>{};
        // When no id is kept the paragraph may have no run at all, which counts the same as a run
        // without alternates.
        EXPECT_EQ(run ? run->GetAlts() : std::vector<std::int32_t>{}, kept);
        EXPECT_EQ(script->GetText().GetAltManager().GetAltIds(), kept);
    }
}

TEST_F(XMLScriptSectionsTest, ScenePropertiesReplaceEveryValue)
{
    auto script = NewScript();
    SetSceneColors(*script);
    // The colour is red and becomes index 1. The two beats for Bob are one entry, since names are
    // compared without case: it is held as BOB and keeps the first text. The beat without a name
    // is dropped. The number 3.14159 is rounded to 3.142.
    ReadScript(R"(<Content><Paragraph Type="Scene Heading"><SceneProperties Page="9" Length="7" Title="Old"
        Color="#FFFF00000000"><SceneArcBeats><CharacterArcBeat Name="bob">first</CharacterArcBeat>
        <CharacterArcBeat Name="BOB">second</CharacterArcBeat><CharacterArcBeat>none</CharacterArcBeat></SceneArcBeats>
        <SubordinateTo Type="StructurePoint" Number="3.14159" Order="2"/></SceneProperties><Text>INT. A</Text>
        </Paragraph></Content>)",
               *script);
    const MQSceneRef scene{0, &script->GetText()};
    EXPECT_EQ(scene.GetTitle(), "Old");
    EXPECT_EQ(scene.GetColorIndex(), 1);
    const MQCastEntryList cast = scene.GetParagraphRun()->GetCastList();
    ASSERT_EQ(cast.size(), 1U);
    EXPECT_EQ(cast.front().name, "BOB");
    EXPECT_EQ(cast.front().arcBeat, "first");
    EXPECT_EQ(scene.GetSceneGoal(), (MQSceneGoal{3, 3.142, 2}));
    // The page in the file is 9, but the label comes from the script's own pages, so the attribute
    // must have no effect.
    EXPECT_EQ(scene.GetPageLabel(), "1");

    // An empty "SceneProperties" is not the same as a missing value left alone: title, summary,
    // colour and goal must all be at their empty values afterwards.
    auto cleared = NewScript();
    SetSceneColors(*cleared);
    ReadScript(R"(<Content><Paragraph Type="Scene Heading"><SceneProperties/><Text>INT. B</Text></Paragraph></Content>)",
               *cleared);
    const MQSceneRef plain{0, &cleared->GetText()};
    EXPECT_EQ(plain.GetTitle(), "");
    EXPECT_EQ(plain.GetSummary(), "");
    EXPECT_EQ(plain.GetColorIndex(), 0);
    EXPECT_EQ(plain.GetSceneGoal(), MQSceneGoal());
    // Kind 1 has no name: written empty, read as none.
    plain.GetOrCreateParagraphRun()->SetSceneGoal(MQSceneGoal{1, 1, 1});
    const std::string written = WriteScript(*cleared);
    EXPECT_NE(written.find("<SubordinateTo Number=\"1.000\" Order=\"1\" Type=\"\"/>"), std::string::npos);
    // The script read here is a temporary that lives to the end of the full expression. The scene
    // reference points into its text, so the goal has to be taken within the same expression.
    EXPECT_EQ(MQSceneRef({0, &ReadNewScript(written)->GetText()}).GetSceneGoal(), MQSceneGoal());
}

TEST_F(XMLScriptSectionsTest, MacrosActorsAndCast)
{
    auto script = NewScript();
    MQSPText& text = script->GetText();
    MQMacroObject bare;
    MQMacroObject keyed;
    keyed.SetShortcut("0115");
    // One macro has nothing set and one has a shortcut. The pair shows that empty values are
    // written as the word "None" and that the stored "0115" is written as "Ctrl+Alt+5".
    text.SetMacroList({bare, keyed});
    MQSPTextData& data = text.GetTextData();
    data.GetActors() = {MQActor("Man 1", MQVoiceSpec("", "", 7, 2, 0, 2))};
    const std::string written = WriteScript(*script);
    EXPECT_NE(written.find("Shortcut=\"None\""), std::string::npos);
    EXPECT_NE(written.find("Element=\"None\""), std::string::npos);
    EXPECT_NE(written.find("Shortcut=\"Ctrl+Alt+5\""), std::string::npos);
    // Both macros list all elements of the script, whether or not they are active in them, so the
    // count is twice the number of elements.
    EXPECT_EQ(Count(written, "<ActivateIn "), 2 * static_cast<int>(text.GetElementVector().size()));
    // The speed of this voice has no name in the file and is written empty. The empty value then
    // reads back as a rate of 2.
    EXPECT_NE(written.find("Speed=\"\""), std::string::npos);

    const auto back = ReadNewScript(written);
    const MQMacroList& macros = back->GetText().GetMacroList();
    ASSERT_EQ(macros.size(), 2U);
    // "None" is turned back into an empty shortcut, while for the element the word itself is kept.
    EXPECT_EQ(macros[0].GetShortcut(), "");
    EXPECT_EQ(macros[0].GetElement(), "None");
    EXPECT_EQ(macros[1].GetShortcut(), "0115");
    // The elements are kept in one string, each name followed by the byte FF. The first 8
    // characters are the 7 of "General" and that byte.
    EXPECT_EQ(macros[1].GetActivateIn().substr(0, 8), "General\xFF");
    EXPECT_EQ(back->GetText().GetTextData().GetActors()[0].GetVoiceSpec().GetRate(), 2);

    auto cast = NewScript();
    cast->GetText().GetTextData().GetSmartTypeCharacters() = {MQCharacter("ANN"), MQCharacter("BOB")};
    // Two of the four actors remain, as the repeated name and the empty one are dropped, and the
    // first "Woman 1" keeps her speed. Ann's actor does not exist, so she gets the first one of
    // the list. ZED is no character of the script and is passed over. The narrator with an unknown
    // actor falls back to "Man 1", a name that is not in this list.
    ReadScript(R"(<Macros><Macro Name="M"/></Macros><Actors><Actor Name="Woman 1" Speed="Very Fast" Pitch="high"/>
        <Actor Name="Woman 1" Speed="Slow"/><Actor Name=""/><Actor Name="Boy"/></Actors>
        <Cast><Narrator Actor="Nobody"><Element Type="dialogue"/><Element Type=""/></Narrator>
        <Member Character="BOB" Actor="Boy"/><Member Character="ZED" Actor="Boy"/><Member Character="ANN" Actor="Nobody"/></Cast>)",
               *cast);
    MQSPTextData& castData = cast->GetText().GetTextData();
    ASSERT_EQ(castData.GetActors().size(), 2U);
    EXPECT_EQ(castData.GetActors()[0].GetVoiceSpec().GetRate(), 4);
    EXPECT_EQ(castData.GetActors()[0].GetVoiceSpec().GetPitch(), 2);
    EXPECT_EQ(cast->GetText().GetMacroList()[0].GetAliasFlags(), MQMacroObject::kSmartReplace);
    EXPECT_EQ(castData.GetSmartTypeCharacters()[0].GetActorName(), "Woman 1");
    EXPECT_EQ(castData.GetSmartTypeCharacters()[1].GetActorName(), "Boy");
    EXPECT_EQ(castData.GetVoicePrefs().GetNarrator().GetActorName(), "Man 1");
    // The type "dialogue" is held in capitals, and the empty one is dropped. Writing looks up the
    // element again and uses its own spelling, "Dialogue".
    EXPECT_EQ(castData.GetVoicePrefs().GetSkippedElements(), MQVoicePrefs::ElementSet{"DIALOGUE"});
    EXPECT_NE(WriteScript(*cast).find("<Element Type=\"Dialogue\"/>"), std::string::npos);

    // No "Cast": every character speaks with the first actor.
    auto noCast = NewScript();
    // The character has to be in the script before the read, because the actors are given to the
    // characters found there.
    noCast->GetText().GetTextData().GetSmartTypeCharacters() = {MQCharacter("ANN")};
    ReadScript(R"(<Actors><Actor Name="First"/><Actor Name="Second"/></Actors>)", *noCast);
    EXPECT_EQ(noCast->GetText().GetTextData().GetSmartTypeCharacters()[0].GetActorName(), "First");
}

TEST_F(XMLScriptSectionsTest, TheScriptRegistersEachBoardOnceUnderItsKind)
{
    auto script = NewScript();
    const std::shared_ptr<MQDisplayBoard> board = script->GetBoard(MQDisplayBoard::kBeatBoard, 0);
    ASSERT_NE(board, nullptr);
    // The board and the list manager must agree on the subscriber id, as the items of a board are
    // looked up by it. The beat board has type 0 there and the story map type 2.
    EXPECT_EQ(board->GetSubscriberId(), script->GetListMgr().GetSubscriberIdOfType(0));
    EXPECT_EQ(script->GetBoard(MQDisplayBoard::kStoryMap, 0)->GetSubscriberId(),
              script->GetListMgr().GetSubscriberIdOfType(2));
    // The message is checked as well as the type, which EXPECT_THROW does not do. ADD_FAILURE is
    // reached just when no exception comes.
    try {
        script->GetBoard(MQDisplayBoard::kBeatBoard, 1);
        ADD_FAILURE() << "a second beat board";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Board for specified index does not exist!");
    }
    // Registering the same board under the same id again must change nothing, so the count stays
    // at 1 and the id still leads to the same object.
    script->RegisterBoard(MQDisplayBoard::kBeatBoard, board->GetSubscriberId(), board);
    EXPECT_EQ(script->GetBoardCount(MQDisplayBoard::kBeatBoard), 1);
    EXPECT_EQ(script->GetBoardBySubscriberId(board->GetSubscriberId()), board);
}

TEST_F(XMLScriptSectionsTest, DisplayBoardsApplyOnlyToTheBoardsOfTheirKind)
{
    // The items are defined before the boards that place them. A place can be applied only to an
    // item that the board already has.
    const std::string items =
        R"(<ListItems><ListItem Id="00112233-4455-4677-8899-aabbccddeeff" Title="One" Type="Beat"/>
        <ListItem Id="10112233-4455-4677-8899-aabbccddeeff" Title="Two" Type="Beat"/></ListItems>)";
    // Kinds are matched exactly, so "Navigator" and the lower case "beat" apply to no board, and
    // their sizes and zooms must not show up. The third entry is the one for the beat board. A
    // negative part makes the whole scroll origin fall back to 0,0. An id that no item has, and
    // one that is no uuid, place nothing.
    const auto read = ReadNewScript(
        items + R"(<DisplayBoards><DisplayBoard Type="Navigator" Width="5" Height="5" ZoomLevel="50"/>
        <DisplayBoard Type="beat" Width="7" Height="7" ZoomLevel="70"/>
        <DisplayBoard Type="Beat" Width="640" Height="480" ScrollOrigin="-5,3" ZoomLevel="150.0004">
        <Item Id="00112233-4455-4677-8899-aabbccddeeff" Left="-1" Top="2" Width="30" Height="40"/>
        <Item Id="10112233-4455-4677-8899-aabbccddeeff" Left="1" Top="2" Width="30" Height="40"/>
        <Item Id="30112233-4455-4677-8899-aabbccddeeff" Left="1" Top="2" Width="30" Height="40"/>
        <Item Id="not a uuid"/></DisplayBoard>
        <DisplayBoard Type="StoryMap" ScrollOrigin="12,13" ZoomLevel="-2"/></DisplayBoards>)");
    const std::shared_ptr<MQDisplayBoard> beats = read->GetBoard(MQDisplayBoard::kBeatBoard, 0);
    EXPECT_EQ(beats->GetDisplayArea(), MQRect(0, 0, 640, 480));
    EXPECT_EQ(beats->GetZoomLevel(), 150.0);
    EXPECT_EQ(beats->GetActiveScrollPosition(), MQPoint(0, 0));
    const MQListMgr& lists = read->GetListMgr();
    const std::shared_ptr<MQSubscriberList> shown = lists.GetSubscriberList(beats->GetSubscriberId());
    ASSERT_EQ(shown->GetItems().size(), 2U);
    // An item placed outside the board keeps the first place the board gives it.
    const auto firstItem = shown->GetItems().begin();
    const std::shared_ptr<MQItem> first = firstItem->second->GetItemForSubscriber(beats->GetSubscriberId());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetRect(), MQRect(0, 0, 240, 100));
    EXPECT_EQ(std::next(firstItem)->second->GetItemForSubscriber(beats->GetSubscriberId())->GetRect(),
              MQRect(1, 2, 30, 40));
    EXPECT_EQ(beats->GetZOrder().size(), 2U);

    const std::shared_ptr<MQDisplayBoard> map = read->GetBoard(MQDisplayBoard::kStoryMap, 0);
    // A zoom that is not positive gives 100. The story map had a scroll origin but no size, so the
    // first is taken and its area stays empty: the values are judged one by one.
    EXPECT_EQ(map->GetZoomLevel(), 100.0);
    EXPECT_EQ(map->GetActiveScrollPosition(), MQPoint(12, 13));
    EXPECT_EQ(map->GetDisplayArea(), MQRect());

    // Written back by kind: the beat board first, whatever its uuid.
    const std::string written = WriteScript(*read);
    // Attributes are written with Height first, so the height of 480 is enough to find the beat
    // board. It must be required before its place is compared, because npos would not be smaller
    // than any other place.
    const std::size_t beat = written.find("<DisplayBoard Height=\"480\"");
    ASSERT_NE(beat, std::string::npos);
    EXPECT_LT(beat, written.find("Type=\"StoryMap\""));
    EXPECT_NE(written.find("ZoomLevel=\"150.000\""), std::string::npos);
    EXPECT_EQ(written.find("30112233"), std::string::npos);
}

TEST_F(XMLScriptSectionsTest, SceneNumberOptionsTakeOnlyTheValuesThatRead)
{
    struct Case {
        const char* name;
        const char* attributes;
        std::int32_t scheme;
        bool left;
        std::int32_t leftLocation;
        std::int32_t rightLocation;
    };
    // The script's own settings: scheme 1, left numbers off, at 10 and 500 points.
    const Case cases[] = {
        {"all read", R"(NumberScheme="1A" ShowNumbersOnLeft="Yes" LeftLocation="0.5" RightLocation="2 cm")",
         MQSceneNumberMgr::kSuffixScheme, true, 36, 57},
        {"unknown scheme and flag", R"(NumberScheme="B3" ShowNumbersOnLeft="maybe")", MQSceneNumberMgr::kPrefixScheme,
         false, 10, 500},
        {"negative and unreadable locations", R"(LeftLocation="-1" RightLocation="far")",
         MQSceneNumberMgr::kPrefixScheme, false, 10, 500},
        {"empty locations", R"(LeftLocation="" RightLocation="" NumberScheme="")", MQSceneNumberMgr::kPrefixScheme,
         false, 10, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto script = NewScript();
        MQSceneNumberMgr& numbers = script->GetText().GetSceneNumberMgr();
        // The settings differ from what the first case expects, and the other cases expect exactly
        // these back. Both a value that is applied and one that is left alone can then be seen.
        numbers.SetNumberScheme(MQSceneNumberMgr::kPrefixScheme);
        numbers.ShowNumbersOnLeft = false;
        numbers.LeftLocation = 10;
        numbers.RightLocation = 500;
        // The font is the same in all cases. It must be read even when none of the attributes
        // beside it can be.
        ReadScript(std::string("<SceneNumberOptions ") + c.attributes +
                       R"(><FontSpec Size="9" Style="Bold"/></SceneNumberOptions>)",
                   *script);
        EXPECT_EQ(numbers.GetNumberScheme(), c.scheme);
        EXPECT_EQ(numbers.ShowNumbersOnLeft, c.left);
        EXPECT_TRUE(numbers.ShowNumbersOnRight);
        EXPECT_EQ(numbers.LeftLocation, c.leftLocation);
        EXPECT_EQ(numbers.RightLocation, c.rightLocation);
        EXPECT_EQ(numbers.GetFontSpec().GetSize(), 9);
        EXPECT_EQ(numbers.GetFontSpec().GetStyle(), MQFontSpec::kBold);
    }

    // Without the section nothing changes; a scheme a file cannot name is not written.
    auto script = NewScript();
    MQSceneNumberMgr& numbers = script->GetText().GetSceneNumberMgr();
    // Scheme 7 has no name in a file. The section is still written for the other settings, but
    // without the attribute, since a made up name could not be read back.
    numbers.SetNumberScheme(7);
    numbers.LeftLocation = 10;
    ReadScript("<Content/>", *script);
    EXPECT_EQ(numbers.GetNumberScheme(), 7);
    EXPECT_EQ(numbers.LeftLocation, 10);
    const std::string written = WriteScript(*script);
    const std::size_t options = written.find("<SceneNumberOptions ");
    ASSERT_NE(options, std::string::npos);
    EXPECT_EQ(written.find("NumberScheme", options), std::string::npos);
    // 10 points are 0.1389 inches and are written as 0.14. Read again, that is 10.08 points and
    // rounds to 10, so the value survives the two decimals.
    EXPECT_NE(written.find("LeftLocation=\"0.14\"", options), std::string::npos);
}

TEST_F(XMLScriptSectionsTest, SceneNumberLocationsAreInchesOfTwoDecimals)
{
    const struct {
        const char* name;
        std::int32_t points;
        // One point is 0.0139 inches and is written as 0.01, which is 0.72 points. Reading has to
        // round this to 1; cutting it off would give 0 and move the number.
        const char* inches;
    } cases[] = {{"three quarters of an inch", 54, "0.75"}, {"one point", 1, "0.01"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto script = NewScript();
        MQSceneNumberMgr& numbers = script->GetText().GetSceneNumberMgr();
        numbers.LeftLocation = c.points;
        numbers.RightLocation = c.points;
        const std::string written = WriteScript(*script);
        EXPECT_NE(written.find(std::string("LeftLocation=\"") + c.inches + "\""), std::string::npos);
        EXPECT_NE(written.find(std::string("RightLocation=\"") + c.inches + "\""), std::string::npos);
        auto read = NewScript();
        MQSceneNumberMgr& back = read->GetText().GetSceneNumberMgr();
        // 300 is far from both expected values, so the check below cannot pass unless the location
        // was really read. The right one is remembered first, as it must come through the negative
        // input unchanged.
        back.LeftLocation = 300;
        const std::int32_t right = back.RightLocation;
        ReadScript(std::string("<SceneNumberOptions LeftLocation=\"") + c.inches + "\" RightLocation=\"-0.5\"/>",
                   *read);
        EXPECT_EQ(back.LeftLocation, c.points);
        // A negative location is passed over.
        EXPECT_EQ(back.RightLocation, right);
    }
    // The same rule is tried for the left location, this time with no valid value beside it: the
    // section is there, but its single attribute must have no effect.
    auto script = NewScript();
    MQSceneNumberMgr& numbers = script->GetText().GetSceneNumberMgr();
    numbers.LeftLocation = 40;
    ReadScript(R"(<SceneNumberOptions LeftLocation="-0.5"/>)", *script);
    EXPECT_EQ(numbers.LeftLocation, 40);
}

} // namespace
