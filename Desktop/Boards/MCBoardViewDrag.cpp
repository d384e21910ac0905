// Dragging on a board view and dropping items on it. The gestures run on
// the view's own mouse events: the board decides from the first move
// whether the press lassos, moves the selection or resizes an item. A move
// stays inside the view until the pointer leaves the visible part; only
// then does a drag of the items' data start, which another view (or
// program) may take.
#include "Desktop/Boards/MCBoardViewDrag.h"

#include "Common/Boards/MQBoardUndo.h"
#include "Common/Boards/MQItem.h"
#include "Common/Boards/MQItemBoxData.h"
#include "Common/Foundation/MQIdleTime.h"
#include "Common/Foundation/MQKey.h"
#include "Common/Foundation/MQMouseEvent.h"
#include "Common/Foundation/MQString.h"
#include "Common/Framework/MQUndoGroup.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Desktop/Boards/MCBoardView.h"
#include "Desktop/Boards/MCItemBox.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <memory>

namespace {

// Story-map display kinds whose moves are reported.
constexpr std::int32_t kDragBeatMarkerKind = 3;
constexpr std::int32_t kDragStructurePointMarkerKind = 5;

// The function-local static exists from the first call on, so SetDragStarter works whatever the
// order in which other statics are built. An empty function means that startDrag runs the window
// system's drag.
MCBoardView::DragStarter& BoardDragStarter()
{
    static MCBoardView::DragStarter starter;
    return starter;
}

// Shared by all board views. The QPointer turns null by itself when the view dies during its drag,
// so ActiveDragSource cannot return a dangling view.
QPointer<MCBoardView>& BoardActiveDragSource()
{
    static QPointer<MCBoardView> source;
    return source;
}

MQRect DragMQRect(const QRect& r) { return MQRect(r.x(), r.y(), r.width(), r.height()); }

QRect DragQRect(const MQRect& r) { return QRect(r.origin.x, r.origin.y, r.size.width, r.size.height); }

MQPoint DragMQPoint(const QPoint& p) { return MQPoint(p.x(), p.y()); }

// Right and bottom edges inclusive: an item may reach the area's edge.
bool DragRectInside(const MQRect& r, const MQRect& area)
{
    // Added up in 64 bits so that an edge near the 32-bit limit does not wrap. In an area from 0
    // with width 100, an item 20 wide fits at 80 (80 + 20 = 100) but not at 81.
    const std::int64_t left = r.origin.x;
    const std::int64_t top = r.origin.y;
    return left >= area.origin.x && top >= area.origin.y &&
           left + r.size.width <= std::int64_t{area.origin.x} + area.size.width &&
           top + r.size.height <= std::int64_t{area.origin.y} + area.size.height;
}

// Half-open, unlike DragRectInside: in an area from 0 with width 100, x = 99 is inside and x = 100
// is not.
bool DragPointInside(const MQPoint& p, const MQRect& area)
{
    return p.x >= area.origin.x && p.y >= area.origin.y &&
           std::int64_t{p.x} < std::int64_t{area.origin.x} + area.size.width &&
           std::int64_t{p.y} < std::int64_t{area.origin.y} + area.size.height;
}

QByteArray DragBytes(const QMimeData* data)
{
    return data ? data->data(QString::fromLatin1(kMQItemBoxDataType)) : QByteArray();
}

} // namespace

// ---- MCLasso

MCLasso::MCLasso(QWidget* parent) : QRubberBand(QRubberBand::Rectangle, parent)
{
    setObjectName(QStringLiteral("boardLasso"));
    // The lasso lies above the boxes, so without this it would take the mouse events of the drag
    // that draws it and be what childAt finds under the pointer.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // A plain frame whatever the style draws for rubber bands.
    setAttribute(Qt::WA_NoSystemBackground);
}

// The first call only anchors the lasso, as a 1 by 1 rectangle; later calls span anchor and
// pointer in whichever direction the pointer went. An anchor at (50, 40) and a pointer at (20, 70)
// give left 20, top 40, width 30 and height 30.
void MCLasso::dragAt(const QPointF& point)
{
    if (!mActive) {
        mActive = true;
        mInitialPoint = point;
        setGeometry(QRect(point.toPoint(), QSize(1, 1)));
        return;
    }
    const qreal left = std::min(mInitialPoint.x(), point.x());
    const qreal top = std::min(mInitialPoint.y(), point.y());
    const qreal width = std::max(mInitialPoint.x(), point.x()) - left;
    const qreal height = std::max(mInitialPoint.y(), point.y()) - top;
    setGeometry(QRectF(left, top, width, height).toRect());
}

