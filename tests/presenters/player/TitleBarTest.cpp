/*
 * Tests title bar and player controls built directly on the Radio. It covers padded hit areas and
 * dot look, the title bar presenter, and the volume control's look and its fold timing on the
 * virtual clock. It also covers key bodies and colours per theme, and the transport and shuffle
 * keys. The presenters read hover, speakers, shuffle and the volume bar's open state from the
 * radio and colours from the appearance. So the tests change those and read the presenters back,
 * advancing time wherever a fold or a switch takes a while.
 */
#include "look/ThemePalette.h"
#include "music/MusicVolume.h"
#include "presenters/player/KeyStyle.h"
#include "presenters/player/PlayerVolume.h"
#include "presenters/player/TitleBar.h"
#include "support/RadioFixture.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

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
    // Measured from the drawn rectangle's edges at 100 and 112 or 114. A dot takes 3 pt sideways,
    // 5 on the right over art, and 6 below. A symbol key takes 5 above but not 7 either way; the
    // speaker takes 6 on the left, the dial name not 5.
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
    // Classic and Custom off the art keep the given edge at width 1; Glass, and Classic on the
    // art, draw thin translucent black at 0.5.
    const Case cases[] = {
        {false, ThemeStyle::Classic, edge, 1},
        {false, ThemeStyle::Custom, edge, 1},
        {false, ThemeStyle::Glass, QColor::fromRgbF(0, 0, 0, 0.15f), 0.5},
        {true, ThemeStyle::Classic, QColor::fromRgbF(0, 0, 0, 0.3f), 0.5},
    };
    for (const Case& c : cases) {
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
    // This presenter takes the whole radio. AirPlay shows with speakers or with AirPlay on, and
    // turns accent pink only once on.
    TitleBarPresenter bar(r, look);
    QSignalSpy changed(&bar, &TitleBarPresenter::changed);

    EXPECT_FALSE(bar.showsAirPlay());
    r.setHasSpeakers(true);
    EXPECT_TRUE(bar.showsAirPlay());
    EXPECT_FALSE(bar.airPlayActive());
    EXPECT_EQ(bar.airPlayColour(), bar.ink());
    r.setHasSpeakers(false);
    r.setAirPlayOn(true);
    EXPECT_TRUE(bar.showsAirPlay());
    EXPECT_EQ(hex(bar.airPlayColour()), hex(Palette::accentPink().color()));

    look.setPlayerVolume(false);
    EXPECT_FALSE(bar.showsVolume());
    look.setPlayerVolume(true);
    EXPECT_TRUE(bar.showsVolume());

    // The dots hover is kept on the radio itself. At least six changed signals follow, one per
    // change made above.
    bar.setDotsHover(true);
    EXPECT_TRUE(r.dotsHover());
    EXPECT_GE(changed.count(), 6);

    look.setDayTheme(ThemeStyle::Glass);
    EXPECT_EQ(bar.dotOutlineWidth(), 0.5);
}

TEST_F(TitleBarFixture, DotsAskThePlayerRoot)
{
    TitleBarPresenter bar(makeRadio(), environment.appearance());
    QSignalSpy close(&bar, &TitleBarPresenter::closeRequested);
    QSignalSpy mini(&bar, &TitleBarPresenter::miniRequested);
    QSignalSpy full(&bar, &TitleBarPresenter::fullScreenRequested);
    // Minimise sends miniRequested with true; Close and FullScreen each send theirs once.
    bar.pressDot(int(TitleBarLook::Dot::Minimise));
    ASSERT_EQ(mini.count(), 1);
    EXPECT_TRUE(mini.at(0).at(0).toBool());
    EXPECT_EQ(close.count(), 0);
    bar.pressDot(int(TitleBarLook::Dot::Close));
    bar.pressDot(int(TitleBarLook::Dot::FullScreen));
    EXPECT_EQ(close.count(), 1);
    EXPECT_EQ(full.count(), 1);
}

// ----- Player volume

