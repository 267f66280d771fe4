#include "presenters/player/RollMarkerPresenter.h"

#include "look/ThemePalette.h"
#include "radio/DialMotion.h"
#include "radio/Radio.h"
#include "support/RadioFixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace roll_marker_presenter_test {

TEST(RollMarkerShape, PointerPointsDown)
{
    const QPolygonF shape = RollMarkerPresenter::pointerShape(QRectF(10, 20, 13, 8));
    ASSERT_GE(shape.size(), 3);
    EXPECT_EQ(shape[0], QPointF(10, 20));
    EXPECT_EQ(shape[1], QPointF(23, 20));
    EXPECT_EQ(shape[2], QPointF(16.5, 28));
}

TEST(RollMarkerShape, PointersAtBothEndsJoinedByTheStem)
{
    const QPainterPath marker = RollMarkerPresenter::shape(QSizeF(13, 104));
    EXPECT_EQ(marker.boundingRect(), QRectF(0, 0, 13, 104));
    // The pointers are as wide as the marker at its ends and meet the stem in the middle.
    for (const QPointF inside : {QPointF(1, 0.5), QPointF(12, 0.5), QPointF(6.5, 7.5), QPointF(6.5, 52),
                                 QPointF(1, 103.5), QPointF(12, 103.5), QPointF(6.5, 100)})
        EXPECT_TRUE(marker.contains(inside)) << inside.x() << ", " << inside.y();
    // Beside the pointers' tips and the stem: nothing.
    for (const QPointF outside : {QPointF(2, 7), QPointF(11, 7), QPointF(4, 52), QPointF(9, 52), QPointF(2, 97)})
        EXPECT_FALSE(marker.contains(outside)) << outside.x() << ", " << outside.y();
    // In a wider item the marker stands in the middle.
    EXPECT_EQ(RollMarkerPresenter::shape(QSizeF(21, 104)).boundingRect(), QRectF(4, 0, 13, 104));
}

class RollMarkerPresenterTest : public RadioFixture {};

TEST_F(RollMarkerPresenterTest, ShowsWhileTheDiceRoll)
{
    Radio& r = makeRadio();
    RollMarkerPresenter marker(r.dialMotion());
    QSignalSpy shown(&marker, &RollMarkerPresenter::shownChanged);
    EXPECT_FALSE(marker.shown());
    r.dialMotion().setIsRolling(true);
    EXPECT_TRUE(marker.shown());
    r.dialMotion().setIsRolling(false);
    EXPECT_FALSE(marker.shown());
    EXPECT_EQ(shown.count(), 2);
}

TEST(RollMarkerLook, PinkWithADarkEdgeOverTheCoverArea)
{
    EXPECT_EQ(RollMarkerPresenter::fill(), Palette::markerPink().color());
    EXPECT_EQ(RollMarkerPresenter::edge(), Palette::classicInk().color(0.9));
    EXPECT_EQ(RollMarkerPresenter::width(), 13);
    // 8 pt over and under the strip's 88-pt cover area.
    EXPECT_EQ(RollMarkerPresenter::height(), 88 + 2 * 8);
    EXPECT_EQ(RollMarkerPresenter::fadeMilliseconds(), 250);
}

} // namespace roll_marker_presenter_test
