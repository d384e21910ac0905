// The index card and outline panes on the offscreen platform over a real
// script: card and row geometry, in-place editing with its undo steps and
// notifications, Tab walks, clicks that reach the grid, keys through the
// pane's navigators, drags and drops within and from outside, the
// clipboard, the menu checks, and the bridge's rectangles.
#include "Desktop/ScenePanes/tests/ScenePanesDesktopTestSupport.h"

#include "Desktop/ScenePanes/MCBlankView.h"

#include "Common/ScenePanes/MQScenePane.h"
#include "Common/ScriptDocuments/MQIndexCardPrefs.h"

#include "Common/Framework/MQCommandID.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/tests/MQTestUIObject.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/tests/PreferenceTestSupport.h"
#include "Desktop/Framework/MCClipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>

#include <cstdlib>
#include <filesystem>

namespace {

constexpr std::uint32_t kNotFound = GVCollectionView::kNotFound;

// Copies the selection into a vector so that a test can compare it with a written list in
// ascending order.
std::vector<std::uint32_t> Selected(GVCollectionView& grid)
{
    return {grid.GetSelection().begin(), grid.GetSelection().end()};
}

// Asks the controller about one command and returns the enabled flag it set. The title matters
// where several menu items share a command and differ only by their text, such as the numbers of
// cards across. The controller's own answer, whether it handles the command at all, is not looked
// at here.
bool Enabled(MCScenePaneViewController& controller, MQCommandID tag, const char* title = "", bool* checked = nullptr)
{
    auto* imp = new MQTestUIObject(tag);
    imp->title = MQString(title);
    const MQCommandUIObject item(imp);
    controller.UpdateCommand(item);
    if (checked != nullptr)
        *checked = imp->checked;
    // The flags are read while the item that wraps imp still lives.
    return imp->enabled;
}

// Its window comes to the front: only the active window's widgets hear
// focus changes.
void Activate(QWidget* widget)
{
    widget->window()->activateWindow();
    QApplication::processEvents();
    // A failed assertion here ends only this helper; the calling test goes on and then fails at
    // its own focus checks.
    ASSERT_TRUE(QTest::qWaitForWindowActive(widget->window()));
}

// The field takes the keyboard as a click on it would.
void Focus(QWidget* field)
{
    Activate(field);
    field->setFocus(Qt::MouseFocusReason);
    // Events are run so that whatever taking the focus sets off, such as the start of an edit, is
    // done before the test looks.
    QApplication::processEvents();
}

// Adds nothing to its base, which brings the script, the undo history and the helpers that open
// panes and find their cells. Scenes(n) fills the script with scenes counted from 0: scene 1 is
// headed "INT. ROOM 1 - DAY" and holds the paragraph "Action 1.".
class MCScenePanesTest : public ScenePanesDesktopTest {};

// ---- Geometry of cards and rows

TEST_F(MCScenePanesTest, CardsAreSixtyPercentAsHighAsTheGridMakesThemWide)
{
    Scenes(8);
    MCSceneViewController& view = Open(MQScenePane::kCardsWithSummaries, 600, 400);
    GVCollectionView& grid = Grid(view);
    ASSERT_EQ(grid.viewport()->width(), 600);
    // Three cards share the 600 pixels, so each is 200 wide and 200 * 0.6 = 120 high.
    Cards(view).SetCardsAcrossInView(3);
    EXPECT_EQ(grid.GetCellSize(), QSizeF(200, 120));
    // Card 4 is the second card of the second row: one width in and one height down.
    EXPECT_EQ(Card(view, 4)->geometry(), QRect(200, 120, 200, 120));
    // The same width again: the same cards, nothing made.
    const std::size_t made = grid.GetCounters().made;
    GVCollectionViewCell* first = grid.CellAtIndex(0);
    // Asking for the same fit again must not rebuild the cells: the made counter stands still and
    // cell 0 is the same object.
    view.GetScenePane()->GetViewController()->AdjustCellsForView(grid);
    EXPECT_EQ(grid.GetCellSize(), QSizeF(200, 120));
    EXPECT_EQ(grid.GetCounters().made, made);
    EXPECT_EQ(grid.CellAtIndex(0), first);
    Cards(view).SetCardsAcrossInView(1);
    EXPECT_EQ(grid.GetCellSize(), QSizeF(600, 360));
}

TEST_F(MCScenePanesTest, TheHeadingLineFollowsTheFontAndTheSummaryNeedsRoom)
{
    Scenes(2);
    MCSceneViewController& view = Open(MQScenePane::kCardsWithSummaries);
    // The font is fixed first because the height of the heading line, and with it the room left
    // for the summary, comes from it.
    Cards(view).SetFont(MQFontSpec("Verdana", 10, 0, MQColor::kBlack, MQColor::kWhite, 0, 0));
    MCIndexCardCellView* card = Card(view, 0);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetHeadingLineHeight(), 17.5);
    // The limit is 17.5 + 18 = 35.5, so 35 hides the summary and 36 shows it. One card goes
    // through the heights in this order, and the last two cases check that it hides again and
    // comes back.
    const struct {
        const char* name;
        int height;
        bool summary;
    } cases[] = {
        {"roomy", 120, true},
        {"just below the heading line and 18", 35, false},
        {"the heading line and 18", 36, true},
        {"shorter again", 20, false},
        {"grown back", 80, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        card->resize(200, c.height);
        EXPECT_EQ(card->IsSummaryShown(), c.summary);
    }
    // Back at full width between the number and the page label.
    EXPECT_EQ(card->GetSummaryView()->width(), 200 - 2 * MCIndexCardCellView::kSideInset);
}

TEST_F(MCScenePanesTest, TheFieldsStandWhereTheLayoutPutsThem)
{
    Scenes(1);
    MCSceneViewController& view = Open(MQScenePane::kCardsWithSummaries);
    Cards(view).SetFont(MQFontSpec("Verdana", 10, 0, MQColor::kBlack, MQColor::kWhite, 0, 0));
    MCIndexCardCellView* card = Card(view, 0);
    ASSERT_NE(card, nullptr);
    // The card is sized by hand, so that the frames below do not depend on how the grid would
    // divide its width.
    card->resize(200, 120);
    // These two widths depend on the text and the font, so they are read from the labels. The
    // heading fills what is left between them.
    const int page = card->GetPageNumber()->width();
    const int number = card->GetSceneNumber()->width();
    // Heading line 3 down, 17.5 (18) high; the summary 2 below it to 3 from
    // the bottom; 8 in from both sides.
    const struct {
        const char* name;
        QWidget* field;
        QRect frame;
    } cards[] = {
        {"scene number", card->GetSceneNumber(), QRect(8, 3, number, 18)},
        {"heading", card->GetSceneHeading(), QRect(8 + number, 3, 192 - page - 8 - number, 18)},
        {"page label", card->GetPageNumber(), QRect(192 - page, 3, page, 18)},
        {"summary", card->GetSummaryView(), QRect(8, 23, 184, 94)},
    };
    for (const auto& c : cards) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.field->geometry(), c.frame);
    }

    MCSceneViewController& outline = Open(MQScenePane::kOutline);
    MCOutlineCellView* row = Row(outline, 0);
    ASSERT_NE(row, nullptr);
    // Field heights follow the font too, so the expected tops are added up from the heights the
    // row really has.
    const int heading = row->GetSceneHeading()->height();
    const int line = row->GetActionText()->height();
    // From the top, 10 down: heading, action, title, summary; 10 below.
    const struct {
        const char* name;
        QWidget* field;
        int top;
        int left;
    } rows[] = {
        {"heading", row->GetSceneHeading(), 10, 10 + row->GetSceneNumber()->width()},
        {"action", row->GetActionText(), 10 + heading, 30},
        {"title", row->GetTitleText(), 10 + heading + line, 30},
        {"summary", row->GetSummaryText(), 10 + heading + 2 * line, 30},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.field->y(), r.top);
        EXPECT_EQ(r.field->x(), r.left);
    }
    // 10 above and 10 below, the heading, and one line each for action, title and summary.
    EXPECT_EQ(row->height(), 20 + heading + 3 * line);
    EXPECT_EQ(row->GetActionText()->text(), "Action 0.");
}

