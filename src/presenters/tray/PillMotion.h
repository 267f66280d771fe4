#pragma once

#include <QObject>

// One animated number: where it stands at any moment of the shared clock, so a
// painter asks for the value at its frame's time and no timer drives the motion.
struct Tween {
    // Spring: critically damped, settling by its response. The eases are the
    // standard cubic curves (0.42, 0, 1, 1) and (0, 0, 0.58, 1).
    enum class Curve { Jump, Spring, EaseIn, EaseOut };

    double from = 0;
    double to = 0;
    double start = 0;     // seconds on the clock at which the motion begins
    double duration = 0;  // the response, for a spring
    Curve curve = Curve::Jump;

    double valueAt(double time) const;
    // Done: the value stands at `to` (a spring within a thousandth of the way).
    bool settledAt(double time) const;

    // The share of the way a critically damped spring has gone after t seconds:
    // 1 − (1 + ωt)·e^(−ωt), ω = 2π / response.
    static double spring(double t, double response);
};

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
