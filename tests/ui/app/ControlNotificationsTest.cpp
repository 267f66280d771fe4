// The control commands, sent as real signals over the session bus from a
// connection of their own, as another program would send them.

#include "ui/app/ControlNotifications.h"

#include "SessionBus.h"
#include "support/RadioFixture.h"
#include "radio/Radio.h"
#include "radio/DialMotion.h"
#include "radio/Tuner.h"

#include <QDBusMessage>
#include <QTest>

namespace control_notifications_test {

// Commands count only on this path and interface. The first test also sends the right member on
// another path and on another interface, and expects nothing from either.
const QString kPath = QStringLiteral("/");
const QString kInterface = QStringLiteral("com.tolvanhurst.mivaro");
// A bus round trip takes real time; this only bounds a wait that should end at once.
constexpr int kDeliveryMs = 20000;

// Addressed to the receiver alone: test processes running side by side on one bus
// must not hear each other. The bus routes it by the same rules as a broadcast.
QDBusMessage signalTo(const QDBusConnection& receiver, const QString& member, const QVariantList& arguments = {},
                      const QString& path = kPath, const QString& interface = kInterface)
{
    // The destination is the receiver's unique name (baseService), so no other connection on the
    // bus gets the signal.
    QDBusMessage message = QDBusMessage::createTargetedSignal(receiver.baseService(), path, interface, member);
    message.setArguments(arguments);
    return message;
}

// Each test gets two connections from its own BusConnections. ControlNotifications listens on
// receiver, and the test sends on sender, so every message really crosses the bus between two
// connections.
class ControlBus : public ::testing::Test {
protected:
    void SetUp() override { SKIP_WITHOUT_SESSION_BUS(); }

    // An ASSERT in a void helper returns only from the helper: the test is marked failed, but its
    // body keeps running.
    void send(const QDBusMessage& message) { ASSERT_TRUE(sender.send(message)) << qPrintable(message.member()); }
    void send(const QString& member, const QVariantList& arguments = {}, const QString& path = kPath,
              const QString& interface = kInterface)
    {
        send(signalTo(receiver, member, arguments, path, interface));
    }

