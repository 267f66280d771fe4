// Playlist art through the music-library framework: with a framework of our own
// making, and with the simulated one over a small library.

#include "music/PlaylistArtwork.h"

#include "music/CoverImage.h"
#include "music/simulated/SimulatedMusicKitLibrary.h"
#include "music/simulated/SimulatedMusicApp.h"
#include "support/FifoFile.h"
#include "support/LocalHttpServer.h"
#include "support/PictureBytes.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QImage>
#include <QSet>
#include <QSize>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace playlist_artwork_test {

using Authorization = MusicKitLibrary::Authorization;
using Table = QHash<QString, QImage>;
using Kept = QHash<QString, QByteArray>;

// A 6×4 one-colour picture. It is small enough to stay below a cover's size, so the loader can
// keep its bytes unchanged.
QImage solid(QRgb colour)
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The same size, and colours as near as a compressed copy keeps them.
bool samePixels(const QImage& a, const QImage& b)
{
    // A null first image, or any size difference, is a mismatch. Otherwise each channel may differ
    // by at most 4, which allows for a compressed copy.
    if (a.isNull() || a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 4 || std::abs(qGreen(p) - qGreen(q)) > 4 || std::abs(qBlue(p) - qBlue(q)) > 4)
                return false;
        }
    }
    return true;
}

// Answers from tables the test fills; completes through the event loop.
class FakeLibrary final : public MusicKitLibrary {
public:
    // The status stays what the test set until `requestAuthorization` replaces it with `answer`.
    // Denied and restricted test cases therefore never prompt.
    Authorization authorizationStatus() const override { return status; }
    void requestAuthorization(std::function<void(Authorization)> done) override
    {
        ++authorizationRequests;
        status = answer;
        // Answers through a zero-delay timer, so the callback never runs before the call returns;
        // `loadKept` checks this.
        QTimer::singleShot(0, [done, answer = answer] { done(answer); });
    }
    void requestPlaylists(std::function<void(PlaylistsResponse)> done) override
    {
        ++playlistRequests;
        // Takes the playlists and the error as they stand at the call, and delivers both together.
        QTimer::singleShot(0, [done, response = PlaylistsResponse{playlists, error}] { done(response); });
    }

    // A playlist whose artwork lies at url; notes the sizes asked for.
    void add(const QString& name, const std::optional<QUrl>& url)
    {
        // The artwork callback records the size asked for and hands back `url`. `std::nullopt`
        // stands for artwork that has no address.
        playlists.append({name, [this, url](int width, int height) {
                              askedSizes.append(QSize(width, height));
                              return url;
                          }});
    }
    // An empty callback: the playlist has no artwork, and no size is ever asked of it.
    void addWithoutArtwork(const QString& name) { playlists.append({name, {}}); }

    Authorization status = Authorization::Authorized;
    Authorization answer = Authorization::Authorized;
    std::optional<QString> error;
    QList<Playlist> playlists;
    // Shows which playlists had their artwork looked at, and at what size.
    QList<QSize> askedSizes;
    int authorizationRequests = 0;
    int playlistRequests = 0;
};

// Runs the event loop until the answer is in. The guard only keeps a broken load
// from hanging the run.
Kept loadKept(const QSet<QString>& names)
{
    Kept table;
    int calls = 0;
    QEventLoop loop;
    // Stores the answer and counts calls, so a second or missing answer shows up as a failure.
    loadPlaylistArtwork(names, [&](const Kept& answer) {
        table = answer;
        ++calls;
        loop.quit();
    });
    EXPECT_EQ(calls, 0) << "answered before the call returned";
    // The 30-second guard ends the loop with a failure instead of hanging.
    QTimer::singleShot(30'000, &loop, [&] {
        ADD_FAILURE() << "no answer";
        loop.quit();
    });
    // The loop is entered only if no answer has come yet. An answer that came synchronously would
    // leave `exec` waiting for nothing.
    if (calls == 0)
        loop.exec();
    EXPECT_EQ(calls, 1);
    return table;
}

// The pictures kept, decoded.
Table decoded(const Kept& kept)
{
    Table table;
    for (auto picture = kept.cbegin(); picture != kept.cend(); ++picture)
        table.insert(picture.key(), QImage::fromData(picture.value()));
    return table;
}

