#pragma once

#include <QColor>
#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>

class QSocketNotifier;

// The ink an X11 tray asks its icons to draw in: the normal colour of
// _NET_SYSTEM_TRAY_COLORS on the tray manager's window, read again whenever the
// property changes or another manager takes over. None where the tray publishes
// none, where no tray runs, or off X11: the icon then follows the desktop's
// colour scheme. It listens on an X connection of its own, so the events it asks
// of the manager's window never mix with Qt's tray code's. Main thread only.
class TrayInk : public QObject {
    Q_OBJECT

public:
    explicit TrayInk(QObject* parent = nullptr);
    ~TrayInk() override;

    std::optional<QColor> ink() const { return m_ink; }

Q_SIGNALS:
    void inkChanged();

private:
    // Finds the manager, watches its window and reads the colours.
    void reread();
    // Handles what arrived on the connection.
    void readEvents();

    void* m_connection = nullptr;  // xcb_connection_t, its own
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::uint32_t m_root = 0;
    std::uint32_t m_selection = 0;
    std::uint32_t m_colors = 0;
    std::uint32_t m_managerMessage = 0;
    std::uint32_t m_manager = 0;
    std::optional<QColor> m_ink;
};
