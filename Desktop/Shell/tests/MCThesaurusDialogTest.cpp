// The thesaurus window: a look-up's meanings and word lists, the history,
// and the not-found layout with alternatives.
#include "Desktop/Shell/MCThesaurusDialog.h"

#include "Common/WritingTools/tests/MQTestSpellingEngine.h"
#include "Desktop/Shell/tests/ShellDesktopTestSupport.h"

#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace {

class MCThesaurusDialogTest : public shelltest::DesktopUser {};

// The middle of a word's first showing in the results, in viewport points.
QPoint PointOfWord(QTextBrowser& results, const QString& word)
{
    QTextCursor found = results.document()->find(word);
    EXPECT_FALSE(found.isNull()) << word.toStdString();
    QTextCursor inside(results.document());
    inside.setPosition(found.selectionStart() + 1);
    return results.cursorRect(inside).center();
}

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

TEST_F(MCThesaurusDialogTest, AClickOnAResultWordPicksItADoubleClickLooksItUp)
{
    MQTestSpellingEngine engine;
    MCThesaurusDialog dialog;
    dialog.resize(500, 400);
    dialog.show();
    dialog.SetSuggestWord("happy");
    dialog.LookUp();
    auto* results = dialog.findChild<QTextBrowser*>();
    ASSERT_NE(results, nullptr);

    // One click: the phrase at the caret becomes the word; nothing is looked up.
    QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, PointOfWord(*results, "glad"));
    EXPECT_EQ(dialog.GetSuggestWord(), "glad");
    EXPECT_EQ(dialog.GetHistory().GetItems(), (std::vector<std::string>{"happy"}));
    EXPECT_TRUE(dialog.GetReplaceWord().empty());

    // A double click: the word is the replacement and the next look-up.
    QTest::mouseDClick(results->viewport(), Qt::LeftButton, {}, PointOfWord(*results, "glad"));
    EXPECT_EQ(dialog.GetSuggestWord(), "glad");
    EXPECT_EQ(dialog.GetReplaceWord(), "glad");
    EXPECT_EQ(dialog.GetHistory().GetItems(), (std::vector<std::string>{"glad", "happy"}));
    EXPECT_FALSE(dialog.GetResults().contains(QStringLiteral("unhappy"))) << dialog.GetResults().toStdString();
}

} // namespace
