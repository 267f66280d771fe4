#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

// The symbols the views name ("homepod", "tv", …), drawn here as line drawings
// on a 24 × 24 grid, so they look the same on every desktop and need no icon
// theme. One table holds them all; a name it does not know has no symbol.

bool hasSystemSymbol(const QString& name);
// Every name in the table, in table order.
QStringList systemSymbolNames();

// A scalable icon of the symbol, or a null icon for an unknown name. Without a
// colour it takes the application palette's text colour for the icon's mode
// when painted (dimmed when disabled, the highlight's text colour when selected).
QIcon systemSymbol(const QString& name, const QColor& colour = QColor());

// The symbol drawn in colour, centred in a transparent image of size (logical
// pixels; the image holds size × ratio device pixels); a null image for an
// unknown name or an empty size.
QImage systemSymbolImage(const QString& name, const QSize& size, const QColor& colour,
                         qreal devicePixelRatio = 1.0);
