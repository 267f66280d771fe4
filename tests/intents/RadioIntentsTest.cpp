/*
 * Tests the radio actions that shortcuts and the assistant reach through the fixture's intents
 * object. Each test calls start(), runs an action, and then calls arrive() to let queued work
 * finish before it checks the tuner, the dial list or the alarm. An IntentResult converts to true
 * on success and carries an optional error and a dialog line. The published flag, the held library
 * read and the withSleepTimer flag put the fixture into states where an action must answer
 * notRunning and change nothing. The last test checks the static shortcut table, with no radio
 * involved.
 */
#include "IntentsFixture.h"

#include "intents/MivaroShortcuts.h"

#include "look/SystemSymbols.h"
#include "radio/DialMotion.h"
#include "radio/Lineup.h"
#include "radio/Radio.h"
#include "radio/StationList.h"
#include "radio/Tuner.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace radio_intents_test {

using RadioIntentsTest = IntentsFixture;

// Both errors are built once and compared by value with each result's error, so their messages are
// pinned in one place for every test below.
const ShortcutsError notRunning = ShortcutsError::notRunning();
const ShortcutsError noStation = ShortcutsError::noStation();

TEST_F(RadioIntentsTest, EveryActionFailsUntilTheApplicationIsPublished)
{
    start();
    published = false;
    // Each lambda captures the fixture by reference, so an action runs only when the loop calls
    // it, after published has been cleared.
    const std::function<IntentResult()> actions[] = {
        [&] { return intents.tuneStation(kxr); },
        [&] { return intents.playRadio(); },
        [&] { return intents.stopRadio(); },
        [&] { return intents.nextStation(); },
        [&] { return intents.previousStation(); },
        [&] { return intents.randomStation(); },
        [&] { return intents.startSleepTimer(); },
        [&] { return intents.playStation(kxr); },
        [&] { return intents.openSettings(QStringLiteral("general")); },
    };
    for (const auto& action : actions) {
        const IntentResult result = action();
        EXPECT_EQ(result.error, notRunning);
        // This check does not depend on the action; it pins the text the user is shown for this
        // error.
        EXPECT_EQ(notRunning.message, QStringLiteral("Mivaro isn't ready yet. Try again in a moment."));
    }
    // Letting queued work run before the three checks would expose any action that queued a change
    // despite returning the error.
    arrive();
    EXPECT_FALSE(radio->tuner().isOn());
    EXPECT_FALSE(alarm->isSleeping());
    EXPECT_TRUE(settingsOpened.isEmpty());

    // The same actions succeed once it is.
    published = true;
    // playRadio only asks for playback; the tuner is checked after arrive() because it comes on
    // then.
    EXPECT_TRUE(intents.playRadio());
    arrive();
    EXPECT_TRUE(radio->tuner().isOn());
    // The settings open at the page asked for, as named (the window reads it).
    EXPECT_TRUE(intents.openSettings(QStringLiteral("sound")));
    // An empty page name is passed on as it is and becomes the second entry of settingsOpened.
    EXPECT_TRUE(intents.openSettings(QString()));
    EXPECT_EQ(settingsOpened, (QStringList{QStringLiteral("sound"), QString()}));
}

