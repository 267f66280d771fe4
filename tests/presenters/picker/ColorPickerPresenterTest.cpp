/*
 * Tests ColorPickerPresenter over a real PickerModel and the Appearance of a TestEnvironment. It
 * covers the pointer mapping of the colour square, hue bar, noise slider and colour ramp, the
 * ring's colour and place, channel and swatch editing, style sizes for both looks, the drawn
 * images, and OK and Cancel. The fixture seeds known custom, ramp and accent colours, and open()
 * builds a fresh model and presenter for a target, so each check starts from those values.
 * Geometry is in points on a 168-point square and a 286-point ramp; the images come out at twice
 * those sizes.
 */
#include "presenters/picker/ColorPickerPresenter.h"

#include "support/TestEnvironment.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace color_picker_presenter_test {

using Stop = PickerModel::Stop;
using Target = PickerModel::Target;

RGB hex(const char* text)
{
    return RGB::fromHex(text);
}

class ColorPickerPresenterTest : public ::testing::Test {
protected:
    // Each opening snapshots these seeded values. The tests below rely on them: 33CC99 as the
    // accent, 5B8DEF and FF8800 as the custom and ramp colours, and stops at 0.25 and 0.75.
    ColorPickerPresenterTest()
    {
        look().colors().setCustomColor(hex("5B8DEF"));
        look().colors().setCustomRampColor(hex("FF8800"));
        look().colors().setCustomRampStart(0.25);
        look().colors().setCustomRampEnd(0.75);
        look().colors().setCustomRampOn(true);
        look().colors().setGlassAccent(hex("33CC99"));
    }
    Appearance& look() { return environment.appearance(); }

    ColorPickerPresenter& open(Target target, bool liquid = false)
    {
        // The old presenter, built on *model, is dropped before that model is replaced, so no
        // presenter outlives the model it was given.
        presenter.reset();
        // The sampler factory yields no sampler; these tests do not exercise screen picking.
        model = std::make_unique<PickerModel>(target, look(), [] { return nullptr; });
        // Each call of the closing callback bumps done, which the OK and Cancel test counts.
        presenter = std::make_unique<ColorPickerPresenter>(*model, [this] { ++done; }, look(), liquid);
        return *presenter;
    }

    // Declared before model and presenter, so it is destroyed after both of them.
    TestEnvironment environment;
    std::unique_ptr<PickerModel> model;
    std::unique_ptr<ColorPickerPresenter> presenter;
    int done = 0;
};

TEST_F(ColorPickerPresenterTest, SquareAndHueBarMapThePointerClampedAndWriteThrough)
{
    auto& p = open(Target::GlassAccent);
    // Rows follow s = x / 168 and v = 1 - y / 168, clamped to 0...1. So (84, 42) gives 0.5 and
    // 0.75, (-30, -5) clamps to 0 and 1, and (400, 900) clamps to 1 and 0.
    const struct {
        double x, y;
        double s, v;
    } squares[] = {
        {0, 0, 0, 1}, {84, 42, 0.5, 0.75}, {168, 168, 1, 0}, {-30, -5, 0, 1}, {400, 900, 1, 0},
    };
    for (const auto& c : squares) {
        SCOPED_TRACE(c.x);
        p.dragSquare(c.x, c.y);
        EXPECT_DOUBLE_EQ(model->s(), c.s);
        EXPECT_DOUBLE_EQ(model->v(), c.v);
        // Every drag writes straight into the accent, so the stored accent matches the model's
        // colour after each step.
        EXPECT_EQ(look().colors().glassAccent(), model->color());
    }
    // The hue runs upward as h = 1 - y / 168, clamped. For example, y = 42 gives 0.75, and the
    // marker then sits at 168 * 0.25 - 4 = 38.
    const struct {
        double y, h;
    } hues[] = {{0, 1}, {42, 0.75}, {168, 0}, {-10, 1}, {500, 0}};
    for (const auto& c : hues) {
        p.dragHue(c.y);
        EXPECT_DOUBLE_EQ(model->h(), c.h);
        EXPECT_DOUBLE_EQ(p.hueMarkerOffset(), 168 * (1 - c.h) - 4);
    }
}

