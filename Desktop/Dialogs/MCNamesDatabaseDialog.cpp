// The names database window.
#include "Desktop/Dialogs/MCNamesDatabaseDialog.h"

#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Shell/MCShellGuard.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// One column of the shown names.
class NamesDatabaseTableModel : public QAbstractTableModel {
public:
    // Keeps no names of its own: each count and cell is read from the dialog at the time of
    // asking. The dialog must therefore outlive the model, and Reload() must follow each change of
    // its names.
    NamesDatabaseTableModel(const MQCharacterNamesDialog& names, QObject* parent)
        : QAbstractTableModel(parent), mNames(names)
    {
    }
    int rowCount(const QModelIndex& parent) const override
    {
        // A valid parent is a cell, and cells have no children in a flat table, so only the root
        // reports rows.
        return parent.isValid() ? 0 : static_cast<int>(mNames.GetNameArray().size());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        const auto row = static_cast<std::size_t>(index.row());
        // The bounds check covers an index made before the names became fewer; it gives an empty
        // string.
        return row < mNames.GetNameArray().size() ? StringWithStdString(mNames.GetNameArray()[row]) : QString();
    }
    // Nothing stands between the two calls because the dialog's names have already changed. The
    // reset makes the view read them afresh, and it also drops the selection.
    void Reload()
    {
        beginResetModel();
        endResetModel();
    }

private:
    const MQCharacterNamesDialog& mNames;
};

std::unique_ptr<MCNamesDatabaseDialog>& NamesDatabaseInstance()
{
    static std::unique_ptr<MCNamesDatabaseDialog> instance;
    return instance;
}

// Read only when the window is made. A path set while one exists takes effect after
// DeleteInstance() and the next show.
std::filesystem::path& NamesDatabaseFile()
{
    static std::filesystem::path file;
    return file;
}

} // namespace

