/*
 * Turns the Qt mouse, wheel and drag events of one text view into calls on its pane, as an event
 * filter that sees them before the view does. A left press inside the selection is held back until
 * a move makes it a drag or the release makes it a click; other presses go to the pane at once. A
 * drag out runs inside DragSelection until it is dropped, and meanwhile the drop side, in this
 * view or another, reads the dragged range and the shared source view. Two timers go on scrolling
 * while no events come.
 */
#include "Desktop/Editor/MCTextViewMouse.h"

#include "Desktop/Editor/MCRulerView.h"
#include "Desktop/Editor/MCTelaTextPP.h"
#include "Desktop/Editor/MCTelaTextView.h"

#include "Desktop/Foundation/MCStringConversions.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaDeactivator.h"
#include "TelaText/Common/MQTelaScrapText.h"
#include "TelaText/Common/MQTelaText.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQMouseEvent.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Framework/MQUserLiason.h"

#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QStyleHints>
#include <QTimer>
#include <QWheelEvent>

#include <limits>

// The type under which styled text is offered and recognised. MCTextDragData, OperationFor and
// Drop must all use it, or a drag between two views falls back to plain text.
const char* const MCTextViewMouse::kScrapMimeType = "application/x-com.marrowquill.scrap.tela";
// Shared by all views and set just while a drag out of one of them runs. SourceView falls back on
// it when the drop event names no text view.
QPointer<MCTelaTextView> MCTextViewMouse::sDragSource;

namespace {

// An inverted range meaning "none": no offset is both at least the largest int32 and at most 0, so
// the test in CanDropAt cannot match it. Drop compares with it before it selects a source's range.
constexpr std::pair<std::int32_t, std::int32_t> kNoDragSelection{std::numeric_limits<std::int32_t>::max(), 0};
constexpr double kDragImageOpacity = 0.4;

// The selection of a view, written only when a reader asks for it: the
// view (and its text) may be gone by then, and then there is nothing.
class MCTextDragData : public QMimeData {
public:
    // Keeps the offsets, not the text. What a reader gets is what lies between them when it asks,
    // so an edit made in the meantime shows.
    MCTextDragData(MCTelaTextView& view, std::int32_t start, std::int32_t end)
        : mView(&view), mStart(start), mEnd(end)
    {
    }
    QStringList formats() const override
    {
        return {QString::fromLatin1(MCTextViewMouse::kScrapMimeType), QStringLiteral("text/plain")};
    }
    bool hasFormat(const QString& mime) const override { return formats().contains(mime); }

protected:
    // QMimeData calls this for data() and text(). An empty variant answers both a view that is
    // gone and a type not offered.
    QVariant retrieveData(const QString& mime, QMetaType) const override
    {
        MQTelaText* text = mView ? mView->GetTelaText() : nullptr;
        if (text == nullptr)
            return {};
        const MQRangeSpec range(mStart, mEnd);
        if (mime == QStringLiteral("text/plain"))
            return StringWithMQString(text->GetText(range, true, true));
        if (mime != QLatin1String(MCTextViewMouse::kScrapMimeType))
            return {};
        // Filled as the last step of the guarded work, so if that stops early the reader gets no
        // bytes rather than half an object.
        QByteArray bytes;
        MQTelaText::RunGuarded([&] {
            const std::unique_ptr<MQTelaScrapText> scrap = text->CopyToScrap(range);
            if (!scrap)
                return;
            MQMemObject block(0, 256);
            {
                // The inner scope ends the stream before the block's bytes and length are read.
                MQOStream out(block);
                out.WriteObject(*scrap);
            }
            // QByteArray copies here, which it must, as the block goes away with this scope.
            bytes = QByteArray(block.GetDataConst(), block.GetLength());
        });
        return bytes;
    }

private:
    // Becomes null by itself when the view is destroyed; the data object may outlive the view.
    QPointer<MCTelaTextView> mView;
    std::int32_t mStart;
    std::int32_t mEnd;
};

} // namespace

// Being a child of the view ties this object's life to it, which keeps the mView reference valid.
// Drop also depends on the parent: it finds the source's MCTextViewMouse with findChild.
MCTextViewMouse::MCTextViewMouse(MCTelaTextView& view)
    : QObject(&view), mView(view), mDragSelection(kNoDragSelection)
{
    mView.installEventFilter(this);
    mView.setAcceptDrops(true);
    // Without tracking, moves arrive just while a button is down, so MouseMove has no hovering to
    // deal with.
    mView.setMouseTracking(false);
}

