#pragma once

#include "TrayIcon.h"

#include <memory>

class QSystemTrayIcon;

// The tray icon on the desktop's system tray (XEmbed or StatusNotifierItem, as
// Qt finds it). Created at once and kept: Qt docks it when a tray starts later.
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
};
