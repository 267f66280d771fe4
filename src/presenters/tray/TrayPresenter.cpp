/*
 * Turns the radio, the look settings and the sleep timer into what the tray shows, and shares one
 * scheduler with the rest of the application. A refresh computes the icon face, moves the live
 * pill through its states and then connects to exactly the change signals it just read. The first
 * of those signals to fire disconnects them all and posts a single refresh for the next turn of
 * the loop. The pill has three states: out, waiting to roll up, and rolling up. A turn counter
 * that rises on every roll-out and roll-up makes a delayed completion drop itself once it is
 * stale. The status menu is rebuilt as plain values each time it is asked for, and every handler
 * is guarded so it does nothing once the presenter is gone.
 */
#include "TrayPresenter.h"

#include "LivePill.h"

#include "look/Appearance.h"
#include "platform/time/Clock.h"
#include "presenters/fullscreen/widgets/SleepWidgetPresenter.h"
#include "platform/screen/ReduceMotion.h"
#include "platform/time/Scheduler.h"
#include "radio/Dial.h"
#include "radio/Lineup.h"
#include "radio/Radio.h"
#include "radio/Station.h"
#include "radio/StationArt.h"
#include "radio/StationList.h"
#include "radio/Tuner.h"
#include "sleep/SleepAlarm.h"

#include <QPointer>

#include <utility>

namespace {

// The pill's motions, in seconds.
constexpr double pillSpring = 0.35;
// Used instead of pillSpring for the first roll-out when the redesigned face applies; a comeback
// uses pillComebackSpring whichever face applies.
constexpr double pillSpringRedesigned = 0.43;
constexpr double pillComebackSpring = 0.3;
constexpr double songFadeIn = 0.3;
constexpr double songFadeInDelay = 0.1;
constexpr double songFadeInStill = 0.2;  // under Reduce Motion, and on a comeback
constexpr double songFadeOut = 0.15;
// Serves as both the length of the ease-in reveal and the delay before the pill counts as gone;
// under Reduce Motion the reveal is not animated and only the shorter delay applies.
constexpr double rollUpSeconds = 0.25;
constexpr double rollUpSecondsStill = 0.15;
// The icon's width when the tray tells none.
constexpr double plainIconWidth = 24;

// A Submenu line with no action; the caller fills its `items`.
TrayMenuItem submenu(const QString& title, const QString& symbol)
{
    TrayMenuItem item;
    item.kind = TrayMenuItem::Kind::Submenu;
    item.title = title;
    item.symbol = symbol;
    return item;
}

// Takes the item by value and returns the changed copy, so a factory result can be wrapped inline,
// as in `withSymbol(TrayMenuItem::action(...), ...)`; `checked` and `withKey` follow the same
// pattern.
TrayMenuItem withSymbol(TrayMenuItem item, const QString& symbol)
{
    item.symbol = symbol;
    return item;
}

TrayMenuItem checked(TrayMenuItem item, bool on)
{
    item.checked = on;
    return item;
}

TrayMenuItem withKey(TrayMenuItem item, const QKeySequence& key)
{
    item.key = key;
    return item;
}

} // namespace

TrayPresenter::TrayPresenter(Radio& radio, SleepAlarm& sleep, Appearance& look, TrayMenuActions actions,
                             std::function<QRect()> iconPlace, QObject* parent)
    : QObject(parent)
    , m_radio(radio)
    , m_sleep(sleep)
    , m_look(look)
    , m_actions(std::move(actions))
    , m_iconPlace(std::move(iconPlace))
{
    // Without this first refresh no signal would be connected, so no later change could ever
    // trigger a refresh; it also sets the face before anyone reads it.
    refresh();
}

TrayPresenter::~TrayPresenter() = default;

std::function<void()> TrayPresenter::withSelf(std::function<void(TrayPresenter&)> action)
{
    // The guarded pointer turns a handler chosen after this presenter is destroyed into a no-op
    // instead of a call on freed state.
    return [self = QPointer<TrayPresenter>(this), action = std::move(action)] {
        if (self)
            action(*self);
    };
}

// --- The icon ------------------------------------------------------------------------