MCTextViewMouse::~MCTextViewMouse() = default;

// Keeps no state: the click count is 1 or 2 from the event type alone. ClickEvent puts the running
// count in its place.
MQMouseEvent MCTextViewMouse::CoreEvent(const QMouseEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const QPoint point = event.position().toPoint();
    // A move reports no button of its own, so the held buttons are looked at as well. Meta stands
    // for the Mac's Control, whose click is a secondary click.
    const bool secondary = event.button() == Qt::RightButton || (event.buttons() & Qt::RightButton) != 0
                           || (modifiers & Qt::MetaModifier) != 0;
    const int clicks = event.type() == QEvent::MouseButtonDblClick ? 2 : 1;
    // The default event is made just to read its tick count.
    return MQMouseEvent((modifiers & Qt::ControlModifier) != 0, (modifiers & Qt::AltModifier) != 0,
                        (modifiers & Qt::ShiftModifier) != 0, MQMouseEvent().GetTicks(), clicks,
                        MQGenericPoint<int>(point.x(), point.y()), secondary);
}

// Qt reports a double click but no triple click, so the third press is recognised here. Press,
// double click, press gives 1, 2, 3; one more plain press gives 1 again, since mClicks is then 3
// and not 2. Moves and releases leave the count alone, so a drag after a double click still
// carries 2.
MQMouseEvent MCTextViewMouse::ClickEvent(const QMouseEvent& event)
{
    const QPoint point = event.position().toPoint();
    if (event.type() == QEvent::MouseButtonDblClick) {
        mClicks = 2;
        mDoubleClickTime = event.timestamp();
        mDoubleClickPoint = point;
    } else if (event.type() == QEvent::MouseButtonPress) {
        // The third press must come soon after the double click and close to it. With an interval
        // of 400 ms, a double click at 1000 and a press at 1350 make a triple click; a press at
        // 1500 starts again at 1.
        const bool third = mClicks == 2
                           && event.timestamp() - mDoubleClickTime
                                  <= static_cast<std::uint64_t>(QGuiApplication::styleHints()->mouseDoubleClickInterval())
                           && (point - mDoubleClickPoint).manhattanLength() <= QApplication::startDragDistance();
        mClicks = third ? 3 : 1;
    }
    MQMouseEvent core = CoreEvent(event);
    core.SetClickCount(mClicks);
    return core;
}

MCTelaTextPP* MCTextViewMouse::Pane() const
{
    return mView.GetDisplayPane();
}

QPoint MCTextViewMouse::PointerNow() const
{
    // For the timer steps, which have no event to take a position from. mPointer, when set,
    // answers in place of the real cursor.
    return mPointer ? mPointer() : mView.mapFromGlobal(QCursor::pos());
}

bool MCTextViewMouse::eventFilter(QObject* watched, QEvent* event)
{
    // While mReplaying is set, events go through to the view untouched.
    if (watched != &mView || mReplaying)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt sends this instead of the second press, so it has to start a click as a press does.
    case QEvent::MouseButtonDblClick:
        return MousePress(static_cast<QMouseEvent&>(*event));
    case QEvent::MouseMove:
        return MouseMove(static_cast<QMouseEvent&>(*event));
    case QEvent::MouseButtonRelease:
        return MouseRelease(static_cast<QMouseEvent&>(*event));
    case QEvent::Wheel:
        return Wheel(static_cast<QWheelEvent&>(*event));
    case QEvent::DragEnter: {
        auto& enter = static_cast<QDragEnterEvent&>(*event);
        const Qt::DropAction action = OperationFor(enter);
        if (action == Qt::IgnoreAction) {
            enter.ignore();
            return true;
        }
        mView.setFocus();
        mView.SyncToDisplay();
        // The drag has come back into the view, so the scrolling begun by DragLeave stops.
        delete mAutoScrollTimer;
        mAutoScrollTimer = nullptr;
        // Kept until EndDropFeedback; a further enter does not make a second one.
        if (MQTelaText* text = mView.GetTelaText(); text != nullptr && !mCursorHider)
            mCursorHider = std::make_unique<MQTelaDeactivator>(*text);
        enter.setDropAction(action);
        enter.accept();
        return true;
    }
    case QEvent::DragMove: {
        auto& move = static_cast<QDragMoveEvent&>(*event);
        const Qt::DropAction action = OperationFor(move);
        const QPoint at = move.position().toPoint();
        // Comes before the decision, so that the caret also reacts to a place where the drop is
        // refused.
        UpdateDropCaret(at);
        if (action != Qt::IgnoreAction && CanDropAt(OffsetAt(at))) {
            move.setDropAction(action);
            move.accept();
        } else {
            move.ignore();
        }
        return true;
    }
    case QEvent::DragLeave:
        EndDropFeedback();
        // Removes a timer still running before its pointer is overwritten; otherwise the old one
        // would go on firing with nothing left to stop it.
        delete mAutoScrollTimer;
        mAutoScrollTimer = new QTimer(this);
        connect(mAutoScrollTimer, &QTimer::timeout, this, &MCTextViewMouse::AutoScrollStep);
        mAutoScrollTimer->start(kAutoScrollMilliseconds);
        return true;
    case QEvent::Drop:
        Drop(static_cast<QDropEvent&>(*event));
        // Runs whether or not the drop was taken, and after it, because the text is changed while
        // the feedback still stands.
        EndDropFeedback();
        return true;
    default:
        return false;
    }
}

