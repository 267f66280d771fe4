/*
 * Draws a fixed set of named symbols with QPainter, without image files. Each name leads through
 * the symbols table to a drawing function on a 24 × 24 grid. systemSymbolImage looks the drawing
 * up and makes a transparent image in device pixels. paintSymbol then scales the grid into it with
 * an opaque round-capped pen whose width follows the weight, and the colour's alpha is applied
 * afterwards in one pass. systemSymbol wraps the same path in an icon engine. With no valid
 * colour, that engine picks one by icon mode from the palette set with setSymbolPalette, or else
 * from the application's.
 */
#include "SystemSymbols.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <iterator>

namespace {

// Each drawing strokes paths on a 24 × 24 grid with the painter's pen, which
// holds the symbol's colour (opaque: the colour's alpha is applied to the whole
// drawing afterwards); a filled detail takes its brush from the pen. A drawing
// paints into its own transparent layer, so it may also clear.
using Draw = void (*)(QPainter& p);

constexpr qreal grid = 24.0;

// The pen's width on the grid; Regular is 1.6.
qreal strokeOf(SymbolWeight weight)
{
    switch (weight) {
    case SymbolWeight::UltraLight:
        return 0.9;
    case SymbolWeight::Light:
        return 1.25;
    case SymbolWeight::Regular:
        // Regular shares the fallback below with any value outside the listed ones.
        break;
    case SymbolWeight::Medium:
        return 1.9;
    case SymbolWeight::Semibold:
        return 2.2;
    case SymbolWeight::Bold:
        return 2.5;
    case SymbolWeight::Heavy:
        return 2.8;
    case SymbolWeight::Black:
        return 3.1;
    }
    return 1.6;
}

// Fills the shapes drawn next as well as stroking them; the stroke keeps their
// corners round and lets them grow with the weight.
void solid(QPainter& p)
{
    // The brush stays solid until hollow is called or paintSymbol restores the painter, so every
    // shape drawn in between is filled.
    p.setBrush(p.pen().color());
}

void hollow(QPainter& p)
{
    p.setBrush(Qt::NoBrush);
}

void laptopComputer(QPainter& p)
{
    p.drawRoundedRect(QRectF(5, 5, 14, 10), 1.5, 1.5);
    QPainterPath base;
    base.moveTo(2, 18);
    base.lineTo(22, 18);
    base.lineTo(21, 19.5);
    base.lineTo(3, 19.5);
    base.closeSubpath();
    // paintSymbol sets no brush, so this closed base is only outlined.
    p.drawPath(base);
}

void desktopComputer(QPainter& p)
{
    p.drawRoundedRect(QRectF(3, 4, 18, 12), 1.5, 1.5);
    p.drawLine(QPointF(10.5, 16), QPointF(10, 20));
    p.drawLine(QPointF(13.5, 16), QPointF(14, 20));
    p.drawLine(QPointF(8, 20), QPointF(16, 20));
}

void homePod(QPainter& p)
{
    p.drawRoundedRect(QRectF(6.5, 3.5, 11, 17), 5, 5);
    // The touch surface on top.
    p.drawEllipse(QRectF(9.5, 5.5, 5, 2));
}

void appleTV(QPainter& p)
{
    // A flat box with its status light.
    p.drawRoundedRect(QRectF(3, 9, 18, 7), 2, 2);
    // save and restore keep the fill and the missing pen inside the status light, so the stand
    // line below is stroked with the symbol's pen again.
    p.save();
    p.setBrush(p.pen().color());
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(17.5, 12.5), 1, 1);
    p.restore();
    p.drawLine(QPointF(5, 18.5), QPointF(19, 18.5));
}

void tv(QPainter& p)
{
    p.drawRoundedRect(QRectF(2, 4, 20, 13), 2, 2);
    p.drawLine(QPointF(8, 20), QPointF(16, 20));
}

void headphones(QPainter& p)
{
    QPainterPath band;
    band.moveTo(4.5, 15);
    // Starting the arc at 180° first draws a line from (4.5, 15) up to (4.5, 11.5). The band then
    // sweeps clockwise over the top to (19.5, 11.5), so it runs down into the left ear cup.
    band.arcTo(QRectF(4.5, 4, 15, 15), 180, -180);
    p.drawPath(band);
    p.drawRoundedRect(QRectF(3, 13.5, 4, 7), 1.5, 1.5);
    p.drawRoundedRect(QRectF(17, 13.5, 4, 7), 1.5, 1.5);
}

void hifiSpeaker(QPainter& p)
{
    p.drawRoundedRect(QRectF(5.5, 2.5, 13, 19), 2, 2);
    p.drawEllipse(QPointF(12, 7.5), 1.8, 1.8);
    p.drawEllipse(QPointF(12, 15.5), 3.8, 3.8);
}

void xmark(QPainter& p)
{
    p.drawLine(QPointF(6, 6), QPointF(18, 18));
    p.drawLine(QPointF(18, 6), QPointF(6, 18));
}

void minus(QPainter& p)
{
    p.drawLine(QPointF(5, 12), QPointF(19, 12));
}

void plus(QPainter& p)
{
    p.drawLine(QPointF(5, 12), QPointF(19, 12));
    p.drawLine(QPointF(12, 5), QPointF(12, 19));
}

void expandArrows(QPainter& p)
{
    // Each arrow from near the centre out to its corner, with an open head.
    p.drawLine(QPointF(10.5, 10.5), QPointF(4.5, 4.5));
    // Each head is an open corner whose vertex is the arrow's tip.
    p.drawPolyline(QPolygonF({QPointF(4.5, 10), QPointF(4.5, 4.5), QPointF(10, 4.5)}));
    p.drawLine(QPointF(13.5, 13.5), QPointF(19.5, 19.5));
    p.drawPolyline(QPolygonF({QPointF(14, 19.5), QPointF(19.5, 19.5), QPointF(19.5, 14)}));
}

