// Saves the X server's whole screen as a PNG ("grab OUT.png"), counts the
// pixels two pictures of the same size differ in ("diff A.png B.png"), or
// the bands of rows they differ in ("lines A.png B.png": about one per line
// of text typed), for the screenshot script and its test.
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
    const bool lines = argc == 4 && std::strcmp(argv[1], "lines") == 0;
    if (argc == 4 && (lines || std::strcmp(argv[1], "diff") == 0)) {
        const QImage a = QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_RGB32);
        const QImage b = QImage(QString::fromLocal8Bit(argv[3])).convertToFormat(QImage::Format_RGB32);
        if (a.isNull() || b.isNull() || a.size() != b.size()) {
            std::fprintf(stderr, "The pictures cannot be compared.\n");
            return 1;
        }
        long differing = 0;
        long bands = 0;
        bool inBand = false;
        for (int y = 0; y < a.height(); ++y) {
            long inRow = 0;
            for (int x = 0; x < a.width(); ++x)
                inRow += a.pixel(x, y) != b.pixel(x, y);
            differing += inRow;
            bands += inRow > 0 && !inBand;
            inBand = inRow > 0;
        }
        std::printf("%ld\n", lines ? bands : differing);
        return 0;
    }
    std::fprintf(stderr, "usage: MQScreenGrab grab OUT.png | diff A.png B.png | lines A.png B.png\n");
    return 2;
}
