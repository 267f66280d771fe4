#include "platform/sound/PluginRegistry.h"

#include "platform/process/DebugLog.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gst/gst.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace PluginRegistry {

namespace {

// A cold scan takes under a second; a loaded machine may take several times that.
// Past this the child is given up and GStreamer starts as it would have.
constexpr auto refreshLimit = std::chrono::seconds(20);
// GStreamer looks this deep into a plugin folder.
constexpr int scanDepth = 10;

std::atomic<bool> s_answersChild = false;

// The value GStreamer reads: the first of the two names that is set, even if empty.
std::optional<QString> firstSet(const QProcessEnvironment& environment, const char* name, const char* older)
{
    for (const char* each : {name, older}) {
        const QString key = QString::fromLatin1(each);
        if (environment.contains(key))
            return environment.value(key);
    }
    return std::nullopt;
}

// glib's user folders: the XDG variable when it is set to an absolute path, else under
// home. (glib takes a relative one too; the program removes such variables at its start.)
QString userFolder(const QProcessEnvironment& environment, const char* variable, const char* underHome)
{
    const QString set = environment.value(QString::fromLatin1(variable));
    if (set.startsWith(QLatin1Char('/')))
        return set;
    const QString home = environment.value(QStringLiteral("HOME"));
    return (home.isEmpty() ? QDir::homePath() : home) + QLatin1Char('/') + QLatin1String(underHome);
}

QStringList searchPath(const QString& value) { return value.split(QLatin1Char(':'), Qt::SkipEmptyParts); }

bool newer(const timespec& a, const timespec& b)
{
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// Changed after `written`: its contents (mtime) or its entry (ctime: a package
// manager keeps a file's own mtime, but not its ctime).
bool changedSince(const struct stat& info, const timespec& written)
{
    return newer(info.st_mtim, written) || newer(info.st_ctim, written);
}

bool folderChangedSince(const QString& folder, const timespec& written, int depth)
{
    struct stat info {};
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    if (changedSince(info, written))
        return true;
    const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QString path = folder + QLatin1Char('/') + name;
        struct stat entry {};
        if (::stat(QFile::encodeName(path).constData(), &entry) != 0)
            continue;
        if (S_ISDIR(entry.st_mode)) {
            if (depth > 0 && folderChangedSince(path, written, depth - 1))
                return true;
        } else if (name.endsWith(QLatin1String(".so")) && changedSince(entry, written)) {
            return true;
        }
    }
    return false;
}

// Waits for the child until the deadline: true once it has ended, its status in
// `status` (-1 when another part of the process reaped it first).
bool waitFor(pid_t pid, const QDeadlineTimer& deadline, int& status)
{
    const int pidfd = int(::syscall(SYS_pidfd_open, pid, 0));
    bool ended = false;
    for (;;) {
        const pid_t reaped = ::waitpid(pid, &status, WNOHANG);
        if (reaped == pid || (reaped < 0 && errno == ECHILD)) {
            if (reaped < 0)
                status = -1;
            ended = true;
            break;
        }
        const qint64 left = deadline.remainingTime();
        if (left == 0)
            break;
        // Without a pidfd (an old kernel), looked at again every 10 ms.
        pollfd exited{pidfd, POLLIN, 0};
        ::poll(&exited, pidfd >= 0 ? 1 : 0, pidfd >= 0 ? int(left) : int(std::min<qint64>(left, 10)));
    }
    if (pidfd >= 0)
        ::close(pidfd);
    return ended;
}

QString outcomeText(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Refreshed:
        return QStringLiteral("brought up to date");
    case Outcome::Failed:
        return QStringLiteral("failed");
    case Outcome::TimedOut:
        return QStringLiteral("given up");
    case Outcome::NotStarted:
        return QStringLiteral("not started");
    }
    return {};
}

} // namespace

Places places(const QProcessEnvironment& environment)
{
    Places result;
    if (const auto registry = firstSet(environment, "GST_REGISTRY_1_0", "GST_REGISTRY")) {
        result.registry = *registry;
    } else {
        utsname machine {};
        ::uname(&machine);
        result.registry = userFolder(environment, "XDG_CACHE_HOME", ".cache") + QStringLiteral("/gstreamer-1.0/registry.")
            + QString::fromLatin1(machine.machine) + QStringLiteral(".bin");
    }
    if (const auto user = firstSet(environment, "GST_PLUGIN_PATH_1_0", "GST_PLUGIN_PATH"))
        result.pluginFolders = searchPath(*user);
    if (const auto system = firstSet(environment, "GST_PLUGIN_SYSTEM_PATH_1_0", "GST_PLUGIN_SYSTEM_PATH"))
        result.pluginFolders += searchPath(*system);
    else
        result.pluginFolders << userFolder(environment, "XDG_DATA_HOME", ".local/share") + QStringLiteral("/gstreamer-1.0/plugins")
                             << QStringLiteral(MIVARO_GST_PLUGINS_DIR);
    result.updates = environment.value(QStringLiteral("GST_REGISTRY_UPDATE")) != QLatin1String("no");
    return result;
}

bool needsRefresh(const Places& places)
{
    if (!places.updates)
        return false;
    struct stat registry {};
    if (::stat(QFile::encodeName(places.registry).constData(), &registry) != 0)
        return true;
    for (const QString& folder : places.pluginFolders) {
        if (folderChangedSince(folder, registry.st_mtim, scanDepth))
            return true;
    }
    return false;
}

Outcome run(const QByteArray& program, const QList<QByteArray>& arguments, std::chrono::milliseconds limit)
{
    std::vector<QByteArray> kept{program};
    kept.insert(kept.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (QByteArray& each : kept)
        argv.push_back(each.data());
    argv.push_back(nullptr);

    // The child gets standard input, output and error, no other descriptor of ours, no
    // blocked signals and every signal at its default.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const QDeadlineTimer deadline(limit);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, program.constData(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return Outcome::NotStarted;

    int status = 0;
    if (!waitFor(pid, deadline, status)) {
        ::kill(pid, SIGKILL);
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return Outcome::TimedOut;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Outcome::Refreshed : Outcome::Failed;
}

void refreshIfNeeded()
{
    if (!s_answersChild.load())
        return;
    if (!needsRefresh(places(QProcessEnvironment::systemEnvironment())))
        return;
    QElapsedTimer timer;
    timer.start();
    const Outcome outcome = run(QByteArrayLiteral("/proc/self/exe"), {QByteArray(childArgument)}, refreshLimit);
    debugLog([&]() -> QString {
        return QStringLiteral("sound: plugin registry %1 in a process of its own in %2 ms")
            .arg(outcomeText(outcome), logText::integer(timer.elapsed()));
    });
}

std::optional<int> answerChild(int argc, char** argv)
{
    if (argc != 2 || std::strcmp(argv[1], childArgument) != 0) {
        s_answersChild = true;
        return std::nullopt;
    }
    // Only the program's first sound waits for the registry, nothing it shows: the
    // child leaves the cores to the program's own threads and the X server first (a
    // first tune's turns waited for one while it ran, at the tune's switch sound).
    (void)::nice(childNiceness);
    GError* error = nullptr;
    const bool started = gst_init_check(nullptr, nullptr, &error);
    g_clear_error(&error);
    if (!started)
        return 1;
    // Seen now: a change GStreamer did not count as one (it rewrites the registry
    // only when a plugin changed) does not start another child at the next start.
    ::utimensat(AT_FDCWD, QFile::encodeName(places(QProcessEnvironment::systemEnvironment()).registry).constData(),
                nullptr, 0);
    return 0;
}

} // namespace PluginRegistry
