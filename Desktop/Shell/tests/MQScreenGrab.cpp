// Saves the X server's whole screen as a PNG ("grab OUT.png"), or counts the
// pixels two pictures of the same size differ in ("diff A.png B.png"), for
// the screenshot script and its test.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "grab") == 0) {
        QGuiApplication app(argc, argv);
        QScreen* screen = QGuiApplication::primaryScreen();
        if (screen == nullptr || !screen->grabWindow(0).save(QString::fromLocal8Bit(argv[2]), "PNG")) {
            std::fprintf(stderr, "The screen could not be saved.\n");
            return 1;
        }
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "diff") == 0) {
        const QImage a = QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_RGB32);
        const QImage b = QImage(QString::fromLocal8Bit(argv[3])).convertToFormat(QImage::Format_RGB32);
        if (a.isNull() || b.isNull() || a.size() != b.size()) {
            std::fprintf(stderr, "The pictures cannot be compared.\n");
            return 1;
        }
        long differing = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                differing += a.pixel(x, y) != b.pixel(x, y);
        std::printf("%ld\n", differing);
        return 0;
    }
    std::fprintf(stderr, "usage: MQScreenGrab grab OUT.png | diff A.png B.png\n");
    return 2;
}
