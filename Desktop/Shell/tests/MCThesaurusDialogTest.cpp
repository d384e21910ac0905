// The thesaurus window: a look-up's meanings and word lists, the history,
// and the not-found layout with alternatives.
#include "Desktop/Shell/MCThesaurusDialog.h"

#include "Common/WritingTools/tests/MQTestSpellingEngine.h"
#include "Desktop/Shell/tests/ShellDesktopTestSupport.h"

#include <gtest/gtest.h>

namespace {

class MCThesaurusDialogTest : public shelltest::DesktopUser {};

TEST_F(MCThesaurusDialogTest, ALookUpShowsTheMeaningsAndKeepsOneHistoryItemAWord)
{
    MQTestSpellingEngine engine;
    MCThesaurusDialog dialog;
    EXPECT_EQ(dialog.GetHistory().GetItems(), (std::vector<std::string>{"None"}));
    dialog.SetSuggestWord("happy");
    dialog.LookUp();
    const QString shown = dialog.GetResults();
    EXPECT_TRUE(shown.contains(QStringLiteral("1) ADJ: blessed"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("unhappy"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("4) ADJ: well-chosen")));
    dialog.SetSuggestWord("good");
    dialog.LookUp();
    dialog.SetSuggestWord("happy");
    dialog.LookUp();
    EXPECT_EQ(dialog.GetHistory().GetItems(), (std::vector<std::string>{"happy", "good"}));

    dialog.SetSuggestWord("happyness");
    dialog.LookUp();
    // The not-found layout: no numbered meanings, the alternatives.
    EXPECT_FALSE(dialog.GetResults().contains(QStringLiteral("1) ")));
    EXPECT_TRUE(dialog.GetResults().contains(QStringLiteral("happiness")));
}

} // namespace
