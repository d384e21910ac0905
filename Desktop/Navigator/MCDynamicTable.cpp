/*
 * Connects a Qt table view to the navigator's dynamic table. The table keeps the column list, row
 * count and sort state; the model holds no data of its own and reads them back through its
 * reference whenever the view asks for a cell. Clicks, double clicks and selection-moving keys go
 * to the base class with display columns, while header clicks end in SetSort, which reloads and
 * sorts again. Logical indexes are positions in mColumns, visual ones are positions on screen, and
 * the header translates between them. Changes to mColumns go through the model's begin and end
 * calls, so the header's sections keep in step.
 */
#include "Desktop/Navigator/MCDynamicTable.h"

#include "Desktop/Foundation/MCRunLogged.h"
#include "Desktop/Foundation/MCStringConversions.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QColor>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace {

// Room for the sort indicator on either side of a header's title.
constexpr int kIndicatorWidth = 10;
// Side in pixels of the square cell images. The tick and the character icon are drawn with fixed
// coordinates for a 12 by 12 square, so a new size means new coordinates there.
constexpr int kImageSize = 12;

// Used for both cells and header titles, so a title lines up with its column. Any kind other than
// 1, 2 or 3 falls back to left.
Qt::Alignment AlignmentForKind(std::int32_t kind)
{
    switch (kind) {
    case 1:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case 2:
        return Qt::AlignRight | Qt::AlignVCenter;
    case 3:
        return Qt::AlignJustify | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

QPixmap Swatch(const QColor& color)
{
    QPixmap pixmap(kImageSize, kImageSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(color.darker(140));
    painter.setBrush(color);
    // The half-pixel inset puts the one-pixel outline on pixel centres: the rectangle runs from
    // 0.5 to 11.5, so its border covers pixels 0 and 11 without being cut off.
    painter.drawRoundedRect(QRectF(0.5, 0.5, kImageSize - 1, kImageSize - 1), 2, 2);
    return pixmap;
}

QPixmap Checkmark()
{
    QPixmap pixmap(kImageSize, kImageSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(30, 30, 30), 2));
    QPainterPath tick;
    tick.moveTo(2, 6);
    tick.lineTo(5, 9.5);
    tick.lineTo(10, 2.5);
    painter.drawPath(tick);
    return pixmap;
}

// A head and shoulders; the speaking one filled.
QPixmap CharacterIcon(bool speaking)
{
    QPixmap pixmap(kImageSize, kImageSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(50, 50, 50));
    painter.setBrush(speaking ? QBrush(QColor(50, 50, 50)) : QBrush(Qt::NoBrush));
    painter.drawEllipse(QRectF(3.5, 0.5, 5, 5));
    // Qt counts these angles in sixteenths of a degree, anticlockwise from three o'clock, so 180 *
    // 16 is the upper half of the circle: round shoulders closed by a flat base.
    painter.drawChord(QRectF(1.5, 6.5, 9, 9), 0, 180 * 16);
    return pixmap;
}

// The position in this list is the cell number, so the order matters: one empty pixmap, seven
// swatches, the check mark and two characters make 11, which must stay equal to kImageCount
// because GetCellImage indexes without a further check.
const std::vector<QPixmap>& Images()
{
    // Built on the first call and then shared by all tables. A pixmap needs a running
    // QGuiApplication, so these must not become globals built at program start.
    static const std::vector<QPixmap> images = [] {
        std::vector<QPixmap> made;
        made.emplace_back();
        for (const QColor& color : {QColor(224, 36, 36), QColor(245, 140, 20), QColor(240, 215, 30),
                                    QColor(60, 180, 60), QColor(50, 110, 230), QColor(150, 70, 200),
                                    QColor(128, 128, 128)})
            made.push_back(Swatch(color));
        made.push_back(Checkmark());
        made.push_back(CharacterIcon(true));
        made.push_back(CharacterIcon(false));
        return made;
    }();
    return images;
}

} // namespace

// Asks the table for each cell it shows.
class MCDynamicTableModel : public QAbstractTableModel {
public:
    explicit MCDynamicTableModel(MCDynamicTable& table) : mTable(table) {}

    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : mTable.GetViewRowCount();
    }
    int columnCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(mTable.GetViewColumns().size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto& columns = mTable.GetViewColumns();
        if (!index.isValid() || index.column() >= static_cast<int>(columns.size()))
            return {};
        const MQDynamicColumnInfo& info = columns[static_cast<std::size_t>(index.column())];
        // A column is either text or image. Image columns answer only the decoration role and text
        // columns only the display role, so a cell number is not also printed as text.
        const bool image = info.GetColorFlag() == 1;
        switch (role) {
        case Qt::DisplayRole:
            if (image)
                return {};
            ++cellsAsked;
            return StringWithStdString(mTable.GetCell(index.row(), info.GetName()).GetText());
        case Qt::DecorationRole: {
            if (!image)
                return {};
            ++cellsAsked;
            const QPixmap pixmap = MCDynamicTable::GetCellImage(mTable.GetCell(index.row(), info.GetName()).GetNumber());
            // An empty variant, not a null pixmap, tells the delegate that there is no picture and
            // that it can paint the cell the usual way.
            return pixmap.isNull() ? QVariant() : QVariant(pixmap);
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(AlignmentForKind(info.GetKind()));
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        const auto& columns = mTable.GetViewColumns();
        if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(columns.size()))
            return {};
        const MQDynamicColumnInfo& info = columns[static_cast<std::size_t>(section)];
        if (role == Qt::DisplayRole)
            return StringWithStdString(info.GetName());
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(AlignmentForKind(info.GetKind()));
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    // Nothing happens between the two calls because the data live in the table, which has already
    // changed. A reset makes the view drop its selection and current cell as well as its cached
    // layout.
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }
    // Repaints one row without a reset, so selection and scroll position stay. Rows out of range,
    // or a table without columns, are ignored because no valid index exists for them.
    void RowChanged(int row)
    {
        if (row >= 0 && row < rowCount({}) && columnCount({}) > 0)
            emit dataChanged(index(row, 0), index(row, columnCount({}) - 1));
    }
    // Appends, so the logical indexes of existing columns do not change. The push must lie between
    // begin and end: the header reads the column count when told of the insertion.
    void InsertColumn(const MQDynamicColumnInfo& info, std::vector<MQDynamicColumnInfo>& columns)
    {
        const int at = static_cast<int>(columns.size());
        beginInsertColumns({}, at, at);
        columns.push_back(info);
        endInsertColumns();
    }
    // The caller passes a valid position. Columns after it move down by one, so logical indexes
    // taken before the call are stale afterwards.
    void RemoveColumnAt(int at, std::vector<MQDynamicColumnInfo>& columns)
    {
        beginRemoveColumns({}, at, at);
        columns.erase(columns.begin() + at);
        endRemoveColumns();
    }

    mutable long cellsAsked = 0;

private:
    MCDynamicTable& mTable;
};

// Draws an image cell's picture in the middle of the cell, as the column's
// centred alignment asks; text cells as usual.
class MCDynamicTableDelegate : public QStyledItemDelegate {
public:
    MCDynamicTableDelegate(const MCDynamicTable& table, QObject* parent) : QStyledItemDelegate(parent), mTable(table) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        mTable.CellPainted();
        const QVariant image = index.data(Qt::DecorationRole);
        if (image.isNull()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem background = option;
        // Fills in text, selection and icon from the model; the next two lines take the icon out
        // again. Otherwise the style would draw the picture at its own place and the centred one
        // would come on top.
        initStyleOption(&background, index);
        background.icon = QIcon();
        background.features &= ~QStyleOptionViewItem::HasDecoration;
        const QWidget* widget = option.widget;
        QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
        const QPixmap pixmap = image.value<QPixmap>();
        const QRect where = QStyle::alignedRect(option.direction, Qt::AlignCenter, pixmap.size(), option.rect);
        painter->drawPixmap(where, pixmap);
    }

private:
    const MCDynamicTable& mTable;
};

// Keys that move the selection report the new row as a click.
class MCDynamicTableView : public QTableView {
public:
    explicit MCDynamicTableView(MCDynamicTable& table) : mTable(table) {}

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // The row is compared before and after the base class handles the key, so a key that
        // leaves the selection alone, such as Down on the last row, reports nothing.
        const int before = mTable.GetSelectedRow();
        QTableView::keyPressEvent(event);
        const int after = mTable.GetSelectedRow();
        if (after >= 0 && after != before)
            MCRunLogged("selecting a row of the navigator", [&] {
                mTable.ForwardCellAction(after, mTable.DisplayColumnOf(currentIndex().column()));
            });
    }

private:
    MCDynamicTable& mTable;
};

