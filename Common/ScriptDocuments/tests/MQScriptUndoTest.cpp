// Undo records of scene properties and ScriptNote changes over a real
// script: each change is one step, undo restores the saved state exactly
// (compared by the script text's stored data) and redo the changed one.
#include "Common/ScriptDocuments/tests/DocumentTestSupport.h"
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include "Common/ScriptDocuments/MQAutoCastListProcessor.h"
#include "Common/ScriptDocuments/MQEmbeddedDualDialogue.h"
#include "Common/ScriptDocuments/MQSPTextData.h"
#include "Common/ScriptDocuments/MQScriptUndo.h"

#include "Common/ScriptModel/MQScriptNoteMgr.h"

#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/MQFontSpec.h"
#include "Common/Framework/MQUndoGroup.h"
#include "Common/Framework/MQUndoMgr.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQObserver.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The notifications of the given names posted while it lives.
class Heard : public MQObserver {
public:
    // Each name gets its own registration, so a notification outside the given list never reaches
    // names. The object registers its own address, which is why the destructor has to unregister
    // it before the address goes stale.
    explicit Heard(const std::vector<std::string>& watched)
    {
        for (const std::string& name : watched)
            MQNotificationCenter::GetInstance().AddObserver(this, MQString(name), nullptr);
    }
    ~Heard() override { MQNotificationCenter::GetInstance().RemoveObserver(this, MQString(), nullptr); }
    // Names are kept in order of arrival and repeats are kept too, so the size of the list is the
    // total heard over all watched names, and Count picks out one of them.
    void Notify(const MQNotification& notification) override { names.push_back(notification.GetName().str()); }
    int Count(const std::string& name) const { return static_cast<int>(std::count(names.begin(), names.end(), name)); }
    std::vector<std::string> names;
};