TrayPresenter::Tracked TrayPresenter::trackedSignals(const Tuner& tuner)
{
    Tracked tracked;
    // These two are always tracked: being on decides which other signals matter, and the tooltip
    // reads the library status in every state.
    tracked.tuner = {&Tuner::isOnChanged, &Tuner::libraryStatusChanged};
    // Only an icon that is on shows what plays and where, and only then can the pill be wanted.
    if (tuner.isOn()) {
        tracked.tuner.insert(tracked.tuner.end(), {&Tuner::tunedIDChanged, &Tuner::statusChanged});
        tracked.music = {&MusicState::musicPlayingChanged, &MusicState::liveTitleChanged,
                         &MusicState::liveArtistChanged};
        tracked.lineup = {&Lineup::focusedStationChanged};
    }
    // The desktop's darkness and the player option are tracked whatever the tuner's state.
    tracked.look = {&Appearance::systemDarkChanged};
    tracked.player = {&PlayerOptions::menuBarPlayerChanged};
    return tracked;
}

void TrayPresenter::changed()
{
    // Once per arming, outside the change notification: the refresh on the next
    // turn sees this change and whatever else changes alongside it.
    for (const QMetaObject::Connection& connection : m_tracking)
        QObject::disconnect(connection);
    // Clearing here means a burst of changes from several sources reaches this method once per
    // arming.
    m_tracking.clear();
    // A refresh that is already posted will read the newest state, so posting a second one would
    // only run the work twice. This also absorbs calls from setIconGlow and setTrayInk that arrive
    // while nothing is connected.
    if (m_pending)
        return;
    m_pending = true;
    Scheduler::shared().post(this, [this] { refresh(); });
}

void TrayPresenter::refresh()
{
    // The flag is cleared first, so a change that arrives after this refresh can post a new one.
    m_pending = false;
    ++m_refreshes;
    const Tuner& tuner = m_radio.tuner();
    // The face is live only when the radio is both on and playing; on but paused gives live false.
    m_face = IconFace{tuner.isOn() && tuner.musicState().musicPlaying(), m_look.systemDark(), m_glow, m_trayInk};
    Q_EMIT refreshed();

    // The three cases. If the pill is wanted, any pending wait is dropped and the pill rolls out,
    // or springs back if it was rolling up. If it is not wanted, is out and the radio is still on,
    // a wait is armed. If the radio is off and the pill is out, it rolls up at once.
    if (pillWanted()) {
        cancelRollUpWait();
        if (!m_pillOut || m_pillRollingUp)
            rollOutPill();
    } else if (m_pillOut && m_radio.tuner().isOn()) {
        // Music paused, or the player switched off: a pause of a moment keeps the pill.
        // Armed once; a refresh that finds the pill wanted again cancels it.
        if (!m_pillRollingUp && m_rollUpWait == 0) {
            // The callback checks again because the state may have changed during the wait. It
            // emits even when it does not roll up, so viewers see rollUpWaiting turn false.
            m_rollUpWait = Scheduler::shared().after(rollUpWaitSeconds, this, [this] {
                m_rollUpWait = 0;
                if (m_pillOut && !m_pillRollingUp && !pillWanted())
                    rollUpPill();
                Q_EMIT pillChanged();
            });
            // Lets viewers see rollUpWaiting turn true.
            Q_EMIT pillChanged();
        }
    } else if (m_pillOut) {
        // With the radio off a wait armed earlier is dropped, since the roll-up happens now rather
        // than later.
        cancelRollUpWait();
        if (!m_pillRollingUp)
            rollUpPill();
    }

    // Re-arms on the signals that match the state just read; the list is longer while the tuner is
    // on.
    const Tracked tracked = trackedSignals(m_radio.tuner());
    for (const auto signal : tracked.tuner)
        m_tracking.push_back(connect(&m_radio.tuner(), signal, this, &TrayPresenter::changed));
    for (const auto signal : tracked.music)
        m_tracking.push_back(connect(&m_radio.tuner().musicState(), signal, this, &TrayPresenter::changed));
    for (const auto signal : tracked.lineup)
        m_tracking.push_back(connect(&m_radio.lineup(), signal, this, &TrayPresenter::changed));
    for (const auto signal : tracked.look)
        m_tracking.push_back(connect(&m_look, signal, this, &TrayPresenter::changed));
    for (const auto signal : tracked.player)
        m_tracking.push_back(connect(&m_look.player(), signal, this, &TrayPresenter::changed));
}

