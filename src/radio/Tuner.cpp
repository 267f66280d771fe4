// The tuner. The power switch and the tune command: tuning changes the radio's state
// at once and hands Music's commands to the Music queue; `m_turns` lets a command
// that was overtaken by a newer tune or a stop find out before it touches Music.
// Playback at the right second: the station's clock names the song and the second,
// and one operation on the Music queue starts it there, fading in. Keeping Music on
// the schedule once a song plays: the handoff to the next song just before the end,
// the check of what Music really plays, and stepping aside when the user has taken
// Music over. Music's player notification, from the Music app in this process:
// what Music plays, and the reaction to the station on the air.

#include "Tuner.h"

#include "Changed.h"
#include "platform/process/DebugLog.h"
#include "RadioDefaults.h"
#include "SwitchSound.h"

#include "music/MusicPlayerInfo.h"
#include "music/MusicScripts.h"
#include "platform/time/Clock.h"
#include "platform/files/Defaults.h"

#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Music queue. The snapshot, when asked for, is where Music stood on the station
// being left; a failed snapshot counts as none.
MusicResult<std::optional<PlayerSnapshot>> pauseMusic(const MusicBridge& music, bool snapshot)
{
    std::optional<PlayerSnapshot> taken;
    if (snapshot) {
        if (MusicResult<std::optional<PlayerSnapshot>> read = music.playerSnapshot())
            taken = *read;
    }
    if (MusicResult<Descriptor> paused = music.runScript(MusicScripts::pause); !paused)
        return paused.error();
    music.restoreFadeVolume();
    return taken;
}

// A tune never joins the last seconds of a song: it starts the next one instead.
constexpr double joinNoLaterThanEnd = 8;
// Music starts a song from its beginning; a position this close to it is not worth a jump.
constexpr double smallestJump = 0.5;
constexpr double verifyAfterPlay = 4.0;

// The handoff fires this long before the song's end and starts the next song then.
constexpr double handoffLead = 0.3;
constexpr double shortestHandoffWait = 0.2;
// A song started from its beginning lags the clock by its join's second and the time
// Music took to start it, at most this much more.
constexpr double lateStartSlack = 0.5;
// A handoff that fired late joins the next song at its second from this far in.
constexpr double lateHandoff = 2;
// Changes in Music this soon after the radio's own command are taken as its echo.
constexpr double quietAfterCommand = 2.5;
constexpr double ownChangeWindow = 6;
constexpr double endOfSongWindow = 8;
constexpr double correctionWindow = 20;
constexpr int mostCorrections = 3;

QString describe(const MusicResult<std::optional<PlayerSnapshot>>& result)
{
    if (!result) {
        return QStringLiteral("failure(MusicError(message: \"") + result.error().message + QStringLiteral("\", code: ")
            + logText::integer(result.error().code) + QStringLiteral("))");
    }
    if (!result.value())
        return QStringLiteral("success(nil)");
    const PlayerSnapshot& s = *result.value();
    return QStringLiteral("success(PlayerSnapshot(index: ") + logText::integer(s.index) + QStringLiteral(", position: ")
        + logText::real(s.position) + QStringLiteral(", name: \"") + s.name + QStringLiteral("\", trackID: \"")
        + s.trackID + QStringLiteral("\", date: ") + logText::real(s.date) + QStringLiteral("))");
}

QString titleAt(const Station& station, int track)
{
    return track >= 0 && track < station.trackNames.size() ? station.trackNames[track] : QStringLiteral("?");
}

// Moves the station's clock, telling in the trace where it now stands to the
// millisecond: what is heard is measured against it (tools/measure/heard.sh).
void reanchorTraced(Station& station, int track, double offset, EpochSeconds date, QLatin1String by)
{
    station.reanchor(track, offset, date);
    debugLog([&]() -> QString {
        return QStringLiteral("clock: re-anchored by ") + by + QStringLiteral(" at #") + logText::integer(track + 1)
            + u' ' + titleAt(station, track) + QStringLiteral(", ") + QString::number(offset, 'f', 3)
            + QStringLiteral(" s into it at ") + QString::number(date, 'f', 3) + QStringLiteral(" (a song of ")
            + QString::number(station.durations.value(track), 'f', 3) + QStringLiteral(" s)");
    });
}