// Has no parent, so it is a window of its own and is owned by the dialog's unique_ptr. The
// constructor already asks the dialog for its names and CanAdd(), so the dialog must be fully
// built by then.
MCNamesDatabaseDialogController::MCNamesDatabaseDialogController(MCNamesDatabaseDialog& dialog)
    : QDialog(nullptr), mDialog(dialog)
{
    setObjectName(QStringLiteral("NamesDatabaseDialog"));
    setWindowTitle(QStringLiteral("Names Database"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    mNameText = new QLineEdit(this);
    mNameText->setObjectName(QStringLiteral("nameTextField"));
    mLookUp = new QPushButton(QStringLiteral("Look Up"), this);
    mLookUp->setObjectName(QStringLiteral("lookUpButton"));
    mLookUp->setDefault(true);
    row->addWidget(mNameText, 1);
    row->addWidget(mLookUp);
    layout->addLayout(row);
    auto* model = new NamesDatabaseTableModel(mDialog, this);
    mModel = model;
    mTable = new QTableView(this);
    mTable->setObjectName(QStringLiteral("lookUpTable"));
    mTable->setModel(model);
    mTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    mTable->setSelectionMode(QAbstractItemView::SingleSelection);
    mTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mTable->horizontalHeader()->hide();
    mTable->horizontalHeader()->setStretchLastSection(true);
    mTable->verticalHeader()->hide();
    layout->addWidget(mTable, 1);
    auto* bottom = new QHBoxLayout;
    mCount = new QLabel(QStringLiteral("0"), this);
    mCount->setObjectName(QStringLiteral("numberOfItemsLabel"));
    mAdd = new QPushButton(QStringLiteral("Add to SmartType"), this);
    mAdd->setObjectName(QStringLiteral("addToSmartTypeButton"));
    // Push buttons in a QDialog are auto-default, so without this Return would press Add while it
    // has the focus.
    mAdd->setAutoDefault(false);
    bottom->addWidget(mCount);
    bottom->addStretch(1);
    bottom->addWidget(mAdd);
    layout->addLayout(bottom);
    connect(mLookUp, &QPushButton::clicked, this, [this] { MCRunGuarded([this] { doLookUp(); }); });
    connect(mNameText, &QLineEdit::returnPressed, this, [this] { MCRunGuarded([this] { doLookUp(); }); });
    connect(mAdd, &QPushButton::clicked, this, [this] { MCRunGuarded([this] { doAddCharacterButton(); }); });
    enableButtons();
    mNameText->setFocus();
}

MCNamesDatabaseDialogController::~MCNamesDatabaseDialogController() = default;

// The dialog is reset before the table and the button are refreshed, since both take their state
// from it. In the other order they would still show the last search.
void MCNamesDatabaseDialogController::resetAllFields()
{
    mNameText->clear();
    mNameText->setFocus();
    mDialog.Reset();
    mCount->setText(QStringLiteral("0"));
    buildTable();
    enableButtons();
}

// The look-up comes first because the count, the rows and the Add button are all read from its
// result. The number is the size of GetNameList(), while the rows come from GetNameArray().
void MCNamesDatabaseDialogController::doLookUp()
{
    mDialog.LookUp(StdString(mNameText->text()));
    mCount->setText(QString::number(mDialog.GetNameList().size()));
    buildTable();
    enableButtons();
}

// Passes on the row number, not the text, and rows follow the order of GetNameArray(). Does
// nothing with no row selected, as after each look-up, whose reset clears the selection.
void MCNamesDatabaseDialogController::doAddCharacterButton()
{
    const QModelIndexList rows =
        mTable->selectionModel() != nullptr ? mTable->selectionModel()->selectedRows() : QModelIndexList();
    if (!rows.isEmpty())
        mDialog.AddToSmartType(rows.front().row());
}

// The cast holds because the constructor is the only place that sets mModel, and it stores this
// type. The header names just the base class, as the model is local to this source.
void MCNamesDatabaseDialogController::buildTable() { static_cast<NamesDatabaseTableModel*>(mModel)->Reload(); }

void MCNamesDatabaseDialogController::enableButtons() { mAdd->setEnabled(mDialog.CanAdd()); }

// Members are destroyed before the base class, so the window and its model go while the names they
// refer to still exist.
MCNamesDatabaseDialog::~MCNamesDatabaseDialog() = default;

// Made on first use rather than in the constructor, because the controller calls back into the
// dialog while it is being built.
MCNamesDatabaseDialogController& MCNamesDatabaseDialog::GetController()
{
    if (!mController)
        mController = std::make_unique<MCNamesDatabaseDialogController>(*this);
    return *mController;
}

// A new window starts out empty and needs no reset. An existing one is cleared only if it was
// hidden; one that is open or minimized keeps its search and is just brought forward.
MCNamesDatabaseDialog& MCNamesDatabaseDialog::ShowNamesDatabaseDialog()
{
    std::unique_ptr<MCNamesDatabaseDialog>& instance = NamesDatabaseInstance();
    MCNamesDatabaseDialogController* controller = nullptr;
    if (!instance) {
        instance = NamesDatabaseFile().empty() ? std::make_unique<MCNamesDatabaseDialog>()
                                               : std::make_unique<MCNamesDatabaseDialog>(NamesDatabaseFile());
        controller = &instance->GetController();
    } else {
        controller = &instance->GetController();
        if (!controller->isVisible() && !controller->isMinimized())
            controller->resetAllFields();
    }
    controller->show();
    // show() does nothing for a window that is already visible, so raising and activating it are
    // separate steps.
    controller->raise();
    controller->activateWindow();
    return *instance;
}

MCNamesDatabaseDialog* MCNamesDatabaseDialog::GetInstance() { return NamesDatabaseInstance().get(); }

// Destroys the window with the dialog, so references from ShowNamesDatabaseDialog() and pointers
// from GetInstance() end here. The next show makes a new one.
void MCNamesDatabaseDialog::DeleteInstance() { NamesDatabaseInstance().reset(); }

void MCNamesDatabaseDialog::SetDatabaseFile(std::filesystem::path file) { NamesDatabaseFile() = std::move(file); }
