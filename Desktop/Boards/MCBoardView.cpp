// The view of one display board.
#include "Desktop/Boards/MCBoardView.h"

#include "Common/Boards/MQBoardMessages.h"
#include "Common/Boards/MQBoardUndo.h"
#include "Common/Foundation/MQIdleTime.h"
#include "Common/Foundation/MQKey.h"
#include "Common/Foundation/MQMouseEvent.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQUndoable.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptModel/MQListMgr.h"
#include "Desktop/Boards/MCBoardUndo.h"
#include "Desktop/Boards/MCDisplayBoardDelegate.h"
#include "Desktop/Boards/MCItemBox.h"
#include "Desktop/Framework/MCGraphicsImp.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>

#include <cstring>

namespace {

MCBoardView::PointerQuery& BoardPointerQuery()
{
    // A static shared by all board views: a query set once serves each of them, and an empty one
    // means the real pointer is asked.
    static MCBoardView::PointerQuery query;
    return query;
}

MCBoardView::ActiveQuery& BoardActiveQuery()
{
    static MCBoardView::ActiveQuery query;
    return query;
}

bool BoardApplicationIsActive()
{
    if (const MCBoardView::ActiveQuery& query = BoardActiveQuery())
        return query();
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

// The resize diagonals: drawn once, hot spot in the middle.
const QCursor& BoardDiagonalCursor(bool northEast)
{
    // Made on first use, because a QCursor needs the GUI application to exist.
    static const QCursor fDiag(Qt::SizeFDiagCursor);
    static const QCursor bDiag(Qt::SizeBDiagCursor);
    // True gives the diagonal from top left to bottom right, false the other one.
    return northEast ? fDiag : bDiag;
}

QRect BoardQRect(const MQRect& rect) { return QRect(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height); }

MQRect BoardMQRect(const QRect& rect) { return MQRect(rect.x(), rect.y(), rect.width(), rect.height()); }

} // namespace

// ---- MCBoardViewPopover

MCBoardViewPopover::MCBoardViewPopover(MCBoardView* board)
    : QWidget(board, Qt::ToolTip | Qt::FramelessWindowHint), mBoard(board)
{
    // The popover is a window of its own; shown without activating, it leaves the keyboard where
    // it was.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QStringLiteral("boardPopover"));
}

void MCBoardViewPopover::addToPopup(MCItemBox* box)
{
    // Adding replaces what was listed, so this way the popover holds one box at a time.
    mItems.clear();
    mItems.emplace_back(box);
}

void MCBoardViewPopover::removeFromPopup(MCItemBox* box)
{
    std::erase(mItems, QPointer<MCItemBox>(box));
}

void MCBoardViewPopover::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setClipRect(event->rect());
    painter.fillRect(rect(), Qt::white);
    for (const QPointer<MCItemBox>& box : mItems) {
        // The list holds QPointers, so a box destroyed while listed reads as null here.
        if (!box)
            continue;
        MQGraphics graphics(new MCGraphicsImp(&painter, MQRect(0, 0, width(), height())));
        box->drawPopup(graphics);
    }
}

// ---- MCBoardView

std::size_t MCBoardView::UUIDHash::operator()(const MQUUID& id) const noexcept
{
    // The id must supply 16 bytes, copied as two halves. The second is multiplied by an odd
    // constant before the exclusive or; with a plain one, equal halves such as 5 and 5 would
    // cancel to 0 and swapped halves would collide.
    std::uint64_t halves[2];
    std::memcpy(halves, id.data(), sizeof halves);
    return std::hash<std::uint64_t>()(halves[0] ^ (halves[1] * 0x9E3779B97F4A7C15ull));
}

MCBoardView::MCBoardView(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    // Delivers moves with no button held, which mouseMoveEvent uses to reset the cursor.
    setMouseTracking(true);
    mItemBoxMap.max_load_factor(1.0f);
    mPopupTimer.setInterval(kPopupMilliseconds);
    connect(&mPopupTimer, &QTimer::timeout, this, &MCBoardView::expirePopupTimer);
    connect(&mAutoScrollTimer, &QTimer::timeout, this, &MCBoardView::autoScrollTimerFired);
}

MCBoardView::~MCBoardView()
{
    stopPopupTimer();
    stopAutoScroll();
    // The boxes go before the widget's own children do.
    mNotificationListener.reset();
    // The map owns the boxes, while Qt also lists them as this widget's children. Destroying them
    // here takes them off that list, so the QWidget destructor does not delete them a second time.
    mItemBoxMap.clear();
}

