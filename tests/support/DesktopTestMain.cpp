// Test main of the desktop programs: Qt's offscreen platform and one
// application object for the whole run.
#include <gtest/gtest.h>

#include <QApplication>

// Qt and fontconfig keep caches alive until exit; leaks are checked in the
// core test programs instead.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
