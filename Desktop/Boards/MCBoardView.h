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
class MCBoardViewNotificationListener;
class MCDisplayBoardDelegate;
class MCItemBox;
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
    // The beat board's lasso follows here (with the beat board's pane).
    virtual void syncLasso() {}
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

    // A drag that began on a box's edge resizes the box; with the rest of
    // the board's drag and drop it comes later, and does nothing here.
    void mouseDragInBox(QMouseEvent*, MCItemBox*) {}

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
    // The drags of items, the lasso and moving and resizing by mouse come
    // with the board's drag and drop; until then a drag does nothing.
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    struct UUIDHash {
        std::size_t operator()(const MQUUID& id) const noexcept;
    };
    void rightMouseDown(QMouseEvent* event);
    void pressOnBoard(QMouseEvent* event);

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
