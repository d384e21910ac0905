// The autosave question's window, built in code.
#include "Desktop/Framework/MCAskBeforeAutosaveDialogController.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Each widget gets this window as its parent, which deletes it. The plain pointers kept in the
// members own nothing and are valid as long as the window is.
MCAskBeforeAutosaveDialogController::MCAskBeforeAutosaveDialogController(QWidget* parent)
    : MCWindowController(parent),
      mMessage(new QLabel(this)),
      mDoNotAsk(new QCheckBox("Don't ask me again", this)),
      mTurnOff(new QCheckBox("Turn autosave off", this)),
      mDoNotSave(new QPushButton("Don't Save", this)),
      mSave(new QPushButton("Save", this))
{
    mMessage->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(this);
    // The roles let the button box order the buttons as the platform does. Its own accepted and
    // rejected signals stay unconnected; the clicked handlers below give the results.
    buttons->addButton(mDoNotSave, QDialogButtonBox::RejectRole);
    buttons->addButton(mSave, QDialogButtonBox::AcceptRole);
    // The Return key saves.
    mSave->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mMessage);
    layout->addWidget(mDoNotAsk);
    layout->addWidget(mTurnOff);
    layout->addWidget(buttons);

    // Saving ends the modal run with 1, not saving with 0.
    connect(mSave, &QPushButton::clicked, this, [this] { done(1); });
    // 0 is also QDialog::Rejected, so a rejected dialog reads the same as Don't Save.
    connect(mDoNotSave, &QPushButton::clicked, this, [this] { done(0); });
}

MCAskBeforeAutosaveDialogController::~MCAskBeforeAutosaveDialogController() = default;
