// The automatic "(CONT'D)": when a cue gains it and loses it, scene
// boundaries, voice-over cues, the cue being typed, lower-case texts, and
// the removal when the settings change.
#include "Common/ScriptDocuments/MQAutoContinuedsProcessor.h"
#include "Common/ScriptDocuments/MQEmbeddedDualDialogue.h"
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include "Common/ScriptModel/MQMoreContinued.h"

#include "Common/Foundation/MQIdleTime.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Framework/MQUndoGroup.h"
#include "Common/Framework/MQUndoMgr.h"
#include "Common/Framework/MQFontDesc.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Tests here build a script from pairs of element and text, run a pass of the processor and
// compare the outcome as text. A pass starts in one of two ways: Tick() fires the processor's
// timer by hand, so no case waits for real time, while the tests of whole-script editing call
// ProcessDocument() directly. Some tests replace `script` midway, so the processor is looked up
// anew at each call.
class MQAutoContinuedsTest : public ScriptTextTest {
public:
    MQAutoContinuedsProcessor& Processor() { return script->GetAutoContinuedsProcessor(); }
    // One tick of the processor's timer, the user not typing.
    void Tick()
    {
        auto& timers = static_cast<MQManualPeriodicActionFactory&>(*MQPeriodicActionFactory::GetInstance());
        MQManualPeriodicActionInvoker* invoker = timers.FindInvoker(&Processor());
        // An ASSERT leaves only this helper, not the test that called it, which goes on to its own
        // comparisons with no pass made.
        ASSERT_NE(invoker, nullptr);
        // A key pressed by a case must not leave the idle test to the clock.
        SetLastInputKind(MQInputKind::Plain);
        ASSERT_TRUE(invoker->Fire()) << "the tick was held back as typing";
    }
    void CaretAt(std::int32_t offset) { Text().SetSelection(MQRangeSpec(offset), 0); }
    void CaretAtEnd() { CaretAt(Text().GetTextLength()); }
};

using Paragraphs = std::vector<std::pair<std::string, std::string>>;