// ---- Clicks and drags.

std::int32_t MCTextViewMouse::OffsetAt(const QPoint& point) const
{
    MQTelaText* text = mView.GetTelaText();
    if (text == nullptr)
        return 0;
    // An empty rectangle at the point resolves to the text position there. The point is in the
    // view's coordinates, not the document's.
    return text->ResolveRange(MQRectangleRangeSpec(MQRect(point.x(), point.y(), 0, 0))).start;
}

// Returns true on every path, so the view's own press handling does not run while the filter is
// active.
bool MCTextViewMouse::MousePress(QMouseEvent& event)
{
    mView.TakeFocusInBackground();
    MCTelaTextPP* pane = Pane();
    MQTelaText* text = mView.GetTelaText();
    if (pane == nullptr || text == nullptr)
        return true;
    const MQMouseEvent core = CoreEvent(event);
    const QPoint point = event.position().toPoint();
    // Goes straight to the pane, leaving the click count and the drag state as they were.
    if (core.IsSecondaryButton()) {
        pane->MouseDown(core, MQPoint(point.x(), point.y()));
        return true;
    }
    if (event.button() != Qt::LeftButton)
        return true;
    // Called after the button tests, so that just left presses move the click count on.
    const MQMouseEvent clicks = ClickEvent(event);
    mMouseDownInView = true;
    pane->CheckSelection();
    const MQRange selection = text->SelectionRange();
    const std::int32_t offset = OffsetAt(point);
    // The end is exclusive: with 10 to 20 selected, a press at 10 or 19 is held back and one at 20
    // goes to the pane. Double and triple clicks are not held back, so they can select anew inside
    // a selection.
    if (clicks.GetClickCount() == 1 && selection.start < selection.end && offset >= selection.start
        && offset < selection.end) {
        // A click or the start of a drag of the selection: the next move
        // or the release tells.
        mPressInSelection = true;
        mPressPoint = point;
        // MouseRelease gives this press to the pane if no drag comes of it.
        mPress = std::make_unique<MQMouseEvent>(clicks);
        return true;
    }
    pane->MouseDown(clicks, MQPoint(point.x(), point.y()));
    return true;
}

bool MCTextViewMouse::MouseMove(QMouseEvent& event)
{
    MCTelaTextPP* pane = Pane();
    const QPoint point = event.position().toPoint();
    if (mPressInSelection) {
        if ((point - mPressPoint).manhattanLength() >= QApplication::startDragDistance()) {
            // Cleared before the drag starts, because the drag runs its own event loop and events
            // may come back to this filter before DragSelection returns.
            mPressInSelection = false;
            DragSelection();
        }
        return true;
    }
    if (!mMouseDownInView || pane == nullptr)
        return true;
    MQTelaText* text = mView.GetTelaText();
    const MQRange selection = text != nullptr ? text->SelectionRange() : MQRange{0, 0};
    // Above or below the view; sideways does not count. In a view 300 high, y of 300 or more and y
    // of 0 or less are outside.
    const bool outside = point.y() >= mView.height() || point.y() <= 0;
    // Starts one timer at most, and needs a selection that is not empty. The timer extends the
    // selection while the mouse is held still outside, when no moves come.
    if (outside && selection.start < selection.end && !IsDragSelectScrolling()) {
        mDragEvent = std::make_unique<MQMouseEvent>(ClickEvent(event));
        mDragSelectTimer = new QTimer(this);
        connect(mDragSelectTimer, &QTimer::timeout, this, &MCTextViewMouse::DragSelectStep);
        mDragSelectTimer->start(kDragSelectMilliseconds);
    }
    pane->MouseDrag(ClickEvent(event));
    return true;
}

