/*
 * Builds the rename window and turns its two buttons into an answer for the modal run. The
 * constructor fills the pop-up from the dialog object once, so the names stay those of that
 * moment. OK hands the picked and the typed name to Confirm and leaves the renaming to it. Both OK
 * and Cancel try to end the run through the modal stack first.
 */
#include "Desktop/Navigator/MCReplaceCharacterDlgController.h"

#include "Desktop/Framework/MCModalStack.h"

#include "Desktop/Foundation/MCStringConversions.h"

#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPDocument.h"

#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQString.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

MCReplaceCharacterDlgController::MCReplaceCharacterDlgController(MQReplaceCharacterDlg& replaceCharacterDlg,
                                                                 QWidget* parent)
    : QDialog(parent), mDialog(replaceCharacterDlg)
{
    setObjectName(QStringLiteral("ReplaceCharacterDlg"));
    setWindowTitle(QStringLiteral("Replace Character"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    mCastList = new QComboBox(this);
    mNewName = new QLineEdit(this);
    form->addRow(QStringLiteral("Replace:"), mCastList);
    form->addRow(QStringLiteral("With:"), mNewName);
    layout->addLayout(form);
    mWarning = new QLabel(QStringLiteral("Every occurrence of the name is replaced throughout the script. This "
                                         "cannot be undone."),
                          this);
    mWarning->setWordWrap(true);
    layout->addWidget(mWarning);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    mOK = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);
    for (const std::string& name : mDialog.GetNames())
        mCastList->addItem(StringWithStdString(name));
    mCastList->setCurrentIndex(mCastList->count() > 0 ? 0 : -1);
    mOK->setEnabled(mCastList->count() > 0);
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, [this] { OK(); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, [this] { Cancel(); });
}

MCReplaceCharacterDlgController::~MCReplaceCharacterDlgController() = default;

void MCReplaceCharacterDlgController::Cancel()
{
    // When Stop returns false, as for a window that was never run modally, done closes the dialog
    // directly with the same code.
    if (!MCModalStack::Stop(*this, 0))
        done(0);
}

void MCReplaceCharacterDlgController::OK()
{
    // Disabling the button does not stop a direct call of this method; an empty pop-up has index
    // -1.
    if (mCastList->currentIndex() < 0)
        return;
    // A false from Confirm keeps the window up. When Confirm throws, the value stays true, so the
    // window closes with 1 after the alert.
    bool close = true;
    try {
        close = mDialog.Confirm(StdString(mCastList->currentText()), StdString(mNewName->text()));
    } catch (const MQException& failure) {
        ShowAlert(MQString(failure.GetMessage()), MQString(), kMQButtonsOK, MQDialogType::GetConstant(0), nullptr,
                  MQString(), MQString());
    }
    if (close && !MCModalStack::Stop(*this, 1))
        done(1);
}
