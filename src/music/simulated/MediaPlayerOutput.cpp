#include "MediaPlayerOutput.h"

#include "MusicLibrary.h"

#include "platform/AudioOutput.h"
#include "platform/Clock.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

template <>
TrackOutput& SharedInstance<TrackOutput>::fallback()
{
    // Kept for the life of the process: Qt Multimedia's objects must not outlive Qt.
    static MediaPlayerOutput* const output = new MediaPlayerOutput;
    return *output;
}

MediaPlayerOutput::MediaPlayerOutput(QObject* parent)
    : QObject(parent)
{
    AudioOutput::pinMediaBackend();
    m_player = new QMediaPlayer(this);
    m_audio = new QAudioOutput(this);
    m_player->setAudioOutput(m_audio);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::InvalidMedia)
            report(QStringLiteral("it can't be decoded"));
        else
            applyPendingSeek();
    });
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, [this] { applyPendingSeek(); });
    connect(m_player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& text) { report(text); });
}

MediaPlayerOutput::~MediaPlayerOutput() = default;

void MediaPlayerOutput::load(const QString& file)
{
    m_pendingSeek.reset();
    m_playing = false;
    m_file = file;
    m_player->stop();
    m_player->setSource(QUrl::fromLocalFile(file));
}

void MediaPlayerOutput::seek(double seconds)
{
    if (seekable()) {
        m_player->setPosition(qint64(seconds * 1000));
        return;
    }
    m_pendingSeek = seconds;
    m_pendingSince = Clock::shared().monotonic();
    // A file shorter than its song stops at its end: a jump back into it plays again.
    if (m_playing && m_player->playbackState() == QMediaPlayer::StoppedState && !m_file.isEmpty())
        m_player->play();
}

void MediaPlayerOutput::play()
{
    if (m_pendingSeek && !m_playing)
        m_pendingSince = Clock::shared().monotonic();  // the pending position moves from now on
    m_playing = true;
    m_player->play();
}

void MediaPlayerOutput::pause()
{
    if (m_pendingSeek && m_playing)
        *m_pendingSeek += Clock::shared().monotonic() - m_pendingSince;
    m_playing = false;
    m_player->pause();
}

void MediaPlayerOutput::stop()
{
    m_pendingSeek.reset();
    m_playing = false;
    m_file.clear();
    m_player->stop();
    m_player->setSource(QUrl());
}

void MediaPlayerOutput::setVolume(double volume)
{
    m_audio->setVolume(float(std::clamp(volume, 0.0, 1.0)));
}

double MediaPlayerOutput::position() const
{
    return m_player->position() / 1000.0;
}

bool MediaPlayerOutput::isPlaying() const
{
    return m_player->playbackState() == QMediaPlayer::PlayingState;
}

bool MediaPlayerOutput::seekable() const
{
    // A position set on a stopped player is lost when it starts, and so is one set
    // while GStreamer still sets its pipeline up (loaded, not yet buffered).
    if (m_player->playbackState() == QMediaPlayer::StoppedState)
        return false;
    switch (m_player->mediaStatus()) {
    case QMediaPlayer::BufferedMedia:
    case QMediaPlayer::EndOfMedia:
        return true;
    default:
        return false;
    }
}

void MediaPlayerOutput::applyPendingSeek()
{
    if (!m_pendingSeek || !seekable())
        return;
    const double late = m_playing ? Clock::shared().monotonic() - m_pendingSince : 0;
    const double seconds = *m_pendingSeek + late;
    m_pendingSeek.reset();
    m_player->setPosition(qint64(seconds * 1000));
}

void MediaPlayerOutput::report(const QString& why)
{
    if (m_file.isEmpty() || m_reported.contains(m_file))
        return;
    m_reported.insert(m_file);
    reportMusicLibraryLine(QStringLiteral("Mivaro: the simulated Music app plays %1 silently: %2").arg(quotedForReport(m_file), why));
}