void MCLasso::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A middle grey: Qt's own gray is lighter and bluish.
    QPen pen(QColor(128, 128, 128));
    pen.setWidth(kBorderWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The pen straddles the path: inset by half its width to stay inside.
    const qreal half = kBorderWidth / 2.0;
    painter.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
}

// ---- MCBoardViewDragItem

MCBoardViewDragItem::MCBoardViewDragItem(const QPixmap& image, QWidget* parent) : QWidget(parent), mImage(image)
{
    setObjectName(QStringLiteral("boardDragItem"));
    // The picture sits under the pointer while it is dragged; the mouse events have to reach the
    // view beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MCBoardViewDragItem::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setClipRect(event->rect());
    painter.setOpacity(kOpacity);
    // The picture is scaled to the widget's rectangle, so a pixmap grabbed at a higher device
    // pixel ratio still fills exactly the box's size.
    painter.drawPixmap(rect(), mImage);
}

// ---- MCItemBoxMimeData

MCItemBoxMimeData::MCItemBoxMimeData(MCBoardView* view) : mView(view) {}

// The one format is announced without any data being written; the bytes are made in retrieveData
// when a target asks.
QStringList MCItemBoxMimeData::formats() const { return {QString::fromLatin1(kMQItemBoxDataType)}; }

bool MCItemBoxMimeData::hasFormat(const QString& type) const { return type == QLatin1String(kMQItemBoxDataType); }

// Answers from the board as it stands at the request, not as it stood when the drag began. Another
// type, or a view that is gone, gives an invalid variant and is not counted in mRequests.
QVariant MCItemBoxMimeData::retrieveData(const QString& type, QMetaType) const
{
    if (type != QLatin1String(kMQItemBoxDataType) || !mView)
        return QVariant();
    ++mRequests;
    return mView->itemBoxData();
}

// ---- MCBoardView: gestures

void MCBoardView::SetDragStarter(DragStarter starter) { BoardDragStarter() = std::move(starter); }

// Set only while startDrag runs its drag; null at other times, and so also for a drag that came
// from another program.
MCBoardView* MCBoardView::ActiveDragSource() { return BoardActiveDragSource(); }

MCBoardViewDragItem* MCBoardView::dragView() const { return mDragView; }

MCLasso* MCBoardView::lasso() const { return mLasso; }

// Resets what the last gesture left behind, then finds the box and edge under the press. Without a
// board the gesture keeps its origin but has no pressed box and zone 0.
void MCBoardView::beginGesture(const QPoint& point)
{
    mDragOrigin = point;
    mDragEnded = false;
    mPressedBox = nullptr;
    mPressZone = 0;
    const std::shared_ptr<MQDisplayBoard> bound = board();
    if (!bound)
        return;
    // The edge under the press decides between a move and a resize; the
    // pointer may not have rested on the box before.
    QWidget* hit = childAt(point);
    // childAt returns the deepest widget, which may be a control inside a box. The box itself and
    // its direct children count; a widget nested deeper is treated as no box.
    auto* box = qobject_cast<MCItemBox*>(hit);
    if (!box && hit)
        box = qobject_cast<MCItemBox*>(hit->parentWidget());
    if (box && box->item()) {
        // The zone is read after the cursor update for this very press point, so that mPressZone
        // does not come from an earlier pointer position.
        cursorUpdateFromItemBox(point, box);
        mPressedBox = box;
        mPressZone = bound->GetHitZone();
    } else {
        // A press beside the boxes clears the zone, or one left from a box passed earlier would
        // still stand when the board decides what the drag is.
        bound->SetHitZone(0);
    }
}

// The lasso widget is made at the first need and then hidden and shown again, not deleted. It is
// raised at each call because boxes may have been made or restacked above it since.
void MCBoardView::syncLasso()
{
    const std::shared_ptr<MQDisplayBoard> bound = board();
    if (bound && bound->GetLassoState()) {
        if (!mLasso)
            mLasso = new MCLasso(this);
        // A new child widget counts as hidden too, so this runs once for each appearance of the
        // lasso and not for each move.
        if (mLasso->isHidden())
            mLasso->viewDidMoveToSuperview();
        mLasso->setGeometry(DragQRect(bound->GetLassoRect()));
        mLasso->show();
        mLasso->raise();
    } else if (mLasso) {
        mLasso->hide();
    }
}

