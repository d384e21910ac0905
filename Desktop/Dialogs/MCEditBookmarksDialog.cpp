/*
 * Shows a script's bookmarks in a modal window where they can be renamed, deleted and jumped to.
 * The controller works on an MQBookmarksList and treats the table as a picture of it: reload()
 * refills the table from the list, and a rename goes into the list first and is then read back.
 * Row numbers in the table are used directly as positions in the list, so the two must stay in the
 * same order. The dialog object owns the list and lends it to a controller that lives only as long
 * as Run(). OK calls the list's DoOK before the window ends; Cancel ends it without that call.
 */
#include "Desktop/Dialogs/MCEditBookmarksDialog.h"

#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Shell/MCShellGuard.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

MCEditBookmarksDialogController::MCEditBookmarksDialogController(MQBookmarksList& dialog, QWidget* parent)
    : QDialog(parent), mDialog(dialog)
{
    setObjectName(QStringLiteral("Bookmarks"));
    setWindowTitle(QStringLiteral("Bookmarks"));
    auto* layout = new QVBoxLayout(this);
    mTitleField = new QLineEdit(this);
    mTitleField->setObjectName(QStringLiteral("titleField"));
    mTable = new QListWidget(this);
    mTable->setObjectName(QStringLiteral("bookmarksTable"));
    mTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(mTitleField);
    layout->addWidget(mTable, 1);
    auto* buttons = new QHBoxLayout;
    mGotoButton = new QPushButton(QStringLiteral("Go To"), this);
    mDeleteButton = new QPushButton(QStringLiteral("Delete"), this);
    auto* cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    auto* okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setDefault(true);
    buttons->addWidget(mGotoButton);
    buttons->addWidget(mDeleteButton);
    buttons->addStretch(1);
    buttons->addWidget(cancelButton);
    buttons->addWidget(okButton);
    layout->addLayout(buttons);

    // Runs before the signals are connected; reload() updates the field and buttons itself, so the
    // first row is shown all the same.
    reload(mDialog.GetCount() > 0 ? 0 : -1);
    if (mDialog.GetCount() == 0)
        for (QWidget* control : std::initializer_list<QWidget*>{mTitleField, mTable, mGotoButton, mDeleteButton})
            control->setEnabled(false);

    connect(mTable, &QListWidget::currentRowChanged, this, [this] { tableViewSelectionDidChange(); });
    connect(mTable, &QListWidget::itemDoubleClicked, this, [this] { MCRunGuarded([this] { gotoBookmark(); }); });
    // textEdited comes from typing and not from setText, so filling the field on a new selection
    // does not rename anything.
    connect(mTitleField, &QLineEdit::textEdited, this, [this] { controlTextDidChange(); });
    connect(mGotoButton, &QPushButton::clicked, this, [this] { MCRunGuarded([this] { gotoBookmark(); }); });
    connect(mDeleteButton, &QPushButton::clicked, this, [this] { deleteBookmark(); });
    connect(okButton, &QPushButton::clicked, this, [this] { MCRunGuarded([this] { ok(); }); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
}

QString MCEditBookmarksDialogController::bookmarkNameAtIndex(int index) const
{
    return QString::fromStdString(mDialog.GetNameAt(index));
}

void MCEditBookmarksDialogController::reload(int select)
{
    // Clearing and refilling would report row changes for a half-built table. They are muted, and
    // the one update needed is made by hand at the end.
    const QSignalBlocker quiet(mTable);
    mTable->clear();
    for (int i = 0; i < mDialog.GetCount(); ++i)
        mTable->addItem(bookmarkNameAtIndex(i));
    // Keeps the selection near the deleted row: with three bookmarks, deleting row 2 leaves a
    // count of 2, and min(2, 1) selects row 1. Deleting the sole bookmark gives min(0, -1), no
    // row.
    mTable->setCurrentRow(std::min(select, mTable->count() - 1));
    tableViewSelectionDidChange();
}

void MCEditBookmarksDialogController::tableViewSelectionDidChange()
{
    const int row = mTable->currentRow();
    const bool selected = row >= 0;
    mGotoButton->setEnabled(selected);
    mDeleteButton->setEnabled(selected);
    mTitleField->setEnabled(selected);
    mTitleField->setText(selected ? bookmarkNameAtIndex(row) : QString());
}

void MCEditBookmarksDialogController::controlTextDidChange()
{
    const int row = mTable->currentRow();
    mDialog.RenameAt(mTitleField->text().toStdString(), row);
    // The name is read back from the list rather than copied from the field, so the row shows what
    // the list holds.
    if (QListWidgetItem* item = mTable->item(row))
        item->setText(bookmarkNameAtIndex(row));
}

void MCEditBookmarksDialogController::gotoBookmark()
{
    mDialog.GoToAt(mTable->currentRow());
}

void MCEditBookmarksDialogController::deleteBookmark()
{
    const int row = mTable->currentRow();
    mDialog.DeleteAt(row);
    reload(row);
}

void MCEditBookmarksDialogController::ok()
{
    // From here on row changes and double-clicks in the table no longer reach the controller while
    // the window ends.
    mTable->disconnect(this);
    mDialog.DoOK();
    // Stop gives false when it did not end this dialog as a modal one; done() then closes it
    // directly.
    if (!MCModalStack::Stop(*this, QDialog::Accepted))
        done(QDialog::Accepted);
}

void MCEditBookmarksDialogController::cancel()
{
    mTable->disconnect(this);
    if (!MCModalStack::Stop(*this, QDialog::Rejected))
        done(QDialog::Rejected);
}

MCEditBookmarksDialog::MCEditBookmarksDialog(MQSPText& text) : MQEditBookmarksDialog(text), mList(text) {}

MCEditBookmarksDialog::~MCEditBookmarksDialog() = default;

void MCEditBookmarksDialog::Run()
{
    // On the stack, so it is gone when the modal run returns; mList belongs to the dialog and
    // outlives it.
    MCEditBookmarksDialogController controller(mList, QApplication::activeWindow());
    MCModalStack::RunModal(controller);
}

std::unique_ptr<MQEditBookmarksDialog> MCEditBookmarksDialogFactory::NewDialog(MQSPText& text)
{
    return std::make_unique<MCEditBookmarksDialog>(text);
}
