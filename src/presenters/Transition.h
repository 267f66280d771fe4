#pragma once

#include "presenters/Tween.h"

#include "platform/time/Scheduler.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// How far something has come in, from 0 (gone) to 1 (all there), eased over a
// duration on the shared clock. A frame timer on the shared scheduler moves it and
// runs only while it moves, so a view binds to `progress` with no animation of its
// own, and a test on virtual time finds it exactly where the clock says. Main
// thread only.
class Transition : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by a presenter")
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)

public:
    static constexpr double framesPerSecond = 60;

    explicit Transition(Tween::Curve curve, double progress = 0, QObject* parent = nullptr);
    // Moving at `steps` a second rather than every frame: a slow change over a
    // whole window costs a full repaint each step.
    Transition(Tween::Curve curve, double progress, double steps, QObject* parent);

    double progress() const { return m_progress; }
    // Where it is heading.
    double target() const { return m_tween.to; }
    bool moving() const { return m_frames != 0; }

    // Heads for target from where it stands now, over seconds (at once for none);
    // already heading there, it keeps its pace.
    void moveTo(double target, double seconds);
    // Starts over at `from` and heads for `to`.
    void run(double from, double to, double seconds);

Q_SIGNALS:
    void progressChanged();
    // A timed run (of more than 0 s) came to its end at its target (not when another
    // run took over); a run of 0 s is at its target at once, and tells nothing.
    void arrived();

private:
    void frame();
    void stop();
    void setProgress(double progress);

    Tween::Curve m_curve;
    double m_steps = framesPerSecond;
    Tween m_tween;
    double m_progress;
    TimerId m_frames = 0;
    TimerId m_end = 0;
};
