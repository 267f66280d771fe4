#include "platform/desktop/PowerEvents.h"

#include "platform/desktop/DesktopBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

const QString& loginService = DesktopBus::logindService;
const QString& loginPath = DesktopBus::logindPath;
const QString& loginManager = DesktopBus::logindManager;

} // namespace

LogindPowerEvents::LogindPowerEvents(QObject* parent) : PowerEvents(parent)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected() || !bus.interface())
        return;
    if (!bus.connect(loginService, loginPath, loginManager, QStringLiteral("PrepareForSleep"), this,
                     SLOT(prepareForSleep(bool))))
        return;
    // Whether logind is there is asked without waiting; until the answer comes
    // the events count as unavailable.
    auto* watcher = new QDBusPendingCallWatcher(bus.interface()->asyncCall(QStringLiteral("NameHasOwner"), loginService),
                                                this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        const QDBusPendingReply<bool> reply = *call;
        m_available = !reply.isError() && reply.value();
        call->deleteLater();
    });
}

void LogindPowerEvents::prepareForSleep(bool sleeping)
{
    // D-Bus delivers on the thread of this object, the main thread.
    if (!sleeping)
        Q_EMIT woke();
}
