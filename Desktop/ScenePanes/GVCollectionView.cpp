/*
 * Draws a scrolling grid of cells, with widgets for the visible range that are queued and used
 * again as the view moves. The data source gives the count and the cells, the layout object does
 * the arithmetic, and the selection list turns clicks and keys into callbacks that mark cells and
 * inform the delegate. Layout and scrolling both first queue the cells that left the view and then
 * add the missing ones, with mVisibleCells as the shared record. An inner content widget passes on
 * mouse and drop events in its own coordinates. Data source and delegate calls run inside Guarded,
 * so an exception ends that step alone.
 */
#include "Desktop/ScenePanes/GVCollectionView.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <exception>
#include <set>

namespace {

// The auto-scroll step while a drag waits outside the grid.
constexpr int kAutoScrollInterval = 50;
// A press moves this far before it becomes a drag.
constexpr int kDragDistance = 4;

// Nothing the data source or delegate raises leaves a Qt event handler: it
// is reported once per kind and the event ends there.
template <typename Work>
void Guarded(const char* what, Work&& work)
{
    // Each call site passes a lambda of its own type and so has its own set. A kind used at two
    // sites, such as "count", can be logged once from each.
    static std::set<std::string> reported;
    try {
        work();
    } catch (const std::exception& error) {
        // insert reports true just for a name that was not yet in the set, so a failure repeated
        // on every mouse move logs one line.
        if (reported.insert(what).second)
            qWarning("card grid: %s failed: %s", what, error.what());
    } catch (...) {
        if (reported.insert(what).second)
            qWarning("card grid: %s failed", what);
    }
}

GVCollectionView::DragStarter& Starter()
{
    // An empty starter means that DragSelectedCells runs a real QDrag. AutoScroll looks at it too,
    // to tell whether the mouse buttons say anything about the drag.
    static GVCollectionView::DragStarter starter;
    return starter;
}

// The grid whose drag runs now: a drop in this process names it when the
// platform's drop does not (a drag run by an injected starter).
QPointer<GVCollectionView>& RunningDragSource()
{
    // A QPointer turns null by itself if the grid is destroyed while its drag runs, so a drop
    // cannot be given a dead source.
    static QPointer<GVCollectionView> source;
    return source;
}

// The grid's drawing surface: it hands the mouse and drops to the grid.
class GVCollectionContent : public QWidget {
public:
    GVCollectionContent(GVCollectionView& grid, QWidget* parent) : QWidget(parent), mGrid(grid)
    {
        // Without tracking, Qt sends moves just while a button is down, and hovering would not
        // work.
        setMouseTracking(true);
        setAcceptDrops(true);
        // The keyboard stays with the grid, which handles the keys; MouseDown gives it the focus
        // explicitly.
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        if (event->button() == Qt::LeftButton)
            mGrid.MouseDown(event->position(), GVCollectionView::FlagsOf(event->modifiers()), false);
        else if (event->button() == Qt::RightButton)
            mGrid.RightMouseDown(event->position());
    }
    // Qt sends the second press of a double click as this event in place of a press, so it has to
    // go through MouseDown as well or the release after it would find no press.
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        event->accept();
        if (event->button() == Qt::LeftButton)
            mGrid.MouseDown(event->position(), GVCollectionView::FlagsOf(event->modifiers()), true);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // A drag is measured in window coordinates, because the content itself moves under the
        // pointer when the grid scrolls. Hovering asks which cell is under the pointer and so uses
        // content coordinates.
        if ((event->buttons() & Qt::LeftButton) != 0)
            mGrid.MouseDragged(mapTo(window(), event->position().toPoint()));
        else
            mGrid.MouseMoved(event->position());
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            mGrid.MouseUp(event->position());
    }
    void leaveEvent(QEvent*) override { mGrid.MouseExited(); }
    void dragEnterEvent(QDragEnterEvent* event) override { mGrid.DragEntered(*event); }
    void dragMoveEvent(QDragMoveEvent* event) override { mGrid.DragMoved(*event); }
    void dragLeaveEvent(QDragLeaveEvent*) override { mGrid.DragLeft(); }
    void dropEvent(QDropEvent* event) override { mGrid.Dropped(*event); }

private:
    GVCollectionView& mGrid;
};

} // namespace

// ---- Cell

GVCollectionViewCell::GVCollectionViewCell(const QString& reuseIdentifier, QWidget* parent)
    : QWidget(parent), mSelectionColor(Qt::black), mCellIdentifier(reuseIdentifier)
{
}

GVCollectionViewCell::~GVCollectionViewCell() = default;

// Takes a queued cell back to a neutral state, so that neither selection, hover nor picture of its
// former index shows at the new one. DequeueReusableCell calls it before the data source gets the
// cell.
void GVCollectionViewCell::PrepareForReuse()
{
    SetSelected(false);
    mHovering = false;
    mDrawSelection = true;
    mImage = QPixmap();
}

