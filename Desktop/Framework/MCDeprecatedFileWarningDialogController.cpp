// The deprecated-file warning's window, built in code.
#include "Desktop/Framework/MCDeprecatedFileWarningDialogController.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

MCDeprecatedFileWarningDialogController::MCDeprecatedFileWarningDialogController(QWidget* parent)
    : MCWindowController(parent),
      mMessage(new QLabel(this)),
      mDontAskAgain(new QCheckBox("Don't ask me again", this)),
      mOK(new QPushButton("OK", this))
{
    mMessage->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(mOK, QDialogButtonBox::AcceptRole);
    mOK->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mMessage);
    layout->addWidget(mDontAskAgain);
    layout->addWidget(buttons);

    // OK ends the modal run with 1; closing the window ends it otherwise.
    connect(mOK, &QPushButton::clicked, this, [this] { done(1); });
}

MCDeprecatedFileWarningDialogController::~MCDeprecatedFileWarningDialogController() = default;
