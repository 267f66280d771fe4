/*
 * Tracks which devices Music plays on, for the Playing On corner. While shown, a Scheduler repeat
 * refreshes every pollSeconds, and AirPlay state changes and menuOpened add extra refreshes. Each
 * refresh asks Speakers asynchronously, and applySpeakers keeps only the selected devices,
 * emitting changed when that list differs. A nonzero m_poll is what shown means, so hiding must
 * cancel and zero both timer ids.
 */
#include "PlayingOnWidgetPresenter.h"

#include "presenters/fullscreen/FullScreenState.h"

#include "radio/Speakers.h"

#include <QPointer>

PlayingOnWidgetPresenter::PlayingOnWidgetPresenter(Speakers& speakers, FullScreenState& state, QObject* parent,
                                                   const QLocale& locale)
    : QObject(parent)
    , m_airPlay(speakers)
    , m_state(state)
    , m_locale(locale)
{
    // Outside changes only count while shown, so a hidden widget sends no requests.
    connect(&m_airPlay, &Speakers::airPlayOnChanged, this, [this] {
        if (shown())
            refreshSpeakers();
    });
}

PlayingOnWidgetPresenter::~PlayingOnWidgetPresenter()
{
    // When shown, this cancels both scheduler timers so neither callback runs on a destroyed
    // object.
    setShown(false);
}

void PlayingOnWidgetPresenter::setShown(bool shown)
{
    if (shown == this->shown())
        return;
    Scheduler& scheduler = Scheduler::shared();
    if (shown) {
        m_poll = scheduler.every(pollSeconds, this, [this] { refreshSpeakers(); });
        // Refreshed at once here as well as on each tick of the repeat.
        refreshSpeakers();
    } else {
        scheduler.cancel(m_poll);
        scheduler.cancel(m_afterMenu);
        m_poll = 0;
        m_afterMenu = 0;
    }
    Q_EMIT shownChanged();
}

void PlayingOnWidgetPresenter::setLive(bool live)
{
    if (live == m_live)
        return;
    m_live = live;
    Q_EMIT liveChanged();
}

QString PlayingOnWidgetPresenter::symbolName() const
{
    // Any selected device whose kind is not "computer" picks the AirPlay symbol; an empty list or
    // no answer yet falls through to the laptop.
    if (m_speakers) {
        for (const AirPlayDevice& device : *m_speakers) {
            if (device.kind != QStringLiteral("computer"))
                return QStringLiteral("airplay.audio");
        }
    }
    return QStringLiteral("laptopcomputer");
}

QString PlayingOnWidgetPresenter::speakerNames() const
{
    QStringList names;
    if (m_speakers) {
        for (const AirPlayDevice& device : *m_speakers) {
            if (!device.name.isEmpty())
                names.append(device.name);
        }
    }
    return names.isEmpty() ? QStringLiteral("This Computer") : m_locale.createSeparatedList(names);
}

void PlayingOnWidgetPresenter::applySpeakers(const std::optional<QList<AirPlayDevice>>& devices)
{
    if (!devices)
        return;
    QList<AirPlayDevice> playing;
    for (const AirPlayDevice& device : *devices) {
        if (device.selected)
            playing.append(device);
    }
    // Comparing before emitting avoids a changed signal on every 10 s poll when the speakers
    // stayed the same.
    if (m_speakers == playing)
        return;
    m_speakers = std::move(playing);
    Q_EMIT changed();
}

void PlayingOnWidgetPresenter::refreshSpeakers()
{
    // The QPointer turns a reply that arrives after this presenter is destroyed into a no-op.
    const QPointer<PlayingOnWidgetPresenter> self(this);
    m_airPlay.refresh([self](const std::optional<QList<AirPlayDevice>>& devices) {
        if (self)
            self->applySpeakers(devices);
    });
}

void PlayingOnWidgetPresenter::menuOpened()
{
    m_state.showControls();
    if (!shown())
        return;
    Scheduler& scheduler = Scheduler::shared();
    // Cancelling first means repeated menu clicks leave one pending look, 1.5 s after the last
    // click.
    scheduler.cancel(m_afterMenu);
    m_afterMenu = scheduler.after(afterMenuSeconds, this, [this] {
        // Zeroed before refreshing, so a later cancel or hide does not target a timer that already
        // fired.
        m_afterMenu = 0;
        refreshSpeakers();
    });
}
