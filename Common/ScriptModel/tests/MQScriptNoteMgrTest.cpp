// The ScriptNote manager over a fake script text: numbering in script
// order, ids, note types, inserting, anchoring, pasting, deleting, the
// renumber timer and its notification, replacing in notes and the stream
// form.
#include "Common/ScriptModel/MQScriptNoteMgr.h"
#include "Common/ScriptModel/MQScriptNoteText.h"
#include "Common/ScriptModel/MQSelectScriptNoteMessage.h"
#include "Common/ScriptModel/tests/ScriptModelTestEnvironment.h"
#include "Common/ScriptModel/tests/StreamBytes.h"

#include "Common/Foundation/MQManualClock.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQObserver.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQSubject.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace streambytes;
using scriptmodeltest::TextOf;

namespace {

// Paragraphs of ten characters; runs by paragraph index, in order.
class FakeNoteText : public MQScriptNoteText, public MQSubject {
public:
    // The order of ids matters: notes sharing a paragraph are numbered in the order listed here.
    struct Run {
        MQRange range;
        std::vector<std::int32_t> ids;
    };

    bool HasParagraphData() const override { return paragraphData; }
    std::int32_t GetRunCount() const override { return static_cast<std::int32_t>(runs.size()); }
    MQRange GetRunRange(std::int32_t index) const override { return At(index).second.range; }
    void SetRunRange(std::int32_t index, const MQRange& range) override { At(index).second.range = range; }
    std::vector<std::int32_t> GetRunNoteIds(std::int32_t index) const override { return At(index).second.ids; }
    void SetRunNoteIds(std::int32_t index, const std::vector<std::int32_t>& ids) override { At(index).second.ids = ids; }
    // Turns a text offset into a position among the runs, not a paragraph number. With runs at
    // paragraphs 2 and 15, offset 153 gives key 15 and so position 1; a paragraph without a run
    // gives -1.
    std::int32_t FindRunAt(std::int32_t offset) const override
    {
        const auto found = runs.find(offset / 10);
        return found == runs.end() ? -1 : static_cast<std::int32_t>(std::distance(runs.begin(), found));
    }
    // Leaves an empty run, replacing one already there, so the caller still has to set range and
    // ids. The position is looked up after the insertion, and positions of later runs move up by
    // one.
    std::int32_t CreateRunAt(std::int32_t offset) override
    {
        runs[offset / 10] = Run{};
        return FindRunAt(offset);
    }
    // Integer division rounds down to the paragraph start: offset 43 gives 40 to 50.
    MQRange GetParagraphRange(std::int32_t offset) const override
    {
        return MQRange(offset / 10 * 10, offset / 10 * 10 + 10);
    }
    MQRange GetSelection() const override { return selection; }
    void SetSelection(const MQRange& range) override { selection = range; }
    void SuppressDrawing() override { ++suppressed; }
    // Stops at zero, so a surplus resume goes unnoticed; a missing one leaves the count above
    // zero.
    void ResumeDrawing() override { suppressed = std::max(0, suppressed - 1); }
    // Pages are 100 characters long and count from 1, so offset 150 is on page "2".
    std::string GetPageLabel(std::int32_t offset) override { return std::to_string(offset / 100 + 1); }
    // Scenes are 30 characters long, and text before offset 30 belongs to none: 20 gives an empty
    // label, 150 gives "S5".
    std::string GetSceneLabel(std::int32_t offset) override { return offset < 30 ? "" : "S" + std::to_string(offset / 30); }
    MQSubject* GetScriptSubject() override { return this; }
    bool CanInsertNote(bool, std::int32_t) override { return allowInsert; }
    void NoteInserted(std::int32_t id) override { inserted.push_back(id); }
    void NotesRemoved() override { ++removals; }

    // Replaces the whole run without telling the manager, so new numbers appear only after
    // RenumberNotes or a timer tick that finds work pending.
    void Anchor(std::int32_t paragraph, std::vector<std::int32_t> ids)
    {
        runs[paragraph] = Run{MQRange(paragraph * 10, paragraph * 10 + 10), std::move(ids)};
    }

