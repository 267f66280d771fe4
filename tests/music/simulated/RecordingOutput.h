#pragma once

#include "music/simulated/TrackOutput.h"
#include "platform/Clock.h"

#include <QFileInfo>
#include <QStringList>

#include <utility>

// Notes every call, with the clock reading of each seek.
class RecordingOutput final : public TrackOutput {
public:
    void load(const QString& file) override { calls.append(QStringLiteral("load ") + QFileInfo(file).fileName()); }
    void seek(double seconds) override
    {
        calls.append(QStringLiteral("seek %1").arg(seconds, 0, 'f', 2));
        lastSeek = seconds;
        lastSeekAt = Clock::shared().monotonic();
    }
    void play() override { calls.append(QStringLiteral("play")); }
    void pause() override { calls.append(QStringLiteral("pause")); }
    void stop() override { calls.append(QStringLiteral("stop")); }
    void setVolume(double volume) override { calls.append(QStringLiteral("volume %1").arg(volume, 0, 'f', 2)); }

    // The calls since the last time they were taken.
    QStringList take() { return std::exchange(calls, {}); }

    QStringList calls;
    double lastSeek = -1;
    double lastSeekAt = 0;
};
