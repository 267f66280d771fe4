// The radio's AirPlay speakers against the simulated Music app: the two flags,
// choosing speakers, and what happens when Music or the radio goes away.

#include "radio/Radio.h"

#include "music/MusicBridge.h"
#include "support/SpeakerFixture.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <ostream>

// Gives googletest a readable form, such as {Kitchen, HomePod, off}, for AirPlayDevice values in
// failed expectations.
static void PrintTo(const AirPlayDevice& d, std::ostream* out)
{
    *out << '{' << d.name.toStdString() << ", " << d.kind.toStdString() << ", " << (d.selected ? "on" : "off") << '}';
}

namespace {

// Short helper for the many UTF-8 literals that become QString.
QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// Builds one device entry as the simulated music app reports it.
MusicAirPlayDevice speaker(const char* name, const char* kind, bool selected)
{
    MusicAirPlayDevice device;
    device.name = S(name);
    device.kind = S(kind);
    device.selected = selected;
    return device;
}

// computer and kitchen are the radio-side forms of the two entries in computerAndKitchen, so
// choices made with them name devices the simulation knows.
class RadioSpeakersTest : public SpeakerFixture {
protected:
    const AirPlayDevice computer{S("Computer"), S("computer"), true};
    const AirPlayDevice kitchen{S("Kitchen"), S("HomePod"), false};
    const QList<MusicAirPlayDevice> computerAndKitchen = {speaker("Computer", "computer", true),
                                                          speaker("Kitchen", "HomePod", false)};
};

// From the cases: airPlayOn is set when any selected device's kind is not exactly "computer", and
// hasSpeakers is set when any listed device's kind is not exactly "computer", selected or not.
TEST_F(RadioSpeakersTest, RefreshSetsBothFlagsFromWhatMusicReports)
{
    struct Case {
        const char* what;
        QList<MusicAirPlayDevice> devices;
        bool airPlayOn;
        bool hasSpeakers;
    };
    const Case cases[] = {
        {"only this computer", {speaker("Computer", "computer", true)}, false, false},
        {"computer and an unselected HomePod", computerAndKitchen, false, true},
        {"a speaker selected beside the computer",
         {speaker("Computer", "computer", true), speaker("Kitchen", "HomePod", true)}, true, true},
        {"only a speaker selected",
         {speaker("Computer", "computer", false), speaker("Den", "TV", true)}, true, true},
        {"a selected device of no kind", {speaker("Computer", "computer", false), speaker("Den", "", true)}, true, true},
        // A "Computer" kind differs from "computer": exact comparison.
        {"a kind spelled otherwise", {speaker("Computer", "Computer", true)}, true, true},
        {"no devices at all", {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Radio& r = radioWith(c.devices);
        // The list keeps the app's order and copies name, kind and selected from each entry.
        const Radio::SpeakerList list = refresh();
        ASSERT_TRUE(list.has_value());
        ASSERT_EQ(list->size(), c.devices.size());
        for (qsizetype i = 0; i < list->size(); ++i) {
            EXPECT_EQ(list->at(i),
                      (AirPlayDevice{c.devices[i].name, c.devices[i].kind, c.devices[i].selected}));
        }
        EXPECT_EQ(r.airPlayOn(), c.airPlayOn);
        EXPECT_EQ(r.hasSpeakers(), c.hasSpeakers);
    }
}

// When the app stops answering, refresh gives no list and both flags keep their last values, even
// though Kitchen has meanwhile become unavailable.
TEST_F(RadioSpeakersTest, MusicNotAnsweringKeepsTheFlagsAndGivesNoList)
{
    Radio& r = radioWith({speaker("Computer", "computer", false), speaker("Kitchen", "HomePod", true)});
    ASSERT_TRUE(refresh().has_value());
    ASSERT_TRUE(r.airPlayOn());

    music().setAutomationAllowed(false);
    music().setAirPlayDeviceAvailable(S("Kitchen"), false);
    EXPECT_EQ(refresh(), std::nullopt);
    EXPECT_TRUE(r.airPlayOn());
    EXPECT_TRUE(r.hasSpeakers());

    // The periodic refresh runs without a completion.
    r.refreshSpeakers();
    settle();
    EXPECT_TRUE(r.airPlayOn());
}

// playOnlyOnSpeaker sets the flag before any answer. After settling, exactly one set naming only
// Kitchen has gone out, and the app plays there.
TEST_F(RadioSpeakersTest, ChoosingASpeakerShowsAtOnceAndMusicPlaysThere)
{
    Radio& r = radioWith(computerAndKitchen);
    ASSERT_TRUE(refresh().has_value());

    r.playOnlyOnSpeaker(kitchen);
    EXPECT_TRUE(r.airPlayOn()) << "before Music confirms";
    settle();
    EXPECT_EQ(sets(), (QList<QStringList>{{S("Kitchen")}}));
    EXPECT_EQ(playingTo(), QStringList{S("Kitchen")});
    EXPECT_TRUE(r.airPlayOn());

    r.playOnlyOnSpeaker(computer);
    // Choosing the computer clears the flag just as soon.
    EXPECT_FALSE(r.airPlayOn());
    settle();
    EXPECT_EQ(playingTo(), QStringList{S("Computer")});
    EXPECT_FALSE(r.airPlayOn());
}

// An empty choice clears the flag at once and sends no set, yet still reads the devices once more.
// That read puts the flag back to true, because Kitchen is still playing.
TEST_F(RadioSpeakersTest, TheRefreshAfterASetCorrectsTheFlagToWhatMusicPlays)
{
    Radio& r = radioWith({speaker("Computer", "computer", false), speaker("Kitchen", "HomePod", true)});
    ASSERT_TRUE(refresh().has_value());
    const int readsBefore = countOf<MusicScript::ListAirPlayDevices>();

    // An empty choice sends nothing; Music keeps playing to Kitchen.
    r.setSpeakers({});
    EXPECT_FALSE(r.airPlayOn());
    settle();
    EXPECT_TRUE(sets().isEmpty());
    EXPECT_EQ(countOf<MusicScript::ListAirPlayDevices>(), readsBefore + 1);
    EXPECT_TRUE(r.airPlayOn());
    EXPECT_EQ(playingTo(), QStringList{S("Kitchen")});
}

// Toggling an unselected device appends it after the current selection. Toggling a selected one
// sends the selection without every entry of that name: {Den, Kitchen, Computer, Kitchen} becomes
// {Den, Computer}.
TEST_F(RadioSpeakersTest, ToggleAddsAfterTheSelectionAndTakesOutByName)
{
    Radio& r = radioWith({speaker("Computer", "computer", true), speaker("Kitchen", "HomePod", false),
                          speaker("Den", "TV", false)});
    ASSERT_TRUE(refresh().has_value());

    r.toggleSpeaker(kitchen, {computer});
    settle();
    r.toggleSpeaker(AirPlayDevice{S("Den"), S("TV"), false}, {computer, {S("Kitchen"), S("HomePod"), true}});
    settle();
    EXPECT_EQ(playingTo(), (QStringList{S("Computer"), S("Kitchen"), S("Den")}));

    // Taking Kitchen out drops every entry of that name, and keeps the others' order.
    const AirPlayDevice kitchenOn{S("Kitchen"), S("HomePod"), true};
    const AirPlayDevice denOn{S("Den"), S("TV"), true};
    r.toggleSpeaker(kitchenOn, {denOn, kitchenOn, computer, kitchenOn});
    settle();
    EXPECT_EQ(sets(), (QList<QStringList>{{S("Computer"), S("Kitchen")},
                                          {S("Computer"), S("Kitchen"), S("Den")},
                                          {S("Den"), S("Computer")}}));
    EXPECT_EQ(playingTo(), (QStringList{S("Computer"), S("Den")}));
    EXPECT_TRUE(r.airPlayOn());

    r.toggleSpeaker(denOn, {computer, denOn});
    settle();
    EXPECT_EQ(playingTo(), QStringList{S("Computer")});
    EXPECT_FALSE(r.airPlayOn());
    // Kitchen and Den are still listed though not selected, so hasSpeakers stays true.
    EXPECT_TRUE(r.hasSpeakers());
}

// A set naming an unknown device fails, but the refresh that follows every set still runs and puts
// the flag back to what the app reports.
TEST_F(RadioSpeakersTest, AFailedSetStillRefreshes)
{
    Radio& r = radioWith(computerAndKitchen);
    ASSERT_TRUE(refresh().has_value());
    const int readsBefore = countOf<MusicScript::ListAirPlayDevices>();

    // Music knows no "Gone": the set fails.
    r.setSpeakers({AirPlayDevice{S("Gone"), S("HomePod"), false}});
    EXPECT_TRUE(r.airPlayOn());
    settle();
    EXPECT_EQ(sets().size(), 1);
    EXPECT_EQ(countOf<MusicScript::ListAirPlayDevices>(), readsBefore + 1);
    EXPECT_FALSE(r.airPlayOn()) << "back to what Music reports";
    EXPECT_EQ(playingTo(), QStringList{S("Computer")});
}

// Run only as the child of FailedSetIsLogged, with the trace on.
TEST_F(RadioSpeakersTest, DISABLED_FailedSetChild)
{
    // The environment variable keeps this test doing nothing when disabled tests are run by hand;
    // only the parent below sets it.
    if (!qEnvironmentVariableIsSet("MIVARO_SPEAKERS_CHILD"))
        GTEST_SKIP() << "runs only as the child of FailedSetIsLogged";
    Radio& r = radioWith(computerAndKitchen);
    r.setSpeakers({AirPlayDevice{S("Gone"), S("HomePod"), false}});
    settle();
}

TEST_F(RadioSpeakersTest, FailedSetIsLogged)
{
    // The trace is decided once per process, so a child runs the failing set with it on.
    const MusicResult<void> expected = bridge.setAirPlayDevices({S("Gone")});
    ASSERT_FALSE(expected.ok());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(S("MIVARO_DEBUG"), S("1"));
    environment.insert(S("MIVARO_SPEAKERS_CHILD"), S("1"));
    QProcess child;
    child.setProcessEnvironment(environment);
    // The same test binary runs again, filtered to the child test, with disabled tests allowed.
    child.start(QCoreApplication::applicationFilePath(),
                {S("--gtest_also_run_disabled_tests"), S("--gtest_filter=RadioSpeakersTest.DISABLED_FailedSetChild")});
    // Two minutes, in milliseconds, before the child counts as hung.
    ASSERT_TRUE(child.waitForFinished(120000)) << "child did not finish";
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    ASSERT_EQ(child.exitCode(), 0) << output.toStdString();

    QStringList messages;
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        // Only lines that start with "[TVL " and contain "] " count as log messages; the text
        // after the "] " is kept.
        const qsizetype end = line.indexOf(QLatin1String("] "));
        if (line.startsWith(QLatin1String("[TVL ")) && end > 0)
            messages << line.mid(end + 2);
    }
    // Exactly one line: the failed set is logged once, with its prefix.
    EXPECT_EQ(messages.count(S("AirPlay: ") + expected.error().message), 1) << output.toStdString();
}

// Destroying the radio before its work settles drops the refresh completion, and virtual time
// moving on afterwards still does not deliver it.
TEST_F(RadioSpeakersTest, ResultsForAGoneRadioAreDropped)
{
    radioWith(computerAndKitchen);
    bool completed = false;
    radio->refreshSpeakers([&completed](const Radio::SpeakerList&) { completed = true; });
    radio->playOnlyOnSpeaker(kitchen);
    radio.reset();
    settle();
    time.advance(1);
    EXPECT_FALSE(completed);
    // Only the work queued before the radio went reached Music: no refresh after the set.
    EXPECT_EQ(countOf<MusicScript::ListAirPlayDevices>(), 1);
}

// Kinds are compared exactly, so "Computer" and "homepod" fall back to hifispeaker, as do unlisted
// and empty kinds. For the "computer" kind, a name containing "Book" in that case gives the laptop
// symbol, so "Macbook" gives the desktop one.
TEST(RadioSpeakerSymbol, FollowsTheKindAndBookInAComputersName)
{
    struct Case {
        const char* name;
        const char* kind;
        const char* symbol;
    };
    const Case cases[] = {
        {"Anna's MacBook Pro", "computer", "laptopcomputer"},
        {"Book", "computer", "laptopcomputer"},
        {"Anna's Macbook", "computer", "desktopcomputer"},
        {"Studio", "computer", "desktopcomputer"},
        {"MacBook", "Computer", "hifispeaker"},
        {"Kitchen", "HomePod", "homepod"},
        {"Kitchen", "homepod", "hifispeaker"},
        {"Living Room", "Apple TV", "appletv"},
        {"Den", "TV", "tv"},
        {"Phones", "Bluetooth device", "headphones"},
        {"Hall", "AirPlay device", "hifispeaker"},
        {"Hall", "", "hifispeaker"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.kind);
        EXPECT_EQ(Radio::speakerSymbol(S(c.name), S(c.kind)), S(c.symbol));
    }
}

} // namespace