    // Ordered by paragraph index, which makes walking the map the same as walking the script.
    // Reading a missing key with [] adds an empty run.
    std::map<std::int32_t, Run> runs;
    bool paragraphData = true;
    bool allowInsert = true;
    MQRange selection{0, 0};
    int suppressed = 0;
    int removals = 0;
    std::vector<std::int32_t> inserted;

private:
    // The const_cast lets the const getters and the setters share one lookup. The index must lie
    // between 0 and GetRunCount() - 1, since stepping past the end of the map is undefined.
    std::pair<const std::int32_t, Run>& At(std::int32_t index) const
    {
        return *std::next(const_cast<std::map<std::int32_t, Run>&>(runs).begin(), index);
    }
};

// Registers with the shared notification center on construction, so it has to exist before the
// action whose notifications are counted.
class Listener : public MQObserver {
public:
    Listener()
    {
        MQNotificationCenter::GetInstance().AddObserver(this, MQNotificationNames::kAllScriptNoteDataUpdated);
        MQNotificationCenter::GetInstance().AddObserver(this, MQSelectScriptNoteMessage::kName);
    }
    void Notify(const MQNotification& notification) override
    {
        // The name has to be checked before the cast, which is unchecked. Everything else counts
        // as an update, which holds only while the constructor registers just these two names.
        if (notification.GetName() == MQString(MQSelectScriptNoteMessage::kName))
            selected.push_back(static_cast<const MQSelectScriptNoteMessage*>(notification.GetMessage())->GetNoteId());
        else
            ++updates;
    }
    int updates = 0;
    std::vector<std::int32_t> selected;
};

// Bold is the only attribute set in the mask, so the call is limited to bold and other styling in
// the range is left alone.
void SetBold(MQTelaText& text, std::int32_t start, std::int32_t end)
{
    TeStyleRecord style;
    TeStyleRecord mask;
    TeFillStyle(style, 0);
    TeFillStyle(mask, 0);
    style.attributes[kTeAttrBold] = -1;
    mask.attributes[kTeAttrBold] = -1;
    const TeSelectPair range{start, end};
    TeSetStyleRecord(text.GetEngineRef(), &range, style, mask, 0);
}

// True when every character of the range is bold.
bool IsBold(const MQTelaText& text, std::int32_t start, std::int32_t end)
{
    TeStyleRecord style;
    TeStyleRecord mask;
    const TeSelectPair range{start, end};
    TeGetStyleRecord(text.GetEngineRef(), &range, 0, style, mask);
    // Both values are needed: the style value counts for the whole range only if the mask marks
    // the attribute too.
    return mask.attributes[kTeAttrBold] != 0 && style.attributes[kTeAttrBold] != 0;
}

class MQScriptNoteMgrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The manual clock goes in before the manager is built, and TearDown destroys the manager
        // before removing the clock, so the manager never lives without it.
        clock = &MQManualClock::Install(0, 1797501605);
        mgr = std::make_unique<MQScriptNoteMgr>(&text);
    }
    void TearDown() override
    {
        mgr.reset();
        MQClock::DeleteInstance();
    }

    // A stored note with a text, under a fresh id.
    std::shared_ptr<MQScriptNote> Add(const std::string& body, bool anchored = false)
    {
        // The local note is only a source. The shared pointer returned is the manager's own note,
        // and it stays usable after the manager has deleted that note.
        MQScriptNote note;
        note.SetText(body, MQRangeSpec(0), false, 0);
        return mgr->GetNote(mgr->AddNewNote(note, anchored));
    }
    // Each note as id:order[page/scene].
    std::string Orders() const
    {
        std::string out;
        for (const auto& [id, note] : mgr->GetNoteMap()) {
            out += (out.empty() ? "" : " ") + std::to_string(id) + ":" + std::to_string(note->GetScriptOrder());
            if (note->IsInScript())
                out += "[" + note->GetPageNumber() + "/" + note->GetSceneNumber() + "]";
        }
        return out;
    }

    MQManualClock* clock = nullptr;
    // Declared before mgr, which is given its address, so the text outlives the manager.
    FakeNoteText text;
    std::unique_ptr<MQScriptNoteMgr> mgr;
};

} // namespace

