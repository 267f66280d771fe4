#pragma once

#include "music/simulated/TrackOutput.h"
#include "platform/time/Clock.h"

#include <QFileInfo>
#include <QStringList>

#include <utility>

// Notes every call, with the clock reading of each seek, and tells what it would
// be heard playing.
class RecordingOutput final : public TrackOutput {
public:
    void warmUp() override { calls.append(QStringLiteral("warm up")); }
    void prepare(const QString& file, double startsAt) override
    {
        calls.append(QStringLiteral("prepare ") + QFileInfo(file).fileName());
        preparedStartsAt = startsAt;
    }
    void warmDecoders(const QStringList& files) override
    {
        QStringList names;
        for (const QString& file : files)
            names.append(QFileInfo(file).fileName());
        calls.append(QStringLiteral("warm decoders ") + names.join(QLatin1Char(' ')));
    }
    void load(const QString& file) override
    {
        calls.append(QStringLiteral("load ") + QFileInfo(file).fileName());
        loaded = file;
        playing = false;
    }
    void loadFollowing(const QString& file) override
    {
        calls.append(QStringLiteral("follow ") + QFileInfo(file).fileName());
        loaded = file;
        playing = false;
    }
    void seek(double seconds) override
    {
        calls.append(QStringLiteral("seek %1").arg(seconds, 0, 'f', 2));
        lastSeek = seconds;
        lastSeekAt = Clock::shared().monotonic();
    }
    void play() override
    {
        calls.append(QStringLiteral("play"));
        playing = true;
    }
    void pause() override { calls.append(QStringLiteral("pause")); }
    void stop() override
    {
        calls.append(QStringLiteral("stop"));
        loaded.clear();
        playing = false;
    }
    void setVolume(double volume) override { calls.append(QStringLiteral("volume %1").arg(volume, 0, 'f', 2)); }

    // As the output does when the sound of a file stops long before the library's
    // length: tells it where it stopped; a file that is short, not damaged, is then
    // told with its true length.
    void stopsEarly(const QString& file) const { tellEarlyEnd(file, heardPosition()); }
    void endsEarly(const QString& file, double length) const
    {
        stopsEarly(file);
        tellShortFile(file, length);
    }

    // The calls since the last time they were taken.
    QStringList take() { return std::exchange(calls, {}); }

    // Where the loaded file would be heard now, when it plays from the last seek on.
    double heardPosition() const { return lastSeek + (Clock::shared().monotonic() - lastSeekAt); }

    QStringList calls;
    QString loaded;
    bool playing = false;
    double lastSeek = -1;
    double lastSeekAt = 0;
    double preparedStartsAt = -1;  // monotonic
};
