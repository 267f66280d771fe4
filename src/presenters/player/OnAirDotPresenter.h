#pragma once

#include "platform/time/Clock.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The blinking on-air dot: every dot blinks in the same phase, from absolute time.
class OnAirDotPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the station strip")
    Q_PROPERTY(double size MEMBER dotSize CONSTANT)
    Q_PROPERTY(double coreSize MEMBER coreSize CONSTANT)
    Q_PROPERTY(double haloOpacity MEMBER haloOpacity CONSTANT)
    Q_PROPERTY(QColor color READ color CONSTANT)
    Q_PROPERTY(int milliseconds READ milliseconds CONSTANT)

public:
    static constexpr double dotSize = 11;
    static constexpr double coreSize = 6;
    static constexpr double haloOpacity = 0.25;
    static constexpr double period = 0.7;      // seconds per blink phase

    // The number of whole blink periods of this length (seconds) since 2001-01-01
    // 00:00:00 UTC; 0 for a date or period it cannot count with. Full screen blinks
    // at its own period, the player at `period`.
    static qint64 phase(EpochSeconds date, double period);
    // 1 in an odd phase, 0.35 in an even one.
    static double opacity(EpochSeconds date, double period = OnAirDotPresenter::period);

    using QObject::QObject;

    static QColor color();
    // One blink phase.
    static int milliseconds();
    Q_INVOKABLE double opacityNow() const { return opacity(Clock::shared().now()); }
};
