/*
 * Opens, closes and re-fits the full-screen window, and opens it by itself when an idle check
 * finds the user away while music plays. A timer calls idleTick every idleCheckSeconds. idleTick
 * stamps a new tick and asks the desktop for idle seconds, and checkIdle then asks in turn whether
 * the screen is locked and whether display sleep is blocked, dropping any answer whose tick is no
 * longer current. m_open is the shared flag that open sets and close clears, together with the
 * window, the awake hold and the state. Display callbacks hold a QPointer, and the destructor
 * clears them and cancels the timer.
 */
#include "FullScreenController.h"

#include "music/MusicVolume.h"
#include "platform/process/DebugLog.h"
#include "platform/desktop/ScreenSaverInhibitor.h"
#include "radio/Radio.h"
#include "radio/Tuner.h"

#include <QPointer>

FullScreenController::FullScreenController(Radio& radio, SleepAlarm& sleep, ListeningStats& stats,
                                           MusicVolume& volume, Services services, QObject* parent)
    : QObject(parent)
    , m_radio(radio)
    , m_sleep(sleep)
    , m_stats(stats)
    , m_volume(volume)
    , m_display(services.display)
    , m_settings(services.settings)
    , m_desktop(services.desktop)
    , m_awake(services.awake ? std::move(services.awake) : std::make_unique<ScreenSaverInhibitor>())
{
    // Full screen is closed before onSettings gets the page; with no onSettings set, the request
    // only closes it.
    m_state.openSettings = [this](std::optional<SettingsPage> page) {
        close();
        if (onSettings)
            onSettings(page);
    };
    // A call that arrives after close leaves the pointer alone.
    m_state.hidePointer = [this] {
        if (m_open)
            m_display.hidePointer();
    };
    // The timer runs for the controller's whole life and is cancelled only in the destructor.
    m_idleTimer = Scheduler::shared().every(idleCheckSeconds, this, [this] { idleTick(); });
    m_settings.refreshMacIdleSettings();
    // The display keeps these callbacks, so they check the QPointer and do nothing once this
    // controller is gone.
    m_display.screensChanged = [self = QPointer<FullScreenController>(this)] {
        if (self)
            self->refit();
    };
    // A window gone by another way is full screen closed: the next opening shows it again.
    m_display.windowLost = [self = QPointer<FullScreenController>(this)] {
        if (self)
            self->close();
    };
}

FullScreenController::~FullScreenController()
{
    // The timer and callbacks go first, so no tick or display event reaches an object being torn
    // down.
    Scheduler::shared().cancel(m_idleTimer);
    m_display.screensChanged = nullptr;
    m_display.windowLost = nullptr;
    if (m_awake->held())
        m_awake->end();
}

// Each candidate counts only if it is among screens. For example, with setting "B" not connected
// and preferred "A" connected, the result is "A"; an empty setting or primary is skipped.
std::optional<QString> FullScreenController::chooseScreen(const QString& setting,
                                                          const std::optional<QString>& preferred,
                                                          const QStringList& screens, const QString& primary)
{
    if (!setting.isEmpty() && screens.contains(setting))
        return setting;
    if (preferred && screens.contains(*preferred))
        return preferred;
    if (!primary.isEmpty() && screens.contains(primary))
        return primary;
    if (!screens.isEmpty())
        return screens.first();
    return std::nullopt;
}

void FullScreenController::open(const std::optional<QString>& preferredScreen, bool automatic, bool editWidgets)
{
    // An open window keeps its screen: only the editing flag and raising happen, and no signal is
    // sent.
    if (m_open) {
        if (editWidgets)
            m_state.setEditing(true);
        m_display.raiseWindow();
        return;
    }
    const std::optional<QString> screen =
        chooseScreen(m_settings.screen(), preferredScreen, m_display.screens(), m_display.primaryScreen());
    // With no screens, m_open stays false and openChanged is not emitted.
    if (!screen)
        return;
    if (editWidgets)
        m_state.setEditing(true);
    // The window shows before m_open and openChanged, so listeners find it already on screen; the
    // awake hold starts only after onOpen.
    m_display.showWindow(*screen);
    m_open = true;
    Q_EMIT openChanged();
    if (onOpen)
        onOpen();
    m_awake->begin(awakeReason);
    m_state.showControls();
    m_volume.refresh();
    debugLog([&]() -> QString {
        return QStringLiteral("full screen open on ") + *screen
            + (automatic ? QStringLiteral(" (stepped away)") : QString());
    });
}

