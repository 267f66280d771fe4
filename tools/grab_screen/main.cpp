// Saves what the X display shows as a PNG: grab_screen [--crop <margin>] <file.png>.
// With Xvfb it lets anyone look at Mivaro's windows without a desktop. --crop keeps
// only the box around whatever differs from the bare screen (the colour of its
// bottom-left corner), grown by <margin> pixels: the windows, wherever they are.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

QRect contentBox(const QImage& image)
{
    const QRgb background = image.pixel(0, image.height() - 1);
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int left = -1;
        int right = -1;
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] != background) {
                if (left < 0)
                    left = x;
                right = x;
            }
        }
        if (left >= 0)
            box |= QRect(QPoint(left, y), QPoint(right, y));
    }
    return box;
}

} // namespace

int main(int argc, char** argv)
{
    int margin = -1;  // no crop
    const char* file = nullptr;
    if (argc == 2) {
        file = argv[1];
    } else if (argc == 4 && std::strcmp(argv[1], "--crop") == 0) {
        char* end = nullptr;
        const long value = std::strtol(argv[2], &end, 10);
        if (*argv[2] && !*end && value >= 0 && value <= 10000) {
            margin = int(value);
            file = argv[3];
        }
    }
    if (!file) {
        std::fprintf(stderr, "usage: grab_screen [--crop <margin>] <file.png>\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        std::fprintf(stderr, "grab_screen: no screen\n");
        return 1;
    }
    QImage image = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    if (margin >= 0) {
        const QRect box = contentBox(image);
        if (box.isEmpty())
            std::fprintf(stderr, "grab_screen: the screen is bare; keeping all of it\n");
        else
            image = image.copy(box.adjusted(-margin, -margin, margin, margin) & image.rect());
    }
    if (!image.save(QString::fromLocal8Bit(file), "PNG")) {
        std::fprintf(stderr, "grab_screen: cannot write %s\n", file);
        return 1;
    }
    return 0;
}