void MCBoardView::SetPointerQuery(PointerQuery query) { BoardPointerQuery() = std::move(query); }

QPoint MCBoardView::PointerPosition()
{
    if (const PointerQuery& query = BoardPointerQuery())
        return query();
    return QCursor::pos();
}

void MCBoardView::SetApplicationActiveQuery(ActiveQuery query) { BoardActiveQuery() = std::move(query); }

// Binds the view to a board; an expired pointer changes nothing and leaves an earlier binding in
// place. On a second call the popover is reused, while the listener and the delegate are replaced.
void MCBoardView::initWithBoard(const std::weak_ptr<MQDisplayBoard>& weak)
{
    const std::shared_ptr<MQDisplayBoard> bound = weak.lock();
    if (!bound)
        return;
    mBoard = weak;
    mFirstRun = true;
    mAllowsFirstResponder = true;
    setFocusPolicy(Qt::ClickFocus);
    setAcceptDrops(true);
    // The scroll area is the grandparent, as QScrollArea puts its viewport in between. The view
    // must already sit in it, or the scroll bar policies stay as they are.
    if (auto* scroll = qobject_cast<QScrollArea*>(parentWidget() ? parentWidget()->parentWidget() : nullptr);
        scroll && bound->GetSubscriberType() == 2) {
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    if (!mPopover)
        mPopover = new MCBoardViewPopover(this);
    // The old listener goes before the new one is made, so the two never exist together.
    mNotificationListener.reset();
    mNotificationListener = std::make_unique<MCBoardViewNotificationListener>(this, bound->GetScript());
    mBoardDelegate = std::make_shared<MCDisplayBoardDelegate>(this);
    bound->AddDelegate(mBoardDelegate);
    // The story map paints every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent, bound->IsOpaque());
    const MQRect area = bound->GetDisplayArea();
    // setFrame reads mBoard, so the binding above has to come first.
    if (!area.IsEmpty())
        setFrame(BoardQRect(area));
    syncData(true);
}

// Takes the binding apart again. The popover goes before the boxes it points to, and its pointer
// is cleared because initWithBoard makes a new one only when it is null.
void MCBoardView::revertView()
{
    stopPopupTimer();
    stopAutoScroll();
    delete mPopover;
    mPopover = nullptr;
    mNotificationListener.reset();
    mBoardDelegate.reset();
    mItemBoxMap.clear();
    mBoard.reset();
}

void MCBoardView::setAllowsFirstResponder(bool allows)
{
    // The flag governs makeSelfFirstResponder, the policy below governs focus by click; both must
    // change together.
    mAllowsFirstResponder = allows;
    setFocusPolicy(allows ? Qt::ClickFocus : Qt::NoFocus);
}

// Returns the box for the id, making it when there is none yet, so a repeated call gives the same
// box. Null when the board is gone or has no such item.
MCItemBox* MCBoardView::addBeatToView(const MQUUID& id)
{
    const std::shared_ptr<MQDisplayBoard> bound = board();
    if (!bound)
        return nullptr;
    const std::shared_ptr<MQListItem> list = bound->GetListItem(id);
    if (!list)
        return nullptr;
    const std::shared_ptr<MQItem> shown = list->GetItemForSubscriber(bound->GetSubscriberId());
    if (MCItemBox* existing = getSubViewFrom(id))
        return existing;
    auto made = std::make_unique<MCItemBox>(shown, list, this);
    MCItemBox* box = made.get();
    // The box enters the map before it is set up, so a lookup by id during initialize or
    // synchToData finds it.
    mItemBoxMap.emplace(id, std::move(made));
    box->initialize();
    box->synchToData();
    // Qt keeps a child added to a visible parent hidden until it is shown.
    box->show();
    // With the first box the board is no longer empty, so its background is drawn again as well.
    if (mItemBoxMap.size() == 1)
        update();
    return box;
}

MCItemBox* MCBoardView::getSubViewFrom(const MQUUID& id) const
{
    const auto found = mItemBoxMap.find(id);
    return found == mItemBoxMap.end() ? nullptr : found->second.get();
}

void MCBoardView::addItems(const std::list<MQUUID>& ids)
{
    for (const MQUUID& id : ids)
        if (!getSubViewFrom(id))
            addBeatToView(id);
}

void MCBoardView::removeItems(const std::list<MQUUID>& ids)
{
    for (const MQUUID& id : ids) {
        const auto found = mItemBoxMap.find(id);
        if (found == mItemBoxMap.end())
            continue;
        // The popover lets go of the box first, because erasing the map entry destroys it.
        if (mPopover)
            mPopover->removeFromPopup(found->second.get());
        mItemBoxMap.erase(found);
    }
}

void MCBoardView::updateItems(const std::list<MQUUID>& ids)
{
    for (const MQUUID& id : ids)
        if (MCItemBox* box = getSubViewFrom(id))
            box->synchToData();
}

// Brings the box widgets into the board's z-order. With make it also creates missing boxes, syncs
// each listed box to its item and hides the boxes no longer listed; without make it only reorders
// boxes that exist.
void MCBoardView::restackBoxes(bool make)
{
    const std::shared_ptr<MQDisplayBoard> bound = board();
    if (!bound)
        return;
    const std::vector<MQUUID> order = bound->GetZOrder();
    std::vector<MCItemBox*> stacked;
    stacked.reserve(order.size());
    // The z-order has its front item first, so it is walked backwards: A, B, C gives stacked C, B,
    // A, and A is raised last.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        MCItemBox* box = getSubViewFrom(*it);
        if (!box && make)
            box = addBeatToView(*it);
        if (!box)
            continue;
        if (make)
            box->synchToData();
        stacked.push_back(box);
    }
    // Each raised box goes on top: the last z-order entry ends at the back.
    // Raising walks the children, so an order that holds is left alone.
    std::vector<MCItemBox*> present;
    present.reserve(stacked.size());
    // Qt keeps children from back to front, the same direction as stacked, so the two lists
    // compare directly. isHidden is asked rather than isVisible, since no box is visible while the
    // board view itself is not.
    for (QObject* child : children())
        if (auto* box = qobject_cast<MCItemBox*>(child); box && !box->isHidden())
            present.push_back(box);
    if (present != stacked)
        for (MCItemBox* box : stacked)
            box->raise();
    if (make) {
        // Boxes of items no longer in the order leave the view, kept.
        std::unordered_map<const MCItemBox*, bool> kept;
        for (MCItemBox* box : stacked)
            kept.emplace(box, true);
        // A hidden box stays in the map, so the same widget is found again if its id returns to
        // the order. removeItems is what destroys single boxes.
        for (const auto& [id, box] : mItemBoxMap)
            if (!kept.count(box.get()))
                box->hide();
    }
}