// Music stops for a moment between some changes; only a stop that lasts counts.
constexpr double stoppedCheck = 1.5;

// Whether Music plays the station's track: by its persistent ID when Music tells
// one, else by its title.
bool playsTrack(const PlayerSnapshot& snapshot, const Station& station, int track)
{
    return snapshot.trackID.isEmpty() ? station.trackNames.value(track) == snapshot.name
                                      : station.trackIDs.value(track) == snapshot.trackID;
}

} // namespace

Tuner::Tuner(MusicBridge& music, Lineup& lineup, Hooks hooks, QObject* parent)
    : QObject(parent)
    , m_music(music)
    , m_lineup(lineup)
    , m_hooks(std::move(hooks))
{
    m_lastIsPreviewing = isPreviewing();
    m_lastIsLive = isLive();
    m_lastStatusLabel = statusLabel();
    connect(&m_lineup, &Lineup::focusedStationChanged, this, &Tuner::refreshDerived);
}

void Tuner::setTunedID(const std::optional<QString>& id)
{
    if (assignChanged(m_tunedID, id)) {
        Q_EMIT tunedIDChanged();
        refreshDerived();
    }
}

void Tuner::setIsOn(bool on)
{
    if (assignChanged(m_isOn, on)) {
        Q_EMIT isOnChanged();
        refreshDerived();
    }
}

void Tuner::setStatus(const QString& status)
{
    if (assignChanged(m_status, status)) {
        Q_EMIT statusChanged();
        refreshDerived();
    }
}

void Tuner::setStatusIsError(bool isError)
{
    if (assignChanged(m_statusIsError, isError)) {
        Q_EMIT statusIsErrorChanged();
        refreshDerived();
    }
}

void Tuner::setLibraryStatus(const QString& status)
{
    if (assignChanged(m_libraryStatus, status))
        Q_EMIT libraryStatusChanged();
}

void Tuner::refreshDerived()
{
    const bool previewing = isPreviewing();
    if (assignChanged(m_lastIsPreviewing, previewing))
        Q_EMIT isPreviewingChanged();
    const bool live = isLive();
    if (assignChanged(m_lastIsLive, live))
        Q_EMIT isLiveChanged();
    if (assignChanged(m_lastStatusLabel, statusLabel()))
        Q_EMIT statusLabelChanged();
}

bool Tuner::isPreviewing() const
{
    const Station& station = m_lineup.focusedStation();
    if (station.id.isEmpty() || station.durations.isEmpty())
        return false;
    return !m_isOn || !m_tunedID || *m_tunedID != station.id;
}

bool Tuner::isLive() const
{
    const Station& station = m_lineup.focusedStation();
    return m_isOn && m_musicState.musicPlaying() && !station.id.isEmpty() && m_tunedID == station.id;
}

QString Tuner::statusLabel() const
{
    if (m_isOn && !m_statusIsError && m_status == QLatin1String("Live") && m_tunedID
        && *m_tunedID == m_lineup.focusedStation().id && !m_musicState.musicPlaying())
        return QStringLiteral("Paused");
    return m_status;
}

void Tuner::showMusicError(const MusicError& error)
{
    setStatusIsError(true);
    // -1743: the user has not let Mivaro automate Music.
    setStatus(error.code == -1743 ? QStringLiteral("Allow Music in Settings › Privacy › Automation")
                                  : error.message);
}

void Tuner::startSync()
{
    m_syncTimer = Scheduler::shared().every(15.0, this, [this] { syncTick(); });

    MusicBridge* music = &m_music;
    m_music.run(
        MusicBridge::Priority::Normal, this, [music] { return music->musicNowPlaying(); },
        [this](MusicResult<NowPlaying> result) { applyNowPlaying(result); });
}

void Tuner::togglePower()
{
    if (m_isOn)
        turnOff();
    else
        switchOn();
}

bool Tuner::holdPlayForLibrary()
{
    if (m_lineup.stations().size() > 1 || !m_hooks.libraryArrived || m_hooks.libraryArrived())
        return false;
    if (!m_playHeld)
        debugLog([]() -> QString { return QStringLiteral("play held until the library arrives"); });
    m_playHeld = true;
    return true;
}

