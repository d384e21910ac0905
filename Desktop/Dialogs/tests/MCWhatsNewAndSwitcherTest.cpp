// The what's-new window and its preference, the view switcher's segments,
// and the colour menus' named colours, highlight ids and custom colour.
#include "Desktop/Dialogs/tests/MCDialogsTestSupport.h"

#include "Desktop/Dialogs/MCMarrowquillWhatsNewDialog.h"
#include "Desktop/Framework/MCColorMenuMgr.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Framework/MCSavePanel.h"
#include "Desktop/Framework/tests/MCDialogTestSupport.h"
#include "Desktop/Shell/MCScriptViewSwitcher.h"
#include "Desktop/Shell/MCSegmentedControl.h"

#include "Common/Foundation/MQPreference.h"
#include "Common/Framework/MQColorMenus.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QLineEdit>
#include <QVBoxLayout>

namespace dialogstest {
namespace {

// Also the fixture for the switcher, colour and save panel tests below, which need nothing from it
// beyond the base class.
class WhatsNewTest : public DialogsTest {
protected:
    // Reads the stored preference afresh at each call. The local starts as false and the result of
    // GetBool is ignored, so an absent preference is expected to read as not declined.
    static bool Declined()
    {
        bool declined = false;
        MQPreference().GetBool(MQString(kPrefDoNotShowWhatsNewDialog), declined);
        return declined;
    }
};

TEST_F(WhatsNewTest, DeclinedItStaysAwayAtStartUpButTheMenuOpensItTicked)
{
    ASSERT_FALSE(Declined()) << "false when absent";
    {
        ScopedDialogAnswers answers({[](QDialog& dialog) {
            // The cast is to a reference, so a dialog of another type throws std::bad_cast here
            // instead of being answered by mistake.
            auto& window = dynamic_cast<MCMarrowquillWhatsNewDialog&>(dialog);
            EXPECT_FALSE(window.doNotShowAgainCheckbox()->isChecked());
            // click() toggles the box as the writer would; the preference is checked after the
            // window has gone.
            window.doNotShowAgainCheckbox()->click();
            window.done();
        }});
        MCMarrowquillWhatsNewDialog::showWhatsNewIfNeeded();
        EXPECT_EQ(answers.GetSeen(), 1) << "shown at start-up while not declined";
    }
    EXPECT_TRUE(Declined());
    {
        // No answers are queued, as no dialog is expected; the count of zero is what proves it.
        ScopedDialogAnswers answers;
        MCMarrowquillWhatsNewDialog::showWhatsNewIfNeeded();
        EXPECT_EQ(answers.GetSeen(), 0) << "no start-up window";
    }
    {
        ScopedDialogAnswers answers({[](QDialog& dialog) {
            auto& window = dynamic_cast<MCMarrowquillWhatsNewDialog&>(dialog);
            EXPECT_TRUE(window.doNotShowAgainCheckbox()->isChecked());
            // The box opened ticked, so this click unticks it and the last check finds the
            // preference back at false.
            window.doNotShowAgainCheckbox()->click();
            window.done();
        }});
        MCMarrowquillWhatsNewDialog::show();
        EXPECT_EQ(answers.GetSeen(), 1) << "the menu still opens it";
    }
    EXPECT_FALSE(Declined()) << "unticking writes false";
}

TEST_F(WhatsNewTest, TheSwitchersSegmentsAreNormalPageAndSpeedAndNoneWithoutAScriptView)
{
    // Segments 0 to 2 map to commands; an index on either side of that range, -1 or 3, maps to 0,
    // which stands for no command.
    EXPECT_EQ(MCSegmentedControlScriptViewItem::CommandOfSegment(0), 50309);
    EXPECT_EQ(MCSegmentedControlScriptViewItem::CommandOfSegment(1), 7102);
    EXPECT_EQ(MCSegmentedControlScriptViewItem::CommandOfSegment(2), 50308);
    EXPECT_EQ(MCSegmentedControlScriptViewItem::CommandOfSegment(-1), 0);
    EXPECT_EQ(MCSegmentedControlScriptViewItem::CommandOfSegment(3), 0);

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* control = new MCSegmentedControl(&window);
    MCSegmentedControlScriptViewItem::AddSegments(*control);
    auto* field = new QLineEdit(&window);
    layout->addWidget(control);
    layout->addWidget(field);
    window.show();
    // Focus goes to a plain line edit, which is the situation Validate has to recognise as outside
    // any script view.
    field->setFocus();
    int asked = 0;
    // The first callback counts its calls and would answer true. If Validate consulted it, asked
    // would rise above 0, so the count shows that the focus settled the matter beforehand.
    MCSegmentedControlScriptViewItem item(
        control, [&](const MQCommandUIObject&) { return ++asked > 0; }, [] { return true; });
    // A segment is selected first, so that the -1 found afterwards must come from Validate.
    control->setSelectedSegment(1);
    item.Validate();
    EXPECT_EQ(control->selectedSegment(), -1) << "focus in a non-script view";
    EXPECT_EQ(asked, 0);
    ASSERT_EQ(control->segmentCount(), 3);
    EXPECT_EQ(control->tagForSegment(2), 50308);
}

TEST_F(WhatsNewTest, TheNamedColoursAndTheHighlightIds)
{
    EXPECT_EQ(TextColorIndex(kMQInvalidColor), -1);
    // Black sits at 15, the last valid index: 16 and -1 both give the invalid colour below, and
    // looking up the invalid colour gives -1.
    EXPECT_EQ(TextColorIndex(MQColor(0, 0, 0)), 15);
    EXPECT_TRUE(ColorFromTextColorName("white") == kMQInvalidColor) << "case matters";
    EXPECT_TRUE(ColorFromTextColorName("White") == MQColor(65535, 65535, 65535));
    EXPECT_TRUE(TextColorAt(16) == kMQInvalidColor);
    EXPECT_TRUE(TextColorAt(-1) == kMQInvalidColor);
    EXPECT_TRUE(ColorFromTextColorName("Yellow") == MQColor(64512, 62320, 1327));
    EXPECT_EQ(TextColorIndex(MQColor(64512, 62320, 1327)), 1);
    // 'HtNo' is none; 'HtBy' the bright yellow that the default gives too.
    EXPECT_EQ(MQCommandIDs::kNoHighlight, 1215581807);
    // Such an id is four characters packed into one integer, first character highest: 'H' 0x48,
    // 't' 0x74, 'B' 0x42, 'y' 0x79 make 0x48744279, which is 1215578745.
    EXPECT_EQ(MQCommandIDs::kBrightYellowHighlight, 1215578745);
    EXPECT_TRUE(HighlightColorForMenuId(1451) == GetDefaultHighlightColor());
    EXPECT_TRUE(ColorForColorMenuId(1215578745) == GetDefaultHighlightColor());
    EXPECT_FALSE(ColorForColorMenuId(1453) == ColorForColorMenuId(1215578745)) << "bright green";
    // White is the answer both for no highlight and for the custom item, so a caller cannot tell
    // these two apart by the colour; it has to look at the id.
    EXPECT_TRUE(ColorForColorMenuId(1215581807) == MQColor(65535, 65535, 65535)) << "no highlight is white";
    EXPECT_TRUE(ColorForColorMenuId(1464) == MQColor(65535, 65535, 65535)) << "the custom item has none";
}

TEST_F(WhatsNewTest, ClosingTheCustomColourDialogIsCancelAndLeavesTheResult)
{
    MCColorMenuMgr colours;
    // An unlikely colour serves as a marker: if cancelling wrote anything to the result, the
    // comparison below would notice.
    MQColor result(1, 2, 3);
    {
        ScopedDialogAnswers answers({[](QDialog& dialog) {
            EXPECT_NE(qobject_cast<QColorDialog*>(&dialog), nullptr) << "a modal colour dialog";
            dialog.close();
        }});
        EXPECT_FALSE(colours.RunCustomColor(MQColor(65535, 0, 0), result));
        EXPECT_EQ(answers.GetSeen(), 1);
    }
    EXPECT_TRUE(result == MQColor(1, 2, 3));
    {
        ScopedDialogAnswers answers({[](QDialog& dialog) {
            auto& panel = dynamic_cast<QColorDialog&>(dialog);
            // Qt's channels here run to 255 and the core's to 65535, so full blue, 255, has to
            // come back as 65535 (255 x 257).
            panel.setCurrentColor(QColor(0, 0, 255));
            panel.accept();
        }});
        EXPECT_TRUE(colours.RunCustomColor(MQColor(65535, 0, 0), result));
    }
    EXPECT_TRUE(result == MQColor(0, 0, 65535));
}

TEST_F(WhatsNewTest, ANameWithAColonCannotBeConfirmedInTheSavePanel)
{
    MCSavePanel panel(nullptr, {QStringLiteral("Marrowquill Script")}, {QStringLiteral("mqx")});
    EXPECT_TRUE(panel.testOption(QFileDialog::DontUseNativeDialog)) << "Qt's own panel";
    // The bare names selected below are resolved in this folder, which belongs to the test.
    panel.setDirectory(QString::fromStdString(Home().Path().native()));
    bool stayedUp = false;
    ScopedDialogAnswers answers({[&](QDialog& dialog) {
        // One answer makes both attempts. The first accept() is refused because of the colon and
        // leaves the modal loop running; the second name is accepted and ends it. Whether the
        // panel stayed up must be recorded between the two, since it can no longer be seen after
        // RunModal returns.
        auto& shown = dynamic_cast<MCSavePanel&>(dialog);
        shown.selectFile(QStringLiteral("act:one.mqx"));
        shown.accept();
        stayedUp = MCModalStack::IsRunning(shown);
        shown.selectFile(QStringLiteral("act one.mqx"));
        shown.accept();
    }});
    EXPECT_EQ(MCModalStack::RunModal(panel), QDialog::Accepted);
    EXPECT_TRUE(stayedUp) << "refused, the panel stays for another name";
    // Two accepts but one alert: the name without a colon raises none.
    ASSERT_EQ(dialogs->alerts.size(), 1u);
    EXPECT_EQ(dialogs->alerts[0].message, MCSavePanel::kColonMessage);
    qsizetype index = 0;
    EXPECT_TRUE(panel.ChosenPath(index).endsWith(QStringLiteral("act one.mqx")));
}

} // namespace
} // namespace dialogstest
