// One item on a board view.
#include "Desktop/Boards/MCItemBox.h"

#include "Common/Boards/MQAttributeValue.h"
#include "Common/Framework/MQBrush.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQPen.h"
#include "Common/Framework/MQRegion.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptModel/MQListMgr.h"
#include "Desktop/Boards/MCBoardView.h"
#include "Desktop/Boards/MCTelaControl.h"
#include "Desktop/Boards/MCTextEditControl.h"
#include "Desktop/Framework/MCGraphicsImp.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QtGlobal>

#include <array>
#include <atomic>
#include <utility>

// Shows one board item as a widget with its text fields laid over it, and turns mouse, focus and
// editing events into state on the item or calls on the parent board view. Item and list item are
// held weakly and locked for each use, so a box that outlives them answers with defaults.
// initialize makes the fields after construction; synchToData and setFrame then keep box and
// fields at the item's rectangles. Editing hangs on the edit id kept in the item: one step stores
// it, focusOnControl reads it later. Painting may queue cacheImage, whose picture later paints can
// use in place of the item's own drawing.
template <>
void MQAttributeValueChangeNotificationHandler<MCItemBox>::Notify(const MQNotification&)
{
    GetOwner()->attributeValueChanged();
}

namespace {

// The controls a box lays over itself answer the same questions whatever
// their kind.
template <class Visit>
bool VisitItemBoxControl(QWidget* widget, Visit&& visit)
{
    // The comma runs the visitor for its effect and then yields true, so the result tells whether
    // the widget is one of the two kinds. For a null or foreign widget the visitor is not run and
    // the callers below keep their defaults.
    if (auto* field = qobject_cast<MCTextEditControl*>(widget))
        return visit(*field), true;
    if (auto* rich = qobject_cast<MCTelaControl*>(widget))
        return visit(*rich), true;
    return false;
}

std::string ItemBoxControlKey(QWidget* widget)
{
    std::string key;
    VisitItemBoxControl(widget, [&](auto& control) { key = control.keyName(); });
    return key;
}

bool ItemBoxControlEditable(QWidget* widget)
{
    bool editable = false;
    VisitItemBoxControl(widget, [&](auto& control) { editable = control.isEditable(); });
    return editable;
}

// -1 stands for a widget that is no field of a box; callers test for it before storing an id.
std::int32_t ItemBoxControlId(QWidget* widget)
{
    std::int32_t id = -1;
    VisitItemBoxControl(widget, [&](auto& control) { id = static_cast<std::int32_t>(control.editControlID()); });
    return id;
}

// Off: a box drawn straight measured as fast as one drawn from its image
// (plain-text bodies; the board's background and grid are most of a frame).
std::atomic<bool> gItemBoxImageCacheEnabled{false};

QRect ItemBoxQRect(const MQRect& rect) { return QRect(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height); }

} // namespace

