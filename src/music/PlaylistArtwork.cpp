#include "PlaylistArtwork.h"

#include "CoverImage.h"
#include "MusicKitLibrary.h"
#include "platform/time/BackgroundWork.h"
#include "platform/process/DebugLog.h"
#include "platform/time/Scheduler.h"
#include "WebFetch.h"

#include <QList>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <utility>

namespace {

// The size the station covers keep; nothing is scaled up later.
constexpr int artworkSide = CoverImage::largestCoverSide;
// So that no server can hold the walk (and every later playlist) for ever, nor
// hand it an answer of any size.
constexpr WebFetch::Limits downloadLimits{CoverImage::maxBytes, 60'000};

using Authorization = MusicKitLibrary::Authorization;

void logLine(const QString& text)
{
    debugLog([&]() -> QString { return QStringLiteral("playlist art: ") + text; });
}

// One call's walk through the library's playlists. Holds itself alive through the
// callbacks it hands out.
class Walk : public std::enable_shared_from_this<Walk> {
public:
    Walk(const QSet<QString>& wanted, std::function<void(QHash<QString, QByteArray>)> done)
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
    // Goes on from the next playlist; returns while a read or download is in flight.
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
                m_without.append(name);
                continue;
            }
            if (url->scheme() == QLatin1String("file")) {
                BackgroundWork::run<QByteArray>(
                    [path = url->toLocalFile()] { return CoverImage::readCompact(path); },
                    [self = shared_from_this(), name, url = *url](QByteArray picture) {
                        self->record(name, url, picture);
                        self->walk();
                    });
                return;
            }
            download(name, *url);
            return;
        }
        finish();
    }

    void download(const QString& name, const QUrl& url)
    {
        WebFetch::get(url, downloadLimits, [self = shared_from_this(), name, url](std::optional<QByteArray> body) {
            // A failed transfer has no body, and an error page does not decode.
            if (!body) {
                self->record(name, url, QByteArray());
                self->walk();
                return;
            }
            BackgroundWork::run<QByteArray>([bytes = std::move(*body)] { return CoverImage::compact(bytes); },
                                            [self, name, url](QByteArray picture) {
                                                self->record(name, url, picture);
                                                self->walk();
                                            });
        });
    }

    void record(const QString& name, const QUrl& url, const QByteArray& picture)
    {
        if (!picture.isEmpty())
            m_table.insert(name, picture);
        logLine(name + u' ' + (url.scheme().isEmpty() ? QStringLiteral("?") : url.scheme()) + QStringLiteral(" -> ")
                + (m_table.contains(name) ? QStringLiteral("ok") : QStringLiteral("failed")));
    }

    void finish()
    {
        // One line for all the playlists without art: a library of a thousand
        // would otherwise write a thousand lines in one turn.
        if (!m_without.isEmpty()) {
            const qsizetype shown = 3;
            QString line = QString::number(m_without.size()) + QStringLiteral(" have none: ")
                           + m_without.mid(0, shown).join(QStringLiteral(", "));
            if (m_without.size() > shown)
                line += QStringLiteral(", …");
            logLine(line);
            m_without.clear();
        }
        if (m_done)
            std::exchange(m_done, {})(m_table);
    }

    const QSet<QString> m_wanted;
    std::function<void(QHash<QString, QByteArray>)> m_done;
    QList<MusicKitLibrary::Playlist> m_playlists;
    qsizetype m_next = 0;
    QHash<QString, QByteArray> m_table;
    QStringList m_without;
};

} // namespace

void loadPlaylistArtwork(const QSet<QString>& names, std::function<void(QHash<QString, QByteArray>)> done)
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
