/*
 * Tests for the sleep alarm: when a wake-up check rings, when the next ring falls and how it is
 * summarised, what a ring does (which station it tunes, ending the sleep timer, fading in), the
 * keep-awake hold, and reading and saving the seven settings. Most tests set the clock to a local
 * moment first, then write the settings into the standard Defaults, then start the radio and make
 * the alarm, which reads those settings. Each ring is recorded by the fixture's onRing hook as the
 * virtual time it happened, so expectations are lists of epoch seconds. Each parameterised case
 * carries a name that becomes its test name.
 */
#include "SleepAlarmFixture.h"

#include "radio/Radio.h"
#include "radio/RadioDefaults.h"
#include "radio/Lineup.h"
#include "radio/Tuner.h"

#include <QSignalSpy>

namespace alarm_test {

// Days in the fixture's zone. Day numbers run from 1 for Sunday to 7 for Saturday: a Monday alarm
// with only day 2 next rings a week later, and day 1 rings on the Sunday clock-change day.
const QDate monday(2025, 6, 2);
const QDate friday(2025, 6, 6);
const QDate saturday(2025, 6, 7);
const QList<int> workdays{2, 3, 4, 5, 6};

// Turns ISO text ending in "Z" into epoch seconds, so NextCase can give expected rings in UTC
// whatever the local zone.
EpochSeconds utc(const char* text)
{
    return EpochSeconds(QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate).toSecsSinceEpoch());
}

class Alarm : public SleepAlarmFixture {
protected:
    // The alarm's settings as stored before it is made.
    void store(bool on, int hour, int minute, const QList<int>& days, bool fadeIn = true)
    {
        // The alarm reads these keys only when it is made, so store must run before makeAlarm to
        // have any effect.
        Defaults& defaults = Defaults::standard();
        defaults.setBool(AlarmSettings::alarmOnKey, on);
        defaults.setInteger(AlarmSettings::alarmHourKey, hour);
        defaults.setInteger(AlarmSettings::alarmMinuteKey, minute);
        QVariantList stored;
        // Days are stored as qint64 variants, the type the "good values" case below shows is
        // accepted.
        for (const int day : days)
            stored.append(QVariant(qint64(day)));
        defaults.setArray(AlarmSettings::alarmDaysKey, stored);
        defaults.setBool(AlarmSettings::alarmFadeInKey, fadeIn);
    }
    // A started radio and an alarm at 7:30 on workdays, made at a local moment.
    void alarmAt(const QDateTime& moment, int hour = 7, int minute = 30, const QList<int>& days = workdays)
    {
        // The jump comes first because the fixture's jumpTo walks through every timer on the way.
        // Only after it are the radio started and the alarm made with the stored settings.
        jumpTo(moment);
        store(true, hour, minute, days);
        startDial();
        makeAlarm();
    }
};

// --- When it rings -------------------------------------------------------------------

struct WakeCase {
    const char* name;
    QDate day;
    int hour;
    int minute;
    QList<int> days;
    // The local moment the machine wakes, which is also when the alarm is made.
    QTime wake;
    // Whether exactly one ring is expected; otherwise none.
    bool rings;
};

// Lets gtest show a failing case by its name rather than as raw bytes.
void PrintTo(const WakeCase& c, std::ostream* os)
{
    *os << c.name;
}

class AlarmAtWake : public Alarm, public testing::WithParamInterface<WakeCase> {};

// The window runs from the set minute up to, but not including, two minutes after it. For 7:30
// that means 7:30:00 to 7:31:59; 7:29:59 and 7:32:00 both stay silent.
TEST_P(AlarmAtWake, RingsOnlyWithinTwoMinutesOfTheSetTimeOnAChosenDay)
{
    const WakeCase& c = GetParam();
    alarmAt(local(c.day, c.wake), c.hour, c.minute, c.days);
    // Stands in for the machine waking; power points at the PowerEvents that the alarm's services
    // own.
    Q_EMIT power->woke();
    EXPECT_EQ(rings.size(), c.rings ? 1 : 0);
}

