// The modal runs of the application, innermost last: alerts and dialogs run
// through it, so that stopping the modal loop ends the innermost dialog.
#pragma once

#include <functional>

class QDialog;
class QWidget;

class MCModalStack {
public:
    // What a stopped modal run answers when no code is given.
    static constexpr int kStopped = -1000;

    // Runs a modal loop for the dialog (shown, centred by Qt) until it is
    // done or stopped; answers the dialog's result code.
    static int RunModal(QDialog& dialog);
    // Shows the dialog as a sheet: modal for the window only (none: the
    // application), returning at once. Until it is done it counts as a run,
    // so Stop and the answer hook reach it; then ended gets the result code.
    // ended may delete the dialog.
    static void BeginSheet(QDialog& dialog, QWidget* window, std::function<void(int code)> ended);
    // Ends the innermost run with the code; false when none is running.
    static bool StopModal(int code = kStopped);
    // Ends that dialog's run; false when it is not running.
    static bool Stop(QDialog& dialog, int code = kStopped);

    static int GetDepth();
    static QDialog* GetInnermost();
    static bool IsRunning(const QDialog& dialog);

    // Called for every dialog once its modal loop runs, so that tests can
    // answer dialogs without a person. Empty for none.
    using AnswerHook = std::function<void(QDialog& dialog)>;
    static void SetAnswerHook(AnswerHook hook);
};
