/*
 * Drives the tray icon, its tooltip, its status menu and the live pill window beside it, all from
 * the radio's and the appearance's state. `refresh` redraws the icon only when its live, dark or
 * glow look changes, resets the tooltip, decides whether the pill rolls out, waits or rolls up,
 * and then connects the signals worth watching; the first of them to fire runs `changed`, which
 * disconnects them all and posts a single refresh. The pill's state lives in `m_pillOut`,
 * `m_pillRollingUp`, `m_pillTurn` and `m_rollUpWait`, and every step of it emits `pillChanged`,
 * which `placePill` answers by creating, moving or hiding the window. Menu actions reach the bar
 * through `withSelf`, so an action chosen after the bar is gone does nothing.
 */
#include "MenuBar.h"

#include "ui/menus/ActionItem.h"
#include "LivePill.h"
#include "LivePillPainter.h"
#include "LivePillWindow.h"
#include "ui/menus/MenuParts.h"

#include "look/Appearance.h"
#include "look/SystemSymbols.h"
#include "platform/Clock.h"
#include "platform/DebugLog.h"
#include "platform/ReduceMotion.h"
#include "platform/SaveFile.h"
#include "platform/Scheduler.h"
#include "radio/Radio.h"
#include "sleep/SleepAlarm.h"

#include <QBuffer>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <utility>