void chevronDown(QPainter& p)
{
    p.drawPolyline(QPolygonF({QPointF(5.5, 9), QPointF(12, 15.5), QPointF(18.5, 9)}));
}

void dieFace5(QPainter& p)
{
    p.drawRoundedRect(QRectF(3, 3, 18, 18), 4, 4);
    // The outline is drawn while the brush is still empty, so only the five pips are filled.
    solid(p);
    for (const QPointF& pip : {QPointF(8, 8), QPointF(16, 8), QPointF(12, 12), QPointF(8, 16), QPointF(16, 16)})
        p.drawEllipse(pip, 0.9, 0.9);
}

void airplayAudio(QPainter& p)
{
    // Rings open at the bottom, where the triangle stands.
    const QPointF centre(12, 11);
    for (const qreal r : {4.5, 8.75}) {
        QPainterPath ring;
        // Each ring starts at -35° and sweeps 250° counterclockwise to 215°. This leaves a 110°
        // gap centred straight down, where the triangle stands.
        ring.arcMoveTo(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), -35);
        ring.arcTo(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), -35, 250);
        p.drawPath(ring);
    }
    solid(p);
    p.drawPolygon(QPolygonF({QPointF(12, 15.5), QPointF(16.5, 21), QPointF(7.5, 21)}));
}

void shuffle(QPainter& p)
{
    QPainterPath down;
    down.moveTo(3, 7);
    down.lineTo(6.5, 7);
    // The two S-curves cross at the centre; the heads drawn below sit at their right ends, x 20.5.
    down.cubicTo(QPointF(11.5, 7), QPointF(11.5, 17), QPointF(16.5, 17));
    down.lineTo(20.5, 17);
    QPainterPath up;
    up.moveTo(3, 17);
    up.lineTo(6.5, 17);
    up.cubicTo(QPointF(11.5, 17), QPointF(11.5, 7), QPointF(16.5, 7));
    up.lineTo(20.5, 7);
    p.drawPath(down);
    p.drawPath(up);
    p.drawPolyline(QPolygonF({QPointF(17.5, 4), QPointF(20.5, 7), QPointF(17.5, 10)}));
    p.drawPolyline(QPolygonF({QPointF(17.5, 14), QPointF(20.5, 17), QPointF(17.5, 20)}));
}

// The speaker of the level symbols, always in the same place on the left so the
// symbol keeps still as the waves change.
void speaker(QPainter& p)
{
    solid(p);
    p.drawPolygon(QPolygonF({QPointF(2.5, 9), QPointF(5.5, 9), QPointF(9.5, 5), QPointF(9.5, 19),
                             QPointF(5.5, 15), QPointF(2.5, 15)}));
    // The brush is emptied again so that the waves and slashes that follow are stroked only.
    hollow(p);
}

