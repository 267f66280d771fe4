/*
 * Test helpers for the radio: LibraryBuilder makes a simulated Music library in code,
 * RecordingMusic passes each script to the current SimulatedMusicApp and keeps its text, and the
 * fixtures build on both. RadioFixture owns virtual time, the queue, the bridge and the radio. It
 * reads back what Music was told by parsing the recorded scripts. OnAirFixture and DialFixture set
 * up stations through the defaults before starting the radio. They then check a station's clock
 * against Music's player, or run the dial frame by frame on virtual time.
 */
#include "RadioFixture.h"

#include "platform/time/Clock.h"
#include "radio/DialMotion.h"
#include "radio/Lineup.h"
#include "radio/Radio.h"
#include "radio/RadioDefaults.h"
#include "radio/Tuner.h"

#include <cmath>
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

// Hands back a reference into library.tracks, which the next append may move, so callers read the
// id at once.
MusicTrack& LibraryBuilder::newTrack(const QString& album, const QString& artist)
{
    ++m_tracks;
    MusicTrack track;
    // The running count padded to 15 decimal digits, so the third track made is
    // "A000000000000003"; ids stay unique and sort in the order they were made.
    track.id = QStringLiteral("A%1").arg(m_tracks, 15, 10, QLatin1Char('0'));
    track.name = QStringLiteral("Song %1").arg(m_tracks);
    track.artist = artist;
    track.album = album;
    track.albumArtist = artist;
    // The first track lasts 181 s, the second 182 s, and so on.
    track.duration = 180 + m_tracks;
    track.number = m_tracks;
    track.artwork = generatedCoverArt(quint32(qHash(album)), 8);
    library.tracks.append(track);
    return library.tracks.last();
}

QString playlistID(int n)
{
    // n padded with zeros to 15 decimal digits after the F, so playlistID(12) is
    // "F000000000000012".
    return QStringLiteral("F%1").arg(n, 15, 10, QLatin1Char('0'));
}

MusicScript::TrackReference playlistTrack(const QString& playlist, int track)
{
    // Scripts count a playlist's songs from 1, so track 0 becomes index 1.
    return MusicScript::TrackReference{MusicScript::TrackReference::Kind::PlaylistIndex, playlist, track + 1};
}

QStringList idsOf(const QList<Station>& stations)
{
    QStringList ids;
    for (const Station& station : stations)
        ids.append(station.id);
    return ids;
}