// A start publishes the radio before its library arrives (Music is still reading it
// here): every action on the stations answers "not ready" then, touching nothing, so
// that the caller asks again; once the library is in, each acts on it as on a radio
// that was running all along.
TEST_F(RadioIntentsTest, ActionsOnTheStationsAnswerNotReadyUntilTheLibraryArrives)
{
    // Each case holds a label for failure output, the action, the dialog it must return once the
    // library is in, and the station it must end on.
    const struct {
        const char* command;
        std::function<IntentResult()> action;
        QString dialog;
        QString tunes;  // empty: any station of the library
    } cases[] = {
        {"tune", [&] { return intents.tuneStation(jazz); }, QStringLiteral("Tuning to Jazz."), jazz},
        {"play station", [&] { return intents.playStation(lofi); }, QString(), lofi},
        {"next", [&] { return intents.nextStation(); }, QString(), QString()},
        {"previous", [&] { return intents.previousStation(); }, QString(), QString()},
        {"random", [&] { return intents.randomStation(); }, QString(), QString()},
    };
    // holdQueue keeps the library read back for this many seconds of virtual time, so start()
    // returns with the radio published but no library, as the assert below confirms.
    constexpr double readingSeconds = 5;
    holdQueue(readingSeconds);
    start();
    ASSERT_FALSE(radio->stationList().hasLibrary());
    for (const auto& c : cases)
        EXPECT_EQ(c.action().error, notRunning) << c.command;
    // notReady() reports the same error directly, while the entity queries answer with empty lists
    // rather than an error.
    EXPECT_EQ(intents.notReady(), notRunning);
    EXPECT_TRUE(intents.suggestedEntities().isEmpty());
    EXPECT_TRUE(intents.entitiesMatching(QStringLiteral("jazz")).isEmpty());
    // D1 is the dial in place before any action; seeing it unchanged shows that the refused tune
    // did not switch dials.
    EXPECT_EQ(radio->stationList().dialID(), QStringLiteral("D1"));
    EXPECT_FALSE(radio->tuner().isOn());

    // Advancing by exactly readingSeconds releases the held read, and arrive() delivers it to the
    // station list.
    time.advance(readingSeconds);
    arrive();
    ASSERT_TRUE(radio->stationList().hasLibrary());
    EXPECT_EQ(intents.notReady(), std::nullopt);
    // Six is the number of named stations across the dials, the same six the station-query tests
    // list.
    EXPECT_EQ(intents.suggestedEntities().size(), 6);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // Stopping first makes every case begin with a silent tuner, so isOn below is proven by
        // that case's action alone.
        intents.stopRadio();
        const IntentResult result = c.action();
        ASSERT_TRUE(result) << result.error->message.toStdString();
        EXPECT_EQ(result.dialog, c.dialog);
        // Next, previous and random animate the dial; the loop pumps up to 20 rounds until neither
        // the dice roll nor the dial is moving, and the bound makes a stuck animation fail the
        // checks instead of hanging.
        for (int i = 0; i < 20 && (radio->dialMotion().isRolling() || radio->dialMotion().dialMoving()); ++i)
            arrive();
        EXPECT_TRUE(radio->tuner().isOn());
        const QString tuned = radio->tuner().tunedID().value_or(QString());
        // entitiesFor answers only for known, named stations, so this shows the tuned id is a real
        // library station, which matters most for the cases with an empty tunes.
        EXPECT_FALSE(intents.entitiesFor({tuned}).isEmpty()) << tuned.toStdString();
        if (!c.tunes.isEmpty()) {
            EXPECT_EQ(tuned, c.tunes);
        }
    }
}

// jazz is not on D1, so tuning switches the list to D2 at once (checked before arrive()), while
// the tuner changes only after arrive().
TEST_F(RadioIntentsTest, TuningSwitchesToTheFirstDialThatHoldsTheStation)
{
    start();
    const IntentResult result = intents.tuneStation(jazz);
    ASSERT_TRUE(result) << result.error->message.toStdString();
    EXPECT_EQ(result.dialog, QStringLiteral("Tuning to Jazz."));
    EXPECT_EQ(radio->stationList().dialID(), QStringLiteral("D2"));
    arrive();
    EXPECT_TRUE(radio->tuner().isOn());
    EXPECT_EQ(radio->tuner().tunedID(), jazz);

    // The album by the name the list gives it.
    EXPECT_EQ(intents.tuneStation(album).dialog, QStringLiteral("Tuning to Blue Hour."));
    // The album is on D1, so tuning it switches back there and the dialog uses the title the list
    // gives it.
    EXPECT_EQ(radio->stationList().dialID(), QStringLiteral("D1"));
}

TEST_F(RadioIntentsTest, AStationOnNoDialOrNamedByNothingTunesNothing)
{
    start();
    // Tuning lofi first gives a known dial and station to compare against after the refused calls.
    intents.tuneStation(lofi);
    arrive();
    const QString dial = radio->stationList().dialID();
    // Unknown, on a dial but named by nothing, the empty id (the placeholder).
    for (const QString& id : {QStringLiteral("F00000000000000A"), gone, QString()}) {
        // tuneStation and playStation refuse each id alike with noStation.
        EXPECT_EQ(intents.tuneStation(id).error, noStation);
        EXPECT_EQ(intents.playStation(id).error, noStation);
    }
    // A huge one is no id at all: refused before it is looked for.
    const ShortcutsError tooLong = ShortcutsError::invalidArgument(IntentsBus::longTextText);
    // 1 << 20 is 1,048,576 characters; the length check runs before any lookup and returns
    // invalidArgument with the bus's long-text message.
    EXPECT_EQ(intents.tuneStation(QString(1 << 20, u'F')).error, tooLong);
    EXPECT_EQ(intents.playStation(QString(1 << 20, u'F')).error, tooLong);
    EXPECT_EQ(noStation.message, QStringLiteral("That station isn't on any of your dials."));
    // After arrive(), the dial and the tuned station are unchanged, so none of the refused calls
    // queued anything.
    arrive();
    EXPECT_EQ(radio->stationList().dialID(), dial);
    EXPECT_TRUE(radio->tuner().isOn());
    EXPECT_EQ(radio->tuner().tunedID(), lofi);
}

