// The player's QML views over their presenters: each form loads and draws in every
// look without a QML warning, and the pointer's hovers, clicks, drags and drops
// reach the radio, the scene, Music's volume and the host's actions.

#include "PlayerViewFixture.h"

#include "presenters/player/RollMarkerPresenter.h"
#include "radio/StationArt.h"
#include "radio/Radio.h"
#include "radio/DialMotion.h"
#include "radio/Speakers.h"

#include <QDropEvent>
#include <QMimeData>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QSet>
#include <QTest>

#include <cmath>
#include <ostream>
#include <tuple>

// Lets gtest print a look by its name. PlayerLook is global, so argument-dependent lookup finds
// this PrintTo in the global namespace.
void PrintTo(const PlayerLook& look, std::ostream* out)
{
    *out << look.name;
}

namespace player_view_test {

// Seven looks; splitTransport and liquidGlass default to false unless given. The parameterised
// loading test and the look-change loop both use them.
const PlayerLook looks[] = {
    {"Classic", ThemeStyle::Classic, GlassMode::Auto},
    {"GlassLight", ThemeStyle::Glass, GlassMode::Light},
    {"GlassDark", ThemeStyle::Glass, GlassMode::Dark},
    {"Custom", ThemeStyle::Custom, GlassMode::Auto},
    {"ClassicSplitTransport", ThemeStyle::Classic, GlassMode::Auto, true},
    {"GlassLightSplitTransport", ThemeStyle::Glass, GlassMode::Light, true},
    {"LiquidGlass", ThemeStyle::Glass, GlassMode::Light, false, true},
};

// Pictures that draw have many colours; a view that failed to draw has one or two.
int coloursIn(const QImage& image)
{
    // Colours are compared as whole ARGB values, alpha included. A window filled with one flat
    // background gives 1.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    }
    return int(colours.size());
}

// ----- Loading, in every look and both forms

class PlayerViewLoads : public PlayerViewFixture,
                        public ::testing::WithParamInterface<std::tuple<PlayerLook, bool>> {};

TEST_P(PlayerViewLoads, ShowsOneFormAtItsSizeAndDraws)
{
    const auto& [look, mini] = GetParam();
    applyLook(look);
    startStations();
    // The form is chosen before showPlayer, so the view loads in it.
    playerWindow.setMini(mini);
    // A new user: the swipe tip plays over the strip and the hint shows.
    ASSERT_NO_FATAL_FAILURE(showPlayer(false, look.liquidGlass));

    // Since find skips hidden forms, exactly one of the two is found.
    EXPECT_EQ(find(QStringLiteral("miniView")) != nullptr, mini);
    EXPECT_EQ(find(QStringLiteral("fullPlayer")) != nullptr, !mini);
    // The first station's long name does not widen the card.
    const QSize size = mini ? QSize(110, 140) : QSize(350, view->height());
    EXPECT_EQ(view->size(), size);
    EXPECT_EQ(view->rootObject()->size(), QSizeF(size));
    if (!mini) {
        EXPECT_GT(view->height(), 150);
        QQuickItem* border = find(QStringLiteral("border"));
        ASSERT_TRUE(border);
        // Only the look with the system glass input uses radius 18 and a fully transparent border
        // colour; the border width is 1.5 in every look.
        EXPECT_EQ(border->property("radius").toDouble(), look.liquidGlass ? 18 : 10);
        EXPECT_EQ(QQmlProperty::read(border, QStringLiteral("border.color")).value<QColor>().alpha() == 0,
                  look.liquidGlass);
        EXPECT_EQ(QQmlProperty::read(border, QStringLiteral("border.width")).toDouble(), 1.5);
    }

    const QImage picture = render();
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(coloursIn(picture), 20);
    // Not only the background: the window dot stands where its item is.
    QQuickItem* dot = find(QLatin1StringView(mini ? "expandDot" : "dot0"));
    ASSERT_TRUE(dot);
    // grabWindow returns device pixels, so the window point is scaled by the ratio. Example: at
    // ratio 2, the point (20, 10) reads pixel (40, 20).
    const QColor drawn = picture.pixelColor((centreOf(dot) * picture.devicePixelRatio()).toPoint());
    // The full card is checked on its red close dot and the mini card on its green expand dot. The
    // summed channel difference may be at most 6.
    const QColor fill = mini ? QColor(0x28, 0xC8, 0x40) : QColor(0xFF, 0x5F, 0x57);
    EXPECT_LE(std::abs(drawn.red() - fill.red()) + std::abs(drawn.green() - fill.green())
                  + std::abs(drawn.blue() - fill.blue()),
              6)
        << qPrintable(drawn.name());
}

// Combine gives 7 looks times 2 forms, 14 cases, named for example "GlassDarkMini".
INSTANTIATE_TEST_SUITE_P(Looks, PlayerViewLoads, ::testing::Combine(::testing::ValuesIn(looks), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<PlayerLook, bool>>& info) {
                             return std::string(std::get<0>(info.param).name)
                                 + (std::get<1>(info.param) ? "Mini" : "Full");
                         });

using PlayerViewTest = PlayerViewFixture;

// What every test counts on: a warning from QML reaches the catcher.
TEST_F(PlayerViewTest, QmlWarningsAreCaught)
{
    // The test uses its own engine, not the view's; the handler is process-wide, so the catcher
    // still sees the warning.
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The undefined name raises a warning when the binding is first evaluated. The qrc URL makes
    // fromQml accept it by its file, whatever its category.
    component.setData("import QtQuick\nItem { width: noSuchName }", QUrl(QStringLiteral("qrc:/probe/Probe.qml")));
    std::unique_ptr<QObject> probe(component.create());
    ASSERT_TRUE(probe);
    EXPECT_TRUE(qmlMessages.messages().join(QLatin1Char('\n')).contains(QLatin1StringView("noSuchName")));
    // Clears the expected warning, so TearDown does not fail the test on it.
    qmlMessages.clear();
}

TEST_F(PlayerViewTest, ChangesOfLookAndFormWhileShownDrawCleanly)
{
    startStations();
    ASSERT_NO_FATAL_FAILURE(showPlayer(false));
    for (const PlayerLook& look : looks) {
        SCOPED_TRACE(look.name);
        applyLook(look);
        ASSERT_NO_FATAL_FAILURE(fit());
        // Each look is applied to the window already shown, and fit runs after every change, so
        // the size is checked after a re-layout and not against the first load.
        EXPECT_EQ(view->width(), 350);
        playerWindow.setMini(true);
        ASSERT_NO_FATAL_FAILURE(fit());
        EXPECT_EQ(view->size(), QSize(110, 140));
        playerWindow.setMini(false);
        ASSERT_NO_FATAL_FAILURE(fit());
        EXPECT_EQ(view->width(), 350);
    }
}

// ----- The pointer over the card

TEST_F(PlayerViewTest, PointerOverTheCardAndOverTheDotsIsTracked)
{
    startStations();
    ASSERT_NO_FATAL_FAILURE(showPlayer());
    QQuickItem* logo = find(QStringLiteral("logo"));
    QQuickItem* dot = find(QStringLiteral("dot1"));
    QQuickItem* strip = find(QStringLiteral("coverArea"));
    ASSERT_TRUE(logo && dot && strip);
    // showPlayer left the pointer at (-40, -40), off the card.
    ASSERT_FALSE(scene->hover()->player());

    // In through the title bar, like any other part of the card.
    moveTo(centreOf(logo));
    EXPECT_TRUE(scene->hover()->player());
    EXPECT_FALSE(scene->hover()->dots());
    moveTo(centreOf(dot));
    EXPECT_TRUE(scene->hover()->dots());
    EXPECT_TRUE(scene->hover()->player());
    // Hovering counts as far out as the dots take clicks: 5 pt under a dot.
    moveTo(dot->mapToScene(QPointF(dot->width() / 2, dot->height() + 5)));
    EXPECT_TRUE(scene->hover()->dots());
    moveTo(centreOf(strip));
    EXPECT_FALSE(scene->hover()->dots());
    EXPECT_TRUE(scene->hover()->player());
    // 20 points past the window's right edge is off the card.
    moveTo(QPointF(view->width() + 20, view->height() / 2.0));
    EXPECT_FALSE(scene->hover()->player());
}

// ----- Clicks on the title bar's small controls, their hit areas padded

struct TitleBarClick {
    const char* name;
    const char* item;
    // Example: (0, 0.5) is the middle of the item's left edge.
    QPointF anchor;  // a point of the item, as fractions of its size
    QPointF shift;   // then moved by these points
    // The host actions expected, in order; empty when the click reaches only the radio.
    QStringList calls;
    // Whether the click starts the dice rolling.
    bool rolls = false;
};

void PrintTo(const TitleBarClick& click, std::ostream* out)
{
    *out << click.name;
}

class TitleBarClicks : public PlayerViewFixture, public ::testing::WithParamInterface<TitleBarClick> {};

TEST_P(TitleBarClicks, ReachTheRadioOrTheHost)
{
    const TitleBarClick& c = GetParam();
    startStations();
    ASSERT_NO_FATAL_FAILURE(showPlayer());
    QQuickItem* item = find(QString::fromLatin1(c.item));
    ASSERT_TRUE(item);
    // For LeftOfCloseDot, the anchor is dot0's left-edge middle, and the shift puts the click 3
    // points outside the dot, inside its padded hit area.
    const QPointF at = inWindow(item, QPointF(c.anchor.x() * item->width(), c.anchor.y() * item->height())) + c.shift;
    // The move comes before the click, because some keys only take clicks once the pointer is over
    // the player.
    moveTo(at);
    click(at);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(radio->dialMotion().isRolling(), c.rolls);
}

// The dice's reach extends 4 points above their edge but not 7; 7 below is also out.
INSTANTIATE_TEST_SUITE_P(
    Controls, TitleBarClicks,
    ::testing::Values(
        TitleBarClick{"CloseDot", "dot0", {0.5, 0.5}, {}, {QStringLiteral("close")}},
        TitleBarClick{"MinimiseDot", "dot1", {0.5, 0.5}, {}, {QStringLiteral("mini on")}},
        TitleBarClick{"FullScreenDot", "dot2", {0.5, 0.5}, {}, {QStringLiteral("full screen")}},
        TitleBarClick{"LeftOfCloseDot", "dot0", {0, 0.5}, {-3, 0}, {QStringLiteral("close")}},
        TitleBarClick{"LeftOfMinimiseDot", "dot1", {0, 0.5}, {-3, 0}, {QStringLiteral("mini on")}},
        TitleBarClick{"RightOfFullScreenDot", "dot2", {1, 0.5}, {3, 0}, {QStringLiteral("full screen")}},
        TitleBarClick{"Dice", "dice", {0.5, 0.5}, {}, {}, true},
        TitleBarClick{"AboveDiceWithinReach", "dice", {0.5, 0}, {0, -4}, {}, true},
        TitleBarClick{"AboveDiceOutOfReach", "dice", {0.5, 0}, {0, -7}, {}, false},
        TitleBarClick{"BelowDiceOutOfReach", "dice", {0.5, 1}, {0, 7}, {}, false}),
    [](const ::testing::TestParamInfo<TitleBarClick>& info) { return std::string(info.param.name); });

TEST_F(PlayerViewTest, AirPlayKeyShowsWithSpeakersAndOpensTheMenu)
{
    startStations();
    ASSERT_NO_FATAL_FAILURE(showPlayer());
    // The speaker key stays hidden until the radio reports speakers.
    QQuickItem* key = find(QStringLiteral("airPlay"));
    ASSERT_TRUE(key);
    EXPECT_FALSE(key->isVisible());
    radio->speakers().setHasSpeakers(true);
    render();
    ASSERT_TRUE(key->isVisible());
    moveTo(centreOf(key));
    click(centreOf(key));
    EXPECT_EQ(calls, QStringList{QStringLiteral("speaker menu")});
}

TEST_F(PlayerViewTest, ShuffleKeyTakesClicksOnceThePointerIsOverThePlayer)
{
    startStations();
    ASSERT_NO_FATAL_FAILURE(showPlayer());
    QQuickItem* key = find(QStringLiteral("shuffle"));
    ASSERT_TRUE(key);
    // Disabled until hovering; the first click toggles shuffle and the second restores the
    // original value.
    EXPECT_FALSE(key->isEnabled());
    moveTo(centreOf(key));
    ASSERT_TRUE(key->isEnabled());
    const bool before = radio->lineup().shuffle();
    click(centreOf(key));
    EXPECT_EQ(radio->lineup().shuffle(), !before);
    click(centreOf(key));
    EXPECT_EQ(radio->lineup().shuffle(), before);
}

TEST_F(PlayerViewTest, VolumeControlFollowsItsOption)
{
    startStations();
    environment.appearance().player().setPlayerVolume(false);
    ASSERT_NO_FATAL_FAILURE(showPlayer());
    // With the option off, the control is absent rather than hidden: find returns null.
    EXPECT_FALSE(find(QStringLiteral("volume")));
    environment.appearance().player().setPlayerVolume(true);
    render();
    EXPECT_TRUE(find(QStringLiteral("volume")));
}

// ----- Dragging the panel: from the card's empty places, never from a control

struct PanelDrag {
    const char* name;
    bool mini;
    const char* item;
    bool moves;
};

void PrintTo(const PanelDrag& drag, std::ostream* out)
{
    *out << drag.name;
}

class PanelDrags : public PlayerViewFixture, public ::testing::WithParamInterface<PanelDrag> {};

TEST_P(PanelDrags, MoveTheWindowOnlyFromEmptyPlaces)
{
    const PanelDrag& d = GetParam();
    startStations();
    playerWindow.setMini(d.mini);
    ASSERT_NO_FATAL_FAILURE(showPlayer());
    QQuickItem* item = find(QString::fromLatin1(d.item));
    ASSERT_TRUE(item);
    // The window's position is checked against the one before the drag, so the view is expected to
    // move by exactly the drag's 30 by 20 points, or not at all.
    const QPoint before = view->position();
    const QPointF from = centreOf(item);
    const QPointF by(30, 20);
    moveTo(from);
    press(from);
    const QPoint to = view->mapToGlobal((from + by).toPoint());
    moveTo(from + by);
    // The pointer stays where it went on the screen, wherever the window is now.
    release(view->mapFromGlobal(to));
    EXPECT_EQ(view->position(), d.moves ? before + by.toPoint() : before);
}

// Empty places, including the mini cover and song band, move the window; the dice and both dots do
// not.
INSTANTIATE_TEST_SUITE_P(
    Places, PanelDrags,
    ::testing::Values(PanelDrag{"TitleBarEmptySpace", false, "dialPlace", true},
                      PanelDrag{"Dice", false, "dice", false},
                      PanelDrag{"CloseDot", false, "dot0", false},
                      PanelDrag{"MiniCover", true, "coverSlot", true},
                      PanelDrag{"MiniSongBand", true, "songLines", true},
                      PanelDrag{"MiniExpandDot", true, "expandDot", false}),
    [](const ::testing::TestParamInfo<PanelDrag>& info) { return std::string(info.param.name); });

// ----- The transport key, single and split

TEST_F(PlayerViewTest, TransportKeySwitchesTheRadio)
{
    startStations();
    ASSERT_NO_FATAL_FAILURE(showPlayer());
    QQuickItem* key = find(QStringLiteral("transportKey"));
    ASSERT_TRUE(key);
    click(centreOf(key));
    EXPECT_TRUE(radio->tuner().isOn());
    // Lets the tune finish before the second click, so that click finds the radio fully on.
    settle();
    click(centreOf(key));
    EXPECT_FALSE(radio->tuner().isOn());
}

TEST_F(PlayerViewTest, SplitTransportHalvesPlayAndStop)
{
    // Classic with the transport split into play and stop halves.
    PlayerLook split = looks[0];
    split.splitTransport = true;
    applyLook(split);
    startStations();
    ASSERT_NO_FATAL_FAILURE(showPlayer());
    ASSERT_FALSE(find(QStringLiteral("transportKey")));
    QQuickItem* play = find(QStringLiteral("playHalf"));
    QQuickItem* stop = find(QStringLiteral("stopHalf"));
    ASSERT_TRUE(play && stop);
    // The tune's fade holds the Music queue a moment: time runs past it after each click.
    click(centreOf(play));
    EXPECT_TRUE(radio->tuner().isOn());
    time.advance(2);
    // The pauses are counted after the first click's fade has run, so the stop's pause is the only
    // new one.
    const int pauses = countOf<MusicScript::Pause>();
    click(centreOf(stop));
    EXPECT_FALSE(radio->tuner().isOn());
    time.advance(2);
    EXPECT_EQ(countOf<MusicScript::Pause>(), pauses + 1);
    // Stop with the radio off still pauses Music.
    click(centreOf(stop));
    time.advance(2);
    EXPECT_FALSE(radio->tuner().isOn());
    EXPECT_EQ(countOf<MusicScript::Pause>(), pauses + 2);
}

TEST_F(PlayerViewTest, RadioPausedBadgeTunesBackIn)
{
    startStations();
    // Marks the focused station as stepped aside before the view loads, so the paused badge is
    // already showing.
    radio->tuner().musicState().setSteppedAside(radio->lineup().focusedStation().id);
    ASSERT_NO_FATAL_FAILURE(showPlayer());
    QQuickItem* badge = find(QStringLiteral("radioPaused"));
    ASSERT_TRUE(badge);
    click(centreOf(badge));
    EXPECT_TRUE(radio->tuner().isOn());
}

// ----- The station strip

class StripTest : public PlayerViewFixture {
protected:
    struct Covers {
        int centre;
        int side;  // the next station to the right
        QQuickItem* centreCover;
        QQuickItem* sideCover;
    };
    // The side cover wraps around: with four stations, a focused index of 3 gives side 0. Covers
    // are named "cover" followed by the station's index.
    Covers centreAndSideCovers() const
    {
        const int centre = radio->lineup().focused();
        const int side = (centre + 1) % int(radio->lineup().stations().size());
        return {centre, side, find(QStringLiteral("cover%1").arg(centre)), find(QStringLiteral("cover%1").arg(side))};
    }
};

TEST_F(StripTest, TapOnASideCoverTurnsTheDialThereAndOnTheCentreCoverNothing)
{
    startStations();
    ASSERT_NO_FATAL_FAILURE(showPlayer());
    const auto [centre, side, centreCover, sideCover] = centreAndSideCovers();
    ASSERT_TRUE(centreCover && sideCover);

    // A tap on the centre cover leaves the focus where it was.
    click(centreOf(centreCover));
    restDial();
    EXPECT_EQ(radio->lineup().focused(), centre);

    click(centreOf(sideCover));
    restDial();
    EXPECT_EQ(radio->lineup().focused(), side);
}

TEST_F(StripTest, DroppedImageBecomesTheCentreStationsCoverAndSideCoversTakeNone)
{
    startStations();
    ASSERT_NO_FATAL_FAILURE(showPlayer());
    const auto [centre, side, centreCover, sideCover] = centreAndSideCovers();
    ASSERT_TRUE(centreCover && sideCover);

    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(QColor(200, 40, 90));
    QMimeData data;
    data.setImageData(picture);
    // Sends enter, move and drop as a real drag would, then settles and reports whether the drop
    // was accepted.
    const auto dropAt = [&](QPointF at) {
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.get(), &enter);
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.get(), &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.get(), &drop);
        settle();
        return drop.isAccepted();
    };

    // The side cover refuses the drop, and no station gains a cover.
    EXPECT_FALSE(dropAt(centreOf(sideCover)));
    for (const Station& station : radio->lineup().stations())
        EXPECT_TRUE(station.customCover.isNull()) << qPrintable(station.name);

    // The centre cover accepts it, and only the centre station's cover changes.
    EXPECT_TRUE(dropAt(centreOf(centreCover)));
    EXPECT_FALSE(radio->lineup().stations().at(centre).customCover.isNull());
    EXPECT_TRUE(radio->lineup().stations().at(side).customCover.isNull());
}

