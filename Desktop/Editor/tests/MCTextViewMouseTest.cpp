// The mouse of a text view offscreen: clicks and drags, a press inside the
// selection that drags it out or is a click, drops from this text's other
// pane (a move), another text or another program (a copy), foreign drag
// bytes, the wheel and the scrolling of a drag that hovers by the view.
#include "Desktop/Editor/MCTelaTextPP.h"
#include "Desktop/Framework/tests/MCNoticeRecorder.h"
#include "Common/Foundation/tests/MQScriptTextCases.h"
#include "Desktop/Editor/MCTelaTextView.h"
#include "Desktop/Editor/MCTextViewMouse.h"
#include "Desktop/Editor/tests/DesktopEditorTestSupport.h"

#include "Common/Editor/MQScriptPaneKeyHandlerFactory.h"
#include "Desktop/Editor/MCNavigationKeyHandlerFactory.h"

#include "TelaText/Common/MQTelaScrapText.h"

#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"

#include <QApplication>
#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QStyleHints>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The tests send Qt events to a view and read the outcome back through Selection() and Content().
// Their offsets count in the script that SetUp writes: "door" is 4 to 8, "opens" 9 to 14, the
// return that ends the first paragraph is at 22, "BOB" starts at 23 and "Hello" at 27. Changing
// that script means changing the numbers in the tests.
class TextViewMouseTest : public TwoTextViewTest {
public:
    void SetUp() override
    {
        TwoTextViewTest::SetUp();
        // The order matters, since the tests pick a mouse by its index here.
        for (MCTelaTextView* view : {first, second})
            mice.push_back(new MCTextViewMouse(*view));
        Script({{"Action", "The door opens slowly."}, {"Character", "BOB"}, {"Dialogue", "Hello there."}});
        Text().SetSelection(MQRangeSpec(0, 0), 0);
        first->GetDisplayPane()->Activate();
    }
    // Two hundred short paragraphs, more than the view shows.
    void RainScript()
    {
        std::vector<std::pair<std::string, std::string>> paragraphs;
        for (int i = 0; i < 200; ++i)
            paragraphs.emplace_back("Action", "Rain.");
        Script(paragraphs);
        first->UpdateVisibleRect();
    }
    // Where the character at the offset is drawn in the first view.
    QPoint PointOf(std::int32_t offset)
    {
        // The caret rectangle is in the coordinates of the whole text, so the origin of the
        // visible part is taken off to get a point in the view. One pixel to the right and half
        // the line height down puts the point inside the character instead of on its edge.
        const MQRect visible = Text().GetVisibleRect();
        const MQRect caret = Text().GetCaretRect(MQTextPosition(offset));
        return {caret.origin.x - visible.origin.x + 1, caret.origin.y - visible.origin.y + caret.size.height / 2};
    }
    std::int32_t OffsetUnder(const QPoint& point)
    {
        // A rectangle of no size stands for the point, and the start of the range it resolves to
        // is the offset.
        return Text().ResolveRange(MQRectangleRangeSpec(MQRect(point.x(), point.y(), 0, 0))).start;
    }
    // A drop of the data on the view at the point, as Qt delivers it.
    bool DropOn(MCTelaTextView* view, const QPoint& at, QMimeData* data, QObject* source)
    {
        // Both actions are offered, so the choice between move and copy is left to the receiving
        // view.
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        // QDropEvent's source is the running drag's; a test sets its own.
        dropSource = source;
        QCoreApplication::sendEvent(view, &drop);
        // Qt creates a drop event as ignored, so this is true only when the view accepted it.
        return drop.isAccepted();
    }

    // mice[0] works on the first view and mice[1] on the second.
    std::vector<MCTextViewMouse*> mice;
    QObject* dropSource = nullptr;
};