namespace {

// Menu pictures: the now-playing artwork and the stations' covers.
constexpr int artworkSide = 34;
constexpr double artworkRadius = 5;
constexpr int coverSide = 18;
constexpr double coverRadius = 3;

// The debug log tells where the icon landed this long after launch.
constexpr double placementLogSeconds = 6;

// The pill's motions, in seconds.
constexpr double pillSpring = 0.35;
// Used in place of `pillSpring` when `m_liquidGlass` holds, the same flag that makes the pill grow
// from the left.
constexpr double pillSpringRedesigned = 0.43;
// The spring used when the pill is wanted again while it is still rolling up, starting from
// wherever the reveal stands.
constexpr double pillComebackSpring = 0.3;
constexpr double songFadeIn = 0.3;
constexpr double songFadeInDelay = 0.1;
constexpr double songFadeInStill = 0.2;  // under Reduce Motion, and on a comeback
// Shorter than `rollUpSeconds` (0.15 against 0.25), so the song has faded before the capsule
// closes over it.
constexpr double songFadeOut = 0.15;
// Both the length of the reveal's closing tween and the delay before the pill is marked as gone.
constexpr double rollUpSeconds = 0.25;
// Under Reduce Motion the reveal is not animated, so this is only the wait, covering the song's
// fade, before the pill is gone.
constexpr double rollUpSecondsStill = 0.15;
// The glow behind the icon while the hidden-icon tip shows: its alpha and
// greatest height in pixels.
constexpr double glowAlpha = 0.28;
// Pixels, not points: `iconImage` divides it by the device pixel ratio, so at ratio 2 the glow is
// at most 12 points tall.
constexpr double glowHeight = 24;
// The icon's width when the tray tells none.
constexpr double plainIconWidth = 24;

// The icon's drawing sizes, in pixels: trays ask for 16 to 64.
constexpr int iconSides[] = {16, 22, 24, 32, 44, 64};

// The submenu is a child of `menu`, so `fillStatusMenu` finds and deletes it at the next refill.
QMenu* addSubmenu(QMenu& menu, const QString& title, const QString& symbol)
{
    // Owned by the menu, so a refill or the menu's end takes it along.
    auto* submenu = new QMenu(MenuParts::title(title), &menu);
    submenu->setIcon(systemSymbol(symbol));
    menu.addMenu(submenu);
    return submenu;
}

// Forces the icon to show even where the platform hides icons in menus by default.
void setSymbol(QAction& action, const QString& symbol)
{
    action.setIcon(systemSymbol(symbol));
    action.setIconVisibleInMenu(true);
}

// The now-playing line: the title over the artist, and the artwork before them.
QWidget* nowPlayingWidget(const QString& title, const QString& artist, const QImage& artwork)
{
    // The widget has no parent here; the `QWidgetAction` that takes it as its default widget owns
    // it from then on.
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(12, 4, 12, 4);
    row->setSpacing(8);
    // Without artwork the row holds only the texts, flush against the left margin.
    if (!artwork.isNull()) {
        auto* picture = new QLabel;
        picture->setPixmap(MenuParts::roundedPicture(artwork, artworkSide, artworkRadius)
                               .pixmap(QSize(artworkSide, artworkSide), line->devicePixelRatioF()));
        row->addWidget(picture);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* titleLabel = new QLabel(title);
    // Plain text, so a title containing markup is shown exactly as written.
    titleLabel->setTextFormat(Qt::PlainText);
    QFont titleFont = titleLabel->font();
    titleFont.setPointSizeF(13);
    titleFont.setWeight(QFont::DemiBold);
    titleLabel->setFont(titleFont);
    texts->addWidget(titleLabel);
    if (!artist.isEmpty()) {
        auto* artistLabel = new QLabel(artist);
        artistLabel->setTextFormat(Qt::PlainText);
        QFont artistFont = artistLabel->font();
        artistFont.setPointSizeF(11);
        artistLabel->setFont(artistFont);
        // The placeholder colour dims the artist line below the title.
        artistLabel->setForegroundRole(QPalette::PlaceholderText);
        texts->addWidget(artistLabel);
    }
    row->addLayout(texts);
    return line;
}

} // namespace

// Order matters: the menu is filled before the tray receives it, so its first opening is not
// empty, and `pillChanged` is connected before the first `refresh`, so a pill wanted at launch is
// placed at once.
MenuBar::MenuBar(Radio& radio, SleepAlarm& sleep, Appearance& look, TrayIcon& tray, MenuBarActions actions,
                 QObject* parent)
    : QObject(parent)
    , m_radio(radio)
    , m_sleep(sleep)
    , m_look(look)
    , m_tray(tray)
    , m_actions(std::move(actions))
    , m_trayMenu(std::make_unique<QMenu>())
{
    // Trays show the menu they were given: one menu, refilled at every opening.
    fillStatusMenu(*m_trayMenu, false, false);
    // Refilled just before each opening, so the menu shows the state of that moment rather than
    // the state at the last fill.
    connect(m_trayMenu.get(), &QMenu::aboutToShow, this, [this] { fillStatusMenu(*m_trayMenu, false, false); });
    m_tray.setMenu(m_trayMenu.get());
    // The tray may call this after the bar is gone; the `QPointer` then reads null and the click
    // is dropped.
    m_tray.onClick = [self = QPointer<MenuBar>(this)](TrayIcon::Click click, Qt::KeyboardModifiers modifiers) {
        if (self)
            self->clicked(click, modifiers);
    };
    connect(this, &MenuBar::pillChanged, this, &MenuBar::placePill);
    refresh();
    // Both timers exist only while debug logging is on: one placement report, and a repeating
    // snapshot of the pill.
    if (debugLogEnabled()) {
        Scheduler::shared().after(placementLogSeconds, this, [this] { logPlacement(); });
        Scheduler::shared().every(snapshotSeconds, this, [this] { snapshotLivePill(); });
    }
}

// The tray holds a raw pointer to `m_trayMenu` and a callback into this object; both are cleared
// before those members are destroyed.
MenuBar::~MenuBar()
{
    if (m_pillPoll != 0)
        Scheduler::shared().cancel(m_pillPoll);
    m_tray.onClick = nullptr;
    m_tray.setMenu(nullptr);
}

// Wraps `action` so that it runs only while the bar exists, checked through a `QPointer` each time
// it is called.
std::function<void()> MenuBar::withSelf(std::function<void(MenuBar&)> action)
{
    return [self = QPointer<MenuBar>(this), action = std::move(action)] {
        if (self)
            action(*self);
    };
}

// --- The icon ------------------------------------------------------------------------

MenuBar::Tracked MenuBar::trackedSignals(const Radio& radio)
{
    // `isOnChanged` is always watched, because turning the radio on is what brings every other
    // signal into the watched set.
    Tracked tracked;
    tracked.radio = {&Radio::isOnChanged};
    // Only an icon that is on shows what plays and where, and only then can the pill be wanted.
    if (radio.isOn()) {
        tracked.radio.insert(tracked.radio.end(),
                             {&Radio::musicPlayingChanged, &Radio::focusedStationChanged, &Radio::liveTitleChanged,
                              &Radio::liveArtistChanged, &Radio::tunedIDChanged, &Radio::statusChanged});
    }
    // Dark mode changes the icon's ink, and `menuBarPlayerChanged` can change whether the pill is
    // wanted.
    tracked.look = {&Appearance::systemDarkChanged, &Appearance::menuBarPlayerChanged};
    return tracked;
}

// Disconnecting first means a burst of changes reaches `changed` only once; `m_pending` also
// absorbs calls that arrive without any connection, such as from `setIconGlow`.
void MenuBar::changed()
{
    // Once per arming, outside the change notification: the refresh on the next
    // turn sees this change and whatever else changes alongside it.
    for (const QMetaObject::Connection& connection : m_tracking)
        QObject::disconnect(connection);
    m_tracking.clear();
    if (m_pending)
        return;
    m_pending = true;
    // Posted rather than run here, so the refresh sees every change made alongside this one and
    // runs outside the emitting signal.
    Scheduler::shared().post(this, [this] { refresh(); });
}

void MenuBar::refresh()
{
    m_pending = false;
    ++m_refreshes;
    const bool live = m_radio.isOn() && m_radio.musicPlaying();
    const bool dark = m_look.systemDark();
    // Rebuilding the icon costs six renders, so it happens only when live, dark or glow actually
    // differs from what is shown.
    if (m_shownIcon != std::make_tuple(live, dark, m_glow)) {
        m_shownIcon = std::make_tuple(live, dark, m_glow);
        QIcon icon;
        // One pixmap per size in `iconSides`, drawn at ratio 1, so each tray picks the size it
        // draws.
        for (const int side : iconSides)
            icon.addPixmap(QPixmap::fromImage(iconImage(live, dark, side, 1.0, m_glow)));
        m_tray.setIcon(icon);
    }
    m_tray.setToolTip(toolTipMarkup(toolTipText()));

    // Three outcomes: wanted, so it rolls out or comes back; unwanted with the radio on, so it
    // waits `rollUpWaitSeconds` first; radio off, so it rolls up at once.
    if (shouldShowLivePill(m_radio, m_look)) {
        cancelRollUpWait();
        // A pill that is out and not rolling up is left alone; one that is rolling up gets the
        // comeback.
        if (!m_pillOut || m_pillRollingUp)
            rollOutPill();
    } else if (m_pillOut && m_radio.isOn()) {
        // Music paused, or the player switched off: a pause of a moment keeps the pill.
        // Armed once; a refresh that finds the pill wanted again cancels it.
        if (!m_pillRollingUp && m_rollUpWait == 0) {
            // The timer checks again when it fires: if the pill is wanted again by then, or is
            // already going, only `pillChanged` is emitted.
            m_rollUpWait = Scheduler::shared().after(rollUpWaitSeconds, this, [this] {
                m_rollUpWait = 0;
                if (m_pillOut && !m_pillRollingUp && !shouldShowLivePill(m_radio, m_look))
                    rollUpPill();
                Q_EMIT pillChanged();
            });
            Q_EMIT pillChanged();
        }
    } else if (m_pillOut) {
        cancelRollUpWait();
        if (!m_pillRollingUp)
            rollUpPill();
    }

    // The watching is armed again only after this refresh has acted, and the set follows `isOn` as
    // it is now.
    const Tracked tracked = trackedSignals(m_radio);
    for (const auto signal : tracked.radio)
        m_tracking.push_back(connect(&m_radio, signal, this, &MenuBar::changed));
    for (const auto signal : tracked.look)
        m_tracking.push_back(connect(&m_look, signal, this, &MenuBar::changed));
}

// --- The live pill --------------------------------------------------------------------

void MenuBar::cancelRollUpWait()
{
    // Emits `pillChanged` only when a wait was actually cancelled, so a refresh with nothing
    // pending emits nothing from here.
    if (m_rollUpWait == 0)
        return;
    Scheduler::shared().cancel(m_rollUpWait);
    m_rollUpWait = 0;
    Q_EMIT pillChanged();
}

void MenuBar::rollOutPill()
{
    // Raising the turn makes any pending roll-up end stale, since that end compares its captured
    // turn with this one.
    ++m_pillTurn;
    const double now = Clock::shared().now();
    // Already out means a roll-up is under way: the pill reverses from its current reveal instead
    // of starting again from the icon's width.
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
    const QRect icon = m_tray.geometry();
    // The closed capsule matches the icon's width, with 24 used when the tray reports a width of 0
    // or less.
    m_pillMotion.setRolled(icon.width() > 0 ? icon.width() : plainIconWidth);
    // Under Reduce Motion the pill appears fully out at once; otherwise it starts at reveal 0 and
    // springs to 1 below.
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

void MenuBar::rollUpPill()
{
    m_pillRollingUp = true;
    // Captured for the end-of-roll-up task, which does nothing if a later roll-out or roll-up has
    // raised the turn.
    const int turn = ++m_pillTurn;
    const bool still = ReduceMotion::isEnabled();
    const double now = Clock::shared().now();
    m_pillMotion.setFromLeft(false);
    m_pillMotion.setSongShown(false, now, Tween::Curve::EaseIn, songFadeOut);
    // Under Reduce Motion the capsule keeps its size; only the song fades, and the pill disappears
    // after `rollUpSecondsStill`.
    if (!still)
        m_pillMotion.setReveal(0, now, Tween::Curve::EaseIn, rollUpSeconds);
    // A comeback meanwhile raised the turn: this end is stale.
    Scheduler::shared().after(still ? rollUpSecondsStill : rollUpSeconds, this, [this, turn] {
        // Also skipped when the pill became wanted again without a new turn being taken, so
        // `m_pillOut` stays true.
        if (turn != m_pillTurn || shouldShowLivePill(m_radio, m_look))
            return;
        m_pillOut = false;
        m_pillRollingUp = false;
        Q_EMIT pillChanged();
    });
    Q_EMIT pillChanged();
}

QString MenuBar::toolTipText() const
{
    // Off, the tooltip holds only the fixed name and no station.
    if (!m_radio.isOn())
        return QStringLiteral("Mivaro");
    QString text = m_radio.focusedStation().name;
    // When the pill is wanted but has no place beside the icon, the tooltip carries the pill's
    // text instead of the plain title line.
    if (shouldShowLivePill(m_radio, m_look) && !pillPlace())
        text += QLatin1Char('\n') + livePillText(m_radio);
    else if (!m_radio.liveTitle().isEmpty())
        text += QLatin1Char('\n') + m_radio.liveTitle() + QStringLiteral(" – ") + m_radio.liveArtist();
    return text;
}

std::optional<QRect> MenuBar::pillPlace() const
{
    return LivePill::besideIcon(m_tray.geometry(), LivePill::screenGeometries());
}

void MenuBar::placePill()
{
    // Qt tells no move of the icon: while the pill is out, it looks for it.
    if (m_pillOut && m_pillPoll == 0) {
        // Repeats `placePill` itself every `pillPollSeconds`; `showAt` does nothing when the frame
        // is unchanged, so an idle poll is cheap.
        m_pillPoll = Scheduler::shared().every(pillPollSeconds, this, [this] { placePill(); });
    } else if (!m_pillOut && m_pillPoll != 0) {
        Scheduler::shared().cancel(m_pillPoll);
        m_pillPoll = 0;
    }
    // A pill that is in, or has no place beside the icon, hides the window rather than destroying
    // it.
    const std::optional<QRect> place = m_pillOut ? pillPlace() : std::nullopt;
    if (!place) {
        if (m_pill)
            m_pill->hide();
        return;
    }
    if (!m_pill) {
        // Created on first use and kept for every later showing.
        m_pill = std::make_unique<LivePillWindow>(m_radio, m_look, m_pillMotion);
        // Capturing `this` holds because the window is owned by `m_pill`, a member, and cannot
        // outlive the bar.
        m_pill->onClick = [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, double x) {
            pillClicked(button, modifiers, x);
        };
    }
    m_pill->showAt(*place);
}

void MenuBar::snapshotLivePill()
{
    debugLog([&]() -> QString {
        const bool pillShows = m_pill && m_pill->isVisible();
        return QStringLiteral("icon frame ") + logText::rectangle(m_tray.geometry()) + QStringLiteral(" length ")
            + logText::real(pillShows ? LivePill::width : m_tray.geometry().width()) + QStringLiteral(" on=")
            + logText::flag(m_radio.isOn());
    });
    // Runs only with the radio on and the snapshot environment variable naming a path.
    const QString path = qEnvironmentVariable("MIVARO_SNAP");
    if (!m_radio.isOn() || path.isEmpty())
        return;
    // A fresh painter each time, so no cached strip or symbol from an earlier snapshot carries
    // over.
    LivePillPainter painter;
    const QImage picture = painter.snapshot(m_radio, m_look, Clock::shared().now());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoded to PNG in memory first; if encoding fails, nothing is written.
    if (!picture.save(&buffer, "PNG"))
        return;
    // A debugging aid: a place that takes no file is left as it is.
    (void)saveFile(path, bytes);
}

QString MenuBar::toolTipMarkup(const QString& text)
{
    // Paragraph markup makes every tray read it as rich text, so "<b>" in a
    // song's title stays on screen as written.
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

void MenuBar::setIconGlow(bool glow)
{
    if (m_glow == glow)
        return;
    m_glow = glow;
    // The icon's picture changes with the next refresh, as with any other change.
    changed();
}

QImage MenuBar::iconImage(bool live, bool dark, int side, qreal devicePixelRatio, bool glow)
{
    // White ink on a dark system, black otherwise, each slightly translucent (alpha 235 and 217).
    const QColor ink = dark ? QColor(255, 255, 255, 235) : QColor(0, 0, 0, 217);
    QImage image = systemSymbolImage(QStringLiteral("radio"), QSize(side, side), ink, devicePixelRatio);
    if (glow && !image.isNull()) {
        // Behind the symbol: the icon's width, at most 24 pixels tall, centred.
        QImage glowing(image.size(), QImage::Format_ARGB32_Premultiplied);
        glowing.setDevicePixelRatio(devicePixelRatio);
        glowing.fill(Qt::transparent);
        QPainter painter(&glowing);
        painter.setRenderHint(QPainter::Antialiasing);
        // Worked example: at ratio 1 a 22-pixel icon gets a 22-tall glow spanning it fully; a
        // 64-pixel icon gets one 24 tall, starting at y = 20.
        const double height = std::min<double>(side, glowHeight / devicePixelRatio);
        const QRectF glowRect(0, (side - height) / 2, side, height);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgbF(1, 1, 1, glowAlpha));
        painter.drawRoundedRect(glowRect, height / 2, height / 2);
        // The symbol is drawn over the glow, so the glow shows only around it.
        painter.drawImage(QPointF(0, 0), image);
        painter.end();
        image = glowing;
    }
    // The red dot is drawn only when the radio is on and music plays.
    if (!live || image.isNull())
        return image;
    // The dot sits at the radio's upper right: 6 of the icon's 22 points wide,
    // its centre 8.5 points right of the middle and 6 below the top.
    const qreal unit = side / 22.0;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xFF, 0x3B, 0x30));
    painter.drawEllipse(QPointF(side / 2.0 + 8.5 * unit, 6 * unit), 3 * unit, 3 * unit);
    return image;
}

