#include "RadioFixture.h"

#include "platform/Clock.h"

#include <variant>

LibraryBuilder& LibraryBuilder::playlist(const QString& id, const QString& name, int songs, const QString& album)
{
    MusicPlaylist playlist{id, name, {}, {}};
    for (int i = 0; i < songs; ++i)
        playlist.trackIDs.append(newTrack(album.isEmpty() ? name : album, name + QStringLiteral(" Band")).id);
    library.playlists.append(playlist);
    return *this;
}

LibraryBuilder& LibraryBuilder::playlistOnAlbums(const QString& id, const QString& name, const QStringList& albums)
{
    MusicPlaylist playlist{id, name, {}, {}};
    for (const QString& album : albums)
        playlist.trackIDs.append(newTrack(album, album + QStringLiteral(" Band")).id);
    library.playlists.append(playlist);
    return *this;
}

LibraryBuilder& LibraryBuilder::album(const QString& name, const QString& artist, int songs)
{
    for (int i = 0; i < songs; ++i)
        newTrack(name, artist);
    return *this;
}

MusicTrack& LibraryBuilder::newTrack(const QString& album, const QString& artist)
{
    ++m_tracks;
    MusicTrack track;
    track.id = QStringLiteral("A%1").arg(m_tracks, 15, 10, QLatin1Char('0'));
    track.name = QStringLiteral("Song %1").arg(m_tracks);
    track.artist = artist;
    track.album = album;
    track.albumArtist = artist;
    track.duration = 180 + m_tracks;
    track.number = m_tracks;
    track.artwork = generatedCoverArt(quint32(qHash(album)), 8);
    library.tracks.append(track);
    return library.tracks.last();
}

QString playlistID(int n)
{
    return QStringLiteral("F%1").arg(n, 15, 10, QLatin1Char('0'));
}

ScriptOutcome RecordingMusic::run(const QString& source)
{
    SimulatedMusicApp* app = nullptr;
    {
        std::lock_guard lock(m_mutex);
        m_sources.append(source);
        app = m_app;
    }
    return app->run(source);
}

void RecordingMusic::setApp(SimulatedMusicApp* app)
{
    std::lock_guard lock(m_mutex);
    m_app = app;
}

QStringList RecordingMusic::sources() const
{
    std::lock_guard lock(m_mutex);
    return m_sources;
}

RadioFixture::RadioFixture()
{
    time.install();
    ScriptHost::setShared(&host);
    setLibrary(MusicLibrary());
}

RadioFixture::~RadioFixture()
{
    radio.reset();
    // Nothing may run on the bridge once it is gone, so the queue runs dry first.
    // Stopping it with work just queued would leave that work counted by the clock.
    settle();
    queue.stop();
    ScriptHost::setShared(nullptr);
    host.setApp(nullptr);
}

void RadioFixture::setLibrary(const MusicLibrary& library)
{
    auto app = std::make_unique<SimulatedMusicApp>(library);
    host.setApp(app.get());
    m_app = std::move(app);
}

Radio& RadioFixture::makeRadio()
{
    radio = std::make_unique<Radio>(bridge);
    return *radio;
}

Radio& RadioFixture::startRadio()
{
    if (!radio)
        makeRadio();
    radio->start();
    settle();
    return *radio;
}

void RadioFixture::holdQueue(double seconds)
{
    queue.run(MusicQueue::Priority::Normal, [seconds] { Clock::shared().sleepFor(seconds); });
}

QList<MusicScript::Command> RadioFixture::commands() const
{
    QList<MusicScript::Command> list;
    for (const QString& source : host.sources()) {
        const MusicScript::Parsed parsed = MusicScript::parse(source);
        if (const auto* command = std::get_if<MusicScript::Command>(&parsed))
            list.append(*command);
    }
    return list;
}

QStringList RadioFixture::detailReads() const
{
    QStringList reads;
    for (const MusicScript::Command& command : commands()) {
        if (const auto* playlist = std::get_if<MusicScript::ReadPlaylistTracks>(&command))
            reads.append(playlist->playlistID);
        else if (const auto* album = std::get_if<MusicScript::ReadAlbumTracks>(&command))
            reads.append(QStringLiteral("album ") + album->album);
    }
    return reads;
}

int RadioFixture::albumReads() const
{
    return countOf<MusicScript::ReadLibraryAlbums>();
}
