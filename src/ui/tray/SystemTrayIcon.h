#pragma once

#include "TrayIcon.h"

#include <memory>

class QDBusServiceWatcher;
class QSystemTrayIcon;
class QTimer;

// The tray icon on the desktop's system tray (XEmbed or StatusNotifierItem, as
// Qt finds it). Created at once and kept: Qt docks it when a tray starts later.
// A tray that starts or ends is told on the next turn, once Qt has seen it: an
// X11 tray through the signal Qt's xcb platform gives for it, a StatusNotifier
// host through its name on the session bus.
class SystemTrayIcon final : public TrayIcon {
public:
    SystemTrayIcon();
    ~SystemTrayIcon() override;

    bool available() const override;
    void setIcon(const QIcon& icon) override;
    void setToolTip(const QString& markup) override;
    void setVisible(bool visible) override;
    bool isVisible() const override;
    QRect geometry() const override;
    void setMenu(QMenu* menu) override;
    void popUpMenu() override;

private:
    std::unique_ptr<QSystemTrayIcon> m_icon;
    // One telling for a burst of changes.
    std::unique_ptr<QTimer> m_availabilityChanged;
    std::unique_ptr<QDBusServiceWatcher> m_statusNotifierHost;
};
