#pragma once

#include "presenters/Tween.h"

#include <QObject>

// The pill's animated state, shared by the menu bar that moves it and whatever
// paints it. Times are seconds on the shared clock (Clock::now()). Setting a value
// equal to the current one notifies nobody.
class PillMotion : public QObject {
    Q_OBJECT

public:
    explicit PillMotion(QObject* parent = nullptr);

    // How far the capsule has widened: 0 as wide as the icon, 1 the whole pill.
    double reveal(double time) const { return m_reveal.valueAt(time); }
    // The stop control's and the song's opacity.
    double songOpacity(double time) const { return m_song.valueAt(time); }
    // Where each motion is heading.
    double revealTarget() const { return m_reveal.to; }
    bool songShown() const { return m_song.to > 0.5; }
    // The width the capsule starts from: the icon's.
    double rolled() const { return m_rolled; }
    // Anchored at the left end instead of the right.
    bool fromLeft() const { return m_fromLeft; }
    // Nothing moves any more: a painter may stop redrawing.
    bool settledAt(double time) const { return m_reveal.settledAt(time) && m_song.settledAt(time); }

    // Motions start at `time` from where the value stands then.
    void setReveal(double target, double time, Tween::Curve curve = Tween::Curve::Jump, double duration = 0);
    void setSongShown(bool shown, double time, Tween::Curve curve = Tween::Curve::Jump, double duration = 0,
                      double delay = 0);
    void setRolled(double width);
    void setFromLeft(bool fromLeft);

Q_SIGNALS:
    void changed();

private:
    bool retarget(Tween& tween, double target, double start, Tween::Curve curve, double duration);

    Tween m_reveal{1, 1};
    Tween m_song{1, 1};
    double m_rolled = 24;
    bool m_fromLeft = false;
};
