// Modal runs over QDialog::exec.
#include "Desktop/Framework/MCModalStack.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

std::vector<QPointer<QDialog>>& Runs()
{
    static std::vector<QPointer<QDialog>> runs;
    return runs;
}

MCModalStack::AnswerHook& Hook()
{
    static MCModalStack::AnswerHook hook;
    return hook;
}

} // namespace

int MCModalStack::RunModal(QDialog& dialog)
{
    Runs().push_back(&dialog);
    if (Hook()) {
        // Once the loop runs, so that the hook sees the dialog as a person would.
        QTimer::singleShot(0, &dialog, [dialog = QPointer<QDialog>(&dialog)] {
            if (dialog && Hook())
                Hook()(*dialog);
        });
    }
    const QPointer<QWidget> front =
        dialog.parentWidget() != nullptr ? dialog.parentWidget()->window() : QApplication::activeWindow();
    const int result = dialog.exec();
    // The window the dialog came over is in front again: without a window
    // manager to give it back, the dialog's deletion leaves none in front
    // and the next menu command reaches no document.
    QWidget* active = QApplication::activeWindow();
    if ((active == nullptr || active == &dialog) && front != nullptr && front != &dialog && front->isVisible())
        front->activateWindow();
    std::erase(Runs(), QPointer<QDialog>(&dialog));
    // Runs whose dialog was deleted meanwhile.
    std::erase(Runs(), QPointer<QDialog>());
    return result;
}

void MCModalStack::BeginSheet(QDialog& dialog, QWidget* window, std::function<void(int code)> ended)
{
    if (window != nullptr && dialog.parentWidget() != window->window())
        dialog.setParent(window->window(), dialog.windowFlags() | Qt::Dialog);
    dialog.setWindowModality(window != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    Runs().push_back(&dialog);
    QObject::connect(&dialog, &QDialog::finished, &dialog,
                     [dialog = QPointer<QDialog>(&dialog), ended = std::move(ended)](int code) {
                         std::erase(Runs(), dialog);
                         std::erase(Runs(), QPointer<QDialog>());
                         if (ended)
                             ended(code);
                     }, Qt::SingleShotConnection);
    if (Hook()) {
        QTimer::singleShot(0, &dialog, [dialog = QPointer<QDialog>(&dialog)] {
            if (dialog && Hook())
                Hook()(*dialog);
        });
    }
    dialog.open();
}

bool MCModalStack::StopModal(int code)
{
    QDialog* innermost = GetInnermost();
    if (!innermost)
        return false;
    innermost->done(code);
    return true;
}

bool MCModalStack::Stop(QDialog& dialog, int code)
{
    if (!IsRunning(dialog))
        return false;
    dialog.done(code);
    return true;
}

int MCModalStack::GetDepth() { return int(Runs().size()); }

QDialog* MCModalStack::GetInnermost()
{
    for (auto it = Runs().rbegin(); it != Runs().rend(); ++it) {
        if (*it)
            return *it;
    }
    return nullptr;
}

bool MCModalStack::IsRunning(const QDialog& dialog)
{
    return std::any_of(Runs().begin(), Runs().end(), [&](const QPointer<QDialog>& d) { return d == &dialog; });
}

void MCModalStack::SetAnswerHook(AnswerHook hook) { Hook() = std::move(hook); }
