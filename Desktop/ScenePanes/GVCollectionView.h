// The card grid on Qt: a scroll area over a content widget of equal-sized
// cells, of which only those in view (and the current one) are live
// widgets, the rest recycled per reuse identifier. It keeps the selection,
// turns clicks, keys and drags into selection changes, starts a drag of the
// selected cells and takes drops of dragged scenes, and tells its data
// source and delegate. The arithmetic and the selection are the core's
// (GVGridLayout, GVSelectionList). Main thread only.
#pragma once

#include "Common/ScenePanes/GVGridLayout.h"
#include "Common/ScenePanes/GVSelectionList.h"

#include "Desktop/Framework/MCResponder.h"

#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class GVCollectionView;
class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QKeyEvent;
class QMimeData;
class QMouseEvent;
class QPainter;

// One card of the grid; the scene cells derive from it. Clicks it does not
// take go on to the grid.
class GVCollectionViewCell : public QWidget {
    Q_OBJECT
public:
    explicit GVCollectionViewCell(const QString& reuseIdentifier, QWidget* parent = nullptr);
    ~GVCollectionViewCell() override;

    // Clears selected and hovering, draws its selection again, drops the image.
    virtual void PrepareForReuse();
    std::int32_t GetIndex() const { return mIndex; }
    void SetIndex(std::int32_t index) { mIndex = index; }
    const QString& GetCellIdentifier() const { return mCellIdentifier; }
    const QPixmap& GetImage() const { return mImage; }
    void SetImage(const QPixmap& image);
    const QColor& GetSelectionColor() const { return mSelectionColor; }
    void SetSelectionColor(const QColor& color) { mSelectionColor = color; }
    float GetSelectionThickness() const { return mSelectionThickness; }
    void SetSelectionThickness(float thickness) { mSelectionThickness = thickness; }
    bool IsSelected() const { return mSelected; }
    virtual void SetSelected(bool selected);
    bool IsHovering() const { return mHovering; }
    void SetHovering(bool hovering);
    bool GetDrawSelection() const { return mDrawSelection; }
    void SetDrawSelection(bool draw) { mDrawSelection = draw; }
    // The bounds; subclasses inset them.
    virtual QRectF ContentBounds() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The image, scaled down only and centred, then the selection.
    virtual void DrawRect(QPainter& painter);
    virtual void DrawSelection(QPainter& painter);

private:
    QPixmap mImage;
    QColor mSelectionColor;
    float mSelectionThickness = 4.0f;
    bool mSelected = false;
    bool mHovering = false;
    QString mCellIdentifier;
    bool mDrawSelection = true;
    std::int32_t mIndex = -1;
};

// Every call is required: a data source that cannot answer one is not one.
class GVCollectionViewDataSource {
public:
    virtual ~GVCollectionViewDataSource();
    virtual std::uint32_t NumberOfCells(GVCollectionView& view) = 0;
    // A cell filled for the index (usually from DequeueReusableCell); null
    // leaves the index empty.
    virtual GVCollectionViewCell* CellForIndex(GVCollectionView& view, std::uint32_t index) = 0;
    virtual void RefreshCell(GVCollectionView& view, GVCollectionViewCell& cell) = 0;
    // The MIME types the grid takes as drops.
    virtual QStringList PasteboardTypes(GVCollectionView& view) = 0;
    // The data of a drag of the selected cells, made when asked; null
    // starts no drag.
    virtual QMimeData* StartDrag(GVCollectionView& view) = 0;
    // A drop of the type; the source is the drag's source object (null from
    // another program).
    virtual void ReceiveDrag(GVCollectionView& view, const QMimeData& data, const QString& type,
                             QObject* source) = 0;
};

// What the grid tells; every call may be left alone.
class GVCollectionViewDelegate {
public:
    virtual ~GVCollectionViewDelegate();
    virtual void DidSelectCell(GVCollectionView&, std::uint32_t) {}
    virtual void DidDeselectCell(GVCollectionView&, std::uint32_t) {}
    // A second click; the index may be kNotFound; the modifiers are the
    // event's flags (GVSelectionList's, Option 0x80000 besides).
    virtual void DidDoubleClickCell(GVCollectionView&, std::uint32_t, std::uint32_t) {}
    // Per selected index until one answer is not 0; 2 leaves the key to the
    // grid's bindings.
    virtual int KeyEventForCell(GVCollectionView&, const QKeyEvent&, std::uint32_t) { return 2; }
    virtual void DesiredNumberOfColumnsChanged(GVCollectionView&) {}
    // The grid's width changed (before it lays out).
    virtual void FrameChanged(GVCollectionView&) {}
    virtual void SelectionChanged(GVCollectionView&) {}
    // A right click; the point in the window's coordinates.
    virtual void HandleContextMenu(GVCollectionView&, const QPoint&) {}
    // Points in the grid's content coordinates.
    virtual void DraggingUpdated(GVCollectionView&, const QPointF&) {}
    virtual void DraggingEnded(GVCollectionView&, const QPointF&) {}
    virtual void DraggingExited(GVCollectionView&, const QPointF&) {}
};

