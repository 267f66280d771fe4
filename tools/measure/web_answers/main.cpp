// Web answers against a server of the caller's: measure_web_answers <search URL>
// [searches] [seconds]. Runs that many artwork searches at once (default 4) through
// the artwork search Mivaro uses, and prints the process's resident memory idle,
// its peak, when the last search gave up, and after the given seconds (default 60).
// Each figure comes with where the resident memory lies (the main heap, other
// anonymous memory: the threads' malloc arenas and stacks, and mapped files: the
// code of libraries run for the first time) and what malloc holds free in its
// arenas (resident, or pages given back by a trim), to tell a leak from a heap
// that keeps its pages.

#include "music/ArtworkSearch.h"
#include "platform/files/Defaults.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <cstdio>

#include <malloc.h>

namespace {

// A line of /proc/self/status, in MB.
double statusMB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return -1;
}

// Where the resident memory lies, from /proc/self/smaps, and malloc's own counts.
void printWhere(const char* when)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    double heap = 0, anonymous = 0, files = 0;
    double* current = nullptr;
    if (smaps.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : smaps.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() >= 5 && fields[0].contains('-') && !fields[0].endsWith(':')) {
                const QByteArray name = fields.value(5);
                current = name == "[heap]" ? &heap : name.isEmpty() ? &anonymous : name.startsWith('/') ? &files : nullptr;
            } else if (current && fields.value(0) == "Rss:") {
                *current += fields.value(1).toDouble() / 1024;
            }
        }
    }
    const struct mallinfo2 counts = ::mallinfo2();
    constexpr double mb = 1024 * 1024;
    std::printf("  %s: main heap %.1f MB, other anonymous %.1f MB, files %.1f MB; malloc in use %.1f MB, "
                "free in its arenas %.1f MB\n",
                when, heap, anonymous, files, double(counts.uordblks + counts.hblkhd) / mb, double(counts.fordblks) / mb);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Mivaro"));
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: measure_web_answers <search URL> [searches] [seconds]\n");
        return 64;
    }
    const int searches = args.size() > 2 ? args[2].toInt() : 4;
    const int seconds = args.size() > 3 ? args[3].toInt() : 60;
    Defaults::standard().setString(ArtworkSearch::endpointKey, args[1]);

    std::printf("VmRSS idle: %.1f MB\n", statusMB("VmRSS:"));
    printWhere("idle");
    QElapsedTimer clock;
    clock.start();
    int left = searches;
    for (int i = 0; i < searches; ++i) {
        ArtworkSearch::shared().searchArtwork(QStringLiteral("Song %1").arg(i), QStringLiteral("Artist"),
                                              [&left, &clock, seconds](const QImage& image) {
            std::printf("search %s after %.1f s\n", image.isNull() ? "gave none" : "found a picture",
                        double(clock.elapsed()) / 1000);
            if (--left > 0)
                return;
            std::printf("VmHWM (peak) when the last ended: %.1f MB, VmRSS then: %.1f MB\n", statusMB("VmHWM:"),
                        statusMB("VmRSS:"));
            printWhere("then");
            std::fflush(stdout);
            QTimer::singleShot(seconds * 1000, [] {
                std::printf("VmRSS later: %.1f MB\n", statusMB("VmRSS:"));
                printWhere("later");
                QCoreApplication::quit();
            });
        });
    }
    return app.exec();
}
