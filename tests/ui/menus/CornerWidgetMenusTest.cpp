// The corner widgets' menus: their items in each state, and choices that reach the
// sleep timer, the alarm and the settings.

#include "ui/menus/CornerWidgetMenus.h"
#include "ui/menus/MenuParts.h"

#include "presenters/fullscreen/widgets/AlarmWidgetPresenter.h"
#include "presenters/fullscreen/FullScreenState.h"
#include "presenters/fullscreen/widgets/SleepWidgetPresenter.h"
#include "sleep/SleepAlarmFixture.h"
#include "radio/Radio.h"

#include <QAction>
#include <QMenu>

#include <memory>

namespace corner_widget_menus_test {

QAction* itemTitled(QMenu& menu, const QString& title)
{
    for (QAction* action : menu.actions()) {
        if (action->text() == title)
            return action;
    }
    ADD_FAILURE() << "no item " << qPrintable(title);
    return nullptr;
}

class CornerWidgetMenusTest : public SleepAlarmFixture {
protected:
    CornerWidgetMenusTest()
    {
        jumpTo(local(QDate(2026, 7, 15), QTime(10, 0)));
        startDial();
        makeAlarm();
        sleepWidget = std::make_unique<SleepWidgetPresenter>(*alarm, state);
        alarmWidget = std::make_unique<AlarmWidgetPresenter>(radio->lineup(), radio->stationList(), *alarm, state, nullptr,
                                                             QLocale(QLocale::English, QLocale::UnitedKingdom), zone());
    }
    ~CornerWidgetMenusTest() override
    {
        sleepWidget.reset();
        alarmWidget.reset();
    }

    FullScreenState state;
    std::unique_ptr<SleepWidgetPresenter> sleepWidget;
    std::unique_ptr<AlarmWidgetPresenter> alarmWidget;
};

TEST_F(CornerWidgetMenusTest, TheSleepMenuListsThePresetsAndStopsARunningTimer)
{
    const QString presets = QStringLiteral("15 Minutes | 30 Minutes | 45 Minutes | 1 Hour | 1 h 30 min");
    std::unique_ptr<QMenu> idle(makeSleepMenu(*sleepWidget));
    EXPECT_EQ(MenuParts::outline(*idle), QStringLiteral("Sleep Timer | ") + presets);

    itemTitled(*idle, QStringLiteral("45 Minutes"))->trigger();
    EXPECT_EQ(alarm->minutesLeft(), 45);
    std::unique_ptr<QMenu> running(makeSleepMenu(*sleepWidget));
    EXPECT_EQ(MenuParts::outline(*running),
              QStringLiteral("Sleep in 45 min | ") + presets + QStringLiteral(" | — | Stop Sleep Timer"));

    // A menu left open after its widget went does nothing.
    sleepWidget.reset();
    itemTitled(*running, QStringLiteral("Stop Sleep Timer"))->trigger();
    EXPECT_TRUE(alarm->isSleeping());
    sleepWidget = std::make_unique<SleepWidgetPresenter>(*alarm, state);
    std::unique_ptr<QMenu> again(makeSleepMenu(*sleepWidget));
    itemTitled(*again, QStringLiteral("Stop Sleep Timer"))->trigger();
    EXPECT_FALSE(alarm->isSleeping());
}

TEST_F(CornerWidgetMenusTest, TheAlarmMenuSwitchesTheAlarmAndOpensItsSettings)
{
    alarm->settings().setAlarmTime(local(QDate(2026, 7, 15), QTime(7, 30)));
    alarm->settings().setAlarmDays({});
    alarm->settings().setAlarmOn(true);
    std::unique_ptr<QMenu> on(makeAlarmMenu(*alarmWidget));
    EXPECT_EQ(MenuParts::outline(*on),
              QStringLiteral("Pick at least one day | ✓Alarm On (07:30) | — | Alarm Settings…"));

    itemTitled(*on, QStringLiteral("Alarm On (07:30)"))->trigger();
    EXPECT_FALSE(alarm->settings().alarmOn());
    std::unique_ptr<QMenu> off(makeAlarmMenu(*alarmWidget));
    EXPECT_EQ(MenuParts::outline(*off), QStringLiteral("Off | Turn On Alarm (07:30) | — | Alarm Settings…"));

    std::optional<SettingsPage> opened;
    state.openSettings = [&opened](std::optional<SettingsPage> page) { opened = page; };
    itemTitled(*off, QStringLiteral("Alarm Settings…"))->trigger();
    EXPECT_EQ(opened, SettingsPage::Sleep);
}

} // namespace corner_widget_menus_test
