// The AirPlay speakers against the simulated Music app: the two flags, choosing
// speakers, and what happens when Music or the speakers go away. The part stands
// alone here; the last test sees the radio hand it on.

#include "radio/Radio.h"
#include "radio/Speakers.h"

#include "music/MusicBridge.h"
#include "support/SpeakerFixture.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <ostream>

// gtest uses this overload when an EXPECT_EQ on AirPlayDevice values fails, so a mismatch prints
// as e.g. {Kitchen, HomePod, off}.
static void PrintTo(const AirPlayDevice& d, std::ostream* out)
{
    *out << '{' << d.name.toStdString() << ", " << d.kind.toStdString() << ", " << (d.selected ? "on" : "off") << '}';
}

namespace speakers_test {

// Turns a UTF-8 literal into a QString, which keeps the case tables below short.
QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// Builds a device the way Music reports it, so the tests can compare each entry with the
// AirPlayDevice that Speakers hands back.
MusicAirPlayDevice speaker(const char* name, const char* kind, bool selected)
{
    MusicAirPlayDevice device;
    device.name = S(name);
    device.kind = S(kind);
    device.selected = selected;
    return device;
}

// computer and kitchen are the Speakers-side twins of the two entries in computerAndKitchen, so
// tests can choose among exactly what Music was given.
class SpeakersTest : public SpeakerFixture {
protected:
    // Music with these devices and speakers that have not refreshed yet.
    Speakers& speakersWith(const QList<MusicAirPlayDevice>& devices)
    {
        // The old Speakers goes first, so each call (once per case in the table test) starts from
        // a fresh object with no flags carried over from the last library.
        speakers.reset();
        MusicLibrary library;
        library.airPlay = devices;
        setLibrary(library);
        speakers = std::make_unique<Speakers>(bridge);
        return *speakers;
    }

    // Refreshes and hands back what the completion got; fails when it never ran.
    Speakers::SpeakerList refreshed()
    {
        // Two layers of optional: an empty got means the completion never ran, while a got holding
        // nullopt means it ran and Music gave no list.
        std::optional<Speakers::SpeakerList> got;
        speakers->refresh([&got](const Speakers::SpeakerList& list) { got = list; });
        // The refresh is queued work; the completion only runs once settle drains it.
        settle();
        EXPECT_TRUE(got.has_value()) << "the completion did not run";
        // After the expectation has flagged a missing run, that case folds into the no-list answer
        // so callers need only one check.
        return got.value_or(std::nullopt);
    }

    std::unique_ptr<Speakers> speakers;

    const AirPlayDevice computer{S("Computer"), S("computer"), true};
    const AirPlayDevice kitchen{S("Kitchen"), S("HomePod"), false};
    const QList<MusicAirPlayDevice> computerAndKitchen = {speaker("Computer", "computer", true),
                                                          speaker("Kitchen", "HomePod", false)};
};

// From the cases: airPlayOn is true only when a selected device's kind is not exactly "computer",
// and hasSpeakers when any device's kind differs from it; an empty list gives both false.
TEST_F(SpeakersTest, RefreshSetsBothFlagsFromWhatMusicReports)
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
        Speakers& r = speakersWith(c.devices);
        const Speakers::SpeakerList list = refreshed();
        ASSERT_TRUE(list.has_value());
        // The list mirrors Music's devices one to one and in order, with name, kind and selection
        // copied across.
        ASSERT_EQ(list->size(), c.devices.size());
        for (qsizetype i = 0; i < list->size(); ++i) {
            EXPECT_EQ(list->at(i),
                      (AirPlayDevice{c.devices[i].name, c.devices[i].kind, c.devices[i].selected}));
        }
        EXPECT_EQ(r.airPlayOn(), c.airPlayOn);
        EXPECT_EQ(r.hasSpeakers(), c.hasSpeakers);
    }
}

TEST_F(SpeakersTest, MusicNotAnsweringKeepsTheFlagsAndGivesNoList)
{
    Speakers& r = speakersWith({speaker("Computer", "computer", false), speaker("Kitchen", "HomePod", true)});
    ASSERT_TRUE(refreshed().has_value());
    ASSERT_TRUE(r.airPlayOn());

    music().setAutomationAllowed(false);
    // Were Music read, losing Kitchen would turn airPlayOn off; the flags staying true shows a
    // failed refresh leaves them untouched.
    music().setAirPlayDeviceAvailable(S("Kitchen"), false);
    EXPECT_EQ(refreshed(), std::nullopt);
    EXPECT_TRUE(r.airPlayOn());
    EXPECT_TRUE(r.hasSpeakers());

    // The periodic refresh runs without a completion.
    r.refresh();
    settle();
    EXPECT_TRUE(r.airPlayOn());
}

