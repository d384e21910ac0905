// The dialog window base.
#include "Desktop/Framework/MCWindowController.h"

#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

// Wraps showing and closing with hooks for derived dialogs and turns off context menus in text
// entry fields each time the dialog is shown.
MCWindowController::MCWindowController(QWidget* parent) : QDialog(parent) {}

MCWindowController::~MCWindowController() = default;

void MCWindowController::ShowWindow()
{
    show();
    if (!isActiveWindow()) {
        raise();
        activateWindow();
    }
    WindowDidBecomeKey();
}

void MCWindowController::showEvent(QShowEvent* event)
{
    // Fields added after construction are covered too.
    SuppressContextMenus();
    QDialog::showEvent(event);
}

void MCWindowController::closeEvent(QCloseEvent* event)
{
    // Called before the base handles the event, so the hook runs even if the base then keeps the
    // dialog open.
    WindowWillClose();
    QDialog::closeEvent(event);
}

void MCWindowController::SuppressContextMenus()
{
    // The search covers the whole subtree, so fields inside nested containers are reached. With
    // NoContextMenu a field passes the request on to its parent widget.
    for (QWidget* child : findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(child) || qobject_cast<QTextEdit*>(child) ||
            qobject_cast<QPlainTextEdit*>(child) || qobject_cast<QAbstractSpinBox*>(child))
            child->setContextMenuPolicy(Qt::NoContextMenu);
    }
}
