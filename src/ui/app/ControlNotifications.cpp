#include "ControlNotifications.h"

#include <QDBusMessage>
#include <QStringList>

namespace {

// One row per command, in registration order. "settings" alone reads an argument,
// so it has no plain callback here.
struct Command {
    const char* name;
    std::function<void()> ControlCallbacks::*callback;
};

constexpr Command commandTable[] = {
    {"toggleMini", &ControlCallbacks::toggleMini},
    {"play", &ControlCallbacks::play},
    {"stop", &ControlCallbacks::stop},
    {"stations", &ControlCallbacks::stations},
    {"roll", &ControlCallbacks::roll},
    {"fullScreen", &ControlCallbacks::fullScreen},
    {"fullScreenWidgets", &ControlCallbacks::fullScreenWidgets},
    {"colorPicker", &ControlCallbacks::colorPicker},
    {"accentPicker", &ControlCallbacks::accentPicker},
    {"settings", nullptr},
};

// The page named by a text first argument; anything else names none.
std::optional<SettingsPage> pageOf(const QDBusMessage& message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.isEmpty() || arguments.front().metaType() != QMetaType::fromType<QString>())
        return std::nullopt;
    return settingsPageFromText(arguments.front().toString());
}

} // namespace

ControlNotifications::ControlNotifications(ControlCallbacks callbacks, const QDBusConnection& connection,
                                           QObject* parent)
    : QObject(parent)
    , m_callbacks(std::move(callbacks))
    , m_connection(connection)
{
    if (!m_connection.isConnected())
        return;
    // A slot taking only the message has no signature of its own, so a signal of
    // any signature reaches it; an empty service accepts every sender.
    bool all = true;
    for (const Command& command : commandTable) {
        all = m_connection.connect(QString(), objectPath, interfaceName, QLatin1String(command.name), this,
                                   SLOT(receive(QDBusMessage)))
            && all;
    }
    m_connected = all;
}

ControlNotifications::~ControlNotifications()
{
    if (!m_connection.isConnected())
        return;
    for (const Command& command : commandTable) {
        m_connection.disconnect(QString(), objectPath, interfaceName, QLatin1String(command.name), this,
                                SLOT(receive(QDBusMessage)));
    }
}

QStringList ControlNotifications::commands()
{
    QStringList names;
    for (const Command& command : commandTable)
        names.append(QLatin1String(command.name));
    return names;
}

void ControlNotifications::receive(const QDBusMessage& message)
{
    if (message.type() != QDBusMessage::SignalMessage || message.interface() != interfaceName)
        return;
    const QString member = message.member();
    for (const Command& command : commandTable) {
        if (member != QLatin1String(command.name))
            continue;
        if (!command.callback) {
            if (m_callbacks.settings)
                m_callbacks.settings(pageOf(message));
        } else if (const std::function<void()>& callback = m_callbacks.*command.callback) {
            callback();
        }
        return;
    }
}