// On the spring-forward day the ring moves to 03:00, and the two minutes are counted from there:
// 03:00:30 rings, 03:02 does not.
INSTANTIATE_TEST_SUITE_P(
    Window, AlarmAtWake,
    testing::Values(WakeCase{"AtTheMinute", monday, 7, 30, workdays, QTime(7, 30), true},
                    WakeCase{"OneMinuteLate", monday, 7, 30, workdays, QTime(7, 31), true},
                    WakeCase{"LastSecond", monday, 7, 30, workdays, QTime(7, 31, 59), true},
                    WakeCase{"TwoMinutesLate", monday, 7, 30, workdays, QTime(7, 32), false},
                    WakeCase{"ThreeMinutesLate", monday, 7, 30, workdays, QTime(7, 33), false},
                    WakeCase{"OneSecondEarly", monday, 7, 30, workdays, QTime(7, 29, 59), false},
                    WakeCase{"Weekend", saturday, 7, 30, workdays, QTime(7, 30), false},
                    WakeCase{"NoDays", monday, 7, 30, {}, QTime(7, 30), false},
                    // 02:30 does not exist on 30 March in Berlin: it rings at 03:00.
                    WakeCase{"SkippedByClockChange", QDate(2025, 3, 30), 2, 30, {1}, QTime(3, 0, 30), true},
                    WakeCase{"AfterTheClockChangeWindow", QDate(2025, 3, 30), 2, 30, {1}, QTime(3, 2), false}),
    [](const testing::TestParamInfo<WakeCase>& info) { return std::string(info.param.name); });

TEST_F(Alarm, TheChecksInsideTheWindowRingOnce)
{
    // Made 15 s before the set time. Over ten minutes only one ring comes, at 7:30:15, the first
    // check inside the window; later checks in the same window stay silent.
    alarmAt(local(monday, QTime(7, 29, 45)));
    time.advance(600);
    EXPECT_EQ(rings, (QList<EpochSeconds>{double(local(monday, QTime(7, 30, 15)).toSecsSinceEpoch())}));
    // A ring leaves the alarm on for the next day.
    EXPECT_EQ(alarm->settings().nextRing(), EpochSeconds(local(QDate(2025, 6, 3), QTime(7, 30)).toSecsSinceEpoch()));
}