void GVCollectionViewCell::SetImage(const QPixmap& image)
{
    mImage = image;
    update();
}

void GVCollectionViewCell::SetSelected(bool selected)
{
    mSelected = selected;
    update();
}

void GVCollectionViewCell::SetHovering(bool hovering)
{
    mHovering = hovering;
    update();
}

QRectF GVCollectionViewCell::ContentBounds() const
{
    return QRectF(rect());
}

void GVCollectionViewCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawRect(painter);
}

void GVCollectionViewCell::DrawRect(QPainter& painter)
{
    // The image is shrunk to fit with its proportions kept, and is not enlarged. A 300 by 600
    // image in a cell of 200 by 150 first becomes 200 by 400, then 75 by 150, and is centred at x
    // 62.5, y 0.
    if (!mImage.isNull()) {
        QSizeF size = mImage.size();
        const QSizeF bounds = this->size();
        if (size.width() > bounds.width())
            size = QSizeF(bounds.width(), size.height() * bounds.width() / size.width());
        if (size.height() > bounds.height())
            size = QSizeF(size.width() * bounds.height() / size.height(), bounds.height());
        const QRectF place((bounds.width() - size.width()) / 2, (bounds.height() - size.height()) / 2, size.width(),
                           size.height());
        // SourceAtop keeps the alpha of what is already painted, so the image shows just where
        // there are pixels beneath it. The usual mode is set again before the selection is drawn.
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        painter.drawPixmap(place, mImage, QRectF(mImage.rect()));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    // Drawn last so that the image cannot cover the frame.
    DrawSelection(painter);
}

void GVCollectionViewCell::DrawSelection(QPainter& painter)
{
    if (!mSelected || !mDrawSelection)
        return;
    painter.setPen(QPen(mSelectionColor, mSelectionThickness));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(ContentBounds());
}

GVCollectionViewDataSource::~GVCollectionViewDataSource() = default;
GVCollectionViewDelegate::~GVCollectionViewDelegate() = default;

// ---- Grid

const QString& GVCollectionView::SceneIndexMimeType()
{
    static const QString type = QStringLiteral("application/x-com.marrowquill.scrap.index");
    return type;
}

void GVCollectionView::SetDragStarter(DragStarter starter)
{
    Starter() = std::move(starter);
}

GVCollectionView::GVCollectionView(QWidget* parent)
    : QScrollArea(parent), mContent(new GVCollectionContent(*this, this))
{
    setFrameShape(QFrame::NoFrame);
    // UpdateLayout sets the content's size from the layout, so the scroll area must not stretch it
    // to the viewport.
    setWidgetResizable(false);
    setWidget(mContent);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A scroller that comes and goes would change the width the cards fill.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The selection list reports back through DidSelectCell, DidDeselectCell and SelectionChanged,
    // which keep the cell widgets and the delegate in step with it.
    mSelection.SetObserver(this);
    mAutoScrollTimer.setInterval(kAutoScrollInterval);
    connect(&mAutoScrollTimer, &QTimer::timeout, this, [this] { AutoScroll(); });
    UpdateLayout();
    ReloadData();
}

// The links are cut first, so nothing that happens while members and child widgets are torn down
// can call back into the delegate or data source. The cells placed in the grid are children of
// mContent and go with it.
GVCollectionView::~GVCollectionView()
{
    mSelection.SetObserver(nullptr);
    mDataSource = nullptr;
    mDelegate = nullptr;
}

// Just the drop types are read from the new source; the cells on screen stay until ReloadData is
// called.
void GVCollectionView::SetDataSource(GVCollectionViewDataSource* source)
{
    mDataSource = source;
    RegisterDropTypes();
}

void GVCollectionView::RegisterDropTypes()
{
    // Emptied before the source is asked, so with no source, or one that throws, AcceptsDrop
    // refuses every drag.
    mDropTypes.clear();
    if (mDataSource != nullptr)
        Guarded("drop types", [&] { mDropTypes = mDataSource->PasteboardTypes(*this); });
}

void GVCollectionView::SetCellSize(const QSizeF& size)
{
    InitCellSize(size);
    UpdateLayout();
}

// Stores the size without laying out, for callers that are not ready for cells to be made or
// moved; SetCellSize adds the layout.
void GVCollectionView::InitCellSize(const QSizeF& size)
{
    mLayout.cellWidth = static_cast<float>(size.width());
    mLayout.cellHeight = static_cast<float>(size.height());
}

void GVCollectionView::SetDesiredNumberOfColumns(std::uint32_t columns)
{
    mLayout.desiredColumns = columns;
    // The delegate is told before the layout runs, so a cell size it sets in this call is already
    // in place when the cells are positioned.
    if (mDelegate != nullptr)
        Guarded("column change", [&] { mDelegate->DesiredNumberOfColumnsChanged(*this); });
    UpdateLayout();
}

void GVCollectionView::SetDesiredNumberOfRows(std::uint32_t rows)
{
    mLayout.desiredRows = rows;
    UpdateLayout();
}

float GVCollectionView::GetFrameWidth() const
{
    // The viewport's width leaves out the scroll bar, so this is the width the cells can really
    // use.
    return static_cast<float>(viewport()->width());
}

// ---- Data

void GVCollectionView::ReloadData()
{
    // During a batch of changes the request is just noted, and CommitChanges carries it out.
    // Several requests in one batch thus cost one reload.
    if (mUpdatingData) {
        mCalledReloadData = true;
        return;
    }
    // Cells in view and queued cells are both deleted, so pointers obtained from CellAtIndex are
    // invalid after a reload. The selection is left alone, and AddMissingCells marks the new cells
    // from it.
    for (auto& [index, cell] : mVisibleCells)
        delete cell;
    mVisibleCells.clear();
    for (auto& [identifier, queue] : mReusableCellQueues)
        for (GVCollectionViewCell* cell : queue)
            delete cell;
    mReusableCellQueues.clear();
    // The count stays zero when there is no source or it throws, which leaves an empty grid
    // instead of one with an outdated number of cells.
    std::uint32_t count = 0;
    if (mDataSource != nullptr)
        Guarded("count", [&] { count = mDataSource->NumberOfCells(*this); });
    mLayout.numberOfCells = count;
    UpdateLayout();
    // UpdateLayout returns at once if a layout is already running, and the cells deleted above
    // would then be missing; this call fills the view in that case too.
    AddMissingCells();
}

void GVCollectionView::Restart()
{
    // The flags have to be cleared before the reload, which would otherwise be put off until a
    // commit. The batch under way is given up.
    mUpdatingData = false;
    mCalledReloadData = false;
    ReloadData();
    // A press made on the old cells must not turn into a drag of the new ones.
    mMouseDown.reset();
    mContent->update();
}

void GVCollectionView::RefreshData()
{
    if (mDataSource == nullptr)
        return;
    // A copy: a refresh may ask for cells.
    const auto cells = mVisibleCells;
    for (const auto& [index, cell] : cells)
        Guarded("refresh", [&] { mDataSource->RefreshCell(*this, *cell); });
}

// Ends a batch with one reload if any was asked for, or else with one layout. The updating flag is
// cleared first because both calls stop early while it is set.
void GVCollectionView::CommitChanges()
{
    mUpdatingData = false;
    if (mCalledReloadData)
        ReloadData();
    else
        UpdateLayout();
    mCalledReloadData = false;
}

void GVCollectionView::UpdateLayout()
{
    // A layout can be asked for from inside one, for instance by a data source that sets the cell
    // size while it makes a cell. The inner call is dropped, which keeps the steps below from
    // running nested.
    if (mUpdatingData || mInLayout)
        return;
    mInLayout = true;
    const GVSize frame = mLayout.Layout(GetFrameWidth());
    // Rounded up so that a fraction does not cut the last row: a height of 812.4 gives 813. This
    // comes before the cell steps, since VisibleRect clips to the content's size.
    mContent->resize(static_cast<int>(std::ceil(frame.width)), static_cast<int>(std::ceil(frame.height)));
    // Cells that stay are moved first, then those outside the view are queued, and the gaps are
    // filled last, so that the cells just queued can be used again.
    ReorderCells();
    RemoveInvisibleCells();
    AddMissingCells();
    mInLayout = false;
}

void GVCollectionView::ReorderCells()
{
    for (auto& [index, cell] : mVisibleCells)
        cell->setGeometry(RectForCellAtIndex(index).toRect());
}

// ---- Cells

GVCollectionViewCell* GVCollectionView::DequeueReusableCell(const QString& identifier)
{
    // Null means that no cell of this kind is waiting and the data source has to make one. A cell
    // that is handed out has left the queue and stays hidden until AddMissingCells places and
    // shows it.
    const auto found = mReusableCellQueues.find(identifier);
    if (found == mReusableCellQueues.end() || found->second.empty())
        return nullptr;
    GVCollectionViewCell* cell = found->second.back();
    found->second.pop_back();
    cell->PrepareForReuse();
    ++mCounters.reused;
    return cell;
}

GVCollectionViewCell* GVCollectionView::CellAtIndex(std::uint32_t index) const
{
    const auto found = mVisibleCells.find(index);
    // Null does not mean that the index is invalid, just that it has no widget now, usually
    // because it is scrolled out of view.
    return found != mVisibleCells.end() ? found->second : nullptr;
}

void GVCollectionView::QueueCell(GVCollectionViewCell* cell)
{
    if (cell == nullptr)
        return;
    // An index of -1 marks a cell that is not in the grid. The map entry is erased just if it
    // holds this very cell, since another one may have taken the index.
    if (cell->GetIndex() >= 0) {
        const auto found = mVisibleCells.find(static_cast<std::uint32_t>(cell->GetIndex()));
        if (found != mVisibleCells.end() && found->second == cell)
            mVisibleCells.erase(found);
    }
    // A field of the cell loses the keyboard with it.
    if (cell->isAncestorOf(QApplication::focusWidget()))
        setFocus(Qt::OtherFocusReason);
    // Hidden after the focus has moved, because Qt passes the focus of a hidden widget along the
    // tab chain, which could land in another cell or outside the grid.
    cell->hide();
    cell->SetIndex(-1);
    // Queues are kept by identifier, so a cell is handed out again just to a request for its own
    // kind.
    mReusableCellQueues[cell->GetCellIdentifier()].push_back(cell);
}

std::size_t GVCollectionView::GetQueuedCellCount() const
{
    std::size_t count = 0;
    for (const auto& [identifier, queue] : mReusableCellQueues)
        count += queue.size();
    return count;
}

void GVCollectionView::AddMissingCells()
{
    if (mDataSource == nullptr)
        return;
    // The indexes are copied out because the data source is called in the loop below and
    // mVisibleCells changes with each cell added.
    std::vector<std::uint32_t> live;
    for (const auto& [index, cell] : mVisibleCells)
        live.push_back(index);
    for (const std::uint32_t index : GVGridLayout::CellsToAdd(VisibleRange(), live)) {
        GVCollectionViewCell* cell = nullptr;
        Guarded("cell", [&] { cell = mDataSource->CellForIndex(*this, index); });
        // A source that throws or gives null leaves this index blank. It is not recorded, so the
        // next scroll or layout can ask for it again.
        if (cell == nullptr)
            continue;
        // The mark comes from the selection list and not from the cell: an index can be selected
        // while it has no widget, and then has to show it when it comes into view.
        cell->SetSelected(mSelection.IsSelected(index));
        cell->SetIndex(static_cast<std::int32_t>(index));
        // setParent hides a widget, so show comes after it. A reused cell already has this parent,
        // but QueueCell hid it.
        if (cell->parentWidget() != mContent)
            cell->setParent(mContent);
        cell->setGeometry(RectForCellAtIndex(index).toRect());
        cell->show();
        mVisibleCells[index] = cell;
    }
}

void GVCollectionView::RemoveInvisibleCells()
{
    // QueueCell erases from mVisibleCells, so the indexes are gathered first and the map itself is
    // not walked while it shrinks.
    std::vector<std::uint32_t> live;
    for (const auto& [index, cell] : mVisibleCells)
        live.push_back(index);
    for (const std::uint32_t index : GVGridLayout::CellsToQueue(live, VisibleRange(), GetCurrentIndex()))
        QueueCell(mVisibleCells[index]);
}

GVIndexRange GVCollectionView::VisibleRange() const
{
    const QRect visible = VisibleRect();
    return mLayout.VisibleRange(static_cast<float>(visible.y()), static_cast<float>(visible.height()));
}

QRect GVCollectionView::VisibleRect() const
{
    // The view is clipped to the content. With a viewport 300 high and content 120 high the result
    // is 120 high, so no rows are looked for below the last card.
    return QRect(QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()), viewport()->size())
        .intersected(QRect(QPoint(0, 0), mContent->size()));
}

