#pragma once

#include "radio/PictureWorker.h"

#include <QCache>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QRectF>
#include <QRgb>
#include <QSet>
#include <QSize>
#include <QSizeF>

// How a station's picture is drawn as a cover: filled into the cover's square (aspect
// kept, the overflow cut evenly), at a saturation step, cut to the rounded corners, over
// its hard shadow and under its edge, at the pixels it is drawn at. The cover is laid out
// at `layout` points (the shadow's offset included) and drawn at `drawn` pixels: a side
// cover of the strip, laid out at the centre cover's size, is drawn smaller.
struct CoverCard {
    // The saturations a picture is drawn at: 0 (grey) to saturationSteps (as it is).
    static constexpr int saturationSteps = 50;
    static int saturationStep(double saturation);

    QSizeF layout;
    QSize drawn;
    double ratio = 1;  // device pixels per point
    int step = saturationSteps;
    // Below or at 0: square corners (the picture alone, for a cover that cuts itself).
    double cornerRadius = 0;
    double edgeWidth = 0;
    QRgb edgeColor = 0;
    QRgb shadowColor = 0;  // at the shadow's opacity
    double shadowOffset = 0;
    bool operator==(const CoverCard&) const = default;

    // Where the cover stands in its layout: all of it but the shadow's offset.
    QRectF coverRect() const;
    // The shadow under the cover and the edge over it, in layout points.
    void paintShadow(QPainter& painter) const;
    void paintEdge(QPainter& painter) const;
    // The pixels the picture fills the cover with at the layout's own size.
    QSize filledPixels() const;
    // The picture drawn as this card: `drawn` pixels at device pixel ratio `ratio`, so
    // that an item of drawn / ratio points copies it one to one. Null for a null
    // picture or no size. Any thread.
    QImage make(const QImage& picture) const;
};

size_t qHash(const CoverCard& card, size_t seed = 0);

// The cards the covers draw, made off the main thread and kept: the last few made are
// shared by every cover (the strip's slots trade stations as the dial turns, a side cover
// passes through the same sizes and saturation steps at every turn). A cover asks for
// its card as it paints and copies it when it is made; painting never scales a picture
// nor waits for the threads that do. Main thread only.
class CoverCards : public QObject {
    Q_OBJECT

public:
    // Kilobytes of cards kept.
    static constexpr int keptKilobytes = 4 * 1024;

    explicit CoverCards(QObject* parent = nullptr);

    // The card of `picture` (by identity: its cacheKey) when it is made; else a null
    // image, and it is being made: `cardMade` tells when. Null also for a null picture
    // or a card of no size, which is never made.
    QImage card(const QImage& picture, const CoverCard& card);
    // Whether a card is being made.
    bool making() const { return !m_making.isEmpty(); }

Q_SIGNALS:
    void cardMade();

private:
    struct Key {
        qint64 picture = 0;
        CoverCard card;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed) { return qHash(key.card, qHash(key.picture, seed)); }

    // The picture filled at the layout's pixels: each card of another size or step is
    // made from it rather than from the whole picture again.
    struct FilledKey {
        qint64 picture = 0;
        QSize pixels;
        bool operator==(const FilledKey&) const = default;
    };
    friend size_t qHash(const FilledKey& key, size_t seed)
    {
        return qHashMulti(seed, key.picture, key.pixels.width(), key.pixels.height());
    }
    static constexpr int filledKeptKilobytes = 1024;

    QCache<Key, QImage> m_kept{keptKilobytes};
    QCache<FilledKey, QImage> m_filled{filledKeptKilobytes};
    QSet<Key> m_making;
    // Not Qt's global pool: the main thread's own large fills are split over that pool
    // and wait for its threads, which cards queued there kept busy (waits of up to
    // half a second as a library's stations came).
    PictureWorker m_worker;
};
