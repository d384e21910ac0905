// The Revisions sheet: new set names and ids, deleting sets (the active
// one, one before it, one that marks text), the next set, the mark
// location, the page colours, OK and Cancel.
#include "Desktop/Dialogs/tests/MCDialogsTestSupport.h"

#include "Desktop/Dialogs/MCDialogSupport.h"
#include "Desktop/Dialogs/MCMarginsStepperController.h"
#include "Desktop/Dialogs/MCRevisionsSheet.h"
#include "Desktop/Framework/tests/MCDialogTestSupport.h"
#include "Desktop/Framework/tests/MCNoticeRecorder.h"

#include "Common/Foundation/MQStringResource.h"
#include "Common/Framework/MQCommandID.h"
#include "Common/Framework/MQDialogFactory.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace dialogstest {
namespace {

// Opens the Revisions sheet through its command over a script with three sets, works its controls
// and compares two states: the sheet's working sets, read through Logic(), and the script's own,
// read through Revisions(). Edits stay in the working sets until acceptChanges copies them over,
// and cancel drops them. Alerts are answered from dialogs->answers and recorded in
// dialogs->alerts, so a test sets the answer before the action that asks. TearDown closes a sheet
// that a test left open.
class RevisionsTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        notices = &MCNoticeRecorder::Install();
        Script({{"Scene Heading", "INT. HALL - DAY"}, {"Action", "Rain falls on the roof."}});
        Revisions().SetRevisions({});
        for (const char* name : {"Blue", "Pink", "Yellow"}) {
            MQRevisionObject set;
            set.SetName(name);
            // The id is the count before the push plus one, so Blue gets 1, Pink 2 and Yellow 3: a
            // set's id is one more than its row.
            set.SetID(static_cast<std::int32_t>(Revisions().GetRevisions().size()) + 1);
            Revisions().GetRevisions().push_back(set);
        }
        Revisions().SetActiveIndex(1);
    }
    void TearDown() override
    {
        // A sheet still open works on the script, so it is cancelled and the pending events run
        // before the base class takes the fixture down.
        if (MCRevisionsSheet::current() != nullptr)
            Sheet().cancel();
        Settle();
        MQUserLiason::DeleteInstance();
        DialogsTest::TearDown();
    }
    MQRevisionMgr& Revisions() { return Text().GetRevisionMgr(); }
    void Open()
    {
        const MQCommand command = core->CreateCommand(MQCommandIDs::kRevisions);
        ASSERT_FALSE(command.IsEmpty());
        command.Execute();
        ASSERT_NE(MCRevisionsSheet::current(), nullptr);
    }
    // Sheet() and Logic() need an open sheet, since current() is null without one.
    MCRevisionDialogController& Sheet() { return MCRevisionsSheet::current()->controller(); }
    MQRevisionsDialog& Logic() { return MCRevisionsSheet::current()->dialog(); }
    std::vector<std::string> Names(const std::vector<MQRevisionObject>& sets)
    {
        std::vector<std::string> names;
        for (const MQRevisionObject& set : sets)
            names.push_back(set.GetName());
        return names;
    }

    MCNoticeRecorder* notices = nullptr;
};

TEST_F(RevisionsTest, NewSetsBesideTheBaseNameCountOnAndTakeFreeIds)
{
    const std::string base = MQStringResource(32888).GetString();
    ASSERT_FALSE(base.empty());
    // Yellow takes the plain base name, so the first new set can't have it and the count starts at
    // 1.
    Revisions().GetRevisions()[2].SetName(base);
    Open();
    for (int i = 0; i < 3; ++i)
        Sheet().addRevision();
    const auto& sets = Logic().GetSets();
    ASSERT_EQ(sets.size(), 6u);
    EXPECT_EQ(sets[3].GetName(), base + "1");
    EXPECT_EQ(sets[4].GetName(), base + "2");
    EXPECT_EQ(sets[5].GetName(), base + "3");
    EXPECT_EQ(sets[3].GetID(), 4);
    EXPECT_EQ(Sheet().revisionNumberList().selectedRow(), 5);
    // A set deleted here keeps its id until the sheet closes.
    Sheet().selectRow(5);
    // The set in row 5 had id 6. The next one added gets 7, because 6 is not handed out again
    // while the sheet is open.
    Sheet().deleteSelectedRevision();
    Sheet().addRevision();
    EXPECT_EQ(Logic().GetSets().back().GetID(), 7);
    // The script has none of them before OK.
    EXPECT_EQ(Revisions().GetRevisions().size(), 3u);
}

