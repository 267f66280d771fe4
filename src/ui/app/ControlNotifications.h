#pragma once

#include "presenters/SettingsPage.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QList>
#include <QStringList>

#include <array>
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
// The signals that arrive together (within one turn of this object's thread's event
// loop) are applied together, at the end of that turn, as their sum: the commands
// in the order of their last arrival; an odd number of a toggle (toggleMini,
// fullScreen) toggles once, an even number not at all (fullScreenWidgets only
// opens, so it is no toggle); rolls,
// which speed a running roll up to a ceiling, run as often as they came up to
// speedRepeatLimit; any other command runs once (settings with the page of its
// last signal). A flood thus costs at most one change per turn. Nothing is ever
// sent back. Other members are not listened to;
// arguments that are not read are ignored, whatever the signature. Listening
// begins once the bus has taken the rules, a moment after construction (nothing
// waits for that).
class ControlNotifications final : public QObject {
    Q_OBJECT

public:
    static inline const QString interfaceName = QStringLiteral("com.tolvanhurst.mivaro");
    static inline const QString objectPath = QStringLiteral("/");
    static constexpr int commandCount = 10;
    // Rolls after the first double a roll's speed, which has a ceiling well below
    // what this many doublings reach.
    static constexpr int speedRepeatLimit = 16;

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
    // Runs the sum of the commands heard since the last call.
    void apply();

    ControlCallbacks m_callbacks;
    QDBusConnection m_connection;
    bool m_connected = false;
    // The turn's commands: their order (indexes into the command table), how often
    // each came, and the last settings page asked for.
    QList<int> m_order;
    std::array<int, commandCount> m_counts{};
    std::optional<SettingsPage> m_page;
    bool m_applyPosted = false;
};
