#include "SingleInstance.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>

SingleInstance::SingleInstance(const QDBusConnection& connection, const QString& name, QObject* parent)
    : QObject(parent)
    , m_connection(connection)
    , m_name(name)
{
}

SingleInstance::~SingleInstance()
{
    if (!m_connection.isConnected())
        return;
    if (m_result == Result::Owner)
        m_connection.unregisterService(m_name);
    if (m_objectRegistered)
        m_connection.unregisterObject(objectPath);
}

SingleInstance::Result SingleInstance::claim(int reopenTimeoutMs)
{
    if (m_claimed)
        return m_result;
    m_claimed = true;
    if (!m_connection.isConnected())
        return m_result = Result::NoBus;

    // The object first, so that a launch that finds the name taken can reach it at once.
    m_objectRegistered = m_connection.registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots);
    // Registering never queues and never replaces the owner.
    if (m_connection.registerService(m_name))
        return m_result = Result::Owner;
    if (askOwnerToReopen(reopenTimeoutMs))
        return m_result = Result::HandedOver;
    // The owner may have been quitting meanwhile: then the name is free now.
    if (m_connection.registerService(m_name))
        return m_result = Result::Owner;

    if (m_objectRegistered) {
        m_connection.unregisterObject(objectPath);
        m_objectRegistered = false;
    }
    return m_result = Result::Failed;
}

bool SingleInstance::askOwnerToReopen(int timeoutMs)
{
    const QDBusMessage call =
        QDBusMessage::createMethodCall(m_name, objectPath, interfaceName, QStringLiteral("reopen"));
    const QDBusPendingCall pending = m_connection.asyncCall(call, timeoutMs);
    // A local loop, not a blocking call: the owner may answer from this very thread
    // (two connections in one process), and a timeout ends the call with an error.
    QDBusPendingCallWatcher watcher(pending);
    QEventLoop loop;
    connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    if (!watcher.isFinished())
        loop.exec();
    return !watcher.isError();
}

QString SingleInstance::notice(Result result)
{
    switch (result) {
    case Result::NoBus:
        return QStringLiteral("Mivaro: no session bus; remote control and the one-instance check are off");
    case Result::Failed:
        return QStringLiteral("Mivaro: another instance holds the name ") + serviceName
            + QStringLiteral(" but did not answer; starting anyway");
    case Result::Owner:
    case Result::HandedOver:
        break;
    }
    return {};
}

void SingleInstance::reopen()
{
    if (onReopen)
        onReopen();
}