void Tuner::libraryArrived()
{
    if (!std::exchange(m_playHeld, false) || m_isOn)
        return;
    switchOn();
}

void Tuner::switchOn()
{
    if (holdPlayForLibrary())
        return;
    // With nothing tuned no station counts as left, and the one under the needle is
    // tuned even when it was the last one.
    tune(false, true);
}

void Tuner::turnOff()
{
    debugLog([]() -> QString { return QStringLiteral("stop"); });
    m_turns.advance();
    m_playHeld = false;
    const std::optional<QString> was = m_isOn ? m_tunedID : std::nullopt;
    m_musicState.setSteppedAside(std::nullopt);
    setIsOn(false);
    setTunedID(std::nullopt);
    cancelHandoff();
    setStatus(QStringLiteral("Off"));
    setStatusIsError(false);
    // Paused also when the radio was off already: the user asked for silence.
    queuePause(was && !was->isEmpty(), was);
}

void Tuner::tune(bool silent, bool switchingOn)
{
    m_turns.advance();
    // A copy: observers of the changes below may rebuild the list.
    const Station station = m_lineup.focusedStation();
    const std::optional<QString> prev = m_isOn && !switchingOn ? m_tunedID : std::nullopt;
    const std::optional<QString> leaving
        = prev && !prev->isEmpty() && *prev != station.id ? prev : std::nullopt;
    cancelHandoff();

    // Music's part is queued first, so that it runs while the views, the defaults and
    // the switch sound take their turn: observers hear of the tune only afterwards.
    const Told told = toldNow();
    m_isOn = true;
    m_tunedID = station.id;
    m_statusIsError = false;
    m_waitingForSongs.reset();
    if (station.isPlaceholder()) {
        // The radio stays on; Music pauses, and the station left keeps running on its clock.
        m_status = QStringLiteral("Radio off");
        queuePause(leaving.has_value(), prev);
    } else {
        m_status = QStringLiteral("Tuning…");
        if (!station.durations.isEmpty()) {
            playScheduled(station, leaving);
        } else {
            // Music keeps playing what it plays until the songs are known.
            debugLog([&]() -> QString {
                return QStringLiteral("waiting for ") + station.name + QStringLiteral("'s songs");
            });
            m_waitingForSongs = WaitingForSongs{station.id, leaving};
        }
    }

    tellChangesSince(told);
    m_musicState.setSteppedAside(std::nullopt);
    Defaults::standard().setString(RadioDefaults::lastStation, station.id);
    if (!station.id.isEmpty())
        m_hooks.noteTuned(station.id);
    if (!station.isPlaceholder() && !silent)
        playSwitchSound();
}

Tuner::Told Tuner::toldNow() const
{
    return Told{m_tunedID, m_isOn, m_status, m_statusIsError};
}

void Tuner::tellChangesSince(const Told& told)
{
    if (m_isOn != told.isOn)
        Q_EMIT isOnChanged();
    if (m_tunedID != told.tunedID)
        Q_EMIT tunedIDChanged();
    if (m_statusIsError != told.statusIsError)
        Q_EMIT statusIsErrorChanged();
    if (m_status != told.status)
        Q_EMIT statusChanged();
    refreshDerived();
}

void Tuner::tuneIfChanged(bool silent)
{
    if (!m_isOn)
        return;
    if (m_tunedID && *m_tunedID == m_lineup.focusedStation().id)
        return;
    tune(silent);
}

void Tuner::songsArrived(const QString& id)
{
    if (m_lengthCheck && m_lengthCheck->id == id) {
        const QList<double> before = std::exchange(m_lengthCheck, std::nullopt)->durations;
        const std::optional<Station> station = m_lineup.stationWithID(id);
        if (station && m_isOn && m_tunedID == id && station->durations != before) {
            debugLog([]() -> QString { return QStringLiteral("songs' lengths changed: the station joined anew"); });
            replaySchedule(id);
        }
    }
    if (!m_waitingForSongs || m_waitingForSongs->id != id)
        return;
    const std::optional<QString> leaving = m_waitingForSongs->leaving;
    m_waitingForSongs.reset();
    // The user may have moved on meanwhile; then the wait is simply dropped.
    if (!m_isOn || m_tunedID != id)
        return;
    if (const std::optional<Station> station = m_lineup.stationWithID(id))
        playScheduled(*station, leaving);
}

