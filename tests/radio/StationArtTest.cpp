// Station art: which picture a station shows, the user's own pictures (from the
// open panel, the clipboard and drops), the playlists' own art and the mosaic
// completed from the web, and the artwork of what Music plays now. Most tests go
// through the radio; the last ones take the part alone, over a lineup of its own.
// The preview has a file of its own.

#include "support/PictureBytes.h"
#include "radio/Radio.h"
#include "radio/StationArt.h"

#include "look/Appearance.h"
#include "music/ArtworkSearch.h"
#include "music/CoverImage.h"
#include "music/MusicPlayerInfo.h"
#include "music/simulated/SimulatedMusicKitLibrary.h"
#include "platform/screen/OpenFilePanel.h"
#include "platform/process/NotificationCenter.h"
#include "radio/CoversStore.h"
#include "radio/RadioDefaults.h"
#include "support/HeldSearch.h"
#include "support/RadioFixture.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdlib>

namespace station_art_test {

// Tests how a station picks and gets its picture: the choice among the mosaic, the Music art and
// the user's own picture, storing that choice and the user's picture from the open panel, the
// clipboard and drops, fetching playlist art once per run, completing the mosaic with web search
// answers, and the artwork of the song Music plays now. RadioCovers runs a whole radio over a
// three-playlist library, with the Music framework, the artwork search and the open panel replaced
// by the test's own through SharedInstance scopes. StationArtAlone builds a StationArt directly on
// its own Lineup, with a source function that records each id it is asked about. Much of the work
// ends off the main thread, so tests call settle() or advance the test clock before they check.
const QString P1 = playlistID(1);  // "Jazz FM": the library has art for the playlist
const QString P2 = playlistID(2);  // "Rock FM": no art
const QString P3 = playlistID(3);  // "Folk FM": art, and a picture of the user's own
// An album station; the playlist-art test checks that an album is never asked for playlist art.
const QString kAlbum = MusicBridge::albumID(QStringLiteral("Elsewhere"), QStringLiteral("Someone Else"));

// A one-colour picture, 8 by 8 unless sizes are given; different colours make the pictures compare
// unequal, which is how the tests tell which of several pictures a station shows.
QImage solid(QRgb colour, int width = 8, int height = 8)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The cover any user picture should become: its centred square, scaled to CoversStore::coverSize
// (480 px, as the custom-cover test checks).
QImage expectedCoverOf(const QImage& image)
{
    return CoversStore::squareCrop(image, CoversStore::coverSize);
}

// Reads back the stored cover file for an id; the image is null when there is no file or it cannot
// be decoded.
QImage coverFile(const QString& id)
{
    return QImage(CoversStore::coverFilePath(id));
}

// The mean difference of two pictures' colour channels, 0 to 255: a compressed
// copy stays within a few steps, another picture does not.
double meanDifference(const QImage& a, const QImage& b)
{
    // A null first picture or unequal sizes count as fully different, so a comparison against a
    // wrongly sized picture fails instead of reading pixels out of range.
    if (a.isNull() || a.size() != b.size())
        return 255;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    // Divides by three channels per pixel: a 2 by 2 pair that differs by 6 in red only gives 4 * 6
    // / (3 * 4) = 2.
    return sum / (3.0 * a.width() * a.height());
}

// --- Which cover shows ---------------------------------------------------------------

TEST(StationEffectiveCoverStyle, OwnStyleWhenItsPictureExistsElseTheMosaic)
{
    // The environment holds the appearance whose default cover style the no-argument
    // effectiveCoverStyle reads.
    TestEnvironment environment;
    const CoverStyle M = CoverStyle::Mosaic, A = CoverStyle::AppleMusic, C = CoverStyle::Custom;
    // Per row, the result for the pictures the station has: none, custom only,
    // music only, both.
    struct Row {
        std::optional<CoverStyle> own;
        CoverStyle appDefault;
        CoverStyle results[4];
    };
    // The rule the table holds: an own style wins if its picture exists, otherwise the mosaic
    // shows; with no own style a custom picture always wins, then the default if its picture
    // exists, then the mosaic. For example, no own style, default AppleMusic, music art only
    // (column 2) gives AppleMusic, but default Custom with music art only gives Mosaic.
    const Row rows[] = {
        {std::nullopt, M, {M, C, M, C}}, {std::nullopt, A, {M, C, A, C}}, {std::nullopt, C, {M, C, M, C}},
        {M, M, {M, M, M, M}},            {M, A, {M, M, M, M}},            {M, C, {M, M, M, M}},
        {A, M, {M, M, A, A}},            {A, A, {M, M, A, A}},            {A, C, {M, M, A, A}},
        {C, M, {M, C, M, C}},            {C, A, {M, C, A, C}},            {C, C, {M, C, M, C}},
    };
    const QImage mosaic = solid(qRgb(1, 1, 1)), music = solid(qRgb(2, 2, 2)), custom = solid(qRgb(3, 3, 3));
    for (const Row& row : rows) {
        environment.appearance().player().setCoverStyle(row.appDefault);
        // pictures is a two-bit mask: 1 adds the custom picture, 2 the music picture, 3 both.
        for (int pictures = 0; pictures < 4; ++pictures) {
            SCOPED_TRACE(testing::Message() << "own " << (row.own ? qPrintable(coverStyleText(*row.own)) : "none")
                                            << ", default " << qPrintable(coverStyleText(row.appDefault))
                                            << ", pictures " << pictures);
            Station station;
            station.id = P1;
            station.coverStyle = row.own;
            station.autoCover = mosaic;
            station.customCover = pictures & 1 ? custom : QImage();
            station.musicCover = pictures & 2 ? music : QImage();
            const CoverStyle expected = row.results[pictures];
            // The two forms must agree, because the appearance default was just set to
            // row.appDefault.
            EXPECT_EQ(station.effectiveCoverStyle(row.appDefault), expected);
            EXPECT_EQ(station.effectiveCoverStyle(), expected);
            EXPECT_EQ(station.shownCover(), expected == A ? music : expected == C ? custom : mosaic);
            // Without a mosaic only the Mosaic case is left with nothing to show; the other styles
            // still have their picture.
            station.autoCover = QImage();
            EXPECT_EQ(station.shownCover().isNull(), expected == M) << "no mosaic: nothing to show";
        }
    }
}

// --- The radio's operations -------------------------------------------------------------

// The framework over the test's Music library; holds the playlist requests when asked to.
class LibraryKit final : public MusicKitLibrary {
public:
    // Forwards everything to a SimulatedMusicKitLibrary, but counts playlist requests and queues
    // them while hold is true.
    explicit LibraryKit(SimulatedMusicKitLibrary::LibrarySource source) : m_inner(std::move(source)) {}
    Authorization authorizationStatus() const override { return m_inner.authorizationStatus(); }
    void requestAuthorization(std::function<void(Authorization)> done) override
    {
        m_inner.requestAuthorization(std::move(done));
    }
    void requestPlaylists(std::function<void(PlaylistsResponse)> done) override
    {
        // Counted even when held, so a test sees that a request was made before it is answered.
        ++playlistRequests;
        if (hold)
            held.append(std::move(done));
        else
            m_inner.requestPlaylists(std::move(done));
    }
    void release()
    {
        hold = false;
        // The queued callbacks are taken out first, so held is empty afterwards and the loop runs
        // over a list that nothing else changes.
        for (auto& done : std::exchange(held, {}))
            m_inner.requestPlaylists(std::move(done));
    }

