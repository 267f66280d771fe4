/*
 * Decides whether the live pill shows and what it reads: a tuning notice first, else the song's
 * title and artist as far as known, else the station's name.
 */
#include "LivePill.h"

#include "look/Appearance.h"
#include "radio/Radio.h"

bool shouldShowLivePill(const Radio& radio, const Appearance& look)
{
    // The && chain stops early, so tunedID() is dereferenced only when it holds a value; an empty
    // ID counts as nothing tuned.
    return look.menuBarPlayer() && radio.isOn() && radio.musicPlaying() && radio.tunedID() &&
           !radio.tunedID()->isEmpty();
}

QString livePillText(const Radio& radio)
{
    const QString station = radio.focusedStation().name;
    if (radio.status() == QStringLiteral("Tuning…"))
        return QStringLiteral("Tuning to ") + station + QStringLiteral("…");
    if (radio.liveTitle().isEmpty())
        return station;
    if (radio.liveArtist().isEmpty())
        return radio.liveTitle();
    return radio.liveTitle() + QStringLiteral(" – ") + radio.liveArtist();
}