void MCBoardView::mouseDragInBox(QMouseEvent* event, MCItemBox* box)
{
    if (!event || !box)
        return;
    // Boxes report positions in their own coordinates, the board works in the view's: a pointer at
    // (5, 5) in a box at (100, 40) becomes (105, 45).
    dragInBoxAt(*event, box->mapTo(this, event->position().toPoint()));
}

void MCBoardView::dragInBoxAt(const QMouseEvent& event, const QPoint& point)
{
    const std::shared_ptr<MQDisplayBoard> bound = board();
    if (!bound)
        return;
    MQMouseEvent converted = convertEvent(event);
    // The event may still carry a box's coordinates; the point already mapped to the view replaces
    // them.
    converted.SetPoint(DragMQPoint(point));
    try {
        bound->MouseDragInBox(converted, DragMQRect(visibleRect()));
    } catch (const std::exception& e) {
        qWarning("Resizing the board item failed: %s", e.what());
    }
    // Runs after a failure as well, so the boxes show whatever the board did change before it
    // raised.
    syncData(false);
}

// One step of a drag. The board hears the move first and may change its mouse mode; everything
// after follows the mode it then has. It is reached from mouse moves and, while this view's own
// drag runs, from dragMoveEvent, that is, from inside startDrag.
void MCBoardView::dragMovedTo(const QPoint& point)
{
    const std::shared_ptr<MQDisplayBoard> bound = board();
    if (!bound)
        return;
    const QRect visible = visibleRect();
    // The inner zone in which nothing scrolls. With 800 by 600 visible from (0, 0) it covers x 25
    // to 774 and y 25 to 574, so a pointer at x = 780 starts the scroll delay.
    const QRect zone = visible.adjusted(kAutoScrollInset, kAutoScrollInset, -kAutoScrollInset, -kAutoScrollInset);
    // Kept to notice the step into move mode: beginMove has to run once per move, not for each
    // pointer event.
    const std::int32_t before = bound->GetMouseMode();
    try {
        bound->MouseDraggedTo(DragMQPoint(point), DragMQRect(visible));
    } catch (const std::exception& e) {
        qWarning("Dragging on the board failed: %s", e.what());
    }
    const std::int32_t mode = bound->GetMouseMode();
    if (before != MQDisplayBoard::kMouseMove && mode == MQDisplayBoard::kMouseMove)
        beginMove();
    // While only the boxes follow the pointer the board itself is
    // unchanged: moving them repaints what they uncover, and no more.
    const bool boxesFollow = mode == MQDisplayBoard::kMouseMove && bound->CanDragItemsOut() &&
                             ActiveDragSource() != this && visible.contains(point);
    if (boxesFollow)
        syncLasso();
    else
        syncData(false);
    // A resize stops at the visible edges and never scrolls.
    if (zone.contains(point) || mode == MQDisplayBoard::kMouseResize)
        stopAutoScroll();
    else
        startAutoScroll();
    if (mode != MQDisplayBoard::kMouseMove)
        return;
    // Does something only on boards that keep their items; showMovePreview in turn does something
    // only on those that let them go.
    moveDragImageToPoint(point);
    // The drag already carries the items; going on would displace the boxes again or start a
    // second drag inside the first.
    if (ActiveDragSource() == this)
        return;
    // Leaving the visible part ends the in-view move for good: startDrag returns only after its
    // drag is over, and has then ended the gesture.
    if (visible.contains(point))
        showMovePreview(point);
    else
        startDrag(point);
}

void MCBoardView::beginMove()
{
    const std::shared_ptr<MQDisplayBoard> bound = board();
    if (!bound)
        return;
    setCursor(Qt::ClosedHandCursor);
    // A box with a cursor of its own does not show the view's, so each selected box is set too.
    // endMovePreview undoes both.
    for (const MQUUID& id : bound->GetSelection())
        if (MCItemBox* box = getSubViewFrom(id))
            box->setCursor(Qt::ClosedHandCursor);
    if (bound->CanDragItemsOut() || bound->GetSelection().empty())
        return;
    // The board keeps its items: the view moves a picture of the first.
    MCItemBox* box = getSubViewFrom(bound->GetSelection().front());
    if (!box)
        return;
    delete mDragView;
    mDragView = new MCBoardViewDragItem(box->grab(), this);
    mDragView->setGeometry(box->geometry());
    // Stays hidden until moveDragImageToPoint has given it a place.
    mDragView->hide();
}

