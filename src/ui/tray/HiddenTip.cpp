/*
 * Places and animates a one-off tip card, either next to the tray icon or at the top-right corner
 * of the player's former frame. show closes any earlier card, builds a FloatingPanel whose view
 * gets a HiddenTipPresenter, works out the card's corner from the icon's place and the screens,
 * then slides and fades it in. While the icon shows, a repeating timer runs follow to keep the
 * card by the icon, and a one-shot timer closes it. The turn counter, raised by every close,
 * guards that one-shot timer. close stops the timer and the glow, then hands the panel to a
 * fade-out that deletes it, leaving m_panel and m_presenter empty.
 */
#include "HiddenTip.h"

#include "ui/windows/FloatingPanel.h"

#include "look/Appearance.h"
#include "platform/screen/ReduceMotion.h"
#include "presenters/panel/HiddenTipPresenter.h"
#include "presenters/panel/PanelGeometry.h"
#include "ui/views/QmlModules.h"

#include <QEasingCurve>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>

#include <algorithm>

HiddenTip::HiddenTip(HiddenTipIcon icon, Appearance& look, QObject* parent)
    : QObject(parent)
    , m_icon(std::move(icon))
    , m_look(look)
{
}

HiddenTip::~HiddenTip()
{
    // Cancels the follow timer and turns the glow off if this tip turned it on.
    if (m_follow != 0)
        Scheduler::shared().cancel(m_follow);
    if (m_glowing && m_icon.setGlow)
        m_icon.setGlow(false);
}

QList<HiddenTip::Screen> HiddenTip::screens()
{
    QList<Screen> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append({QRectF(screen->geometry()), QRectF(screen->availableGeometry())});
    return screens;
}

QPointF HiddenTip::origin(const QSizeF& card, const QRect& icon, const QList<Screen>& screens, const QRectF& anchor,
                          double inset)
{
    if (const std::optional<QPointF> at = underIcon(card, icon, screens, inset))
        return *at;
    // Where the player was: its top-right corner.
    return QPointF(anchor.right() - card.width() + inset, anchor.top() - inset);
}

std::optional<QPointF> HiddenTip::underIcon(const QSizeF& card, const QRect& icon, const QList<Screen>& screens,
                                            double inset)
{
    const double w = card.width();
    const double h = card.height();
    // The screen is the one whose whole area holds the icon's centre; an empty icon rectangle or a
    // centre on no screen gives no place.
    if (!icon.isEmpty()) {
        const QRectF s(icon);
        const auto screen = std::find_if(screens.begin(), screens.end(),
                                         [&](const Screen& candidate) { return candidate.geometry.contains(s.center()); });
        if (screen != screens.end()) {
            const QRectF& v = screen->available;
            // Centred on the icon, then clamped to stay gap inside the free area, e.g. card 200
            // wide, icon centre x 1900, free area 0 to 1920, gap 8: centred 1800, clamped to 1920
            // - 8 - 200 = 1712.
            const double x = std::min(std::max(s.center().x() - w / 2, v.left() + gap - inset),
                                      v.right() - gap + inset - w);
            // Under the icon, or under the top of the free area; in a bottom panel
            // (the icon lower than the free area's middle) above it, so it stays on screen.
            const bool bottomPanel = s.center().y() > v.center().y();
            // Bottom panel example: free bottom 1040, icon top 1045, card 100 high, gap 8, inset 0
            // gives y = 1040 - 8 - 100 = 932, so the card sits above both.
            const double y = bottomPanel ? std::min(v.bottom(), s.top()) - gap + inset - h
                                         : std::max(v.top(), s.bottom()) + gap - inset;
            return QPointF(x, y);
        }
    }
    return std::nullopt;
}

void HiddenTip::show(std::function<void()> showInTaskbar, const QRectF& anchor)
{
    // Any earlier card fades out first, and its pending auto-close is voided by the raised turn.
    close();
    const bool iconShows = m_icon.shows && m_icon.shows();

    m_panel = std::make_unique<FloatingPanel>();
    QmlModules::addImportPath(*m_panel->engine());
    m_presenter = new HiddenTipPresenter(iconShows, m_look, m_panel.get());
    // A guarded pointer, so a presenter callback arriving after this tip is destroyed does
    // nothing.
    const QPointer<HiddenTip> self(this);
    m_presenter->onClose = [self] {
        if (self)
            self->close();
    };
    // The tip closes before the offer runs.
    m_presenter->onShowInTaskbar = [self, showInTaskbar = std::move(showInTaskbar)] {
        if (self)
            self->close();
        if (showInTaskbar)
            showInTaskbar();
    };
    m_panel->setInitialProperties({{QStringLiteral("tip"), QVariant::fromValue(m_presenter)}});
    m_panel->setSource(QmlModules::view(QStringLiteral("HiddenTipView")));
    const QSizeF size = m_panel->fittingSize();

    if (iconShows) {
        m_glowing = true;
        if (m_icon.setGlow)
            m_icon.setGlow(true);
        // No signal tells of the icon's moves: the card looks for it.
        m_follow = Scheduler::shared().every(followSeconds, this, [this] { follow(); });
        // Only the turn at showing time counts: a later close or show raises m_turn, so this
        // delayed close then does nothing instead of closing a newer card.
        const qint64 turn = m_turn;
        Scheduler::shared().after(autoCloseSeconds, this, [this, turn] {
            if (m_turn == turn)
                close();
        });
    }

    const QPointF at = origin(size, m_icon.geometry ? m_icon.geometry() : QRect(), screens(), anchor);
    const bool still = ReduceMotion::isEnabled();
    m_panel->setOpacity(0);
    // The card starts transparent and slide higher, then animates to its place at full opacity;
    // with reduced motion it only fades.
    m_panel->setFrame(QRectF(still ? at : at - QPointF(0, slide), size));
    m_panel->orderFront();
    m_panel->animate(QRectF(at, size), 1, PanelGeometry::showDuration(still), PanelGeometry::showCurve(), {});
}

void HiddenTip::follow()
{
    if (!m_panel)
        return;
    // An icon gone from sight leaves the card where it is.
    const QSizeF size = m_panel->frame().size();
    const std::optional<QPointF> at = underIcon(size, m_icon.geometry ? m_icon.geometry() : QRect(), screens());
    // No known place, or the same place, leaves the frame untouched.
    if (at && *at != m_panel->frame().topLeft())
        m_panel->setFrame(QRectF(*at, size));
}

void HiddenTip::close()
{
    ++m_turn;
    if (m_follow != 0) {
        Scheduler::shared().cancel(m_follow);
        m_follow = 0;
    }
    if (m_glowing) {
        m_glowing = false;
        if (m_icon.setGlow)
            m_icon.setGlow(false);
    }
    if (!m_panel)
        return;
    // The card fades out on its own and takes no more clicks meanwhile.
    FloatingPanel* fading = m_panel.release();
    m_presenter = nullptr;
    if (QQuickItem* root = fading->rootObject())
        root->setEnabled(false);
    fading->animate(fading->frame(), 0, fadeOutSeconds, QEasingCurve(QEasingCurve::Linear), [fading] {
        fading->orderOut();
        fading->deleteLater();
    });
}
