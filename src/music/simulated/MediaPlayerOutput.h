#pragma once

#include "TrackOutput.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

class QAudioOutput;
class QMediaPlayer;

// The computer's sound output through Qt Multimedia: a QMediaPlayer with a
// QAudioOutput on the default device. A seek asked for while the file still
// loads (or before it plays) is made once it is loaded and under way, moved on by
// the time that took while playing.
// A file that can't be decoded or played gives one line on standard error, once
// per file, and silence. Main thread only.
class MediaPlayerOutput final : public QObject, public TrackOutput {
    Q_OBJECT
public:
    explicit MediaPlayerOutput(QObject* parent = nullptr);
    ~MediaPlayerOutput() override;

    void load(const QString& file) override;
    void seek(double seconds) override;
    void play() override;
    void pause() override;
    void stop() override;
    void setVolume(double volume) override;

    // Where the output stands in its file, in seconds; whether it plays.
    double position() const;
    bool isPlaying() const;

private:
    bool seekable() const;
    void applyPendingSeek();
    void report(const QString& why);

    QMediaPlayer* m_player;
    QAudioOutput* m_audio;
    QString m_file;
    bool m_playing = false;
    std::optional<double> m_pendingSeek;
    double m_pendingSince = 0;  // monotonic seconds
    QSet<QString> m_reported;
};