bool Tuner::isTuning() const
{
    const QString& id = m_lineup.focusedStation().id;
    return m_isOn && !m_statusIsError && m_status == QStringLiteral("Tuning…") && !id.isEmpty() && m_tunedID == id;
}

void Tuner::playSwitchSound()
{
    if (switchSoundPlayer) {
        switchSoundPlayer();
        return;
    }
    // Silent without an audio device or at a switch volume of 0.
    SwitchSound::shared().play();
}

void Tuner::queuePause(bool snapshot, const std::optional<QString>& onAir)
{
    const std::optional<QString> left = stationLeft(onAir);
    const bool snapshotLeft = left == onAir ? snapshot : left.has_value();
    MusicBridge* music = &m_music;
    m_music.run(
        MusicBridge::Priority::Normal, this,
        [music, snapshotLeft] { return pauseMusic(*music, snapshotLeft); },
        [this, left](MusicResult<std::optional<PlayerSnapshot>> result) { realignAfterPause(result, left); });
}

void Tuner::realignAfterPause(const MusicResult<std::optional<PlayerSnapshot>>& result,
                              const std::optional<QString>& onAir)
{
    // A failed pause or no snapshot: nothing to re-anchor, and nothing to tell the user.
    if (!onAir || !result || !result.value())
        return;
    realignToMusic(*result.value(), *onAir);
}

void Tuner::restoreInterruptedFade(MusicBridge& music)
{
    MusicBridge* bridge = &music;
    music.run(
        MusicBridge::Priority::Normal, nullptr,
        [bridge] {
            bridge->restoreFadeVolume();
            return MusicResult<void>();
        },
        [](MusicResult<void>) {});
}

double Tuner::stationFadeSeconds()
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
MusicResult<std::optional<PlayerSnapshot>> Tuner::startOnAir(const MusicBridge& music, const PlayRequest& play)
{
    // Overtaken before it began: a newer tune or stop carries on from here.
    if (!play.start->begin())
        return std::optional<PlayerSnapshot>();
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

    Clock& clock = Clock::shared();
    // A failed catch-up leaves the song behind the clock: the play goes on regardless.
    if (play.catchUp)
        (void)music.setPosition(*play.catchUp + (clock.now() - play.queuedAt));

    const MusicResult<bool> played = music.playTrack(play.source, play.track + 1, play.trackID, stillWanted);
    if (!played) {
        music.restoreFadeVolume();
        return played.error();
    }
    // Overtaken while Music was starting: the newer tune or stop sees to the volume.
    if (!*played)
        return snapshot;

    const EpochSeconds started = clock.now();
    std::optional<MusicBridge::PositionCheck> check;
    if (play.offset > smallestJump) {
        // Joined at the second the clock has reached now, not the one it had at queuing.
        const double second = play.offset + (clock.now() - play.queuedAt);
        if (MusicResult<void> set = music.setPosition(second); !set) {
            music.restoreFadeVolume();
            return set.error();
        }
        check = MusicBridge::PositionCheck{second, clock.monotonic() + MusicBridge::positionCheckDelay};
    }
    debugLog([&]() -> QString {
        return QStringLiteral("on air: Music started it after ") + logText::fixed2(started - play.queuedAt)
            + QStringLiteral("s, at the right second after ") + logText::fixed2(clock.now() - play.queuedAt)
            + QStringLiteral("s");
    });

    // The volume comes up while the jump is checked, not after: the song is heard at
    // once. A check that fails is no failure of the play: the verify that follows
    // finds where Music stands. A fade cut short because it is no longer wanted keeps
    // "fadeInVolume" for the next play.
    if (fades && music.fadeIn(stillWanted, play.fade, check))
        return snapshot;
    // Without a fade this also undoes one that an earlier play left unfinished.
    music.restoreFadeVolume();
    if (!fades && check && stillWanted())
        (void)music.checkPosition(*check);
    return snapshot;
}

