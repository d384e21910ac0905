// The character highlighting sheet: the speaking characters and their
// entries made on opening, the colour menu's answers, show all, and OK
// leaving exactly the speaking characters in the script text's list.
#include "Desktop/Dialogs/tests/MCDialogsTestSupport.h"

#include "Desktop/Dialogs/MCHighlightCharactersDlg.h"
#include "Desktop/Framework/tests/MCDialogTestSupport.h"

#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Framework/MQColorMenus.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include <QCheckBox>
#include <QTableWidget>

namespace dialogstest {
namespace {

// White with all three 16-bit channels full. It is both the colour of a newly made entry and the
// answer of the menu's "no highlight", so white alone does not tell whether a row is ticked.
const MQColor kHighlightWhite(65535, 65535, 65535);

class HighlightCharactersTest : public DialogsTest {
protected:
    // Two characters who each speak once. The scene list is updated at once, so that the sheet
    // opened next works from the new script.
    void Speakers()
    {
        Script({{"Scene Heading", "INT. HALL - DAY"}, {"Character", "MARY"}, {"Dialogue", "Hello."},
                {"Character", "BOB"}, {"Dialogue", "Hi."}});
        core->GetScript().UpdateSceneListNow();
    }
    void TearDown() override
    {
        // The chooser is static and outlives the test, while the function a test installs refers
        // to that test's local variables, so it is removed here.
        MCHighlightCharactersDlgController::SetColorChooser({});
        DialogsTest::TearDown();
    }
    MQCharacterHighlightList& Own() { return Text().GetTextData().GetCharacterHighlights(); }
    // The sheet through the factory, answered by the function.
    void Run(const std::function<void(MCHighlightCharactersDlgController&)>& answer)
    {
        // The answer is queued first, because the factory's Run returns only after the dialog has
        // been answered.
        ScopedDialogAnswers answers({[&](QDialog& dialog) {
            auto* sheet = dynamic_cast<MCHighlightCharactersDlgController*>(&dialog);
            ASSERT_NE(sheet, nullptr);
            answer(*sheet);
        }});
        MQHighlightCharactersDlgFactory::GetInstance()->Run(core->GetScript());
        Settle();
        // The checks in the answer function run only if the sheet came up. Without this count a
        // sheet that did not open could pass unnoticed.
        EXPECT_EQ(answers.GetSeen(), 1);
    }
    // Writes the list in its own order, with + for a ticked entry and - for an unticked one, such
    // as "Bob+ MARY-". One comparison thus covers names, ticks and order.
    static std::string Names(const MQCharacterHighlightList& list)
    {
        std::string out;
        for (const MQCharacterHighlight& entry : list)
            out += (out.empty() ? "" : " ") + entry.name + (entry.highlighted ? "+" : "-");
        return out;
    }
};

TEST_F(HighlightCharactersTest, WithoutSpeakersTheListIsEmptyAndShowAllOff)
{
    Script({{"Scene Heading", "INT. HALL - DAY"}, {"Action", "Nobody."}});
    core->GetScript().UpdateSceneListNow();
    ASSERT_TRUE(Own().empty());
    Run([](MCHighlightCharactersDlgController& sheet) {
        EXPECT_EQ(sheet.highlightCharactersTable()->rowCount(), 0);
        // With no rows, "every row is ticked" would hold trivially; the box must be off all the
        // same.
        EXPECT_FALSE(sheet.displayAllCheckBox()->isChecked());
        sheet.ok();
    });
    EXPECT_TRUE(Own().empty());
}

TEST_F(HighlightCharactersTest, OpeningMakesTheMissingEntriesUntickedAndWhiteEvenWhenCancelled)
{
    Speakers();
    // The script has "BOB" and the entry "Bob". The entry must be reused with its spelling, tick
    // and colour, not joined by a second one.
    AddCharacterHighlight(Own(), "Bob", true, MQColor(0, 0, 65535));
    Run([](MCHighlightCharactersDlgController& sheet) {
        ASSERT_EQ(sheet.highlightCharactersTable()->rowCount(), 2);
        EXPECT_EQ(Names(sheet.dialog().GetRows()), "Bob+ MARY-") << "by name; Bob's entry found ignoring case";
        EXPECT_TRUE(sheet.dialog().GetRows()[1].color == kHighlightWhite);
        EXPECT_EQ(sheet.highlightCharactersTable()->item(1, 0)->checkState(), Qt::Unchecked);
        sheet.cancel();
    });
    // The missing entry went into the script text's own list when the sheet opened, so Cancel does
    // not take MARY out again.
    EXPECT_EQ(Names(Own()), "Bob+ MARY-");
}

TEST_F(HighlightCharactersTest, TheMenusAnswersTickChangeOrLeaveTheRow)
{
    Speakers();
    const MQColor green = ColorForColorMenuId(1453);
    MQColor answer = kHighlightWhite;
    // Stands in for the colour menu. It holds answer by reference, so each step below sets the
    // next choice by assigning to it before the click.
    MCHighlightCharactersDlgController::SetColorChooser([&](const MQColor&) { return answer; });
    Run([&](MCHighlightCharactersDlgController& sheet) {
        const std::int32_t mary = sheet.dialog().FindRowWithName("MARY");
        ASSERT_GE(mary, 0);
        // The row's own colour: nothing, not dirty.
        sheet.click(mary, MCHighlightCharactersDlgController::kColorColumn);
        EXPECT_FALSE(sheet.dialog().IsDirty());
        EXPECT_FALSE(sheet.dialog().GetRows()[static_cast<std::size_t>(mary)].highlighted);
        // Another column is no click on the swatch.
        answer = green;
        sheet.click(mary, MCHighlightCharactersDlgController::kCharacterColumn);
        EXPECT_FALSE(sheet.dialog().IsDirty());
        // A new colour ticks the row.
        sheet.click(mary, MCHighlightCharactersDlgController::kColorColumn);
        EXPECT_TRUE(sheet.dialog().GetRows()[static_cast<std::size_t>(mary)].highlighted);
        EXPECT_TRUE(sheet.dialog().GetRows()[static_cast<std::size_t>(mary)].color == green);
        EXPECT_EQ(sheet.highlightCharactersTable()->item(mary, 0)->checkState(), Qt::Checked);
        const QImage swatch = MCHighlightCharactersDlgController::SwatchImage(green);
        // Colour channels are 16-bit and pixel channels 8-bit; dividing by 257 maps one to the
        // other, as 65535 / 257 = 255. The middle pixel is taken because it lies inside the pill,
        // away from its edges.
        EXPECT_EQ(swatch.pixelColor(swatch.width() / 2, swatch.height() / 2).green(), green.Green() / 257)
            << "the pill tinted with the colour";
        // No highlight is white: the row stays ticked, white.
        answer = ColorForColorMenuId(MQCommandIDs::kNoHighlight);
        sheet.click(mary, MCHighlightCharactersDlgController::kColorColumn);
        EXPECT_TRUE(sheet.dialog().GetRows()[static_cast<std::size_t>(mary)].color == kHighlightWhite);
        sheet.ok();
    });
    // BOB was made on opening and not clicked, so he stays unticked, while MARY keeps her tick
    // though her colour is white again.
    EXPECT_EQ(Names(Own()), "BOB- MARY+");
}

TEST_F(HighlightCharactersTest, OkLeavesExactlyTheSpeakingCharactersAndShowAllTicksEveryRow)
{
    Speakers();
    // An entry for a character who is not in the script, there to be dropped on OK.
    AddCharacterHighlight(Own(), "GONE", true, MQColor(65535, 0, 0));
    // Listens from before the sheet opens, so the notice that the text changed is caught whenever
    // the run sends it.
    NoticeCounter told(MQNotificationNames::kTextChanged);
    Run([](MCHighlightCharactersDlgController& sheet) {
        // In Qt click() also emits clicked, as a user's press does, while setChecked would not.
        sheet.displayAllCheckBox()->click();
        EXPECT_EQ(Names(sheet.dialog().GetRows()), "BOB+ MARY+");
        // Row 0 is BOB. Unticking one row must clear the show all box without unticking the
        // others, so MARY stays on.
        sheet.highlightCharactersTable()->item(0, 0)->setCheckState(Qt::Unchecked);
        EXPECT_FALSE(sheet.displayAllCheckBox()->isChecked());
        sheet.ok();
    });
    EXPECT_EQ(Names(Own()), "BOB- MARY+") << "the one who no longer speaks is gone";
    EXPECT_FALSE(told.parameters.empty());
}

} // namespace
} // namespace dialogstest