// A full sync takes over the board's scroll origin and rebuilds the boxes between BeginRebuild and
// EndRebuild. A partial one, or a full one on a board not yet initialized, only refreshes the
// lasso and repaints.
void MCBoardView::syncData(bool full)
{
    const std::shared_ptr<MQDisplayBoard> bound = board();
    if (!bound)
        return;
    if (bound->IsInitialized() && full) {
        setScrollOrigin(bound->GetScrollOrigin());
        if (mBoardDelegate && bound->GetScript())
            mBoardDelegate->BeginRebuild(*bound);
        restackBoxes(true);
        if (mBoardDelegate && bound->GetScript())
            mBoardDelegate->EndRebuild(*bound);
    }
    syncLasso();
    update();
}

void MCBoardView::handleUpdateMessage(const MQNotification& notification)
{
    // Notifications that carry another kind of message fail the cast and are ignored; the update's
    // name then picks the action.
    const auto* message = dynamic_cast<const MQUpdateBoardMessage*>(notification.GetMessage());
    if (!message)
        return;
    const std::list<MQUUID> ids = message->GetItemIds();
    const std::string& name = message->GetUpdateName();
    if (name == MQUpdateBoardRemoveItemMessage::kUpdateName)
        removeItems(ids);
    else if (name == MQUpdateBoardAddItemMessage::kUpdateName)
        addItems(ids);
    else if (name == MQUpdateBoardDisplayChangeItemMessage::kUpdateName)
        updateItems(ids);
    else if (name == MQUpdateBoardInvalidateDisplayMessage::kUpdateName)
        update();
    else if (name == MQUpdateBoardShowBoardItem::kUpdateName)
        showBoardItem(ids, *message);
}

