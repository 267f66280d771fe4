/*
 * Tests the pure panel geometry used by the controller. It covers reading and writing the stored
 * top-right text, choosing the first frame, clamping into a screen area, the two-step resize for
 * the mini player, and the animation timings and curves. Most tests are case tables checked row by
 * row, with SCOPED_TRACE naming the failing row. Rectangles are compared one coordinate at a time
 * through expectRect.
 */
#include "presenters/panel/PanelGeometry.h"

#include <gtest/gtest.h>

#include <optional>

namespace panel_geometry_test {

using namespace PanelGeometry;

// One 1440 × 900 screen with a 25-pixel bar at the top, and a second one to its left.
const QRectF mainArea(0, 25, 1440, 875);
// Lies left of the main screen, so its coordinates are negative, and it is taller than the main
// area.
const QRectF leftArea(-1280, 0, 1280, 1024);
const QSizeF panelSize(350, 220);

// Each coordinate is compared within a few units in the last place, and a failure names the
// coordinate that differs.
void expectRect(const QRectF& actual, const QRectF& expected)
{
    EXPECT_DOUBLE_EQ(actual.x(), expected.x());
    EXPECT_DOUBLE_EQ(actual.y(), expected.y());
    EXPECT_DOUBLE_EQ(actual.width(), expected.width());
    EXPECT_DOUBLE_EQ(actual.height(), expected.height());
}

// Braces, a comma, surrounding spaces, exponents and a leading dot are accepted. Missing braces,
// the wrong count of numbers, a missing comma, trailing text and empty text give nullopt.
TEST(PanelGeometry, TopRightTextParses)
{
    const struct {
        const char* text;
        std::optional<QPointF> point;
    } cases[] = {
        {"{1268, 875}", QPointF(1268, 875)},
        {"{1268.5,875}", QPointF(1268.5, 875)},
        {"  { -1280 ,  -0.25 }  ", QPointF(-1280, -0.25)},
        {"{1.5e3, .5}", QPointF(1500, 0.5)},
        {"1268, 875", std::nullopt},
        {"{a, b}", std::nullopt},
        {"{1268}", std::nullopt},
        {"{1268, 875, 3}", std::nullopt},
        {"{1268 875}", std::nullopt},
        {"{1268, 875}x", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseTopRight(QString::fromUtf8(c.text)), c.point);
    }
}

// Writing drops a fraction of zero and the sign of −0.0, and parsing the written text gives back
// the same point.
TEST(PanelGeometry, TopRightTextRoundTrips)
{
    const struct {
        QPointF point;
        const char* text;
    } cases[] = {
        {{1268, 875}, "{1268, 875}"},
        {{1268.5, -33.25}, "{1268.5, -33.25}"},
        {{-0.0, 0}, "{0, 0}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(topRightText(c.point), QString::fromUtf8(c.text));
        EXPECT_EQ(parseTopRight(topRightText(c.point)), c.point);
    }
}

// A stored top-right becomes a left edge 350 to its left: 1000 − 350 = 650. {1500, 880} spans
// 1150–1500 and still overlaps the main area, so it is kept. {1790, 300} only touches the main
// area's right edge at 1440, so the default is used. With no screens the stored point is used
// unchecked, or the frame sits at (0, 0).
TEST(PanelGeometry, InitialPlacement)
{
    const QRectF current(0, 0, 100, 100);
    const QRectF defaultPlace(1440 - 350 - 12, 25 + 8, 350, 220);
    const QList<QRectF> screens{mainArea, leftArea};
    const struct {
        const char* name;
        std::optional<QString> stored;
        std::optional<QRectF> primary;
        QList<QRectF> areas;
        QRectF expected;
    } cases[] = {
        {"stored point", QStringLiteral("{1000, 300}"), mainArea, screens, {650, 300, 350, 220}},
        {"stored on the second screen", QStringLiteral("{-100, 50}"), mainArea, screens, {-450, 50, 350, 220}},
        {"partly on a screen stays", QStringLiteral("{1500, 880}"), mainArea, screens, {1150, 880, 350, 220}},
        {"no stored point", std::nullopt, mainArea, screens, defaultPlace},
        {"garbage", QStringLiteral("{a, b}"), mainArea, screens, defaultPlace},
        {"on no screen any more", QStringLiteral("{3000, 300}"), mainArea, screens, defaultPlace},
        {"just past the right edge", QStringLiteral("{1790, 300}"), mainArea, screens, defaultPlace},
        {"no screen, stored point", QStringLiteral("{1000, 300}"), std::nullopt, {}, {650, 300, 350, 220}},
        {"no screen, nothing stored", std::nullopt, std::nullopt, {}, {0, 0, 350, 220}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectRect(initialFrame(panelSize, c.stored, c.primary, c.areas, current), c.expected);
    }
}

// Edges are pushed inside the area. A 300 × 200 rect at (900, 600) becomes (700, 525): 1000 − 300
// and 725 − 200. When the rect is bigger than the area, its right edge and top edge are kept
// inside: 1000 − 1200 = −200, and y is 25.
TEST(PanelGeometry, ClampKeepsTheTopEdgeReachable)
{
    const QRectF area(0, 25, 1000, 700);
    const struct {
        const char* name;
        QRectF rect;
        QRectF expected;
    } cases[] = {
        {"inside", {100, 100, 300, 200}, {100, 100, 300, 200}},
        {"past the left and top", {-50, 0, 300, 200}, {0, 25, 300, 200}},
        {"past the right and bottom", {900, 600, 300, 200}, {700, 525, 300, 200}},
        {"too big: right edge and top edge win", {-50, 0, 1200, 800}, {-200, 25, 1200, 800}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectRect(clampInto(c.rect, area), c.expected);
    }
}

// immediate is the new size at the old top-right; target is where it then moves. Entering from (5,
// 300, 350, 220) gives 355 − 240 = 115, then the right edge less 10: 1190. A panel at y 880 is
// clamped to 900 − 80 = 820. Leaving goes back to the clamped full frame, here (0, 900 − 220 =
// 680). If the full frame is absent or off the screen, the panel stays where it grew. With no
// screen, the target is the old right edge less 240 and 10: 450 − 250 = 200.
TEST(PanelGeometry, ResizeForMini)
{
    const QSizeF mini(240, 80);
    const QSizeF full(350, 220);
    const struct {
        const char* name;
        QRectF oldFrame;
        QSizeF newSize;
        bool entering;
        std::optional<QRectF> fullFrame;
        std::optional<QRectF> area;
        QRectF immediate;
        QRectF target;
    } cases[] = {
        {"entering near the left edge snaps right at the same top", {5, 300, 350, 220}, mini, true, std::nullopt,
         mainArea, {115, 300, 240, 80}, {1440 - 240 - 10, 300, 240, 80}},
        {"entering clamps a panel below the area", {500, 880, 350, 220}, mini, true, std::nullopt, mainArea,
         {610, 820, 240, 80}, {1190, 820, 240, 80}},
        {"leaving restores the full top-left", {1190, 300, 240, 80}, full, false, QRectF(100, 200, 350, 220),
         mainArea, {1080, 300, 350, 220}, {100, 200, 350, 220}},
        {"leaving clamps the restored top-left", {1190, 300, 240, 80}, full, false, QRectF(-300, 850, 350, 220),
         mainArea, {1080, 300, 350, 220}, {0, 680, 350, 220}},
        {"leaving with a full frame off the screen grows from the top-right", {1000, 300, 240, 80}, full, false,
         QRectF(-900, 200, 350, 220), mainArea, {890, 300, 350, 220}, {890, 300, 350, 220}},
        {"leaving without a full frame grows from the top-right", {1000, 300, 240, 80}, full, false, std::nullopt,
         mainArea, {890, 300, 350, 220}, {890, 300, 350, 220}},
        {"no screen: stays within the old frame", {100, 100, 350, 220}, mini, true, std::nullopt, std::nullopt,
         {210, 100, 240, 80}, {200, 100, 240, 80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MiniResize resize = resizeForMini(c.oldFrame, c.newSize, c.entering, c.fullFrame, c.area);
        expectRect(resize.immediate, c.immediate);
        expectRect(resize.target, c.target);
    }
}

TEST(PanelGeometry, AnimationTimings)
{
    EXPECT_DOUBLE_EQ(hideDuration(false), 0.2);
    EXPECT_DOUBLE_EQ(hideDuration(true), 0.12);
    EXPECT_DOUBLE_EQ(showDuration(false), 0.28);
    EXPECT_DOUBLE_EQ(showDuration(true), 0.15);
    // slidUp moves a frame 14 pixels up and keeps its size.
    expectRect(slidUp(QRectF(10, 100, 350, 220)), QRectF(10, 86, 350, 220));

    // Both curves start at rest and end at 1; the hide lags early, the show leads.
    for (const QEasingCurve& curve : {hideCurve(), showCurve()}) {
        EXPECT_NEAR(curve.valueForProgress(0), 0, 1e-6);
        EXPECT_NEAR(curve.valueForProgress(1), 1, 1e-6);
    }
    // At half the time the hide has covered under 0.4 of its way and the show over 0.85.
    EXPECT_LT(hideCurve().valueForProgress(0.5), 0.4);
    EXPECT_GT(showCurve().valueForProgress(0.5), 0.85);
}

} // namespace panel_geometry_test
