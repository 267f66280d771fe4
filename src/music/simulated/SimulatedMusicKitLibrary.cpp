#include "SimulatedMusicKitLibrary.h"

#include "SimulatedMusicApp.h"

#include "music/ScriptHost.h"
#include "platform/files/SaveFile.h"
#include "platform/time/Scheduler.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

namespace {

std::optional<MusicLibrary> simulatedAppLibrary()
{
    if (const auto* app = dynamic_cast<const SimulatedMusicApp*>(&ScriptHost::shared()))
        return app->library();
    return std::nullopt;
}

} // namespace

class SimulatedMusicKitLibrary::Private {
public:
    // The artwork as a file of its own, written once per distinct picture; empty
    // when it cannot be written.
    QString fileFor(const QByteArray& bytes)
    {
        const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
        if (const auto known = files.constFind(digest); known != files.cend())
            return *known;
        if (!folder)
            folder = std::make_unique<QTemporaryDir>();
        if (!folder->isValid())
            return {};
        const QString path = folder->filePath(QStringLiteral("artwork-") + QString::fromLatin1(digest));
        if (saveFile(path, bytes))
            return {};
        files.insert(digest, path);
        return path;
    }

    LibrarySource source;
    Authorization status = Authorization::NotDetermined;
    Authorization answer = Authorization::Authorized;
    std::optional<QString> requestError;
    int requests = 0;
    // Made when the first artwork is served; removed with everything in it at the end.
    std::unique_ptr<QTemporaryDir> folder;
    QHash<QByteArray, QString> files;  // SHA-1 of the bytes -> file
};

SimulatedMusicKitLibrary::SimulatedMusicKitLibrary(LibrarySource source)
    : d(std::make_unique<Private>())
{
    d->source = source ? std::move(source) : LibrarySource(simulatedAppLibrary);
}

SimulatedMusicKitLibrary::~SimulatedMusicKitLibrary() = default;

MusicKitLibrary::Authorization SimulatedMusicKitLibrary::authorizationStatus() const
{
    return d->status;
}

void SimulatedMusicKitLibrary::requestAuthorization(std::function<void(Authorization)> done)
{
    // Like the system: the user is asked only while nothing is decided.
    if (d->status == Authorization::NotDetermined) {
        ++d->requests;
        d->status = d->answer;
    }
    Scheduler::shared().post(nullptr, [done = std::move(done), status = d->status] { done(status); });
}

void SimulatedMusicKitLibrary::requestPlaylists(std::function<void(PlaylistsResponse)> done)
{
    PlaylistsResponse response;
    if (d->requestError) {
        response.error = d->requestError;
    } else if (const std::optional<MusicLibrary> library = d->source()) {
        for (const MusicPlaylist& entry : library->playlists) {
            Playlist playlist{entry.name, {}};
            if (!entry.artwork.isEmpty()) {
                const QString file = d->fileFor(entry.artwork);
                playlist.artworkURL = [file](int width, int height) -> std::optional<QUrl> {
                    if (file.isEmpty() || width <= 0 || height <= 0)
                        return std::nullopt;
                    return QUrl::fromLocalFile(file);
                };
            }
            response.playlists.append(std::move(playlist));
        }
    }
    Scheduler::shared().post(nullptr, [done = std::move(done), response = std::move(response)] { done(response); });
}

void SimulatedMusicKitLibrary::setUserAnswer(Authorization answer)
{
    d->answer = answer;
}

void SimulatedMusicKitLibrary::setRequestError(const std::optional<QString>& error)
{
    d->requestError = error;
}

int SimulatedMusicKitLibrary::authorizationRequests() const
{
    return d->requests;
}

void SimulatedMusicKitLibrary::removeArtworkFiles()
{
    d->files.clear();
    d->folder.reset();
}
