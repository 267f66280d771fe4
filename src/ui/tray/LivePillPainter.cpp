/*
 * Paints the live pill: a black capsule that widens from a rolled width, holding a radio symbol
 * with a live dot, the song line and a stop symbol. LivePillFace::of gathers what a frame needs
 * from the lineup, tuner, appearance and motion, and capsule, rowIn and songBox turn that face
 * into boxes. paint draws the whole capsule; paintSong redraws only the song box. A scrolling song
 * is cut from a cached strip holding the line twice, then covered with an edge-fade image. The
 * symbol images and the strip stay cached until the device pixel ratio, or for the strip the line
 * or font, changes.
 */
#include "LivePillPainter.h"

#include "presenters/tray/LivePill.h"
#include "presenters/tray/PillMotion.h"

#include "look/Appearance.h"
#include "look/SystemSymbols.h"
#include "platform/screen/ReduceMotion.h"
#include "radio/Lineup.h"
#include "radio/Tuner.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// The symbols' sizes in points, and the live dot's.
constexpr double stopPoints = 9;
constexpr double radioPoints = 12.5;
constexpr double dotSide = 5;
constexpr double dotRight = 2.5;
constexpr double dotUp = 1.5;

// The longest strip made, in device pixels: a longer song is drawn anew each frame.
constexpr int longestStrip = 16384;

double radioWidth()
{
    return systemSymbolSide(radioPoints);
}

// The row's boxes in a capsule: the radio, the song and the stop, flush with its
// trailing edge, so the radio shows first as the capsule widens, the stop last.
struct Row {
    QRectF radio, song, stop;
};

// The boxes are laid right to left from the trailing padding, all centred on the capsule's middle.
Row rowIn(const QRectF& frame)
{
    const double right = frame.right() - LivePillPainter::padding;
    const double middle = frame.center().y();
    Row row;
    row.radio = QRectF(right - radioWidth(), middle - radioWidth() / 2, radioWidth(), radioWidth());
    row.song = QRectF(row.radio.left() - LivePillPainter::spacing - LivePillPainter::songWidth,
                      middle - LivePillPainter::songHeight / 2, LivePillPainter::songWidth,
                      LivePillPainter::songHeight);
    row.stop = QRectF(row.song.left() - LivePillPainter::spacing - LivePillPainter::stopWidth,
                      middle - LivePillPainter::stopWidth / 2, LivePillPainter::stopWidth, LivePillPainter::stopWidth);
    return row;
}

} // namespace

// live needs the tuner on and music playing; musicPlaying alone only dims a paused song.
LivePillFace LivePillFace::of(const Lineup& lineup, const Tuner& tuner, const Appearance& look, const PillMotion& motion,
                              double time)
{
    LivePillFace face;
    face.text = livePillText(lineup, tuner);
    face.running = shouldShowLivePill(tuner, look);
    face.musicPlaying = tuner.musicState().musicPlaying();
    face.live = tuner.isOn() && tuner.musicState().musicPlaying();
    face.reveal = motion.reveal(time);
    face.songOpacity = motion.songOpacity(time);
    face.rolled = motion.rolled();
    face.fromLeft = motion.fromLeft();
    return face;
}

// The width a capsule needs to show the whole row, padding on both sides.
double LivePillPainter::rowWidth()
{
    return padding + stopWidth + spacing + songWidth + spacing + radioWidth() + padding;
}

// Example: area 300 wide, rolled 40, reveal 0.5 gives width 40 + 260 * 0.5 = 170, at x 130 unless
// fromLeft. A rolled width over the area's is cut to it, and the clamp keeps the width within 0
// and the area's width.
QRectF LivePillPainter::capsule(const QSizeF& area, const LivePillFace& face)
{
    const double whole = area.width();
    const double least = std::min(whole, face.rolled);
    const double width = std::clamp(least + (whole - least) * face.reveal, 0.0, whole);
    const double x = face.fromLeft ? 0 : whole - width;
    return QRectF(x, (area.height() - capsuleHeight) / 2, width, capsuleHeight);
}

