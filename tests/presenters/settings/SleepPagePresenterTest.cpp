/*
 * Tests the sleep settings page presenter against a sleep alarm fixture whose dial is started and
 * whose alarm is already made. The fixture's `time` is advanced to drive the sleep timer's
 * countdown, and `rings` records each alarm ring. Alarm settings set through the page are read
 * back from both the alarm's settings and Defaults::standard(). Locale-dependent behaviour, week
 * order and the 12- or 24-hour picker, is checked by building the page with a given QLocale.
 */
#include "../../sleep/SleepAlarmFixture.h"

#include "presenters/settings/SleepPagePresenter.h"
#include "radio/Lineup.h"
#include "radio/Radio.h"
#include "radio/StationList.h"
#include "radio/Tuner.h"

#include <QSignalSpy>
#include <QVariantMap>

namespace sleep_page_presenter_test {

class SleepPagePresenterTest : public SleepAlarmFixture {
protected:
    SleepPagePresenterTest()
    {
        // The dial is started before the alarm is made, and every test uses the `alarm` built
        // here.
        startDial();
        makeAlarm();
    }
    // Picks one key out of each option map, giving an empty string where the key is missing, such
    // as the divider row's value.
    static QStringList texts(const QVariantList& entries, const char* key)
    {
        QStringList out;
        for (const QVariant& entry : entries)
            out.append(entry.toMap().value(QLatin1String(key)).toString());
        return out;
    }
};

TEST_F(SleepPagePresenterTest, TheTimerRowFollowsTheTimerAndItsStation)
{
    SleepPagePresenter page(radio->lineup(), radio->stationList(), *alarm);
    // Five presets are offered; presetLabel() is static, so a label can be formatted without a
    // page.
    EXPECT_EQ(texts(page.presets(), "label"), (QStringList{"15m", "30m", "45m", "1h", "1½h"}));
    EXPECT_EQ(SleepPagePresenter::presetLabel(120), QStringLiteral("1½h"));
    EXPECT_FALSE(page.sleeping());
    EXPECT_EQ(page.sleepTitle(), QStringLiteral("Stop the radio after…"));
    EXPECT_EQ(page.sleepDetail(), QStringLiteral("Starts the radio if it's off."));

    QSignalSpy changed(&page, &SleepPagePresenter::changed);
    page.startSleep(30);
    // The timer counts in seconds: two seconds let the start take effect, and then the radio is on
    // and the row reads 30 minutes.
    time.advance(2);
    EXPECT_TRUE(radio->tuner().isOn());
    EXPECT_TRUE(page.sleeping());
    EXPECT_EQ(page.sleepTitle(), QStringLiteral("Stops in 30 min"));
    // The detail names the lineup's focused station, which the timer's start tuned in.
    EXPECT_EQ(page.sleepDetail(), QStringLiteral("Playing %1 until then.").arg(radio->lineup().focusedStation().name));
    EXPECT_GE(changed.count(), 1);

    // The minutes count down with the timer's tick; the last minute still reads 1.
    time.advance(5 * 60);
    // After 302 seconds of a 30-minute timer, 1498 seconds remain; that is just under 25 minutes
    // and reads 25, so partial minutes round up.
    EXPECT_EQ(page.sleepTitle(), QStringLiteral("Stops in 25 min"));
    // Starting again replaces the running timer instead of adding to it.
    page.startSleep(60);
    EXPECT_EQ(page.sleepTitle(), QStringLiteral("Stops in 60 min"));
    time.advance(59 * 60 + 10);
    // With 50 seconds left, rounding up gives 1 minute, never 0.
    EXPECT_EQ(page.sleepTitle(), QStringLiteral("Stops in 1 min"));

    page.cancelSleep();
    EXPECT_FALSE(page.sleeping());
    EXPECT_EQ(page.sleepTitle(), QStringLiteral("Stop the radio after…"));
}

TEST_F(SleepPagePresenterTest, TheRadioOffPlaceholderReadsAsTheRadio)
{
    SleepPagePresenter page(radio->lineup(), radio->stationList(), *alarm);
    radio->lineup().setStations({Station::placeholder()});
    page.startSleep(15);
    // When only the placeholder is on the dial, the detail says "the radio" instead of a station
    // name.
    EXPECT_EQ(page.sleepDetail(), QStringLiteral("Playing the radio until then."));
}

TEST_F(SleepPagePresenterTest, TheWeekStartsOnTheLocalesFirstDayAndStoresSundayAsOne)
{
    const struct {
        QLocale locale;
        QList<int> order;
        QString firstName;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), {1, 2, 3, 4, 5, 6, 7}, QStringLiteral("Sunday")},
        {QLocale(QLocale::German, QLocale::Germany), {2, 3, 4, 5, 6, 7, 1}, QStringLiteral("Montag")},
        {QLocale(QLocale::Arabic, QLocale::Egypt), {7, 1, 2, 3, 4, 5, 6}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        SleepPagePresenter page(radio->lineup(), radio->stationList(), *alarm, c.locale);
        // Days are numbered Sunday 1 to Saturday 7 whatever the locale; only the order changes,
        // starting Sunday in the US, Monday (2) in Germany and Saturday (7) in Egypt.
        EXPECT_EQ(page.weekOrder(), c.order);
        const QVariantList buttons = page.dayButtons();
        ASSERT_EQ(buttons.size(), 7);
        // The first day's name is checked only where the case gives one; the Arabic case checks
        // order and letters only.
        if (!c.firstName.isEmpty()) {
            EXPECT_EQ(buttons.first().toMap().value("name").toString(), c.firstName);
        }
        for (const QVariant& button : buttons) {
            const QString letter = button.toMap().value("letter").toString();
            // Each day's letter is one or two characters long.
            EXPECT_TRUE(letter.size() >= 1 && letter.size() <= 2) << letter.toStdString();
        }
    }