ScriptOutcome RecordingMusic::run(const QString& source)
{
    SimulatedMusicApp* app = nullptr;
    {
        std::lock_guard lock(m_mutex);
        // The script is recorded before it runs, and the app pointer is copied under the lock, so
        // the run itself happens outside the mutex.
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
    setLibrary(MusicLibrary());
}

RadioFixture::~RadioFixture()
{
    // The radio goes first, so the work its teardown queues is drained by the settle below.
    radio.reset();
    // Nothing may run on the bridge once it is gone, so the queue runs dry first.
    // Stopping it with work just queued would leave that work counted by the clock.
    settle();
    queue.stop();
    // m_app is declared after host and so is destroyed before it; clearing the host's pointer
    // first keeps the host from naming a freed app.
    host.setApp(nullptr);
}

void RadioFixture::setLibrary(const MusicLibrary& library)
{
    setApp(std::make_unique<SimulatedMusicApp>(library));
}

void RadioFixture::setApp(std::unique_ptr<SimulatedMusicApp> app)
{
    // The host is pointed at the new app before the move frees the old one.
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
    // Delivers the results of the loads that start() queued.
    settle();
    return *radio;
}

void RadioFixture::holdQueue(double seconds)
{
    // The sleep runs on the queue on the shared clock, so it takes virtual seconds, and the queue
    // stays busy until a test advances time past it.
    queue.run(MusicQueue::Priority::Normal, [seconds] { Clock::shared().sleepFor(seconds); });
}

QList<MusicScript::Command> RadioFixture::commands() const
{
    QList<MusicScript::Command> list;
    for (const QString& source : host.sources()) {
        const MusicScript::Parsed parsed = MusicScript::parse(source);
        // Sources that do not parse to a command are left out.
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

OnAirFixture::~OnAirFixture()
{
    // A play or a fade still in hand on the Music queue must end before the queue goes.
    radio.reset();
    // Thirty virtual seconds let any play or fade still queued run out while the queue and Music
    // still exist.
    time.advance(30);
}

Radio& OnAirFixture::startStations(int songs)
{
    LibraryBuilder library;
    library.playlist(playlistID(1), QStringLiteral("Jazz FM"), songs)
        .playlist(playlistID(2), QStringLiteral("Rock FM"), 12)
        .album(QStringLiteral("Elsewhere"), QStringLiteral("Someone Else"), 1);
    // The album is added last, so the last track made is the one that no playlist holds.
    m_foreign = library.library.tracks.last().id;
    setLibrary(library);
    // The station list goes into the defaults before startRadio, since the radio is made from the
    // defaults as they stand.
    RadioDefaults::setTexts(RadioDefaults::stations, {playlistID(1), playlistID(2)});
    Radio& r = startRadio();
    EXPECT_EQ(r.lineup().focusedStation().id, playlistID(1));
    EXPECT_EQ(r.lineup().focusedStation().durations.size(), songs);
    return r;
}

Station OnAirFixture::station(const QString& id) const
{
    const std::optional<Station> found = radio->lineup().stationWithID(id);
    EXPECT_TRUE(found) << qPrintable(id);
    // A missing station fails the test but returns an empty Station, so the caller still goes on.
    return found.value_or(Station());
}

qsizetype OnAirFixture::indexOf(const QString& id) const
{
    for (qsizetype i = 0; i < radio->lineup().stations().size(); ++i) {
        if (radio->lineup().stations()[i].id == id)
            return i;
    }
    return -1;
}

OnAirFixture::ClockSong OnAirFixture::clockNow(const QString& id) const
{
    const Station s = station(id);
    // The station maps wall time to its own time; the position names a cycle, a slot in that
    // cycle's play order, and seconds into the song.
    const std::optional<Station::Position> p = s.clockPosition(s.stationTime(Clock::shared().now()));
    if (!p)
        return {};
    // playOrder maps the slot to a track index.
    return ClockSong{s.playOrder(p->cycle).at(p->slot), p->offset};
}

void OnAirFixture::setClock(const QString& id, int track, double offset)
{
    const EpochSeconds now = Clock::shared().now();
    radio->lineup().changeStation(indexOf(id), [&](Station& s) { s.reanchor(track, offset, now); });
}

double OnAirFixture::untilSongEnds(const QString& id) const
{
    const ClockSong song = clockNow(id);
    // value() gives 0 for an index out of range, so a station with no schedule (track -1) reports
    // 0 s.
    return station(id).durations.value(song.track) - song.offset;
}

QList<MusicScript::PlayTrack> OnAirFixture::plays() const
{
    QList<MusicScript::PlayTrack> list;
    for (const MusicScript::Command& command : commands()) {
        if (const auto* play = std::get_if<MusicScript::PlayTrack>(&command))
            list.append(*play);
    }
    return list;
}

QList<MusicScript::SetPosition> OnAirFixture::positionJumps() const
{
    QList<MusicScript::SetPosition> list;
    for (const MusicScript::Command& command : commands()) {
        if (const auto* jump = std::get_if<MusicScript::SetPosition>(&command))
            list.append(*jump);
    }
    return list;
}

::testing::AssertionResult OnAirFixture::musicFollowsClock(const QString& id, double tolerance)
{
    const Station s = station(id);
    const ClockSong song = clockNow(id);
    const SimulatedMusicApp::PlayerStatus player = music().player();
    if (player.state != SimulatedMusicApp::PlayerState::Playing)
        return ::testing::AssertionFailure() << "Music is not playing";
    if (song.track < 0)
        return ::testing::AssertionFailure() << "the station has no schedule";
    const auto describe = [&] {
        // The track is shown counting from 1, to match how scripts number songs.
        return QStringLiteral("clock: #%1 at %2 s, Music: %3 at %4 s")
            .arg(song.track + 1)
            .arg(song.offset, 0, 'f', 2)
            .arg(player.trackID)
            .arg(player.position, 0, 'f', 2);
    };
    if (player.trackID == s.trackIDs.value(song.track)) {
        if (std::abs(player.position - song.offset) <= tolerance)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << qPrintable(describe());
    }
    // The handoff starts the next song a moment before the clock gets there.
    const double left = s.durations.value(song.track) - song.offset;
    const QList<int> next = s.upNext(1, Clock::shared().now());
    // Accepts the next song only in the last 0.3 s of the current one (the small epsilon absorbs
    // rounding). For example, with 0.2 s left and a tolerance of 0.5, Music may be at 0.4 s into
    // the next track, since 0.4 ≤ 0.7.
    if (left <= 0.3 + 1e-6 && !next.isEmpty() && player.trackID == s.trackIDs.value(next.first())
        && player.position <= left + tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << qPrintable(describe());
}
DialFixture::~DialFixture()
{
    // A play or a fade still in hand on the Music queue must end before the queue goes.
    radio.reset();
    time.advance(30);
}

Radio& DialFixture::startDial(int count)
{
    LibraryBuilder library;
    QStringList ids;
    for (int i = 1; i <= count; ++i) {
        library.playlist(playlistID(i), QStringLiteral("Station %1").arg(i), 3);
        ids.append(playlistID(i));
    }
    setLibrary(library);
    RadioDefaults::setTexts(RadioDefaults::stations, ids);
    Radio& r = startRadio();
    // Sounds are swapped for counters after the start, so sounds played during the start are not
    // counted.
    r.tuner().switchSoundPlayer = [this] { ++switchSounds; };
    r.dialMotion().tickSoundPlayer = [this] { ++ticks; };
    return r;
}

void DialFixture::rest()
{
    // Frames of 1/120 s, at most 1200 of them, which is 10 virtual seconds; settle then delivers
    // what the last frames queued.
    for (int frame = 0; frame < 1200 && radio->dialMotion().dialMoving(); ++frame)
        time.advance(1.0 / 120);
    settle();
}

void RadioFixture::tuneNow(int index)
{
    radio->tuneToIndex(index);
    // value() gives an empty id for an index out of range, so the loop then runs until the dial
    // stops or the frames run out.
    const QString id = radio->lineup().stations().value(index).id;
    // Stops early once the needle tunes the station while still moving, as well as when it comes
    // to rest.
    for (int frame = 0; frame < 1200 && radio->dialMotion().dialMoving() && radio->tuner().tunedID() != id; ++frame)
        time.advance(1.0 / 120);
}

Station stationWithSongs(const QString& id, int songs)
{
    Station station;
    station.id = id;
    station.name = id;
    for (int i = 0; i < songs; ++i) {
        station.trackNames.append(QStringLiteral("%1 song %2").arg(id).arg(i));
        station.trackIDs.append(QStringLiteral("T%1").arg(i));
        station.artists.append(QStringLiteral("Artist"));
        // Song i lasts 100 + 10·i seconds: 100, 110, 120 and so on.
        station.durations.append(100 + 10 * i);
    }
    return station;
}