void TrayPresenter::setIconGlow(bool glow)
{
    // An unchanged glow costs no refresh.
    if (m_glow == glow)
        return;
    m_glow = glow;
    changed();
}

void TrayPresenter::setTrayInk(std::optional<QColor> ink)
{
    // Two empty optionals compare equal, so clearing an ink that is already cleared does nothing.
    if (m_trayInk == ink)
        return;
    m_trayInk = ink;
    changed();
}

QString TrayPresenter::toolTipText() const
{
    // The library's trouble comes last, under what plays: it holds until mended.
    const QString& library = m_radio.tuner().libraryStatus();
    // The library status, when there is one, goes on its own last line. For example, off with a
    // status of "X" gives the application's name followed by "\nX".
    const QString below = library.isEmpty() ? QString() : QLatin1Char('\n') + library;
    if (!m_radio.tuner().isOn())
        return QStringLiteral("Mivaro") + below;
    QString text = m_radio.lineup().focusedStation().name;
    // Where the pill has no place beside the icon, its text stands in as the second line.
    // Otherwise a known song gives, for example, "Jazz FM\nSong – Artist".
    if (pillWanted() && !pillPlace())
        text += QLatin1Char('\n') + livePillText(m_radio.lineup(), m_radio.tuner());
    else if (const MusicState& song = m_radio.tuner().musicState(); !song.liveTitle().isEmpty())
        text += QLatin1Char('\n') + song.liveTitle() + QStringLiteral(" – ") + song.liveArtist();
    return text + below;
}

void TrayPresenter::togglePanel()
{
    // An unset panelShown counts as hidden, so the click asks to show the panel; an unset show or
    // hide action does nothing.
    const bool shown = m_actions.panelShown && m_actions.panelShown();
    const auto& action = shown ? m_actions.hidePanel : m_actions.showPanel;
    if (action)
        action();
}

// --- The live pill --------------------------------------------------------------------

bool TrayPresenter::pillWanted() const
{
    return shouldShowLivePill(m_radio.tuner(), m_look);
}

std::optional<QRect> TrayPresenter::pillPlace() const
{
    // Without a callback the place is an empty rect, and besideIcon decides from that whether any
    // place exists.
    return LivePill::besideIcon(m_iconPlace ? m_iconPlace() : QRect(), LivePill::screenGeometries());
}

void TrayPresenter::setMenuOpen(bool open)
{
    // Emits only on a real change; pillWindowPlace reads this flag to hide the pill's window while
    // a menu is open.
    if (open == m_menuOpen)
        return;
    m_menuOpen = open;
    Q_EMIT pillChanged();
}

void TrayPresenter::cancelRollUpWait()
{
    // An id of zero means no wait is armed; after a cancel the id is reset to zero so
    // rollUpWaiting reads false.
    if (m_rollUpWait == 0)
        return;
    Scheduler::shared().cancel(m_rollUpWait);
    m_rollUpWait = 0;
    Q_EMIT pillChanged();
}

void TrayPresenter::rollOutPill()
{
    // Raising the turn makes a roll-up completion that is still scheduled a no-op.
    ++m_pillTurn;
    const double now = Clock::shared().now();
    // m_pillOut stays true while the pill rolls up, so reaching this with it set means a comeback
    // rather than a fresh roll-out.
    if (m_pillOut) {
        // Wanted again while rolling up: it springs back from where it is.
        m_pillRollingUp = false;
        m_pillMotion.setReveal(1, now, Tween::Curve::Spring, pillComebackSpring);
        m_pillMotion.setSongShown(true, now, Tween::Curve::EaseOut, songFadeInStill);
        Q_EMIT pillChanged();
        return;
    }
    m_pillOut = true;
    const bool still = ReduceMotion::isEnabled();
    const QRect icon = m_iconPlace ? m_iconPlace() : QRect();
    // The pill starts as wide as the icon. For example, an icon 22 wide gives 22, and an unknown
    // width of 0 gives plainIconWidth, 24.
    m_pillMotion.setRolled(icon.width() > 0 ? icon.width() : plainIconWidth);
    // Under Reduce Motion the pill is fully revealed at once and only the song fades in; otherwise
    // it springs from 0 to 1 while the song fades in after a short delay.
    m_pillMotion.setReveal(still ? 1 : 0, now);
    m_pillMotion.setFromLeft(m_liquidGlass);
    m_pillMotion.setSongShown(false, now);
    if (!still)
        m_pillMotion.setReveal(1, now, Tween::Curve::Spring, m_liquidGlass ? pillSpringRedesigned : pillSpring);
    if (still)
        m_pillMotion.setSongShown(true, now, Tween::Curve::EaseOut, songFadeInStill);
    else
        m_pillMotion.setSongShown(true, now, Tween::Curve::EaseOut, songFadeIn, songFadeInDelay);
    Q_EMIT pillChanged();
}

