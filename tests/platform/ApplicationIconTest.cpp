#include "platform/ApplicationIcon.h"

#include <QGuiApplication>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

QImage filled(Qt::GlobalColor colour)
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

class ApplicationIconTest : public testing::Test {
protected:
    ~ApplicationIconTest() override
    {
        ApplicationIcon::set(QImage());
        ApplicationIcon::setBundleIcon(QIcon());
    }
};

TEST_F(ApplicationIconTest, ImageReplacesTheBundleIconUntilCleared)
{
    const QIcon bundle(QPixmap::fromImage(filled(Qt::blue)));
    ApplicationIcon::setBundleIcon(bundle);
    EXPECT_EQ(QGuiApplication::windowIcon().cacheKey(), bundle.cacheKey());
    EXPECT_TRUE(ApplicationIcon::current().isNull());

    const QImage red = filled(Qt::red);
    ApplicationIcon::set(red);
    EXPECT_EQ(ApplicationIcon::current().cacheKey(), red.cacheKey());
    const QIcon shown = QGuiApplication::windowIcon();
    EXPECT_NE(shown.cacheKey(), bundle.cacheKey());
    EXPECT_EQ(shown.pixmap(QSize(64, 64)).toImage().pixelColor(10, 10), QColor(Qt::red));

    // A new bundle icon waits while an image shows.
    const QIcon other(QPixmap::fromImage(filled(Qt::green)));
    ApplicationIcon::setBundleIcon(other);
    EXPECT_EQ(QGuiApplication::windowIcon().cacheKey(), shown.cacheKey());

    ApplicationIcon::set(QImage());
    EXPECT_TRUE(ApplicationIcon::current().isNull());
    EXPECT_EQ(QGuiApplication::windowIcon().cacheKey(), other.cacheKey());
}

} // namespace
