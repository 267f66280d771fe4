// Music's player notification "com.apple.Music.playerInfo", from the Music app in
// this process: what Music plays, and the radio's reaction to the station on the air.

#include "Radio.h"

#include "platform/DebugLog.h"

#include "platform/Clock.h"
#include "platform/NotificationCenter.h"

namespace {

// Within this of the radio's own command, a notification is its echo.
constexpr double quietAfterCommand = 2.5;
// Music stops for a moment between some changes; only a stop that lasts counts.
constexpr double stoppedCheck = 1.5;

// An entry that is absent or not a text reads as absent.
std::optional<QString> textEntry(const QVariantMap& info, const QString& key)
{
    const QVariant value = info.value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

} // namespace

void Radio::observeMusic()
{
    NotificationCenter::shared().observe(QStringLiteral("com.apple.Music.playerInfo"), this,
                                         [this](const QVariantMap& info) { playerInfoReceived(info); });
}

void Radio::playerInfoReceived(const QVariantMap& info)
{
    const QString name = textEntry(info, QStringLiteral("Name")).value_or(QString());
    const QString artist = textEntry(info, QStringLiteral("Artist")).value_or(QString());
    const std::optional<QString> state = textEntry(info, QStringLiteral("Player State"));
    applyPlayerInfo(name, artist, state == QLatin1String("Playing"), state == QLatin1String("Stopped"));
}

void Radio::applyPlayerInfo(const QString& name, const QString& artist, bool playing, bool stopped)
{
    setLiveTitle(name);
    setLiveArtist(artist);
    setMusicPlaying(playing);
    m_art.refreshNowArtwork(m_liveTitle, m_liveArtist, false);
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
    m_art.refreshNowArtwork(m_liveTitle, m_liveArtist, true);
}
