#pragma once

#include <QIcon>
#include <QImage>

// The application's icon as the desktop shows it (window and taskbar icon).
// Main thread only. Without a QGuiApplication only the bookkeeping happens.
namespace ApplicationIcon {

// The icon the application ships with; shown whenever no image is set. Set once at launch.
void setBundleIcon(const QIcon& icon);
QIcon bundleIcon();

// Shows `image` as the application's icon; a null image brings back the bundle icon.
void set(const QImage& image);
// The image last set; null while the bundle icon shows.
QImage current();

// `image` as a window icon: no larger than the window system uses (256 pixels a
// side), since under X11 every pixel of it is copied into each window's properties.
QIcon windowIcon(const QImage& image);
// The picture windowIcon shows: `image` scaled down to that size. Any thread.
QImage windowImage(const QImage& image);

// Until release(), setBundleIcon and set only record what to show: a launch holds
// the icon back until its first window is on screen.
void hold();
void release();

} // namespace ApplicationIcon