QRectF GVCollectionView::RectForCellAtIndex(std::uint32_t index) const
{
    const GVRect rect = mLayout.RectForCell(index);
    return QRectF(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
}

MQGenericPoint<std::uint32_t> GVCollectionView::PositionOfCellAtIndex(std::uint32_t index) const
{
    return mLayout.PositionOfCell(index);
}

std::uint32_t GVCollectionView::IndexOfCellAtPoint(const QPointF& point) const
{
    return mLayout.IndexOfCellAtPoint(static_cast<float>(point.x()), static_cast<float>(point.y()),
                                      static_cast<float>(mContent->width()), static_cast<float>(mContent->height()));
}

std::uint32_t GVCollectionView::IndexOfCellAtPosition(float column, float row) const
{
    return mLayout.IndexOfCellAtPosition(column, row);
}

QPointF GVCollectionView::MouseInContent() const
{
    // The content widget moves as the grid scrolls, so mapping into it already takes the scroll
    // position into account.
    return QPointF(mContent->mapFromGlobal(QCursor::pos()));
}

std::uint32_t GVCollectionView::IndexOfCellAtMouse() const
{
    return IndexOfCellAtPoint(MouseInContent());
}

std::vector<std::uint32_t> GVCollectionView::IndexesOfCellsInRect(const QRectF& rect) const
{
    std::vector<std::uint32_t> out;
    // Just cells that have a widget are looked at, so selected or matching indexes out of view are
    // not in the result.
    for (const auto& [index, cell] : mVisibleCells)
        if (QRectF(cell->geometry()).intersects(rect))
            out.push_back(index);
    return out;
}

// ---- Scrolling

int GVCollectionView::GetScrollPosition() const
{
    return verticalScrollBar()->value();
}

void GVCollectionView::ScrollToPosition(int top)
{
    // The scroll bar limits the value to its range, which the callers rely on: a page up from 100
    // in a view 300 high asks for -200 and ends at 0.
    verticalScrollBar()->setValue(top);
}

// Scrolls no further than needed. With a view 300 high at position 0, a cell from 250 to 370 moves
// it to 70, while a cell wholly in view moves nothing. The top edge is tested first, so a cell
// that starts above the view is aligned to its top even if it is taller than the view.
void GVCollectionView::ScrollToCellAtIndex(std::uint32_t index)
{
    if (index >= mLayout.numberOfCells)
        return;
    const QRectF cell = RectForCellAtIndex(index);
    const int top = GetScrollPosition();
    const int height = viewport()->height();
    if (cell.top() < top)
        ScrollToPosition(static_cast<int>(cell.top()));
    else if (cell.bottom() > top + height)
        ScrollToPosition(static_cast<int>(std::ceil(cell.bottom())) - height);
}

void GVCollectionView::ScrollCellToTop(std::uint32_t index)
{
    if (index >= mLayout.numberOfCells)
        return;
    ScrollToPosition(static_cast<int>(RectForCellAtIndex(index).top()));
}

void GVCollectionView::ScrollPageUp()
{
    ScrollToPosition(GetScrollPosition() - viewport()->height());
    mContent->update();
}

void GVCollectionView::ScrollPageDown()
{
    ScrollToPosition(GetScrollPosition() + viewport()->height());
    mContent->update();
}

void GVCollectionView::ScrollToBeginningOfDocument()
{
    ScrollToPosition(0);
    mContent->update();
}

void GVCollectionView::ScrollToEndOfDocument()
{
    // The content's full height lies past the last valid position, and the scroll bar brings it
    // down to that.
    ScrollToPosition(mContent->height());
    mContent->update();
}

// Wheel, scroll bar and code all arrive here, so this is the one place where scrolling has to
// renew the cells.
void GVCollectionView::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    ScrollViewDidScroll();
}

