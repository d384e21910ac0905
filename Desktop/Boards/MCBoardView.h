// The view of one display board (the beat board, the story map). The board
// keeps the items, their places, selection and stacking; the view keeps one
// item box per item as a child widget raised in the board's z-order, asks
// the board to draw its background, hands it mouse and key input as core
// events and follows its changes: the board calls the view's delegate, and
// board notifications arrive through the view's listener. Every user action
// ends with syncData, which brings the boxes in line with the board.
#pragma once

#include "Common/Foundation/MQGenericPoint.h"
#include "Common/Foundation/MQGenericRect.h"
#include "Common/ScriptDocuments/MQDisplayBoard.h"
#include "Common/ScriptModel/MQUUID.h"

#include <QCursor>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

class MCBoardView;
class MCBoardViewDragItem;
class MCBoardViewNotificationListener;
class MCDisplayBoardDelegate;
class MCItemBox;
class MCLasso;
class QDrag;
class MQDisplayBoard;
class MQItem;
class MQKey;
class MQMouseEvent;
class MQNotification;
class MQUndoable;
class MQUpdateBoardMessage;

// The hover preview: a frameless tool tip that draws its boxes' previews.
class MCBoardViewPopover : public QWidget {
    Q_OBJECT

public:
    explicit MCBoardViewPopover(MCBoardView* board);
    void addToPopup(MCItemBox* box);
    void removeFromPopup(MCItemBox* box);
    void clearItems() { mItems.clear(); }
    const std::vector<QPointer<MCItemBox>>& items() const { return mItems; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MCBoardView* mBoard;
    std::vector<QPointer<MCItemBox>> mItems;
};

class MCBoardView : public QWidget {
    Q_OBJECT

public:
    // How long the pointer rests before the preview shows, and the period
    // of the check that closes it.
    static constexpr int kPopupMilliseconds = 500;
    // How long a right click that activated the application waits.
    static constexpr int kRightClickDelayMilliseconds = 250;
    // The modifier key codes the board hears with a press.
    static constexpr std::uint32_t kCommandKeyCode = 0x37;
    static constexpr std::uint32_t kShiftKeyCode = 0x38;
    static constexpr std::uint32_t kOptionKeyCode = 0x3A;
    static constexpr std::uint32_t kControlKeyCode = 0x3B;

    explicit MCBoardView(QWidget* parent = nullptr);
    ~MCBoardView() override;

    // Binds the board (weakly) and builds its boxes; an expired board binds
    // nothing.
    void initWithBoard(const std::weak_ptr<MQDisplayBoard>& board);
    // Unbinds: the popover, listener, delegate and boxes go.
    void revertView();
    std::shared_ptr<MQDisplayBoard> board() const { return mBoard.lock(); }
    bool allowsFirstResponder() const { return mAllowsFirstResponder; }
    void setAllowsFirstResponder(bool allows);
    MCDisplayBoardDelegate* boardDelegate() const { return mBoardDelegate.get(); }

    // ---- Item boxes.
    MCItemBox* addBeatToView(const MQUUID& id);
    MCItemBox* getSubViewFrom(const MQUUID& id) const;
    void addItems(const std::list<MQUUID>& ids);
    void removeItems(const std::list<MQUUID>& ids);
    void updateItems(const std::list<MQUUID>& ids);
    // Brings the boxes in line with the board: a full one walks the z-order
    // once, making missing boxes and restacking them.
    void syncData(bool full);
    // The lasso's rectangle follows the board's, above the boxes, while the
    // board's lasso is active.
    virtual void syncLasso();
    void handleUpdateMessage(const MQNotification& notification);
    void showBoardItem(const std::list<MQUUID>& ids, const MQUpdateBoardMessage& message);
    // Restacks the boxes of the z-order, the first entry on top; with make,
    // missing boxes of items the board has are made first.
    void restackBoxes(bool make);
    std::size_t boxCount() const { return mItemBoxMap.size(); }

    // ---- Geometry.
    // A zero-size frame, or one while the board has no area, is ignored.
    void setFrame(const QRect& frame);
    void viewDidResize();
    // The scroll area moved to the origin (view coordinates).
    void adjustScroll(const QPoint& proposed);
    MQPoint scrollOrigin() const;
    void setScrollOrigin(const MQPoint& origin);
    void adjustOriginX(int dx, int dy);
    void syncDisplayArea(bool notify);
    // Scrolls the enclosing scroll area to the point.
    void scrollPoint(const MQPoint& point);
    // The visible part of the view; the whole view outside a scroll area.
    QRect visibleRect() const;
    // The bounds of the scroll area's viewport, or the view's own.
    QRect superviewBounds() const;

    // ---- Input.
    // The widget a press at the point reaches: a box's control only when the
    // box is selected, otherwise the box or the board view; none while the
    // board is disabled.
    QWidget* hitTest(const QPoint& point) const;
    MQMouseEvent convertEvent(const QMouseEvent& event) const;
    static std::uint32_t modifierKeyCode(Qt::KeyboardModifiers modifiers);
    void finishRightMouseDown(const QPoint& point, const MQMouseEvent& event);
    void makeSelfFirstResponder();
    QCursor cursorForBoundary(std::int32_t boundary, const std::shared_ptr<MQItem>& item) const;
    // Sets the cursor for the point (view coordinates) over the box; false
    // without a box.
    bool cursorUpdateFromItemBox(const QPoint& point, MCItemBox* box);
    bool isOpaque() const;

    // ---- Hover popover.
    void addToPopup(MCItemBox* box);
    void removeFromPopup(MCItemBox* box);
    void startPopupTimer();
    void stopPopupTimer();
    void expirePopupTimer();
    bool isPopupTimerRunning() const { return mPopupTimer.isActive(); }
    MCBoardViewPopover* popover() const { return mPopover; }
    void closePopover();

