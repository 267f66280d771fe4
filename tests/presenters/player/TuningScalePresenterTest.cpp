/*
 * Pins the pure tuning-scale geometry to exact numbers and checks the presenter that drives it.
 * Tuning::geometry turns a width, a height and a numbers flag into stroke, inset and zones, from
 * which ticks, labels, needle rectangle and glow radius follow. TuningScalePresenter keeps elapsed
 * time from the fixture clock and moves the needle on each frame(). It takes reduced motion from
 * the global defaults and its colours from the appearance.
 */
#include "look/ThemePalette.h"
#include "platform/files/Defaults.h"
#include "platform/screen/ReduceMotion.h"
#include "presenters/player/TuningScalePresenter.h"
#include "support/RadioFixture.h"

#include <QSignalSpy>

#include <cmath>

#include <gtest/gtest.h>

namespace tuning_scale_presenter_test {

TEST(TuningGeometryTest, StripWithoutNumbers)
{
    // A 200 by 14 strip without numbers has stroke 1 and inset 1.
    const Tuning::Geometry g = Tuning::geometry(200, 14, false);
    EXPECT_DOUBLE_EQ(g.stroke, 1);
    EXPECT_DOUBLE_EQ(g.inset, 1);
    const QList<Tuning::Tick> ticks = Tuning::ticks(g);
    // With 41 ticks and every eighth long, the long ticks are 0, 8, 16, 24, 32 and 40: six in all.
    ASSERT_EQ(ticks.size(), 41);
    int longTicks = 0;
    for (int i = 0; i < ticks.size(); ++i) {
        SCOPED_TRACE(i);
        const Tuning::Tick& tick = ticks[i];
        EXPECT_EQ(tick.isLong, i % 8 == 0);
        longTicks += tick.isLong ? 1 : 0;
        EXPECT_NEAR(tick.rect.height(), tick.isLong ? 8.68 : 4.76, 1e-9);
        EXPECT_DOUBLE_EQ(tick.rect.bottom(), 14);
        EXPECT_DOUBLE_EQ(tick.opacity, tick.isLong ? 0.9 : 0.4);
    }
    EXPECT_EQ(longTicks, 6);
    // The end ticks are centred on the insets.
    EXPECT_DOUBLE_EQ(ticks.first().rect.center().x(), 1);
    // Insets of 1 leave 198 pixels between the end ticks, 4.95 per gap over the 40 gaps.
    EXPECT_DOUBLE_EQ(ticks.last().rect.center().x(), 199);
    EXPECT_TRUE(Tuning::labels(g, false).isEmpty());

    const QRectF needle = Tuning::needleRect(g, 0.5);
    EXPECT_EQ(needle, QRectF(99, 0, 2, 14));
    EXPECT_DOUBLE_EQ(Tuning::glowBlurRadius(g), 3.2);
}

TEST(TuningGeometryTest, ScaleWithNumbers)
{
    const double width = 460;
    const Tuning::Geometry g = Tuning::geometry(width, 54, true);
    // With numbers, a height of 54 gives 16.2 for the labels, ticks ending at 33.75, and an inset
    // of 14.58 at each end.
    EXPECT_NEAR(g.labelSize, 16.2, 1e-9);
    EXPECT_NEAR(g.tickZone, 33.75, 1e-9);
    EXPECT_DOUBLE_EQ(g.stroke, 2);
    EXPECT_NEAR(g.inset, 0.27 * 54, 1e-9);

    const QList<Tuning::Label> labels = Tuning::labels(g, true);
    const QStringList expected{"88", "92", "96", "100", "104", "108"};
    ASSERT_EQ(labels.size(), expected.size());
    const QList<Tuning::Tick> ticks = Tuning::ticks(g);
    for (int k = 0; k < labels.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(labels[k].text, expected[k]);
        EXPECT_NEAR(labels[k].centre.y(), 45.9, 1e-9);
        EXPECT_NEAR(labels[k].size, 16.2, 1e-9);
        // Each number stands under its long tick.
        EXPECT_NEAR(labels[k].centre.x(), ticks[8 * k].rect.center().x(), 1e-9);
        EXPECT_NEAR(ticks[8 * k].rect.bottom(), 33.75, 1e-9);
    }
}

TEST(TuningGeometryTest, StrokeRoundsHalvesUpAndNeverFallsBelowOne)
{
    struct Case {
        double height;
        double stroke;
    };
    // Each pair brackets a step in the stroke, 29 and 30, then 49 and 50; height 2 checks that it
    // stays at 1.
    for (const Case& c : {Case{2, 1}, Case{29, 1}, Case{30, 2}, Case{49, 2}, Case{50, 3}}) {
        SCOPED_TRACE(c.height);
        EXPECT_DOUBLE_EQ(Tuning::geometry(100, c.height, false).stroke, c.stroke);
    }
}

TEST(TuningNeedleTest, WandersWithinTheScaleAndStandsStillWithReducedMotion)
{
    // At t = 0 the needle sits at 0.5 + 0.1·sin(1.1), about 0.589, not at the centre.
    EXPECT_NEAR(Tuning::needlePosition(0, false), 0.5 + 0.1 * std::sin(1.1), 1e-12);
    EXPECT_NEAR(Tuning::needlePosition(0, false), 0.589, 1e-3);
    double low = 1;
    double high = 0;
    // Two minutes are sampled every 0.05 s; with reduced motion every sample is exactly 0.5.
    for (double t = 0; t < 120; t += 0.05) {
        const double p = Tuning::needlePosition(t, false);
        low = std::min(low, p);
        high = std::max(high, p);
        ASSERT_EQ(Tuning::needlePosition(t, true), 0.5) << t;
    }
    EXPECT_GE(low, 0.04);
    EXPECT_LE(high, 0.96);
    // It really searches: most of the scale is crossed.
    EXPECT_LT(low, 0.2);
    EXPECT_GT(high, 0.8);
    // A NaN time yields the lower bound 0.04 rather than NaN.
    EXPECT_EQ(Tuning::needlePosition(std::nan(""), false), 0.04);
}

class TuningScaleTest : public RadioFixture {};

TEST_F(TuningScaleTest, NeedleFollowsTimeFromTheStartAndRestarts)
{
    TuningScalePresenter scale(environment.appearance());
    scale.setWidth(200);
    scale.setHeight(14);
    QSignalSpy needle(&scale, &TuningScalePresenter::needleChanged);
    time.advance(1);
    // One second on the clock and one frame give elapsed 1 and exactly one needleChanged.
    scale.frame();
    EXPECT_DOUBLE_EQ(scale.elapsed(), 1);
    EXPECT_DOUBLE_EQ(scale.needlePosition(), Tuning::needlePosition(1, false));
    EXPECT_EQ(needle.count(), 1);
    scale.restart();
    EXPECT_DOUBLE_EQ(scale.elapsed(), 0);
    EXPECT_EQ(scale.tickList().size(), 41);
    EXPECT_EQ(scale.accessibleName(), QStringLiteral("Tuning"));

    // Reduced motion comes from the global defaults domain. After it is set, a frame leaves the
    // needle at 0.5, which at 200 by 14 is the rect (99, 0, 2, 14).
    environment.defaults().setValueIn(Defaults::globalDomain, ReduceMotion::key, true);
    EXPECT_TRUE(scale.reduceMotion());
    EXPECT_FALSE(scale.animates());
    time.advance(2);
    scale.frame();
    EXPECT_EQ(scale.needlePosition(), 0.5);
    EXPECT_EQ(scale.needleRect(), QRectF(99, 0, 2, 14));
}

TEST_F(TuningScaleTest, NeedleTakesTheInkUnderTheCustomTheme)
{
    Appearance& look = environment.appearance();
    TuningScalePresenter scale(look);
    QSignalSpy colours(&scale, &TuningScalePresenter::colorsChanged);
    look.setDayTheme(ThemeStyle::Custom);
    look.setNightTheme(ThemeStyle::Custom);
    EXPECT_GT(colours.count(), 0);
    EXPECT_EQ(scale.ink(), Palette::themeInk(look));
    EXPECT_EQ(scale.needle(), Palette::themeInk(look));
}

} // namespace tuning_scale_presenter_test
