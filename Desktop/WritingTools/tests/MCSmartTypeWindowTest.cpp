// The SmartType popup and suggestion in a script view on the offscreen
// screen, typed into with Qt's test keys and mouse.
#include "Desktop/WritingTools/MCSmartTypeSuggestion.h"
#include "Desktop/WritingTools/MCSmartTypeWindow.h"

#include "Desktop/Editor/MCNavigationKeyHandlerFactory.h"
#include "Desktop/Editor/tests/DesktopEditorTestSupport.h"

#include "Common/WritingTools/MQSmartTypeMgrImp.h"

#include "Common/Editor/MQScriptPaneKeyHandlerFactory.h"
#include "Common/ScriptDocuments/MQAltCommands.h"
#include "Common/ScriptDocuments/MQSmartTypeOffer.h"

#include "TelaText/Common/MQTextProcessor.h"

#include <QGuiApplication>
#include <QScreen>
#include <QPixmap>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// Sets a real text view in a shown window and installs the desktop popup and suggestion, so that a
// typed key takes the whole way from the view through its key handler to the manager and on to the
// screen.
class SmartTypeWindowTest : public DesktopScriptTest {
public:
    void SetUp() override
    {
        DesktopScriptTest::SetUp();
        // The factory is in place before the manager starts, so the window it makes is the desktop
        // popup that Popup casts to.
        MCInstallSmartType();
        manager = &MQSmartTypeMgrImp::Install();
        manager->Startup();
        window.resize(700, 500);
        view = new MCTelaTextView(&window);
        view->setGeometry(0, 0, 680, 480);
        view->SetTheTelaText(script->GetTextPtr());
        view->GetDisplayPane()->SetKeyHandlerFactory(std::make_unique<MQScriptPaneKeyHandlerFactory>(
            Text(), std::make_unique<MCNavigationKeyHandlerFactory>()));
        window.show();
        window.activateWindow();
        // The popup looks for its host through the focused widget or the active window. If the
        // window did not become active the tests could fail for want of a host, so set-up stops
        // here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        view->setFocus();
    }
    void TearDown() override
    {
        // The offer is taken down while the view still exists; then the single instances go, and
        // then the static hooks, so that the next test starts from nothing.
        manager->HideAndReset();
        MQSmartTypeOffer::DeleteInstance();
        MQSmartTypeMgr::DeleteInstance();
        MQSmartTypeMgr::SetWindowFactory(nullptr);
        MQSmartTypeMgrImp::SetSuggestionPainter(nullptr);
        // The view goes before the base class tears down, since it shows the script's text.
        delete view;
        DesktopScriptTest::TearDown();
    }
    // A cue of its own, the caret in it, the names listed.
    void Cue(std::initializer_list<const char*> names)
    {
        Script({{"Character", ""}});
        // The cue is empty and the only paragraph, so position 0 is inside it.
        Text().SetSelection(MQRangeSpec(0), 0);
        for (const char* name : names)
            Text().GetTextData().GetSmartTypeCharacters().emplace_back(name);
    }
    // The cast is not checked: it counts on the factory installed in SetUp.
    MCSmartTypeWindow& Popup() { return *dynamic_cast<MCSmartTypeWindow*>(manager->GetWindow()); }
    // Suggestion-grey pixels right of the caret on its line, as the view shows.
    int GreyRightOfCaret()
    {
        // Pending moves and paints are carried out first, so the picture shows the current state.
        QApplication::processEvents();
        const QImage image = view->grab().toImage();
        const MQRect caret = Text().GetCaretRect(MQTextPosition(Selection().start));
        int grey = 0;
        for (int y = caret.origin.y; y < caret.origin.y + caret.size.height && y < image.height(); ++y)
            for (int x = caret.origin.x + 2; x < caret.origin.x + 100 && x < image.width(); ++x) {
                // 32896 of 65535 is 128 of 255. An edge pixel halfway to white is about 191 and
                // still counts; above 235 it is taken for the page.
                const QColor c = image.pixelColor(x, y);
                // The suggestion colour (32896 of 65535 on each channel)
                // and its blends with the white page: no black ink.
                grey += std::abs(c.red() - c.green()) <= 4 && std::abs(c.green() - c.blue()) <= 4 && c.red() >= 110
                                && c.red() <= 235
                            ? 1
                            : 0;
            }
        return grey;
    }

    PreferenceFolder preferences;
    QWidget window;
    MCTelaTextView* view = nullptr;
    MQSmartTypeMgrImp* manager = nullptr;
};