bool MCTextViewMouse::MouseRelease(QMouseEvent& event)
{
    MCTelaTextPP* pane = Pane();
    if (pane == nullptr)
        return true;
    const MQMouseEvent core = ClickEvent(event);
    if (mPressInSelection) {
        // No drag came: the press was an ordinary click.
        mPressInSelection = false;
        // The pane gets the press late but before its release, so it sees a complete click at the
        // place where the button went down.
        pane->MouseDown(*mPress, MQPoint(mPressPoint.x(), mPressPoint.y()));
    }
    // The timer goes first, so no step can follow the release; the pane is then told that the
    // timed drag has ended, before the release itself.
    if (IsDragSelectScrolling()) {
        delete mDragSelectTimer;
        mDragSelectTimer = nullptr;
        pane->OnMouseUp(*mDragEvent);
    }
    mMouseDownInView = false;
    pane->MouseUp(core);
    return true;
}

bool MCTextViewMouse::IsDragSelectScrolling() const
{
    // The timer pointer is itself the state, so whoever stops the timer must also set it to null.
    return mDragSelectTimer != nullptr;
}

bool MCTextViewMouse::IsAutoScrolling() const
{
    return mAutoScrollTimer != nullptr;
}

void MCTextViewMouse::DragSelectStep()
{
    MCTelaTextPP* pane = Pane();
    if (pane == nullptr || !pane->HasText() || !mDragEvent) {
        delete mDragSelectTimer;
        mDragSelectTimer = nullptr;
        return;
    }
    QPoint point = PointerNow();
    // Any height above the view becomes -1, and so does 0, which MouseMove already counts as
    // above: y of 0 and y of -40 scroll alike. Positions below the view are passed as they are.
    if (point.y() <= 0)
        point.setY(-1);
    mDragEvent->SetPoint(MQGenericPoint<int>(point.x(), point.y()));
    pane->OnMouseDragged(*mDragEvent);
    pane->ReportScrollPosition();
}

bool MCTextViewMouse::Wheel(QWheelEvent& event)
{
    MCTelaTextPP* pane = Pane();
    // Accepted before any test, so a view without text does not pass the wheel on to its parent.
    event.accept();
    if (pane == nullptr || !pane->HasText())
        return true;
    mView.SyncToDisplay();
    pane->ReportScrollPosition();
    // Positive deltas go toward the start of the text.
    if (const QPoint pixels = event.pixelDelta(); !pixels.isNull()) {
        // Devices that report pixels scroll by that exact amount, with the sign turned: a delta of
        // 15 gives -15.
        pane->ScrollByAmount(-pixels.x(), -pixels.y());
    } else {
        const QPoint steps = event.angleDelta();
        // Only the direction is kept: -120 gives 1, 120 and 240 both give 2, and 0 leaves that
        // axis alone.
        const auto code = [](int delta) { return delta < 0 ? 1 : delta > 0 ? 2 : 0; };
        pane->ScrollBy(code(steps.x()), code(steps.y()));
    }
    return true;
}

// ---- Dragging the selection out.

QMimeData* MCTextViewMouse::NewDragData(MCTelaTextView& view, std::int32_t start, std::int32_t end)
{
    // The caller owns the result until a QDrag takes it over in setMimeData.
    return new MCTextDragData(view, start, end);
}