Table load(const QSet<QString>& names)
{
    return decoded(loadKept(names));
}

class PlaylistArtworkTest : public ::testing::Test {
protected:
    // A file in the test's folder holding bytes.
    QUrl file(const QString& name, const QByteArray& bytes)
    {
        // The `QFile` closes when it goes out of scope, so the bytes are on disk before the URL is
        // used.
        QFile out(folder.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return QUrl::fromLocalFile(out.fileName());
    }

    FakeLibrary library;
    // Installs the fake as the shared framework for the test's life. Declared after `library`, so
    // the fake is uninstalled before it is destroyed.
    SharedInstance<MusicKitLibrary>::Scope libraryInstalled{library};
    QTemporaryDir folder;
};

// Even with nothing wanted, the playlists are still requested once, but no playlist's artwork size
// is asked.
TEST_F(PlaylistArtworkTest, AnEmptyWantedSetLoadsNothingButStillReadsTheLibrary)
{
    library.add(QStringLiteral("Jazz FM"), file(QStringLiteral("a.png"), pngBytes(solid(qRgb(1, 2, 3)))));
    EXPECT_TRUE(load({}).isEmpty());
    EXPECT_EQ(library.playlistRequests, 1);
    EXPECT_TRUE(library.askedSizes.isEmpty()) << "no artwork was looked at";
}

TEST_F(PlaylistArtworkTest, WithoutPermissionOrLibraryTheTableIsEmpty)
{
    struct Case {
        const char* name;
        Authorization status;
        Authorization answer;
        std::optional<QString> error;
        int authorizationRequests;
        int playlistRequests;
    };
    // Denied or restricted leads to no prompt and no request. Not-determined prompts once, and
    // only an agreement leads on to the playlist request. A request that fails yields an empty
    // table either way.
    const Case cases[] = {
        {"denied", Authorization::Denied, Authorization::Authorized, {}, 0, 0},
        {"restricted", Authorization::Restricted, Authorization::Authorized, {}, 0, 0},
        {"the user refuses", Authorization::NotDetermined, Authorization::Denied, {}, 1, 0},
        {"the library request fails", Authorization::Authorized, Authorization::Authorized,
         QStringLiteral("no library"), 0, 1},
        {"the user agrees, then the request fails", Authorization::NotDetermined, Authorization::Authorized,
         QStringLiteral("no library"), 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fake per case, installed over the fixture's one, so each case's counters start
        // at zero.
        FakeLibrary fake;
        const SharedInstance<MusicKitLibrary>::Scope fakeInstalled(fake);
        fake.add(QStringLiteral("Jazz FM"), file(QStringLiteral("a.png"), pngBytes(solid(qRgb(1, 2, 3)))));
        fake.status = c.status;
        fake.answer = c.answer;
        fake.error = c.error;
        EXPECT_TRUE(load({QStringLiteral("Jazz FM")}).isEmpty());
        EXPECT_EQ(fake.authorizationRequests, c.authorizationRequests);
        EXPECT_EQ(fake.playlistRequests, c.playlistRequests);
    }
}

// Names match exactly, so "folk fm" is not "Folk FM", and for a name with several playlists they
// are tried in order.
TEST_F(PlaylistArtworkTest, NamesMatchExactlyAndTheFirstImageThatLoadsWins)
{
    const QUrl red = file(QStringLiteral("red.png"), pngBytes(solid(qRgb(255, 0, 0))));
    const QUrl blue = file(QStringLiteral("blue.png"), pngBytes(solid(qRgb(0, 0, 255))));
    library.addWithoutArtwork(QStringLiteral("Jazz FM"));
    library.add(QStringLiteral("Jazz FM"), std::nullopt);  // artwork without an address
    library.add(QStringLiteral("Jazz FM"), red);
    library.add(QStringLiteral("Rock FM"), QUrl::fromLocalFile(folder.filePath(QStringLiteral("missing.png"))));
    library.add(QStringLiteral("Rock FM"), blue);
    library.add(QStringLiteral("Rock FM"), red);
    library.add(QStringLiteral("folk fm"), red);
    library.add(QStringLiteral("Unwanted"), red);

    // Four artwork sizes are asked, each at 480×480. Jazz FM's address-less artwork counts once,
    // then red loads. Rock FM's missing file counts once, then blue loads and its red is never
    // asked. The playlist without artwork and the unwanted ones ask nothing.
    const Table table =
        load({QStringLiteral("Jazz FM"), QStringLiteral("Rock FM"), QStringLiteral("Folk FM"), QStringLiteral("Nowhere")});
    EXPECT_EQ(QSet<QString>(table.keyBegin(), table.keyEnd()),
              (QSet<QString>{QStringLiteral("Jazz FM"), QStringLiteral("Rock FM")}));
    EXPECT_TRUE(samePixels(table.value(QStringLiteral("Jazz FM")), solid(qRgb(255, 0, 0))));
    EXPECT_TRUE(samePixels(table.value(QStringLiteral("Rock FM")), solid(qRgb(0, 0, 255))));
    // The playlists after a name's image loaded are not looked at again.
    EXPECT_EQ(library.askedSizes, QList<QSize>(4, QSize(480, 480)));
}

// Only the local file and the download holding a whole picture are kept. Text, a picture cut
// short, a 404 and a refused connection all give nothing for their name.
TEST_F(PlaylistArtworkTest, FilesAndDownloadsLoadWhenTheyHoldAnImage)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.start());
    server.setReply(QStringLiteral("/art.png"), {200, "image/png", pngBytes(solid(qRgb(0, 200, 0)))});
    server.setReply(QStringLiteral("/text"), {200, "text/plain", "not a picture"});
    // A picture cut short after its header: its size reads, its pixels do not.
    const QByteArray cutShort = pngBytes(solid(qRgb(1, 2, 3))).chopped(20);
    server.setReply(QStringLiteral("/cut.png"), {200, "image/png", cutShort});
    // A port where nobody listens: the download fails.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 closedPort = closed.serverPort();
    closed.close();