TEST_F(MQScriptNoteMgrTest, NotesAreNumberedInScriptOrder)
{
    auto n4 = Add("four");
    auto n5 = Add("five");
    auto n7 = Add("seven");
    auto general = Add("general");
    // Paragraph 2 lists 7 then 4; paragraph 15 lists a deleted id, then 5.
    text.Anchor(2, {n7->GetID(), n4->GetID()});
    // The unknown id must not use up a number: n5 becomes 3, not 4.
    text.Anchor(15, {9999, n5->GetID()});
    mgr->RenumberNotes();
    EXPECT_EQ(n7->GetScriptOrder(), 1);
    EXPECT_EQ(n4->GetScriptOrder(), 2);
    EXPECT_EQ(n5->GetScriptOrder(), 3);
    // Paragraph 15 starts at offset 150, which the fake text maps to page 150 / 100 + 1 = 2 and
    // scene 150 / 30 = 5.
    EXPECT_EQ(n5->GetPageNumber(), "2");
    EXPECT_EQ(n5->GetSceneNumber(), "S5");
    EXPECT_EQ(n4->GetSceneNumber(), "");
    EXPECT_EQ(general->GetScriptOrder(), -1);
    EXPECT_EQ(general->GetPageNumber(), "");
    // The result is the text offset where the paragraph starts, not its index 15.
    EXPECT_EQ(mgr->FindNoteParagraph(n5->GetID()), 150);
    EXPECT_EQ(mgr->FindNoteParagraph(general->GetID()), -1);
}

TEST_F(MQScriptNoteMgrTest, IdsComeFromOneCounterForEveryManager)
{
    FakeNoteText otherText;
    MQScriptNoteMgr other(&otherText);
    const std::int32_t first = mgr->InsertNote(false, -1);
    const std::int32_t second = other.InsertNote(false, -1);
    // Holds only while nothing else takes an id between the two insertions.
    EXPECT_EQ(second, first + 1);
    // The last id is kept per manager: the other one has since issued a higher id, yet this stays
    // at first.
    EXPECT_EQ(mgr->GetLastNoteId(), first);
    mgr->DeleteNote(*mgr->GetNote(first));
    // Deleting a note does not free its id, and the next one lies beyond the id the other manager
    // took.
    EXPECT_GT(mgr->InsertNote(false, -1), second);
}

TEST_F(MQScriptNoteMgrTest, NoteTypesAndDefinitions)
{
    EXPECT_EQ(mgr->GetNoteTypes(), std::vector<std::string>{"None"});
    // A type already listed and an empty name are both ignored.
    mgr->AddNoteType("None");
    mgr->AddNoteType("");
    EXPECT_EQ(mgr->GetNoteTypes(), std::vector<std::string>{"None"});
    mgr->AddNoteType("Idea");
    mgr->RemoveNoteType("None");
    EXPECT_EQ(mgr->GetNoteTypes(), std::vector<std::string>{"Idea"});

    mgr->AddDefaultNoteTypes({"Important", "Question", "Note"});
    ASSERT_EQ(mgr->GetNoteMarkers().size(), 3u);
    EXPECT_EQ(mgr->GetNoteMarkers()[0].GetLabel(), "[!] - Important");
    // Markers are looked up by a number starting at 1, while the list above is indexed from 0, so
    // number 2 is the second entry.
    EXPECT_EQ(mgr->FindNoteMarker(2)->GetLabel(), "[?] - Question");
    EXPECT_EQ(mgr->FindNoteMarker(3)->GetMarker(), '*');
    EXPECT_EQ(mgr->FindNoteMarker(4), nullptr);
    mgr->SetActiveNoteMarker(2);
    // The active marker is a position from 0, so with three markers 3 is out of range, although
    // FindNoteMarker accepts it. It and -1 are ignored and 2 stays active.
    mgr->SetActiveNoteMarker(3);
    mgr->SetActiveNoteMarker(-1);
    EXPECT_EQ(mgr->GetActiveNoteMarker(), 2);
}

