/*
 * Free functions answer what full screen draws: the accent and ink colours, a half-transparent
 * frosted fill, and the song's art, title and one-line title with artist, read from the lineup's
 * focused station, the tuner and the station art. The song functions test their cases in one
 * shared order: placeholder, then tuning, then previewing, then the live music state. So art,
 * title and line always agree on which source they read.
 */
#include "FullScreenLook.h"

#include "look/ThemePalette.h"
#include "platform/time/Clock.h"
#include "presenters/player/BackdropPresenter.h"
#include "radio/Lineup.h"
#include "radio/StationArt.h"
#include "radio/Tuner.h"

RGB fullScreenAccent(const Appearance& look)
{
    // Classic breaks out to the fixed accent below, and so would any value outside these three
    // cases.
    switch (look.effectiveTheme()) {
    case ThemeStyle::Custom:
        return Palette::customAccentOnDark(look);
    case ThemeStyle::Glass:
        return Palette::glassAccentOnDark(look);
    case ThemeStyle::Classic:
        break;
    }
    return RGB::fromHex("FFB2C6");
}

RGB fullScreenInk()
{
    // Parsed once, on the first call, and then kept in a function-local static.
    static const RGB ink = RGB::fromHex("15121C");
    return ink;
}

QColor fullScreenGlassMaterial()
{
    QColor fill = Backdrop::frostedFill(false);
    // Only the alpha changes: the frosted colour is kept, at half opacity.
    fill.setAlphaF(0.5f);
    return fill;
}

QImage fullScreenSongArt(const Lineup& lineup, const Tuner& tuner, const StationArt& art)
{
    const Station& station = lineup.focusedStation();
    // Tested before the tuner, so the placeholder gives a null image even while tuning.
    if (station.isPlaceholder())
        return {};
    if (tuner.isTuning())
        return station.shownCover();
    if (tuner.isPreviewing())
        return art.previewArtwork();
    return art.nowArtwork();
}

namespace {

// The song the station's clock plays now, while the needle previews it.
std::optional<Station::Song> previewedSong(const Lineup& lineup)
{
    // Each call reads the clock afresh, so the answer follows the station's schedule as time
    // passes.
    return lineup.focusedStation().nowPlaying(Clock::shared().now());
}

} // namespace

std::optional<QString> fullScreenSongTitle(const Lineup& lineup, const Tuner& tuner)
{
    if (lineup.focusedStation().isPlaceholder() || tuner.isTuning())
        return std::nullopt;
    if (tuner.isPreviewing()) {
        const std::optional<Station::Song> song = previewedSong(lineup);
        return song ? std::optional<QString>(song->title) : std::nullopt;
    }
    // An empty live title counts as no title at all.
    if (tuner.musicState().liveTitle().isEmpty())
        return std::nullopt;
    return tuner.musicState().liveTitle();
}

QString fullScreenSongLine(const Lineup& lineup, const Tuner& tuner)
{
    const QString title = fullScreenSongTitle(lineup, tuner).value_or(QString());
    QString artist;
    if (tuner.isPreviewing()) {
        if (const std::optional<Station::Song> song = previewedSong(lineup))
            artist = song->artist;
    } else {
        artist = tuner.musicState().liveArtist();
    }
    // Only an empty artist drops the dash: title "Blue" with no artist gives "Blue"; with artist
    // "Ann" it gives "Blue – Ann".
    if (artist.isEmpty())
        return title;
    return title + QStringLiteral(" \u2013 ") + artist;
}
