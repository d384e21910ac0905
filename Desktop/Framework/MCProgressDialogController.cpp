// The determinate progress window, built in code.
#include "Desktop/Framework/MCProgressDialogController.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

// Stacks a caption, a progress bar and a Cancel button, and passes the button's click on as
// cancelPressed, leaving the response to whoever is connected. Steps and direct values both go
// through SetProgressValue, which holds them within the range last set.
MCProgressDialogController::MCProgressDialogController(bool hasCancelAction, QWidget* parent)
    : MCWindowController(parent), mCaption(new QLabel(this)), mBar(new QProgressBar(this)),
      mCancel(new QPushButton("Cancel", this))
{
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    mBar->setTextVisible(false);
    mBar->setMinimumWidth(320);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mCaption);
    layout->addWidget(mBar);
    layout->addWidget(mCancel, 0, Qt::AlignRight);
    mCancel->setVisible(hasCancelAction);
    connect(mCancel, &QPushButton::clicked, this, [this] { Q_EMIT cancelPressed(); });
}

MCProgressDialogController::~MCProgressDialogController() = default;

void MCProgressDialogController::SetCaption(const QString& caption) { mCaption->setText(caption); }

void MCProgressDialogController::SetProgressMinAndMax(std::int32_t minimum, std::int32_t count)
{
    mBar->setRange(minimum, minimum + count);
    // Set explicitly, because Qt keeps an old value that still fits the new range.
    mBar->setValue(minimum);
}

void MCProgressDialogController::IncrementProgress(std::int32_t steps)
{
    // A reset Qt bar reports a value below its minimum, so counting starts from the minimum at
    // least. The sum is made in 64 bits so that large steps cannot overflow before the clamp.
    SetProgressValue(std::int64_t(std::max(mBar->value(), mBar->minimum())) + steps);
}

void MCProgressDialogController::SetProgressValue(std::int64_t value)
{
    // The bar ignores values outside its range; a bar at its end stays there.
    mBar->setValue(int(std::clamp<std::int64_t>(value, mBar->minimum(), mBar->maximum())));
}

// Qt shows a busy bar when both ends are 0; later values are then clamped to 0.
void MCProgressDialogController::SetIndeterminate() { mBar->setRange(0, 0); }
