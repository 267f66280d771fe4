// render_app_icons FOLDER: writes the shipped icons and a few custom pictures
// into FOLDER as 1024-pixel PNG files.
// render_app_icons --theme FOLDER SIZE…: writes the icon Mivaro draws for itself
// (the sky) at each size, as an icon theme lays them out:
// FOLDER/<size>x<size>/apps/mivaro.png.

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

int writeThemeIcons(const QDir& folder, const QStringList& sizes)
{
    const QImage sky = AppIcon::image(AppIcon::Picture::sky());
    int failures = 0;
    for (const QString& side : sizes) {
        const int size = side.toInt();
        const QString sizeFolder = QStringLiteral("%1x%1/apps").arg(size);
        const QString path = folder.filePath(sizeFolder + QStringLiteral("/mivaro.png"));
        QImage image = sky.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        image.setDevicePixelRatio(1);
        if (size <= 0 || image.isNull() || !folder.mkpath(sizeFolder) || !image.save(path)) {
            std::fprintf(stderr, "render_app_icons: could not write %s\n", qPrintable(path));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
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
    const bool theme = arguments.size() >= 4 && arguments.at(1) == u"--theme";
    if (arguments.size() != 2 && !theme) {
        std::fprintf(stderr, "usage: render_app_icons FOLDER | render_app_icons --theme FOLDER SIZE...\n");
        return 2;
    }
    const QDir folder(arguments.at(theme ? 2 : 1));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "render_app_icons: cannot make %s\n", qPrintable(folder.path()));
        return 1;
    }
    if (theme)
        return writeThemeIcons(folder, arguments.mid(3));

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
