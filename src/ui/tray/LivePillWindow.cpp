#include "LivePillWindow.h"

#include "presenters/tray/PillMotion.h"

#include "look/Appearance.h"
#include "platform/time/Clock.h"
#include "radio/Lineup.h"
#include "radio/Tuner.h"

#include <QExposeEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

LivePillWindow::LivePillWindow(const Lineup& lineup, const Tuner& tuner, const Appearance& look,
                               const PillMotion& motion)
    : m_lineup(lineup)
    , m_tuner(tuner)
    , m_look(look)
    , m_motion(motion)
    , m_store(this)
{
    setSurfaceType(QSurface::RasterSurface);
    setFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setTitle(QStringLiteral("Mivaro"));
    // Anything the pill shows: the whole anew, and frames as long as they are due.
    const auto redraw = [this] { repaintWhole(); };
    connect(&m_motion, &PillMotion::changed, this, redraw);
    for (const auto signal : {&Tuner::statusChanged, &Tuner::isOnChanged, &Tuner::tunedIDChanged})
        connect(&m_tuner, signal, this, redraw);
    for (const auto signal : {&MusicState::liveTitleChanged, &MusicState::liveArtistChanged,
                              &MusicState::musicPlayingChanged})
        connect(&m_tuner.musicState(), signal, this, redraw);
    connect(&m_lineup, &Lineup::focusedStationChanged, this, redraw);
    connect(&m_look.player(), &PlayerOptions::menuBarPlayerChanged, this, redraw);
}

LivePillWindow::~LivePillWindow()
{
    stopFrames();
}

void LivePillWindow::showAt(const QRect& frame)
{
    // Called every second while the pill is out: a window that stands where it
    // stood and shows has nothing new to paint (a move or a resize paints anew).
    if (geometry() != frame)
        setGeometry(frame);
    if (!isVisible())
        show();
    raise();
}

void LivePillWindow::exposeEvent(QExposeEvent*)
{
    if (isExposed())
        paintFrame(PillFrames::Part::Whole);
}

QSize LivePillWindow::storeSize() const
{
    return QSize(width(), height() + songSlots() * slotHeight());
}

int LivePillWindow::songSlots() const
{
    // Slots lie on whole device pixels only at a whole ratio.
    const double ratio = devicePixelRatio();
    return ratio == std::floor(ratio) ? storedSongs : 0;
}

int LivePillWindow::slotHeight()
{
    // The song's box on whole points, wherever it stands.
    return int(std::ceil(LivePillPainter::songHeight)) + 1;
}

void LivePillWindow::resizeEvent(QResizeEvent*)
{
    m_store.resize(storeSize());
    m_painted = false;
    if (isExposed())
        paintFrame(PillFrames::Part::Whole);
}

void LivePillWindow::repaintWhole()
{
    if (m_wholeAsked || !isVisible())
        return;
    m_wholeAsked = true;
    Scheduler::shared().post(this, [this] {
        m_wholeAsked = false;
        if (isExposed())
            paintFrame(PillFrames::Part::Whole);
    });
}

void LivePillWindow::paintFrame(PillFrames::Part part)
{
    const double now = Clock::shared().now();
    const double ratio = devicePixelRatio();
    const QSizeF area = size();
    const bool moving = !m_motion.settledAt(now);
    // Only the song moved and the capsule stands as painted: the rest stays.
    const bool songOnly = part == PillFrames::Part::Song && m_painted && !moving && !m_wholeAsked;
    const int shift = PillFrames::songShift(now, m_painter.song().width(), ratio);
    if (songOnly && shift == m_shownShift)
        return;
    const QRect rect = songOnly ? m_songRect : QRect(QPoint(0, 0), size());
    if (m_store.size() != storeSize())
        m_store.resize(storeSize());
    const int slots = songSlots();
    if (songOnly) {
        // The song goes to the next slot below the window's copy: the display may
        // still be reading the ones shown last, and a slot it is done with needs no
        // wait for it. With none (at a fractional ratio) it goes over the copy.
        m_slot = slots > 0 ? m_slot % slots + 1 : 0;
        const QPoint at(0, m_slot > 0 ? height() + (m_slot - 1) * slotHeight() - m_songRect.top() : 0);
        m_store.beginPaint(m_songRect.translated(at));
        {
            QPainter painter(m_store.paintDevice());
            painter.translate(at);
            m_painter.paintSong(painter, area, m_face, now, ratio);
        }
        m_store.endPaint();
        m_store.flush(m_songRect, this, at);
    } else {
        m_face = LivePillFace::of(m_lineup, m_tuner, m_look, m_motion, now);
        m_store.beginPaint(rect);
        {
            QPainter painter(m_store.paintDevice());
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(QRectF(QPointF(0, 0), area), Qt::transparent);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            m_painter.paint(painter, area, m_face, now, ratio);
        }
        m_store.endPaint();
        m_slot = 0;
        m_store.flush(rect);
    }
    ++m_frames;
    m_songFrames += songOnly ? 1 : 0;
    m_lastPainted = rect;
    m_shownShift = songOnly ? shift : -1;
    if (!songOnly) {
        m_painted = true;
        m_songRect = LivePillPainter::songBox(area, m_face).toAlignedRect();
        // Only the capsule is the window's: around it the panel shows, compositor or not.
        const QRectF capsule = LivePillPainter::capsule(area, m_face);
        if (capsule != m_capsule) {
            m_capsule = capsule;
            QPainterPath shape;
            shape.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
            const QRegion mask(shape.toFillPolygon().toPolygon());
            if (mask != m_mask) {
                m_mask = mask;
                setMask(mask);
            }
        }
    }
    const bool scrolling = m_face.running && m_painter.songScrolls();
    if (const auto frame = PillFrames::next(moving, scrolling, m_painter.song().width(), ratio))
        scheduleFrame(*frame);
    else
        stopFrames();
}

void LivePillWindow::scheduleFrame(const PillFrames::Frame& frame)
{
    if (frame.part == PillFrames::Part::Song) {
        // The song scrolls at one cadence: the timer already ticking serves it.
        if (m_nextFrame != 0 && m_cadence == frame.delay)
            return;
        stopFrames();
        m_cadence = frame.delay;
        m_nextFrame = Scheduler::shared().every(frame.delay, this, [this] {
            if (isExposed())
                paintFrame(PillFrames::Part::Song);
        });
        return;
    }
    stopFrames();
    m_nextFrame = Scheduler::shared().after(frame.delay, this, [this] {
        m_nextFrame = 0;
        if (isExposed())
            paintFrame(PillFrames::Part::Whole);
    });
}

void LivePillWindow::stopFrames()
{
    m_cadence = 0;
    if (m_nextFrame == 0)
        return;
    Scheduler::shared().cancel(m_nextFrame);
    m_nextFrame = 0;
}

void LivePillWindow::hideEvent(QHideEvent* event)
{
    stopFrames();
    // Shown again, it paints the whole first.
    m_painted = false;
    QWindow::hideEvent(event);
}

void LivePillWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (onClick)
        onClick(event->button(), event->modifiers(), event->position().x());
}
