// A strip cover draws its edge and its shadow in its own picture: the cover keeps its
// square, the shadow shows only in the margin right and below it, and the edge lies
// inside the cover's rim, for a picture (copied from its card, made off the main thread)
// as for the power cover (drawn at the item's size), and so at half its full size (a
// side cover, drawn at the size it shows). A picture's card of another size is copied
// as it is while the right one is made, never scaled as the cover paints.

#include "ui/views/StationCoverItem.h"

#include "look/Appearance.h"
#include "platform/time/VirtualTime.h"
#include "presenters/player/StationCoverPresenter.h"
#include "radio/Lineup.h"
#include "radio/DecodedCovers.h"
#include "radio/Station.h"
#include "support/PictureBytes.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>

namespace station_cover_item_test {

constexpr QRgb pictureColour = 0xff20a040;
constexpr QRgb edgeColour = 0xff0000ff;
constexpr QRgb shadowColour = 0xffff0000;
constexpr double side = 40;
constexpr double offset = 4;

struct CoverCase {
    const char* name;
    bool picture;
    double shadowOpacity;
    double edgeWidth;
    double scale = 1;  // of the item to its full size
};

// Within a little of each other, channel by channel: a cover drawn smaller is resampled.
bool near(QRgb a, QRgb b, int within)
{
    return std::abs(qRed(a) - qRed(b)) <= within && std::abs(qGreen(a) - qGreen(b)) <= within
           && std::abs(qBlue(a) - qBlue(b)) <= within && std::abs(qAlpha(a) - qAlpha(b)) <= within;
}

// The item at drawn x drawn points, painted over a transparent picture of that size.
QImage paintedAt(StationCoverItem& item, int drawn)
{
    item.setSize(QSizeF(drawn, drawn));
    QImage image(drawn, drawn, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    item.paint(&painter);
    painter.end();
    return image;
}

// The item painted once its picture's card for that size is made.
QImage madeAt(StationCoverItem& item, int drawn, VirtualTime& time)
{
    paintedAt(item, drawn);
    time.advance(0);
    return paintedAt(item, drawn);
}

class StationCoverItemTest : public ::testing::TestWithParam<CoverCase> {
protected:
    StationCoverItemTest()
    {
        time.install();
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
        item.setFullSize(QSizeF(side + offset, side + offset));
        return madeAt(item, int((side + offset) * c.scale), time);
    }

    VirtualTime time;
    Lineup lineup;
    StationCoverPresenter covers{lineup, Appearance::shared()};
};

TEST_P(StationCoverItemTest, ShadowInTheMarginEdgeInsideTheRim)
{
    const CoverCase& c = GetParam();
    const QImage image = painted(c);
    ASSERT_EQ(image.width(), int((side + offset) * c.scale));
    const int within = c.scale == 1 ? 0 : 12;
    const auto at = [&](double x, double y) { return image.pixel(int(x * c.scale), int(y * c.scale)); };
    const double middle = side / 2;
    const double last = side + offset - 1 / c.scale;
    // Right of the cover and below it: the shadow, or nothing.
    for (const QPointF margin : {QPointF(last, middle), QPointF(middle, last)})
        EXPECT_TRUE(near(at(margin.x(), margin.y()), c.shadowOpacity > 0 ? shadowColour : 0u, within))
            << "at " << margin.x() << "," << margin.y() << ": " << std::hex << at(margin.x(), margin.y());
    // The shadow stands offset: nothing left of it in the bottom margin.
    EXPECT_LE(qAlpha(at(1, last)), within);
    // The rim: the edge when there is one, else the cover itself. Inside: clear of the
    // edge and of the power symbol in the middle.
    const QRgb rim = at(middle, 0);
    const QRgb inside = at(c.edgeWidth + 2, middle);
    if (c.edgeWidth > 0) {
        EXPECT_TRUE(near(rim, edgeColour, 3 * within)) << std::hex << rim;
    } else {
        EXPECT_TRUE(near(rim, inside, within)) << std::hex << rim;
    }
    EXPECT_FALSE(near(inside, edgeColour, 60));
    EXPECT_FALSE(near(inside, shadowColour, 60));
    if (c.picture) {
        EXPECT_TRUE(near(inside, pictureColour, within)) << std::hex << inside;
    }
    // The cover keeps its square: its last columns inside the edge are not the shadow's.
    const double lastInside = side - c.edgeWidth - 2;
    EXPECT_TRUE(near(at(lastInside, middle), inside, within)) << std::hex << at(lastInside, middle);
}

INSTANTIATE_TEST_SUITE_P(
    Covers, StationCoverItemTest,
    ::testing::Values(CoverCase{"picture_centre", true, 1, 2}, CoverCase{"picture_side", true, 0, 1},
                      CoverCase{"picture_bare", true, 0, 0}, CoverCase{"power_centre", false, 1, 2},
                      CoverCase{"power_side", false, 0, 1}, CoverCase{"picture_half_size", true, 1, 4, 0.5},
                      CoverCase{"power_half_size", false, 1, 4, 0.5}),
    [](const ::testing::TestParamInfo<CoverCase>& info) { return std::string(info.param.name); });

// The power cover is drawn once per size and copied while the size holds: a change of
// what it shows (here its edge's colour) draws it anew.
TEST(StationCoverItemRedraw, AChangeOfLookDrawsTheKeptCoverAnew)
{
    StationCoverItem item;
    item.setCornerRadius(4);
    item.setEdgeWidth(2);
    item.setEdgeColor(QColor::fromRgba(edgeColour));
    item.setFullSize(QSizeF(side, side));
    const auto rimAt = [&](double drawn) { return paintedAt(item, int(drawn)).pixel(int(drawn / 2), 0); };
    EXPECT_EQ(rimAt(side), edgeColour);
    EXPECT_TRUE(near(rimAt(side / 2), edgeColour, 12));
    item.setEdgeColor(QColor::fromRgba(shadowColour));
    EXPECT_TRUE(near(rimAt(side / 2), shadowColour, 12));
    EXPECT_EQ(rimAt(side), shadowColour);
}

// A cover laid out without a full size (full screen's tiles, the lists) is drawn
// again at a new size of its own, not scaled from the size it had first.
TEST(StationCoverItemRedraw, ACoverWithoutAFullSizeIsDrawnAtEachSize)
{
    StationCoverItem item;
    item.setCornerRadius(4);
    item.setEdgeWidth(2);
    item.setEdgeColor(QColor::fromRgba(edgeColour));
    paintedAt(item, int(side / 4));
    const QImage grown = paintedAt(item, int(side));
    EXPECT_EQ(grown.pixel(int(side / 2), 0), edgeColour);
    // Two pixels of edge, not the eight of a quarter-size cover scaled up.
    EXPECT_FALSE(near(grown.pixel(int(side / 2), 4), edgeColour, 60)) << std::hex << grown.pixel(int(side / 2), 4);
}

// A side cover of the strip changes size on every frame of a turn: its picture's card
// for the new size is asked for, and until it comes the card of the last size is copied
// as it is, at its own pixels, not scaled as the item paints.
TEST_F(StationCoverItemTest, APictureIsNotScaledAsItPaintsButMadeAtTheNewSize)
{
    StationCoverItem item;
    item.setPresenter(&covers);
    item.setStationId(QStringLiteral("0000000000000001"));
    item.setCornerRadius(4);
    item.setEdgeColor(QColor::fromRgba(edgeColour));
    item.setEdgeWidth(2);
    item.setFullSize(QSizeF(side, side));

    // Its first paint shows the station's placeholder, the initials: no picture yet.
    const QImage first = paintedAt(item, int(side));
    EXPECT_FALSE(near(first.pixel(int(side / 2), int(side / 2)), pictureColour, 12));
    EXPECT_TRUE(covers.cards().making());
    time.advance(0);
    const QImage whole = paintedAt(item, int(side));
    EXPECT_EQ(whole.pixel(int(side / 2), int(side / 2)), pictureColour);
    EXPECT_EQ(whole.pixel(int(side) - 1, int(side / 2)), edgeColour);

    // Three quarters as large: the card of the full size, copied as it is, its right
    // edge beyond the item, and the smaller card asked for.
    const int smaller = int(side * 3 / 4);
    const QImage meanwhile = paintedAt(item, smaller);
    EXPECT_EQ(meanwhile.pixel(smaller - 1, int(side / 4)), pictureColour) << "copied, not scaled";
    EXPECT_TRUE(covers.cards().making());
    time.advance(0);
    const QImage made = paintedAt(item, smaller);
    EXPECT_EQ(made.pixel(smaller - 1, smaller / 2), edgeColour) << "made at the size drawn";
    EXPECT_EQ(made.pixel(smaller / 2, smaller / 2), pictureColour);
}

// A station's picture changes to one kept as its artwork's bytes (a playlist's own
// artwork arriving), decoded off the main thread: until it is decoded and its card made,
// the cover goes on showing the picture it showed, never the initials for a moment.
TEST_F(StationCoverItemTest, ANewPictureBeingDecodedLeavesTheLastOneShowing)
{
    // As the radio does: a decoded picture arriving changes the stations.
    QObject::connect(&DecodedCovers::shared(), &DecodedCovers::arrived, &lineup, &Lineup::picturesArrived);
    StationCoverItem item;
    item.setPresenter(&covers);
    item.setStationId(QStringLiteral("0000000000000001"));
    ASSERT_EQ(madeAt(item, int(side), time).pixel(int(side / 2), int(side / 2)), pictureColour);

    constexpr QRgb red = 0xffc02020;
    QImage artwork(300, 300, QImage::Format_RGB32);
    artwork.fill(red);
    Station station = *lineup.stationWithID(QStringLiteral("0000000000000001"));
    station.autoCover = StationMosaic::fromArtworkBytes({pngBytes(artwork)});
    lineup.setStations({Station::placeholder(), station});
    ASSERT_TRUE(covers.cover(station.id).picture.isNull()) << "being decoded";
    EXPECT_EQ(paintedAt(item, int(side)).pixel(int(side / 2), int(side / 2)), pictureColour)
        << "the last picture, not the initials";

    // Decoded, then its card made.
    time.advance(0);
    const QImage made = madeAt(item, int(side), time);
    EXPECT_EQ(made.pixel(int(side / 2), int(side / 2)), red);
    EXPECT_EQ(item.content(), QStringLiteral("picture"));
}

} // namespace station_cover_item_test
