#pragma once

#include <QFont>
#include <QObject>
#include <QString>

// The system font the views name ("the system font at 11 pt, bold"), and the
// logo's script. The families come from Debian's font packages (see the README's
// install line): Roboto for the text, Roboto Condensed for the condensed width,
// Dancing Script for the logo. A point is a logical pixel.
namespace SystemFont {
Q_NAMESPACE

enum class Weight { UltraLight, Light, Regular, Medium, Semibold, Bold, Heavy, Black };
Q_ENUM_NS(Weight)

inline const QString family = QStringLiteral("Roboto");
inline const QString condensedFamily = QStringLiteral("Roboto Condensed");
inline const QString scriptFamily = QStringLiteral("Dancing Script");

// Qt's weight for ours (Semibold is 600, Heavy 800, Black 900).
QFont::Weight qtWeight(Weight weight);

// The system font at a size in points; `condensed` takes the narrow width.
QFont font(double points, Weight weight = Weight::Regular, bool condensed = false);
// The logo's script letters.
QFont logoScript(double points);

// Whether the families resolve to themselves on this machine (not to a fallback):
// the README's packages are installed.
bool familiesInstalled();

} // namespace SystemFont