QRectF LivePillPainter::songBox(const QSizeF& area, const LivePillFace& face)
{
    return rowIn(capsule(area, face)).song;
}

const QImage& LivePillPainter::symbol(QImage& cache, const QString& name, double points, SystemFont::Weight weight,
                                      double ratio)
{
    // Kept until empty or the ratio changes; name and points are not checked, so each cache holds
    // one symbol.
    if (cache.isNull() || cache.devicePixelRatio() != ratio) {
        const int side = int(std::ceil(systemSymbolSide(points)));
        cache = systemSymbolImage(name, QSize(side, side), Qt::white, ratio, weight);
    }
    return cache;
}

void LivePillPainter::paint(QPainter& painter, const QSizeF& area, const LivePillFace& face, EpochSeconds now,
                            double ratio)
{
    const QRectF frame = capsule(area, face);
    // A capsule with no width draws nothing.
    if (frame.width() <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    const double radius = frame.height() / 2;
    // The x radius is capped at half the width, so a capsule narrower than it is high stays within
    // its frame.
    shape.addRoundedRect(frame, std::min(radius, frame.width() / 2), radius);
    painter.fillPath(shape, Qt::black);
    // Whatever of the row falls left of a narrow capsule is cut off by this clip.
    painter.setClipPath(shape, Qt::IntersectClip);

    const Row row = rowIn(frame);
    const QRectF& radioBox = row.radio;
    const QRectF& stopBox = row.stop;

    const QImage& radio = symbol(m_radio, QStringLiteral("radio"), radioPoints, SystemFont::Weight::Medium, ratio);
    // Image size over ratio is its logical size, used to centre it in its box.
    painter.drawImage(QPointF(radioBox.center().x() - radio.width() / ratio / 2,
                              radioBox.center().y() - radio.height() / ratio / 2),
                      radio);
    if (face.live) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xFF, 0x3B, 0x30));
        painter.drawEllipse(QRectF(radioBox.right() - dotSide + dotRight, radioBox.top() - dotUp, dotSide, dotSide));
    }

    // The song and whether it scrolls are set only here; drawSong, and so paintSong, use what the
    // last paint left.
    m_song.set(face.text, SystemFont::font(12, SystemFont::Weight::Semibold));
    m_scrolls = m_song.scrolls(songWidth, ReduceMotion::isEnabled());
    // The stop and the song show and hide together with the song's opacity.
    if (face.songOpacity > 0) {
        painter.setOpacity(face.songOpacity);
        const QImage& stop = symbol(m_stop, QStringLiteral("stop.fill"), stopPoints, SystemFont::Weight::Bold, ratio);
        painter.drawImage(QPointF(stopBox.center().x() - stop.width() / ratio / 2,
                                  stopBox.center().y() - stop.height() / ratio / 2),
                          stop);
        drawSong(painter, row.song, face, now, ratio);
    }
    painter.restore();
}

void LivePillPainter::paintSong(QPainter& painter, const QSizeF& area, const LivePillFace& face, EpochSeconds now,
                                double ratio)
{
    // No clip here: the box is painted over whole, without the capsule shape.
    const QRectF box = songBox(area, face);
    painter.save();
    // The box's whole pixels, as the window repaints them: the capsule's black.
    painter.fillRect(box.toAlignedRect(), Qt::black);
    drawSong(painter, box, face, now, ratio);
    painter.restore();
}

