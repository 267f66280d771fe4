// A strip cover draws its edge and its shadow in its own picture: the cover keeps its
// square, the shadow shows only in the margin right and below it, and the edge lies
// inside the cover's rim, for a picture (copied from the kept card) as for the power
// cover (painted each time).

#include "ui/views/StationCoverItem.h"

#include "look/Appearance.h"
#include "presenters/player/StationCoverPresenter.h"
#include "radio/Lineup.h"
#include "radio/Station.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace station_cover_item_test {

constexpr QRgb pictureColour = 0xff20a040;
constexpr QRgb edgeColour = 0xff0000ff;
constexpr QRgb shadowColour = 0xffff0000;
constexpr double side = 40;
constexpr double offset = 3;

struct CoverCase {
    const char* name;
    bool picture;
    double shadowOpacity;
    double edgeWidth;
};

class StationCoverItemTest : public ::testing::TestWithParam<CoverCase> {
protected:
    StationCoverItemTest()
    {
        Station station;
        station.id = QStringLiteral("0000000000000001");
        station.name = QStringLiteral("Green");
        QImage green(64, 64, QImage::Format_ARGB32_Premultiplied);
        green.fill(pictureColour);
        station.autoCover = StationMosaic(green);
        lineup.setStations({Station::placeholder(), station});
    }

    // The item as the strip sets it up, painted over a transparent picture of its size.
    QImage painted(const CoverCase& c)
    {
        StationCoverItem item;
        item.setPresenter(&covers);
        item.setStationId(c.picture ? QStringLiteral("0000000000000001") : QString());
        item.setCornerRadius(4);
        item.setEdgeColor(QColor::fromRgba(edgeColour));
        item.setEdgeWidth(c.edgeWidth);
        item.setShadowColor(QColor::fromRgba(shadowColour));
        item.setShadowOpacity(c.shadowOpacity);
        item.setShadowOffset(offset);
        item.setSize(QSizeF(side + offset, side + offset));
        QImage image(int(side + offset), int(side + offset), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        item.paint(&painter);
        painter.end();
        return image;
    }

    Lineup lineup;
    StationCoverPresenter covers{lineup, Appearance::shared()};
};

TEST_P(StationCoverItemTest, ShadowInTheMarginEdgeInsideTheRim)
{
    const CoverCase& c = GetParam();
    const QImage image = painted(c);
    const int middle = int(side / 2);
    const int last = int(side + offset) - 1;
    // Right of the cover and below it: the shadow, or nothing.
    for (const QPoint margin : {QPoint(last, middle), QPoint(middle, last)})
        EXPECT_EQ(image.pixel(margin), c.shadowOpacity > 0 ? shadowColour : 0u) << "at " << margin.x() << "," << margin.y();
    // The shadow stands offset: nothing left of it in the bottom margin.
    EXPECT_EQ(qAlpha(image.pixel(1, last)), 0);
    // The rim: the edge when there is one, else the cover itself.
    const QRgb rim = image.pixel(middle, 0);
    // Clear of the edge and of the power symbol in the middle.
    const QRgb inside = image.pixel(4, middle);
    if (c.edgeWidth > 0)
        EXPECT_EQ(rim, edgeColour);
    else
        EXPECT_EQ(rim, inside);
    EXPECT_NE(inside, edgeColour);
    EXPECT_NE(inside, shadowColour);
    if (c.picture)
        EXPECT_EQ(inside, pictureColour);
    // The cover keeps its square: its last column is not the shadow's.
    EXPECT_EQ(image.pixel(int(side) - 3, middle), inside);
}

INSTANTIATE_TEST_SUITE_P(
    Covers, StationCoverItemTest,
    ::testing::Values(CoverCase{"picture_centre", true, 1, 2}, CoverCase{"picture_side", true, 0, 1},
                      CoverCase{"picture_bare", true, 0, 0}, CoverCase{"power_centre", false, 1, 2},
                      CoverCase{"power_side", false, 0, 1}),
    [](const ::testing::TestParamInfo<CoverCase>& info) { return std::string(info.param.name); });

} // namespace station_cover_item_test
