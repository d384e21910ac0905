// Script text undo: a step puts back the paragraph runs, locked pages,
// deletion runs and ScriptNote map of before its edit, the redo those of
// before the undo; the undo-manager delegate marks the document modified
// once per filed, undone and redone step.
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include "Common/ScriptDocuments/MQMarrowquillTelaUndo.h"
#include "Common/ScriptDocuments/MQSPParagraphDataMgr.h"
#include "Common/ScriptDocuments/MQSPTextUndoMgrDelegate.h"

#include "Common/ScriptModel/MQDeletionMgr.h"
#include "Common/ScriptModel/MQLockedPageMgr.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"

#include "Common/Foundation/MQKey.h"
#include "Common/Foundation/MQKeyEvent.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQObserver.h"
#include "Common/Framework/MQUndoGroup.h"
#include "Common/Framework/MQUndoMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Registers itself for the document-modified notification on construction, so it counts what is
// posted from then on. A test that wants to start at zero creates it after its set-up.
class ModifiedCounter : public MQObserver {
public:
    ModifiedCounter() { MQNotificationCenter::GetInstance().AddObserver(this, kMQDocModifiedNotification); }
    void Notify(const MQNotification& notification) override
    {
        ++count;
        subject = notification.GetSubject();
    }
    int count = 0;
    // Keeps the sender of the latest notification, overwritten by the next one, and stays null
    // until one arrives.
    MQSubject* subject = nullptr;
};

// Fixture that gives the script a real undo manager, so that edits file steps which a test can
// undo and redo. The script gets the manager as a raw pointer, so the manager has to outlive it.
class MQSPTextUndoTest : public ScriptTextTest {
protected:
    void SetUp() override
    {
        dialogs = &MQTestDialogFactory::Install();
        undo = std::make_unique<MQUndoMgr>();
        script = std::make_unique<MQScript>(undo.get());
        Text().SetPageRect(MQRect(0, 0, 1000, 3000));
    }
    // Steps hold engine blocks of the text: they go first.
    void TearDown() override
    {
        // The order matters: clearing drops the steps while the text they refer to still exists,
        // then the script goes while its manager is still there. A test may already have reset the
        // script, in which case the second reset does nothing.
        undo->Clear();
        script.reset();
        undo.reset();
    }

    // Posts the notification by hand with this text as its subject, passed as the MQTextInterface
    // base. This is what makes the text install its undo-manager delegate, without a real
    // selection change.
    void SelectionChanged()
    {
        MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kSelectionChanged,
                                                             static_cast<MQTextInterface*>(&Text()));
    }
    MQSPParagraphRun& RunAt(std::int32_t start)
    {
        // Looks the run up first, so a second call for the same paragraph reuses its run instead
        // of adding another. After an edit has dropped the run, the same call makes a fresh one
        // without notes.
        MQSPParagraphRun* run = Text().GetSPParagraphDataMgr().FindRun(MQTextPosition(start));
        if (!run) {
            run = Text().GetSPParagraphDataMgr().AddRunAt(MQTextPosition(start));
            // A new run is given the whole range of the paragraph that holds the position, since
            // later lookups and the text from Runs() depend on it.
            run->SetRange(Text().ParagraphRangeAt(start));
        }
        return *run;
    }
    // "start-end:ids" per run.
    std::string Runs()
    {
        // Flattens the runs into one string, so a failed comparison shows which run differs. A run
        // over 0 to 5 with note 5 gives "0-5:5,", and a run without notes ends at the colon.
        std::string out;
        for (const MQSPParagraphRun& run : Text().GetSPParagraphDataMgr().GetRuns()) {
            out += (out.empty() ? "" : " ") + std::to_string(run.GetRange().start) + "-"
                   + std::to_string(run.GetRange().end) + ":";
            for (std::int32_t id : run.GetScriptNoteIds())
                out += std::to_string(id) + ",";
        }
        return out;
    }
    // One step of the given type whose edit is the function.
    template <class Edit>
    void Step(std::int32_t type, Edit&& edit)
    {
        // The group closes when it goes out of scope, after the edit has returned. Whatever the
        // edit changes in the text and in the managers is therefore filed as a single step.
        MQUndoGroup group(&Text(), type, false);
        edit();
    }

    // The text's own managers, and its script's deletion runs.
    MQLockedPageMgr& Pages() { return Text().GetLockedPageMgr(); }
    MQDeletionMgr& Deletions() { return Text().GetDeletionMgr(); }
    MQScriptNoteMgr& Notes() { return Text().GetScriptNoteMgr(); }

    // A member of this class is destroyed before those of the base, which holds the script.
    // TearDown therefore resets the script explicitly, or it would be left with a pointer to a
    // manager already gone.
    std::unique_ptr<MQUndoMgr> undo;
};

