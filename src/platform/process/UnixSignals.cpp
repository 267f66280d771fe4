#include "platform/process/UnixSignals.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QtGlobal>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// SIGHUP comes when the terminal that started Mivaro closes; SIGUSR1 and SIGUSR2 mean
// nothing to Mivaro, and their default action would end it without its quit path.
// Every one of them is a request to end, taken as SIGTERM is.
constexpr std::array<int, 5> kSignals = {SIGTERM, SIGINT, SIGHUP, SIGUSR1, SIGUSR2};

// The write end of the self-pipe, read by the handler; -1 when none is installed.
std::atomic<int> g_writeFd{-1};
// The dispositions we replaced, put back on uninstall.
std::array<struct sigaction, kSignals.size()> g_previous;

extern "C" void onTerminationSignal(int signalNumber)
{
    // Async-signal context: one write of one byte, nothing else.
    const int savedErrno = errno;
    const int fd = g_writeFd.load(std::memory_order_relaxed);
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signalNumber);
        [[maybe_unused]] const ssize_t ignored = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

// Blocks or unblocks the signals in the calling thread.
void setTerminationSignalsBlocked(bool blocked)
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signalNumber : kSignals)
        sigaddset(&set, signalNumber);
    ::pthread_sigmask(blocked ? SIG_BLOCK : SIG_UNBLOCK, &set, nullptr);
}

} // namespace

void UnixSignals::holdUntilInstalled()
{
    setTerminationSignalsBlocked(true);
}

UnixSignals::UnixSignals(QObject* parent)
    : QObject(parent)
{
    static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free fd");
    if (g_writeFd.load() >= 0) {
        qWarning("UnixSignals: handlers are already installed by another instance");
        return;
    }

    int fds[2];
    // Non-blocking on both ends: the handler must never block on a full buffer,
    // and draining stops when nothing is left.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) != 0) {
        qWarning("UnixSignals: socketpair failed: %s", strerror(errno));
        // The signals' default behaviour, as without an instance.
        setTerminationSignalsBlocked(false);
        return;
    }
    m_readFd = fds[0];
    g_writeFd.store(fds[1]);

    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Restart interrupted system calls: the handler does nothing another call could notice.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        if (::sigaction(kSignals[i], &action, &g_previous[i]) != 0) {
            qWarning("UnixSignals: sigaction failed: %s", strerror(errno));
            for (std::size_t j = 0; j < i; ++j)
                ::sigaction(kSignals[j], &g_previous[j], nullptr);
            const int writeFd = g_writeFd.exchange(-1);
            ::close(writeFd);
            ::close(m_readFd);
            m_readFd = -1;
            setTerminationSignalsBlocked(false);
            return;
        }
    }

    m_notifier = new QSocketNotifier(m_readFd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &UnixSignals::drain);
    m_installed = true;
    // A signal held since start-up reaches the handler now, and the event loop after.
    setTerminationSignalsBlocked(false);
}

UnixSignals::~UnixSignals()
{
    if (!m_installed)
        return;
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &g_previous[i], nullptr);
    delete m_notifier;
    const int writeFd = g_writeFd.exchange(-1);
    ::close(writeFd);
    ::close(m_readFd);
}

void UnixSignals::drain()
{
    // Everything that arrived since the last time, in order; a receiver may
    // delete us on the way, and then the rest is for nobody.
    std::array<unsigned char, 64> bytes;
    const QPointer<UnixSignals> alive(this);
    while (alive) {
        const ssize_t count = ::read(m_readFd, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return;
        for (ssize_t i = 0; i < count && alive; ++i)
            Q_EMIT terminationRequested(bytes[static_cast<std::size_t>(i)]);
    }
}
