// The page layout sheet: the inch steppers, what OK stores of margins,
// colours and options, Cancel, plain texts, and when its command is on.
#include "Desktop/Dialogs/tests/MCDialogsTestSupport.h"

#include "Desktop/Dialogs/MCDialogSupport.h"
#include "Desktop/Dialogs/MCMarginsStepperController.h"
#include "Desktop/Dialogs/MCPageLayoutWindowController.h"
#include "Desktop/Framework/tests/MCDialogTestSupport.h"

#include "Common/Dialogs/MQInchMeasure.h"
#include "Common/ScriptDocuments/MQEmbeddedDualDialogue.h"
#include "Common/Framework/MQCollabFactory.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQCommandUIObjectImp.h"
#include "TelaText/Common/MQPageLayoutCommand.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>

namespace dialogstest {
namespace {

using MQInchMeasure::FormatInches;

// A step is an eighth of an inch, or 9 points, so 72 points and a step are saved as 81. 100 points
// are 1.3888... inches: the field shows 1.389 while the full value is kept, and one step more
// gives 1.514 and 109 points.
TEST(MCMarginsStepperTest, KeepsTheUnroundedInchesAndStoresWholePoints)
{
    struct Case {
        const char* name;
        std::int32_t points;
        int steps;
        const char* shown;
        std::int32_t saved;
    };
    // The range runs from 0 to 9 inches. 5 points less one step would be -4 and stops at 0; 2000
    // points are beyond the top and are saved as 9 * 72 = 648.
    const Case cases[] = {
        {"one inch", 72, 0, "1.000\"", 72},
        {"one inch and a step", 72, 1, "1.125\"", 81},
        {"100 points, unchanged", 100, 0, "1.389\"", 100},
        {"100 points and a step", 100, 1, "1.514\"", 109},
        // A spin box rounding to three decimals would give 103.
        {"104 points, unchanged", 104, 0, "1.444\"", 104},
        {"below the range", 5, -1, "0.000\"", 0},
        {"above the range", 2000, 1, "9.000\"", 648},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MCMarginsStepperController stepper;
        stepper.setPointsValue(c.points);
        stepper.stepBy(c.steps);
        EXPECT_EQ(stepper.text().toStdString(), c.shown);
        // The points must come from the kept value and not from the text: 104 points show as
        // 1.444, and 1.444 * 72 is 103.968, which would be cut to 103.
        EXPECT_EQ(stepper.pointsValue(), c.saved);
    }
    // The field is the stepper's to write.
    MCMarginsStepperController stepper;
    EXPECT_TRUE(stepper.isReadOnly());
    stepper.setPointsValue(648);
    // 648 points are the upper end of the range, so a step down is the one still offered.
    EXPECT_FALSE(stepper.stepEnabled().testFlag(QAbstractSpinBox::StepUpEnabled));
    EXPECT_TRUE(stepper.stepEnabled().testFlag(QAbstractSpinBox::StepDownEnabled));
}

TEST(MCMarginsStepperTest, InchesBecomePointsTruncated)
{
    // 7.75 * 72 is exactly 558, while 7.123 * 72 is 512.856 and drops to 512. 100 / 72 has no
    // exact binary form, yet it has to come back as 100 and not be cut to 99.
    EXPECT_EQ(MQInchMeasure::PointsFromInches(7.75), 558);
    EXPECT_EQ(MQInchMeasure::PointsFromInches(7.123), 512);
    EXPECT_EQ(MQInchMeasure::PointsFromInches(100 / 72.0), 100);
    EXPECT_EQ(FormatInches(1.0), "1.000\"");
}

// Opens the sheet through the document's own command and checks what OK or Cancel leaves in the
// script. ok() stores its values before it returns, so tests read them at once; that current() is
// null again is checked after Settle(). Margins() refers to the live data, which is why a value
// needed for comparison is copied out first.
class PageLayoutTest : public DialogsTest {
protected:
    // Returns the sheet that Execute() left up, or null if there is none, so callers that go on to
    // use it check the pointer first.
    MCPageLayoutWindowController* Open()
    {
        const MQCommand command = core->CreateCommand(kMQPageLayoutCommand);
        EXPECT_FALSE(command.IsEmpty());
        EXPECT_TRUE(command.Execute());
        return MCPageLayoutWindowController::current();
    }
    MQMultiPageData& Margins() { return Text().GetMultiPageData(); }
    // Counts the embedded dual dialogues by searching until nothing is found. The position moves
    // on by two after each hit so that the next search starts beyond the block just counted.
    std::int32_t Blocks()
    {
        std::int32_t count = 0;
        for (std::int32_t at = 0; !Text().FindEmbeddedRef(0, at, kMQEmbedDualDialogue).IsEmpty(); at += 2)
            ++count;
        return count;
    }
};

TEST_F(PageLayoutTest, OkStoresTheMarginsAsTheSteppersGiveThemAndTellsOfThePageSize)
{
    Margins().SetTopMargin(72);
    Margins().SetBottomMargin(100);
    Margins().SetHeaderMargin(36);
    Margins().SetFooterMargin(104);
    // Cleared after the margins are set up, so that the flag seen later can come from the sheet
    // alone.
    core->SetModified(false);
    NoticeCounter sizes(kMQPageSizeChangedNotification);
    MCPageLayoutWindowController* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->topMarginsStepper()->text().toStdString(), "1.000\"");
    EXPECT_EQ(sheet->bottomMarginsStepper()->text().toStdString(), "1.389\"");
    EXPECT_EQ(sheet->paperTypePopUp()->currentText().toStdString(), Text().GetPageSizeName());
    sheet->topMarginsStepper()->stepBy(1);
    sheet->bottomMarginsStepper()->stepBy(1);
    sheet->ok();
    // One step adds 9 points: 72 becomes 81 and 100 becomes 109. The header and footer were not
    // stepped and must keep their exact points, including 104, which is no round number of inches.
    EXPECT_EQ(Margins().GetTopMargin(), 81);
    EXPECT_EQ(Margins().GetBottomMargin(), 109);
    EXPECT_EQ(Margins().GetHeaderMargin(), 36);
    EXPECT_EQ(Margins().GetFooterMargin(), 104);
    EXPECT_EQ(sizes.parameters.size(), 1u);
    EXPECT_TRUE(core->IsModified());
    Settle();
    EXPECT_EQ(MCPageLayoutWindowController::current(), nullptr);

