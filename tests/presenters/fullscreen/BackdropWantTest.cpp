// What full screen asks its backdrop to show, rule by rule, from plain radio values.

#include "presenters/fullscreen/BackdropWant.h"

#include "support/TestEnvironment.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>

namespace backdrop_want_test {

// Expectations compare images by cacheKey, so only identity matters: each fill value just keeps
// the six globals as separate images, and a copy made by assignment shares its key with the
// original.
QImage picture(QRgb colour)
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

const QImage musicCover = picture(1);
const QImage autoCover = picture(2);
const QImage customCover = picture(3);
const QImage preview = picture(4);
const QImage nowArt = picture(5);
const QImage otherCover = picture(6);

// Three tracks of 200 seconds give the station a schedule from which the fixture reads the song
// now playing; every station shares the one autoCover, so only musicCover tells them apart.
Station station(const QString& id, const QImage& cover)
{
    Station s;
    s.id = id;
    s.name = id;
    s.trackNames = {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")};
    s.artists = {QStringLiteral("Ann"), QStringLiteral("Bo"), QStringLiteral("Cy")};
    s.durations = {200, 200, 200};
    s.musicCover = cover;
    s.autoCover = autoCover;
    return s;
}

class BackdropRules : public testing::Test {
protected:
    // Index 0 is the placeholder, 1 the tuned station, 2 the other; focused is an index into this
    // list. The app-wide style is AppleMusic, so the tuned station's fallback is musicCover in the
    // tests below. The song is read once, at radio.now.
    BackdropRules()
    {
        radio.stations = {Station::placeholder(), station(tunedID, musicCover), station(otherID, otherCover)};
        radio.coverStyle = CoverStyle::AppleMusic;
        radio.now = 1'800'000'000;
        song = *radio.stations[1].nowPlaying(radio.now);
    }

    // The radio on and live on the tuned station, the needle on it.
    BackdropRadio live() const
    {
        // The state the rules treat as live: each case below changes one field of it and expects
        // the want to fall back to hold or off.
        BackdropRadio r = radio;
        r.isOn = true;
        r.focused = 1;
        r.status = QStringLiteral("Playing");
        r.tunedID = tunedID;
        r.liveTitle = song.title;
        r.liveArtist = song.artist;
        return r;
    }

    // songKey is the form nowArtworkKey must match and the key a live want carries;
    // previewKeyOfSong, station id and song number, is the form previewKey must match.
    QString songKey() const { return song.artist + u'|' + song.title; }
    QString previewKeyOfSong() const { return tunedID + u'#' + QString::number(song.number); }

    TestEnvironment environment;
    const QString tunedID = QStringLiteral("F000000000000001");
    const QString otherID = QStringLiteral("F000000000000002");
    BackdropRadio radio;
    Station::Song song;
};

// Preview art counts only while previewing; without it the focused station's cover is used. Index
// 0 and an index past the three stations both give no fallback.
TEST_F(BackdropRules, FallbackIsThePreviewsArtElseTheNeedlesStationsCover)
{
    const struct {
        const char* name;
        int focused;
        bool previewing;
        QImage previewArt;
        QImage fallback;
    } cases[] = {
        {"the placeholder", 0, true, preview, QImage()},
        {"previewing with art", 1, true, preview, preview},
        {"previewing without art", 1, true, QImage(), musicCover},
        {"not previewing", 2, false, preview, otherCover},
        {"off the list", 7, true, preview, QImage()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BackdropRadio r = radio;
        r.focused = c.focused;
        r.isPreviewing = c.previewing;
        r.previewArtwork = c.previewArt;
        EXPECT_EQ(backdropFallback(r).cacheKey(), c.fallback.cacheKey());
    }
}

// The station's own style picks the cover: Mosaic always autoCover, AppleMusic and Custom their
// own picture when it is there, else autoCover.
TEST_F(BackdropRules, FallbackFollowsTheStationsCoverStyle)
{
    const struct {
        CoverStyle style;
        bool hasMusic;
        bool hasCustom;
        QImage cover;
    } cases[] = {
        {CoverStyle::Mosaic, true, true, autoCover},
        {CoverStyle::AppleMusic, true, false, musicCover},
        {CoverStyle::AppleMusic, false, false, autoCover},
        {CoverStyle::Custom, false, true, customCover},
        {CoverStyle::Custom, true, false, autoCover},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(coverStyleText(c.style).toStdString());
        BackdropRadio r = radio;
        r.coverStyle = CoverStyle::Mosaic;  // the app's default takes no part
        r.focused = 1;
        Station& s = r.stations[1];
        s.coverStyle = c.style;
        s.musicCover = c.hasMusic ? musicCover : QImage();
        s.customCover = c.hasCustom ? customCover : QImage();
        EXPECT_EQ(backdropFallback(r).cacheKey(), c.cover.cacheKey());
    }
}

// The key is "off" where no station is in play (the placeholder focused or tuned) and "hold"
// whenever the radio is not plainly live; no now artwork is set, so art stays null in every case.
TEST_F(BackdropRules, WantIsOffHoldOrTheLiveSong)
{
    const QString hold = QStringLiteral("hold");
    const QString off = QStringLiteral("off");
    const struct {
        const char* name;
        std::function<void(BackdropRadio&)> change;
        QString key;  // empty: the live song's
        bool fallback;
    } cases[] = {
        {"off on the placeholder", [](BackdropRadio& r) { r.isOn = false, r.focused = 0; }, off, false},
        {"off on a station", [](BackdropRadio& r) { r.isOn = false; }, hold, true},
        {"tuning", [](BackdropRadio& r) { r.status = QStringLiteral("Tuning…"); }, hold, true},
        {"nothing tuned", [](BackdropRadio& r) { r.tunedID.reset(); }, hold, true},
        {"the placeholder tuned", [](BackdropRadio& r) { r.tunedID = QString(); }, off, false},
        {"a station gone", [](BackdropRadio& r) { r.tunedID = QStringLiteral("F0000000000000FF"); }, hold, true},
        {"Music plays another song", [](BackdropRadio& r) { r.liveTitle = QStringLiteral("Elsewhere"); }, hold, true},
        {"titles compare exactly", [](BackdropRadio& r) { r.liveTitle = r.liveTitle.toUpper(); }, hold, true},
        {"live", [](BackdropRadio&) {}, QString(), true},
    };
    // A case with an empty key expects the live song's key.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BackdropRadio r = live();
        c.change(r);
        const FullScreenBackdrop::Want want = backdropWant(r);
        EXPECT_EQ(want.key, c.key.isEmpty() ? songKey() : c.key);
        EXPECT_TRUE(want.art.isNull());
        // Every case that is not "off" falls back to musicCover, the tuned station's cover under
        // the AppleMusic style.
        EXPECT_EQ(want.fallback.cacheKey(), c.fallback ? musicCover.cacheKey() : QImage().cacheKey());
    }
}

// Music's art counts only under this song's key; a preview counts only when its key is this
// song's, the needle is on the tuned station (index 1) and the schedule is still at that song.
TEST_F(BackdropRules, LiveSongTakesMusicsArtElseThePreviewOfTheSameSong)
{
    const struct {
        const char* name;
        std::function<void(BackdropRadio&)> change;
        QImage art;
    } cases[] = {
        {"Music's art for the song", [&](BackdropRadio& r) { r.nowArtwork = nowArt, r.nowArtworkKey = songKey(); }, nowArt},
        {"Music's art for another song",
         [&](BackdropRadio& r) { r.nowArtwork = nowArt, r.nowArtworkKey = QStringLiteral("X|Y"); }, QImage()},
        {"Music's key without art, the preview of the song",
         [&](BackdropRadio& r) { r.nowArtworkKey = songKey(), r.previewArtwork = preview, r.previewKey = previewKeyOfSong(); },
         preview},
        {"the preview of another song",
         [&](BackdropRadio& r) { r.previewArtwork = preview, r.previewKey = tunedID + QStringLiteral("#99"); }, QImage()},
        {"the preview while the needle is elsewhere",
         [&](BackdropRadio& r) { r.focused = 2, r.previewArtwork = preview, r.previewKey = previewKeyOfSong(); }, QImage()},
        {"the schedule has moved on",
         [&](BackdropRadio& r) { r.now += 200, r.previewArtwork = preview, r.previewKey = previewKeyOfSong(); }, QImage()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BackdropRadio r = live();
        c.change(r);
        const FullScreenBackdrop::Want want = backdropWant(r);
        EXPECT_EQ(want.key, songKey());
        EXPECT_EQ(want.art.cacheKey(), c.art.cacheKey());
        // The tuned station's own cover, not the preview's art nor the needle's station.
        EXPECT_EQ(want.fallback.cacheKey(), musicCover.cacheKey());
    }
}

} // namespace backdrop_want_test
