// The indeterminate progress window, built in code.
#include "Desktop/Framework/MCIndeterminateProgressDlgController.h"

#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Framework/MCProgressDialog.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// Builds a window with a message and a busy bar and runs it as a modal loop or as a plain window.
// A modal run goes through MCModalStack, and both Cancel and KillModal end it by stopping this
// dialog there with code 0. Without a modal run Cancel hides the window instead.
MCIndeterminateProgressDlgController::MCIndeterminateProgressDlgController(const QString& title,
                                                                           const QString& message,
                                                                           bool cancellable, bool modal)
    : mActionLabel(new QLabel(message, this)), mBar(new QProgressBar(this)), mCancel(new QPushButton("Cancel", this)),
      mModal(modal)
{
    setWindowTitle(title);
    mBar->setTextVisible(false);
    mBar->setMinimumWidth(320);
    // A range of 0 to 0 is the busy bar.
    mBar->setRange(0, 0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mActionLabel);
    layout->addWidget(mBar);
    layout->addWidget(mCancel, 0, Qt::AlignRight);
    mCancel->setVisible(cancellable);
    connect(mCancel, &QPushButton::clicked, this, [this] {
        // Stop answers false when the stack holds no run of this dialog, as after a non-modal Run.
        if (!MCModalStack::Stop(*this, 0))
            hide();
    });
}

MCIndeterminateProgressDlgController::~MCIndeterminateProgressDlgController() = default;

void MCIndeterminateProgressDlgController::Run()
{
    if (mModal) {
        MCModalStack::RunModal(*this);
        return;
    }
    // The size must be settled before centring, since moveCenter works from the current width and
    // height.
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        setGeometry(frame);
    }
    ShowWindow();
    MCProgressDialog::PumpEvents();
}

void MCIndeterminateProgressDlgController::KillModal()
{
    if (!mModal)
        return;
    // A range of 0 to 1 makes the bar an ordinary one and so ends the busy animation.
    if (MCModalStack::Stop(*this, 0))
        mBar->setRange(0, 1);
}
