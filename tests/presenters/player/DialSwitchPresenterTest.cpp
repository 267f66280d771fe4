/*
 * Tests DialSwitchPresenter, which is reached through a PlayerScene built on a test radio. It
 * checks which dial name is shown, how wide the label may grow, and that the switch shows only
 * while the player is hovered and the volume bar is folded. It also checks that open forwards the
 * click point to the dialMenu action only while the switch is shown.
 */
#include "look/SystemFont.h"
#include "look/ThemePalette.h"
#include "music/MusicVolume.h"
#include "presenters/player/DialSwitchPresenter.h"
#include "presenters/panel/PlayerWindowState.h"
#include "presenters/player/PlayerScene.h"
#include "presenters/player/SwipeDemo.h"
#include "radio/Radio.h"
#include "radio/StationList.h"
#include "support/RadioFixture.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace dial_switch_presenter_test {

// Short form for building QStrings from UTF-8 literals.
QString S(const char* text)
{
    return QString::fromUtf8(text);
}

class DialSwitchFixture : public RadioFixture {
protected:
    DialSwitchFixture()
    {
        // The radio must exist before the scene, which keeps a reference to it.
        makeRadio();
        PlayerActions actions;
        // Each click that reaches the dial menu is recorded in opened.
        actions.dialMenu = [this](QPointF at) { opened << at; };
        scene = std::make_unique<PlayerScene>(*radio, window, swipe, volume, actions, environment.appearance(), false);
    }

    DialSwitchPresenter& dialSwitch() { return *scene->dialSwitch(); }

    // The scene is declared after the window, swipe and volume it references, so it is destroyed
    // before them. The volume is built on the fixture's bridge.
    PlayerWindowState window{environment.defaults()};
    SwipeDemo swipe;
    MusicVolume volume{bridge};
    std::unique_ptr<PlayerScene> scene;
    QList<QPointF> opened;
};

TEST_F(DialSwitchFixture, NamesTheCurrentDialOrSaysDial)
{
    // Three dials, two of which share the id B.
    const QList<Dial> dials{{S("A"), S("Morning"), {}, std::nullopt}, {S("B"), S("Late & <b>Night</b>"), {}, std::nullopt},
                            {S("B"), S("A twin id"), {}, std::nullopt}};
    struct Case {
        QList<Dial> dials;
        QString id;
        QString expected;
    };
    // The first dial with a matching id wins, and its name is returned as written, markup
    // included. An unknown id or an empty list gives "Dial".
    const Case cases[] = {
        {dials, S("A"), S("Morning")},
        {dials, S("B"), S("Late & <b>Night</b>")},  // the first with the id, as written
        {dials, S("gone"), S("Dial")},
        {{}, S("A"), S("Dial")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        EXPECT_EQ(DialSwitchPresenter::dialName(c.dials, c.id), c.expected);
    }

    // The presenter's name follows the station list's current dial.
    radio->stationList().setDials(dials);
    radio->stationList().setDialID(S("B"));
    EXPECT_EQ(dialSwitch().name(), S("Late & <b>Night</b>"));
}

TEST_F(DialSwitchFixture, NameWidthIsCappedAt110)
{
    // The label width is the text's advance in 10.5 pt semibold, rounded up, plus 1, and is capped
    // at 110.
    const QFontMetricsF metrics(SystemFont::font(10.5, SystemFont::Weight::Semibold));
    const QString shortName = S("Main");
    EXPECT_EQ(DialSwitchPresenter::capFor(shortName), std::ceil(metrics.horizontalAdvance(shortName)) + 1);
    EXPECT_LT(DialSwitchPresenter::capFor(shortName), 110);
    EXPECT_EQ(DialSwitchPresenter::capFor(S("A very long dial name that goes on and on past the logo")), 110);
}

TEST_F(DialSwitchFixture, ShowsOnlyOverThePlayerWithTheVolumeBarFolded)
{
    EXPECT_FALSE(dialSwitch().shown());
    // While the switch is hidden, open does not reach the menu action.
    dialSwitch().open(QPointF(5, 5));
    EXPECT_TRUE(opened.isEmpty()) << "a hidden switch takes no clicks";

    scene->setPlayerHover(true);
    EXPECT_TRUE(dialSwitch().shown());
    // Moving over the speaker opens the volume bar.
    scene->volume()->setOverSpeaker(true);
    ASSERT_TRUE(scene->volume()->barOpen());
    EXPECT_FALSE(dialSwitch().shown()) << "the bar folds out over it";
    scene->volume()->setOverSpeaker(false);
    // A second of virtual time after leaving the speaker lets the bar fold.
    time.advance(1);
    ASSERT_FALSE(scene->volume()->barOpen());
    EXPECT_TRUE(dialSwitch().shown());

    dialSwitch().open(QPointF(5, 5));
    EXPECT_EQ(opened, QList<QPointF>{QPointF(5, 5)});

    // The label is at 0.65 opacity when idle and full opacity on hover. Its ink follows the theme.
    EXPECT_EQ(dialSwitch().labelOpacity(), 0.65);
    dialSwitch().setHover(true);
    EXPECT_EQ(dialSwitch().labelOpacity(), 1.0);
    EXPECT_EQ(dialSwitch().ink(), Palette::themeInk(environment.appearance()));
}

} // namespace dial_switch_presenter_test