// --- Clicks ---------------------------------------------------------------------------

void MenuBar::clicked(TrayIcon::Click click, Qt::KeyboardModifiers modifiers)
{
    switch (click) {
    case TrayIcon::Click::Context:
        // The tray has opened the menu it holds.
        return;
    case TrayIcon::Click::Middle:
        m_radio.turnOff();
        return;
    case TrayIcon::Click::Primary:
        // Meta with the primary button opens the menu; a plain primary click toggles the panel.
        if (modifiers.testFlag(Qt::MetaModifier))
            m_tray.popUpMenu();
        else
            togglePanel();
        return;
    }
}

void MenuBar::pillClicked(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, double x)
{
    // A right click, or Meta with the left button, opens the tray's menu, as on the icon.
    if (button == Qt::RightButton || (button == Qt::LeftButton && modifiers.testFlag(Qt::MetaModifier))) {
        m_tray.popUpMenu();
        return;
    }
    if (button != Qt::LeftButton)
        return;
    if (shouldShowLivePill(m_radio, m_look)) {
        debugLog([&]() -> QString {
            const QRect place = m_pill ? m_pill->geometry() : QRect();
            return QStringLiteral("pill click at x=") + logText::real(x) + QStringLiteral(" in ")
                + logText::rectangle(place);
        });
        // Only while the pill is wanted, and so shows its stop control, does a click left of
        // `stopReach` turn the radio off; any other left click toggles the panel.
        if (x < LivePill::stopReach) {
            m_radio.turnOff();
            return;
        }
    }
    togglePanel();
}

