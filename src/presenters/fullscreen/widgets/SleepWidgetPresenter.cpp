/*
 * Turns SleepAlarm's state into what the sleep-timer corner shows. A running timer drives the moon
 * symbol, the minutes text and dim, while live and editing only choose between pill and
 * placeholder. Alarm signals, live and editing all fire the one changed signal, so every property
 * re-reads together. Each action shows the controls before passing on to the alarm.
 */
#include "SleepWidgetPresenter.h"

#include "presenters/fullscreen/FullScreenState.h"

#include "sleep/SleepAlarm.h"

SleepWidgetPresenter::SleepWidgetPresenter(SleepAlarm& sleep, FullScreenState& state, QObject* parent)
    : QObject(parent)
    , m_sleep(sleep)
    , m_state(state)
{
    connect(&sleep, &SleepAlarm::sleepEndChanged, this, &SleepWidgetPresenter::changed);
    connect(&sleep, &SleepAlarm::minutesLeftChanged, this, &SleepWidgetPresenter::changed);
}

void SleepWidgetPresenter::setLive(bool live)
{
    if (live == m_live)
        return;
    m_live = live;
    Q_EMIT changed();
}

void SleepWidgetPresenter::setEditing(bool editing)
{
    if (editing == m_editing)
        return;
    m_editing = editing;
    Q_EMIT changed();
}

bool SleepWidgetPresenter::showsPill() const
{
    // A running timer keeps the pill even with the controls hidden; live alone adds the idle pill.
    return m_sleep.isSleeping() || m_live;
}

QString SleepWidgetPresenter::symbol() const
{
    return m_sleep.isSleeping() ? QStringLiteral("moon") : QStringLiteral("moon.zzz");
}

QString SleepWidgetPresenter::text() const
{
    return m_sleep.isSleeping() ? QStringLiteral("Sleep in %1 min").arg(m_sleep.minutesLeft())
                                : QStringLiteral("Sleep timer");
}

bool SleepWidgetPresenter::dim() const
{
    return !m_sleep.isSleeping();
}

QString SleepWidgetPresenter::menuHeader() const
{
    // While sleeping, the header repeats the countdown text, e.g. "Sleep in 12 min".
    return m_sleep.isSleeping() ? text() : QStringLiteral("Sleep Timer");
}

QString SleepWidgetPresenter::presetTitle(int minutes)
{
    // 45 gives "45 Minutes", 60 gives "1 Hour", and 90 gives "1 h 30 min" from 90 / 60 = 1 and 90
    // % 60 = 30; 120 reads "2 h 0 min".
    if (minutes < 60)
        return QStringLiteral("%1 Minutes").arg(minutes);
    if (minutes == 60)
        return QStringLiteral("1 Hour");
    return QStringLiteral("%1 h %2 min").arg(minutes / 60).arg(minutes % 60);
}

void SleepWidgetPresenter::startSleep(int minutes)
{
    m_state.showControls();
    m_sleep.startSleep(minutes);
}

void SleepWidgetPresenter::stopSleep()
{
    m_state.showControls();
    m_sleep.cancelSleep();
}

void SleepWidgetPresenter::clicked()
{
    m_state.showControls();
}
