/*
 * Serves the General page by reading live state from the lineup, the player window and the
 * presence mirror, and forwarding each switch or button to the presence mirror or to the injected
 * settings actions. Nothing is cached here: every getter reads its source afresh. The single
 * changed signal is raised whenever any of the five watched source signals fires, so the page
 * re-reads all properties together. The feedback callbacks are public members that the application
 * sets after construction.
 */
#include "GeneralPagePresenter.h"

#include "CallIfSet.h"
#include "PresenceMirror.h"

#include "radio/Lineup.h"
#include "presenters/panel/PlayerWindowState.h"

GeneralPagePresenter::GeneralPagePresenter(const Lineup& lineup, const PlayerWindowState& playerWindow,
                                           PresenceMirror& presence, SettingsActions actions, QObject* parent)
    : QObject(parent)
    , m_lineup(lineup)
    , m_playerWindow(playerWindow)
    , m_presence(presence)
    , m_actions(std::move(actions))
{
    connect(&m_playerWindow, &PlayerWindowState::pinnedChanged, this, &GeneralPagePresenter::changed);
    connect(&m_lineup, &Lineup::stationsChanged, this, &GeneralPagePresenter::changed);
    connect(&presence, &PresenceMirror::showInTaskbarChanged, this, &GeneralPagePresenter::changed);
    connect(&presence, &PresenceMirror::trayIconChanged, this, &GeneralPagePresenter::changed);
    connect(&presence, &PresenceMirror::trayRunningChanged, this, &GeneralPagePresenter::changed);
}

bool GeneralPagePresenter::trayIcon() const
{
    return m_presence.trayIcon();
}

bool GeneralPagePresenter::pinned() const
{
    return m_playerWindow.pinned();
}

bool GeneralPagePresenter::trayIconEnabled() const
{
    // The tray switch is enabled exactly when Mivaro shows in the taskbar, because out of it the
    // tray icon is the way left to reach the app.
    return m_presence.showInTaskbar();
}

QString GeneralPagePresenter::trayIconDetail() const
{
    // A desktop may have no tray at all: said, rather than a switch that shows an icon nobody sees.
    if (!m_presence.trayRunning())
        return QStringLiteral("No tray is running; the icon shows when one starts.");
    return m_presence.showInTaskbar() ? QStringLiteral("Turn it off to keep Mivaro in the taskbar only.")
                                   : QStringLiteral("Stays on while Mivaro isn't in the taskbar, so you can always reach it.");
}

bool GeneralPagePresenter::tipsEnabled() const
{
    // Needs at least two stations, for example the placeholder plus one real station; replayTips
    // checks the same rule before it acts.
    return m_lineup.stations().size() >= 2;
}

void GeneralPagePresenter::setOpenAtLogin(bool on)
{
    m_presence.setOpenAtLogin(on);
}

void GeneralPagePresenter::setPinned(bool on)
{
    callIfSet(m_actions.setPinned, on);
}

void GeneralPagePresenter::setShowInTaskbar(bool on)
{
    callIfSet(m_actions.setShowInTaskbar, on);
}

void GeneralPagePresenter::setTrayIcon(bool on)
{
    // A click while the switch is greyed is not forwarded, but the signal below still fires so the
    // view resets.
    if (trayIconEnabled())
        callIfSet(m_actions.setTrayIcon, on);
    // A switch the click flipped springs back to the model when that stayed.
    Q_EMIT changed();
}

void GeneralPagePresenter::replayTips()
{
    if (tipsEnabled())
        callIfSet(m_actions.replayTips);
}

void GeneralPagePresenter::giveFeedback()
{
    callIfSet(openFeedbackForm);
}

void GeneralPagePresenter::writeEmail()
{
    callIfSet(writeFeedbackEmail);
}

void GeneralPagePresenter::appeared()
{
    m_presence.refresh();
}
