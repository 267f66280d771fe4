/*
 * Tests MappedImage::make, which gives an ordinary writable QImage whose pixels live in memory
 * mapped for it. It returns a null image when there is nothing to map. The pixel address is looked
 * up in /proc/self/maps to show that the mapping lasts exactly as long as some QImage still shares
 * it.
 */
#include "platform/process/MappedImage.h"

#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdint>

namespace mapped_image_test {

// Whether an address lies in one of the process's mappings.
bool mapped(const void* address)
{
    // Each line of /proc/self/maps begins with "start-end" in hex; the address is mapped if it
    // falls in any such span. An unreadable file counts as not mapped.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QList<QByteArray> range = line.split(' ').value(0).split('-');
        if (range.size() == 2 && range[0].toULongLong(nullptr, 16) <= at && at < range[1].toULongLong(nullptr, 16))
            return true;
    }
    return false;
}

TEST(MappedImage, IsAPlainWritableImageWhosePagesGoWithItsLastCopy)
{
    QImage image = MappedImage::make(QSize(1921, 3), QImage::Format_RGB32);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(1921, 3));
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    // Rows are 1921 × 4 bytes with no padding, so an odd width still packs tightly.
    EXPECT_EQ(image.bytesPerLine(), 1921 * 4);
    EXPECT_EQ(image.pixel(1920, 2), qRgb(0, 0, 0)) << "fresh pages are zeroed";
    {
        QPainter painter(&image);
        painter.fillRect(image.rect(), Qt::red);
    }
    EXPECT_EQ(image.pixel(1920, 2), qRgb(255, 0, 0));

    // The pointer is kept only to compare addresses once the image is gone, never to read pixels.
    const uchar* pixels = image.constBits();
    ASSERT_TRUE(mapped(pixels));
    // QImage copies share their pixel data, so releasing one of them leaves the mapping in place.
    QImage copy = image;
    image = QImage();
    EXPECT_TRUE(mapped(pixels)) << "a copy still holds it";
    EXPECT_EQ(copy.pixel(0, 0), qRgb(255, 0, 0));
    copy = QImage();
    EXPECT_FALSE(mapped(pixels)) << "the last copy gone, the pages are the system's again";
}

TEST(MappedImage, NothingToMapIsANullImage)
{
    EXPECT_TRUE(MappedImage::make(QSize(0, 10), QImage::Format_RGB32).isNull());
    EXPECT_TRUE(MappedImage::make(QSize(10, -1), QImage::Format_RGB32).isNull());
    EXPECT_TRUE(MappedImage::make(QSize(10, 10), QImage::Format_Invalid).isNull());
    // Format_Mono has a bit per pixel, and that still gets an image.
    EXPECT_FALSE(MappedImage::make(QSize(3, 3), QImage::Format_Mono).isNull()) << "rows of bits";
}

} // namespace mapped_image_test