    BusConnections bus;
    QDBusConnection receiver = bus.open(QStringLiteral("receiver"));
    QDBusConnection sender = bus.open(QStringLiteral("sender"));
};

// Each plain command's callback.
const std::pair<const char*, std::function<void()> ControlCallbacks::*> kCallbacks[] = {
    {"toggleMini", &ControlCallbacks::toggleMini},
    {"play", &ControlCallbacks::play},
    {"stop", &ControlCallbacks::stop},
    {"stations", &ControlCallbacks::stations},
    {"roll", &ControlCallbacks::roll},
    {"fullScreen", &ControlCallbacks::fullScreen},
    {"fullScreenWidgets", &ControlCallbacks::fullScreenWidgets},
    {"colorPicker", &ControlCallbacks::colorPicker},
    {"accentPicker", &ControlCallbacks::accentPicker},
};

// A command's member name, the ControlCallbacks field it must run, and arguments sent with it that
// must not change the outcome. "settings" has no plain field because its callback takes a page.
struct CommandRow {
    const char* member;
    std::function<void()> ControlCallbacks::*callback;  // none for "settings"
    QVariantList arguments;                             // ignored, whatever they are
};

TEST_F(ControlBus, EachCommandRunsItsOwnCallbackOnceAndNothingElseIsHeard)
{
    // The rows are in the order ControlNotifications::commands() must return. expected is built
    // from this same table, so that check and the heard order share one source.
    const CommandRow rows[] = {
        {"toggleMini", &ControlCallbacks::toggleMini, {}},
        {"play", &ControlCallbacks::play, {QStringLiteral("extra"), 3}},
        {"stop", &ControlCallbacks::stop, {}},
        {"stations", &ControlCallbacks::stations, {}},
        {"roll", &ControlCallbacks::roll, {true}},
        {"fullScreen", &ControlCallbacks::fullScreen, {}},
        {"fullScreenWidgets", &ControlCallbacks::fullScreenWidgets, {}},
        {"colorPicker", &ControlCallbacks::colorPicker, {}},
        {"accentPicker", &ControlCallbacks::accentPicker, {QStringLiteral("stats")}},
        {"settings", nullptr, {}},
    };
    QStringList heard;
    QStringList expected;
    ControlCallbacks callbacks;
    for (const CommandRow& row : rows) {
        expected.append(QLatin1String(row.member));
        // Plain callbacks are set through the member pointer. The name is copied into the lambda,
        // so each callback records which command ran it.
        if (row.callback)
            callbacks.*row.callback = [&heard, name = row.member] { heard.append(QLatin1String(name)); };
    }
    // settings is set apart because its callback takes an optional page, unlike the void()
    // callbacks above.
    callbacks.settings = [&heard](std::optional<SettingsPage>) { heard.append(QStringLiteral("settings")); };
    EXPECT_EQ(ControlNotifications::commands(), expected) << "registered in this order";

    ControlNotifications control(callbacks, receiver);
    ASSERT_TRUE(control.isConnected());
    syncWithBus(receiver);
    // One at a time: commands that come together are applied as their sum.
    for (const CommandRow& row : rows) {
        // Each command waits for its own callback before the next is sent. That keeps every signal
        // in a turn of its own, so none is merged with another.
        const qsizetype before = heard.size();
        send(QLatin1String(row.member), row.arguments);
        // qWaitFor spins the event loop until the count grows or kDeliveryMs passes.
        EXPECT_TRUE(QTest::qWaitFor([&] { return heard.size() > before; }, kDeliveryMs)) << row.member;
    }
    // Not commands: another member, the right member on another path or interface,
    // and a method call that merely looks like one.
    send(QStringLiteral("quit"));
    // The right member on the path "/player" is not a command.
    send(QStringLiteral("play"), {}, QStringLiteral("/player"));
    // The interface with a suffix is not the command interface either, though it begins with it.
    send(QStringLiteral("play"), {}, kPath, QStringLiteral("com.tolvanhurst.mivaro.extra"));
    QDBusMessage call = QDBusMessage::createMethodCall(receiver.baseService(), kPath, kInterface, QStringLiteral("stop"));
    // The method call goes straight to the receiver's unique name. Auto-start is turned off, so
    // the bus does not try to start a service for it.
    call.setAutoStartService(false);
    send(call);
    // Signals from one sender arrive in order: once this one is heard, all are.
    send(QStringLiteral("toggleMini"));
    // The five messages sent before this one add nothing to expected. Only this last toggleMini
    // marker does, so one extra entry in heard would mean a decoy got through.
    expected.append(QStringLiteral("toggleMini"));

    // Waiting for at least the expected count and then comparing exactly catches both a missing
    // callback and any extra one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return heard.size() >= expected.size(); }, kDeliveryMs));
    EXPECT_EQ(heard, expected);
}

TEST_F(ControlBus, ABurstInOneTurnIsAppliedOnceAsItsSumInTheOrderOfLastArrival)
{
    // One command sent repeats times in a row, with an optional settings page as its only
    // argument.
    struct Signals {
        const char* member;
        int repeats;
        QString argument;  // a settings page, else none
    };
    struct Burst {
        const char* name;
        QList<Signals> sent;  // in sending order
        QStringList heard;    // callbacks run, in order
    };
    const QString stats = QStringLiteral("settings stats");
    const QString sound = QStringLiteral("settings sound");
    // Worked cases: 1001 toggles give one toggleMini, and 1000 give none, leaving only stations.
    // play, then 500 stops, then 500 plays gives stop then play, ordered by each command's last
    // arrival. 40 rolls give speedRepeatLimit rolls, while 2 rolls give 2.
    const Burst bursts[] = {
        {"an odd number of toggles toggles once", {{"toggleMini", 1001, {}}}, {QStringLiteral("toggleMini")}},
        {"an even number of toggles is no change", {{"toggleMini", 1000, {}}, {"stations", 1, {}}},
         {QStringLiteral("stations")}},
        // Opening with the widgets only opens: it is no toggle.
        {"each toggle on its own", {{"fullScreen", 3, {}}, {"fullScreenWidgets", 2, {}}, {"toggleMini", 1, {}}},
         {QStringLiteral("fullScreen"), QStringLiteral("fullScreenWidgets"), QStringLiteral("toggleMini")}},
        {"a repeat moves a command to its last place", {{"play", 1, {}}, {"stop", 500, {}}, {"play", 500, {}}},
         {QStringLiteral("stop"), QStringLiteral("play")}},
        {"rolls speed up to a limit", {{"roll", 40, {}}},
         QStringList(ControlNotifications::speedRepeatLimit, QStringLiteral("roll"))},
        {"two rolls are two", {{"roll", 2, {}}}, {QStringLiteral("roll"), QStringLiteral("roll")}},
        {"openers open once", {{"colorPicker", 5, {}}, {"stations", 300, {}}, {"accentPicker", 2, {}}},
         {QStringLiteral("colorPicker"), QStringLiteral("stations"), QStringLiteral("accentPicker")}},
        {"settings opens the last page asked for",
         {{"settings", 3, QStringLiteral("stats")}, {"settings", 1, QStringLiteral("sound")}}, {sound}},
    };
    QStringList heard;
    ControlCallbacks callbacks;
    // The init-capture copies the name pointer into each lambda, so the callback does not refer to
    // the loop's binding.
    for (const auto& [name, callback] : kCallbacks)
        callbacks.*callback = [&heard, name = name] { heard.append(QLatin1String(name)); };
    // The two pages tested map to distinct texts, and any other page or none maps to plain
    // "settings".
    callbacks.settings = [&](std::optional<SettingsPage> page) {
        heard.append(page == SettingsPage::Sound   ? sound
                     : page == SettingsPage::Stats ? stats
                                                   : QStringLiteral("settings"));
    };
    ControlNotifications control(callbacks, receiver);
    ASSERT_TRUE(control.isConnected());
    syncWithBus(receiver);

    for (const Burst& burst : bursts) {
        SCOPED_TRACE(burst.name);
        heard.clear();
        QList<QDBusMessage> messages;
        for (const Signals& sent : burst.sent) {
            // An empty argument means the signal carries no arguments at all, not an empty text.
            const QVariantList arguments = sent.argument.isEmpty() ? QVariantList{} : QVariantList{sent.argument};
            messages.append(QList<QDBusMessage>(sent.repeats, signalTo(receiver, QLatin1String(sent.member), arguments)));
        }
        ASSERT_NO_FATAL_FAILURE(sendInOneTurn(sender, receiver, messages));
        // The turn that delivers them, then the one that applies their sum.
        QCoreApplication::processEvents();
        EXPECT_TRUE(heard.isEmpty()) << "applied at the end of the turn, not on arrival";
        QCoreApplication::processEvents();
        EXPECT_EQ(heard, burst.heard);
        // Nothing more comes of them later.
        QTest::qWait(20);
        EXPECT_EQ(heard, burst.heard);
    }
}

TEST_F(ControlBus, SettingsOpensThePageNamedByAFirstTextArgumentElseTheLastOne)
{
    struct Case {
        const char* name;
        QVariantList arguments;
        std::optional<SettingsPage> page;
    };
    // Only an exact lowercase page name in the first argument chooses a page. Wrong case, a
    // number, no argument, the empty text, an unknown long text, or a page name in second place
    // all give nullopt.
    const Case cases[] = {
        {"a page's text", {QStringLiteral("stats")}, SettingsPage::Stats},
        {"another case", {QStringLiteral("Stats")}, std::nullopt},
        {"a number", {qint32(3)}, std::nullopt},
        {"nothing", {}, std::nullopt},
        {"the empty text", {QString()}, std::nullopt},
        {"10,000 characters", {QString(10000, u'g')}, std::nullopt},
        {"a page, then more", {QStringLiteral("menuBar"), qint32(1)}, SettingsPage::MenuBar},
        {"a page second", {qint32(1), QStringLiteral("sound")}, std::nullopt},
    };
    std::vector<std::optional<SettingsPage>> pages;
    ControlCallbacks callbacks;
    callbacks.settings = [&pages](std::optional<SettingsPage> page) { pages.push_back(page); };
    ControlNotifications control(callbacks, receiver);
    ASSERT_TRUE(control.isConnected());
    syncWithBus(receiver);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = pages.size();
        send(QStringLiteral("settings"), c.arguments);
        ASSERT_TRUE(QTest::qWaitFor([&] { return pages.size() > before; }, kDeliveryMs));
        // Exactly one callback per signal, so a settings signal is never dropped or doubled.
        ASSERT_EQ(pages.size(), before + 1);
        EXPECT_EQ(pages.back(), c.page);
    }
}