TEST_F(ColorPickerPresenterTest, TheNoiseKnobTravelsWhollyInsideItsSlider)
{
    ColorPickerPresenter& p = open(Target::Custom);
    // Half the knob: the inset its centre keeps from each end of the slider.
    const double radius = ColorPickerPresenter::noiseKnobSize / 2;
    // The pointer's place in the slider, the grain it sets and the knob's centre.
    const struct {
        double x;
        double noise;
        double knobX;
    } cases[] = {
        {-10, 0, radius}, {0, 0, radius}, {radius, 0, radius}, {29, 0.5, 29},
        {58 - radius, 1, 58 - radius}, {58, 1, 58 - radius}, {80, 1, 58 - radius},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        // Pointer places up to radius give no grain, and from 58 - radius on give full grain. The
        // midpoint 29 gives 0.5, so between the insets the knob's centre follows the pointer, and
        // outside them it stops at an inset.
        p.dragNoise(c.x);
        EXPECT_DOUBLE_EQ(look().colors().customNoise(), c.noise);
        EXPECT_DOUBLE_EQ(p.noiseKnobX(), c.knobX);
        // Never past the slider's ends, where the label stands beside it.
        EXPECT_GE(p.noiseKnobX() - radius, 0);
        EXPECT_LE(p.noiseKnobX() + radius, ColorPickerPresenter::noiseWidth);
    }
}

TEST_F(ColorPickerPresenterTest, RingIsBlackOnlyOnLightWeakColours)
{
    auto& p = open(Target::GlassAccent);
    // The rows pin the black ring to saturation at most 0.44 and value at least 0.56. Raising s to
    // 0.45, lowering v to 0.55, or strong saturation 0.9 turns it white.
    const struct {
        double s, v;
        bool black;
    } cases[] = {{0.2, 0.9, true}, {0.45, 0.9, false}, {0.2, 0.55, false}, {0.44, 0.56, true}, {0.9, 0.9, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s);
        model->setS(c.s);
        model->setV(c.v);
        EXPECT_EQ(p.ringColor(), c.black ? QColor(Qt::black) : QColor(Qt::white));
        // The ring is centred on the chosen point. For example, s = 0.2 and v = 0.9 give (33.6 -
        // 5.5, 16.8 - 5.5) = (28.1, 11.3).
        EXPECT_EQ(p.ringOffset(), QPointF(c.s * 168 - 5.5, (1 - c.v) * 168 - 5.5));
    }
}

TEST_F(ColorPickerPresenterTest, CurrentSwatchIsWhatTheEditedColourWasAtOpening)
{
    auto& accent = open(Target::GlassAccent);
    model->setFromRGB(hex("000000"));
    // The swatch keeps the accent found at opening, although the model has just gone to black.
    EXPECT_EQ(accent.currentRGB(), hex("33CC99"));
    accent.backToCurrent();
    EXPECT_EQ(look().colors().glassAccent().text(), QStringLiteral("33CC99"));
    // backToPink sets the accent to FFB2C6 whatever the opening value was.
    accent.backToPink();
    EXPECT_EQ(look().colors().glassAccent().text(), QStringLiteral("FFB2C6"));

    auto& custom = open(Target::Custom);
    model->setFromRGB(hex("000000"));
    EXPECT_EQ(custom.currentRGB(), hex("5B8DEF"));
    // With the end stop selected, the current swatch shows the ramp colour from the opening rather
    // than the custom colour, and backToCurrent restores that ramp colour.
    model->selectStop(Stop::End);
    model->setFromRGB(hex("FFFFFF"));
    EXPECT_EQ(custom.currentRGB(), hex("FF8800"));
    custom.backToCurrent();
    EXPECT_EQ(look().colors().customRampColor().text(), QStringLiteral("FF8800"));
}