TEST_F(TextViewMouseTest, ClicksPlaceTheCaretAndDragsSelect)
{
    QTest::mouseClick(first, Qt::LeftButton, Qt::NoModifier, PointOf(4));
    EXPECT_EQ(Selection().start, 4);
    EXPECT_EQ(Selection().end, 4);

    // From 4 to 8 is the word "door"; the caret left at 4 by the click above must not keep the
    // press from starting a new selection.
    QTest::mousePress(first, Qt::LeftButton, Qt::NoModifier, PointOf(4));
    QTest::mouseMove(first, PointOf(8));
    QTest::mouseRelease(first, Qt::LeftButton, Qt::NoModifier, PointOf(8));
    EXPECT_EQ(Selection().start, 4);
    EXPECT_EQ(Selection().end, 8);
    EXPECT_TRUE(failures.empty());
}

TEST_F(TextViewMouseTest, APressInsideTheSelectionIsAClickUnlessItMoves)
{
    Text().SetSelection(MQRangeSpec(4, 15), 0);
    first->GetDisplayPane()->CheckSelection();
    int drags = 0;
    // The runner takes the place of QDrag::exec, which would block in an event loop of its own
    // until a real drag ended. What it returns counts as the outcome of the drag, and IgnoreAction
    // means that no target took it.
    mice[0]->SetDragRunner([&](QDrag&) {
        ++drags;
        return Qt::IgnoreAction;
    });
    // Offset 9 lies inside the selection 4 to 15. With no move in between, the release has to
    // collapse the selection to a caret at 9 and the runner must not be called.
    QTest::mousePress(first, Qt::LeftButton, Qt::NoModifier, PointOf(9));
    QTest::mouseRelease(first, Qt::LeftButton, Qt::NoModifier, PointOf(9));
    EXPECT_EQ(drags, 0);
    EXPECT_EQ(Selection().start, 9);
    EXPECT_EQ(Selection().end, 9);

    // The click above collapsed the selection, so it is set again for the press that becomes a
    // drag.
    Text().SetSelection(MQRangeSpec(4, 15), 0);
    first->GetDisplayPane()->CheckSelection();
    QTest::mousePress(first, Qt::LeftButton, Qt::NoModifier, PointOf(9));
    // The distance that turns a press into a drag is a platform setting, so the move is derived
    // from it and goes two pixels beyond.
    QTest::mouseMove(first, PointOf(9) + QPoint(QApplication::startDragDistance() + 2, 0));
    QTest::mouseRelease(first, Qt::LeftButton, Qt::NoModifier, PointOf(9));
    EXPECT_EQ(drags, 1);
    // A drag that nobody took loses nothing.
    EXPECT_EQ(Content().substr(0, 22), "The door opens slowly.");
}

// Counts the paints a widget is sent.
class PaintCounter : public QObject {
public:
    // Qt drops an event filter when the filter object is destroyed, so a counter on the stack may
    // go before its widget does.
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // False passes the event on, so the widget still paints while it is being counted.
        return false;
    }
};

