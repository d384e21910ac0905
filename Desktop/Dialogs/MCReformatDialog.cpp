/*
 * Builds the modal reformat window and turns its buttons and shortcut keys into calls on an
 * MQReformatDialog, which does the walking and the reformatting. RunReformatDialog makes that
 * object and the window as locals, points the object at the selection and then blocks in
 * MCModalStack::RunModal until the window ends. The window holds a reference to the object and no
 * script state of its own, so the object has to outlive it. Actions that reach the object from a
 * click or a key go through MCRunGuarded; closing does not.
 */
#include "Desktop/Dialogs/MCReformatDialog.h"

#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Shell/MCShellGuard.h"

#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr const char* kReformatEndText = "The end of the script has been reached. Reformatting goes on from the top.";

} // namespace

MCReformatDialogController::MCReformatDialogController(MQReformatDialog& dialog, QWidget* parent)
    : QDialog(parent), mDialog(dialog)
{
    setObjectName(QStringLiteral("ReformatDialog"));
    setWindowTitle(QStringLiteral("Reformat"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // Three buttons to a row: index 7 lands in row 2, column 1, and is named elementButton8, since
    // names count from 1 and tags from 0.
    for (int i = 0; i < MQReformatDialog::kElementButtons; ++i) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("elementButton%1").arg(i + 1));
        // A push button in a QDialog is auto-default unless told otherwise, and Return would then
        // click it.
        button->setAutoDefault(false);
        grid->addWidget(button, i / 3, i % 3);
        mElements[static_cast<std::size_t>(i)] = button;
    }
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    mBack = new QPushButton(QStringLiteral("Back"), this);
    mNext = new QPushButton(QStringLiteral("Next"), this);
    mDelete = new QPushButton(QStringLiteral("Delete"), this);
    mClose = new QPushButton(QStringLiteral("Close"), this);
    for (QPushButton* button : {mBack, mNext, mDelete, mClose}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    setupElementsButtons();
    connect(mNext, &QPushButton::clicked, this, [this] { MCRunGuarded([this] { nextAction(); }); });
    connect(mBack, &QPushButton::clicked, this, [this] { MCRunGuarded([this] { previousAction(); }); });
    connect(mDelete, &QPushButton::clicked, this, [this] { MCRunGuarded([this] { deleteAction(); }); });
    connect(mClose, &QPushButton::clicked, this, [this] { closeAction(); });
}

void MCReformatDialogController::setupElementsButtons()
{
    // Both vectors are indexed by button without a size check, so they must be as long as the
    // button count.
    const std::vector<std::string> titles = mDialog.GetElementButtonTitles();
    const std::vector<std::string> keys = mDialog.GetElementShortcuts();
    for (int i = 0; i < MQReformatDialog::kElementButtons; ++i) {
        QPushButton* button = mElements[static_cast<std::size_t>(i)];
        const std::string& title = titles[static_cast<std::size_t>(i)];
        // An empty title marks an unused slot. It gets no click handler and no shortcutKey, and
        // being disabled it is passed over by keyPressEvent.
        if (title.empty()) {
            button->setEnabled(false);
            continue;
        }
        button->setText(QString::fromStdString(title));
        button->setProperty("shortcutKey", QString::fromStdString(keys[static_cast<std::size_t>(i)]));
        connect(button, &QPushButton::clicked, this, [this, i] { MCRunGuarded([this, i] { elementButtonAction(i); }); });
    }
}

void MCReformatDialogController::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    // Shift counts as a modifier, so Shift+A matches nothing here, while a capital typed with Caps
    // Lock still matches through the case-insensitive comparison.
    if (!typed.isEmpty() && event->modifiers() == Qt::NoModifier)
        for (int i = 0; i < MQReformatDialog::kElementButtons; ++i) {
            const QPushButton* button = mElements[static_cast<std::size_t>(i)];
            if (button->isEnabled() && button->property("shortcutKey").toString().compare(typed, Qt::CaseInsensitive) == 0) {
                MCRunGuarded([this, i] { elementButtonAction(i); });
                return;
            }
        }
    // Unclaimed keys go on to QDialog, which among others closes the dialog on Escape.
    QDialog::keyPressEvent(event);
}

void MCReformatDialogController::nextAction()
{
    mDialog.Next();
}

void MCReformatDialogController::previousAction()
{
    mDialog.Back();
}

void MCReformatDialogController::deleteAction()
{
    mDialog.Delete();
}

void MCReformatDialogController::elementButtonAction(int tag)
{
    mDialog.ApplyElement(tag);
}

void MCReformatDialogController::closeAction()
{
    hide();
    // When Stop reports false the dialog ends itself through done.
    if (!MCModalStack::Stop(*this, 0))
        done(0);
}

void RunReformatDialog(MQSPText* text)
{
    MQReformatDialog dialog(text);
    dialog.SetEndAlert([] {
        ShowAlert(MQString(kReformatEndText), MQString(), kMQButtonsOK, MQDialogType::GetConstant(0), nullptr,
                  MQString(), MQString());
    });
    // Declared after the logic object, so it is destroyed first and its reference stays valid
    // throughout.
    MCReformatDialogController controller(dialog, QApplication::activeWindow());
    SendUsageEvent(MQString("Reformat"));
    // Without a text there is no selection to start from, but the window still runs.
    if (text != nullptr)
        dialog.SelectParagraphAt(text->SelectionRange().start);
    MCModalStack::RunModal(controller);
}
