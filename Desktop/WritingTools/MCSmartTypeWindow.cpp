/*
 * Puts the SmartType list on the screen as a panel inside the window that has the focus. The rows
 * and the selection live in the base class, and the table model reads them from there without a
 * copy of its own. Show builds or reuses the panel, places it and fills it; a press on a row goes
 * back to the manager as the accepted choice. Close stores the panel's frame, and the next Layout
 * takes its height, and in some cases its width, from there.
 */
#include "Desktop/WritingTools/MCSmartTypeWindow.h"

#include "Desktop/WritingTools/MCSmartTypeSuggestion.h"

#include "Common/WritingTools/MQSmartTypeMgrImp.h"

#include "Desktop/Foundation/MCStringConversions.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSizeGrip>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The title strip above the rows.
constexpr int kTitleHeight = 16;

MQSmartTypeMgrImp* Manager()
{
    // Null when there is no manager or it is of another class, so callers test the result.
    return dynamic_cast<MQSmartTypeMgrImp*>(MQSmartTypeMgr::GetInstance());
}

// The row image: a plain grey square with the row's number in white.
QPixmap NumberedSquare(int number)
{
    QPixmap square(50, 50);
    square.fill(QColor(110, 110, 110));
    QPainter painter(&square);
    QFont font("Helvetica");
    font.setPixelSize(25);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The rectangle starts 7 pixels above the square, which centres the digit at y 18 instead of
    // 25.
    painter.drawText(QRect(0, -7, 50, 50), Qt::AlignCenter, QString::number(number));
    return square;
}

} // namespace

// The rows as the table shows them: the image column, then the text.
class MCSmartTypeTableModel : public QAbstractTableModel {
public:
    // The model keeps only a reference, so it must not outlive the window; the window's destructor
    // deletes the panel, and table and model go with it.
    explicit MCSmartTypeTableModel(MCSmartTypeWindow& window) : mWindow(window) {}

    int rowCount(const QModelIndex& parent) const override
    {
        // The list is flat: only the invalid root index has rows, and a row has no children.
        return parent.isValid() ? 0 : static_cast<int>(mWindow.GetItems().size());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // An invalid index has row -1, which becomes a huge unsigned number; the test below turns
        // it away before it can index the items.
        const auto row = static_cast<std::size_t>(index.row());
        if (!index.isValid() || row >= mWindow.GetItems().size())
            return QVariant();
        if (index.column() == 0)
            return role == Qt::DecorationRole && mWindow.GetRowImage() != MQSmartTypeWindow::kNoRowImage
                       ? QVariant(NumberedSquare(index.row() + 1))
                       : QVariant();
        if (role == Qt::DisplayRole)
            return StringWithStdString(mWindow.GetItems()[row].GetDisplayString());
        return QVariant();
    }
    void Reload()
    {
        // The rows have already changed in the window; the reset only makes the table read them
        // again. It also clears the table's selection, which is why Show calls SelectionChanged
        // afterwards.
        beginResetModel();
        endResetModel();
    }

private:
    MCSmartTypeWindow& mWindow;
};

MCSmartTypeWindow::MCSmartTypeWindow() = default;

MCSmartTypeWindow::~MCSmartTypeWindow()
{
    // The pointer is null if the host window was destroyed first and took its child along;
    // deleting null does nothing.
    delete mPanel.data();
}

void MCSmartTypeWindow::MakePanel(QWidget* host)
{
    // For the same host the panel, table and model are kept, so pointers from GetTable stay good
    // from one showing to the next. Another host gets a new set.
    if (mPanel && mPanel->parentWidget() == host)
        return;
    delete mPanel.data();
    auto* panel = new QFrame(host);
    panel->setObjectName("SmartTypePopup");
    panel->setFrameShape(QFrame::Box);
    panel->setFocusPolicy(Qt::NoFocus);
    panel->setAttribute(Qt::WA_ShowWithoutActivating);
    panel->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    mTitleLabel = new QLabel(panel);
    mTitleLabel->setFixedHeight(kTitleHeight);
    mTitleLabel->setAlignment(Qt::AlignCenter);
    mTitleLabel->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(mTitleLabel);
    mTable = new QTableView(panel);
    mTable->setFocusPolicy(Qt::NoFocus);
    mTable->setSelectionMode(QAbstractItemView::SingleSelection);
    mTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    mTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mTable->horizontalHeader()->hide();
    mTable->verticalHeader()->hide();
    mTable->horizontalHeader()->setStretchLastSection(true);
    mModel = new MCSmartTypeTableModel(*this);
    // setModel does not take ownership; as a child of the table the model is deleted with it.
    mModel->setParent(mTable);
    mTable->setModel(mModel);
    layout->addWidget(mTable, 1);
    auto* grip = new QSizeGrip(panel);
    grip->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(grip, 0, Qt::AlignRight | Qt::AlignBottom);
    // A press picks the row at once.
    QObject::connect(mTable, &QAbstractItemView::pressed, mTable, [this](const QModelIndex& index) {
        if (!index.isValid())
            return;
        // AcceptChoice is given no row, so the pressed one has to be selected first.
        MQSmartTypeWindow::SelectRow(index.row());
        MQSmartTypeMgr::Get().AcceptChoice();
    });
    panel->hide();
    mPanel = panel;
}