    bool hold = false;
    int playlistRequests = 0;
    QList<std::function<void(PlaylistsResponse)>> held;

private:
    SimulatedMusicKitLibrary m_inner;
};

// Records each prompt and keeps the last Done callback, so the test decides when the panel answers
// and with what path; a second chooseFile before an answer replaces the pending callback.
class FakePanel final : public OpenFilePanel {
public:
    void chooseFile(const QString& message, const QStringList&, Done done) override
    {
        messages.append(message);
        pending = std::move(done);
    }
    QStringList messages;
    Done pending;
};

class RadioCovers : public RadioFixture {
protected:
    RadioCovers()
    {
        library.playlist(P1, QStringLiteral("Jazz FM"))
            .playlist(P2, QStringLiteral("Rock FM"))
            .playlist(P3, QStringLiteral("Folk FM"))
            .album(QStringLiteral("Elsewhere"), QStringLiteral("Someone Else"), 2);
        // Indices 0 and 2 are P1 and P3, in the order the builder added them; P2 keeps no art.
        library.library.playlists[0].artwork = generatedCoverArt(11, 32);
        library.library.playlists[2].artwork = generatedCoverArt(33, 32);
        // setLibrary comes after the artwork edits, so the library in use holds them.
        setLibrary(library);
        // The lineup order is P1, P2, P3, then the album.
        RadioDefaults::setTexts(RadioDefaults::stations, {P1, P2, P3, kAlbum});
    }

    ~RadioCovers() override
    {
        // The radio is destroyed and its pending work settled first, so no background work
        // outlives the kit, search and panel, or the scopes that install them.
        radio.reset();
        settle();
        QGuiApplication::clipboard()->clear();
    }

    // Returns a copy found by id; a missing station is recorded as a failure and a default Station
    // is returned, so the test goes on.
    Station station(const QString& id) const
    {
        const std::optional<Station> found = radio->lineup().stationWithID(id);
        EXPECT_TRUE(found) << qPrintable(id);
        return found.value_or(Station());
    }

    // Focuses by index in the radio's lineup; the tests pass an empty id to put the needle on the
    // placeholder, which must therefore be the station with an empty id.
    void needleOn(const QString& id)
    {
        for (qsizetype i = 0; i < radio->lineup().stations().size(); ++i) {
            if (radio->lineup().stations()[i].id == id) {
                radio->lineup().setFocused(int(i));
                return;
            }
        }
        ADD_FAILURE() << "no station " << qPrintable(id);
    }