TEST_F(MCScenePanesTest, AnOutlineRowIsAsHighAsItsShownFields)
{
    Scenes(3);
    MCSceneViewController& view = Open(MQScenePane::kOutline);
    MCOutlinePane& outline = Outline(view);
    GVCollectionView& grid = Grid(view);
    EXPECT_EQ(grid.GetCellSize().width(), 600);
    // Each command flips one field, and all three start out shown, so sending each once hides them
    // all. The assertion below guards that start: a field hidden beforehand would be switched on
    // here.
    for (const int field : {1, 2, 3})
        outline.DoCommand(field == 1 ? 1709 : field == 2 ? 1707 : 1708);
    ASSERT_FALSE(outline.GetShowField1() || outline.GetShowField2() || outline.GetShowField3());
    MCOutlineCellView* row = Row(view, 0);
    ASSERT_NE(row, nullptr);
    // With the three fields gone, a row is the margins of 10 above and below plus the heading. The
    // grid's cell height and the row's own height have to agree, or rows would overlap or gap.
    EXPECT_EQ(grid.GetCellSize().height(), 20 + row->GetSceneHeading()->height());
    EXPECT_EQ(row->height(), 20 + row->GetSceneHeading()->height());
    EXPECT_TRUE(row->GetTitleText()->isHidden());
    // The title back: the rows grow by a line.
    outline.DoCommand(1709);
    // The row is looked up again, since a change of the shown fields may give the index another
    // cell.
    row = Row(view, 0);
    EXPECT_EQ(row->height(), 20 + row->GetSceneHeading()->height() + row->GetTitleText()->height());
    // The second row starts where the taller first one ends, so the grid has taken over the new
    // height.
    EXPECT_EQ(Row(view, 1)->geometry().top(), row->height());
}

TEST_F(MCScenePanesTest, AnItemRectWithoutACellComesFromTheGrid)
{
    MCSceneViewController& view = Open(MQScenePane::kCardsWithSummaries);
    MCIndexCardPane& pane = Cards(view);
    pane.SetCardsAcrossInView(4);
    // The cell size is set by hand after the number across, so the rectangle below comes from
    // these numbers and not from the pane's own fit.
    Grid(view).InitCellSize(QSizeF(200, 150));
    // No scenes were added, so index 5 has no cell. With 4 across it lies in row 5 / 4 = 1 and
    // column 5 % 4 = 1, which puts it at (200, 150).
    EXPECT_EQ(pane.GetItemRect(5), MQRect(200, 150, 200, 150));
    // Nothing current, no drop: -1 both ways, int max to the controller.
    EXPECT_EQ(pane.GetCurrentSceneIndex(), -1);
    // The pane says -1 for no drop where the controller holds 0x7FFFFFFF. The bridge has to
    // translate both ways, or the largest index would pass for a real place.
    pane.SetDropIndex(-1);
    EXPECT_EQ(pane.GetViewController()->GetDropCellIndex(), 0x7FFFFFFFu);
    EXPECT_EQ(pane.GetDropIndex(), -1);
    pane.SetDropIndex(2);
    EXPECT_EQ(pane.GetDropIndex(), 2);
}

TEST_F(MCScenePanesTest, TheBridgeAdjustsTheFieldRectangles)
{
    // The pane stands alone here, with no view opened for it, so these calls have to work without
    // a grid.
    MCIndexCardPane pane;
    MQRect summary(0, 0, 200, 120);
    pane.AdjustSummaryRect(summary);
    // The summary comes in by 5 on all four sides: 200 - 10 = 190 and 120 - 10 = 110.
    EXPECT_EQ(summary, MQRect(5, 5, 190, 110));
    MQRect heading(0, 0, 200, 20);
    pane.AdjustHeadingRect(heading);
    // The heading moves by 5 and 4, loses 12 of its width and gains 1 in height.
    EXPECT_EQ(heading, MQRect(5, 4, 188, 21));
    // Ending an edit that never began leaves nothing edited.
    pane.EndEditing();
    EXPECT_EQ(pane.GetEditKind(), MCScenePane::kNoEdit);
}

TEST_F(MCScenePanesTest, ANewCardPaneOpensWithTheStoredFontAndCardsAcross)
{
    Scenes(6);
    // The preferences are changed through a reference into the script's own data, and before the
    // pane is opened, because a pane takes them up when it opens.
    MQIndexCardPrefs& prefs = Text().GetTextData().GetIndexCardPrefs();
    prefs.GetFontSpec() = MQFontSpec("Courier", 14, 0, MQColor::kBlack, MQColor::kWhite, 0, 0);
    prefs.SetCardsAcross(2);
    MCSceneViewController& view = Open(MQScenePane::kCardsWithSummaries);
    EXPECT_EQ(Cards(view).GetFontSpec().GetName(), "Courier");
    EXPECT_EQ(Cards(view).GetFontSpec().GetSize(), 14);
    EXPECT_EQ(Cards(view).GetCardsAcross(), 2);
    // Two across in 600 gives 300 wide, and 300 * 0.6 = 180 high.
    EXPECT_EQ(Grid(view).GetCellSize(), QSizeF(300, 180));
    EXPECT_FALSE(Grid(view).GetVisibleCells().empty());
}

