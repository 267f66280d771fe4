#pragma once

#include "platform/time/Scheduler.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class FullScreenSettings;
class FullScreenState;

// The covers' swap, by hand and by itself: every "seconds" of the settings (none
// below 1) the covers swap, the timer starting afresh whenever the interval or the
// count of cover clicks changes, so the next swap comes a full interval after a
// click. Each swap carries its duration to the views (0.5 s for a click, 1.4 s by
// itself; a change made otherwise jumps). Runs while full screen's view shows.
// Main thread only; timers on the shared scheduler.
class FullScreenCoverSwap : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by full screen's scene")
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(int milliseconds READ milliseconds NOTIFY millisecondsChanged)

public:
    static constexpr double clickSeconds = 0.5;
    static constexpr double automaticSeconds = 1.4;

    FullScreenCoverSwap(FullScreenState& state, FullScreenSettings& settings, QObject* parent = nullptr);

    bool running() const { return m_running; }
    void setRunning(bool running);
    // How long the change of the swapped covers under way takes; 0 for a jump.
    int milliseconds() const { return m_milliseconds; }
    // What the loop runs for: "seconds/clicks"; a change starts it anew.
    QString identity() const;
    bool pending() const { return m_timer != 0; }

    // The user clicked a cover: they swap in 0.5 s and the next automatic swap comes
    // a full interval later.
    Q_INVOKABLE void click();

Q_SIGNALS:
    void runningChanged();
    void millisecondsChanged();

private:
    void restart();
    void schedule(double seconds);
    void carry(double seconds);

    FullScreenState& m_state;
    FullScreenSettings& m_settings;
    bool m_running = false;
    int m_milliseconds = 0;
    TimerId m_timer = 0;
    TimerId m_settle = 0;
};
