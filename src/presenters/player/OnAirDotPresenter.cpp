/*
 * Derives the dot's blink from the clock alone by counting whole periods since a shared reference
 * date, so every dot drawn at once agrees.
 */
#include "OnAirDotPresenter.h"

#include "look/ThemePalette.h"

#include <cmath>

qint64 OnAirDotPresenter::phase(EpochSeconds date, double period)
{
    // Also rejects a NaN period, which fails every comparison.
    if (!(period > 0))
        return 0;
    const double phases = std::floor((date - referenceDate) / period);
    // Beyond ±2^62 the count would not fit (nor mean anything).
    constexpr double limit = 4.6e18;
    if (!std::isfinite(phases) || std::abs(phases) > limit)
        return 0;
    return qint64(phases);
}

double OnAirDotPresenter::opacity(EpochSeconds date, double period)
{
    // A negative phase before the reference gives a remainder of -1, so it still counts as odd.
    return phase(date, period) % 2 != 0 ? 1.0 : 0.35;
}

QColor OnAirDotPresenter::color()
{
    return Palette::onAirRed().color();
}

int OnAirDotPresenter::milliseconds() { return int(std::lround(period * 1000)); }
