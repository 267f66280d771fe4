/*
 * Implements the panel window interface on a Qt Quick view: frame, opacity, stacking and screen
 * queries map onto QWindow and QScreen calls, and animate drives frame and opacity together from
 * one 0-to-1 animation. Setting a frame or opacity directly, hiding, and starting a new animation
 * each cancel a running animation first. Pinning and the taskbar setting both rebuild the flags
 * through applyFlags. Window moves are gathered into one queued moved signal.
 */
#include "FloatingPanel.h"

#include "presenters/panel/Presence.h"
#include "TaskbarHint.h"
#include "presenters/panel/PanelGeometry.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QScreen>
#include <QSurfaceFormat>
#include <QVariantAnimation>

#include <cmath>

namespace {

// Blends each value linearly: t = 0.5 between (0,0,100,100) and (100,0,200,100) gives
// (50,0,150,100), and a t outside 0..1 extrapolates.
QRectF lerp(const QRectF& from, const QRectF& to, double t)
{
    return QRectF(from.x() + (to.x() - from.x()) * t, from.y() + (to.y() - from.y()) * t,
                  from.width() + (to.width() - from.width()) * t, from.height() + (to.height() - from.height()) * t);
}

}  // namespace

FloatingPanel::FloatingPanel(QWindow* parent) : QQuickView(parent) { setUp(); }

FloatingPanel::FloatingPanel(QQmlEngine* engine, QWindow* parent) : QQuickView(engine, parent) { setUp(); }

void FloatingPanel::setUp()
{
    // The xcb plugin then maps the window without asking the window manager for focus.
    setProperty("_q_showWithoutActivating", true);
    applyFlags();
    // An 8-bit alpha channel and a transparent clear colour let the desktop show wherever the QML
    // content draws nothing.
    QSurfaceFormat surface = format();
    surface.setAlphaBufferSize(8);
    setFormat(surface);
    setColor(Qt::transparent);
    setResizeMode(QQuickView::SizeRootObjectToView);

    // Several x and y changes in one pass of the event loop set the flag once and queue one call;
    // the flag clears when that call runs, so a later move queues another.
    const auto noteMove = [this] {
        if (m_movePending)
            return;
        m_movePending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_movePending = false;
                Q_EMIT moved();
            },
            Qt::QueuedConnection);
    };
    connect(this, &QWindow::xChanged, this, noteMove);
    connect(this, &QWindow::yChanged, this, noteMove);

    m_nextFrame.setSingleShot(true);
    m_nextFrame.setTimerType(Qt::PreciseTimer);
    connect(&m_nextFrame, &QTimer::timeout, this, &QWindow::requestUpdate);
}

bool FloatingPanel::event(QEvent* event)
{
    // Sent before the window maps, when the window manager reads the hint.
    if (event->type() == QEvent::Show)
        TaskbarHint::setSkipped(*this, !m_inTaskbar);
    // Items may ask for a frame more often than the screen shows one (the dial's
    // motion steps at 120 Hz): such a frame waits for the screen's next.
    if (event->type() == QEvent::UpdateRequest) {
        // With a 60 Hz screen the period is floor(1000 / 60) = 16 ms. A request 5 ms after the
        // last frame starts the timer for 11 ms and is swallowed, and the timer's own request then
        // passes. A screen reporting no rate counts as 60 Hz. The very first request passes
        // because the clock has not started yet.
        const double rate = screen() && screen()->refreshRate() > 0 ? screen()->refreshRate() : 60;
        const qint64 period = qint64(std::floor(1000 / rate));
        const qint64 since = m_sinceFrame.isValid() ? m_sinceFrame.elapsed() : period;
        if (since < period) {
            if (!m_nextFrame.isActive())
                m_nextFrame.start(int(period - since));
            return true;
        }
        m_sinceFrame.restart();
    }
    return QQuickView::event(event);
}

void FloatingPanel::applyFlags()
{
    Qt::WindowFlags flags = Presence::windowType(m_inTaskbar) | Qt::FramelessWindowHint;
    if (m_pinned)
        flags |= Qt::WindowStaysOnTopHint;
    const bool wasVisible = QWindow::isVisible();
    setFlags(flags);
    TaskbarHint::setSkipped(*this, !m_inTaskbar);
    // Some window systems unmap a window whose flags change.
    if (wasVisible && !QWindow::isVisible())
        orderFront();
}

void FloatingPanel::setPinned(bool pinned)
{
    if (m_pinned == pinned)
        return;
    m_pinned = pinned;
    applyFlags();
}