void Tuner::playScheduled(const Station& station, const std::optional<QString>& leaving)
{
    const Station::Join join
        = station.songToJoin(Clock::shared().now(), joinNoLaterThanEnd).value_or(Station::Join{});
    queuePlay(station.id, join.track, join.offset, stationFadeSeconds(), leaving);
}

void Tuner::queuePlay(const QString& id, int track, double offset, double fade,
                      const std::optional<QString>& leaving, std::optional<double> catchUp)
{
    const std::optional<Station> station = m_lineup.stationWithID(id);
    debugLog([&]() -> QString {
        const QString title = station && track >= 0 && track < station->trackNames.size()
            ? station->trackNames[track]
            : QStringLiteral("?");
        return QStringLiteral("play #") + logText::integer(track + 1) + u' ' + title + QStringLiteral(" at ")
            + logText::wholeSeconds(offset) + QStringLiteral("s");
    });
    m_lastCommand = Clock::shared().now();

    // An album that left the library cannot be played; a tune stays at "Tuning…".
    const std::optional<StationSource> source = m_hooks.sourceOf(id);
    if (!source)
        return;
    std::optional<QString> trackID;
    if (station && track >= 0 && track < station->trackIDs.size())
        trackID = station->trackIDs[track];

    std::optional<QString> left = stationLeft(leaving);
    // Overtaken before it begins, this play leaves Music on that station still.
    m_lastPlayLeaving = left;
    if (left == id)
        left.reset();  // back to the station Music still plays: its play re-anchors it
    PlayRequest request{id,     left, *source, track, trackID, offset, fade, Clock::shared().now(),
                        catchUp, m_turns.stillWanted()};
    m_lastPlay = request.start;
    ++m_playsQueued;
    ++m_playsUnderWay;
    MusicBridge* music = &m_music;
    m_music.run(
        MusicBridge::Priority::Normal, this,
        [music, request] { return startOnAir(*music, request); },
        [this, request](MusicResult<std::optional<PlayerSnapshot>> result) { didStartPlaying(result, request); });
}

std::optional<QString> Tuner::stationLeft(const std::optional<QString>& leaving)
{
    const std::shared_ptr<PlayStart> last = std::exchange(m_lastPlay, nullptr);
    if (last && last->takeOver())
        return m_lastPlayLeaving;
    return leaving;
}

void Tuner::didStartPlaying(const MusicResult<std::optional<PlayerSnapshot>>& result, const PlayRequest& request)
{
    --m_playsUnderWay;
    // A stop held while this play was under way is looked at once it is done.
    const auto lookAgain = qScopeGuard([this] {
        if (m_heldStop && m_heldStop->due)
            lookAtHeldStop(m_heldStop->event);
    });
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
    const qsizetype index = m_lineup.stationIndex(request.stationID);
    if (index >= 0) {
        m_lineup.changeStation(index, [&request](Station& station) {
            reanchorTraced(station, request.track, request.offset, request.queuedAt, QLatin1String("the play"));
        });
    }
    m_lastTrack.insert(request.stationID, request.track);
    // Music started the song from its beginning, not at the clock's second.
    if (request.offset > 0 && request.offset <= smallestJump)
        m_lateStart = LateStart{request.stationID, request.track};
    else
        m_lateStart.reset();
    armHandoff(request.stationID);
    const QString id = request.stationID;
    Scheduler::shared().after(verifyAfterPlay, this, [this, id] { verifySoon(id); });
}

void Tuner::realignToMusic(const PlayerSnapshot& snapshot, const QString& id)
{
    const qsizetype index = m_lineup.stationIndex(id);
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
    m_lineup.changeStation(index, [&](Station& s) {
        reanchorTraced(s, found, snapshot.position, snapshot.date, QLatin1String("Music's position"));
    });
    m_lastTrack.insert(id, found);
}

void Tuner::cancelHandoff()
{
    if (m_djTimer)
        Scheduler::shared().cancel(m_djTimer);
    m_djTimer = 0;
}