// What undo puts back is the state from before the step, for every part of
// it; redo brings back what the undo replaced.
TEST_F(MQSPTextUndoTest, UndoAndRedoPutTheProductionStateBack)
{
    // The heading takes 0 to 17 and its return is at 17, so the Action starts at 18. With its own
    // return at 35, the Action ends where MAE begins, at 36. The note, the second page and the
    // deletion at 30 all fall inside 18 to 36, the range deleted below.
    Script({{"Scene Heading", "INT. BARN - NIGHT"}, {"Action", "Rain on the roof."}, {"Character", "MAE"}});
    RunAt(18).AddScriptNoteId(41);
    Pages().SetPageRuns({MQPageRun(0, 0, 1, "1"), MQPageRun(18, 0, 1, "2")});
    Deletions().AddDeletion(1, 30);
    // The states are kept as copies taken before the edit, because the managers go on changing
    // underneath.
    const std::string runsBefore = Runs();
    const std::vector<MQPageRun> pagesBefore = Pages().GetPageRuns();
    const std::vector<MQDeletionRun> deletionsBefore = Deletions().GetDeletionRuns();

    // Deleting the Action paragraph takes its run (and its note anchor)
    // with it, and the deletion run inside it; the managers also change as
    // the edit tells them.
    Step(kMQUndoDeleteKey, [&] {
        // The range takes in the return at 35, so the paragraph vanishes as a whole and MAE
        // follows the heading directly.
        Text().DeleteRange(MQRangeSpec(18, 36));
        Pages().SetPageRuns({MQPageRun(0, 0, 1, "1")});
        Deletions().AddDeletion(1, 18);
    });
    const std::string runsAfter = Runs();
    const std::vector<MQPageRun> pagesAfter = Pages().GetPageRuns();
    const std::vector<MQDeletionRun> deletionsAfter = Deletions().GetDeletionRuns();
    // These make sure that the edit really changed all three parts. Without them the checks after
    // the undo would also pass if a part had never been altered and nothing had been put back.
    ASSERT_NE(runsAfter, runsBefore);
    ASSERT_NE(pagesAfter, pagesBefore);
    ASSERT_NE(deletionsAfter, deletionsBefore);
    // The text deletion and the two manager changes share one step, so a single undo has to
    // restore them together.
    EXPECT_EQ(undo->GetUndoCount(), 1u);

    undo->Undo();
    EXPECT_EQ(Content(), "INT. BARN - NIGHT\rRain on the roof.\rMAE");
    EXPECT_EQ(Runs(), runsBefore);
    EXPECT_EQ(Pages().GetPageRuns(), pagesBefore);
    EXPECT_EQ(Deletions().GetDeletionRuns(), deletionsBefore);

    undo->Redo();
    EXPECT_EQ(Content(), "INT. BARN - NIGHT\rMAE");
    EXPECT_EQ(Runs(), runsAfter);
    EXPECT_EQ(Pages().GetPageRuns(), pagesAfter);
    EXPECT_EQ(Deletions().GetDeletionRuns(), deletionsAfter);
}

