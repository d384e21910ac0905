// The item box and its one-line fields over a real beat board: the label
// and the key loop its controls get, the boundaries and cursors of its
// edges, the image cache, the tracking rebuilt once per frame, cursors
// kept while several items are selected, a box whose board went; the
// field's elided label, its undo step of typing, Return, changes made
// elsewhere and its font.
#include "Desktop/Boards/tests/BoardViewTestSupport.h"

#include "Common/Boards/MQBoardUndo.h"
#include "Common/Framework/MQUndoGroup.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Checks boxes and fields in two settings: boxes that ShowBoard builds over the fixture's beat
// board, and boxes or fields built by hand around an item with chosen control specs. The first
// setting covers what passes between box, view, board and undo; the second isolates key order,
// eliding and fonts without a board. Text moves both ways, from the field into the list item's
// attribute and from a changed attribute back into the field. Focus changes and queued image work
// need processEvents before they can be checked.
class ItemBoxBehaviour : public BoardViewTest {
protected:
    MCItemBox* ShownBox(const MQUUID& id)
    {
        // A fatal ASSERT can't be used in a function that returns a value, so a missing box is
        // reported here and the caller still receives the null pointer.
        MCItemBox* box = view->getSubViewFrom(id);
        EXPECT_NE(box, nullptr);
        return box;
    }
};

// An item of chosen controls, on no board.
class SpecItem : public MQItem {
public:
    // Hands out the public map by reference, so a case can fill it directly. The specs have to be
    // in place before a box's initialize(), which makes the controls from them.
    MQControlSpecs& GetControlSpecs() override { return specs; }
    MQControlSpecs specs;
};

// Builds a spec with a fixed font, leaving type, rect and tab order to the caller. The cases here
// use type 1 for the fields of the key loop and type 0 for a read-only label. The tab order is
// also the number under which controlForID finds the control.
MQAttributeControlSpec FieldSpec(std::int32_t type, const MQRect& rect, std::uint32_t tabOrder)
{
    MQAttributeControlSpec spec;
    spec.mType = type;
    spec.mRect = rect;
    spec.mTabOrder = tabOrder;
    spec.mFontSpec = MQFontSpec("Arial", 12, 0, MQColor::kBlack, MQColor::kWhite, 0, 0);
    return spec;
}

