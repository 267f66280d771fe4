/*
 * Tests PlayerScene, which a fixture builds over a DialFixture radio together with a window state,
 * a SwipeDemo, a MusicVolume and host actions that only record their names in calls. The tests
 * change the look, the window's mini flag, hover, the fake clock and the reduce-motion default.
 * They check the card's shape and colours, which player forms are made and when, how hover is
 * dropped on a change of form, and how the swipe tip leans the station strip. The timing tests
 * move the fixture clock to points in the SwipeDemo loop and count frames through signal
 * connections.
 */
#include "look/ThemePalette.h"
#include "music/MusicVolume.h"
#include "platform/files/Defaults.h"
#include "platform/screen/ReduceMotion.h"
#include "platform/screen/ScrollInput.h"
#include "presenters/panel/PlayerWindowState.h"
#include "presenters/player/PlayerScene.h"
#include "presenters/player/SwipeDemo.h"
#include "radio/DialMotion.h"
#include "radio/Radio.h"
#include "support/RadioFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include <QSignalSpy>

namespace player_scene_test {

// Upper-case ARGB hex lets colours compare as plain strings with alpha included, and makes
// failures readable.
QString hex(const QColor& c)
{
    return c.name(QColor::HexArgb).toUpper();
}

class PlayerSceneFixture : public DialFixture {
protected:
    // Each action appends its name, and setMini appends mini or full by its flag, so a test sees
    // which host calls happened and in what order. A fresh scene is built on each call, so the
    // look set just before is the one it starts with.
    std::unique_ptr<PlayerScene> makeScene(bool systemHasLiquidGlass = false)
    {
        PlayerActions actions;
        actions.close = [this] { calls << QStringLiteral("close"); };
        actions.setMini = [this](bool mini) { calls << (mini ? QStringLiteral("mini") : QStringLiteral("full")); };
        actions.fullScreen = [this] { calls << QStringLiteral("fullScreen"); };
        return std::make_unique<PlayerScene>(*radio, window, swipe, volume, actions, environment.appearance(),
                                             systemHasLiquidGlass);
    }