class GVCollectionView : public QScrollArea, public MCResponder, private GVSelectionObserver {
    Q_OBJECT
public:
    static constexpr std::uint32_t kNotFound = GVGridLayout::kNotFound;
    static constexpr std::uint32_t kAutomatic = GVGridLayout::kAutomatic;
    static constexpr std::uint32_t kOptionFlag = 0x80000;
    // The scene-index scrap type, the only one dropped on the grid.
    static const QString& SceneIndexMimeType();

    // Runs a drag of the data from the grid, with its picture; the
    // default runs a QDrag (Move inside the application, Copy outside).
    using DragStarter = std::function<void(GVCollectionView& source, QMimeData* data, const QPixmap& image)>;
    static void SetDragStarter(DragStarter starter);

    explicit GVCollectionView(QWidget* parent = nullptr);
    ~GVCollectionView() override;

    // Registers the source's types as the drop types (asked again by
    // RegisterDropTypes once the source can answer).
    void SetDataSource(GVCollectionViewDataSource* source);
    void RegisterDropTypes();
    GVCollectionViewDataSource* GetDataSource() const { return mDataSource; }
    void SetDelegate(GVCollectionViewDelegate* delegate) { mDelegate = delegate; }
    GVCollectionViewDelegate* GetDelegate() const { return mDelegate; }
    // Actions the grid does not take go to the controller first.
    void SetViewController(MCResponder* controller) { mViewController = controller; }
    MCResponder* GetViewController() const { return mViewController; }

    // Sets and lays out; InitCellSize only sets.
    void SetCellSize(const QSizeF& size);
    void InitCellSize(const QSizeF& size);
    QSizeF GetCellSize() const { return QSizeF(mLayout.cellWidth, mLayout.cellHeight); }
    void SetDesiredNumberOfColumns(std::uint32_t columns);
    void SetDesiredNumberOfRows(std::uint32_t rows);
    std::uint32_t GetDesiredNumberOfColumns() const { return mLayout.desiredColumns; }
    std::uint32_t GetDesiredNumberOfRows() const { return mLayout.desiredRows; }
    std::uint32_t GetNumberOfColumns() const { return mLayout.numberOfColumns; }
    std::uint32_t GetNumberOfRows() const { return mLayout.numberOfRows; }
    std::uint32_t GetNumberOfCells() const { return mLayout.numberOfCells; }
    bool AllowsSelection() const { return mSelection.AllowsSelection(); }
    void SetAllowsSelection(bool allows) { mSelection.SetAllowsSelection(allows); }
    bool AllowsMultipleSelection() const { return mSelection.AllowsMultipleSelection(); }
    void SetAllowsMultipleSelection(bool allows) { mSelection.SetAllowsMultipleSelection(allows); }
    bool GetUnselectOnMouseUp() const { return mUnselectOnMouseUp; }
    void SetUnselectOnMouseUp(bool unselect) { mUnselectOnMouseUp = unselect; }
    // The width the grid has to fill: the scroll area's viewport.
    float GetFrameWidth() const;
    QWidget* GetContentView() const { return mContent; }

    // ---- Data
    // Drops every live cell and the queues, counts again, lays out and
    // fills the view; the selection stays.
    void ReloadData();
    // Ends a batch, reloads, forgets a pressed button.
    void Restart();
    // Every live cell is filled again from the model.
    void RefreshData();
    void BeginChanges() { mUpdatingData = true; }
    void CommitChanges();
    void UpdateLayout();

    // ---- Cells and geometry
    GVCollectionViewCell* DequeueReusableCell(const QString& identifier);
    GVCollectionViewCell* CellAtIndex(std::uint32_t index) const;
    void QueueCell(GVCollectionViewCell* cell);
    void AddMissingCells();
    void RemoveInvisibleCells();
    GVIndexRange VisibleRange() const;
    // In the content's coordinates.
    QRectF RectForCellAtIndex(std::uint32_t index) const;
    QRect VisibleRect() const;
    MQGenericPoint<std::uint32_t> PositionOfCellAtIndex(std::uint32_t index) const;
    std::uint32_t IndexOfCellAtPoint(const QPointF& point) const;
    std::uint32_t IndexOfCellAtPosition(float column, float row) const;
    std::uint32_t IndexOfCellAtMouse() const;
    std::vector<std::uint32_t> IndexesOfCellsInRect(const QRectF& rect) const;
    // The live cells, by index.
    const std::map<std::uint32_t, GVCollectionViewCell*>& GetVisibleCells() const { return mVisibleCells; }
    std::size_t GetQueuedCellCount() const;

