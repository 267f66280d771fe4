#include "TrayMenus.h"

#include "LivePillPainter.h"
#include "LivePillWindow.h"

#include "look/Appearance.h"
#include "look/SystemSymbols.h"
#include "platform/time/Clock.h"
#include "platform/process/DebugLog.h"
#include "platform/files/SaveFile.h"
#include "platform/time/Scheduler.h"
#include "presenters/tray/LivePill.h"
#include "radio/Lineup.h"
#include "radio/Radio.h"
#include "radio/Tuner.h"
#include "ui/menus/MenuParts.h"
#include "KeptMenu.h"
#include "TrayInk.h"

#include <QBuffer>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QTextDocument>

#include <utility>

namespace {

// The debug log tells where the icon landed this long after launch.
constexpr double placementLogSeconds = 6;

// The glow behind the icon while the hidden-icon tip shows: its alpha and
// greatest height in pixels.
constexpr double glowAlpha = 0.28;
constexpr double glowHeight = 24;
// The icon's drawing sizes, in pixels: trays ask for 16 to 64.
constexpr int iconSides[] = {16, 22, 24, 32, 44, 64};
// A shown face's twin (the live dot on or off) is drawn this long after, on a
// turn of its own: never within the launch's or a tune's.
constexpr double twinAheadSeconds = 1;

} // namespace

TrayMenus::TrayMenus(Radio& radio, SleepAlarm& sleep, Appearance& look, TrayIcon& tray, TrayMenuActions actions,
                 QObject* parent)
    : QObject(parent)
    , m_radio(radio)
    , m_look(look)
    , m_tray(tray)
    , m_presenter(std::make_unique<TrayPresenter>(radio, sleep, look, std::move(actions),
                                                  [&tray] { return tray.geometry(); }))
    , m_trayInk(std::make_unique<TrayInk>())
{
    // The tray's own ink, where it tells one, as it tells it.
    auto followInk = [this] { m_presenter->setTrayInk(m_trayInk->ink()); };
    connect(m_trayInk.get(), &TrayInk::inkChanged, this, followInk);
    followInk();
    // Trays show the menu they were given: one menu, kept, as the player's
    // context menu is; each opens with every line from the state at its opening.
    m_tray.setMenu(&statusMenu(false, false));
    (void)statusMenu(true, false);
    m_tray.onClick = [self = QPointer<TrayMenus>(this)](TrayIcon::Click click, Qt::KeyboardModifiers modifiers) {
        if (self)
            self->clicked(click, modifiers);
    };
    connect(m_presenter.get(), &TrayPresenter::refreshed, this, &TrayMenus::showRefresh);
    connect(m_presenter.get(), &TrayPresenter::pillChanged, this, &TrayMenus::placePill);
    // Every menu of the application, as it opens and closes: the pill keeps off them.
    qApp->installEventFilter(this);
    // The presenter's first refresh ran as it was made.
    showRefresh();
    placePill();
    if (debugLogEnabled()) {
        Scheduler::shared().after(placementLogSeconds, this, [this] { logPlacement(); });
        Scheduler::shared().every(snapshotSeconds, this, [this] { snapshotLivePill(); });
    }
}

TrayMenus::~TrayMenus()
{
    qApp->removeEventFilter(this);
    // The kept menus go after the list of open ones: their ends must not reach it.
    for (const QPointer<QMenu>& menu : std::as_const(m_openMenus)) {
        if (menu)
            disconnect(menu, &QObject::destroyed, this, &TrayMenus::menuDestroyed);
    }
    if (m_pillPoll != 0)
        Scheduler::shared().cancel(m_pillPoll);
    if (m_twinAhead != 0)
        Scheduler::shared().cancel(m_twinAhead);
    m_tray.onClick = nullptr;
    m_tray.setMenu(nullptr);
}

// --- The icon ------------------------------------------------------------------------

void TrayMenus::showRefresh()
{
    const TrayPresenter::IconFace face = m_presenter->iconFace();
    if (m_shownIcon != face) {
        m_shownIcon = face;
        m_tray.setIcon(iconFor(face));
        if (m_twinAhead == 0)
            m_twinAhead = Scheduler::shared().after(twinAheadSeconds, this, [this] { drawTwinAhead(); });
    }
    m_tray.setToolTip(toolTipMarkup(m_presenter->toolTipText()));
}

