// The hidden-icon tip: where the card stands, what it says for an icon in sight
// or not, its glow, its 10-s close and the turn that keeps an old timer from a new
// card, the icon followed by polling; its view drawn offscreen without a warning.

#include "PlayerViewFixture.h"

#include "ui/windows/FloatingPanel.h"
#include "ui/tray/HiddenTip.h"

#include "platform/files/Defaults.h"
#include "platform/screen/ReduceMotion.h"
#include "platform/time/VirtualTime.h"
#include "presenters/panel/HiddenTipPresenter.h"
#include "support/TestEnvironment.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace hidden_tip_test {

// Builds QStrings from UTF-8 literals so titles with non-ASCII characters compare exactly.
QString S(const char* text)
{
    return QString::fromUtf8(text);
}

TEST(HiddenTipPlacementTest, UnderTheIconInsideTheScreenElseWhereThePlayerWas)
{
    // A 1440 × 900 screen with a 32-pixel panel at the top, and one with it at the bottom.
    const HiddenTip::Screen top{QRectF(0, 0, 1440, 900), QRectF(0, 32, 1440, 868)};
    // Each Screen pairs the full geometry with its work area, and bottom's work area ends at 868
    // with the panel below it.
    const HiddenTip::Screen bottom{QRectF(0, 0, 1440, 900), QRectF(0, 0, 1440, 868)};
    // The second screen spans x 1440 to 2240 and is listed first in each call, and an icon at x
    // 3000 lies on neither screen.
    const HiddenTip::Screen second{QRectF(1440, 0, 800, 600), QRectF(1440, 0, 800, 600)};
    const QSizeF card(300, 60);
    const QRectF player(900, 100, 320, 200);
    struct Case {
        const char* name;
        HiddenTip::Screen screen;
        QRect icon;
        double inset;  // the card's margin inside its window: 24 with the redesigned system face
        QPointF origin;
    };
    // For the icon at 700 with width 24 the centre is 712, and subtracting half the 300 card gives
    // x 562. The y is the work area's top 32 plus 8, which is 40. At the right, 1440 − 8 − 300 =
    // 1132, and a bottom panel gives 868 − 8 − 60 = 800. With no usable icon the card's top-right
    // meets the player's: 1220 − 300 = 920 at y 100. An inset of 24 moves each origin out by 24,
    // e.g. 1132 + 24 = 1156 and 40 − 24 = 16.
    const Case cases[] = {
        {"centred under the icon, 8 below", top, QRect(700, 4, 24, 24), 0, QPointF(562, 40)},
        {"kept 8 inside the right side", top, QRect(1410, 4, 24, 24), 0, QPointF(1132, 40)},
        {"kept 8 inside the left side", top, QRect(4, 4, 24, 24), 0, QPointF(8, 40)},
        {"a bottom panel: 8 above the icon", bottom, QRect(700, 872, 24, 24), 0, QPointF(562, 800)},
        {"the tray tells no place: the player's top-right", top, QRect(), 0, QPointF(920, 100)},
        {"an icon on no screen", top, QRect(3000, 4, 24, 24), 0, QPointF(920, 100)},
        {"a negative size", top, QRect(700, 4, -24, 24), 0, QPointF(920, 100)},
        {"inset: the visible card keeps its gaps", top, QRect(700, 4, 24, 24), 24, QPointF(562, 16)},
        {"inset at the side", top, QRect(1410, 4, 24, 24), 24, QPointF(1156, 16)},
        {"inset at the bottom", bottom, QRect(700, 872, 24, 24), 24, QPointF(562, 824)},
        {"inset at the player's place", top, QRect(), 24, QPointF(944, 76)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HiddenTip::origin(card, c.icon, {second, c.screen}, player, c.inset), c.origin) << c.name;
}

class HiddenTipTest : public testing::Test {
public:
    HiddenTipTest()
    {
        // Virtual time is installed before the tip is built, so its timers run on the test's
        // clock.
        time.install();
        HiddenTipIcon icon;
        // The icon callbacks read the fixture's fields on every call, so a test steers the tip by
        // changing iconShows and iconPlace between steps, and each glow change is recorded in
        // order.
        icon.shows = [this] { return iconShows; };
        icon.geometry = [this] { return iconPlace; };
        icon.setGlow = [this](bool on) { glows << on; };
        tip = std::make_unique<HiddenTip>(std::move(icon), environment.appearance());
    }
    ~HiddenTipTest() override
    {
        // The tip is reset here, before the deferred deletes are flushed, so the cards it leaves
        // fading are caught by that flush.
        tip.reset();
        // The fading cards go with the events that delete them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QRect screen() const { return QGuiApplication::primaryScreen()->geometry(); }
    // Waits for the card's slide to end at its place.
    bool settled()
    {
        // The wait is in real time, up to 20 s, because the slide is a QML animation, and a null
        // panel counts as not settled.
        return QTest::qWaitFor([&] { return tip->panel() && tip->panel()->opacity() == 1; }, 20000);
    }

    VirtualTime time;
    TestEnvironment environment;
    QmlMessageCatcher qmlMessages;
    // iconPlace starts as a null QRect, so unless a test sets it the tip has no icon place and
    // falls back to the player's frame.
    bool iconShows = true;
    QRect iconPlace;
    QList<bool> glows;
    std::unique_ptr<HiddenTip> tip;
    // Counts calls of the show-in-taskbar action passed to show().
    int showInTaskbar = 0;
    const QRectF player{300, 100, 320, 200};
};

TEST_F(HiddenTipTest, CardSaysWhereThePlayerWentForAnIconInSightOrNot)
{
    struct Case {
        bool iconShows;
        const char* title;
        const char* close;
        const char* offer;
    };
    const Case cases[] = {
        {true, "Mivaro is up here", "Got It", ""},
        {false, "Mivaro's icon is hidden right now", "Not Now", "Show in Taskbar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        iconShows = c.iconShows;
        tip->show([this] { ++showInTaskbar; }, player);
        ASSERT_NE(tip->presenter(), nullptr);
        EXPECT_EQ(tip->presenter()->iconShows(), c.iconShows);
        EXPECT_EQ(tip->presenter()->title(), S(c.title));
        EXPECT_EQ(tip->presenter()->closeTitle(), S(c.close));
        EXPECT_EQ(tip->presenter()->showInTaskbarTitle(), S(c.offer));
        ASSERT_TRUE(settled());
        const QRectF frame = tip->panel()->frame();
        // The small card shown for a visible icon is narrower than 360, while the large card is
        // fixed at 360 and wraps its message.
        if (c.iconShows) {
            EXPECT_LT(frame.width(), 360);
        } else {
            EXPECT_EQ(frame.width(), 360);
            EXPECT_GT(frame.height(), 90) << "the message wraps";
        }
        EXPECT_EQ(frame.topRight(), QPointF(player.right(), player.top())) << "no place told: where the player was";
        ASSERT_TRUE(tip->panel()->rootObject());
        EXPECT_GT(tip->panel()->rootObject()->implicitHeight(), 40);
    }
    EXPECT_EQ(glows, (QList<bool>{true, false})) << "only the small card glows; the next show closed it";
    tip->presenter()->showInTaskbar();
    EXPECT_EQ(showInTaskbar, 1);
    EXPECT_EQ(tip->panel(), nullptr) << "the offer closes the tip first";
    EXPECT_TRUE(qmlMessages.messages().isEmpty()) << qmlMessages.messages().join(S("\n")).toStdString();
}

TEST_F(HiddenTipTest, SmallCardClosesAfterTenSecondsUnlessANewOneCame)
{
    // The first card shows at 0 and is closed at 6, which bumps the turn, and the second card
    // shows at 6. By 10.5 the first card's 10-s timer has come due and found the turn changed. By
    // 16.5 the second card's own timer, due at 16, has closed it.
    tip->show({}, player);
    const qint64 first = tip->turn();
    time.advance(6);
    tip->close();
    EXPECT_GT(tip->turn(), first);
    tip->show({}, player);
    time.advance(4.5);
    EXPECT_NE(tip->panel(), nullptr) << "the first card's timer finds the turn changed";
    time.advance(6);
    EXPECT_EQ(tip->panel(), nullptr) << "its own timer closes it";
    // The glow goes on with each small card and off with each close, whether by hand or by timer.
    EXPECT_EQ(glows, (QList<bool>{true, false, true, false}));

    iconShows = false;
    tip->show({}, player);
    time.advance(30);
    EXPECT_NE(tip->panel(), nullptr) << "the large card waits for a button";
    tip->presenter()->close();
    EXPECT_EQ(tip->panel(), nullptr);
    EXPECT_TRUE(qmlMessages.messages().isEmpty()) << qmlMessages.messages().join(S("\n")).toStdString();
}

TEST_F(HiddenTipTest, SmallCardHangsUnderTheIconAndFollowsIt)
{
    // Reduce Motion is set so the card's moves after the icon are not eased over time.
    environment.defaults().setValueIn(Defaults::globalDomain, ReduceMotion::key, true);
    // The icon sits at the top middle of the primary screen, and the card should hang 8 below its
    // 24-pixel height, centred within a pixel.
    iconPlace = QRect(screen().center().x(), screen().top(), 24, 24);
    tip->show({}, player);
    ASSERT_TRUE(settled());
    QRectF frame = tip->panel()->frame();
    EXPECT_NEAR(frame.center().x(), QRectF(iconPlace).center().x(), 1);
    EXPECT_EQ(frame.top(), iconPlace.top() + 24 + 8);

    iconPlace.translate(-100, 0);
    // One second of virtual time is enough for the polling to see the icon's 100-pixel move.
    time.advance(1);
    frame = tip->panel()->frame();
    EXPECT_NEAR(frame.center().x(), QRectF(iconPlace).center().x(), 1) << "followed within a second";

    const QPointF before = frame.topLeft();
    // A null rect stands for an icon whose place is unknown.
    iconPlace = QRect();
    time.advance(1);
    EXPECT_EQ(tip->panel()->frame().topLeft(), before) << "an icon gone leaves the card where it is";
    EXPECT_TRUE(qmlMessages.messages().isEmpty()) << qmlMessages.messages().join(S("\n")).toStdString();
}

} // namespace hidden_tip_test