TEST_F(SmartTypeWindowTest, ThePopupIsAChildOfTheWindowThatLeavesTheFocusToTheText)
{
    Cue({"JACK", "JANE", "JOHN"});
    // All three names begin with J, so all three are listed, with JACK selected.
    QTest::keyClicks(view, "J");
    ASSERT_TRUE(Popup().IsVisible());
    QWidget* panel = Popup().GetPanel();
    EXPECT_EQ(panel->window(), &window);
    EXPECT_TRUE(view->hasFocus());
    EXPECT_EQ(Popup().GetTable()->model()->rowCount(), 3);
    // Short names open it at its least width.
    EXPECT_EQ(panel->width(), std::max(119, Popup().GetMinimumWidth()));
    // Below the caret line.
    const MQRect caret = Text().GetCaretRect(MQTextPosition(1));
    // The panel is a child of the window, not of the view, so its corner goes through screen
    // coordinates before it is compared with the caret.
    EXPECT_GT(view->mapFromGlobal(panel->mapToGlobal(QPoint(0, 0))).y(), caret.origin.y);

    // Down wraps from the last row, Up from the first.
    std::vector<std::string> picked;
    // From row 0 the keys lead to rows 1, 2, 0 and 2: the third Down wraps to the top and the Up
    // wraps back to the end.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) {
        QTest::keyClick(view, key);
        picked.push_back(Popup().GetSelectedItem().GetName());
    }
    EXPECT_EQ(picked, (std::vector<std::string>{"JANE", "JOHN", "JACK", "JOHN"}));
    EXPECT_EQ(Popup().GetTable()->currentIndex().row(), 2);
    // The arrow keys moved the list only; the text is as typed.
    EXPECT_EQ(Content(), "J");
    // A completion list has no image column.
    EXPECT_TRUE(Popup().GetTable()->isColumnHidden(0));
}

TEST_F(SmartTypeWindowTest, AWideNameWidensThePopup)
{
    // The short second name must not narrow the popup again after the long first one has set the
    // width.
    Cue({"JOSEPHINE BARTHOLOMEW-MACALLISTER THE THIRD", "JOE"});
    QTest::keyClicks(view, "J");
    ASSERT_TRUE(Popup().IsVisible());
    const QFontMetrics metrics(Popup().GetTable()->font());
    EXPECT_EQ(Popup().GetPanel()->width(),
              metrics.horizontalAdvance("JOSEPHINE BARTHOLOMEW-MACALLISTER THE THIRD") + 28);
}

TEST_F(SmartTypeWindowTest, NearTheBottomItOpensAboveTheCaretLine)
{
    // Sixty paragraphs before the cue and a window only 260 high push the caret line down to the
    // lower part of the view.
    std::vector<std::pair<std::string, std::string>> paragraphs(60, {"Action", "Text."});
    paragraphs.emplace_back("Character", "");
    window.resize(700, 260);
    view->setGeometry(0, 0, 680, 250);
    Script(paragraphs);
    Text().GetTextData().GetSmartTypeCharacters().emplace_back("JOHN");
    Text().GetTextData().GetSmartTypeCharacters().emplace_back("JANE");
    Text().SetSelection(MQRangeSpec(Text().GetTextLength()), 0);
    view->repaint();
    QTest::keyClicks(view, "J");
    ASSERT_TRUE(Popup().IsVisible());
    // A popup of the default height, 150, needs 5 more below the line, so it fits only if the line
    // ends at 105 or higher. That is asserted first, as otherwise the last check would not test
    // the opening above.
    const MQRect caret = Text().GetCaretRect(MQTextPosition(Selection().start));
    const QRect panel(view->mapFromGlobal(Popup().GetPanel()->mapToGlobal(QPoint(0, 0))), Popup().GetPanel()->size());
    // Below the caret line it would leave the window.
    ASSERT_GT(caret.origin.y + caret.size.height + 5 + 150, window.height()) << caret.origin.y;
    EXPECT_LT(panel.bottom(), caret.origin.y) << panel.y() << " " << panel.height() << " " << caret.origin.y;
}

TEST_F(SmartTypeWindowTest, TheSameRowsKeepTheirSelectionWithoutAReload)
{
    Cue({"JACK", "JANE", "JOHN"});
    QTest::keyClicks(view, "J");
    QTest::keyClick(view, Qt::Key_Down);
    // Typing has loaded the list already, so the count is compared with this value and not with
    // zero.
    const std::int32_t reloads = Popup().GetReloadCount();
    // The first name differs only in case, which counts as the same row: nothing is loaded again
    // and JANE stays selected.
    Popup().SetItems({MQSmartTypeListItem("jack"), MQSmartTypeListItem("JANE"), MQSmartTypeListItem("JOHN")});
    EXPECT_EQ(Popup().GetReloadCount(), reloads);
    EXPECT_EQ(Popup().GetSelectedItem().GetName(), "JANE");
    // One row in place of three is a real change and costs exactly one reload.
    Popup().SetItems({MQSmartTypeListItem("JANE")});
    EXPECT_EQ(Popup().GetReloadCount(), reloads + 1);
}

