// The mouse of a text view, as an event filter on it: clicks, drags and
// the wheel become core mouse events and scrolls for its pane; a drag that
// leaves the text keeps extending the selection at 20 Hz; a press inside
// the selection that moves far enough drags the selection out; and the
// view takes dropped text. A move happens only between views of the same
// text (the other pane of a split window); any other drop copies.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>

class MCTelaCaretView;
class MCTelaTextPP;
class MCTelaTextView;
class MQMouseEvent;
class MQTelaDeactivator;
class QDrag;
class QDropEvent;
class QMimeData;
class QMouseEvent;
class QTimer;
class QWheelEvent;

class MCTextViewMouse : public QObject {
    Q_OBJECT

public:
    // The drag flavour of a text scrap: a 32-bit big-endian length, then
    // the scrap as one stream object.
    static const char* const kScrapMimeType;
    static constexpr int kDragSelectMilliseconds = 50;
    static constexpr int kAutoScrollMilliseconds = 50;
    // How far past the visible area a hovering drag still scrolls.
    static constexpr int kAutoScrollBand = 15;

    // Installs itself on the view, which it must not outlive.
    explicit MCTextViewMouse(MCTelaTextView& view);
    ~MCTextViewMouse() override;

    // The core event of a Qt mouse event: Ctrl is Command, Alt Option,
    // and the right button or Meta (the Mac Control key) a secondary click.
    static MQMouseEvent CoreEvent(const QMouseEvent& event);

    // What runs the drag (QDrag::exec by default); tests answer at once.
    using DragRunner = std::function<Qt::DropAction(QDrag& drag)>;
    void SetDragRunner(DragRunner runner) { mRunDrag = std::move(runner); }
    // Where the pointer is now, in view coordinates (QCursor by default).
    using PointerSource = std::function<QPoint()>;
    void SetPointerSource(PointerSource source) { mPointer = std::move(source); }

    // The selection's data for a drag, made when a reader asks for it.
    static QMimeData* NewDragData(MCTelaTextView& view, std::int32_t start, std::int32_t end);
    // The selection a drag from this view carries; (INT_MAX, 0) when none.
    std::pair<std::int32_t, std::int32_t> GetDragSelection() const { return mDragSelection; }

    // Drags the view's selection out, as a press inside it that moves does.
    void DragSelection();

    bool IsDragSelectScrolling() const;
    bool IsAutoScrolling() const;
    // One tick of each timer, as the timers run them.
    void DragSelectStep();
    void AutoScrollStep();

    // The drop a view would do now: none, copy, or move for a drag from a
    // view of the same text.
    Qt::DropAction OperationFor(const QDropEvent& event) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool MousePress(QMouseEvent& event);
    // The core event of a press, a move or a release, with the count of the
    // clicks of the press: Qt tells a double click, not a third click, and
    // not on the moves and the release that follow it.
    MQMouseEvent ClickEvent(const QMouseEvent& event);
    bool MouseMove(QMouseEvent& event);
    bool MouseRelease(QMouseEvent& event);
    bool Wheel(QWheelEvent& event);
    void Drop(QDropEvent& event);
    bool CanDropAt(std::int32_t offset) const;
    std::int32_t OffsetAt(const QPoint& point) const;
    void UpdateDropCaret(const QPoint& point);
    void EndDropFeedback();
    MCTelaTextView* SourceView(const QDropEvent& event) const;
    MCTelaTextPP* Pane() const;
    QPoint PointerNow() const;

    // The view whose selection is being dragged in this process: Qt tells
    // a drop its source only while its own drag loop runs.
    static QPointer<MCTelaTextView> sDragSource;

    MCTelaTextView& mView;
    bool mMouseDownInView = false;
    int mClicks = 1;
    std::uint64_t mDoubleClickTime = 0;
    QPoint mDoubleClickPoint;
    // A press inside the selection waiting to see whether it drags.
    bool mPressInSelection = false;
    QPoint mPressPoint;
    std::unique_ptr<MQMouseEvent> mPress;
    std::unique_ptr<MQMouseEvent> mDragEvent;
    QTimer* mDragSelectTimer = nullptr;
    QTimer* mAutoScrollTimer = nullptr;
    bool mIsDrag = false;
    bool mReplaying = false;
    std::pair<std::int32_t, std::int32_t> mDragSelection;
    std::unique_ptr<MQTelaDeactivator> mCursorHider;
    QPointer<MCTelaCaretView> mCaret;
    DragRunner mRunDrag;
    PointerSource mPointer;
};