void GVCollectionView::ScrollViewDidScroll()
{
    // Queued before adding, so that the row that left can serve the row that came in without
    // making new widgets.
    RemoveInvisibleCells();
    AddMissingCells();
    mContent->update();
}

void GVCollectionView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // Told before the layout, as with a column change, so that a cell size fitted to the new width
    // takes effect in this pass.
    if (mDelegate != nullptr)
        Guarded("frame change", [&] { mDelegate->FrameChanged(*this); });
    UpdateLayout();
}

// ---- Selection

void GVCollectionView::SelectAllCells()
{
    // The count is read anew because the source may have changed since the last reload. If the
    // source throws, the count from the last reload stands.
    if (mDataSource != nullptr)
        Guarded("count", [&] { mLayout.numberOfCells = mDataSource->NumberOfCells(*this); });
    mSelection.SelectAll(mLayout.numberOfCells);
}

void GVCollectionView::SelectCellAtIndex(std::uint32_t index, bool replaceAll)
{
    mSelection.SelectCell(index, replaceAll, mLayout.numberOfCells);
}

void GVCollectionView::SelectCellsInRange(std::uint32_t first, std::uint32_t last, bool replaceAll)
{
    mSelection.SelectRange(first, last, replaceAll);
}

void GVCollectionView::ExtendSelectionWithCellAtIndex(std::uint32_t index)
{
    mSelection.ExtendTo(index, mLayout.numberOfCells);
}

