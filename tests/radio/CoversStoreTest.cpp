/*
 * Checks the covers store, which keeps cover pictures as PNG files named after station or album
 * ids under the data home's covers folder, and keeps each id's cover style in one dictionary in
 * the defaults. The tests cover how ids become file names, how styles are read, stored and
 * removed, and how moving a cover carries its file and style to a new id. They also cover how
 * cover files are written and read, including files that are no image, are not regular files or
 * are too large, and the later read that answers once on the main thread. The picture helpers that
 * shrink, crop, encode and tile images are checked too. Test pictures come from `quartered`, whose
 * four coloured quarters inside a magenta margin show a shifted, flipped or badly cropped result
 * when a few pixels are sampled.
 */
#include "music/CoverImage.h"
#include "radio/CoversStore.h"

#include "platform/files/Defaults.h"
#include "support/FifoFile.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ostream>
#include <utility>

// Readable failures for paths.
#include "support/QuotedText.h"

namespace covers_store_test {

using namespace CoversStore;

// Fills everything outside the centred square. Any magenta in a sample means the crop took in part
// of the margin.
const QColor margin = Qt::magenta;  // what a crop must never show
const QColor red = Qt::red, green = Qt::green, blue = Qt::blue, yellow = Qt::yellow, white = Qt::white;

// A w x h image whose centred square is split into four coloured quarters
// (top left, top right, bottom left, bottom right), magenta around it.
QImage quartered(int w, int h, const std::array<QColor, 4>& quarters)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(margin);
    const int m = std::min(w, h);
    // Example: for 300 x 200, m = 200, x = 50, y = 0 and half = 100. The square spans columns 50
    // to 249.
    const int x = (w - m) / 2, y = (h - m) / 2, half = m / 2;
    QPainter painter(&image);
    for (int j = 0; j < 4; ++j)
        painter.fillRect(x + half * (j % 2), y + half * (j / 2), half, half, quarters[j]);
    return image;
}

// The whole centred square in one colour, for tests that only care about size or a single colour.
QImage centred(int w, int h, const QColor& colour) { return quartered(w, h, {colour, colour, colour, colour}); }

