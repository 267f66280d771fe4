/*
 * Drives the sleep and alarm corner-widget presenters against the fixture's alarm and one shared
 * FullScreenState, checking what each widget shows, what its menu does and when it signals a
 * change. The fixture sets the clock, starts the dial and makes the alarm before any presenter
 * exists. Each presenter accessor builds a fresh presenter over that alarm and state and keeps it
 * in a member, so a test holds one presenter of each kind at a time. Many actions must bring the
 * controls back, so hideControls first lets the state's idle timeout hide them. Table rows change
 * the alarm settings between reads, so the presenter must reflect the current settings on every
 * read.
 */
#include "presenters/fullscreen/widgets/AlarmWidgetPresenter.h"
#include "presenters/fullscreen/FullScreenState.h"
#include "presenters/fullscreen/widgets/SleepWidgetPresenter.h"
#include "radio/Radio.h"
#include "radio/Tuner.h"

#include "sleep/SleepAlarmFixture.h"
#include "support/PlainSpaces.h"

#include <QSignalSpy>

namespace sleep_alarm_widget_presenters_test {

// The sleep and alarm widgets on a dial of four stations, in Berlin, British English,
// on Wednesday 15 July 2026 at 10:00.
class SleepAlarmWidgetTest : public SleepAlarmFixture {
protected:
    // The clock is moved before the dial and alarm exist, so both start from 10:00 on the
    // fixture's Wednesday.
    SleepAlarmWidgetTest()
    {
        jumpTo(local(QDate(2026, 7, 15), QTime(10, 0)));
        startDial();
        makeAlarm();
    }
    ~SleepAlarmWidgetTest() override
    {
        // Drops the presenters explicitly, sleep first, while the fixture's alarm and radio they
        // refer to are still alive.
        sleepWidget.reset();
        alarmWidget.reset();
    }

    // Each call replaces the previous sleep presenter, so a reference taken from an earlier call
    // dangles after a second call.
    SleepWidgetPresenter& sleepPresenter()
    {
        sleepWidget = std::make_unique<SleepWidgetPresenter>(*alarm, state);
        return *sleepWidget;
    }
    AlarmWidgetPresenter& alarmPresenter()
    {
        // The alarm presenter also reads the lineup and station list to name the alarm station,
        // and the fixture's zone to place ring days. The British locale fixes its time format.
        alarmWidget = std::make_unique<AlarmWidgetPresenter>(radio->lineup(), radio->stationList(), *alarm, state, nullptr, british, zone());
        return *alarmWidget;
    }
    // The controls hide by themselves after a few idle seconds.
    void hideControls()
    {
        // The controls are shown first so the idle countdown starts now. The assert makes sure
        // later controlsShown checks can only pass because an action brought the controls back.
        state.showControls();
        time.advance(FullScreenState::hideAfter + 1);
        ASSERT_FALSE(state.controlsShown());
    }

