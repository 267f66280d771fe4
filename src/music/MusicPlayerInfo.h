#pragma once

#include "platform/process/NotificationCenter.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

// Music's player notification: what Music plays, posted whenever a track starts,
// playback moves to another track, pauses, resumes or stops. Its name and keys are
// spelled here only; readers and the simulated Music app go through this type.
struct MusicPlayerInfo {
    enum class State { Playing, Paused, Stopped };

    static inline const QString notificationName = QStringLiteral("com.apple.Music.playerInfo");

    QString name;                // empty when absent or not a text
    QString artist;              // empty when absent or not a text
    std::optional<State> state;  // none when absent, not a text, or no state Music posts

    bool operator==(const MusicPlayerInfo&) const = default;

    // Reads a notification's details; odd or missing entries read as above.
    static MusicPlayerInfo fromUserInfo(const QVariantMap& userInfo);
    // The details as Music posts them; no "Player State" without a state.
    QVariantMap toUserInfo() const;

    // Main thread: handler receives every player notification until context is destroyed.
    static NotificationCenter::ObserverId observe(QObject* context, std::function<void(const MusicPlayerInfo&)> handler);
    // Any thread.
    void post() const;
};
