#pragma once

#include "platform/time/Clock.h"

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
    // The system-wide scrolling direction: true (or absent) for natural scrolling.
    static inline const QString scrollDirectionKey = QStringLiteral("com.apple.swipescrolldirection");
    // The tip starts again this long after the last scroll.
    static constexpr double restSeconds = 4;
    // One loop of the animation, and its timetable in seconds from the loop's start:
    // the fingers come down, swipe, lift; the strip leans with the swipe and eases back.
    static constexpr double loopSeconds = 3.6;
    static constexpr double downFrom = 0.6;
    static constexpr double downTo = 0.85;
    static constexpr double swipeFrom = 0.9;
    static constexpr double swipeTo = 1.7;
    static constexpr double liftFrom = 1.85;
    static constexpr double liftTo = 2.1;
    static constexpr double backFrom = 1.95;
    static constexpr double backTo = 2.45;
    // Frames per second the motion needs: a hint that need not be fluid. At this
    // rate the fingertips and the covers step at most 6 points a frame, at the
    // swipe's fastest.
    static constexpr double frameRate = 15;
    // The pair of fingertips' width in points, at scale 1.
    static constexpr double pairWidth = 45;

    // The animation at one instant: each number eases between its ends.
    struct Moment {
        double swipe = 0;    // 0...1: how far the fingers have travelled in this loop
        double fingers = 0;  // 0...1: how far the fingertips are down (0: lifted, unseen)
        double lean = 0;     // 0...0.34: how far the strip leans along with the swipe
    };

    // Where the pair of fingertips is drawn, around its resting place on the strip.
    struct Fingertips {
        double scale = 1;    // around the pair's centre
        double opacity = 0;
        double x = 0;        // points to the right
        double y = 0;        // points down
        bool operator==(const Fingertips&) const = default;
    };

    // What a frame shows of a moment, in steps one can see: the fingertips on whole
    // points, their scale in steps of one point of the pair's width, their opacity
    // in 32 steps (lifted, they stand wherever they last stood), and the lean in
    // whole points of the middle cover's shift, `leanPoints` at a lean of 1. A moment
    // that shows alike to the last one needs no frame.
    struct Frame {
        Fingertips tips;
        double lean = 0;
        bool operator==(const Frame&) const = default;
    };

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
    // Shows the tip again from the beginning of its loop, ending any rest.
    void replay();

    // The animation at a date; dates before the loop started give its beginning.
    Moment moment(EpochSeconds date) const;
    // The animation holds still from a date until the returned one: the date itself
    // while it moves, else the next date it moves at. A view needs no frames before.
    EpochSeconds stillUntil(EpochSeconds date) const;
    // The fingertips of a moment. With natural scrolling they start right of centre
    // and move left; with the other direction, the mirror image.
    static Fingertips fingertips(const Moment& moment, bool naturalScrolling);
    // The frame showing a moment, after the one that showed `last`.
    static Frame frame(const Moment& moment, bool naturalScrolling, double leanPoints, const Frame& last);
    // The system's scrolling direction, read anew at each call (the user may change
    // it at any time): the stored flag, natural when absent or not a flag.
    static bool naturalScrolling();

Q_SIGNALS:
    void wantedChanged(bool wanted);
    void restingChanged(bool resting);
    void startedAtChanged(double startedAt);

private:
    // Seconds into the loop at a date.
    double loopTime(EpochSeconds date) const;
    void setResting(bool resting);
    void setStartedAt(EpochSeconds startedAt);
    void setWanted(bool wanted);

    bool m_wanted;
    bool m_resting = false;
    EpochSeconds m_startedAt;
    qint64 m_restTurn = 0;  // a pending end of rest acts only while this is unchanged
};