MCItemBox::MCItemBox(std::weak_ptr<MQItem> item, std::weak_ptr<MQListItem> listItem, QWidget* parent)
    : QWidget(parent), mItem(std::move(item)), mListItem(std::move(listItem))
{
    if (const std::shared_ptr<MQItem> shown = mItem.lock())
        setGeometry(ItemBoxQRect(shown->GetRect()));
    // Without tracking Qt sends moves only while a button is down, and the cursor could not follow
    // the pointer over the fields.
    setMouseTracking(true);
    // Nothing under a box shows through its own rendering.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

MCItemBox::~MCItemBox() = default;

MQControlSpecs& MCItemBox::itemControls() const
{
    // One empty set shared by all boxes whose item is gone, so nothing may be added to it.
    // Otherwise the reference points into the item and is good only while the item lives.
    static MQControlSpecs empty;
    if (const std::shared_ptr<MQItem> shown = mItem.lock())
        return shown->GetControlSpecs();
    return empty;
}

// Makes one child per control spec, or just an observer for type -1. The box is the parent and so
// deletes the fields. To be run once per box: a second run would lay a second set of fields over
// the first.
void MCItemBox::initialize()
{
    const std::shared_ptr<MQItem> shown = mItem.lock();
    const std::shared_ptr<MQListItem> list = mListItem.lock();
    std::vector<QWidget*> chain;
    for (const auto& [key, spec] : itemControls()) {
        const std::weak_ptr<MQValueBase> value = list ? list->FindAttributeByName(key) : std::weak_ptr<MQValueBase>();
        switch (spec.mType) {
        // A read-only label: it stays out of the key loop, so tabbing passes it by.
        case 0: {
            auto* label = new MCTextEditControl(spec, key, value, mItem, this);
            label->setReadOnly(true);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            label->setCursor(Qt::OpenHandCursor);
            break;
        }
        case 1: {
            auto* field = new MCTextEditControl(spec, key, value, mItem, this);
            chain.push_back(field);
            break;
        }
        case 2: {
            const auto text = std::dynamic_pointer_cast<MQTextAttributeValue>(value.lock());
            chain.push_back(new MCTelaControl(spec, key, text, shown, this));
            break;
        }
        // A value without a field of its own: the box watches it and repaints itself when it
        // changes.
        case -1:
            if (const std::shared_ptr<MQValueBase> observed = value.lock())
                mObservers.push_back(
                    std::make_unique<MQAttributeValueChangeNotificationHandler<MCItemBox>>(this, observed.get()));
            break;
        default:
            break;
        }
    }
    // The key loop closes only over two or more controls.
    if (chain.size() >= 2) {
        // Links neighbours in the order itemControls() lists them, not by mTabOrder. mKeyLoop
        // keeps the same order, and nextKeyView adds the step from the last field back to the
        // first.
        for (std::size_t i = 0; i + 1 < chain.size(); ++i)
            QWidget::setTabOrder(chain[i], chain[i + 1]);
        mKeyLoop.assign(chain.begin(), chain.end());
    }
    updateControlMouseTransparency();
    updateTrackingAreas();
}

void MCItemBox::synchToData()
{
    const std::shared_ptr<MQItem> shown = mItem.lock();
    if (!shown)
        return;
    const QRect wanted = ItemBoxQRect(shown->GetRect());
    // An unchanged rectangle skips the work of setFrame, which moves the fields, closes the popup
    // and rebuilds the tracking areas.
    if (wanted != geometry()) {
        setFrame(wanted);
        update();
    }
    setVisible(shown->IsVisible());
    updateControlMouseTransparency();
}

// Fields take the mouse only while the item is selected or has the focus; otherwise a press falls
// through to the box, which passes it to the board view. The visibility depends on the same two
// states, so it is settled here too.
void MCItemBox::updateControlMouseTransparency()
{
    const bool live = isSelected() || itemHasFocus();
    for (QObject* child : children())
        if (auto* control = qobject_cast<QWidget*>(child))
            control->setAttribute(Qt::WA_TransparentForMouseEvents, !live);
    updateControlVisibility();
}

// Tells whether the image can stand in for the fields as well. This is stricter than the test in
// paintEvent: a selected box may be painted from its image, but its fields stay visible on top.
bool MCItemBox::showsImageAlone() const
{
    const QWidget* focus = QApplication::focusWidget();
    return gItemBoxImageCacheEnabled && !mCachedImage.isNull() && shouldUseCachedImage() && !mCachedImageNeedsUpdate &&
           !isSelected() && !itemHasFocus() && !(focus && isAncestorOf(focus)) && !mIsCaching;
}

void MCItemBox::updateControlVisibility()
{
    // Hidden fields are left out of the paint: a box drawn from its image
    // costs one image, not its fields' drawing as well.
    const bool alone = showsImageAlone();
    for (QObject* child : children())
        if (auto* control = qobject_cast<QWidget*>(child); control && control->isHidden() != alone)
            control->setVisible(!alone);
}

void MCItemBox::setShouldUseCachedImage(bool use)
{
    mShouldUseCachedImage = use;
    updateControlVisibility();
}

void MCItemBox::setCachedImageNeedsUpdate(bool outdated)
{
    mCachedImageNeedsUpdate = outdated;
    updateControlVisibility();
}

MQUUID MCItemBox::getID() const
{
    const std::shared_ptr<MQListItem> list = mListItem.lock();
    return list ? list->GetUUID() : MQUUID{};
}

bool MCItemBox::editAtPoint(const QPoint& point)
{
    const std::shared_ptr<MQItem> shown = mItem.lock();
    // The point comes in the board view's coordinates. For a box at 100, 40 the point 130, 55
    // becomes 30, 15.
    const QPoint inside = point - pos();
    for (QObject* child : children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (!control || !control->geometry().contains(inside))
            continue;
        // The first child under the point decides: if it is read-only, no field beneath it is
        // tried.
        if (!ItemBoxControlEditable(control) || !shown)
            return false;
        shown->SetEditControlId(ItemBoxControlId(control));
        return true;
    }
    return false;
}

QWidget* MCItemBox::controlForAttributeName(const std::string& name) const
{
    for (QObject* child : children())
        if (auto* control = qobject_cast<QWidget*>(child); control && ItemBoxControlKey(control) == name)
            return control;
    return nullptr;
}

QWidget* MCItemBox::controlForID(std::int32_t id) const
{
    // Specs of type -1 have no widget and are skipped; the others are found by tab order, then by
    // key.
    for (const auto& [key, spec] : itemControls())
        if (spec.mType != -1 && static_cast<std::int32_t>(spec.mTabOrder) == id)
            return controlForAttributeName(key);
    return nullptr;
}

// Zones are combined, so a corner reports two edges at once. With a margin of 4, the point 2, 2 of
// a 100 x 60 piece lies in both the left and the top strip and gives kZoneLeft | kZoneTop. Outside
// all areas the result is 0.
std::int32_t MCItemBox::boundaryForPoint(const QPoint& point) const
{
    std::int32_t boundary = 0;
    for (const TrackingArea& area : mTrackingAreas)
        if (area.rect.contains(point))
            boundary |= area.type;
    return boundary;
}

// Rebuilds the mouse zones from the rectangles of the item's region, but only if a rebuild is
// pending; setFrame asks for one when the geometry changes.
void MCItemBox::updateTrackingAreas()
{
    if (!mShouldUpdateTrackingAreas)
        return;
    mShouldUpdateTrackingAreas = false;
    mTrackingAreas.clear();
    ++mCounts.trackingRebuilds;
    const std::shared_ptr<MQItem> shown = mItem.lock();
    if (!shown)
        return;
    const QWidget* board = parentWidget();
    // The board's area as seen from the box: for a box at 100, 40 on an 800 x 600 board it starts
    // at -100, -40. Zones are cut to it, and a strip lying wholly outside the board is dropped.
    const QRect boardInBox = board ? QRect(-pos(), board->size()) : rect();
    const auto add = [&](std::int32_t type, int margin) {
        for (const MQFloatRect& piece : shown->GetLocalRegion().GetRects()) {
            QRect r(static_cast<int>(piece.origin.x), static_cast<int>(piece.origin.y),
                    static_cast<int>(piece.size.width), static_cast<int>(piece.size.height));
            switch (type) {
            case MQDisplayBoard::kZoneBody:
                // The body is drawn in by the margin, which leaves room for the strips of the same
                // piece. With a margin of 0 it is the whole piece.
                r.adjust(margin, margin, -margin, -margin);
                break;
            case MQDisplayBoard::kZoneLeft:
                r.setWidth(margin);
                break;
            case MQDisplayBoard::kZoneTop:
                r.setHeight(margin);
                break;
            case MQDisplayBoard::kZoneRight:
                // The last margin columns: for a piece 100 wide at x = 0 and a margin of 4, x runs
                // from 96 to 99.
                r = QRect(r.x() + r.width() - margin, r.y(), margin, r.height());
                break;
            case MQDisplayBoard::kZoneBottom:
                r = QRect(r.x(), r.y() + r.height() - margin, r.width(), margin);
                break;
            default:
                break;
            }
            const QRect kept = r.intersected(boardInBox);
            if (!kept.isEmpty())
                mTrackingAreas.push_back({kept, type});
        }
    };
    // Edge strips exist only for resizable items. One that can merely be dragged or shows a popup
    // gets its full body, and any other item has no zones at all.
    if (isResizable()) {
        for (std::int32_t type : {MQDisplayBoard::kZoneLeft, MQDisplayBoard::kZoneRight, MQDisplayBoard::kZoneBottom,
                                  MQDisplayBoard::kZoneTop})
            add(type, kTrackingMargin);
        add(MQDisplayBoard::kZoneBody, kTrackingMargin);
    } else if (isDraggable() || showsPopup()) {
        add(MQDisplayBoard::kZoneBody, 0);
    }
}

void MCItemBox::setFrame(const QRect& frame)
{
    // Nothing moved, so the zones still fit and a pending rebuild is called off.
    if (frame == geometry()) {
        mShouldUpdateTrackingAreas = false;
        return;
    }
    const QRect old = geometry();
    mShouldUpdateTrackingAreas = true;
    setGeometry(frame);
    if (hasItem()) {
        for (QObject* child : children()) {
            auto* control = qobject_cast<QWidget*>(child);
            if (!control)
                continue;
            // A child whose key is not among the specs keeps its place.
            const auto spec = itemControls().find(ItemBoxControlKey(control));
            if (spec != itemControls().end())
                control->setGeometry(ItemBoxQRect(spec->second.mRect));
        }
        closePopup();
        // The old rectangle was taken before setGeometry, since the board must repaint the ground
        // the box has left.
        if (QWidget* board = parentWidget())
            board->update(old);
    }
    updateTrackingAreas();
}

void MCItemBox::handleMouseEvent(QEvent::Type type)
{
    const std::shared_ptr<MQItem> shown = mItem.lock();
    MCBoardView* board = getBoardView();
    if (!shown || !board)
        return;
    // A boundary that is still set keeps the box in the popup. leaveEvent therefore clears it
    // first, unless a button is held, as during a drag.
    if (type == QEvent::Leave && shown->GetBoardBoundary() == 0) {
        board->removeFromPopup(this);
    } else if (type == QEvent::Enter) {
        const MQRect popup = shown->GetPopupRect();
        if (popup.size.width > 0 && popup.size.height > 0)
            board->addToPopup(this);
    }
}

void MCItemBox::drawPopup(MQGraphics& graphics)
{
    if (const std::shared_ptr<MQItem> shown = mItem.lock())
        shown->DrawPopup(graphics);
}

void MCItemBox::closePopup()
{
    // Closes the popover only if this box is among those it shows; popovers of other boxes stay
    // open.
    if (MCBoardView* board = getBoardView(); board && board->popover()) {
        const auto& items = board->popover()->items();
        if (std::find(items.begin(), items.end(), QPointer<MCItemBox>(this)) != items.end())
            board->closePopover();
    }
}

bool MCItemBox::itemHasFocus() const
{
    const std::shared_ptr<MQItem> shown = mItem.lock();
    return shown && shown->HasFocus();
}

bool MCItemBox::isSelected() const
{
    const std::shared_ptr<MQItem> shown = mItem.lock();
    return shown && shown->IsSelected();
}

bool MCItemBox::isMarkedForRemove() const
{
    // An item that is gone counts as removed, unlike the other queries here, which answer false
    // without one.
    const std::shared_ptr<MQItem> shown = mItem.lock();
    return !shown || shown->IsMarkedForRemove();
}

std::int32_t MCItemBox::editControlID() const
{
    const std::shared_ptr<MQItem> shown = mItem.lock();
    return shown ? shown->GetEditControlId() : -1;
}

void MCItemBox::clearEditId()
{
    if (const std::shared_ptr<MQItem> shown = mItem.lock())
        shown->ClearEditControlId();
}

bool MCItemBox::isResizable() const
{
    const std::shared_ptr<MQItem> shown = mItem.lock();
    return shown && shown->IsResizable();
}

bool MCItemBox::isDraggable() const
{
    const std::shared_ptr<MQItem> shown = mItem.lock();
    return shown && shown->IsMovable();
}

bool MCItemBox::showsPopup() const
{
    const std::shared_ptr<MQItem> shown = mItem.lock();
    return shown && shown->ShowsPopup();
}

MQRect MCItemBox::itemRect() const
{
    const std::shared_ptr<MQItem> shown = mItem.lock();
    return shown ? shown->GetRect() : MQRect(0, 0, 0, 0);
}

MCBoardView* MCItemBox::getBoardView() const { return qobject_cast<MCBoardView*>(parentWidget()); }

MQScript* MCItemBox::getScript() const
{
    const std::shared_ptr<MQItem> shown = mItem.lock();
    return shown ? shown->GetBoardScript() : nullptr;
}

std::optional<MQSubscriberId> MCItemBox::getBoardSubscriberId() const
{
    if (const MCBoardView* view = getBoardView())
        if (const std::shared_ptr<MQDisplayBoard> board = view->board())
            return board->GetSubscriberId();
    // Asked while menus validate, also as a window closes: no answer, and
    // nothing thrown into the event loop.
    static std::atomic<bool> warned{false};
    // exchange lets the first caller alone through, so the warning appears once per run, not once
    // per box.
    if (!warned.exchange(true))
        qWarning("Cannot get Subscriber ID: Board does not exist!");
    return std::nullopt;
}

MQColor MCItemBox::getCmdColor(int command)
{
    static const std::array<MQColor, 8> colors{
        MQColor(65535, 65535, 65535), MQColor(64507, 49601, 49601), MQColor(65535, 55512, 49087),
        MQColor(65535, 63993, 47288), MQColor(49344, 61423, 48573), MQColor(47031, 57311, 65021),
        MQColor(53456, 48316, 60652), MQColor(54227, 54227, 54227)};
    // Commands 1424 to 1431 pick entries 0 to 7, so 1426 gives entry 2. Others get the first
    // entry; the test must come before the cast, as a smaller number would turn into a huge index.
    if (command < 1424 || command > 1431)
        return colors[0];
    return colors[static_cast<std::size_t>(command - 1424)];
}

// Applies to all boxes at once. Images already made are kept, and no repaint is asked for here.
void MCItemBox::SetImageCacheEnabled(bool enabled) { gItemBoxImageCacheEnabled = enabled; }

bool MCItemBox::shouldUseCachedImage() const { return isResizable() && mShouldUseCachedImage; }

bool MCItemBox::drawsNothing(const MQItem& shown) const { return shown.IsOrphan() || shown.IsMarkedForRemove(); }

void MCItemBox::paintEvent(QPaintEvent* event)
{
    const std::shared_ptr<MQItem> shown = mItem.lock();
    if (!shown || drawsNothing(*shown))
        return;
    QPainter painter(this);
    painter.setClipRect(event->rect());
    // Declared after the painter it draws with, so it is destroyed before the painter.
    MQGraphics graphics(new MCGraphicsImp(&painter, MQRect(0, 0, width(), height())));
    if (gItemBoxImageCacheEnabled && !mCachedImage.isNull() && shouldUseCachedImage() && !mCachedImageNeedsUpdate) {
        // The image was grabbed without the border, so it goes back into the same inner rectangle:
        // with a border of 3, a 100 x 60 box holds a 94 x 54 image. The border is drawn fresh
        // below.
        const int inset = shown->GetBorderWidth();
        painter.drawPixmap(rect().adjusted(inset, inset, -inset, -inset), mCachedImage);
        ++mCounts.fromCache;
    } else {
        shown->Draw(graphics);
        ++mCounts.direct;
    }
    drawBorder(graphics, *shown);
    // The flag lets one request wait at a time, however often the box paints. cacheImage clears it
    // when done, and the else branch gives it back when no new image is needed.
    if (gItemBoxImageCacheEnabled && !mDidRequestCache.exchange(true)) {
        if (mCachedImage.isNull() || (shouldUseCachedImage() && mCachedImageNeedsUpdate)) {
            ++mCounts.cacheRequests;
            QMetaObject::invokeMethod(this, &MCItemBox::cacheImage, Qt::QueuedConnection);
        } else {
            mDidRequestCache = false;
        }
    }
    // Queued, so that the focus does not change in the middle of a paint. focusOnControl takes the
    // wish back.
    if (mShouldFocusOnControl)
        QMetaObject::invokeMethod(this, &MCItemBox::focusOnControl, Qt::QueuedConnection);
}

void MCItemBox::drawBorder(MQGraphics& graphics, const MQItem& shown)
{
    const int w = shown.GetBorderWidth();
    if (w <= 0)
        return;
    // A wide pen straddles its line: the line lies half the pen inside the
    // edge, so the border is as wide on the right and bottom as on the left.
    const int half = w / 2;
    // For a pen of 3 in a 100 x 60 box half is 1, which gives 1, 1, 97, 57: the 97 plus the pen's
    // 3 make up the full 100.
    MQRect frame = w > 1 ? MQRect(half, half, width() - 2 * half - 1, height() - 2 * half - 1)
                         : MQRect(0, 1, width() - 1, height() - 1);
    graphics.DrawRect(frame, MQPen(w, w, shown.GetBorderColor(), 0), MQBrush::NoFill());
}

void MCItemBox::cacheImage()
{
    // Makes showsImageAlone answer false, so the fields cannot be hidden while they are being
    // grabbed.
    mIsCaching = true;
    const std::shared_ptr<MQItem> shown = mItem.lock();
    if (shown && !shown->HasFocus() && !drawsNothing(*shown)) {
        // grab runs paintEvent; with the image switched off the item is drawn afresh instead of
        // being copied from an outdated picture.
        mShouldUseCachedImage = false;
        // The fields go into the image.
        updateControlVisibility();
        const int inset = shown->GetBorderWidth();
        // In the paint device's own pixel format: drawing it back is then
        // a copy, not a conversion.
        const QPixmap grabbed = grab(rect().adjusted(inset, inset, -inset, -inset));
        QImage image = grabbed.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Keeps the ratio of physical to logical pixels, so the picture has the right size on
        // dense screens.
        image.setDevicePixelRatio(grabbed.devicePixelRatio());
        mCachedImage = QPixmap::fromImage(std::move(image));
        mShouldUseCachedImage = true;
        mCachedImageNeedsUpdate = false;
    }
    // Cleared even if nothing was grabbed, so that a later paint may ask again. It must happen
    // before the last call, which hides the fields only once caching is over.
    mIsCaching = false;
    mDidRequestCache = false;
    updateControlVisibility();
}

void MCItemBox::controlBeganEditing(std::uint32_t editControlId)
{
    if (const std::shared_ptr<MQItem> shown = mItem.lock())
        shown->SetEditControlId(static_cast<std::int32_t>(editControlId));
}

// Steps through the key loop and wraps: after the last field comes the first. A field outside the
// loop, such as the only field of a box, has no next one.
QWidget* MCItemBox::nextKeyView(QWidget* control) const
{
    const auto found = std::find(mKeyLoop.begin(), mKeyLoop.end(), QPointer<QWidget>(control));
    if (found == mKeyLoop.end())
        return nullptr;
    const auto next = found + 1 == mKeyLoop.end() ? mKeyLoop.begin() : found + 1;
    return *next;
}

void MCItemBox::nextEditControl(QWidget* control)
{
    const std::shared_ptr<MQItem> shown = mItem.lock();
    QWidget* next = nextKeyView(control);
    // Without a next field the item keeps its present edit id.
    if (shown && next && ItemBoxControlId(next) != -1)
        shown->SetEditControlId(ItemBoxControlId(next));
}

// Tab or Enter moves on to the next field, a back tab leaves the edit id alone, and any other
// ending clears it.
void MCItemBox::controlEndedEditing(QWidget* control, bool tabEnter, bool backtab)
{
    const std::shared_ptr<MQItem> shown = mItem.lock();
    if (!shown)
        return;
    if (tabEnter) {
        // The id must move on first, because focusOnControl finds its field through it. The box
        // sets the focus itself when SelectOnly answers false or when there is no board or list
        // item to select.
        nextEditControl(control);
        MCBoardView* view = getBoardView();
        const std::shared_ptr<MQDisplayBoard> board = view ? view->board() : nullptr;
        const std::shared_ptr<MQListItem> list = mListItem.lock();
        if (!board || !list || !board->SelectOnly(list))
            focusOnControl();
    } else if (!backtab) {
        shown->ClearEditControlId();
    }
}

void MCItemBox::prepareUndoForItemControl(QWidget* control, MQUndoable* undoable)
{
    MCBoardView* view = getBoardView();
    const std::shared_ptr<MQListItem> list = mListItem.lock();
    if (view && view->board() && list)
        view->prepareUndoForListItem(list->GetUUID(), ItemBoxControlKey(control), undoable);
}

void MCItemBox::focusOnControl()
{
    // Cleared even if no field is found; otherwise each further paint would queue this call again.
    mShouldFocusOnControl = false;
    QWidget* control = controlForID(editControlID());
    if (!control)
        return;
    bool accepts = false;
    VisitItemBoxControl(control, [&](auto& c) { accepts = c.acceptsFirstResponder(); });
    if (accepts) {
        // The field may still let the mouse through if the box is not selected; once it has the
        // focus it must take clicks.
        control->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        control->setFocus(Qt::OtherFocusReason);
    }
}

// The box never takes the focus itself, hence always false. It notes the wish and asks for a
// paint, and paintEvent then queues focusOnControl.
bool MCItemBox::acceptsFirstResponder()
{
    mShouldFocusOnControl = true;
    update();
    return false;
}

void MCItemBox::attributeValueChanged()
{
    // While the item has the focus its image is left as it is; the board's delegate marks it
    // outdated when the focus moves on.
    if (!itemHasFocus())
        setCachedImageNeedsUpdate(true);
    update();
}

void MCItemBox::cursorUpdate(const QPoint& point)
{
    MCBoardView* view = getBoardView();
    // The view picks the cursor, with the point in its own coordinates. If it declines, the box
    // drops its cursor and shows its parent's.
    if (!view || !view->cursorUpdateFromItemBox(mapTo(view, point), this))
        unsetCursor();
}

void MCItemBox::mousePressEvent(QMouseEvent* event)
{
    cursorUpdate(event->position().toPoint());
    closePopup();
    // The board view takes the press.
    event->ignore();
}

// Qt's default would call mousePressEvent again; here the event just goes on to the board view.
void MCItemBox::mouseDoubleClickEvent(QMouseEvent* event) { event->ignore(); }

void MCItemBox::mouseReleaseEvent(QMouseEvent* event)
{
    MCBoardView* view = getBoardView();
    if (const std::shared_ptr<MQDisplayBoard> board = view ? view->board() : nullptr) {
        QWidget* focus = QApplication::focusWidget();
        // With no mouse action under way, a release on the box takes the focus out of its field
        // and gives it to the view.
        if (board->GetMouseMode() == MQDisplayBoard::kMouseIdle && focus && isAncestorOf(focus))
            view->makeSelfFirstResponder();
        // Ends the live drawing that mouseMoveEvent switched on for a resize. The view gets the
        // release only after this handler, so the mode read here is still that of the drag.
        if (board->GetMouseMode() == MQDisplayBoard::kMouseResize && !itemHasFocus()) {
            setCachedImageNeedsUpdate(true);
            setShouldUseCachedImage(true);
        }
    }
    cursorUpdate(event->position().toPoint());
    event->ignore();
}

void MCItemBox::mouseMoveEvent(QMouseEvent* event)
{
    // Done first, so that the early returns below pass the move on to the view as well.
    event->ignore();
    MCBoardView* view = getBoardView();
    const std::shared_ptr<MQDisplayBoard> board = view ? view->board() : nullptr;
    // With several items selected the cursor stays as it is.
    if (!board || board->GetSelectedCount() >= 2)
        return;
    if (event->buttons() != Qt::NoButton) {
        // A drag on an edge resizes; the board's drag and drop takes it.
        if (hasItem() && (mItem.lock()->ShowsOpenHandCursor() || isResizable()) && mItem.lock()->GetBoardBoundary() >= MQDisplayBoard::kZoneLeft) {
            // The image has the old size, so the box is drawn directly during the drag. The view
            // changes the item's rectangle first; synchToData then fits the box to it.
            setShouldUseCachedImage(false);
            view->mouseDragInBox(event, this);
            synchToData();
        }
        return;
    }
    const QPoint point = event->position().toPoint();
    if (isSelected()) {
        for (QObject* child : children()) {
            auto* control = qobject_cast<QWidget*>(child);
            // An id of -1 marks a child that is no field. The first field under the pointer
            // settles the matter; a read-only one on an item that cannot be moved or resized
            // leaves the cursor unchanged.
            if (!control || !control->geometry().contains(point) || ItemBoxControlId(control) == -1)
                continue;
            if (ItemBoxControlEditable(control)) {
                setCursor(Qt::IBeamCursor);
            } else if (const std::shared_ptr<MQItem> shown = mItem.lock();
                       shown && (shown->ShowsOpenHandCursor() || shown->IsResizable())) {
                setCursor(Qt::OpenHandCursor);
            }
            return;
        }
    }
    cursorUpdate(point);
}

void MCItemBox::enterEvent(QEnterEvent* event)
{
    // With a button down a drag is under way, and the cursor must not change as it crosses other
    // boxes.
    if (QApplication::mouseButtons() == Qt::NoButton)
        cursorUpdate(event->position().toPoint());
    handleMouseEvent(QEvent::Enter);
}

void MCItemBox::leaveEvent(QEvent*)
{
    // Has to come before handleMouseEvent, which takes the box out of the popup only if the
    // boundary is 0.
    if (const std::shared_ptr<MQItem> shown = mItem.lock(); shown && QApplication::mouseButtons() == Qt::NoButton)
        shown->SetBoardBoundary(0);
    handleMouseEvent(QEvent::Leave);
}

void MCItemBox::keyPressEvent(QKeyEvent* event)
{
    // The board takes the keys its boxes do not.
    event->ignore();
}