void GVCollectionView::DeselectAllCells()
{
    mSelection.DeselectAll();
}

void GVCollectionView::DeselectCellAtIndex(std::uint32_t index)
{
    mSelection.Deselect(index);
}

void GVCollectionView::DidDeselectCell(std::uint32_t index)
{
    // An index out of view has no widget to mark; it gets the right mark from AddMissingCells
    // later. The delegate is told in both cases.
    if (GVCollectionViewCell* cell = CellAtIndex(index))
        cell->SetSelected(false);
    if (mDelegate != nullptr)
        Guarded("deselect", [&] { mDelegate->DidDeselectCell(*this, index); });
}

void GVCollectionView::DidSelectCell(std::uint32_t index)
{
    if (GVCollectionViewCell* cell = CellAtIndex(index))
        cell->SetSelected(true);
    if (mDelegate != nullptr)
        Guarded("select", [&] { mDelegate->DidSelectCell(*this, index); });
}

void GVCollectionView::SelectionChanged()
{
    if (mDelegate != nullptr)
        Guarded("selection", [&] { mDelegate->SelectionChanged(*this); });
}

// ---- Input

std::uint32_t GVCollectionView::FlagsOf(Qt::KeyboardModifiers modifiers)
{
    std::uint32_t flags = 0;
    if ((modifiers & Qt::ShiftModifier) != 0)
        flags |= GVSelectionList::kShiftFlag;
    // On macOS Qt reports the Command key as ControlModifier and the Control key as MetaModifier,
    // and the flags follow that. Shift with ControlModifier gives kShiftFlag and kCommandFlag
    // together.
    if ((modifiers & Qt::ControlModifier) != 0)
        flags |= GVSelectionList::kCommandFlag;
    if ((modifiers & Qt::MetaModifier) != 0)
        flags |= GVSelectionList::kControlFlag;
    if ((modifiers & Qt::AltModifier) != 0)
        flags |= kOptionFlag;
    return flags;
}