void Tuner::armHandoff(const QString& id)
{
    cancelHandoff();
    if (!m_isOn || m_tunedID != id)
        return;
    const std::optional<Station> station = m_lineup.stationWithID(id);
    if (!station)
        return;
    const EpochSeconds now = Clock::shared().now();
    const std::optional<Station::Position> p = station->clockPosition(station->stationTime(now));
    if (!p)
        return;
    const int track = station->playOrder(p->cycle).at(p->slot);
    if (track >= station->durations.size())
        return;
    const double remaining = std::max(station->durations[track] - p->offset, 0.0);
    m_expectedEnd = now + remaining;
    debugLog([&]() -> QString {
        return QStringLiteral("handoff armed: #") + logText::integer(track + 1) + u' ' + titleAt(*station, track)
            + QStringLiteral(" ends in ") + logText::wholeSeconds(remaining) + QStringLiteral("s");
    });
    m_djTimer = Scheduler::shared().after(std::max(remaining - handoffLead, shortestHandoffWait), this,
                                          [this, id] { fireHandoff(id); });
}

void Tuner::fireHandoff(const QString& id)
{
    debugLog([&]() -> QString {
        return QStringLiteral("handoff fired (on=") + logText::flag(m_isOn) + QStringLiteral(" playing=")
            + logText::flag(m_musicState.musicPlaying()) + u')';
    });
    // A paused Music gets no next song; when it runs out, its "Stopped" takes over.
    if (!m_isOn || m_tunedID != id || !m_musicState.musicPlaying())
        return;
    const std::optional<Station> station = m_lineup.stationWithID(id);
    if (!station)
        return;
    // The timer may fire a hair early (rounding to milliseconds, or of the clock's
    // arithmetic), which puts `at` a hair before the boundary: the song ending now is
    // never started again at its last second.
    const EpochSeconds at = Clock::shared().now() + handoffLead;
    const std::optional<Station::Join> join = station->songToJoin(at, handoffLead);
    if (!join)
        return;
    // Music still plays the song it started behind the clock: it is sent to the clock's
    // second first, so its end, and the next song's start, come on the clock's boundary.
    std::optional<double> catchUp;
    if (m_lateStart && m_lateStart->id == id) {
        const std::optional<Station::Position> p = station->clockPosition(station->stationTime(Clock::shared().now()));
        if (p && station->playOrder(p->cycle).at(p->slot) == m_lateStart->track)
            catchUp = p->offset;
    }
    queuePlay(id, join->track, join->offset < lateHandoff ? 0.0 : join->offset, 0, std::nullopt, catchUp);
}

void Tuner::verifySoon(const QString& id)
{
    MusicBridge* music = &m_music;
    m_music.run(
        MusicBridge::Priority::Normal, this, [music] { return music->playerSnapshot(); },
        [this, id](MusicResult<std::optional<PlayerSnapshot>> result) { verifyPlayback(result, id); });
}

void Tuner::verifyPlayback(const MusicResult<std::optional<PlayerSnapshot>>& result, const QString& id)
{
    const std::optional<Station> station
        = m_isOn && m_tunedID == id ? m_lineup.stationWithID(id) : std::optional<Station>();
    if (!station || !result || !result.value()) {
        debugLog([&]() -> QString { return QStringLiteral("verify: no snapshot ") + describe(result); });
        return;
    }
    const PlayerSnapshot& snapshot = *result.value();
    const bool named = station->trackNames.contains(snapshot.name);
    debugLog([&]() -> QString {
        return QStringLiteral("verify: Music plays '") + snapshot.name + QStringLiteral("' #")
            + logText::integer(snapshot.index) + QStringLiteral(" at ") + logText::wholeSeconds(snapshot.position)
            + QStringLiteral("s, in station: ") + logText::flag(named);
    });

    const bool inStation
        = named || (!snapshot.trackID.isEmpty() && station->trackIDs.contains(snapshot.trackID));
    if (inStation) {
        if (m_lineup.shuffle() && movedOnInPlaylistOrder(snapshot, *station)) {
            debugLog([]() -> QString {
                return QStringLiteral("verify: Music moved on in playlist order, back to the shuffle");
            });
            replaySchedule(id);
            return;
        }
        if (m_hooks.reloadSongs && !m_lengthCheck && movedOnEarly(snapshot, *station)) {
            // Kept only while its answer is to come: else the check would stay off for good.
            m_lengthCheck = LengthCheck{id, station->durations};
            if (!m_hooks.reloadSongs(id))
                m_lengthCheck.reset();
        }
        // Small differences: the clock follows Music, and the handoff Music's real position;
        // not the lag of a song started behind the clock, which the handoff drops.
        if (!startedBehindClock(snapshot, *station))
            realignToMusic(snapshot, id);
        armHandoff(id);
        return;
    }

    if (changeIsOurs()) {
        const EpochSeconds now = Clock::shared().now();
        m_corrections.removeIf([now](EpochSeconds date) { return !(now - date < correctionWindow); });
        m_corrections.append(now);
        // Rather than fight Music in a loop, the radio lets go.
        if (m_corrections.size() <= mostCorrections)
            replaySchedule(id);
        else
            stepAside(id);
        return;
    }
    debugLog([&]() -> QString {
        return QStringLiteral("verify: '") + snapshot.name
            + QStringLiteral("' was picked in Music mid-song: stepping aside");
    });
    stepAside(id);
}

