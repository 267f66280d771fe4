#include "FullScreenLook.h"

#include "look/ThemePalette.h"
#include "platform/time/Clock.h"
#include "presenters/player/BackdropPresenter.h"
#include "radio/Radio.h"

RGB fullScreenAccent(const Appearance& look)
{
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
    static const RGB ink = RGB::fromHex("15121C");
    return ink;
}

QColor fullScreenGlassMaterial()
{
    QColor fill = Backdrop::frostedFill(false);
    fill.setAlphaF(0.5f);
    return fill;
}

QImage fullScreenSongArt(const Radio& radio)
{
    const Station& station = radio.focusedStation();
    if (station.isPlaceholder())
        return {};
    if (radio.isTuning())
        return station.shownCover();
    if (radio.isPreviewing())
        return radio.previewArtwork();
    return radio.nowArtwork();
}

namespace {

// The song the station's clock plays now, while the needle previews it.
std::optional<Station::Song> previewedSong(const Radio& radio)
{
    return radio.focusedStation().nowPlaying(Clock::shared().now());
}

} // namespace

std::optional<QString> fullScreenSongTitle(const Radio& radio)
{
    if (radio.focusedStation().isPlaceholder() || radio.isTuning())
        return std::nullopt;
    if (radio.isPreviewing()) {
        const std::optional<Station::Song> song = previewedSong(radio);
        return song ? std::optional<QString>(song->title) : std::nullopt;
    }
    if (radio.liveTitle().isEmpty())
        return std::nullopt;
    return radio.liveTitle();
}

QString fullScreenSongLine(const Radio& radio)
{
    const QString title = fullScreenSongTitle(radio).value_or(QString());
    QString artist;
    if (radio.isPreviewing()) {
        if (const std::optional<Station::Song> song = previewedSong(radio))
            artist = song->artist;
    } else {
        artist = radio.liveArtist();
    }
    if (artist.isEmpty())
        return title;
    return title + QStringLiteral(" \u2013 ") + artist;
}