    // ---- Scrolling
    void ScrollToCellAtIndex(std::uint32_t index);
    void ScrollCellToTop(std::uint32_t index);
    void ScrollPageUp();
    void ScrollPageDown();
    void ScrollToBeginningOfDocument();
    void ScrollToEndOfDocument();
    // The top of the view in the content, in pixels.
    int GetScrollPosition() const;
    void ScrollToPosition(int top);

    // ---- Selection
    const std::set<std::uint32_t>& GetSelection() const { return mSelection.GetSelection(); }
    std::vector<std::uint32_t> GetSelectionList() const { return mSelection.GetList(); }
    void SetSelectionList(std::vector<std::uint32_t> list) { mSelection.SetList(std::move(list)); }
    std::uint32_t GetCurrentIndex() const { return mSelection.GetCurrentIndex(); }
    std::uint32_t GetAnchorIndex() const { return mSelection.GetAnchorIndex(); }
    bool IsCellSelectedAtIndex(std::uint32_t index) const { return mSelection.IsSelected(index); }
    // Counts the cells again first.
    void SelectAllCells();
    void SelectCellAtIndex(std::uint32_t index, bool replaceAll);
    void SelectCellsInRange(std::uint32_t first, std::uint32_t last, bool replaceAll);
    void ExtendSelectionWithCellAtIndex(std::uint32_t index);
    void DeselectAllCells();
    void DeselectCellAtIndex(std::uint32_t index);
    void ApplySelection(const std::set<std::uint32_t>& selection) { mSelection.Apply(selection); }

    // ---- Input, as the content widget hands it on (content coordinates)
    void MouseDown(const QPointF& point, std::uint32_t flags, bool doubleClick);
    void MouseDragged(const QPoint& windowPoint);
    void MouseUp(const QPointF& point);
    void RightMouseDown(const QPointF& point);
    void MouseMoved(const QPointF& point);
    void MouseExited();
    // The grid's key bindings; false for a key they do not bind.
    bool InterpretKey(const QKeyEvent& event);
    void Move(GVMove move);
    void HoverOverCellAtIndex(std::uint32_t index);
    void HoverOutOfLastCell();
    // Our flags for Qt's modifiers: Ctrl plays Command, Meta Control.
    static std::uint32_t FlagsOf(Qt::KeyboardModifiers modifiers);

    // ---- Drag and drop
    void DragSelectedCells();
    // The selected live cells as they stand in view.
    QPixmap PrepareDragImage() const;
    bool AcceptsDrop(const QMimeData* data) const;
    void DragEntered(QDragEnterEvent& event);
    void DragMoved(QDragMoveEvent& event);
    void DragLeft();
    void Dropped(QDropEvent& event);
    bool IsAutoScrolling() const { return mAutoScrollTimer.isActive(); }
    void AutoScroll();

    // MCResponder: what the grid does not answer, its controller may.
    bool RespondsToAction(const std::string& action) const override;
    bool PerformAction(const std::string& action, MQCommandID tag) override;
    bool ValidatesItems() const override;
    bool ValidateUserInterfaceItem(const MCUserInterfaceItem& item) override;

    // How many cells the data source made and how many came from a queue.
    struct Counters {
        std::size_t made = 0;
        std::size_t reused = 0;
    };
    const Counters& GetCounters() const { return mCounters; }
    void NoteCellMade() { ++mCounters.made; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void DidDeselectCell(std::uint32_t index) override;
    void DidSelectCell(std::uint32_t index) override;
    void SelectionChanged() override;
    void ScrollViewDidScroll();
    void ReorderCells();
    void StopAutoScroll();
    // The selected live cells' part of the view.
    QRect SelectedCellsRect() const;
    QPointF MouseInContent() const;

    GVGridLayout mLayout;
    GVSelectionList mSelection;
    GVCollectionViewDataSource* mDataSource = nullptr;
    GVCollectionViewDelegate* mDelegate = nullptr;
    MCResponder* mViewController = nullptr;
    QWidget* mContent;
    QStringList mDropTypes;
    std::map<QString, std::vector<GVCollectionViewCell*>> mReusableCellQueues;
    std::map<std::uint32_t, GVCollectionViewCell*> mVisibleCells;
    std::uint32_t mLastHoverCellIndex = kNotFound;
    bool mUnselectOnMouseUp = false;
    bool mUpdatingData = false;
    bool mCalledReloadData = false;
    bool mInLayout = false;
    // The last left mouse-down, until its mouse-up.
    struct MouseDownState {
        QPoint windowPoint;
        std::uint32_t flags;
    };
    std::optional<MouseDownState> mMouseDown;
    QTimer mAutoScrollTimer;
    Counters mCounters;
};