TEST_F(RadioIntentsTest, StopAndPlayLeaveARadioAlreadyThereAsItIs)
{
    start();
    IntentResult result = intents.stopRadio();
    EXPECT_TRUE(result);
    // Stopping a radio that is already stopped still succeeds, with an empty dialog.
    EXPECT_EQ(result.dialog, QString());
    EXPECT_FALSE(radio->tuner().isOn());

    EXPECT_TRUE(intents.playRadio());
    arrive();
    // The station picked by the first play is kept so the second play can be shown not to retune.
    const std::optional<QString> tuned = radio->tuner().tunedID();
    EXPECT_TRUE(radio->tuner().isOn());
    EXPECT_TRUE(intents.playRadio());
    arrive();
    EXPECT_TRUE(radio->tuner().isOn());
    EXPECT_EQ(radio->tuner().tunedID(), tuned);

    // Stop takes effect without arrive(), unlike play.
    EXPECT_TRUE(intents.stopRadio());
    EXPECT_FALSE(radio->tuner().isOn());
}

TEST_F(RadioIntentsTest, StepsAndTheDiceMoveTheNeedle)
{
    start();
    // From kxr, next reaches album and previous returns to kxr, following their order on D1.
    intents.tuneStation(kxr);
    arrive();
    EXPECT_TRUE(intents.nextStation());
    arrive();
    EXPECT_EQ(radio->tuner().tunedID(), album);
    EXPECT_TRUE(intents.previousStation());
    arrive();
    EXPECT_EQ(radio->tuner().tunedID(), kxr);
    // A fixed 0.99 makes the dice roll repeatable; the test expects it to land on a station other
    // than kxr.
    radio->dialMotion().setDiceRandom([] { return 0.99; });
    EXPECT_TRUE(intents.randomStation());
    for (int i = 0; i < 20 && (radio->dialMotion().isRolling() || radio->dialMotion().dialMoving()); ++i)
        arrive();
    EXPECT_NE(radio->tuner().tunedID(), kxr);
}

TEST_F(RadioIntentsTest, TheSleepTimerTakesOneTo240Minutes)
{
    start();
    // Each case pairs a minute count with its expected dialog, or with nullptr when it must be
    // refused.
    const struct {
        qint64 minutes;
        const char* dialog;  // none: refused
    } cases[] = {
        {30, "The radio stops in 30 minutes."},
        {1, "The radio stops in 1 minutes."},
        {240, "The radio stops in 240 minutes."},
        {0, nullptr},
        {-5, nullptr},
        {241, nullptr},
        {qint64(1) << 40, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minutes);
        // Cancelling before each case makes sleepEnd and isSleeping reflect only this call.
        alarm->cancelSleep();
        const IntentResult result = intents.startSleepTimer(c.minutes);
        if (c.dialog) {
            EXPECT_EQ(result.dialog, QString::fromUtf8(c.dialog));
            ASSERT_TRUE(alarm->sleepEnd());
            // The end is in seconds of virtual time: 30 minutes gives now + 1800.
            EXPECT_EQ(*alarm->sleepEnd(), time.now() + c.minutes * 60);
        } else {
            // 0, -5, 241 and 2^40 all get the same message, and no timer starts.
            EXPECT_EQ(result.error, ShortcutsError::invalidArgument(QStringLiteral("Choose between 1 and 240 minutes.")));
            EXPECT_FALSE(alarm->isSleeping());
        }
    }
    // Without a value: 30 minutes, replacing the running timer, and the radio comes on.
    intents.startSleepTimer(5);
    EXPECT_EQ(intents.startSleepTimer().dialog, QStringLiteral("The radio stops in 30 minutes."));
    EXPECT_EQ(*alarm->sleepEnd(), time.now() + 30 * 60);
    arrive();
    EXPECT_TRUE(radio->tuner().isOn());

    // With withSleepTimer cleared, the sleep action answers notRunning and starts no timer.
    withSleepTimer = false;
    alarm->cancelSleep();
    EXPECT_EQ(intents.startSleepTimer().error, notRunning);
    EXPECT_FALSE(alarm->isSleeping());
}