// Selects the first item listed and scrolls so that it lies in the middle; further ids are not
// used.
void MCBoardView::showBoardItem(const std::list<MQUUID>& ids, const MQUpdateBoardMessage& message)
{
    const std::shared_ptr<MQDisplayBoard> bound = board();
    // A message the board itself sent is ignored, so the view does not scroll in answer to its own
    // board.
    if (!bound || ids.empty() || message.GetSender() == bound.get())
        return;
    const std::shared_ptr<MQListItem> list = bound->GetListItem(ids.front());
    if (!list)
        return;
    bound->SelectOnly(list);
    const std::shared_ptr<MQItem> shown = list->GetItemForSubscriber(bound->GetSubscriberId());
    if (!shown)
        return;
    const MQRect r = shown->GetRect();
    const QRect b = superviewBounds();
    // Item centre minus half the viewport: an item at x 400, 200 wide, in a viewport 600 wide
    // gives 400 + 100 - 300 = 200. Near the left edge the result can be negative: x 50 and width
    // 100 give -200.
    const MQPoint origin(r.origin.x + r.size.width / 2 - b.width() / 2, r.origin.y + r.size.height / 2 - b.height() / 2);
    if (mBoardDelegate) {
        mBoardDelegate->SetActiveScrollPosition(*bound, origin);
        mBoardDelegate->RestoreScrollOrigin(*bound);
    }
}

// Before a board is bound the frame is taken whole. Afterwards only its size counts, and an empty
// frame or display area leaves the present size alone.
void MCBoardView::setFrame(const QRect& frame)
{
    const std::shared_ptr<MQDisplayBoard> bound = board();
    if (!bound) {
        setGeometry(frame);
        return;
    }
    const MQRect area = bound->GetDisplayArea();
    if (area.IsEmpty() || frame.isEmpty())
        return;
    // A board that does not accept the view's frame is sized by its display area, whatever the
    // caller asked for.
    const QRect wanted = bound->AcceptsViewFrame() ? frame : BoardQRect(area);
    // Qt's own limit on a widget's size.
    resize(std::min(wanted.width(), QWIDGETSIZE_MAX), std::min(wanted.height(), QWIDGETSIZE_MAX));
}

void MCBoardView::viewDidResize()
{
    if (const std::shared_ptr<MQDisplayBoard> bound = board()) {
        // The visible width is passed, not the widget's own, which can be wider than the viewport.
        bound->ViewResized(visibleRect().width());
        update();
    }
}

void MCBoardView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    viewDidResize();
}

void MCBoardView::adjustScroll(const QPoint& proposed)
{
    // The popover is placed in global coordinates, so it would stay behind when its box scrolls
    // away.
    closePopover();
    const std::shared_ptr<MQDisplayBoard> bound = board();
    if (!bound)
        return;
    switch (bound->GetMouseMode()) {
    // During a move, a lasso or a resize the stored origin keeps its value although the scroll
    // bars have moved.
    case MQDisplayBoard::kMouseMove:
    case MQDisplayBoard::kMouseLasso:
    case MQDisplayBoard::kMouseResize:
        break;
    default:
        mOriginInBoardCoords = QPointF(proposed);
        break;
    }
    if (mItemBoxMap.empty())
        update();
}

MQPoint MCBoardView::scrollOrigin() const
{
    // The casts drop the fraction toward zero: 10.7 gives 10 and -10.7 gives -10.
    return MQPoint(static_cast<int>(mOriginInBoardCoords.x()), static_cast<int>(mOriginInBoardCoords.y()));
}

void MCBoardView::setScrollOrigin(const MQPoint& origin) { mOriginInBoardCoords = QPointF(origin.x, origin.y); }

void MCBoardView::adjustOriginX(int dx, int dy) { mOriginInBoardCoords += QPointF(dx, dy); }

QRect MCBoardView::superviewBounds() const
{
    if (const QWidget* viewport = parentWidget())
        return QRect(QPoint(0, 0), viewport->size());
    return rect();
}

QRect MCBoardView::visibleRect() const { return visibleRegion().boundingRect(); }

