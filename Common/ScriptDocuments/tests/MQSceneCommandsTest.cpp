// The scene panes' commands over a real script: whole scenes appended,
// inserted, deleted, cut and pasted with the data their headings carry.
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include "Common/ScriptDocuments/MQDisplayBoard.h"
#include "Common/ScriptDocuments/MQSceneCopyScrap.h"
#include "Common/ScriptDocuments/MQScriptCmdHandler.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

#include "Common/ScriptModel/MQScriptNoteMgr.h"

#include "Common/Framework/MQClipboard.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQUndoGroup.h"
#include "Common/Framework/MQUndoMgr.h"
#include "Common/Framework/tests/MQMemoryClipboard.h"
#include "Common/Framework/tests/MQTestUIObject.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFourCharCode.h"
#include "Common/Foundation/MQMemObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Fixture that runs the scene commands on a script tied to its own undo manager and an in-memory
// clipboard. The cases build the same five scenes, describe them with Scenes(), run a command, and
// compare the new description with a selection of the old one made by Pick(). A scene that lost
// its title, summary, colour or extras therefore shows up as a different string, not just as a
// wrong count.
class MQSceneCommandsTest : public ScriptTextTest {
public:
    // Runs before a test body, and the table-driven tests call it again for each case, so it must
    // cope with a script, undo steps and clipboard left by an earlier call. In such a loop two
    // SetUp calls come before the first case and two TearDown calls follow the last.
    void SetUp() override
    {
        // The steps of an earlier case go before its script.
        undo.Clear();
        script.reset();
        ScriptTextTest::SetUp();
        auto memory = std::make_unique<MQMemoryClipboard>();
        // The raw pointer is taken before the move hands the clipboard over. From then on
        // MQClipboardImp owns it, and the pointer may be used until DeleteInstance in TearDown or
        // the next SetInstance.
        clipboard = memory.get();
        MQClipboardImp::SetInstance(std::move(memory));
        // Built on this fixture's undo manager, so that the steps of the commands can be counted,
        // undone and redone through the undo member. The page size comes after it because it
        // belongs to the text of this new script.
        script = std::make_unique<MQScript>(&undo);
        Text().SetPageRect(MQRect(0, 0, 1000, 3000));
    }
    // Undo steps hold the text's engine blocks: they go first.
    void TearDown() override
    {
        undo.Clear();
        ScriptTextTest::TearDown();
        MQClipboardImp::DeleteInstance();
    }

