/*
 * Tests FullScreenSettings, which reads stored values from Defaults and writes them back through
 * setters. Each value is type-checked on read, and setters emit change signals only when the value
 * really changes. The tests also cover parsing the stored corner-widget dictionary, picking the
 * first macOS idle action, and deriving the auto-start threshold from the idle minutes and that
 * action. The fixture installs virtual time first and builds the settings lazily through make(),
 * over the environment's Defaults and a fake idle desktop. Each test can therefore seed stored
 * values before construction. The idle probe answers only on a later virtual-time advance.
 */
#include "presenters/fullscreen/FullScreenSettings.h"

#include "FakeIdleDesktop.h"
#include "platform/time/VirtualTime.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <limits>

namespace full_screen_settings_test {

class FullScreenSettingsTest : public ::testing::Test {
protected:
    // Virtual time is installed before any settings exist, so every timer the settings schedule
    // runs on it.
    FullScreenSettingsTest() { time.install(); }

    FullScreenSettings& make()
    {
        // Each call replaces the previous instance, so a reference from an earlier make() dangles
        // after the next one.
        settings = std::make_unique<FullScreenSettings>(environment.defaults(), desktop);
        return *settings;
    }
    Defaults& defaults() { return environment.defaults(); }

    VirtualTime time;
    TestEnvironment environment;
    FakeIdleDesktop desktop;
    // Declared last, so it is destroyed first, while the Defaults and desktop it was built over
    // still exist.
    std::unique_ptr<FullScreenSettings> settings;
};

// Every key holds the wrong type: text for the bool and the integer, a double for an integer, an
// integer for the text. Each reads as its default (false, 5, 0, empty); even the text "10" is not
// converted.
TEST_F(FullScreenSettingsTest, StoredValuesOfAnotherTypeReadAsTheirDefaults)
{
    defaults().setString(FullScreenSettings::autoStartKey, QStringLiteral("yes"));
    defaults().setString(FullScreenSettings::idleMinutesKey, QStringLiteral("10"));
    defaults().setDouble(FullScreenSettings::coverSwapKey, 12.5);
    defaults().setInteger(FullScreenSettings::screenKey, 2);
    FullScreenSettings& s = make();
    EXPECT_FALSE(s.autoStart());
    EXPECT_EQ(s.idleMinutes(), 5);
    EXPECT_EQ(s.coverSwapSeconds(), 0);
    EXPECT_EQ(s.screen(), QString());
    EXPECT_TRUE(s.widgets().isEmpty());
    // Construction runs no probe.
    EXPECT_EQ(desktop.settingsReads, 0);
}

TEST_F(FullScreenSettingsTest, StoredValuesReadBackHugeOnesWhole)
{
    // The largest qint64 must come back unchanged and not be clamped.
    const qint64 huge = std::numeric_limits<qint64>::max();
    defaults().setBool(FullScreenSettings::autoStartKey, true);
    defaults().setInteger(FullScreenSettings::idleMinutesKey, huge);
    defaults().setInteger(FullScreenSettings::coverSwapKey, 20);
    defaults().setString(FullScreenSettings::screenKey, QStringLiteral("HDMI-1"));
    FullScreenSettings& s = make();
    EXPECT_TRUE(s.autoStart());
    EXPECT_EQ(s.idleMinutes(), huge);
    EXPECT_EQ(s.coverSwapSeconds(), 20);
    EXPECT_EQ(s.screen(), QStringLiteral("HDMI-1"));
    // Huge minutes neither overflow nor wrap below the floor.
    EXPECT_EQ(s.autoStartThreshold(), double(huge) * 60);
}

// Every setter writes its key even when the value is unchanged, but signals only on a real change.
TEST_F(FullScreenSettingsTest, SettersWriteEverySetAndTellOnlyOfChanges)
{
    FullScreenSettings& s = make();
    QSignalSpy screenChanged(&s, &FullScreenSettings::screenChanged);
    QSignalSpy minutesChanged(&s, &FullScreenSettings::idleMinutesChanged);
    QSignalSpy widgetsChanged(&s, &FullScreenSettings::widgetsChanged);
    QSignalSpy autoStartChanged(&s, &FullScreenSettings::autoStartChanged);

    // An empty screen equals the default, so the key is written and no signal is sent.
    s.setScreen(QString());
    EXPECT_EQ(defaults().stringValue(FullScreenSettings::screenKey), QString());
    EXPECT_EQ(screenChanged.count(), 0);
    s.setScreen(QStringLiteral("DP-2"));
    s.setScreen(QStringLiteral("DP-2"));
    // Setting "DP-2" twice sends one signal, for the first set only.
    EXPECT_EQ(screenChanged.count(), 1);

    s.setIdleMinutes(5);
    EXPECT_EQ(defaults().integerValue(FullScreenSettings::idleMinutesKey), 5);
    EXPECT_EQ(minutesChanged.count(), 0);
    s.setCoverSwapSeconds(0);
    EXPECT_EQ(defaults().integerValue(FullScreenSettings::coverSwapKey), 0);
    s.setAutoStart(false);
    EXPECT_EQ(defaults().boolValue(FullScreenSettings::autoStartKey), false);
    EXPECT_EQ(autoStartChanged.count(), 0);

    // An equal map is written all the same, without a word to observers.
    s.setWidgets({});
    EXPECT_EQ(defaults().dictionaryValue(cornerWidgetsKey), QVariantMap());
    EXPECT_EQ(widgetsChanged.count(), 0);
    // One entry is stored as text keys and values, here "bottomTrailing" mapped to "clock".
    s.setWidgets({{FullScreenCorner::BottomTrailing, FullScreenWidget::Clock}});
    EXPECT_EQ(widgetsChanged.count(), 1);
    EXPECT_EQ(defaults().dictionaryValue(cornerWidgetsKey),
              (QVariantMap{{QStringLiteral("bottomTrailing"), QStringLiteral("clock")}}));
}

struct StoredWidgets {
    const char* name;
    // An invalid QVariant means the key is left unset.
    QVariant stored;  // invalid: nothing stored
    CornerWidgets expected;
};

class CornerWidgetsLoading : public FullScreenSettingsTest, public ::testing::WithParamInterface<StoredWidgets> {};

TEST_P(CornerWidgetsLoading, KeepsOnlyWhatParses)
{
    const QVariant stored = GetParam().stored;
    // Seeding only a valid value lets the Absent case test the missing key.
    if (stored.isValid())
        defaults().setValueIn(Defaults::applicationDomain, cornerWidgetsKey, stored);
    EXPECT_EQ(make().widgets(), GetParam().expected);
    // Nothing is written back until the next change.
    EXPECT_EQ(defaults().value(cornerWidgetsKey), stored);
}

QString str(const char* text) { return QString::fromLatin1(text); }

// A stored value that is not a map gives an empty result. Unknown corners or widgets are skipped
// one by one, and matching is case-sensitive, so "middle", "weather", "TopTrailing" and "Clock"
// drop out. A single value that is not text, including a nested list, discards the whole map. One
// widget may sit in two corners.
INSTANTIATE_TEST_SUITE_P(
    StoredForms, CornerWidgetsLoading,
    ::testing::Values(
        StoredWidgets{"Absent", QVariant(), {}},
        StoredWidgets{"AText", QVariant(str("clock")), {}},
        StoredWidgets{"ANumber", QVariant(qint64(3)), {}},
        StoredWidgets{"EveryCorner",
                      QVariantMap{{str("topLeading"), str("upNext")},
                                  {str("topTrailing"), str("stats")},
                                  {str("bottomLeading"), str("sleepTimer")},
                                  {str("bottomTrailing"), str("alarm")}},
                      {{FullScreenCorner::TopLeading, FullScreenWidget::UpNext},
                       {FullScreenCorner::TopTrailing, FullScreenWidget::Stats},
                       {FullScreenCorner::BottomLeading, FullScreenWidget::SleepTimer},
                       {FullScreenCorner::BottomTrailing, FullScreenWidget::Alarm}}},
        StoredWidgets{"UnknownEntriesSkipped",
                      QVariantMap{{str("topLeading"), str("clock")},
                                  {str("middle"), str("stats")},
                                  {str("bottomTrailing"), str("weather")},
                                  {str("TopTrailing"), str("playingOn")},
                                  {str("bottomLeading"), str("Clock")}},
                      {{FullScreenCorner::TopLeading, FullScreenWidget::Clock}}},
        StoredWidgets{"OneValueNotAText",
                      QVariantMap{{str("topLeading"), str("clock")}, {str("topTrailing"), qint64(3)}},
                      {}},
        StoredWidgets{"ANestedValue",
                      QVariantMap{{str("topLeading"), str("clock")}, {str("topTrailing"), QVariantList{str("stats")}}},
                      {}},
        StoredWidgets{"OneWidgetTwice",
                      QVariantMap{{str("topLeading"), str("clock")}, {str("bottomLeading"), str("clock")}},
                      {{FullScreenCorner::TopLeading, FullScreenWidget::Clock},
                       {FullScreenCorner::BottomLeading, FullScreenWidget::Clock}}}),
    [](const ::testing::TestParamInfo<StoredWidgets>& info) { return std::string(info.param.name); });

// A second instance over the same Defaults reads back what the first wrote. Clearing stores an
// empty dictionary rather than removing the key.
TEST_F(FullScreenSettingsTest, EveryMapRoundTrips)
{
    FullScreenSettings& first = make();
    const CornerWidgets map{{FullScreenCorner::TopLeading, FullScreenWidget::PlayingOn},
                            {FullScreenCorner::BottomLeading, FullScreenWidget::UpNext}};
    first.setWidgets(map);
    EXPECT_EQ(FullScreenSettings(defaults(), desktop).widgets(), map);
    first.setWidgets({});
    EXPECT_EQ(defaults().dictionaryValue(cornerWidgetsKey), QVariantMap());
}

// The delays are in seconds, with 0 meaning the action never happens; the first field is the
// expected action, or nullopt.
struct IdleCase {
    const char* name;
    double displaySleep;
    double screenSaver;
    std::optional<FullScreenSettings::IdleAction> first;
};

class FirstIdleAction : public FullScreenSettingsTest, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(FirstIdleAction, IsTheSoonerThatHappens)
{
    FullScreenSettings& settings = make();
    settings.setMacDisplaySleep(GetParam().displaySleep);
    settings.setMacScreenSaver(GetParam().screenSaver);
    // The sooner nonzero delay wins and a tie goes to the display: 600 and 300 pick the saver at
    // 300, 240 and 600 pick the display at 240. A zero delay is never chosen, and both zero gives
    // nullopt.
    EXPECT_EQ(settings.firstMacIdleAction(), GetParam().first);
}

// Each action carries a description, and these must match word for word.
const QString display = QStringLiteral("turns the display off");
const QString saver = QStringLiteral("starts the screen saver");

// The generated test names come from the case names.
INSTANTIATE_TEST_SUITE_P(
    Candidates, FirstIdleAction,
    ::testing::Values(IdleCase{"SaverFirst", 600, 300, FullScreenSettings::IdleAction{300, saver}},
                      IdleCase{"DisplayFirst", 240, 600, FullScreenSettings::IdleAction{240, display}},
                      IdleCase{"TieGoesToTheDisplay", 600, 600, FullScreenSettings::IdleAction{600, display}},
                      IdleCase{"DisplayNever", 0, 300, FullScreenSettings::IdleAction{300, saver}},
                      IdleCase{"Neither", 0, 0, std::nullopt}),
    [](const ::testing::TestParamInfo<IdleCase>& info) { return std::string(info.param.name); });

// The idle limit is in minutes; the expected threshold is in seconds.
struct ThresholdCase {
    const char* name;
    qint64 idleMinutes;
    double displaySleep;
    double screenSaver;
    double threshold;
};

class AutoStartThreshold : public FullScreenSettingsTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(AutoStartThreshold, OpensBeforeTheComputerActsButNeverBefore30Seconds)
{
    FullScreenSettings& settings = make();
    settings.setIdleMinutes(GetParam().idleMinutes);
    settings.setMacDisplaySleep(GetParam().displaySleep);
    settings.setMacScreenSaver(GetParam().screenSaver);
    EXPECT_EQ(settings.autoStartThreshold(), GetParam().threshold);
}

// Five minutes is 300 s. A display at 240 s gives 225, 15 s before it, and a saver at 120 s gives
// 105. An action at 315 s gives 300, because the idle limit already comes first. A display at 30 s
// would give 15, so the 30 s floor applies. With no action, 7 minutes gives 420. Zero, negative or
// the most negative minutes all floor to 30, even with an action at 600.
INSTANTIATE_TEST_SUITE_P(
    Settings, AutoStartThreshold,
    ::testing::Values(ThresholdCase{"DisplayLater", 5, 600, 0, 300},
                      ThresholdCase{"DisplaySooner", 5, 240, 0, 225},
                      ThresholdCase{"DisplayAt30Seconds", 5, 30, 0, 30},
                      ThresholdCase{"SaverDecides", 5, 600, 120, 105},
                      ThresholdCase{"ActionJustAfterTheLimit", 5, 315, 0, 300},
                      ThresholdCase{"NoAction", 7, 0, 0, 420},
                      ThresholdCase{"ZeroMinutes", 0, 0, 0, 30},
                      ThresholdCase{"NegativeMinutes", -3, 0, 0, 30},
                      ThresholdCase{"ZeroMinutesWithAnAction", 0, 600, 0, 30},
                      ThresholdCase{"HugeNegativeMinutes", std::numeric_limits<qint64>::min(), 0, 0, 30}),
    [](const ::testing::TestParamInfo<ThresholdCase>& info) { return std::string(info.param.name); });

// The desktop's answer is read display first, then saver: 600 s for the display, 0 for the saver.
TEST_F(FullScreenSettingsTest, TheProbeAnswersLaterAndTellsOnlyOfChanges)
{
    FullScreenSettings& s = make();
    QSignalSpy displayChanged(&s, &FullScreenSettings::macDisplaySleepChanged);
    QSignalSpy saverChanged(&s, &FullScreenSettings::macScreenSaverChanged);
    desktop.settings = {600, 0};
    s.refreshMacIdleSettings();
    EXPECT_EQ(s.macDisplaySleep(), 0);  // nothing before the answer
    // A zero-length advance is enough to run the deferred probe answer.
    time.advance(0);
    EXPECT_EQ(s.macDisplaySleep(), 600);
    EXPECT_EQ(displayChanged.count(), 1);
    EXPECT_EQ(saverChanged.count(), 0);
    s.refreshMacIdleSettings();
    time.advance(0);
    // A second probe with the same answer changes nothing, so no further signal is sent.
    EXPECT_EQ(displayChanged.count(), 1);
}

} // namespace full_screen_settings_test
