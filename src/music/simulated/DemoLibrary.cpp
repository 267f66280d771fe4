/*
 * Builds the demo music library and larger test libraries from seeded random generators, so a seed
 * always yields the same tracks, ids, titles and covers. demoAlbumPlans lays out the albums;
 * makeDemoLibrary turns each plan into tracks, drawing from one generator in a fixed order, then
 * adds unplayable songs, playlists and output devices; demoMusicLibrary builds it once.
 * generatedCoverArt paints a JPEG cover from its seed alone.
 */
#include "MusicLibrary.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// A title is one word from each list (see words()): 400 pairs, so two titles can come out the
// same.
const char* const firstWords[] = {
    "Midnight", "Silver", "Quiet", "Golden", "Paper", "Northern", "Slow", "Electric", "Hidden", "Velvet",
    "Distant", "Summer", "Broken", "Wild", "Blue", "Neon", "Hollow", "Gentle", "Restless", "Open",
};
const char* const secondWords[] = {
    "Harbour", "Lanterns", "Rain", "Highway", "Garden", "Echoes", "Tides", "Letters", "Satellites", "Rooms",
    "Horizon", "Embers", "Signals", "Orchard", "Streets", "Mirrors", "Rivers", "Windows", "Skyline", "Fields",
};

struct DemoArtist {
    const char* name;
    bool creditedOnAlbums;  // albums of the others leave the album artist empty
};

const DemoArtist demoArtists[] = {
    {"Mara Quinn", true},       {"The Harbour Lights", true}, {"Solstice Trio", true}, {"Ellis Crane", false},
    {"Juniper Vale", true},     {"The Night Owls", true},     {"Kasper Lind", true},   {"Ruby Sato", false},
    {"Copper Coast", true},     {"Ada Moreno", true},         {"Velvet Static", true}, {"Tomás Reyes", true},
    {"Lena Strand", false},     {"Orla Finch", true},         {"Blue Meridian", true}, {"Hugo Baptiste", true},
};

const char* const demoPlaylistNames[] = {
    "Jazz FM",      "Lounge Radio",         "Night Drive FM", "Coastal Radio", "Vinyl Hour FM", "Sunday Morning Radio",
    "Deep Focus FM", "Indie Wave Radio",    "Soul Kitchen FM", "Workout Mix",  "Road Trip",     "Favourites",
};

// Formats 64 random bits as 16 uppercase hex digits, zero-padded, and draws again until the id is
// not in `taken`; tracks and playlists share one set, so no id repeats.
QString newPersistentID(QRandomGenerator& random, QSet<QString>& taken)
{
    for (;;) {
        const QString id = QStringLiteral("%1").arg(random.generate64(), 16, 16, QLatin1Char('0')).toUpper();
        if (!taken.contains(id)) {
            taken.insert(id);
            return id;
        }
    }
}

QString words(QRandomGenerator& random)
{
    return QStringLiteral("%1 %2").arg(QLatin1String(firstWords[random.bounded(int(std::size(firstWords)))]),
                                       QLatin1String(secondWords[random.bounded(int(std::size(secondWords)))]));
}

// generateDouble() lies in [0, 1): a draw of 0.5 gives 60 + 240 = 300.0 s.
double demoDuration(QRandomGenerator& random)
{
    // One to nine minutes, to a tenth of a second.
    return std::round((60.0 + random.generateDouble() * 480.0) * 10.0) / 10.0;
}

struct AlbumPlan {
    QString title;
    QString artist;       // the performing artist of every track, unless various
    QString albumArtist;
    bool compilation = false;
    int discs = 1;
    int tracks = 10;
    bool artwork = true;
};

// 36 albums cycle through the 16 artists (album a gets artist a % 16, so albums 0, 16 and 32 share
// one), each with 8 to 14 tracks; the special cases are then set by hand.
QList<AlbumPlan> demoAlbumPlans(QRandomGenerator& random)
{
    QList<AlbumPlan> plans;
    for (int a = 0; a < 36; ++a) {
        const DemoArtist& artist = demoArtists[a % std::size(demoArtists)];
        AlbumPlan plan;
        plan.artist = QString::fromUtf8(artist.name);
        plan.albumArtist = artist.creditedOnAlbums ? plan.artist : QString();
        plan.title = words(random);
        plan.tracks = 8 + random.bounded(7);
        // Albums 5, 16 and 27 are the ones left without a cover.
        plan.artwork = a % 11 != 5;  // a few albums come without a cover
        plans.append(plan);
    }
    // Two artists with an album of the same name: one album each, told apart by artist.
    plans[0].title = QStringLiteral("Greatest Hits");
    plans[1].title = QStringLiteral("Greatest Hits");
    // The only two-disc album: its 18 tracks split 9 and 9 (see perDisc).
    plans[2].discs = 2;
    plans[2].tracks = 18;

    // Appended last, as plan 36; its artist and album artist stay empty, and each of its tracks
    // picks a random artist instead.
    AlbumPlan compilation;
    compilation.title = QStringLiteral("Late Night Lounge");
    compilation.compilation = true;
    compilation.tracks = 14;
    plans.append(compilation);
    return plans;
}

