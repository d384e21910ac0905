// The dialogs' shared desktop parts.
#include "Desktop/Dialogs/MCDialogSupport.h"

#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCColor.h"
#include "Desktop/Framework/MCDocument.h"
#include "Desktop/Framework/MCWindow.h"

#include "Common/Framework/MQDocument.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QColorDialog>
#include <QItemSelectionModel>

#include <algorithm>

namespace {

// The well that the shared panel currently writes to. The QPointer turns null by itself when that
// well is destroyed, so the panel may outlive the dialog it was opened from.
QPointer<MCColorWell>& ActiveWell()
{
    static QPointer<MCColorWell> well;
    return well;
}

} // namespace

QWidget* MCSheetWindowFor(MQDocument* document)
{
    if (document != nullptr) {
        // The cast gives null both for a document without a platform document and for one of
        // another class; either way the active window below is used.
        if (auto* platform = dynamic_cast<MCDocument*>(document->GetPlatformDocument())) {
            if (MCWindow* window = platform->GetMCWindow(); window != nullptr && window->GetNSWindow() != nullptr)
                return window->GetNSWindow();
        }
    }
    return QApplication::activeWindow();
}

QColor colorWithMQColor(const MQColor& color)
{
    return ToQColor(color);
}

MQColor MQColorFromComponents(float red, float green, float blue)
{
    // Clamps before scaling, so 1.2 gives 65535 and -0.1 gives 0. The cast drops the fraction:
    // 0.25 gives 16383.75 and so 16383.
    const auto component = [](float value) {
        return static_cast<std::int32_t>(std::clamp(value, 0.0f, 1.0f) * 65535.0f);
    };
    return MQColor(component(red), component(green), component(blue));
}

MQColor mqColor(const QColor& color)
{
    // Single floats in between, as the colour keeps them.
    return MQColorFromComponents(color.redF(), color.greenF(), color.blueF());
}

MCTableViewController::~MCTableViewController() = default;

void MCTableViewController::setTableView(QAbstractItemView* view)
{
    mTableView = view;
    if (view == nullptr)
        return;
    // The model goes in before the selection model is asked for, because setModel gives the view a
    // new selection model; a connection made earlier would hang on the old one.
    view->setModel(this);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { selectionChanged(); });
}

int MCTableViewController::selectedRow() const
{
    if (mTableView == nullptr || mTableView->selectionModel() == nullptr)
        return -1;
    // Single selection of whole rows means there is at most one entry here.
    const QModelIndexList rows = mTableView->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void MCTableViewController::selectRow(int row)
{
    if (mTableView == nullptr || mTableView->selectionModel() == nullptr)
        return;
    // A row outside the table clears the selection instead of being ignored: row 5 of a three-row
    // table leaves selectedRow() at -1.
    if (row < 0 || row >= rowCount()) {
        mTableView->selectionModel()->clearSelection();
        return;
    }
    mTableView->selectionModel()->select(index(row, 0),
                                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Moves the current index along, so that the arrow keys go on from this row. NoUpdate keeps
    // this second step from changing the selection just made.
    mTableView->selectionModel()->setCurrentIndex(index(row, 0), QItemSelectionModel::NoUpdate);
}

int MCTableViewController::columnCount(const QModelIndex& parent) const
{
    // Entries have no children, so a valid parent has no columns; rowCount follows the same rule.
    return parent.isValid() ? 0 : 1;
}

MCStringVectorTableViewController::~MCStringVectorTableViewController() = default;

void MCStringVectorTableViewController::setData(const std::vector<std::string>& strings)
{
    // A reset drops the view's selection without a selectionChanged signal, so a caller that wants
    // to keep the row must read it first and select it again.
    beginResetModel();
    // Handing in the model's own strings() is allowed; the list then stays as it is and the views
    // are simply told to read it again.
    if (&strings != &mStrings)
        mStrings = strings;
    endResetModel();
}

void MCStringVectorTableViewController::clearData()
{
    beginResetModel();
    mStrings.clear();
    endResetModel();
}

int MCStringVectorTableViewController::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(mStrings.size());
}

QVariant MCStringVectorTableViewController::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return StringWithStdString(stringAtRow(index.row()));
}

