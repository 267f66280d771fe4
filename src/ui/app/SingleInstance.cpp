#include "SingleInstance.h"

#include "platform/files/AppFolders.h"
#include "platform/files/RegularFile.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QEventLoop>
#include <QThread>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The pause between two tries of a launch that found the name or lock taken.
constexpr int retryPauseMs = 250;

} // namespace

SingleInstance::SingleInstance(const QDBusConnection& connection, const QString& name, const QString& lockFolder,
                               QObject* parent)
    : QObject(parent)
    , m_connection(connection)
    , m_name(name)
    , m_lockFolder(lockFolder.isEmpty() ? AppFolders::settingsFolder() : lockFolder)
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
    const bool bus = m_connection.isConnected();
    // The object first, so that a launch that finds the name taken can reach it at once.
    if (bus)
        m_objectRegistered = m_connection.registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots);
    bool locked = false;
    for (bool last = false;; last = deadline.hasExpired()) {
        locked = locked || takeLock();
        if (locked && !bus)
            return m_result = Result::NoBus;
        // Registering never queues and never replaces the owner.
        if (locked && m_connection.registerService(m_name))
            return m_result = Result::Owner;
        // The lock's holder may be on this bus: then it owns the name, or soon will.
        if (bus && askOwnerToReopen(reopenTimeoutMs))
            return m_result = Result::HandedOver;
        // The owner may have been quitting meanwhile: then the lock and the name are free now.
        if (last)
            break;
        QThread::msleep(retryPauseMs);
    }
    if (m_objectRegistered) {
        m_connection.unregisterObject(objectPath);
        m_objectRegistered = false;
    }
    return m_result = locked ? Result::Failed : Result::LockHeld;
}

QString SingleInstance::lockPath() const
{
    return QDir(m_lockFolder).filePath(QStringLiteral("instance.lock"));
}

bool SingleInstance::takeLock()
{
    if (!m_lockProblem.isEmpty())
        return true;
    if (m_lockFd < 0) {
        if (!AppFolders::ensureFolder(m_lockFolder)
            || (m_lockFd = ::open(QFile::encodeName(lockPath()).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) < 0) {
            // A settings folder that takes no file takes no settings either: run,
            // kept to one by the bus name alone, and say so.
            m_lockProblem = QStringLiteral("Mivaro: can't take the lock %1 (%2); only the session bus keeps Mivaro to one instance")
                                .arg(lockPath(), QString::fromLocal8Bit(std::strerror(errno)));
            return true;
        }
    }
    // The lock goes with the process, however it ends; an open of the same file in
    // this process is refused too, as another launch would be.
    if (::flock(m_lockFd, LOCK_EX | LOCK_NB) != 0)
        return false;
    // Who holds it, for the launch that finds it held.
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    if (::ftruncate(m_lockFd, 0) == 0)
        (void)!::pwrite(m_lockFd, pid.constData(), size_t(pid.size()), 0);
    return true;
}

QString SingleInstance::lockHolder() const
{
    // A regular file of a line: a FIFO in its place would hold this launch on its read.
    bool read = false;
    const qint64 pid = RegularFile::read(lockPath(), 64).value_or(QByteArray()).trimmed().toLongLong(&read);
    if (!read || pid <= 0)
        return QStringLiteral("a process that holds ") + lockPath();
    const QString program = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    return program.isEmpty() ? QStringLiteral("process %1").arg(pid) : QStringLiteral("process %1, %2").arg(pid).arg(program);
}

bool SingleInstance::askOwnerToReopen(int timeoutMs)
{
    QDBusMessage call = QDBusMessage::createMethodCall(m_name, objectPath, interfaceName, QStringLiteral("reopen"));
    // Only a running owner is asked: where the name can be activated, a call that
    // started one would start the very instance this launch is.
    call.setAutoStartService(false);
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

QString SingleInstance::notice() const
{
    switch (m_result) {
    case Result::NoBus:
        return m_lockProblem.isEmpty() ? QStringLiteral("Mivaro: no session bus; remote control is off")
                                       : m_lockProblem + QStringLiteral("; no session bus, so remote control is off");
    case Result::Failed:
        return QStringLiteral("Mivaro: another instance holds the name ") + m_name
            + QStringLiteral(" but does not answer; not starting a second one");
    case Result::LockHeld:
        return QStringLiteral("Mivaro: already running as %1, which can't be reached on this session bus; not starting a second one")
            .arg(lockHolder());
    case Result::Owner:
        return m_lockProblem;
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