TEST_F(RevisionsTest, WhenEveryIdIsTakenAnAddIsRefusedWithABeep)
{
    auto& sets = Revisions().GetRevisions();
    // SetUp used ids 1 to 3, so filling from 4 to the maximum leaves no gap, and the number of
    // sets equals the highest id.
    for (std::int32_t id = 4; id <= MQRevisionsDialog::kMaxSetID; ++id) {
        MQRevisionObject set;
        set.SetName("Set " + std::to_string(id));
        set.SetID(id);
        sets.push_back(set);
    }
    Open();
    // Clearing after Open leaves the refused add as the one source of the beep counted below.
    notices->Clear();
    Sheet().addRevision();
    EXPECT_EQ(Logic().GetSetCount(), MQRevisionsDialog::kMaxSetID);
    EXPECT_EQ(notices->beeps, 1);
}

TEST_F(RevisionsTest, DeletingASetBeforeTheActiveOneKeepsItActive)
{
    Open();
    ASSERT_EQ(Logic().GetActiveName(), "Pink");
    dialogs->alerts.clear();
    // Row 1 is Pink, the active set. Deleting it is refused with an alert, and all three sets
    // stay.
    Sheet().selectRow(1);
    Sheet().deleteSelectedRevision();
    ASSERT_EQ(dialogs->alerts.size(), 1u);
    EXPECT_EQ(dialogs->alerts[0].message, MQStringResource(32886).GetString());
    EXPECT_EQ(Logic().GetSetCount(), 3);
    // Removing Blue shifts Pink from index 1 to 0. The active mark has to follow the set and not
    // the number, or Yellow would become active.
    Sheet().selectRow(0);
    Sheet().deleteSelectedRevision();
    EXPECT_EQ(Names(Logic().GetSets()), (std::vector<std::string>{"Pink", "Yellow"}));
    EXPECT_EQ(Logic().GetActiveName(), "Pink");
    EXPECT_EQ(Sheet().revisionSetField()->text().toStdString(), "Pink");
    Sheet().acceptChanges();
    EXPECT_EQ(Names(Revisions().GetRevisions()), (std::vector<std::string>{"Pink", "Yellow"}));
    EXPECT_EQ(Revisions().GetActiveIndex(), 0);
}

TEST_F(RevisionsTest, NextIsOffOnTheLastSetAndAfterContinuingOnTheOneBefore)
{
    Open();
    EXPECT_TRUE(Sheet().nextSetButton()->isEnabled());
    // The cancelled question leaves Pink active; the same step answered with OK moves on to
    // Yellow.
    dialogs->answers = {kMQAnswerCancel};
    Sheet().gotoNextRevision();
    EXPECT_EQ(Logic().GetActiveName(), "Pink");
    dialogs->answers = {kMQAnswerOK};
    dialogs->alerts.clear();
    Sheet().gotoNextRevision();
    ASSERT_EQ(dialogs->alerts.size(), 1u);
    EXPECT_EQ(dialogs->alerts[0].message, "Moving to the next revision set cannot be undone.");
    EXPECT_EQ(dialogs->alerts[0].first, "Continue");
    EXPECT_EQ(Logic().GetActiveName(), "Yellow");
    EXPECT_FALSE(Sheet().nextSetButton()->isEnabled());
    // Moving on changed the sheet's working state alone; the script keeps index 1 while the sheet
    // is open.
    EXPECT_EQ(Revisions().GetActiveIndex(), 1);
}

TEST_F(RevisionsTest, TheMarkLocationIsStoredInWholePoints)
{
    // A point is 1/72 inch. 7.75 * 72 is exactly 558, while 7.123 * 72 = 512.856 is stored as 512,
    // so the fraction is dropped and not rounded up to 513.
    for (const auto& [inches, points] : {std::pair{7.75, 558}, std::pair{7.123, 512}}) {
        SCOPED_TRACE(inches);
        Open();
        Sheet().rMarkLocationStepper()->setInchesValue(inches);
        Sheet().acceptChanges();
        // The accepted sheet has to be gone before the next pass opens another.
        Settle();
        EXPECT_EQ(Revisions().GetMarkLocation(), points);
    }
}