MusicLibrary makeDemoLibrary();

} // namespace

// Paints a square cover from the seed alone: a diagonal gradient from the hue (0–359) to one
// 30–119 further on, then one of three motifs in the opposite hue, saved as JPEG at quality 90.
QByteArray generatedCoverArt(quint32 seed, int size)
{
    QRandomGenerator random(seed);
    const int hue = random.bounded(360);
    const int shift = 30 + random.bounded(90);
    QImage image(size, size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient background(0, 0, size, size);
    background.setColorAt(0, QColor::fromHsv(hue, 150, 235));
    background.setColorAt(1, QColor::fromHsv((hue + shift) % 360, 210, 80));
    painter.fillRect(image.rect(), background);

    painter.setPen(Qt::NoPen);
    const QColor accent = QColor::fromHsv((hue + 180) % 360, 120, 250, 150);
    switch (random.bounded(3)) {
    case 0: {  // rings
        const QPointF centre(size * (0.3 + 0.4 * random.generateDouble()), size * (0.3 + 0.4 * random.generateDouble()));
        // Drawn largest first so each smaller ring lies on top; odd rings take the accent, more
        // opaque the larger (ring 5: alpha 165), even ones a faint white. At size 220, ring 5 has
        // radius 100.
        for (int ring = 5; ring >= 1; --ring) {
            QColor colour = accent;
            colour.setAlpha(40 + ring * 25);
            painter.setBrush(ring % 2 ? colour : QColor(255, 255, 255, 40));
            painter.drawEllipse(centre, size * ring / 11.0, size * ring / 11.0);
        }
        break;
    }
    case 1: {  // stripes
        painter.setBrush(accent);
        const int stripes = 3 + random.bounded(4);
        for (int stripe = 0; stripe < stripes; ++stripe) {
            QPainterPath path;
            // Stripe k starts at size·k/stripes on the bottom edge and leans half a size right at
            // the top, size/10 wide: with 4 stripes at size 200, stripe 1 runs from x 50 to x 150.
            const double x = size * (stripe * 2.0 / (stripes * 2.0));
            path.addPolygon(QPolygonF({{x, double(size)}, {x + size / 10.0, double(size)},
                                       {x + size / 2.0 + size / 10.0, 0}, {x + size / 2.0, 0}}));
            painter.drawPath(path);
        }
        break;
    }
    default: {  // a sun over a horizon
        QRadialGradient sun(size * 0.5, size * 0.55, size * 0.3);
        sun.setColorAt(0, QColor::fromHsv((hue + 40) % 360, 80, 255));
        sun.setColorAt(1, accent);
        painter.setBrush(sun);
        painter.drawEllipse(QPointF(size * 0.5, size * 0.55), size * 0.28, size * 0.28);
        painter.setBrush(QColor::fromHsv((hue + shift) % 360, 200, 50, 220));
        painter.drawRect(QRectF(0, size * 0.62, size, size * 0.38));
        break;
    }
    }
    painter.end();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG, as a library's artwork mostly is: a PNG took some 8 ms a cover to make,
    // and the demo library's forty covers held its stations back 0.3 s at each start.
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

MusicLibrary demoMusicLibrary()
{
    // Drawing the covers takes a moment; every caller gets the same library anyway.
    static const MusicLibrary demo = makeDemoLibrary();
    return demo;
}

namespace {

MusicLibrary makeDemoLibrary()
{
    // A fixed seed: every run builds the same demo library.
    QRandomGenerator random(20240611);
    QSet<QString> ids;
    MusicLibrary library;

    const QList<AlbumPlan> plans = demoAlbumPlans(random);
    for (qsizetype a = 0; a < plans.size(); ++a) {
        const AlbumPlan& plan = plans[a];
        // Seeds 1000 + a give each album its own cover, apart from the playlists' seeds from 5000
        // up.
        const QByteArray cover = plan.artwork ? generatedCoverArt(quint32(1000 + a)) : QByteArray();
        // Tracks per disc, rounded up: 18 on 2 discs gives 9, so t = 9 is disc 2, number 1; a
        // single-disc album numbers its tracks 1 upward.
        const int perDisc = (plan.tracks + plan.discs - 1) / plan.discs;
        for (int t = 0; t < plan.tracks; ++t) {
            MusicTrack track;
            track.id = newPersistentID(random, ids);
            track.name = words(random);
            track.artist = plan.compilation
                ? QString::fromUtf8(demoArtists[random.bounded(int(std::size(demoArtists)))].name)
                : plan.artist;
            track.album = plan.title;
            track.albumArtist = plan.albumArtist;
            track.compilation = plan.compilation;
            track.duration = demoDuration(random);
            track.cloudStatus = random.bounded(3) == 0 ? MusicCloudStatus::Matched : MusicCloudStatus::Purchased;
            track.disc = plan.discs > 1 ? 1 + t / perDisc : 1;
            track.number = plan.discs > 1 ? 1 + t % perDisc : 1 + t;
            track.artwork = cover;
            library.tracks.append(track);
        }
    }

    // A few songs Music cannot play: three switched off, one in each unplayable cloud state.
    const MusicCloudStatus unplayable[] = {MusicCloudStatus::Ineligible, MusicCloudStatus::Removed,
                                           MusicCloudStatus::Error, MusicCloudStatus::Duplicate,
                                           MusicCloudStatus::NoLongerAvailable};
    // Indexes 17, 114, 211 and 5, 76, 147, 218, 289: the library holds at least 35 × 8 + 18 + 14 =
    // 312 tracks, so each is in range.
    for (int i = 0; i < 3; ++i)
        library.tracks[17 + i * 97].enabled = false;
    for (int i = 0; i < int(std::size(unplayable)); ++i)
        library.tracks[5 + i * 71].cloudStatus = unplayable[i];

    for (int p = 0; p < int(std::size(demoPlaylistNames)); ++p) {
        MusicPlaylist playlist;
        playlist.id = newPersistentID(random, ids);
        playlist.name = QString::fromUtf8(demoPlaylistNames[p]);
        // 20 to 80 songs, fewer than the library's 312 or more, so the first count of the shuffled
        // indexes all exist and all differ.
        const int count = 20 + random.bounded(61);
        // A mix from the whole library, no song twice.
        QList<int> picks(library.tracks.size());
        std::iota(picks.begin(), picks.end(), 0);
        std::shuffle(picks.begin(), picks.end(), random);
        for (int i = 0; i < count; ++i)
            playlist.trackIDs.append(library.tracks[picks[i]].id);
        // Only the even-numbered playlists, six of the twelve, get a cover, seeded 5000 + p.
        if (p % 2 == 0)
            playlist.artwork = generatedCoverArt(quint32(5000 + p));
        library.playlists.append(playlist);
    }

    auto device = [](const char* name, const char* kind, bool available, bool audio, bool selected) {
        MusicAirPlayDevice d;
        d.name = QString::fromUtf8(name);
        d.kind = QString::fromUtf8(kind);
        d.available = available;
        d.supportsAudio = audio;
        d.selected = selected;
        return d;
    };
    // Only the first device is selected; one is unavailable and one can't play audio.
    library.airPlay = {
        device("Computer", "computer", true, true, true),
        device("Kitchen", "HomePod", true, true, false),
        device("Living Room", "Apple TV", true, true, false),
        device("Bedroom TV", "TV", true, true, false),
        device("Headphones", "Bluetooth device", true, true, false),
        device("Garage", "HomePod", false, true, false),
        device("Hall Display", "AirPlay device", true, false, false),
    };
    library.volume = 60;
    return library;
}

} // namespace

// A library of any size for tests, from the seed: tracks fill albums of twelve in order, all
// Purchased and sharing one 64 × 64 cover; each playlist draws its tracks at random, so one song
// may appear twice in it.
MusicLibrary generatedMusicLibrary(int trackCount, int playlistCount, quint32 seed)
{
    QRandomGenerator random(seed);
    QSet<QString> ids;
    ids.reserve(trackCount + playlistCount);
    MusicLibrary library;
    library.tracks.reserve(qMax(trackCount, 0));
    const QByteArray cover = generatedCoverArt(seed, 64);
    constexpr int albumSize = 12;
    for (int t = 0; t < trackCount; ++t) {
        // Track t = 25 falls in album 2, named Album 3, as number 2.
        const int album = t / albumSize;
        MusicTrack track;
        track.id = newPersistentID(random, ids);
        track.name = QStringLiteral("Song %1").arg(t + 1);
        // Artist numbers wrap every 997 albums: album 997 is by Artist 1 again.
        track.artist = QStringLiteral("Artist %1").arg(album % 997 + 1);
        track.album = QStringLiteral("Album %1").arg(album + 1);
        track.albumArtist = track.artist;
        track.duration = demoDuration(random);
        track.cloudStatus = MusicCloudStatus::Purchased;
        track.disc = 1;
        track.number = t % albumSize + 1;
        track.artwork = cover;
        library.tracks.append(std::move(track));
    }
    // Tracks shared evenly, at least one each: 100 tracks over 8 playlists gives 12; no tracks or
    // no playlists give 0.
    const int perPlaylist = playlistCount > 0 && trackCount > 0 ? qMax(1, trackCount / playlistCount) : 0;
    for (int p = 0; p < playlistCount; ++p) {
        MusicPlaylist playlist;
        playlist.id = newPersistentID(random, ids);
        playlist.name = QStringLiteral("Station %1 FM").arg(p + 1);
        playlist.trackIDs.reserve(perPlaylist);
        for (int i = 0; i < perPlaylist; ++i)
            playlist.trackIDs.append(library.tracks[random.bounded(trackCount)].id);
        library.playlists.append(std::move(playlist));
    }
    return library;
}
