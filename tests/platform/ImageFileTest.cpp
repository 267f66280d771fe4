// Outside pictures and files: only regular files within a size, pictures decoded
// to the size they are drawn at.

#include "platform/files/ImageFile.h"
#include "platform/files/RegularFile.h"

#include "support/FifoFile.h"
#include "support/HostileFile.h"
#include "support/PictureBytes.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <variant>

namespace image_file_test {

// A single colour, so any pixel after scaling can be checked against it.
QImage solid(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(30, 160, 90));
    return image;
}

class OutsideFileTest : public ::testing::Test {
protected:
    // Returns the full path; EXPECT rather than ASSERT lets the helper be used inside a case
    // initialiser.
    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return file.fileName();
    }

    QTemporaryDir folder;
};

TEST_F(OutsideFileTest, OnlyRegularFilesWithinTheLimitAreRead)
{
    const QString small = write(QStringLiteral("small"), "12345");
    ASSERT_TRUE(QFile::link(small, folder.filePath(QStringLiteral("link"))));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder")));
    struct Case {
        const char* name;
        QString path;
        qint64 maxBytes;
        std::optional<QByteArray> read;
    };
    // The limit is inclusive: 5 bytes pass at 5 and fail at 4. A link to a regular file is
    // followed, an empty file reads as empty bytes rather than nothing, and a folder, a device, a
    // missing path or an empty name read as nothing.
    const Case cases[] = {
        {"within the limit", small, 10, QByteArray("12345")},
        {"exactly the limit", small, 5, QByteArray("12345")},
        {"one byte over", small, 4, std::nullopt},
        {"a link to a file", folder.filePath(QStringLiteral("link")), 5, QByteArray("12345")},
        {"empty", write(QStringLiteral("empty"), {}), 5, QByteArray()},
        {"a folder", folder.filePath(QStringLiteral("folder")), 1 << 20, std::nullopt},
        {"a device", QStringLiteral("/dev/zero"), 1 << 20, std::nullopt},
        {"missing", folder.filePath(QStringLiteral("missing")), 1 << 20, std::nullopt},
        {"no name", QString(), 1 << 20, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RegularFile::read(c.path, c.maxBytes), c.read);
    }
    // The bytes keep no room for the limit: a thousand covers are kept as read.
    EXPECT_LE(RegularFile::read(small, 16 << 20).value_or(QByteArray()).capacity(), 64);
}

// Whatever stands in a file's place, the read returns at once and says why it read
// nothing; an append refuses all but the regular file too.
TEST_F(OutsideFileTest, WhatIsNoRegularFileOrTooLargeIsRefusedWithItsReason)
{
    using Kind = RegularFile::Refusal::Kind;
    for (const HostileFile::Case& c : HostileFile::cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QStringLiteral("hostile-%1").arg(int(c.kind)));
        ASSERT_TRUE(HostileFile::make(c.kind, path));
        const std::variant<QByteArray, RegularFile::Refusal> read = RegularFile::contents(path, 64 << 20);
        const auto* refusal = std::get_if<RegularFile::Refusal>(&read);
        ASSERT_NE(refusal, nullptr);
        // Only an over-size file is refused as too large; every other hostile kind is refused as
        // no regular file, with a reason beginning with the case's text.
        EXPECT_EQ(refusal->kind, c.kind == HostileFile::Kind::OverEveryCap ? Kind::TooLarge : Kind::NoRegularFile);
        EXPECT_TRUE(refusal->reason.startsWith(QString::fromLatin1(c.reason))) << refusal->reason.toStdString();
        if (c.kind != HostileFile::Kind::OverEveryCap) {
            QFile file;
            // An append to anything but a regular file returns a refusal and leaves the file
            // closed.
            EXPECT_TRUE(RegularFile::openToAppend(file, path).has_value());
            EXPECT_FALSE(file.isOpen());
        }
    }
    const std::variant<QByteArray, RegularFile::Refusal> missing =
        RegularFile::contents(folder.filePath(QStringLiteral("missing")), 1);
    ASSERT_TRUE(std::holds_alternative<RegularFile::Refusal>(missing));
    // A missing path is refused as Missing, not as too large, even with a one-byte limit.
    EXPECT_EQ(std::get<RegularFile::Refusal>(missing).kind, Kind::Missing);
}

