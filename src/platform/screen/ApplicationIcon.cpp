/*
 * Keeps the bundle icon, the set image and a hold flag in function-local statics, and sends every
 * change through show(). That function sets the window icon from the image, or from the bundle
 * icon when the image is null. While the icon is held, or with no GUI application, it does
 * nothing.
 */
#include "platform/screen/ApplicationIcon.h"

#include <QGuiApplication>
#include <QPixmap>

#include <utility>

namespace {

// The largest icon that window systems show (the desktop's largest launcher icons).
constexpr int windowIconSide = 256;

bool& held()
{
    static bool flag = false;
    return flag;
}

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
    if (held() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    const QImage& image = storedImage();
    QGuiApplication::setWindowIcon(image.isNull() ? storedBundleIcon() : ApplicationIcon::windowIcon(image));
}

} // namespace

namespace ApplicationIcon {

void setBundleIcon(const QIcon& icon)
{
    storedBundleIcon() = icon;
    // A set image takes precedence, so a new bundle icon shows only when no image is set.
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

QImage windowImage(const QImage& image)
{
    // Images within 256 pixels on both sides pass unchanged; a 512×1024 image becomes 128×256.
    if (image.width() <= windowIconSide && image.height() <= windowIconSide)
        return image;
    QImage smaller = image.scaled(windowIconSide, windowIconSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Ratio 1 makes the result count at its pixel size.
    smaller.setDevicePixelRatio(1);
    return smaller;
}

QIcon windowIcon(const QImage& image)
{
    return QIcon(QPixmap::fromImage(windowImage(image)));
}

void hold()
{
    held() = true;
}

void release()
{
    // Only a release that ends a hold shows the icon; a release without a hold does nothing.
    if (!std::exchange(held(), false))
        return;
    show();
}

} // namespace ApplicationIcon