// Why a drop was refused is read over the centre cover, above the swipe tip's
// fingertips, which pass over that cover.
TEST_F(StripTest, ARefusalStandsAboveTheSwipeTipsFingertips)
{
    startStations();
    ASSERT_NO_FATAL_FAILURE(showPlayer());
    QQuickItem* fingertips = find(QStringLiteral("fingertips"));
    ASSERT_TRUE(fingertips);
    QQuickItem* cover = centreAndSideCovers().centreCover;
    ASSERT_TRUE(cover);
    // The refusal is raised by emitting the art signal directly; no real drop is needed.
    Q_EMIT radio->stationArt().coverRefused(QStringLiteral("This is no picture Mivaro can read."));
    settle();
    QQuickItem* refusal = findIn(cover, QStringLiteral("coverRefusal"));
    ASSERT_TRUE(refusal && refusal->isVisible());
    // The centre cover and the fingertips are siblings in the cover area.
    ASSERT_EQ(cover->parentItem(), fingertips->parentItem());
    // Among siblings, the higher z draws on top.
    EXPECT_GT(cover->z(), fingertips->z());
}

TEST_F(StripTest, RollMarkerDrawsOverTheCentreCoverWhileTheDiceRoll)
{
    startStations();
    ASSERT_NO_FATAL_FAILURE(showPlayer());
    QQuickItem* marker = find(QStringLiteral("rollMarker"));
    ASSERT_TRUE(marker);
    EXPECT_FALSE(marker->isVisible());

    radio->dialMotion().setIsRolling(true);
    // It fades in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return marker->opacity() == 1; }, 20000));
    const QImage picture = render();
    // The pixel that holds a point of the marker.
    const auto drawnAt = [&](QPointF point) {
        // Scaled to device pixels and floored, so a point on a pixel's edge reads the pixel it
        // starts.
        const QPointF at = marker->mapToScene(point) * picture.devicePixelRatio();
        return picture.pixelColor(int(std::floor(at.x())), int(std::floor(at.y())));
    };
    const auto distance = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    const QColor pink = RollMarkerPresenter::fill();
    // The stem's middle and both pointers are the marker's pink; beside the stem, the
    // glow and the edge darken the cover under it.
    const double middle = marker->width() / 2;
    EXPECT_LE(distance(drawnAt(QPointF(middle, marker->height() / 2)), pink), 6);
    EXPECT_LE(distance(drawnAt(QPointF(middle, 2)), pink), 6);
    EXPECT_LE(distance(drawnAt(QPointF(middle, marker->height() - 2)), pink), 6);
    // 4 points left of the stem's middle must differ from the pink by more than 30.
    EXPECT_GT(distance(drawnAt(QPointF(middle - 4, marker->height() / 2)), pink), 30);

    radio->dialMotion().setIsRolling(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !marker->isVisible(); }, 20000));
}

