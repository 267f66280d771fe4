// The grain laid as blocks of tiles draws the pixels a painter tiling the grain over
// the whole item draws, across the blocks' seams and at the item's edges.

#include "ui/views/GrainItem.h"
#include "ui/views/QmlModules.h"

#include "look/ThemePalette.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace grain_item_test {

TEST(GrainItemTest, BlocksDrawWhatOnePaintedPictureOfTheGrainDrew)
{
    // The QML file is written to a temporary folder so Grain is loaded through the module import,
    // as views load it.
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("Grained.qml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("import Mivaro\nGrain {}\n");
    file.close();
    // One size is exactly a single block, and the other two differ from it, so full blocks,
    // partial blocks and the item's edges are all compared.
    const QSize sizes[] = {{100, 60}, {GrainItem::blockSide, GrainItem::blockSide}, {1100, 530}};
    for (const QSize size : sizes) {
        SCOPED_TRACE(QStringLiteral("%1×%2").arg(size.width()).arg(size.height()).toStdString());
        QQuickView view;
        QmlModules::addImportPath(*view.engine());
        // The window's black matches the fill of the expected picture, so only the grain can make
        // the pixels differ.
        view.setColor(Qt::black);
        view.setSource(QUrl::fromLocalFile(folder.filePath(QStringLiteral("Grained.qml"))));
        ASSERT_EQ(view.status(), QQuickView::Ready) << view.errors().value(0).toString().toStdString();
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(size);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        const QImage drawn = view.grabWindow().convertToFormat(QImage::Format_ARGB32_Premultiplied);

        // The expected picture is sized in device pixels and given the view's ratio, so the
        // painter tiles in logical coordinates as the view does.
        QImage expected(size * view.effectiveDevicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
        expected.setDevicePixelRatio(view.effectiveDevicePixelRatio());
        expected.fill(Qt::black);
        QPainter painter(&expected);
        painter.drawTiledPixmap(QRectF(QPointF(), size), QPixmap::fromImage(Palette::makeGrainImage()));
        painter.end();
        ASSERT_EQ(drawn.size(), expected.size());
        // Mismatches are counted instead of asserted per pixel, so a failure reports one number.
        int differing = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                differing += drawn.pixel(x, y) != expected.pixel(x, y);
        EXPECT_EQ(differing, 0);
        // There is grain to see.
        QImage black(expected.size(), QImage::Format_ARGB32_Premultiplied);
        black.fill(Qt::black);
        // This rules out a pass where the grain image drew nothing and both pictures stayed plain
        // black.
        EXPECT_NE(expected, black);
    }
}

TEST(GrainItemTest, ABlockDrawnOnAnotherThreadIsTheTiledGrain)
{
    for (const double ratio : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(ratio);
        QImage drawn;
        // The block is drawn on a plain std::thread, joined before the checks, so the call is
        // tested off the GUI thread.
        std::thread([&] { drawn = GrainItem::drawBlock(ratio); }).join();

        // Rounding up keeps a fractional device size from cutting off the last row and column of
        // the block.
        const int side = int(std::ceil(GrainItem::blockSide * ratio));
        QImage expected(side, side, QImage::Format_ARGB32_Premultiplied);
        expected.setDevicePixelRatio(ratio);
        expected.fill(Qt::transparent);
        QPainter painter(&expected);
        painter.drawTiledPixmap(QRectF(0, 0, GrainItem::blockSide, GrainItem::blockSide),
                                QPixmap::fromImage(Palette::makeGrainImage()));
        painter.end();
        EXPECT_EQ(drawn, expected);
    }
    // One drawn ahead is kept unless one is kept already.
    const QImage kept = GrainItem::block(1.0);
    QImage other(4, 4, QImage::Format_ARGB32_Premultiplied);
    other.fill(Qt::red);
    GrainItem::keepBlock(1.0, other);
    EXPECT_EQ(GrainItem::block(1.0), kept);
    GrainItem::keepBlock(3.0, other);
    EXPECT_EQ(GrainItem::block(3.0), other);
}

} // namespace grain_item_test
