// How a board reaches its Qt view.
#include "Desktop/Boards/MCDisplayBoardDelegate.h"

#include "Common/Boards/MQBoardMessages.h"
#include "Common/Boards/MQItem.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/ScriptDocuments/MQAutoCastListProcessor.h"
#include "Common/ScriptDocuments/MQDisplayBoard.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptModel/MQListMgr.h"
#include "Desktop/Boards/MCBoardView.h"
#include "Desktop/Boards/MCItemBox.h"

#include <QApplication>
#include <QMetaObject>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Turns a board's calls into work on its Qt view, and passes the board's and its script's
// notifications on to that view. Calls about one item look up its box by UUID and let the box read
// the new state from the item; the others act on the view as a whole. Scrolling shares one saved
// origin: remembering, applying and restoring a position and beginning a rebuild overwrite it, and
// ending a rebuild scrolls back to what it then holds. The listener drops notifications whose
// subject is neither the view's board nor that board's script.
constexpr const char* kBoardItemSelectionChanged = "Board Item Selection Changed";

} // namespace

MCDisplayBoardDelegate::MCDisplayBoardDelegate(MCBoardView* view) : mView(view) {}

MCDisplayBoardDelegate::~MCDisplayBoardDelegate() = default;

MCBoardView* MCDisplayBoardDelegate::GetView() const { return mView; }

bool MCDisplayBoardDelegate::HasFocus() const
{
    if (!mView)
        return false;
    QWidget* focus = QApplication::focusWidget();
    // isAncestorOf does not count a widget as its own ancestor, so the view itself is compared
    // separately. The focus widget is null while no widget of the application has the focus.
    return focus && (focus == mView || mView->isAncestorOf(focus));
}

std::shared_ptr<MQListItem> MCDisplayBoardDelegate::FindItemAtPoint(MQDisplayBoard& board, const MQPoint& point)
{
    if (!mView)
        return MQDisplayBoardDelegate::FindItemAtPoint(board, point);
    // childAt gives the innermost visible child, often a text field, so the walk climbs the
    // parents until it meets a box. Reaching the view itself means the point lies on empty board.
    for (QWidget* hit = mView->childAt(QPoint(point.x, point.y)); hit && hit != mView; hit = hit->parentWidget())
        if (auto* box = qobject_cast<MCItemBox*>(hit))
            return box->listItem();
    return nullptr;
}

void MCDisplayBoardDelegate::PushListItemToBack(MQDisplayBoard&, const MQUUID&)
{
    if (mView)
        mView->restackBoxes(false);
}

void MCDisplayBoardDelegate::PushListItemToFront(MQDisplayBoard&, const MQUUID&)
{
    if (mView)
        mView->restackBoxes(false);
}

// The box asks its item whether it is selected, so this one refresh also serves unselecting and
// showing. An id without a box is passed over.
void MCDisplayBoardDelegate::SelectItem(MQDisplayBoard&, const MQUUID& id)
{
    if (MCItemBox* box = mView ? mView->getSubViewFrom(id) : nullptr) {
        box->updateControlMouseTransparency();
        box->update();
    }
}

void MCDisplayBoardDelegate::UnSelectItem(MQDisplayBoard& board, const MQUUID& id) { SelectItem(board, id); }

void MCDisplayBoardDelegate::ShowItem(MQDisplayBoard& board, const MQUUID& id) { SelectItem(board, id); }

void MCDisplayBoardDelegate::ItemChanged(MQDisplayBoard&, const MQUUID& id)
{
    if (!mView)
        return;
    if (MCItemBox* box = mView->getSubViewFrom(id))
        box->synchToData();
    // The display area is brought up to date even when the item has no box.
    mView->syncDisplayArea(false);
}

void MCDisplayBoardDelegate::ItemRectChanged(MQDisplayBoard& board, const MQUUID& id)
{
    // The base grows the area to take the item in; then the box follows.
    MQDisplayBoardDelegate::ItemRectChanged(board, id);
    ItemChanged(board, id);
}

void MCDisplayBoardDelegate::ItemRectsChanged(MQDisplayBoard& board,
                                              const std::vector<std::shared_ptr<MQItem>>& items)
{
    // Goes through ItemChanged, not ItemRectChanged, so the base's growing of the area is not run
    // here. Null items and items without a list item are skipped.
    for (const std::shared_ptr<MQItem>& item : items)
        if (item && item->GetListItem())
            ItemChanged(board, item->GetListItem()->GetUUID());
}

void MCDisplayBoardDelegate::RemoveItem(MQDisplayBoard&, const MQUUID& id)
{
    if (mView)
        mView->removeItems({id});
}

