// The script's own sections: a script holding every kind of state written,
// read into a new script and written again, and the cases of each section.
#include "Common/XMLFormat/tests/MQXMLTextTestSupport.h"

#include "Common/Foundation/MQDateTimeUtils.h"
#include "Common/Foundation/MQException.h"
#include "Common/ScriptDocuments/MQEmbeddedDualDialogue.h"
#include "Common/ScriptDocuments/MQEmbeddedOmittedScene.h"
#include "Common/ScriptDocuments/MQSPParagraphRun.h"
#include "Common/ScriptDocuments/MQSPTextData.h"
#include "Common/ScriptDocuments/MQSceneRef.h"
#include "Common/ScriptModel/MQScriptNote.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"
#include "Common/XMLFormat/MQSPXMLText.h"
#include "Common/XMLFormat/MQXMLScriptSections.h"
#include "Common/XMLFormat/MQXMLTextRuns.h"
#include "TelaText/Common/MQEmbeddedRef.h"

#include <boost/date_time/posix_time/posix_time.hpp>

namespace {

class XMLScriptSectionsTest : public XMLTextTest {
protected:
    // The body and the script's own sections, as a document body.
    static std::string WriteScript(MQScript& script)
    {
        auto xml = NewDocument();
        MQXMLScriptSections sections(*xml, script);
        sections.PrepareForWriting();
        MQSPXMLText(*xml, script.GetText()).WriteContent("Content");
        sections.Write();
        return Body(*xml);
    }
    static void ReadScript(const std::string& body, MQScript& script)
    {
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
        script.GetText().GetTextData().GetNamedColors() = {MQNamedColor(MQColor::kWhite, "White"),
                                                           MQNamedColor(MQColor(65535, 0, 0), "Red")};
    }
    static std::unique_ptr<MQScript> ReadNewScript(const std::string& body)
    {
        auto script = NewScript();
        SetSceneColors(*script);
        ReadScript(body, *script);
        return script;
    }
    static MQScriptNote::Time At(const std::string& iso) { return StringToTime(iso); }