TEST_F(MCScenePanesTest, ABlankViewDrawsThroughItsControllerOnly)
{
    // A controller that paints the whole 40 by 30 view red, so that one pixel in the middle tells
    // whether it was asked to draw.
    class Filler : public MCBlankViewController {
    public:
        void OnDraw(MQGraphics* graphics) override
        {
            bounds = graphics->GetClipRect();
            graphics->FillRect(MQRect(0, 0, 40, 30), MQColor::kRed);
        }
        MQRect bounds;
    };
    MCBlankView view;
    view.resize(40, 30);
    const auto render = [&view] {
        QImage image(40, 30, QImage::Format_ARGB32);
        // The image starts white, and the render flags leave out the window background. A white
        // pixel then means that the view painted nothing itself.
        image.fill(Qt::white);
        view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    EXPECT_EQ(render().pixel(20, 15), QColor(Qt::white).rgb());
    Filler filler;
    view.SetViewController(&filler);
    EXPECT_EQ(render().pixel(20, 15), QColor(Qt::red).rgb());
}

// ---- Editing in place

TEST_F(MCScenePanesTest, AHeadingIsTypedInCapitalsAndStoredInOneUndoStep)
{
    Scenes(3);
    MCSceneViewController& view = Open(MQScenePane::kCardsWithSummaries);
    GVCollectionView& grid = Grid(view);
    // The card is selected by a click first, because the fields of an unselected cell do not take
    // the keyboard.
    Click(grid, Centre(grid, 1));
    MCIndexCardCellView* card = Card(view, 1);
    ASSERT_TRUE(card->IsSelected());
    Focus(card->GetSceneHeading());
    EXPECT_EQ(view.GetScenePane()->GetEditKind(), MCScenePane::kHeadingEdit);
    // With the old heading selected, the first key replaces it.
    card->GetSceneHeading()->selectAll();
    QTest::keyClicks(card->GetSceneHeading(), "int. house");
    EXPECT_EQ(card->GetSceneHeading()->text(), "INT. HOUSE");
    EXPECT_EQ(card->GetSceneHeading()->cursorPosition(), 10);
    // Typed in the middle: the capital goes there and the caret after it.
    card->GetSceneHeading()->setCursorPosition(4);
    QTest::keyClicks(card->GetSceneHeading(), "x");
    EXPECT_EQ(card->GetSceneHeading()->text(), "INT.X HOUSE");
    EXPECT_EQ(card->GetSceneHeading()->cursorPosition(), 5);
    // Takes the X out again, so that the text is back at "INT. HOUSE" before the refused character
    // is tried.
    QTest::keyClick(card->GetSceneHeading(), Qt::Key_Backspace);
    // A character no script can hold is refused where it is typed.
    QKeyEvent check(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x2713)));
    QApplication::sendEvent(card->GetSceneHeading(), &check);
    EXPECT_EQ(card->GetSceneHeading()->text(), "INT. HOUSE");
    // Return ends the edit, and only then is the heading written to the script.
    QTest::keyClick(card->GetSceneHeading(), Qt::Key_Return);
    EXPECT_EQ(view.GetScenePane()->GetEditKind(), MCScenePane::kNoEdit);
    EXPECT_EQ(script->GetSceneHeading(1).GetHeadingText(), "INT. HOUSE");
    // Many keys and a deletion were typed, but they are stored as one step, so a single undo
    // brings back the heading from before the edit.
    EXPECT_EQ(undo.GetUndoCount(), 1u);
    undo.Undo();
    EXPECT_EQ(script->GetSceneHeading(1).GetHeadingText(), "INT. ROOM 1 - DAY");
}

