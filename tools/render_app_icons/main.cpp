// render_app_icons FOLDER: writes the shipped icons and a few custom pictures
// into FOLDER as 1024-pixel PNG files.

#include "look/AppIcon.h"
#include "look/RGB.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <cstdio>

namespace {

// The custom picture as the look model would make it from these colours.
AppIcon::Picture customPicture(const RGB& top, const RGB& bottom, double start, double end)
{
    return AppIcon::Picture::custom(top.text(), bottom.text(), start, end, relativeLuminance(top) < 0.22);
}

// The second colour the look model makes when none is chosen.
RGB defaultRampColor(const RGB& top)
{
    return mixRGB(top, whiteRGB, 0.5 * 0.85);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: render_app_icons FOLDER\n");
        return 2;
    }
    const QDir folder(arguments.at(1));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "render_app_icons: cannot make %s\n", qPrintable(folder.path()));
        return 1;
    }

    const RGB blue = RGB::fromHex("5B8DEF");
    const RGB charcoal = RGB::fromHex("1A1A1A");
    const std::pair<const char*, AppIcon::Picture> pictures[] = {
        {"AppIcon", AppIcon::Picture::sky()},
        {"AppIconOnAir", AppIcon::Picture::onAir()},
        {"AppIconWood", AppIcon::Picture::wood()},
        {"CustomDefault", customPicture(blue, defaultRampColor(blue), 0, 1)},
        {"CustomDark", customPicture(charcoal, defaultRampColor(charcoal), 0, 1)},
        {"CustomRamp", customPicture(RGB::fromHex("FF8A3D"), RGB::fromHex("6A3DE8"), 0.25, 0.75)},
        {"CustomReversed", customPicture(RGB::fromHex("0E4D4A"), RGB::fromHex("F6D365"), 0.9, 0.3)},
        {"CustomOneColour", customPicture(RGB::fromHex("E84A5F"), RGB::fromHex("E84A5F"), 0, 1)},
    };
    int failures = 0;
    for (const auto& [name, picture] : pictures) {
        const QString path = folder.filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
        const QImage image = AppIcon::image(picture);
        if (image.isNull() || !image.save(path)) {
            std::fprintf(stderr, "render_app_icons: could not write %s\n", qPrintable(path));
            ++failures;
            continue;
        }
        std::printf("%s  %s\n", qPrintable(path), qPrintable(AppIcon::pictureText(picture)));
    }
    return failures == 0 ? 0 : 1;
}