// Brings the user to the field whose value is about to change. Without the focus in this view
// nothing is selected or focused, so an undo made elsewhere does not pull the focus here.
void MCDisplayBoardDelegate::WillUndoItemAttribute(MQDisplayBoard& board, const MQUUID& id, const std::string& key)
{
    if (!mView || !HasFocus())
        return;
    const std::shared_ptr<MQItem> item = board.GetItem(id);
    MCItemBox* box = mView->getSubViewFrom(id);
    if (!item || !box)
        return;
    QWidget* control = box->controlForAttributeName(key);
    if (!control)
        return;
    control->setEnabled(true);
    // The edit id is the field's tab order, the same number controlForID searches for. It has to
    // be stored before focusOnControl, which reads it back from the item.
    item->SetEditControlId(static_cast<std::int32_t>(item->GetControlSpecs()[key].mTabOrder));
    const std::shared_ptr<MQListItem> list = board.GetListItem(id);
    if (list && !board.SelectOnly(list))
        box->focusOnControl();
}

void MCDisplayBoardDelegate::DidUndoItemAttribute(MQDisplayBoard&, const MQUUID& id, const std::string& key)
{
    if (MCItemBox* box = mView ? mView->getSubViewFrom(id) : nullptr)
        if (QWidget* control = box->controlForAttributeName(key))
            control->update();
}

void MCDisplayBoardDelegate::EditItemTextAtPoint(MQDisplayBoard& board, const MQPoint& point, const MQUUID& id)
{
    MCItemBox* box = mView ? mView->getSubViewFrom(id) : nullptr;
    // editAtPoint also stores the id of the field it hit on the item, which focusOnControl needs
    // below. It answers false for read-only fields and for points outside the fields.
    if (!box || !box->editAtPoint(QPoint(point.x, point.y)))
        return;
    const std::shared_ptr<MQListItem> list = board.GetListItem(id);
    if (list && !board.SelectOnly(list))
        box->focusOnControl();
}

void MCDisplayBoardDelegate::ScrollBy(MQDisplayBoard&, const MQPoint& offset, void* context)
{
    // The context is compared by address: null addresses any view, otherwise it must be this very
    // board view.
    if (!mView || (context != nullptr && context != mView.data()))
        return;
    mView->adjustOriginX(offset.x, offset.y);
    mView->syncDisplayArea(false);
}

void MCDisplayBoardDelegate::SetDisplayArea(MQDisplayBoard&, const MQRect& area)
{
    if (!mView)
        return;
    mView->setFrame(QRect(area.origin.x, area.origin.y, area.size.width, area.size.height));
    mView->update();
}

bool MCDisplayBoardDelegate::DragSelected(MQDisplayBoard&, const MQPoint&, const MQPoint&)
{
    // Growing the area for a dragged selection comes with drag and drop.
    return false;
}

// Keeps the view where it is while its area is recomputed. The origin is read before the sync, so
// that a shift made by the sync is undone by scrollPoint; it also stays in mSavedOrigin for
// EndRebuild.
void MCDisplayBoardDelegate::SaveAndScroll()
{
    if (!mView)
        return;
    mSavedOrigin = mView->scrollOrigin();
    mView->syncDisplayArea(true);
    mView->scrollPoint(mSavedOrigin);
}

void MCDisplayBoardDelegate::RememberScrollOrigin(MQDisplayBoard&) { SaveAndScroll(); }

void MCDisplayBoardDelegate::QueueScrollTo(const MQPoint& origin)
{
    // Run once the current call returned; the view may be gone by then.
    QPointer<MCBoardView> view = mView;
    if (!view)
        return;
    // The view is the call's context object, so Qt drops the call if the view dies first. The
    // origin is captured by value: later changes of mSavedOrigin do not alter a scroll already
    // queued.
    QMetaObject::invokeMethod(
        view,
        [view, origin] {
            if (!view)
                return;
            view->setScrollOrigin(origin);
            view->syncDisplayArea(true);
            view->scrollPoint(origin);
        },
        Qt::QueuedConnection);
}

void MCDisplayBoardDelegate::RestoreScrollOrigin(MQDisplayBoard&)
{
    // To the origin the view was last given.
    if (!mView)
        return;
    // Reads the view's present origin and overwrites the remembered one with it, so an origin set
    // through SetActiveScrollPosition wins over an older saved one.
    mSavedOrigin = mView->scrollOrigin();
    mView->syncDisplayArea(true);
    QueueScrollTo(mSavedOrigin);
}

void MCDisplayBoardDelegate::BeginRebuild(MQDisplayBoard&) { SaveAndScroll(); }

// Needs the origin BeginRebuild saved. A remember, apply or restore call between the two replaces
// it.
void MCDisplayBoardDelegate::EndRebuild(MQDisplayBoard&) { QueueScrollTo(mSavedOrigin); }

MQDisplayBoardDelegate::UndoPreparer MCDisplayBoardDelegate::PrepareUndo(MQDisplayBoard& board)
{
    // Without the focus the undo goes on as the board's own.
    if (!HasFocus())
        return {};
    return MQDisplayBoardDelegate::PrepareUndo(board);
}

void MCDisplayBoardDelegate::SetZoomLevel(MQDisplayBoard& board)
{
    if (!mView)
        return;
    // The board first lays itself out for the visible width; the area is synchronized after that,
    // from the new layout.
    board.ViewResized(mView->visibleRect().width());
    mView->syncDisplayArea(true);
    mView->update();
}