// The level's waves, rings around the speaker's mouth.
void waves(QPainter& p, int count)
{
    const QPointF centre(8, 12);
    const qreal radii[] = {5.5, 9.0, 12.5};
    const qreal spans[] = {70, 84, 90};
    // count selects how many of the three rings, from the inside out, are drawn.
    for (int i = 0; i < count; ++i) {
        const qreal r = radii[i];
        const QRectF box(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
        QPainterPath wave;
        wave.arcMoveTo(box, -spans[i] / 2);
        // Each arc is centred on 0°, pointing right, and spans the given angle. For example, the
        // first runs from -35° to +35°.
        wave.arcTo(box, -spans[i] / 2, spans[i]);
        p.drawPath(wave);
    }
}

// The slash of the muted speakers, with a clear margin on each side so it reads
// against the speaker.
void slashAcross(QPainter& p)
{
    const QLineF slash(QPointF(4.5, 3), QPointF(18.5, 21));
    p.save();
    // Clear erases, and it works only because each drawing has its own transparent layer. The pen
    // is 2.6 units wider, so a band 1.3 units wide is cut on each side. The slash is then drawn at
    // normal width into that band, which is why the clear has to come first.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    QPen gap = p.pen();
    gap.setWidthF(gap.widthF() + 2.6);
    p.setPen(gap);
    p.drawLine(slash);
    p.restore();
    p.drawLine(slash);
}

void speakerSlash(QPainter& p)
{
    speaker(p);
    slashAcross(p);
}

void speakerWave1(QPainter& p)
{
    speaker(p);
    waves(p, 1);
}

void speakerWave2(QPainter& p)
{
    speaker(p);
    waves(p, 2);
}

void speakerWave3(QPainter& p)
{
    speaker(p);
    waves(p, 3);
}

void play(QPainter& p)
{
    // Halfway between the triangle's centroid and its box, where it looks centred.
    solid(p);
    p.drawPolygon(QPolygonF({QPointF(7, 5), QPointF(19, 12), QPointF(7, 19)}));
}

// Two triangles meeting at the centre, pointing forward or back.
void forward(QPainter& p)
{
    solid(p);
    // The first triangle's tip and the second's back edge meet at x 12.
    p.drawPolygon(QPolygonF({QPointF(3, 6), QPointF(12, 12), QPointF(3, 18)}));
    p.drawPolygon(QPolygonF({QPointF(12, 6), QPointF(21, 12), QPointF(12, 18)}));
}

void backward(QPainter& p)
{
    solid(p);
    p.drawPolygon(QPolygonF({QPointF(21, 6), QPointF(12, 12), QPointF(21, 18)}));
    p.drawPolygon(QPolygonF({QPointF(12, 6), QPointF(3, 12), QPointF(12, 18)}));
}

void stop(QPainter& p)
{
    solid(p);
    p.drawRoundedRect(QRectF(5.5, 5.5, 13, 13), 2, 2);
}

void power(QPainter& p)
{
    const QRectF ring(4.5, 5, 15, 15);
    QPainterPath open;
    open.arcMoveTo(ring, 125);
    // The arc runs from 125° through 290° to 55°. This leaves a 70° gap centred at the top, where
    // the vertical stroke drawn next stands.
    open.arcTo(ring, 125, 290);
    p.drawPath(open);
    p.drawLine(QPointF(12, 3), QPointF(12, 11.5));
}

void handDraw(QPainter& p)
{
    // A hand pointing up with its index finger, the other fingers curled.
    QPainterPath hand;
    hand.moveTo(9.5, 14);
    hand.lineTo(9.5, 6);
    // A half circle of diameter 3 over the top, from (9.5, 6) to (12.5, 6), rounds the fingertip.
    hand.arcTo(QRectF(9.5, 4.5, 3, 3), 180, -180);
    hand.lineTo(12.5, 11);
    hand.cubicTo(QPointF(14.5, 10.2), QPointF(16.5, 10.5), QPointF(18, 11.5));
    hand.lineTo(18.5, 16);
    hand.cubicTo(QPointF(18.5, 19.5), QPointF(16.5, 21), QPointF(14, 21));
    hand.lineTo(12.5, 21);
    hand.cubicTo(QPointF(10.5, 21), QPointF(9, 19.5), QPointF(7.5, 17.5));
    hand.lineTo(5.8, 15);
    hand.cubicTo(QPointF(5.2, 14), QPointF(6.6, 12.6), QPointF(7.6, 13.6));
    hand.lineTo(9.5, 15.5);
    p.drawPath(hand);
    // Where the finger draws.
    QPainterPath motion;
    motion.moveTo(3, 7.5);
    motion.cubicTo(QPointF(4, 4), QPointF(6, 2.5), QPointF(8, 3));
    p.drawPath(motion);
}

void musicNote(QPainter& p)
{
    solid(p);
    p.save();
    // Inside save and restore, only the note head is turned by -20° about its centre at (8.5,
    // 17.5).
    p.translate(8.5, 17.5);
    p.rotate(-20);
    p.drawEllipse(QPointF(0, 0), 3.2, 2.3);
    p.restore();
    p.drawLine(QPointF(11.4, 16.5), QPointF(11.4, 3.5));
    // The flag.
    QPainterPath flag;
    flag.moveTo(11.4, 3.5);
    flag.cubicTo(QPointF(12, 6.5), QPointF(17.5, 7), QPointF(16.5, 12.5));
    flag.cubicTo(QPointF(16.5, 9.5), QPointF(13.5, 9), QPointF(11.4, 8));
    // The flag is closed and filled, because the brush is still solid from the start of this
    // drawing.
    flag.closeSubpath();
    p.drawPath(flag);
}

void radio(QPainter& p)
{
    // The antenna leans back from the top right corner.
    p.drawLine(QPointF(15.5, 8), QPointF(19.5, 2.5));
    p.drawRoundedRect(QRectF(2.5, 8, 19, 13), 2.5, 2.5);
    // The speaker grille on the left, the dial on the right.
    p.drawEllipse(QPointF(8.5, 14.5), 3.5, 3.5);
    p.drawLine(QPointF(14.5, 12), QPointF(19, 12));
    p.drawEllipse(QPointF(16.75, 16.5), 1.5, 1.5);
}

// The marks around a dial's knob.
void dialMarks(QPainter& p)
{
    for (const QLineF& mark : {QLineF(12, 2.5, 12, 3.5), QLineF(3.8, 7.2, 4.7, 7.7), QLineF(20.2, 7.2, 19.3, 7.7),
                               QLineF(3.8, 16.8, 4.7, 16.3), QLineF(20.2, 16.8, 19.3, 16.3)})
        p.drawLine(mark);
}

void dialMedium(QPainter& p)
{
    // A round knob with its pointer and the marks around it.
    p.drawEllipse(QPointF(12, 12), 6.5, 6.5);
    p.drawLine(QPointF(12, 12), QPointF(12, 7.5));
    dialMarks(p);
}

void dialMediumFill(QPainter& p)
{
    // The knob filled, its pointer cut out of it.
    solid(p);
    p.drawEllipse(QPointF(12, 12), 6.5, 6.5);
    hollow(p);
    p.save();
    // Clearing with the pen cuts the pointer out of the filled knob at the stroke's width. The
    // marks come after restore, so they are drawn normally.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.drawLine(QPointF(12, 12), QPointF(12, 7.5));
    p.restore();
    dialMarks(p);
}

// The moon of the night symbols, moved right by dx.
void crescent(QPainter& p, qreal dx)
{
    QPainterPath moon;
    moon.moveTo(10, 5);
    moon.cubicTo(QPointF(4, 6.5), QPointF(2.5, 14), QPointF(6.5, 18));
    moon.cubicTo(QPointF(10, 21.5), QPointF(16, 20.5), QPointF(18.5, 16));
    moon.cubicTo(QPointF(12, 17), QPointF(7.5, 11), QPointF(10, 5));
    // The shape is moved as a whole, so each night symbol can place the same crescent.
    p.drawPath(moon.translated(dx, 0));
}

void moon(QPainter& p)
{
    crescent(p, 1.5);
}

void moonFill(QPainter& p)
{
    solid(p);
    // The filled moon sits 0.5 further right than the outlined one.
    crescent(p, 2);
    hollow(p);
}

void moonZzz(QPainter& p)
{
    // A crescent, and two small z's above it to the right.
    crescent(p, 0);
    p.drawPolyline(QPolygonF({QPointF(14, 4), QPointF(17, 4), QPointF(14, 8), QPointF(17, 8)}));
    p.drawPolyline(QPolygonF({QPointF(18.5, 9.5), QPointF(21, 9.5), QPointF(18.5, 12.5), QPointF(21, 12.5)}));
}

void alarm(QPainter& p)
{
    // A clock face with two bells and two feet.
    p.drawEllipse(QPointF(12, 13), 7, 7);
    p.drawPolyline(QPolygonF({QPointF(12, 9), QPointF(12, 13), QPointF(14.5, 15)}));
    // drawArc takes sixteenths of a degree. This bell is the quarter from 90° to 180°, the upper
    // left of its box; the next one is 0° to 90°, the upper right.
    p.drawArc(QRectF(2.5, 3, 6, 6), 90 * 16, 90 * 16);
    p.drawArc(QRectF(15.5, 3, 6, 6), 0, 90 * 16);
    p.drawLine(QPointF(7, 19), QPointF(5.5, 21));
    p.drawLine(QPointF(17, 19), QPointF(18.5, 21));
}

void sunHorizon(QPainter& p)
{
    // Half a sun over the horizon, with its rays.
    p.drawArc(QRectF(7, 11, 10, 10), 0, 180 * 16);
    p.drawLine(QPointF(3, 16), QPointF(21, 16));
    for (const QLineF& ray : {QLineF(12, 5, 12, 7.5), QLineF(5.5, 9, 7.2, 10.7), QLineF(18.5, 9, 16.8, 10.7),
                              QLineF(3, 13.5, 4.8, 13.5), QLineF(21, 13.5, 19.2, 13.5)})
        p.drawLine(ray);
    p.drawLine(QPointF(7, 19.5), QPointF(17, 19.5));
}

void circleLeftHalfFilled(QPainter& p)
{
    p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
    solid(p);
    QPainterPath half;
    half.moveTo(12, 3.5);
    // The path goes from the top point counterclockwise through the left to the bottom, and closes
    // back up the vertical diameter.
    half.arcTo(QRectF(3.5, 3.5, 17, 17), 90, 180);
    half.closeSubpath();
    p.drawPath(half);
    hollow(p);
}

void paintPalette(QPainter& p)
{
    // A palette with its thumb hole and three dabs of paint.
    QPainterPath board;
    board.moveTo(12, 3);
    board.cubicTo(QPointF(6, 3), QPointF(3, 7.5), QPointF(3, 12));
    board.cubicTo(QPointF(3, 17), QPointF(7, 21), QPointF(12, 21));
    board.cubicTo(QPointF(14, 21), QPointF(14.5, 19.5), QPointF(13.5, 18));
    board.cubicTo(QPointF(12.5, 16.5), QPointF(13.5, 15), QPointF(15.5, 15));
    board.lineTo(17.5, 15);
    board.cubicTo(QPointF(19.5, 15), QPointF(21, 13.5), QPointF(21, 11.5));
    board.cubicTo(QPointF(21, 6.5), QPointF(17, 3), QPointF(12, 3));
    p.drawPath(board);
    solid(p);
    for (const QPointF& dab : {QPointF(8, 10), QPointF(11.5, 7), QPointF(16, 8.5)})
        p.drawEllipse(dab, 1, 1);
    p.drawEllipse(QPointF(7.5, 15), 1, 1);
    hollow(p);
}

void eyedropper(QPainter& p)
{
    // A pipette lying from top right to bottom left: the bulb, its collar, the tube and the tip.
    solid(p);
    p.drawEllipse(QPointF(17.5, 6.5), 2.6, 2.6);
    hollow(p);
    p.drawLine(QPointF(12.5, 8.5), QPointF(15.5, 11.5));
    QPainterPath tube;
    tube.moveTo(13, 9.5);
    tube.lineTo(6.5, 16);
    tube.lineTo(8, 17.5);
    tube.lineTo(14.5, 11);
    p.drawPath(tube);
    p.drawLine(QPointF(7, 17), QPointF(4, 20));
}

// The settings window's symbols.

void gearshape(QPainter& p)
{
    // A cog: eight teeth around a ring with its hole.
    QPainterPath cog;
    for (int i = 0; i < 16; ++i) {
        // Sixteen steps of 22.5° alternate between radius 9.5 (a tooth) and 7.2 (a gap), giving
        // eight teeth. Each step adds an arc-like chord at one radius, and the jump to the next
        // step's radius makes the tooth's side. The -11.25° offset centres a tooth on 0°.
        const qreal angle = i * 22.5 - 11.25;
        const qreal r = i % 2 == 0 ? 9.5 : 7.2;
        // fromPolar gives a line from the origin, so p2 is the point at that radius and angle once
        // it is moved to the grid's centre.
        const QLineF ray = QLineF::fromPolar(r, angle).translated(12, 12);
        const QLineF next = QLineF::fromPolar(r, angle + 22.5).translated(12, 12);
        if (i == 0)
            cog.moveTo(ray.p2());
        else
            cog.lineTo(ray.p2());
        cog.lineTo(next.p2());
    }
    cog.closeSubpath();
    p.drawPath(cog);
    p.drawEllipse(QPointF(12, 12), 3, 3);
}

void chartBarXAxis(QPainter& p)
{
    p.drawLine(QPointF(3, 20), QPointF(21, 20));
    p.drawRoundedRect(QRectF(5, 12, 3, 5.5), 1, 1);
    p.drawRoundedRect(QRectF(10.5, 5, 3, 12.5), 1, 1);
    p.drawRoundedRect(QRectF(16, 9, 3, 8.5), 1, 1);
}

void keyboard(QPainter& p)
{
    p.drawRoundedRect(QRectF(2, 6, 20, 12), 2, 2);
    solid(p);
    for (int row = 0; row < 2; ++row) {
        // Two rows of five dots, 3.25 units apart, from x 5.5 to 18.5.
        for (int key = 0; key < 5; ++key)
            p.drawEllipse(QPointF(5.5 + key * 3.25, 9.5 + row * 3), 0.4, 0.4);
    }
    hollow(p);
    p.drawLine(QPointF(8, 15.2), QPointF(16, 15.2));
}

void wandAndStars(QPainter& p)
{
    p.drawLine(QPointF(4, 20), QPointF(15, 9));
    p.drawLine(QPointF(13.5, 8.5), QPointF(15.5, 10.5));
    for (const QPointF& star : {QPointF(18, 4.5), QPointF(8, 5), QPointF(19.5, 14)}) {
        // Each star is a plus sign 3.6 units across.
        p.drawLine(star - QPointF(1.8, 0), star + QPointF(1.8, 0));
        p.drawLine(star - QPointF(0, 1.8), star + QPointF(0, 1.8));
    }
}

void menubarRectangle(QPainter& p)
{
    p.drawRoundedRect(QRectF(2.5, 4.5, 19, 15), 2.5, 2.5);
    p.drawLine(QPointF(2.5, 9), QPointF(21.5, 9));
}

void menubarArrowUpRectangle(QPainter& p)
{
    menubarRectangle(p);
    p.drawLine(QPointF(12, 17), QPointF(12, 11.5));
    p.drawPolyline(QPolygonF({QPointF(9.5, 14), QPointF(12, 11.5), QPointF(14.5, 14)}));
}

void dockRectangle(QPainter& p)
{
    p.drawRoundedRect(QRectF(2.5, 4.5, 19, 15), 2.5, 2.5);
    p.drawRoundedRect(QRectF(6, 15, 12, 2.2), 1, 1);
}

void pin(QPainter& p)
{
    p.drawEllipse(QPointF(12, 7), 4, 4);
    p.drawLine(QPointF(12, 11), QPointF(12, 21));
}

void bubbles(QPainter& p)
{
    // Two speech bubbles, one behind the other.
    QPainterPath front;
    front.addRoundedRect(QRectF(2.5, 4, 12, 8.5), 3, 3);
    // moveTo starts a new subpath, so the tail is an open stroke under the rounded body rather
    // than part of its outline.
    front.moveTo(5, 12.5);
    front.lineTo(4.5, 15.5);
    front.lineTo(8, 12.5);
    p.drawPath(front);
    QPainterPath back;
    // The rear bubble is an open path from (16, 8) to (9, 14.5). The part that would lie behind
    // the front bubble is never drawn.
    back.moveTo(16, 8);
    back.lineTo(19, 8);
    back.quadTo(21.5, 8, 21.5, 10.5);
    back.lineTo(21.5, 14.5);
    back.quadTo(21.5, 17, 19, 17);
    back.lineTo(19.5, 20);
    back.lineTo(16, 17);
    back.lineTo(11.5, 17);
    back.quadTo(9, 17, 9, 14.5);
    p.drawPath(back);
}

void envelope(QPainter& p)
{
    p.drawRoundedRect(QRectF(3, 5.5, 18, 13), 2, 2);
    p.drawPolyline(QPolygonF({QPointF(3.5, 6.5), QPointF(12, 13), QPointF(20.5, 6.5)}));
}

void squareStack3dUp(QPainter& p)
{
    // Three layers, the top one whole.
    p.drawPolygon(QPolygonF({QPointF(12, 3), QPointF(21, 7.5), QPointF(12, 12), QPointF(3, 7.5)}));
    // Only the top layer is a closed shape; the two below are open chevrons showing their front
    // edges.
    p.drawPolyline(QPolygonF({QPointF(3, 12), QPointF(12, 16.5), QPointF(21, 12)}));
    p.drawPolyline(QPolygonF({QPointF(3, 16.5), QPointF(12, 21), QPointF(21, 16.5)}));
}

void squareGrid2x2(QPainter& p)
{
    for (const QPointF& corner : {QPointF(3.5, 3.5), QPointF(13, 3.5), QPointF(3.5, 13), QPointF(13, 13)})
        p.drawRoundedRect(QRectF(corner, QSizeF(7.5, 7.5)), 1.5, 1.5);
}

void squareStack(QPainter& p)
{
    // A card with the edges of two more behind it.
    p.drawRoundedRect(QRectF(4, 9, 16, 11.5), 2, 2);
    p.drawLine(QPointF(6, 6), QPointF(18, 6));
    p.drawLine(QPointF(8, 3.5), QPointF(16, 3.5));
}

void musicNoteList(QPainter& p)
{
    p.drawLine(QPointF(3.5, 5), QPointF(13, 5));
    p.drawLine(QPointF(3.5, 9.5), QPointF(13, 9.5));
    p.drawLine(QPointF(3.5, 14), QPointF(9, 14));
    solid(p);
    p.drawEllipse(QPointF(14.5, 18), 2.6, 2.1);
    hollow(p);
    p.drawPolyline(QPolygonF({QPointF(17.1, 18), QPointF(17.1, 5), QPointF(20.5, 6.5)}));
}

void line3Horizontal(QPainter& p)
{
    for (const qreal y : {7.0, 12.0, 17.0})
        p.drawLine(QPointF(4, y), QPointF(20, y));
}

void plusCircle(QPainter& p)
{
    p.drawEllipse(QPointF(12, 12), 9, 9);
    p.drawLine(QPointF(12, 7.5), QPointF(12, 16.5));
    p.drawLine(QPointF(7.5, 12), QPointF(16.5, 12));
}

void playCircle(QPainter& p)
{
    p.drawEllipse(QPointF(12, 12), 9, 9);
    solid(p);
    p.drawPolygon(QPolygonF({QPointF(10, 8), QPointF(16, 12), QPointF(10, 16)}));
    hollow(p);
}

void personTwo(QPainter& p)
{
    p.drawEllipse(QPointF(9, 8), 3, 3);
    p.drawArc(QRectF(3, 13, 12, 12), 0, 180 * 16);
    p.drawEllipse(QPointF(16.5, 7), 2.5, 2.5);
    p.drawArc(QRectF(14, 11.5, 8, 9), 0, 100 * 16);
}

void photo(QPainter& p)
{
    p.drawRoundedRect(QRectF(2.5, 4.5, 19, 15), 2, 2);
    p.drawPolyline(QPolygonF({QPointF(3, 17), QPointF(9, 11), QPointF(13.5, 15.5), QPointF(16, 13), QPointF(21, 17.5)}));
    p.drawEllipse(QPointF(16, 8.5), 1.5, 1.5);
}

void trash(QPainter& p)
{
    p.drawLine(QPointF(4, 6), QPointF(20, 6));
    p.drawPolyline(QPolygonF({QPointF(9.5, 6), QPointF(10, 3.5), QPointF(14, 3.5), QPointF(14.5, 6)}));
    p.drawPolygon(QPolygonF({QPointF(6, 6), QPointF(7, 20.5), QPointF(17, 20.5), QPointF(18, 6)}));
    p.drawLine(QPointF(10, 9.5), QPointF(10, 17));
    p.drawLine(QPointF(14, 9.5), QPointF(14, 17));
}

void clock(QPainter& p)
{
    p.drawEllipse(QPointF(12, 12), 9, 9);
    p.drawPolyline(QPolygonF({QPointF(12, 6.5), QPointF(12, 12), QPointF(15.5, 14)}));
}

void calendar(QPainter& p)
{
    p.drawRoundedRect(QRectF(3, 5, 18, 16), 2, 2);
    p.drawLine(QPointF(3, 9.5), QPointF(21, 9.5));
    p.drawLine(QPointF(8, 3), QPointF(8, 6.5));
    p.drawLine(QPointF(16, 3), QPointF(16, 6.5));
    solid(p);
    // i % 3 picks the column and i / 3 the row, giving three columns of two dots.
    for (int i = 0; i < 6; ++i)
        p.drawEllipse(QPointF(7.5 + (i % 3) * 4.5, 13.5 + (i / 3) * 4), 0.5, 0.5);
    hollow(p);
}

void sunMax(QPainter& p)
{
    p.drawEllipse(QPointF(12, 12), 4, 4);
    for (int i = 0; i < 8; ++i) {
        const QLineF inner = QLineF::fromPolar(6.5, i * 45).translated(12, 12);
        // Each ray runs outward from radius 6.5 to 9, at every 45°.
        const QLineF outer = QLineF::fromPolar(9, i * 45).translated(12, 12);
        p.drawLine(inner.p2(), outer.p2());
    }
}

void sunMaxFill(QPainter& p)
{
    // With the brush set first, sunMax's disc is filled; its rays are lines, which no brush
    // affects.
    solid(p);
    sunMax(p);
    hollow(p);
}

void buttonProgrammable(QPainter& p)
{
    p.drawRoundedRect(QRectF(2.5, 7, 19, 10), 5, 5);
    solid(p);
    p.drawEllipse(QPointF(12, 12), 2, 2);
    hollow(p);
}

void speakerLevel(QPainter& p, int count)
{
    // The level symbols' outline form.
    p.drawPolygon(QPolygonF({QPointF(2.5, 9), QPointF(5.5, 9), QPointF(9.5, 5), QPointF(9.5, 19),
                             QPointF(5.5, 15), QPointF(2.5, 15)}));
    waves(p, count);
}

void speakerLevelSlash(QPainter& p)
{
    // A count of 0 draws the speaker alone, with no waves.
    speakerLevel(p, 0);
    slashAcross(p);
}

void speakerLevel1(QPainter& p)
{
    speakerLevel(p, 1);
}

void speakerLevel2(QPainter& p)
{
    speakerLevel(p, 2);
}

void speakerLevel3(QPainter& p)
{
    speakerLevel(p, 3);
}

void playPause(QPainter& p)
{
    solid(p);
    p.drawPolygon(QPolygonF({QPointF(3, 6), QPointF(11, 12), QPointF(3, 18)}));
    p.drawRect(QRectF(14, 6, 2, 12));
    p.drawRect(QRectF(19, 6, 2, 12));
    hollow(p);
}

void moonStars(QPainter& p)
{
    crescent(p, 1);
    for (const QPointF& star : {QPointF(17, 5), QPointF(20.5, 10)}) {
        p.drawLine(star - QPointF(1.5, 0), star + QPointF(1.5, 0));
        p.drawLine(star - QPointF(0, 1.5), star + QPointF(0, 1.5));
    }
}

void app(QPainter& p)
{
    p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 5, 5);
}

