// The power switch and the tune command. Tuning changes the radio's state at once
// and hands Music's commands to the Music queue; `m_turns` lets a command that was
// overtaken by a newer tune or a stop find out before it touches Music.

#include "Radio.h"

#include "platform/DebugLog.h"
#include "RadioDefaults.h"
#include "SwitchSound.h"

#include "music/MusicScripts.h"
#include "platform/Defaults.h"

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

} // namespace

void Radio::togglePower()
{
    if (m_isOn)
        turnOff();
    else
        switchOn();
}

void Radio::switchOn()
{
    // With nothing tuned no station counts as left, and the one under the needle is
    // tuned even when it was the last one.
    setSteppedAside(std::nullopt);
    setIsOn(true);
    setTunedID(std::nullopt);
    tune(false);
}

void Radio::turnOff()
{
    debugLog([]() -> QString { return QStringLiteral("stop"); });
    m_turns.advance();
    const std::optional<QString> was = m_isOn ? m_tunedID : std::nullopt;
    setSteppedAside(std::nullopt);
    setIsOn(false);
    setTunedID(std::nullopt);
    cancelHandoff();
    setStatus(QStringLiteral("Off"));
    setStatusIsError(false);
    // Paused also when the radio was off already: the user asked for silence.
    queuePause(was && !was->isEmpty(), was);
}

void Radio::tune(bool silent)
{
    m_turns.advance();
    // A copy: observers of the setters below may rebuild the list.
    const Station station = focusedStation();
    const std::optional<QString> prev = m_isOn ? m_tunedID : std::nullopt;
    setSteppedAside(std::nullopt);
    setTunedID(station.id);
    setStatusIsError(false);
    Defaults::standard().setString(RadioDefaults::lastStation, station.id);

    if (!station.id.isEmpty())
        m_list.noteTuned(station.id);

    const std::optional<QString> leaving
        = prev && !prev->isEmpty() && *prev != station.id ? prev : std::nullopt;
    cancelHandoff();

    if (station.isPlaceholder()) {
        // The radio stays on; Music pauses, and the station left keeps running on its clock.
        setStatus(QStringLiteral("Radio off"));
        queuePause(leaving.has_value(), prev);
        return;
    }

    if (!silent)
        playSwitchSound();
    setStatus(QStringLiteral("Tuning…"));
    m_waitingForSongs.reset();
    if (!station.durations.isEmpty()) {
        playScheduled(station, leaving);
        return;
    }
    // Music keeps playing what it plays until the songs are known.
    debugLog([&]() -> QString { return QStringLiteral("waiting for ") + station.name + QStringLiteral("'s songs"); });
    m_waitingForSongs = WaitingForSongs{station.id, leaving};
}

void Radio::tuneIfChanged(bool silent)
{
    if (!m_isOn)
        return;
    if (m_tunedID && *m_tunedID == focusedStation().id)
        return;
    tune(silent);
}

void Radio::songsArrived(const QString& id)
{
    if (!m_waitingForSongs || m_waitingForSongs->id != id)
        return;
    const std::optional<QString> leaving = m_waitingForSongs->leaving;
    m_waitingForSongs.reset();
    // The user may have moved on meanwhile; then the wait is simply dropped.
    if (!m_isOn || m_tunedID != id)
        return;
    if (const std::optional<Station> station = stationWithID(id))
        playScheduled(*station, leaving);
}

bool Radio::isTuning() const
{
    const QString& id = focusedStation().id;
    return m_isOn && !m_statusIsError && m_status == QStringLiteral("Tuning…") && !id.isEmpty() && m_tunedID == id;
}

void Radio::playSwitchSound()
{
    if (switchSoundPlayer) {
        switchSoundPlayer();
        return;
    }
    // Silent without an audio device or at a switch volume of 0.
    SwitchSound::shared().play();
}

void Radio::queuePause(bool snapshot, const std::optional<QString>& onAir)
{
    MusicBridge* music = &m_music;
    m_music.run(
        MusicBridge::Priority::Normal, this, [music, snapshot] { return pauseMusic(*music, snapshot); },
        [this, onAir](MusicResult<std::optional<PlayerSnapshot>> result) { realignAfterPause(result, onAir); });
}

void Radio::realignAfterPause(const MusicResult<std::optional<PlayerSnapshot>>& result,
                              const std::optional<QString>& onAir)
{
    // A failed pause or no snapshot: nothing to re-anchor, and nothing to tell the user.
    if (!onAir || !result || !result.value())
        return;
    realignToMusic(*result.value(), *onAir);
}

void Radio::restoreInterruptedFade(MusicBridge& music)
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