void GVCollectionView::MouseDown(const QPointF& point, std::uint32_t flags, bool doubleClick)
{
    // The flags of the press are kept for MouseUp, and the point is kept in window coordinates to
    // match what MouseDragged gets.
    mMouseDown = MouseDownState{mContent->mapTo(window(), point.toPoint()), flags};
    setFocus(Qt::MouseFocusReason);
    const std::uint32_t index = IndexOfCellAtPoint(point);
    // The selection list changes the selection and also decides whether this press may be reported
    // as a double click on a cell.
    const bool mayReport = mSelection.MouseDown(index, flags, mLayout.numberOfCells);
    if (mayReport && doubleClick && mDelegate != nullptr)
        Guarded("double click", [&] { mDelegate->DidDoubleClickCell(*this, index, flags); });
}

void GVCollectionView::MouseDragged(const QPoint& windowPoint)
{
    if (!mMouseDown)
        return;
    const QPoint moved = windowPoint - mMouseDown->windowPoint;
    // Each axis is tested by itself and has to pass the limit: a move of 4 and 4 is still a click,
    // a move of 5 on one axis is a drag.
    if (std::abs(moved.x()) > kDragDistance || std::abs(moved.y()) > kDragDistance)
        DragSelectedCells();
}

void GVCollectionView::MouseUp(const QPointF& point)
{
    // DragSelectedCells clears the press, so the release after a drag ends here and does not alter
    // the selection that was dragged.
    if (!mMouseDown)
        return;
    // Copied before the reset. The modifiers held at the press count, even if the key was let go
    // before the button.
    const std::uint32_t flags = mMouseDown->flags;
    mMouseDown.reset();
    mSelection.MouseUp(IndexOfCellAtPoint(point), flags, mUnselectOnMouseUp, mLayout.numberOfCells);
}

void GVCollectionView::RightMouseDown(const QPointF& point)
{
    setFocus(Qt::MouseFocusReason);
    if (QWidget* top = window())
        top->activateWindow();
    const std::uint32_t index = IndexOfCellAtPoint(point);
    // A right press on a selected cell keeps the whole selection, so that the menu can act on all
    // of it; on another cell the selection moves there first.
    if (!mSelection.IsSelected(index))
        SelectCellAtIndex(index, true);
    if (mDelegate != nullptr) {
        const QPoint inWindow = mContent->mapTo(window(), point.toPoint());
        Guarded("context menu", [&] { mDelegate->HandleContextMenu(*this, inWindow); });
    }
}

void GVCollectionView::MouseMoved(const QPointF& point)
{
    HoverOverCellAtIndex(IndexOfCellAtPoint(point));
}

void GVCollectionView::MouseExited()
{
    HoverOutOfLastCell();
}

void GVCollectionView::HoverOverCellAtIndex(std::uint32_t index)
{
    if (index == mLastHoverCellIndex)
        return;
    // The old cell is cleared before the new one is marked. If it has scrolled away there is no
    // widget to clear, and PrepareForReuse drops its hover mark.
    HoverOutOfLastCell();
    if (GVCollectionViewCell* cell = CellAtIndex(index))
        cell->SetHovering(true);
    mLastHoverCellIndex = index;
}

void GVCollectionView::HoverOutOfLastCell()
{
    if (GVCollectionViewCell* cell = CellAtIndex(mLastHoverCellIndex))
        cell->SetHovering(false);
    mLastHoverCellIndex = kNotFound;
}