void paintbrushPointed(QPainter& p)
{
    p.drawLine(QPointF(20, 4), QPointF(11, 13));
    QPainterPath tip;
    tip.moveTo(11.5, 12.5);
    tip.cubicTo(QPointF(8, 12), QPointF(5, 14), QPointF(4, 20));
    tip.cubicTo(QPointF(9, 19.5), QPointF(12, 17), QPointF(11.5, 12.5));
    p.drawPath(tip);
}

void display(QPainter& p)
{
    p.drawRoundedRect(QRectF(2.5, 4, 19, 12.5), 1.5, 1.5);
    p.drawLine(QPointF(12, 16.5), QPointF(12, 20));
    p.drawLine(QPointF(8, 20), QPointF(16, 20));
}

void rectangleTwoSwap(QPainter& p)
{
    p.drawRoundedRect(QRectF(2.5, 3, 11, 8), 1.5, 1.5);
    p.drawRoundedRect(QRectF(10.5, 13, 11, 8), 1.5, 1.5);
    p.drawPolyline(QPolygonF({QPointF(17, 5), QPointF(19, 7), QPointF(19, 10)}));
    p.drawPolyline(QPolygonF({QPointF(7, 19), QPointF(5, 17), QPointF(5, 14)}));
}

void figureWalk(QPainter& p)
{
    p.drawEllipse(QPointF(13, 4.5), 2, 2);
    p.drawPolyline(QPolygonF({QPointF(12.5, 8), QPointF(11, 14), QPointF(14, 17), QPointF(14.5, 21)}));
    p.drawPolyline(QPolygonF({QPointF(11, 14), QPointF(8.5, 21)}));
    p.drawPolyline(QPolygonF({QPointF(8, 12), QPointF(10, 9), QPointF(12.5, 8), QPointF(15, 11), QPointF(17, 12)}));
}

