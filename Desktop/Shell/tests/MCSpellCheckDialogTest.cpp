// The spelling window: its tabs and controls, and how it follows the core
// search when there is no text to check.
#include "Desktop/Shell/MCSpellCheckDialog.h"

#include "Common/WritingTools/tests/MQTestSpellingEngine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "Desktop/Shell/tests/ShellDesktopTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Drives the spelling window against a test engine and finds its tabs and controls through Qt's
// child lookup. One test unticks an option, checks that the stored option follows, and then
// detaches the window; the other renames a word in the list and checks the user dictionary behind
// it. The engine is declared before the dialog in both tests, so it exists first and is destroyed
// last.
class MCSpellCheckDialogTest : public shelltest::DesktopUser {};

TEST_F(MCSpellCheckDialogTest, TheWindowOffersTheOptionsTheLanguagesAndTheUserDictionary)
{
    MQTestSpellingEngine engine;
    MCSpellCheckDialog dialog;
    EXPECT_FALSE(dialog.isModal());
    auto* tabs = dialog.findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->widget(1)->objectName(), QStringLiteral("options"));
    EXPECT_EQ(tabs->widget(2)->objectName(), QStringLiteral("userDict"));

    // The options show the engine's and store what the user ticks.
    const QList<QCheckBox*> boxes = tabs->widget(1)->findChildren<QCheckBox*>();
    ASSERT_EQ(boxes.size(), 3);
    for (QCheckBox* box : boxes)
        EXPECT_TRUE(box->isChecked());
    // The index ties the test to the order of the boxes in the tab: the second one has to be the
    // repeated-word option.
    boxes[1]->setChecked(false);
    EXPECT_FALSE(GetSpellCheckOption(MQSpellCheckOption::kCheckRepeat));
    auto* languages = tabs->widget(1)->findChild<QComboBox*>();
    ASSERT_NE(languages, nullptr);
    EXPECT_EQ(languages->count(), 1) << "only en_US is installed";
    EXPECT_EQ(languages->currentIndex(), 0);

    // No text to check: the window detaches.
    dialog.Detach();
    EXPECT_EQ(dialog.GetErrorWord(), QString());
    // One button serves both problems, so its title has to follow the kind in both directions.
    dialog.ShowProblemKind(MQSpellResult::kRepeated);
    EXPECT_EQ(dialog.GetReplaceTitle(), QStringLiteral("Delete"));
    dialog.ShowProblemKind(MQSpellResult::kMisspelled);
    EXPECT_EQ(dialog.GetReplaceTitle(), QStringLiteral("Replace"));
}

TEST_F(MCSpellCheckDialogTest, TheUserDictionaryTabEditsTheLearnedWords)
{
    MQTestSpellingEngine engine;
    GetUserDictionary()->AddWord("zindle");
    MCSpellCheckDialog dialog;
    dialog.ReadUserDictionary();
    auto* tabs = dialog.findChild<QTabWidget*>();
    auto* words = tabs->widget(2)->findChild<QListWidget*>();
    ASSERT_NE(words, nullptr);
    ASSERT_EQ(words->count(), 1);
    // QListWidget reports a text set from code through the same change signal as an edit in place.
    // The old word has to leave the dictionary too, hence the list of exactly one word.
    words->item(0)->setText(QStringLiteral("zindler"));
    EXPECT_EQ(GetUserDictionary()->GetWords(), (std::vector<std::string>{"zindler"}));
}

} // namespace
