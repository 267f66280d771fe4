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
#include <QFontMetrics>
#include <QMenu>

#include <array>
#include <memory>

namespace corner_widget_menus_test {

// Compares the whole action text; on no match it records a non-fatal failure and returns null.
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
    // Sets the clock to 10:00 on Wednesday 15 July before the alarm is made, so every ring time
    // below is measured from that morning. The presenters are built after makeAlarm because both
    // take *alarm.
    CornerWidgetMenusTest()
    {
        jumpTo(local(QDate(2026, 7, 15), QTime(10, 0)));
        startDial();
        makeAlarm();
        sleepWidget = std::make_unique<SleepWidgetPresenter>(*alarm, state);
        alarmWidget = std::make_unique<AlarmWidgetPresenter>(radio->lineup(), radio->stationList(), *alarm, state, nullptr,
                                                             QLocale(QLocale::English, QLocale::UnitedKingdom), zone());
    }
    // Resets the sleep presenter before the alarm presenter, the reverse of the order that member
    // destruction would use.
    ~CornerWidgetMenusTest() override
    {
        sleepWidget.reset();
        alarmWidget.reset();
    }

    // Shared by both presenters; a test sets its openSettings to catch which page the alarm menu
    // asks for.
    FullScreenState state;
    std::unique_ptr<SleepWidgetPresenter> sleepWidget;
    std::unique_ptr<AlarmWidgetPresenter> alarmWidget;
};

TEST_F(CornerWidgetMenusTest, TheSleepMenuListsThePresetsAndStopsARunningTimer)
{
    // The five presets in menu order; the idle and running menus both list them, so each expected
    // outline is built from this string.
    const QString presets = QStringLiteral("15 Minutes | 30 Minutes | 45 Minutes | 1 Hour | 1 h 30 min");
    std::unique_ptr<QMenu> idle(makeSleepMenu(*sleepWidget));
    EXPECT_EQ(MenuParts::outline(*idle), QStringLiteral("Sleep Timer | ") + presets);

    // Choosing a preset starts the timer at once with 45 minutes left.
    itemTitled(*idle, QStringLiteral("45 Minutes"))->trigger();
    EXPECT_EQ(alarm->minutesLeft(), 45);
    // A running timer changes the header and adds a separator and a stop item after the presets.
    std::unique_ptr<QMenu> running(makeSleepMenu(*sleepWidget));
    EXPECT_EQ(MenuParts::outline(*running),
              QStringLiteral("Sleep in 45 min | ") + presets + QStringLiteral(" | — | Stop Sleep Timer"));

    // A menu left open after its widget went does nothing.
    sleepWidget.reset();
    itemTitled(*running, QStringLiteral("Stop Sleep Timer"))->trigger();
    EXPECT_TRUE(alarm->isSleeping());
    // A fresh presenter and menu show that the same item does stop the timer while its widget
    // lives.
    sleepWidget = std::make_unique<SleepWidgetPresenter>(*alarm, state);
    std::unique_ptr<QMenu> again(makeSleepMenu(*sleepWidget));
    itemTitled(*again, QStringLiteral("Stop Sleep Timer"))->trigger();
    EXPECT_FALSE(alarm->isSleeping());
}

TEST_F(CornerWidgetMenusTest, TheAlarmMenuSwitchesTheAlarmAndOpensItsSettings)
{
    // A time with an empty day list: the header asks for a day, yet the on item stays checked.
    alarm->settings().setAlarmTime(local(QDate(2026, 7, 15), QTime(7, 30)));
    alarm->settings().setAlarmDays({});
    alarm->settings().setAlarmOn(true);
    std::unique_ptr<QMenu> on(makeAlarmMenu(*alarmWidget));
    EXPECT_EQ(MenuParts::outline(*on),
              QStringLiteral("Pick at least one day | ✓Alarm On (07:30) | — | Alarm Settings…"));

    // Choosing the checked item switches the alarm off; the next menu's header reads Off and its
    // item offers to turn the alarm on.
    itemTitled(*on, QStringLiteral("Alarm On (07:30)"))->trigger();
    EXPECT_FALSE(alarm->settings().alarmOn());
    std::unique_ptr<QMenu> off(makeAlarmMenu(*alarmWidget));
    EXPECT_EQ(MenuParts::outline(*off), QStringLiteral("Off | Turn On Alarm (07:30) | — | Alarm Settings…"));

    std::optional<SettingsPage> opened;
    // Set after the menu was built, which still works because openSettings is read only when the
    // item is chosen.
    state.openSettings = [&opened](std::optional<SettingsPage> page) { opened = page; };
    itemTitled(*off, QStringLiteral("Alarm Settings…"))->trigger();
    EXPECT_EQ(opened, SettingsPage::Sleep);
}

// The alarm's summary heads its menu, in a clock of 12 hours and of 24, for a ring
// tomorrow and one on a named day: the menu is wide enough to show it whole.
TEST_F(CornerWidgetMenusTest, TheAlarmMenuIsAsWideAsItsHeaderInEveryLocale)
{
    struct Ring {
        QTime time;
        QList<int> days;  // 1 = Sunday; the clock stands on a Wednesday morning
    };
    // At 10:00 on Wednesday, 07:30 on every day next rings on Thursday morning, which is tomorrow;
    // 19:05 on day 7 next rings on Saturday, three days on.
    const std::array rings{Ring{QTime(7, 30), {1, 2, 3, 4, 5, 6, 7}}, Ring{QTime(19, 5), {7}}};
    // US English gives a 12-hour clock; the others give 24-hour times, and German also gives other
    // day names.
    const std::array locales{QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                             QLocale(QLocale::English, QLocale::UnitedKingdom), QLocale(QLocale::German, QLocale::Germany)};
    // The presenters are dropped before alarm is rebuilt for each locale, because they were made
    // on the old alarm.
    alarmWidget.reset();
    sleepWidget.reset();
    for (const QLocale& locale : locales) {
        alarm.reset();
        makeAlarm(locale);
        alarmWidget = std::make_unique<AlarmWidgetPresenter>(radio->lineup(), radio->stationList(), *alarm, state,
                                                             nullptr, locale, zone());
        for (const Ring& ring : rings) {
            alarm->settings().setAlarmTime(local(QDate(2026, 7, 15), ring.time));
            alarm->settings().setAlarmDays(ring.days);
            alarm->settings().setAlarmOn(true);
            std::unique_ptr<QMenu> menu(makeAlarmMenu(*alarmWidget));
            // value(0) returns null on an empty menu instead of failing an index check, so the
            // assertion below can report it.
            QAction* header = menu->actions().value(0);
            ASSERT_NE(header, nullptr);
            SCOPED_TRACE(qPrintable(locale.name() + u' ' + header->text()));
            EXPECT_TRUE(header->text().startsWith(QStringLiteral("Rings ")));
            // The style draws a section's title 5 px in from either side.
            const int needed = QFontMetrics(menu->font()).horizontalAdvance(header->text()) + 2 * 5;
            // The header's row must fit the text and must end inside the menu's size hint, which
            // shows that the menu itself was sized to the header.
            const QRect shown = menu->actionGeometry(header);
            EXPECT_GE(shown.width(), needed);
            EXPECT_LE(shown.right(), menu->sizeHint().width());
        }
        alarmWidget.reset();
    }
}

} // namespace corner_widget_menus_test