void timer(QPainter& p)
{
    p.drawEllipse(QPointF(12, 13), 8, 8);
    p.drawLine(QPointF(10, 3), QPointF(14, 3));
    p.drawLine(QPointF(12, 3), QPointF(12, 5));
    p.drawLine(QPointF(12, 13), QPointF(15, 10));
}

// ---- Full screen's chevrons, checkmark, and leave arrows

void chevronUp(QPainter& p)
{
    p.drawPolyline(QPolygonF({QPointF(5.5, 15), QPointF(12, 8.5), QPointF(18.5, 15)}));
}

void chevronLeft(QPainter& p)
{
    p.drawPolyline(QPolygonF({QPointF(15, 5.5), QPointF(8.5, 12), QPointF(15, 18.5)}));
}

void chevronRight(QPainter& p)
{
    p.drawPolyline(QPolygonF({QPointF(9, 5.5), QPointF(15.5, 12), QPointF(9, 18.5)}));
}

void checkmark(QPainter& p)
{
    p.drawPolyline(QPolygonF({QPointF(4.5, 12.5), QPointF(9.5, 17.5), QPointF(19.5, 6.5)}));
}

void collapseArrows(QPainter& p)
{
    // Each arrow from its corner in towards the centre, its open head there.
    p.drawLine(QPointF(4.5, 4.5), QPointF(10.5, 10.5));
    p.drawPolyline(QPolygonF({QPointF(5, 10.5), QPointF(10.5, 10.5), QPointF(10.5, 5)}));
    p.drawLine(QPointF(19.5, 19.5), QPointF(13.5, 13.5));
    p.drawPolyline(QPolygonF({QPointF(19, 13.5), QPointF(13.5, 13.5), QPointF(13.5, 19)}));
}