    PlayerWindowState window{environment.defaults()};
    SwipeDemo swipe;
    MusicVolume volume{bridge};
    QStringList calls;
};

TEST_F(PlayerSceneFixture, CardShapeFollowsTheLook)
{
    makeRadio();
    Appearance& look = environment.appearance();
    // Night switch off, so only the day theme set in each case matters.
    look.setNightSwitch(false);
    struct Case {
        const char* name;
        ThemeStyle theme;
        GlassMode glass;
        bool systemGlass;
        double radius;
        QString border;
    };
    // Radius 18 and a transparent border only when light glass meets system glass. Frosted light
    // glass, and dark glass even with system glass, keep 10 with a translucent border. Classic
    // keeps 10 with an opaque one.
    const Case cases[] = {
        {"Classic", ThemeStyle::Classic, GlassMode::Light, true, 10, QStringLiteral("#FF2B2347")},
        {"light glass, system glass", ThemeStyle::Glass, GlassMode::Light, true, 18, QStringLiteral("#00000000")},
        {"light glass, frosted", ThemeStyle::Glass, GlassMode::Light, false, 10, QStringLiteral("#21000000")},
        {"dark glass never uses the system glass", ThemeStyle::Glass, GlassMode::Dark, true, 10,
         QStringLiteral("#2BFFFFFF")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        look.setDayTheme(c.theme);
        look.setGlassMode(c.glass);
        const auto scene = makeScene(c.systemGlass);
        // Card width 350 and border width 1.5 hold in every look; only the radius and the border
        // colour vary.
        EXPECT_EQ(scene->cardWidth(), 350);
        EXPECT_EQ(scene->card()->cornerRadius(), c.radius);
        EXPECT_EQ(hex(scene->card()->border()), c.border);
        EXPECT_EQ(scene->card()->borderWidth(), 1.5);
        EXPECT_EQ(hex(scene->card()->ink()), hex(Palette::themeInk(look)));
    }

    // Custom: the border is the Custom ink, and a colour change reaches the card.
    look.setDayTheme(ThemeStyle::Custom);
    // A custom colour change must reach a card already built, told by exactly one changed signal,
    // with the border now the custom ink.
    const auto scene = makeScene();
    QSignalSpy changed(scene->card(), &PlayerCardLook::changed);
    look.colors().setCustomColor(*RGB::fromText(QStringLiteral("F4F0E6")));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(hex(scene->card()->border()), hex(Palette::customInk(look)));
}

TEST_F(PlayerSceneFixture, ControlsReachTheHostAndTheRadio)
{
    startDial();
    const auto scene = makeScene();
    // Close, minimise and full screen from the title bar, then the mini player's expand dot. The
    // recorded calls show their order, with minimise recorded as mini and expand as full.
    scene->titleBar()->pressDot(int(TitleBarLook::Dot::Close));
    scene->titleBar()->pressDot(int(TitleBarLook::Dot::Minimise));
    scene->titleBar()->pressDot(int(TitleBarLook::Dot::FullScreen));
    scene->miniPlayer()->expandDot()->activate();
    EXPECT_EQ(calls, (QStringList{"close", "mini", "fullScreen", "full"}));

    QSignalSpy mini(scene.get(), &PlayerScene::miniChanged);
    // The scene follows the window state rather than its own action: setting mini on the window is
    // what flips it, and miniChanged is emitted once.
    window.setMini(true);
    EXPECT_TRUE(scene->mini());
    EXPECT_EQ(mini.count(), 1);

    scene->setPlayerHover(true);
    EXPECT_TRUE(scene->hover()->player());
    scene->setPlayerHover(false);
    EXPECT_FALSE(scene->hover()->player());

    // The measuring copy has no actions: the dots do nothing.
    PlayerScene measuring(*radio, window, swipe, volume, {}, environment.appearance());
    measuring.titleBar()->pressDot(int(TitleBarLook::Dot::Close));
    measuring.miniPlayer()->expandDot()->activate();
    measuring.openSpeakerMenu(QPointF(1, 1));
    EXPECT_EQ(calls.size(), 4);
}

TEST_F(PlayerSceneFixture, AChangeOfFormForgetsThePointer)
{
    startDial();
    const auto scene = makeScene();
    PlayerHover& hover = *scene->hover();
    // Hover over the player and over the dots, which shows the shuffle control.
    scene->setPlayerHover(true);
    scene->titleBar()->setDotsHover(true);
    ASSERT_TRUE(scene->shuffle()->shown());
    // The views switch form on the scene's own signal: by then the pointer is forgotten.
    bool forgotten = false;
    // The hover is read inside the miniChanged handler, so it must be cleared before the signal is
    // emitted, not after.
    QObject::connect(scene.get(), &PlayerScene::miniChanged, [&] { forgotten = !hover.player() && !hover.dots(); });

    window.setMini(true);
    EXPECT_TRUE(forgotten);
    EXPECT_FALSE(scene->miniPlayer()->expandDot()->symbolShown());
    EXPECT_FALSE(scene->shuffle()->shown());
    EXPECT_FALSE(scene->volume()->shown());

    // The reverse switch too: hover on the mini player's expand dot must not carry over to the
    // full form's title bar dots.
    scene->miniPlayer()->expandDot()->setHovered(true);
    window.setMini(false);
    EXPECT_FALSE(scene->titleBar()->dotsHover());
}

TEST_F(PlayerSceneFixture, AHeldBackFormIsMadeWhenItFirstShowsOrIsLetGoAndStaysMade)
{
    struct Case {
        const char* name;
        bool startMini;
        std::vector<bool> switches;  // the forms shown after the start, in turn
        bool letGo;
        bool miniMade, fullMade;
    };
    // While held, only the form shown at the start is made, plus any form switched to. Once let
    // go, both are made.
    const Case cases[] = {
        {"full, held", false, {}, false, false, true},
        {"mini, held", true, {}, false, true, false},
        {"full, then mini and back, held", false, {true, false}, false, true, true},
        {"full, let go", false, {}, true, true, true},
        {"mini, let go", true, {}, true, true, true},
    };
    startDial();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The start form is set before the scene is built, so it is the scene's first form.
        // Holding is then set straight after building, before any switch.
        window.setMini(c.startMini);
        const auto scene = makeScene();
        scene->setHiddenFormHeld(true);
        // The form on show is made before the views hear it is the one on show.
        bool shownWasMade = true;
        // Runs on each miniChanged and stays false for good once the form on show was not made by
        // then.
        const auto seen = QObject::connect(scene.get(), &PlayerScene::miniChanged, [&] {
            shownWasMade = shownWasMade && (scene->mini() ? scene->miniFormMade() : scene->fullFormMade());
        });
        for (const bool mini : c.switches)
            window.setMini(mini);
        if (c.letGo)
            scene->setHiddenFormHeld(false);
        EXPECT_TRUE(shownWasMade);
        EXPECT_EQ(scene->miniFormMade(), c.miniMade);
        EXPECT_EQ(scene->fullFormMade(), c.fullMade);
        // Holding again takes back no form made.
        scene->setHiddenFormHeld(true);
        EXPECT_EQ(scene->miniFormMade(), c.miniMade || c.letGo);
        EXPECT_EQ(scene->fullFormMade(), c.fullMade || c.letGo);
        QObject::disconnect(seen);
    }
    // Never held: both forms, as every view that is not the launch's has them.
    const auto scene = makeScene();
    EXPECT_TRUE(scene->miniFormMade() && scene->fullFormMade());
}

TEST_F(PlayerSceneFixture, SwipeTipLeansTheStripUntilMotionIsReduced)
{
    startDial();
    // This fixture never marks the swipe learned, so after startDial the demo is wanted and the
    // tip plays from the start.
    ASSERT_TRUE(swipe.wanted());
    const auto scene = makeScene();
    StationStripPresenter& strip = *scene->strip();
    ASSERT_TRUE(strip.swipeTipPlays());

    // 1.3 s into the loop the fingertips are down and the strip leans.
    time.advance(1.3);
    // swipeFrame is called by hand to take the frame at 1.3 s into the loop.
    scene->swipeTip()->swipeFrame();
    EXPECT_GT(strip.lean(), 0.1);
    EXPECT_GT(scene->swipeTip()->fingertipsOpacity(), 0.9);

    // Reduce motion in the global defaults domain stops the tip at once: no lean and no
    // fingertips, and a frame taken later leaves the strip still.
    Defaults::standard().setValueIn(Defaults::globalDomain, ReduceMotion::key, true);
    EXPECT_TRUE(scene->reduceMotion());
    EXPECT_FALSE(strip.swipeTipPlays());
    EXPECT_EQ(strip.lean(), 0);
    EXPECT_EQ(scene->swipeTip()->fingertipsOpacity(), 0);
    scene->swipeTip()->swipeFrame();
    EXPECT_EQ(strip.lean(), 0);

    // A tap on a side cover counts as having learned the tip.
    Defaults::standard().setValueIn(Defaults::globalDomain, ReduceMotion::key, false);
    // Any cover not in the centre is a side cover, and the tap uses its index.
    const auto side = std::find_if(strip.coverLayouts().cbegin(), strip.coverLayouts().cend(),
                                   [](const StripCovers::CoverLayout& c) { return !c.isCentre; });
    ASSERT_NE(side, strip.coverLayouts().cend());
    strip.tapCover(side->index);
    EXPECT_FALSE(swipe.wanted());
    EXPECT_FALSE(strip.swipeTipPlays());
}

TEST_F(PlayerSceneFixture, ScrollingTheDialRestsTheTipAndSteppingItTeachesIt)
{
    startDial();
    const auto scene = makeScene();
    ASSERT_TRUE(swipe.wanted());
    // A swipe too short to leave the station: the tip rests, still wanted.
    radio->handleScroll(ScrollInput{true, 0.5, 0, ScrollInput::Phase::Began});
    EXPECT_TRUE(swipe.resting());
    EXPECT_TRUE(swipe.wanted());
    // Ending the scroll and then calling stepDial(1) is what counts as learning. rest() lets the
    // dial settle before the test ends.
    radio->handleScroll(ScrollInput{true, 0, 0, ScrollInput::Phase::Ended});
    radio->stepDial(1);
    EXPECT_FALSE(swipe.wanted());
    rest();
}

TEST_F(PlayerSceneFixture, TheSwipeTipDrawsWhileTheStripShowsAtItsRateAndNotWhileItHoldsStill)
{
    startDial();
    const auto scene = makeScene();
    // A 60 Hz display, well above the 12 Hz case in the next test.
    scene->setFrameRate(60);
    ASSERT_TRUE(scene->strip()->swipeTipPlays());
    QSignalSpy frames(scene->swipeTip(), &SwipeTipFrames::fingertipsChanged);
    const EpochSeconds loop = swipe.startedAt();
    // advanceTo moves the fake clock to an offset from the loop's start, whatever time has already
    // passed.
    auto advanceTo = [&](double t) { time.advance(loop + t - time.now()); };

    // Not before the view says the strip shows.
    advanceTo(SwipeDemo::loopSeconds + 1.3);
    EXPECT_EQ(frames.count(), 0);
    scene->swipeTip()->setStripShown(true);
    EXPECT_EQ(frames.count(), 1) << "a frame at once";
    EXPECT_GT(scene->swipeTip()->fingertipsOpacity(), 0.9);

    // The next loop: frames at the tip's own rate while it moves, none while it
    // holds still.
    advanceTo(2 * SwipeDemo::loopSeconds);
    // Clearing at the loop's start counts only the frames within this loop.
    frames.clear();
    advanceTo(2 * SwipeDemo::loopSeconds + SwipeDemo::downFrom - 0.01);
    EXPECT_EQ(frames.count(), 0) << "still before the fingers come down";
    advanceTo(2 * SwipeDemo::loopSeconds + SwipeDemo::backTo + 0.05);
    // The count is bounded by the moving span at the tip's own frame rate, allowing up to two
    // extra frames and as few as half, so small timing slips still pass.
    const double moving = SwipeDemo::backTo - SwipeDemo::downFrom;
    EXPECT_LE(frames.count(), moving * SwipeDemo::frameRate + 2);
    EXPECT_GE(frames.count(), moving * SwipeDemo::frameRate / 2);
    frames.clear();
    advanceTo(3 * SwipeDemo::loopSeconds + SwipeDemo::downFrom - 0.01);
    EXPECT_EQ(frames.count(), 0) << "still once the strip has eased back";
    EXPECT_EQ(scene->strip()->lean(), 0);

    // Hidden, it draws nothing, and shown again it picks up where the loop is.
    scene->swipeTip()->setStripShown(false);
    advanceTo(3 * SwipeDemo::loopSeconds + 1.3);
    EXPECT_EQ(frames.count(), 0);
    scene->swipeTip()->setStripShown(true);
    EXPECT_EQ(frames.count(), 1);
    EXPECT_GT(scene->strip()->lean(), 0.1);
}

TEST_F(PlayerSceneFixture, TheSwipeTipsFramesEachMoveSomethingByAWholeStep)
{
    startDial();
    const auto scene = makeScene();
    const struct {
        double rate;  // the display's
        int loop;     // the loop watched
    } cases[] = {{60, 4}, {12, 6}};  // a display faster than the tip, and a slower one
    for (const auto& c : cases) {
        const double rate = c.rate;
        SCOPED_TRACE(rate);
        // Each pass sets its own rate and shows the strip, then hides it at the end so the next
        // pass starts a fresh showing.
        scene->setFrameRate(rate);
        scene->swipeTip()->setStripShown(true);
        ASSERT_TRUE(scene->strip()->swipeTipPlays());
        const EpochSeconds loop = swipe.startedAt();
        auto advanceTo = [&](double t) { time.advance(loop + t - time.now()); };
        // A whole later loop is watched, from its start to the next one's.
        advanceTo(c.loop * SwipeDemo::loopSeconds);
        // A frame is a moment of the clock at which something shown changed.
        std::set<EpochSeconds> frames;
        std::vector<double> leans;
        const auto tips = QObject::connect(scene->swipeTip(), &SwipeTipFrames::fingertipsChanged,
                                           [&] { frames.insert(time.now()); });
        const auto lean = QObject::connect(scene->strip(), &StationStripPresenter::leanChanged, [&] {
            frames.insert(time.now());
            leans.push_back(scene->strip()->lean());
        });
        advanceTo((c.loop + 1) * SwipeDemo::loopSeconds);
        QObject::disconnect(tips);
        QObject::disconnect(lean);
        // Frames come no faster than the slower of the display and the tip, so that rate bounds
        // both the count and the spacing. In the 12 Hz case, consecutive frames must be at least
        // 1/12 s apart.
        const double rateShown = std::min(rate, SwipeDemo::frameRate);
        const double moving = SwipeDemo::backTo - SwipeDemo::downFrom;
        EXPECT_LE(int(frames.size()), moving * rateShown + 2);
        EXPECT_GE(int(frames.size()), moving * rateShown * 0.6);
        // Consecutive frames at least one tick apart.
        for (auto it = frames.begin(); it != frames.end() && std::next(it) != frames.end(); ++it)
            EXPECT_GE(*std::next(it) - *it, 1 / rateShown - 1e-6);
        // Lean times coverOffset(1) gives the covers' shift in points, which must be whole.
        const double points = StripCovers::coverOffset(1);
        for (const double l : leans)
            EXPECT_NEAR(l * points, std::round(l * points), 1e-9) << "the covers shift whole points";
        scene->swipeTip()->setStripShown(false);
    }
}

TEST_F(PlayerSceneFixture, AtTheDisplaysRateTheDialsFollowersDrawAtMostOncePerFrame)
{
    Radio& r = startDial(8);
    // The swipe is learned first so the tip adds no frames of its own; only the dial's followers
    // are counted.
    swipe.learned();
    const auto scene = makeScene();
    scene->setFrameRate(60);
    QSignalSpy steps(&r.dialMotion(), &DialMotion::posChanged);
    QSignalSpy strip(scene->strip(), &StationStripPresenter::coversChanged);
    QSignalSpy mini(scene->miniPlayer(), &MiniPlayerPresenter::coversChanged);
    // A fixed dice random makes the roll repeatable.
    r.dialMotion().setDiceRandom([] { return 0.5; });
    r.rollDice();
    ASSERT_TRUE(r.dialMotion().isRolling());
    // Over two seconds the dial steps at least 200 times. Each follower may signal at most once
    // per 60 Hz frame, plus one: 121.
    time.advance(2);
    EXPECT_GE(steps.count(), 200) << "the dial steps at 120 Hz";
    EXPECT_LE(strip.count(), 2 * 60 + 1);
    EXPECT_LE(mini.count(), 2 * 60 + 1);
    // After the rest and a further second, the centre cover must sit exactly on the focused index,
    // at zero distance.
    rest();
    time.advance(1);
    // At rest, the strip shows the needle's station in the middle.
    const auto centre = std::find_if(scene->strip()->coverLayouts().cbegin(), scene->strip()->coverLayouts().cend(),
                                     [](const StripCovers::CoverLayout& c) { return c.isCentre; });
    ASSERT_NE(centre, scene->strip()->coverLayouts().cend());
    EXPECT_EQ(centre->index, r.lineup().focused());
    EXPECT_EQ(centre->d, 0);
}

} // namespace player_scene_test
