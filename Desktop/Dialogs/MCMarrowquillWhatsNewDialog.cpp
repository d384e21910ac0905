/*
 * Shows a modal window about new features and remembers whether it may open by itself. The
 * start-up entry reads the stored choice and stops if the window was declined, while the menu
 * entry opens it regardless. Both run the same window, whose check box starts from the preference
 * and writes it back on each toggle. Closing goes through the modal stack first.
 */
#include "Desktop/Dialogs/MCMarrowquillWhatsNewDialog.h"

#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Shell/MCShellGuard.h"

#include "Common/Foundation/MQApplicationLauncher.h"
#include "Common/Foundation/MQPreference.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

bool WhatsNewDeclined()
{
    // Starts as false, so the window is shown if GetBool() leaves the variable untouched.
    bool declined = false;
    MQPreference().GetBool(MQString(kPrefDoNotShowWhatsNewDialog), declined);
    return declined;
}

} // namespace

MCMarrowquillWhatsNewDialog::MCMarrowquillWhatsNewDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MCMarrowquillWhatsNewDialog"));
    setWindowTitle(QStringLiteral("What's New in Marrowquill"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral("Print previews with facing pages, printed index cards in every layout, "
                                           "paragraph numbers, bookmarks, character highlighting and more."),
                            this);
    text->setWordWrap(true);
    layout->addWidget(text);
    mDoNotShowAgain = new QCheckBox(QStringLiteral("Do not show this again"), this);
    mDoNotShowAgain->setObjectName(QStringLiteral("doNotShowAgainCheckbox"));
    // Set before toggled is connected, so showing the stored choice doesn't write it again.
    mDoNotShowAgain->setChecked(WhatsNewDeclined());
    layout->addWidget(mDoNotShowAgain);
    auto* buttons = new QHBoxLayout;
    mLearnMore = new QPushButton(QStringLiteral("Learn More\u2026"), this);
    mDone = new QPushButton(QStringLiteral("Done"), this);
    mDone->setDefault(true);
    buttons->addWidget(mLearnMore);
    buttons->addStretch(1);
    buttons->addWidget(mDone);
    layout->addLayout(buttons);
    connect(mDoNotShowAgain, &QCheckBox::toggled, this, [this] { toggleDoNotShowWhatsCheckbox(); });
    connect(mLearnMore, &QPushButton::clicked, this, [this] { MCRunGuarded([this] { learnMore(); }); });
    connect(mDone, &QPushButton::clicked, this, [this] { done(); });
}

// Static, and hides QWidget::show() for this class. The window is a local, so it is destroyed as
// soon as the modal run returns.
void MCMarrowquillWhatsNewDialog::show()
{
    MCMarrowquillWhatsNewDialog window(QApplication::activeWindow());
    MCModalStack::RunModal(window);
}

void MCMarrowquillWhatsNewDialog::showWhatsNewIfNeeded()
{
    if (!WhatsNewDeclined())
        show();
}

// Stored at once rather than in done(), so the choice holds however the window is closed.
void MCMarrowquillWhatsNewDialog::toggleDoNotShowWhatsCheckbox()
{
    MQPreference().SetBool(MQString(kPrefDoNotShowWhatsNewDialog), mDoNotShowAgain->isChecked());
}

void MCMarrowquillWhatsNewDialog::learnMore()
{
    if (MQApplicationLauncher* launcher = MQApplicationLauncher::GetInstance())
        launcher->OpenURL(kLearnMoreAddress);
}

// Stop() reports whether it ended a modal run of this window; if not, the dialog is closed
// directly. The QDialog:: prefix is needed because this done() without parameters hides the one
// that takes a result.
void MCMarrowquillWhatsNewDialog::done()
{
    if (!MCModalStack::Stop(*this, QDialog::Accepted))
        QDialog::done(QDialog::Accepted);
}