TEST_F(ItemBoxBehaviour, ALabelIsRightAlignedUnderAnOpenHandAndNeverEditable)
{
    const MQUUID a = AddBeat(MQPoint(40, 40), "One");
    ShowBoard(beat);
    // The cast gives null if the control is missing or of another class, and the assertion after
    // it stops the case before the pointer is used.
    auto* label = qobject_cast<MCTextEditControl*>(ShownBox(a)->controlForAttributeName("PageGoalLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->alignment() & Qt::AlignRight);
    EXPECT_EQ(label->cursor().shape(), Qt::OpenHandCursor);
    EXPECT_TRUE(label->isReadOnly());
    EXPECT_FALSE(label->isEditable());
    // Without a focus policy, neither a click nor the Tab key can bring the keyboard to the label.
    EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
    auto* title = qobject_cast<MCTextEditControl*>(ShownBox(a)->controlForAttributeName("Title"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->isEditable());
    EXPECT_EQ(ShownBox(a)->controlForID(0), title);
    EXPECT_EQ(ShownBox(a)->controlForID(4), nullptr) << "the observed colour has no control";
}

TEST_F(ItemBoxBehaviour, OneControlLeavesTheKeyLoopAloneTwoCloseIt)
{
    // The holder is declared before the boxes and so destroyed after them. Each box then takes
    // itself off its parent in time; in the opposite order the holder would delete children that
    // live on the stack.
    QWidget holder;
    auto item = std::make_shared<SpecItem>();
    MQListItem list(MQListItem::kBeat);
    item->SetListItem(&list);
    item->specs["Title"] = FieldSpec(1, MQRect(3, 3, 100, 20), 0);
    MCItemBox one(item, std::weak_ptr<MQListItem>(), &holder);
    one.initialize();
    QWidget* only = one.controlForAttributeName("Title");
    ASSERT_NE(only, nullptr);
    // A lone control isn't linked to itself, so it has no next view.
    EXPECT_EQ(one.nextKeyView(only), nullptr);
    // The id is set to a known value first, so the check after the call shows that stepping on
    // from a lone control leaves it alone.
    item->SetEditControlId(0);
    one.nextEditControl(only);
    EXPECT_EQ(item->GetEditControlId(), 0) << "no next control of the box";

    auto two = std::make_shared<SpecItem>();
    two->SetListItem(&list);
    two->specs["Title"] = FieldSpec(1, MQRect(3, 3, 100, 20), 0);
    two->specs["PageGoalLabel"] = FieldSpec(1, MQRect(3, 30, 100, 20), 1);
    // The box gets an empty weak pointer for its list item, so the controls have to come from the
    // item's specs alone.
    MCItemBox box(two, std::weak_ptr<MQListItem>(), &holder);
    box.initialize();
    QWidget* first = box.controlForID(0);
    QWidget* second = box.controlForID(1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(box.nextKeyView(first), second);
    EXPECT_EQ(box.nextKeyView(second), first) << "the loop closes";
    // Starting from 0 means that the 1 checked below can come only from the step to the second
    // control.
    two->SetEditControlId(0);
    box.nextEditControl(first);
    EXPECT_EQ(two->GetEditControlId(), 1);
}

TEST_F(ItemBoxBehaviour, TheBoundariesOfTheEdgesAndTheirCursors)
{
    const MQUUID a = AddBeat(MQPoint(40, 40), "One");
    ShowBoard(beat);
    MCItemBox* box = ShownBox(a);
    const int w = box->width();
    const int h = box->height();
    // The edge values add up at the corners: left is 2, top 4, right 8 and bottom 16, so top left
    // is 2 + 4 = 6 and bottom right 8 + 16 = 24. The inside is 1. Opposite corners share a cursor.
    // The border covers offsets 0 to 5, which puts (6, 6) inside.
    const struct {
        QPoint at;
        std::int32_t boundary;
        Qt::CursorShape cursor;
    } cases[] = {
        {QPoint(1, 1), 6, Qt::SizeFDiagCursor},
        {QPoint(w - 2, h - 2), 24, Qt::SizeFDiagCursor},
        {QPoint(w - 2, 1), 12, Qt::SizeBDiagCursor},
        {QPoint(1, h - 2), 18, Qt::SizeBDiagCursor},
        {QPoint(1, h / 2), 2, Qt::SizeHorCursor},
        {QPoint(w - 2, h / 2), 8, Qt::SizeHorCursor},
        {QPoint(w / 2, 1), 4, Qt::SizeVerCursor},
        {QPoint(w / 2, h - 2), 16, Qt::SizeVerCursor},
        {QPoint(w / 2, h / 2), 1, Qt::OpenHandCursor},
        // Just inside the 6-point border.
        {QPoint(6, 6), 1, Qt::OpenHandCursor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.boundary);
        EXPECT_EQ(box->boundaryForPoint(c.at), c.boundary);
        EXPECT_EQ(view->cursorForBoundary(c.boundary, box->item()).shape(), c.cursor);
        // The view expects the point in its own coordinates, so the box's point is mapped first.
        // The call sets the box's cursor and also leaves the boundary on the item, as the two
        // checks after it show.
        ASSERT_TRUE(view->cursorUpdateFromItemBox(box->mapTo(view, c.at), box));
        EXPECT_EQ(box->cursor().shape(), c.cursor);
        EXPECT_EQ(box->item()->GetBoardBoundary(), c.boundary);
    }
    // Without an item there is nothing to drag, so even the inside value gives the plain arrow.
    EXPECT_EQ(view->cursorForBoundary(1, nullptr).shape(), Qt::ArrowCursor);
}

// The images are off by default (measured no faster); when on, one request
// at a time.
TEST_F(ItemBoxBehaviour, ASecondDrawWhileAnImageIsRequestedSchedulesNothing)
{
    MCItemBox::SetImageCacheEnabled(true);
    // The switch is static and so shared by all boxes. A destructor turns it off again even when a
    // failed ASSERT leaves the case early, which keeps the setting from leaking into later cases.
    struct CacheOff {
        ~CacheOff() { MCItemBox::SetImageCacheEnabled(false); }
    } cacheOff;
    const MQUUID a = AddBeat(MQPoint(40, 40), "One");
    // A new beat has the focus for its title; without it the box keeps an
    // image.
    ASSERT_TRUE(ItemOf(a)->HasFocus());
    beat->SetCurrentFocusedItem(MQUUID{});
    ShowBoard(beat);
    // Neither selected nor holding the keyboard.
    beat->UnSelectAll();
    view->setFocus();
    QApplication::processEvents();
    MCItemBox* box = ShownBox(a);
    // The first paint asks for the image, made once the paint is over.
    box->repaint();
    QApplication::processEvents();
    ASSERT_TRUE(box->hasCachedImage());
    // The count is noted here because the first paint has already made a request; what follows is
    // measured as a difference.
    const int requests = box->drawCounts().cacheRequests;
    box->setShouldUseCachedImage(true);
    box->setCachedImageNeedsUpdate(true);
    // repaint() paints before it returns, unlike update(), so the pending flag and the count can
    // be read at once.
    box->repaint();
    EXPECT_TRUE(box->isCacheRequestPending());
    EXPECT_EQ(box->drawCounts().cacheRequests, requests + 1);
    // The image is still marked as out of date, but a request is already waiting, so this paint
    // must not add another.
    box->repaint();
    EXPECT_EQ(box->drawCounts().cacheRequests, requests + 1);
    // Runs the waiting request, which makes the image and clears both flags.
    QApplication::processEvents();
    EXPECT_FALSE(box->isCacheRequestPending());
    EXPECT_FALSE(box->cachedImageNeedsUpdate());
    // Now drawn from the image alone, its fields in it, and nothing more
    // is asked.
    EXPECT_TRUE(box->showsImageAlone());
    EXPECT_TRUE(box->controlForAttributeName("Title")->isHidden());
    const int fromCache = box->drawCounts().fromCache;
    box->repaint();
    EXPECT_EQ(box->drawCounts().fromCache, fromCache + 1);
    EXPECT_FALSE(box->isCacheRequestPending());
    // Selected, the box shows its live fields.
    beat->SelectItem(beat->GetListItem(a));
    EXPECT_FALSE(box->showsImageAlone());
    EXPECT_FALSE(box->controlForAttributeName("Title")->isHidden());
}

TEST_F(ItemBoxBehaviour, WithTwoItemsSelectedAMoveChangesNoCursor)
{
    const MQUUID a = AddBeat(MQPoint(40, 40), "One");
    const MQUUID b = AddBeat(MQPoint(400, 40), "Two");
    ShowBoard(beat);
    beat->SelectItem(beat->GetListItem(a));
    // SelectItem adds to the selection, so both beats are now selected; SelectOnly would have
    // dropped the first.
    beat->SelectItem(beat->GetListItem(b));
    ASSERT_EQ(beat->GetSelectedCount(), 2u);
    MCItemBox* box = ShownBox(a);
    // No boundary uses the cross cursor, so a change made by the move would show.
    box->setCursor(Qt::CrossCursor);
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), box->mapToGlobal(QPointF(1, 1)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(box, &move);
    EXPECT_EQ(box->cursor().shape(), Qt::CrossCursor);

    beat->UnSelectAll();
    // The same event is sent again to prove that the point does matter: (1, 1) is the top left
    // corner, boundary 6, and with nothing selected it brings up the diagonal cursor.
    QApplication::sendEvent(box, &move);
    EXPECT_EQ(box->cursor().shape(), Qt::SizeFDiagCursor);
}

TEST_F(ItemBoxBehaviour, TheSameFrameTwiceRebuildsTheTrackingOnce)
{
    const MQUUID a = AddBeat(MQPoint(40, 40), "One");
    ShowBoard(beat);
    MCItemBox* box = ShownBox(a);
    const int before = box->drawCounts().trackingRebuilds;
    // The first synchToData after this takes over the new frame. The second finds the same frame
    // and has no reason to rebuild the tracking.
    ItemOf(a)->AssignRect(MQRect(50, 50, 260, 120));
    box->synchToData();
    box->synchToData();
    EXPECT_EQ(box->geometry(), QRect(50, 50, 260, 120));
    EXPECT_EQ(box->drawCounts().trackingRebuilds, before + 1);
    // The point is 2 in from each far edge of the new 260 by 120 frame, so the edges must have
    // moved with it: right 8 plus bottom 16 is 24.
    EXPECT_EQ(box->boundaryForPoint(QPoint(258, 118)), 24);
    // The fields follow their specs.
    EXPECT_EQ(box->controlForAttributeName("Title")->geometry().topLeft(), QPoint(3, 3));
}

TEST_F(ItemBoxBehaviour, ABoxWhoseBoardWentAnswersNoSubscriberAndThrowsNothing)
{
    const MQUUID a = AddBeat(MQPoint(40, 40), "One");
    ShowBoard(beat);
    MCItemBox* box = ShownBox(a);
    ASSERT_EQ(box->getBoardSubscriberId(), beat->GetSubscriberId());
    // The window closes while its menus validate, after the board went.
    const MQSubscriberId id = beat->GetSubscriberId();
    // The case gives up its own reference first, so that removing the board from the script can
    // end its life. The view's null board afterwards shows that it wasn't keeping the board alive.
    beat.reset();
    ASSERT_EQ(script->RemoveBoard(MQDisplayBoard::kBeatBoard, id), 1);
    ASSERT_EQ(view->board(), nullptr);
    bool asked = false;
    // The answer starts out filled with the old id, so an empty one at the end has to come from
    // the call.
    std::optional<MQSubscriberId> answer = id;
    // The queued connection puts off the lambda until processEvents, so the question is asked from
    // inside the event loop.
    QMetaObject::invokeMethod(
        window.get(),
        [&] {
            EXPECT_NO_THROW(answer = box->getBoardSubscriberId());
            asked = true;
            window->close();
        },
        Qt::QueuedConnection);
    QApplication::processEvents();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(answer.has_value());
    // Drawing and the mouse go on quietly.
    box->repaint();
    QTest::mouseMove(box, QPoint(5, 5));
}

// ---- The one-line field

TEST_F(ItemBoxBehaviour, ATruncatedLabelElidesItsTailAndKeepsTheValue)
{
    QWidget holder;
    auto item = std::make_shared<SpecItem>();
    MQListItem list(MQListItem::kBeat);
    item->SetListItem(&list);
    const auto title = list.GetAttribute(TitleKey());
    // At 200 letters the text can't fit a field 80 wide, so the label has to cut it.
    const std::string longText(200, 'w');
    title->SetString(longText);
    MQAttributeControlSpec spec = FieldSpec(0, MQRect(0, 0, 80, 20), 0);
    spec.mShowTruncWhenIdle = true;
    MCTextEditControl label(spec, "Title", title, item, &holder);
    EXPECT_TRUE(label.text().endsWith(QChar(0x2026)));
    EXPECT_LT(label.text().size(), 200);
    // What is shown and what is kept are separate: text() ends in the ellipsis character, while
    // fullText() and the attribute keep all 200 letters. Reading the value back from text() would
    // lose the rest.
    EXPECT_EQ(label.fullText().toStdString(), longText);
    EXPECT_EQ(title->GetValue(), longText);
    EXPECT_TRUE(label.isReadOnly());
    EXPECT_FALSE(label.acceptsFirstResponder());
}

TEST_F(ItemBoxBehaviour, ATitleTypedAndReturnIsOneUndoStepOfTyping)
{
    const MQUUID a = AddBeat(MQPoint(40, 40), "Old");
    const MQUUID b = AddBeat(MQPoint(400, 40), "Other");
    (void)b;
    ShowBoard(beat);
    beat->SelectOnly(beat->GetListItem(a));
    MCItemBox* box = ShownBox(a);
    auto* field = qobject_cast<MCTextEditControl*>(box->controlForAttributeName("Title"));
    ASSERT_NE(field, nullptr);
    const auto title = beat->GetListItem(a)->GetAttribute(TitleKey());
    // Adding the beats may already have filed steps, so the typing is measured against this count.
    const std::uint32_t steps = undo.GetUndoCount();

    field->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(field->hasFocus());
    // Taking the focus starts the editing: the field is no longer idle, and the item notes control
    // 0, the title, as the one being edited.
    EXPECT_FALSE(field->isIdle());
    EXPECT_EQ(ItemOf(a)->GetEditControlId(), 0);
    // With everything selected, the first key replaces "Old"; otherwise the typed letters would be
    // added to it.
    field->selectAll();
    QTest::keyClicks(field, "New");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(title->GetValue(), "New");
    EXPECT_FALSE(field->text().contains('\n'));
    // Three letters and Return make a single step, so one Undo brings back "Old" and not "Ne".
    ASSERT_EQ(undo.GetUndoCount(), steps + 1);
    EXPECT_EQ(undo.GetUndoTitle().str(), "Undo Typing");
    EXPECT_NE(std::find(usage.begin(), usage.end(), "EditBeatTitle"), usage.end());
    // Return went on to the box's next field in tab order.
    EXPECT_NE(ItemOf(a)->GetEditControlId(), 0);

    undo.Undo();
    EXPECT_EQ(title->GetValue(), "Old");
    EXPECT_EQ(field->text(), "Old") << "a change made elsewhere shows at once";
}

TEST_F(ItemBoxBehaviour, EndingWithoutAChangeFilesNoStepButWritesTheValue)
{
    const MQUUID a = AddBeat(MQPoint(40, 40), "Same");
    ShowBoard(beat);
    beat->SelectOnly(beat->GetListItem(a));
    auto* field = qobject_cast<MCTextEditControl*>(ShownBox(a)->controlForAttributeName("Title"));
    ASSERT_NE(field, nullptr);
    int told = 0;
    struct Counter : MQObserver {
        int* count;
        explicit Counter(int* c) : count(c) {}
        void Notify(const MQNotification&) override { ++*count; }
    } counter(&told);
    const auto title = beat->GetListItem(a)->GetAttribute(TitleKey());
    // Registered only now and only for this title's attribute, so values set while the board was
    // being built aren't counted.
    MQNotificationCenter::GetInstance().AddObserver(&counter, MQString("MQAttributeValueChangeNotification"),
                                                    title.get());
    const std::uint32_t steps = undo.GetUndoCount();
    // Applies the field's text, which is still "Same". Comparing texts decides whether an undo
    // step is filed, but not whether the value is set, so its observers are told even so.
    field->applyValue();
    EXPECT_EQ(undo.GetUndoCount(), steps);
    EXPECT_EQ(told, 1) << "the value was still set";
    // The observer is a local of this case and is registered by address, so it has to be taken out
    // before it goes.
    MQNotificationCenter::GetInstance().RemoveObserver(&counter, MQString(""), nullptr);
}

TEST_F(ItemBoxBehaviour, TheDefaultGuiFontKeepsTheFieldsFontWithTheStyleBits)
{
    QWidget holder;
    auto item = std::make_shared<SpecItem>();
    MQListItem list(MQListItem::kBeat);
    item->SetListItem(&list);
    // A fresh line edit gives the expected family and size, so the case doesn't depend on the
    // fonts of the machine it runs on.
    const QFont own = QLineEdit().font();
    const struct {
        std::uint32_t style;
        bool bold;
        bool italic;
    } cases[] = {{0, false, false}, {MQFontSpec::kBold, true, false}, {MQFontSpec::kItalic, false, true},
                 {MQFontSpec::kBold | MQFontSpec::kItalic, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        MQAttributeControlSpec spec = FieldSpec(1, MQRect(0, 0, 80, 20), 0);
        // The size of 30 is given on purpose: with this font name the field keeps its own size and
        // takes only the bold and italic bits from the spec.
        spec.mFontSpec = MQFontSpec(MCTextEditControl::kDefaultGuiFont, 30, c.style, MQColor::kBlack, MQColor::kWhite,
                                    0, 0);
        MCTextEditControl field(spec, "Title", list.GetAttribute(TitleKey()), item, &holder);
        EXPECT_EQ(field.font().family(), own.family());
        EXPECT_EQ(field.font().pointSize(), own.pointSize());
        EXPECT_EQ(field.font().bold(), c.bold);
        EXPECT_EQ(field.font().italic(), c.italic);
    }
    MQAttributeControlSpec named = FieldSpec(1, MQRect(0, 0, 80, 20), 0);
    named.mFontSpec = MQFontSpec("Courier", 17, 0, MQColor::kBlack, MQColor::kWhite, 0, 0);
    MCTextEditControl field(named, "Title", list.GetAttribute(TitleKey()), item, &holder);
    // With a named font the spec's size does count.
    EXPECT_EQ(field.font().pointSize(), 17);
}

TEST_F(ItemBoxBehaviour, TheTypingRecordPutsTheTextBackAndRedoesIt)
{
    const MQUUID a = AddBeat(MQPoint(40, 40), "First");
    const auto title = beat->GetListItem(a)->GetAttribute(TitleKey());
    {
        MQUndoGroup group(script.get(), kMQUndoBoardItemTyping, false);
        const MQBoardAttributeEdit edit{beat->GetSubscriberId(), a, "Title", title};
        // Recorded before the title changes, so that the record holds "First". The inner block
        // then closes the group, and the step is ready for Undo.
        script->RecordInUndoGroup(kMQUndoBoardItemTyping, &edit);
        title->SetString("Second");
    }
    undo.Undo();
    EXPECT_EQ(title->GetValue(), "First");
    // "Second" wasn't yet set when the record was made, so the text for redo has to be picked up
    // after that.
    undo.Redo();
    EXPECT_EQ(title->GetValue(), "Second");
}

} // namespace