QPixmap MCDynamicTable::GetCellImage(float number)
{
    return Images()[static_cast<std::size_t>(ImageIndexForNumber(number))];
}

// The range check comes before the cast because converting a NaN or an out-of-range float to an
// integer is undefined. Fractions are cut: 10.9 gives 10, while 11, -0.5 and infinity give 0, the
// empty image.
int MCDynamicTable::ImageIndexForNumber(float number)
{
    if (!std::isfinite(number) || number < 0.0f || number >= static_cast<float>(kImageCount))
        return 0;
    return static_cast<int>(number);
}

MCDynamicTable::MCDynamicTable(std::string name, MQDynamicTableDelegate* delegate)
    : MQDynamicTable(std::move(name), delegate), mView(std::make_unique<MCDynamicTableView>(*this))
{
    mModel = new MCDynamicTableModel(*this);
    // The view owns the model, and the delegate below, as QObject children; mModel is a plain
    // pointer that lives as long as mView.
    mModel->setParent(mView.get());
    mView->setModel(mModel);
    mView->setItemDelegate(new MCDynamicTableDelegate(*this, mView.get()));
    mView->setObjectName(StringWithStdString(GetName()));
    mView->setSelectionBehavior(QAbstractItemView::SelectRows);
    mView->setSelectionMode(QAbstractItemView::SingleSelection);
    mView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mView->setAlternatingRowColors(true);
    mView->setShowGrid(true);
    mView->setWordWrap(false);
    mView->verticalHeader()->hide();
    mView->verticalHeader()->setDefaultSectionSize(mView->fontMetrics().height() + 4);
    QHeaderView* header = mView->horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setStretchLastSection(true);
    // Lets Qt accept almost any width; the real minimum depends on each title and is enforced in
    // the sectionResized handler.
    header->setMinimumSectionSize(1);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    // Passed as the context object of the connections, so the lambdas holding this table are
    // disconnected when the view is destroyed.
    QTableView* view = mView.get();
    QObject::connect(header, &QHeaderView::sectionClicked, view, [this](int logical) {
        MCRunLogged("sorting the navigator's list", [&] { HeaderClicked(logical); });
    });
    QObject::connect(header, &QHeaderView::sectionMoved, view, [this](int, int, int) {
        MCRunLogged("moving a column of the navigator", [&] { ColumnsMoved(); });
    });
    QObject::connect(header, &QHeaderView::sectionResized, view, [this, header](int logical, int, int size) {
        if (logical < 0 || logical >= static_cast<int>(mColumns.size()))
            return;
        // The title and its sort indicator stay readable; "Date Modified"
        // may be 10 narrower.
        const std::string& name = mColumns[static_cast<std::size_t>(logical)].GetName();
        // A title 50 pixels wide needs 50 + 2 * 10 = 70.
        int minimum = header->fontMetrics().horizontalAdvance(StringWithStdString(name)) + 2 * kIndicatorWidth;
        if (name == "Date Modified")
            minimum -= 10;
        minimum = std::max(minimum, 0);
        // resizeSection emits sectionResized again, but then with size equal to the minimum, so
        // the handler stops after one correction. The last column on screen is exempt because it
        // stretches to fill the remaining width.
        if (size < minimum && logical != header->logicalIndex(header->count() - 1))
            header->resizeSection(logical, minimum);
    });
    QObject::connect(header, &QWidget::customContextMenuRequested, view, [this, header](const QPoint& at) {
        MCRunLogged("showing the list's columns", [&] {
            // The signal gives a point in the header's viewport, while ShowColumnMenu is handed
            // one relative to the window.
            const QPoint point = header->viewport()->mapTo(header->window(), at);
            ShowColumnMenu(MQPoint(point.x(), point.y()));
        });
    });
    QObject::connect(view, &QAbstractItemView::clicked, view, [this](const QModelIndex& index) {
        MCRunLogged("selecting a row of the navigator",
                    [&] { ForwardCellAction(index.row(), DisplayColumnOf(index.column())); });
    });
    QObject::connect(view, &QAbstractItemView::doubleClicked, view, [this](const QModelIndex& index) {
        MCRunLogged("going to a row of the navigator",
                    [&] { DoubleClickCell(index.row(), DisplayColumnOf(index.column())); });
    });
    // Comes last because the column methods use both the model and the header set up above.
    BuildColumns();
}

