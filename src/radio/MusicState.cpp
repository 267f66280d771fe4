/*
 * Each setter stores the new value and emits its signal only when assignChanged reports a change,
 * so setting an equal value is silent. Only the playing flag also runs the tuner's hook.
 */
#include "MusicState.h"

#include "Changed.h"

#include <utility>

MusicState::MusicState(std::function<void()> playingMoved, QObject* parent)
    : QObject(parent)
    , m_playingMoved(std::move(playingMoved))
{
}

void MusicState::setLiveTitle(const QString& title)
{
    if (assignChanged(m_liveTitle, title))
        Q_EMIT liveTitleChanged();
}

void MusicState::setLiveArtist(const QString& artist)
{
    if (assignChanged(m_liveArtist, artist))
        Q_EMIT liveArtistChanged();
}

void MusicState::setMusicPlaying(bool playing)
{
    if (assignChanged(m_musicPlaying, playing)) {
        Q_EMIT musicPlayingChanged();
        // The hook runs after the signal, so observers of musicPlayingChanged see the new value
        // before the tuner's derived values follow. An empty hook is skipped.
        if (m_playingMoved)
            m_playingMoved();
    }
}

void MusicState::setSteppedAside(const std::optional<QString>& id)
{
    if (assignChanged(m_steppedAside, id))
        Q_EMIT steppedAsideChanged();
}