TEST_F(RadioIntentsTest, PlayingForTheAssistantTunesAtOnceAndRefusesUnknownRequests)
{
    start();
    const bool shuffle = radio->lineup().shuffle();
    // The assistant's attributes and queue location are checked but not applied: the lineup's
    // shuffle flag stays as it was, and the dial switches to D2, where smooth is, at once.
    const IntentResult played = intents.playStation(smooth, {QStringLiteral("shuffle")}, QStringLiteral("next"));
    EXPECT_TRUE(played);
    EXPECT_EQ(played.dialog, QString());
    EXPECT_EQ(radio->stationList().dialID(), QStringLiteral("D2"));
    arrive();
    EXPECT_EQ(radio->tuner().tunedID(), smooth);
    EXPECT_EQ(radio->lineup().shuffle(), shuffle);
    EXPECT_TRUE(intents.playStation(jazz, {QStringLiteral("repeat"), QStringLiteral("shuffle")}, QStringLiteral("tail")));

    // Each refused entry gets invalidArgument naming the offending value; the location match is
    // case-sensitive, and an empty attribute is refused even after a valid one.
    const struct {
        QStringList attributes;
        QString location;
        const char* message;
    } refused[] = {
        {{QStringLiteral("loud")}, {}, "Unknown playback attribute \"loud\"."},
        {{QStringLiteral("shuffle"), QString()}, {}, "Unknown playback attribute \"\"."},
        {{}, QStringLiteral("first"), "Unknown queue location \"first\"."},
        {{}, QStringLiteral("Next"), "Unknown queue location \"Next\"."},
    };
    for (const auto& c : refused) {
        const IntentResult result = intents.playStation(kxr, c.attributes, c.location);
        EXPECT_EQ(result.error, ShortcutsError::invalidArgument(QString::fromUtf8(c.message)));
    }
    // The refused calls change nothing: the dial is still D2 and the station is jazz, the last
    // accepted request.
    arrive();
    EXPECT_EQ(radio->stationList().dialID(), QStringLiteral("D2"));
    EXPECT_EQ(radio->tuner().tunedID(), jazz);
}

TEST_F(RadioIntentsTest, TheShortcutTableListsSevenShortcutsWithTheirCommands)
{
    // The table's order is fixed, so index 0 is the tune shortcut, the only one whose phrases name
    // a station.
    const QList<AppShortcut> shortcuts = MivaroShortcuts::appShortcuts();
    const struct {
        const char* title;
        const char* symbol;
        const char* command;
        qsizetype phrases;
    } expected[] = {
        {"Tune to Station", "radio", "mivaroctl tune ${STATION}", 11},
        {"Play the Radio", "play.fill", "mivaroctl play", 3},
        {"Stop the Radio", "stop.fill", "mivaroctl stop", 2},
        {"Next Station", "forward.fill", "mivaroctl next", 2},
        {"Previous Station", "backward.fill", "mivaroctl previous", 2},
        {"Random Station", "die.face.5", "mivaroctl random", 2},
        {"Sleep Timer", "moon.zzz", "mivaroctl sleep", 2},
    };
    // ASSERT stops here on a size mismatch, so the loop never reads past the end of expected.
    ASSERT_EQ(shortcuts.size(), std::size(expected));
    for (qsizetype i = 0; i < shortcuts.size(); ++i) {
        const AppShortcut& s = shortcuts[i];
        SCOPED_TRACE(s.title.toStdString());
        EXPECT_EQ(s.title, QString::fromUtf8(expected[i].title));
        EXPECT_EQ(s.symbol, QString::fromUtf8(expected[i].symbol));
        // hasSystemSymbol checks that the symbol name exists among the system symbols.
        EXPECT_TRUE(hasSystemSymbol(s.symbol));
        EXPECT_EQ(s.command, QString::fromUtf8(expected[i].command));
        ASSERT_EQ(s.phrases.size(), expected[i].phrases);
        // The name once in every phrase, a station only in the tune phrases.
        for (const QString& phrase : s.phrases) {
            // The app token appears exactly once in each phrase.
            EXPECT_EQ(phrase.count(MivaroShortcuts::appToken), 1) << phrase.toStdString();
            EXPECT_EQ(phrase.count(MivaroShortcuts::stationToken), i == 0 ? 1 : 0) << phrase.toStdString();
        }
    }
    EXPECT_EQ(shortcuts[0].phrases.first(), QStringLiteral("Tune into ${STATION} on ${APP}"));
    EXPECT_EQ(shortcuts[0].phrases.last(), QStringLiteral("Put on ${STATION} in ${APP}"));
    EXPECT_EQ(shortcuts[3].phrases.last(), QStringLiteral("Next ${APP} station"));
    EXPECT_EQ(shortcuts[6].phrases.first(), QStringLiteral("Start the ${APP} sleep timer"));
}

} // namespace radio_intents_test
