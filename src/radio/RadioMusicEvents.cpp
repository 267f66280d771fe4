// Music's player notification "com.apple.Music.playerInfo", from the Music app in
// this process: what Music plays, and the radio's reaction to the station on the air.

#include "Radio.h"

#include "platform/DebugLog.h"

#include "platform/Clock.h"

namespace {

// Within this of the radio's own command, a notification is its echo.
constexpr double quietAfterCommand = 2.5;
// Music stops for a moment between some changes; only a stop that lasts counts.
constexpr double stoppedCheck = 1.5;

} // namespace

void Radio::playerInfoReceived(const MusicPlayerInfo& info)
{
    applyPlayerInfo(info.name, info.artist, info.state == MusicPlayerInfo::State::Playing,
                    info.state == MusicPlayerInfo::State::Stopped);
}

void Radio::applyPlayerInfo(const QString& name, const QString& artist, bool playing, bool stopped)
{
    setLiveTitle(name);
    setLiveArtist(artist);
    setMusicPlaying(playing);
    refreshNowArtwork(false);
    musicChanged(playing, stopped);
}

void Radio::musicChanged(bool playing, bool stopped)
{
    ++m_musicEvents;
    const double sinceCommand = Clock::shared().now() - m_lastCommand;
    debugLog([&]() -> QString {
        return QStringLiteral("Music changed: playing=") + logText::flag(playing) + QStringLiteral(" stopped=")
            + logText::flag(stopped) + QStringLiteral(" '") + m_liveTitle + QStringLiteral("' on=")
            + logText::flag(m_isOn) + QStringLiteral(" sinceCmd=") + logText::wholeSeconds(sinceCommand)
            + QStringLiteral("s");
    });
    if (!m_isOn || !m_tunedID || m_tunedID->isEmpty())
        return;
    if (!(sinceCommand > quietAfterCommand))
        return;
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

void Radio::stayedStopped(qint64 event, const QString& station)
{
    if (m_musicEvents != event || !m_isOn || m_tunedID != station)
        return;
    debugLog([]() -> QString { return QStringLiteral("Music stayed stopped: next song"); });
    replaySchedule(station);
}

void Radio::applyNowPlaying(const MusicResult<NowPlaying>& result)
{
    if (!result)
        return;
    // The start read gives Music's state in lower case.
    setLiveTitle(result->title);
    setLiveArtist(result->artist);
    setMusicPlaying(result->state == QLatin1String("playing"));
    refreshNowArtwork(true);
}

void Radio::refreshNowArtwork(bool force)
{
    const QString key = m_liveArtist + u'|' + m_liveTitle;
    if (!force && key == m_artKey)
        return;
    m_artKey = key;
    if (!m_liveTitle.isEmpty()) {
        loadNowArtwork(key);
        return;
    }
    setNowArtwork(QImage());
    setNowArtworkKey(QString());
}
