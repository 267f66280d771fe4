/*
 * Keeps the mini player's title and artist lines in step with the station in focus and the tuner.
 * The constructor connects refresh to the lineup's focus, the tuner's preview and on/off flags and
 * the live song, then starts following, which also reads the lines once. refresh gathers those
 * inputs, hands them to the static linesFor and emits changed only when the pair differs. m_timer
 * holds the scheduler's repeating timer; 0 means not following, and the destructor cancels it.
 */
#include "MiniPlayerSong.h"

#include "platform/time/Clock.h"
#include "radio/Lineup.h"
#include "radio/Tuner.h"

MiniPlayerSong::MiniPlayerSong(const Lineup& lineup, const Tuner& tuner, QObject* parent)
    : QObject(parent)
    , m_lineup(lineup)
    , m_tuner(tuner)
{
    connect(&m_lineup, &Lineup::focusedStationChanged, this, &MiniPlayerSong::refresh);
    for (auto signal : {&Tuner::isPreviewingChanged, &Tuner::isOnChanged})
        connect(&m_tuner, signal, this, &MiniPlayerSong::refresh);
    for (auto signal : {&MusicState::liveTitleChanged, &MusicState::liveArtistChanged})
        connect(&m_tuner.musicState(), signal, this, &MiniPlayerSong::refresh);
    setFollowing(true);
}

MiniPlayerSong::~MiniPlayerSong()
{
    Scheduler::shared().cancel(m_timer);
}

void MiniPlayerSong::setFollowing(bool following)
{
    // A nonzero m_timer stands for following, so a repeated call with the same value does nothing;
    // setFollowing(true) twice schedules one timer.
    if (following == (m_timer != 0))
        return;
    Scheduler::shared().cancel(m_timer);
    m_timer = 0;
    if (!following)
        return;
    m_timer = Scheduler::shared().every(refreshSeconds, this, [this] { refresh(); });
    // Reads at once rather than waiting for the first tick.
    refresh();
}

MiniPlayerSong::Lines MiniPlayerSong::linesFor(bool isPreviewing, const std::optional<Station::Song>& previewed,
                                               bool onPlaceholder, bool isOn, const QString& liveTitle,
                                               const QString& liveArtist)
{
    // A preview whose clock names no song falls through to the checks below. With previewing true,
    // no song, the placeholder focused and the radio off, the result is empty lines.
    if (isPreviewing && previewed)
        return {previewed->title, previewed->artist};
    if (onPlaceholder && !isOn)
        return {};
    return {liveTitle, liveArtist};
}

double MiniPlayerSong::opacityFor(const QString& title)
{
    return title.isEmpty() ? 0.0 : 0.85;
}

void MiniPlayerSong::refresh()
{
    const Station& focused = m_lineup.focusedStation();
    const bool previewing = m_tuner.isPreviewing();
    // The station's clock is consulted only while previewing; otherwise linesFor gets nullopt.
    const Lines lines =
        linesFor(previewing, previewing ? focused.nowPlaying(Clock::shared().now()) : std::nullopt,
                 focused.isPlaceholder(), m_tuner.isOn(), m_tuner.musicState().liveTitle(),
                 m_tuner.musicState().liveArtist());
    // The defaulted == compares both title and artist, so repeated signals and ticks with the same
    // song emit nothing.
    if (lines == m_lines)
        return;
    m_lines = lines;
    Q_EMIT changed();
}