// The script is built on the undo member, so groups opened on the script land in a manager the
// tests can count, undo and redo directly. Tests that walk a table call SetUp and TearDown
// themselves for each row, on top of the calls the test framework makes, so both have to tolerate
// being run again.
class MQScriptUndoTest : public ScriptTextTest {
public:
    void SetUp() override
    {
        // The undo stack goes first, while the script its records were made for still exists. Only
        // then is the old script released and the base fixture set up again.
        undo.Clear();
        script.reset();
        ScriptTextTest::SetUp();
        script = std::make_unique<MQScript>(&undo);
        Text().SetPageRect(MQRect(0, 0, 1000, 3000));
        std::vector<std::pair<std::string, std::string>> paragraphs;
        // Ten paragraphs come out of this, a heading and an action for each of the scenes 0 to 4.
        // The number in the text makes the paragraphs differ from one another.
        for (int i = 0; i < 5; ++i) {
            paragraphs.push_back({"Scene Heading", "INT. ROOM " + std::to_string(i) + " - DAY"});
            paragraphs.push_back({"Action", "Action " + std::to_string(i) + "."});
        }
        Script(paragraphs);
        // The scenes are looked up by index from here on, so the list has to be rebuilt after the
        // text was replaced.
        script->RebuildSceneList();
        // Title, colour and cast text differ from scene to scene, so a record that restored the
        // right value to the wrong scene would show in the stored data. EXTRA is also the entry
        // that the arc beats case rewrites, from "beat 4" to "a new beat".
        for (int i = 0; i < 5; ++i) {
            const MQSceneRef scene = script->GetSceneHeading(i);
            scene.SetTitle("Title " + std::to_string(i));
            scene.SetColorIndex(i);
            scene.AddCastMember("EXTRA", "beat " + std::to_string(i), false);
        }
        // Whatever the preparation filed is dropped, so a test starts from a count of 0 and can
        // expect exactly 1 after its own change.
        undo.Clear();
    }
    void TearDown() override
    {
        // Same order as in SetUp: the records go before the base fixture takes down what they were
        // made for.
        undo.Clear();
        ScriptTextTest::TearDown();
    }
    // Everything the script text saves besides its characters.
    std::string Stored() { return MQStoredForm(Text().GetTextData()); }
    MQScript::SceneList Refs(const std::vector<int>& indexes)
    {
        MQScript::SceneList refs;
        for (int i : indexes)
            refs.push_back(script->GetSceneHeading(i));
        return refs;
    }
    // One group on the script: the scenes handed over, then the change.
    void Record(std::int32_t type, const MQScript::SceneList& scenes, const std::function<void()>& change)
    {
        // The order matters. The group opens first, the record then captures the scenes as they
        // are, and the change comes last. With the change before the capture, the record would
        // hold the new state as the old one and undo would restore nothing. The group closes as
        // this function returns, so the caller can look at the undo count straight away.
        const MQUndoGroup group(script.get(), type, false);
        script->RecordInUndoGroup(type, &scenes);
        change();
    }
    // What a note shows: name, colour, type, text and the first word's boldness.
    static std::string Shown(const MQScriptNote& note)
    {
        const MQColor color = note.GetColor();
        return note.GetName() + "|" + std::to_string(color.Red()) + "," + std::to_string(color.Green()) +
               "|" + note.GetType() + "|" + note.GetText()->GetText(MQDocumentRangeSpec(), false, false).str() + "|" +
               (note.GetText()->GetFontDesc(MQRangeSpec(0, 4)).HasStyle(MQFontSpec::kBold) ? "bold" : "plain");
    }
    // A note anchored in scene 1's action, its text with a bold word.
    std::shared_ptr<MQScriptNote> AnchoredNote()
    {
        MQScriptNoteMgr& notes = Text().GetScriptNoteMgr();
        // AddNewNote is given no position, so the selection is placed first. The heading "INT.
        // ROOM 1 - DAY" has 17 characters, which puts its position plus 20 past its end and inside
        // "Action 1." below it.
        Text().SetSelection(MQRangeSpec(script->GetSceneHeading(1).position + 20), 0);
        const std::shared_ptr<MQScriptNote> note = notes.GetNote(notes.AddNewNote(MQScriptNote(), true));
        // The text has to be there before the bold is applied, since the range 0 to 4 covers the
        // word "Keep" in it.
        note->SetText("Keep this", MQDocumentRangeSpec(), false, 0);
        note->GetText()->ApplyFontDesc(MQFontDesc::FromStyle(MQFontSpec::kBold), MQRangeSpec(0, 4), false);
        note->SetName("First name");
        return note;
    }

    MQUndoMgr undo;
};

