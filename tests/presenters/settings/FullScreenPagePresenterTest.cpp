/*
 * Tests FullScreenPagePresenter over FullScreenSettings stored in a test environment's defaults, a
 * fake idle desktop and virtual time. The cases cover the footnote built from auto-start, idle
 * minutes and the desktop's own display-sleep and screen-saver delays, the widget count and corner
 * listing, and the screen picker built from a screen-list callback plus the stored screen. They
 * also cover the fixed option lists and the actions that open full screen. The presenter is made
 * lazily by page(), so a test can set screens or settings before it exists.
 */
#include "presenters/settings/FullScreenPagePresenter.h"

#include "../fullscreen/FakeIdleDesktop.h"
#include "presenters/fullscreen/FullScreenSettings.h"
#include "platform/time/VirtualTime.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace full_screen_page_presenter_test {

class FullScreenPagePresenterTest : public ::testing::Test {
protected:
    FullScreenPagePresenterTest()
    {
        // Virtual time is installed before anything runs, so the final test can drive whatever
        // appeared() schedules with time.advance.
        time.install();
        // Records each request's edit flag, so openNow and editWidgets show up as false and true
        // in that order.
        actions.openFullScreen = [this](bool edit) { opened.append(edit); };
    }
    FullScreenPagePresenter& page()
    {
        // Built on first use; the callback reads screens on every call, so a later change to
        // screens reaches screenOptions and screensChanged.
        if (!m_page)
            m_page = std::make_unique<FullScreenPagePresenter>(settings, actions, [this] { return screens; });
        return *m_page;
    }
    // Pulls the "label" field out of each option map, the part the expectations compare.
    static QStringList labels(const QVariantList& entries)
    {
        QStringList out;
        for (const QVariant& entry : entries)
            out.append(entry.toMap().value(QStringLiteral("label")).toString());
        return out;
    }

    VirtualTime time;
    TestEnvironment environment;
    FakeIdleDesktop desktop;
    FullScreenSettings settings{environment.defaults(), desktop};
    SettingsActions actions;
    QList<bool> opened;
    QStringList screens;
    std::unique_ptr<FullScreenPagePresenter> m_page;
};

TEST_F(FullScreenPagePresenterTest, TheStepAwayFootnoteSpeaksOfTheComputerOnlyWhenItActsFirst)
{
    // Every expected footnote ends with this sentence; the desktop sentence is only prefixed when
    // it applies.
    const QString base = QStringLiteral("Only while the radio plays, and never over a video or a presentation.");
    // The cases, as the inline comments spell out, show the footnote naming the desktop only when
    // its delay less 15 seconds is below the idle time. With 5 minutes (300 s), a 180 s display
    // sleep gives 165, which is below, so it is named. 600 gives 585 and 315 gives exactly 300, so
    // neither is named, while 314.9 is. A delay of 0 or auto-start off names nothing. When both
    // delays are 300, the display is the one named.
    const struct {
        bool autoStart;
        qint64 minutes;
        double displaySleep, screenSaver;
        QString expected;
    } cases[] = {
        {false, 5, 180, 0, base},
        {true, 5, 0, 0, base},
        {true, 5, 180, 0, "Your computer turns the display off after 3 minutes, so full screen opens just before that. " + base},
        {true, 5, 600, 0, base},  // 585 is not below 300
        {true, 10, 0, 90, "Your computer starts the screen saver after 1 minute, so full screen opens just before that. " + base},
        {true, 2, 45, 0, "Your computer turns the display off after 45 seconds, so full screen opens just before that. " + base},
        {true, 30, 300, 300, "Your computer turns the display off after 5 minutes, so full screen opens just before that. " + base},
        {true, 5, 315, 0, base},  // exactly at the lead: not before
        {true, 5, 314.9, 0, "Your computer turns the display off after 5 minutes, so full screen opens just before that. " + base},
    };
    for (const auto& c : cases) {
        // The expected strings repeat, so the trace prints each case's inputs to tell a failure
        // apart.
        SCOPED_TRACE(testing::Message() << c.autoStart << ' ' << c.minutes << ' ' << c.displaySleep << ' ' << c.screenSaver);
        settings.setAutoStart(c.autoStart);
        settings.setIdleMinutes(c.minutes);
        settings.setMacDisplaySleep(c.displaySleep);
        settings.setMacScreenSaver(c.screenSaver);
        EXPECT_EQ(page().stepAwayFootnote(), c.expected);
    }
}

TEST_F(FullScreenPagePresenterTest, TheWidgetsRowCountsAndListsTheCornersInOrder)
{
    // With nothing placed, the title reads "No Widgets" and the detail lists every kind a corner
    // can take.
    EXPECT_EQ(page().widgetCountTitle(), QStringLiteral("No Widgets"));
    EXPECT_EQ(page().placedWidgetsDetail(),
              QStringLiteral("Up Next, a clock, the sleep timer, your next alarm, the speakers playing, your stats."));
    QSignalSpy changed(&page(), &FullScreenPagePresenter::changed);
    settings.setWidgets({{FullScreenCorner::BottomTrailing, FullScreenWidget::Stats}});
    // One setWidgets call gives exactly one changed signal.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(page().widgetCountTitle(), QStringLiteral("1 Widget"));
    settings.setWidgets({{FullScreenCorner::BottomTrailing, FullScreenWidget::Stats},
                         {FullScreenCorner::TopLeading, FullScreenWidget::Clock},
                         {FullScreenCorner::TopTrailing, FullScreenWidget::Alarm}});
    EXPECT_EQ(page().widgetCountTitle(), QStringLiteral("3 Widgets"));
    // The widgets are listed top left, top right, bottom right, whatever order setWidgets received
    // them in.
    EXPECT_EQ(page().placedWidgetsDetail(), QStringLiteral("Clock (top left), Next Alarm (top right), Stats (bottom right)"));
}

