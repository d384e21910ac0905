// The font dialog: the named colours and "Other...", the style boxes and
// their mixed state, the size typed through "Other...", Cancel, a family
// the font menu lacks, and the common factory's entry.
#include "Desktop/Dialogs/tests/MCDialogsTestSupport.h"

#include "Desktop/Dialogs/MCDialogSupport.h"
#include "Desktop/Dialogs/MCFontDialog.h"
#include "Desktop/Framework/MCInputDialog.h"
#include "Desktop/Framework/MCMarrowquillCommonDialogFactory.h"
#include "Desktop/Framework/tests/MCDialogTestSupport.h"

#include "Common/Dialogs/MQFontDialogChoices.h"
#include "Common/Framework/MQFontDesc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace dialogstest {
namespace {

// Builds the description that the tests hand to the dialog: 12 points, with the style bits and the
// valid bits chosen apart. A style bit says on or off, and a valid bit says whether that answer is
// definite. The defaults give no style with every answer definite, so no style box starts out
// mixed.
MQFontDesc Courier(const MQColor& color, std::uint32_t style = 0, std::uint32_t valid = MQFontDesc::kAllStyles)
{
    MQFontDesc desc;
    desc.SetName("Courier Marrowquill");
    desc.SetSize(12);
    desc.SetTextColor(color);
    desc.SetStyle(style);
    desc.SetValidStyles(valid);
    return desc;
}

TEST_F(DialogsTest, TheColourPopupNamesTheColourOrSaysOther)
{
    struct Case {
        const char* name;
        MQColor color;
        const char* shown;
    };
    const Case cases[] = {
        {"orange", MQColor(65535, 51400, 0), "Orange"},
        {"light green", MQColor(7969, 46995, 5169), "Light Green"},
        {"the font dialog's own yellow", MQColor(65535, 65535, 0), "Yellow"},
        {"a colour of no name", MQColor(1000, 2000, 3000), "Other..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MQFontDesc desc = Courier(c.color);
        // The dialog writes its result into desc on OK, so desc is declared first and outlives it.
        MCFontDialog dialog(desc, false);
        EXPECT_EQ(dialog.colorPopup()->currentText().toStdString(), c.shown);
        // Sixteen names, a separator and "Other...": none added.
        EXPECT_EQ(dialog.colorPopup()->count(), 18);
        dialog.ok();
        // The exact colour comes back, not one rebuilt from the popup's text: 1000, 2000, 3000 is
        // shown as "Other..." and still returns unchanged.
        EXPECT_EQ(desc.GetTextColor(), c.color);
    }
}

TEST_F(DialogsTest, ThePlainStylesModeLeavesOnlyBoldItalicAndUnderline)
{
    for (bool plain : {false, true}) {
        SCOPED_TRACE(plain ? "plain styles" : "every style");
        MQFontDesc desc = Courier(MQColor(0, 0, 0));
        MCFontDialog dialog(desc, plain);
        // Tags count from 1. With plain false every box is enabled; with plain true only tags 1 to
        // 3 pass the tag <= 3 half of the condition.
        for (int tag = 1; tag <= MQFontDialogChoices::kStyleBoxCount; ++tag)
            EXPECT_EQ(dialog.styleBox(tag)->isEnabled(), !plain || tag <= 3) << tag;
    }
}

TEST_F(DialogsTest, AStyleSetButNotValidShowsMixedAndOkLeavesItOut)
{
    // One box for each state: bold is set but not valid, italic is set and valid, and underline is
    // valid but not set. These are tags 1, 2 and 3.
    MQFontDesc desc = Courier(MQColor(0, 0, 0), MQFontSpec::kBold | MQFontSpec::kItalic,
                              MQFontDesc::kAllStyles & ~MQFontSpec::kBold);
    MCFontDialog dialog(desc, false);
    EXPECT_EQ(dialog.styleBox(1)->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(dialog.styleBox(2)->checkState(), Qt::Checked);
    EXPECT_EQ(dialog.styleBox(3)->checkState(), Qt::Unchecked);
    dialog.ok();
    EXPECT_EQ(desc.GetStyle(), MQFontSpec::kItalic);
    // Every style is valid again after OK, so the box left mixed now means a definite "not bold"
    // and no longer an open answer.
    EXPECT_EQ(desc.GetValidStyles(), MQFontDesc::kAllStyles);
}

TEST_F(DialogsTest, ASizeTypedThroughOtherIsShownSampledAndReturned)
{
    MQFontDesc desc = Courier(MQColor(0, 0, 0));
    MCFontDialog dialog(desc, false);
    // The answer has to be in place before the popup is activated, because the size question is
    // asked and answered inside that signal.
    ScopedDialogAnswers answers({[](QDialog& asked) {
        auto* input = dynamic_cast<MCInputDialog*>(&asked);
        ASSERT_NE(input, nullptr);
        input->GetEntryField()->setText(QStringLiteral("17"));
        input->Ok();
    }});
    QComboBox* sizes = dialog.sizePopup();
    sizes->setCurrentIndex(sizes->findText(QStringLiteral("Other...")));
    // In Qt setCurrentIndex does not emit activated, which stands for a user's choice, so the test
    // emits it itself. Without this the size question would not come up.
    emit sizes->activated(sizes->currentIndex());
    EXPECT_EQ(answers.GetSeen(), 1);
    // The popup must move on from "Other..." to the typed size, and the sample label must take the
    // same 17 points before OK is pressed.
    EXPECT_EQ(sizes->currentText().toStdString(), "17");
    EXPECT_EQ(dialog.sample()->font().pointSize(), 17);
    dialog.ok();
    EXPECT_EQ(desc.GetSize(), 17);
}

TEST_F(DialogsTest, CancelAnswersFalseAndTheFactoryKeepsTheCallersDescription)
{
    MQFontDesc desc = Courier(MQColor(0, 0, 0));
    {
        // The braces end this set of answers before the next block installs its own.
        ScopedDialogAnswers answers({[](QDialog& asked) {
            auto* dialog = dynamic_cast<MCFontDialog*>(&asked);
            ASSERT_NE(dialog, nullptr);
            dialog->styleBox(1)->click();
            dialog->cancel();
        }});
        // The dialog writes as the writer works: the caller drops its copy.
        MQFontDesc scratch = desc;
        MCFontDialog dialog(scratch, false);
        EXPECT_FALSE(dialog.doFontDialog());
    }
    // Through the common factory: every style offered, the description
    // changed only by OK.
    MCMarrowquillCommonDialogFactory factory;
    // Starts as true so that the later check passes only if the answer function ran and found box
    // 12 enabled.
    bool plain = true;
    {
        ScopedDialogAnswers answers({[&](QDialog& asked) {
            auto* dialog = dynamic_cast<MCFontDialog*>(&asked);
            ASSERT_NE(dialog, nullptr);
            plain = !dialog->styleBox(12)->isEnabled();
            dialog->styleBox(1)->click();
            dialog->cancel();
        }});
        // Here desc goes in directly, without a scratch copy. Bold is clicked before Cancel, so a
        // style still at 0 afterwards shows that the factory kept the change away from the caller.
        EXPECT_FALSE(factory.RunFontDialog(desc, true));
    }
    EXPECT_FALSE(plain);
    EXPECT_EQ(desc.GetStyle(), 0u);
    {
        ScopedDialogAnswers answers({[](QDialog& asked) {
            auto* dialog = dynamic_cast<MCFontDialog*>(&asked);
            ASSERT_NE(dialog, nullptr);
            dialog->styleBox(5)->click();
            dialog->ok();
        }});
        EXPECT_TRUE(factory.RunFontDialog(desc, true));
    }
    // Box 5 is the all caps style. It is the only bit set, so the bold click of the cancelled run
    // did not carry over.
    EXPECT_EQ(desc.GetStyle(), MQFontSpec::kAllCaps);
}

TEST_F(DialogsTest, AFamilyTheFontMenuLacksIsAnExtraItem)
{
    MQFontDesc desc = Courier(MQColor(0, 0, 0));
    desc.SetName("No Such Family Anywhere");
    MCFontDialog dialog(desc, false);
    EXPECT_EQ(dialog.fontPopup()->currentText().toStdString(), "No Such Family Anywhere");
    // The current text alone could be mere display. Finding the same text at the current index
    // shows that the family is a real item of the popup.
    EXPECT_EQ(dialog.fontPopup()->findText(QStringLiteral("No Such Family Anywhere")),
              dialog.fontPopup()->currentIndex());
    dialog.ok();
    EXPECT_EQ(desc.GetName(), "No Such Family Anywhere");
}

} // namespace
} // namespace dialogstest
