#include "ControlNotifications.h"

#include <QDBusMessage>
#include <QStringList>

#include <algorithm>

namespace {

// How the repeats of one command within a turn add up.
enum class Sum {
    Toggle,  // an even number is no change, an odd number one
    Speeds,  // each repeat adds speed up to a limit: a few repeats are as many
    Once,    // one is as good as many
};

// One row per command, in registration order. "settings" alone reads an argument,
// so it has no plain callback here.
struct Command {
    const char* name;
    std::function<void()> ControlCallbacks::*callback;
    Sum sum;
};

constexpr Command commandTable[] = {
    {"toggleMini", &ControlCallbacks::toggleMini, Sum::Toggle},
    {"play", &ControlCallbacks::play, Sum::Once},
    {"stop", &ControlCallbacks::stop, Sum::Once},
    {"stations", &ControlCallbacks::stations, Sum::Once},
    {"roll", &ControlCallbacks::roll, Sum::Speeds},
    {"fullScreen", &ControlCallbacks::fullScreen, Sum::Toggle},
    {"fullScreenWidgets", &ControlCallbacks::fullScreenWidgets, Sum::Once},
    {"colorPicker", &ControlCallbacks::colorPicker, Sum::Once},
    {"accentPicker", &ControlCallbacks::accentPicker, Sum::Once},
    {"settings", nullptr, Sum::Once},
};
static_assert(std::size(commandTable) == ControlNotifications::commandCount);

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
    const auto command = std::find_if(std::begin(commandTable), std::end(commandTable), [&](const Command& c) {
        return member == QLatin1String(c.name);
    });
    if (command == std::end(commandTable))
        return;
    const int index = int(command - std::begin(commandTable));
    if (!command->callback)
        m_page = pageOf(message);
    // The commands of one turn keep the order of their last arrivals.
    m_order.removeOne(index);
    m_order.append(index);
    ++m_counts[size_t(index)];
    if (!m_applyPosted) {
        m_applyPosted = true;
        // Queued behind the deliveries waiting now: a burst is applied as one.
        QMetaObject::invokeMethod(this, &ControlNotifications::apply, Qt::QueuedConnection);
    }
}

void ControlNotifications::apply()
{
    // Taken first: a callback may run an event loop that delivers more.
    const QList<int> order = std::exchange(m_order, {});
    const std::array<int, commandCount> counts = std::exchange(m_counts, {});
    const std::optional<SettingsPage> page = std::exchange(m_page, std::nullopt);
    m_applyPosted = false;
    for (const int index : order) {
        const Command& command = commandTable[index];
        const int count = counts[size_t(index)];
        int runs = 1;
        if (command.sum == Sum::Toggle)
            runs = count % 2;
        else if (command.sum == Sum::Speeds)
            runs = std::min(count, ControlNotifications::speedRepeatLimit);
        for (int run = 0; run < runs; ++run) {
            if (!command.callback) {
                if (m_callbacks.settings)
                    m_callbacks.settings(page);
            } else if (const std::function<void()>& callback = m_callbacks.*command.callback) {
                callback();
            }
        }
    }
}
