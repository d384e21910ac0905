// The input dialog, built in code.
#include "Desktop/Framework/MCInputDialog.h"

#include "Common/Foundation/MQException.h"
#include "Common/Framework/Filter.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCFilteredTextField.h"
#include "Desktop/Framework/MCModalStack.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

// Asks for one entry and lets a Filter decide whether it may be confirmed. Both fields are built,
// the filter's kind shows one of them, and the entry is set and read through GetEntryField so that
// it is the visible field's. OK validates and closes with 1, Cancel closes with 0, and RunModal
// turns that code into its answer.
MCInputDialog::MCInputDialog(Filter& filter, QWidget* parent)
    : MCWindowController(parent),
      mFilter(filter),
      mPromptField(new QLabel(this)),
      mTextField(new QLineEdit(this)),
      mNumberField(new MCFilteredTextField(this)),
      mDefaultButton(new QPushButton("OK", this)),
      mCancelButton(new QPushButton("Cancel", this))
{
    mPromptField->setWordWrap(true);
    const bool number = filter.GetKind() == Filter::kNumber;
    mNumberField->setVisible(number);
    mTextField->setVisible(!number);
    mNumberField->SetCharacterSet(MCFilteredTextField::DecimalDigits());

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(mCancelButton, QDialogButtonBox::RejectRole);
    buttons->addButton(mDefaultButton, QDialogButtonBox::AcceptRole);
    // Return clicks the default button, so it goes through the same validation as the mouse.
    mDefaultButton->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mPromptField);
    layout->addWidget(mTextField);
    layout->addWidget(mNumberField);
    layout->addWidget(buttons);

    connect(mDefaultButton, &QPushButton::clicked, this, [this] { Ok(); });
    connect(mCancelButton, &QPushButton::clicked, this, [this] { Cancel(); });
}

MCInputDialog::~MCInputDialog() = default;

QLineEdit* MCInputDialog::GetEntryField() const
{
    // The cast gives both branches of the conditional the same pointer type.
    return mFilter.GetKind() == Filter::kNumber ? static_cast<QLineEdit*>(mNumberField) : mTextField;
}

void MCInputDialog::SetPrompt(const QString& prompt) { mPromptField->setText(prompt); }

void MCInputDialog::SetTitle(const QString& title) { setWindowTitle(title); }

void MCInputDialog::SetStringValue(const QString& value) { GetEntryField()->setText(value); }

void MCInputDialog::SetDefaultButtonTitle(const QString& title) { mDefaultButton->setText(title); }

// Only 1 confirms. Cancel gives 0 and a run stopped without a code gives -1000, so both answer
// false.
bool MCInputDialog::RunModal() { return MCModalStack::RunModal(*this) == 1; }

QString MCInputDialog::StringValue() const { return GetEntryField()->text(); }

void MCInputDialog::Ok()
{
    // The filter may show an alert, which runs its own modal loop. A filter
    // that fails is told to the user; the dialog stays open.
    bool accepted = false;
    // Exceptions end here because Ok runs from a button's signal, and Qt does not support throwing
    // out of a handler through its event loop.
    try {
        accepted = mFilter.Validate(MQString(), {0, 0}, MQString(StdString(StringValue())), true);
    } catch (const MQException& failure) {
        ShowAlert(failure.GetMessage(), MQString(), kMQButtonsOK, MQDialogType::GetConstant(0), this, MQString(),
                  MQString());
    } catch (const std::exception& failure) {
        ShowAlert(MQString(failure.what()), MQString(), kMQButtonsOK, MQDialogType::GetConstant(0), this,
                  MQString(), MQString());
    }
    // A Validate that threw leaves this false, so the entry can be corrected and tried again.
    if (accepted)
        done(1);
}

void MCInputDialog::Cancel() { done(0); }