void MCDisplayBoardDelegate::SetZOrder(MQDisplayBoard&)
{
    if (mView)
        mView->restackBoxes(true);
}

void MCDisplayBoardDelegate::ClosePopover(MQDisplayBoard&)
{
    if (mView)
        mView->closePopover();
}

void MCDisplayBoardDelegate::FocusWillChange(MQDisplayBoard&, const MQUUID& previous, const MQUUID& next)
{
    if (!mView || previous == next)
        return;
    if (MCItemBox* box = mView->getSubViewFrom(previous)) {
        // Marked outdated before the image is allowed again: in the other order the box could hide
        // its fields behind the old image for a moment.
        box->setCachedImageNeedsUpdate(true);
        box->setShouldUseCachedImage(true);
    }
}

void MCDisplayBoardDelegate::FocusDidChange(MQDisplayBoard& board, const MQUUID& focused, const MQUUID& other)
{
    if (!mView || focused == other)
        return;
    if (MCItemBox* box = mView->getSubViewFrom(focused))
        box->setShouldUseCachedImage(false);
    if (!HasFocus())
        return;
    const MQUUID current = board.GetCurrentFocusedItem();
    // A null id means that no item has the focus, so the view takes the keyboard itself if it may.
    if (current == MQUUID{}) {
        if (mView->allowsFirstResponder())
            mView->setFocus(Qt::OtherFocusReason);
    } else if (MCItemBox* box = mView->getSubViewFrom(current)) {
        // Called for its effect, not its result: the box notes the wish and focuses its field
        // after its next paint.
        box->acceptsFirstResponder();
    }
}

void MCDisplayBoardDelegate::SetEnabled(MQDisplayBoard&, bool enabled)
{
    // Qt applies this attribute to the view's children as well, so the boxes and their fields get
    // no mouse events either. Keyboard input is not affected.
    if (mView)
        mView->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

std::optional<MQPoint> MCDisplayBoardDelegate::GetActiveScrollPosition(MQDisplayBoard&)
{
    if (!mView || !HasFocus())
        return std::nullopt;
    return mView->scrollOrigin();
}

// Only stores the origin in the view; ApplyScrollPosition, called afterwards, reads it back and
// scrolls there.
void MCDisplayBoardDelegate::SetActiveScrollPosition(MQDisplayBoard&, const MQPoint& position)
{
    if (mView)
        mView->setScrollOrigin(position);
}

void MCDisplayBoardDelegate::ApplyScrollPosition(MQDisplayBoard&) { SaveAndScroll(); }

std::optional<MQRect> MCDisplayBoardDelegate::GetActiveVisibleArea(MQDisplayBoard&)
{
    if (!mView || !HasFocus())
        return std::nullopt;
    const MQPoint origin = mView->scrollOrigin();
    const QRect bounds = mView->superviewBounds();
    // QRect::right() and bottom() name the last pixel inside, hence the + 1. With bounds of 800 x
    // 600 at 0, 0 and an origin of 100, 50 the width is 799 + 1 - 100 = 700 and the height 599 + 1
    // - 50 = 550.
    return MQRect(origin.x, origin.y, bounds.right() + 1 - origin.x, bounds.bottom() + 1 - origin.y);
}

// ---- MCBoardViewNotificationListener

MCBoardViewNotificationListener::MCBoardViewNotificationListener(MCBoardView* view, MQScript* script)
    : mView(view), mScript(script)
{
    // The observers are added without a subject; Notify sorts out the notifications of other
    // boards and scripts.
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    for (const char* name : {MQUpdateBoardMessage::kName, kMQScriptDestroyedNotification, kBoardItemSelectionChanged,
                             kMQScenePropertiesChanged})
        center.AddObserver(this, MQString(name), nullptr);
}

MCBoardViewNotificationListener::~MCBoardViewNotificationListener()
{
    MQNotificationCenter::GetInstance().RemoveObserverForName(this, MQString(""));
}

void MCBoardViewNotificationListener::Notify(const MQNotification& notification)
{
    if (!mView)
        return;
    const std::shared_ptr<MQDisplayBoard> board = mView->board();
    if (!board || !board->GetScript())
        return;
    MQSubject* subject = notification.GetSubject();
    // The script is cast to its MQSubject base so that the same kind of pointer is compared.
    if (subject != board.get() && subject != static_cast<MQSubject*>(board->GetScript()))
        return;
    const std::string name = notification.GetName().str();
    if (name == MQUpdateBoardMessage::kName) {
        mView->handleUpdateMessage(notification);
    } else if (name == kMQScriptDestroyedNotification) {
        if (QWidget* focus = QApplication::focusWidget(); focus && (focus == mView || mView->isAncestorOf(focus)))
            focus->clearFocus();
    } else if (name == kMQScenePropertiesChanged) {
        mView->syncData(false);
    } else if (name == kBoardItemSelectionChanged) {
        // Posted again with the listener as subject, for those who watch this view rather than the
        // board. Should it come back here, the subject test above drops it, so it cannot repeat
        // itself.
        MQNotificationCenter::GetInstance().PostNotification(kBoardItemSelectionChanged, this);
    }
}
