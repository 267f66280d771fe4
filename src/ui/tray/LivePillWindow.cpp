#include "LivePillWindow.h"

#include "presenters/tray/PillMotion.h"

#include "look/Appearance.h"
#include "platform/time/Clock.h"
#include "radio/Lineup.h"
#include "radio/Tuner.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double motionFrame = 1.0 / 60;

} // namespace

LivePillWindow::LivePillWindow(const Lineup& lineup, const Tuner& tuner, const Appearance& look,
                               const PillMotion& motion)
    : m_lineup(lineup)
    , m_tuner(tuner)
    , m_look(look)
    , m_motion(motion)
{
    setFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setTitle(QStringLiteral("Mivaro"));
    // Anything the pill shows: a new frame now, and frames as long as they are due.
    const auto redraw = [this] {
        if (isVisible())
            requestUpdate();
    };
    connect(&m_motion, &PillMotion::changed, this, redraw);
    for (const auto signal : {&Tuner::statusChanged, &Tuner::liveTitleChanged, &Tuner::liveArtistChanged,
                              &Tuner::musicPlayingChanged, &Tuner::isOnChanged, &Tuner::tunedIDChanged})
        connect(&m_tuner, signal, this, redraw);
    connect(&m_lineup, &Lineup::focusedStationChanged, this, redraw);
    connect(&m_look.player(), &PlayerOptions::menuBarPlayerChanged, this, redraw);
}

LivePillWindow::~LivePillWindow()
{
    stopFrames();
}

void LivePillWindow::showAt(const QRect& frame)
{
    if (geometry() != frame)
        setGeometry(frame);
    if (!isVisible())
        show();
    raise();
    requestUpdate();
}

void LivePillWindow::paintEvent(QPaintEvent*)
{
    const double now = Clock::shared().now();
    const LivePillFace face = LivePillFace::of(m_lineup, m_tuner, m_look, m_motion, now);
    const QSizeF area = size();
    {
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(QRectF(QPointF(0, 0), area), Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        m_painter.paint(painter, area, face, now, devicePixelRatio());
    }
    ++m_frames;
    // Only the capsule is the window's: around it the panel shows, compositor or not.
    QPainterPath shape;
    const QRectF capsule = LivePillPainter::capsule(area, face);
    shape.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    const QRegion mask(shape.toFillPolygon().toPolygon());
    if (mask != m_mask) {
        m_mask = mask;
        setMask(mask);
    }
    stopFrames();
    if (!m_motion.settledAt(now) || (face.running && m_painter.songScrolls()))
        scheduleFrame();
}

void LivePillWindow::scheduleFrame()
{
    const bool moving = !m_motion.settledAt(Clock::shared().now());
    m_nextFrame = Scheduler::shared().after(moving ? motionFrame : 1 / MarqueeLayout::framesPerSecond, this, [this] {
        m_nextFrame = 0;
        if (isVisible())
            update();
    });
}

void LivePillWindow::stopFrames()
{
    if (m_nextFrame == 0)
        return;
    Scheduler::shared().cancel(m_nextFrame);
    m_nextFrame = 0;
}

void LivePillWindow::hideEvent(QHideEvent* event)
{
    stopFrames();
    QRasterWindow::hideEvent(event);
}

void LivePillWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (onClick)
        onClick(event->button(), event->modifiers(), event->position().x());
}