    const QLocale british{QLocale::English, QLocale::UnitedKingdom};
    FullScreenState state;
    std::unique_ptr<SleepWidgetPresenter> sleepWidget;
    std::unique_ptr<AlarmWidgetPresenter> alarmWidget;
};

TEST_F(SleepAlarmWidgetTest, TheSleepPillShowsWhileATimerRunsOrTheControlsAreUp)
{
    SleepWidgetPresenter& widget = sleepPresenter();
    // Columns are the inputs (timer running, live, editing) and the expected pill, placeholder,
    // symbol, text and dim. With no timer, the dim pill shows only when live, and editing alone
    // gives the placeholder instead. A running 30-minute timer shows the bright pill with its
    // countdown whether or not editing.
    const struct {
        bool sleeping, live, editing;
        bool pill, placeholder;
        const char* symbol;
        const char* text;
        bool dim;
    } cases[] = {
        {false, false, false, false, false, "moon.zzz", "Sleep timer", true},
        {false, false, true, false, true, "moon.zzz", "Sleep timer", true},
        {false, true, false, true, false, "moon.zzz", "Sleep timer", true},
        {true, false, false, true, false, "moon", "Sleep in 30 min", false},
        {true, false, true, true, false, "moon", "Sleep in 30 min", false},
    };
    for (const auto& c : cases) {
        // Each row sets the timer state outright, so no row depends on the one before it.
        if (c.sleeping)
            alarm->startSleep(30);
        else
            alarm->cancelSleep();
        widget.setLive(c.live);
        widget.setEditing(c.editing);
        SCOPED_TRACE(testing::Message() << c.sleeping << c.live << c.editing);
        EXPECT_EQ(widget.showsPill(), c.pill);
        EXPECT_EQ(widget.showsPlaceholder(), c.placeholder);
        EXPECT_EQ(widget.symbol(), QString::fromUtf8(c.symbol));
        EXPECT_EQ(widget.text(), QString::fromUtf8(c.text));
        EXPECT_EQ(widget.dim(), c.dim);
    }
}

TEST_F(SleepAlarmWidgetTest, TheSleepMenuStartsAndStopsTheTimerAndShowsTheControlsFirst)
{
    // Below an hour a preset reads as plain minutes. 60 reads as 1 Hour, and 90 splits into 1 h 30
    // min.
    EXPECT_EQ(SleepWidgetPresenter::presetTitle(15), QStringLiteral("15 Minutes"));
    EXPECT_EQ(SleepWidgetPresenter::presetTitle(45), QStringLiteral("45 Minutes"));
    EXPECT_EQ(SleepWidgetPresenter::presetTitle(60), QStringLiteral("1 Hour"));
    EXPECT_EQ(SleepWidgetPresenter::presetTitle(90), QStringLiteral("1 h 30 min"));

    SleepWidgetPresenter& widget = sleepPresenter();
    EXPECT_EQ(widget.menuHeader(), QStringLiteral("Sleep Timer"));
    // Starting the timer must bring the controls back, and the header turns from its title into
    // the running countdown.
    hideControls();
    widget.startSleep(45);
    EXPECT_TRUE(state.controlsShown());
    EXPECT_EQ(widget.menuHeader(), QStringLiteral("Sleep in 45 min"));
    EXPECT_TRUE(radio->tuner().isOn()) << "a timer switches the radio on";

    hideControls();
    // Stopping also brings the controls back and ends the timer on the alarm itself.
    widget.stopSleep();
    EXPECT_TRUE(state.controlsShown());
    EXPECT_FALSE(alarm->isSleeping());
}

TEST_F(SleepAlarmWidgetTest, TheAlarmCardNamesTheRingsDayAndStation)
{
    // Ring at 11:05, one hour after the fixture's 10:00, on the dial's second station.
    alarm->settings().setAlarmTime(local(QDate(2026, 7, 15), QTime(11, 5)));
    alarm->settings().setAlarmStation(playlistID(2));
    alarm->settings().setAlarmOn(true);
    AlarmWidgetPresenter& widget = alarmPresenter();
    // Day 4 is Wednesday, today. At 11:05 the ring is still ahead, so it reads Today. At 9:00 it
    // has passed, so the next ring is a week on and the card names the weekday instead. Day 5
    // gives Tomorrow, and day 7 its weekday name.
    const struct {
        const char* name;
        QList<int> days;  // 1 = Sunday
        QTime time;
        const char* detail;
    } cases[] = {
        {"later today", {4}, QTime(11, 5), "Today · Station 2"},
        {"tomorrow", {5}, QTime(11, 5), "Tomorrow · Station 2"},
        {"further away", {7}, QTime(11, 5), "Saturday · Station 2"},
        {"today's time passed: next week", {4}, QTime(9, 0), "Wednesday · Station 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        alarm->settings().setAlarmDays(c.days);
        // The date stays today in every row, so only the clock time differs between rows.
        alarm->settings().setAlarmTime(local(QDate(2026, 7, 15), c.time));
        EXPECT_TRUE(widget.showsCard());
        EXPECT_EQ(widget.ringTime(), c.time.toString(QStringLiteral("HH:mm")));
        EXPECT_EQ(widget.detail(), QString::fromUtf8(c.detail));
    }
}

TEST_F(SleepAlarmWidgetTest, TheCardMovesOnAtMidnightAndOnceTheAlarmHasRung)
{
    // The alarm rings 07:00 on Thursday and Friday with no station set. From 10:00 Wednesday the
    // next ring is Thursday, hence Tomorrow and Last station.
    alarm->settings().setAlarmTime(local(QDate(2026, 7, 15), QTime(7, 0)));
    alarm->settings().setAlarmDays({5, 6});  // Thursday and Friday
    alarm->settings().setAlarmOn(true);
    AlarmWidgetPresenter& widget = alarmPresenter();
    EXPECT_EQ(widget.detail(), QStringLiteral("Tomorrow · Last station"));
    QSignalSpy changes(&widget, &AlarmWidgetPresenter::changed);

    // Nothing may be signalled before midnight. Crossing it by two seconds must signal at least
    // once, and Tomorrow becomes Today.
    time.advance(14 * 3600 - 1);  // 23:59:59 on Wednesday
    EXPECT_EQ(changes.size(), 0);
    time.advance(2);
    EXPECT_GE(changes.size(), 1);
    EXPECT_EQ(widget.detail(), QStringLiteral("Today · Last station"));

    // At 07:00:30 Thursday that ring has just passed, so the card moves on to Friday's ring, now
    // tomorrow, and signals again.
    jumpTo(local(QDate(2026, 7, 16), QTime(7, 0, 30)));
    EXPECT_EQ(widget.detail(), QStringLiteral("Tomorrow · Last station")) << "Friday's ring, after Thursday's";
    EXPECT_GE(changes.size(), 2);
}

TEST_F(SleepAlarmWidgetTest, TheAlarmStationIsNamedFromTheCurrentDialOnly)
{
    AlarmWidgetPresenter& widget = alarmPresenter();
    // Only an id on the current dial gets its station's name. Station 9 is not among the dial's
    // four, and the album id is not on the dial, so both read Your station. An empty id means the
    // last station, and randomStation has its own label.
    const struct {
        QString station;
        const char* text;
    } cases[] = {
        {QString(), "Last station"},
        {AlarmSettings::randomStation, "Random station"},
        {playlistID(3), "Station 3"},
        {playlistID(9), "Your station"},
        {QStringLiteral("album:00000000000000aa"), "Your station"},
    };
    for (const auto& c : cases) {
        alarm->settings().setAlarmStation(c.station);
        EXPECT_EQ(widget.stationText(), QString::fromUtf8(c.text)) << qPrintable(c.station);
    }
}

TEST_F(SleepAlarmWidgetTest, AnAlarmOnWithoutADayShowsTheIdlePillAndItsMenuSaysSo)
{
    // The alarm is on with a time but no days, so there is no ring for a card to show.
    alarm->settings().setAlarmTime(local(QDate(2026, 7, 15), QTime(7, 30)));
    alarm->settings().setAlarmDays({});
    alarm->settings().setAlarmOn(true);
    AlarmWidgetPresenter& widget = alarmPresenter();
    // While editing there is neither card nor pill, only the placeholder. Once live, the idle pill
    // shows, and the menu asks for a day while the toggle still reads as on.
    widget.setEditing(true);
    EXPECT_FALSE(widget.showsCard());
    EXPECT_FALSE(widget.showsPill());
    EXPECT_TRUE(widget.showsPlaceholder());
    widget.setEditing(false);
    widget.setLive(true);
    EXPECT_TRUE(widget.showsPill());
    EXPECT_EQ(widget.menuHeader(), QStringLiteral("Pick at least one day"));
    EXPECT_EQ(widget.toggleTitle(), QStringLiteral("Alarm On (07:30)"));
    EXPECT_TRUE(widget.toggleChecked());

    hideControls();
    // Toggling writes off to the shared defaults under alarmOnKey and shows the controls again.
    // The title switches to the turn-on wording with the same time.
    widget.toggleAlarm();
    EXPECT_TRUE(state.controlsShown());
    EXPECT_EQ(Defaults::standard().boolValue(AlarmSettings::alarmOnKey), false);
    EXPECT_EQ(widget.toggleTitle(), QStringLiteral("Turn On Alarm (07:30)"));
    EXPECT_EQ(widget.menuHeader(), QStringLiteral("Off"));
    EXPECT_FALSE(widget.toggleChecked());
}

TEST_F(SleepAlarmWidgetTest, TheMenuTheCardAndTheClockShowTheSameShortTimeWithoutSeconds)
{
    // Qt's short form of the C locale (no LANG) carries seconds; the clock's does not.
    const struct {
        // The expected short times per locale: 12-hour with AM/PM for C and US English, 24-hour
        // with two-digit hours for British English and German.
        QLocale locale;
        const char* morning;
        const char* evening;
    } cases[] = {
        {QLocale::c(), "7:30 AM", "7:05 PM"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "7:30 AM", "7:05 PM"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "07:30", "19:05"},
        {QLocale(QLocale::German, QLocale::Germany), "07:30", "19:05"},
    };
    // Every day is on, so the card shows for either time.
    alarm->settings().setAlarmDays({1, 2, 3, 4, 5, 6, 7});
    alarm->settings().setAlarmOn(true);
    for (const auto& c : cases) {
        // A morning and an evening time per locale catch both the AM/PM marker and a two-digit
        // hour such as 19.
        for (const auto& [at, expected] : {std::pair{QTime(7, 30), c.morning}, std::pair{QTime(19, 5), c.evening}}) {
            SCOPED_TRACE(c.locale.name().toStdString() + " " + at.toString().toStdString());
            alarm->settings().setAlarmTime(local(QDate(2026, 7, 15), at));
            // A local presenter per locale, since the fixture's shared presenter is fixed to
            // British English.
            AlarmWidgetPresenter widget(radio->lineup(), radio->stationList(), *alarm, state, nullptr, c.locale, zone());
            // The clock is asked for the same time on the next day, so only the time format is
            // compared, not the date.
            const ClockText clock(c.locale, zone());
            const QString time = QString::fromUtf8(expected);
            // All three strings go through the same plainSpaces helper before being compared with
            // the expected text.
            EXPECT_EQ(plainSpaces(widget.toggleTitle()), QStringLiteral("Alarm On (") + time + u')');
            EXPECT_EQ(plainSpaces(widget.ringTime()), time);
            EXPECT_EQ(plainSpaces(clock.time(local(QDate(2026, 7, 16), at).toSecsSinceEpoch())), time);
        }
    }
}

TEST_F(SleepAlarmWidgetTest, AlarmSettingsLeaveForTheSleepPage)
{
    AlarmWidgetPresenter& widget = alarmPresenter();
    widget.openSettings();  // without a callback: nothing happens
    std::optional<SettingsPage> opened;
    // The callback maps a missing page to General, so the check tells an explicit Sleep page apart
    // from no page at all.
    state.openSettings = [&opened](std::optional<SettingsPage> page) { opened = page.value_or(SettingsPage::General); };
    widget.openSettings();
    EXPECT_EQ(opened, SettingsPage::Sleep);
}

} // namespace sleep_alarm_widget_presenters_test