// Grows the display area until it also covers the visible window; it is never made smaller here.
// With an area from 0 to 1000 and a viewport 600 wide at origin 500, right is max(1100, 1000) =
// 1100, so the width becomes 1100. An origin of -50 would move the left edge to -50.
void MCBoardView::syncDisplayArea(bool notify)
{
    const std::shared_ptr<MQDisplayBoard> bound = board();
    if (!bound)
        return;
    const MQRect a = bound->GetDisplayArea();
    const QRect v = superviewBounds();
    const MQPoint o = scrollOrigin();
    const int left = std::min(o.x, a.origin.x);
    const int top = std::min(o.y, a.origin.y);
    const int right = std::max(o.x + v.width(), a.origin.x + a.size.width);
    const int bottom = std::max(o.y + v.height(), a.origin.y + a.size.height);
    const MQRect grown(left, top, right - left, bottom - top);
    if (grown.size.width != a.size.width || grown.size.height != a.size.height || left != a.origin.x ||
        top != a.origin.y)
        bound->SetDisplayArea(grown);
    // The area is read from the board again, so the delegate gets what the board holds now and not
    // the local rectangle.
    if (notify && mBoardDelegate)
        mBoardDelegate->SetDisplayArea(*bound, bound->GetDisplayArea());
}

void MCBoardView::scrollPoint(const MQPoint& point)
{
    QWidget* viewport = parentWidget();
    auto* scroll = qobject_cast<QScrollArea*>(viewport ? viewport->parentWidget() : nullptr);
    if (!scroll)
        return;
    // setValue clamps to the bar's range, so a point beyond the end stops at the end. A changed
    // value comes back through scrollContentsBy to adjustScroll.
    scroll->horizontalScrollBar()->setValue(point.x);
    scroll->verticalScrollBar()->setValue(point.y);
}

// Finds the widget a point belongs to: null outside the view or on a disabled board, otherwise a
// box, a widget inside a box, or the board view itself.
QWidget* MCBoardView::hitTest(const QPoint& point) const
{
    const std::shared_ptr<MQDisplayBoard> bound = board();
    if (bound && !bound->IsEnabled())
        return nullptr;
    if (!rect().contains(point))
        return nullptr;
    QWidget* hit = childAt(point);
    if (!hit)
        return const_cast<MCBoardView*>(this);
    if (qobject_cast<MCItemBox*>(hit))
        return hit;
    // A widget inside a box is returned only while the box is selected; until then the board view
    // is returned in its place.
    if (auto* box = qobject_cast<MCItemBox*>(hit->parentWidget()))
        return box->isSelected() ? hit : const_cast<MCBoardView*>(this);
    return const_cast<MCBoardView*>(this);
}

MQMouseEvent MCBoardView::convertEvent(const QMouseEvent& event) const
{
    const Qt::KeyboardModifiers held = event.modifiers();
    // The position is relative to this widget, and it is handed to the board as board coordinates.
    const QPoint at = event.position().toPoint();
    // Control (Qt's Meta on a Mac keyboard) is not carried: it makes a
    // right click instead.
    return MQMouseEvent((held & Qt::ControlModifier) != 0, (held & Qt::AltModifier) != 0,
                        (held & Qt::ShiftModifier) != 0, GetTicks(), event.type() == QEvent::MouseButtonDblClick ? 2 : 1,
                        MQPoint(at.x(), at.y()), event.button() == Qt::RightButton);
}

// On a Mac, Qt reports Command as ControlModifier and Control as MetaModifier, hence the crossed
// names. The codes are combined by or: Command with Shift gives kCommandKeyCode | kShiftKeyCode,
// and no modifier gives 0.
std::uint32_t MCBoardView::modifierKeyCode(Qt::KeyboardModifiers held)
{
    std::uint32_t code = 0;
    if (held & Qt::ControlModifier)
        code |= kCommandKeyCode;
    if (held & Qt::ShiftModifier)
        code |= kShiftKeyCode;
    if (held & Qt::MetaModifier)
        code |= kControlKeyCode;
    if (held & Qt::AltModifier)
        code |= kOptionKeyCode;
    return code;
}

void MCBoardView::pressOnBoard(QMouseEvent* event)
{
    const std::shared_ptr<MQDisplayBoard> bound = board();
    if (!bound)
        return;
    MQKey modifiers(MQString(""));
    modifiers.SetPlatformCode(modifierKeyCode(event->modifiers()));
    // The held modifiers go to the board as a key press of their own, ahead of the mouse event.
    // mouseReleaseEvent sends the KeyUp after its MouseUp.
    bound->KeyDown(modifiers);
    const MQMouseEvent converted = convertEvent(*event);
    if (event->modifiers() & Qt::MetaModifier) {
        // The Mac's Control-click is a right click.
        // Board coordinates, not the window's: the board knows no window.
        bound->RightMouseDown(converted, converted.GetPoint());
        bound->RightMouseUp(converted, converted.GetPoint());
    } else {
        bound->MouseDown(converted);
    }
    syncData(false);
}