bool MCSmartTypeWindow::IsVisible() const
{
    return MQSmartTypeWindow::IsVisible() && mPanel && mPanel->isVisible();
}

void MCSmartTypeWindow::RowsChanged()
{
    if (mModel != nullptr)
        mModel->Reload();
}

void MCSmartTypeWindow::SelectionChanged()
{
    if (mTable == nullptr || mSelected < 0)
        return;
    mTable->selectRow(mSelected);
    // Column 1 is the text. Column 0 is hidden in lists without images, and the table does not
    // scroll to a hidden cell.
    mTable->scrollTo(mModel->index(mSelected, 1));
}

int MCSmartTypeWindow::GetMinimumWidth() const
{
    const QFont font = mTitleLabel != nullptr ? mTitleLabel->font() : QApplication::font();
    return QFontMetrics(font).horizontalAdvance(StringWithStdString(GetTitle())) + 6;
}

int MCSmartTypeWindow::GetRowsWidth() const
{
    const QFontMetrics metrics(mTable != nullptr ? mTable->font() : QApplication::font());
    // 119 is the floor: a single row 100 wide leaves it at 119, one 150 wide makes it 178.
    int width = 119;
    for (const MQSmartTypeListItem& item : GetItems()) {
        const int advance = metrics.horizontalAdvance(StringWithStdString(item.GetDisplayString()));
        if (advance > width)
            width = advance + 28;
    }
    return width;
}

void MCSmartTypeWindow::Layout(bool resize)
{
    MQSmartTypeMgrImp* manager = Manager();
    if (manager == nullptr || !mPanel)
        return;
    QWidget* host = mPanel->parentWidget();
    const MQRect stored = manager->GetSettings().windowRect;
    int width = GetRowsWidth();
    const MQPoint at = manager->GetWindowPosition();
    QPoint position = host != nullptr ? host->mapFromGlobal(QPoint(at.x, at.y)) : QPoint(at.x, at.y);
    const QScreen* screen = host != nullptr ? host->screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen != nullptr ? screen->availableGeometry().width() : 1024;
    // Without resize the stored width is used. With resize the rows' width stands, except when it
    // reaches the screen's width and the panel is not already wider; then the stored width is used
    // too.
    if (!(mPanel->width() > width && resize) && (!resize || width >= screenWidth))
        width = stored.size.width;
    width = std::max(width, GetMinimumWidth());
    // The stored height includes the title strip: 150 leaves 134 for the rows.
    const int contentHeight = stored.size.height - kTitleHeight;
    // Past the bottom of the window it opens above the caret line, whatever
    // the line's height.
    const int bottom = host != nullptr ? host->height() : (screen != nullptr ? screen->availableGeometry().bottom() : 768);
    // With y 400, a caret line of 12, a stored height of 150 and a host 500 high, 550 is past the
    // bottom, so y becomes 400 - 5 - 12 - 150 - 5 = 228 and the panel ends above the line.
    if (position.y() + contentHeight + kTitleHeight >= bottom)
        position.setY(position.y() - 5 - manager->GetCaretLineHeight() - contentHeight - kTitleHeight - 5);
    mPanel->setGeometry(position.x(), position.y(), width, contentHeight + kTitleHeight);
}

void MCSmartTypeWindow::Show(const std::string& title, bool resize)
{
    QWidget* focus = QApplication::focusWidget();
    QWidget* host = focus != nullptr ? focus->window() : QApplication::activeWindow();
    // With no focused widget and no active window there is nothing to be a child of, and the base
    // class is not told of the showing either.
    if (host == nullptr)
        return;
    MakePanel(host);
    MQSmartTypeWindow::Show(title, resize);
    // A panel that is already up keeps its place and size while its rows change; only a hidden one
    // is laid out.
    if (!mPanel->isVisible()) {
        Layout(resize);
        mPanel->show();
        mPanel->raise();
    }
    const bool images = GetRowImage() != kNoRowImage;
    mTable->setShowGrid(images);
    mTable->setColumnHidden(0, !images);
    mTitleLabel->setText(StringWithStdString(title));
    mModel->Reload();
    SelectionChanged();
    // The text keeps the keys.
    if (focus != nullptr && QApplication::focusWidget() != focus)
        focus->setFocus();
}

void MCSmartTypeWindow::Close()
{
    if (mPanel && mPanel->isVisible()) {
        // The frame is taken while the panel is still up, in screen coordinates. Layout reads back
        // only the size; the place comes from the manager's window position.
        if (MQSmartTypeMgrImp* manager = Manager()) {
            const QPoint corner = mPanel->mapToGlobal(QPoint(0, 0));
            manager->GetSettings().windowRect = MQRect(corner.x(), corner.y(), mPanel->width(), mPanel->height());
        }
        mPanel->hide();
    }
    MQSmartTypeWindow::Close();
}

void MCInstallSmartType()
{
    // The factory makes a new popup at each call and hands over its ownership.
    MQSmartTypeMgr::SetWindowFactory([] { return std::make_unique<MCSmartTypeWindow>(); });
    MQSmartTypeMgrImp::SetSuggestionPainter(&MCSmartTypeSuggestion::Paint);
}