void MCBoardView::moveDragImageToPoint(const QPoint& point)
{
    const std::shared_ptr<MQDisplayBoard> bound = board();
    if (!bound || bound->CanDragItemsOut() || !mDragView)
        return;
    // Outside the view the picture is only hidden; it shows again as soon as the pointer returns.
    if (!rect().contains(point)) {
        mDragView->hide();
        return;
    }
    // Only x follows the pointer, snapped by the board and centred on the picture; y stays in the
    // row of the box. A picture 120 wide with a snapped x of 300 is placed at 240.
    const int x = bound->SnapDragPoint(DragMQPoint(point)).x - static_cast<int>(mDragView->width() * 0.5);
    mDragView->move(x, mDragView->y());
    mDragView->show();
    mDragView->raise();
    mDragView->update();
}

// Moves widgets only; the items' rectangles on the board stay as they are. Each place is worked
// out from the item's rectangle and the whole travel since the press, so steps do not add up. An
// item at x = 100 pressed at 130 shows at 140 when the pointer is at 170.
void MCBoardView::showMovePreview(const QPoint& point)
{
    const std::shared_ptr<MQDisplayBoard> bound = board();
    if (!bound || !bound->CanDragItemsOut())
        return;
    // The items move when the button comes up; until then their boxes
    // follow the pointer.
    const QPoint travel = point - mDragOrigin;
    const QRect visible = visibleRect();
    // Tells startDrag and endMovePreview that boxes stand away from their items and must be put
    // back.
    mMovePreview = true;
    for (const MQUUID& id : bound->GetSelection()) {
        MCItemBox* box = getSubViewFrom(id);
        const std::shared_ptr<MQItem> shown = box ? box->item() : nullptr;
        if (!shown)
            continue;
        // A box out of sight, before and after, waits: moving a child
        // widget costs a walk over its siblings.
        const QRect to = DragQRect(shown->GetRect()).translated(travel);
        if (!visible.intersects(to) && !visible.intersects(box->geometry()))
            continue;
        box->move(to.topLeft());
        ++mDragCounts.boxesMoved;
    }
}

// Ends both kinds of preview. The displaced boxes are synched to their items, so they land at the
// new place after an accepted move and return to the old one after a refused move.
void MCBoardView::endMovePreview()
{
    unsetCursor();
    const std::shared_ptr<MQDisplayBoard> bound = board();
    if (bound)
        for (const MQUUID& id : bound->GetSelection())
            if (MCItemBox* box = getSubViewFrom(id)) {
                box->unsetCursor();
                if (mMovePreview)
                    box->synchToData();
            }
    mMovePreview = false;
    delete mDragView;
    mDragView = nullptr;
}

// Boxes that are missing or not visible are left out. The result is empty when none remains, and
// startDrag then sets no picture.
QRect MCBoardView::selectionBounds() const
{
    QRect bounds;
    const std::shared_ptr<MQDisplayBoard> bound = board();
    if (!bound)
        return bounds;
    for (const MQUUID& id : bound->GetSelection())
        if (const MCItemBox* box = getSubViewFrom(id); box && box->isVisible())
            bounds = bounds.isEmpty() ? box->geometry() : bounds.united(box->geometry());
    return bounds;
}

