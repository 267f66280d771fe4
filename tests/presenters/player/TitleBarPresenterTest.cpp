/*
 * Tests the title bar's padded hit areas and its window dot look. It also tests the presenter
 * built from speakers, dial motion, a shared PlayerHover and the appearance, which follows their
 * changes and turns dot presses into requests. hex compares colours as uppercase ARGB text, so
 * alpha counts too.
 */
#include "look/ThemePalette.h"
#include "presenters/player/PlayerHover.h"
#include "presenters/player/TitleBarPresenter.h"
#include "radio/Radio.h"
#include "radio/Speakers.h"
#include "support/RadioFixture.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace title_bar_presenter_test {

QString hex(const QColor& c)
{
    return c.name(QColor::HexArgb).toUpper();
}

// ----- Enlarged hit areas

TEST(TitleBarHitArea, ClicksCountWithinThePaddingOnly)
{
    const QRectF dot(100, 100, 12, 12);
    const QRectF icon(100, 100, 14, 14);
    struct Case {
        const char* name;
        QRectF drawn;
        HitPadding padding;
        QPointF point;
        bool hit;
    };
    // Points are measured from a 12 pt dot or 14 pt icon drawn at (100, 100). Dots take 3 pt
    // beside them but not 4, 5 on the right over a cover, and 6 below. Symbol keys take 5 pt
    // above, but 7 above or 7 below the bottom at 114 misses. The speaker key takes at least 6 on
    // the left, the dial name less than 5.
    const Case cases[] = {
        {"3 pt left of a dot", dot, TitleBarLook::windowDotPadding(false), {97, 106}, true},
        {"4 pt left of a dot", dot, TitleBarLook::windowDotPadding(false), {96, 106}, false},
        {"5 pt right of a dot on a cover", dot, TitleBarLook::windowDotPadding(true), {117, 106}, true},
        {"6 pt below a dot", dot, TitleBarLook::windowDotPadding(false), {106, 118}, true},
        {"7 pt above a symbol key", icon, TitleBarLook::titleIconPadding(), {107, 93}, false},
        {"7 pt below a symbol key", icon, TitleBarLook::titleIconPadding(), {107, 121}, false},
        {"5 pt above a symbol key", icon, TitleBarLook::titleIconPadding(), {107, 95}, true},
        {"6 pt left of the speaker", icon, TitleBarLook::speakerKeyPadding(), {94, 107}, true},
        {"5 pt left of the dial name", icon, TitleBarLook::dialSwitchPadding(), {95, 107}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TitleBarLook::hits(c.drawn, c.padding, c.point), c.hit);
    }
}

// ----- Window dots

TEST(TitleBarDots, ColoursSymbolsAndLook)
{
    const auto& dots = TitleBarLook::windowDots();
    ASSERT_EQ(dots.size(), 3);
    EXPECT_EQ(dots[0].colour.text(), RGB::fromText(QStringLiteral("FF5F57"))->text());
    EXPECT_EQ(dots[1].colour.text(), RGB::fromText(QStringLiteral("FEBC2E"))->text());
    EXPECT_EQ(dots[2].colour.text(), RGB::fromText(QStringLiteral("28C840"))->text());
    EXPECT_EQ(dots[1].help, QStringLiteral("Minimize to the cover"));

    EXPECT_EQ(TitleBarLook::dotSymbolSize(QStringLiteral("plus")), 7.5);
    EXPECT_EQ(TitleBarLook::dotSymbolSize(dots[2].symbol), 5.5);
    EXPECT_EQ(TitleBarLook::dotSymbolSize(dots[0].symbol), 6.5);

    const QColor edge(Qt::red);
    struct Case {
        bool onArt;
        ThemeStyle theme;
        QColor outline;
        double width;
    };
    // Off the art, Classic and Custom draw the given edge at width 1, while Glass uses black at
    // 15% alpha and width 0.5. On the art, Classic uses black at 30% alpha and width 0.5. The
    // shadow is visible only on the art.
    const Case cases[] = {
        {false, ThemeStyle::Classic, edge, 1},
        {false, ThemeStyle::Custom, edge, 1},
        {false, ThemeStyle::Glass, QColor::fromRgbF(0, 0, 0, 0.15f), 0.5},
        {true, ThemeStyle::Classic, QColor::fromRgbF(0, 0, 0, 0.3f), 0.5},
    };
    for (const Case& c : cases) {
        // theme × 2 + onArt gives each case a distinct trace number.
        SCOPED_TRACE(int(c.theme) * 2 + int(c.onArt));
        EXPECT_EQ(TitleBarLook::dotOutline(c.onArt, c.theme, edge), c.outline);
        EXPECT_EQ(TitleBarLook::dotOutlineWidth(c.onArt, c.theme), c.width);
    }
    EXPECT_EQ(TitleBarLook::dotShadow(false).alpha(), 0);
    EXPECT_GT(TitleBarLook::dotShadow(true).alpha(), 0);
}

