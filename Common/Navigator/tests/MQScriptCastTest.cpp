// The cast helpers over API-built scripts: who speaks in a scene (cues and
// dual dialogue), the script's whole cast, the list operations, fresh
// names, the checks and undoable edits of non-speaking characters, and the
// automatic cast list element.
#include "Common/Navigator/tests/NavigatorTestSupport.h"

#include "Common/Navigator/MQScriptCast.h"

#include "Common/ScriptDocuments/MQAutoCastListProcessor.h"
#include "Common/ScriptDocuments/MQEmbeddedDualDialogue.h"
#include "Common/ScriptDocuments/MQSPParagraphRun.h"

#include "Common/Framework/MQUndoMgr.h"

#include <gtest/gtest.h>

namespace {

// "NAME+" for a speaking entry, "NAME-" for a silent one, ":beat" when it has one.
std::string CastText(const MQCastEntryList& list)
{
    std::string out;
    for (const MQCastEntry& entry : list) {
        out += (out.empty() ? "" : " ") + entry.name + (entry.speaking ? "+" : "-");
        if (!entry.arcBeat.empty())
            out += ":" + entry.arcBeat;
    }
    return out;
}

// The entries get empty beats, so CastText shows them as name and sign alone.
MQCastEntryList List(const std::vector<std::pair<std::string, bool>>& entries)
{
    MQCastEntryList list;
    for (const auto& [name, speaking] : entries)
        list.emplace_back(name, std::string(), speaking);
    return list;
}

// Listens from construction to destruction. It lives on a test's stack, so it has to leave the
// notification centre before it goes, or a later notice would reach a dead object.
class PropertiesHeard : public MQObserver {
public:
    PropertiesHeard() { MQNotificationCenter::GetInstance().AddObserver(this, MQString(kMQScenePropertiesChanged), nullptr); }
    ~PropertiesHeard() override { MQNotificationCenter::GetInstance().RemoveObserver(this, MQString(), nullptr); }
    void Notify(const MQNotification& notification) override { parameters.push_back(notification.GetParameter().str()); }
    std::vector<std::string> parameters;
};

class ScriptCastTest : public NavigatorTest {
public:
    void Fill(const std::vector<std::pair<std::string, std::string>>& paragraphs)
    {
        FillScript(Front(), paragraphs);
        Front().UpdateSceneListNow();
        // What the periodic action does after the typing.
        Front().RefreshChangedScenes();
    }
    MQSceneRef Scene(std::int32_t index) { return Front().GetSceneHeading(index); }
    // Works the cast out from the scene's text, where Kept() below shows what is stored; comparing
    // the two tells whether a rebuild has taken place.
    std::string Cast(std::int32_t index) { return CastText(MQScriptCast(&Front()).GetSceneCast(Scene(index))); }
    // The kept list, read without a rebuild.
    std::string Kept(std::int32_t index)
    {
        const MQSPParagraphRun* run = Scene(index).GetParagraphRun();
        return run ? CastText(run->GetCastList()) : std::string();
    }
    std::string FrontContent()
    {
        const MQSPText& text = Front().GetText();
        std::string out;
        for (std::int32_t i = 0; i < text.GetTextLength(); ++i)
            out.push_back(static_cast<char>(text.CharAt(i)));
        return out;
    }
    // Gives the first occurrence, so a name used to find its cue must not appear earlier in the
    // script. A text that isn't there comes out as -1.
    std::int32_t Offset(const std::string& text) { return static_cast<std::int32_t>(FrontContent().find(text)); }
    // "Element:text" per paragraph, joined by " | ".
    std::string FrontDump()
    {
        MQSPText& text = Front().GetText();
        std::string out;
        // NextParagraphStart gives a negative value after the last paragraph, which ends the loop.
        for (std::int32_t s = 0; s >= 0; s = text.NextParagraphStart(s)) {
            const MQElement* e = text.FindElementAt(MQRangeSpec(s));
            const MQRange p = text.ParagraphRangeAt(s);
            std::string content;
            // The paragraph end belongs to the paragraph's range and is dropped, so an empty
            // paragraph reads as its element name and a colon.
            for (std::int32_t i = p.start; i < p.end; ++i)
                if (text.CharAt(i) != '\r')
                    content.push_back(static_cast<char>(text.CharAt(i)));
            out += (out.empty() ? "" : " | ") + (e ? e->GetName() : std::string("-")) + ":" + content;
        }
        return out;
    }
};

TEST_F(ScriptCastTest, ASceneSpeakersAreItsCuesOnceEachInOrderOfFirstCue)
{
    Fill({{"Scene Heading", "INT. ROOM - DAY"},
          {"Character", "ANNA"},
          {"Dialogue", "One."},
          {"Character", "BEN"},
          {"Dialogue", "Two."},
          {"Character", "anna (V.O.)"},
          {"Dialogue", "Three."},
          {"Character", ""},
          {"Scene Heading", "INT. HALL - NIGHT"},
          {"Character", "CARL (CONT'D)"},
          {"Dialogue", "Four."}});
    // A stored silent BEN, with a beat, merges into the speaking one.
    Scene(0).SetCastList(MQCastEntryList{{"BEN", "waits", false}, {"DORA", "", false}});
    // Speakers come first in cue order, and the silent DORA follows. BEN's stored beat survives
    // although his entry now speaks. "anna (V.O.)" adds no one, since the extension and the case
    // are ignored.
    EXPECT_EQ(Cast(0), "ANNA+ BEN+:waits DORA-");
    // An extension names nobody new, an empty cue nobody at all.
    EXPECT_EQ(Cast(1), "CARL+");
    // The stored lists rebuilt the same way, sorted by the script's order.
    Front().RebuildCastList(Scene(0));
    EXPECT_EQ(Kept(0), "ANNA+ BEN+:waits DORA-");
    // The rebuild can be asked of the scene or, as above, of the document; both leave their result
    // in the kept list.
    Scene(1).RebuildCastList();
    EXPECT_EQ(Kept(1), "CARL+");
}

TEST_F(ScriptCastTest, BothColumnsOfDualDialogueSpeakBeforeTheNextCue)
{
    Fill({{"Scene Heading", "INT. ROOM - DAY"},
          {"Character", "ANNA"},
          {"Dialogue", "Left."},
          {"Character", "BEN"},
          {"Dialogue", "Right."},
          {"Character", "CARL"},
          {"Dialogue", "After."}});
    MQEmbeddedDualDialogue made(&Front().GetText());
    const std::int32_t at = Offset("ANNA");
    // The new block stands where the first cue stood. It takes in the cues and dialogue of ANNA
    // and BEN, so their names are no longer in the script's own text.
    ASSERT_EQ(made.CreateFromParagraphs(MQRangeSpec(at)), at);
    Front().UpdateSceneListNow();
    // CARL coming last shows that the block is read at its place in the scene and not after the
    // plain cues.
    EXPECT_EQ(Cast(0), "ANNA+ BEN+ CARL+");
}

TEST_F(ScriptCastTest, AnOmittedSceneAnswersItsStoredList)
{
    Fill({{"Scene Heading", "INT. ROOM - DAY"},
          {"Character", "ANNA"},
          {"Dialogue", "One."},
          {"Scene Heading", "INT. HALL - NIGHT"},
          {"Character", "BEN"},
          {"Dialogue", "Two."}});
    // The list has to be stored before the scene is omitted, since the cues leave the script with
    // it. ZED has no cue anywhere, so finding that name proves that the stored list is answered.
    Scene(0).RebuildCastList();
    Scene(0).AddCastMember("ZED", "", false);
    Scene(0).Omit();
    Front().UpdateSceneListNow();
    EXPECT_EQ(Cast(0), "ANNA+ ZED-");
    // The omitted scene keeps its place in the scene list, so the second scene is still index 1.
    EXPECT_EQ(Cast(1), "BEN+");
}

TEST_F(ScriptCastTest, TheScriptCastListsEachNameOnceAtItsFirstScene)
{
    Fill({{"Scene Heading", "INT. ONE"},
          {"Action", "Quiet."},
          {"Scene Heading", "INT. TWO"},
          {"Character", "BEN"},
          {"Dialogue", "Hi."},
          {"Character", "ANNA"},
          {"Dialogue", "Hello."},
          {"Scene Heading", "INT. THREE"},
          {"Character", "CARL"},
          {"Dialogue", "Yes."}});
    // ANNA is silent here and speaks in the next scene; BEN speaks there and is silent in the one
    // after. Both orders of the two states are covered.
    Scene(0).SetCastList(MQCastEntryList{{"ANNA", "first beat", false}});
    Scene(0).GetParagraphRun()->SetCastListBuilt(true);
    Scene(2).SetCastList(MQCastEntryList{{"BEN", "", false}, {"CARL", "", true}});
    Scene(2).GetParagraphRun()->SetCastListBuilt(true);
    Front().RebuildCastList(Scene(1));
    // ANNA stands first because of the silent entry in the first scene, keeps its beat and is
    // marked as speaking by her later cue. BEN's later silent entry doesn't take his speaking mark
    // away.
    EXPECT_EQ(CastText(MQScriptCast(&Front()).GetScriptCast()), "ANNA+:first beat BEN+ CARL+");
    EXPECT_EQ(CastText(MQScriptCast(nullptr).GetScriptCast()), "");
}

TEST_F(ScriptCastTest, ListOperations)
{
    MQCastEntryList list = List({{"ANNA", true}, {"ANNA", false}});
    // The silent entry is spelled differently from the name passed in, so its removal shows that
    // case is ignored; the speaking ANNA stays.
    list.back().name = "Anna";
    RemoveNonSpeakingCastEntry(list, "ANNA");
    EXPECT_EQ(CastText(list), "ANNA+");

    const MQCastEntryList three = List({{"A", true}, {"B", true}, {"C", true}});
    // The target is a gap counted before the entry is taken out: moving 1 to 2 puts B back where
    // it was, and 0 to 3, the list's size, puts A at the end. An index outside the list changes
    // nothing.
    const struct {
        std::int32_t from, to;
        const char* after;
    } moves[] = {{2, 0, "C+ A+ B+"}, {1, 2, "A+ B+ C+"}, {0, 3, "B+ C+ A+"}, {1, 1, "A+ B+ C+"},
                 {-1, 0, "A+ B+ C+"}, {3, 0, "A+ B+ C+"}, {0, -1, "A+ B+ C+"}};
    for (const auto& m : moves) {
        SCOPED_TRACE(std::to_string(m.from) + " to " + std::to_string(m.to));
        MQCastEntryList moved = three;
        MoveCastEntry(moved, m.from, m.to);
        EXPECT_EQ(CastText(moved), m.after);
    }

    MQCastEntryList sorted = List({{"BEN", false}, {"CARL", true}, {"ANNA", true}, {"ABE", false}});
    // Speaking entries go first in the order they had, CARL before ANNA, and the silent ones
    // follow by name.
    SortCastList(sorted, 1);
    EXPECT_EQ(CastText(sorted), "CARL+ ANNA+ ABE- BEN-");
    // This call starts from the list sorted above, so it shows just that this mode leaves that
    // order as it is.
    SortCastList(sorted, 2);
    EXPECT_EQ(CastText(sorted), "CARL+ ANNA+ ABE- BEN-");

    MQCastEntryList ordered = List({{"ANNA", true}, {"ZED", true}, {"CARL", true}, {"BOB", true}});
    // Names in the given order go first; ZED and BOB aren't in it and follow in the order they
    // had.
    SortCastListByOrder(ordered, {"CARL", "ANNA"});
    EXPECT_EQ(CastText(ordered), "CARL+ ANNA+ ZED+ BOB+");

    MQCastEntryList merged = List({{"ANNA", false}});
    merged.front().arcBeat = "kept";
    // An entry already there keeps its own beat and starts to speak if the other one does. Names
    // are compared exactly here, so BEN and Ben stay two entries, unlike in
    // RemoveNonSpeakingCastEntry.
    MergeCastLists(merged, MQCastEntryList{{"ANNA", "other", true}, {"BEN", "b", false}, {"Ben", "", true}});
    EXPECT_EQ(CastText(merged), "ANNA+:kept BEN-:b Ben+");

    // Renamed onto a name there (any case): the old entry goes, the one
    // there speaks; onto a new name: the entry comes back upper-cased.
    MQCastEntryList renamed = List({{"ANNA", true}, {"Joan", false}, {"ZED", false}});
    AddOrUpdateCastEntry(renamed, CastEntryAt(renamed, 0), "JOAN");
    EXPECT_EQ(CastText(renamed), "Joan+ ZED-");
    // Index 1 is ZED by now, since ANNA's entry went with the first rename. The silent mark moves
    // along to ABE.
    AddOrUpdateCastEntry(renamed, CastEntryAt(renamed, 1), "abe");
    EXPECT_EQ(CastText(renamed), "ABE- Joan+");

    EXPECT_EQ(CastText(MakeCastListFromNames({"b", "A"}, true)), "b+ A+");
    ClearCastList(renamed);
    EXPECT_TRUE(renamed.empty());
}

TEST_F(ScriptCastTest, MakeUniqueNameCountsOnFromTheHighestNumber)
{
    // The result is one above the highest number found, so a gap is not filled: with the bare name
    // and 3 in use, 4 is made. The bare name counts as 1, and so does NEW CHARACTERS, which merely
    // begins like it. Numbers below 1 leave the bare name free, and names in another case aren't
    // counted.
    const struct {
        std::vector<std::string> names;
        const char* made;
    } cases[] = {
        {{"NEW CHARACTER", "NEW CHARACTER 3"}, "NEW CHARACTER 4"},
        {{}, "NEW CHARACTER"},
        {{"ANNA"}, "NEW CHARACTER"},
        {{"NEW CHARACTER"}, "NEW CHARACTER 2"},
        {{"NEW CHARACTER 0", "NEW CHARACTER -4"}, "NEW CHARACTER"},
        {{"NEW CHARACTERS"}, "NEW CHARACTER 2"},
        {{"new character 5"}, "NEW CHARACTER"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.made);
        // The last argument fetches the name from an element; these elements are names already, so
        // it hands back the string itself.
        EXPECT_EQ(MakeUniqueName(c.names, kMQNewCharacterBase, [](const std::string& s) -> const std::string& { return s; }),
                  c.made);
    }
}

TEST_F(ScriptCastTest, NonSpeakingNamesAreCheckedAndEditedAsOneUndoStep)
{
    Fill({{"Scene Heading", "INT. ROOM - DAY"}, {"Character", "ANNA"}, {"Dialogue", "One."},
          {"Scene Heading", "INT. HALL - NIGHT"}, {"Action", "Empty."}});
    const MQScriptCast cast(&Front());
    EXPECT_FALSE(cast.ValidateNonSpeakingName("", Scene(0)));
    EXPECT_FALSE(cast.ValidateNonSpeakingName("anna", Scene(0)));
    // The leading blank makes this a different name, as nothing is trimmed here. The two alerts
    // counted next belong to the empty name and to "anna".
    EXPECT_TRUE(cast.ValidateNonSpeakingName(" ANNA", Scene(0)));
    ASSERT_EQ(dialogs->alerts.size(), 2u);
    EXPECT_EQ(dialogs->alerts[0].message, "Non-speaking characters cannot have blank names");
    EXPECT_EQ(dialogs->alerts[0].buttonSet, kMQButtonsOK);
    EXPECT_EQ(dialogs->alerts[1].message, "ANNA is already in the scene");

    MQUndoMgr& undo = *Front().GetUndoMgr();
    undo.Clear();
    // Registered after the checks, so what it hears comes from the edit below.
    PropertiesHeard heard;
    cast.AddNonSpeakingCharacter("Guard", Scene(0));
    EXPECT_EQ(Kept(0), "ANNA+ GUARD-");
    // One edit sends one notice, and its parameter is the scene's position in the text, not its
    // index.
    EXPECT_EQ(heard.parameters, std::vector<std::string>{std::to_string(Scene(0).position)});
    EXPECT_EQ(cast.MakeNewCharacterName(Scene(0)), "NEW CHARACTER");
    EXPECT_TRUE(cast.IsNonSpeakingInScene("GUARD", Scene(0)));
    EXPECT_FALSE(cast.IsSpeakingInScene("GUARD", Scene(0)));
    EXPECT_TRUE(cast.IsSpeakingInScene("ANNA", Scene(0)));
    EXPECT_FALSE(cast.IsSpeakingInScene("NOBODY", Scene(0)));
    EXPECT_FALSE(cast.IsNonSpeakingInScene("NOBODY", Scene(0)));
    EXPECT_TRUE(cast.IsInScene("guard", Scene(0)));
    // The whole addition is a single undo step, so one Undo brings the old list back.
    EXPECT_EQ(undo.GetUndoCount(), 1u);
    undo.Undo();
    EXPECT_EQ(Kept(0), "ANNA+");

    cast.AddNonSpeakingCharacter("NEW CHARACTER", Scene(1));
    EXPECT_EQ(cast.MakeNewCharacterName(Scene(1)), "NEW CHARACTER 2");
    // Both names are passed as variables because the call writes them back in capitals, in the
    // form in which the list is searched and stored.
    std::string from = "new character";
    std::string to = "anna";
    // Renamed without its own undo step when the caller groups it.
    EXPECT_TRUE(cast.RenameNonSpeakingCharacter(from, to, Scene(1), false));
    EXPECT_EQ(from, "NEW CHARACTER");
    EXPECT_EQ(to, "ANNA");
    EXPECT_EQ(Kept(1), "ANNA-");
    std::string again = "NOBODY";
    std::string other = "BEN";
    // Renaming fails when the old name isn't a silent entry of the scene; NOBODY isn't in it at
    // all.
    EXPECT_FALSE(cast.RenameNonSpeakingCharacter(again, other, Scene(1), true));
    std::string speaking = "ANNA";
    // BEN isn't in this scene and ANNA already is, so this fails too.
    EXPECT_FALSE(cast.RenameNonSpeakingCharacter(other, speaking, Scene(1), true));

    // Counted relative to the steps already there, so that the removal alone is measured.
    const std::size_t steps = undo.GetUndoCount();
    EXPECT_TRUE(cast.RemoveNonSpeakingCharacter("anna", Scene(1)));
    EXPECT_EQ(Kept(1), "");
    EXPECT_EQ(undo.GetUndoCount(), steps + 1);
    // A speaking character is never removed.
    EXPECT_TRUE(cast.RemoveNonSpeakingCharacter("ANNA", Scene(0)));
    EXPECT_EQ(Kept(0), "ANNA+");
}

TEST_F(ScriptCastTest, TheAutomaticCastListElementMovesParagraphsBetweenElements)
{
    // Paragraphs in Cast List go to General unless that is the chosen element and the option is
    // on. Then, when on, the chosen element's paragraphs become Cast List. With "Shot" that order
    // matters: the other way round, CLOSE ON ANNA would be swept on into General. An unknown name
    // still empties Cast List but fills it with nothing.
    const struct {
        bool on;
        const char* element;
        const char* after;
    } cases[] = {
        {true, "Cast List", "Scene Heading:INT. ROOM | Cast List:(ANNA) | Shot:CLOSE ON ANNA"},
        {false, "Cast List", "Scene Heading:INT. ROOM | General:(ANNA) | Shot:CLOSE ON ANNA"},
        {false, "Shot", "Scene Heading:INT. ROOM | General:(ANNA) | Shot:CLOSE ON ANNA"},
        {true, "Shot", "Scene Heading:INT. ROOM | General:(ANNA) | Cast List:CLOSE ON ANNA"},
        {true, "No Such Element", "Scene Heading:INT. ROOM | General:(ANNA) | Shot:CLOSE ON ANNA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.on ? "on " : "off ") + c.element);
        TearDown();
        SetUp();
        Fill({{"Scene Heading", "INT. ROOM"}, {"Cast List", "(ANNA)"}, {"Shot", "CLOSE ON ANNA"}});
        MQScriptCast(&Front()).ApplyCastListElement(c.on, c.element);
        // Without a document the call does nothing, so the dump below shows the effect of the
        // first call alone.
        MQScriptCast(nullptr).ApplyCastListElement(c.on, c.element);
        EXPECT_EQ(FrontDump(), c.after);
    }
}

} // namespace