void GVCollectionView::keyPressEvent(QKeyEvent* event)
{
    // Starts as ignored, so if the delegate throws, the key is passed on to the parent widget and
    // not swallowed.
    int result = GVSelectionList::kKeyIgnored;
    Guarded("key", [&] {
        result = mSelection.AskAboutKey([this, event](std::uint32_t index) {
            return mDelegate != nullptr ? mDelegate->KeyEventForCell(*this, *event, index)
                                        : GVSelectionList::kKeyNotHandled;
        });
    });
    if (result == GVSelectionList::kKeyIgnored) {
        event->ignore();
        return;
    }
    // A key that the delegate did not handle goes to the grid's own keys, and is passed on if they
    // have no use for it. A key it did handle skips them.
    if (result == GVSelectionList::kKeyNotHandled && !InterpretKey(*event)) {
        event->ignore();
        return;
    }
    event->accept();
}

bool GVCollectionView::InterpretKey(const QKeyEvent& event)
{
    // Other modifiers are masked out, so Alt with Left moves just as Left does. Control matters
    // for Up and Down alone: with Shift and Up it extends the selection to the beginning.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    const bool shift = (modifiers & Qt::ShiftModifier) != 0;
    const bool command = (modifiers & Qt::ControlModifier) != 0;
    switch (event.key()) {
    case Qt::Key_Left: Move(shift ? GVMove::kLeftExtend : GVMove::kLeft); return true;
    case Qt::Key_Right: Move(shift ? GVMove::kRightExtend : GVMove::kRight); return true;
    case Qt::Key_Up:
        if (command)
            Move(shift ? GVMove::kToBeginningExtend : GVMove::kToBeginning);
        else
            Move(shift ? GVMove::kUpExtend : GVMove::kUp);
        return true;
    case Qt::Key_Down:
        if (command)
            Move(shift ? GVMove::kToEndExtend : GVMove::kToEnd);
        else
            Move(shift ? GVMove::kDownExtend : GVMove::kDown);
        return true;
    // Home, End and the page keys scroll without touching the selection.
    case Qt::Key_Home: ScrollToBeginningOfDocument(); return true;
    case Qt::Key_End: ScrollToEndOfDocument(); return true;
    case Qt::Key_PageUp: ScrollPageUp(); return true;
    case Qt::Key_PageDown: ScrollPageDown(); return true;
    default: return false;
    }
}

void GVCollectionView::Move(GVMove move)
{
    // Up and down need the column count of the last layout, since a step of one row is a step of
    // that many cells.
    const GVMoveResult result = mSelection.Move(move, mLayout.numberOfColumns, mLayout.numberOfCells);
    if (result.scrollTo != kNotFound)
        ScrollToCellAtIndex(result.scrollTo);
    if (result.scrollDocument < 0)
        ScrollToBeginningOfDocument();
    else if (result.scrollDocument > 0)
        ScrollToEndOfDocument();
}

// ---- Drag and drop