void MCTextViewMouse::DragSelection()
{
    MCTelaTextPP* pane = Pane();
    MQTelaText* text = mView.GetTelaText();
    if (pane == nullptr || text == nullptr)
        return;
    const MQRange selection = text->SelectionRange();
    // Set before the drag runs, since CanDropAt and Drop read both values while the call below has
    // not yet returned.
    mIsDrag = true;
    mDragSelection = {selection.start, selection.end};
    auto* drag = new QDrag(&mView);
    drag->setMimeData(NewDragData(mView, selection.start, selection.end));
    // The selection's own lines at 40 %, each where the view shows it: the
    // image lies over the view, so the mouse holds it where it went down.
    const MQRect view = text->GetVisibleRect();
    // Sized in device pixels: a view of 400 by 300 at ratio 2 needs 800 by 600. With the ratio set
    // on the image, the painting below can use the view's coordinates.
    QPixmap image(mView.size() * mView.devicePixelRatioF());
    image.setDevicePixelRatio(mView.devicePixelRatioF());
    // A new pixmap's content is undefined until it is filled.
    image.fill(Qt::transparent);
    QRegion lines;
    // The rectangles are in document coordinates, so the visible origin is taken off: a line at
    // 1250 in a view scrolled to 1200 lies at 50. Parts outside the view are cut away.
    for (const MQRect& line : text->GetRangeRects(MQRangeSpec(selection.start, selection.end)))
        lines += QRect(line.origin.x - view.origin.x, line.origin.y - view.origin.y, line.size.width, line.size.height)
                     .intersected(mView.rect());
    const bool drawn = !lines.isEmpty();
    if (drawn) {
        // One grab of the lines' bounds, shown only where the lines are:
        // each grab paints the view again.
        const QRect bounds = lines.boundingRect();
        const QPixmap shot = mView.grab(bounds);
        QPainter painter(&image);
        painter.setOpacity(kDragImageOpacity);
        painter.setClipRegion(lines);
        painter.drawPixmap(bounds.topLeft(), shot);
    }
    if (drawn) {
        drag->setPixmap(image);
        // Works because the image is as large as the view, so the press point is the same in both.
        drag->setHotSpot(mPressPoint);
    }
    sDragSource = &mView;
    // Does not return until the drag is over. mRunDrag, when set, runs it in place of Qt.
    const Qt::DropAction done = mRunDrag ? mRunDrag(*drag) : drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    sDragSource = nullptr;
    drag->deleteLater();
    mIsDrag = false;
    mMouseDownInView = false;
    mDragSelection = kNoDragSelection;
    // A move was the drop's own work (only a view of this text moves).
    if (done == Qt::MoveAction) {
        pane->CheckSelection();
        pane->ReportScrollPosition();
        pane->Redraw();
    } else {
        mView.setFocus();
    }
}

// ---- Taking drops.

MCTelaTextView* MCTextViewMouse::SourceView(const QDropEvent& event) const
{
    if (auto* view = qobject_cast<MCTelaTextView*>(event.source()))
        return view;
    // The event has no source widget when the drag came from another program, and a source that is
    // no text view is passed over too.
    return sDragSource.data();
}

Qt::DropAction MCTextViewMouse::OperationFor(const QDropEvent& event) const
{
    const QMimeData* data = event.mimeData();
    if (data == nullptr || (!data->hasFormat(QString::fromLatin1(kScrapMimeType)) && !data->hasText()))
        return Qt::IgnoreAction;
    const MCTelaTextView* source = SourceView(event);
    const MQTelaText* text = mView.GetTelaText();
    // Compares the texts, not the views: two panes on one text move between them, and all else is
    // copied. The action the event proposes is not looked at.
    return source != nullptr && text != nullptr && source->GetTelaText() == text ? Qt::MoveAction : Qt::CopyAction;
}

bool MCTextViewMouse::CanDropAt(std::int32_t offset) const
{
    // Not onto the dragged selection itself.
    return !(mIsDrag && sDragSource == &mView && offset >= mDragSelection.first && offset <= mDragSelection.second);
}

// Places the drop caret at the offset nearest to what Drop will use, as both go through OffsetAt
// and CanDropAt.
void MCTextViewMouse::UpdateDropCaret(const QPoint& point)
{
    MQTelaText* text = mView.GetTelaText();
    if (text == nullptr)
        return;
    if (!mCaret)
        mCaret = new MCTelaCaretView(&mView);
    const std::int32_t offset = OffsetAt(point);
    if (!CanDropAt(offset)) {
        mCaret->SetDisplayMode(2);
        return;
    }
    const MQRect view = text->GetVisibleRect();
    const MQRect caret = text->GetCaretRect(MQTextPosition(offset));
    const std::int32_t scale = text->GetScale();
    const std::int32_t size = text->GetFontDesc(MQRangeSpec(offset, offset)).GetSize();
    // The scale is in thousandths: a size of 12 at scale 1500 gives 18.
    const int height = static_cast<int>(size * scale / 1000);
    // The bar stands on the bottom of the caret's rectangle: with a top of 100, a height of 24 and
    // a bar of 18 it starts at 106, less the view's origin. At a small scale such as 400 the width
    // would come to 0, so it is held at 1 or more.
    mCaret->setGeometry(caret.origin.x - view.origin.x, caret.origin.y + caret.size.height - height - view.origin.y,
                        std::max(1, static_cast<int>(scale * 2 / 1000)), std::max(1, height));
    mCaret->SetDisplayMode(1);
}

