// Saves what the X display shows as a PNG:
//   grab_screen [--wait <seconds>] [--crop <margin>] <file.png>
// With Xvfb it lets anyone look at Mivaro's windows without a desktop. --crop keeps
// only the box around whatever differs from the bare screen (the colour of its
// bottom-left corner), grown by <margin> pixels: the windows, wherever they are.
// --wait grabs again until something has drawn and the box around it holds still
// between two looks, and fails when that takes longer than <seconds>.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QThread>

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

// A whole number within 0...limit, or -1.
int count(const char* text, long limit)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return *text && !*end && value >= 0 && value <= limit ? int(value) : -1;
}

QImage grab(QScreen* screen)
{
    return screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

int main(int argc, char** argv)
{
    int margin = -1;  // no crop
    int wait = -1;    // no waiting
    const char* file = nullptr;
    bool usable = true;
    for (int i = 1; i < argc && usable; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--crop") == 0 && hasValue)
            usable = (margin = count(argv[++i], 10000)) >= 0;
        else if (std::strcmp(argv[i], "--wait") == 0 && hasValue)
            usable = (wait = count(argv[++i], 3600)) >= 0;
        else if (!file && argv[i][0] != '-')
            file = argv[i];
        else
            usable = false;
    }
    if (!usable || !file) {
        std::fprintf(stderr, "usage: grab_screen [--wait <seconds>] [--crop <margin>] <file.png>\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        std::fprintf(stderr, "grab_screen: no screen\n");
        return 1;
    }
    QImage image = grab(screen);
    if (wait >= 0) {
        QElapsedTimer waited;
        waited.start();
        QRect before = contentBox(image);
        for (;;) {
            QThread::msleep(250);
            image = grab(screen);
            const QRect box = contentBox(image);
            if (!box.isEmpty() && box == before)
                break;
            before = box;
            if (waited.elapsed() > qint64(wait) * 1000) {
                std::fprintf(stderr, "grab_screen: nothing drew on the screen and held still within %d s\n", wait);
                return 3;
            }
        }
    }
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