TEST_F(ControlBus, QuickRepeatsAreNotMergedAndUnsetCallbacksDoNothing)
{
    int rolls = 0;
    int minis = 0;
    ControlCallbacks callbacks;
    callbacks.roll = [&rolls] { ++rolls; };
    callbacks.toggleMini = [&minis] { ++minis; };
    ControlNotifications control(callbacks, receiver);
    ASSERT_TRUE(control.isConnected());
    syncWithBus(receiver);

    // The two rolls are sent one after the other without waiting and must give two calls. play and
    // settings have no callbacks set and must do nothing. toggleMini goes last, so once it is
    // heard all the earlier signals have arrived.
    send(QStringLiteral("roll"));
    send(QStringLiteral("roll"));
    send(QStringLiteral("play"));
    send(QStringLiteral("settings"), {QStringLiteral("stats")});
    send(QStringLiteral("toggleMini"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return minis > 0; }, kDeliveryMs));
    EXPECT_EQ(rolls, 2);
    EXPECT_EQ(minis, 1);
}

TEST(ControlNotificationsWithoutBus, ListensToNothing)
{
    const QString name = QStringLiteral("test-no-bus");
    // The path does not exist, so the connection cannot be connected. ControlNotifications on it
    // must report isConnected() false and run no callback.
    const QDBusConnection none =
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/mivaro-test-bus"), name);
    int calls = 0;
    ControlCallbacks callbacks;
    callbacks.play = [&calls] { ++calls; };
    {
        ControlNotifications control(callbacks, none);
        EXPECT_FALSE(control.isConnected());
    }
    // control is destroyed in the scope before the named connection is dropped from Qt's registry.
    QDBusConnection::disconnectFromBus(name);
    EXPECT_EQ(calls, 0);
}