// ----- Music's volume

TEST_F(PlayerViewTest, DraggingOnTheVolumeBarSetsMusicsVolume)
{
    startStations();
    ASSERT_NO_FATAL_FAILURE(showPlayer());
    QQuickItem* speaker = find(QStringLiteral("speaker"));
    QQuickItem* bar = find(QStringLiteral("bar"));
    ASSERT_TRUE(speaker && bar);
    // Hovering the speaker opens the bar and enables it.
    moveTo(centreOf(speaker));
    ASSERT_TRUE(bar->isEnabled()) << "the bar did not open";
    // The speaker and the bar take hovering; the card still counts the pointer as over it.
    EXPECT_TRUE(scene->hover()->player());
    const double track = bar->width();
    const double middle = bar->height() / 2;

    const QPointF leftEnd = inWindow(bar, QPointF(0, middle));
    moveTo(leftEnd);
    EXPECT_TRUE(scene->hover()->player());
    press(leftEnd);
    // The bar's left end sets the level near 0, and its middle near 0.5, each within 0.02.
    EXPECT_NEAR(volume->level(), 0, 0.02);
    moveTo(inWindow(bar, QPointF(track / 2, middle)));
    EXPECT_NEAR(volume->level(), 0.5, 0.02);
    // 30 points past the right end clamps the level to exactly 1.
    const QPointF beyond = inWindow(bar, QPointF(track + 30, middle));
    moveTo(beyond);
    EXPECT_DOUBLE_EQ(volume->level(), 1);
    release(beyond);
    settle();
    EXPECT_DOUBLE_EQ(volume->level(), 1);
    // After release the level stays at 1 and the drag has ended.
    EXPECT_FALSE(scene->volume()->dragging());
}

