/*
 * Keeps the clock widget's time and date texts and redraws them at each minute turn while shown.
 * The pending timer's id doubles as the shown flag, so arming and cancelling the timer is what
 * shows and hides the widget.
 */
#include "ClockWidgetPresenter.h"

#include "platform/time/Clock.h"

#include <cmath>

ClockWidgetPresenter::ClockWidgetPresenter(QObject* parent, const QLocale& locale, const QTimeZone& zone)
    : QObject(parent)
    , m_text(locale, zone)
{
    refresh();
}

ClockWidgetPresenter::~ClockWidgetPresenter()
{
    // Cancels any pending minute timer, whose callback calls back into this presenter.
    setShown(false);
}

void ClockWidgetPresenter::setShown(bool shown)
{
    // The widget counts as shown exactly while a timer id is held.
    if (shown == this->shown())
        return;
    if (shown) {
        // The texts are read before arming, so they are current at once rather than up to a minute
        // late.
        refresh();
        armNextMinute();
    } else {
        Scheduler::shared().cancel(m_timer);
        m_timer = 0;
    }
    Q_EMIT shownChanged();
}

void ClockWidgetPresenter::refresh()
{
    const EpochSeconds now = Clock::shared().now();
    QString time = m_text.time(now);
    QString date = m_text.date(now);
    // The view is only told when a text actually differs.
    if (time == m_time && date == m_date)
        return;
    m_time = std::move(time);
    m_date = std::move(date);
    Q_EMIT changed();
}

void ClockWidgetPresenter::armNextMinute()
{
    // Every zone of today is a whole number of minutes off UTC, so the wall clock's
    // minute turns where the epoch's does.
    const double intoMinute = std::fmod(Clock::shared().now(), 60.0);
    // For example, now at 125.4 s gives intoMinute 5.4 and a wait of 54.6 s. A non-finite or
    // negative remainder waits a full 60 s.
    const double wait = 60.0 - (std::isfinite(intoMinute) && intoMinute >= 0 ? intoMinute : 0.0);
    m_timer = Scheduler::shared().after(wait, this, [this] {
        refresh();
        armNextMinute();
    });
}