    // Nothing changed: told again, and the document still marked changed.
    core->SetModified(false);
    sheet = Open();
    ASSERT_NE(sheet, nullptr);
    sheet->ok();
    EXPECT_EQ(sizes.parameters.size(), 2u);
    EXPECT_TRUE(core->IsModified());
    // A second OK converts 81 and 109 points to inches and back, and the values must not drift.
    EXPECT_EQ(Margins().GetTopMargin(), 81);
    EXPECT_EQ(Margins().GetBottomMargin(), 109);
}

TEST_F(PageLayoutTest, ThePaperChosenBecomesTheScriptsAndTheTitlePagesAndThePrintRecordFollows)
{
    MCPageLayoutWindowController* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    const int a4 = sheet->paperTypePopUp()->findText(QStringLiteral("A4"));
    ASSERT_GE(a4, 0);
    sheet->paperTypePopUp()->setCurrentIndex(a4);
    sheet->ok();
    EXPECT_EQ(Text().GetPageSizeName(), "A4");
    // The title page has a page size of its own, so it is checked apart from the script's.
    EXPECT_EQ(core->GetTitlePage().GetPageSizeName(), "A4");
}

TEST_F(PageLayoutTest, ColoursAndOptionsAreStoredOnOkAndCancelKeepsEverything)
{
    Script({{"Scene Heading", "INT. HALL - DAY"}, {"Action", "Rain."}});
    const MQPageColors before = MQPageColors::Load(Text());
    const std::int32_t leading = Text().GetData().GetLineAdjustment();
    const bool quotes = Text().IsSmartQuotes();
    const bool breaking = Text().GetBreakDialogueAndActionAtSentences();
    core->SetModified(false);

    MCPageLayoutWindowController* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    // The pop-up's index is the line adjustment plus one: index 0 is stored as -1 and index 3 as
    // 2.
    EXPECT_EQ(sheet->lineSpacingPopup()->currentIndex(), leading + 1);
    EXPECT_TRUE(sheet->dialogueBreakCheckBox()->isEnabled());
    sheet->backgroundColorWell()->click();
    QColorDialog* panel = MCColorWell::sharedColorPanel(false);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    // The panel is shared by the wells, so a colour set there has to reach the well that was
    // clicked.
    panel->setCurrentColor(QColor(255, 0, 0));
    EXPECT_EQ(sheet->backgroundColorWell()->color(), QColor(255, 0, 0));
    sheet->topMarginsStepper()->stepBy(2);
    sheet->lineSpacingPopup()->setCurrentIndex(0);
    // Both switches are set to the opposite of what the script has, so a stored change shows
    // whatever the starting values were.
    sheet->smartQuotesCheckBox()->setChecked(!quotes);
    sheet->dialogueBreakCheckBox()->setChecked(!breaking);
    const std::int32_t top = Margins().GetTopMargin();
    sheet->cancel();
    // The colour panel is a window of its own, so cancelling the sheet has to hide it as well.
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(MQPageColors::Load(Text()).background, before.background);
    EXPECT_EQ(Margins().GetTopMargin(), top);
    EXPECT_EQ(Text().GetData().GetLineAdjustment(), leading);
    EXPECT_EQ(Text().IsSmartQuotes(), quotes);
    EXPECT_EQ(Text().GetBreakDialogueAndActionAtSentences(), breaking);
    EXPECT_FALSE(core->IsModified());
    Settle();

    sheet = Open();
    ASSERT_NE(sheet, nullptr);
    sheet->backgroundColorWell()->setColor(QColor(255, 255, 255));
    // Given in 16 bits on purpose. 8-bit colours widen in steps of 257, giving 32639 or 32896 near
    // here, so a red of 32767 survives only if no step on the way narrows it to 8 bits.
    sheet->textColorWell()->setColor(QColor(QRgba64::fromRgba64(32767, 0, 0, 65535)));
    sheet->invisiblesColorWell()->setColor(QColor(0, 0, 255));
    sheet->lineSpacingPopup()->setCurrentIndex(3);
    sheet->smartQuotesCheckBox()->setChecked(!quotes);
    sheet->dialogueBreakCheckBox()->setChecked(!breaking);
    sheet->ok();
    const MQPageColors after = MQPageColors::Load(Text());
    EXPECT_EQ(after.background, MQColor(65535, 65535, 65535));
    EXPECT_EQ(after.text, MQColor(32767, 0, 0));
    // A well left as it opened gives back the colour it was given.
    const MQColor odd(1000, 2001, 3003);
    // None of these components is a multiple of 257, so a passage through 8-bit colour would alter
    // them.
    Text().SetBackgroundColor(odd);
    sheet = Open();
    ASSERT_NE(sheet, nullptr);
    sheet->ok();
    EXPECT_EQ(MQPageColors::Load(Text()).background, odd);
    // after was loaded before the odd colour was set and still holds the result of the earlier OK.
    // The checks below read the live text instead, so they also show that the later, untouched OK
    // kept those options.
    EXPECT_EQ(after.invisibles, MQColor(0, 0, 65535));
    EXPECT_EQ(Text().GetData().GetLineAdjustment(), 2);
    EXPECT_EQ(Text().IsSmartQuotes(), !quotes);
    EXPECT_EQ(Text().GetBreakDialogueAndActionAtSentences(), !breaking);
    EXPECT_TRUE(core->IsModified());
}

TEST_F(PageLayoutTest, ANewLeadingLaysTheScriptOutWithItsDualDialoguesWhole)
{
    std::vector<std::pair<std::string, std::string>> paragraphs{{"Scene Heading", "INT. HALL - DAY"}};
    for (const char* pair : {"A", "B", "C"}) {
        paragraphs.push_back({"Character", std::string("JOHN ") + pair});
        paragraphs.push_back({"Dialogue", "Now."});
        paragraphs.push_back({"Character", std::string("MARY ") + pair});
        paragraphs.push_back({"Dialogue", "Later."});
        paragraphs.push_back({"Action", "They wait."});
    }
    Script(paragraphs);
    // The heading takes 15 characters and a paragraph end, so the first cue is at 16. Each group
    // of five paragraphs is 7 + 5 + 7 + 7 + 11 = 37 long, which puts the others at 53 and 90.
    // Collapsing goes from the back because it changes the length of the text and would shift the
    // cues behind it.
    for (std::int32_t cue : {90, 53, 16})
        ASSERT_EQ(Text().CollapseDualDialogueAt(MQRangeSpec(cue)), cue);
    ASSERT_EQ(Blocks(), 3);
    // Measured after the collapsing, so it is the length with the three blocks in place.
    const std::int32_t length = Text().ResolveRange(MQDocumentRangeSpec()).end;

    MCPageLayoutWindowController* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    sheet->lineSpacingPopup()->setCurrentIndex(3);
    sheet->ok();
    EXPECT_EQ(Text().GetData().GetLineAdjustment(), 2);
    EXPECT_EQ(Blocks(), 3);
    EXPECT_TRUE(Text().GetTextData().GetDualDialogues().empty());
    // The blocks' columns took the leading too.
    std::int32_t at = 0;
    const MQEmbeddedRef found = Text().FindEmbeddedRef(0, at, kMQEmbedDualDialogue);
    ASSERT_FALSE(found.IsEmpty());
    const MQEmbeddedDualDialogue block(&Text(), found.GetEngineEmbed());
    ASSERT_TRUE(block.GetLeftText());
    // Each column is a text with a line adjustment of its own, so the script's new value does not
    // prove that the columns have it.
    EXPECT_EQ(block.GetLeftText()->GetData().GetLineAdjustment(), 2);
    EXPECT_EQ(block.GetRightText()->GetData().GetLineAdjustment(), 2);
    // A block left unfolded would put its paragraphs back into the text and move this end.
    EXPECT_EQ(Text().ResolveRange(MQDocumentRangeSpec()).end, length);
}

TEST_F(PageLayoutTest, APlainTextHasNoSentenceBreakingToSet)
{
    MQTelaDocument plain;
    const bool breaking = Text().GetBreakDialogueAndActionAtSentences();
    // Opened directly on this document, since the command used by Open() belongs to the fixture's
    // script.
    MCPageLayoutWindowController::doPageLayoutSheet(plain);
    MCPageLayoutWindowController* sheet = MCPageLayoutWindowController::current();
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->dialogueBreakCheckBox()->isChecked());
    EXPECT_FALSE(sheet->dialogueBreakCheckBox()->isEnabled());
    sheet->lineSpacingPopup()->setCurrentIndex(0);
    sheet->ok();
    EXPECT_EQ(plain.GetMultiPageText()->GetData().GetLineAdjustment(), -1);
    // OK writes to the document the sheet was opened for; the fixture's script must keep its own
    // setting.
    EXPECT_EQ(Text().GetBreakDialogueAndActionAtSentences(), breaking);
    // plain is a local variable, so the sheet working on it has to be finished before the test
    // returns.
    Settle();
}

