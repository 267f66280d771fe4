// The web artwork search, against a server of our own on 127.0.0.1.

#include "music/ArtworkSearch.h"

#include "music/CoverImage.h"

#include "platform/files/Defaults.h"
#include "support/LocalHttpServer.h"
#include "support/PictureBytes.h"
#include "support/TestEnvironment.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QHostAddress>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace artwork_search_test {

// A 3×2 image in one solid colour. Tests convert decoded results to Format_RGB32 before comparing
// with it, because the decoder may hand back a different pixel format.
QImage cover()
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(qRgb(200, 40, 90));
    return image;
}

// Builds a search answer with exactly one result. The address goes unescaped into the
// artworkUrl100 field, which is where the search takes the cover's address from.
QByteArray hitWithArtwork(const QString& address)
{
    return QStringLiteral(R"({"resultCount":1,"results":[{"trackName":"x","artworkUrl100":"%1"}]})")
        .arg(address)
        .toUtf8();
}

TEST(ArtworkSearchTerm, ArtistFirstNameAndTitleWithoutRemarks)
{
    struct Case {
        const char* title;
        const char* artist;
        const char* term;
    };
    // Expected terms: the artist comes first, cut at the first "," or "&" ("Ann & Bob" leaves "Ann
    // ", whose trailing space plus the joining space gives two spaces). Bracketed remarks in the
    // title are dropped with their leading space, and any opening bracket pairs with any closing
    // one ("[close)" goes). An unclosed bracket is kept, and outer spaces are not trimmed.
    const Case cases[] = {
        {"Blue Train (Remastered 2003)", "John Coltrane", "John Coltrane Blue Train"},
        {"So What [Live] (Take 2) Now", "Miles Davis", "Miles Davis So What Now"},
        {"Open (never closed", "Band", "Band Open (never closed"},
        {"Mixed [close) end", "Band", "Band Mixed end"},
        {"Night Song", "Ann & Bob", "Ann  Night Song"},
        {"Night Song", "Ann, Bob & Cy", "Ann Night Song"},
        {" Lead ", "Solo", "Solo  Lead "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The title passed to SCOPED_TRACE names the failing row in the output.
        EXPECT_EQ(ArtworkSearch::searchTerm(QString::fromUtf8(c.title), QString::fromUtf8(c.artist)),
                  QString::fromUtf8(c.term));
    }
}

class ArtworkSearchTest : public ::testing::Test {
protected:
    // Runs after both members are built. Every search in this fixture goes to the local server's
    // /search path, not the setting's default.
    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        environment.defaults().setString(ArtworkSearch::endpointKey,
                                         server.url(QStringLiteral("/search")).toString());
    }

    // calls must end at exactly 1. onMainThread records whether the completion ran on the
    // application's own thread.
    struct Answer {
        QImage image;
        int calls = 0;
        bool onMainThread = false;
    };

    // Runs the event loop until the completion has run. The guard only keeps a broken
    // search from hanging the run; nothing here depends on how long a search takes.
    Answer search(const QString& title, const QString& artist,
                  const ArtworkSearch::Limits& limits = ArtworkSearch::Limits{})
    {
        Answer answer;
        QEventLoop loop;
        // The ArtworkSearch is a temporary destroyed at the end of this statement, before the loop
        // runs. The completion must therefore still arrive after its search object is gone.
        ArtworkSearch(limits).searchArtwork(title, artist, [&](const QImage& image) {
            answer.image = image;
            ++answer.calls;
            answer.onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
            loop.quit();
        });
        // A completion that ran synchronously inside searchArtwork would already have counted
        // here.
        EXPECT_EQ(answer.calls, 0) << "answered before searchArtwork returned";
        // The guard uses the loop as its context, so it is dropped once the loop is destroyed and
        // cannot fire into a later test.
        QTimer::singleShot(30'000, &loop, [&] { ADD_FAILURE() << "no answer"; loop.quit(); });
        loop.exec();
        EXPECT_EQ(answer.calls, 1);
        EXPECT_TRUE(answer.onMainThread);
        return answer;
    }

    // The search answers with one hit whose artwork lies at path on this server.
    void hitOnServer(const QString& path)
    {
        // The hit's artwork address is an absolute URL on this same server, so the image fetch
        // shows up in server.requests() too.
        server.setReply(QStringLiteral("/search"),
                        {200, "text/javascript", hitWithArtwork(server.url(path).toString())});
    }

    TestEnvironment environment;
    LocalHttpServer server;
};

TEST_F(ArtworkSearchTest, FirstHitsCoverIsFetchedAtThreeHundredPixels)
{
    // The hit names the 100×100 artwork, but the test expects a request for the 300×300 one, so
    // the size in the address must be rewritten. The body is PNG although the path says .jpg.
    hitOnServer(QStringLiteral("/art/100x100bb.jpg"));
    server.setReply(QStringLiteral("/art/300x300bb.jpg"), {200, "image/png", pngBytes(cover())});

    const Answer answer = search(QStringLiteral("Blue Train (Remastered)"), QStringLiteral("John Coltrane"));

    EXPECT_EQ(answer.image.convertToFormat(QImage::Format_RGB32), cover());
    ASSERT_EQ(server.requests().size(), 2);
    // Request 0 is the search, request 1 is the rewritten artwork address.
    EXPECT_EQ(server.requests()[1].url.path(), QStringLiteral("/art/300x300bb.jpg"));
}

TEST_F(ArtworkSearchTest, SendsTermEntityAndLimitInOrder)
{
    // An empty results list stops after the search, so exactly one request is made.
    server.setReply(QStringLiteral("/search"), {200, "application/json", R"({"results":[]})"});

    // "&", "+", "#" and "=" in a title must all reach the server inside the term.
    search(QStringLiteral("Rock & Roll + #1 = Fun (Live)"), QStringLiteral("Ann, Bob"));

    // Checks that the title's reserved URL characters were encoded, not split into extra query
    // items.
    ASSERT_EQ(server.requests().size(), 1);
    const LocalHttpServer::Request& request = server.requests()[0];
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.url.path(), QStringLiteral("/search"));
    // Decoded fully, so the comparison is on the values as sent. QList equality also fixes the
    // order of the three items.
    const QList<std::pair<QString, QString>> items = QUrlQuery(request.url).queryItems(QUrl::FullyDecoded);
    // "Ann, Bob" is cut to "Ann" and "(Live)" is dropped; the rest of the title stays as is.
    const QList<std::pair<QString, QString>> expected{
        {QStringLiteral("term"), QStringLiteral("Ann Rock & Roll + #1 = Fun")},
        {QStringLiteral("entity"), QStringLiteral("song")},
        {QStringLiteral("limit"), QStringLiteral("1")},
    };
    EXPECT_EQ(items, expected);
}

