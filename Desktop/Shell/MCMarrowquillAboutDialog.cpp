// The About window.
#include "Desktop/Shell/MCMarrowquillAboutDialog.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

MCMarrowquillAboutDialog::MCMarrowquillAboutDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Marrowquill"));
    setObjectName(QStringLiteral("About"));
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel(QStringLiteral("Marrowquill"), this);
    QFont large = name->font();
    large.setPointSizeF(large.pointSizeF() * 1.8);
    large.setBold(true);
    name->setFont(large);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);
    mVersion = new QLabel(QString::fromLatin1(kAboutVersionText), this);
    mVersion->setObjectName(QStringLiteral("versionNumberField"));
    mVersion->setAlignment(Qt::AlignCenter);
    mVersion->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(mVersion);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
    layout->addWidget(buttons);
    setMinimumWidth(320);
}

void MCMarrowquillAboutDialog::showWindow()
{
    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
    raise();
    activateWindow();
}