    // Clicking Monday in a Monday-first week stores 2; clearing every day asks for one.
    SleepPagePresenter page(radio->lineup(), radio->stationList(), *alarm, QLocale(QLocale::German, QLocale::Germany));
    // The alarm is turned on and its days are cleared directly in the settings, so the toggles
    // below start from an empty set.
    page.setAlarmOn(true);
    alarm->settings().setAlarmDays({});
    // The first button of a Monday-first week is day 2, so the stored list is {2}, and that first
    // button reads on.
    page.toggleDay(page.weekOrder().first());
    EXPECT_EQ(alarm->settings().alarmDays(), QList<int>{2});
    EXPECT_TRUE(page.dayButtons().first().toMap().value("on").toBool());
    // Toggling 2 again removes it; 0 and 8 are outside 1 to 7 and are ignored, so the list stays
    // empty and the summary asks for a day.
    page.toggleDay(2);
    page.toggleDay(0);  // no weekday: nothing is added
    page.toggleDay(8);
    EXPECT_TRUE(alarm->settings().alarmDays().isEmpty());
    EXPECT_EQ(page.alarmSummary(), QStringLiteral("Pick at least one day"));
}

TEST_F(SleepPagePresenterTest, TheStationPickerOffersTheDialAndShowsNoUnknownStation)
{
    SleepPagePresenter page(radio->lineup(), radio->stationList(), *alarm);
    // The options are Last Station (value ""), Random Station ("random"), an empty divider at
    // index 2, and then the selected stations from index 3 in list order.
    QStringList labels{"Last Station", "Random Station", ""};
    QStringList values{"", "random", ""};
    for (const Station& station : radio->stationList().selectedStations()) {
        labels << station.name;
        values << station.id;
    }
    EXPECT_EQ(texts(page.stationOptions(), "label"), labels);
    EXPECT_EQ(texts(page.stationOptions(), "value"), values);

    const struct {
        QString stored;
        int index;
    } cases[] = {{"", 0}, {"random", 1}, {values[3], 3}, {"gone", -1}};
    for (const auto& c : cases) {
        alarm->settings().setAlarmStation(c.stored);
        // A stored id that matches no option, such as "gone", gives -1 instead of pointing at any
        // row.
        EXPECT_EQ(page.stationIndex(), c.index) << c.stored.toStdString();
    }
    // The divider and a stray index change nothing.
    page.chooseStation(2);
    page.chooseStation(99);
    EXPECT_EQ(alarm->settings().alarmStation(), QStringLiteral("gone"));
    page.chooseStation(4);
    EXPECT_EQ(alarm->settings().alarmStation(), values[4]);
    // Choosing a station writes its id both to the alarm's settings and to the standard defaults
    // under the alarm station key.
    EXPECT_EQ(Defaults::standard().stringValue(AlarmSettings::alarmStationKey), values[4]);
}

