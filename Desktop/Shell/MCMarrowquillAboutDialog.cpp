// The About window.
#include "Desktop/Shell/MCMarrowquillAboutDialog.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// The size is scaled from the label's own point size, so 1.8 turns a 10 point font into 18 points.
QLabel* MCMakeTitleLabel(double scale, QWidget* parent)
{
    auto* name = new QLabel(QStringLiteral("Marrowquill"), parent);
    QFont large = name->font();
    large.setPointSizeF(large.pointSizeF() * scale);
    large.setBold(true);
    name->setFont(large);
    name->setAlignment(Qt::AlignCenter);
    return name;
}

MCMarrowquillAboutDialog::MCMarrowquillAboutDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Marrowquill"));
    setObjectName(QStringLiteral("About"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MCMakeTitleLabel(1.8, this));
    mVersion = new QLabel(QString::fromLatin1(kAboutVersionText), this);
    mVersion->setObjectName(QStringLiteral("versionNumberField"));
    mVersion->setAlignment(Qt::AlignCenter);
    mVersion->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(mVersion);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role, so its click arrives as rejected. Hiding keeps the dialog, and
    // showWindow can show the same one again.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
    layout->addWidget(buttons);
    setMinimumWidth(320);
}

void MCMarrowquillAboutDialog::showWindow()
{
    // The size must be settled before the geometry is read, or the centring would use an old one.
    // A 320 by 120 window on a free area of 1920 by 1040 lands at 800, 460.
    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
    // A window that is already visible but covered needs raising too.
    raise();
    activateWindow();
}