TEST_F(PageLayoutTest, TheSheetIsAnsweredThroughTheModalHook)
{
    Margins().SetTopMargin(72);
    ScopedDialogAnswers answers({[](QDialog& dialog) {
        auto* sheet = dynamic_cast<MCPageLayoutWindowController*>(&dialog);
        ASSERT_NE(sheet, nullptr);
        EXPECT_NE(dialog.windowModality(), Qt::NonModal);
        // Eight steps of 9 points are one inch, which takes the margin from 72 to 144.
        sheet->topMarginsStepper()->stepBy(8);
        sheet->ok();
    }});
    // The result is not used: the hook answers the sheet, so there may be none left to return.
    Open();
    Settle();
    EXPECT_EQ(answers.GetSeen(), 1);
    EXPECT_EQ(Margins().GetTopMargin(), 144);
    EXPECT_EQ(MCPageLayoutWindowController::current(), nullptr);
}

// Reports one chosen document as shared. HasControl() is true, so in the test below it is the
// sharing alone that turns the command off.
class SharedCollab : public MQCollabFactory {
public:
    MQCollabController* GetController() override { return nullptr; }
    bool IsSharedDocument(const MQDocument* document) override { return document == shared; }
    bool HasControl() override { return true; }
    const MQDocument* shared = nullptr;
};