// ----- The mini form

TEST_F(PlayerViewTest, OnlyTheMiniCardsExpandDotBringsBackTheFullPlayer)
{
    startStations();
    playerWindow.setMini(true);
    ASSERT_NO_FATAL_FAILURE(showPlayer());
    QQuickItem* dot = find(QStringLiteral("expandDot"));
    QQuickItem* slot = find(QStringLiteral("coverSlot"));
    QQuickItem* song = find(QStringLiteral("songLines"));
    ASSERT_TRUE(dot && slot && song);

    // The cover and the song band drag the panel; they act on no click.
    for (const QPointF at : {centreOf(slot), inWindow(slot, QPointF(slot->width() - 8, slot->height() - 8)),
                             centreOf(song)}) {
        moveTo(at);
        click(at);
    }
    EXPECT_TRUE(calls.isEmpty()) << qPrintable(calls.join(QLatin1Char(',')));

    moveTo(centreOf(dot));
    EXPECT_TRUE(scene->hover()->dots());
    click(centreOf(dot));
    // Over a cover the dot's reach is wider.
    const QPointF leftOfDot = inWindow(dot, QPointF(-5, dot->height() / 2));
    moveTo(leftOfDot);
    click(leftOfDot);
    // The dot's own click and the one beside it each ask for the full player.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("mini off"), QStringLiteral("mini off")}));
}

} // namespace player_view_test
