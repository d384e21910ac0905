// Test main of the desktop programs: Qt's offscreen platform and one
// application object for the whole run.
#include "tests/support/MQTempFolder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QSettings>
#include <QStringList>
#include <QTimer>

#include <cstdlib>
#include <filesystem>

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

void UseHome(const std::filesystem::path& home)
{
    const std::filesystem::path runtime = home / "run";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The run's own home: a test that saves through the program's code
    // (recent documents, the file dialog's history) must not write into the
    // preferences of whoever runs the tests. Fixtures may still set their own.
    const MQTempFolder home;
    UseHome(home.Path());
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // Qt keeps the settings folder it first sees for the whole process; the
    // file dialog's history would otherwise follow the first fixture's home
    // and make it again after the fixture removed it.
    const QString settings = QString::fromStdString((home.Path() / "config").native());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings);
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
