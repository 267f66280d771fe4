#pragma once

#include "look/SystemFont.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPalette>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

// The symbols the views name ("homepod", "tv", "play.fill", …), drawn here as
// line drawings on a 24 × 24 grid, so they look the same on every desktop and
// need no icon theme. One table holds them all; a name it does not know has no
// symbol. Names ending in ".fill" are drawn as solid shapes.

// Symbols take the system font's weights: Regular is the table's own line; each
// step up or down makes the strokes thicker or thinner.
using SymbolWeight = SystemFont::Weight;

bool hasSystemSymbol(const QString& name);
// Every name in the table, in table order.
QStringList systemSymbolNames();

// The side, in points, of the square a symbol asked for "in the system font at
// points" is drawn in: a little larger than the text's em (points × 1.2), so a
// symbol beside text of that size stands as tall as its capitals and
// descenders. Views size symbol images with this.
double systemSymbolSide(double points);

// A scalable icon of the symbol, or a null icon for an unknown name. Without a
// colour it takes the symbols' palette's text colour for the icon's mode when
// painted (dimmed when disabled, the highlight's text colour when selected).
QIcon systemSymbol(const QString& name, const QColor& colour = QColor(),
                   SymbolWeight weight = SymbolWeight::Regular);
// The palette such icons are painted in: the application's, unless the menus that
// show them take another (dark ones over the desktop's light palette); none goes
// back to the application's. Main thread.
void setSymbolPalette(const std::optional<QPalette>& palette);

// The symbol drawn in colour, centred in a transparent image of size (logical
// pixels; the image holds size × ratio device pixels); a null image for an
// unknown name or an empty size. A translucent colour tints the symbol as one
// shape: where its strokes cross or meet its fills it is no darker.
QImage systemSymbolImage(const QString& name, const QSize& size, const QColor& colour,
                         qreal devicePixelRatio = 1.0, SymbolWeight weight = SymbolWeight::Regular);