    library.add(QStringLiteral("file"), file(QStringLiteral("art.png"), pngBytes(solid(qRgb(9, 9, 9)))));
    library.add(QStringLiteral("file text"), file(QStringLiteral("art.txt"), "not a picture"));
    library.add(QStringLiteral("http"), server.url(QStringLiteral("/art.png")));
    library.add(QStringLiteral("http text"), server.url(QStringLiteral("/text")));
    library.add(QStringLiteral("file cut short"), file(QStringLiteral("cut.png"), cutShort));
    library.add(QStringLiteral("http cut short"), server.url(QStringLiteral("/cut.png")));
    library.add(QStringLiteral("http 404"), server.url(QStringLiteral("/gone.png")));
    library.add(QStringLiteral("refused"), QUrl(QStringLiteral("http://127.0.0.1:%1/art.png").arg(closedPort)));

    QSet<QString> names;
    for (const MusicKitLibrary::Playlist& playlist : std::as_const(library.playlists))
        names.insert(playlist.name);
    const Kept kept = loadKept(names);
    const Table table = decoded(kept);
    EXPECT_EQ(QSet<QString>(table.keyBegin(), table.keyEnd()), (QSet<QString>{QStringLiteral("file"), QStringLiteral("http")}));
    EXPECT_TRUE(samePixels(table.value(QStringLiteral("file")), solid(qRgb(9, 9, 9))));
    EXPECT_TRUE(samePixels(table.value(QStringLiteral("http")), solid(qRgb(0, 200, 0))));
    // A picture no larger than a cover is kept as it came, not compressed again.
    EXPECT_EQ(kept.value(QStringLiteral("file")), pngBytes(solid(qRgb(9, 9, 9))));
    // Four requests reach the server: the picture, the text, the cut-short picture and the 404.
    // The refused address never reaches it.
    EXPECT_EQ(server.requests().size(), 4);
}

