#include "platform/desktop/SleepInhibitor.h"

#include "platform/desktop/DesktopBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QObject>

#include <optional>

struct LogindSleepInhibitor::Private {
    QObject context;  // pending replies are dropped with it
    std::optional<QDBusUnixFileDescriptor> hold;
    // Raised by every begin() and end(), so that a reply that comes after the
    // hold was let go (or taken anew) is dropped, which closes its descriptor.
    quint64 request = 0;
};

LogindSleepInhibitor::LogindSleepInhibitor() : d(std::make_unique<Private>()) {}

LogindSleepInhibitor::~LogindSleepInhibitor() = default;

bool LogindSleepInhibitor::available() const
{
    return QDBusUnixFileDescriptor::isSupported() && QDBusConnection::systemBus().isConnected();
}

void LogindSleepInhibitor::begin(const QString& reason)
{
    if (m_held)
        return;
    m_held = true;
    const quint64 request = ++d->request;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(DesktopBus::logindService, DesktopBus::logindPath, DesktopBus::logindManager,
                                                       QStringLiteral("Inhibit"));
    call << QStringLiteral("idle") << QStringLiteral("Mivaro") << reason << QStringLiteral("block");
    // Asked without waiting; the hold starts when logind answers.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), &d->context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &d->context,
                     [this, request](QDBusPendingCallWatcher* finished) {
                         const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *finished;
                         finished->deleteLater();
                         if (request == d->request && !reply.isError() && reply.value().isValid())
                             d->hold = reply.value();
                     });
}

void LogindSleepInhibitor::end()
{
    if (!m_held)
        return;
    m_held = false;
    ++d->request;
    // Closing our copy of the descriptor ends logind's hold.
    d->hold.reset();
}