    // Every kind of state a script holds.
    static std::unique_ptr<MQScript> FullScript()
    {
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

        const std::int32_t john = text.NextParagraphStart(text.NextParagraphStart(0));
        MQEmbeddedDualDialogue block(&text);
        EXPECT_EQ(block.CreateFromParagraphs(MQRangeSpec(john)), john);
        script->RebuildSceneList();
        script->GetSceneHeading(1).Omit();
        script->RebuildSceneList();

        // Notes: one on the second paragraph, one outside the script.
        MQScriptNoteMgr& notes = text.GetScriptNoteMgr();
        MQScriptNote note;
        note.SetText("Check the rain.", MQRangeSpec(0), false, 0);
        note.SetAuthor("Ann");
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
        run->SetCurrentAlt(1);

        // Scene properties on the first scene.
        const MQSceneRef first = script->GetSceneHeading(0);
        first.SetTitle("Arrival");
        first.SetSummary("They meet.");
        first.SetColorIndex(1);
        MQCastEntryList cast;
        AddCastEntry(cast, "JOHN", "nervous", false);
        AddCastEntry(cast, "MARY", "calm", false);
        first.SetCastList(cast);
        first.SetSceneGoal(MQSceneGoal{2, 3.125, 4});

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
        for (MQCharacter& character : data.GetSmartTypeCharacters())
            character.SetActorName("Man 1");
        data.GetSmartTypeCharacters()[1].SetActorName("Woman 1");
        MQVoicePrefs& voices = data.GetVoicePrefs();
        MQCharacter narrator("Narrator");
        narrator.SetActorName("Woman 1");
        voices.SetNarrator(narrator);
        voices.SetSkippedElements({"ACTION", "SCENE HEADING"});
        data.GetCharacterHighlights() = {MQCharacterHighlight{"MARY", true, MQColor(0, 0, 65535)}};
        script->SetCastListSortOrder(2);
        script->SetCastListOrder({"MARY", "JOHN"});
        script->SetTargetScriptLength(95);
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
    const auto afterBody = [](const std::string& body) { return body.substr(body.find("</Content>")); };
    EXPECT_EQ(afterBody(saved), afterBody(made));
    EXPECT_EQ(Bytes(opened->GetText()), Bytes(script->GetText()));
    EXPECT_EQ(Dump(*opened), Dump(*script));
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
    const Case cases[] = {
        {"foreign colour reads black", R"(Color="#000100020003" DateTime="20240131T093000" DateModified="20240201T000000")",
         MQColor::kBlack, "20240201T000000"},
        {"no DateModified is DateTime", R"(Color="#FFFF00000000" DateTime="20240131T093000")", MQColor(65535, 0, 0),
         "20240131T093000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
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
    const auto repeated = ReadNewScript(R"(<ScriptNoteDefinitions Active="7">
        <ScriptNoteDefinition ID="2" Name="First" Marker="!"/><ScriptNoteDefinition ID="2" Name="Second" Marker="?x"/>
        <ScriptNoteDefinition ID="-1" Name="Skipped"/></ScriptNoteDefinitions>)");
    const MQScriptNoteMgr& types = repeated->GetText().GetScriptNoteMgr();
    ASSERT_EQ(types.GetNoteMarkers().size(), 1U);
    EXPECT_EQ(types.GetNoteMarkers()[0].GetName(), "Second");
    EXPECT_EQ(types.GetNoteMarkers()[0].GetMarker(), '?');
    EXPECT_EQ(types.GetActiveNoteMarker(), 0);
    const auto none = ReadNewScript("<ScriptNoteDefinitions><ScriptNoteDefinition ID=\"x\"/></ScriptNoteDefinitions>");
    ASSERT_EQ(none->GetText().GetScriptNoteMgr().GetNoteMarkers().size(), 1U);
    EXPECT_EQ(none->GetText().GetScriptNoteMgr().GetNoteMarkers()[0].GetID(), 1);

    // Version 1: black, no name or author, the type of id 0.
    auto xml = MQXMLFactory::Get().NewXML();
    const std::string old = R"(<Marrowquill Version="1"><ScriptNoteDefinitions><ScriptNoteDefinition ID="0" Name="Old"/>
        </ScriptNoteDefinitions><Content><Paragraph Type="Action"><ScriptNote Color="#FFFF00000000" Name="X" Author="A">
        <Paragraph><Text>Note</Text></Paragraph></ScriptNote><Text>Body</Text></Paragraph></Content>
        <UnanchoredScriptNotes><ScriptNote/></UnanchoredScriptNotes></Marrowquill>)";
    MQMemObject block;
    block.Write(old.data(), int32_t(old.size()));
    ASSERT_TRUE(xml->Parse(block));
    auto script = NewScript();
    MQXMLScriptSections sections(*xml, *script);
    sections.ReadBeforeContent();
    MQSPXMLText(*xml, script->GetText()).ReadContent("Content");
    sections.ReadAfterContent();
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

TEST_F(XMLScriptSectionsTest, DualDialogueAndOmittedScenesWriteTheirParagraphsAndReadBack)
{
    auto script = NewScript();
    Fill(*script, {{"Scene Heading", "INT. A - DAY"},
                   {"Character", "JOHN"},
                   {"Dialogue", "One."},
                   {"Character", "MARY"},
                   {"Parenthetical", "(low)"},
                   {"Dialogue", "Two."},
                   {"Action", "End."}});
    MQSPText& text = script->GetText();
    MQEmbeddedDualDialogue block(&text);
    const std::int32_t at = text.NextParagraphStart(0);
    ASSERT_EQ(block.CreateFromParagraphs(MQRangeSpec(at)), at);
    const std::string body = WriteScript(*script);
    const std::size_t open = body.find("<DualDialogue>");
    const std::size_t close = body.find("</DualDialogue>");
    ASSERT_NE(open, std::string::npos);
    EXPECT_EQ(Count(body.substr(open, close - open), "<Paragraph "), 5);

    const auto opened = ReadNewScript(body);
    MQSPText& read = opened->GetText();
    EXPECT_EQ(Bytes(read), Bytes(text));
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
    const Case cases[] = {
        {"a heading and its return", "EXT. ROAD\r", 1, "EXT. ROAD\r", false},
        {"empty: one empty Scene Heading", "", 1, "\r", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto omitted = NewScript();
        MQEmbeddedOmittedScene scene;
        MQTelaText sceneText(nullptr, nullptr);
        sceneText.InsertText(MQString(c.scene), MQRangeSpec(0));
        scene.SetText(sceneText);
        omitted->GetText().InsertEmbeddedObject(scene, MQTextPosition(0), false);
        const std::string written = WriteScript(*omitted);
        const std::size_t from = written.find("<OmittedScene>");
        ASSERT_NE(from, std::string::npos);
        const std::string inside = written.substr(from, written.find("</OmittedScene>") - from);
        EXPECT_EQ(Count(inside, "<Paragraph "), c.paragraphs);
        EXPECT_EQ(inside.find("Type=\"Scene Heading\"") != std::string::npos, c.sceneHeading);
        const auto back = ReadNewScript(written);
        const std::vector<MQXMLTextRun> found = CollectTextRuns(back->GetText(), MQRange{0, back->GetText().GetTextLength()});
        ASSERT_FALSE(found.empty());
        ASSERT_NE(found.front().embed, kTeNoBlock);
        const MQEmbeddedOmittedScene readScene(found.front().embed);
        EXPECT_EQ(Bytes(*readScene.GetText()), c.readBack);
        const MQElement* element = back->GetText().FindElementAt(MQRangeSpec(0));
        EXPECT_NE(element, nullptr);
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
        const std::string body = "<SmartType><Characters><Character>ZED</Character></Characters></SmartType>"
                                 "<Content><Paragraph Type=\"Action\">" + c.inside + "</Paragraph></Content>";
        if (!c.refused) {
            EXPECT_NO_THROW(ReadNewScript(body));
            continue;
        }
        EXPECT_THROW(ReadScript(body, *script), MQException);
        EXPECT_EQ(Bytes(script->GetText()), "Kept.");
        EXPECT_TRUE(script->GetText().GetTextData().GetSmartTypeCharacters().empty());
        // Reading without the check still refuses at the nested element.
        auto xml = Parse(body);
        auto scratch = NewScript();
        EXPECT_THROW(MQSPXMLText(*xml, scratch->GetText()).ReadContent("Content"), MQException);
    }
}

} // namespace
