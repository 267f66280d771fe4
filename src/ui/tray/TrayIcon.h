#pragma once

#include <QIcon>
#include <QRect>
#include <QString>
#include <Qt>

#include <functional>

class QMenu;

// The application's icon in the desktop's tray, as the menu bar drives it (a
// fake in tests). Main thread only.
class TrayIcon {
public:
    // Primary: a left click. Context: a right click, after which the tray has
    // shown its menu itself. Middle: a middle click.
    enum class Click { Primary, Context, Middle };

    virtual ~TrayIcon() = default;

    // Whether a tray shows the icon now (one may start later and dock it then).
    virtual bool available() const = 0;
    virtual void setIcon(const QIcon& icon) = 0;
    // Rich text: outside names in it must be escaped.
    virtual void setToolTip(const QString& markup) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool isVisible() const = 0;
    // The icon's place on the screen; empty when unknown.
    virtual QRect geometry() const = 0;
    // The menu the tray shows on a context click; kept by its owner.
    virtual void setMenu(QMenu* menu) = 0;
    // Opens that menu at the pointer.
    virtual void popUpMenu() = 0;

    // Each click, with the keyboard's modifiers at that moment.
    std::function<void(Click, Qt::KeyboardModifiers)> onClick;
    // A tray started or ended: `available` may read otherwise now.
    std::function<void()> onAvailabilityChanged;
};
