/*
 * Checks the shape and style helpers of PickerControls. It tests the ramp-stop pentagon and the
 * arrow polygons for given rectangles, and the surface, well and button styles returned for the
 * liquid-glass look and the plain look. The expectations are fixed numbers, so any change to these
 * looks shows up here.
 */
#include "presenters/picker/PickerControls.h"

#include <gtest/gtest.h>

namespace picker_controls_test {

// Copies the polygon's points into a list, so a whole shape compares in one expectation.
QList<QPointF> points(const QPolygonF& polygon)
{
    return QList<QPointF>(polygon.begin(), polygon.end());
}

TEST(PickerControls, RampStopHasItsShouldersAFractionOfTheWidthBelowTheTop)
{
    const QPolygonF stop = PickerControls::rampStop(QRectF(0, 0, 12, 15));
    // The shoulders sit 5.4 below the top, which is 0.45 of the 12-point width, and the apex is
    // centred at x = 6.
    EXPECT_EQ(points(stop), (QList<QPointF>{{6, 0}, {12, 5.4}, {12, 15}, {0, 15}, {0, 5.4}}));
}

TEST(PickerControls, ArrowPointsRightOrMirroredLeftWithItsTipAtTheMiddle)
{
    EXPECT_EQ(points(PickerControls::arrow(QRectF(0, 0, 5, 8), false)), (QList<QPointF>{{0, 0}, {5, 4}, {0, 8}}));
    // Mirroring swaps left and right, while the tip stays at half the height, 4.
    EXPECT_EQ(points(PickerControls::arrow(QRectF(0, 0, 5, 8), true)), (QList<QPointF>{{5, 0}, {0, 4}, {5, 8}}));
}

TEST(PickerControls, SurfaceWellAndButtonsInBothLooks)
{
    // White at alpha 43 of 255, passed as the well's edge so the plain look can be seen to keep it
    // as the outline.
    const QColor edge(255, 255, 255, 43);
    for (bool liquid : {false, true}) {
        SCOPED_TRACE(liquid);
        const PickerControls::Surface surface = PickerControls::surface(liquid);
        const PickerControls::Well well = PickerControls::well(edge, false, liquid);
        const PickerControls::Well dim = PickerControls::well(edge, true, liquid);
        const PickerControls::Button ok = PickerControls::button(true, liquid);
        const PickerControls::Button cancel = PickerControls::button(false, liquid);
        // The liquid look has its own fields and ends the pass early; the checks after this branch
        // hold only for the plain look.
        if (liquid) {
            EXPECT_TRUE(surface.liquidGlass);
            EXPECT_EQ(surface.glassCornerRadius, 26);
            EXPECT_EQ(surface.outerPadding, 20);
            EXPECT_NEAR(surface.glassTint.alphaF(), 0.12, 0.01);
            // The whole well fades when disabled.
            EXPECT_TRUE(well.capsule);
            EXPECT_EQ(well.opacity, 1);
            EXPECT_EQ(dim.opacity, 0.45);
            EXPECT_TRUE(ok.systemGlass);
            EXPECT_EQ(ok.tint, QColor(226, 80, 142));
            EXPECT_EQ(cancel.tint.alpha(), 0);
            continue;
        }
        // Dark glass with smoke 0.32, cut to radius 10, a white border at 0.17.
        EXPECT_FALSE(surface.liquidGlass);
        EXPECT_TRUE(surface.backdrop.darkAppearance);
        EXPECT_NEAR(surface.backdrop.tint.alphaF(), 0.32, 0.01);
        EXPECT_EQ(surface.backdrop.tint.rgb(), QColor(Qt::black).rgb());
        EXPECT_EQ(surface.cornerRadius, 10);
        EXPECT_NEAR(surface.border.alphaF(), 0.17, 0.01);
        // Only the fill drops when disabled; the outline stays.
        EXPECT_NEAR(well.fill.alphaF(), 0.1, 0.01);
        EXPECT_NEAR(dim.fill.alphaF(), 0.04, 0.01);
        EXPECT_EQ(well.outline, edge);
        EXPECT_EQ(dim.outline, edge);
        EXPECT_EQ(dim.opacity, 1);
        EXPECT_EQ(well.cornerRadius, 4);
        // OK is a pink key, Cancel and Pink translucent white ones, all at least 58 pt wide.
        EXPECT_EQ(ok.fill.rgb(), QColor(226, 80, 142).rgb());
        EXPECT_NEAR(ok.fill.alphaF(), 0.8, 0.01);
        EXPECT_EQ(cancel.fill.rgb(), QColor(Qt::white).rgb());
        EXPECT_NEAR(cancel.fill.alphaF(), 0.12, 0.01);
        for (const auto& b : {ok, cancel}) {
            EXPECT_EQ(b.text, QColor(Qt::white));
            EXPECT_EQ(b.minimumWidth, 58);
            EXPECT_EQ(b.cornerRadius, 5);
            EXPECT_EQ(b.pressedOpacity, 0.7);
        }
    }
}

} // namespace picker_controls_test
