/*
 * Holds the desktop's screen saver off through the session bus's Inhibit, keeping the returned
 * cookie. Without a session bus, or when Inhibit fails, it falls back to a logind inhibitor. begin
 * and end toggle m_held and raise a request counter, which lets a late Inhibit reply see whether
 * it is still wanted. Unwanted cookies are released at once, and the destructor ends any hold.
 */
#include "platform/desktop/ScreenSaverInhibitor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QObject>

#include <optional>

namespace {

const QString& path = DesktopBus::screenSaverPath;
const QString& interfaceName = DesktopBus::screenSaverInterface;
// The desktop answers at once or not at all.
constexpr int answerMilliseconds = 2000;

} // namespace

struct ScreenSaverInhibitor::Private {
    QString service;
    // Watchers are parented to it, so replies still pending when Private is destroyed never reach
    // their lambdas, which capture `this`.
    QObject context;  // pending replies are dropped with it
    std::optional<quint32> cookie;
    LogindSleepInhibitor logind;
    // Raised by every begin() and end(), so that an answer that comes after the hold
    // was let go (or taken anew) is released, not kept.
    quint64 request = 0;

    void unInhibit(quint32 value) const
    {
        QDBusMessage call = QDBusMessage::createMethodCall(service, path, interfaceName, QStringLiteral("UnInhibit"));
        call << value;
        // The reply is not waited for or checked.
        QDBusConnection::sessionBus().asyncCall(call, answerMilliseconds);
    }
};

ScreenSaverInhibitor::ScreenSaverInhibitor(const QString& service) : d(std::make_unique<Private>())
{
    d->service = service;
}

ScreenSaverInhibitor::~ScreenSaverInhibitor()
{
    end();
}

bool ScreenSaverInhibitor::available() const
{
    return QDBusConnection::sessionBus().isConnected() || d->logind.available();
}

bool ScreenSaverInhibitor::desktopHolds() const
{
    return d->cookie.has_value();
}

void ScreenSaverInhibitor::begin(const QString& reason)
{
    if (m_held)
        return;
    m_held = true;
    // Captured below so the reply can tell whether any end() or begin() came after it.
    const quint64 request = ++d->request;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        d->logind.begin(reason);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(d->service, path, interfaceName, QStringLiteral("Inhibit"));
    call << QStringLiteral("Mivaro") << reason;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, answerMilliseconds), &d->context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &d->context,
                     [this, request, reason](QDBusPendingCallWatcher* finished) {
                         const QDBusPendingReply<quint32> reply = *finished;
                         finished->deleteLater();
                         if (reply.isError()) {
                             // Only the current request falls back; a stale failure needs nothing.
                             if (request == d->request)
                                 d->logind.begin(reason);
                             return;
                         }
                         if (request == d->request)
                             d->cookie = reply.value();
                         else
                             d->unInhibit(reply.value());
                     });
}

void ScreenSaverInhibitor::end()
{
    if (!m_held)
        return;
    m_held = false;
    ++d->request;
    // A reply still on its way has no cookie yet; the raised counter makes it release its own when
    // it comes.
    if (d->cookie)
        d->unInhibit(*d->cookie);
    d->cookie.reset();
    // Ended whether or not logind was used.
    d->logind.end();
}