TEST_F(ColorPickerPresenterTest, ChannelFieldsTakeWholeNumbersClampedAndSnapBackOtherwise)
{
    // German groups thousands with a dot and writes decimals with a comma, so 1.000 and 12,5 are
    // numbers in this locale, yet both must be refused. The default locale is put back to C at the
    // end.
    QLocale::setDefault(QLocale(QLocale::German));
    auto& p = open(Target::GlassAccent);  // 33CC99 = 51, 204, 153
    EXPECT_EQ(p.redText(), QStringLiteral("51"));
    // Out-of-range numbers clamp: 300 makes red FF and -4 makes green 00. The padded " 16 " is
    // trimmed and sets blue to 16, hex 10. Every other text leaves 33CC99 in place.
    const struct {
        int channel;
        QString text;
        const char* colour;
    } cases[] = {
        {0, QStringLiteral("300"), "FFCC99"}, {1, QStringLiteral("-4"), "330099"}, {2, QStringLiteral(" 16 "), "33CC10"},
        {0, QStringLiteral("1.000"), "33CC99"},  // grouping is refused
        {0, QStringLiteral("12,5"), "33CC99"},   {0, QStringLiteral("abc"), "33CC99"}, {0, QString(), "33CC99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Accent and model are both reset, so every commit starts from 33CC99.
        look().colors().setGlassAccent(hex("33CC99"));
        model->setFromRGB(hex("33CC99"));
        int refreshed = 0;
        // Connected only around the commit, so the count covers the refreshes caused by this one
        // entry, rejected entries included.
        auto connection = QObject::connect(&p, &ColorPickerPresenter::changed, [&] { ++refreshed; });
        p.commitChannel(c.channel, c.text);
        QObject::disconnect(connection);
        EXPECT_EQ(look().colors().glassAccent().text(), QString::fromLatin1(c.colour));
        EXPECT_GE(refreshed, 1);  // the field shows the colour again
    }
    model->setFromRGB(hex("FFFFFF"));
    // The channel texts follow the model: white gives 255 in blue.
    EXPECT_EQ(p.blueText(), QStringLiteral("255"));
    QLocale::setDefault(QLocale::c());
}

TEST_F(ColorPickerPresenterTest, RampGeometryFollowsTheStops)
{
    auto& p = open(Target::Custom);
    EXPECT_EQ(p.style()->rampWidth(), 286);
    // Markers sit 6 points left of their stop: 286 * 0.25 = 71.5 gives 65.5. The selection line
    // sits 0.5 left of the stop, at 71.
    EXPECT_DOUBLE_EQ(p.ramp()->startMarkerX(), 286 * 0.25 - 6);
    EXPECT_DOUBLE_EQ(p.ramp()->endMarkerX(), 286 * 0.75 - 6);
    EXPECT_DOUBLE_EQ(p.ramp()->selectionLineX(), 286 * 0.25 - 0.5);
    EXPECT_EQ(p.ramp()->positionText(), QStringLiteral("Pos 0.25"));
    model->selectStop(Stop::End);
    EXPECT_DOUBLE_EQ(p.ramp()->selectionLineX(), 286 * 0.75 - 0.5);
    EXPECT_EQ(p.ramp()->positionText(), QStringLiteral("Pos 0.75"));
    // With the second colour gone, the text no longer gives a position.
    model->removeRampColor();
    EXPECT_EQ(p.ramp()->positionText(), QStringLiteral("One color"));
    EXPECT_DOUBLE_EQ(p.ramp()->startMarkerX(), -6);  // at the left end, wherever the start stop is
}

TEST_F(ColorPickerPresenterTest, RampDragSelectsTheNearerStopAndMovesItOnlyAfterSidewaysTravel)
{
    // x in the hit area: position p = (x - 6) / 286.
    auto xAt = [](double p) { return p * 286 + 6; };
    // A press picks the nearer stop. On a tie with both stops at 0.5, the side of the press
    // decides, and a press right at them takes start. A moved stop is clamped to 0...1 and to the
    // other stop, so it can meet that stop but not pass it.
    const struct {
        const char* name;
        double start, end;  // the stops
        double press, to;   // positions of the pointer
        Stop selected;
        double movedStart, movedEnd;
    } cases[] = {
        {"click near start selects it", 0.25, 0.75, 0.3, 0.3, Stop::Start, 0.25, 0.75},
        {"click near end selects it", 0.25, 0.75, 0.7, 0.7, Stop::End, 0.25, 0.75},
        {"drag start", 0.25, 0.75, 0.25, 0.4, Stop::Start, 0.4, 0.75},
        {"drag end past the left edge pins at start", 0.25, 0.75, 0.75, -1, Stop::End, 0.25, 0.25},
        {"drag start past the right edge stops at end", 0.25, 0.75, 0.25, 2, Stop::Start, 0.75, 0.75},
        {"tie left of the stops takes start", 0.5, 0.5, 0.4, 0.1, Stop::Start, 0.1, 0.5},
        {"tie at the stops takes start, which cannot pass end", 0.5, 0.5, 0.5, 0.9, Stop::Start, 0.5, 0.5},
        {"tie right of the stops takes end", 0.5, 0.5, 0.6, 0.9, Stop::End, 0.5, 0.9},
        {"end cannot pass start", 0.5, 0.5, 0.6, 0.2, Stop::End, 0.5, 0.5},
        {"drag end to the right edge", 0.2, 0.5, 0.5, 3, Stop::End, 0.2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // End goes in first, so start is never set while a smaller end from the previous case is
        // still stored.
        look().colors().setCustomRampEnd(c.end);
        look().colors().setCustomRampStart(c.start);
        auto& p = open(Target::Custom);
        if (c.selected == Stop::Start)
            model->selectStop(Stop::End);  // so that the press has something to change
        // A press is a drag whose start and current x are equal; it selects the nearer stop
        // without moving it.
        p.ramp()->drag(xAt(c.press), xAt(c.press));
        ASSERT_TRUE(p.ramp()->dragging().has_value());
        EXPECT_EQ(*p.ramp()->dragging(), c.selected);
        EXPECT_EQ(model->stop(), c.selected);
        // Then the pointer travels to the target and is released, which clears the dragging stop.
        p.ramp()->drag(xAt(c.press), xAt(c.to));
        p.ramp()->endDrag();
        EXPECT_FALSE(p.ramp()->dragging().has_value());
        EXPECT_DOUBLE_EQ(look().colors().customRampStart(), c.movedStart);
        EXPECT_DOUBLE_EQ(look().colors().customRampEnd(), c.movedEnd);
    }
}

TEST_F(ColorPickerPresenterTest, RampMovesNothingForSmallOrVerticalTravelOrWithOneColour)
{
    auto& p = open(Target::Custom);
    const double press = 0.25 * 286 + 6;
    p.ramp()->drag(press, press + 1);  // 1 pt: still a click
    p.ramp()->drag(press, press - 1);
    p.ramp()->drag(press, press);      // any vertical travel reports the same x
    EXPECT_DOUBLE_EQ(look().colors().customRampStart(), 0.25);
    // 1.5 points passes the click threshold, so start moves by 1.5 / 286 of the ramp.
    p.ramp()->drag(press, press + 1.5);
    EXPECT_NEAR(look().colors().customRampStart(), 0.25 + 1.5 / 286, 1e-12);
    p.ramp()->endDrag();

    // With the ramp off, a drag neither begins nor moves the start stop from where the last drag
    // left it.
    look().colors().setCustomRampOn(false);
    p.ramp()->drag(press, press + 50);
    EXPECT_FALSE(p.ramp()->dragging().has_value());
    EXPECT_NEAR(look().colors().customRampStart(), 0.25 + 1.5 / 286, 1e-12);
}

TEST_F(ColorPickerPresenterTest, SizesFollowTheSystemLook)
{
    const struct {
        bool liquid;
        double padding, square, hue, swatch, ramp, button, sampler, fieldH, fieldV;
    } cases[] = {
        {true, 16, 14, 7, 10, 8, 24, 9, 9, 3.5},
        {false, 12, 4, 3, 4, 3, 20, 6, 5, 2.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.liquid);
        auto& p = open(Target::Custom, c.liquid);
        EXPECT_EQ(p.style()->padding(), c.padding);
        EXPECT_EQ(p.style()->squareRadius(), c.square);
        EXPECT_EQ(p.style()->hueRadius(), c.hue);
        EXPECT_EQ(p.style()->swatchRadius(), c.swatch);
        EXPECT_EQ(p.style()->rampRadius(), c.ramp);
        EXPECT_EQ(p.style()->rampButtonWidth(), c.button);
        EXPECT_EQ(p.style()->samplerPadding(), c.sampler);
        EXPECT_EQ(p.style()->fieldPaddingH(), c.fieldH);
        EXPECT_EQ(p.style()->fieldPaddingV(), c.fieldV);
    }
}

TEST_F(ColorPickerPresenterTest, PicturesShowTheHueAndTheGradient)
{
    auto& p = open(Target::GlassAccent);
    model->setH(0);
    QImage square = p.squareImage();
    // The square is drawn at twice its 168-point size, so pixel 335 is its right edge.
    ASSERT_EQ(square.size(), QSize(336, 336));
    EXPECT_EQ(square.pixelColor(335, 0).name(), QStringLiteral("#ff0000"));  // top right: the pure hue
    EXPECT_EQ(square.pixelColor(0, 0).name(), QStringLiteral("#ffffff"));
    // Bottom left is value 0, black up to rounding.
    EXPECT_LT(square.pixelColor(0, 335).value(), 3);
    const QImage hues = p.hueBarImage();
    // Red at both ends.
    for (int y : {0, hues.height() - 1}) {
        EXPECT_GT(hues.pixelColor(10, y).red(), 250);
        EXPECT_LT(std::max(hues.pixelColor(10, y).green(), hues.pixelColor(10, y).blue()), 12);
    }
    // Half way down the bar the hue is 0.5, which is cyan.
    EXPECT_GT(hues.pixelColor(10, hues.height() / 2).blue(), 200);  // cyan in the middle

    auto& custom = open(Target::Custom);
    const QImage ramp = custom.ramp()->image();
    // 572 pixels is the 286-point ramp at twice scale. Pixels 2 and 569 lie outside the stops at
    // 0.25 and 0.75, so they show the plain start and end colours.
    ASSERT_EQ(ramp.width(), 572);
    EXPECT_EQ(ramp.pixelColor(2, 8).name(), QStringLiteral("#5b8def"));
    EXPECT_EQ(ramp.pixelColor(569, 8).name(), QStringLiteral("#ff8800"));
}

TEST_F(ColorPickerPresenterTest, CancelRestoresThenClosesOkOnlyCloses)
{
    auto& p = open(Target::Custom);
    // (0, 0) is saturation 0 and value 1, which is white, and OK keeps it.
    p.dragSquare(0, 0);
    p.ok();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(look().colors().customColor(), hex("FFFFFF"));
    auto& q = open(Target::Custom);
    // (168, 168) gives black. Cancel puts back the white this opening found, and it still counts
    // as closing.
    q.dragSquare(168, 168);
    q.cancel();
    EXPECT_EQ(done, 2);
    EXPECT_EQ(look().colors().customColor(), hex("FFFFFF"));  // the colour this opening found
    EXPECT_TRUE(model->cancelled());
    EXPECT_EQ(q.title(), QStringLiteral("Custom Theme"));
}

} // namespace color_picker_presenter_test