TEST_F(MQScriptNoteMgrTest, InsertNoteMakesAGeneralOrAnchoredNote)
{
    Listener listener;
    const std::int32_t general = mgr->InsertNote(false, -1);
    ASSERT_NE(general, -1);
    EXPECT_EQ(mgr->GetNote(general)->GetScriptOrder(), -1);
    EXPECT_TRUE(text.runs.empty());
    EXPECT_EQ(mgr->GetNoteCount(), 1);
    // An insertion is reported in two ways, by a call to the text and by a selection message to
    // observers, and both carry the new id.
    EXPECT_EQ(text.inserted, std::vector<std::int32_t>{general});
    EXPECT_EQ(listener.selected, std::vector<std::int32_t>{general});

    // A caret inside paragraph 4 anchors the note to the whole paragraph, 40 to 50, not to the
    // caret position.
    text.selection = MQRange(43, 43);
    const std::int32_t anchored = mgr->InsertNote(true, -1);
    // Checked before the lookups below, because runs[4] would create the run if it were missing.
    ASSERT_EQ(text.runs.count(4), 1u);
    EXPECT_EQ(text.runs[4].range, MQRange(40, 50));
    EXPECT_EQ(text.runs[4].ids, std::vector<std::int32_t>{anchored});
    // The number is there straight after the insertion, without a tick or a call to RenumberNotes.
    EXPECT_EQ(mgr->GetNote(anchored)->GetScriptOrder(), 1);

    text.allowInsert = false;
    // A refused insertion returns -1 and adds nothing, so the count stays at two.
    EXPECT_EQ(mgr->InsertNote(true, -1), -1);
    EXPECT_EQ(mgr->GetNoteCount(), 2);
}

TEST_F(MQScriptNoteMgrTest, AnchoringAndRemovingAnAnchor)
{
    auto note = Add("loose");
    text.selection = MQRange(71, 75);
    mgr->AnchorNoteAtSelection(*note);
    EXPECT_EQ(text.runs[7].range, MQRange(70, 80));
    EXPECT_EQ(note->GetScriptOrder(), 1);
    // Zero means that each suppression of drawing during the anchoring was matched by a resume.
    EXPECT_EQ(text.suppressed, 0);

    mgr->RemoveNoteAnchor(*note);
    // The note loses its own number at once, while the renumbering as a whole stays pending. It
    // remains in the manager as a general note.
    EXPECT_EQ(note->GetScriptOrder(), -1);
    EXPECT_TRUE(text.runs[7].ids.empty());
    EXPECT_TRUE(mgr->NeedsRenumber());
    EXPECT_EQ(mgr->GetNoteCount(), 1);

    // No paragraph data: nothing can be anchored or numbered.
    text.paragraphData = false;
    mgr->AnchorNoteAtSelection(*note);
    EXPECT_EQ(note->GetScriptOrder(), -1);
    EXPECT_EQ(mgr->LocateNote(*note), -1);
    // The failed search does not keep the earlier selection of 71 to 75.
    EXPECT_EQ(text.selection, MQRange(-1, 0));
}

TEST_F(MQScriptNoteMgrTest, PastingTwiceGivesTwoNotesWithCopiedTexts)
{
    MQScriptNote clip;
    clip.SetText("From the clipboard", MQRangeSpec(0), false, 0);
    clip.SetColor(MQColor(0, 0, 65535));
    clip.SetName("Clip");
    clip.SetAuthor("Ann");
    clip.SetType("Idea");
    const auto created = boost::posix_time::from_time_t(1000);
    const std::int32_t a = mgr->PasteNote(clip, created, 25, MQRange(20, 30));
    // Offset 25 falls in paragraph 2 again, where the first paste has already made a run. That run
    // keeps its range of 20 to 30, the range passed here is not used, and the new id goes after
    // the first.
    const std::int32_t b = mgr->PasteNote(clip, created, 25, MQRange(900, 950));
    EXPECT_NE(a, b);
    for (std::int32_t id : {a, b}) {
        SCOPED_TRACE(id);
        const auto note = mgr->GetNote(id);
        // Compares the text objects, not their words: each pasted note must own a copy, or editing
        // one would change the clipboard note as well.
        EXPECT_NE(note->GetText(), clip.GetText());
        EXPECT_EQ(TextOf(*note->GetText()), "From the clipboard");
        EXPECT_EQ(note->GetColor(), MQColor(0, 0, 65535));
        EXPECT_EQ(note->GetName(), "Clip");
        EXPECT_EQ(note->GetAuthor(), "Ann");
        EXPECT_EQ(note->GetType(), "Idea");
        EXPECT_EQ(note->GetDateTime(), created);
    }
    EXPECT_EQ(text.runs[2].range, MQRange(20, 30));
    EXPECT_EQ(text.runs[2].ids, (std::vector<std::int32_t>{a, b}));
    // Pasting registers the note's type, and the second paste does not list it again.
    EXPECT_EQ(mgr->GetNoteTypes(), (std::vector<std::string>{"None", "Idea"}));
}