class TitleBarFixture : public RadioFixture {};

TEST_F(TitleBarFixture, ControlsFollowTheRadioAndTheLook)
{
    Radio& r = makeRadio();
    Appearance& look = environment.appearance();
    look.setNightSwitch(false);
    look.setDayTheme(ThemeStyle::Classic);
    PlayerHover hover;
    TitleBarPresenter bar(r.speakers(), r.dialMotion(), hover, look);
    QSignalSpy changed(&bar, &TitleBarPresenter::changed);

    // The AirPlay key shows when there are speakers or AirPlay is on. It keeps the bar's ink until
    // active, then turns accent pink.
    EXPECT_FALSE(bar.showsAirPlay());
    r.speakers().setHasSpeakers(true);
    EXPECT_TRUE(bar.showsAirPlay());
    EXPECT_FALSE(bar.airPlayActive());
    EXPECT_EQ(bar.airPlayColour(), bar.ink());
    r.speakers().setHasSpeakers(false);
    r.speakers().setAirPlayOn(true);
    EXPECT_TRUE(bar.showsAirPlay());
    EXPECT_EQ(hex(bar.airPlayColour()), hex(Palette::accentPink().color()));

    look.player().setPlayerVolume(false);
    EXPECT_FALSE(bar.showsVolume());
    look.player().setPlayerVolume(true);
    EXPECT_TRUE(bar.showsVolume());

    // The hover lands in the PlayerHover passed in. At least six changed signals: two speaker
    // flags, AirPlay, two volume switches and the dots hover.
    bar.setDotsHover(true);
    EXPECT_TRUE(hover.dots());
    EXPECT_GE(changed.count(), 6);

    look.setDayTheme(ThemeStyle::Glass);
    EXPECT_EQ(bar.dotOutlineWidth(), 0.5);
}

TEST_F(TitleBarFixture, DotsAskThePlayerRoot)
{
    PlayerHover hover;
    Radio& r = makeRadio();
    TitleBarPresenter bar(r.speakers(), r.dialMotion(), hover, environment.appearance());
    QSignalSpy close(&bar, &TitleBarPresenter::closeRequested);
    QSignalSpy mini(&bar, &TitleBarPresenter::miniRequested);
    QSignalSpy full(&bar, &TitleBarPresenter::fullScreenRequested);
    // Dots are pressed by index; Minimise asks for the mini player with true, and Close and
    // FullScreen each send their own request once.
    bar.pressDot(int(TitleBarLook::Dot::Minimise));
    ASSERT_EQ(mini.count(), 1);
    EXPECT_TRUE(mini.at(0).at(0).toBool());
    EXPECT_EQ(close.count(), 0);
    bar.pressDot(int(TitleBarLook::Dot::Close));
    bar.pressDot(int(TitleBarLook::Dot::FullScreen));
    EXPECT_EQ(close.count(), 1);
    EXPECT_EQ(full.count(), 1);
}

} // namespace title_bar_presenter_test