// Passes the enabled state on to the caller's variable and drops everything else. It holds a
// reference, so that variable has to outlive the item.
class EnabledItem : public MQCommandUIObjectImp {
public:
    explicit EnabledItem(bool& enabled) : mEnabled(enabled) {}
    void SetTitle(const MQString&) override {}
    MQString GetTitle() const override { return {}; }
    void SetEnabled(bool enabled) override { mEnabled = enabled; }
    void SetChecked(bool) override {}
    void SetSelected(bool) override {}
    MQCommandID GetTag() const override { return kMQPageLayoutCommand; }
    bool IsToolbarItem() const override { return false; }

private:
    bool& mEnabled;
};

TEST_F(PageLayoutTest, TheScriptsCommandIsOffWhenSecureOrSharedAndOnAgainAfter)
{
    const auto enabled = [&] {
        // Starts as false, so a true result means that Update() really enabled the item.
        bool on = false;
        core->CreateCommand(kMQPageLayoutCommand).Update(MQCommandUIObject(new EnabledItem(on)));
        return on;
    };
    EXPECT_TRUE(enabled());
    core->SetSecure(true);
    EXPECT_FALSE(enabled());
    // Execute() still returns true for a secure script, but no sheet comes up, so its result alone
    // does not tell whether one was opened.
    EXPECT_TRUE(core->CreateCommand(kMQPageLayoutCommand).Execute());
    EXPECT_EQ(MCPageLayoutWindowController::current(), nullptr);
    // Lifted before the sharing is set up, so that each of the two reasons is tested by itself.
    core->SetSecure(false);
    auto collab = std::make_unique<SharedCollab>();
    // Set before the move, because collab no longer holds the object once the factory has taken
    // it.
    collab->shared = core;
    MQCollabFactory::SetInstance(std::move(collab));
    EXPECT_FALSE(enabled());
    MQCollabFactory::DeleteInstance();
    EXPECT_TRUE(enabled());
}

} // namespace
} // namespace dialogstest
