#pragma once

#include "platform/time/Clock.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QStaticText>
#include <QString>

class QPainter;

// What a marquee shows: one line of plain text, measured once per text and font,
// standing still when it fits (or motion is reduced), else two copies `gap` apart
// moving left at `speed` points a second. The offset follows the clock alone, so
// marquees alike move in step and a paused one resumes where the clock says.
class MarqueeLayout {
public:
    // At most this many redraws a second while scrolling.
    static constexpr double framesPerSecond = 30;
    // The share of the width over which each edge fades.
    static constexpr double fadeShare = 0.12;

    // Sets what is measured; measures again only when either changed.
    void set(const QString& text, const QFont& font);
    const QString& line() const { return m_line; }
    const QFont& font() const { return m_font; }
    // The line's width in points.
    double width() const { return m_width; }
    // How many times a text was measured (tests count them).
    int measurements() const { return m_measurements; }

    bool scrolls(double available, bool still) const { return !still && m_width > available; }
    // The left shift of the first copy at a moment of the clock, in [0, width + gap).
    double offsetAt(EpochSeconds now, double speed, double gap) const { return offset(now - referenceDate, m_width, speed, gap); }

    // (seconds × speed) mod (width + gap).
    static double offset(double seconds, double width, double speed, double gap);
    // Paints the line into `area`: standing still (centred when it fits, else cut
    // at its end) or, while `scrolling`, two copies `offset` points shifted left
    // with faded edges. `ratio` is the device's pixels per point.
    void paint(QPainter& painter, const QRectF& area, const QColor& color, bool scrolling, double offset,
               double gap, double ratio) const;

    // Line and paragraph breaks, tabs and other controls as spaces: the text as one line.
    static QString oneLine(const QString& text);

private:
    QString m_text;
    QString m_line;
    // The line laid out once: every frame only places its glyphs.
    QStaticText m_laidOut;
    QFont m_font;
    double m_width = 0;
    int m_measurements = 0;
    bool m_measured = false;
};
