#include "LivePillPainter.h"

#include "presenters/tray/LivePill.h"
#include "presenters/tray/PillMotion.h"

#include "look/Appearance.h"
#include "look/SystemSymbols.h"
#include "platform/screen/ReduceMotion.h"
#include "radio/Lineup.h"
#include "radio/Tuner.h"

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

double radioWidth()
{
    return systemSymbolSide(radioPoints);
}

} // namespace

LivePillFace LivePillFace::of(const Lineup& lineup, const Tuner& tuner, const Appearance& look, const PillMotion& motion,
                              double time)
{
    LivePillFace face;
    face.text = livePillText(lineup, tuner);
    face.running = shouldShowLivePill(tuner, look);
    face.musicPlaying = tuner.musicPlaying();
    face.live = tuner.isOn() && tuner.musicPlaying();
    face.reveal = motion.reveal(time);
    face.songOpacity = motion.songOpacity(time);
    face.rolled = motion.rolled();
    face.fromLeft = motion.fromLeft();
    return face;
}

double LivePillPainter::rowWidth()
{
    return padding + stopWidth + spacing + songWidth + spacing + radioWidth() + padding;
}

QRectF LivePillPainter::capsule(const QSizeF& area, const LivePillFace& face)
{
    const double whole = area.width();
    const double least = std::min(whole, face.rolled);
    const double width = std::clamp(least + (whole - least) * face.reveal, 0.0, whole);
    const double x = face.fromLeft ? 0 : whole - width;
    return QRectF(x, (area.height() - capsuleHeight) / 2, width, capsuleHeight);
}

const QImage& LivePillPainter::symbol(QImage& cache, const QString& name, double points, SystemFont::Weight weight,
                                      double ratio)
{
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
    if (frame.width() <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    const double radius = frame.height() / 2;
    shape.addRoundedRect(frame, std::min(radius, frame.width() / 2), radius);
    painter.fillPath(shape, Qt::black);
    painter.setClipPath(shape, Qt::IntersectClip);

    // The row keeps its own width, flush with the capsule's trailing edge: the
    // radio shows first as the capsule widens, the stop control last.
    const double right = frame.right() - padding;
    const double middle = frame.center().y();
    const QRectF radioBox(right - radioWidth(), middle - radioWidth() / 2, radioWidth(), radioWidth());
    const QRectF songBox(radioBox.left() - spacing - songWidth, middle - songHeight / 2, songWidth, songHeight);
    const QRectF stopBox(songBox.left() - spacing - stopWidth, middle - stopWidth / 2, stopWidth, stopWidth);

    const QImage& radio = symbol(m_radio, QStringLiteral("radio"), radioPoints, SystemFont::Weight::Medium, ratio);
    painter.drawImage(QPointF(radioBox.center().x() - radio.width() / ratio / 2,
                              radioBox.center().y() - radio.height() / ratio / 2),
                      radio);
    if (face.live) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xFF, 0x3B, 0x30));
        painter.drawEllipse(QRectF(radioBox.right() - dotSide + dotRight, radioBox.top() - dotUp, dotSide, dotSide));
    }

    m_song.set(face.text, SystemFont::font(12, SystemFont::Weight::Semibold));
    m_scrolls = m_song.scrolls(songWidth, ReduceMotion::isEnabled());
    if (face.songOpacity > 0) {
        painter.setOpacity(face.songOpacity);
        const QImage& stop = symbol(m_stop, QStringLiteral("stop.fill"), stopPoints, SystemFont::Weight::Bold, ratio);
        painter.drawImage(QPointF(stopBox.center().x() - stop.width() / ratio / 2,
                                  stopBox.center().y() - stop.height() / ratio / 2),
                          stop);
        painter.setOpacity(face.songOpacity * (face.musicPlaying ? 1 : pausedOpacity));
        // A paused song stands where the clock left it; the window stops redrawing it.
        m_song.paint(painter, songBox, Qt::white, m_scrolls, m_song.offsetAt(now, songSpeed, songGap), songGap, ratio);
    }
    painter.restore();
}

QImage LivePillPainter::snapshot(const Lineup& lineup, const Tuner& tuner, const Appearance& look, EpochSeconds now)
{
    const PillMotion fresh;
    const LivePillFace face = LivePillFace::of(lineup, tuner, look, fresh, now);
    const QSize pixels(int(snapshotWidth * snapshotScale), int(snapshotHeight * snapshotScale));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(snapshotScale);
    image.fill(QColor::fromRgbF(snapshotGrey, snapshotGrey, snapshotGrey));
    QPainter painter(&image);
    paint(painter, QSizeF(snapshotWidth, snapshotHeight), face, now, snapshotScale);
    painter.end();
    return image;
}