TEST_F(MCScenePanesTest, TheCapitalsComeFromTheMacRomanTable)
{
    // ToCapitals changes its argument in place and answers whether the script can hold the text.
    // One character outside the table is enough to refuse the whole string, as with "ok" followed
    // by a check mark.
    const struct {
        const char* name;
        QString typed;
        bool held;
        QString shown;
    } cases[] = {
        {"plain letters", "ext. park", true, "EXT. PARK"},
        {"accented letters", QString::fromUtf8("caf\xc3\xa9 \xc3\xb1"), true,
         QString::fromUtf8("CAF\xc3\x89 \xc3\x91")},
        {"a check mark has no Mac Roman form", QString::fromUtf8("ok \xe2\x9c\x93"), false, ""},
        {"an emoji", QString::fromUtf8("\xf0\x9f\x8e\xac"), false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString text = c.typed;
        EXPECT_EQ(MCSceneHeadingValidator::ToCapitals(text), c.held);
        // For refused text only the answer counts; what is left in the string is not checked.
        if (c.held) {
            EXPECT_EQ(text, c.shown);
        }
    }
}

TEST_F(MCScenePanesTest, AnOutlineHeadingEndedUnchangedStoresNothingButEnds)
{
    Scenes(3);
    // The log stands before the pane is opened, so it would also catch a notification sent while
    // the edit begins.
    NotificationLog properties({MQScenePaneNotifications::kScenePropertiesChanged});
    MCSceneViewController& view = Open(MQScenePane::kOutline);
    GVCollectionView& grid = Grid(view);
    Click(grid, Centre(grid, 0));
    MCOutlineCellView* row = Row(view, 0);
    Focus(row->GetSceneHeading());
    EXPECT_EQ(view.GetScenePane()->GetEditKind(), MCScenePane::kHeadingEdit);
    // Giving the grid the keyboard takes it from the field, and that loss of focus is what ends
    // and stores an edit.
    grid.setFocus();
    EXPECT_EQ(view.GetScenePane()->GetEditKind(), MCScenePane::kNoEdit);
    // The text is as it was, so neither an undo step nor a notification may come of it. The edit
    // kind must still return to none, or the pane would go on as if a field were open.
    EXPECT_EQ(undo.GetUndoCount(), 0u);
    EXPECT_EQ(properties.Count(MQScenePaneNotifications::kScenePropertiesChanged), 0);
    // Typed in lower case, shown and stored in capitals.
    Focus(row->GetSceneHeading());
    row->GetSceneHeading()->selectAll();
    QTest::keyClicks(row->GetSceneHeading(), "int. barn");
    EXPECT_EQ(row->GetSceneHeading()->text(), "INT. BARN");
    grid.setFocus();
    EXPECT_EQ(script->GetSceneHeading(0).GetHeadingText(), "INT. BARN");
    // The count is 1, not 2: the first, unchanged edit left no step behind.
    EXPECT_EQ(undo.GetUndoCount(), 1u);
}

TEST_F(MCScenePanesTest, AnOmittedScenesHeadingCannotBeEdited)
{
    Scenes(3);
    script->GetSceneHeading(1).Omit();
    // The panes work from the scene list, so it is rebuilt after the omission and before they are
    // opened.
    script->RebuildSceneList();
    for (const std::int32_t mode : {MQScenePane::kCardsWithSummaries, MQScenePane::kOutline}) {
        SCOPED_TRACE(mode);
        MCSceneViewController& view = Open(mode);
        GVCollectionView& grid = Grid(view);
        // Selecting a cell normally opens its fields for typing. The scene is selected here to
        // show that the omission outweighs the selection.
        grid.SelectCellAtIndex(1, true);
        // The cast gives both arms of the conditional a common pointer type, so one set of checks
        // serves cards and rows.
        QLineEdit* heading = mode == MQScenePane::kOutline ? static_cast<QLineEdit*>(Row(view, 1)->GetSceneHeading())
                                                           : Card(view, 1)->GetSceneHeading();
        EXPECT_TRUE(heading->isReadOnly());
        EXPECT_EQ(heading->focusPolicy(), Qt::NoFocus);
        EXPECT_TRUE(heading->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
}

TEST_F(MCScenePanesTest, ScriptChangedDuringAHeadingEditOnlyRefreshes)
{
    Scenes(3);
    MCSceneViewController& view = Open(MQScenePane::kCardsWithSummaries);
    GVCollectionView& grid = Grid(view);
    grid.SelectCellAtIndex(0, true);
    MCIndexCardCellView* card = Card(view, 0);
    Focus(card->GetSceneHeading());
    QTest::keyClicks(card->GetSceneHeading(), "X");
    // The text and the made counter are noted before the notification, to prove that neither the
    // field nor the cells were replaced under the person typing.
    const QString typed = card->GetSceneHeading()->text();
    const std::size_t made = grid.GetCounters().made;
    MQNotificationCenter::GetInstance().PostNotification(MQScenePaneNotifications::kScriptChanged, script.get());
    // The same card object is still there. Making it again would destroy the field that has the
    // keyboard and lose the unfinished heading.
    EXPECT_EQ(Card(view, 0), card);
    EXPECT_EQ(grid.GetCounters().made, made);
    EXPECT_TRUE(card->GetSceneHeading()->hasFocus());
    EXPECT_EQ(card->GetSceneHeading()->text(), typed);
    EXPECT_EQ(view.GetScenePane()->GetEditKind(), MCScenePane::kHeadingEdit);
    // Not editing: the cards are made again.
    grid.setFocus();
    MQNotificationCenter::GetInstance().PostNotification(MQScenePaneNotifications::kScriptChanged, script.get());
    EXPECT_NE(Card(view, 0), nullptr);
    // The cells may be others now, but the selection goes by index and survives.
    EXPECT_EQ(Selected(grid), (std::vector<std::uint32_t>{0}));
}

TEST_F(MCScenePanesTest, DeletingTheOutlineDuringATitleEditEndsTheEdit)
{
    Scenes(3);
    MCSceneViewController& view = Open(MQScenePane::kOutline);
    // The row is selected first so that its title field can take the keyboard.
    Grid(view).SelectCellAtIndex(1, true);
    MCOutlineCellView* row = Row(view, 1);
    Focus(row->GetTitleText());
    EXPECT_EQ(view.GetScenePane()->GetEditKind(), MCScenePane::kTitleEdit);
    QTest::keyClicks(row->GetTitleText(), "Night");
    // Destroys the panes while the title field still has unsaved text. From here on view and row
    // dangle, so the checks go to the script and the undo history alone.
    windows.clear();
    EXPECT_EQ(script->GetSceneHeading(1).GetTitle(), "Night");
    // The edit is stored once: the loss of focus and the destruction together must not file two
    // steps.
    EXPECT_EQ(undo.GetUndoCount(), 1u);
}

TEST_F(MCScenePanesTest, ASummaryIsStoredWhenItLosesTheKeyboard)
{
    Scenes(2);
    NotificationLog properties({MQScenePaneNotifications::kScenePropertiesChanged});
    MCSceneViewController& view = Open(MQScenePane::kCardsWithSummaries);
    Grid(view).SelectCellAtIndex(0, true);
    MCIndexCardCellView* card = Card(view, 0);
    Focus(card->GetSummaryView());
    EXPECT_EQ(view.GetScenePane()->GetEditKind(), MCScenePane::kSummaryEdit);
    QTest::keyClicks(card->GetSummaryView(), "They meet.");
    // Typing alone stores nothing that this test could see; the move of the keyboard to the grid
    // is what writes the summary.
    Grid(view).setFocus();
    EXPECT_EQ(script->GetSceneHeading(0).GetSummary(), "They meet.");
    // Once exactly: one edit makes one notification, with the script as its subject.
    EXPECT_EQ(properties.Count(MQScenePaneNotifications::kScenePropertiesChanged), 1);
    // The cast brings the script to the base type held in the log, so the two pointers can be
    // compared.
    EXPECT_EQ(properties.subjects.back(), static_cast<const MQSubject*>(script.get()));
    EXPECT_EQ(view.GetScenePane()->GetEditKind(), MCScenePane::kNoEdit);
}

TEST_F(MCScenePanesTest, ReturnOnASelectedCardBeginsItsHeading)
{
    Scenes(3);
    MCSceneViewController& view = Open(MQScenePane::kCardsWithSummaries);
    GVCollectionView& grid = Grid(view);
    grid.SelectCellAtIndex(2, true);
    // The window has to be active first, because there is no focus widget to compare with
    // otherwise.
    Activate(&grid);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Return);
    // The key went to the grid, and the pane passed the keyboard on to the heading of the selected
    // card.
    EXPECT_EQ(QApplication::focusWidget(), Card(view, 2)->GetSceneHeading());
    EXPECT_EQ(view.GetScenePane()->GetEditKind(), MCScenePane::kHeadingEdit);
    // The pane ends the edit: the grid has the keyboard again.
    Cards(view).EndEditing();
    EXPECT_EQ(QApplication::focusWidget(), &grid);
    EXPECT_EQ(view.GetScenePane()->GetEditKind(), MCScenePane::kNoEdit);
}

TEST_F(MCScenePanesTest, TheEditObjectReadsAndStoresTheFieldBeingEdited)
{
    Scenes(2);
    // This is set straight on the script and files no undo step, so the count of 1 further down
    // belongs to SetEditText.
    script->GetSceneHeading(1).SetSummary("Old.");
    MCSceneViewController& view = Open(MQScenePane::kCardsWithSummaries);
    MCIndexCardPane& pane = Cards(view);
    Activate(&Grid(view));
    pane.BeginSummaryEdit(1, MQPoint());
    EXPECT_EQ(QApplication::focusWidget(), Card(view, 1)->GetSummaryView());
    // The pane hands out the edit by a more general type, so a failed cast would show that this
    // pane made another kind of edit.
    auto* edit = dynamic_cast<MCScenePaneEdit*>(pane.GetEdit());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetEditText(), "Old.");
    // Unlike typed text, this is stored at once, without waiting for the field to lose the
    // keyboard, and it files its own undo step.
    edit->SetEditText("New.");
    EXPECT_EQ(script->GetSceneHeading(1).GetSummary(), "New.");
    EXPECT_EQ(undo.GetUndoCount(), 1u);
    undo.Undo();
    EXPECT_EQ(script->GetSceneHeading(1).GetSummary(), "Old.");
}

// ---- Tab walks

TEST_F(MCScenePanesTest, TabWalksHeadingSummaryAndTheNextCard)
{
    Scenes(3);
    MCSceneViewController& view = Open(MQScenePane::kCardsWithSummaries);
    GVCollectionView& grid = Grid(view);
    grid.SelectCellsInRange(0, 1, true);
    grid.SelectCellAtIndex(0, true);
    Focus(Card(view, 0)->GetSceneHeading());
    // Each key is sent to whichever field has the keyboard at that moment, so the test follows the
    // walk the way a person would.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Card(view, 0)->GetSummaryView());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Card(view, 1)->GetSceneHeading());
    // Stepping onto the next card moves the selection along, since only a selected card's fields
    // can be edited.
    EXPECT_EQ(Selected(grid), (std::vector<std::uint32_t>{1}));
    // Back: the heading of the card before goes to its summary.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), Card(view, 0)->GetSummaryView());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), Card(view, 0)->GetSceneHeading());
    // Shift-Tab on the first heading does nothing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), Card(view, 0)->GetSceneHeading());
}

TEST_F(MCScenePanesTest, OutlineTabStopsAtBothEnds)
{
    // Two rows make a walk of four stops: heading 0, title 0, heading 1, title 1. The action and
    // the summary are not stops.
    Scenes(2);
    MCSceneViewController& view = Open(MQScenePane::kOutline);
    GVCollectionView& grid = Grid(view);
    grid.SelectCellAtIndex(0, true);
    Focus(Row(view, 0)->GetSceneHeading());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), Row(view, 0)->GetSceneHeading());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Row(view, 0)->GetTitleText());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Row(view, 1)->GetSceneHeading());
    // The step from the title of row 0 to the heading of row 1 takes the selection with it, as on
    // the cards.
    EXPECT_EQ(Selected(grid), (std::vector<std::uint32_t>{1}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Row(view, 1)->GetTitleText());
    // The last title: nowhere to go.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Tab on the last stop does not wrap round to the first row and does not hand the keyboard to
    // another widget.
    EXPECT_EQ(QApplication::focusWidget(), Row(view, 1)->GetTitleText());
}