void MCBoardView::mousePressEvent(QMouseEvent* event)
{
    if (!board())
        return;
    if (event->button() == Qt::RightButton) {
        rightMouseDown(event);
        return;
    }
    makeSelfFirstResponder();
    // A Control-click starts no gesture, because pressOnBoard turns it into a right click.
    if (!(event->modifiers() & Qt::MetaModifier))
        beginGesture(event->position().toPoint());
    pressOnBoard(event);
}

// Qt sends this event in place of the second press, so the board gets that press from here, as a
// MouseDown with a count of 2. The release arrives in mouseReleaseEvent as usual.
void MCBoardView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const std::shared_ptr<MQDisplayBoard> bound = board();
    if (!bound || event->button() != Qt::LeftButton)
        return;
    MQMouseEvent converted = convertEvent(*event);
    converted.SetClickCount(2);
    bound->MouseDown(converted);
    syncData(false);
}

void MCBoardView::mouseReleaseEvent(QMouseEvent* event)
{
    const std::shared_ptr<MQDisplayBoard> bound = board();
    if (!bound || event->button() == Qt::RightButton)
        return;
    if (mDragEnded) {
        // The drag out of the view ended the gesture already.
        mDragEnded = false;
        return;
    }
    stopAutoScroll();
    // The mode has to be read, and the move released, before MouseUp reaches the board, which may
    // end the mode.
    if (bound->GetMouseMode() == MQDisplayBoard::kMouseMove)
        releaseMove(event->position().toPoint());
    bound->MouseUp(convertEvent(*event));
    bound->KeyUp(MQKey(MQString("")));
    syncData(false);
}

void MCBoardView::mouseMoveEvent(QMouseEvent* event)
{
    // A bare move over the board sets the plain cursor.
    if (event->buttons() == Qt::NoButton) {
        unsetCursor();
        return;
    }
    // Once a drag has ended early, further moves are ignored until the release clears mDragEnded.
    if (!(event->buttons() & Qt::LeftButton) || mDragEnded)
        return;
    const QPoint point = event->position().toPoint();
    const std::shared_ptr<MQDisplayBoard> bound = board();
    const std::int32_t mode = bound ? bound->GetMouseMode() : MQDisplayBoard::kMouseIdle;
    // The first step lets the board choose the resize (and report it);
    // the steps after it are the box's.
    if (mPressedBox && mPressZone >= MQDisplayBoard::kZoneLeft && mode == MQDisplayBoard::kMouseResize)
        dragInBoxAt(*event, point);
    else
        dragMovedTo(point);
}

void MCBoardView::rightMouseDown(QMouseEvent* event)
{
    // Converted at once: Qt's event object is gone by the time a delayed call runs, so the lambda
    // below captures copies.
    const MQMouseEvent converted = convertEvent(*event);
    const QPoint w = event->position().toPoint();
    const bool wasActive = BoardApplicationIsActive();
    if (!wasActive && window())
        window()->activateWindow();
    makeSelfFirstResponder();
    // Asked a second time, because activateWindow may have taken effect already; then no delay is
    // needed.
    if (wasActive || BoardApplicationIsActive()) {
        finishRightMouseDown(w, converted);
        return;
    }
    // The view is the timer's context object, so the call is dropped if the view is destroyed
    // first.
    QTimer::singleShot(kRightClickDelayMilliseconds, this, [this, w, converted] { finishRightMouseDown(w, converted); });
}

void MCBoardView::finishRightMouseDown(const QPoint& point, const MQMouseEvent& event)
{
    if (const std::shared_ptr<MQDisplayBoard> bound = board()) {
        // Down and up are sent together, since mouseReleaseEvent ignores the right button and
        // would not deliver the second half.
        bound->RightMouseDown(event, MQPoint(point.x(), point.y()));
        bound->RightMouseUp(event, MQPoint(point.x(), point.y()));
    }
    syncData(false);
}