TEST_F(MQScriptNoteMgrTest, AddNoteCopiesTheTextObjectAndKeepsTheGivenTimes)
{
    MQScriptNote source(7);
    source.SetText("Styled", MQRangeSpec(0), false, 0);
    const auto created = boost::posix_time::from_time_t(1000);
    const auto modified = boost::posix_time::from_time_t(2000);
    // The source id 7 is free in this manager, so the note keeps it. Adding the same source again
    // below gets another id.
    const std::int32_t id = mgr->AddNote(source, MQColor(1, 1, 1), "Name", "Type", created, modified, false);
    EXPECT_EQ(id, 7);
    const auto note = mgr->GetNote(id);
    EXPECT_NE(note->GetText(), source.GetText());
    EXPECT_EQ(TextOf(*note->GetText()), "Styled");
    // Only predefined colours are taken.
    EXPECT_EQ(note->GetColor(), MQColor::kBlack);
    EXPECT_EQ(note->GetDateTime(), created);
    EXPECT_EQ(note->GetDateModified(), modified);
    // A held id is not taken twice.
    EXPECT_NE(mgr->AddNote(source, MQColor::kBlack, "", "", created, modified, false), 7);
    EXPECT_EQ(mgr->GetNoteCount(), 2);
}

TEST_F(MQScriptNoteMgrTest, DeletingAndRestoringNotes)
{
    auto note = Add("anchored");
    text.Anchor(3, {note->GetID()});
    mgr->RenumberNotes();
    // A copy of the map, taken before the deletion. Its pointers keep the note alive, so restoring
    // brings back the same object and not a duplicate.
    const MQScriptNoteMgr::NoteMap saved = mgr->GetNoteMap();
    const std::int32_t id = note->GetID();
    mgr->DeleteNote(*note);
    EXPECT_EQ(mgr->GetNote(id), nullptr);
    EXPECT_TRUE(text.runs[3].ids.empty());
    EXPECT_EQ(text.removals, 1);

    // Offset 35 lies in paragraph 3, so the id returns to the run it was deleted from.
    mgr->RestoreNote(id, note, 35);
    EXPECT_EQ(mgr->GetNote(id), note);
    EXPECT_EQ(text.runs[3].ids, std::vector<std::int32_t>{id});
    mgr->DeleteNote(*note);
    mgr->RestoreNoteMap(saved);
    EXPECT_EQ(mgr->GetNoteCount(), 1);
    EXPECT_EQ(mgr->GetNoteAt(0).first, note);
    // An index past the last note gives a null pointer rather than an error, so callers have to
    // check it.
    EXPECT_EQ(mgr->GetNoteAt(1).first, nullptr);
    EXPECT_EQ(mgr->GetNoteAt(1).second, 1);
    EXPECT_EQ(mgr->GetFirstNote(), note);
}

TEST_F(MQScriptNoteMgrTest, RenumberingRunsFromItsTimerAndPostsOncePerActiveDocument)
{
    Listener listener;
    MQManualPeriodicActionInvoker* timer = scriptmodeltest::Timers().FindInvoker(mgr.get());
    // Stops the test here, since the lines below go through this pointer.
    ASSERT_NE(timer, nullptr);
    EXPECT_DOUBLE_EQ(timer->GetIntervalSeconds(), 0.5);

    // A new manager already has work pending, so its first tick renumbers and posts without any
    // change to the script.
    EXPECT_TRUE(timer->Fire());
    EXPECT_EQ(listener.updates, 1);
    EXPECT_FALSE(mgr->NeedsRenumber());
    EXPECT_FALSE(mgr->HasPendingWork());
    mgr->RenumberNotes();
    EXPECT_EQ(listener.updates, 1);

    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kScriptChanged);
    // A script change asks for new numbers but not for another post: the tick clears the request
    // and the count stays at 1.
    EXPECT_TRUE(mgr->NeedsRenumber());
    timer->Fire();
    EXPECT_EQ(listener.updates, 1);

    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kActiveDocumentChanged);
    // The document change allows one more post. The first tick uses it up and the second adds
    // nothing, which gives 2 in total.
    timer->Fire();
    timer->Fire();
    EXPECT_EQ(listener.updates, 2);
}

