#include "SingleInstance.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QEventLoop>
#include <QStandardPaths>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The pause between two tries of a launch that found the name or lock taken.
constexpr int retryPauseMs = 250;

} // namespace

SingleInstance::SingleInstance(const QDBusConnection& connection, const QString& name, QObject* parent)
    : QObject(parent)
    , m_connection(connection)
    , m_name(name)
{
}

SingleInstance::~SingleInstance()
{
    if (m_lockFd >= 0)
        ::close(m_lockFd);  // and with it the lock
    if (!m_connection.isConnected())
        return;
    if (m_result == Result::Owner)
        m_connection.unregisterService(m_name);
    if (m_objectRegistered)
        m_connection.unregisterObject(objectPath);
}

SingleInstance::Result SingleInstance::claim(int reopenTimeoutMs, int retryMs)
{
    if (m_claimed)
        return m_result;
    m_claimed = true;
    const QDeadlineTimer deadline(std::max(retryMs, 0));
    if (!m_connection.isConnected()) {
        while (!takeLock()) {
            if (deadline.hasExpired())
                return m_result = Result::LockHeld;
            QThread::msleep(retryPauseMs);
        }
        return m_result = Result::NoBus;
    }

    // The object first, so that a launch that finds the name taken can reach it at once.
    m_objectRegistered = m_connection.registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots);
    for (;;) {
        // Registering never queues and never replaces the owner.
        if (m_connection.registerService(m_name))
            return m_result = Result::Owner;
        if (askOwnerToReopen(reopenTimeoutMs))
            return m_result = Result::HandedOver;
        // The owner may have been quitting meanwhile: then the name is free now.
        if (deadline.hasExpired())
            break;
        QThread::msleep(retryPauseMs);
    }
    if (m_connection.registerService(m_name))
        return m_result = Result::Owner;

    if (m_objectRegistered) {
        m_connection.unregisterObject(objectPath);
        m_objectRegistered = false;
    }
    return m_result = Result::Failed;
}

QString SingleInstance::lockPath() const
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)).filePath(m_name + QStringLiteral(".lock"));
}

bool SingleInstance::takeLock()
{
    if (m_lockFd < 0) {
        m_lockFd = ::open(QFile::encodeName(lockPath()).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_lockFd < 0)
            return false;
    }
    // The lock goes with the process, however it ends.
    return ::flock(m_lockFd, LOCK_EX | LOCK_NB) == 0;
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

bool SingleInstance::mayRun(Result result)
{
    return result == Result::Owner || result == Result::NoBus;
}

QString SingleInstance::notice(Result result)
{
    switch (result) {
    case Result::NoBus:
        return QStringLiteral("Mivaro: no session bus; remote control is off");
    case Result::Failed:
        return QStringLiteral("Mivaro: another instance holds the name ") + serviceName
            + QStringLiteral(" but does not answer; not starting a second one");
    case Result::LockHeld:
        return QStringLiteral("Mivaro: another instance is running without a session bus; not starting a second one");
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