// ---- The corner widgets' tiles

void listBullet(QPainter& p)
{
    for (int row = 0; row < 3; ++row) {
        const double y = 6 + row * 6;
        p.drawLine(QPointF(9, y), QPointF(20.5, y));
        // Only the bullets take the fill; the brush is emptied again before the next row's line.
        solid(p);
        p.drawEllipse(QPointF(4.5, y), 0.9, 0.9);
        hollow(p);
    }
}

struct Symbol {
    const char* name;
    Draw draw;
};

// The one table of symbols.
constexpr Symbol symbols[] = {
    {"laptopcomputer", laptopComputer},
    {"desktopcomputer", desktopComputer},
    {"homepod", homePod},
    {"appletv", appleTV},
    {"tv", tv},
    {"headphones", headphones},
    {"hifispeaker", hifiSpeaker},
    {"xmark", xmark},
    {"minus", minus},
    {"plus", plus},
    {"arrow.up.left.and.arrow.down.right", expandArrows},
    {"chevron.down", chevronDown},
    {"die.face.5", dieFace5},
    {"airplay.audio", airplayAudio},
    {"shuffle", shuffle},
    {"speaker.slash.fill", speakerSlash},
    {"speaker.wave.1.fill", speakerWave1},
    {"speaker.wave.2.fill", speakerWave2},
    {"speaker.wave.3.fill", speakerWave3},
    {"play.fill", play},
    {"stop.fill", stop},
    {"forward.fill", forward},
    {"backward.fill", backward},
    {"power", power},
    {"hand.draw", handDraw},
    {"music.note", musicNote},
    {"radio", radio},
    {"dial.medium", dialMedium},
    {"moon", moon},
    {"dial.medium.fill", dialMediumFill},
    {"moon.zzz", moonZzz},
    {"alarm", alarm},
    {"sun.horizon", sunHorizon},
    {"circle.lefthalf.filled", circleLeftHalfFilled},
    {"paintpalette", paintPalette},
    {"eyedropper", eyedropper},
    {"gearshape", gearshape},
    {"chart.bar.xaxis", chartBarXAxis},
    {"keyboard", keyboard},
    {"wand.and.stars", wandAndStars},
    {"menubar.rectangle", menubarRectangle},
    {"menubar.arrow.up.rectangle", menubarArrowUpRectangle},
    {"dock.rectangle", dockRectangle},
    {"pin", pin},
    {"bubble.left.and.text.bubble.right", bubbles},
    {"envelope", envelope},
    {"square.stack.3d.up", squareStack3dUp},
    {"square.grid.2x2", squareGrid2x2},
    {"square.stack", squareStack},
    {"music.note.list", musicNoteList},
    {"line.3.horizontal", line3Horizontal},
    {"plus.circle", plusCircle},
    {"play.circle", playCircle},
    {"person.2", personTwo},
    {"photo", photo},
    {"trash", trash},
    {"clock", clock},
    {"calendar", calendar},
    {"sun.max", sunMax},
    {"sun.max.fill", sunMaxFill},
    {"moon.fill", moonFill},
    {"button.programmable", buttonProgrammable},
    {"speaker.slash", speakerLevelSlash},
    {"speaker.wave.1", speakerLevel1},
    {"speaker.wave.2", speakerLevel2},
    {"speaker.wave.3", speakerLevel3},
    {"playpause", playPause},
    {"moon.stars", moonStars},
    {"app", app},
    {"paintbrush.pointed", paintbrushPointed},
    {"display", display},
    {"rectangle.2.swap", rectangleTwoSwap},
    {"figure.walk", figureWalk},
    {"timer", timer},
    // Full screen's.
    {"chevron.up", chevronUp},
    {"chevron.left", chevronLeft},
    {"chevron.right", chevronRight},
    {"checkmark", checkmark},
    {"arrow.down.right.and.arrow.up.left", collapseArrows},
    // The corner widgets'.
    {"list.bullet", listBullet},
};