    // Five scenes, each with a title, summary, colour and a non-speaking
    // extra on its heading, and a speech that the cast rebuild finds.
    void FiveScenes()
    {
        // With one-digit numbers a scene has 18 + 10 + 5 + 8 = 41 characters, returns included.
        // The headings start at 0, 41, 82, 123 and 164, and the text ends at 204 because the last
        // speech has no closing return.
        std::vector<std::pair<std::string, std::string>> paragraphs;
        for (int i = 0; i < 5; ++i) {
            const std::string n = std::to_string(i);
            paragraphs.push_back({"Scene Heading", "INT. ROOM " + n + " - DAY"});
            paragraphs.push_back({"Action", "Action " + n + "."});
            paragraphs.push_back({"Character", "ANNA"});
            paragraphs.push_back({"Dialogue", "Line " + n + "."});
        }
        Script(paragraphs);
        // The list must be built before GetSceneHeading can look scenes up by index below.
        script->RebuildSceneList();
        for (int i = 0; i < 5; ++i) {
            const MQSceneRef scene = script->GetSceneHeading(i);
            const std::string n = std::to_string(i);
            scene.SetTitle("Title " + n);
            scene.SetSummary("Summary " + n);
            // Colours run from 1 to 5, so no scene has colour 0 and no two scenes share one.
            scene.SetColorIndex(i + 1);
            scene.AddCastMember("EXTRA " + n, "note " + n, false);
        }
        // Drops the steps made while building the scenes, so a test counts its own steps from
        // zero.
        undo.Clear();
    }
    // One line per scene: heading, title, summary, colour, extras.
    std::vector<std::string> Scenes()
    {
        // Brings the list up to date first, since the text may have changed since the last look.
        script->UpdateSceneList();
        std::vector<std::string> out;
        for (auto it = script->GetSceneListBegin(); it != script->GetSceneListEnd(); ++it)
            out.push_back(Describe(*it));
        return out;
    }
    static std::string Describe(const MQSceneRef& scene)
    {
        // Scene 2 gives "INT. ROOM 2 - DAY|Title 2|Summary 2|3|EXTRA 2:note 2". The colour is read
        // from the paragraph run, because the scene's own GetColorIndex answers 0 for an index
        // outside the text's named colours. A heading without a run shows -1, which tells it from
        // a run with colour 0.
        std::string line = scene.GetHeadingText() + "|" + scene.GetTitle() + "|" + scene.GetSummary() + "|" +
                           std::to_string(scene.GetParagraphRun() ? scene.GetParagraphRun()->GetColorIndex() : -1);
        for (const MQCastEntry& entry : scene.GetNonSpeakingCast())
            line += "|" + entry.name + ":" + entry.arcBeat;
        return line;
    }
    // Each paragraph run: where it starts, its title and its cast.
    std::string Runs()
    {
        // Start offsets are part of the string, so two equal results mean the data sits on the
        // same paragraphs, not merely that it exists somewhere.
        std::string out;
        for (const MQSPParagraphRun& run : Text().GetSPParagraphDataMgr().GetRuns()) {
            out += std::to_string(run.GetRange().start) + ":" + run.GetTitle();
            for (const MQCastEntry& entry : run.GetCastList())
                out += "," + entry.name;
            out += " ";
        }
        return out;
    }
    MQScript::SceneList Refs(const std::vector<int>& indexes)
    {
        // Keeps the order and the repeats of the indexes, which lets a test hand a command an
        // unsorted or doubled list. The indexes refer to the scene list as it is now, so collect
        // the handles before the command changes the text.
        MQScript::SceneList refs;
        for (int i : indexes)
            refs.push_back(script->GetSceneHeading(i));
        return refs;
    }
    static std::vector<std::string> Pick(const std::vector<std::string>& all, const std::vector<int>& indexes)
    {
        // An index may occur more than once, as for a scene that was copied and pasted. There is
        // no bounds check: each index must lie within the given list.
        std::vector<std::string> out;
        for (int i : indexes)
            out.push_back(all[static_cast<std::size_t>(i)]);
        return out;
    }

    MQUndoMgr undo;
    MQMemoryClipboard* clipboard = nullptr;
};

