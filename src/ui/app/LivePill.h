#pragma once

#include <QString>

class Appearance;
class Radio;

// The live pill beside the tray icon: whether it is wanted and what it reads.
namespace LivePill {

// The pill's size in points and its stop control's reach from the left end.
inline constexpr double width = 172;
inline constexpr double height = 20;
inline constexpr double stopReach = 30;

} // namespace LivePill

// A station is audibly on air and the menu-bar player is on. Tested in this order,
// stopping at the first false, so a refresh reads only what decided.
bool shouldShowLivePill(const Radio& radio, const Appearance& look);

// "Tuning to <station>…" while tuning; else the song and its artist as far as known,
// or the station's name.
QString livePillText(const Radio& radio);
