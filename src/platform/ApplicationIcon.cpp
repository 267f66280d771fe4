/*
 * Keeps the window icon from two stored sources, an image given at run time winning over the
 * bundle icon, and shows the chosen one on each change.
 */
#include "ApplicationIcon.h"

#include <QGuiApplication>
#include <QPixmap>

namespace {

QIcon& storedBundleIcon()
{
    static QIcon icon;
    return icon;
}

QImage& storedImage()
{
    static QImage image;
    return image;
}

void show()
{
    // QPixmap and the window icon need a GUI application.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    const QImage& image = storedImage();
    // A null image means none was set (or one was cleared), so the bundle icon shows.
    QGuiApplication::setWindowIcon(image.isNull() ? storedBundleIcon() : QIcon(QPixmap::fromImage(image)));
}

} // namespace

namespace ApplicationIcon {

void setBundleIcon(const QIcon& icon)
{
    storedBundleIcon() = icon;
    // While an image is set, it stays on screen.
    if (storedImage().isNull())
        show();
}

QIcon bundleIcon()
{
    return storedBundleIcon();
}

void set(const QImage& image)
{
    storedImage() = image;
    show();
}

QImage current()
{
    return storedImage();
}

} // namespace ApplicationIcon