TEST_F(MQScriptNoteMgrTest, ChangesBetweenTwoTicksAreRenumberedOnceAtTheNextTick)
{
    MQManualPeriodicActionInvoker* timer = scriptmodeltest::Timers().FindInvoker(mgr.get());
    ASSERT_NE(timer, nullptr);
    auto first = Add("first");
    auto second = Add("second");
    text.Anchor(1, {first->GetID()});
    text.Anchor(4, {second->GetID()});
    mgr->RenumberNotes();
    ASSERT_EQ(first->GetScriptOrder(), 1);
    // Nothing changed since: the tick does no work.
    EXPECT_FALSE(mgr->HasPendingWork());

    for (const char* name : {MQNotificationNames::kScriptChanged, MQNotificationNames::kUndoOccurred,
                             MQNotificationNames::kActiveDocumentWasMarkedDirty,
                             MQNotificationNames::kActiveDocumentChanged}) {
        SCOPED_TRACE(name);
        // The two notes swap paragraphs, several times before the tick.
        const bool firstLeads = first->GetScriptOrder() == 1;
        text.Anchor(1, {firstLeads ? second->GetID() : first->GetID()});
        text.Anchor(4, {firstLeads ? first->GetID() : second->GetID()});
        // Several posts only mark the work as pending, so a single tick must be enough to settle
        // them.
        for (int i = 0; i < 3; ++i)
            MQNotificationCenter::GetInstance().PostNotification(name);
        // Typing does not renumber at every key.
        EXPECT_EQ(first->GetScriptOrder(), firstLeads ? 1 : 2);
        EXPECT_TRUE(mgr->NeedsRenumber());
        timer->Fire();
        EXPECT_EQ(first->GetScriptOrder(), firstLeads ? 2 : 1);
        EXPECT_EQ(second->GetScriptOrder(), firstLeads ? 1 : 2);
        EXPECT_FALSE(mgr->NeedsRenumber());
    }
}

TEST_F(MQScriptNoteMgrTest, ReplacingInNotesTouchesOnlyMatchingNotes)
{
    // The literal is split after \xD2 because B is a hex digit and would otherwise be read as part
    // of the escape.
    auto named = Add("Ask BOB about \xD2" "Bob\xD3. Bobby stays.");
    named->SetName("Bob");
    named->SetType("Bob");
    auto untouched = Add("Nothing \xD2here\xD3.");
    // An old, known stamp on both notes shows which of them the replacement modified.
    const auto before = boost::posix_time::from_time_t(5);
    named->SetDateModified(before);
    untouched->SetDateModified(before);

    // The search ignores case but matches whole words only, and the replacement follows the case
    // found: BOB becomes ROBERT, Bob becomes Robert, and Bobby is left alone.
    mgr->ReplaceInNotes("bob", "Robert");
    EXPECT_EQ(TextOf(*named->GetText()), "Ask ROBERT about \xD2" "Robert\xD3. Bobby stays.");
    EXPECT_EQ(named->GetName(), "Robert");
    EXPECT_EQ(named->GetType(), "Robert");
    EXPECT_NE(named->GetDateModified(), before);
    // The curly quotes of a note without the word stay, and so does its stamp.
    EXPECT_EQ(TextOf(*untouched->GetText()), "Nothing \xD2here\xD3.");
    EXPECT_EQ(untouched->GetDateModified(), before);
    // The changed type of the note also reaches the list of types, under its new name only.
    EXPECT_EQ(mgr->GetNoteTypes(), (std::vector<std::string>{"None", "Robert"}));
}

