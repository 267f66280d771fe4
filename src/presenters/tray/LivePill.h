#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

class Appearance;
class Lineup;
class Tuner;

// The live pill beside the tray icon: whether it is wanted and what it reads.
namespace LivePill {

// The pill's size in points and its stop control's reach from the left end.
inline constexpr double width = 172;
inline constexpr double height = 20;
inline constexpr double stopReach = 30;

// The pill window's frame: flush left of the tray icon and vertically centred on
// it, at least as tall as the pill. None when the icon's place is unknown (empty)
// or its middle lies on none of the screens.
std::optional<QRect> besideIcon(const QRect& icon, const QList<QRect>& screens);
// The screens' geometries, as the pill's place is checked against them.
QList<QRect> screenGeometries();

} // namespace LivePill

// A station is audibly on air and the menu-bar player is on. Tested in this order,
// stopping at the first false, so a refresh reads only what decided.
bool shouldShowLivePill(const Tuner& tuner, const Appearance& look);

// "Tuning to <station>…" while tuning; else the song and its artist as far as known,
// or the station's name.
QString livePillText(const Lineup& lineup, const Tuner& tuner);
