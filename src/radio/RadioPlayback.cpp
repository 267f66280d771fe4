// Playback at the right second: the station's clock names the song and the second,
// and one operation on the Music queue starts it there, fading in.

#include "Radio.h"

#include "platform/DebugLog.h"

#include "platform/Clock.h"
#include "platform/Defaults.h"

#include <algorithm>
#include <cmath>

namespace {

// A tune never joins the last seconds of a song: it starts the next one instead.
constexpr double joinNoLaterThanEnd = 8;
// Music starts a song from its beginning; a position this close to it is not worth a jump.
constexpr double smallestJump = 0.5;
constexpr double verifyAfterPlay = 4.0;

} // namespace

double Radio::stationFadeSeconds()
{
    const std::optional<double> stored = Defaults::standard().doubleValue(stationFadeSecondsKey);
    if (!stored)
        return 1.0;
    if (!std::isfinite(*stored) || *stored < 0)
        return 0;
    return std::min(*stored, MusicBridge::maxFadeSeconds);
}

// Music queue. The whole play is one operation, so that no other command comes
// between the snapshot, the play, the position and the fade. Touches nothing of
// the radio but the values it was given.
MusicResult<std::optional<PlayerSnapshot>> Radio::startOnAir(const MusicBridge& music, const PlayRequest& play)
{
    const StillWanted& stillWanted = play.stillWanted;
    // Where Music stood on the station being left, before anything here changes it.
    std::optional<PlayerSnapshot> snapshot;
    if (play.leaving) {
        if (MusicResult<std::optional<PlayerSnapshot>> read = music.playerSnapshot())
            snapshot = *read;
    }
    if (!stillWanted())
        return snapshot;

    // One test for both ends of the fade, so a fade is never ended that was not begun.
    const bool fades = play.fade > 0;
    if (fades)
        (void)music.prepareFadeIn();  // on failure the fade-in finds no volume to bring up

    const MusicResult<bool> played = music.playTrack(play.source, play.track + 1, play.trackID, stillWanted);
    if (!played) {
        music.restoreFadeVolume();
        return played.error();
    }
    // Overtaken while Music was starting: the newer tune or stop sees to the volume.
    if (!*played)
        return snapshot;

    Clock& clock = Clock::shared();
    const EpochSeconds started = clock.now();
    if (play.offset > smallestJump) {
        // Joined at the second the clock has reached now, not the one it had at queuing.
        if (MusicResult<void> set = music.setPosition(play.offset + (clock.now() - play.queuedAt)); !set) {
            music.restoreFadeVolume();
            return set.error();
        }
    }
    debugLog([&]() -> QString {
        return QStringLiteral("on air: Music started it after ") + logText::fixed2(started - play.queuedAt)
            + QStringLiteral("s, at the right second after ") + logText::fixed2(clock.now() - play.queuedAt)
            + QStringLiteral("s");
    });

    // A fade cut short because it is no longer wanted keeps "fadeInVolume" for the next play.
    if (fades && music.fadeIn(stillWanted, play.fade))
        return snapshot;
    // Without a fade this also undoes one that an earlier play left unfinished.
    music.restoreFadeVolume();
    return snapshot;
}

void Radio::playScheduled(const Station& station, const std::optional<QString>& leaving)
{
    const Station::Join join
        = station.songToJoin(Clock::shared().now(), joinNoLaterThanEnd).value_or(Station::Join{});
    queuePlay(station.id, join.track, join.offset, stationFadeSeconds(), leaving);
}

void Radio::queuePlay(const QString& id, int track, double offset, double fade,
                      const std::optional<QString>& leaving)
{
    const std::optional<Station> station = stationWithID(id);
    debugLog([&]() -> QString {
        const QString title = station && track >= 0 && track < station->trackNames.size()
            ? station->trackNames[track]
            : QStringLiteral("?");
        return QStringLiteral("play #") + logText::integer(track + 1) + u' ' + title + QStringLiteral(" at ")
            + logText::wholeSeconds(offset) + QStringLiteral("s");
    });
    m_lastCommand = Clock::shared().now();

    // An album that left the library cannot be played; a tune stays at "Tuning…".
    const std::optional<StationSource> source = m_list.sourceOf(id);
    if (!source)
        return;
    std::optional<QString> trackID;
    if (station && track >= 0 && track < station->trackIDs.size())
        trackID = station->trackIDs[track];

    PlayRequest request{id,     leaving, *source, track, trackID, offset, fade, Clock::shared().now(),
                        m_turns.stillWanted()};
    MusicBridge* music = &m_music;
    m_music.run(
        MusicBridge::Priority::Normal, this,
        [music, request] { return startOnAir(*music, request); },
        [this, request](MusicResult<std::optional<PlayerSnapshot>> result) { didStartPlaying(result, request); });
}

void Radio::didStartPlaying(const MusicResult<std::optional<PlayerSnapshot>>& result, const PlayRequest& request)
{
    // The station left is re-anchored even when this play is no longer wanted.
    if (request.leaving && result && result.value())
        realignToMusic(*result.value(), *request.leaving);

    // A stale result is dropped, its error too.
    if (!request.stillWanted() || !m_isOn || m_tunedID != request.stationID)
        return;
    if (!result) {
        showMusicError(result.error());
        return;
    }

    // "Live" is no error text: an error shown by an earlier failed play goes with it.
    setStatusIsError(false);
    setStatus(QStringLiteral("Live"));
    m_lastCommand = Clock::shared().now();
    // The clock keeps the schedule read at queuing: at queuedAt the station stood there.
    const qsizetype index = stationIndex(request.stationID);
    if (index >= 0) {
        changeStation(index, [&request](Station& station) {
            station.reanchor(request.track, request.offset, request.queuedAt);
        });
    }
    m_lastTrack.insert(request.stationID, request.track);
    armHandoff(request.stationID);
    const QString id = request.stationID;
    Scheduler::shared().after(verifyAfterPlay, this, [this, id] { verifySoon(id); });
}

void Radio::realignToMusic(const PlayerSnapshot& snapshot, const QString& id)
{
    const qsizetype index = stationIndex(id);
    if (index < 0)
        return;
    const Station& station = m_lineup.stations()[index];
    // By persistent ID first: an album plays from a container whose order is not the album's.
    qsizetype track = snapshot.trackID.isEmpty() ? -1 : station.trackIDs.indexOf(snapshot.trackID);
    if (track < 0)
        track = snapshot.index - 1;
    if (track < 0 || track >= station.trackNames.size() || station.trackNames[track] != snapshot.name) {
        track = station.trackNames.indexOf(snapshot.name);
        if (track < 0)
            return;
    }
    const int found = int(track);
    changeStation(index, [&](Station& s) { s.reanchor(found, snapshot.position, snapshot.date); });
    m_lastTrack.insert(id, found);
}
