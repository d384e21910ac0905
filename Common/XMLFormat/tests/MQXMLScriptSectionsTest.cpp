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

} // namespace