TEST_F(OutsideFileTest, AFifoIsRefusedWithoutWaitingForAWriter)
{
    const QString path = folder.filePath(QStringLiteral("cover.png"));
    const FifoFile fifo(path);
    ASSERT_TRUE(fifo.made());
    // Both results start non-empty, so nothing and a null image prove the reads ran and refused
    // the FIFO.
    std::optional<QByteArray> bytes = QByteArray("not read");
    QImage image = solid(2, 2);
    EXPECT_TRUE(fifo.returnsByItself([&] { bytes = RegularFile::read(path, 1 << 20); }));
    EXPECT_EQ(bytes, std::nullopt);
    EXPECT_TRUE(fifo.returnsByItself([&] { image = ImageFile::read(path, 1 << 20, 480); }));
    EXPECT_TRUE(image.isNull());
}

TEST(ImageFileSize, ScaledDownUntilTheDrawnSquareFits)
{
    struct Case {
        QSize stored;
        QSize decoded;
    };
    // The shorter side is scaled down to 480 and never up, and the longer side is capped at four
    // times 480: 1000x500 becomes 960x480, 4000x400 is held at 1920 wide, so 400 becomes 192, and
    // 20000x10 gives 1920x1. Zero and negative sizes pass through unchanged.
    const Case cases[] = {
        {QSize(5700, 5700), QSize(480, 480)},
        {QSize(481, 481), QSize(480, 480)},
        {QSize(480, 480), QSize(480, 480)},
        {QSize(300, 300), QSize(300, 300)},  // never scaled up
        {QSize(1000, 500), QSize(960, 480)},  // the shorter side decides
        {QSize(500, 1000), QSize(480, 960)},
        {QSize(4000, 400), QSize(1920, 192)},  // a long side stops at four times
        {QSize(20000, 10), QSize(1920, 1)},
        {QSize(0, 0), QSize(0, 0)},
        {QSize(-1, -1), QSize(-1, -1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored.width() << "x" << c.stored.height());
        EXPECT_EQ(ImageFile::decodedSize(c.stored, 480), c.decoded);
    }
}

TEST_F(OutsideFileTest, APictureDecodesAtMostToTheSide)
{
    const QByteArray big = pngBytes(solid(5700, 5700));
    const QImage decoded = ImageFile::decode(big, 480);
    EXPECT_EQ(decoded.size(), QSize(480, 480));
    // The centre pixel keeps the fill colour after scaling.
    EXPECT_EQ(decoded.pixel(240, 240), qRgb(30, 160, 90));
    EXPECT_EQ(ImageFile::read(write(QStringLiteral("big.png"), big), big.size(), 480).size(), QSize(480, 480));
    // One byte under the file's size, the read refuses and yields a null image.
    EXPECT_TRUE(ImageFile::read(write(QStringLiteral("big2.png"), big), big.size() - 1, 480).isNull()) << "over the limit";
    // A 30x20 picture stays 30x20, and bytes that are no picture decode to null.
    EXPECT_EQ(ImageFile::decode(pngBytes(solid(30, 20)), 480).size(), QSize(30, 20));
    EXPECT_TRUE(ImageFile::decode("no picture", 480).isNull());
}

TEST_F(OutsideFileTest, APictureIsShownAsItsOrientationTagSays)
{
    // A JPEG whose tag turns it a quarter: 40 x 20 stored, 20 x 40 as seen.
    QImage stored = solid(40, 20);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(stored.save(&buffer, "JPEG"));
    // APP1 Exif with one IFD entry: Orientation (0x0112) = 6, turn clockwise.
    const QByteArray tiff = QByteArray::fromHex("4d4d002a00000008" "0001" "011200030000000100060000" "00000000");
    const QByteArray exif = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray app1 = QByteArray::fromHex("ffe1");
    // A JPEG segment length is two big-endian bytes that count themselves, hence the extra 2.
    app1.append(char((exif.size() + 2) >> 8)).append(char((exif.size() + 2) & 0xff)).append(exif);
    // Inserted after the two-byte start-of-image marker, so the Exif segment comes before the
    // encoded picture.
    jpeg.insert(2, app1);
    // The decoded size has the sides swapped, so the orientation tag was applied.
    EXPECT_EQ(ImageFile::decode(jpeg, 480).size(), QSize(20, 40));
}

} // namespace image_file_test
