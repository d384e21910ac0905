// The script report dialog's controls.
#include "Desktop/Reports/MCScriptReportDialog.h"

#include "Desktop/Foundation/MCStringConversions.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

// Shows a script's elements in a table of include boxes with two format radio buttons, and reads
// the user's choices back from them. The dialog object's methods pass each call to the controller;
// without one the setters do nothing, the selection is empty and the format counts as script. The
// controller builds its widgets first, then creates the dialog object with a pointer to itself and
// hands it to SetDialog. The choices have no copy besides the widgets: setElementList fills the
// boxes, the two buttons change them all, and getSelectedElements reads them.
void MCScriptReportDialog::SetElementList(const std::vector<MQCheckListItem>& rows)
{
    if (mController != nullptr)
        mController->setElementList(rows);
}

void MCScriptReportDialog::SetReportFormat(std::int32_t format)
{
    if (mController != nullptr)
        mController->setReportFormat(format);
}

std::vector<std::string> MCScriptReportDialog::GetSelectedElements() const
{
    return mController != nullptr ? mController->getSelectedElements() : std::vector<std::string>{};
}

bool MCScriptReportDialog::IsReportFormatScript() const
{
    return mController == nullptr || mController->isReportFormatScript();
}

MCScriptReportDialogController::MCScriptReportDialogController(std::int32_t command, MQSPDocument* document,
                                                               QWidget* parent)
    : MCReportDialogController(tr("Script Report"), parent), mElements(new QTableWidget(0, 2, this)),
      mIncludeAll(new QPushButton(tr("Include All"), this)), mExcludeAll(new QPushButton(tr("Exclude All"), this)),
      mScriptRadio(new QRadioButton(tr("Script"), this)), mTextRadio(new QRadioButton(tr("Text"), this))
{
    mElements->setObjectName(QStringLiteral("elementListTableView"));
    mElements->setHorizontalHeaderLabels({tr("Include"), tr("Element")});
    mElements->verticalHeader()->hide();
    mElements->horizontalHeader()->setStretchLastSection(true);
    // Rows can't be selected, so the check boxes are the one mark of what is chosen.
    mElements->setSelectionMode(QAbstractItemView::NoSelection);
    Form()->addRow(tr("Elements:"), mElements);
    auto* all = new QHBoxLayout;
    all->addWidget(mIncludeAll);
    all->addWidget(mExcludeAll);
    Form()->addRow(QString(), all);
    connect(mIncludeAll, &QPushButton::clicked, this, [this] { checkAll(); });
    connect(mExcludeAll, &QPushButton::clicked, this, [this] { unCheckAll(); });
    mScriptRadio->setObjectName(QStringLiteral("scriptRadio"));
    mTextRadio->setObjectName(QStringLiteral("textRadio"));
    // The ids follow setReportFormat: 0 is the script, 1 the text document.
    auto* documentRadio = new QButtonGroup(this);
    documentRadio->setObjectName(QStringLiteral("documentRadio"));
    documentRadio->addButton(mScriptRadio, 0);
    documentRadio->addButton(mTextRadio, 1);
    auto* radios = new QHBoxLayout;
    radios->addWidget(mScriptRadio);
    radios->addWidget(mTextRadio);
    Form()->addRow(tr("Report in:"), radios);
    // One format is chosen from the start, even before setReportFormat is called.
    mScriptRadio->setChecked(true);
    // Comes after the widgets because the dialog object's setters reach the table and the radio
    // buttons through this controller.
    mLogic = std::make_unique<MCScriptReportDialog>(command, document, this);
    // SetDialog gets a plain pointer; mLogic stays the owner.
    SetDialog(mLogic.get());
}

MCScriptReportDialogController::~MCScriptReportDialogController() = default;

// Can be called again: the row count grows or shrinks to fit, and the table deletes the items that
// the new ones replace. An empty list leaves no rows.
void MCScriptReportDialogController::setElementList(const std::vector<MQCheckListItem>& rows)
{
    mElements->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto* include = new QTableWidgetItem;
        include->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        include->setCheckState(rows[i].on ? Qt::Checked : Qt::Unchecked);
        mElements->setItem(static_cast<int>(i), kIncludeColumn, include);
        auto* name = new QTableWidgetItem(StringWithStdString(rows[i].name));
        // Not editable, because getSelectedElements answers this text as the element's name and it
        // has to stay as it was given.
        name->setFlags(Qt::ItemIsEnabled);
        mElements->setItem(static_cast<int>(i), kNameColumn, name);
    }
}

// Zero chooses the script and every other value the text document. The buttons exclude each other,
// so checking one clears the other.
void MCScriptReportDialogController::setReportFormat(std::int32_t format)
{
    (format != 0 ? mTextRadio : mScriptRadio)->setChecked(true);
}

// Names come in row order: with Action on, Character off and Dialogue on, the answer is Action,
// Dialogue.
std::vector<std::string> MCScriptReportDialogController::getSelectedElements() const
{
    std::vector<std::string> names;
    for (int row = 0; row < mElements->rowCount(); ++row) {
        // The table answers null for a cell that was never filled; such a row is passed over.
        const QTableWidgetItem* include = mElements->item(row, kIncludeColumn);
        const QTableWidgetItem* name = mElements->item(row, kNameColumn);
        if (include != nullptr && name != nullptr && include->checkState() == Qt::Checked)
            names.push_back(StdString(name->text()));
    }
    return names;
}

bool MCScriptReportDialogController::isReportFormatScript() const { return mScriptRadio->isChecked(); }

void MCScriptReportDialogController::checkAll() { SetAllIncluded(true); }
void MCScriptReportDialogController::unCheckAll() { SetAllIncluded(false); }

// Changes the boxes alone, so names and row order stay; an empty table is left as it is.
void MCScriptReportDialogController::SetAllIncluded(bool on)
{
    for (int row = 0; row < mElements->rowCount(); ++row)
        if (QTableWidgetItem* include = mElements->item(row, kIncludeColumn))
            include->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}
