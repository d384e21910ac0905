// Test main of the desktop programs: Qt's offscreen platform and one
// application object for the whole run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QTimer>

// Qt and fontconfig keep caches alive until exit; leaks are checked in the
// core test programs instead.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

// How long a modal dialog may wait before the run takes it for one no test
// answers. Answered dialogs close within one turn of the event loop.
constexpr qint64 kUnansweredMs = 20000;

QString DialogText(const QDialog& dialog)
{
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (!label->text().isEmpty())
            texts << label->text();
    }
    return dialog.windowTitle() + ": " + texts.join(" / ");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // A dialog that nothing answers would wait for a person until the run's
    // time limit: an alert raised by a fault (a full disk, say) then hides
    // every later result. It fails the test and is dismissed instead.
    QPointer<QWidget> waiting;
    QElapsedTimer waited;
    QTimer watchdog;
    watchdog.setInterval(1000);
    QObject::connect(&watchdog, &QTimer::timeout, &watchdog, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != waiting) {
            waiting = modal;
            waited.start();
            return;
        }
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (dialog == nullptr || waited.elapsed() < kUnansweredMs)
            return;
        ADD_FAILURE() << "a dialog waited " << waited.elapsed() / 1000 << " s with no answer: "
                      << DialogText(*dialog).toStdString();
        dialog->reject();
        waiting = nullptr;
    });
    watchdog.start();
    return RUN_ALL_TESTS();
}