void MCTextViewMouse::EndDropFeedback()
{
    mCursorHider.reset();
    // mCaret turns null with the deletion, so UpdateDropCaret makes a new one next time. Without a
    // caret this does nothing.
    delete mCaret.data();
}

// Goes on until the pointer leaves the view sideways or gets further than kAutoScrollBand above or
// below it; DragEnter stops it too.
void MCTextViewMouse::AutoScrollStep()
{
    MCTelaTextPP* pane = Pane();
    const QPoint point = PointerNow();
    const int height = mView.height();
    if (pane == nullptr || point.x() < 0 || point.x() > mView.width() || point.y() < -kAutoScrollBand
        || point.y() > height + kAutoScrollBand) {
        delete mAutoScrollTimer;
        mAutoScrollTimer = nullptr;
        return;
    }
    pane->ScrollByCode(point.y() >= height ? 1 : 2, true);
}

void MCTextViewMouse::Drop(QDropEvent& event)
{
    MCTelaTextPP* pane = Pane();
    MQTelaText* text = mView.GetTelaText();
    const Qt::DropAction action = OperationFor(event);
    const std::int32_t offset = OffsetAt(event.position().toPoint());
    if (pane == nullptr || text == nullptr || action == Qt::IgnoreAction || !CanDropAt(offset)) {
        event.ignore();
        return;
    }
    const bool move = action == Qt::MoveAction;
    const QMimeData* data = event.mimeData();
    int leftOut = 0;
    bool nothingHeld = false;
    // The input is read in full before the text changes. An error on the way gives false, and the
    // drop is then ignored.
    const bool done = MQTelaText::RunGuarded([&] {
        std::unique_ptr<MQTelaScrapText> scrap;
        MQString plain;
        if (data->hasFormat(QString::fromLatin1(kScrapMimeType))) {
            // Bytes from another program: read whole before anything changes.
            const QByteArray bytes = data->data(QString::fromLatin1(kScrapMimeType));
            MQMemObject block(0, 256);
            block.Write(bytes.constData(), static_cast<std::int32_t>(bytes.size()));
            // Writing left the position at the end; the stream has to read from the start.
            block.SetPosition(0);
            scrap = std::make_unique<MQTelaScrapText>();
            MQIStream in(block);
            in.ReadObject(*scrap);
            // A scrap that reads well but holds no text is treated like a damaged one, before
            // anything moves.
            if (scrap->GetContent() == nullptr || scrap->GetContent()->GetTextLength() == 0)
                MQIStream::ThrowCorruptedFile();
            plain = scrap->GetContent()->GetText(MQDocumentRangeSpec(), false, false);
        } else {
            MQMacRoman::ScriptText dropped = MCScriptText(data->text());
            leftOut = dropped.unheld;
            // Nothing of it can be held: nothing moves.
            nothingHeld = dropped.text.empty();
            if (nothingHeld)
                return;
            plain = MQString(std::move(dropped.text));
        }
        if (move) {
            // The dragged range, which the other pane of the text selected.
            MCTelaTextView* from = SourceView(event);
            const MCTextViewMouse* source = from != nullptr ? from->findChild<MCTextViewMouse*>() : nullptr;
            // Makes the dragged range the selection again before DropText, which is told that this
            // is a move. A source without a range of its own leaves the selection as it is.
            if (source != nullptr && source->mDragSelection != kNoDragSelection)
                text->SetSelectionRange(MQRangeSpec(source->mDragSelection.first, source->mDragSelection.second), 0);
        }
        pane->DropText(offset, move, false, scrap.get(), plain);
    });
    MQTellLeftOut(leftOut);
    if (!done || nothingHeld) {
        event.ignore();
        return;
    }
    // The sending side gets this action back from its drag: a move makes DragSelection bring its
    // pane up to date, and anything else just gives the focus back.
    event.setDropAction(action);
    event.accept();
}
