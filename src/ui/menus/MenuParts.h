#pragma once

#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QString>

#include <functional>

class QAction;
class QFont;
class QMenu;

// What every menu of the application shares: titles safe for outside names,
// headers, check marks, rounded cover pictures and the one-line outline the
// debug log and the tests read.
namespace MenuParts {

// The widest a text may be drawn in a menu, in pixels: station, dial, song and
// speaker names are cut at their end to it, so no name widens a menu past the
// screen and every item stays in reach.
constexpr int textWidth = 320;
// A text on one line (tabs and line breaks as spaces), cut at its end to textWidth in the font.
QString shownText(const QString& text, const QFont& font);
// A title as shown, in the menus' font: on one line, cut to textWidth, with no
// character taken as a shortcut mark ("&" doubled).
QString title(const QString& text);
// A title with its key shown beside it. The key is only shown: the windows'
// own shortcuts carry it, so a key pressed while the menu is open acts once.
QString titleWithKey(const QString& text, const QKeySequence& key);

// A section header; a plain disabled line where the style draws no headers
// (it would fold a leading section away).
void addHeader(QMenu& menu, const QString& text);
// The same put before `before` (at the end when null); the header's item.
QAction* insertHeader(QMenu& menu, QAction* before, const QString& text);
// A check mark only where one is due: an unchecked box would clutter the list.
void setChecked(QAction& action, bool checked);

// The rounded picture of an image, drawn (and kept, per image and size) only
// when the menu shows it: building a menu scales nothing. A null image gives
// a null icon.
QIcon roundedPicture(const QImage& source, int side, double radius);
// The same of an image drawn by `source` when the menu first shows the picture
// (a menu of a thousand stations draws only the lines on screen). A null image
// draws nothing in the room the picture keeps, and `source` is asked again at the
// next paint (a cover still being decoded).
QIcon roundedPicture(std::function<QImage()> source, int side, double radius);
// The drawing itself: the centred square of the source, clipped to a rounded square.
QImage roundedPictureImage(const QImage& source, int side, double radius, qreal devicePixelRatio = 1.0);

// "Stations | Radio Off | ✓Jazz FM | — | …": the titles as shown, joined by
// " | ", a separator as "—", a checked item with "✓" before its title.
QString outline(const QMenu& menu);

} // namespace MenuParts
