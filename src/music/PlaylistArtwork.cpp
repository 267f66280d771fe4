#include "PlaylistArtwork.h"

#include "music/simulated/MusicKitLibrary.h"
#include "platform/DebugLog.h"
#include "platform/Scheduler.h"

#include <QCoreApplication>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

#include <memory>
#include <utility>

namespace {

// The size the station covers keep; nothing is scaled up later.
constexpr int artworkSide = 480;
// Stands for the platform client's default, so that a silent server cannot hold
// the walk (and every later playlist) for ever.
constexpr int transferTimeoutMs = 60'000;

using Authorization = MusicKitLibrary::Authorization;

// The process's client for artwork downloads, on the main thread; owned by the
// application, so it goes before the event loop does. None without an application.
QNetworkAccessManager* manager()
{
    static QPointer<QNetworkAccessManager> shared;
    if (!shared && QCoreApplication::instance())
        shared = new QNetworkAccessManager(QCoreApplication::instance());
    return shared;
}

void logLine(const QString& text)
{
    debugLog([&]() -> QString { return QStringLiteral("playlist art: ") + text; });
}

// One call's walk through the library's playlists. Holds itself alive through the
// callbacks it hands out.
class Walk : public std::enable_shared_from_this<Walk> {
public:
    Walk(const QSet<QString>& wanted, std::function<void(QHash<QString, QImage>)> done)
        : m_wanted(wanted)
        , m_done(std::move(done))
    {
    }

    void authorized(Authorization status)
    {
        logLine(QStringLiteral("authorization ") + MusicKitLibrary::describe(status));
        if (status != Authorization::Authorized) {
            finish();
            return;
        }
        MusicKitLibrary::shared().requestPlaylists(
            [self = shared_from_this()](MusicKitLibrary::PlaylistsResponse response) {
                if (response.error) {
                    logLine(*response.error);
                    self->finish();
                    return;
                }
                self->m_playlists = std::move(response.playlists);
                self->walk();
            });
    }

private:
    // Goes on from the next playlist; returns while a download is in flight.
    void walk()
    {
        while (m_next < m_playlists.size()) {
            const MusicKitLibrary::Playlist& playlist = m_playlists[m_next++];
            const QString& name = playlist.name;
            // Of several playlists with one name, the first whose image loads counts.
            if (!m_wanted.contains(name) || m_table.contains(name))
                continue;
            const std::optional<QUrl> url =
                playlist.artworkURL ? playlist.artworkURL(artworkSide, artworkSide) : std::nullopt;
            if (!url) {
                logLine(name + QStringLiteral(" has none"));
                continue;
            }
            if (url->scheme() == QLatin1String("file")) {
                // Small local files: read in place.
                record(name, *url, QImage(url->toLocalFile()));
                continue;
            }
            download(name, *url);
            return;
        }
        finish();
    }

    void download(const QString& name, const QUrl& url)
    {
        QNetworkAccessManager* client = manager();
        if (!client) {
            record(name, url, QImage());
            walk();
            return;
        }
        QNetworkRequest request(url);
        request.setTransferTimeout(transferTimeoutMs);
        QNetworkReply* reply = client->get(request);
        QObject::connect(reply, &QNetworkReply::finished, reply, [self = shared_from_this(), reply, name, url] {
            reply->deleteLater();
            // A failed transfer has no body, and an error page does not decode.
            self->record(name, url, QImage::fromData(reply->readAll()));
            self->walk();
        });
    }

    void record(const QString& name, const QUrl& url, const QImage& image)
    {
        if (!image.isNull())
            m_table.insert(name, image);
        logLine(name + u' ' + (url.scheme().isEmpty() ? QStringLiteral("?") : url.scheme()) + QStringLiteral(" -> ")
                + (m_table.contains(name) ? QStringLiteral("ok") : QStringLiteral("failed")));
    }

    void finish()
    {
        if (m_done)
            std::exchange(m_done, {})(m_table);
    }

    const QSet<QString> m_wanted;
    std::function<void(QHash<QString, QImage>)> m_done;
    QList<MusicKitLibrary::Playlist> m_playlists;
    qsizetype m_next = 0;
    QHash<QString, QImage> m_table;
};

} // namespace

void loadPlaylistArtwork(const QSet<QString>& names, std::function<void(QHash<QString, QImage>)> done)
{
    auto walk = std::make_shared<Walk>(names, std::move(done));
    MusicKitLibrary& library = MusicKitLibrary::shared();
    const Authorization status = library.authorizationStatus();
    if (status == Authorization::NotDetermined) {
        library.requestAuthorization([walk](Authorization answer) { walk->authorized(answer); });
        return;
    }
    // Through the queue even when decided, so done never runs before this returns.
    Scheduler::shared().post(nullptr, [walk, status] { walk->authorized(status); });
}