QIcon TrayMenus::iconFor(const TrayPresenter::IconFace& face)
{
    // Six sizes of strokes and a dot cost a tune's turn milliseconds; a face comes
    // back often (on, off, on), so each of the two is kept.
    std::optional<std::pair<TrayPresenter::IconFace, QIcon>>& kept = m_icons[face.live ? 1 : 0];
    if (kept && kept->first == face)
        return kept->second;
    QIcon icon;
    for (const int side : iconSides)
        icon.addPixmap(QPixmap::fromImage(iconImage(face.live, face.dark, side, 1.0, face.glow, face.ink)));
    kept = std::make_pair(face, icon);
    return icon;
}

void TrayMenus::drawTwinAhead()
{
    m_twinAhead = 0;
    if (!m_shownIcon)
        return;
    TrayPresenter::IconFace twin = *m_shownIcon;
    twin.live = !twin.live;
    (void)iconFor(twin);
}

// --- The live pill --------------------------------------------------------------------

bool TrayMenus::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
        if (auto* menu = qobject_cast<QMenu*>(watched); menu && menu->isWindow()) {
            m_openMenus.removeAll(menu);
            disconnect(menu, &QObject::destroyed, this, &TrayMenus::menuDestroyed);
            // A menu made ahead opens once unseen: that one covers nothing.
            if (event->type() == QEvent::Show && !menu->testAttribute(Qt::WA_DontShowOnScreen)) {
                m_openMenus.append(menu);
                // A menu deleted while it shows hides only once it is no QMenu any more,
                // which the filter can't tell: its end closes it.
                connect(menu, &QObject::destroyed, this, &TrayMenus::menuDestroyed);
            }
            m_presenter->setMenuOpen(!m_openMenus.isEmpty());
        }
    }
    return QObject::eventFilter(watched, event);
}

void TrayMenus::menuDestroyed(QObject* menu)
{
    m_openMenus.removeIf([menu](const QPointer<QMenu>& open) { return open.isNull() || open.data() == menu; });
    m_presenter->setMenuOpen(!m_openMenus.isEmpty());
}

void TrayMenus::placePill()
{
    // Qt tells no move of the icon: while the pill is out, it looks for it.
    const bool out = m_presenter->pillOut();
    if (out && m_pillPoll == 0) {
        m_pillPoll = Scheduler::shared().every(pillPollSeconds, this, [this] { placePill(); });
    } else if (!out && m_pillPoll != 0) {
        Scheduler::shared().cancel(m_pillPoll);
        m_pillPoll = 0;
    }
    const std::optional<QRect> place = out ? m_presenter->pillWindowPlace() : std::nullopt;
    if (!place) {
        if (m_pill)
            m_pill->hide();
        return;
    }
    if (!m_pill) {
        m_pill = std::make_unique<LivePillWindow>(m_radio.lineup(), m_radio.tuner(), m_look, m_presenter->pillMotion());
        m_pill->onClick = [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, double x) {
            pillClicked(button, modifiers, x);
        };
    }
    m_pill->showAt(*place);
}

void TrayMenus::snapshotLivePill()
{
    debugLog([&]() -> QString {
        const bool pillShows = m_pill && m_pill->isVisible();
        return QStringLiteral("icon frame ") + logText::rectangle(m_tray.geometry()) + QStringLiteral(" length ")
            + logText::real(pillShows ? LivePill::width : m_tray.geometry().width()) + QStringLiteral(" on=")
            + logText::flag(m_radio.tuner().isOn());
    });
    const QString path = qEnvironmentVariable("MIVARO_SNAP");
    if (!m_radio.tuner().isOn() || path.isEmpty())
        return;
    LivePillPainter painter;
    const QImage picture = painter.snapshot(m_radio.lineup(), m_radio.tuner(), m_look, Clock::shared().now());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG"))
        return;
    // A debugging aid: a place that takes no file is left as it is.
    (void)saveFile(path, bytes);
}

