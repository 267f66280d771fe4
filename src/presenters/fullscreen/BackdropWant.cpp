/*
 * Turns the radio's current state into the request handed to full screen's backdrop.
 * BackdropRadio::of copies what the lineup, tuner, station art, look and clock report into plain
 * values. backdropWant then reads only that copy and picks "off", "hold" or a song's
 * "artist|title" key. backdropFallback supplies the picture that a hold or an artless song
 * carries.
 */
#include "presenters/fullscreen/BackdropWant.h"

#include "look/Appearance.h"
#include "radio/Lineup.h"
#include "radio/StationArt.h"
#include "radio/Tuner.h"

#include <algorithm>

BackdropRadio BackdropRadio::of(const Lineup& lineup, const Tuner& tuner, const StationArt& art)
{
    BackdropRadio values;
    values.stations = lineup.stations();
    values.focused = lineup.focused();
    values.isOn = tuner.isOn();
    values.status = tuner.status();
    values.tunedID = tuner.tunedID();
    values.liveTitle = tuner.musicState().liveTitle();
    values.liveArtist = tuner.musicState().liveArtist();
    values.nowArtwork = art.nowArtwork();
    values.nowArtworkKey = art.nowArtworkKey();
    values.previewArtwork = art.previewArtwork();
    values.previewKey = art.previewKey();
    values.isPreviewing = tuner.isPreviewing();
    values.coverStyle = Appearance::shared().player().coverStyle();
    values.now = Clock::shared().now();
    return values;
}

Station BackdropRadio::focusedStation() const
{
    // An index outside the list gives the placeholder rather than reading out of range: with 3
    // stations, both -1 and 3 do.
    return focused >= 0 && focused < stations.size() ? stations[focused] : Station::placeholder();
}

QImage backdropFallback(const BackdropRadio& radio)
{
    const Station station = radio.focusedStation();
    if (station.isPlaceholder())
        return {};
    // Preview art wins only while previewing and once it has loaded; a null preview falls through
    // to the station's cover in the current style.
    if (radio.isPreviewing && !radio.previewArtwork.isNull())
        return radio.previewArtwork;
    return station.shownCover(radio.coverStyle);
}

FullScreenBackdrop::Want backdropWant(const BackdropRadio& radio)
{
    const QImage fallback = backdropFallback(radio);
    const FullScreenBackdrop::Want off{QStringLiteral("off"), {}, {}};
    // Hold carries the fallback so that a hold arriving before anything has shown still has a
    // picture.
    const FullScreenBackdrop::Want hold{QStringLiteral("hold"), {}, fallback};
    // With the radio off, a real station under the needle keeps its picture; only the placeholder
    // turns the backdrop off.
    if (!radio.isOn)
        return radio.focusedStation().isPlaceholder() ? off : hold;
    // No tuned ID at all holds, but an ID that is present and empty turns the backdrop off. The
    // status is compared as exact text.
    if (radio.status == QStringLiteral("Tuning…") || !radio.tunedID)
        return hold;
    if (radio.tunedID->isEmpty())
        return off;
    const auto tuned = std::find_if(radio.stations.cbegin(), radio.stations.cend(),
                                    [&](const Station& station) { return station.id == *radio.tunedID; });
    // Music plays something that is not this station's.
    if (tuned == radio.stations.cend() || !tuned->trackNames.contains(radio.liveTitle))
        return hold;

    // The fallback is the tuned station's cover, which may differ from the focused one's. Artist
    // "A" and title "B" give the key "A|B".
    FullScreenBackdrop::Want want{radio.liveArtist + u'|' + radio.liveTitle, {}, tuned->shownCover(radio.coverStyle)};
    // Loaded art is used only when it was fetched for exactly this key, so art left over from the
    // previous song is ignored.
    if (radio.nowArtworkKey == want.key && !radio.nowArtwork.isNull()) {
        want.art = radio.nowArtwork;
    } else if (radio.focusedStation().id == tuned->id) {
        // The preview's art is the live song's when it is the song the schedule plays now.
        const std::optional<Station::Song> song = tuned->nowPlaying(radio.now);
        // The preview key has the form id "#" song number: station "jazz" playing song 4 must
        // match "jazz#4".
        if (song && song->title == radio.liveTitle && radio.previewKey == QString(tuned->id + u'#' + QString::number(song->number)))
            want.art = radio.previewArtwork;
    }
    return want;
}
