#include "SimulatedMusicKitLibrary.h"

#include "SimulatedMusicApp.h"

#include "music/ScriptHost.h"
#include "platform/files/SaveFile.h"
#include "platform/time/BackgroundWork.h"
#include "platform/time/Scheduler.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <mutex>

namespace {

std::optional<MusicLibrary> simulatedAppLibrary()
{
    if (const auto* app = dynamic_cast<const SimulatedMusicApp*>(&ScriptHost::shared()))
        return app->library();
    return std::nullopt;
}

} // namespace

// The artwork files served so far. Shared with the requests' workers; any thread.
class ArtworkFiles {
public:
    // The artwork as a file of its own, written once per distinct picture; empty
    // when it cannot be written.
    QString fileFor(const QByteArray& bytes)
    {
        const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
        const std::lock_guard lock(m_mutex);
        if (const auto known = m_files.constFind(digest); known != m_files.cend())
            return *known;
        if (!m_folder)
            m_folder = std::make_unique<QTemporaryDir>();
        if (!m_folder->isValid())
            return {};
        const QString path = m_folder->filePath(QStringLiteral("artwork-") + QString::fromLatin1(digest));
        if (saveFile(path, bytes))
            return {};
        m_files.insert(digest, path);
        return path;
    }

    void remove()
    {
        const std::lock_guard lock(m_mutex);
        m_files.clear();
        m_folder.reset();
    }

private:
    std::mutex m_mutex;
    // Made when the first artwork is served; removed with everything in it at the end.
    std::unique_ptr<QTemporaryDir> m_folder;
    QHash<QByteArray, QString> m_files;  // SHA-1 of the bytes -> file
};

class SimulatedMusicKitLibrary::Private {
public:
    LibrarySource source;
    Authorization status = Authorization::NotDetermined;
    Authorization answer = Authorization::Authorized;
    std::optional<QString> requestError;
    int requests = 0;
    std::shared_ptr<ArtworkFiles> files = std::make_shared<ArtworkFiles>();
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
    if (d->requestError) {
        Scheduler::shared().post(nullptr, [done = std::move(done), response = PlaylistsResponse{{}, d->requestError}] {
            done(response);
        });
        return;
    }
    // The artwork is hashed and written on a worker, as the system's framework
    // answers from its own threads: a library of a thousand playlists with artwork
    // held the main thread for tens of milliseconds as its stations arrived.
    BackgroundWork::run<PlaylistsResponse>(
        [library = d->source(), files = d->files] {
            PlaylistsResponse response;
            if (!library)
                return response;
            for (const MusicPlaylist& entry : library->playlists) {
                Playlist playlist{entry.name, {}};
                if (!entry.artwork.isEmpty()) {
                    const QString file = files->fileFor(entry.artwork);
                    playlist.artworkURL = [file](int width, int height) -> std::optional<QUrl> {
                        if (file.isEmpty() || width <= 0 || height <= 0)
                            return std::nullopt;
                        return QUrl::fromLocalFile(file);
                    };
                }
                response.playlists.append(std::move(playlist));
            }
            return response;
        },
        std::move(done));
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
    d->files->remove();
}