TEST_F(MCScenePanesTest, ATabInOnePaneMovesNothingInTheOther)
{
    Scenes(3);
    // Two panes over the same script, each with card 0 selected, so that both would have a field
    // to open if the Tab reached both.
    MCSceneViewController& a = Open(MQScenePane::kCardsWithSummaries);
    MCSceneViewController& b = Open(MQScenePane::kCardsWithSummaries);
    Grid(a).SelectCellAtIndex(0, true);
    Grid(b).SelectCellAtIndex(0, true);
    Focus(Card(a, 0)->GetSceneHeading());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Card(a, 0)->GetSummaryView());
    EXPECT_EQ(b.GetScenePane()->GetEditKind(), MCScenePane::kNoEdit);
    EXPECT_FALSE(Card(b, 0)->GetSummaryView()->hasFocus());
    // The identifier is the filter: the other pane's cells do not count.
    MCScenePaneViewController* other = b.GetScenePane()->GetViewController();
    const QString mine = a.GetScenePane()->GetViewController()->GetCellIdentifier();
    // The identifiers differ even for two panes of the same kind over one script; the filter below
    // rests on that.
    EXPECT_NE(mine, other->GetCellIdentifier());
    // A Tab notification is answered only when it carries the pane's own identifier.
    EXPECT_FALSE(other->ShouldRespondToSceneViewNotification("SceneViewTab", mine));
    EXPECT_TRUE(other->ShouldRespondToSceneViewNotification("SceneViewTab", other->GetCellIdentifier()));
    // The filter holds for the Tab notification only: under another name a foreign identifier is
    // let through.
    EXPECT_TRUE(other->ShouldRespondToSceneViewNotification("Something Else", mine));
}

// ---- Clicks and keys