    // ---- Dragging on the board and dropping items (MCBoardViewDrag.cpp).
    // A drag that began on a box's edge resizes the box (the event in the
    // box's coordinates).
    void mouseDragInBox(QMouseEvent* event, MCItemBox* box);
    // The pointer moved while the button is down (view coordinates).
    void dragMovedTo(const QPoint& point);
    void moveDragImageToPoint(const QPoint& point);
    MCBoardViewDragItem* dragView() const;
    MCLasso* lasso() const;
    // Where the present drag began.
    MQPoint dragOrigin() const { return MQPoint(mDragOrigin.x(), mDragOrigin.y()); }
    // The union of the selected boxes' frames.
    QRect selectionBounds() const;
    // The dragged items' data as the board stands: the selection, most
    // recent first, only while it moves items that may leave the board.
    QByteArray itemBoxData() const;
    // A drop of item data at the point: false when refused (nothing then
    // changed); raises for data that does not read and for a drag state
    // its source contradicts.
    bool receiveItemBoxData(const QByteArray& data, const QPoint& point, bool sameAsSource);
    // Whether the board takes the items at the point.
    bool prepareForDrop(const std::list<MQUUID>& items, const QPoint& point, const MQPoint& origin);
    static constexpr int kAutoScrollInset = 25;
    static constexpr int kAutoScrollDelayMilliseconds = 250;
    static constexpr int kAutoScrollStepMilliseconds = 50;
    void startAutoScroll();
    void stopAutoScroll();
    void startAutoScrollWithTimer();
    void autoScrollWithTimer();
    // What the timer does when it fires: the delay's end, or a step.
    void autoScrollTimerFired();
    const QTimer& autoScrollTimer() const { return mAutoScrollTimer; }
    bool isAutoScrollRepeating() const { return mAutoScrollRepeating; }
    // Runs a drag of the items out of the view; the window system's by
    // default, a test's stand-in when set. The drag answers what the
    // target did.
    using DragStarter = std::function<Qt::DropAction(QDrag&)>;
    static void SetDragStarter(DragStarter starter);
    // The board view whose drag is running, if any.
    static MCBoardView* ActiveDragSource();
    // What a move during a drag costs, for the benchmark.
    struct DragCounts {
        int boxesMoved = 0;
        int drags = 0;
    };
    const DragCounts& dragCounts() const { return mDragCounts; }

    // ---- Undo of a box's control: the typing record gets the board, the
    // item and the attribute.
    void prepareUndoForListItem(const MQUUID& id, const std::string& key, MQUndoable* undoable);

    // Where the pointer is (global); a test may stand in for the window
    // system, as for whether the application is active.
    using PointerQuery = std::function<QPoint()>;
    static void SetPointerQuery(PointerQuery query);
    static QPoint PointerPosition();
    using ActiveQuery = std::function<bool()>;
    static void SetApplicationActiveQuery(ActiveQuery query);

    // Counts of the last paint, for the benchmark.
    int paintCount() const { return mPaintCount; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // With the button down a move drags on the board: a lasso, a move of
    // the selection or a resize.
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct UUIDHash {
        std::size_t operator()(const MQUUID& id) const noexcept;
    };
    void rightMouseDown(QMouseEvent* event);
    void pressOnBoard(QMouseEvent* event);
    // The press remembers where the drag would begin and which box edge it
    // hit.
    void beginGesture(const QPoint& point);
    void dragInBoxAt(const QMouseEvent& event, const QPoint& point);
    void beginMove();
    void showMovePreview(const QPoint& point);
    void endMovePreview();
    void startDrag(const QPoint& point);
    void endDrag(const QPoint& point);
    // The release of a move inside the view: a drop on itself.
    void releaseMove(const QPoint& point);
    void moveDroppedItems(const std::list<MQUUID>& items, int dx, int dy);

    std::weak_ptr<MQDisplayBoard> mBoard;
    std::unique_ptr<MCBoardViewNotificationListener> mNotificationListener;
    QPointer<MCBoardViewPopover> mPopover;
    QTimer mPopupTimer;
    bool mFirstRun = false;
    bool mAllowsFirstResponder = true;
    std::unordered_map<MQUUID, std::unique_ptr<MCItemBox>, UUIDHash> mItemBoxMap;
    std::shared_ptr<MCDisplayBoardDelegate> mBoardDelegate;
    QPointF mOriginInBoardCoords;
    int mPaintCount = 0;
    QPoint mDragOrigin;
    QPointer<MCItemBox> mPressedBox;
    std::int32_t mPressZone = 0;
    // A drag out of the view took the button's release.
    bool mDragEnded = false;
    bool mMovePreview = false;
    QPointer<MCBoardViewDragItem> mDragView;
    QPointer<MCLasso> mLasso;
    QTimer mAutoScrollTimer;
    bool mAutoScrollRepeating = false;
    DragCounts mDragCounts;
};

// Its own class for the window's navigator board; nothing of its own.
class MCNavBoardView : public MCBoardView {
    Q_OBJECT

public:
    using MCBoardView::MCBoardView;
};

// The strip of a board's menu: a press only takes the focus.
class MCBoardViewMenu : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// The scroll view of a board: its content is the board view, sized to the
// board's area. A press on it only takes the focus.
class MCBoardScrollView : public QScrollArea {
    Q_OBJECT

public:
    explicit MCBoardScrollView(MCBoardView* view, QWidget* parent = nullptr);
    MCBoardView* boardView() const { return mView; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    MCBoardView* mView;
};
