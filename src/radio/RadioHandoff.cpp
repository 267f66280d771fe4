// Keeping Music on the schedule once a song plays: the handoff to the next song just
// before the end, the check of what Music really plays, and stepping aside when the
// user has taken Music over.

#include "Radio.h"

#include "platform/DebugLog.h"

#include "platform/Clock.h"

#include <algorithm>

namespace {

// The handoff fires this long before the song's end and starts the next song then.
constexpr double handoffLead = 0.3;
constexpr double shortestHandoffWait = 0.2;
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

} // namespace

void Radio::cancelHandoff()
{
    if (m_djTimer)
        Scheduler::shared().cancel(m_djTimer);
    m_djTimer = 0;
}

void Radio::armHandoff(const QString& id)
{
    cancelHandoff();
    if (!m_isOn || m_tunedID != id)
        return;
    const std::optional<Station> station = stationWithID(id);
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

void Radio::fireHandoff(const QString& id)
{
    debugLog([&]() -> QString {
        return QStringLiteral("handoff fired (on=") + logText::flag(m_isOn) + QStringLiteral(" playing=")
            + logText::flag(m_musicPlaying) + u')';
    });
    // A paused Music gets no next song; when it runs out, its "Stopped" takes over.
    if (!m_isOn || m_tunedID != id || !m_musicPlaying)
        return;
    const std::optional<Station> station = stationWithID(id);
    if (!station)
        return;
    // The timer may fire a hair early (rounding to milliseconds, or of the clock's
    // arithmetic), which puts `at` a hair before the boundary: the song ending now is
    // never started again at its last second.
    const EpochSeconds at = Clock::shared().now() + handoffLead;
    const std::optional<Station::Join> join = station->songToJoin(at, handoffLead);
    if (!join)
        return;
    queuePlay(id, join->track, join->offset < lateHandoff ? 0.0 : join->offset, 0, std::nullopt);
}

void Radio::verifySoon(const QString& id)
{
    MusicBridge* music = &m_music;
    m_music.run(
        MusicBridge::Priority::Normal, this, [music] { return music->playerSnapshot(); },
        [this, id](MusicResult<std::optional<PlayerSnapshot>> result) { verifyPlayback(result, id); });
}

void Radio::verifyPlayback(const MusicResult<std::optional<PlayerSnapshot>>& result, const QString& id)
{
    const std::optional<Station> station
        = m_isOn && m_tunedID == id ? stationWithID(id) : std::optional<Station>();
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
        // Small differences: the clock follows Music, and the handoff Music's real position.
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

bool Radio::movedOnInPlaylistOrder(const PlayerSnapshot& snapshot, const Station& station) const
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

bool Radio::changeIsOurs() const
{
    const EpochSeconds now = Clock::shared().now();
    if (now - m_lastCommand < ownChangeWindow)
        return true;
    if (!m_expectedEnd)
        return true;
    return now >= *m_expectedEnd - endOfSongWindow;
}

void Radio::replaySchedule(const QString& id)
{
    const std::optional<Station> station = stationWithID(id);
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

void Radio::stepAside(const QString& id)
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
    setSteppedAside(id);
}

void Radio::syncTick()
{
    if (!m_isOn || !m_musicPlaying || !m_tunedID || m_tunedID->isEmpty())
        return;
    if (Clock::shared().now() - m_lastCommand > quietAfterCommand)
        verifySoon(*m_tunedID);
}