bool Tuner::movedOnInPlaylistOrder(const PlayerSnapshot& snapshot, const Station& station) const
{
    const EpochSeconds now = Clock::shared().now();
    if (!m_expectedEnd || now < *m_expectedEnd - endOfSongWindow)
        return false;
    const std::optional<Station::Position> p = station.clockPosition(station.stationTime(now));
    if (!p)
        return false;
    const int scheduled = station.playOrder(p->cycle).at(p->slot);
    if (!snapshot.trackID.isEmpty() && scheduled < station.trackIDs.size()
        && station.trackIDs[scheduled] == snapshot.trackID)
        return false;
    if (scheduled >= station.trackNames.size())
        return true;
    return station.trackNames[scheduled] != snapshot.name;
}

bool Tuner::startedBehindClock(const PlayerSnapshot& snapshot, const Station& station)
{
    if (!m_lateStart || m_lateStart->id != station.id)
        return false;
    const std::optional<Station::Position> p = station.clockPosition(station.stationTime(snapshot.date));
    const bool behind = p && station.playOrder(p->cycle).at(p->slot) == m_lateStart->track
        && playsTrack(snapshot, station, m_lateStart->track)
        && p->offset - snapshot.position >= 0
        && p->offset - snapshot.position <= smallestJump + lateStartSlack;
    if (!behind)
        m_lateStart.reset();
    return behind;
}

bool Tuner::movedOnEarly(const PlayerSnapshot& snapshot, const Station& station) const
{
    const EpochSeconds now = Clock::shared().now();
    if (!m_expectedEnd || now >= *m_expectedEnd - endOfSongWindow)
        return false;
    const std::optional<Station::Position> p = station.clockPosition(station.stationTime(now));
    if (!p)
        return false;
    return !playsTrack(snapshot, station, station.playOrder(p->cycle).at(p->slot));
}

bool Tuner::changeIsOurs() const
{
    const EpochSeconds now = Clock::shared().now();
    if (now - m_lastCommand < ownChangeWindow)
        return true;
    if (!m_expectedEnd)
        return true;
    return now >= *m_expectedEnd - endOfSongWindow;
}

void Tuner::replaySchedule(const QString& id)
{
    const std::optional<Station> station = m_lineup.stationWithID(id);
    if (!station)
        return;
    // When the clock still names the song the radio last started or found, Music is past it.
    const auto last = m_lastTrack.constFind(id);
    const std::optional<int> played = last != m_lastTrack.constEnd() ? std::optional<int>(*last) : std::nullopt;
    const std::optional<Station::Join> join = station->songToJoin(Clock::shared().now(), 0, played);
    if (!join)
        return;
    queuePlay(id, join->track, join->offset, 0, std::nullopt);
}

void Tuner::stepAside(const QString& id)
{
    // Music keeps what the user chose; only a volume lowered for a fade is given back.
    MusicBridge* music = &m_music;
    m_music.run(
        MusicBridge::Priority::Normal, nullptr,
        [music] {
            music->restoreFadeVolume();
            return MusicResult<void>();
        },
        [](MusicResult<void>) {});
    setIsOn(false);
    setTunedID(std::nullopt);
    cancelHandoff();
    m_expectedEnd.reset();
    m_corrections.clear();
    setStatus(QStringLiteral("Off"));
    setStatusIsError(false);
    m_musicState.setSteppedAside(id);
}