// playOnlyOn updates airPlayOn before the set reaches Music, and the refresh after the set keeps
// it when Music agrees.
TEST_F(SpeakersTest, ChoosingASpeakerShowsAtOnceAndMusicPlaysThere)
{
    Speakers& r = speakersWith(computerAndKitchen);
    ASSERT_TRUE(refreshed().has_value());

    r.playOnlyOn(kitchen);
    EXPECT_TRUE(r.airPlayOn()) << "before Music confirms";
    settle();
    // sets() records each list of names sent to Music, one entry per set.
    EXPECT_EQ(sets(), (QList<QStringList>{{S("Kitchen")}}));
    EXPECT_EQ(playingTo(), QStringList{S("Kitchen")});
    EXPECT_TRUE(r.airPlayOn());

    r.playOnlyOn(computer);
    EXPECT_FALSE(r.airPlayOn());
    settle();
    EXPECT_EQ(playingTo(), QStringList{S("Computer")});
    EXPECT_FALSE(r.airPlayOn());
}

// An empty choice clears the flag at once and sends no set, yet one read of the devices still
// follows (readsBefore + 1) and restores the flag to what Music plays.
TEST_F(SpeakersTest, TheRefreshAfterASetCorrectsTheFlagToWhatMusicPlays)
{
    Speakers& r = speakersWith({speaker("Computer", "computer", false), speaker("Kitchen", "HomePod", true)});
    ASSERT_TRUE(refreshed().has_value());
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

TEST_F(SpeakersTest, ToggleAddsAfterTheSelectionAndTakesOutByName)
{
    Speakers& r = speakersWith({speaker("Computer", "computer", true), speaker("Kitchen", "HomePod", false),
                          speaker("Den", "TV", false)});
    ASSERT_TRUE(refreshed().has_value());

    // The device's own selected field decides: an unselected one is appended after the given
    // selection, giving {Computer, Kitchen}, then {Computer, Kitchen, Den}.
    r.toggle(kitchen, {computer});
    settle();
    r.toggle(AirPlayDevice{S("Den"), S("TV"), false}, {computer, {S("Kitchen"), S("HomePod"), true}});
    settle();
    EXPECT_EQ(playingTo(), (QStringList{S("Computer"), S("Kitchen"), S("Den")}));

    // Taking Kitchen out drops every entry of that name, and keeps the others' order.
    const AirPlayDevice kitchenOn{S("Kitchen"), S("HomePod"), true};
    const AirPlayDevice denOn{S("Den"), S("TV"), true};
    r.toggle(kitchenOn, {denOn, kitchenOn, computer, kitchenOn});
    settle();
    // Removing Kitchen from {Den, Kitchen, Computer, Kitchen} drops both Kitchen entries and sends
    // {Den, Computer}; Music then reports its own order, Computer before Den.
    EXPECT_EQ(sets(), (QList<QStringList>{{S("Computer"), S("Kitchen")},
                                          {S("Computer"), S("Kitchen"), S("Den")},
                                          {S("Den"), S("Computer")}}));
    EXPECT_EQ(playingTo(), (QStringList{S("Computer"), S("Den")}));
    EXPECT_TRUE(r.airPlayOn());

    // Only the computer is left, so airPlayOn drops while hasSpeakers stays true because Music
    // still lists other speakers.
    r.toggle(denOn, {computer, denOn});
    settle();
    EXPECT_EQ(playingTo(), QStringList{S("Computer")});
    EXPECT_FALSE(r.airPlayOn());
    EXPECT_TRUE(r.hasSpeakers());
}

// Choosing "Gone" sets airPlayOn at once; after the failed set the follow-up read turns it back
// off, since Music still plays only to the computer.
TEST_F(SpeakersTest, AFailedSetStillRefreshes)
{
    Speakers& r = speakersWith(computerAndKitchen);
    ASSERT_TRUE(refreshed().has_value());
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
TEST_F(SpeakersTest, DISABLED_FailedSetChild)
{
    // Outside the child the environment variable is unset, so even a run that includes disabled
    // tests skips this body.
    if (!qEnvironmentVariableIsSet("MIVARO_SPEAKERS_CHILD"))
        GTEST_SKIP() << "runs only as the child of FailedSetIsLogged";
    Speakers& r = speakersWith(computerAndKitchen);
    r.setSpeakers({AirPlayDevice{S("Gone"), S("HomePod"), false}});
    settle();
}

// The expected message comes from the bridge directly, then the child process repeats the failing
// set with MIVARO_DEBUG on and the parent counts the logged lines.
TEST_F(SpeakersTest, FailedSetIsLogged)
{
    // The trace is decided once per process, so a child runs the failing set with it on.
    const MusicResult<void> expected = bridge.setAirPlayDevices({S("Gone")});
    ASSERT_FALSE(expected.ok());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(S("MIVARO_DEBUG"), S("1"));
    environment.insert(S("MIVARO_SPEAKERS_CHILD"), S("1"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {S("--gtest_also_run_disabled_tests"), S("--gtest_filter=SpeakersTest.DISABLED_FailedSetChild")});
    // The wait is 120000 ms, two minutes; a child still running after that fails the test rather
    // than hang it.
    ASSERT_TRUE(child.waitForFinished(120000)) << "child did not finish";
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    // A nonzero exit means the child's test failed; its output is attached to explain why.
    ASSERT_EQ(child.exitCode(), 0) << output.toStdString();

    QStringList messages;
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        // indexOf gives -1 when a line has no "] ", so end > 0 keeps such lines out; the message
        // is the text after the bracketed prefix.
        const qsizetype end = line.indexOf(QLatin1String("] "));
        if (line.startsWith(QLatin1String("[TVL ")) && end > 0)
            messages << line.mid(end + 2);
    }
    // Exactly one line: the failure is logged once, prefixed with "AirPlay: ".
    EXPECT_EQ(messages.count(S("AirPlay: ") + expected.error().message), 1) << output.toStdString();
}

// Speakers goes away with a refresh and a set still queued; its completion must never run, even
// after settle and a further second of time.
TEST_F(SpeakersTest, ResultsForGoneSpeakersAreDropped)
{
    speakersWith(computerAndKitchen);
    bool completed = false;
    speakers->refresh([&completed](const Speakers::SpeakerList&) { completed = true; });
    speakers->playOnlyOn(kitchen);
    speakers.reset();
    settle();
    time.advance(1);
    EXPECT_FALSE(completed);
    // Only the work queued before the speakers went reached Music: no refresh after the set.
    EXPECT_EQ(countOf<MusicScript::ListAirPlayDevices>(), 1);
}

// Hands on means Radio owns the Speakers and returns the same object each time, so signal
// connections made here see every change.
TEST_F(SpeakersTest, TheRadioHandsOnItsSpeakersAndTheirSignals)
{
    Radio& r = radioWith(computerAndKitchen);
    int airPlaySignals = 0;
    int hasSpeakersSignals = 0;
    QObject::connect(&r.speakers(), &Speakers::airPlayOnChanged, [&] { ++airPlaySignals; });
    QObject::connect(&r.speakers(), &Speakers::hasSpeakersChanged, [&] { ++hasSpeakersSignals; });

    // SpeakerFixture's refresh goes through the radio.
    const Speakers::SpeakerList list = refresh();
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->size(), 2);
    EXPECT_FALSE(r.speakers().airPlayOn());
    EXPECT_TRUE(r.speakers().hasSpeakers());
    // The first refresh turns hasSpeakers from false to true, one signal; airPlayOn stays false,
    // so no airPlayOnChanged fires.
    EXPECT_EQ(hasSpeakersSignals, 1);

    r.speakers().playOnlyOn(kitchen);
    EXPECT_TRUE(r.speakers().airPlayOn());
    EXPECT_EQ(airPlaySignals, 1);
    settle();
    EXPECT_EQ(playingTo(), QStringList{S("Kitchen")});
    const AirPlayDevice computerOff{S("Computer"), S("computer"), false};
    r.speakers().toggle(computerOff, {AirPlayDevice{S("Kitchen"), S("HomePod"), true}});
    settle();
    // Toggling the unselected computer appends it after Kitchen; Music reports them in its own
    // order.
    EXPECT_EQ(sets().last(), (QStringList{S("Kitchen"), S("Computer")}));
    EXPECT_EQ(playingTo(), (QStringList{S("Computer"), S("Kitchen")}));
    EXPECT_EQ(sets().size(), 2);

    // The two halves of a refresh, as views that poll use them.
    const Speakers::SpeakerList polled = r.speakers().apply(Speakers::fetch(bridge));
    ASSERT_TRUE(polled.has_value());
    EXPECT_EQ(polled->size(), 2);
    EXPECT_TRUE(r.speakers().airPlayOn());
    r.speakers().setAirPlayOn(false);
    r.speakers().setHasSpeakers(false);
    // Each setter emits only on a real change: one more signal each brings both counts to two.
    EXPECT_EQ(airPlaySignals, 2);
    EXPECT_EQ(hasSpeakersSignals, 2);
    EXPECT_EQ(Speakers::symbol(S("Den"), S("TV")), S("tv"));
}

// From the cases: the kind is matched exactly, and a "computer" becomes a laptop only when its
// name contains "Book" with that capital B; unknown or empty kinds fall back to hifispeaker.
TEST(SpeakerSymbol, FollowsTheKindAndBookInAComputersName)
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
        // The trace names both inputs, since several cases share a name or a kind.
        SCOPED_TRACE(std::string(c.name) + " / " + c.kind);
        EXPECT_EQ(Speakers::symbol(S(c.name), S(c.kind)), S(c.symbol));
    }
}

} // namespace speakers_test