void GVCollectionView::DragSelectedCells()
{
    // Cleared before anything can fail, so one press starts at most one drag and further moves of
    // the same press do nothing.
    mMouseDown.reset();
    if (mDataSource == nullptr)
        return;
    QMimeData* data = nullptr;
    Guarded("drag", [&] { data = mDataSource->StartDrag(*this); });
    // Without data there is no drag: the source had nothing to give or it threw.
    if (data == nullptr)
        return;
    const QPixmap image = PrepareDragImage();
    // Set just around the drag and cleared on both ways out, so that a later drop from elsewhere
    // is not taken for one from this grid.
    RunningDragSource() = this;
    if (Starter()) {
        Starter()(*this, data, image);
        RunningDragSource() = nullptr;
        return;
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    if (!image.isNull()) {
        drag->setPixmap(image);
        // The picture stays where the cells are under the pointer.
        drag->setHotSpot(mContent->mapFromGlobal(QCursor::pos()) - SelectedCellsRect().topLeft());
    }
    // exec returns when the drag is over, so a drop on a grid in this process is handled inside
    // this call, while the running source is still set.
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    RunningDragSource() = nullptr;
}

QRect GVCollectionView::SelectedCellsRect() const
{
    const QRect visible = VisibleRect();
    QRect around;
    // Each cell is clipped to the view before it is joined in, so selected cells that are partly
    // scrolled out do not enlarge the rectangle. With none in view it stays empty.
    for (const auto& [index, cell] : mVisibleCells)
        if (mSelection.IsSelected(index) && cell->isVisible())
            around = around.united(cell->geometry().intersected(visible));
    return around;
}

QPixmap GVCollectionView::PrepareDragImage() const
{
    // The selected cells as they stand in view, in the rectangle around them:
    // a window system without transparency shows no more than that.
    const QRect visible = VisibleRect();
    const QRect around = SelectedCellsRect();
    if (around.isEmpty())
        return QPixmap();
    QPixmap image(around.size());
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (const auto& [index, cell] : mVisibleCells) {
        if (!mSelection.IsSelected(index) || !cell->isVisible())
            continue;
        // The clipped part is moved into two systems: relative to around for the place in the
        // image, relative to the cell for what is grabbed. With the view starting at y 50, a cell
        // 60 high at y 20 gives a part 30 high, grabbed from y 30 of the cell.
        const QRect part = cell->geometry().intersected(visible);
        if (!part.isEmpty())
            painter.drawPixmap(part.topLeft() - around.topLeft(), cell->grab(part.translated(-cell->pos())));
    }
    return image;
}

bool GVCollectionView::AcceptsDrop(const QMimeData* data) const
{
    // The data source must have named the type among its drop types, and the drag must carry it.
    // Null data passes this test, so Dropped checks for null itself.
    return mDropTypes.contains(SceneIndexMimeType()) && (data == nullptr || data->hasFormat(SceneIndexMimeType()));
}

void GVCollectionView::DragEntered(QDragEnterEvent& event)
{
    if (!AcceptsDrop(event.mimeData())) {
        event.ignore();
        return;
    }
    // A drag that comes back over the grid ends the scrolling that DragLeft began.
    StopAutoScroll();
    event.setDropAction(Qt::MoveAction);
    event.accept();
}

void GVCollectionView::DragMoved(QDragMoveEvent& event)
{
    if (!AcceptsDrop(event.mimeData())) {
        event.ignore();
        return;
    }
    if (mDelegate != nullptr)
        Guarded("drag update", [&] { mDelegate->DraggingUpdated(*this, event.position()); });
    event.setDropAction(Qt::MoveAction);
    event.accept();
}

void GVCollectionView::DragLeft()
{
    // The timer runs on after the drag has left, and AutoScroll decides on each tick whether to
    // scroll, wait or stop.
    mAutoScrollTimer.start();
    if (mDelegate != nullptr) {
        const QPointF at = MouseInContent();
        Guarded("drag exit", [&] { mDelegate->DraggingExited(*this, at); });
    }
}

void GVCollectionView::Dropped(QDropEvent& event)
{
    StopAutoScroll();
    const QMimeData* data = event.mimeData();
    if (data == nullptr || !AcceptsDrop(data)) {
        event.ignore();
        return;
    }
    if (mDataSource != nullptr && data->hasFormat(SceneIndexMimeType()))
        Guarded("drop", [&] {
            // The event names no source when the drag comes from another application or from an
            // injected starter; in the second case the running grid takes its place.
            QObject* source = event.source() != nullptr ? event.source() : RunningDragSource().data();
            mDataSource->ReceiveDrag(*this, *data, SceneIndexMimeType(), source);
        });
    // Told after the data source has taken the drop, so the delegate sees the new order. It is
    // told even if the source threw, and can end any drop mark it shows.
    if (mDelegate != nullptr)
        Guarded("drag end", [&] { mDelegate->DraggingEnded(*this, event.position()); });
    event.setDropAction(Qt::MoveAction);
    event.accept();
}

void GVCollectionView::StopAutoScroll()
{
    mAutoScrollTimer.stop();
}

void GVCollectionView::AutoScroll()
{
    // A drag that ended elsewhere leaves no button down.
    if (QGuiApplication::mouseButtons() == Qt::NoButton && !Starter()) {
        // With an injected starter the real buttons say nothing about the drag, so this stop
        // applies to real drags alone.
        StopAutoScroll();
        return;
    }
    const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
    // A pointer to the left or right of the grid scrolls nothing, but the timer keeps running in
    // case it moves above or below.
    if (at.x() < 0 || at.x() >= viewport()->width())
        return;
    // Ten pixels on each 50 millisecond tick make about 200 pixels a second.
    constexpr int kStep = 10;
    if (at.y() < 0)
        ScrollToPosition(GetScrollPosition() - kStep);
    else if (at.y() >= viewport()->height())
        ScrollToPosition(GetScrollPosition() + kStep);
}

// ---- Responder

bool GVCollectionView::RespondsToAction(const std::string& action) const
{
    // The grid has no actions of its own and passes this and the next three questions to its view
    // controller. Without one the answer is false, so the grid claims nothing.
    return mViewController != nullptr && mViewController->RespondsToAction(action);
}

bool GVCollectionView::PerformAction(const std::string& action, MQCommandID tag)
{
    return mViewController != nullptr && mViewController->PerformAction(action, tag);
}

bool GVCollectionView::ValidatesItems() const
{
    return mViewController != nullptr && mViewController->ValidatesItems();
}

bool GVCollectionView::ValidateUserInterfaceItem(const MCUserInterfaceItem& item)
{
    return mViewController != nullptr && mViewController->ValidateUserInterfaceItem(item);
}