TEST_F(ArtworkSearchTest, ReplyWithoutUsableHitGivesNoneWithoutSecondRequest)
{
    struct Case {
        const char* name;
        LocalHttpServer::Reply reply;
    };
    // Each body fails at a different stage: parsing, the top-level shape, the results member, the
    // first hit, or the artwork field's type.
    const Case cases[] = {
        {"no results", {200, "application/json", R"({"resultCount":0,"results":[]})"}},
        {"not JSON", {200, "application/json", "{\"results\": [ {\"artworkUrl100\": "}},
        {"an error page", {404, "text/html", "<html><body>Not Found</body></html>"}},
        {"top level not an object", {200, "application/json", "[]"}},
        {"no results member", {200, "application/json", R"({"resultCount":1})"}},
        {"results of another kind", {200, "application/json", R"({"results":[1]})"}},
        {"hit without artwork", {200, "application/json", R"({"results":[{"trackName":"x"}]})"}},
        {"artwork not a text", {200, "application/json", R"({"results":[{"artworkUrl100":100}]})"}},
        {"empty body", {200, "application/json", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setReply(QStringLiteral("/search"), c.reply);
        const qsizetype before = server.requests().size();
        EXPECT_TRUE(search(QStringLiteral("Song"), QStringLiteral("Artist")).image.isNull());
        // Exactly one more request means the search ran and no artwork fetch followed.
        EXPECT_EQ(server.requests().size(), before + 1);
    }
}

TEST_F(ArtworkSearchTest, ArtworkThatIsNoImageOrMissingGivesNone)
{
    hitOnServer(QStringLiteral("/art/100x100bb.jpg"));
    // Both a non-image body and an empty body must fail to decode, even with an image content
    // type.
    for (const char* body : {"not an image", ""}) {
        SCOPED_TRACE(body);
        server.setReply(QStringLiteral("/art/300x300bb.jpg"), {200, "image/jpeg", body});
        EXPECT_TRUE(search(QStringLiteral("Song"), QStringLiteral("Artist")).image.isNull());
    }
    // An address the server does not know: its error page is no image.
    hitOnServer(QStringLiteral("/art/missing.png"));
    EXPECT_TRUE(search(QStringLiteral("Song"), QStringLiteral("Artist")).image.isNull());
}

TEST_F(ArtworkSearchTest, ArtworkAddressOtherThanHttpIsNeverOpened)
{
    // Each of these would decode to the cover if it were read.
    QTemporaryDir folder;
    // The hit names 100x100bb.png but the file written is 300x300bb.png. Even after the size
    // rewrite, a read of the file would find the cover.
    const QString path = folder.filePath(QStringLiteral("100x100bb.png"));
    QFile file(folder.filePath(QStringLiteral("300x300bb.png")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pngBytes(cover()));
    file.close();
    const QString addresses[] = {
        QUrl::fromLocalFile(path).toString(),
        QStringLiteral("data:image/png;base64,") + QString::fromLatin1(pngBytes(cover()).toBase64()),
        QStringLiteral("not a url at all"),
    };
    for (const QString& address : addresses) {
        // The data address is long; its first 40 characters are enough to tell the rows apart.
        SCOPED_TRACE(qPrintable(address.left(40)));
        server.setReply(QStringLiteral("/search"), {200, "application/json", hitWithArtwork(address)});
        EXPECT_TRUE(search(QStringLiteral("Song"), QStringLiteral("Artist")).image.isNull());
    }
}

TEST_F(ArtworkSearchTest, NoServerGivesNone)
{
    QTcpServer closed;
    // Port 0 lets the system pick a free port. After close() nothing listens there, so the
    // search's connection cannot succeed.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    environment.defaults().setString(ArtworkSearch::endpointKey,
                                     QStringLiteral("http://127.0.0.1:%1/search").arg(port));
    EXPECT_TRUE(search(QStringLiteral("Song"), QStringLiteral("Artist")).image.isNull());
}

// Each of these would hang the search (or read the answer whole) without its
// bound; the test's own guard is far shorter than the default deadline.
TEST_F(ArtworkSearchTest, AnswersBeyondTheirSizeGiveNoneWithoutWaitingForTheRest)
{
    // 500 MiB, announced as the length but never sent.
    constexpr qint64 huge = 500LL * 1024 * 1024;
    // Each body is 1024 bytes over its limit, so only the limit, not a short read, can stop it.
    const QByteArray overSearch(ArtworkSearch::searchAnswerBytes + 1024, ' ');
    const QByteArray overImage(CoverImage::maxBytes + 1024, '\0');
    using Reply = LocalHttpServer::Reply;
    // requests is 1 when the search answer is too large (no image fetch follows) and 2 when the
    // image is.
    struct Case {
        const char* name;
        Reply search;
        std::optional<Reply> image;
        int requests;
    };
    const QByteArray hit = hitWithArtwork(server.url(QStringLiteral("/art/100x100bb.png")).toString());
    // The fourth reply field is the announced length; -1 sends the body with no length.
    const Case cases[] = {
        {"search announces a huge length", {200, "application/json", "{", huge, false, 0, true}, {}, 1},
        {"search sends past the limit without a length", {200, "application/json", overSearch, -1, false, 0, true}, {}, 1},
        {"image announces a huge length", {200, "application/json", hit}, Reply{200, "image/png", "x", huge, false, 0, true}, 2},
        {"image sends past the limit without a length", {200, "application/json", hit},
         Reply{200, "image/png", overImage, -1, false, 0, true}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setReply(QStringLiteral("/search"), c.search);
        if (c.image)
            server.setReply(QStringLiteral("/art/300x300bb.png"), *c.image);
        const qsizetype before = server.requests().size();
        EXPECT_TRUE(search(QStringLiteral("Song"), QStringLiteral("Artist")).image.isNull());
        EXPECT_EQ(server.requests().size(), before + c.requests);
    }
}

TEST_F(ArtworkSearchTest, ASilentOrTricklingServerGivesNoneAtTheDeadline)
{
    // The trickle alone would take longer than the test's guard.
    const QByteArray trickled(100, ' ');
    // A 300 ms deadline in place of the default, so the test ends well inside the 30-second guard.
    ArtworkSearch::Limits limits;
    limits.deadlineMs = 300;
    using Reply = LocalHttpServer::Reply;
    const QByteArray hit = hitWithArtwork(server.url(QStringLiteral("/art/100x100bb.png")).toString());
    struct Case {
        const char* name;
        Reply search;
        std::optional<Reply> image;
    };
    // The first row holds the reply (fifth field true). The trickles spread 100 bytes far beyond
    // the guard, so only the deadline can end them.
    const Case cases[] = {
        {"search never answered", {200, "application/json", "{}", {}, true}, {}},
        {"search trickles", {200, "application/json", trickled, {}, false, 400}, {}},
        {"image trickles", {200, "application/json", hit}, Reply{200, "image/png", trickled, {}, false, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setReply(QStringLiteral("/search"), c.search);
        if (c.image)
            server.setReply(QStringLiteral("/art/300x300bb.png"), *c.image);
        EXPECT_TRUE(search(QStringLiteral("Song"), QStringLiteral("Artist"), limits).image.isNull());
    }
}

TEST_F(ArtworkSearchTest, AFewSearchesRunAtOnceAndTheRestWaitInTheirOrder)
{
    // Every search reply is held by the server until releaseOne, so searches stay in flight as
    // long as the test wants.
    server.setReply(QStringLiteral("/search"), {200, "application/json", R"({"results":[]})", {}, true});
    ArtworkSearch::Limits limits;
    // Two lanes: at most two searches may have requests out at once.
    limits.searchesAtOnce = 2;
    ArtworkSearch artwork(limits);
    constexpr int count = 6;
    QList<int> calls(count, 0);
    // Artist0 to Artist5 put each search's index into its term, so the order of requests can be
    // checked.
    for (int j = 0; j < count; ++j) {
        artwork.searchArtwork(QStringLiteral("Song"), QStringLiteral("Artist%1").arg(j),
                              [&calls, j](const QImage& image) {
                                  EXPECT_TRUE(image.isNull());
                                  ++calls[j];
                              });
    }
    // The server lets one request go at a time, each once the lanes are full again.
    for (int released = 0; released < count; ++released) {
        SCOPED_TRACE(released);
        // The held count must settle at min(2, count − released). For example, after 5 releases
        // only one search is left, so 1 is held.
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldCount() == std::min(2, count - released); }, 30'000));
        // Received equals released plus held, so no third request got through while two were held.
        EXPECT_EQ(server.requests().size(), released + server.heldCount());
        server.releaseOne();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !calls.contains(0); }, 30'000));
    // Lets any stray second completion run before the exactly-once check.
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, QList<int>(count, 1));
    // Shows the limit of 2 was reached and never exceeded.
    EXPECT_EQ(server.mostHeldAtOnce(), 2);
    // After the first two, the searches start in the order they came.
    ASSERT_EQ(server.requests().size(), count);
    // The first two start together, so their order is not checked. The trailing space ties the
    // match to the artist word that begins the term.
    for (int j = 2; j < count; ++j)
        EXPECT_TRUE(server.requests()[j].url.query(QUrl::FullyDecoded).contains(QStringLiteral("Artist%1 ").arg(j)));
}

TEST_F(ArtworkSearchTest, ALargeCoverIsDecodedAtTheLargestCoverSide)
{
    // 5700 pixels a side, well above the largest cover side. The single colour lets any pixel of
    // the scaled result be checked.
    QImage large(5700, 5700, QImage::Format_RGB32);
    large.fill(qRgb(200, 40, 90));
    hitOnServer(QStringLiteral("/art/100x100bb.png"));
    server.setReply(QStringLiteral("/art/300x300bb.png"), {200, "image/png", pngBytes(large)});
    const QImage image = search(QStringLiteral("Song"), QStringLiteral("Artist")).image;
    // Square in, square out: both sides come down to CoverImage::largestCoverSide.
    EXPECT_EQ(image.size(), QSize(CoverImage::largestCoverSide, CoverImage::largestCoverSide));
    EXPECT_EQ(image.pixel(10, 10), qRgb(200, 40, 90));
}

TEST(ArtworkSearchEndpoint, SettingElseThePublicService)
{
    TestEnvironment environment;
    // With no endpoint setting, the endpoint is the built-in default.
    EXPECT_EQ(ArtworkSearch::endpoint(), QUrl(ArtworkSearch::defaultEndpoint));
    environment.defaults().setString(ArtworkSearch::endpointKey, QStringLiteral("http://127.0.0.1:8080/find"));
    // The space is encoded as %20, and the parameters follow in the order term, entity, limit.
    EXPECT_EQ(ArtworkSearch::searchURL(QStringLiteral("a b")).toEncoded(),
              "http://127.0.0.1:8080/find?term=a%20b&entity=song&limit=1");
}

} // namespace artwork_search_test