// Close enough to allow for smoothing between neighbouring pixels of one colour.
::testing::AssertionResult looksLike(const QImage& image, int x, int y, const QColor& expected)
{
    const QColor actual = image.pixelColor(x, y);
    // Each channel, alpha included, may be off by up to 2, which allows for rounding when an image
    // is scaled or premultiplied.
    const auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
    if (near(actual.red(), expected.red()) && near(actual.green(), expected.green())
        && near(actual.blue(), expected.blue()) && near(actual.alpha(), expected.alpha()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << actual.name(QColor::HexArgb).toStdString()
                                         << ", expected " << expected.name(QColor::HexArgb).toStdString();
}

// Checks the corners and the middle of each quarter of a square image; inset keeps
// the samples that far from the lines between quarters, where smoothing may blend.
void expectQuarters(const QImage& image, const std::array<QColor, 4>& quarters, int inset = 0)
{
    // The image is taken as square, with its side from the width. Example with side 100: half is
    // 50 and last is 49, so quarter 1 covers columns 50 to 99 and rows 0 to 49.
    const int half = image.width() / 2, last = half - 1;
    for (int j = 0; j < 4; ++j) {
        SCOPED_TRACE(j);
        const int x0 = half * (j % 2), y0 = half * (j / 2);
        // Offsets inside the quarter: towards the middle of the image they stop at inset.
        const int nearX = j % 2 ? inset : last - inset, farX = j % 2 ? last : 0;
        const int nearY = j / 2 ? inset : last - inset, farY = j / 2 ? last : 0;
        // Five samples per quarter: the four corners of the quarter and its middle.
        for (auto [dx, dy] : {std::pair{farX, farY}, {nearX, farY}, {farX, nearY}, {nearX, nearY}, {half / 2, half / 2}})
            EXPECT_TRUE(looksLike(image, x0 + dx, y0 + dy, quarters[j]));
    }
}

class CoversStoreTest : public ::testing::Test {
protected:
    Defaults& defaults() { return environment.defaults(); }
    // Built from the environment's data home, so every test has its own folder.
    QString folder() const { return environment.dataHome() + QStringLiteral("/Mivaro/Covers"); }
    // Writes the whole style dictionary under the store's key, replacing whatever was there.
    void setStyles(const QVariantMap& styles) { defaults().setDictionary(coverStylesKey, styles); }

    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        // Creates the parent folder first, so a test can place a file before the store has made
        // the folder. A failed open only returns from this helper.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        // An unreadable or missing file gives empty bytes.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TestEnvironment environment;
};

// ---- file names ----

TEST(CoversStorePictures, LargePicturesAreKeptAndReadAtTheSizeTheyAreDrawnAt)
{
    struct Case {
        QSize stored;
        int side;
        QSize kept;
    };
    // The shorter side is brought down to the drawn side and the aspect ratio is kept. Example:
    // 1200 x 600 at 480 scales by 0.8 to 960 x 480. A 100 x 50 picture is already under 480 and
    // stays as it is.
    const Case cases[] = {
        {{1200, 600}, 480, {960, 480}},  // shorter side to the drawn side, aspect kept
        {{600, 1800}, 480, {480, 1440}},
        {{5700, 5700}, 160, {160, 160}},
        {{480, 480}, 480, {480, 480}},  // already there
        {{100, 50}, 480, {100, 50}},    // never enlarged
    };
    QTemporaryDir folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2 to %3").arg(c.stored.width()).arg(c.stored.height()).arg(c.side).toStdString());
        QImage picture(c.stored, QImage::Format_RGB32);
        picture.fill(qRgb(10, 120, 200));
        EXPECT_EQ(CoversStore::shrunkTo(picture, c.side).size(), c.kept);
        const QString path = folder.filePath(QStringLiteral("picture.png"));
        ASSERT_TRUE(picture.save(path, "PNG"));
        // Reading the saved file with the same side gives the same size as `shrunkTo`, and the
        // colour survives.
        const QImage read = ImageFile::read(path, CoverImage::maxBytes, c.side);
        EXPECT_EQ(read.size(), c.kept);
        EXPECT_EQ(read.pixel(read.width() / 2, read.height() / 2), qRgb(10, 120, 200));
    }

    // Turned as its orientation tag says, and scaled alike: a stored 1200 x 600 that
    // is shown turned a quarter is 480 x 960.
    const QString turned = folder.filePath(QStringLiteral("turned.jpg"));
    QImage wide(1200, 600, QImage::Format_RGB32);
    wide.fill(Qt::white);
    QImageWriter writer(turned, "jpeg");
    // The JPEG is written with a quarter-turn orientation. `CoverImage::readFile` turns it first,
    // making it 600 x 1200, and then shrinks the shorter side to 480, giving 480 x 960.
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    ASSERT_TRUE(writer.write(wide));
    EXPECT_EQ(CoverImage::readFile(turned).size(), QSize(480, 960));

    // A missing file reads as a null image.
    EXPECT_TRUE(CoverImage::readFile(folder.filePath(QStringLiteral("missing.png"))).isNull());
}

TEST_F(CoversStoreTest, FileNamesKeepOnlyHexDigits)
{
    // Only hex digits of the id are kept. Trace: "12-ab_XY z:F" keeps 1, 2, a, b and F. "Album:ab"
    // is no album prefix, so the A and b of "Album" are kept along with "ab", giving "Abab". In
    // "album:album:12" only the first prefix becomes "album-", and the rest filters to "ab12".
    const struct {
        QString id;
        QString file;
    } cases[] = {
        {QStringLiteral("album:0123456789abcdef"), QStringLiteral("album-0123456789abcdef.png")},
        {QStringLiteral("0123456789ABCDEF"), QStringLiteral("0123456789ABCDEF.png")},
        {QStringLiteral("12-ab_XY z:F"), QStringLiteral("12abF.png")},
        // Full-width digits stay as they are.
        {QStringLiteral("\uFF21\uFF42\uFF11-\uFF47"), QStringLiteral("\uFF21\uFF42\uFF11.png")},
        // Only an exact "album:" at the start makes an album, and only once.
        {QStringLiteral("Album:ab"), QStringLiteral("Abab.png")},
        {QStringLiteral("x album:12"), QStringLiteral("ab12.png")},
        {QStringLiteral("album:album:12"), QStringLiteral("album-ab12.png")},
    };
    EXPECT_EQ(coversFolder(), folder());
    for (const auto& c : cases)
        EXPECT_EQ(coverFilePath(c.id), QString(folder() + QLatin1Char('/') + c.file)) << c.id.toStdString();
    // Working out names only computes paths and leaves the disk alone.
    EXPECT_FALSE(QFileInfo::exists(folder())) << "working out names creates nothing";
}

// The folder is worked out from the current data home on each call. Creating a second environment
// moves it.
TEST_F(CoversStoreTest, FolderFollowsTheDataHome)
{
    const QString first = coversFolder();
    TestEnvironment other;
    EXPECT_EQ(coversFolder(), other.dataHome() + QStringLiteral("/Mivaro/Covers"));
    EXPECT_NE(coversFolder(), first);
}

// ---- styles ----

TEST_F(CoversStoreTest, StoredStyleReadsOnlyExactTexts)
{
    // Only the exact lower-case style texts count. A different case, an empty string, a number, a
    // bool or bytes all read as no style.
    setStyles({
        {QStringLiteral("m"), QStringLiteral("mosaic")},
        {QStringLiteral("a"), QStringLiteral("appleMusic")},
        {QStringLiteral("c"), QStringLiteral("custom")},
        {QStringLiteral("capital"), QStringLiteral("Mosaic")},
        {QStringLiteral("empty"), QString()},
        {QStringLiteral("number"), qint64(1)},
        {QStringLiteral("flag"), true},
        {QStringLiteral("bytes"), QByteArray("mosaic")},
    });
    const struct {
        const char* id;
        std::optional<CoverStyle> style;
    } cases[] = {
        {"m", CoverStyle::Mosaic}, {"a", CoverStyle::AppleMusic}, {"c", CoverStyle::Custom},
        {"capital", std::nullopt}, {"empty", std::nullopt},        {"number", std::nullopt},
        {"flag", std::nullopt},    {"bytes", std::nullopt},        {"missing", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(storedCoverStyle(QString::fromLatin1(c.id)), c.style) << c.id;
}

TEST_F(CoversStoreTest, StoredStyleWithoutADictionaryIsNone)
{
    // No dictionary at all, or a plain string under the key, gives no style.
    EXPECT_FALSE(storedCoverStyle(QStringLiteral("m")));
    defaults().setString(coverStylesKey, QStringLiteral("mosaic"));
    EXPECT_FALSE(storedCoverStyle(QStringLiteral("m")));
}

TEST_F(CoversStoreTest, StoreCoverStyleSetsAndRemovesEntries)
{
    // An entry with an unknown text is left alone. A later store for "p" overwrites the earlier
    // one, and storing no style removes the entry for "album:1".
    setStyles({{QStringLiteral("keep"), QStringLiteral("oddity")}});
    storeCoverStyle(CoverStyle::AppleMusic, QStringLiteral("p"));
    storeCoverStyle(CoverStyle::Custom, QStringLiteral("album:1"));
    storeCoverStyle(CoverStyle::Mosaic, QStringLiteral("p"));
    storeCoverStyle(std::nullopt, QStringLiteral("album:1"));
    const QVariantMap expected{{QStringLiteral("keep"), QStringLiteral("oddity")}, {QStringLiteral("p"), QStringLiteral("mosaic")}};
    EXPECT_EQ(defaults().dictionaryValue(coverStylesKey), expected);
    EXPECT_EQ(storedCoverStyle(QStringLiteral("p")), CoverStyle::Mosaic);
}

TEST_F(CoversStoreTest, StoreCoverStyleWritesTheDictionaryBackEvenWhenNothingChanged)
{
    // Removing a style that was never set still writes an empty dictionary.
    storeCoverStyle(std::nullopt, QStringLiteral("p"));
    EXPECT_EQ(defaults().dictionaryValue(coverStylesKey), QVariantMap());

    // A value of another type is replaced by a dictionary.
    defaults().setString(coverStylesKey, QStringLiteral("mosaic"));
    // A string under the key is replaced by a new dictionary that holds only the stored entry.
    storeCoverStyle(CoverStyle::Custom, QStringLiteral("p"));
    EXPECT_EQ(defaults().dictionaryValue(coverStylesKey), (QVariantMap{{QStringLiteral("p"), QStringLiteral("custom")}}));
}

// ---- moving a cover to a new id ----

TEST_F(CoversStoreTest, MoveCoverCopiesTheStyleUnlessTheNewIdHasOne)
{
    // A style is copied only when the new id has no readable style of its own. B2 keeps "mosaic",
    // while B3's "Mosaic" is not a style and is overwritten. The old ids keep their entries, and
    // A4, which has none, adds nothing.
    setStyles({
        {QStringLiteral("A1"), QStringLiteral("custom")},
        {QStringLiteral("A2"), QStringLiteral("appleMusic")},
        {QStringLiteral("B2"), QStringLiteral("mosaic")},
        {QStringLiteral("A3"), QStringLiteral("custom")},
        {QStringLiteral("B3"), QStringLiteral("Mosaic")},  // no style: taken over
    });
    moveCover(QStringLiteral("A1"), QStringLiteral("B1"));
    moveCover(QStringLiteral("A2"), QStringLiteral("B2"));
    moveCover(QStringLiteral("A3"), QStringLiteral("B3"));
    moveCover(QStringLiteral("A4"), QStringLiteral("B4"));
    const QVariantMap expected{
        {QStringLiteral("A1"), QStringLiteral("custom")}, {QStringLiteral("B1"), QStringLiteral("custom")},
        {QStringLiteral("A2"), QStringLiteral("appleMusic")}, {QStringLiteral("B2"), QStringLiteral("mosaic")},
        {QStringLiteral("A3"), QStringLiteral("custom")}, {QStringLiteral("B3"), QStringLiteral("custom")},
    };
    EXPECT_EQ(defaults().dictionaryValue(coverStylesKey), expected);
}

TEST_F(CoversStoreTest, MoveCoverMovesTheFileOnlyToAFreeName)
{
    writeFile(coverFilePath(QStringLiteral("A1")), "old one");
    // The file moves to the new id's name, here "album-B1.png", and the old file is gone.
    moveCover(QStringLiteral("A1"), QStringLiteral("album:B1"));
    EXPECT_FALSE(QFileInfo::exists(coverFilePath(QStringLiteral("A1"))));
    EXPECT_EQ(readFile(folder() + QStringLiteral("/album-B1.png")), "old one");

    writeFile(coverFilePath(QStringLiteral("A2")), "old two");
    writeFile(coverFilePath(QStringLiteral("B2")), "new two");
    // When the new name is taken, both files stay as they were.
    moveCover(QStringLiteral("A2"), QStringLiteral("B2"));
    EXPECT_EQ(readFile(coverFilePath(QStringLiteral("A2"))), "old two");
    EXPECT_EQ(readFile(coverFilePath(QStringLiteral("B2"))), "new two");
}

TEST_F(CoversStoreTest, MoveCoverWithoutAFileCreatesNothing)
{
    // With neither a file nor a style, moving creates no folder and writes no dictionary, unlike
    // `storeCoverStyle`.
    moveCover(QStringLiteral("A1"), QStringLiteral("B1"));
    EXPECT_FALSE(QFileInfo::exists(folder()));
    EXPECT_FALSE(defaults().exists(coverStylesKey));
}

// ---- cover files ----

TEST_F(CoversStoreTest, WriteCoverCreatesTheFolderAndReadsBack)
{
    const QString id = QStringLiteral("album:00ff");
    EXPECT_TRUE(readCover(id).isNull());
    // A null image has nothing to encode, so the write fails and, as the next check shows, no
    // folder is made.
    EXPECT_FALSE(writeCover(id, QImage())) << "nothing to encode";
    EXPECT_FALSE(QFileInfo::exists(folder())) << "no folder before a cover is written";

    const QImage first = squareCrop(quartered(40, 40, {red, green, blue, yellow}), 8);
    ASSERT_TRUE(writeCover(id, first));
    // The read-back image may come in another format, so it is converted before being compared
    // pixel for pixel.
    EXPECT_EQ(readCover(id).convertToFormat(first.format()), first);
    // The file starts with the PNG signature.
    EXPECT_TRUE(readFile(coverFilePath(id)).startsWith("\x89PNG"));

    const QImage second = squareCrop(centred(10, 10, white), 8);
    ASSERT_TRUE(writeCover(id, second));
    EXPECT_EQ(readCover(id).convertToFormat(second.format()), second);
    // Overwriting leaves exactly one file. Hidden files are listed too, so a temporary file left
    // behind would show up.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("album-00ff.png")})
        << "no temporary file is left behind";
}

TEST_F(CoversStoreTest, ReadCoverOfAFileThatIsNoImageIsNull)
{
    writeFile(coverFilePath(QStringLiteral("AB")), "not a picture");
    EXPECT_TRUE(readCover(QStringLiteral("AB")).isNull());
}

TEST_F(CoversStoreTest, OnlyARegularCoverFileWithinItsSizeIsRead)
{
    // A FIFO at the cover's path must neither block `readCover` nor give an image.
    const QString id = QStringLiteral("AB");
    const QString path = coverFilePath(id);
    ASSERT_TRUE(QDir().mkpath(folder()));
    {
        const FifoFile fifo(path);
        ASSERT_TRUE(fifo.made());
        QImage image = centred(2, 2, red);
        // The read has to come back on its own, with nothing written into the FIFO.
        EXPECT_TRUE(fifo.returnsByItself([&] { image = readCover(id); }));
        EXPECT_TRUE(image.isNull());
        ASSERT_TRUE(QFile::remove(path));
    }
    // A cover that reads, then the same picture padded past the size a cover may have.
    ASSERT_TRUE(writeCover(id, centred(4, 4, red)));
    EXPECT_EQ(readCover(id).size(), QSize(4, 4));
    // Padding the file one byte past `CoverImage::maxBytes` is enough for the read to give a null
    // image, even though the picture data is intact.
    ASSERT_TRUE(QFile::resize(path, CoverImage::maxBytes + 1));
    EXPECT_TRUE(readCover(id).isNull());
}

TEST_F(CoversStoreTest, ALargeCoverFileIsReadAtTheCoverSize)
{
    // A 5700 x 5700 file is read back at the cover size. The inset of 2 keeps samples away from
    // the blended lines between quarters.
    ASSERT_TRUE(writeCover(QStringLiteral("AB"), quartered(5700, 5700, {red, green, blue, yellow})));
    const QImage cover = readCover(QStringLiteral("AB"));
    ASSERT_EQ(cover.size(), QSize(coverSize, coverSize));
    expectQuarters(cover, {red, green, blue, yellow}, 2);
}

TEST_F(CoversStoreTest, ReadCoverLaterAnswersOnceOnTheMainThread)
{
    ASSERT_TRUE(writeCover(QStringLiteral("AB"), centred(4, 4, red)));
    ASSERT_TRUE(QDir().mkpath(folder()));
    const FifoFile fifo(coverFilePath(QStringLiteral("CD")));
    ASSERT_TRUE(fifo.made());
    struct Case {
        const char* id;
        QSize size;  // 0 x 0: a null image
    };
    // Three cases: a good cover, a FIFO and a missing file. The last two answer with a null image.
    for (const Case c : {Case{"AB", QSize(4, 4)}, Case{"CD", QSize(0, 0)}, Case{"EF", QSize(0, 0)}}) {
        SCOPED_TRACE(c.id);
        int calls = 0;
        QImage cover;
        bool onMainThread = false;
        readCoverLater(QString::fromLatin1(c.id), [&](const QImage& image) {
            ++calls;
            cover = image;
            onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        });
        // The answer must come later, never from inside the call.
        EXPECT_EQ(calls, 0) << "answered before the call returned";
        // Waits up to ten seconds for the one answer.
        EXPECT_TRUE(QTest::qWaitFor([&] { return calls > 0; }, 10'000));
        // Frees a reader that waited on the FIFO, so that a failure cannot hang the run.
        fifo.release();
        // Checked after the release as well, so a second answer would be caught.
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(onMainThread);
        EXPECT_EQ(cover.size(), c.size);
    }
}

TEST_F(CoversStoreTest, WriteCoverFailsWhenTheFolderCannotBeMade)
{
    // A plain file stands where the folder should be. The write fails and leaves that file
    // untouched.
    writeFile(folder(), "a file where the folder belongs");
    EXPECT_FALSE(writeCover(QStringLiteral("AB"), centred(4, 4, red)));
    EXPECT_EQ(readFile(folder()), "a file where the folder belongs");
}

// ---- pictures ----

TEST_F(CoversStoreTest, SquareCropUsesTheCentredSquare)
{
    const std::array<QColor, 4> quarters{red, green, blue, yellow};
    // Each case gives a source shape and format. The crop always comes out square at the cover
    // size as premultiplied ARGB32, whatever the source format, with no magenta from the margin.
    const struct {
        int w, h;
        QImage::Format format;
    } cases[] = {
        {300, 200, QImage::Format_RGB32},  // wide: the middle 200 x 200, scaled up
        {200, 300, QImage::Format_ARGB32},  // tall
        {120, 120, QImage::Format_Indexed8},
        {1000, 800, QImage::Format_RGB888},  // scaled down
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        const QImage source = quartered(c.w, c.h, quarters).convertToFormat(c.format);
        const QImage cropped = squareCrop(source, coverSize);
        ASSERT_EQ(cropped.size(), QSize(coverSize, coverSize));
        EXPECT_EQ(cropped.format(), QImage::Format_ARGB32_Premultiplied);
        expectQuarters(cropped, quarters, 4);
    }
}

TEST_F(CoversStoreTest, SquareCropKeepsTransparency)
{
    // A half-transparent source keeps its alpha through the crop.
    QImage source(30, 20, QImage::Format_ARGB32);
    source.fill(QColor(0, 0, 255, 128));
    EXPECT_TRUE(looksLike(squareCrop(source, 10), 5, 5, QColor(0, 0, 255, 128)));
}

TEST_F(CoversStoreTest, SquareCropOfAnImageWithoutSizeIsTransparent)
{
    // A null image gives a fully transparent square of the asked size.
    const QImage cropped = squareCrop(QImage(), 16);
    ASSERT_EQ(cropped.size(), QSize(16, 16));
    EXPECT_EQ(cropped.format(), QImage::Format_ARGB32_Premultiplied);
    expectQuarters(cropped, {Qt::transparent, Qt::transparent, Qt::transparent, Qt::transparent});
}

TEST_F(CoversStoreTest, SquareCropToNoSizeGivesTheImageBack)
{
    const QImage source = centred(30, 20, red);
    // A side of 0 returns the source as it was.
    EXPECT_EQ(squareCrop(source, 0), source);
}

TEST_F(CoversStoreTest, PngDataRoundTrips)
{
    const QImage image = squareCrop(quartered(30, 20, {red, green, blue, yellow}), 12);
    const std::optional<QByteArray> png = pngData(image);
    ASSERT_TRUE(png);
    EXPECT_TRUE(png->startsWith("\x89PNG"));
    // Decoding the bytes gives the same image, and a null image gives no data.
    EXPECT_EQ(QImage::fromData(*png, "png").convertToFormat(image.format()), image);
    EXPECT_FALSE(pngData(QImage()));
}

TEST_F(CoversStoreTest, MosaicOfFewerThanFourIsTheFirstCropped)
{
    // An empty list gives no mosaic. One to three images give the first image cropped to the
    // square.
    EXPECT_FALSE(makeMosaic({}, coverSize));
    const QList<QImage> images{quartered(300, 200, {red, green, blue, yellow}), centred(50, 50, white),
                               centred(60, 40, blue)};
    for (qsizetype count : {1, 2, 3}) {
        const std::optional<QImage> mosaic = makeMosaic(images.first(count), coverSize);
        ASSERT_TRUE(mosaic) << count;
        EXPECT_EQ(*mosaic, squareCrop(images.first(), coverSize)) << count;
    }
}

TEST_F(CoversStoreTest, MosaicOfFourOrMorePlacesTheFirstFourFromTheTopLeft)
{
    // Each image has a different shape and colour. The first four fill the top-left, top-right,
    // bottom-left and bottom-right quarters, and a fifth is ignored.
    const QList<QImage> images{centred(300, 200, red), centred(100, 160, green), centred(80, 80, blue),
                               centred(500, 490, yellow), centred(40, 40, white)};
    for (qsizetype count : {4, 5}) {
        SCOPED_TRACE(count);
        const std::optional<QImage> mosaic = makeMosaic(images.first(count), coverSize);
        ASSERT_TRUE(mosaic);
        ASSERT_EQ(mosaic->size(), QSize(coverSize, coverSize));
        EXPECT_EQ(mosaic->format(), QImage::Format_ARGB32_Premultiplied);
        expectQuarters(*mosaic, {red, green, blue, yellow});
    }
}

TEST_F(CoversStoreTest, MosaicLeavesTheSquareOfAnImageWithoutSizeEmpty)
{
    // The second image is null. Its quarter stays transparent while the others are still placed,
    // and the fifth image is still left out.
    const std::optional<QImage> mosaic =
        makeMosaic({centred(30, 30, red), QImage(), centred(30, 30, blue), centred(30, 30, yellow), centred(30, 30, white)}, 100);
    ASSERT_TRUE(mosaic);
    expectQuarters(*mosaic, {red, Qt::transparent, blue, yellow});
}

TEST_F(CoversStoreTest, AShelfAnswersForEveryStationAsTheOneByOneReadsDo)
{
    // Ids cover a readable cover, an album cover, a file that is no image, a style with no file,
    // album and plain ids with no file, and "a-b", whose name filters to "ab".
    ASSERT_TRUE(writeCover(QStringLiteral("AB"), centred(4, 4, red)));
    ASSERT_TRUE(writeCover(QStringLiteral("album:CD"), centred(4, 4, green)));
    writeFile(coverFilePath(QStringLiteral("EF")), "not a picture");
    storeCoverStyle(CoverStyle::Mosaic, QStringLiteral("AB"));
    storeCoverStyle(CoverStyle::Custom, QStringLiteral("12"));
    const QStringList ids{QStringLiteral("AB"),       QStringLiteral("album:CD"), QStringLiteral("EF"),
                          QStringLiteral("12"),       QStringLiteral("album:AB"), QStringLiteral("CD"),
                          QStringLiteral("a-b")};

    // The shelf must give, for each id, the same cover and style as the one-by-one reads.
    const Shelf shelf;
    for (const QString& id : ids) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_EQ(shelf.cover(id), readCover(id));
        EXPECT_EQ(shelf.style(id), storedCoverStyle(id));
    }
    // Guards against a shelf and a reader that both give nothing.
    EXPECT_FALSE(shelf.cover(QStringLiteral("AB")).isNull()) << "a cover that is there is read";
    EXPECT_EQ(shelf.style(QStringLiteral("12")), CoverStyle::Custom);
}

} // namespace covers_store_test