void LivePillPainter::drawSong(QPainter& painter, const QRectF& box, const LivePillFace& face, EpochSeconds now,
                               double ratio)
{
    if (face.songOpacity <= 0)
        return;
    // A paused song is drawn at pausedOpacity times the face's opacity.
    painter.setOpacity(face.songOpacity * (face.musicPlaying ? 1 : pausedOpacity));
    // A paused song stands where the clock left it; the window stops redrawing it.
    const int shift = PillFrames::songShift(now, m_song.width(), ratio);
    // The song's own painting is used when it does not scroll, its strip would be too long, or the
    // strip image cannot be made.
    if (!m_scrolls || !prepareStrip(ratio)) {
        m_song.paint(painter, box, Qt::white, m_scrolls, shift / ratio, songGap, ratio);
        return;
    }
    // On whole device pixels, so the strip is copied, never resampled.
    const QPointF at(std::round(box.x() * ratio) / ratio, std::round(box.y() * ratio) / ratio);
    // The strip holds the line twice, one step apart, so a window of the visible width starting at
    // any shift up to a step shows unbroken text.
    painter.drawImage(at, m_strip, QRect(QPoint(shift, 0), m_fade.size()));
    // Darkening the edges towards the capsule's black is fading the song there.
    painter.setOpacity(1);
    // The fade goes on at full opacity so the edges match the capsule's black whatever the song's
    // opacity.
    painter.drawImage(at, m_fade);
}

bool LivePillPainter::prepareStrip(double ratio)
{
    const QSize visible(int(std::ceil(songWidth * ratio)), int(std::ceil(songHeight * ratio)));
    const double step = m_song.width() + songGap;
    // Example: song width 120, songGap 20, ratio 2 gives step 140 and length 280 plus the visible
    // width in device pixels.
    const int length = int(std::ceil(step * ratio)) + visible.width();
    if (length > longestStrip)
        return false;
    // The strip is reused while ratio, line and font are those it was drawn with.
    if (!m_strip.isNull() && m_strip.devicePixelRatio() == ratio && m_stripLine == m_song.line()
        && m_stripFont == m_song.font())
        return true;
    m_strip = QImage(QSize(length, visible.height()), QImage::Format_ARGB32_Premultiplied);
    if (m_strip.isNull())
        return false;
    m_strip.setDevicePixelRatio(ratio);
    m_strip.fill(Qt::transparent);
    {
        QPainter copies(&m_strip);
        copies.setRenderHint(QPainter::TextAntialiasing);
        copies.setFont(m_song.font());
        copies.setPen(Qt::white);
        // One copy at 0 and one a step later give the seam that the shift wraps across.
        for (const double x : {0.0, step})
            copies.drawText(QRectF(x, 0, m_song.width() + 1, songHeight), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                            m_song.line());
    }
    m_fade = QImage(visible, QImage::Format_ARGB32_Premultiplied);
    m_fade.setDevicePixelRatio(ratio);
    m_fade.fill(Qt::transparent);
    {
        QPainter edges(&m_fade);
        // Black at both ends, clear between fadeShare of the width from each side.
        QLinearGradient fade(0, 0, songWidth, 0);
        fade.setColorAt(0, Qt::black);
        fade.setColorAt(MarqueeLayout::fadeShare, Qt::transparent);
        fade.setColorAt(1 - MarqueeLayout::fadeShare, Qt::transparent);
        fade.setColorAt(1, Qt::black);
        edges.fillRect(QRectF(0, 0, songWidth, songHeight), fade);
    }
    // Recorded only after both images are built, so a failed build leaves the cache marked stale.
    m_stripLine = m_song.line();
    m_stripFont = m_song.font();
    // Counts rebuilds of the strip.
    ++m_stripsDrawn;
    return true;
}

QImage LivePillPainter::snapshot(const Lineup& lineup, const Tuner& tuner, const Appearance& look, EpochSeconds now)
{
    // A default PillMotion: the snapshot shows the pill as that motion state gives it at now.
    const PillMotion fresh;
    const LivePillFace face = LivePillFace::of(lineup, tuner, look, fresh, now);
    // Drawn at snapshotScale device pixels per point over a grey background, with paint given the
    // same ratio so symbols and strip match.
    const QSize pixels(int(snapshotWidth * snapshotScale), int(snapshotHeight * snapshotScale));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(snapshotScale);
    image.fill(QColor::fromRgbF(snapshotGrey, snapshotGrey, snapshotGrey));
    QPainter painter(&image);
    paint(painter, QSizeF(snapshotWidth, snapshotHeight), face, now, snapshotScale);
    painter.end();
    return image;
}