// The drag image shows the selected part of each line, translucent, over
// the view, held where the mouse went down; the rest of the lines is clear.
TEST_F(TextViewMouseTest, TheDragImageIsTheSelectedLinesHeldWhereTheMouseWentDown)
{
    Script({{"Action", "The rain goes on and on through the night, over the roofs and the empty streets of "
                       "the town, and nobody goes out."}});
    // Walks the offsets until the caret is drawn at another height, which gives the first offset
    // of the second line. The loop needs a second line to stop at, hence the long paragraph.
    const std::int32_t secondLine = [&] {
        const std::int32_t top = Text().GetCaretRect(MQTextPosition(0)).origin.y;
        std::int32_t at = 0;
        while (Text().GetCaretRect(MQTextPosition(at)).origin.y == top)
            ++at;
        return at;
    }();
    // The selection start at 9, the press at 12 and the probe at 11 all have to lie in the first
    // line.
    ASSERT_GT(secondLine, 20) << "the paragraph fills a line";
    const std::int32_t start = 9;
    // Six characters into the second line leave room for one probe inside the selection, at
    // secondLine + 2, and one past its end, at secondLine + 9.
    const std::int32_t end = secondLine + 6;
    Text().SetSelection(MQRangeSpec(start, end), 0);
    first->GetDisplayPane()->CheckSelection();
    QPixmap image;
    QPoint hotSpot;
    // The view paints once for the image, however many lines it shows.
    PaintCounter paints(*first);
    // Minus one tells a runner that was never called from a drag image made without a paint.
    int paintsForTheImage = -1;
    // The drag is only reached inside the runner, so the image and the hot spot are copied out.
    // The paint count is taken here too, before the release can cause further paints.
    mice[0]->SetDragRunner([&](QDrag& drag) {
        image = drag.pixmap();
        hotSpot = drag.hotSpot();
        paintsForTheImage = paints.count;
        return Qt::IgnoreAction;
    });
    const QPoint press = PointOf(start + 3);
    QTest::mousePress(first, Qt::LeftButton, Qt::NoModifier, press);
    QTest::mouseMove(first, press + QPoint(QApplication::startDragDistance() + 2, 0));
    QTest::mouseRelease(first, Qt::LeftButton, Qt::NoModifier, press);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(paintsForTheImage, 1);
    // The image has the size of the whole view, so a point in the view is the same point in the
    // image and the hot spot can be compared with the press directly.
    EXPECT_EQ(image.deviceIndependentSize().toSize(), first->size());
    EXPECT_EQ(hotSpot, press);

    // The most opaque pixel of a character's cell in the image.
    const QImage pixels = image.toImage();
    // A glyph covers only part of its cell, so a single pixel could be clear even in a character
    // that is shown. The maximum is above zero as soon as anything is drawn in the cell, and zero
    // only if the whole cell is clear.
    const auto alphaAt = [&](std::int32_t offset) {
        const MQRect visible = Text().GetVisibleRect();
        const MQRect cell = Text().GetCharRect(false, false, MQTextPosition(offset));
        int alpha = 0;
        for (int y = cell.origin.y - visible.origin.y; y < cell.origin.y - visible.origin.y + cell.size.height; ++y)
            for (int x = cell.origin.x - visible.origin.x; x < cell.origin.x - visible.origin.x + cell.size.width; ++x)
                alpha = std::max(alpha, qAlpha(pixels.pixel(x, y)));
        return alpha;
    };
    struct Case {
        const char* name;
        std::int32_t offset;
        bool shown;
    };
    const Case cases[] = {
        {"first line before the selection", 1, false},
        {"first line in it", start + 2, true},
        {"second line in it", secondLine + 2, true},
        {"second line after it", end + 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int alpha = alphaAt(c.offset);
        if (c.shown) {
            EXPECT_GT(alpha, 0);
            // An opacity of 0.4 gives 102 of 255, and the limit leaves 2 above that.
            EXPECT_LE(alpha, 0.4 * 255 + 2) << "translucent";
        } else {
            EXPECT_EQ(alpha, 0);
        }
    }
}

TEST_F(TextViewMouseTest, TheDragCarriesTheScrapAndUtf8Text)
{
    // The script holds one byte a character, here the Mac Roman e acute, while the plain text of
    // the drag must carry the same letter as the two UTF-8 bytes checked below.
    Script({{"Action", "Caf\x8E door."}});
    Text().SetSelection(MQRangeSpec(0, 4), 0);
    std::unique_ptr<QMimeData> data(MCTextViewMouse::NewDragData(*first, 0, 4));
    // The scrap comes first in the list, ahead of the plain text.
    EXPECT_EQ(data->formats(), (QStringList{MCTextViewMouse::kScrapMimeType, "text/plain"}));
    EXPECT_EQ(data->text(), QString::fromUtf8("Caf\xC3\xA9"));
    const QByteArray bytes = data->data(MCTextViewMouse::kScrapMimeType);
    ASSERT_GT(bytes.size(), 4);
    // The first four bytes are a length with the high byte first. Each goes through uint8_t
    // because char may be signed, and a byte from 0x80 up would otherwise spread its sign over the
    // higher bits.
    const auto length = (std::uint32_t(std::uint8_t(bytes[0])) << 24) | (std::uint32_t(std::uint8_t(bytes[1])) << 16)
                        | (std::uint32_t(std::uint8_t(bytes[2])) << 8) | std::uint32_t(std::uint8_t(bytes[3]));
    // The length does not count its own four bytes, and nothing may follow the scrap.
    EXPECT_EQ(length + 4, std::uint32_t(bytes.size()));
}

TEST_F(TextViewMouseTest, OnlyAViewOfTheSameTextMovesEveryOtherDropCopies)
{
    MQScript otherScript;
    otherScript.GetText().InsertTextAt(MQString("Another door."), MQRangeSpec(0), false, 0);
    // Declared after the script it shows, so it is destroyed before it. A child widget that is
    // destroyed leaves its parent, so the window does not delete it a second time.
    MCTelaTextView otherView(&window);
    otherView.setGeometry(0, 0, 400, 100);
    otherView.SetTheTelaText(otherScript.GetTextPtr());
    auto* otherMouse = new MCTextViewMouse(otherView);

    struct Case {
        const char* name;
        MCTelaTextView* source;
        MCTextViewMouse* sourceMouse;
        Qt::DropAction expected;
        int doors;
    };
    // The last number is how often "door" must be in this text afterwards: a move leaves the one,
    // a copy makes a second.
    const std::vector<Case> cases{
        {"the other pane of this text moves", second, mice[1], Qt::MoveAction, 1},
        {"a view of another text copies", &otherView, otherMouse, Qt::CopyAction, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before has changed the text, and the offsets below hold only for a fresh
        // script.
        Text().DeleteRange(MQDocumentRangeSpec());
        Script({{"Action", "The door opens slowly."}, {"Character", "BOB"}, {"Dialogue", "Hello there."}});
        // The 22 characters of the action and its return make 23, and "BOB" with its return makes
        // 27.
        const std::int32_t dialogue = 27;
        // Drag "door" out of the source (in the other text: its "door").
        MQTelaText* sourceText = c.source->GetTelaText();
        // "door" starts at 4 in "The door opens slowly." and at 8 in "Another door.".
        const std::int32_t from = c.source == second ? 4 : 8;
        sourceText->SetSelection(MQRangeSpec(from, from + 4), 0);
        c.source->GetDisplayPane()->CheckSelection();
        Qt::DropAction done = Qt::IgnoreAction;
        c.sourceMouse->SetDragRunner([&](QDrag& drag) {
            // The first pane takes the focus and its own selection back.
            first->setFocus();
            // The selection is empty at the time of the drop, so a move can take out the right
            // four letters only if the range was remembered when the drag began.
            Text().SetSelection(MQRangeSpec(0, 0), 0);
            // The drop happens inside the runner, while DragSelection is still under way, as in a
            // real drag. The point is six characters into the dialogue, right before "there".
            EXPECT_TRUE(DropOn(first, PointOf(dialogue + 6), drag.mimeData(), nullptr));
            // The runner reports the action the case expects, so DragSelection goes on as after a
            // drag that ended that way.
            done = c.expected;
            return done;
        });
        c.sourceMouse->DragSelection();
        // Holds only if DragSelection called the runner, as done starts out as IgnoreAction.
        EXPECT_EQ(done, c.expected);
        const std::string text = Content();
        std::size_t doors = 0;
        for (std::size_t at = text.find("door"); at != std::string::npos; at = text.find("door", at + 1))
            ++doors;
        EXPECT_EQ(doors, std::size_t(c.doors)) << text;
        // The place is measured from "Hello" because a move shifts the dialogue: with the first
        // "door" taken out, "Hello" is at 23 and the dropped word at 29, while after a copy they
        // are at 27 and 33.
        EXPECT_EQ(text.find("door", text.find("Hello")), text.find("Hello") + 6) << text;
        // The other text keeps its 13 characters in both cases, so a copy takes nothing from its
        // source.
        EXPECT_EQ(otherScript.GetText().GetTextLength(), 13);
    }
}

// Another program's text dropped in goes in with what a script can hold;
// the rest is left out with one beep and a notice, and a drop of nothing
// that can be held changes nothing.
TEST_F(TextViewMouseTest, DroppedTextLeavesOutWhatAScriptCannotHoldAndTellsIt)
{
    MCNoticeRecorder& liaison = MCNoticeRecorder::Install();
    const std::int32_t at = 4;
    for (const mqtest::ScriptTextCase& c : mqtest::ScriptTextCases()) {
        SCOPED_TRACE(c.name);
        Text().SetSelection(MQRangeSpec(0), 0);
        first->GetDisplayPane()->CheckSelection();
        const std::string before = Content();
        // Beeps and notices are counted for one drop at a time.
        liaison.Clear();
        QMimeData plain;
        plain.setText(QString::fromStdString(c.utf8));
        // Here leftOut is the text that remains once the characters a script cannot hold are gone,
        // so it is what goes in. If it is empty, the view must refuse the drop.
        EXPECT_EQ(DropOn(first, PointOf(at), &plain, nullptr), !c.leftOut.empty());
        EXPECT_EQ(Content(), before.substr(0, at) + c.leftOut + before.substr(at));
        // One beep for the drop, however many characters were unheld.
        EXPECT_EQ(liaison.beeps, c.unheld > 0 ? 1 : 0);
        EXPECT_EQ(liaison.notices, LeftOutNotices(c.unheld));
    }
    MQUserLiason::DeleteInstance();
}

TEST_F(TextViewMouseTest, TextFromAnotherProgramIsCopiedInAndGarbageInsertsNothing)
{
    QMimeData plain;
    plain.setText(QString::fromUtf8("Caf\xC3\xA9 "));
    const std::int32_t at = 4;
    EXPECT_TRUE(DropOn(first, PointOf(at), &plain, nullptr));
    // The dropped text is five characters in the script, four letters and a space, so the line
    // grows from 22 to 27.
    EXPECT_EQ(Content().substr(0, 27), "The Caf\x8E door opens slowly.");
    // The selection starts where the text was dropped, in front of it and not behind.
    EXPECT_EQ(Selection().start, OffsetUnder(PointOf(at)));

    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The sizes are given because a QByteArray made from a plain C string would end at the first
    // zero byte. The case with a good length has all the four bytes it promises, so it can be
    // refused only for what they hold.
    const std::vector<Case> cases{
        {"a length beyond the bytes", QByteArray("\x7F\xFF\xFF\xF0 short", 10)},
        {"a negative length", QByteArray("\xFF\xFF\xFF\xF0", 4)},
        {"a length cut short", QByteArray("\x00\x00", 2)},
        {"no scrap behind a good length", QByteArray("\x00\x00\x00\x04junk", 8)},
        {"an empty flavour", QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = Content();
        // A selection that is neither empty nor at the drop point shows whether a refused drop
        // moved either end of it.
        Text().SetSelection(MQRangeSpec(1, 3), 0);
        first->GetDisplayPane()->CheckSelection();
        // Cleared for each case, so that the check below finds exactly one failure for each
        // refused drop.
        failures.clear();
        QMimeData garbage;
        garbage.setData(MCTextViewMouse::kScrapMimeType, c.bytes);
        EXPECT_FALSE(DropOn(first, PointOf(10), &garbage, nullptr));
        EXPECT_EQ(Content(), before);
        EXPECT_EQ(Selection().start, 1);
        EXPECT_EQ(Selection().end, 3);
        EXPECT_EQ(failures.size(), 1U);
    }
}

TEST_F(TextViewMouseTest, TheWheelScrollsByPixelsOrByOneStepAnEvent)
{
    RainScript();
    MCTelaTextPP* pane = first->GetDisplayPane();
    // Returns the scroll position after the event, so each expectation below builds on the one
    // before. A negative y scrolls down.
    const auto wheel = [&](QPoint pixels, QPoint angle) {
        QWheelEvent event(QPointF(100, 100), first->mapToGlobal(QPointF(100, 100)), pixels, angle, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(first, &event);
        return pane->GetScrollPosition().y;
    };
    EXPECT_EQ(wheel(QPoint(0, -30), QPoint(0, -30)), 30);
    // The size of a step is not fixed here; it is what one notch, 120 in Qt's units, adds to the
    // 30 pixels already scrolled.
    const std::int32_t step = wheel(QPoint(), QPoint(0, -120)) - 30;
    EXPECT_GT(step, 0);
    // Eight notches in one event still move by one step.
    EXPECT_EQ(wheel(QPoint(), QPoint(0, -960)), 30 + 2 * step);
    EXPECT_EQ(wheel(QPoint(), QPoint(0, 120)), 30 + step);
    // Thirty pixels up from 30 + step leave exactly one step.
    EXPECT_EQ(wheel(QPoint(0, 30), QPoint(0, 30)), step);
}

TEST_F(TextViewMouseTest, ADragHoveringBelowTheViewScrollsUntilItIsTooFarAway)
{
    RainScript();
    MCTelaTextPP* pane = first->GetDisplayPane();
    QPoint pointer(100, first->height() + 10);
    // The lambda reads the variable by reference, so changing pointer later moves the mouse that
    // the view sees.
    mice[0]->SetPointerSource([&] { return pointer; });

    QMimeData plain;
    plain.setText("x");
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &plain, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(first, &enter);
    // Qt sends a widget no more drag moves once the drag has left it, so from here on the
    // scrolling depends on the pointer source.
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(first, &leave);
    ASSERT_TRUE(mice[0]->IsAutoScrolling());
    // Called directly, so the test does not have to wait for the scrolling to run by itself.
    mice[0]->AutoScrollStep();
    const std::int32_t once = pane->GetScrollPosition().y;
    EXPECT_GT(once, 0);
    // Ten pixels below the view still scrolls and twenty does not. The step that finds the pointer
    // too far away ends the scrolling without moving the text once more, so the position stays the
    // same.
    pointer.setY(first->height() + 20);
    mice[0]->AutoScrollStep();
    EXPECT_FALSE(mice[0]->IsAutoScrolling());
    EXPECT_EQ(pane->GetScrollPosition().y, once);
}

TEST_F(TextViewMouseTest, RightAndMetaClicksAreSecondary)
{
    const QMouseEvent right(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton, Qt::RightButton,
                            Qt::NoModifier);
    // On macOS Qt reports the Control key as MetaModifier and the Command key as ControlModifier.
    // A left click with Meta is therefore the Control click that opens a menu, and ControlModifier
    // below must arrive as Command.
    const QMouseEvent meta(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                           Qt::MetaModifier);
    const QMouseEvent ctrl(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                           Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(MCTextViewMouse::CoreEvent(right).IsSecondaryButton());
    EXPECT_TRUE(MCTextViewMouse::CoreEvent(meta).IsSecondaryButton());
    const MQMouseEvent plain = MCTextViewMouse::CoreEvent(ctrl);
    EXPECT_FALSE(plain.IsSecondaryButton());
    EXPECT_TRUE(plain.IsCommandDown());
    EXPECT_TRUE(plain.IsOptionDown());
    EXPECT_EQ(plain.GetPoint(), MQGenericPoint<int>(5, 5));
}

} // namespace

// As the window system delivers a double click: a press and a release,
// then the double click and its release. Typing replaces the word it
// selected; the word stayed and the letter went in before it.
TEST_F(TextViewMouseTest, ADoubleClickedWordIsReplacedByWhatIsTyped)
{
    const QPoint opens = PointOf(10);
    QTest::mouseClick(first, Qt::LeftButton, Qt::NoModifier, opens);
    // Built by hand, since it has to come after the whole first click and without another plain
    // press before it.
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(opens), first->mapToGlobal(QPointF(opens)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(first, &twice);
    QTest::mouseRelease(first, Qt::LeftButton, Qt::NoModifier, opens);
    // Offset 10 is inside "opens", which runs from 9 to 14; the space after it is not selected.
    EXPECT_EQ(Selection().start, 9);
    EXPECT_EQ(Selection().end, 14);
    QTest::keyClicks(first, "shuts");
    // The 23 characters take in the return, which shows that the paragraph break is still in
    // place. Five letters replaced five, so the caret ends at 14.
    EXPECT_EQ(Content().substr(0, 23), "The door shuts slowly.\r");
    EXPECT_EQ(Selection().start, 14);
    EXPECT_EQ(Selection().end, 14);
    EXPECT_TRUE(failures.empty());
}

// Qt tells a double click but not a third click, nor which click a move
// or a release belongs to: a triple click was a plain click, and a double
// click's drag went on by characters.
TEST_F(TextViewMouseTest, ATripleClickSelectsTheParagraphAndADoubleClickDragsByWords)
{
    using Type = QEvent::Type;
    // The time is in milliseconds from the start of the case.
    struct Event {
        Type type;
        std::int32_t at;
        ulong time;
    };
    struct Case {
        const char* name;
        std::vector<Event> events;
        MQRange selected;
    };
    const Type press = QEvent::MouseButtonPress, twice = QEvent::MouseButtonDblClick, move = QEvent::MouseMove,
               release = QEvent::MouseButtonRelease;
    // One millisecond more than the double click interval after the double click at 100. With an
    // interval of 400 this is 501, only 351 after the release at 150, so the time has to be
    // counted from the double click and not from its release.
    const ulong late = 100 + static_cast<ulong>(QGuiApplication::styleHints()->mouseDoubleClickInterval()) + 1;
    // The triple click selects up to 23 and so includes the return. The dragged double click
    // starts with "opens" and grows by the whole word under 17, "slowly", ending at 21 before the
    // full stop. The last two cases each break one condition, time or place, and must end as a
    // plain click with an empty selection.
    const Case cases[] = {
        {"a triple click", {{press, 10, 0}, {release, 10, 50}, {twice, 10, 100}, {release, 10, 150}, {press, 10, 200},
                            {release, 10, 250}},
         {0, 23}},
        {"a double click dragged", {{press, 10, 0}, {release, 10, 50}, {twice, 10, 100}, {move, 17, 150},
                                    {release, 17, 200}},
         {9, 21}},
        {"a third click too late", {{press, 10, 0}, {release, 10, 50}, {twice, 10, 100}, {release, 10, 150},
                                    {press, 10, late}, {release, 10, late + 50}},
         {10, 10}},
        {"a third click elsewhere", {{press, 10, 0}, {release, 10, 50}, {twice, 10, 100}, {release, 10, 150},
                                     {press, 16, 200}, {release, 16, 250}},
         {16, 16}},
    };
    // The clock runs on from case to case, with a gap of ten seconds, so the first press of a case
    // is not taken for a further click of the one before.
    ulong clock = 1000000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Text().SetSelection(MQRangeSpec(0), 0);
        for (const Event& e : c.events) {
            const QPointF at(PointOf(e.at));
            // Qt's convention: a move has no button of its own but lists the one held, and a
            // release names its button but no longer lists it as held.
            QMouseEvent event(e.type, at, first->mapToGlobal(at), e.type == move ? Qt::NoButton : Qt::LeftButton,
                              e.type == release ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            // The time is set by hand, so the late click needs no real waiting and a slow machine
            // cannot make the quick ones late.
            event.setTimestamp(clock + e.time);
            QCoreApplication::sendEvent(first, &event);
        }
        clock += 10000;
        EXPECT_EQ(Selection().start, c.selected.start);
        EXPECT_EQ(Selection().end, c.selected.end);
    }
    EXPECT_TRUE(failures.empty());
}
