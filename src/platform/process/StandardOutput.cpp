/*
 * Holds a closed standard output open on /dev/null, and writes answers to stdout, turning a short
 * write or a failed flush into an error text.
 */
#include "StandardOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace StandardOutput {

bool holdClosed()
{
    // Told as it was at the first call: once held, the number is open.
    static const bool closed = [] {
        // Only fcntl failing with EBADF counts as closed; any other result is taken as open.
        if (::fcntl(STDOUT_FILENO, F_GETFD) != -1 || errno != EBADF)
            return false;
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // If open itself returned descriptor 1, the number is already held and nothing is
        // duplicated.
        if (null >= 0 && null != STDOUT_FILENO) {
            ::dup2(null, STDOUT_FILENO);
            ::close(null);
        }
        return true;
    }();
    return closed;
}

QString write(const QByteArray& bytes, bool closed)
{
    if (bytes.isEmpty())
        return {};
    if (closed)
        return QStringLiteral("standard output is closed");
    // Cleared so that a failure that sets no errno still gets EIO's text.
    errno = 0;
    const bool written = std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) == std::size_t(bytes.size())
                         && std::fflush(stdout) == 0;
    if (written)
        return {};
    return QString::fromLocal8Bit(std::strerror(errno ? errno : EIO));
}

} // namespace StandardOutput
