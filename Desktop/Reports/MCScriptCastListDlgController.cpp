// The cast list order dialog's controls.
#include "Desktop/Reports/MCScriptCastListDlgController.h"

#include "Desktop/Navigator/MCCastListTab.h"

#include "Common/Navigator/MQNavCastListController.h"
#include "Common/Navigator/MQNavigator.h"
#include "Common/Navigator/MQNavigatorWindow.h"
#include "Common/Navigator/MQScriptCast.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"

#include "Desktop/Framework/MCModalStack.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The navigator's cast pane while it shows a scene of this script; null
// when it shows another pane or another script, whose scene a rename here
// must not touch.
MQNavCastListController* NavigatorCastListController(MQScript& script)
{
    MQNavigatorWindow* window = MQNavigator::GetInstance().GetNavigatorWindow();
    // The cast tells the cast pane from any other pane in that place, and a null pane gives null
    // as well.
    auto* controller = window != nullptr ? dynamic_cast<MQNavCastListController*>(window->GetBottomPane()) : nullptr;
    if (controller == nullptr || controller->CurrentScene().GetScript() != &script)
        return nullptr;
    return controller;
}

}

// Builds the controls first, then loads the script's sort order and cast into them, since loading
// touches both the buttons and the table. The chosen order and the moved names stay in the dialog
// until ok() writes them to the script.
MCScriptCastListDlgController::MCScriptCastListDlgController(MQScript& script, QWidget* parent)
    : QDialog(parent), mScript(script), mRecord(std::make_unique<MCScriptCastListDlg>(this))
{
    setWindowTitle(tr("Cast List"));
    auto* layout = new QVBoxLayout(this);
    mSortLabel = new QLabel(tr("Sort the cast list:"), this);
    layout->addWidget(mSortLabel);
    mSortOrderMatrix = new QButtonGroup(this);
    mSortOrderMatrix->setObjectName(QStringLiteral("sortOrderMatrix"));
    const QString titles[] = {tr("Alphabetically"), tr("Speaking Characters First"), tr("Custom Order")};
    // The order value serves as index into titles and as button id, so checkedId later gives the
    // order back without a lookup. A further order needs a title at its own index.
    for (std::int32_t order = kAlphabetical; order <= kCustom; ++order) {
        auto* cell = new QRadioButton(titles[order], this);
        mSortOrderMatrix->addButton(cell, order);
        layout->addWidget(cell);
    }
    mTable = new MCCastListTableView(this);
    mTable->setObjectName(QStringLiteral("castListTable"));
    // Names are moved within the list only; the document learns of a move.
    // A name is renamed in place through the navigator's cast pane.
    mModel = new MCCastListTableModel(NavigatorCastListController(mScript), true, [this] { setDocumentDirty(true); });
    // A view does not own its model, so the dialog is made the parent that deletes it.
    mModel->setParent(this);
    mTable->setModel(mModel);
    mTable->setDragDropMode(QAbstractItemView::InternalMove);
    mTable->setDragEnabled(true);
    mTable->setAcceptDrops(true);
    mTable->setDropIndicatorShown(true);
    mTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    mTable->setSelectionMode(QAbstractItemView::SingleSelection);
    mTable->verticalHeader()->hide();
    mTable->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(mTable);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    mOkButton = buttons->button(QDialogButtonBox::Ok);
    mCancelButton = buttons->button(QDialogButtonBox::Cancel);
    // OK goes to ok() instead of QDialog::accept, which would close the dialog without saving.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { ok(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { cancel(); });
    layout->addWidget(buttons);
    // idClicked comes only from a click. The setChecked call in loadSortPreference does not raise
    // it, so opening the dialog does not mark anything as changed.
    connect(mSortOrderMatrix, &QButtonGroup::idClicked, this, [this](int) { sortChanged(); });

    // Filling the window.
    loadSortPreference();
    const MQScriptCast cast(&mScript);
    MQCastEntryList list = cast.GetScriptCast();
    // The table shows the custom order whichever order is chosen, so switching to it needs no
    // reload.
    cast.SortByCustomOrder(list);
    mModel->SetData(list);
}

MCScriptCastListDlgController::~MCScriptCastListDlgController() = default;

bool MCScriptCastListDlgController::doScriptCastListDlg(MQScript& script, QWidget* parent)
{
    // The dialog lives on the stack for the modal run. The answer is true for OK even if nothing
    // was changed.
    MCScriptCastListDlgController controller(script, parent);
    return MCModalStack::RunModal(controller) == QDialog::Accepted;
}

void MCScriptCastListDlgController::loadSortPreference()
{
    mSortOrder = mScript.GetCastListSortOrder();
    // button() gives null for an id the group lacks. Then no button is checked, the stored value
    // is kept, and the table is disabled because it is not kCustom.
    if (QAbstractButton* cell = mSortOrderMatrix->button(mSortOrder))
        cell->setChecked(true);
    enableCastListTable();
}

// Moving names only has meaning for the custom order, so the table is locked under the others; it
// has to be called after each change of mSortOrder.
void MCScriptCastListDlgController::enableCastListTable() { mTable->setEnabled(mSortOrder == kCustom); }

void MCScriptCastListDlgController::sortChanged()
{
    const int checked = mSortOrderMatrix->checkedId();
    // checkedId is -1 when no button is checked, and the previous order then stays.
    if (checked >= 0)
        mSortOrder = checked;
    enableCastListTable();
    // Clicking the order already chosen counts as a change too, since the old value is not
    // compared.
    setDocumentDirty(true);
}

void MCScriptCastListDlgController::saveSortPreference()
{
    // The order is set before the list is handed over, because whether the list is kept depends on
    // the order chosen.
    mScript.SetCastListSortOrder(mSortOrder);
    // Kept as the custom order only while that order is chosen.
    mScript.UpdateCustomCastOrder(mModel->GetCastList());
    // Posted after both values are stored, so an observer that reads the script at once finds the
    // new ones.
    MQNotificationCenter::GetInstance().PostNotification(MQString(kMQCastListSortOrderChangedNotification), &mScript);
}

void MCScriptCastListDlgController::ok()
{
    // OK on an untouched dialog writes nothing and posts nothing; it just closes.
    if (mDocumentIsDirty) {
        saveSortPreference();
        // This notification carries the script's text as its object, whereas the sort order one
        // carries the script, so observers of either must register for the matching object.
        MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kTextChanged, &mScript.GetText());
    }
    done(QDialog::Accepted);
}

// Nothing has to be undone for the sort order or the moved names, since they have not reached the
// script and go with the dialog.
void MCScriptCastListDlgController::cancel() { done(QDialog::Rejected); }