TEST_F(MQSceneCommandsTest, DeletingScenesKeepsTheOthersWithTheirData)
{
    // Both lists hold indexes into the five scenes as they were before the deletion.
    struct Case {
        const char* name;
        std::vector<int> deleted;
        std::vector<int> left;
    };
    const Case cases[] = {
        {"scenes 1 and 3 of five", {1, 3}, {0, 2, 4}},
        {"the same scene twice goes once", {2, 2}, {0, 1, 3, 4}},
        {"the last scene keeps the previous scene's data", {4}, {0, 1, 2, 3}},
        {"the last two", {3, 4}, {0, 1, 2}},
        {"the first scene", {0}, {1, 2, 3, 4}},
        {"all of them", {4, 0, 2, 1, 3}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        FiveScenes();
        const std::vector<std::string> before = Scenes();
        script->DeleteScenes(Refs(c.deleted));
        // Asked before Scenes(), whose UpdateSceneList call could otherwise hide a list that the
        // command left out of date.
        EXPECT_FALSE(script->IsSceneListDirty());
        EXPECT_EQ(Scenes(), Pick(before, c.left));
        TearDown();
    }
}

TEST_F(MQSceneCommandsTest, DeletingTheOnlySceneLeavesTheTextBeforeIt)
{
    // The Action before the first heading belongs to no scene, so index 0 means "INT. A". Deleting
    // it must also take away the return after "Cold open.", or the dump would end in an empty
    // paragraph.
    Script({{"Action", "Cold open."}, {"Scene Heading", "INT. A"}, {"Action", "x."}});
    script->RebuildSceneList();
    script->DeleteScene(0);
    EXPECT_EQ(Dump(), "Action:Cold open.");
    EXPECT_EQ(script->GetSceneCount(), 0);
}

TEST_F(MQSceneCommandsTest, AppendAndInsertMakeEmptyHeadings)
{
    Script({{"Action", "Cold open."}});
    script->AppendScene();
    EXPECT_EQ(Dump(), "Action:Cold open. | Scene Heading:");
    EXPECT_EQ(script->GetSceneCount(), 1);

    // Starts over with a fresh script in the middle of the test. SetUp clears the old undo steps
    // and script itself, so no TearDown is needed in between.
    SetUp();
    FiveScenes();
    const std::vector<std::string> before = Scenes();
    script->AppendScene();
    std::vector<std::string> expected = before;
    // An empty heading has no data of its own.
    expected.push_back("|||-1");
    EXPECT_EQ(Scenes(), expected);

    SetUp();
    FiveScenes();
    // The new scene takes the index that is passed and the scene that had it moves up: with 2, the
    // order becomes 0, 1, new, 2, 3, 4.
    script->InsertSceneAfter(2);
    // The earlier description can be reused because FiveScenes builds the same text and data
    // again.
    expected = before;
    expected.insert(expected.begin() + 2, "|||-1");
    EXPECT_EQ(Scenes(), expected);
    EXPECT_EQ(script->GetElementTypeAt(MQRangeSpec(script->GetSceneHeading(2).position)), MQElement::kSceneHeadingType);

    // Before an empty heading that ends the text, which keeps its data.
    SetUp();
    FiveScenes();
    script->AppendScene();
    // The title gives this empty heading data of its own, so it can be told from the new heading
    // placed in front of it. After the insertion the titled one must be scene 6 and the new one
    // scene 5.
    script->GetSceneHeading(5).SetTitle("Empty");
    expected = Scenes();
    script->InsertSceneAfter(5);
    expected.insert(expected.begin() + 5, "|||-1");
    EXPECT_EQ(Scenes(), expected);
}

TEST_F(MQSceneCommandsTest, ANewSceneIsOneUndoStepThatUndoesAndRedoes)
{
    struct Case {
        const char* name;
        // -1 appends; otherwise the scene index the new one takes.
        int index;
        // The index at which the new scene is expected: 5 when appended to five scenes, otherwise
        // the same as the index passed.
        int at;
        // Inside another command's step, which keeps its own title.
        bool inOuterStep;
    };
    const Case cases[] = {
        {"appended", -1, 5, false},
        {"before the first scene", 0, 0, false},
        {"before a middle scene", 2, 2, false},
        {"before the last scene", 4, 4, false},
        {"appended inside a paste", -1, 5, true},
        {"inserted inside a paste", 2, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        FiveScenes();
        const std::vector<std::string> before = Scenes();
        const std::string text = Content();
        {
            // Optional, so that the outer step is opened for some cases only. It closes at the end
            // of this block, before the undo count is read.
            std::optional<MQUndoGroup> outer;
            if (c.inOuterStep) {
                outer.emplace(&Text(), kMQUndoPasteScenes, false);
                // The title is set on the open group before the scene command runs. If the command
                // replaced it, the check below would find "Undo New Scene" instead of "Undo
                // Paste".
                undo.GetOpenGroup()->SetTitle(MQString("Paste"));
            }
            if (c.index < 0)
                script->AppendScene();
            else
                script->InsertSceneAfter(c.index);
        }
        std::vector<std::string> after = before;
        after.insert(after.begin() + c.at, "|||-1");
        ASSERT_EQ(Scenes(), after);
        // One step also for the nested cases: the command joins the group that is already open
        // instead of adding a second step.
        ASSERT_EQ(undo.GetUndoCount(), 1u);
        EXPECT_EQ(undo.GetUndoTitle().str(), c.inOuterStep ? "Undo Paste" : "Undo New Scene");

        undo.Undo();
        // The text is compared apart from the scene descriptions, which leave out actions and
        // speeches.
        EXPECT_EQ(Content(), text);
        EXPECT_EQ(Scenes(), before);
        undo.Redo();
        EXPECT_EQ(Scenes(), after);
        EXPECT_EQ(script->GetElementTypeAt(MQRangeSpec(script->GetSceneHeading(c.at).position)),
                  MQElement::kSceneHeadingType);
        TearDown();
    }
}

TEST_F(MQSceneCommandsTest, CutIsOneUndoStepThatRestoresScenesAndData)
{
    FiveScenes();
    const std::vector<std::string> before = Scenes();
    const std::string text = Content();
    // Cutting both removes the scenes and fills the clipboard, and the paste further down relies
    // on the clipboard contents outliving the undo and redo in between.
    script->CutScenes(Refs({1, 3}));
    EXPECT_EQ(Scenes(), Pick(before, {0, 2, 4}));
    ASSERT_EQ(undo.GetUndoCount(), 1u);
    EXPECT_EQ(undo.GetUndoTitle().str(), "Undo Cut");

    undo.Undo();
    EXPECT_EQ(Content(), text);
    EXPECT_EQ(Scenes(), before);
    undo.Redo();
    EXPECT_EQ(Scenes(), Pick(before, {0, 2, 4}));

    // The cut scenes come back after the last one, data and all.
    ASSERT_TRUE(script->PasteScenesFromClipboard(script->GetSceneCount() - 1));
    EXPECT_EQ(Scenes(), Pick(before, {0, 2, 4, 1, 3}));
    // The redone cut and the paste are separate steps, so the undo that follows takes back the
    // paste and leaves the cut in place.
    EXPECT_EQ(undo.GetUndoCount(), 2u);
    undo.Undo();
    EXPECT_EQ(Scenes(), Pick(before, {0, 2, 4}));
}

TEST_F(MQSceneCommandsTest, CopiedScenesPasteWhereAsked)
{
    struct Case {
        const char* name;
        // The pasted scenes follow the scene with this index, unlike InsertSceneAfter, where the
        // new scene goes in front of it. Scenes 2 and 4 pasted after scene 0 give 0, 2, 4, 1, 2,
        // 3, 4.
        int after;
        std::vector<int> result;
    };
    const Case cases[] = {
        {"after the first scene", 0, {0, 2, 4, 1, 2, 3, 4}},
        {"after the last scene", 4, {0, 1, 2, 3, 4, 2, 4}},
        {"past the last scene appends", 9, {0, 1, 2, 3, 4, 2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        FiveScenes();
        const std::vector<std::string> before = Scenes();
        // Listed with the last scene (which has no closing return) first;
        // they paste in script order.
        script->CopyScenes(Refs({4, 2}));
        EXPECT_TRUE(MQClipboard::HasData(MQClipboard::TextDataType(), 0));
        ASSERT_TRUE(script->PasteScenesFromClipboard(c.after));
        EXPECT_EQ(Scenes(), Pick(before, c.result)) << Dump();
        // Copying changes no text and leaves no step, so the single step is the paste.
        EXPECT_EQ(undo.GetUndoCount(), 1u);
        undo.Undo();
        EXPECT_EQ(Scenes(), before);
        TearDown();
    }
}

TEST_F(MQSceneCommandsTest, CopiedScenesPutTheirTextsJoinedInScriptOrder)
{
    FiveScenes();
    const auto textOf = [&](int scene) {
        return Text().GetText(MQRangeSpec(script->GetSceneHeading(scene).GetRange()), true, true).str();
    };
    // Scene 2 brings its closing return and scene 4 ends the text without one, so the joined text
    // has 41 + 40 = 81 characters.
    const std::string joined = textOf(2) + textOf(4);
    script->CopyScenes(Refs({4, 2}));
    std::map<std::string, std::string>& board = clipboard->mBoards[0];
    EXPECT_EQ(board[MQClipboard::TextDataType().GetText()], joined);
    // The engine's own scrap pastes the same text into a text of its own.
    MQTelaText pasted(nullptr, nullptr);
    // The caller owns the returned block, and it has to live until the paste below has read it.
    const std::unique_ptr<MQMemObject> scrap = MQClipboard::GetData(MQClipboard::EngineScrapDataType(), 0);
    pasted.ScrapMemoryPaste(*scrap, MQRangeSpec(0));
    EXPECT_EQ(pasted.GetText(MQDocumentRangeSpec(), true, true).str(), joined);

    // No scene: the pasteboard is only cleared.
    script->CopyScenes({});
    EXPECT_TRUE(board.empty());
}

TEST_F(MQSceneCommandsTest, PastedScenesBringTheirNotesUnderNewIds)
{
    FiveScenes();
    MQScriptNoteMgr& notes = Text().GetScriptNoteMgr();
    // One note on scene 2's heading, one in its action.
    const std::int32_t heading = script->GetSceneHeading(2).position;
    const std::int32_t action = Text().NextParagraphStart(heading);
    std::vector<std::int32_t> ids;
    for (const std::int32_t at : {heading, action}) {
        // One character into the paragraph, so the selection lies clearly inside it and not on the
        // boundary with the paragraph before.
        Text().SetSelection(MQRangeSpec(at + 1), 0);
        ids.push_back(notes.AddNewNote(MQScriptNote(), true));
    }
    script->CopyScenes(Refs({2}));
    ASSERT_TRUE(script->PasteScenesFromClipboard(4));
    // Two originals and two copies.
    EXPECT_EQ(notes.GetNoteCount(), 4);
    // Pasting after scene 4, the last of five, makes the copy scene 5. The originals lie before
    // it, so their offsets stay valid for the checks at the end.
    const MQSceneRef pasted = script->GetSceneHeading(5);
    const MQSPParagraphRun* run = pasted.GetParagraphRun();
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(run->GetScriptNoteCount(), 1);
    EXPECT_NE(run->GetScriptNoteIdAt(0), ids[0]);
    EXPECT_NE(notes.GetNote(run->GetScriptNoteIdAt(0)), nullptr);
    const std::int32_t pastedAction = Text().NextParagraphStart(pasted.position);
    EXPECT_EQ(Text().GetSPParagraphDataMgr().FindRun(MQTextPosition(pastedAction))->GetScriptNoteCount(), 1);
    // The originals stay where they were.
    EXPECT_EQ(notes.FindNoteParagraph(ids[0]), heading);
    EXPECT_EQ(notes.FindNoteParagraph(ids[1]), action);
}

TEST_F(MQSceneCommandsTest, ADamagedSceneScrapIsRefusedBeforeAnythingChanges)
{
    FiveScenes();
    script->CopyScenes(Refs({1}));
    const std::string good = clipboard->mBoards[0][MQSceneCopyScrap::ClipboardType().GetText()];
    const std::string text = Content();
    // Cut at about sixty places, and with a count no bytes can hold.
    std::vector<std::string> damaged;
    // The step is at least 1, since size / 60 is 0 for fewer than sixty bytes and the loop would
    // never end. Cuts start at one byte and stop short of the full size, so the intact scrap is
    // not among them.
    for (std::size_t cut = 1; cut < good.size(); cut += std::max<std::size_t>(1, good.size() / 60))
        damaged.push_back(good.substr(0, cut));
    // The scene count (one) made huge.
    const std::size_t count = good.find(std::string("\0\0\0\x01", 4), 4);
    ASSERT_NE(count, std::string::npos);
    // The four bytes of the count become 7F FF FF FF, or 2147483647, while the rest of the scrap
    // stays as it was.
    damaged.push_back(good.substr(0, count) + "\x7f\xff\xff\xff" + good.substr(count + 4));
    for (const std::string& bytes : damaged) {
        // Just this entry is replaced; the plain text of the copy is still on the board. The paste
        // must throw rather than fall back on it.
        clipboard->mBoards[0][MQSceneCopyScrap::ClipboardType().GetText()] = bytes;
        SCOPED_TRACE(bytes.size());
        EXPECT_THROW(script->PasteScenesFromClipboard(0), MQException);
        EXPECT_EQ(Content(), text);
        EXPECT_EQ(undo.GetUndoCount(), 0u);
    }
    // With nothing to paste the answer is false, not an exception.
    clipboard->mBoards[0].clear();
    EXPECT_FALSE(script->PasteScenesFromClipboard(0));
}

TEST_F(MQSceneCommandsTest, AHeadingRemovedByEditingGivesItsCastToTheSceneBefore)
{
    struct Case {
        const char* name;
        // The removed stretch, relative to the start of scene 2's heading.
        std::int32_t from;
        std::int32_t to;
        // Whether EXTRA 2 joins scene 1.
        bool merged;
    };
    const std::int32_t headingLength = static_cast<std::int32_t>(std::string("INT. ROOM 2 - DAY\r").size());
    const Case cases[] = {
        {"the return before the heading", -1, 0, true},
        {"the heading line", 0, headingLength, true},
        {"from the last speech into the heading", -4, 5, true},
        {"only the heading's first letters", 0, 4, false},
        {"the whole scene", 0, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        FiveScenes();
        const std::string runs = Runs();
        const std::int32_t heading = script->GetSceneHeading(2).position;
        // A negative end stands for the start of the next heading, so "the whole scene" removes 82
        // to 123. "From the last speech into the heading" removes 78 to 87, which joins "Line" and
        // "ROOM 2 - DAY" in one paragraph.
        const std::int32_t to = c.to < 0 ? script->GetSceneHeading(3).position : heading + c.to;
        {
            // Groups the deletion into one undo step, which is complete once this block ends and
            // before anything is checked.
            const MQUndoGroup group(&Text(), kMQUndoClearScenes, false);
            Text().DeleteRange(MQRangeSpec(heading + c.from, to));
        }
        // Scene 1 starts before the removed stretch in all cases, so its index still holds. It
        // must keep its own extra whether or not it receives another.
        const MQCastEntryList extras = script->GetSceneHeading(1).GetNonSpeakingCast();
        const bool merged = std::find(extras.begin(), extras.end(), std::string("EXTRA 2")) != extras.end();
        EXPECT_EQ(merged, c.merged);
        EXPECT_EQ(std::find(extras.begin(), extras.end(), std::string("EXTRA 1")) != extras.end(), true);
        // No paragraph that is not a heading keeps the removed scene's data.
        for (const MQSPParagraphRun& run : Text().GetSPParagraphDataMgr().GetRuns()) {
            // The extras may move to scene 1, but the title must not stay behind on a speech or an
            // action.
            if (script->GetElementTypeAt(MQRangeSpec(run.GetRange().start)) != MQElement::kSceneHeadingType) {
                EXPECT_TRUE(run.GetCastList().empty() && run.GetTitle().empty());
            }
        }
        // Undo puts every run's data back where it was.
        ASSERT_EQ(undo.GetUndoCount(), 1u);
        undo.Undo();
        EXPECT_EQ(Runs(), runs);
        TearDown();
    }
}

TEST_F(MQSceneCommandsTest, TheTargetLengthCommandStoresAConfirmedNewLength)
{
    struct Case {
        const char* name;
        std::vector<std::string> entries;
        std::int32_t pages;
    };
    const Case cases[] = {
        {"a new length", {"95"}, 95},
        {"out of range, then cancelled", {"0", "1000001"}, 120},
        {"the same length", {"120"}, 120},
        {"cancelled", {}, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The expected lengths below rest on this starting value: 120 also means that nothing was
        // stored.
        ASSERT_EQ(script->GetTargetScriptLength(), 120);
        dialogs->entries.assign(c.entries.begin(), c.entries.end());
        // True also when the user cancels, so the result says nothing about whether the length
        // changed.
        EXPECT_TRUE(RunTargetScriptLengthCommand(*script));
        EXPECT_EQ(script->GetTargetScriptLength(), c.pages);
        EXPECT_EQ(dialogs->inputPrompts.back(), "Enter Target Script Length");
        TearDown();
    }
}

TEST_F(MQSceneCommandsTest, StoryMapZoomCommands)
{
    struct Case {
        std::int32_t command;
        double zoom;
    };
    // The commands from 13130 to 13135 have a zoom level. Their neighbours 13129 and 13136 are
    // there to show that 0 is the answer outside that range.
    const Case cases[] = {{13129, 0}, {13130, 25}, {13131, 50}, {13132, 100},
                          {13133, 200}, {13134, 300}, {13135, 400}, {13136, 0}};
    MQDisplayBoard board(MQDisplayBoard::kStoryMap);
    SetStoryMapZoom(board, 13134);
    EXPECT_EQ(board.GetZoomLevel(), 300.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(StoryMapZoomForCommand(c.command), c.zoom);
        // The raw pointer is kept to read the flags after the update, while the item built on it
        // is still alive.
        auto* imp = new MQTestUIObject(c.command);
        const MQCommandUIObject item(imp);
        UpdateStoryMapZoomItem(board, item);
        EXPECT_TRUE(imp->enabled);
        // The board is at 300, so of the eight items the one for 13134 alone carries the check
        // mark.
        EXPECT_EQ(imp->checked, c.command == 13134);
    }
    // Near 300 is not 300.
    board.SetZoomLevel(299.5);
    auto* imp = new MQTestUIObject(13134);
    const MQCommandUIObject item(imp);
    UpdateStoryMapZoomItem(board, item);
    EXPECT_FALSE(imp->checked);
    // A command without a zoom level leaves the board as it was.
    SetStoryMapZoom(board, 99);
    EXPECT_EQ(board.GetZoomLevel(), 299.5);
}

} // namespace