QString TrayMenus::toolTipMarkup(const QString& text)
{
    // Paragraph markup makes every tray read it as rich text, so "<b>" in a
    // song's title stays on screen as written.
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

QImage TrayMenus::iconImage(bool live, bool dark, int side, qreal devicePixelRatio, bool glow,
                          std::optional<QColor> trayInk)
{
    const QColor ink = trayInk ? *trayInk : dark ? QColor(255, 255, 255, 235) : QColor(0, 0, 0, 217);
    QImage image = systemSymbolImage(QStringLiteral("radio"), QSize(side, side), ink, devicePixelRatio);
    if (glow && !image.isNull()) {
        // Behind the symbol: the icon's width, at most 24 pixels tall, centred.
        QImage glowing(image.size(), QImage::Format_ARGB32_Premultiplied);
        glowing.setDevicePixelRatio(devicePixelRatio);
        glowing.fill(Qt::transparent);
        QPainter painter(&glowing);
        painter.setRenderHint(QPainter::Antialiasing);
        const double height = std::min<double>(side, glowHeight / devicePixelRatio);
        const QRectF glowRect(0, (side - height) / 2, side, height);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgbF(1, 1, 1, glowAlpha));
        painter.drawRoundedRect(glowRect, height / 2, height / 2);
        painter.drawImage(QPointF(0, 0), image);
        painter.end();
        image = glowing;
    }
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

void TrayMenus::clicked(TrayIcon::Click click, Qt::KeyboardModifiers modifiers)
{
    switch (click) {
    case TrayIcon::Click::Context:
        // The tray has opened the menu it holds.
        return;
    case TrayIcon::Click::Middle:
        m_radio.turnOff();
        return;
    case TrayIcon::Click::Primary:
        if (modifiers.testFlag(Qt::MetaModifier))
            m_tray.popUpMenu();
        else
            m_presenter->togglePanel();
        return;
    }
}

void TrayMenus::pillClicked(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, double x)
{
    if (button == Qt::RightButton || (button == Qt::LeftButton && modifiers.testFlag(Qt::MetaModifier))) {
        m_tray.popUpMenu();
        return;
    }
    if (button != Qt::LeftButton)
        return;
    if (m_presenter->pillWanted()) {
        debugLog([&]() -> QString {
            const QRect place = m_pill ? m_pill->geometry() : QRect();
            return QStringLiteral("pill click at x=") + logText::real(x) + QStringLiteral(" in ")
                + logText::rectangle(place);
        });
        if (x < LivePill::stopReach) {
            m_radio.turnOff();
            return;
        }
    }
    m_presenter->togglePanel();
}

void TrayMenus::logPlacement()
{
    debugLog([&]() -> QString {
        return QStringLiteral("menu bar icon at ") + logText::rectangle(m_tray.geometry())
            + QStringLiteral(", visible: ") + logText::flag(m_tray.isVisible() && m_tray.available());
    });
    debugLog([&]() -> QString {
        return QStringLiteral("menu: ") + TrayMenu::outline(m_presenter->statusMenu(false, false));
    });
}

// --- The status menu ----------------------------------------------------------------------

QMenu& TrayMenus::statusMenu(bool includeCover, bool forDock)
{
    std::unique_ptr<KeptMenu>& kept = m_statusMenus.at(std::size_t(includeCover) * 2 + std::size_t(forDock));
    if (kept)
        return kept->menu();
    auto outline = [this, includeCover, forDock] { return m_presenter->statusMenu(includeCover, forDock); };
    // The tray's opens beside the icon; the others where they last opened.
    KeptMenu::Place place;
    if (!includeCover && !forDock)
        place = [this] { return std::optional<QPoint>(m_tray.geometry().center()); };
    kept = std::make_unique<KeptMenu>(std::move(outline), std::move(place));
    // The cover section follows the station under the needle, which follows the stations.
    KeptMenu* menu = kept.get();
    if (includeCover)
        connect(&m_radio.lineup(), &Lineup::focusedStationChanged, menu, &KeptMenu::fillAhead);
    else
        connect(&m_radio.lineup(), &Lineup::stationsChanged, menu, &KeptMenu::fillAhead);
    return menu->menu();
}

QMenu* TrayMenus::trayMenu() const
{
    return &m_statusMenus.front()->menu();
}