TEST(PlayerVolumeLook, SymbolHelpAndBar)
{
    struct Case {
        double level;
        const char* symbol;
    };
    // Level 0 shows the slashed speaker, up to 0.33 one wave, 0.34 to 0.66 two, and 0.67 up three.
    // Any level above 0 offers Mute and shows the fill.
    const Case cases[] = {
        {0, "speaker.slash.fill"},   {0.01, "speaker.wave.1.fill"}, {0.33, "speaker.wave.1.fill"},
        {0.34, "speaker.wave.2.fill"}, {0.66, "speaker.wave.2.fill"}, {0.67, "speaker.wave.3.fill"},
        {1, "speaker.wave.3.fill"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(VolumeLook::speakerSymbol(c.level), QLatin1String(c.symbol));
        EXPECT_EQ(VolumeLook::speakerHelp(c.level), c.level > 0 ? QStringLiteral("Mute") : QStringLiteral("Unmute"));
        EXPECT_EQ(VolumeLook::fillOpacity(c.level), c.level > 0 ? 1 : 0);
    }
    // A small level is a dot as wide as the bar is thick, not a sliver.
    EXPECT_EQ(VolumeLook::fillWidth(0.02, 56, VolumeLook::barThickness(false)), 6);
    // 0.02 × 56 is 1.12 pt, raised to the bar's thickness: 6, or 8 for the thicker bar. At 0.5 the
    // plain product 28 already exceeds it.
    EXPECT_EQ(VolumeLook::fillWidth(0.02, 56, VolumeLook::barThickness(true)), 8);
    EXPECT_EQ(VolumeLook::fillWidth(0.5, 56, 6), 28);
    // levelAt divides the offset by the bar width and keeps it within 0 to 1: 14 / 56 = 0.25,
    // while -10 gives 0 and 90 gives 1.
    EXPECT_EQ(VolumeLook::levelAt(-10, 56), 0);
    EXPECT_EQ(VolumeLook::levelAt(14, 56), 0.25);
    EXPECT_EQ(VolumeLook::levelAt(90, 56), 1);
    EXPECT_EQ(VolumeLook::barLeft(5), 19);
    EXPECT_EQ(VolumeLook::controlOpacity(false), 0.5);
}

TEST(PlayerVolumeLook, FoldSteps)
{
    using VolumeLook::FoldStep;
    struct Case {
        bool speaker, bar, drag, open;
        FoldStep step;
    };
    // Over the speaker opens the bar; over the bar or dragging keeps an open bar; an open bar with
    // neither folds later; a closed bar stays closed.
    const Case cases[] = {
        {true, false, false, false, FoldStep::Open},
        {false, true, false, true, FoldStep::Nothing},
        {false, false, true, true, FoldStep::Nothing},
        {false, false, false, true, FoldStep::FoldLater},
        {false, false, false, false, FoldStep::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(&c - cases));
        EXPECT_EQ(VolumeLook::foldStep(c.speaker, c.bar, c.drag, c.open), c.step);
    }
}

class PlayerVolumeFixture : public RadioFixture {
protected:
    // Player hover is set before the presenter is made, so the control starts shown; open() reads
    // the bar's state from the radio.
    PlayerVolumeFixture()
    {
        Radio& r = makeRadio();
        r.setPlayerHover(true);
        presenter = std::make_unique<PlayerVolumePresenter>(r, volume, environment.appearance());
    }
    bool open() { return radio->volumeBarOpen(); }

    // Built before the constructor body runs, so the presenter gets this volume, which is the
    // level that drags set.
    MusicVolume volume{bridge};
    std::unique_ptr<PlayerVolumePresenter> presenter;
};

TEST_F(PlayerVolumeFixture, BarOpensAtOnceAndFoldsLaterUnlessThePointerReturns)
{
    PlayerVolumePresenter& p = *presenter;
    p.setOverBar(true);  // the folded bar takes no pointer
    EXPECT_FALSE(open());
    // The speaker opens the bar at once.
    p.setOverSpeaker(true);
    EXPECT_TRUE(open());
    // Moving between speaker and bar never leaves both false, so a second later the bar is still
    // open.
    p.setOverBar(true);
    p.setOverSpeaker(false);
    p.setOverSpeaker(true);
    p.setOverBar(false);
    time.advance(1);
    EXPECT_TRUE(open());

    // Leaving both starts the fold, which has not landed 0.3 s later.
    p.setOverSpeaker(false);
    time.advance(0.3);
    EXPECT_TRUE(open());
    p.setOverBar(true);  // back in time: the pending fold is cancelled
    time.advance(1);
    EXPECT_TRUE(open());
    EXPECT_FALSE(p.foldPending());

    // A fresh fold lands between 0.34 and 0.36 s after the pointer leaves.
    p.setOverBar(false);
    time.advance(0.34);
    EXPECT_TRUE(open());
    time.advance(0.02);
    EXPECT_FALSE(open());
}

TEST_F(PlayerVolumeFixture, DragHoldsTheBarAndSetsTheLevel)
{
    PlayerVolumePresenter& p = *presenter;
    p.setOverSpeaker(true);
    p.setOverBar(true);
    p.setOverSpeaker(false);
    // Dragging 14 pt into the 56 pt bar sets Music's level to 0.25 and draws the bar 8 thick.
    p.dragTo(14);
    EXPECT_TRUE(p.dragging());
    EXPECT_EQ(p.barThickness(), 8);
    EXPECT_DOUBLE_EQ(volume.level(), 0.25);
    p.setOverBar(false);  // the pointer leaves the bar mid-drag
    time.advance(1);
    EXPECT_TRUE(open());
    // Drags clamp: 200 gives 1 and -30 gives 0, which shows the slashed speaker and hides the
    // fill.
    p.dragTo(200);
    EXPECT_EQ(volume.level(), 1);
    p.dragTo(-30);
    EXPECT_EQ(volume.level(), 0);
    EXPECT_EQ(p.symbol(), QStringLiteral("speaker.slash.fill"));
    EXPECT_EQ(p.fillOpacity(), 0);
    // Ending the drag with the pointer off both speaker and bar starts the same delayed fold.
    p.endDrag();
    EXPECT_FALSE(p.dragging());
    time.advance(0.34);
    EXPECT_TRUE(open());
    time.advance(0.02);
    EXPECT_FALSE(open());
}

TEST_F(PlayerVolumeFixture, LeavingThePlayerOrTheScreenFoldsTheBar)
{
    PlayerVolumePresenter& p = *presenter;
    EXPECT_EQ(p.opacity(), 0.5);  // Music's volume not read yet
    EXPECT_TRUE(p.shown());
    p.setOverSpeaker(true);
    // Leaving the player hides the control, but the open bar still folds only after the delay.
    radio->setPlayerHover(false);
    EXPECT_FALSE(p.shown());
    EXPECT_TRUE(open());
    time.advance(0.36);
    EXPECT_FALSE(open());

    radio->setPlayerHover(true);
    p.setOverSpeaker(true);
    p.setOverSpeaker(false);
    EXPECT_TRUE(p.foldPending());
    // disappeared folds the bar at once and drops the pending fold.
    p.disappeared();
    EXPECT_FALSE(open());
    EXPECT_FALSE(p.foldPending());
}

// ----- Key styles, transport and shuffle

TEST(KeyStyleBody, PressedKeysDropOrShrink)
{
    struct Case {
        bool pressed;
        ThemeStyle theme;
        bool liquid;
        KeyStyle::Body body;
    };
    // Pressed Classic and Custom keys change the second value from 0 to 2. Pressed Glass keys keep
    // it at 0 and change the last from 1 to 0.94. The liquid flag is carried into the first value.
    const Case cases[] = {
        {false, ThemeStyle::Classic, false, {false, 0, 2, 1}},
        {true, ThemeStyle::Classic, false, {false, 2, 2, 1}},
        {true, ThemeStyle::Custom, false, {false, 2, 2, 1}},
        {true, ThemeStyle::Glass, false, {false, 0, 2, 0.94}},
        {true, ThemeStyle::Glass, true, {true, 0, 2, 0.94}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(&c - cases));
        EXPECT_EQ(KeyStyle::body(c.pressed, c.theme, c.liquid), c.body);
    }
    EXPECT_EQ(KeyStyle::pressSeconds(true), 0.04);
    EXPECT_EQ(KeyStyle::pressSeconds(false), 0.14);
    EXPECT_DOUBLE_EQ(KeyStyle::glassTintOpacity(0.5), 0.46);
    EXPECT_EQ(KeyStyle::halfKeyOverlayOpacity(true), 0.14);
    EXPECT_EQ(KeyStyle::halfKeyOverlayOpacity(false), 0);
}

TEST_F(TitleBarFixture, KeyColoursByLook)
{
    Appearance& look = environment.appearance();
    look.setNightSwitch(false);
    const QString white = hex(QColor(Qt::white));
    const QString ink = hex(Palette::classicInk().color());

    look.setDayTheme(ThemeStyle::Classic);
    // Classic uses a white face, a pink lit face and the classic ink for edge, base and lit ink,
    // with outline and base drawn.
    KeyStyle::Colours c = KeyStyle::colours(look, false);
    EXPECT_EQ(hex(c.face), white);
    EXPECT_EQ(hex(c.lit), QStringLiteral("#FFFFB2C6"));
    EXPECT_EQ(hex(c.edge), ink);
    EXPECT_EQ(hex(c.base), ink);
    EXPECT_EQ(hex(c.litInk), ink);
    EXPECT_TRUE(c.drawsOutline && c.drawsBase);

    look.setDayTheme(ThemeStyle::Glass);
    look.setGlassMode(GlassMode::Light);
    EXPECT_EQ(hex(KeyStyle::litKeyInk(look)), hex(Palette::accentKeyInk(look)));
    // Glass with true drops outline and base and makes the face fully transparent; with false it
    // still draws the base.
    c = KeyStyle::colours(look, true);
    EXPECT_FALSE(c.drawsOutline || c.drawsBase);
    EXPECT_EQ(c.face.alpha(), 0);
    EXPECT_TRUE(KeyStyle::colours(look, false).drawsBase);

    // A dark Custom colour darkens its lit-key ink; a light one keeps customInk.
    look.setDayTheme(ThemeStyle::Custom);
    look.setCustomColor(*RGB::fromText(QStringLiteral("203040")));
    EXPECT_EQ(hex(KeyStyle::litKeyInk(look)),
              hex(Palette::customShade(Palette::customInk(look), 0, 0.55, look)));
    EXPECT_NE(hex(KeyStyle::litKeyInk(look)), hex(Palette::customInk(look)));
    look.setCustomColor(*RGB::fromText(QStringLiteral("F0E0A0")));
    EXPECT_EQ(hex(KeyStyle::litKeyInk(look)), hex(Palette::customInk(look)));
}

class TransportFixture : public DialFixture {};

TEST_F(TransportFixture, SingleKeyLightsWithTheRadio)
{
    Radio& r = startDial();
    Appearance& look = environment.appearance();
    look.setNightSwitch(false);
    look.setDayTheme(ThemeStyle::Classic);
    look.setSplitTransport(false);
    // With the split off, one 50 pt key offers Play with only the play symbol while off. Pressing
    // turns the radio on and swaps to Stop on the lit face with lit ink.
    TransportPresenter key(r, look);
    r.turnOff();
    settle();
    QSignalSpy changed(&key, &TransportPresenter::changed);
    EXPECT_EQ(key.help(), QStringLiteral("Play"));
    EXPECT_EQ(key.playOpacity(), 1);
    EXPECT_EQ(key.stopOpacity(), 0);
    EXPECT_EQ(hex(key.face()), hex(Palette::themeKeyFace(look)));
    EXPECT_EQ(key.width(), 50);

    key.press();
    settle();
    EXPECT_TRUE(r.isOn());
    EXPECT_EQ(key.help(), QStringLiteral("Stop"));
    EXPECT_EQ(key.playOpacity(), 0);
    EXPECT_EQ(key.stopOpacity(), 1);
    EXPECT_EQ(hex(key.face()), hex(Palette::themeKeyLit(look)));
    EXPECT_EQ(hex(key.stopInk()), hex(KeyStyle::litKeyInk(look)));
    EXPECT_GE(changed.count(), 1);
}

TEST_F(TransportFixture, SplitKeyHalves)
{
    Radio& r = startDial();
    Appearance& look = environment.appearance();
    look.setSplitTransport(true);
    TransportPresenter key(r, look);
    // The split key is 77.5 pt wide and has no help text of its own.
    EXPECT_EQ(key.width(), 77.5);
    EXPECT_TRUE(key.help().isEmpty());

    r.switchOn();
    settle();
    const int sounds = switchSounds;
    const int plays = countOf<MusicScript::PlayTrack>();
    key.pressPlay();  // on already: the station under the needle is tuned afresh
    time.advance(3);
    EXPECT_EQ(switchSounds, sounds + 1);
    EXPECT_GT(countOf<MusicScript::PlayTrack>(), plays);
    EXPECT_EQ(hex(key.playInk()), hex(KeyStyle::litKeyInk(look)));

    key.pressStop();
    time.advance(3);
    EXPECT_FALSE(r.isOn());
    const int pauses = countOf<MusicScript::Pause>();
    key.pressStop();  // off already: still asks Music to pause
    time.advance(3);
    EXPECT_GT(countOf<MusicScript::Pause>(), pauses);
    // Once off, the play half drops back to theme ink and both halves show at full opacity.
    EXPECT_EQ(hex(key.playInk()), hex(Palette::themeInk(look)));
    EXPECT_EQ(key.playOpacity(), 1);
    EXPECT_EQ(key.stopOpacity(), 1);
}

TEST_F(TitleBarFixture, ShuffleKey)
{
    Radio& r = makeRadio();
    Appearance& look = environment.appearance();
    ShufflePresenter key(r, look);
    // The shuffle key hides while the player is not hovered. Off means no dot, the value Off and
    // theme ink. Toggling turns shuffle on, shows the dot, sets the help text and colours the key
    // like the dot.
    r.setPlayerHover(false);
    EXPECT_FALSE(key.shown());
    r.setShuffle(false);
    EXPECT_EQ(key.dotOpacity(), 0);
    EXPECT_EQ(key.accessibleValue(), QStringLiteral("Off"));
    EXPECT_EQ(key.colour(), Palette::themeInk(look));

    key.toggle();
    EXPECT_TRUE(r.shuffle());
    EXPECT_EQ(key.dotOpacity(), 1);
    EXPECT_EQ(key.help(), QStringLiteral("Shuffle is on: stations play their songs mixed up"));
    EXPECT_EQ(key.colour(), key.dotColour());
    r.setPlayerHover(true);
    EXPECT_TRUE(key.shown());
}

} // namespace