Draw drawingOf(const QString& name)
{
    // The comparison is exact and case-sensitive against the Latin-1 names; an unknown name gives
    // nullptr.
    const auto found = std::find_if(std::begin(symbols), std::end(symbols),
                                    [&name](const Symbol& s) { return name == QLatin1String(s.name); });
    return found != std::end(symbols) ? found->draw : nullptr;
}

// Draws into rect, keeping the grid square and centred, in colour made opaque:
// the caller paints into a fresh transparent layer and applies the alpha once.
void paintSymbol(QPainter& painter, Draw draw, const QRectF& rect, const QColor& colour, SymbolWeight weight)
{
    // For example, a 40 × 30 rect gives side 30: the grid is moved by (5, 0) and scaled by 1.25,
    // so the Regular pen of 1.6 becomes 2 px.
    const qreal side = std::min(rect.width(), rect.height());
    if (side <= 0)
        return;
    // Restoring afterwards leaves the caller's painter without the transform, pen or any brush a
    // drawing left behind, before the alpha pass.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect.center().x() - side / 2, rect.center().y() - side / 2);
    painter.scale(side / grid, side / grid);
    QColor ink = colour;
    // At partial alpha, overlapping strokes and fills would show darker where they cross; drawing
    // opaque and scaling the alpha once keeps the symbol even.
    ink.setAlpha(255);
    painter.setPen(QPen(ink, strokeOf(weight), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    draw(painter);
    painter.restore();
}

std::optional<QPalette>& symbolPalette()
{
    // There is one palette for the whole process. While it is unset, each lookup reads the
    // application palette afresh.
    static std::optional<QPalette> palette;
    return palette;
}

QColor paletteColour(QIcon::Mode mode)
{
    const QPalette palette = symbolPalette() ? *symbolPalette() : QGuiApplication::palette();
    switch (mode) {
    case QIcon::Disabled:
        return palette.color(QPalette::Disabled, QPalette::WindowText);
    case QIcon::Selected:
        return palette.color(QPalette::Active, QPalette::HighlightedText);
    default:
        return palette.color(QPalette::Active, QPalette::WindowText);
    }
}

class SymbolEngine final : public QIconEngine {
public:
    SymbolEngine(const QString& name, const QColor& colour, SymbolWeight weight)
        : m_name(name)
        , m_colour(colour)
        , m_weight(weight)
    {
    }

    // Through an image, as the drawing needs a layer of its own.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        // Without a device the ratio is 1. The image is drawn back into rect, at the rect's
        // logical size.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawImage(rect, systemSymbolImage(m_name, rect.size(), colourFor(mode), ratio, m_weight));
    }

    // QIcon asks for device pixels and sets the ratio itself.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        return QPixmap::fromImage(systemSymbolImage(m_name, size, colourFor(mode), 1.0, m_weight));
    }

    // Any requested size is drawn exactly, since the drawing scales to fit.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new SymbolEngine(m_name, m_colour, m_weight); }
    QString key() const override { return QStringLiteral("MivaroSystemSymbol"); }

private:
    // The colour is chosen at each paint. An engine without its own colour therefore follows later
    // palette changes.
    QColor colourFor(QIcon::Mode mode) const { return m_colour.isValid() ? m_colour : paletteColour(mode); }

    QString m_name;
    QColor m_colour;  // invalid: the palette's, by mode
    SymbolWeight m_weight;
};

} // namespace