    // Writes raw bytes, so a file can carry an image name with text inside; returns the path in
    // the temporary folder.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(files.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    QString writeImage(const QString& name, const QImage& image)
    {
        const QString path = files.filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    // What a custom cover made from the image must be.
    static QImage expectedCover(const QImage& image) { return CoversStore::squareCrop(image, CoversStore::coverSize); }

    LibraryBuilder library;
    // The source lambda reads music().library() at each call, so it returns the library set in the
    // constructor body even though kit is built before that body runs.
    LibraryKit kit{[this] { return std::optional(music().library()); }};
    HeldSearch search;
    FakePanel panel;
    // The scopes install the fakes as shared instances for the fixture's lifetime; they are
    // declared after kit, search and panel, so they are undone before those are destroyed.
    SharedInstance<MusicKitLibrary>::Scope kitInstalled{kit};
    SharedInstance<ArtworkSearch>::Scope searchInstalled{search};
    SharedInstance<OpenFilePanel>::Scope panelInstalled{panel};
    // The temporary folder and the files written into it are removed at teardown.
    QTemporaryDir files;
};

TEST_F(RadioCovers, CoverStyleIsStoredAndCleared)
{
    Radio& r = startRadio();
    // Counts stationsChanged, to show that each real change emits once and an id that names no
    // station emits nothing.
    QSignalSpy changes(&r.lineup(), &Lineup::stationsChanged);

    r.stationArt().setCoverStyle(CoverStyle::Mosaic, P2);
    EXPECT_EQ(station(P2).coverStyle, CoverStyle::Mosaic);
    EXPECT_EQ(CoversStore::storedCoverStyle(P2), CoverStyle::Mosaic);
    EXPECT_EQ(changes.count(), 1);

    r.stationArt().setCoverStyle(std::nullopt, P2);
    EXPECT_EQ(station(P2).coverStyle, std::nullopt);
    EXPECT_EQ(CoversStore::storedCoverStyle(P2), std::nullopt);
    EXPECT_EQ(changes.count(), 2);

    // Ids that name no station change nothing, in the model or on disk.
    for (const QString& id : {QString(), playlistID(99)}) {
        r.stationArt().setCoverStyle(CoverStyle::Custom, id);
        r.stationArt().setCustomCover(solid(qRgb(200, 0, 0)), id);
    }
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(CoversStore::storedCoverStyle(QString()), std::nullopt);
    EXPECT_EQ(CoversStore::storedCoverStyle(playlistID(99)), std::nullopt);
    // Not even the covers folder was made, so nothing was written to disk.
    EXPECT_FALSE(QFileInfo::exists(CoversStore::coversFolder()));
}

TEST_F(RadioCovers, ACustomCoverIsCroppedStoredAndShown)
{
    Radio& r = startRadio();
    // A wide picture: only its centred square may become the cover.
    QImage wide = solid(qRgb(255, 0, 0), 900, 300);
    // A 900 by 300 red picture with a blue middle third: the centred square is x 300 to 600, so
    // the whole crop is blue, its corner included.
    QPainter(&wide).fillRect(300, 0, 300, 300, QColor(0, 0, 255));
    r.stationArt().setCustomCover(wide, P2);

    const Station s = station(P2);
    EXPECT_EQ(s.customCover, expectedCover(wide));
    EXPECT_EQ(s.customCover.size(), QSize(480, 480));
    EXPECT_EQ(s.customCover.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(s.coverStyle, CoverStyle::Custom);
    EXPECT_EQ(CoversStore::storedCoverStyle(P2), CoverStyle::Custom);
    // The stored file, read back in the model's format, must equal the model's picture pixel for
    // pixel.
    EXPECT_EQ(coverFile(P2).convertToFormat(s.customCover.format()), s.customCover);

    // No own style: the picture still shows, whatever the default.
    r.stationArt().setCoverStyle(std::nullopt, P2);
    // With no own style a custom picture wins over every default, as the table above has it.
    for (const CoverStyle appDefault : {CoverStyle::Mosaic, CoverStyle::AppleMusic}) {
        environment.appearance().player().setCoverStyle(appDefault);
        EXPECT_EQ(station(P2).effectiveCoverStyle(), CoverStyle::Custom);
    }
    // The mosaic hides it; the file stays for a later change of mind.
    r.stationArt().setCoverStyle(CoverStyle::Mosaic, P2);
    EXPECT_EQ(station(P2).effectiveCoverStyle(), CoverStyle::Mosaic);
    EXPECT_FALSE(station(P2).customCover.isNull());
    EXPECT_TRUE(QFileInfo::exists(CoversStore::coverFilePath(P2)));
}

TEST_F(RadioCovers, ChooseCoverAppliesTheConfirmedImageToTheStationItOpenedFor)
{
    Radio& r = startRadio();
    const QImage picture = solid(qRgb(0, 120, 0), 600, 600);
    struct Case {
        const char* name;
        std::optional<QString> path;
        bool applied;
    };
    // Only the last case applies: a cancel, a .png name holding text, and a missing path each
    // leave P2 unchanged.
    const Case cases[] = {
        {"cancelled", std::nullopt, false},
        {"no image", writeFile(QStringLiteral("notes.png"), "just text"), false},
        {"a missing file", files.filePath(QStringLiteral("gone.png")), false},
        {"an image", writeImage(QStringLiteral("cover.png"), picture), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        needleOn(P2);
        r.stationArt().chooseCover();
        ASSERT_TRUE(panel.pending);
        EXPECT_EQ(panel.messages.last(), QStringLiteral("Choose a cover for Rock FM"));
        // Moving the needle shows that the result goes to the station the panel opened for, not to
        // the focused one.
        needleOn(P1);  // the needle moves on while the panel is open
        // The callback is taken out of pending, so the next case's ASSERT proves that a new panel
        // was opened.
        std::exchange(panel.pending, {})(c.path);
        settle();  // the file is read off the main thread
        EXPECT_EQ(station(P2).customCover.isNull(), !c.applied);
        EXPECT_EQ(QFileInfo::exists(CoversStore::coverFilePath(P2)), c.applied);
        EXPECT_TRUE(station(P1).customCover.isNull());
    }
    // After every case, P2 keeps the crop of the one picture that applied.
    EXPECT_EQ(station(P2).customCover, expectedCover(picture));

    needleOn(QString());
    r.stationArt().chooseCover();
    // Four messages, one per case above: the placeholder opens no panel.
    EXPECT_EQ(panel.messages.size(), 4) << "no panel for the placeholder";
}

TEST_F(RadioCovers, PasteTakesAnImageOrAnImageFile)
{
    Radio& r = startRadio();
    const QImage fromFile = solid(qRgb(0, 0, 200), 500, 400);
    const QString imagePath = writeImage(QStringLiteral("pasted.png"), fromFile);
    const QString textPath = writeFile(QStringLiteral("notes.txt"), "just text");
    const QImage copied = solid(qRgb(250, 200, 0), 100, 100);
    QClipboard* clipboard = QGuiApplication::clipboard();

    struct Case {
        const char* name;
        QString needle;
        std::function<QMimeData*()> data;
        std::optional<QImage> cover;  // none: false, nothing written
    };
    // Unlike a drop, a paste of several files skips the text file and takes the image file after
    // it.
    const QList<Case> cases{
        {"text", P1, [] {
             auto* data = new QMimeData;
             data->setText(QStringLiteral("hello"));
             return data;
         }, std::nullopt},
        {"an image on the placeholder", QString(), [&] {
             auto* data = new QMimeData;
             data->setImageData(copied);
             return data;
         }, std::nullopt},
        {"an image", P1, [&] {
             auto* data = new QMimeData;
             data->setImageData(copied);
             return data;
         }, copied},
        {"a text file, then an image file", P2, [&] {
             auto* data = new QMimeData;
             data->setUrls({QUrl::fromLocalFile(textPath), QUrl::fromLocalFile(imagePath)});
             return data;
         }, fromFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        needleOn(c.needle);
        const QString id = c.needle;
        // Captured before the paste, so a refused paste is seen to leave the disk as it was.
        const bool hadFile = !id.isEmpty() && QFileInfo::exists(CoversStore::coverFilePath(id));
        // The clipboard takes ownership of the QMimeData it is given.
        clipboard->setMimeData(c.data());
        EXPECT_EQ(r.pasteCover(), c.cover.has_value());
        if (c.cover) {
            EXPECT_EQ(station(id).customCover, expectedCover(*c.cover));
            EXPECT_TRUE(QFileInfo::exists(CoversStore::coverFilePath(id)));
        } else if (!id.isEmpty()) {
            EXPECT_EQ(QFileInfo::exists(CoversStore::coverFilePath(id)), hadFile);
        }
    }
    // P3 is never pasted onto, so it has no file.
    EXPECT_FALSE(QFileInfo::exists(CoversStore::coverFilePath(P3)));
}

TEST_F(RadioCovers, DropUsesOnlyTheFirstItem)
{
    Radio& r = startRadio();
    const QImage first = solid(qRgb(200, 0, 200), 480, 480);
    const QString firstPath = writeImage(QStringLiteral("first.png"), first);
    const QString secondPath = writeImage(QStringLiteral("second.png"), solid(qRgb(0, 0, 0), 480, 480));
    const QString textPath = writeFile(QStringLiteral("notes.txt"), "just text");
    const QImage dragged = solid(qRgb(10, 250, 10), 300, 200);

    struct Case {
        const char* name;
        QString needle;
        QList<QUrl> urls;
        std::optional<QString> text;
        std::optional<QImage> image;
        bool taken;
        std::optional<QImage> cover;  // none: nothing changes
    };
    // A drop looks only at its first item: in the third case the text file comes first, so the
    // drop is taken but changes nothing, and the image data is ignored; with two files the first
    // wins.
    const QList<Case> cases{
        {"text", P1, {}, QStringLiteral("hello"), std::nullopt, false, std::nullopt},
        {"onto the placeholder", QString(), {QUrl::fromLocalFile(firstPath)}, {}, std::nullopt, false, std::nullopt},
        {"a file that is no image, and an image", P1, {QUrl::fromLocalFile(textPath)}, {}, dragged, true,
         std::nullopt},
        {"two files", P1, {QUrl::fromLocalFile(firstPath), QUrl::fromLocalFile(secondPath)}, {}, std::nullopt, true,
         first},
        {"an image", P2, {}, {}, dragged, true, dragged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        needleOn(c.needle);
        QImage before;
        {
            QMimeData data;
            if (!c.urls.isEmpty())
                data.setUrls(c.urls);
            if (c.text)
                data.setText(*c.text);
            if (c.image)
                data.setImageData(*c.image);
            // Read before the drop, so a case that changes nothing compares against it.
            before = r.lineup().focusedStation().customCover;
            EXPECT_EQ(r.stationArt().dropCover(data), c.taken);
        }  // the drop's data is gone before the load ends
        settle();
        // On the placeholder, "after" is a null image, so the placeholder's own custom cover must
        // be null too.
        const QImage after = c.needle.isEmpty() ? QImage() : station(c.needle).customCover;
        EXPECT_EQ(after, c.cover ? expectedCover(*c.cover) : before);
    }
}

// A picture dropped as data (PNG bytes from another program, not a file) is decoded
// scaled off the main thread, as a file is; one that can't be used is refused in words.
TEST_F(RadioCovers, APictureDroppedAsDataIsDecodedOnTheWorkerOrRefusedInWords)
{
    Radio& r = startRadio();
    // Larger than a cover, so the decoded result must be the scaled centred square, 1200 px down
    // to 480.
    const QImage big = solid(qRgb(250, 120, 10), 2400, 1200);
    QByteArray png;
    {
        QBuffer buffer(&png);
        // Encodes the picture as PNG bytes in memory, as another program would drop them.
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && big.save(&buffer, "PNG"));
    }
    const QString textPath = writeFile(QStringLiteral("notes.txt"), "just text");
    // A PNG's start and then more bytes than a cover may take.
    const QString hugePath = writeFile(QStringLiteral("huge.png"), png);
    {
        QFile huge(hugePath);
        // The file starts as a real PNG but is grown one byte past the cap, so its size alone is
        // what refuses it.
        ASSERT_TRUE(huge.resize(CoverImage::maxBytes + 1));
    }
    struct Case {
        const char* name;
        std::optional<QByteArray> png;
        QList<QUrl> urls;
        bool changes;
        QString said;
    };
    const QList<Case> cases{
        {"PNG bytes", png, {}, true, {}},
        {"more bytes than a cover may take", QByteArray(CoverImage::maxBytes + 1, 'x'), {}, false,
         QStringLiteral("This picture is too large to use as a cover (at most 16 MB).")},
        {"bytes that are no picture", QByteArray("just text"), {}, false,
         QStringLiteral("This is no picture Mivaro can read.")},
        {"a file that is no picture", std::nullopt, {QUrl::fromLocalFile(textPath)}, false,
         QStringLiteral("This is no picture Mivaro can read.")},
        {"a file over the cap", std::nullopt, {QUrl::fromLocalFile(hugePath)}, false,
         QStringLiteral("This picture is too large to use as a cover (at most 16 MB).")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        needleOn(P2);
        const QImage before = station(P2).customCover;
        QSignalSpy refused(&r.stationArt(), &StationArt::coverRefused);
        {
            QMimeData data;
            if (c.png)
                data.setData(QStringLiteral("image/png"), *c.png);
            if (!c.urls.isEmpty())
                data.setUrls(c.urls);
            // Every drop here is taken at once; the refusal arrives later through coverRefused.
            EXPECT_TRUE(r.stationArt().dropCover(data));
        }
        settle();
        if (c.changes) {
            // Decoded at the size it is drawn at: the centred square of the picture.
            EXPECT_EQ(station(P2).customCover, expectedCover(big));
        } else {
            EXPECT_EQ(station(P2).customCover, before);
        }
        // Exactly one refusal carrying the expected words, and none on success.
        ASSERT_EQ(refused.size(), c.said.isEmpty() ? 0 : 1);
        if (!c.said.isEmpty()) {
            EXPECT_EQ(refused.first().first().toString(), c.said);
        }
    }
}

TEST_F(RadioCovers, PlaylistArtIsAskedOnceForTheStationsThatShowIt)
{
    // Folk FM has a picture of the user's own and no style: it shows that, and its
    // playlist art is not asked for.
    ASSERT_TRUE(CoversStore::writeCover(P3, solid(qRgb(90, 90, 90), 480, 480)));
    Radio& r = startRadio();
    const QString albumName = station(kAlbum).name;

    // One playlists request covers every station that needs art at start.
    EXPECT_EQ(kit.playlistRequests, 1);
    // Keyed by playlist name: Folk FM shows its own picture and the album is no playlist, so only
    // these two are asked.
    EXPECT_EQ(r.stationArt().musicCoversAsked(), (QSet<QString>{QStringLiteral("Jazz FM"), QStringLiteral("Rock FM")}));
    EXPECT_FALSE(r.stationArt().fetchingMusicCovers());
    const QImage jazzArt = QImage::fromData(music().library().playlists[0].artwork);
    const QImage folkArt = QImage::fromData(music().library().playlists[2].artwork);
    EXPECT_EQ(station(P1).effectiveCoverStyle(), CoverStyle::AppleMusic);
    // The playlist's own art is what the station shows, at every size; kept
    // compressed, not as the 480 px picture (a gigabyte for a thousand stations), and
    // decoded off the main thread when asked for.
    station(P1).shownCover();
    station(P1).shownThumbnail(64);
    settle();
    const QImage shown = station(P1).shownCover();
    // Within 3 steps of the Jazz art and over 20 from the Folk art, so it is the right playlist's
    // art and not just any picture.
    EXPECT_LT(meanDifference(shown, CoversStore::squareCrop(jazzArt, 480)), 3);
    EXPECT_GT(meanDifference(shown, CoversStore::squareCrop(folkArt, 480)), 20);
    EXPECT_LT(meanDifference(station(P1).shownThumbnail(64), CoversStore::squareCrop(jazzArt, 64)), 3);
    // The kept bytes are under a twentieth of the decoded picture's size, so the art is kept
    // compressed.
    EXPECT_LT(station(P1).musicCover.keptBytes(), shown.sizeInBytes() / 20);
    // A playlist without art shows the mosaic.
    EXPECT_TRUE(station(P2).musicCover.isNull());
    EXPECT_EQ(station(P2).effectiveCoverStyle(), CoverStyle::Mosaic);
    station(P2).shownCover();
    settle();
    EXPECT_EQ(station(P2).shownCover(), station(P2).autoCover);
    EXPECT_FALSE(station(P2).autoCover.isNull());

    // Not found once: not asked again in this run. An album never asks.
    r.stationArt().setCoverStyle(CoverStyle::AppleMusic, P2);
    r.stationArt().setCoverStyle(CoverStyle::AppleMusic, kAlbum);
    settle();
    EXPECT_EQ(kit.playlistRequests, 1);
    EXPECT_FALSE(r.stationArt().musicCoversAsked().contains(albumName));

    // Asked for as soon as a station shows it.
    r.stationArt().setCoverStyle(CoverStyle::AppleMusic, P3);
    settle();
    EXPECT_EQ(kit.playlistRequests, 2);
    EXPECT_TRUE(r.stationArt().musicCoversAsked().contains(QStringLiteral("Folk FM")));
    EXPECT_FALSE(station(P3).musicCover.isNull());
    EXPECT_TRUE(station(kAlbum).musicCover.isNull());
}

TEST_F(RadioCovers, StationsThatNeedArtDuringAFetchAreAskedWhenItEnds)
{
    // P3 stored as Mosaic, so at start it does not need playlist art.
    CoversStore::storeCoverStyle(CoverStyle::Mosaic, P3);
    kit.hold = true;
    Radio& r = startRadio();
    // The start's single request is held unanswered.
    ASSERT_EQ(kit.held.size(), 1);
    EXPECT_TRUE(r.stationArt().fetchingMusicCovers());

    // P3 needs art now, but while a fetch is running none other starts; P3 waits.
    r.stationArt().setCoverStyle(CoverStyle::AppleMusic, P3);  // a candidate now, but one fetch at a time
    settle();
    EXPECT_EQ(kit.playlistRequests, 1);
    EXPECT_FALSE(r.stationArt().musicCoversAsked().contains(QStringLiteral("Folk FM")));

    // Answering the first fetch lets the one waiting for P3 start.
    kit.release();
    settle();
    EXPECT_EQ(kit.playlistRequests, 2);
    EXPECT_FALSE(r.stationArt().fetchingMusicCovers());
    EXPECT_FALSE(station(P1).musicCover.isNull());
    EXPECT_FALSE(station(P3).musicCover.isNull());
    EXPECT_EQ(station(P3).effectiveCoverStyle(), CoverStyle::AppleMusic);
}

TEST_F(RadioCovers, TheWebCompletesAMosaicInTheOrderItsAnswersArrive)
{
    const QString mix = playlistID(4);
    LibraryBuilder builder;
    // Four picks on albums A to D; C and D then lose their Music artwork.
    builder.playlistOnAlbums(mix, QStringLiteral("Mix FM"), {"A", "B", "C", "D"});
    for (MusicTrack& track : builder.library.tracks) {
        if (track.album == QLatin1String("C") || track.album == QLatin1String("D"))
            track.artwork.clear();
    }
    setLibrary(builder);
    RadioDefaults::setTexts(RadioDefaults::stations, {mix});
    startRadio();

    // Every pick is searched, also those Music had artwork for.
    ASSERT_EQ(search.calls.size(), 4);
    const QList<MusicTrack>& tracks = builder.library.tracks;
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(search.calls[k].title, tracks[k].name);
        EXPECT_EQ(search.calls[k].artist, tracks[k].artist);
    }
    const QList<QImage> fromMusic{QImage::fromData(tracks[0].artwork), QImage::fromData(tracks[1].artwork)};
    // The mosaic from Music's pictures alone (A and B) is shown until the web answers are in.
    const QImage musicMosaic = *CoversStore::makeMosaic(fromMusic, 480);
    EXPECT_EQ(station(mix).autoCover, musicMosaic);

    const QImage webD = solid(qRgb(0, 0, 250)), webA = solid(qRgb(250, 0, 0)), webC = solid(qRgb(0, 250, 0));
    // Answers arrive out of order: D, then A, then an empty answer for B, then C.
    search.answer(3, webD);
    search.answer(0, webA);
    settle();
    EXPECT_EQ(station(mix).autoCover, musicMosaic) << "not before every search has answered";
    search.answer(1, QImage());
    search.answer(2, webC);
    settle();
    // Music's pictures come first, then the web pictures in arrival order: D, then A. B's empty
    // answer adds nothing, and C, which arrived after them, is not in the expected mosaic.
    EXPECT_EQ(station(mix).autoCover, *CoversStore::makeMosaic(fromMusic + QList<QImage>{webD, webA}, 480));
}

TEST_F(RadioCovers, NowPlayingArtworkBelongsToTheLatestSong)
{
    const QString kPlayerInfo = MusicPlayerInfo::notificationName;
    Radio& r = startRadio();
    QStringList keys;
    // Records each key at the moment it changes.
    QObject::connect(&r.stationArt(), &StationArt::nowArtworkKeyChanged, &r, [&] { keys.append(r.stationArt().nowArtworkKey()); });

    // Music plays a song: its artwork.
    const MusicTrack& track = music().library().tracks.first();
    ASSERT_TRUE(music().userPlays(track.id));
    settle();
    // The key is the artist and the song's name joined by a bar.
    const QString playingKey = track.artist + u'|' + track.name;
    EXPECT_EQ(r.stationArt().nowArtworkKey(), playingKey);
    // Both are converted to one format, since the two decodes may differ in format.
    EXPECT_EQ(r.stationArt().nowArtwork().convertToFormat(QImage::Format_RGB32),
              QImage::fromData(track.artwork).convertToFormat(QImage::Format_RGB32));

    // Music reports a song but has stopped by the time it is asked: no artwork, the new key.
    music().userStops();
    settle();
    keys.clear();
    // A Playing notification after Music has stopped: the lookup finds no artwork, but the key
    // still follows the notification.
    NotificationCenter::shared().post(kPlayerInfo, {{"Name", "Gone"}, {"Artist", "Nobody"}, {"Player State", "Playing"}});
    settle();
    EXPECT_TRUE(r.stationArt().nowArtwork().isNull());
    EXPECT_EQ(keys, QStringList{QStringLiteral("Nobody|Gone")});

    // Two songs reported while Music is busy: the older one's answer is dropped.
    ASSERT_TRUE(music().userPlays(track.id));
    settle();
    keys.clear();
    // Holds the queue, so the first song's request stays unanswered while the second is posted.
    holdQueue(1);
    NotificationCenter::shared().post(kPlayerInfo, {{"Name", "First"}, {"Artist", "A"}, {"Player State", "Playing"}});
    settle();
    NotificationCenter::shared().post(kPlayerInfo, {{"Name", "Second"}, {"Artist", "B"}, {"Player State", "Playing"}});
    time.advance(1);
    // Only the newer song's key is emitted; the answer for the first is dropped.
    EXPECT_EQ(keys, QStringList{QStringLiteral("B|Second")});
}

// --- The part alone ------------------------------------------------------------------

// Station art over a lineup of its own and a source of its own: no radio, no library
// load, no dial.
class StationArtAlone : public RadioFixture {
protected:
    StationArtAlone()
    {
        LibraryBuilder library;
        // Both playlists are built with three tracks each, to match the stations below.
        library.playlist(P1, QStringLiteral("Jazz FM"), 3).playlist(P2, QStringLiteral("Rock FM"), 3);
        setLibrary(library);
        Station jazz;
        jazz.id = P1;
        jazz.name = QStringLiteral("Jazz FM");
        jazz.trackNames = {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")};
        jazz.artists = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
        jazz.durations = {200, 200, 200};
        // Rock FM copies Jazz FM's tracks and differs only in id and name.
        Station rock = jazz;
        rock.id = P2;
        rock.name = QStringLiteral("Rock FM");
        // The placeholder is at index 0, Jazz FM at 1 and Rock FM at 2.
        lineup.setStations({Station::placeholder(), jazz, rock});
    }

    ~StationArtAlone() override
    {
        // StationArt is destroyed and its queued work settled while the lineup and the other
        // members still exist.
        art.reset();
        settle();
    }

    // Picks the ReadArtwork commands out of every command sent to Music.
    QList<MusicScript::ReadArtwork> artworkReads() const
    {
        QList<MusicScript::ReadArtwork> reads;
        for (const MusicScript::Command& command : commands()) {
            if (const auto* read = std::get_if<MusicScript::ReadArtwork>(&command))
                reads.append(*read);
        }
        return reads;
    }

    HeldSearch search;
    SharedInstance<ArtworkSearch>::Scope searchInstalled{search};
    Lineup lineup;
    // P1 plays from its playlist; P2 has no source, like an album the library lost.
    QStringList sourcesAsked;
    // Records each id whose source is asked; only P1 has one.
    std::unique_ptr<StationArt> art = std::make_unique<StationArt>(bridge, lineup, [this](const QString& id) {
        sourcesAsked.append(id);
        return id == P1 ? std::optional(StationSource::playlist(id)) : std::nullopt;
    });
};

TEST_F(StationArtAlone, ThePreviewReadsTheScheduledSongFromItsSourceOnceTheNeedleRests)
{
    QSignalSpy preview(art.get(), &StationArt::previewArtworkChanged);
    lineup.setFocused(1);
    art->updatePreview();
    // After 0.05 nothing has been read; after 0.1 in all, the read has happened, so the needle's
    // rest falls between the two.
    time.advance(0.05);
    EXPECT_TRUE(artworkReads().isEmpty()) << "nothing before the needle rests";
    time.advance(0.05);
    EXPECT_EQ(sourcesAsked, QStringList{P1});
    ASSERT_EQ(artworkReads().size(), 1);
    // The number of the song scheduled now: the read must name that index in P1's playlist.
    const int number = lineup.focusedStation().nowPlaying(Clock::shared().now())->number;
    ASSERT_EQ(artworkReads()[0].blocks.size(), 1);
    EXPECT_EQ(artworkReads()[0].blocks[0].track,
              (MusicScript::TrackReference{MusicScript::TrackReference::Kind::PlaylistIndex, P1, number}));
    EXPECT_FALSE(art->previewArtwork().isNull());
    EXPECT_EQ(preview.count(), 1);

    // Back on the same song after the placeholder: straight from the cache.
    lineup.setFocused(0);
    // The placeholder clears the preview at once, with no delay.
    art->updatePreview();
    EXPECT_TRUE(art->previewArtwork().isNull());
    lineup.setFocused(1);
    art->updatePreview();
    // Back on the same song, the picture comes at once from the cache, and no second read follows.
    EXPECT_FALSE(art->previewArtwork().isNull());
    time.advance(1);
    EXPECT_EQ(artworkReads().size(), 1);

    // A station without a source clears the preview and asks Music nothing.
    lineup.setFocused(2);
    art->updatePreview();
    time.advance(1);
    EXPECT_TRUE(art->previewArtwork().isNull());
    EXPECT_EQ(sourcesAsked, (QStringList{P1, P2}));
    EXPECT_EQ(artworkReads().size(), 1);
    // The preview never searches the web.
    EXPECT_TRUE(search.calls.isEmpty());
}

TEST_F(StationArtAlone, CoversChangeTheLineupsStationsAndAreStored)
{
    QSignalSpy stations(&lineup, &Lineup::stationsChanged);
    art->setCoverStyle(CoverStyle::Mosaic, P2);
    // An id that names no station changes nothing, so only one stationsChanged follows.
    art->setCoverStyle(CoverStyle::Mosaic, playlistID(99));
    EXPECT_EQ(lineup.stations()[2].coverStyle, CoverStyle::Mosaic);
    EXPECT_EQ(CoversStore::storedCoverStyle(P2), CoverStyle::Mosaic);
    EXPECT_EQ(stations.count(), 1);

    const QImage picture = solid(qRgb(0, 0, 200), 600, 500);
    art->setCustomCover(picture, P1);
    EXPECT_EQ(lineup.stations()[1].customCover, expectedCoverOf(picture));
    EXPECT_EQ(lineup.stations()[1].coverStyle, CoverStyle::Custom);
    EXPECT_EQ(CoversStore::storedCoverStyle(P1), CoverStyle::Custom);

    // With the needle on the placeholder there is nothing to paste onto.
    EXPECT_FALSE(art->pasteCover());
}

TEST_F(StationArtAlone, MosaicsAreMadeOffTheMainThreadAndOnlyTheLastOneAskedIsShown)
{
    QSignalSpy stations(&lineup, &Lineup::stationsChanged);
    // As Music hands them: the artworks' bytes (none: an artwork without size).
    const QList<QImage> firstPictures{solid(qRgb(200, 0, 0))};
    const QList<QImage> fourPictures{solid(qRgb(0, 200, 0), 30, 20), solid(qRgb(0, 0, 200)), QImage(),
                                     solid(qRgb(9, 9, 9), 10, 40)};
    QList<QByteArray> first, four;
    for (const QImage& picture : firstPictures)
        first.append(pngBytes(picture));
    for (const QImage& picture : fourPictures)
        four.append(picture.isNull() ? QByteArray() : pngBytes(picture));
    // P1 is composed twice and only the later list counts; nothing changes until the worker's
    // results come back.
    art->composeMosaic(P1, first);
    art->composeMosaic(P1, four);
    art->composeMosaic(P2, first);
    EXPECT_TRUE(lineup.stations()[1].autoCover.isNull()) << "not on the main thread's turn";
    settle();
    // The null picture was passed as empty bytes; the mosaic from the four pictures is what
    // Music's bytes decode to.
    EXPECT_EQ(lineup.stations()[1].autoCover, *CoversStore::makeMosaic(fourPictures, CoversStore::coverSize));
    // A single picture yields just its crop.
    EXPECT_EQ(lineup.stations()[2].autoCover, expectedCoverOf(firstPictures.first()));
    // Both stations' results are applied in one stationsChanged.
    EXPECT_EQ(stations.count(), 1) << "both arrived together";

    // No artworks: no mosaic, also over one shown before.
    art->composeMosaic(P1, {});
    settle();
    EXPECT_TRUE(lineup.stations()[1].autoCover.isNull());

    // A station gone before its mosaic is made gets nothing, and nothing changes.
    art->composeMosaic(P2, four);
    // P2 leaves the lineup before its mosaic is made; afterwards no signal follows and the lineup
    // keeps its two stations.
    lineup.setStations({Station::placeholder(), lineup.stations()[1]});
    const int before = int(stations.count());
    settle();
    EXPECT_EQ(stations.count(), before);
    EXPECT_EQ(lineup.stations().size(), 2);
}

TEST_F(StationArtAlone, NowPlayingArtworkIsLoadedOncePerSongAndClearedWithoutOne)
{
    const MusicTrack track = music().library().tracks.first();
    ASSERT_TRUE(music().userPlays(track.id));
    settle();
    QSignalSpy keys(art.get(), &StationArt::nowArtworkKeyChanged);
    // Counts the scripts run so far; each artwork load runs one more.
    const qsizetype scripts = host.sources().size();

    // The last argument forces a load even for the song already shown.
    art->refreshNowArtwork(track.name, track.artist, false);
    settle();
    EXPECT_EQ(art->nowArtworkKey(), track.artist + u'|' + track.name);
    EXPECT_FALSE(art->nowArtwork().isNull());
    EXPECT_EQ(host.sources().size(), scripts + 1);

    // The same song again asks nothing, unless forced.
    art->refreshNowArtwork(track.name, track.artist, false);
    settle();
    EXPECT_EQ(host.sources().size(), scripts + 1);
    art->refreshNowArtwork(track.name, track.artist, true);
    settle();
    EXPECT_EQ(host.sources().size(), scripts + 2);
    // The forced reload keeps the same key, so the key changed only once.
    EXPECT_EQ(keys.count(), 1);

    // No title: no artwork and no key, at once.
    art->refreshNowArtwork(QString(), track.artist, false);
    EXPECT_TRUE(art->nowArtwork().isNull());
    EXPECT_TRUE(art->nowArtworkKey().isEmpty());
    EXPECT_EQ(host.sources().size(), scripts + 2);
}

} // namespace station_art_test