MCDynamicTable::~MCDynamicTable()
{
    // The view asks the model, which asks this table, while it goes.
    mView->setModel(nullptr);
    // mView is declared before mColumns and would otherwise be destroyed after it. Resetting it
    // here removes the view and its child model while the table's other members still exist.
    mView.reset();
}

QTableView* MCDynamicTable::GetView() const
{
    return mView.get();
}

// Returns the position of the first column with this name, which is also its model column, or -1
// when it is not shown.
int MCDynamicTable::LogicalIndexOf(const std::string& column) const
{
    for (std::size_t i = 0; i < mColumns.size(); ++i)
        if (mColumns[i].GetName() == column)
            return static_cast<int>(i);
    return -1;
}

int MCDynamicTable::DisplayColumnOf(int logicalColumn) const
{
    return mView->horizontalHeader()->visualIndex(logicalColumn);
}

// Walks the header from left to right, so the result has the order on screen, not that of
// mColumns: with A, B, C added and C dragged to the front, it gives C, A, B. Widths are the
// header's current ones, and alignment and image flag are asked of the delegate again.
std::vector<MQDynamicColumnInfo> MCDynamicTable::GetColumns() const
{
    const QHeaderView* header = mView->horizontalHeader();
    std::vector<MQDynamicColumnInfo> shown;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical < 0 || logical >= static_cast<int>(mColumns.size()))
            continue;
        const std::string& name = mColumns[static_cast<std::size_t>(logical)].GetName();
        shown.emplace_back(name, GetDelegate().GetColumnAlignment(name), GetDelegate().IsImageColumn(name) ? 1 : 0,
                           header->sectionSize(logical));
    }
    return shown;
}