TEST_F(MQScriptUndoTest, ScenePropertyChangesUndoAndRedoExactly)
{
    // propertiesChanged is how often an undo of the case must post kMQScenePropertiesChanged: once
    // for the two kinds that touch the cast list, not at all for title, summary and colour.
    struct Case {
        const char* name;
        std::int32_t type;
        std::vector<int> scenes;
        std::function<void(MQScript&)> change;
        const char* title;
        int propertiesChanged;
    };
    const Case cases[] = {
        {"title", kMQUndoSceneTitle, {2}, [](MQScript& s) { s.GetSceneHeading(2).SetTitle("New"); }, "Scene Title", 0},
        {"summary", kMQUndoSceneSummary, {3}, [](MQScript& s) { s.GetSceneHeading(3).SetSummary("Sum"); },
         "Scene Summary", 0},
        {"colour over five scenes", kMQUndoSceneColor, {0, 1, 2, 3, 4},
         [](MQScript& s) {
             // The scenes start with colours 0 to 4, so 7 is a change for all five, and the five
             // changes must still make one undo step.
             for (int i = 0; i < 5; ++i)
                 s.GetSceneHeading(i).SetColorIndex(7);
         },
         "Scene Color", 0},
        {"cast list", kMQUndoSceneCastList, {1},
         [](MQScript& s) { s.GetSceneHeading(1).AddCastMember("GUARD", "", false); }, "Cast List", 1},
        {"arc beats", kMQUndoArcBeats, {4},
         [](MQScript& s) { s.GetSceneHeading(4).SetCastEntryText("EXTRA", "a new beat"); }, "Arc Beats", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once. Running it again gives each row a fresh script
        // and an empty undo stack, so no row depends on what the one before left behind.
        SetUp();
        const std::string before = Stored();
        Record(c.type, Refs(c.scenes), [&] { c.change(*script); });
        const std::string after = Stored();
        // Guards the comparisons below: if the change had altered nothing, undo and redo could do
        // nothing and still match.
        ASSERT_NE(after, before);
        ASSERT_EQ(undo.GetUndoCount(), 1u);
        EXPECT_EQ(undo.GetUndoTitle().str(), std::string("Undo ") + c.title);
        {
            // The observer lives for the first undo alone, so the notifications of the change
            // itself and of the later redo are not counted.
            Heard heard({kMQScriptChangedNotification, kMQScenePropertiesChanged, "Script Note Data Updated"});
            undo.Undo();
            EXPECT_EQ(heard.Count(kMQScriptChangedNotification), 1);
            EXPECT_EQ(heard.Count(kMQScenePropertiesChanged), c.propertiesChanged);
            // The total closes the gap the two counts leave. For the cast list it must be 1 + 1 =
            // 2, which leaves no room for a "Script Note Data Updated" among the names heard.
            EXPECT_EQ(heard.names.size(), std::size_t(1 + c.propertiesChanged));
        }
        EXPECT_EQ(Stored(), before);
        // The redo keeps the title that follows the kind.
        EXPECT_EQ(undo.GetRedoTitle().str(), std::string("Redo ") + c.title);
        undo.Redo();
        EXPECT_EQ(Stored(), after);
        // The second undo shows that the redo left the step complete, able to restore the old
        // state again.
        undo.Undo();
        EXPECT_EQ(Stored(), before);
        TearDown();
    }
}

TEST_F(MQScriptUndoTest, AGroupThatCapturedNoSceneFilesNothing)
{
    const std::int32_t types[] = {kMQUndoSceneTitle, kMQUndoSceneSummary, kMQUndoSceneColor, kMQUndoSceneCastList,
                                  kMQUndoArcBeats};
    for (const std::int32_t type : types) {
        SCOPED_TRACE(type);
        Record(type, {}, [] {});
        // A capture of another kind is not this record's.
        const MQScript::SceneList other = Refs({1});
        Record(type, {}, [&] { script->RecordInUndoGroup(type + 100, &other); });
        // Checked after both groups, so a step filed by either the empty capture or the one of
        // another kind fails here. As nothing is ever filed, the loop needs no fresh set-up per
        // kind.
        EXPECT_EQ(undo.GetUndoCount(), 0u);
    }
    // Kinds the script does not make are the text's.
    EXPECT_EQ(CreateScriptUndoObject(3, script.get()), nullptr);
    // The returned object lives to the end of the full expression, long enough for the cast. In
    // the next check a null result covers both an object of another class and no object at all.
    EXPECT_NE(dynamic_cast<MQScenePropertyUndoObject*>(script->NewUndoObject(kMQUndoSceneColor).get()), nullptr);
    EXPECT_EQ(dynamic_cast<MQScriptUndo*>(script->NewUndoObject(3).get()), nullptr);
}

TEST_F(MQScriptUndoTest, ScriptNoteChangesRestoreValueAndModificationTime)
{
    struct Case {
        const char* name;
        std::int32_t type;
        std::function<void(MQScriptNote&)> change;
        const char* title;
    };
    const Case cases[] = {
        {"text, styles and all", kMQUndoScriptNoteText,
         [](MQScriptNote& n) { n.SetText("Plain", MQDocumentRangeSpec(), false, 0); }, "ScriptNote Text"},
        {"name", kMQUndoScriptNoteName, [](MQScriptNote& n) { n.SetName("Other"); }, "ScriptNote Name"},
        {"colour", kMQUndoScriptNoteColor, [](MQScriptNote& n) { n.SetColor(MQColor(30000, 200, 65535)); },
         "ScriptNote Color"},
        {"type", kMQUndoScriptNoteType, [](MQScriptNote& n) { n.SetType("Research"); }, "ScriptNote Type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const std::shared_ptr<MQScriptNote> note = AnchoredNote();
        // Moves the modification time well into the past. Without this the time before the change
        // and the time of the change could be too close to tell whether undo really put the old
        // one back.
        note->SetDateModified(MQScriptNote::Now() - boost::posix_time::hours(5));
        // Read back from the note instead of computed, so the later comparison uses the value as
        // the note keeps it.
        const MQScriptNote::Time modified = note->GetDateModified();
        const std::string before = Shown(*note);
        {
            const MQUndoGroup group(script.get(), c.type, false);
            // The note is captured by its ID before the change. The -1 stands where the delete and
            // anchor tests hand over the paragraph of the anchor.
            script->RecordInUndoGroup(c.type, note->GetID(), -1);
            c.change(*note);
        }
        const std::string after = Shown(*note);
        ASSERT_NE(after, before);
        // Redo must bring back this moment too, not stamp the note with the time of the redo.
        const MQScriptNote::Time changedAt = note->GetDateModified();
        EXPECT_EQ(undo.GetUndoTitle().str(), std::string("Undo ") + c.title);
        undo.Undo();
        EXPECT_EQ(Shown(*note), before);
        EXPECT_EQ(note->GetDateModified(), modified);
        undo.Redo();
        EXPECT_EQ(Shown(*note), after);
        EXPECT_EQ(note->GetDateModified(), changedAt);
        TearDown();
    }
}

TEST_F(MQScriptUndoTest, ADeletedNoteComesBackWithItsIdAnchorAndTextObject)
{
    const std::shared_ptr<MQScriptNote> note = AnchoredNote();
    MQScriptNoteMgr& notes = Text().GetScriptNoteMgr();
    const std::int32_t id = note->GetID();
    const std::int32_t anchor = notes.FindNoteParagraph(id);
    // FindNoteParagraph gives -1 for a note without an anchor, so a value of 0 or more proves
    // there is one to lose and to get back.
    ASSERT_GE(anchor, 0);
    // Kept as an address for comparing only. The test demands the same text object after undo, not
    // an equal copy, so that whoever holds the text still refers to the note's own.
    const MQTelaText* textObject = note->GetText().get();
    const std::string stored = Stored();
    {
        const MQUndoGroup group(script.get(), kMQUndoDeleteScriptNote, false);
        // The capture has to come before the deletion, because afterwards neither the ID nor the
        // anchor can be looked up in the manager.
        script->RecordInUndoGroup(kMQUndoDeleteScriptNote, id, anchor);
        notes.DeleteNote(*note);
    }
    ASSERT_EQ(notes.GetNote(id), nullptr);
    EXPECT_EQ(undo.GetUndoTitle().str(), "Undo Delete ScriptNote");
    undo.Undo();
    const std::shared_ptr<MQScriptNote> back = notes.GetNote(id);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetText().get(), textObject);
    EXPECT_EQ(notes.FindNoteParagraph(id), anchor);
    EXPECT_EQ(Stored(), stored);
    undo.Redo();
    EXPECT_EQ(notes.GetNote(id), nullptr);
    EXPECT_EQ(notes.FindNoteParagraph(id), -1);
    // After the redo the record must still have what it needs to bring the note back a second
    // time.
    undo.Undo();
    EXPECT_EQ(Stored(), stored);
}

TEST_F(MQScriptUndoTest, AnchorUndoAndRedoToggleTheAnchor)
{
    const std::shared_ptr<MQScriptNote> note = AnchoredNote();
    MQScriptNoteMgr& notes = Text().GetScriptNoteMgr();
    const std::int32_t id = note->GetID();
    const std::int32_t anchor = notes.FindNoteParagraph(id);
    {
        const MQUndoGroup group(script.get(), kMQUndoScriptNoteAnchor, false);
        // The paragraph is handed over while it is still known; once the anchor is removed, a
        // search for it gives -1.
        script->RecordInUndoGroup(kMQUndoScriptNoteAnchor, id, anchor);
        notes.RemoveNoteAnchor(*note);
    }
    ASSERT_EQ(notes.FindNoteParagraph(id), -1);
    undo.Undo();
    EXPECT_EQ(notes.FindNoteParagraph(id), anchor);
    // The note's own answer is checked next to the manager's search, since the two must agree
    // after each step. The note itself is never deleted here, so the same pointer serves
    // throughout.
    EXPECT_TRUE(note->IsInScript());
    undo.Redo();
    EXPECT_EQ(notes.FindNoteParagraph(id), -1);
    EXPECT_FALSE(note->IsInScript());
}

TEST_F(MQScriptUndoTest, ADualDialogueBlocksContentsComeBackFromTheOffsetBeforeIt)
{
    Script({{"Action", "Rain."}, {"Character", "JOHN"}, {"Dialogue", "Now!"}, {"Character", "MARY"},
            {"Dialogue", "Later."}, {"Action", "They go."}});
    std::int32_t at = 0;
    {
        // This block object ends with its scope. From then on the block is reached through its
        // offset alone, which stays right because the later edits change its contents and not the
        // text before it.
        MQEmbeddedDualDialogue block(&Text());
        at = block.CreateFromParagraphs(MQRangeSpec(static_cast<std::int32_t>(Content().find("JOHN"))));
    }
    ASSERT_GE(at, 0);
    // Opens a new block from the embed on every call, so the result is what the text holds at that
    // moment and not what some earlier block object still has in memory.
    auto leftOf = [&] {
        const MQEmbeddedDualDialogue block(&Text(), Text().GetEmbeddedRefAt(at).GetEngineEmbed());
        return block.GetLeftText()->GetText(MQRangeSpec(0, block.GetLeftText()->GetTextLength()), false, false).str();
    };
    const std::string before = leftOf();
    ASSERT_NE(before.find("JOHN"), std::string::npos);
    // Drops what building the block may have filed, so CanUndo below can answer for the contents
    // group alone.
    undo.Clear();
    {
        // Captured from the start of the text: the search finds the block.
        const MQUndoGroup group(script.get(), kMQUndoDualDialogueContents, false);
        script->RecordInUndoGroup(kMQUndoDualDialogueContents, 0, -1);
        MQEmbeddedDualDialogue block(&Text(), Text().GetEmbeddedRefAt(at).GetEngineEmbed());
        // "PETE" takes the place of the four characters of "JOHN", so the left text keeps its
        // length and only the name differs.
        block.GetLeftText()->ReplaceText(MQString("PETE"), MQRangeSpec(0, 4));
        // The edit was made on this block object's text. It has to be stored in the embed before
        // leftOf, which opens a block of its own, can read it.
        block.StoreInRecord();
    }
    const std::string changed = leftOf();
    ASSERT_EQ(changed.substr(0, 4), "PETE");
    ASSERT_TRUE(undo.CanUndo());
    EXPECT_EQ(MQDualDialogueScriptNoteUndoObject(kMQUndoDualDialogueContents, script.get()).GetTitle().str(),
              "Delete");
    undo.Undo();
    EXPECT_EQ(leftOf(), before);
    undo.Redo();
    EXPECT_EQ(leftOf(), changed);

    // A group whose offset finds no block after it files nothing.
    undo.Clear();
    {
        const MQUndoGroup group(script.get(), kMQUndoDualDialogueContents, false);
        // The offset at + 2 lies behind the block, and plain text is all that follows it. The
        // block in front must not be picked up instead.
        script->RecordInUndoGroup(kMQUndoDualDialogueContents, at + 2, -1);
    }
    EXPECT_FALSE(undo.CanUndo());
}

} // namespace
