#pragma once

#include "radio/SettingsPage.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QDBusMessage;

// What each control command does. An unset callback makes its command do nothing.
struct ControlCallbacks {
    std::function<void()> toggleMini;
    std::function<void()> play;
    std::function<void()> stop;
    std::function<void()> stations;
    std::function<void()> roll;
    std::function<void()> fullScreen;
    std::function<void()> fullScreenWidgets;
    std::function<void()> colorPicker;
    std::function<void()> accentPicker;
    // The page named by the signal's first argument; none when it names no page.
    std::function<void(std::optional<SettingsPage>)> settings;
};

// The inbound commands of other programs of the same user: the signal <command> of
// interface "com.tolvanhurst.mivaro" on path "/", from any sender, for example
//   dbus-send --session --type=signal / com.tolvanhurst.mivaro.play
//   dbus-send --session --type=signal / com.tolvanhurst.mivaro.settings string:stats
// Each signal runs its callback at once on this object's thread; nothing is
// coalesced and nothing is ever sent back. Other members are not listened to;
// arguments that are not read are ignored, whatever the signature. Listening
// begins once the bus has taken the rules, a moment after construction (nothing
// waits for that).
class ControlNotifications final : public QObject {
    Q_OBJECT

public:
    static inline const QString interfaceName = QStringLiteral("com.tolvanhurst.mivaro");
    static inline const QString objectPath = QStringLiteral("/");

    // Starts listening on the connection (without a bus it listens to nothing).
    explicit ControlNotifications(ControlCallbacks callbacks,
                                  const QDBusConnection& connection = QDBusConnection::sessionBus(),
                                  QObject* parent = nullptr);
    ~ControlNotifications() override;
    ControlNotifications(const ControlNotifications&) = delete;
    ControlNotifications& operator=(const ControlNotifications&) = delete;

    // The command names, in the order they are registered.
    static QStringList commands();
    // The bus is there and every command is listened to.
    bool isConnected() const { return m_connected; }

private Q_SLOTS:
    void receive(const QDBusMessage& message);

private:
    ControlCallbacks m_callbacks;
    QDBusConnection m_connection;
    bool m_connected = false;
};