void TrayPresenter::rollUpPill()
{
    m_pillRollingUp = true;
    // The captured turn lets the completion below tell whether a roll-out has happened since.
    const int turn = ++m_pillTurn;
    const bool still = ReduceMotion::isEnabled();
    const double now = Clock::shared().now();
    m_pillMotion.setFromLeft(false);
    m_pillMotion.setSongShown(false, now, Tween::Curve::EaseIn, songFadeOut);
    if (!still)
        m_pillMotion.setReveal(0, now, Tween::Curve::EaseIn, rollUpSeconds);
    // A comeback meanwhile raised the turn: this end is stale.
    Scheduler::shared().after(still ? rollUpSecondsStill : rollUpSeconds, this, [this, turn] {
        // If the pill is wanted again but no roll-out has run yet, the pill is left out and
        // rolling up, which is the state from which rollOutPill springs it back.
        if (turn != m_pillTurn || pillWanted())
            return;
        m_pillOut = false;
        m_pillRollingUp = false;
        Q_EMIT pillChanged();
    });
    Q_EMIT pillChanged();
}

// --- The status menu ----------------------------------------------------------------------

QList<TrayMenuItem> TrayPresenter::statusMenu(bool includeCover, bool forDock)
{
    // Order: optional cover section, now playing, stations, the dial submenu (only with two or
    // more dials), sleep, the alarm line (only while the alarm is on), theme, then editing,
    // settings and quit.
    QList<TrayMenuItem> menu;
    if (includeCover)
        addCoverSection(menu);
    addNowPlaying(menu);
    addStations(menu);
    if (m_radio.stationList().dials().size() > 1)
        addDialSubmenu(menu);
    menu.append(TrayMenuItem::separator());
    addSleepSubmenu(menu);
    if (m_sleep.settings().alarmOn()) {
        menu.append(withSymbol(TrayMenuItem::action(QStringLiteral("Alarm: ") + m_sleep.settings().alarmSummary(),
                                                    withSelf([](TrayPresenter& tray) {
                                                        if (tray.m_actions.openSettings)
                                                            tray.m_actions.openSettings(SettingsPage::Sleep);
                                                    })),
                               QStringLiteral("alarm")));
    }
    menu.append(TrayMenuItem::separator());
    addThemeSection(menu);
    menu.append(TrayMenuItem::separator());

    // Choosing this also refreshes the library, with albums included.
    menu.append(TrayMenuItem::action(QStringLiteral("Edit Stations…"), withSelf([](TrayPresenter& tray) {
                                         if (tray.m_radio.onOpenStations)
                                             tray.m_radio.onOpenStations();
                                         // Albums too: an edit may have added some.
                                         tray.m_radio.refreshLibrary(true);
                                     })));
    menu.append(withKey(TrayMenuItem::action(QStringLiteral("Settings…"), withSelf([](TrayPresenter& tray) {
                                                 if (tray.m_actions.openSettings)
                                                     tray.m_actions.openSettings(std::nullopt);
                                             })),
                        QKeySequence(Qt::CTRL | Qt::Key_Comma)));
    menu.append(TrayMenuItem::separator());
    // The taskbar launcher's menu leaves out Quit.
    if (!forDock) {
        menu.append(withKey(TrayMenuItem::action(QStringLiteral("Quit Mivaro"), withSelf([](TrayPresenter& tray) {
                                                     if (tray.m_actions.quit)
                                                         tray.m_actions.quit();
                                                 })),
                            QKeySequence(Qt::CTRL | Qt::Key_Q)));
    }
    return menu;
}