TEST_F(MCScenePanesTest, ClicksMeantForTheGridReachIt)
{
    Scenes(3);
    MCSceneViewController& view = Open(MQScenePane::kOutline);
    GVCollectionView& grid = Grid(view);
    // An unselected row's fields let the click through: it selects the row.
    MCOutlineCellView* row = Row(view, 1);
    EXPECT_TRUE(row->GetSceneHeading()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(row->GetSceneHeading()->focusPolicy(), Qt::NoFocus);
    // Both rows are selected, so their fields now take the mouse themselves. The checks that
    // follow need such a field, because the field has to hand these clicks on.
    grid.SelectCellsInRange(0, 1, true);
    EXPECT_FALSE(row->GetSceneHeading()->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Ctrl (Command) on a selected row's field: the grid takes the row out.
    Press(row->GetSceneHeading(), Qt::LeftButton, Qt::ControlModifier);
    // The press removes row 1 and leaves row 0. Had the field kept the click, both rows would
    // still be selected and the caret would stand in the heading.
    EXPECT_EQ(Selected(grid), (std::vector<std::uint32_t>{0}));
    EXPECT_FALSE(row->GetSceneHeading()->hasFocus());
    // A right click on a selected card's field opens the pane's menu.
    MCSceneViewController& cards = Open(MQScenePane::kCardsWithSummaries);
    Grid(cards).SelectCellAtIndex(1, true);
    Press(Card(cards, 1)->GetSceneHeading(), Qt::RightButton);
    // The field must not open its own text menu: the count shows one menu opened by the pane, and
    // the field does not take the keyboard.
    EXPECT_EQ(menus->opened, 1);
    EXPECT_FALSE(Card(cards, 1)->GetSceneHeading()->hasFocus());
}

TEST_F(MCScenePanesTest, ADoubleClickWithShiftDoesNothing)
{
    Scenes(3);
    NotificationLog log({MQScenePaneNotifications::kSceneDoubleClick});
    MCSceneViewController& view = Open(MQScenePane::kCardsWithSummaries);
    GVCollectionView& grid = Grid(view);
    QTest::mouseDClick(grid.GetContentView(), Qt::LeftButton, Qt::ShiftModifier, Centre(grid, 1));
    // The log runs through both double clicks, so the 0 here and the 1 below show that only the
    // plain one was reported.
    EXPECT_EQ(log.Count(MQScenePaneNotifications::kSceneDoubleClick), 0);
    QTest::mouseDClick(grid.GetContentView(), Qt::LeftButton, Qt::NoModifier, Centre(grid, 1));
    EXPECT_EQ(log.Count(MQScenePaneNotifications::kSceneDoubleClick), 1);
}

TEST_F(MCScenePanesTest, DeleteClearsOnlyWithoutAModifier)
{
    Scenes(4);
    MCSceneViewController& view = Open(MQScenePane::kCardsWithSummaries);
    GVCollectionView& grid = Grid(view);
    grid.SelectCellAtIndex(1, true);
    grid.setFocus();
    // With Ctrl held, neither Backspace nor Delete may remove scenes, so both are tried before the
    // plain key.
    QTest::keyClick(&grid, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(script->GetSceneCount(), 4);
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(script->GetSceneCount(), 4);
    QTest::keyClick(&grid, Qt::Key_Backspace);
    EXPECT_EQ(script->GetSceneCount(), 3);
    // The selected scene is gone with its heading, and its neighbours keep their order.
    EXPECT_EQ(Headings(), (std::vector<std::string>{"INT. ROOM 0 - DAY", "INT. ROOM 2 - DAY", "INT. ROOM 3 - DAY"}));
}

// Points the configuration folder at an empty temporary one for each test, so that settings stored
// on the machine cannot change what the keys do, and puts the environment back afterwards.
class MCScenePaneKeysTest : public MCScenePanesTest {
public:
    void SetUp() override
    {
        MCScenePanesTest::SetUp();
        // mkdtemp writes the folder's real name over the six X characters, so it needs a string it
        // may change and not a literal.
        std::string pattern = ::testing::TempDir() + "mqdesktoppanesXXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // The old value is copied into a string, because the pointer from getenv may not outlive
        // the setenv that follows.
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            saved = old;
        ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    }
    void TearDown() override
    {
        // An empty saved value means that the variable was unset, or set to nothing, before the
        // test; either way it is removed.
        if (saved.empty())
            ::unsetenv("XDG_CONFIG_HOME");
        else
            ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
        // The folder goes only after the variable no longer points to it.
        std::filesystem::remove_all(folder);
        MCScenePanesTest::TearDown();
    }
    std::string folder;
    std::string saved;
};

TEST_F(MCScenePaneKeysTest, ThePanesNavigatorsRunThroughTheGrid)
{
    Scenes(10);
    MCSceneViewController& view = Open(MQScenePane::kCardsWithSummaries);
    Cards(view).SetCardsAcrossInView(3);
    GVCollectionView& grid = Grid(view);
    // Ten cards in rows of three: 0 to 2, 3 to 5, 6 to 8, and 9 alone. Down from 4 is 4 + 3 = 7,
    // Home on 5 is the row's first card 3, and Ctrl+End jumps to 9.
    const struct {
        const char* name;
        std::uint32_t from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::vector<std::uint32_t> selected;
    } cases[] = {
        {"right", 1, Qt::Key_Right, Qt::NoModifier, {2}},
        {"right at a row end", 2, Qt::Key_Right, Qt::NoModifier, {3}},
        {"left", 4, Qt::Key_Left, Qt::NoModifier, {3}},
        {"down a row", 4, Qt::Key_Down, Qt::NoModifier, {7}},
        {"up a row", 4, Qt::Key_Up, Qt::NoModifier, {1}},
        {"home: the row's start", 5, Qt::Key_Home, Qt::NoModifier, {3}},
        {"end: the row's end", 3, Qt::Key_End, Qt::NoModifier, {5}},
        {"ctrl end: the last", 3, Qt::Key_End, Qt::ControlModifier, {9}},
        {"shift right extends", 1, Qt::Key_Right, Qt::ShiftModifier, {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from one selected card, so what an earlier case selected has no effect
        // on it.
        grid.SelectCellAtIndex(c.from, true);
        grid.setFocus();
        QTest::keyClick(&grid, c.key, c.modifiers);
        EXPECT_EQ(Selected(grid), c.selected);
    }
}

TEST_F(MCScenePanesTest, ScrollingByAViewStartsFromWhereTheViewIs)
{
    // 60 cards in rows of three make 20 rows of 120, or 2400 in all. With 400 in view the top can
    // go to 2000, so none of the positions below is cut short at an end.
    Scenes(60);
    MCSceneViewController& view = Open(MQScenePane::kCardsWithSummaries, 600, 400);
    MCIndexCardPane& pane = Cards(view);
    pane.SetCardsAcrossInView(3);
    pane.ScrollTo(500);
    ASSERT_EQ(pane.GetScrollTop(), 500);
    pane.ScrollBy(400);
    // The step is added to where the view stands now, 500 + 400 = 900, and taking it back returns
    // to 500.
    EXPECT_EQ(pane.GetScrollTop(), 900);
    pane.ScrollBy(-400);
    EXPECT_EQ(pane.GetScrollTop(), 500);
}

TEST_F(MCScenePanesTest, LiveCardsStayAtWhatIsInViewWhileScrolling)
{
    Scenes(60);
    MCSceneViewController& view = Open(MQScenePane::kCardsWithSummaries, 600, 400);
    Cards(view).SetCardsAcrossInView(3);
    GVCollectionView& grid = Grid(view);
    // Card 0 becomes the current card, which stays live however far it is scrolled away.
    grid.SelectCellAtIndex(0, true);
    const std::size_t made = grid.GetCounters().made;
    // Steps of 37 do not divide the row height of 120, so the view stops at many offsets with rows
    // cut at the top and bottom.
    for (int top = 0; top < grid.GetContentView()->height() - 400; top += 37) {
        grid.ScrollToPosition(top);
        const std::size_t inView = grid.VisibleRange().length;
        // The 1 on top of the cells in view is the current card, which may lie outside.
        EXPECT_LE(grid.GetVisibleCells().size(), inView + 1) << top;
        EXPECT_NE(grid.CellAtIndex(0), nullptr) << top;
    }
    // At most the row a scroll half shows and the current card are made; the rest
    // are the cards that left.
    EXPECT_LE(grid.GetCounters().made - made, 4u);
    // Rows 4 to 19 come into view on the way, 16 * 3 = 48 cards. With at most 4 of them made, at
    // least 44 have to be reused.
    EXPECT_GT(grid.GetCounters().reused, 40u);
}

// ---- Drags, drops and the clipboard

TEST_F(MCScenePanesTest, TheDropIndicatorShowsWhereTheScenesWouldGo)
{
    Scenes(7);
    MCSceneViewController& view = Open(MQScenePane::kCardsWithSummaries, 600, 400);
    Cards(view).SetCardsAcrossInView(3);
    MCScenePaneViewController& controller = *view.GetScenePane()->GetViewController();
    // The right half of the last card of a row: after it, shown right of it.
    controller.UpdateDropCellForDragAt(QPointF(550, 60));
    EXPECT_EQ(controller.GetDropCellIndex(), 3u);
    EXPECT_EQ(controller.GetDropIndicatorCellIndex(), 2u);
    EXPECT_EQ(Card(view, 2)->GetDropIndicatorSide(), MCSceneCellView::kRight);
    // The left half of the first card of a row: before it, on its left.
    controller.UpdateDropCellForDragAt(QPointF(50, 180));
    EXPECT_EQ(controller.GetDropCellIndex(), 3u);
    // Card 4 runs from 200 to 400, so 250 is in its left half. The mark that an earlier point left
    // on card 2 has to go, or two places would be shown at once.
    controller.UpdateDropCellForDragAt(QPointF(250, 180));
    EXPECT_EQ(Card(view, 2)->GetDropIndicatorSide(), MCSceneCellView::kNoSide);
    EXPECT_EQ(Card(view, 4)->GetDropIndicatorSide(), MCSceneCellView::kLeft);
    // Below the last card: at the end, right of the last card.
    controller.UpdateDropCellForDragAt(QPointF(50, 390));
    EXPECT_EQ(controller.GetDropCellIndex(), 7u);
    EXPECT_EQ(Card(view, 6)->GetDropIndicatorSide(), MCSceneCellView::kRight);
    // The end of the drag clears both the mark on the card and the drop index, so nothing of it
    // reaches the next drag.
    controller.DraggingEnded(Grid(view), QPointF());
    EXPECT_EQ(Card(view, 6)->GetDropIndicatorSide(), MCSceneCellView::kNoSide);
    EXPECT_EQ(controller.GetDropCellIndex(), kNotFound);
    // One column: at the end is below the last row.
    MCSceneViewController& outline = Open(MQScenePane::kOutline, 600, 2000);
    MCScenePaneViewController& rows = *outline.GetScenePane()->GetViewController();
    rows.UpdateDropCellForDragAt(QPointF(50, 1990));
    EXPECT_EQ(rows.GetDropCellIndex(), 7u);
    EXPECT_EQ(Row(outline, 6)->GetDropIndicatorSide(), MCSceneCellView::kBottom);
}

TEST_F(MCScenePanesTest, ScenesDraggedInTheirGridMoveInOneUndoStep)
{
    Scenes(6);
    MCSceneViewController& view = Open(MQScenePane::kCardsWithSummaries, 600, 400);
    Cards(view).SetCardsAcrossInView(3);
    GVCollectionView& grid = Grid(view);
    const std::vector<std::string> before = Headings();
    // Scenes 2 and 3 are dragged. The first point is the left half of card 3, so the drop index 3
    // lies between them; the second gives 4, where they already end. The third gives 5: two of the
    // scenes before that place are the dragged ones, so they land from 5 - 2 = 3.
    const struct {
        const char* name;
        QPoint at;
        std::vector<int> order;
    } cases[] = {
        {"inside the dragged scenes: refused", QPoint(50, 180), {0, 1, 2, 3, 4, 5}},
        {"right after them: refused", QPoint(250, 180), {0, 1, 2, 3, 4, 5}},
        {"before scene 5: they end at 3 and 4", QPoint(450, 180), {0, 1, 4, 2, 3, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Selected anew for each case, and before the press: a press inside the selection keeps
        // all of it, so both scenes are dragged although the pointer is on card 2.
        grid.SelectCellsInRange(2, 3, true);
        // The starter drops at once, while the grid is still inside its own drag. That is how the
        // pane tells a move of its own scenes from data that came from elsewhere. It also deletes
        // the data it was given.
        GVCollectionView::SetDragStarter([&](GVCollectionView&, QMimeData* data, const QPixmap&) {
            Drop(grid, *data, c.at);
            delete data;
        });
        QTest::mousePress(grid.GetContentView(), Qt::LeftButton, Qt::NoModifier, Centre(grid, 2));
        // 20 pixels to the right is well past the distance at which a drag starts.
        QMouseEvent move(QEvent::MouseMove, QPointF(Centre(grid, 2) + QPoint(20, 0)),
                         QPointF(grid.GetContentView()->mapToGlobal(Centre(grid, 2) + QPoint(20, 0))), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid.GetContentView(), &move);
        std::vector<std::string> expected;
        for (const int i : c.order)
            expected.push_back(before[static_cast<std::size_t>(i)]);
        EXPECT_EQ(Headings(), expected);
    }
    // The two refused drops file nothing, and the move counts as one step although it takes scenes
    // out and puts them in.
    EXPECT_EQ(undo.GetUndoCount(), 1u);
    undo.Undo();
    EXPECT_EQ(Headings(), before);
}

TEST_F(MCScenePanesTest, ADropFromOutsideIsAPasteEvenWithThisScriptsBytes)
{
    Scenes(6);
    MCSceneViewController& view = Open(MQScenePane::kCardsWithSummaries, 600, 400);
    Cards(view).SetCardsAcrossInView(3);
    GVCollectionView& grid = Grid(view);
    grid.SelectCellsInRange(2, 3, true);
    MCScenePaneViewController& controller = *view.GetScenePane()->GetViewController();
    QMimeData data;
    // The bytes are made by the pane itself, so they name this very script. Only the missing drag
    // sets this apart from a move.
    data.setData(MCScenePaneMimeTypes::SceneIndex(), controller.ProvideDataForType(MCScenePaneMimeTypes::SceneIndex()));
    // The same bytes, no drag of ours running: the scenes are copied in.
    ASSERT_TRUE(Drop(grid, data, QPoint(50, 180)));
    // Six scenes and two copies. The drop index is 3, so the copies stand at 3 and 4, and the old
    // scene 3 moves on to 5.
    EXPECT_EQ(script->GetSceneCount(), 8);
    EXPECT_EQ(Headings()[3], "INT. ROOM 2 - DAY");
    EXPECT_EQ(Headings()[4], "INT. ROOM 3 - DAY");
    EXPECT_EQ(Headings()[5], "INT. ROOM 3 - DAY");
    // Damaged bytes change nothing.
    QMimeData damaged;
    // The length is given because the bytes contain a zero, at which the string would otherwise
    // end.
    damaged.setData(MCScenePaneMimeTypes::SceneIndex(), QByteArray("SCNE\x00\x01", 6));
    Drop(grid, damaged, QPoint(50, 180));
    EXPECT_EQ(script->GetSceneCount(), 8);
    // The plain text is the scenes' paragraphs, lines ended by line feeds.
    grid.SelectCellAtIndex(0, true);
    EXPECT_EQ(controller.ProvideDataForType(MCScenePaneMimeTypes::PlainText()),
              QByteArray("INT. ROOM 0 - DAY\nAction 0.\n\n"));
}

TEST_F(MCScenePanesTest, ADragMovesBetweenPanesOfOneScriptAndCopiesFromAnother)
{
    Scenes(4);
    // The second script shares the undo history but has scenes of its own, so the pane has to tell
    // the two apart by the script.
    MQScript other(&undo);
    other.GetText().SetPageRect(MQRect(0, 0, 1000, 3000));
    FillScript(other, {{"Scene Heading", "EXT. PIER - DUSK"}, {"Action", "Gulls."}});
    // The scene list is built before a pane is opened on the script, as the pane shows its scenes
    // from that list.
    other.RebuildSceneList();
    MCSceneViewController& cards = Open(MQScenePane::kCardsWithSummaries, 600, 400);
    Cards(cards).SetCardsAcrossInView(3);
    MCSceneViewController& outline = Open(MQScenePane::kOutline, 600, 400);
    // The other script's cards in a window of their own, gone before it.
    auto otherWindow = std::make_unique<QWidget>();
    MCSceneViewController* foreign =
        MCSceneViewController::MakeForScript(&other, MQScenePane::kCardsWithSummaries, false);
    // The parent owns the view from here on, so resetting the window at the end deletes it while
    // the other script still exists.
    foreign->setParent(otherWindow.get());
    foreign->resize(600, 400);
    otherWindow->show();
    // Selects one scene in the source grid and drops it on the cards. DragSelectedCells starts the
    // drag without a mouse, and the starter runs within that call, so the captured point is still
    // alive.
    const auto dragFrom = [&](GVCollectionView& from, std::uint32_t index, const QPoint& at) {
        from.SelectCellAtIndex(index, true);
        GVCollectionView::SetDragStarter([&](GVCollectionView&, QMimeData* data, const QPixmap&) {
            Drop(Grid(cards), *data, at);
            delete data;
        });
        from.DragSelectedCells();
    };
    // From the outline of the same script: a move, before scene 0.
    dragFrom(Grid(outline), 3, QPoint(50, 60));
    EXPECT_EQ(Headings(), (std::vector<std::string>{"INT. ROOM 3 - DAY", "INT. ROOM 0 - DAY", "INT. ROOM 1 - DAY",
                                                    "INT. ROOM 2 - DAY"}));
    // From another script: a copy, and the other script keeps its scene.
    dragFrom(*foreign->GetCollectionView(), 0, QPoint(50, 60));
    // Four scenes and the copy. The scene count of the other script, checked below, is what shows
    // that nothing was taken out of it.
    EXPECT_EQ(script->GetSceneCount(), 5);
    EXPECT_EQ(Headings().front(), "EXT. PIER - DUSK");
    EXPECT_EQ(other.GetSceneCount(), 1);
    otherWindow.reset();
}

TEST_F(MCScenePanesTest, ASecureDocumentOffersNothingToDrag)
{
    Scenes(3);
    MCSceneViewController& view = Open(MQScenePane::kCardsWithSummaries);
    // Made secure after the pane is open, so the pane has to look at the setting when it is asked
    // for types and not just when it is made.
    view.GetScenePane()->SetSecure(true);
    GVCollectionView& grid = Grid(view);
    MCScenePaneViewController& controller = *view.GetScenePane()->GetViewController();
    EXPECT_TRUE(controller.PasteboardTypes(grid).isEmpty());
    int started = 0;
    GVCollectionView::SetDragStarter([&](GVCollectionView&, QMimeData* data, const QPixmap&) {
        ++started;
        delete data;
    });
    grid.SelectCellAtIndex(1, true);
    grid.DragSelectedCells();
    // With no type to offer, the grid does not call the starter at all, even though a scene is
    // selected.
    EXPECT_EQ(started, 0);
}

TEST_F(MCScenePanesTest, ScenesCopyAndPasteThroughTheClipboard)
{
    // Installed first, so that what the pane copies lands on the Qt clipboard, where the test then
    // looks for it.
    MCClipboard::Install();
    Scenes(3);
    MCSceneViewController& view = Open(MQScenePane::kCardsWithSummaries);
    GVCollectionView& grid = Grid(view);
    grid.SelectCellAtIndex(2, true);
    ASSERT_TRUE(grid.PerformAction("copy:", 13));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat(MCScenePaneMimeTypes::SceneClipboard()));
    // The selection is where the paste goes: the copy of scene 2 lands right after the selected
    // scene 0, and the scene it was copied from stays at the end.
    grid.SelectCellAtIndex(0, true);
    ASSERT_TRUE(grid.PerformAction("paste:", 14));
    EXPECT_EQ(Headings(), (std::vector<std::string>{"INT. ROOM 0 - DAY", "INT. ROOM 2 - DAY", "INT. ROOM 1 - DAY",
                                                    "INT. ROOM 2 - DAY"}));
    ASSERT_TRUE(grid.PerformAction("selectAll:", 16));
    EXPECT_EQ(Selected(grid), (std::vector<std::uint32_t>{0, 1, 2, 3}));
    // Actions the pane does not take are not answered.
    EXPECT_FALSE(grid.RespondsToAction("saveDocument:"));
}

// ---- Menus

TEST_F(MCScenePanesTest, TheCardMenusCheckAndEnableAsThePaneStands)
{
    Scenes(3);
    script->GetSceneHeading(1).SetSummary("A summary.");
    // Set before the pane is opened, so the pane starts with three across and the check mark below
    // has something to match.
    Text().GetTextData().GetIndexCardPrefs().SetCardsAcross(3);
    MCSceneViewController& view = Open(MQScenePane::kCardsWithSummaries);
    MCIndexCardPane& pane = Cards(view);
    pane.SetFont(MQFontSpec("Verdana", 12, 0, MQColor::kBlack, MQColor::kWhite, 0, 0));
    MCScenePaneViewController& controller = *pane.GetViewController();
    GVCollectionView& grid = Grid(view);
    grid.SelectCellAtIndex(0, true);
    // Scene 0 has no summary, so there is nothing to send. Adding scene 1, which has one, is
    // enough to enable the command for the whole selection.
    EXPECT_FALSE(Enabled(controller, MQScenePaneCommandIDs::kSendToScript));
    grid.SelectCellAtIndex(1, false);
    EXPECT_TRUE(Enabled(controller, MQScenePaneCommandIDs::kSendToScript));
    bool checked = false;
    // Several items share this command, and the title says which number of cards each stands for.
    // With three across, "3" is checked and "4" is not.
    EXPECT_TRUE(Enabled(controller, 17041, "3", &checked));
    EXPECT_TRUE(checked);
    Enabled(controller, 17041, "4", &checked);
    EXPECT_FALSE(checked);
    // Fonts work the same way: one command, and the item whose title names the pane's font is
    // checked.
    Enabled(controller, MQScenePaneCommandIDs::kFont, "Verdana", &checked);
    EXPECT_TRUE(checked);
    Enabled(controller, MQScenePaneCommandIDs::kFont, "Courier", &checked);
    EXPECT_FALSE(checked);
    Enabled(controller, 50011, "12", &checked);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(Enabled(controller, 1401));
    EXPECT_FALSE(Enabled(controller, 2500));
    // Script text: nothing to send.
    pane.SetViewMode(MQScenePane::kCardsWithScriptText);
    grid.SelectCellsInRange(0, 2, true);
    // All scenes are selected, and one of them has a summary, yet the command is off: the cards
    // show the script's own text in this view mode.
    EXPECT_FALSE(Enabled(controller, MQScenePaneCommandIDs::kSendToScript));
    // The outline has no font.
    MCSceneViewController& outline = Open(MQScenePane::kOutline);
    EXPECT_FALSE(Enabled(*outline.GetScenePane()->GetViewController(), MQScenePaneCommandIDs::kFont));
}

TEST_F(MCScenePanesTest, AControllerAnswersOnlyTheCommandsOfAScenePane)
{
    Scenes(2);
    MCSceneViewController& view = Open(MQScenePane::kCardsWithSummaries);
    MCScenePaneViewController& controller = *view.GetScenePane()->GetViewController();
    Grid(view).SelectCellAtIndex(0, true);
    // Returns whether the controller answers for the command, which is not the same as enabling
    // it: 2500 is answered here, yet the menu test above finds it disabled.
    const auto handled = [&controller](MQCommandID tag) {
        return controller.UpdateCommand(MQCommandUIObject(new MQTestUIObject(tag)));
    };
    // Save, Undo and the window's view commands are the window's to answer.
    for (const MQCommandID tag : {MQCommandIDs::kSave, MQCommandIDs::kUndo, 7103, 1705})
        EXPECT_FALSE(handled(tag)) << tag;
    for (const MQCommandID tag : {12, 13, 15, 16, 1701, 2500})
        EXPECT_TRUE(handled(tag)) << tag;
}

TEST_F(MCScenePanesTest, ScriptTextCardsShowTheParagraphsAndAClickSelects)
{
    Scenes(2);
    MCSceneViewController& view = Open(MQScenePane::kCardsWithSummaries);
    // The mode is changed on an open pane, so the cards have to switch from the summary to the
    // paragraphs without being opened again.
    Cards(view).SetViewMode(MQScenePane::kCardsWithScriptText);
    MCIndexCardCellView* card = Card(view, 1);
    ASSERT_NE(card, nullptr);
    // The heading is not part of the text; only the paragraphs below it are shown.
    EXPECT_EQ(card->GetSummaryView()->toPlainText(), "Action 1.\n\n");
    EXPECT_TRUE(card->GetSummaryView()->isReadOnly());
    Grid(view).SelectCellAtIndex(1, true);
    // Selecting a card normally lets the mouse into its fields. In this mode the text cannot be
    // edited, so it stays closed to the mouse and the click reaches the grid.
    EXPECT_TRUE(card->GetSummaryView()->testAttribute(Qt::WA_TransparentForMouseEvents));
    // A click on the text goes to the grid: the card alone is selected.
    Grid(view).SelectCellsInRange(0, 1, true);
    // The field's geometry is relative to its card, so the card's position is added to get a point
    // in the grid's content.
    const QPoint inText = card->GetSummaryView()->geometry().center() + card->pos();
    Click(Grid(view), inText);
    EXPECT_EQ(Selected(Grid(view)), (std::vector<std::uint32_t>{1}));
    EXPECT_FALSE(card->GetSummaryView()->hasFocus());
}

// ---- Activation

TEST_F(MCScenePanesTest, ActivatingAGridPostsPaneActivatedOnce)
{
    Scenes(2);
    NotificationLog log({MQNotificationNames::kPaneActivated});
    MCSceneViewController& cards = Open(MQScenePane::kCardsWithSummaries);
    MCSceneViewController& outline = Open(MQScenePane::kOutline);
    Activate(&cards);
    // The grid has to be without the keyboard first, or giving it the focus would change nothing
    // and no activation would follow.
    Grid(cards).clearFocus();
    // Opening and activating may have posted already. Both lists are emptied together, so the
    // counts and the last subject speak only of what follows.
    log.posted.clear();
    log.subjects.clear();
    Grid(cards).setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(log.Count(MQNotificationNames::kPaneActivated), 1);
    // The subject is the display pane and not the grid or its view, so a listener can tell which
    // pane became active.
    EXPECT_EQ(log.subjects.back(), static_cast<const MQSubject*>(cards.GetDisplayPane()));
    // Its window coming to the front again activates nothing more.
    Activate(&outline);
    Grid(outline).clearFocus();
    // Another way of taking the focus, Tab in place of the mouse, activates the pane just the
    // same.
    Grid(outline).setFocus(Qt::TabFocusReason);
    ASSERT_EQ(log.Count(MQNotificationNames::kPaneActivated), 2);
    EXPECT_EQ(log.subjects.back(), static_cast<const MQSubject*>(outline.GetDisplayPane()));
    Activate(&cards);
    EXPECT_EQ(log.Count(MQNotificationNames::kPaneActivated), 2);
}

} // namespace