// The cases fix when a cue counts as continued: the last speech in the same scene must be by the
// same name, compared without regard to letter case. An action between leaves the chain whole,
// whereas another speaker, a scene heading or a voice-over cue breaks it, even a voice-over by the
// same person.
TEST_F(MQAutoContinuedsTest, ASpeakerWhoSpeaksAgainInTheSceneIsContinued)
{
    const struct {
        const char* name;
        Paragraphs paragraphs;
        std::string after;
    } cases[] = {
        {"action between",
         {{"Scene Heading", "INT. HOUSE"}, {"Character", "JOHN"}, {"Dialogue", "Hi."}, {"Action", "He sits."},
          {"Character", "JOHN"}, {"Dialogue", "Again."}},
         "Scene Heading:INT. HOUSE | Character:JOHN | Dialogue:Hi. | Action:He sits. | Character:JOHN (CONT'D) | "
         "Dialogue:Again."},
        {"another speaker between",
         {{"Scene Heading", "INT. HOUSE"}, {"Character", "JOHN"}, {"Dialogue", "Hi."}, {"Character", "MARY"},
          {"Dialogue", "Yes."}, {"Character", "JOHN"}, {"Dialogue", "Again."}},
         "Scene Heading:INT. HOUSE | Character:JOHN | Dialogue:Hi. | Character:MARY | Dialogue:Yes. | "
         "Character:JOHN | Dialogue:Again."},
        {"a scene heading between",
         {{"Scene Heading", "INT. HOUSE"}, {"Character", "JOHN"}, {"Dialogue", "Hi."}, {"Scene Heading", "EXT. ROAD"},
          {"Character", "JOHN"}, {"Dialogue", "Again."}},
         "Scene Heading:INT. HOUSE | Character:JOHN | Dialogue:Hi. | Scene Heading:EXT. ROAD | Character:JOHN | "
         "Dialogue:Again."},
        {"a voice-over cue between",
         {{"Scene Heading", "INT. HOUSE"}, {"Character", "JOHN"}, {"Dialogue", "Hi."}, {"Character", "JOHN (V.O.)"},
          {"Dialogue", "Far."}, {"Character", "JOHN"}, {"Dialogue", "Again."}},
         "Scene Heading:INT. HOUSE | Character:JOHN | Dialogue:Hi. | Character:JOHN (V.O.) | Dialogue:Far. | "
         "Character:JOHN | Dialogue:Again."},
        {"letter case and a cue ending in a blank",
         {{"Scene Heading", "INT. HOUSE"}, {"Character", "John"}, {"Dialogue", "Hi."}, {"Action", "He sits."},
          {"Character", "JOHN "}, {"Dialogue", "Again."}},
         "Scene Heading:INT. HOUSE | Character:John | Dialogue:Hi. | Action:He sits. | Character:JOHN (CONT'D) | "
         "Dialogue:Again."},
        {"a continued that is not one",
         {{"Scene Heading", "INT. HOUSE"}, {"Character", "MARY (CONT'D) (O.S.)"}, {"Dialogue", "Hi."}},
         "Scene Heading:INT. HOUSE | Character:MARY (O.S.) | Dialogue:Hi."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // googletest runs SetUp once per test, not once per row of a table, so it is called again
        // to give each row a fresh start.
        SetUp();
        Script(c.paragraphs);
        // Offset 0 lies in the scene heading, so no cue counts as being typed and the pass may
        // edit all of them.
        CaretAt(0);
        Tick();
        EXPECT_EQ(Dump(), c.after);
        // A second tick changes nothing more.
        Tick();
        EXPECT_EQ(Dump(), c.after);
    }
}

TEST_F(MQAutoContinuedsTest, TheContinuedGoesWhenTheChainBreaksAndTheTypedCueWaits)
{
    Script({{"Scene Heading", "INT. HOUSE"}, {"Character", "JOHN"}, {"Dialogue", "Hi."}, {"Action", "He sits."},
            {"Character", "JOHN"}, {"Dialogue", "Again."}});
    // The caret in the second cue: it is being typed.
    CaretAt(Text().GetTextLength() - 8);
    Tick();
    EXPECT_EQ(Dump(), "Scene Heading:INT. HOUSE | Character:JOHN | Dialogue:Hi. | Action:He sits. | Character:JOHN | "
                      "Dialogue:Again.");
    // Only the caret moves, the text is untouched; a withheld cue must be looked at again on the
    // next tick and not be written off as done.
    CaretAt(0);
    Tick();
    EXPECT_NE(Dump().find("JOHN (CONT'D)"), std::string::npos);

    // MARY speaks between: the chain breaks.
    const auto at = static_cast<std::int32_t>(Content().find("JOHN (CONT'D)"));
    // The first JOHN carries no mark, so the search found the second cue. The new paragraphs go in
    // front of it: MARY starts at `at` and, four letters and a return later, Yes. starts at `at` +
    // 5.
    Text().InsertText(MQString("MARY\rYes.\r"), MQRangeSpec(at));
    script->ApplyElement(*Element("Character"), MQRangeSpec(at), true, false);
    script->ApplyElement(*Element("Dialogue"), MQRangeSpec(at + 5), true, false);
    CaretAt(0);
    Tick();
    EXPECT_EQ(Dump(), "Scene Heading:INT. HOUSE | Character:JOHN | Dialogue:Hi. | Action:He sits. | Character:MARY | "
                      "Dialogue:Yes. | Character:JOHN | Dialogue:Again.");
}

// A tick that found nothing to do keeps what it saw; every later change of
// the text, its formats or a dual dialogue column must still reach the
// next tick.
TEST_F(MQAutoContinuedsTest, AChangeAfterASettledTickReachesTheNextTick)
{
    // MARY stands between the two JOHN speeches, so this script needs no mark and the processor
    // can settle. Each row then turns MARY into something that no longer breaks the chain.
    const Paragraphs paragraphs{{"Scene Heading", "INT. HOUSE"}, {"Character", "JOHN"}, {"Dialogue", "Hi."},
                            {"Character", "MARY"}, {"Dialogue", "Yes."}, {"Character", "JOHN"},
                            {"Dialogue", "Again."}};
    // Looked up when the change runs, not when the table is built, since the row's script does not
    // exist before then. The offset comes to 20: 11 for the heading with its return, 5 for JOHN
    // and 4 for Hi.
    const auto maryAt = [this] { return static_cast<std::int32_t>(Content().find("MARY")); };
    const struct {
        const char* name;
        // The two rows change different things. JOHN has as many letters as MARY, so the first
        // leaves the text length as it was; the second leaves the characters alone and changes
        // just the element. Watching the length or the characters alone would miss a change.
        std::function<void()> change;
        const char* after;
    } cases[] = {
        {"a cue retyped in place",
         [&] { Text().ReplaceText(MQString("JOHN"), MQRangeSpec(maryAt(), maryAt() + 4)); },
         "Scene Heading:INT. HOUSE | Character:JOHN | Dialogue:Hi. | Character:JOHN (CONT'D) | Dialogue:Yes. | "
         "Character:JOHN (CONT'D) | Dialogue:Again."},
        {"only an element changed",
         [&] { script->ApplyElement(*Element("Action"), MQRangeSpec(maryAt()), true, false); },
         "Scene Heading:INT. HOUSE | Character:JOHN | Dialogue:Hi. | Action:MARY | Dialogue:Yes. | "
         "Character:JOHN (CONT'D) | Dialogue:Again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Script(paragraphs);
        CaretAt(0);
        // The first tick examines the new script, the second runs with nothing changed since. The
        // assertion below confirms that neither wrote a mark, so a later one can come only from
        // the change.
        Tick();
        Tick();
        ASSERT_EQ(Content().find("CONT'D"), std::string::npos);
        c.change();
        CaretAt(0);
        Tick();
        EXPECT_EQ(Dump(), c.after);
    }

    // A column's cue edited inside its own text.
    SetUp();
    Script({{"Scene Heading", "INT. HOUSE"}, {"Character", "JOHN"}, {"Dialogue", "Hi."}, {"Character", "MARY"},
            {"Dialogue", "Left."}, {"Character", "ANNA"}, {"Dialogue", "Right."}});
    const std::int32_t blockAt = static_cast<std::int32_t>(Content().find("MARY"));
    MQEmbeddedDualDialogue made(&Text());
    ASSERT_EQ(made.CreateFromParagraphs(MQRangeSpec(blockAt)), blockAt);
    script->UpdateSceneList();
    CaretAt(0);
    Tick();
    Tick();
    std::int32_t at = 0;
    ASSERT_FALSE(Text().FindEmbeddedRef(0, at, kMQEmbedDualDialogue).IsEmpty());
    MQEmbeddedDualDialogue block(&Text(), Text().GetEmbeddedRefAt(at).GetEngineEmbed());
    const std::shared_ptr<MQTelaText> left = block.GetLeftText();
    ASSERT_EQ(left->GetText(MQRangeSpec(0, 4), false, false).str(), "MARY");
    left->ReplaceText(MQString("JOHN"), MQRangeSpec(0, 4));
    block.StoreInRecord();
    Tick();
    // The block is opened anew so that the check reads what the pass left in the script, not the
    // object edited above. The 13 characters are JOHN, a blank and the eight of the mark.
    MQEmbeddedDualDialogue after(&Text(), Text().GetEmbeddedRefAt(at).GetEngineEmbed());
    EXPECT_EQ(after.GetLeftText()->GetText(MQRangeSpec(0, 13), false, false).str(), "JOHN (CONT'D)");
}

// The mark is written as the settings spell it. A capitals style over the added text would still
// show it in capitals, so the style has to be absent from its letters as well.
TEST_F(MQAutoContinuedsTest, ALowerCaseContinuedKeepsItsLetters)
{
    MQMoreContinued settings = script->GetMoreContinued();
    settings.SetDialogueTop("(cont'd)");
    script->SetMoreContinued(settings);
    Script({{"Scene Heading", "INT. HOUSE"}, {"Character", "JOHN"}, {"Dialogue", "Hi."}, {"Action", "He sits."},
            {"Character", "JOHN"}, {"Dialogue", "Again."}});
    CaretAt(0);
    Tick();
    const std::string dump = Dump();
    const std::size_t at = Content().find("JOHN (cont'd)");
    ASSERT_NE(at, std::string::npos) << dump;
    const auto start = static_cast<std::int32_t>(at + 5);
    // The opening parenthesis and letters lose the capitals style.
    EXPECT_FALSE(Text().GetFontDesc(MQRangeSpec(start + 1, start + 2)).HasStyle(0x8000));
}

// Old marks have to go at the moment the settings change: removal finds a mark by its text, and
// afterwards the settings no longer hold the old one. The checks right after SetMoreContinued(),
// before any tick, show that this call does the removing and the tick only adds.
TEST_F(MQAutoContinuedsTest, SwitchingOffOrChangingTheTextRemovesTheOldContinueds)
{
    Script({{"Scene Heading", "INT. HOUSE"}, {"Character", "JOHN"}, {"Dialogue", "Hi."}, {"Action", "He sits."},
            {"Character", "JOHN"}, {"Dialogue", "Again."}, {"Action", "He stands."}, {"Character", "JOHN (O.S.)"},
            {"Dialogue", "Bye."}});
    CaretAt(0);
    Tick();
    EXPECT_NE(Content().find("JOHN (O.S.) (CONT'D)"), std::string::npos);

    MQMoreContinued settings = script->GetMoreContinued();
    settings.SetDialogueTop("(MORE TO SAY)");
    script->SetMoreContinued(settings);
    EXPECT_EQ(Content().find("CONT'D"), std::string::npos);
    Tick();
    EXPECT_NE(Content().find("JOHN (MORE TO SAY)"), std::string::npos);

    // `settings` still carries (MORE TO SAY), so the switch is all that differs. The checks before
    // and after the tick separate two things: the marks are removed at once, and a later tick does
    // not bring them back.
    settings.AutomaticCharacterContinueds = false;
    script->SetMoreContinued(settings);
    EXPECT_EQ(Content().find("MORE TO SAY"), std::string::npos);
    Tick();
    EXPECT_EQ(Content().find("MORE TO SAY"), std::string::npos);
}

TEST_F(MQAutoContinuedsTest, PrintingPassesOverTheWholeScript)
{
    Paragraphs paragraphs;
    for (int scene = 0; scene < 40; ++scene) {
        paragraphs.push_back({"Scene Heading", "INT. ROOM " + std::to_string(scene)});
        paragraphs.push_back({"Character", "JOHN"});
        paragraphs.push_back({"Dialogue", "Hi."});
        paragraphs.push_back({"Action", "He sits."});
        paragraphs.push_back({"Character", "JOHN"});
        paragraphs.push_back({"Dialogue", "Again."});
    }
    Script(paragraphs);
    CaretAt(0);
    Processor().ProcessDocument();
    std::size_t count = 0;
    const std::string content = Content();
    for (std::size_t at = content.find("(CONT'D)"); at != std::string::npos; at = content.find("(CONT'D)", at + 1))
        ++count;
    // Each scene holds two JOHN cues, and the heading before the first breaks the chain, so one
    // mark per scene gives 40. A chain running on across headings would give 79, all 80 cues but
    // the very first.
    EXPECT_EQ(count, 40u);
}

// Speeches of every kind the pass meets, scene after scene: cues that
// gain it, stale ones that lose it (one keeping what follows it), a
// voice-over between, a cue already ending in a blank.
Paragraphs GeneratedScript(int scenes)
{
    Paragraphs out;
    for (int scene = 0; scene < scenes; ++scene) {
        out.push_back({"Scene Heading", "INT. ROOM " + std::to_string(scene)});
        // The kinds take turns by scene number, so a multiple of four gives equally many of each:
        // 24 scenes hold six, 16 hold four.
        switch (scene % 4) {
        case 0:
            // Gains two marks: JOHN (O.S.) continues JOHN across the action, and the last cue
            // continues that one, its trailing blank serving as the blank before the mark.
            out.insert(out.end(), {{"Character", "JOHN"}, {"Dialogue", "Hi."}, {"Action", "He sits."},
                                   {"Character", "JOHN (O.S.)"}, {"Dialogue", "Again."}, {"Character", "JOHN "},
                                   {"Dialogue", "Once more."}});
            break;
        case 1:
            // Both marks are stale. The first MARY has no speech before her in the scene, and JOHN
            // speaks before the second; (O.S.) must survive the removal.
            out.insert(out.end(), {{"Character", "MARY (CONT'D) (O.S.)"}, {"Dialogue", "Yes."},
                                   {"Character", "JOHN"}, {"Dialogue", "No."}, {"Character", "MARY (CONT'D)"},
                                   {"Dialogue", "Yes."}});
            break;
        case 2:
            // JOHN throughout, yet no mark: the voice-over cue does not take one and does not let
            // the next cue take one.
            out.insert(out.end(), {{"Character", "JOHN"}, {"Dialogue", "Hi."}, {"Character", "JOHN (V.O.)"},
                                   {"Dialogue", "Far."}, {"Character", "JOHN"}, {"Dialogue", "Near."}});
            break;
        default:
            out.insert(out.end(), {{"Character", "ANNA"}, {"Parenthetical", "(quietly)"}, {"Dialogue", "So."},
                                   {"Action", "Rain."}, {"Character", "Anna"}, {"Dialogue", "Still."}});
            break;
        }
    }
    return out;
}

TEST_F(MQAutoContinuedsTest, TheBatchedPassEditsAsTheCueByCuePathDoesAndUndoesInOneStep)
{
    using Editing = MQAutoContinuedsProcessor::Editing;
    // Each character's capitals style, so that runs are compared too.
    const auto capitals = [this] {
        std::string out;
        for (std::int32_t i = 0; i < Text().GetTextLength(); ++i)
            out.push_back(Text().GetFontDesc(MQRangeSpec(i, i + 1)).HasStyle(0x8000) ? 'C' : '.');
        return out;
    };
    const struct {
        const char* name;
        const char* continued;
    } cases[] = {{"capitals", "(CONT'D)"}, {"lower case", "(cont'd)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        struct Result {
            std::string dump, caps, undone, undoneCaps;
            std::uint32_t steps = 0;
        } results[2];
        for (const Editing editing : {Editing::CueByCue, Editing::Batched}) {
            // The undo manager lives for one round of the loop, while `script` belongs to the
            // fixture. That is why the round ends by clearing the steps and resetting the script,
            // which must not outlast the manager it was given.
            MQUndoMgr undo;
            script = std::make_unique<MQScript>(&undo);
            Text().SetPageRect(MQRect(0, 0, 1000, 3000));
            MQMoreContinued settings = script->GetMoreContinued();
            settings.SetDialogueTop(c.continued);
            script->SetMoreContinued(settings);
            Paragraphs paragraphs = GeneratedScript(24);
            // GeneratedScript() spells its stale marks (CONT'D), and marks are matched with their
            // letter case, so for the other spelling they are rewritten first; otherwise the pass
            // would not know them as its own. Both spellings have eight characters.
            if (std::string(c.continued) != "(CONT'D)") {
                for (auto& [element, content] : paragraphs) {
                    if (const std::size_t at = content.find("(CONT'D)"); at != std::string::npos)
                        content.replace(at, 8, c.continued);
                }
            }
            Script(paragraphs);
            CaretAt(0);
            script->UpdateSceneList();
            // The pass joins the last step; here there is none.
            undo.Clear();
            const std::string before = Dump();
            const std::string beforeCaps = capitals();
            const std::uint32_t start = undo.GetUndoCount();
            Processor().ProcessDocument(editing);
            Result& r = results[editing == Editing::Batched ? 1 : 0];
            r.dump = Dump();
            r.caps = capitals();
            r.steps = undo.GetUndoCount() - start;
            // Undoes as many steps as the pass made, whatever their number, so the restored text
            // is checked even where the count of steps further down fails.
            while (undo.GetUndoCount() > start)
                undo.Undo();
            r.undone = Dump();
            r.undoneCaps = capitals();
            EXPECT_EQ(r.undone, before);
            EXPECT_EQ(r.undoneCaps, beforeCaps);
            if (editing == Editing::Batched) {
                undo.Redo();
                EXPECT_EQ(Dump(), r.dump);
                EXPECT_EQ(capitals(), r.caps);
            }
            // The steps go before the text they refer to.
            undo.Clear();
            script.reset();
        }
        // Agreement alone would let both ways be wrong together, hence the fixed scenes looked for
        // further down.
        EXPECT_EQ(results[1].dump, results[0].dump);
        EXPECT_EQ(results[1].caps, results[0].caps);
        // The cue-by-cue groups merge into one step, as the batch is one.
        EXPECT_EQ(results[1].steps, 1u);
        EXPECT_EQ(results[0].steps, 1u);
        // What the cases say, on the scenes of each kind.
        const std::string& dump = results[1].dump;
        for (const char* expected :
             {"Character:JOHN (O.S.) CONT | Dialogue:Again. | Character:JOHN CONT | Dialogue:Once more.",
              "Character:MARY (O.S.) | Dialogue:Yes. | Character:JOHN | Dialogue:No. | Character:MARY | Dialogue:Yes.",
              "Character:JOHN (V.O.) | Dialogue:Far. | Character:JOHN | Dialogue:Near.",
              "Character:Anna CONT | Dialogue:Still."}) {
            // CONT stands for the mark in use. Searching for it with its trailing blank keeps the
            // loop from finding the mark it has just put in: with (cont'd), "Anna CONT | " becomes
            // "Anna (cont'd) | ", where no CONT followed by a blank is left.
            std::string wanted = expected;
            for (std::size_t at = wanted.find("CONT "); at != std::string::npos; at = wanted.find("CONT ", at))
                wanted.replace(at, 4, c.continued);
            EXPECT_NE(dump.find(wanted), std::string::npos) << wanted << "\n" << dump;
        }
    }
}

// A tick's CONT'D joins the writer's last step only where undoing that
// step takes it back too: joined to a step that undoes by an action of its
// own, it was recorded nowhere and stayed when everything was undone. While
// undo has left a step to redo, the tick waits: its edit took the Redo away.
TEST_F(MQAutoContinuedsTest, ATicksContinuedGoesAndComesWithTheHistory)
{
    const Paragraphs paragraphs{{"Scene Heading", "INT. HOUSE"}, {"Character", "JOHN"}, {"Dialogue", "Hi."},
                                {"Action", "He sits."},         {"Character", "JOHN"}, {"Dialogue", "Again."}};
    const struct {
        const char* name;
        std::function<void(MQUndoMgr&)> step;
        // What Redo all gives back, and the next tick leaves.
        const char* redone;
    } cases[] = {
        {"after a step undone by an action",
         [this](MQUndoMgr&) {
             // The empty action stands for a group's own way of undoing. The group ends when the
             // lambda returns, so it is the last closed step when the tick comes.
             const MQUndoGroup group(&Text(), MQString("Mark"), false);
             Text().SetUndoGroupAction([](MQUndoObject&, MQUndoObject&) {});
         },
         "Character:JOHN (CONT'D) | Dialogue:Again."},
        {"after an undo, with its step to redo",
         [this](MQUndoMgr& undo) {
             {
                 const MQUndoGroup group(&Text(), 1, false);
                 Text().InsertText(MQString("Yes. "), MQRangeSpec(static_cast<std::int32_t>(Content().find("Again."))));
             }
             undo.Undo();
         },
         "Character:JOHN | Dialogue:Yes. Again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MQUndoMgr undo;
        script = std::make_unique<MQScript>(&undo);
        Text().SetPageRect(MQRect(0, 0, 1000, 3000));
        Script(paragraphs);
        CaretAt(0);
        script->UpdateSceneList();
        undo.Clear();
        const std::string start = Dump();
        c.step(undo);
        // 0 in the first row, 1 in the second. A newly recorded edit drops what can be redone, so
        // the unchanged count in the second row shows that the tick recorded nothing.
        const std::uint32_t redo = undo.GetRedoCount();
        Tick();
        EXPECT_EQ(undo.GetRedoCount(), redo) << "the tick took the Redo away";
        // In the first row this takes back the mark and the step before it. In the second nothing
        // is left to undo, and the comparison shows that the tick kept its hands off the text.
        while (undo.CanUndo())
            undo.Undo();
        EXPECT_EQ(Dump(), start) << "Undo all";
        while (undo.CanRedo())
            undo.Redo();
        EXPECT_NE(Dump().find(c.redone), std::string::npos) << Dump();
        undo.Clear();
        script.reset();
    }
}

TEST_F(MQAutoContinuedsTest, RemovingAllAtOnceMatchesCueByCueAndLeavesNoUndoStep)
{
    using Editing = MQAutoContinuedsProcessor::Editing;
    std::string dumps[2];
    for (const Editing editing : {Editing::CueByCue, Editing::Batched}) {
        MQUndoMgr undo;
        script = std::make_unique<MQScript>(&undo);
        Text().SetPageRect(MQRect(0, 0, 1000, 3000));
        Script(GeneratedScript(16));
        CaretAt(0);
        script->UpdateSceneList();
        // The pass gives the removal something to find: two marks in each scene of the first kind
        // and one in each of the last, twelve over the 16 scenes.
        Processor().ProcessDocument();
        ASSERT_NE(Content().find("(CONT'D)"), std::string::npos);
        const std::uint32_t steps = undo.GetUndoCount();
        Processor().RemoveAllContinueds("(CONT'D)", editing);
        EXPECT_EQ(Content().find("(CONT'D)"), std::string::npos);
        EXPECT_EQ(undo.GetUndoCount(), steps);
        dumps[editing == Editing::Batched ? 1 : 0] = Dump();
        undo.Clear();
        script.reset();
    }
    EXPECT_EQ(dumps[1], dumps[0]);
    // The two ways could agree and still both cut too much, so this makes sure that an extension
    // outlives the marks.
    EXPECT_NE(dumps[1].find("Character:MARY (O.S.)"), std::string::npos);
}

// Both columns are measured against the speech before the block, not against each other, and the
// cue after the block is measured against the right column. In the row with stale marks MARY
// speaks first: JOHN on the left loses the mark, MARY on the right keeps hers, and the JOHN after
// the block loses his because MARY on the right came last.
TEST_F(MQAutoContinuedsTest, DualDialogueColumnsFollowTheSpeechBeforeThem)
{
    using Editing = MQAutoContinuedsProcessor::Editing;
    const Paragraphs heading{{"Scene Heading", "INT. HOUSE"}};
    const struct {
        const char* name;
        Paragraphs before;   // the block's two speeches follow
        const char* leftCue;
        const char* rightCue;
        const char* left;    // the column cues after the pass
        const char* right;
        const char* next;    // the cue after the block
        const char* nextAfter;
    } cases[] = {
        {"the left speaker spoke last", {{"Character", "JOHN"}, {"Dialogue", "Hi."}}, "JOHN", "MARY",
         "JOHN (CONT'D)", "MARY", "MARY", "MARY (CONT'D)"},
        {"stale marks", {{"Character", "MARY"}, {"Dialogue", "Hi."}}, "JOHN (CONT'D)", "MARY (CONT'D)", "JOHN",
         "MARY (CONT'D)", "JOHN (CONT'D)", "JOHN"},
        {"a scene heading between", {{"Character", "JOHN"}, {"Dialogue", "Hi."}, {"Scene Heading", "EXT. ROAD"}},
         "JOHN", "MARY", "JOHN", "MARY", "MARY", "MARY (CONT'D)"},
        {"a voice-over left cue", {{"Character", "JOHN"}, {"Dialogue", "Hi."}}, "JOHN (V.O.)", "MARY",
         "JOHN (V.O.)", "MARY", "JOHN", "JOHN"},
    };
    // Reads the first paragraph of one column, its cue, from a newly opened block, so each call
    // sees what the last pass left. The check for a found block is an EXPECT because an ASSERT
    // cannot be used in a function that returns a value.
    const auto columnCue = [this](bool left) {
        std::int32_t at = 0;
        EXPECT_FALSE(Text().FindEmbeddedRef(0, at, kMQEmbedDualDialogue).IsEmpty());
        MQEmbeddedDualDialogue block(&Text(), Text().GetEmbeddedRefAt(at).GetEngineEmbed());
        const MQTelaText& column = left ? *block.GetLeftText() : *block.GetRightText();
        std::string cue;
        for (std::int32_t i = 0; i < column.GetTextLength() && column.CharAt(i) != '\r'; ++i)
            cue.push_back(static_cast<char>(column.CharAt(i)));
        return cue;
    };
    for (const auto& c : cases) {
        for (const Editing editing : {Editing::CueByCue, Editing::Batched}) {
            SCOPED_TRACE(std::string(c.name) + (editing == Editing::Batched ? ", batched" : ", cue by cue"));
            SetUp();
            Paragraphs paragraphs = heading;
            paragraphs.insert(paragraphs.end(), c.before.begin(), c.before.end());
            // The block starts where the opening paragraphs end, each counted with its return. In
            // the first row that is 11 + 5 + 4 = 20; the row with a second heading adds 10 for
            // EXT. ROAD.
            std::int32_t blockAt = 0;
            for (const auto& [element, content] : paragraphs)
                blockAt += static_cast<std::int32_t>(content.size()) + 1;
            paragraphs.insert(paragraphs.end(), {{"Character", c.leftCue}, {"Dialogue", "Left."},
                                                 {"Character", c.rightCue}, {"Dialogue", "Right."},
                                                 {"Character", c.next}, {"Dialogue", "After."}});
            Script(paragraphs);
            MQEmbeddedDualDialogue made(&Text());
            ASSERT_EQ(made.CreateFromParagraphs(MQRangeSpec(blockAt)), blockAt);
            CaretAt(0);
            script->UpdateSceneList();
            Processor().ProcessDocument(editing);
            EXPECT_EQ(columnCue(true), c.left);
            EXPECT_EQ(columnCue(false), c.right);
            EXPECT_NE(Dump().find(std::string("Character:") + c.nextAfter + " | Dialogue:After."), std::string::npos)
                << Dump();
            // Switching off takes them out of the columns too.
            Processor().RemoveAllContinueds("(CONT'D)", editing);
            EXPECT_EQ(columnCue(true).find("CONT'D"), std::string::npos);
            EXPECT_EQ(columnCue(false).find("CONT'D"), std::string::npos);
            EXPECT_EQ(Content().find("CONT'D"), std::string::npos);
        }
    }
}

TEST_F(MQAutoContinuedsTest, CueHelpers)
{
    EXPECT_TRUE(MQAutoContinuedsProcessor::IsVoiceOver("JOHN (v.o.)"));
    EXPECT_FALSE(MQAutoContinuedsProcessor::IsVoiceOver("JOHN (O.S.)"));
    // 0xD5 is the closing curly quote in Mac Roman, which matches the straight apostrophe here.
    // The literal is split because the D after the escape would otherwise be read as a further hex
    // digit.
    EXPECT_TRUE(MQAutoContinuedsProcessor::HasContinued("JOHN (CONT\xD5" "D)", "(CONT'D)"));
    EXPECT_FALSE(MQAutoContinuedsProcessor::HasContinued("JOHN (cont'd)", "(CONT'D)"));
    EXPECT_TRUE(MQAutoContinuedsProcessor::HasContinued("JOHN", ""));
}

} // namespace