TEST_F(MQScriptNoteMgrTest, PredefinedNoteColours)
{
    EXPECT_EQ(MQScriptNoteMgr::GetNoteColorIndex(MQColor(65535, 51400, 0)), 2);
    // The match is exact: one unit more in a single component gives 0, the result for a colour
    // that is not predefined.
    EXPECT_EQ(MQScriptNoteMgr::GetNoteColorIndex(MQColor(65535, 51400, 1)), 0);
    EXPECT_EQ(MQScriptNoteMgr::GetNoteColorIndex(MQColor(32896, 32896, 32896)), 7);
    EXPECT_EQ(MQScriptNoteMgr::GetNoteColorForIndex(6), MQColor(35209, 22359, 53199));
    // An index beyond the predefined colours falls back to black, which does not itself count as
    // predefined.
    EXPECT_EQ(MQScriptNoteMgr::GetNoteColorForIndex(8), MQColor::kBlack);
    EXPECT_FALSE(MQScriptNoteMgr::IsPredefinedNoteColor(MQColor::kBlack));
}

TEST_F(MQScriptNoteMgrTest, StreamFormHoldsTypesActiveTypeAndHiddenFlag)
{
    mgr->AddDefaultNoteTypes({"Important", "Question", "Note"});
    mgr->SetActiveNoteMarker(1);
    mgr->SetScriptNotesHidden(true);
    // Makes sure a note is present while the expected bytes leave it out; the manager that reads
    // them ends with no notes.
    Add("not streamed");
    std::string markers;
    for (const MQNoteMarker& m : mgr->GetNoteMarkers())
        markers += Framed(Bytes(m));
    // One outer frame holds the count and the markers, each in a frame of its own. The active
    // marker and the hidden flag follow outside that frame.
    const std::string expected = Framed(I32(3) + markers) + I32(1) + Flag(true);
    EXPECT_EQ(Hex(Bytes(*mgr)), Hex(expected));

    FakeNoteText otherText;
    MQScriptNoteMgr read(&otherText);
    // A marker left over from before must be replaced, not added to: three are expected after the
    // read, not four.
    read.GetNoteMarkers().emplace_back(9, 'x', "Old");
    ReadBytes(read, expected);
    ASSERT_EQ(read.GetNoteMarkers().size(), 3u);
    EXPECT_EQ(read.GetNoteMarkers()[2].GetLabel(), "[*] - Note");
    EXPECT_EQ(read.GetActiveNoteMarker(), 1);
    EXPECT_TRUE(read.GetScriptNotesHidden());
    EXPECT_EQ(read.GetNoteCount(), 0);
}

TEST_F(MQScriptNoteMgrTest, NoteTextsKeepTheirStylesWhenAddedAndWhenReplacedIn)
{
    MQScriptNote source;
    source.SetText("Bob is late. Really late.", MQRangeSpec(0), false, 0);
    SetBold(*source.GetText(), 0, 3);
    // Characters 13 to 19 are the word "Really", which lies behind the name, so its style has to
    // move when the name changes length.
    SetBold(*source.GetText(), 13, 19);
    ASSERT_TRUE(IsBold(*source.GetText(), 0, 3));
    // Confirms that IsBold can also answer no, without which the checks below would prove little.
    ASSERT_FALSE(IsBold(*source.GetText(), 3, 13));

    const auto note = mgr->GetNote(mgr->AddNewNote(source, false));
    EXPECT_TRUE(IsBold(*note->GetText(), 0, 3));
    EXPECT_TRUE(IsBold(*note->GetText(), 13, 19));
    EXPECT_FALSE(IsBold(*note->GetText(), 4, 12));

    mgr->ReplaceInNotes("bob", "Roberta");
    EXPECT_EQ(TextOf(*note->GetText()), "Roberta is late. Really late.");
    // "Roberta" is four characters longer than "Bob", so the first bold range grows from 0-3 to
    // 0-7 and the second moves from 13-19 to 17-23. The text between them must stay plain.
    EXPECT_TRUE(IsBold(*note->GetText(), 0, 7));
    EXPECT_TRUE(IsBold(*note->GetText(), 17, 23));
    EXPECT_FALSE(IsBold(*note->GetText(), 8, 16));
}