std::string MCDynamicTable::GetSortColumn() const
{
    return mSortColumn;
}

bool MCDynamicTable::IsSortAscending() const
{
    return mAscending;
}

// An empty name means the order column. The fields are set before Reload and Resort so that
// GetSortColumn and IsSortAscending already give the new sort while those run.
void MCDynamicTable::SetSort(const std::string& column, bool ascending)
{
    mSortColumn = column.empty() ? std::string(MQDynamicColumns::kOrder) : column;
    mAscending = ascending;
    mDirections[mSortColumn] = ascending;
    ShowSortIndicator();
    // As after a header click: the rows compare on the new column.
    Reload();
    Resort();
}

// When the sort column is not shown, the index is -1 and Qt shows no indicator. The header's
// signals are blocked so that setting the arrow is not announced as a change.
void MCDynamicTable::ShowSortIndicator()
{
    const int logical = LogicalIndexOf(mSortColumn);
    QHeaderView* header = mView->horizontalHeader();
    const QSignalBlocker quiet(header);
    header->setSortIndicator(logical, mAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// For example, a first click on a column sorts it ascending and a second descending; after sorting
// by another column, a click back finds the stored false in mDirections and sorts descending
// again.
void MCDynamicTable::HeaderClicked(int logicalColumn)
{
    if (logicalColumn < 0 || logicalColumn >= static_cast<int>(mColumns.size()))
        return;
    const std::string column = mColumns[static_cast<std::size_t>(logicalColumn)].GetName();
    bool ascending = true;
    if (column == mSortColumn) {
        ascending = !mAscending;
    } else if (const auto it = mDirections.find(column); it != mDirections.end()) {
        ascending = it->second;
    }
    SetSort(column, ascending);
}

// Looks at the top-level window, not at the view itself, so a view hidden inside a shown window
// still counts as visible.
bool MCDynamicTable::IsVisible() const
{
    const QWidget* window = mView->window();
    return window != nullptr && window->isVisible();
}

int MCDynamicTable::GetSelectedRow() const
{
    const QItemSelectionModel* selection = mView->selectionModel();
    if (selection == nullptr)
        return -1;
    const QModelIndexList rows = selection->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

// A row out of range is ignored and keeps the present selection; -1 does not clear it, DeselectAll
// does. Selecting this way emits no clicked signal, so no cell action is forwarded.
void MCDynamicTable::SelectRow(int row)
{
    if (row < 0 || row >= mRowCount)
        return;
    mView->selectRow(row);
}

void MCDynamicTable::ScrollRowToVisible(int row)
{
    // Aims at the column displayed first, which also brings the view back to its left edge.
    // Without columns there is no index to scroll to.
    if (row >= 0 && row < mRowCount && !mColumns.empty())
        mView->scrollTo(mModel->index(row, mView->horizontalHeader()->logicalIndex(0)));
}

void MCDynamicTable::ScrollToLastColumn()
{
    mView->horizontalScrollBar()->setValue(mView->horizontalScrollBar()->maximum());
}

void MCDynamicTable::DeselectAll()
{
    mView->clearSelection();
}

// The width passes through the sectionResized handler, so a column may end up wider than asked
// when its title needs more room. An unknown name is ignored.
void MCDynamicTable::SetColumnWidth(const std::string& column, std::int32_t width)
{
    const int logical = LogicalIndexOf(column);
    if (logical >= 0)
        mView->horizontalHeader()->resizeSection(logical, width);
}

std::int32_t MCDynamicTable::GetColumnWidth(const std::string& column) const
{
    const int logical = LogicalIndexOf(column);
    return logical < 0 ? -1 : mView->horizontalHeader()->sectionSize(logical);
}

int MCDynamicTable::GetColumnIndex(const std::string& column) const
{
    const int logical = LogicalIndexOf(column);
    return logical < 0 ? -1 : DisplayColumnOf(logical);
}

// A negative count becomes 0. The reset happens even when the count is unchanged, so the selection
// is lost each time.
void MCDynamicTable::SetRowCount(int count)
{
    mRowCount = std::max(count, 0);
    mModel->Reset();
}

// The second value is one past the last visible row: with rows 5 to 14 in view, the result is 5
// and 15. rowAt gives -1 below the last row, so a list that ends above the bottom edge uses
// mRowCount instead.
MQRange MCDynamicTable::GetVisibleRowRange() const
{
    if (mRowCount == 0)
        return MQRange(0, 0);
    const int first = std::max(mView->rowAt(0), 0);
    const int last = mView->rowAt(mView->viewport()->height() - 1);
    return MQRange(first, last < 0 ? mRowCount : last + 1);
}

void MCDynamicTable::ReloadRow(int row)
{
    mModel->RowChanged(row);
}

void MCDynamicTable::AddViewColumn(const MQDynamicColumnInfo& info)
{
    mModel->InsertColumn(info, mColumns);
    const int logical = static_cast<int>(mColumns.size()) - 1;
    // The section exists only after the insertion, so the stored width is applied now. If this is
    // the sort column, its arrow could not be shown before and is set below.
    mView->horizontalHeader()->resizeSection(logical, info.GetWidth());
    if (info.GetName() == mSortColumn)
        ShowSortIndicator();
}

void MCDynamicTable::RemoveViewColumn(const std::string& column)
{
    // The sort moves to the order column while the removed one is still in place, using the order
    // column's last direction, or ascending if it has none stored.
    if (column == mSortColumn) {
        const auto it = mDirections.find(MQDynamicColumns::kOrder);
        SetSort(MQDynamicColumns::kOrder, it == mDirections.end() || it->second);
    }
    // The index is looked up again after each removal because erasing shifts the later columns;
    // this also removes duplicates of the name.
    for (int logical = LogicalIndexOf(column); logical >= 0; logical = LogicalIndexOf(column))
        mModel->RemoveColumnAt(logical, mColumns);
    // Columns behind the removed one have new logical indexes, so the arrow is placed again.
    ShowSortIndicator();
}

// Removes from the end, so no remaining column shifts. The sort column and directions are kept,
// and AddViewColumn restores the arrow when that column returns.
void MCDynamicTable::RemoveAllViewColumns()
{
    while (!mColumns.empty())
        mModel->RemoveColumnAt(static_cast<int>(mColumns.size()) - 1, mColumns);
}

// The base class sorts first; then the model is reset, since after a sort any row may show
// different cells.
void MCDynamicTable::Resort()
{
    MQDynamicTable::Resort();
    mModel->Reset();
}
