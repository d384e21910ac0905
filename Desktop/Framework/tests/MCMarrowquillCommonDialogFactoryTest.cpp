// The font dialog of the common dialog factory, answered through the modal
// stack's hook: the chosen family, size, bold and italic come back valid
// only when the dialog is confirmed, and the description's other parts stay.
#include "MCDialogTestSupport.h"

#include "Common/Framework/MQCommonDialogFactory.h"
#include "Desktop/Framework/MCFont.h"
#include "Desktop/Framework/MCMarrowquillCommonDialogFactory.h"
#include "Desktop/Framework/MCModalStack.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontDialog>

namespace {

// Runs the font dialog on a known description and checks what comes back. Selection() supplies the
// description, an answer registered beforehand sets another font in the dialog and accepts or
// rejects it, and RunFontDialog then returns a description or an empty optional. The fixture
// registers the fonts and installs the factory before each test, and deletes the factory after it.
constexpr const char* kScreenplay = "Courier Marrowquill";

class MCCommonFontDialogTest : public ::testing::Test {
protected:
    MCCommonFontDialogTest()
    {
        // Comes before any dialog, since Qt puts another family in place of one it doesn't know.
        // It runs once per test, so it has to bear being repeated in one process.
        MCFont::RegisterShippedFonts();
        MCMarrowquillCommonDialogFactory::Install();
    }
    ~MCCommonFontDialogTest() override { MQCommonDialogFactory::DeleteInstance(); }

    // A whole description, underlined and coloured, as a selection's is.
    static MQFontDesc Selection()
    {
        // The size 12 should turn up in the dialog; the underline and the text colour should come
        // through it unchanged.
        return MQFontDesc(MQFontSpec(kScreenplay, 12, MQFontSpec::kUnderline, MQColor(0x1000, 0x2000, 0x3000),
                                     MQColor(0xFFFF, 0xFFFF, 0xFFFF), 0, 0));
    }
};

TEST_F(MCCommonFontDialogTest, ConfirmedChoiceComesBackCancelledLeavesNothing)
{
    struct Case {
        const char* name;
        bool confirm;
        bool bold;
        bool italic;
        int points;
    };
    const Case cases[] = {
        {"confirmed plain", true, false, false, 14},
        {"confirmed bold italic", true, true, true, 10},
        {"cancelled", false, true, false, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFont shown;
        bool ownDialog = false;
        ScopedDialogAnswers answers({[&](QDialog& dialog) {
            auto& fonts = static_cast<QFontDialog&>(dialog);
            // Taken before setCurrentFont, so it holds what the dialog opened with and not the
            // choice made below.
            shown = fonts.currentFont();
            ownDialog = fonts.testOption(QFontDialog::DontUseNativeDialog);
            QFont choice(kScreenplay);
            choice.setPointSize(c.points);
            choice.setBold(c.bold);
            choice.setItalic(c.italic);
            fonts.setCurrentFont(choice);
            if (c.confirm)
                fonts.accept();
            else
                fonts.reject();
        }});
        const MQFontDesc before = Selection();
        const std::optional<MQFontDesc> chosen = RunFontDialog(before, true);
        EXPECT_EQ(answers.GetSeen(), 1);
        EXPECT_TRUE(ownDialog);
        EXPECT_EQ(shown.family(), kScreenplay);
        EXPECT_EQ(shown.pointSize(), 12);
        // An ASSERT, because the lines below dereference the optional: a mismatch has to leave the
        // test here.
        ASSERT_EQ(chosen.has_value(), c.confirm);
        if (!c.confirm)
            continue;
        EXPECT_EQ(chosen->GetName(), kScreenplay);
        EXPECT_EQ(chosen->GetSize(), c.points);
        EXPECT_EQ(chosen->HasStyle(MQFontSpec::kBold), c.bold);
        EXPECT_EQ(chosen->HasStyle(MQFontSpec::kItalic), c.italic);
        EXPECT_TRUE(chosen->HasStyle(MQFontSpec::kUnderline)) << "a style the dialog does not show stays";
        // Bold and italic may change their values, but which styles count as valid must be as
        // before.
        EXPECT_EQ(chosen->GetValidStyles(), before.GetValidStyles());
        EXPECT_TRUE(chosen->IsFontValid());
        EXPECT_TRUE(chosen->IsSizeValid());
        EXPECT_TRUE(chosen->IsTextColorValid());
        EXPECT_EQ(chosen->GetTextColor(), MQColor(0x1000, 0x2000, 0x3000));
    }
}

TEST_F(MCCommonFontDialogTest, StoppingTheModalRunIsACancel)
{
    // Ends the run from inside the dialog with neither accept nor reject, which must also yield no
    // description.
    ScopedDialogAnswers answers({[](QDialog&) { MCModalStack::StopModal(); }});
    EXPECT_FALSE(RunFontDialog(Selection(), false).has_value());
    // The stopped dialog must have left the stack, or the next modal run would start nested.
    EXPECT_EQ(MCModalStack::GetDepth(), 0);
}

} // namespace