void MCBoardView::keyPressEvent(QKeyEvent* event)
{
    const std::shared_ptr<MQDisplayBoard> bound = board();
    if (!bound)
        return;
    MQKey key(MQString(""));
    for (const QChar c : event->text()) {
        // 8 and 127 are the backspace and delete control characters. The key code tested below has
        // the last word: a Key_Delete event with the text 127 becomes kDelete here and then
        // kFwdDelete.
        if (c.unicode() == 127 || c.unicode() == 8)
            key = MQKey(MQKey::kDelete);
    }
    if (event->key() == Qt::Key_Backspace)
        key = MQKey(MQKey::kDelete);
    else if (event->key() == Qt::Key_Delete)
        key = MQKey(MQKey::kFwdDelete);
    bound->KeyDown(key);
    syncData(false);
    // Accepted whatever the key was, so the event does not go on to the parent widget.
    event->accept();
}

void MCBoardView::keyReleaseEvent(QKeyEvent* event) { event->accept(); }

void MCBoardView::focusInEvent(QFocusEvent* event)
{
    // The scroll origin is saved both when focus arrives and when it leaves.
    if (const std::shared_ptr<MQDisplayBoard> bound = board())
        bound->SaveScrollOrigin();
    QWidget::focusInEvent(event);
}

void MCBoardView::focusOutEvent(QFocusEvent* event)
{
    if (const std::shared_ptr<MQDisplayBoard> bound = board())
        bound->SaveScrollOrigin();
    QWidget::focusOutEvent(event);
}

void MCBoardView::makeSelfFirstResponder()
{
    if (mAllowsFirstResponder)
        setFocus(Qt::MouseFocusReason);
}

// Corners are two edge flags combined by or, and opposite corners share a diagonal. An item that
// cannot be resized shows the hand or the arrow wherever the pointer is, so the boundary matters
// only for resizable ones.
QCursor MCBoardView::cursorForBoundary(std::int32_t boundary, const std::shared_ptr<MQItem>& item) const
{
    if (!item)
        return QCursor(Qt::ArrowCursor);
    if (!item->IsResizable())
        return QCursor(item->IsMovable() ? Qt::OpenHandCursor : Qt::ArrowCursor);
    switch (boundary) {
    case MQDisplayBoard::kZoneBody:
        return QCursor(Qt::OpenHandCursor);
    case MQDisplayBoard::kZoneLeft:
    case MQDisplayBoard::kZoneRight:
        return QCursor(Qt::SizeHorCursor);
    case MQDisplayBoard::kZoneTop:
    case MQDisplayBoard::kZoneBottom:
        return QCursor(Qt::SizeVerCursor);
    case MQDisplayBoard::kZoneLeft | MQDisplayBoard::kZoneTop:
    case MQDisplayBoard::kZoneRight | MQDisplayBoard::kZoneBottom:
        return BoardDiagonalCursor(true);
    case MQDisplayBoard::kZoneRight | MQDisplayBoard::kZoneTop:
    case MQDisplayBoard::kZoneLeft | MQDisplayBoard::kZoneBottom:
        return BoardDiagonalCursor(false);
    default:
        return QCursor(Qt::ArrowCursor);
    }
}

// Sets the cursor for whatever box lies under the point; the box passed in is only tested for
// null. True is returned even when the point is over no box and the board gets the arrow.
bool MCBoardView::cursorUpdateFromItemBox(const QPoint& point, MCItemBox* box)
{
    if (!box)
        return false;
    QWidget* hit = childAt(point);
    MCItemBox* over = qobject_cast<MCItemBox*>(hit);
    // The hit may be a widget inside a box, so its parent is tried as well.
    if (!over && hit && !qobject_cast<MCBoardView*>(hit))
        over = qobject_cast<MCItemBox*>(hit->parentWidget());
    if (over) {
        // The point comes in the view's coordinates and is mapped to the box's own before the
        // boundary is asked.
        const std::int32_t boundary = over->boundaryForPoint(over->mapFrom(this, point));
        const std::shared_ptr<MQItem> shown = over->item();
        if (shown)
            shown->SetBoardBoundary(boundary);
        over->setCursor(cursorForBoundary(boundary, shown));
    } else {
        setCursor(Qt::ArrowCursor);
    }
    return true;
}

bool MCBoardView::isOpaque() const
{
    const std::shared_ptr<MQDisplayBoard> bound = board();
    return bound ? bound->IsOpaque() : false;
}