void setSymbolPalette(const std::optional<QPalette>& palette)
{
    // Passing nullopt goes back to the application palette.
    symbolPalette() = palette;
}

bool hasSystemSymbol(const QString& name)
{
    return drawingOf(name) != nullptr;
}

QStringList systemSymbolNames()
{
    QStringList names;
    for (const Symbol& symbol : symbols)
        names << QString::fromLatin1(symbol.name);
    return names;
}

double systemSymbolSide(double points)
{
    // For example, 10 points give a 12-point side.
    return points * 1.2;
}

QIcon systemSymbol(const QString& name, const QColor& colour, SymbolWeight weight)
{
    if (!hasSystemSymbol(name))
        return QIcon();
    return QIcon(new SymbolEngine(name, colour, weight));
}

QImage systemSymbolImage(const QString& name, const QSize& size, const QColor& colour, qreal devicePixelRatio,
                         SymbolWeight weight)
{
    const Draw draw = drawingOf(name);
    // An unknown name, an empty size or a ratio of 0 or less gives a null image.
    if (!draw || size.isEmpty() || devicePixelRatio <= 0)
        return QImage();
    // For example, 16 × 16 at 1.5 gives 24 × 24 pixels. A size too small to round to a pixel comes
    // out empty and gives a null image.
    const QSize pixels = (QSizeF(size) * devicePixelRatio).toSize();
    if (pixels.isEmpty())
        return QImage();
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // The image starts transparent, which the drawings' Clear steps and the DestinationIn pass
    // below rely on.
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(devicePixelRatio);
    QPainter painter(&image);
    // The rect is in logical units; the painter applies the image's device pixel ratio, so the
    // rect covers every pixel.
    const QRectF rect(QPointF(0, 0), QSizeF(size));
    paintSymbol(painter, draw, rect, colour, weight);
    if (colour.alpha() < 255) {
        // DestinationIn scales every premultiplied pixel by alpha / 255. For example, an alpha of
        // 128 about halves the whole symbol.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.fillRect(rect, QColor(0, 0, 0, colour.alpha()));
    }
    return image;
}