// A manual ring holds off the scheduled one. Pressed at 7:28:00, the scheduled ring comes only at
// 7:31:30, still inside the window. Pressed at 7:29:30, none comes before the window closes.
TEST_F(Alarm, RingNowJustBeforeTheTimeSuppressesOrDelaysTheScheduledRing)
{
    struct Case {
        int before;       // seconds before 7:30 that "Ring Now" is pressed
        QTime scheduled;  // the scheduled ring that follows; invalid for none
    };
    const Case cases[] = {{30, QTime()}, {120, QTime(7, 31, 30)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        // Each case tears down the alarm and then the radio, lets pending work finish and clears
        // the rings, so the list holds only this case's rings.
        alarm.reset();
        radio.reset();
        settle();
        rings.clear();
        // &c - cases is the case's index, so the second case runs on the following workday, after
        // the first case's ten minutes.
        alarmAt(local(monday.addDays(&c - cases), QTime(7, 30).addSecs(-c.before)));
        alarm->ring();
        time.advance(600);
        // The first ring expected is the manual one, at the moment it was pressed.
        QList<EpochSeconds> expected{double(local(monday.addDays(&c - cases), QTime(7, 30)).toSecsSinceEpoch() - c.before)};
        if (c.scheduled.isValid())
            expected.append(double(local(monday.addDays(&c - cases), c.scheduled).toSecsSinceEpoch()));
        EXPECT_EQ(rings, expected);
    }
}

// --- The next ring and its summary ---------------------------------------------------

struct NextCase {
    const char* name;
    QDate day;
    QTime now;
    bool on;
    int hour;
    int minute;
    QList<int> days;
    const char* next;  // UTC, nullptr for none
    // The expected text in the fixture's default British English locale.
    const char* summary;
};

void PrintTo(const NextCase& c, std::ostream* os)
{
    *os << c.name;
}

class AlarmNext : public Alarm, public testing::WithParamInterface<NextCase> {};

TEST_P(AlarmNext, FindsTheNextRingAndDescribesIt)
{
    const NextCase& c = GetParam();
    // No radio is started here; makeAlarm makes one itself when none exists.
    jumpTo(local(c.day, c.now));
    store(c.on, c.hour, c.minute, c.days);
    makeAlarm();
    const std::optional<EpochSeconds> next = alarm->settings().nextRing();
    if (c.next) {
        ASSERT_TRUE(next.has_value());
        EXPECT_EQ(*next, utc(c.next));
    } else {
        EXPECT_FALSE(next.has_value());
    }
    EXPECT_EQ(alarm->settings().alarmSummary(), QString::fromUtf8(c.summary));
}

// At exactly 7:30 on the only chosen day, the next ring is a week away, so the current minute
// counts as passed. On the fall-back day 02:30 happens twice and the first one is taken: 00:30Z,
// at +2. On the spring-forward day 03:00 local is 01:00Z.
INSTANTIATE_TEST_SUITE_P(
    Days, AlarmNext,
    testing::Values(
        NextCase{"LaterToday", monday, QTime(6, 0), true, 7, 30, workdays, "2025-06-02T05:30:00Z", "Rings today at 07:30"},
        NextCase{"Tomorrow", monday, QTime(23, 0), true, 7, 30, workdays, "2025-06-03T05:30:00Z",
                 "Rings tomorrow at 07:30"},
        NextCase{"OverTheWeekend", friday, QTime(8, 0), true, 7, 30, workdays, "2025-06-09T05:30:00Z",
                 "Rings Monday at 07:30"},
        NextCase{"AWeekLater", monday, QTime(7, 30), true, 7, 30, {2}, "2025-06-09T05:30:00Z", "Rings Monday at 07:30"},
        NextCase{"NoDays", monday, QTime(6, 0), true, 7, 30, {}, nullptr, "Pick at least one day"},
        NextCase{"Off", monday, QTime(6, 0), false, 7, 30, workdays, nullptr, "Off"},
        NextCase{"SkippedByClockChange", QDate(2025, 3, 29), QTime(23, 0), true, 2, 30, {1}, "2025-03-30T01:00:00Z",
                 "Rings tomorrow at 03:00"},
        NextCase{"RepeatedHour", QDate(2025, 10, 25), QTime(23, 0), true, 2, 30, {1}, "2025-10-26T00:30:00Z",
                 "Rings tomorrow at 02:30"}),
    [](const testing::TestParamInfo<NextCase>& info) { return std::string(info.param.name); });

// --- What ringing does ----------------------------------------------------------------

TEST_F(Alarm, TunesTheChosenTheLastOrARandomStation)
{
    jumpTo(local(monday, QTime(12, 0)));
    // Fade-in is off here, so a ring tunes at once, with no volume ramp around it.
    store(true, 7, 30, workdays, /*fadeIn=*/false);
    startDial();
    makeAlarm();
    // Drops the first entry, leaving only the real stations that a random pick may land on.
    const QStringList stationIDs = idsOf(radio->lineup().stations()).mid(1);

    struct Case {
        QString station;
        std::optional<QString> last;
        QString expected;  // empty: any real station
    };
    // A chosen station that exists wins. With none chosen, the last station stored is used. An
    // unknown id, no choice and no last station, or "random" each lead to some real station;
    // "gone" is not replaced by the last station.
    const Case cases[] = {
        {playlistID(3), std::nullopt, playlistID(3)},
        {QString(), playlistID(2), playlistID(2)},
        {QStringLiteral("gone"), playlistID(2), QString()},
        {QString(), std::nullopt, QString()},
        {QStringLiteral("random"), std::nullopt, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.station.toStdString());
        // Every case rings from a radio switched off.
        radio->turnOff();
        settle();
        alarm->settings().setAlarmStation(c.station);
        if (c.last)
            Defaults::standard().setString(RadioDefaults::lastStation, *c.last);
        else
            Defaults::standard().remove(RadioDefaults::lastStation);
        const qsizetype ringsBefore = rings.size();
        alarm->ring();
        rest();
        EXPECT_EQ(rings.size(), ringsBefore + 1);
        EXPECT_TRUE(radio->tuner().isOn());
        ASSERT_TRUE(radio->tuner().tunedID().has_value());
        if (c.expected.isEmpty())
            EXPECT_TRUE(stationIDs.contains(*radio->tuner().tunedID())) << radio->tuner().tunedID()->toStdString();
        else
            EXPECT_EQ(*radio->tuner().tunedID(), c.expected);
    }
}

TEST_F(Alarm, WithOnlyThePlaceholderShowsThePlayerAndEndsTheSleepTimerButTunesNothing)
{
    jumpTo(local(monday, QTime(12, 0)));
    startDial(0);
    makeAlarm();
    alarm->startSleep(30);
    settle();
    // Counted after the sleep timer started, so the comparison below sees only what the ring
    // itself sent.
    const int plays = countOf<MusicScript::PlayTrack>();
    const int reads = countOf<MusicScript::GetVolume>();
    alarm->ring();
    time.advance(70);
    EXPECT_EQ(rings.size(), 1);
    EXPECT_FALSE(alarm->isSleeping());
    EXPECT_EQ(countOf<MusicScript::PlayTrack>(), plays);
    EXPECT_EQ(countOf<MusicScript::GetVolume>(), reads);
}

TEST_F(Alarm, FadesInToTheUsersVolumeButNeverToAQuietOne)
{
    jumpTo(local(monday, QTime(12, 0)));
    startDial();
    makeAlarm();
    alarm->startSleep(30);
    time.advance(1);

    struct Case {
        const char* name;
        int music;
        std::optional<qint64> pending;
        bool readFails;
        QList<qint64> firstSteps;
        int target;
    };
    // The fade-in target is Music's volume but at least 60. A pending fade-in volume outranks
    // Music's volume (30 gives way to 80), and an unreadable volume gives 60. Steps are k/40 of
    // the target, truncated: 60 gives 1, 3, 4, 6 and 80 gives 2, 4, 6, 8.
    const Case cases[] = {
        {"quiet", 10, std::nullopt, false, {1, 3, 4, 6}, 60},
        {"loud", 80, std::nullopt, false, {2, 4, 6, 8}, 80},
        {"pending fade-in", 30, 80, false, {2, 4, 6, 8}, 80},
        {"unreadable", 50, std::nullopt, true, {1, 3, 4, 6}, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        radio->turnOff();
        time.advance(1);
        music().setSoundVolume(c.music);
        if (c.pending)
            Defaults::standard().setInteger(MusicBridge::fadeInVolumeKey, *c.pending);
        // With automation refused, reading the volume fails; it is allowed again after the ring so
        // the fade's own commands still reach Music.
        music().setAutomationAllowed(!c.readFails);
        const qsizetype before = commands().size();
        alarm->ring();
        EXPECT_FALSE(alarm->isSleeping());
        settle();
        music().setAutomationAllowed(true);
        if (!c.readFails) {
            // Only checked when the read worked; after a failed read nothing says Music was
            // silenced first.
            EXPECT_EQ(music().soundVolume(), 0) << "silent until the fade begins";
        }
        time.advance(2.0 + 4 * 1.5 + 0.01);
        QList<qint64> steps = volumesFrom(before);
        // A leading 0 is the silencing before the fade, dropped so only the ramp is compared.
        if (!steps.isEmpty() && steps.first() == 0)
            steps.removeFirst();
        EXPECT_EQ(steps, c.firstSteps);
        // The remaining 36 of the 40 steps, 1.5 s apart, after which the volume sits at its
        // target.
        time.advance(36 * 1.5);
        EXPECT_EQ(volumesFrom(before).last(), c.target);
        EXPECT_EQ(music().soundVolume(), c.target);
        EXPECT_TRUE(radio->tuner().isOn());
        // The pending fade-in volume is used up and removed once the ring's fade is done.
        EXPECT_FALSE(Defaults::standard().exists(MusicBridge::fadeInVolumeKey));
    }
}

// --- Keep-awake and settings -------------------------------------------------------------

TEST_F(Alarm, HoldsTheMachineAwakeExactlyWhileTheAlarmAndKeepAwakeAreOn)
{
    makeAlarm();
    EXPECT_EQ(inhibitor->begins, 0);

    struct Step {
        bool alarmOn;
        bool keepAwake;
        int begins;
        int ends;
    };
    // The hold begins only when alarm-on and keep-awake both become true, and ends when either
    // goes false. Setting the same pair again does nothing; CountingInhibitor fails the test on a
    // second begin or an end while not held.
    const Step steps[] = {
        {true, true, 1, 0}, {true, true, 1, 0}, {true, false, 1, 1}, {true, false, 1, 1},
        {true, true, 2, 1}, {false, true, 2, 2}, {true, true, 3, 2},
    };
    for (const Step& s : steps) {
        alarm->settings().setAlarmOn(s.alarmOn);
        alarm->settings().setKeepAwake(s.keepAwake);
        EXPECT_EQ(inhibitor->begins, s.begins);
        EXPECT_EQ(inhibitor->ends, s.ends);
        EXPECT_EQ(inhibitor->held(), s.alarmOn && s.keepAwake);
    }
    EXPECT_EQ(inhibitor->lastReason, QStringLiteral("Mivaro alarm is set"));

    // Made with both on, it holds from the start.
    alarm.reset();
    // The setters above saved both settings as on, so the new alarm, with its own new inhibitor,
    // holds from the start.
    makeAlarm();
    EXPECT_EQ(inhibitor->begins, 1);
}

// The values an alarm reads back, one per saved setting.
struct Stored {
    bool on;
    int hour;
    int minute;
    QList<int> days;
    QString station;
    bool fadeIn;
    bool keepAwake;
};

TEST_F(Alarm, ReadsItsSettingsWithFallbacksForUnusableValues)
{
    const QVariant integer2 = QVariant(qint64(2));
    struct Case {
        const char* name;
        QVariantMap stored;
        Stored expected;
    };
    // Days {7, 1, 1} read as {1, 7}: sorted, with duplicates dropped. A wrong type falls back to
    // that setting's default, and a list with any non-integer falls back to workdays as a whole.
    // Hour 24 and minute -1 fall back to 7:30, while day 9 is read as it stands. An empty day list
    // stays empty.
    const Case cases[] = {
        {"nothing", {}, {false, 7, 30, workdays, {}, true, true}},
        {"good values",
         {{AlarmSettings::alarmOnKey, true}, {AlarmSettings::alarmHourKey, qint64(6)}, {AlarmSettings::alarmMinuteKey, qint64(5)},
          {AlarmSettings::alarmDaysKey, QVariantList{qint64(7), qint64(1), qint64(1)}},
          {AlarmSettings::alarmStationKey, QStringLiteral("random")}, {AlarmSettings::alarmFadeInKey, false},
          {AlarmSettings::alarmKeepAwakeKey, false}},
         {true, 6, 5, {1, 7}, QStringLiteral("random"), false, false}},
        {"wrong types",
         {{AlarmSettings::alarmOnKey, QStringLiteral("yes")}, {AlarmSettings::alarmHourKey, QStringLiteral("8")},
          {AlarmSettings::alarmMinuteKey, 5.0}, {AlarmSettings::alarmDaysKey, QVariantList{integer2, QStringLiteral("x")}},
          {AlarmSettings::alarmStationKey, qint64(3)}, {AlarmSettings::alarmFadeInKey, qint64(0)},
          {AlarmSettings::alarmKeepAwakeKey, QStringLiteral("no")}},
         {false, 7, 30, workdays, {}, true, true}},
        {"out of range",
         {{AlarmSettings::alarmHourKey, qint64(24)}, {AlarmSettings::alarmMinuteKey, qint64(-1)},
          {AlarmSettings::alarmDaysKey, QVariantList{qint64(9)}}},
         {false, 7, 30, {9}, {}, true, true}},
        {"no days", {{AlarmSettings::alarmDaysKey, QVariantList{}}}, {false, 7, 30, {}, {}, true, true}},
    };
    const QStringList keys{AlarmSettings::alarmOnKey,      AlarmSettings::alarmHourKey,   AlarmSettings::alarmMinuteKey,
                           AlarmSettings::alarmDaysKey,    AlarmSettings::alarmStationKey, AlarmSettings::alarmFadeInKey,
                           AlarmSettings::alarmKeepAwakeKey};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alarm.reset();
        // Every key is cleared first so that a case starts from nothing. Values are then written
        // raw into the application domain, which lets values of the wrong type be stored.
        for (const QString& key : keys)
            Defaults::standard().remove(key);
        for (auto it = c.stored.begin(); it != c.stored.end(); ++it)
            Defaults::standard().setValueIn(Defaults::applicationDomain, it.key(), it.value());
        makeAlarm();
        EXPECT_EQ(alarm->settings().alarmOn(), c.expected.on);
        EXPECT_EQ(alarm->settings().alarmHour(), c.expected.hour);
        EXPECT_EQ(alarm->settings().alarmMinute(), c.expected.minute);
        EXPECT_EQ(alarm->settings().alarmDays(), c.expected.days);
        EXPECT_EQ(alarm->settings().alarmStation(), c.expected.station);
        EXPECT_EQ(alarm->settings().fadeIn(), c.expected.fadeIn);
        EXPECT_EQ(alarm->settings().keepAwake(), c.expected.keepAwake);
    }
}

TEST_F(Alarm, SavesAllSevenSettingsOnEverySetAndTellsOnlyOfChanges)
{
    jumpTo(local(monday, QTime(12, 0)));
    makeAlarm();
    QSignalSpy fadeInSpy(&alarm->settings(), &AlarmSettings::fadeInChanged);
    QSignalSpy daysSpy(&alarm->settings(), &AlarmSettings::alarmDaysChanged);
    QSignalSpy timeSpy(&alarm->settings(), &AlarmSettings::alarmTimeChanged);
    Defaults& defaults = Defaults::standard();

    // Any set writes all the settings, so even an unchanged fade-in puts every default into
    // Defaults.
    alarm->settings().setFadeIn(true);  // unchanged: saved anyway, nobody told
    EXPECT_EQ(fadeInSpy.count(), 0);
    EXPECT_EQ(defaults.boolValue(AlarmSettings::alarmOnKey), false);
    EXPECT_EQ(defaults.integerValue(AlarmSettings::alarmHourKey), 7);
    EXPECT_EQ(defaults.integerValue(AlarmSettings::alarmMinuteKey), 30);
    EXPECT_EQ(defaults.stringValue(AlarmSettings::alarmStationKey), QString());
    EXPECT_EQ(defaults.boolValue(AlarmSettings::alarmFadeInKey), true);
    EXPECT_EQ(defaults.boolValue(AlarmSettings::alarmKeepAwakeKey), true);

    // {6, 2, 2} is saved as {2, 6}, so setting {2, 6} next changes nothing and sends no second
    // signal.
    alarm->settings().setAlarmDays({6, 2, 2});
    alarm->settings().setAlarmDays({2, 6});
    EXPECT_EQ(daysSpy.count(), 1);
    EXPECT_EQ(defaults.arrayValue(AlarmSettings::alarmDaysKey), (QVariantList{qint64(2), qint64(6)}));

    // Only the hour and minute of the given local moment are kept; the date is ignored.
    alarm->settings().setAlarmTime(local(monday, QTime(6, 45)));
    EXPECT_EQ(alarm->settings().alarmHour(), 6);
    EXPECT_EQ(alarm->settings().alarmMinute(), 45);
    EXPECT_EQ(alarm->settings().alarmTime(), local(monday, QTime(6, 45)));
    EXPECT_EQ(defaults.integerValue(AlarmSettings::alarmMinuteKey), 45);
    // An invalid date-time sets the time to 7:00, not to the 7:30 default.
    alarm->settings().setAlarmTime(QDateTime());
    EXPECT_EQ(alarm->settings().alarmHour(), 7);
    EXPECT_EQ(alarm->settings().alarmMinute(), 0);
    EXPECT_EQ(timeSpy.count(), 4);
}

} // namespace alarm_test
