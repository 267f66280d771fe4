#include "platform/screen/PortalColorSampler.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>

#include <atomic>
#include <cmath>

namespace {

// The portal shows its own dialog: the call itself answers at once.
constexpr int callTimeoutMs = 10000;

QString nextToken()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("mivaro_pick_%1").arg(++counter);
}

} // namespace

PortalColorSampler::PortalColorSampler(QDBusConnection bus, MakeFallback fallback, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus))
    , m_makeFallback(std::move(fallback))
{
}

PortalColorSampler::~PortalColorSampler()
{
    stopListening();
}

QString PortalColorSampler::requestPath(const QString& uniqueName, const QString& token)
{
    QString sender = uniqueName;
    if (sender.startsWith(u':'))
        sender.remove(0, 1);
    sender.replace(u'.', u'_');
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

std::optional<SampledColor> PortalColorSampler::readResponse(uint response, const QVariantMap& results)
{
    if (response != 0)
        return std::nullopt;
    const QVariant colour = results.value(QStringLiteral("color"));
    if (colour.metaType() != QMetaType::fromType<QDBusArgument>())
        return std::nullopt;
    const QDBusArgument argument = colour.value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("(ddd)"))
        return std::nullopt;
    SampledColor out;
    argument.beginStructure();
    argument >> out.r >> out.g >> out.b;
    argument.endStructure();
    if (!std::isfinite(out.r) || !std::isfinite(out.g) || !std::isfinite(out.b))
        return std::nullopt;
    return out;
}

void PortalColorSampler::start(Done done)
{
    if (m_done || !done)
        return;
    m_done = std::move(done);
    if (!m_bus.isConnected()) {
        finish(std::nullopt);
        return;
    }
    const QString token = nextToken();
    // Listening first: the answer may come before the call's reply.
    listenOn(requestPath(m_bus.baseService(), token));
    QDBusMessage call = QDBusMessage::createMethodCall(service, objectPath, interface, QStringLiteral("PickColor"));
    call << QString() << QVariantMap{{QStringLiteral("handle_token"), token}};
    // Not a child: the answer may end this sampler while the watcher reports.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, callTimeoutMs));
    connect(this, &QObject::destroyed, watcher, &QObject::deleteLater);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        if (!m_done)
            return;
        const QDBusPendingReply<QDBusObjectPath> reply = *w;
        if (reply.isError()) {
            // No portal, or one without a colour picker.
            stopListening();
            m_fallback = m_makeFallback ? m_makeFallback() : nullptr;
            if (!m_fallback) {
                finish(std::nullopt);
                return;
            }
            m_fallback->start([this](std::optional<SampledColor> colour) { finish(colour); });
            return;
        }
        // An older portal may choose another path than the predicted one.
        const QString handle = reply.value().path();
        if (!handle.isEmpty() && handle != m_listening)
            listenOn(handle);
    });
}

void PortalColorSampler::cancel()
{
    m_done = nullptr;
    if (m_fallback)
        m_fallback->cancel();
    if (!m_listening.isEmpty()) {
        // Closes the portal's dialog; no answer is awaited.
        m_bus.send(QDBusMessage::createMethodCall(service, m_listening, requestInterface, QStringLiteral("Close")));
    }
    stopListening();
}

void PortalColorSampler::listenOn(const QString& path)
{
    stopListening();
    // With the portal's name given, the bus connection passes on only signals sent
    // by the name's owner.
    if (m_bus.connect(service, path, requestInterface, QStringLiteral("Response"), this,
                      SLOT(onResponse(uint, QVariantMap))))
        m_listening = path;
}

void PortalColorSampler::stopListening()
{
    if (m_listening.isEmpty())
        return;
    m_bus.disconnect(service, m_listening, requestInterface, QStringLiteral("Response"), this,
                     SLOT(onResponse(uint, QVariantMap)));
    m_listening.clear();
}

void PortalColorSampler::onResponse(uint response, const QVariantMap& results)
{
    if (!m_done)
        return;
    stopListening();
    finish(readResponse(response, results));
}

void PortalColorSampler::finish(std::optional<SampledColor> colour)
{
    // The last act: the receiver may destroy this sampler.
    Done done = std::move(m_done);
    m_done = nullptr;
    if (done)
        done(colour);
}