void TrayPresenter::addCoverSection(QList<TrayMenuItem>& menu)
{
    const Station& station = m_radio.lineup().focusedStation();
    // An empty id means no station is focused, so the section is left out entirely.
    if (station.id.isEmpty())
        return;
    menu.append(TrayMenuItem::header(station.name + QStringLiteral(" Cover")));

    QList<std::pair<CoverStyle, QString>> styles;
    // Stations whose ids start with "album:" offer the mosaic style under the title "Album Cover";
    // other stations offer two styles. A custom image adds a third entry only when one is set.
    if (station.id.startsWith(QLatin1String("album:"))) {
        styles.append({CoverStyle::Mosaic, QStringLiteral("Album Cover")});
    } else {
        styles.append({CoverStyle::Mosaic, QStringLiteral("Mosaic")});
        styles.append({CoverStyle::AppleMusic, QStringLiteral("Same as Music")});
    }
    if (!station.customCover.isNull())
        styles.append({CoverStyle::Custom, QStringLiteral("Your Image")});
    // The effective style, not the stored one, decides which entry carries the check.
    const CoverStyle current = station.effectiveCoverStyle();
    for (const auto& [style, title] : std::as_const(styles)) {
        // The station id is captured when the menu is built, so the style goes to that station
        // even if the needle has moved by the time it is chosen.
        menu.append(checked(TrayMenuItem::action(title, withSelf([style = style, id = station.id](TrayPresenter& tray) {
                                                     tray.m_radio.stationArt().setCoverStyle(style, id);
                                                 })),
                            style == current));
    }
    // These two act on the station under the needle when chosen.
    menu.append(TrayMenuItem::action(QStringLiteral("Choose Cover Image…"),
                                     withSelf([](TrayPresenter& tray) { tray.m_radio.stationArt().chooseCover(); })));
    menu.append(TrayMenuItem::action(QStringLiteral("Paste Cover"),
                                     withSelf([](TrayPresenter& tray) { tray.m_radio.pasteCover(); })));
    menu.append(TrayMenuItem::separator());
}

void TrayPresenter::addNowPlaying(QList<TrayMenuItem>& menu)
{
    const QString& title = m_radio.tuner().musicState().liveTitle();
    // No live title means no now-playing line and no separator after it.
    if (title.isEmpty())
        return;
    TrayMenuItem line;
    line.kind = TrayMenuItem::Kind::NowPlaying;
    line.title = title;
    line.detail = m_radio.tuner().musicState().liveArtist();
    line.artwork = m_radio.stationArt().nowArtwork();
    // Disabled: the line shows the song and never acts.
    line.enabled = false;
    menu.append(line);
    menu.append(TrayMenuItem::separator());
}

void TrayPresenter::addStations(QList<TrayMenuItem>& menu)
{
    menu.append(TrayMenuItem::header(QStringLiteral("Stations")));
    const QList<Station>& stations = m_radio.lineup().stations();
    const std::optional<QString>& tuned = m_radio.tuner().tunedID();
    for (int index = 0; index < stations.size(); ++index) {
        const Station& station = stations.at(index);
        TrayMenuItem item = TrayMenuItem::action(
            station.name, withSelf([index](TrayPresenter& tray) { tray.m_radio.tuneToIndex(index); }));
        // Placeholder stations show a power symbol instead of a cover, and never both.
        if (station.isPlaceholder())
            item.symbol = QStringLiteral("power");
        else
            item.cover = station.shownThumbnailLater(TrayMenuItem::coverPixels);
        // A station is checked only while the radio is on. An empty tuned id never equals a
        // station's id.
        item.checked = m_radio.tuner().isOn() && tuned == station.id;
        menu.append(item);
    }
}

void TrayPresenter::addDialSubmenu(QList<TrayMenuItem>& menu)
{
    QString current;
    for (const Dial& dial : m_radio.stationList().dials()) {
        // If no dial matches the current id, the title reads "Dial: " with nothing after it.
        if (dial.id == m_radio.stationList().dialID()) {
            current = dial.name;
            break;
        }
    }
    TrayMenuItem dials = submenu(QStringLiteral("Dial: ") + current, QStringLiteral("dial.medium"));
    for (const Dial& dial : m_radio.stationList().dials()) {
        dials.items.append(checked(TrayMenuItem::action(dial.name, withSelf([id = dial.id](TrayPresenter& tray) {
                                                            tray.m_radio.switchDial(id);
                                                        })),
                                   dial.id == m_radio.stationList().dialID()));
    }
    dials.items.append(TrayMenuItem::separator());
    dials.items.append(TrayMenuItem::action(QStringLiteral("Edit Dials…"), withSelf([](TrayPresenter& tray) {
                                                if (tray.m_actions.openSettings)
                                                    tray.m_actions.openSettings(SettingsPage::Dials);
                                            })));
    menu.append(dials);
}