// The 5700×5700 file and the 5700×2850 download are scaled down to the largest cover side while
// keeping their shape. The huge download, the padded file and the FIFO give nothing.
TEST_F(PlaylistArtworkTest, OutsideArtworkIsBoundedAndDecodedAtTheLargestCoverSide)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.start());
    QImage wide(5700, 2850, QImage::Format_RGB32);
    wide.fill(qRgb(0, 200, 0));
    server.setReply(QStringLiteral("/wide.png"), {200, "image/png", pngBytes(wide)});
    // Announces far more than a cover may take, then says nothing more.
    server.setReply(QStringLiteral("/huge.png"), {200, "image/png", "x", 500LL * 1024 * 1024, false, 0, true});

    QImage square(5700, 5700, QImage::Format_RGB32);
    square.fill(qRgb(9, 9, 9));
    const QUrl large = file(QStringLiteral("large.png"), pngBytes(square));
    // A picture that would decode, past the size a cover file may have.
    const QUrl padded = file(QStringLiteral("padded.png"), pngBytes(solid(qRgb(1, 2, 3))));
    // Pads the file to one byte past `CoverImage::maxBytes`, so the loader refuses it by size even
    // though its start would decode.
    ASSERT_TRUE(QFile::resize(padded.toLocalFile(), CoverImage::maxBytes + 1));
    const QString fifoPath = folder.filePath(QStringLiteral("fifo.png"));
    // A named pipe at that path: reading it would wait for a writer.
    const FifoFile fifo(fifoPath);
    ASSERT_TRUE(fifo.made());

    library.add(QStringLiteral("fifo"), QUrl::fromLocalFile(fifoPath));
    library.add(QStringLiteral("padded"), padded);
    library.add(QStringLiteral("huge"), server.url(QStringLiteral("/huge.png")));
    library.add(QStringLiteral("large"), large);
    library.add(QStringLiteral("wide"), server.url(QStringLiteral("/wide.png")));
    const Kept kept = loadKept({QStringLiteral("fifo"), QStringLiteral("padded"), QStringLiteral("huge"),
                                QStringLiteral("large"), QStringLiteral("wide")});
    // Frees a reader that waited on the FIFO, so that a failure cannot hang the run.
    fifo.release();

    EXPECT_EQ(QSet<QString>(kept.keyBegin(), kept.keyEnd()), (QSet<QString>{QStringLiteral("large"), QStringLiteral("wide")}));
    constexpr int side = CoverImage::largestCoverSide;
    EXPECT_TRUE(samePixels(QImage::fromData(kept.value(QStringLiteral("large"))), square.scaled(side, side)));
    // The 2:1 picture keeps its shape, 2 × side wide and side high.
    EXPECT_EQ(QImage::fromData(kept.value(QStringLiteral("wide"))).size(), QSize(2 * side, side));
    // Kept compressed: a thousand playlists' pictures decoded would take a gigabyte.
    EXPECT_LT(kept.value(QStringLiteral("large")).size(), side * side * 4 / 20);
}

// The simulated framework over a library of three playlists.
class SimulatedPlaylistArtwork : public ::testing::Test {
protected:
    SimulatedPlaylistArtwork()
    {
        // Jazz FM and Soul FM hold PNG bytes, Rock FM holds no bytes, and Folk FM holds bytes that
        // are not a picture. Only two names can therefore get artwork.
        musicLibrary.playlists = {
            {QStringLiteral("F000000000000001"), QStringLiteral("Jazz FM"), {}, pngBytes(solid(qRgb(10, 20, 30)))},
            {QStringLiteral("F000000000000002"), QStringLiteral("Rock FM"), {}, {}},
            {QStringLiteral("F000000000000003"), QStringLiteral("Folk FM"), {}, "no picture"},
            {QStringLiteral("F000000000000004"), QStringLiteral("Soul FM"), {}, pngBytes(solid(qRgb(40, 50, 60)))},
        };
    }

    MusicLibrary musicLibrary;
    const QSet<QString> everyName{QStringLiteral("Jazz FM"), QStringLiteral("Rock FM"), QStringLiteral("Folk FM"),
                                  QStringLiteral("Soul FM")};
};

TEST_F(SimulatedPlaylistArtwork, ServesTheLibrarysArtworkAndAsksTheUserOnce)
{
    // The simulated framework reads its playlists from this fixture's library through the
    // callback.
    SimulatedMusicKitLibrary library([this] { return std::optional(musicLibrary); });
    const SharedInstance<MusicKitLibrary>::Scope libraryInstalled(library);
    // Starts undetermined; the two loads below lead to a single prompt, after which it is
    // authorized.
    EXPECT_EQ(library.authorizationStatus(), Authorization::NotDetermined);
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        const Table table = load(everyName);
        EXPECT_EQ(QSet<QString>(table.keyBegin(), table.keyEnd()),
                  (QSet<QString>{QStringLiteral("Jazz FM"), QStringLiteral("Soul FM")}));
        EXPECT_TRUE(samePixels(table.value(QStringLiteral("Jazz FM")), solid(qRgb(10, 20, 30))));
        EXPECT_TRUE(samePixels(table.value(QStringLiteral("Soul FM")), solid(qRgb(40, 50, 60))));
    }
    EXPECT_EQ(library.authorizationRequests(), 1);
    EXPECT_EQ(library.authorizationStatus(), Authorization::Authorized);
}