// Deleting returns between paragraphs of different elements, by range and
// by key: undo gives every paragraph its element back, redo the joined
// paragraphs again, and a second undo the first elements once more.
TEST_F(MQSPTextUndoTest, DeletedReturnsComeBackWithEveryParagraphsElement)
{
    enum How { kRange, kSelectionDeleteKey, kBackspace, kForwardDelete };
    // One way of deleting, with the state expected after it. Equal start and end mean a caret,
    // which the two single-key cases use, and the expected text lists the paragraphs as
    // "Element:text" parted by " | ".
    struct Case {
        const char* name;
        How how;
        std::int32_t start;
        std::int32_t end;
        const char* after;
    };
    // The paragraphs start at 0, 10, 27, 39, 48 and 52, so the returns lie at 9, 26, 38, 47 and
    // 51. The range 5 to 13 cuts "its." with the return and "INT", leaving "He wa. HOUSE - DAY".
    // Backspace at 39 and forward Delete at 38 remove the same return, hence their equal results.
    // A joined paragraph keeps the element of its first part.
    const Case cases[] = {
        {"the return before a Scene Heading", kRange, 9, 10,
         "Action:He waits.INT. HOUSE - DAY | Action:Rain falls. | Action:Thunder. | Character:ANN | Dialogue:Hi."},
        {"a range across a return", kRange, 5, 13,
         "Action:He wa. HOUSE - DAY | Action:Rain falls. | Action:Thunder. | Character:ANN | Dialogue:Hi."},
        {"the last return", kRange, 51, 52,
         "Action:He waits. | Scene Heading:INT. HOUSE - DAY | Action:Rain falls. | Action:Thunder. | Character:ANNHi."},
        {"a selected return and the Delete key", kSelectionDeleteKey, 9, 10,
         "Action:He waits.INT. HOUSE - DAY | Action:Rain falls. | Action:Thunder. | Character:ANN | Dialogue:Hi."},
        {"Backspace at a paragraph start", kBackspace, 39, 39,
         "Action:He waits. | Scene Heading:INT. HOUSE - DAY | Action:Rain falls.Thunder. | Character:ANN"
         " | Dialogue:Hi."},
        {"forward Delete at a paragraph end", kForwardDelete, 38, 38,
         "Action:He waits. | Scene Heading:INT. HOUSE - DAY | Action:Rain falls.Thunder. | Character:ANN"
         " | Dialogue:Hi."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The steps of the previous case refer to the previous script's text, so they are dropped
        // before that script is replaced. This also brings the undo count back to zero for the
        // check below.
        undo->Clear();
        script = std::make_unique<MQScript>(undo.get());
        Text().SetPageRect(MQRect(0, 0, 1000, 3000));
        Script({{"Action", "He waits."}, {"Scene Heading", "INT. HOUSE - DAY"}, {"Action", "Rain falls."},
                {"Action", "Thunder."}, {"Character", "ANN"}, {"Dialogue", "Hi."}});
        const std::string before = Dump();
        if (c.how == kRange) {
            Step(kMQUndoDeleteKey, [&] { Text().DeleteRange(MQRangeSpec(c.start, c.end)); });
        } else {
            Text().SetSelection(MQRangeSpec(c.start, c.end), 0);
            // Backspace and the Delete key on a selection send the same key code. What tells them
            // apart is the selection set just before: a range is deleted as such, while a caret
            // takes the character in front of it.
            const MQKey key(c.how == kForwardDelete ? MQKey::kFwdDelete : MQKey::kDelete);
            MQKeyEvent event(false, false, false, 0, key);
            Text().KeyDown(event);
        }
        EXPECT_EQ(Dump(), c.after) << "deleted";
        // The keys go through KeyDown without a group opened here, so this also checks that the
        // text files a step of its own for them. The undo calls below rely on there being exactly
        // one.
        ASSERT_EQ(undo->GetUndoCount(), 1u);
        undo->Undo();
        EXPECT_EQ(Dump(), before) << "undone";
        undo->Redo();
        EXPECT_EQ(Dump(), c.after) << "redone";
        undo->Undo();
        EXPECT_EQ(Dump(), before) << "undone again";
    }
}

// Typing in a noted paragraph and undoing leaves the anchor list as it
// was; the note objects are shared, so a note's own later edit stays.
TEST_F(MQSPTextUndoTest, NotesComeBackByMapAndKeepTheirLaterEdits)
{
    Script({{"Action", "Wind."}});
    auto note = std::make_shared<MQScriptNote>();
    note->SetName("first");
    MQScriptNoteMgr::NoteMap map{{5, note}};
    // The note object goes into the map under id 5 and the paragraph's run refers to it by that
    // id. The two are separate parts of the state, and the step below empties both.
    Notes().RestoreNoteMap(map);
    RunAt(0).AddScriptNoteId(5);

    Step(kMQUndoTyping, [&] {
        Text().SetSelection(MQRangeSpec(5), 0);
        Text().TypeText(MQString(" Dust."));
        RunAt(0).SetScriptNoteIds({});
        Notes().RestoreNoteMap({});
    });
    // The rename happens outside any step and after the map was emptied. The undo must bring back
    // the same object, so the new name shows; a copy made at the time of the step would still say
    // "first".
    note->SetName("renamed after the step");
    undo->Undo();
    EXPECT_EQ(Content(), "Wind.");
    EXPECT_EQ(Runs(), "0-5:5,");
    ASSERT_EQ(Notes().GetNoteCount(), 1);
    EXPECT_EQ(Notes().GetNote(5), note);
    EXPECT_EQ(Notes().GetNote(5)->GetName(), "renamed after the step");
}

// Steps are built directly from a type number, without an edit or the undo manager, to check the
// title alone. The last case covers a type whose title is that of a plain text step.
TEST_F(MQSPTextUndoTest, ScriptStepsAreNamedByTheirKind)
{
    struct Case {
        const char* name;
        std::int32_t type;
        const char* title;
    };
    const Case cases[] = {
        {"element change", 1008, "Element Change"},
        {"revision marking", 1011, "Mark Revisions"},
        {"indents", 17, "Paragraph Format"},
        {"a text step keeps its name", 1, "Typing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MQMarrowquillTelaUndo step(c.type, &Text(), Text().GetScriptStateRefs());
        EXPECT_EQ(step.GetTitle().str(), c.title);
        EXPECT_EQ(step.GetScriptText(), &Text());
    }
}

// Follows the delegate from its installation through one typing step. It is created on the first
// selection change and reused on the second, and the modified count must then rise by one at the
// end of the group, at the undo and at the redo.
TEST_F(MQSPTextUndoTest, DocModifiedOnceForEachFiledUndoneAndRedoneStep)
{
    EXPECT_EQ(Text().GetUndoMgrDelegate(), nullptr) << "no delegate before a selection change";
    SelectionChanged();
    MQSPTextUndoMgrDelegate* installed = Text().GetUndoMgrDelegate();
    ASSERT_NE(installed, nullptr);
    SelectionChanged();
    EXPECT_EQ(Text().GetUndoMgrDelegate(), installed);
    EXPECT_EQ(undo->GetActiveDelegate(), installed);
    // Taking one delegate off shows whether the second selection change pushed the same one again:
    // if it had, it would still be the active one here. It is then put back, since the counts
    // below depend on it.
    undo->RemoveDelegate();
    EXPECT_NE(undo->GetActiveDelegate(), installed) << "installed once";
    undo->AddDelegate(installed);

    // Created after the selection changes, so that the counts cover just the group, the undo and
    // the redo.
    ModifiedCounter modified;
    undo->BeginGroup(kMQUndoTyping, false, &Text());
    EXPECT_EQ(modified.count, 0) << "opening a group posts nothing";
    Text().TypeText(MQString("y"));
    undo->EndGroup(&Text());
    EXPECT_EQ(modified.count, 1);
    // The cast goes through MQTextInterface because the address of a base can depend on the path
    // taken to it, and that is the base under which the text is posted.
    EXPECT_EQ(modified.subject, static_cast<MQSubject*>(static_cast<MQTextInterface*>(&Text())));
    undo->Undo();
    EXPECT_EQ(modified.count, 2);
    undo->Redo();
    EXPECT_EQ(modified.count, 3);
}

// The selection notification goes through one shared centre, so a text also hears of changes in
// other texts. It has to compare the subject with itself before it installs anything.
TEST_F(MQSPTextUndoTest, AnotherTextsSelectionChangeInstallsNoDelegate)
{
    MQScript other;
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kSelectionChanged,
                                                         static_cast<MQTextInterface*>(&other.GetText()));
    EXPECT_EQ(Text().GetUndoMgrDelegate(), nullptr);
}

// The manager outlives the text here, so the text must remove its delegate when it is destroyed,
// even when that is not the topmost one.
TEST_F(MQSPTextUndoTest, ATextGoingBeforeItsManagerTakesItsDelegateAlong)
{
    SelectionChanged();
    MQUndoMgrDelegate* installed = Text().GetUndoMgrDelegate();
    MQUndoMgrDelegate later;
    // A second delegate on top buries the text's own. Destroying the script must take out the
    // buried one and leave this one active.
    undo->AddDelegate(&later);
    undo->Clear();
    script.reset();
    EXPECT_EQ(undo->GetActiveDelegate(), &later);
    // With the upper delegate gone, the one below becomes active, and it must not be that of the
    // destroyed text. The old pointer is just compared, never followed. This also takes the local
    // delegate out of the manager before it goes out of scope.
    undo->RemoveDelegate();
    EXPECT_NE(undo->GetActiveDelegate(), installed);
}

// One script's undo steps copy the runs the write log names and lend the
// rest; the other's compare every run, as every step did before the log.
// After each edit, undo and redo both scripts hold the same runs, and an
// undo or redo gives the runs of before the step it undid or redid.
TEST_F(MQSPTextUndoTest, StepsThatLendByTheWriteLogUndoAsStepsThatCompareEveryRun)
{
    enum Op { kType, kReturn, kTab, kBackspace, kElement, kPaste, kNumber, kDeleteAcross, kUndo, kRedo };
    struct Case {
        const char* name;
        std::int32_t at;
        std::vector<Op> ops;
    };
    // Runs on the headings at 0, 40 and 83, the Actions at 18 (noted) and 56.
    const Case cases[] = {
        {"keys, each undone", 35, {kType, kUndo, kReturn, kUndo, kTab, kUndo, kType, kType, kUndo, kRedo}},
        {"a chain undone and redone", 35,
         {kReturn, kTab, kType, kUndo, kUndo, kRedo, kType, kUndo, kUndo, kUndo, kRedo, kRedo, kRedo}},
        {"typing in a heading's run", 5, {kType, kType, kReturn, kUndo, kUndo, kRedo, kUndo, kUndo, kRedo}},
        {"element change and paste", 35, {kElement, kPaste, kType, kUndo, kUndo, kRedo, kUndo, kUndo, kRedo, kRedo}},
        {"a run written between keys", 71, {kType, kNumber, kType, kUndo, kUndo, kRedo, kRedo, kUndo, kUndo, kUndo}},
        {"deletions", 40, {kBackspace, kType, kDeleteAcross, kUndo, kUndo, kRedo, kUndo, kUndo, kRedo, kRedo, kRedo}},
        {"at the end", 101, {kReturn, kType, kBackspace, kBackspace, kUndo, kUndo, kUndo, kRedo, kUndo, kUndo}},
    };
    // One script with its own undo manager, so that the same operations can run side by side
    // without sharing a history. The manager is declared first and so outlives the script that
    // points to it.
    struct World {
        MQUndoMgr undo;
        std::unique_ptr<MQScript> script;
        bool compareAll = false;
        // Steps hold engine blocks of the text: they go first.
        ~World()
        {
            undo.Clear();
            script.reset();
        }
    };
    const auto describe = [](MQSPText& text) {
        std::string out;
        // Reads through the const manager, so that describing a script cannot itself count as
        // writing its runs and disturb what the next step lends.
        for (const MQSPParagraphRun& run : std::as_const(text.GetSPParagraphDataMgr()).GetRuns()) {
            out += std::to_string(run.GetRange().start) + "-" + std::to_string(run.GetRange().end) + ":"
                   + run.GetNumber() + "/" + run.GetSummary() + "/" + run.GetLabel() + "/"
                   + std::to_string(run.GetScriptNoteCount()) + "/" + std::to_string(run.GetColorIndex()) + " ";
        }
        return out;
    };
    const auto key = [](MQSPText& text, const MQKey& pressed) {
        MQKeyEvent event(false, false, false, 0, pressed);
        text.KeyDown(event);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World worlds[2];
        worlds[1].compareAll = true;
        for (World& world : worlds) {
            world.script = std::make_unique<MQScript>(&world.undo);
            MQSPText& text = world.script->GetText();
            text.SetPageRect(MQRect(0, 0, 1000, 3000));
            FillScript(*world.script, {{"Scene Heading", "INT. BARN - NIGHT"}, {"Action", "Rain on the roof."},
                                       {"Character", "MAE"}, {"Scene Heading", "EXT. YARD - DAY"},
                                       {"Action", "Mud everywhere."}, {"Dialogue", "Not again."},
                                       {"Scene Heading", "INT. KITCHEN - DAY"}});
            MQSPParagraphDataMgr& data = text.GetSPParagraphDataMgr();
            // Set before any run is added, so the second script works without the log from its
            // first run on.
            data.SetWriteLogKept(!world.compareAll);
            for (const std::int32_t start : {0, 18, 40, 56, 83}) {
                MQSPParagraphRun* run = data.AddRunAt(MQTextPosition(start));
                run->SetRange(text.ParagraphRangeAt(start));
                // The number records where the run began, so a run that has moved can still be
                // told from the others. The Character at 36 and the Dialogue at 72 get no run,
                // which leaves gaps between the runs.
                run->SetNumber(std::to_string(start));
                if (start == 18)
                    run->AddScriptNoteId(3);
                else
                    run->SetSummary("What happens.");
            }
            text.SetSelection(MQRangeSpec(c.at), 0);
        }
        ASSERT_EQ(describe(worlds[0].script->GetText()), describe(worlds[1].script->GetText()));
        // A model of the history: the state before each step that can be undone, and the state
        // before each undo that can be redone. An undo must give the last entry of the first list
        // and moves the current state to the second; a redo does the reverse.
        std::vector<std::string> undone;
        std::vector<std::string> redone;
        for (std::size_t k = 0; k < c.ops.size(); ++k) {
            const Op op = c.ops[k];
            SCOPED_TRACE("op " + std::to_string(k));
            const std::size_t stepsBefore = worlds[0].undo.GetUndoCount();
            // The model of the history holds a state per step.
            ASSERT_EQ(undone.size(), stepsBefore);
            ASSERT_EQ(redone.size(), worlds[0].undo.GetRedoCount());
            const std::string before = describe(worlds[0].script->GetText());
            for (World& world : worlds) {
                MQSPText& text = world.script->GetText();
                // Read afresh for each operation, since the caret moves with typing and with undo
                // and redo.
                const std::int32_t at = text.SelectionRange().start;
                switch (op) {
                case kType: key(text, MQKey(static_cast<unsigned char>('k'), 0)); break;
                case kReturn: key(text, MQKey(MQKey::kEnter)); break;
                case kTab: key(text, MQKey(MQKey::kTab)); break;
                case kBackspace: key(text, MQKey(MQKey::kDelete)); break;
                case kElement: text.ChangeElement(*FindElementByName(world.script->GetElements().GetItems(), "Character"),
                                                  MQRangeSpec(at), true, true);
                    break;
                case kPaste: {
                    const auto scrap = text.CopyToScrap(MQRangeSpec(0, 35));
                    MQUndoGroup group(&text, kMQUndoPaste, false);
                    text.ScrapPaste(*scrap, MQRangeSpec(at));
                    break;
                }
                case kNumber: {
                    MQUndoGroup group(&text, 1012, false);
                    // Writes a run at the start of the text, far from the caret, with no change to
                    // the text itself. The step has to notice this write although the typing
                    // before and after it happens elsewhere.
                    text.GetParagraphRunAt(0)->SetNumber("12A");
                    break;
                }
                case kDeleteAcross: {
                    MQUndoGroup group(&text, kMQUndoDeleteKey, false);
                    // The end is cut to the text length, as earlier operations may have left fewer
                    // than 50 characters.
                    text.DeleteRange(MQRangeSpec(10, std::min(50, text.GetTextLength())));
                    break;
                }
                case kUndo: world.undo.Undo(); break;
                case kRedo: world.undo.Redo(); break;
                }
            }
            MQSPText& lent = worlds[0].script->GetText();
            MQSPText& compared = worlds[1].script->GetText();
            const std::string after = describe(lent);
            EXPECT_EQ(after, describe(compared));
            EXPECT_EQ(lent.GetTextLength(), compared.GetTextLength());
            // An undo or redo with nothing left on its list passes through all three branches, and
            // the two scripts are then just compared with each other. This happens when typed keys
            // have joined and the chain asks for more undos than there are steps.
            if (op == kUndo && !undone.empty()) {
                EXPECT_EQ(after, undone.back()) << "undone";
                undone.pop_back();
                redone.push_back(before);
            } else if (op == kRedo && !redone.empty()) {
                EXPECT_EQ(after, redone.back()) << "redone";
                redone.pop_back();
                undone.push_back(before);
            } else if (op != kUndo && op != kRedo) {
                // A new edit ends what could be redone. If a key joined the step before it, the
                // count has not grown and no state is added: the entry from before the first key
                // is the one the undo must give.
                redone.clear();
                // Keys typed on may join the step before.
                if (worlds[0].undo.GetUndoCount() > stepsBefore)
                    undone.push_back(before);
            }
        }
    }
}

// Reading runs, or setting what they hold already, writes nothing: the
// next step lends those runs instead of copying them. Setting a new value
// is copied.
TEST_F(MQSPTextUndoTest, ReadingRunsOrSettingWhatTheyHoldLeavesThemLent)
{
    std::vector<std::pair<std::string, std::string>> paragraphs;
    for (int i = 0; i < 40; ++i)
        paragraphs.push_back({"Scene Heading", "INT. ROOM " + std::to_string(i) + " - DAY"});
    Script(paragraphs);
    MQSceneNumberMgr& numbers = Text().GetSceneNumberMgr();
    for (std::int32_t s = 0, n = 1; s >= 0; s = Text().NextParagraphStart(s), ++n)
        numbers.SetSceneNumber(MQSceneNumberMgr::kNumber, std::to_string(n), s);
    // Ten headings of 17 characters and a return take 0 to 180, and the next, with a two-digit
    // room, takes 19 more. Position 200 thus falls in the heading that starts at 199, which is the
    // twelfth and holds the number "12".
    const std::int32_t tenth = Text().ParagraphRangeAt(200).start;
    struct Case {
        const char* name;
        std::function<void()> use;
        // Bounds on the runs the second step copies for itself instead of lending. Reading and
        // rewriting an equal value must give 0. A new value must copy at least the changed run,
        // and the upper bound leaves room for kStretch runs on either side of it.
        std::size_t minOwned;
        std::size_t maxOwned;
    };
    const Case cases[] = {
        {"asking whether any run has a number", [&] { EXPECT_TRUE(numbers.HasNumbers(MQSceneNumberMgr::kNumber)); },
         0, 0},
        {"finding the next number",
         [&] { numbers.GetParDataInfo(MQSceneNumberMgr::kNumber, tenth, true, MQSceneNumberMgr::kAnyElement); }, 0, 0},
        {"setting the number a heading has",
         [&] {
             numbers.SetSceneNumber(MQSceneNumberMgr::kNumber,
                                    numbers.GetSceneNumberText(MQSceneNumberMgr::kNumber, tenth), tenth);
         },
         0, 0},
        {"setting another number",
         [&] { numbers.SetSceneNumber(MQSceneNumberMgr::kNumber, "10A", tenth); }, 1,
         1 + 2 * MQSharedRunSnapshot<MQSPParagraphRun, MQParagraphRunMoves>::kStretch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case and kept alive while the second step is built, which has its
        // runs to lend from. The writes of the numbering above and of the case before thus stay
        // out of the count.
        const MQMarrowquillTelaUndo before(1, &Text(), Text().GetScriptStateRefs());
        c.use();
        const MQMarrowquillTelaUndo after(1, &Text(), Text().GetScriptStateRefs());
        EXPECT_GE(after.GetSnapshot().paragraphs.OwnedRuns(), c.minOwned);
        EXPECT_LE(after.GetSnapshot().paragraphs.OwnedRuns(), c.maxOwned);
        // Few copied runs prove nothing if the lent ones are out of date, so the snapshot is also
        // compared with the runs the text holds now.
        EXPECT_TRUE(after.GetSnapshot().paragraphs.Holds(std::as_const(Text().GetSPParagraphDataMgr()).GetRuns()));
    }
}

} // namespace