void FloatingPanel::setInTaskbar(bool inTaskbar)
{
    if (m_inTaskbar == inTaskbar)
        return;
    m_inTaskbar = inTaskbar;
    applyFlags();
}

bool FloatingPanel::isVisible() const { return QWindow::isVisible(); }

QRectF FloatingPanel::frame() const { return QRectF(geometry()); }

void FloatingPanel::setFrame(const QRectF& frame)
{
    // A direct frame replaces any running animation, whose end frame and done callback are then
    // dropped.
    stopAnimation();
    setGeometry(frame.toRect());
}

double FloatingPanel::opacity() const { return QWindow::opacity(); }

void FloatingPanel::setOpacity(double opacity)
{
    stopAnimation();
    QWindow::setOpacity(opacity);
}

void FloatingPanel::orderFront()
{
    show();
    raise();
}

void FloatingPanel::orderOut()
{
    stopAnimation();
    hide();
}

void FloatingPanel::animate(const QRectF& frame, double opacity, double seconds, const QEasingCurve& curve,
                            std::function<void()> done)
{
    stopAnimation();
    // Starts from the frame and opacity the window has now, so an animation that cuts another
    // short continues from where it stopped.
    const QRectF fromFrame = this->frame();
    const double fromOpacity = QWindow::opacity();
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    // Seconds round to milliseconds, so 0.25 gives 250; a negative time becomes 0.
    animation->setDuration(std::max(0, int(std::lround(seconds * 1000))));
    animation->setEasingCurve(curve);
    connect(animation, &QVariantAnimation::valueChanged, this, [=, this](const QVariant& value) {
        const double t = value.toDouble();
        setGeometry(lerp(fromFrame, frame, t).toRect());
        QWindow::setOpacity(fromOpacity + (opacity - fromOpacity) * t);
    });
    // Lands exactly on the target, whatever the curve's last sample was, before freeing the
    // animation and calling done.
    connect(animation, &QAbstractAnimation::finished, this, [this, animation, frame, opacity, done] {
        setGeometry(frame.toRect());
        QWindow::setOpacity(opacity);
        if (m_animation == animation)
            m_animation = nullptr;
        animation->deleteLater();
        if (done)
            done();
    });
    m_animation = animation;
    animation->start();
}

void FloatingPanel::animateFrame(const QRectF& frame)
{
    animate(frame, QWindow::opacity(), PanelGeometry::miniMoveSeconds, PanelGeometry::miniMoveCurve(), {});
}

void FloatingPanel::stopAnimation()
{
    if (!m_animation)
        return;
    QVariantAnimation* animation = m_animation;
    m_animation = nullptr;
    // Disconnecting before the stop keeps the finished handler from setting the end frame or
    // calling done for a cancelled animation.
    animation->disconnect(this);
    animation->stop();
    animation->deleteLater();
}

QSizeF FloatingPanel::fittingSize() const
{
    const QQuickItem* root = rootObject();
    // A root with no positive implicit size in either dimension falls back to the window's size;
    // 320.2 by 180 becomes 321 by 180.
    if (!root || root->implicitWidth() <= 0 || root->implicitHeight() <= 0)
        return QSizeF(size());
    return QSizeF(std::ceil(root->implicitWidth()), std::ceil(root->implicitHeight()));
}

std::optional<QRectF> FloatingPanel::screenArea() const
{
    // The screen holding most of the panel, as the panel's own screen.
    const QRect here = geometry();
    QScreen* best = nullptr;
    // The largest overlap wins. A 400x300 panel lying 100 px on one screen and 300 px on the next
    // takes the second (90,000 against 30,000), and a tie keeps the earlier screen.
    qint64 bestOverlap = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect overlap = screen->geometry().intersected(here);
        const qint64 area = qint64(overlap.width()) * overlap.height();
        if (area > bestOverlap) {
            best = screen;
            bestOverlap = area;
        }
    }
    // A panel overlapping no screen uses the primary one; with no screens at all there is no area.
    if (!best)
        best = QGuiApplication::primaryScreen();
    if (!best)
        return std::nullopt;
    return QRectF(best->availableGeometry());
}

QList<QRectF> FloatingPanel::allScreenAreas() const
{
    QList<QRectF> areas;
    for (QScreen* screen : QGuiApplication::screens())
        areas.append(QRectF(screen->availableGeometry()));
    return areas;
}

std::optional<QRectF> FloatingPanel::primaryScreenArea() const
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        return QRectF(screen->availableGeometry());
    return std::nullopt;
}