TEST_F(RevisionsTest, ThePageColourTableMapsBothWays)
{
    // A colour outside the table falls back to index 0, and index 0 maps to white, so an unlisted
    // colour does not survive the round trip.
    EXPECT_EQ(MQRevisionsDialog::IndexOfPageColor(MQColor(1, 2, 3)), 0);
    EXPECT_STREQ(MQRevisionsDialog::PageColorTitle(0), "None");
    EXPECT_EQ(MQRevisionsDialog::PageColorAtIndex(0), MQColor::kWhite);
    EXPECT_EQ(MQRevisionsDialog::IndexOfPageColor(MQColor(64250, 52685, 14649)), 5);
    EXPECT_STREQ(MQRevisionsDialog::PageColorTitle(5), "Goldenrod");
    Open();
    Sheet().selectRow(2);
    EXPECT_EQ(Sheet().revisionPageColorPopUpButton()->currentText().toStdString(), "None");
    Sheet().revisionPageColorPopUpButton()->setCurrentIndex(9);
    Sheet().styleCheck(0)->setChecked(true);
    Sheet().styleCheck(4)->setChecked(true);
    Sheet().revisionMarkField()->setText(QStringLiteral("#"));
    // Setting the boxes and the field from code does not send Qt's clicked or textEdited signals,
    // so changeRevision is called directly, before OK stores the set.
    Sheet().changeRevision();
    Sheet().acceptChanges();
    const MQRevisionObject& yellow = Revisions().GetRevisions()[2];
    EXPECT_EQ(yellow.GetPageColor(), MQColor::kRevisionTan);
    // Check 0 gives bit 0x1, but check 4 gives 0x800 and not 0x10: the bit does not follow from
    // the box's index.
    EXPECT_EQ(yellow.GetStyle(), 0x1 | 0x800);
    EXPECT_EQ(yellow.GetMark(), "#");
}

TEST_F(RevisionsTest, ASetThatMarksTextIsDeletedOnlyWhenTheWriterAgrees)
{
    // The 3 is Yellow's id, not its row, which is 2. Offsets 16 to 20 cover the word Rain, as the
    // heading and its return take up 0 to 15.
    Text().SetRevisionAt(3, MQRangeSpec(16, 20));
    ASSERT_TRUE(Text().RangeHasRevision(3, MQDocumentRangeSpec()));
    Open();
    dialogs->alerts.clear();
    dialogs->answers = {kMQAnswerCancel};
    Sheet().selectRow(2);
    Sheet().deleteSelectedRevision();
    ASSERT_EQ(dialogs->alerts.size(), 1u);
    EXPECT_EQ(dialogs->alerts[0].message, MQStringResource(32887).GetString());
    EXPECT_EQ(dialogs->alerts[0].first, "Delete");
    EXPECT_EQ(dialogs->alerts[0].second, "Don't Delete");
    EXPECT_EQ(Logic().GetSetCount(), 3);

    // Row 2 is still selected after the refusal, so the same deletion can be asked for again.
    dialogs->answers = {kMQAnswerOK};
    Sheet().deleteSelectedRevision();
    EXPECT_EQ(Logic().GetSetCount(), 2);
    // Cancel: the set and its marks stay.
    Sheet().cancel();
    Settle();
    EXPECT_EQ(Revisions().GetRevisions().size(), 3u);
    EXPECT_TRUE(Text().RangeHasRevision(3, MQDocumentRangeSpec()));

    Open();
    dialogs->answers = {kMQAnswerOK};
    Sheet().selectRow(2);
    Sheet().deleteSelectedRevision();
    Sheet().acceptChanges();
    EXPECT_EQ(Revisions().GetRevisions().size(), 2u);
    // Accepting the sheet removes the marks from the text together with the set.
    EXPECT_FALSE(Text().RangeHasRevision(3, MQDocumentRangeSpec()));
}

TEST_F(RevisionsTest, TheSheetIsAnsweredThroughTheModalHook)
{
    // The answer has to be in place before Open, because it is met while the sheet runs. Open
    // still expects a current sheet after the command, and the sheet is gone after Settle.
    ScopedDialogAnswers answers({[](QDialog& dialog) {
        auto* sheet = dynamic_cast<MCRevisionDialogController*>(&dialog);
        ASSERT_NE(sheet, nullptr);
        sheet->revisionModeCheck()->setChecked(true);
        sheet->revisionSetSelected(2);
        sheet->acceptChanges();
    }});
    Open();
    Settle();
    EXPECT_EQ(answers.GetSeen(), 1);
    EXPECT_TRUE(Revisions().IsRevisionMode());
    EXPECT_EQ(Revisions().GetRevisionsShown(), 2);
    EXPECT_TRUE(Revisions().GetShowAllSets());
    EXPECT_EQ(MCRevisionsSheet::current(), nullptr);
}

} // namespace
} // namespace dialogstest