int MCStringVectorTableViewController::findRowWithString(const std::string* text) const
{
    const std::string wanted = text != nullptr ? *text : std::string();
    // Goes from the top, so of two equal strings the lower row number wins. With "A", "", "B" a
    // null text gives row 1.
    const auto found = std::find(mStrings.begin(), mStrings.end(), wanted);
    return found == mStrings.end() ? -1 : static_cast<int>(found - mStrings.begin());
}

std::string MCStringVectorTableViewController::selectedItem() const
{
    // With nothing selected the row is -1, which stringAtRow answers with the empty string. A
    // selected row that holds an empty string looks the same, so use selectedRow() to tell them
    // apart.
    return stringAtRow(selectedRow());
}

std::string MCStringVectorTableViewController::stringAtRow(int row) const
{
    if (row < 0 || row >= static_cast<int>(mStrings.size()))
        return {};
    return mStrings[static_cast<std::size_t>(row)];
}

MCColorWell::MCColorWell(QWidget* parent) : QPushButton(parent)
{
    setMinimumWidth(64);
    connect(this, &QPushButton::clicked, this, [this] { activate(); });
}

void MCColorWell::setColor(const QColor& color)
{
    // Leaves mSetColor and mSetShown alone, so after a change from the panel mqValue() sees that
    // the well has moved on from the colour the core gave.
    mColor = color;
    setStyleSheet(QStringLiteral("background-color: %1;").arg(color.name()));
}

void MCColorWell::setMQColor(const MQColor& color)
{
    setColor(colorWithMQColor(color));
    // Kept after setColor, since mSetShown must record exactly what the well now holds for the
    // comparison in mqValue() to succeed.
    mSetColor = color;
    mSetShown = mColor;
}

MQColor MCColorWell::mqValue() const
{
    // Also true when the user goes to another colour and comes back to the same QColor: the core's
    // colour is then returned exact. mSetShown is invalid until setMQColor has been called.
    if (mSetShown.isValid() && mColor == mSetShown)
        return mSetColor;
    // The panel may give a colour in another model such as HSV, hence toRgb first. A well that has
    // no colour yet counts as black.
    return mColor.isValid() ? mqColor(mColor.toRgb()) : MQColor(0, 0, 0);
}

QColorDialog* MCColorWell::sharedColorPanel(bool make)
{
    // The panel has no parent and is kept for all wells; should it be deleted, the pointer turns
    // null and the next call that may make one does so.
    static QPointer<QColorDialog> panel;
    if (panel == nullptr && make) {
        panel = new QColorDialog();
        panel->setOption(QColorDialog::DontUseNativeDialog);
        panel->setOption(QColorDialog::NoButtons);
        panel->setWindowTitle(QStringLiteral("Colors"));
        // Continuous: the well follows the panel as it changes.
        QObject::connect(panel, &QColorDialog::currentColorChanged, panel, [](const QColor& color) {
            // No active well means the change came while the panel was hidden or being prepared by
            // activate(), and it is dropped.
            if (MCColorWell* well = ActiveWell()) {
                well->setColor(color);
                if (well->mChanged)
                    well->mChanged();
            }
        });
    }
    return panel;
}

void MCColorWell::hideSharedColorPanel()
{
    // Asks with make false, so that hiding a panel nobody has opened does not create one.
    if (QColorDialog* panel = sharedColorPanel(false))
        panel->hide();
    ActiveWell() = nullptr;
}

void MCColorWell::activate()
{
    // The default argument makes the panel if needed, so the result is not null here.
    QColorDialog* panel = sharedColorPanel();
    // Set before the well is the panel's, so that it is not told its own colour.
    ActiveWell() = nullptr;
    panel->setCurrentColor(mColor);
    ActiveWell() = this;
    panel->show();
    panel->raise();
}
