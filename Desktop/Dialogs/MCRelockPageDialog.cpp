/*
 * Holds two separate windows: a modal picker that answers with a row from a list of page labels,
 * and a modeless acknowledgments window filled from a text resource. The picker stores its answer
 * in mChoice before it ends the modal run, because RunRelockPageDialog reads it only afterwards.
 * The acknowledgments window lives on the heap and deletes itself when closed; a shared QPointer
 * finds it while it is open and is cleared as closing begins.
 */
#include "Desktop/Dialogs/MCRelockPageDialog.h"

#include "Common/Foundation/MCCBundle.h"
#include "Common/Foundation/MCCURL.h"
#include "Desktop/Framework/MCModalStack.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

MCAdjustPageDialogController::MCAdjustPageDialogController(const std::vector<std::string>& pageVector,
                                                           QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MCAdjustLockedPagesDialog"));
    setWindowTitle(QStringLiteral("Adjust Locked Page"));
    auto* layout = new QVBoxLayout(this);
    mTable = new QListWidget(this);
    mTable->setObjectName(QStringLiteral("pageTableView"));
    for (const std::string& label : pageVector)
        mTable->addItem(QString::fromStdString(label));
    layout->addWidget(mTable);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { ok(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { cancel(); });
}

int MCAdjustPageDialogController::numberOfRowsInTableView() const
{
    return mTable->count();
}

void MCAdjustPageDialogController::ok()
{
    const QList<QListWidgetItem*> selected = mTable->selectedItems();
    // OK without a selection is still an acceptance, so a caller has to test the row as well as
    // the first number. With the third label selected the choice is (0, 2).
    mChoice = {0, selected.isEmpty() ? -1 : mTable->row(selected.front())};
    // The choice must be set by now, since stopping lets RunModal return. If Stop reports false,
    // the dialog is ended directly.
    if (!MCModalStack::Stop(*this, QDialog::Accepted))
        QDialog::done(QDialog::Accepted);
}

void MCAdjustPageDialogController::cancel()
{
    mChoice = {1, -1};
    if (!MCModalStack::Stop(*this, QDialog::Rejected))
        QDialog::done(QDialog::Rejected);
}

std::pair<int, int> RunRelockPageDialog(const std::vector<std::string>& pageVector)
{
    MCAdjustPageDialogController dialog(pageVector, QApplication::activeWindow());
    // Closed any other way, it is cancelled.
    if (MCModalStack::RunModal(dialog) != QDialog::Accepted)
        return {1, -1};
    return dialog.userChoice();
}

// ---- Acknowledgments

namespace {

// A QPointer turns null by itself when its window is deleted, so the shared pointer cannot dangle.
QPointer<MCAcknowledgmentsWindowController>& SharedAcknowledgments()
{
    static QPointer<MCAcknowledgmentsWindowController> shared;
    return shared;
}

} // namespace

MCAcknowledgmentsWindowController::MCAcknowledgmentsWindowController()
{
    setObjectName(QStringLiteral("MCAcknowledgmentsWindowController"));
    setWindowTitle(QStringLiteral("Acknowledgments"));
    // The window is created with no parent and no other owner, so this attribute is what frees it.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* view = new QTextEdit(this);
    view->setObjectName(QStringLiteral("textView"));
    view->setReadOnly(true);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    QFont font = view->font();
    font.setPointSize(12);
    view->setFont(font);
    // An unreadable resource leaves the view empty.
    const MCCURL url = MCCBundle().CopyResourceURL(MQString("Acknowledgments"), MQString("txt"), MQString("Text"));
    QFile file(QString::fromStdString(url.IsNull() ? std::string() : url.GetNativePath().native()));
    if (!url.IsNull() && file.open(QIODevice::ReadOnly))
        view->setPlainText(QString::fromUtf8(file.readAll()));
    layout->addWidget(view);
    resize(520, 420);
}

MCAcknowledgmentsWindowController* MCAcknowledgmentsWindowController::sharedWindowController()
{
    QPointer<MCAcknowledgmentsWindowController>& shared = SharedAcknowledgments();
    if (!shared)
        shared = new MCAcknowledgmentsWindowController();
    return shared;
}

void MCAcknowledgmentsWindowController::showAcknowledgments()
{
    MCAcknowledgmentsWindowController* window = sharedWindowController();
    // Centre minus half the window's size: on a free area of 1920 by 1080 at the origin, a 520 by
    // 420 window moves to (700, 330). With no primary screen it is shown unmoved.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
    window->show();
    // Brings a window that was already open to the front.
    window->raise();
}

QString MCAcknowledgmentsWindowController::text() const
{
    const auto* view = findChild<QTextEdit*>(QStringLiteral("textView"));
    return view != nullptr ? view->toPlainText() : QString();
}

// Needed because delete-on-close defers the deletion, and until then the QPointer would still hand
// out the closing window. The comparison with this keeps a late call from dropping a newer window,
// and a second call does nothing.
void MCAcknowledgmentsWindowController::windowWillClose()
{
    // The next request makes a new window.
    if (SharedAcknowledgments() == this)
        SharedAcknowledgments() = nullptr;
}

void MCAcknowledgmentsWindowController::closeEvent(QCloseEvent* event)
{
    windowWillClose();
    QDialog::closeEvent(event);
}

// Escape arrives here without a close event, so the shared pointer is cleared on this path too. A
// close event can lead here as well, through QDialog::closeEvent.
void MCAcknowledgmentsWindowController::done(int code)
{
    windowWillClose();
    QDialog::done(code);
}