// Outside a move, or on a board that keeps its items, the list is written empty.
// receiveItemBoxData takes such a list without changing anything.
QByteArray MCBoardView::itemBoxData() const
{
    std::list<MQUUID> items;
    const std::shared_ptr<MQDisplayBoard> bound = board();
    if (bound && bound->CanDragItemsOut() && bound->GetMouseMode() == MQDisplayBoard::kMouseMove)
        for (const MQUUID& id : bound->GetSelection())
            if (const std::shared_ptr<MQListItem> list = bound->GetListItem(id))
                items.push_back(list->GetUUID());
    const std::string bytes = MQWriteItemBoxData(items);
    // The length is passed along because the bytes are binary data and need not end at the first
    // zero.
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Hands the move over to a drag of the items' data and does not return before it is over. Events
// keep arriving meanwhile, so the board's or the view's state may differ afterwards.
void MCBoardView::startDrag(const QPoint& point)
{
    const std::shared_ptr<MQDisplayBoard> bound = board();
    if (!bound)
        return;
    stopAutoScroll();
    // The boxes go back: the drag's picture carries them now.
    if (mMovePreview)
        for (const MQUUID& id : bound->GetSelection())
            if (MCItemBox* box = getSubViewFrom(id))
                box->synchToData();
    mMovePreview = false;
    ++mDragCounts.drags;
    // Running the drag may destroy this view; no member is touched afterwards unless self still
    // holds.
    QPointer<MCBoardView> self(this);
    auto* drag = new QDrag(this);
    const QPointer<QDrag> guard(drag);
    drag->setMimeData(new MCItemBoxMimeData(this));
    if (bound->CanDragItemsOut()) {
        // Measured after the boxes went back, so the picture shows the selection in its resting
        // arrangement.
        const QRect bounds = selectionBounds();
        if (!bounds.isEmpty()) {
            QPixmap picture(bounds.size());
            picture.fill(Qt::transparent);
            QPainter painter(&picture);
            for (const MQUUID& id : bound->GetSelection())
                if (MCItemBox* box = getSubViewFrom(id); box && box->isVisible())
                    painter.drawPixmap(box->geometry().topLeft() - bounds.topLeft(), box->grab());
            painter.end();
            drag->setPixmap(picture);
            drag->setHotSpot(point - bounds.topLeft());
        }
    }
    // Must be set before the drag runs: dragMoveEvent and dropEvent tell this view's own items
    // from foreign ones by it.
    BoardActiveDragSource() = this;
    // Move when a board view of this program takes the items, copy when
    // another program does.
    if (const DragStarter& starter = BoardDragStarter())
        starter(*drag);
    else
        drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    // Cleared before endDrag, so that what runs there no longer takes the drag for active.
    BoardActiveDragSource() = nullptr;
    // The view, and the drag with it, may have gone while the drag ran.
    if (guard)
        guard->deleteLater();
    // The drag swallowed the button's release, so endDrag stands in for it with the pointer's
    // present position.
    if (self)
        endDrag(mapFromGlobal(PointerPosition()));
}

void MCBoardView::endDrag(const QPoint& point)
{
    endMovePreview();
    // Marks the release as already dealt with; beginGesture clears it at the next press.
    mDragEnded = true;
    if (const std::shared_ptr<MQDisplayBoard> bound = board()) {
        const MQMouseEvent up(false, false, false, GetTicks(), 1, DragMQPoint(point), false);
        try {
            bound->MouseUp(up);
            bound->KeyUp(MQKey(MQString("")));
        } catch (const std::exception& e) {
            qWarning("Ending the board drag failed: %s", e.what());
        }
    }
    syncData(false);
    makeSelfFirstResponder();
}

// Goes the way of a real drop and so gets the same checks and undo record. It must run while the
// board is still in move mode, since in another mode itemBoxData lists no item and nothing moves.
// The preview ends last, when the items have their final places.
void MCBoardView::releaseMove(const QPoint& point)
{
    try {
        receiveItemBoxData(itemBoxData(), point, true);
    } catch (const std::exception& e) {
        qWarning("Moving the board items failed: %s", e.what());
    }
    endMovePreview();
}

// ---- MCBoardView: dropping

bool MCBoardView::prepareForDrop(const std::list<MQUUID>& items, const QPoint& point, const MQPoint& origin)
{
    const std::shared_ptr<MQDisplayBoard> bound = board();
    if (!bound)
        return false;
    // A lasso or resize is a gesture of the board's own that a drop must not cut into.
    const std::int32_t mode = bound->GetMouseMode();
    if (mode == MQDisplayBoard::kMouseLasso || mode == MQDisplayBoard::kMouseResize)
        return false;
    const MQRect area = bound->GetDisplayArea();
    switch (bound->GetSubscriberType()) {
    case 0:
        // Every item must stay on the board, or none moves.
        for (const MQUUID& id : items)
            if (const std::shared_ptr<MQItem> item = bound->GetItem(id)) {
                // A copy, so a refusal leaves the items alone. In an area 150 wide, an item 40
                // wide at x = 50 dragged from 60 to 130 would reach 50 + 70 + 40 = 160, and the
                // whole drop is refused. Ids the board has no item for do not count.
                MQRect moved = item->GetRect();
                moved.origin.x += point.x() - origin.x;
                moved.origin.y += point.y() - origin.y;
                if (!DragRectInside(moved, area))
                    return false;
            }
        return true;
    case 1:
        return true;
    case 2:
        if (!bound->GetSelection().empty())
            if (const std::shared_ptr<MQItem> item = bound->GetItem(bound->GetSelection().front())) {
                // The display kind tells a beat's marker from a structure
                // point's; the list item's type cannot.
                if (item->GetRegistryIndex() == kDragBeatMarkerKind)
                    SendUsageEvent(MQString("SMMoveBeat"));
                else if (item->GetRegistryIndex() == kDragStructurePointMarkerKind)
                    SendUsageEvent(MQString("SMMoveSP"));
            }
        // Here the pointer alone decides; the items' rectangles are not looked at.
        return DragPointInside(DragMQPoint(point), area);
    default:
        return false;
    }
}

bool MCBoardView::receiveItemBoxData(const QByteArray& data, const QPoint& point, bool sameAsSource)
{
    const std::shared_ptr<MQDisplayBoard> bound = board();
    if (!bound)
        return false;
    const std::int32_t mode = bound->GetMouseMode();
    if (mode == MQDisplayBoard::kMouseLasso || mode == MQDisplayBoard::kMouseResize)
        return false;
    // Read whole before anything changes: damaged data raises here.
    const std::list<MQUUID> items = MQReadItemBoxData(std::string_view(data.constData(), static_cast<std::size_t>(data.size())));
    // With no known source, as for another program's drag, the drop point serves as origin and the
    // travel is zero.
    MCBoardView* source = sameAsSource ? this : ActiveDragSource();
    const MQPoint origin = source ? source->dragOrigin() : DragMQPoint(point);
    if (!prepareForDrop(items, point, origin))
        return false;
    // An empty list counts as taken, before the mode is checked, so it raises nothing and leaves
    // no undo record.
    if (items.empty())
        return true;
    // The board's mode must agree with the caller: items from this view come with a move in
    // progress, items from elsewhere find the board idle. A mismatch raises before any item moves.
    if (sameAsSource) {
        if (mode != MQDisplayBoard::kMouseMove)
            throw MCUnexpectedDragModeException("isSameAsSource needs to be updated?");
        moveDroppedItems(items, point.x() - origin.x, point.y() - origin.y);
    } else {
        if (mode != MQDisplayBoard::kMouseIdle)
            throw MCUnexpectedDragModeException("isSameAsSource needs to be updated");
        bound->DropItemsAt(DragMQPoint(point), items);
    }
    syncData(false);
    return true;
}

void MCBoardView::moveDroppedItems(const std::list<MQUUID>& items, int dx, int dy)
{
    const std::shared_ptr<MQDisplayBoard> bound = board();
    // A release where the press began would otherwise leave an undo step that changes nothing.
    if (!bound || (dx == 0 && dy == 0))
        return;
    // Lives until the function returns, so the record and all the moves below fall within one
    // group. The record is made before the first item moves. Without a script the items move
    // unrecorded.
    std::unique_ptr<MQUndoGroup> group;
    if (MQScript* script = bound->GetScript()) {
        group = std::make_unique<MQUndoGroup>(script, kMQUndoMoveBoardItems, false);
        MQBoardMovedItems record{{}, bound->GetSubscriberId(), 0};
        for (const MQUUID& id : items)
            record.items.push_back(bound->GetListItem(id));
        script->RecordInUndoGroup(kMQUndoMoveBoardItems, &record);
    }
    for (const MQUUID& id : items)
        if (const std::shared_ptr<MQItem> item = bound->GetItem(id))
            bound->MoveItemRect(*item, dx, dy, MQPoint(0, 0));
}

void MCBoardView::dragEnterEvent(QDragEnterEvent* event)
{
    // Only the format is checked; the data is not read before the drop.
    if (board() && event->mimeData() && event->mimeData()->hasFormat(QString::fromLatin1(kMQItemBoxDataType))) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void MCBoardView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!board() || !event->mimeData() || !event->mimeData()->hasFormat(QString::fromLatin1(kMQItemBoxDataType))) {
        event->ignore();
        return;
    }
    // The source's own moves still feed its board while its drag runs.
    if (ActiveDragSource() == this)
        dragMovedTo(event->position().toPoint());
    // The pointer's place is not judged here: a spot where the items do not fit is refused only at
    // the drop.
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void MCBoardView::dropEvent(QDropEvent* event)
{
    // Decides between moving the board's own items and taking in foreign ones.
    const bool same = ActiveDragSource() == this;
    bool accepted = false;
    // Qt does not support exceptions leaving an event handler, so what receiveItemBoxData raises
    // ends here as a warning and an ignored drop.
    try {
        if (event->mimeData() && event->mimeData()->hasFormat(QString::fromLatin1(kMQItemBoxDataType)))
            accepted = receiveItemBoxData(DragBytes(event->mimeData()), event->position().toPoint(), same);
    } catch (const MCUnexpectedDragModeException& e) {
        qWarning("UnexpectedDragModeException: %s", e.GetMessage().c_str());
    } catch (const MQException& e) {
        qWarning("The dropped board items were refused: %s", e.GetMessage().c_str());
    } catch (const std::exception& e) {
        qWarning("The dropped board items were refused: %s", e.what());
    }
    if (accepted) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
    update();
}

// ---- MCBoardView: auto-scroll

void MCBoardView::startAutoScroll()
{
    // Each pointer move outside the inner zone comes through here and starts the delay afresh,
    // even when steps were already running. The pointer has to rest for 250 ms before the view
    // scrolls.
    stopAutoScroll();
    const std::shared_ptr<MQDisplayBoard> bound = board();
    if (!bound || bound->GetMouseMode() == MQDisplayBoard::kMouseIdle)
        return;
    mAutoScrollRepeating = false;
    mAutoScrollTimer.setSingleShot(true);
    mAutoScrollTimer.start(kAutoScrollDelayMilliseconds);
}

void MCBoardView::startAutoScrollWithTimer()
{
    if (!board())
        return;
    stopAutoScroll();
    mAutoScrollRepeating = true;
    mAutoScrollTimer.setSingleShot(false);
    // Replaces the single delay with a repeating timer: one step each 50 ms, 20 a second, until
    // stopAutoScroll.
    mAutoScrollTimer.start(kAutoScrollStepMilliseconds);
}

void MCBoardView::stopAutoScroll()
{
    mAutoScrollTimer.stop();
    mAutoScrollRepeating = false;
}

// One timer serves both phases; the flag tells the end of the delay from a step.
void MCBoardView::autoScrollTimerFired()
{
    if (mAutoScrollRepeating)
        autoScrollWithTimer();
    else
        startAutoScrollWithTimer();
}

void MCBoardView::autoScrollWithTimer()
{
    const std::shared_ptr<MQDisplayBoard> bound = board();
    if (!bound)
        return;
    // Asked anew at each step, because a resting pointer sends no events while the view moves
    // beneath it.
    const QPoint point = mapFromGlobal(PointerPosition());
    const MQPoint before = scrollOrigin();
    bool going = false;
    try {
        going = bound->AutoScroll(DragMQPoint(point), DragMQRect(visibleRect()), this);
    } catch (const std::exception& e) {
        qWarning("Scrolling the board failed: %s", e.what());
    }
    // The board moved the view's origin; the scroll area follows it.
    const MQPoint after = scrollOrigin();
    // A widget in a QScrollArea has the viewport as parent and the area as grandparent. The bars
    // move by the difference: an origin going from 100 to 120 adds 20 to the bar's value.
    if (after.x != before.x || after.y != before.y)
        if (auto* scroll = qobject_cast<QScrollArea*>(parentWidget() ? parentWidget()->parentWidget() : nullptr)) {
            scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->value() + after.x - before.x);
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->value() + after.y - before.y);
        }
    // A failure leaves going false, so a board that raises stops the timer and does not warn again
    // at every step.
    if (!going) {
        stopAutoScroll();
    } else if (bound->GetMouseMode() == MQDisplayBoard::kMouseMove) {
        // Mapped again, since the scroll moved the view under the pointer and the earlier point is
        // out of date. Only the preview is renewed; a step of the timer never starts a drag.
        const QPoint moved = mapFromGlobal(PointerPosition());
        moveDragImageToPoint(moved);
        if (visibleRect().contains(moved))
            showMovePreview(moved);
    }
    syncLasso();
}