TEST_F(SimulatedPlaylistArtwork, ItsArtworkFilesGoWhenRemovedAndComeBackAtTheNextRequest)
{
    SimulatedMusicKitLibrary library([this] { return std::optional(musicLibrary); });
    const SharedInstance<MusicKitLibrary>::Scope libraryInstalled(library);
    // The file the library serves as Jazz FM's artwork.
    const auto jazzArtworkFile = [&] {
        // Left empty until the answer comes. It is set to an empty string first, so the wait ends
        // even if Jazz FM has no artwork.
        std::optional<QString> file;
        library.requestPlaylists([&](const MusicKitLibrary::PlaylistsResponse& response) {
            file = QString();
            for (const MusicKitLibrary::Playlist& playlist : response.playlists) {
                if (playlist.name == QStringLiteral("Jazz FM") && playlist.artworkURL)
                    file = playlist.artworkURL(100, 100).value_or(QUrl()).toLocalFile();
            }
        });
        // Processes events until the answer arrives or 30 seconds pass.
        QDeadlineTimer deadline(30'000);
        while (!file && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return file.value_or(QString());
    };

    const QString first = jazzArtworkFile();
    ASSERT_FALSE(first.isEmpty());
    ASSERT_TRUE(QFileInfo::exists(first));
    // Deletes the served files together with their folder.
    library.removeArtworkFiles();
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(first).path())) << "the folder is left behind";

    // A new playlist request writes the artwork out again, and loading still finds Jazz FM's
    // picture.
    const QString again = jazzArtworkFile();
    ASSERT_TRUE(QFileInfo::exists(again));
    EXPECT_TRUE(samePixels(load(everyName).value(QStringLiteral("Jazz FM")), solid(qRgb(10, 20, 30))));
}

TEST_F(SimulatedPlaylistArtwork, ARefusalIsRememberedAndAFailingRequestGivesNothing)
{
    // A refusal is kept: two loads, one prompt, and both tables empty.
    SimulatedMusicKitLibrary refused([this] { return std::optional(musicLibrary); });
    refused.setUserAnswer(Authorization::Denied);
    const SharedInstance<MusicKitLibrary>::Scope refusedInstalled(refused);
    EXPECT_TRUE(load(everyName).isEmpty());
    EXPECT_TRUE(load(everyName).isEmpty());
    EXPECT_EQ(refused.authorizationRequests(), 1);

    SimulatedMusicKitLibrary failing([this] { return std::optional(musicLibrary); });
    // A library request that fails gives an empty table, though permission is not in question.
    failing.setRequestError(QStringLiteral("library unavailable"));
    const SharedInstance<MusicKitLibrary>::Scope failingInstalled(failing);
    EXPECT_TRUE(load(everyName).isEmpty());
}

// Default-constructed, the simulated framework takes its library from the installed script host.
// With the simulated app installed, two pictures load; with any other host, nothing does.
TEST_F(SimulatedPlaylistArtwork, ReadsTheSimulatedMusicAppOnlyWhenThatIsTheHost)
{
    SimulatedMusicApp app(musicLibrary);
    SimulatedMusicKitLibrary library;
    const SharedInstance<MusicKitLibrary>::Scope libraryInstalled(library);

    const Table fromApp = [&] {
        const SharedInstance<ScriptHost>::Scope appInstalled(app);
        return load(everyName);
    }();
    EXPECT_EQ(fromApp.size(), 2);

    struct OtherHost final : ScriptHost {
        // A host that answers every script with a default outcome, so no library can be read
        // through it.
        ScriptOutcome run(const QString&) override { return {}; }
    } other;
    const Table fromOther = [&] {
        const SharedInstance<ScriptHost>::Scope otherInstalled(other);
        return load(everyName);
    }();
    EXPECT_TRUE(fromOther.isEmpty());
}

} // namespace playlist_artwork_test