void TrayPresenter::addSleepSubmenu(QList<TrayMenuItem>& menu)
{
    const bool sleeping = m_sleep.isSleeping();
    // For example, 12 minutes left gives "Sleep Timer: 12 min left".
    const QString title = sleeping
        ? QStringLiteral("Sleep Timer: ") + QString::number(m_sleep.minutesLeft()) + QStringLiteral(" min left")
        : QStringLiteral("Sleep Timer");
    TrayMenuItem sleep = submenu(title, QStringLiteral("moon.zzz"));
    // The sleep items act on the timer itself, whatever becomes of the tray.
    const QPointer<SleepAlarm> timer(&m_sleep);
    sleep.items.append(checked(TrayMenuItem::action(QStringLiteral("Off"),
                                                    [timer] {
                                                        if (timer)
                                                            timer->cancelSleep();
                                                    }),
                               !sleeping));
    for (const int minutes : SleepAlarm::presets) {
        sleep.items.append(TrayMenuItem::action(SleepWidgetPresenter::presetTitle(minutes), [timer, minutes] {
            if (timer)
                timer->startSleep(minutes);
        }));
    }
    sleep.items.append(TrayMenuItem::separator());
    sleep.items.append(TrayMenuItem::action(QStringLiteral("Sleep & Alarm Settings…"), withSelf([](TrayPresenter& tray) {
                                                if (tray.m_actions.openSettings)
                                                    tray.m_actions.openSettings(SettingsPage::Sleep);
                                            })));
    menu.append(sleep);
}

void TrayPresenter::addThemeSection(QList<TrayMenuItem>& menu)
{
    // The header names the slot that a choice edits: with the night switch off it is "Theme", with
    // it on it is "Theme at Night" while the desktop is dark and "Theme by Day" otherwise.
    const bool night = m_look.nightSwitch();
    const bool atNight = night && m_look.systemDark();
    menu.append(TrayMenuItem::header(!night ? QStringLiteral("Theme")
                                     : atNight ? QStringLiteral("Theme at Night")
                                               : QStringLiteral("Theme by Day")));
    const ThemeStyle edited = atNight ? m_look.nightTheme() : m_look.dayTheme();
    const struct {
        ThemeStyle theme;
        const char* title;
        const char* symbol;
    } themes[] = {
        {ThemeStyle::Classic, "Classic", "sun.horizon"},
        {ThemeStyle::Glass, "Glass", "circle.lefthalf.filled"},
        {ThemeStyle::Custom, "Custom", "paintpalette"},
    };
    for (const auto& entry : themes) {
        // Night and dark are asked again when chosen: the menu may have stayed open across a change.
        TrayMenuItem item = TrayMenuItem::action(QString::fromLatin1(entry.title),
                                                 withSelf([theme = entry.theme](TrayPresenter& tray) {
                                                     if (tray.m_look.nightSwitch() && tray.m_look.systemDark())
                                                         tray.m_look.setNightTheme(theme);
                                                     else
                                                         tray.m_look.setDayTheme(theme);
                                                 }));
        item.symbol = QString::fromLatin1(entry.symbol);
        // The check shows the theme of the slot being edited, which is not always the theme in
        // effect.
        item.checked = entry.theme == edited;
        menu.append(item);
    }
    // The extra edit entry follows the theme in effect, not the edited slot; Classic adds none.
    const ThemeStyle effective = m_look.effectiveTheme();
    if (effective == ThemeStyle::Custom) {
        menu.append(TrayMenuItem::action(QStringLiteral("Edit Custom Colors…"), withSelf([](TrayPresenter& tray) {
                                             if (tray.m_actions.openCustomColors)
                                                 tray.m_actions.openCustomColors();
                                         })));
    } else if (effective == ThemeStyle::Glass) {
        menu.append(TrayMenuItem::action(QStringLiteral("Edit Glass Accent…"), withSelf([](TrayPresenter& tray) {
                                             if (tray.m_actions.openGlassAccent)
                                                 tray.m_actions.openGlassAccent();
                                         })));
    }
}