TEST_F(SmartTypeWindowTest, TheTextProcessorsPauseWhileItShows)
{
    Cue({"JACK", "JANE"});
    QTest::keyClicks(view, "J");
    // The pause covers all processors, so it must end with the popup; Escape has to do both.
    EXPECT_TRUE(MQTextProcessor::AreAllPaused());
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(Popup().IsVisible());
    EXPECT_FALSE(MQTextProcessor::AreAllPaused());
}

TEST_F(SmartTypeWindowTest, AClickOnARowAcceptsIt)
{
    Cue({"JACK", "JANE", "JOHN"});
    QTest::keyClicks(view, "J");
    QTableView* table = Popup().GetTable();
    // Column 1 holds the text; the image column is hidden here and has no area to press on.
    const QRect row = table->visualRect(table->model()->index(1, 1));
    // A press without a release is enough, because the popup acts on the table's pressed signal.
    // The event goes to the viewport, whose coordinates visualRect uses.
    QTest::mousePress(table->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    // The name takes the place of the typed J; it is not added after it.
    EXPECT_EQ(Content(), "JANE");
    EXPECT_FALSE(Popup().IsVisible());
    EXPECT_TRUE(view->hasFocus());
}

TEST_F(SmartTypeWindowTest, TheSuggestionIsGreyAfterTheCaretUntilEsc)
{
    Cue({"JOHNATHAN"});
    // Without the popup the offer is shown as grey text only.
    manager->GetSettings().useWindow = false;
    QTest::keyClicks(view, "JO");
    // With the offer dropped, the plain letters JO must count no grey; this shows that the grey
    // counted later comes from the suggestion.
    manager->Abort();
    EXPECT_EQ(GreyRightOfCaret(), 0);
    // Taking the O away and typing it again brings a new offer after the abort.
    QTest::keyClick(view, Qt::Key_Backspace);
    QTest::keyClicks(view, "O");
    // JOHNATHAN without the typed JO.
    ASSERT_EQ(manager->GetSuggestion().ghost, "HNATHAN");
    MCSmartTypeSuggestion* shown = MCSmartTypeSuggestion::Of(view);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_GT(GreyRightOfCaret(), 20) << shown->geometry().x() << "," << shown->geometry().y() << " "
                                      << shown->width() << "x" << shown->height() << " caret "
                                      << Text().GetCaretRect(MQTextPosition(Selection().start)).origin.x;
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_EQ(GreyRightOfCaret(), 0);
    // Escape drops the offered rest and keeps the two typed letters.
    EXPECT_EQ(Content(), "JO");
}

TEST_F(SmartTypeWindowTest, TheAlternatesListNumbersItsRowsWithAnImage)
{
    Script({{"Character", "BOB"}, {"Dialogue", "First."}});
    // BOB and its return take 4 characters, so the dialogue starts at 4.
    const std::int32_t start = Text().NextParagraphStart(0);
    ASSERT_TRUE(AltsAddAlt(Text(), start));
    Text().SetSelection(MQRangeSpec(start), 0);
    // The typed words become the second version beside "First.", which gives the two rows counted
    // below.
    QTest::keyClicks(view, "Second.");
    ASSERT_TRUE(MQSmartTypeOffer::GetInstance()->ShowAlternates(Text()));
    ASSERT_TRUE(Popup().IsVisible());
    QTableView* table = Popup().GetTable();
    EXPECT_FALSE(table->isColumnHidden(0));
    EXPECT_TRUE(table->model()->index(0, 0).data(Qt::DecorationRole).canConvert<QPixmap>());
    EXPECT_EQ(table->model()->rowCount(), 2);
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(Popup().IsVisible());
    // Closing also resets the row image, so a later list of names does not inherit the numbers.
    EXPECT_EQ(Popup().GetRowImage(), MQSmartTypeWindow::kNoRowImage);
    // A press on the first version shows it.
    ASSERT_TRUE(MQSmartTypeOffer::GetInstance()->ShowAlternates(Text()));
    // The table pointer from the first showing is still good: the panel was only hidden, and the
    // same host reuses it.
    const QRect first = table->visualRect(table->model()->index(0, 1));
    // The name is copied before the press, which closes the popup.
    const std::string chosen = Popup().GetItems()[0].GetName();
    QTest::mousePress(table->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
    EXPECT_FALSE(Popup().IsVisible());
    // The return before the name shows that the version stands at the start of the paragraph after
    // the cue.
    EXPECT_NE(Content().find("\r" + chosen), std::string::npos) << Content();
}

TEST_F(SmartTypeWindowTest, AFreshInstallationCentresThePopupInTheUpperThird)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // A manager of its own, not the installed one, so the rectangle is the one it starts with. On
    // a screen of 800 by 800 at the origin that is x 300 and y 216, with the division rounded
    // down.
    const MQSmartTypeMgrImp fresh;
    const MQRect rect = fresh.GetSettings().windowRect;
    EXPECT_EQ(rect, MQRect(screen.x() + (screen.width() - 200) / 2, screen.y() + (screen.height() - 150) / 3, 200,
                           150));
}

} // namespace