void FullScreenController::toggle(const std::optional<QString>& preferredScreen, bool editWidgets)
{
    // Open but not showing falls through to open, which only raises the window.
    if (!editWidgets && m_open && m_display.windowShows())
        return close();
    open(preferredScreen, false, editWidgets);
}

void FullScreenController::close()
{
    // Closing twice does nothing the second time and sends no second signal.
    if (!m_open)
        return;
    m_open = false;
    m_state.reset();
    m_awake->end();
    m_display.hideWindow();
    Q_EMIT openChanged();
    // The panel comes back at once, not after the fade.
    if (onClose)
        onClose();
    debugLog([]() -> QString { return QStringLiteral("full screen closed"); });
}

bool FullScreenController::handleEscape()
{
    // Each Esc leaves one level: the selection, then editing, then the dial list; true means it
    // was consumed.
    if (m_state.editing()) {
        if (m_state.selected())
            m_state.setSelected(std::nullopt);
        else
            m_state.setEditing(false);
        return true;
    }
    if (m_state.dialsOpen()) {
        m_state.setDialsOpen(false);
        return true;
    }
    return false;
}

void FullScreenController::refit()
{
    if (!m_open)
        return;
    const QStringList screens = m_display.screens();
    const QString own = m_display.windowScreen();
    // An empty setting is passed, so the saved screen setting cannot pull the window away from its
    // own screen while that screen still exists.
    const std::optional<QString> target =
        chooseScreen(QString(), own.isEmpty() ? std::nullopt : std::optional<QString>(own), screens,
                     m_display.primaryScreen());
    if (target)
        m_display.fitWindow(*target);
}

bool FullScreenController::mayStartAlone() const
{
    // Both the idle tick and every later answer of the check go through this, so opening by hand
    // or turning the setting off stops a check under way.
    return m_settings.autoStart() && !m_open;
}

void FullScreenController::idleTick()
{
    if (!mayStartAlone())
        return;
    // The tick goes up before the request, so only the newest request's answers pass the check in
    // checkIdle.
    const quint64 tick = ++m_tick;
    m_desktop.readIdleSeconds(this, [this, tick](double idle) { checkIdle(idle, tick); });
}

void FullScreenController::checkIdle(double idleSeconds, quint64 tick)
{
    // A stale answer, or one arriving after full screen opened, ends here.
    if (tick != m_tick || !mayStartAlone())
        return;
    // Only checks finding under activeBelowSeconds of idleness count toward the re-probe, even
    // when the radio is off.
    if (idleSeconds < activeBelowSeconds) {
        // The 1st, 61st, 121st… active check: at most once in five minutes of activity.
        if (++m_timersRead % reprobeEveryActiveTicks == 1)
            m_settings.refreshMacIdleSettings();
    }
    // Without a tuner that is on and playing music, no automatic opening happens.
    if (!m_radio.tuner().isOn() || !m_radio.tuner().musicState().musicPlaying())
        return;
    if (idleSeconds < m_settings.autoStartThreshold())
        return;
    // Each asynchronous answer checks the tick again, so a newer idle tick cancels the older
    // chain.
    m_desktop.readScreenLocked(this, [this, tick](bool locked) {
        if (tick != m_tick || locked)
            return;
        m_desktop.readDisplaySleepBlocked(this, [this, tick](bool blocked) {
            // The radio or settings may have changed while the answers came, so everything is
            // checked again before opening.
            if (tick != m_tick || blocked || !mayStartAlone() || !m_radio.tuner().isOn()
                || !m_radio.tuner().musicState().musicPlaying())
                return;
            open(std::nullopt, true, false);
            m_desktop.declareUserActivity();
        });
    });
}
