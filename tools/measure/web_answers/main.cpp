// Web answers against a server of the caller's: measure_web_answers <search URL>
// [searches] [seconds]. Runs that many artwork searches at once (default 4) through
// the artwork search Mivaro uses, and prints the process's resident memory idle,
// its peak, when the last search gave up, and after the given seconds (default 60).

#include "music/ArtworkSearch.h"
#include "platform/files/Defaults.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <cstdio>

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
            std::fflush(stdout);
            QTimer::singleShot(seconds * 1000, [] {
                std::printf("VmRSS later: %.1f MB\n", statusMB("VmRSS:"));
                QCoreApplication::quit();
            });
        });
    }
    return app.exec();
}