TEST_F(FullScreenPagePresenterTest, TheScreenPickerKeepsAnUnpluggedChoiceAndFollowsScreens)
{
    // No screen at all: the player's screen without a divider.
    EXPECT_EQ(labels(page().screenOptions()), QStringList{"The Player's Screen"});
    // With no screens at all, there is a single option, and index 0 is the player's screen.
    EXPECT_EQ(page().screenIndex(), 0);

    // DP-2 is stored but not connected, so it is appended after a "" divider and the connected
    // screens, carrying the "(not connected)" suffix.
    screens = {"HDMI-1", "eDP-1"};
    settings.setScreen(QStringLiteral("DP-2"));
    EXPECT_EQ(labels(page().screenOptions()),
              (QStringList{"The Player's Screen", "", "HDMI-1", "eDP-1", "DP-2 (not connected)"}));
    EXPECT_EQ(page().screenIndex(), 4);

    QSignalSpy changed(&page(), &FullScreenPagePresenter::changed);
    screens.append(QStringLiteral("DP-2"));
    // The presenter only re-reads the list on screensChanged. It fires changed once, drops the
    // suffix and keeps DP-2 at index 4.
    page().screensChanged();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(labels(page().screenOptions()), (QStringList{"The Player's Screen", "", "HDMI-1", "eDP-1", "DP-2"}));
    EXPECT_EQ(page().screenIndex(), 4);

    // The divider and a stray index are no choice.
    page().chooseScreen(1);
    // Index 1 is the divider and 17 is past the end; neither writes anything, so DP-2 stays
    // stored.
    page().chooseScreen(17);
    EXPECT_EQ(settings.screen(), QStringLiteral("DP-2"));
    page().chooseScreen(2);
    // The choice is written through to the defaults under screenKey, not only kept in the
    // presenter.
    EXPECT_EQ(environment.defaults().stringValue(FullScreenSettings::screenKey), QStringLiteral("HDMI-1"));
    page().chooseScreen(0);
    // Index 0 stores the empty string, which is how the player's screen is kept.
    EXPECT_EQ(settings.screen(), QString());

    // A stored name of any length is shortened in the label only.
    const QString huge(10000, u'x');
    // Only the label is cut, to longestScreenLabel plus the suffix. The value keeps all 10000
    // characters, and the index still finds it as the last option.
    settings.setScreen(huge);
    const QVariantMap last = page().screenOptions().last().toMap();
    EXPECT_EQ(last.value("label").toString().size(),
              FullScreenPagePresenter::longestScreenLabel + QStringLiteral(" (not connected)").size());
    EXPECT_EQ(last.value("value").toString(), huge);
    EXPECT_EQ(page().screenIndex(), page().screenOptions().size() - 1);
}

TEST_F(FullScreenPagePresenterTest, ThePickersChooseFromTheirListsAndTheButtonsOpenFullScreen)
{
    EXPECT_EQ(labels(FullScreenPagePresenter::swapOptions()),
              (QStringList{"Off", "Every 10 Seconds", "Every 20 Seconds", "Every 30 Seconds", "Every Minute"}));
    EXPECT_EQ(labels(FullScreenPagePresenter::afterOptions()),
              (QStringList{"2 Minutes", "5 Minutes", "10 Minutes", "15 Minutes", "30 Minutes"}));
    // Out of the box, the swap choice is "Off" (index 0) and the after choice is "5 Minutes"
    // (index 1).
    EXPECT_EQ(page().swapIndex(), 0);
    EXPECT_EQ(page().afterIndex(), 1);
    page().chooseSwap(4);
    page().chooseAfter(0);
    // "Every Minute" is stored as 60, and "2 Minutes" as the integer 2 under idleMinutesKey.
    EXPECT_EQ(environment.defaults().integerValue(FullScreenSettings::coverSwapKey), 60);
    EXPECT_EQ(environment.defaults().integerValue(FullScreenSettings::idleMinutesKey), 2);
    // A stored value that is none of the choices shows no selection.
    settings.setIdleMinutes(7);
    // 7 minutes matches no entry in afterOptions, so the index is -1 and nothing shows as
    // selected.
    EXPECT_EQ(page().afterIndex(), -1);

    page().setAutoStart(true);
    EXPECT_EQ(environment.defaults().boolValue(FullScreenSettings::autoStartKey), true);

    page().openNow();
    page().editWidgets();
    EXPECT_EQ(opened, (QList<bool>{false, true}));

    desktop.settings = {180, 600};
    // After appeared() and a 0.1 s advance, the desktop has been read exactly once, and its first
    // value, 180, is taken as the display-sleep delay.
    page().appeared();
    time.advance(0.1);
    EXPECT_EQ(desktop.settingsReads, 1);
    EXPECT_EQ(settings.macDisplaySleep(), 180);
}

} // namespace full_screen_page_presenter_test