void MenuBar::togglePanel()
{
    // Without a `panelShown` callback the panel counts as hidden, so a click asks to show it.
    const bool shown = m_actions.panelShown && m_actions.panelShown();
    const auto& action = shown ? m_actions.hidePanel : m_actions.showPanel;
    if (action)
        action();
}

void MenuBar::logPlacement()
{
    debugLog([&]() -> QString {
        return QStringLiteral("menu bar icon at ") + logText::rectangle(m_tray.geometry())
            + QStringLiteral(", visible: ") + logText::flag(m_tray.isVisible() && m_tray.available());
    });
    // A menu built only for its outline in the log; the `unique_ptr` deletes it at the end of this
    // method.
    const std::unique_ptr<QMenu> menu(buildStatusMenu(false, false));
    debugLog([&]() -> QString { return QStringLiteral("menu: ") + MenuParts::outline(*menu); });
}

// --- The status menu ----------------------------------------------------------------------

QMenu* MenuBar::buildStatusMenu(bool includeCover, bool forDock, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    fillStatusMenu(*menu, includeCover, forDock);
    return menu;
}

void MenuBar::fillStatusMenu(QMenu& menu, bool includeCover, bool forDock)
{
    // `clear` drops only the actions; submenus are children of the menu, so they are found here
    // and deleted once control returns to the event loop.
    menu.clear();
    // The last filling's submenus go with it.
    for (QMenu* submenu : menu.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        submenu->deleteLater();

    if (includeCover)
        addCoverSection(menu);
    addNowPlaying(menu);
    addStations(menu);
    // A single dial needs no choice, so the submenu appears only for two or more.
    if (m_radio.dials().size() > 1)
        addDialSubmenu(menu);
    menu.addSeparator();
    addSleepSubmenu(menu);
    if (m_sleep.alarmOn()) {
        auto* alarm = new ActionItem(MenuParts::title(QStringLiteral("Alarm: ") + m_sleep.alarmSummary()),
                                     withSelf([](MenuBar& bar) {
                                         if (bar.m_actions.openSettings)
                                             bar.m_actions.openSettings(SettingsPage::Sleep);
                                     }),
                                     &menu);
        setSymbol(*alarm, QStringLiteral("alarm"));
        menu.addAction(alarm);
    }
    menu.addSeparator();
    addThemeSection(menu);
    menu.addSeparator();

    menu.addAction(new ActionItem(QStringLiteral("Edit Stations…"), withSelf([](MenuBar& bar) {
                                      if (bar.m_radio.onOpenStations)
                                          bar.m_radio.onOpenStations();
                                      // Albums too: an edit may have added some.
                                      bar.m_radio.refreshLibrary(true);
                                  }),
                                  &menu));
    menu.addAction(new ActionItem(MenuParts::titleWithKey(QStringLiteral("Settings…"), QKeySequence(Qt::CTRL | Qt::Key_Comma)),
                                  withSelf([](MenuBar& bar) {
                                      if (bar.m_actions.openSettings)
                                          bar.m_actions.openSettings(std::nullopt);
                                  }),
                                  &menu));
    menu.addSeparator();
    // The dock's menu has no Quit item.
    if (!forDock) {
        menu.addAction(new ActionItem(MenuParts::titleWithKey(QStringLiteral("Quit Mivaro"), QKeySequence(Qt::CTRL | Qt::Key_Q)),
                                      withSelf([](MenuBar& bar) {
                                          if (bar.m_actions.quit)
                                              bar.m_actions.quit();
                                      }),
                                      &menu));
    }
}

void MenuBar::addCoverSection(QMenu& menu)
{
    const Station& station = m_radio.focusedStation();
    // A station with an empty id gets no cover section at all.
    if (station.id.isEmpty())
        return;
    MenuParts::addHeader(menu, station.name + QStringLiteral(" Cover"));

    QList<std::pair<CoverStyle, QString>> styles;
    // Stations whose id begins with "album:" offer a single built-in style; others offer two.
    if (station.id.startsWith(QLatin1String("album:"))) {
        styles.append({CoverStyle::Mosaic, QStringLiteral("Album Cover")});
    } else {
        styles.append({CoverStyle::Mosaic, QStringLiteral("Mosaic")});
        styles.append({CoverStyle::AppleMusic, QStringLiteral("Same as Music")});
    }
    if (!station.customCover.isNull())
        styles.append({CoverStyle::Custom, QStringLiteral("Your Image")});
    const CoverStyle current = station.effectiveCoverStyle();
    for (const auto& [style, title] : std::as_const(styles)) {
        // `style` is copied into the capture, since a structured binding can only be captured this
        // way before C++20.
        auto* item = new ActionItem(title, withSelf([style = style, id = station.id](MenuBar& bar) {
                                        bar.m_radio.setCoverStyle(style, id);
                                    }),
                                    &menu);
        // The checked item is the station's effective style, which need not be one the list shows.
        MenuParts::setChecked(*item, style == current);
        menu.addAction(item);
    }
    // These two act on the station under the needle when chosen.
    menu.addAction(new ActionItem(QStringLiteral("Choose Cover Image…"),
                                  withSelf([](MenuBar& bar) { bar.m_radio.chooseCover(); }), &menu));
    menu.addAction(new ActionItem(QStringLiteral("Paste Cover"),
                                  withSelf([](MenuBar& bar) { bar.m_radio.pasteCover(); }), &menu));
    menu.addSeparator();
}

void MenuBar::addNowPlaying(QMenu& menu)
{
    // With no live title there is neither a now-playing line nor its separator.
    const QString& title = m_radio.liveTitle();
    if (title.isEmpty())
        return;
    auto* line = new QWidgetAction(&menu);
    line->setText(MenuParts::title(title));
    line->setDefaultWidget(nowPlayingWidget(title, m_radio.liveArtist(), m_radio.nowArtwork()));
    // Disabled so the line only shows and cannot be chosen.
    line->setEnabled(false);
    menu.addAction(line);
    menu.addSeparator();
}

void MenuBar::addStations(QMenu& menu)
{
    MenuParts::addHeader(menu, QStringLiteral("Stations"));
    const QList<Station>& stations = m_radio.stations();
    const std::optional<QString>& tuned = m_radio.tunedID();
    for (int index = 0; index < stations.size(); ++index) {
        const Station& station = stations.at(index);
        auto* item = new ActionItem(MenuParts::title(station.name),
                                    withSelf([index](MenuBar& bar) { bar.m_radio.tuneToIndex(index); }), &menu);
        // Placeholder stations show the power symbol instead of a cover.
        if (station.isPlaceholder()) {
            setSymbol(*item, QStringLiteral("power"));
        } else {
            item->setIcon(MenuParts::roundedPicture(station.shownCover(), coverSide, coverRadius));
            item->setIconVisibleInMenu(true);
        }
        // A tuned station is checked only while the radio is on.
        MenuParts::setChecked(*item, m_radio.isOn() && tuned == station.id);
        menu.addAction(item);
    }
}

void MenuBar::addDialSubmenu(QMenu& menu)
{
    // If no dial matches `dialID`, the title reads "Dial: " with nothing after it.
    QString current;
    for (const Dial& dial : m_radio.dials()) {
        if (dial.id == m_radio.dialID()) {
            current = dial.name;
            break;
        }
    }
    QMenu* dials = addSubmenu(menu, QStringLiteral("Dial: ") + current, QStringLiteral("dial.medium"));
    for (const Dial& dial : m_radio.dials()) {
        auto* item = new ActionItem(MenuParts::title(dial.name),
                                    withSelf([id = dial.id](MenuBar& bar) { bar.m_radio.switchDial(id); }), dials);
        MenuParts::setChecked(*item, dial.id == m_radio.dialID());
        dials->addAction(item);
    }
    dials->addSeparator();
    dials->addAction(new ActionItem(QStringLiteral("Edit Dials…"), withSelf([](MenuBar& bar) {
                                        if (bar.m_actions.openSettings)
                                            bar.m_actions.openSettings(SettingsPage::Dials);
                                    }),
                                    dials));
}

// Worked examples: 45 gives "45 Minutes", 60 gives "1 Hour", 90 gives "1 h 30 min", and 120 gives
// "2 h 0 min".
QString MenuBar::presetTitle(int minutes)
{
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral(" Minutes");
    if (minutes == 60)
        return QStringLiteral("1 Hour");
    return QString::number(minutes / 60) + QStringLiteral(" h ") + QString::number(minutes % 60)
        + QStringLiteral(" min");
}

void MenuBar::addSleepSubmenu(QMenu& menu)
{
    const bool sleeping = m_sleep.isSleeping();
    const QString title = sleeping
        ? QStringLiteral("Sleep Timer: ") + QString::number(m_sleep.minutesLeft()) + QStringLiteral(" min left")
        : QStringLiteral("Sleep Timer");
    QMenu* sleep = addSubmenu(menu, title, QStringLiteral("moon.zzz"));
    // The sleep items act on the timer itself, whatever becomes of the menu bar.
    const QPointer<SleepAlarm> timer(&m_sleep);
    auto* off = new ActionItem(QStringLiteral("Off"), [timer] {
        if (timer)
            timer->cancelSleep();
    }, sleep);
    MenuParts::setChecked(*off, !sleeping);
    sleep->addAction(off);
    for (const int minutes : SleepAlarm::presets) {
        sleep->addAction(new ActionItem(presetTitle(minutes), [timer, minutes] {
            if (timer)
                timer->startSleep(minutes);
        }, sleep));
    }
    sleep->addSeparator();
    sleep->addAction(new ActionItem(MenuParts::title(QStringLiteral("Sleep & Alarm Settings…")),
                                    withSelf([](MenuBar& bar) {
                                        if (bar.m_actions.openSettings)
                                            bar.m_actions.openSettings(SettingsPage::Sleep);
                                    }),
                                    sleep));
}

void MenuBar::addThemeSection(QMenu& menu)
{
    // The header names which theme the items edit: the single theme, or, with the night switch on,
    // the night or day one as the system's darkness stands now.
    const bool night = m_look.nightSwitch();
    const bool atNight = night && m_look.systemDark();
    MenuParts::addHeader(menu, !night ? QStringLiteral("Theme")
                              : atNight ? QStringLiteral("Theme at Night")
                                        : QStringLiteral("Theme by Day"));
    // The checked item follows the same choice as the header.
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
        auto* item = new ActionItem(QString::fromLatin1(entry.title), withSelf([theme = entry.theme](MenuBar& bar) {
                                        if (bar.m_look.nightSwitch() && bar.m_look.systemDark())
                                            bar.m_look.setNightTheme(theme);
                                        else
                                            bar.m_look.setDayTheme(theme);
                                    }),
                                    &menu);
        setSymbol(*item, QString::fromLatin1(entry.symbol));
        MenuParts::setChecked(*item, entry.theme == edited);
        menu.addAction(item);
    }
    // The effective theme, not the edited one, decides the extra item: Custom gets its colours
    // editor, Glass its accent editor, Classic none.
    const ThemeStyle effective = m_look.effectiveTheme();
    if (effective == ThemeStyle::Custom) {
        menu.addAction(new ActionItem(QStringLiteral("Edit Custom Colors…"), withSelf([](MenuBar& bar) {
                                          if (bar.m_actions.openCustomColors)
                                              bar.m_actions.openCustomColors();
                                      }),
                                      &menu));
    } else if (effective == ThemeStyle::Glass) {
        menu.addAction(new ActionItem(QStringLiteral("Edit Glass Accent…"), withSelf([](MenuBar& bar) {
                                          if (bar.m_actions.openGlassAccent)
                                              bar.m_actions.openGlassAccent();
                                      }),
                                      &menu));
    }
}
