#pragma once

#include "look/SystemFont.h"
#include "platform/time/Clock.h"
#include "presenters/tray/PillFrames.h"
#include "ui/views/MarqueeLayout.h"

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

class Appearance;
class PillMotion;
class QPainter;
class Lineup;
class Tuner;

// What the pill shows at one moment of the clock.
struct LivePillFace {
    QString text;
    bool running = false;       // the pill is wanted: the song scrolls
    bool musicPlaying = false;  // the song at full strength, else dimmed
    bool live = false;          // on and playing: the radio's red dot
    double reveal = 1;
    double songOpacity = 1;
    double rolled = 24;
    bool fromLeft = false;

    // The radio's pill with the motion's values at `time`.
    static LivePillFace of(const Lineup& lineup, const Tuner& tuner, const Appearance& look, const PillMotion& motion,
                           double time);
};

// The one painter of the live pill, for its window, the debug snapshot and the
// tests: a black capsule (as wide as the icon at reveal 0, the whole space at 1,
// 20 points tall, vertically centred) holding a row aligned to its trailing edge:
// the stop control, the scrolling song, the radio with its live dot. The song's
// width is measured once per text; a scrolling song is drawn once into a strip
// holding both copies, and each frame copies the strip's visible part at the
// song's whole-pixel shift.
class LivePillPainter {
public:
    // In points.
    static constexpr double capsuleHeight = 20;
    static constexpr double padding = 9;
    static constexpr double spacing = 7;
    static constexpr double stopWidth = 12;
    static constexpr double songWidth = 108;
    static constexpr double songHeight = 16;
    static constexpr double songGap = PillFrames::songGap;
    static constexpr double songSpeed = PillFrames::songSpeed;
    static constexpr double pausedOpacity = 0.55;
    // The snapshot's frame and its grey.
    static constexpr double snapshotWidth = 172;
    static constexpr double snapshotHeight = 24;
    static constexpr double snapshotScale = 2;
    static constexpr double snapshotGrey = 0.35;

    // Paints the pill into the space `area` (origin at the painter's), at device
    // pixel `ratio` (for the song's faded layer).
    void paint(QPainter& painter, const QSizeF& area, const LivePillFace& face, EpochSeconds now, double ratio = 1);
    // Paints only the song's box, over what the last whole painting left: the
    // capsule must stand still and whole around it. What `face` shows must be
    // what the last `paint` was given.
    void paintSong(QPainter& painter, const QSizeF& area, const LivePillFace& face, EpochSeconds now,
                   double ratio = 1);
    // The capsule's place in `area`.
    static QRectF capsule(const QSizeF& area, const LivePillFace& face);
    // The song's place in `area`.
    static QRectF songBox(const QSizeF& area, const LivePillFace& face);
    // The row's width: the stop, the song and the radio with their gaps and padding.
    static double rowWidth();
    // Whether the last painted song scrolls (wider than its frame, motion not reduced).
    bool songScrolls() const { return m_scrolls; }
    const MarqueeLayout& song() const { return m_song; }
    // How many times the scrolling song was drawn into its strip (tests count them).
    int stripsDrawn() const { return m_stripsDrawn; }

    // The radio's pill fully out, song shown, framed 172 × 24 points and centred,
    // on opaque grey at scale 2.
    QImage snapshot(const Lineup& lineup, const Tuner& tuner, const Appearance& look, EpochSeconds now);

private:
    // The song at its shift (or standing still) in `box`, inside a black capsule.
    void drawSong(QPainter& painter, const QRectF& box, const LivePillFace& face, EpochSeconds now, double ratio);
    // The strip of both copies and the edges' fade, drawn again only for another
    // line, font or ratio; false when a strip that long cannot be made.
    bool prepareStrip(double ratio);
    const QImage& symbol(QImage& cache, const QString& name, double points, SystemFont::Weight weight,
                         double ratio);

    MarqueeLayout m_song;
    bool m_scrolls = false;
    QImage m_strip;
    QImage m_fade;
    QString m_stripLine;
    QFont m_stripFont;
    int m_stripsDrawn = 0;
    QImage m_stop;
    QImage m_radio;
};
