#pragma once

#include "platform/Clock.h"

#include <QObject>
#include <QString>

// The shared state of the two-finger swipe tip: whether a new user still needs
// it, when its animation loop started, and whether it rests while the user
// scrolls. Main thread only.
class SwipeDemo : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool wanted READ wanted NOTIFY wantedChanged)
    Q_PROPERTY(bool resting READ resting NOTIFY restingChanged)
    Q_PROPERTY(double startedAt READ startedAt NOTIFY startedAtChanged)

public:
    // User-defaults flag: true once the user has swiped or stepped the dial.
    static inline const QString learnedKey = QStringLiteral("swipeLearned");
    // The tip starts again this long after the last scroll.
    static constexpr double restSeconds = 4;

    // Reads the learned flag now; the animation starts now.
    explicit SwipeDemo(QObject* parent = nullptr);

    // The application's one instance, made on first use.
    static SwipeDemo& shared();

    bool wanted() const { return m_wanted; }
    bool resting() const { return m_resting; }
    EpochSeconds startedAt() const { return m_startedAt; }

    // The user scrolls: while the tip is wanted it pauses, and starts its loop
    // again from the beginning restSeconds after the last of these calls.
    void rest();
    // The user has swiped or stepped: the tip is no longer wanted, now or after
    // a relaunch.
    void learned();

Q_SIGNALS:
    void wantedChanged(bool wanted);
    void restingChanged(bool resting);
    void startedAtChanged(double startedAt);

private:
    void setResting(bool resting);
    void setStartedAt(EpochSeconds startedAt);

    bool m_wanted;
    bool m_resting = false;
    EpochSeconds m_startedAt;
    qint64 m_restTurn = 0;  // a pending end of rest acts only while this is unchanged
};