TEST_F(SleepPagePresenterTest, TheAlarmsSettingsAreWrittenThrough)
{
    SleepPagePresenter page(radio->lineup(), radio->stationList(), *alarm);
    page.setAlarmOn(true);
    page.setAlarmClock(6, 45);
    page.setFadeIn(false);
    page.setKeepAwake(false);
    // Each setter writes to the standard defaults under its own key, and the page's getters then
    // read the same values back.
    Defaults& defaults = Defaults::standard();
    EXPECT_EQ(defaults.boolValue(AlarmSettings::alarmOnKey), true);
    EXPECT_EQ(defaults.integerValue(AlarmSettings::alarmHourKey), 6);
    EXPECT_EQ(defaults.integerValue(AlarmSettings::alarmMinuteKey), 45);
    EXPECT_EQ(defaults.boolValue(AlarmSettings::alarmFadeInKey), false);
    EXPECT_EQ(defaults.boolValue(AlarmSettings::alarmKeepAwakeKey), false);
    EXPECT_EQ(page.alarmHour(), 6);
    EXPECT_EQ(page.alarmMinute(), 45);
    EXPECT_TRUE(page.alarmOn());
    EXPECT_FALSE(page.fadeIn());
    EXPECT_FALSE(page.keepAwake());

    page.ring();
    // ring() rings the alarm once, as the fixture's `rings` record shows.
    EXPECT_EQ(rings.size(), 1);
}

TEST_F(SleepPagePresenterTest, TheTimePickerCountsHoursAsTheLocalesClock)
{
    // US English: 1 to 12 with AM and PM, the hour unpadded, as "7:30 AM" reads.
    SleepPagePresenter us(radio->lineup(), radio->stationList(), *alarm, QLocale(QLocale::English, QLocale::UnitedStates));
    // The US picker runs 1 to 12 with AM and PM, and periodFirst() false puts the period after the
    // time.
    EXPECT_EQ(us.hourFrom(), 1);
    EXPECT_EQ(us.hourTo(), 12);
    EXPECT_EQ(us.periodLabels(), (QStringList{QStringLiteral("AM"), QStringLiteral("PM")}));
    EXPECT_FALSE(us.periodFirst());
    const struct {
        int hourOfDay;
        int shown;
        int period;
        const char* hourText;
    } usHours[] = {{0, 12, 0, "12"}, {7, 7, 0, "7"}, {12, 12, 1, "12"}, {19, 7, 1, "7"}, {23, 11, 1, "11"}};
    // Worked cases: hour 0 shows 12 AM, 12 shows 12 PM, 19 shows 7 PM, and the hour text has no
    // leading zero; minutes are padded to two digits, so 5 reads "05".
    for (const auto& c : usHours) {
        us.setAlarmClock(c.hourOfDay, 30);
        EXPECT_EQ(us.alarmShownHour(), c.shown) << c.hourOfDay;
        EXPECT_EQ(us.alarmPeriod(), c.period) << c.hourOfDay;
        EXPECT_EQ(us.hourText(us.alarmShownHour()), QString::fromLatin1(c.hourText)) << c.hourOfDay;
    }
    EXPECT_EQ(us.minuteText(5), QStringLiteral("05"));

    // The picker's steps land on the hour of the day they read as.
    us.setAlarmClock(7, 30);
    // From 7:30, choosing PM moves the hour to 19; shown hour 12 in PM is 12 (noon), and AM then
    // turns it into 0 (midnight).
    us.setAlarmPeriod(1);
    EXPECT_EQ(us.alarmHour(), 19);
    us.setAlarmShownHour(12);
    EXPECT_EQ(us.alarmHour(), 12);  // 12 PM is noon
    us.setAlarmPeriod(0);
    EXPECT_EQ(us.alarmHour(), 0);  // 12 AM is midnight
    us.setAlarmShownHour(13);  // past the picker's end: kept within it
    // Shown hour 13 is clamped to the picker's end of 12, which in AM is hour 0; the minute stays
    // 30 through every step.
    EXPECT_EQ(us.alarmHour(), 0);
    EXPECT_EQ(us.alarmMinute(), 30);

    // German: the whole day, two digits, no halves.
    SleepPagePresenter de(radio->lineup(), radio->stationList(), *alarm, QLocale(QLocale::German, QLocale::Germany));
    // The German picker covers 0 to 23 with no periods, so the shown hour equals the hour of the
    // day and its text is padded to two digits.
    EXPECT_EQ(de.hourFrom(), 0);
    EXPECT_EQ(de.hourTo(), 23);
    EXPECT_TRUE(de.periodLabels().isEmpty());
    de.setAlarmShownHour(19);
    EXPECT_EQ(de.alarmHour(), 19);
    EXPECT_EQ(de.alarmShownHour(), 19);
    EXPECT_EQ(de.hourText(7), QStringLiteral("07"));
}

} // namespace sleep_page_presenter_test