void Tuner::syncTick()
{
    if (!m_isOn || !m_musicState.musicPlaying() || !m_tunedID || m_tunedID->isEmpty())
        return;
    if (Clock::shared().now() - m_lastCommand > quietAfterCommand)
        verifySoon(*m_tunedID);
}

void Tuner::observeMusic()
{
    MusicPlayerInfo::observe(this, [this](const MusicPlayerInfo& info) { playerInfoReceived(info); });
}

void Tuner::playerInfoReceived(const MusicPlayerInfo& info)
{
    applyPlayerInfo(info.name, info.artist, info.state == MusicPlayerInfo::State::Playing,
                    info.state == MusicPlayerInfo::State::Stopped);
}

void Tuner::applyPlayerInfo(const QString& name, const QString& artist, bool playing, bool stopped)
{
    m_musicState.setLiveTitle(name);
    m_musicState.setLiveArtist(artist);
    m_musicState.setMusicPlaying(playing);
    m_hooks.refreshNowArtwork(m_musicState.liveTitle(), m_musicState.liveArtist(), false);
    musicChanged(playing, stopped);
}

void Tuner::musicChanged(bool playing, bool stopped)
{
    ++m_musicEvents;
    const double sinceCommand = Clock::shared().now() - m_lastCommand;
    debugLog([&]() -> QString {
        return QStringLiteral("Music changed: playing=") + logText::flag(playing) + QStringLiteral(" stopped=")
            + logText::flag(stopped) + QStringLiteral(" '") + m_musicState.liveTitle() + QStringLiteral("' on=")
            + logText::flag(m_isOn) + QStringLiteral(" sinceCmd=") + logText::wholeSeconds(sinceCommand)
            + QStringLiteral("s");
    });
    if (!m_isOn || !m_tunedID || m_tunedID->isEmpty())
        return;
    if (!(sinceCommand > quietAfterCommand)) {
        if (stopped) {
            const qint64 event = m_musicEvents;
            m_heldStop = HeldStop{event, *m_tunedID, m_playsQueued};
            Scheduler::shared().after(std::max(stoppedCheck, quietAfterCommand - sinceCommand), this,
                                      [this, event] { lookAtHeldStop(event); });
        }
        return;
    }
    if (stopped) {
        const qint64 event = m_musicEvents;
        const QString station = *m_tunedID;
        Scheduler::shared().after(stoppedCheck, this, [this, event, station] { stayedStopped(event, station); });
    } else if (playing) {
        verifySoon(*m_tunedID);
    } else {
        // No song is handed on while Music is paused.
        cancelHandoff();
    }
}

void Tuner::stayedStopped(qint64 event, const QString& station)
{
    if (m_musicEvents != event || !m_isOn || m_tunedID != station)
        return;
    debugLog([]() -> QString { return QStringLiteral("Music stayed stopped: next song"); });
    replaySchedule(station);
}

void Tuner::lookAtHeldStop(qint64 event)
{
    if (!m_heldStop || m_heldStop->event != event)
        return;
    if (m_heldStop->plays == m_playsQueued && m_playsUnderWay > 0) {
        m_heldStop->due = true;
        return;
    }
    const HeldStop held = *std::exchange(m_heldStop, std::nullopt);
    if (m_musicEvents != held.event || m_playsQueued != held.plays || !m_isOn || m_tunedID != held.station)
        return;
    debugLog([]() -> QString { return QStringLiteral("Music stayed stopped after the radio's command: next song"); });
    replaySchedule(held.station);
}

void Tuner::applyNowPlaying(const MusicResult<NowPlaying>& result)
{
    if (!result)
        return;
    // The start read gives Music's state in lower case.
    m_musicState.setLiveTitle(result->title);
    m_musicState.setLiveArtist(result->artist);
    m_musicState.setMusicPlaying(result->state == QLatin1String("playing"));
    m_hooks.refreshNowArtwork(m_musicState.liveTitle(), m_musicState.liveArtist(), true);
}