void MCBoardView::paintEvent(QPaintEvent* event)
{
    ++mPaintCount;
    if (mFirstRun) {
        // Cleared before the sync. The update() inside syncData only queues another paint, so this
        // does not recurse.
        mFirstRun = false;
        syncData(false);
    }
    const std::shared_ptr<MQDisplayBoard> bound = board();
    QPainter painter(this);
    painter.setClipRect(event->rect());
    if (!bound)
        return;
    MQGraphics graphics(new MCGraphicsImp(&painter, MQRect(0, 0, width(), height())));
    bound->DrawBoard(graphics, BoardMQRect(visibleRect()));
    // The overlay lies above what the board drew, but below the boxes: they are child widgets,
    // which Qt paints after their parent.
    bound->DrawOverlay(graphics);
}

// ---- Hover popover

void MCBoardView::addToPopup(MCItemBox* box)
{
    if (!mPopover)
        return;
    mPopover->addToPopup(box);
    // Nothing is shown yet; expirePopupTimer shows the popover if the pointer is still over the
    // box by then.
    startPopupTimer();
}

void MCBoardView::removeFromPopup(MCItemBox* box)
{
    stopPopupTimer();
    if (!mPopover)
        return;
    mPopover->removeFromPopup(box);
    mPopover->hide();
}

void MCBoardView::startPopupTimer()
{
    stopPopupTimer();
    mPopupTimer.start();
}

void MCBoardView::stopPopupTimer() { mPopupTimer.stop(); }

void MCBoardView::closePopover()
{
    stopPopupTimer();
    if (mPopover) {
        mPopover->hide();
        mPopover->clearItems();
    }
}

// Shows the popover while the pointer is over a listed box and takes it down otherwise. In the
// first case the timer is left running, so a later tick notices that the pointer has left.
void MCBoardView::expirePopupTimer()
{
    if (!mPopover)
        return;
    QWidget* under = hitTest(mapFromGlobal(PointerPosition()));
    int width = 0;
    int height = 0;
    MCItemBox* anchor = nullptr;
    bool over = false;
    for (const QPointer<MCItemBox>& box : mPopover->items()) {
        if (!box)
            continue;
        if (const std::shared_ptr<MQItem> shown = box->item()) {
            const MQRect popup = shown->GetPopupRect();
            // Popups stack downwards, so the widest sets the width and the heights add up: 200 by
            // 50 and 150 by 30 give 200 by 80.
            width = std::max(width, popup.size.width);
            height += popup.size.height;
            // With several boxes the last one that has an item becomes the anchor.
            anchor = box;
        }
        if (under && (under == box || box->isAncestorOf(under)))
            over = true;
    }
    if (anchor && over) {
        mPopover->resize(width, height);
        // At the anchor's right edge, its top aligned.
        mPopover->move(anchor->mapToGlobal(QPoint(anchor->width(), 0)));
        mPopover->show();
        mPopover->update();
        return;
    }
    stopPopupTimer();
    // A copy, because removeFromPopup erases from the popover's own list during the loop.
    const std::vector<QPointer<MCItemBox>> items = mPopover->items();
    for (const QPointer<MCItemBox>& box : items)
        removeFromPopup(box);
    mPopover->hide();
}

void MCBoardView::prepareUndoForListItem(const MQUUID& id, const std::string& key, MQUndoable* undoable)
{
    // The split view's state is taken now, at recording time, because another pane may be active
    // when the step is undone.
    mq::board::undo::prepareUndoForListItemAttribute({mq::board::undo::currentSplitState(), mBoard, id, key},
                                                     undoable);
}

// ---- MCBoardViewMenu

void MCBoardViewMenu::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    // An accepted press does not go on to the parent widget.
    event->accept();
}

// ---- MCBoardScrollView

MCBoardScrollView::MCBoardScrollView(MCBoardView* view, QWidget* parent) : QScrollArea(parent), mView(view)
{
    // The view sizes itself through setFrame; a resizable widget would be stretched to the
    // viewport instead.
    setWidgetResizable(false);
    setFocusPolicy(Qt::ClickFocus);
    // QScrollArea takes ownership, so the view is deleted together with it.
    setWidget(view);
}

void MCBoardScrollView::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    event->accept();
}

void MCBoardScrollView::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    // The bars' positions are passed, not the deltas, so the origin cannot drift through added-up
    // steps.
    mView->adjustScroll(QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()));
}

void MCBoardScrollView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // The viewport can change size while the view keeps its own, and then the view gets no resize
    // event, so it is told here.
    mView->viewDidResize();
}
