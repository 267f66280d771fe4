#pragma once

#include "platform/SharedInstance.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <QString>

#include <atomic>
#include <optional>

// The desktop's own appearance and animation switch, read through the settings
// portal (org.freedesktop.portal.Settings) and followed live through its
// SettingChanged signal: dark or light from "org.freedesktop.appearance"
// "color-scheme", animations off from GNOME's "enable-animations" or KDE's
// "AnimationDurationFactor" 0. Without a portal, or while it has not answered,
// both are unknown and the readers keep their own fallbacks. Made and changed on
// the main thread; read from any.
class DesktopSettings : public QObject {
    Q_OBJECT
public:
    explicit DesktopSettings(const QDBusConnection& connection = QDBusConnection::sessionBus(),
                             QObject* parent = nullptr);

    // The process-wide one (on the session bus), unless a test installed another.
    static DesktopSettings& current() { return SharedInstance<DesktopSettings>::current(); }

    // Whether the desktop asks for a dark style; unknown without a preference.
    std::optional<bool> prefersDark() const { return read(m_dark); }
    // Whether the desktop has its animations switched off; unknown when it doesn't say.
    std::optional<bool> animationsOff() const;

Q_SIGNALS:
    // On the main thread, when an answer above changed.
    void changed();

private Q_SLOTS:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    // -1 unknown, 0 false, 1 true.
    static std::optional<bool> read(const std::atomic<int>& value);
    // Takes one setting; true when it is one of those above.
    bool take(const QString& group, const QString& key, const QVariant& value);

    QDBusConnection m_connection;
    std::atomic<int> m_dark{-1};
    std::atomic<int> m_gnomeAnimationsOff{-1};
    std::atomic<int> m_kdeAnimationsOff{-1};
};

template <>
DesktopSettings& SharedInstance<DesktopSettings>::fallback();