// ---- The radio commands, wired as the application wires them ----

class ControlRadio : public OnAirFixture {
protected:
    void SetUp() override { SKIP_WITHOUT_SESSION_BUS(); }

    BusConnections bus;
    QDBusConnection receiver = bus.open(QStringLiteral("receiver"));
    QDBusConnection sender = bus.open(QStringLiteral("sender"));
};

// Each step sends one command and waits for its callback. It then advances the fixture's simulated
// time by the step's seconds and reads the tuner, the dial and the simulated Music app.
TEST_F(ControlRadio, PlayStopStationsAndRollReachTheRadioAndMusic)
{
    using State = SimulatedMusicApp::PlayerState;
    const QString p1 = playlistID(1);
    const QString p2 = playlistID(2);
    Radio& r = startStations();
    // Fresh songs, so that no handoff to a next song falls within the test.
    setClock(p1, 0, 0);
    setClock(p2, 0, 0);
    // The dice are fixed at 0.5 so that a roll is deterministic. With two stations, the roll can
    // only land on p2.
    r.dialMotion().setDiceRandom([] { return 0.5; });
    int stationsOpened = 0;
    r.onOpenStations = [&stationsOpened] { ++stationsOpened; };

    int heard = 0;
    ControlCallbacks callbacks;
    // These callbacks copy how the application wires each command to the radio. heard counts every
    // one, so the loop knows the signal was handled.
    callbacks.play = [&] { ++heard; r.switchOn(); };
    callbacks.stop = [&] { ++heard; r.turnOff(); };
    callbacks.stations = [&] {
        ++heard;
        if (r.onOpenStations)
            r.onOpenStations();
        // refreshLibrary(true) is what moves albumReads from 1 to 2 at the stations step.
        r.refreshLibrary(true);
    };
    callbacks.roll = [&] { ++heard; r.rollDice(); };
    ControlNotifications control(callbacks, receiver);
    ASSERT_TRUE(control.isConnected());
    syncWithBus(receiver);

    struct Step {
        const char* command;
        double seconds;  // what the command takes to play out
        bool on;
        std::optional<QString> tuned;
        State state;
        int plays;   // songs Music was told to play, so far
        int pauses;  // pauses Music was sent, so far
        int albumReads;
        int stationsOpened;
    };
    // Trace: the first play switches on to p1 and plays once. The second play re-tunes, so plays
    // is 2. Each stop pauses, even while off, so pauses go 1 then 2. stations opens the list and
    // reads albums again. roll takes 10 s to play out, then plays p2, so plays is 3.
    const Step steps[] = {
        {"play", 2, true, p1, State::Playing, 1, 0, 1, 0},
        {"play", 2, true, p1, State::Playing, 2, 0, 1, 0},  // re-tunes while on
        {"stop", 2, false, std::nullopt, State::Paused, 2, 1, 1, 0},
        {"stop", 2, false, std::nullopt, State::Paused, 2, 2, 1, 0},  // pauses while off too
        {"stations", 2, false, std::nullopt, State::Paused, 2, 2, 2, 1},
        {"roll", 10, true, p2, State::Playing, 3, 2, 2, 1},  // the only other station
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.command);
        const int before = heard;
        ASSERT_TRUE(sender.send(signalTo(receiver, QLatin1String(step.command))));
        ASSERT_TRUE(QTest::qWaitFor([&] { return heard > before; }, kDeliveryMs));
        time.advance(step.seconds);
        EXPECT_EQ(r.tuner().isOn(), step.on);
        // The dial must be at rest after every step, including the roll once its 10 s have passed.
        EXPECT_FALSE(r.dialMotion().isRolling());
        EXPECT_EQ(r.tuner().tunedID(), step.tuned);
        EXPECT_EQ(music().player().state, step.state);
        EXPECT_EQ(plays().size(), step.plays);
        EXPECT_EQ(countOf<MusicScript::Pause>(), step.pauses);
        EXPECT_EQ(albumReads(), step.albumReads);
        EXPECT_EQ(stationsOpened, step.stationsOpened);
    }
    // Music ends up on p2, the station the roll tuned.
    EXPECT_EQ(music().player().playlistID, p2);
}

} // namespace control_notifications_test
