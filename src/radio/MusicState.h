#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// What Music does as the tuner last heard it: whether it plays, the song's title
// and artist, and the station the radio stepped aside from because the user took
// Music over. The tuner sets it from Music's events and its checks; observers hear
// only of real changes. Main thread only.
class MusicState : public QObject {
    Q_OBJECT

public:
    // `playingMoved` runs after `musicPlayingChanged` has been told: the tuner's
    // derived values follow whether Music plays.
    explicit MusicState(std::function<void()> playingMoved = {}, QObject* parent = nullptr);

    const QString& liveTitle() const { return m_liveTitle; }
    void setLiveTitle(const QString& title);
    const QString& liveArtist() const { return m_liveArtist; }
    void setLiveArtist(const QString& artist);
    bool musicPlaying() const { return m_musicPlaying; }
    void setMusicPlaying(bool playing);
    const std::optional<QString>& steppedAside() const { return m_steppedAside; }
    void setSteppedAside(const std::optional<QString>& id);

Q_SIGNALS:
    void liveTitleChanged();
    void liveArtistChanged();
    void musicPlayingChanged();
    void steppedAsideChanged();

private:
    std::function<void()> m_playingMoved;
    QString m_liveTitle;
    QString m_liveArtist;
    bool m_musicPlaying = false;
    std::optional<QString> m_steppedAside;
};
