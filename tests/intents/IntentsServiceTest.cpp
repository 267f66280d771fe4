// The actions on a session bus of this test's own (run under dbus-run-session):
// the service on the simulated Music app, called by a second connection as
// another program would call it.

#include "IntentsFixture.h"
#include "radio/StationList.h"

#include "intents/IntentsService.h"
#include "intents/MivaroShortcuts.h"
#include "ui/app/SessionBus.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QCoreApplication>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDeadlineTimer>

#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace intents_service_test {

// Counts deliveries through a named slot, since QDBusConnection::connect takes an old-style SLOT
// string; this needs Q_OBJECT and the moc include at the end of the file.
class SignalCounter : public QObject {
    Q_OBJECT

public:
    int count = 0;

public Q_SLOTS:
    void heard() { ++count; }
};

class IntentsServiceTest : public IntentsFixture {
protected:
    IntentsServiceTest()
    {
        // The service listens on its own connection and calls come from caller, a second one, so
        // every call crosses the bus as another program's would.
        service.registerOn(serviceConnection);
    }

    // A call from the other program; the service answers on this thread meanwhile.
    QDBusMessage callService(const QString& method, const QVariantList& arguments = {},
                             const QString& interface = IntentsBus::interfaceName)
    {
        // Addressed to the service connection's unique name (baseService), so the test needs no
        // well-known name on the bus.
        QDBusMessage message = QDBusMessage::createMethodCall(serviceConnection.baseService(), IntentsBus::objectPath,
                                                              interface, method);
        message.setArguments(arguments);
        // asyncCall, not a blocking call: this thread must keep running its event loop, because
        // the service answers on it.
        QDBusPendingCall pending = caller.asyncCall(message, 5000);
        waitFor(pending);
        return pending.reply();
    }

    // The service answers in its turns on the virtual clock; each round lets the bus
    // deliver, then gives it a turn (a generous limit, never a fixed wait).
    void waitFor(const QDBusPendingCall& pending)
    {
        // QDeadlineTimer counts real time, so the 30 s limit only bounds a stuck test. Each round
        // processes up to 10 ms of events, then advances virtual time by one rest, giving the call
        // queue its next turn.
        const QDeadlineTimer limit(30'000);
        while (!pending.isFinished() && !limit.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            time.advance(BusCallQueue::restSeconds);
        }
    }

    // The first reply argument arrives as a QDBusArgument, not a typed list, so it is streamed
    // into StationRecords.
    static QList<StationRecord> stationsIn(const QDBusMessage& reply)
    {
        QList<StationRecord> stations;
        reply.arguments().value(0).value<QDBusArgument>() >> stations;
        return stations;
    }

    // Type, D-Bus error name and human text are checked together, so a right name with a wrong
    // message still fails.
    static void expectError(const QDBusMessage& reply, const QString& name, const QString& text)
    {
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
        EXPECT_EQ(reply.errorName(), name);
        EXPECT_EQ(reply.errorMessage(), text);
    }

    // Declaration order matters: the two connections are opened from connections, which is built
    // before them, and service, declared last, is destroyed first.
    BusConnections connections;
    QDBusConnection serviceConnection = connections.open(QStringLiteral("mivaro"));
    QDBusConnection caller = connections.open(QStringLiteral("caller"));
    // This service's app provider gives no settings callback and always passes the alarm; an empty
    // IntentsApp, before published is set, makes calls answer not ready.
    IntentsService service{[this] {
        return published ? IntentsApp{radio.get(), alarm.get()} : IntentsApp{};
    }};
};

TEST_F(IntentsServiceTest, TheInterfaceDescribesItsActionsQueriesAndSignal)
{
    SKIP_WITHOUT_SESSION_BUS();
    // Introspect belongs to the standard Introspectable interface, so the default interface
    // argument is replaced.
    const QDBusMessage reply = callService(QStringLiteral("Introspect"), {},
                                           QStringLiteral("org.freedesktop.DBus.Introspectable"));
    const QString xml = reply.arguments().value(0).toString();
    // Each piece is matched as a substring of the XML. The x delimiter is needed because a(sss)"
    // holds the )" that would end a plain raw string.
    for (const char* piece : {
             R"(<interface name="com.tolvanhurst.mivaro.Intents">)",
             R"(<method name="TuneStation">)", R"(<arg name="id" type="s" direction="in"/>)",
             R"(<method name="StartSleepTimer">)", R"(<arg name="minutes" type="i" direction="in"/>)",
             R"(<method name="PlayStation">)", R"(<arg name="attributes" type="as" direction="in"/>)",
             R"(<method name="StationsForIds">)", R"x(<arg type="a(sss)" direction="out"/>)x",
             R"(<method name="Play">)", R"(<method name="RandomStation">)", R"(<signal name="StationsChanged">)"})
        EXPECT_TRUE(xml.contains(QString::fromUtf8(piece))) << piece << "\n" << xml.toStdString();
}

TEST_F(IntentsServiceTest, CallsAnswerTheirDialogsAndErrors)
{
    SKIP_WITHOUT_SESSION_BUS();
    // Started by hand rather than through start(), which would set published at once; the sound
    // players are silenced in the same way.
    startRadio();
    makeAlarm();
    radio->tuner().switchSoundPlayer = [] {};
    radio->dialMotion().tickSoundPlayer = [] {};

    // Not published yet: actions and queries are answered "not ready".
    expectError(callService(QStringLiteral("Play")), IntentsBus::notRunningError, IntentsBus::notRunningText);
    expectError(callService(QStringLiteral("SuggestedStations")), IntentsBus::notRunningError,
                IntentsBus::notRunningText);

    published = true;
    // Jazz is only on Work, so tuning to it switches the current dial from D1 to D2.
    QDBusMessage reply = callService(QStringLiteral("TuneStation"), {jazz});
    EXPECT_EQ(reply.arguments(), QVariantList{QStringLiteral("Tuning to Jazz.")});
    EXPECT_EQ(radio->stationList().dialID(), QStringLiteral("D2"));
    reply = callService(QStringLiteral("StartSleepTimer"), {45});
    EXPECT_EQ(reply.arguments(), QVariantList{QStringLiteral("The radio stops in 45 minutes.")});
    EXPECT_TRUE(alarm->isSleeping());

    expectError(callService(QStringLiteral("TuneStation"), {QString()}), IntentsBus::noStationError,
                IntentsBus::noStationText);
    // 45 minutes is accepted, while 241 falls outside the accepted minutes and gets minutesText.
    expectError(callService(QStringLiteral("StartSleepTimer"), {241}), IntentsBus::invalidArgumentError,
                IntentsBus::minutesText);
    // PlayStation takes an id, a list of attributes and a queue text; an unknown attribute is
    // named in the error.
    expectError(callService(QStringLiteral("PlayStation"), {kxr, QStringList{QStringLiteral("loud")}, QString()}),
                IntentsBus::invalidArgumentError, QStringLiteral("Unknown playback attribute \"loud\"."));
    // Lo-Fi is on Main, so playing it brings the dial back from Work to D1.
    EXPECT_EQ(callService(QStringLiteral("PlayStation"), {lofi, QStringList{}, QStringLiteral("next")}).type(),
              QDBusMessage::ReplyMessage);
    EXPECT_EQ(radio->stationList().dialID(), QStringLiteral("D1"));
    for (const char* silent : {"NextStation", "PreviousStation", "RandomStation"})
        EXPECT_EQ(callService(QString::fromUtf8(silent)).type(), QDBusMessage::ReplyMessage) << silent;
    // Up to 20 rests let the dial roll and the needle settle before the tuner is checked.
    for (int i = 0; i < 20 && (radio->dialMotion().isRolling() || radio->dialMotion().dialMoving()); ++i)
        rest();
    EXPECT_TRUE(radio->tuner().isOn());
    EXPECT_EQ(callService(QStringLiteral("Stop")).type(), QDBusMessage::ReplyMessage);
    EXPECT_FALSE(radio->tuner().isOn());

    // "K.X.R" still matches "KXR Jazz 99": the dots do not stop the match.
    EXPECT_EQ(stationsIn(callService(QStringLiteral("MatchStations"), {QStringLiteral("K.X.R")})),
              (QList<StationRecord>{{kxr, QStringLiteral("KXR Jazz 99"), QString()}}));
    // The unknown "x" is dropped and the repeated album is answered once. The answer's order is
    // not the order asked: the album comes before Morning Mix.
    EXPECT_EQ(stationsIn(callService(QStringLiteral("StationsForIds"),
                                     {QStringList{morning, QStringLiteral("x"), album, album}})),
              (QList<StationRecord>{{album, QStringLiteral("Blue Hour"), QStringLiteral("Ada Vale")},
                                    {morning, QStringLiteral("Morning Mix"), QString()}}));
    // Six: Main gives 3, Work adds Smooth and Jazz (KXR repeats), and Night adds Morning Mix; P9
    // is not in the library and Lo-Fi repeats.
    EXPECT_EQ(stationsIn(callService(QStringLiteral("SuggestedStations"))).size(), 6);
}

// A start publishes the radio while Music still reads the library: an empty list
// then would read as "no station", so every query answers "not ready" until it is in.
TEST_F(IntentsServiceTest, QueriesAnswerNotReadyUntilTheLibraryArrives)
{
    SKIP_WITHOUT_SESSION_BUS();
    constexpr double readingSeconds = 1000;
    // holdQueue keeps the library out for readingSeconds of virtual time, so each query below
    // meets a published radio without its library.
    holdQueue(readingSeconds);
    startRadio();
    makeAlarm();
    published = true;
    const struct {
        const char* method;
        QVariantList arguments;
    } queries[] = {
        {"SuggestedStations", {}},
        {"MatchStations", {QStringLiteral("jazz")}},
        {"StationsForIds", {QStringList{jazz}}},
    };
    for (const auto& q : queries) {
        SCOPED_TRACE(q.method);
        expectError(callService(QString::fromUtf8(q.method), q.arguments), IntentsBus::notRunningError,
                    IntentsBus::notRunningText);
    }
    // Advancing past the hold and then arriving lets the library in; hasLibrary is asserted so
    // that the second loop tests answers, not timing.
    time.advance(readingSeconds);
    arrive();
    ASSERT_TRUE(radio->stationList().hasLibrary());
    for (const auto& q : queries) {
        const QDBusMessage reply = callService(QString::fromUtf8(q.method), q.arguments);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << q.method;
        EXPECT_FALSE(stationsIn(reply).isEmpty()) << q.method;
    }
}

// Texts and id lists from any program on the bus are bounded before any work: a
// station text or id up to 4096 characters is looked at, a longer one refused, and so
// is an id list longer than the stations on all dials (nine here).
TEST_F(IntentsServiceTest, LongTextsAndLongIdListsAreRefusedAsInvalid)
{
    SKIP_WITHOUT_SESSION_BUS();
    startRadio();
    makeAlarm();
    published = true;
    // longest is exactly IntentsBus::longestText characters long, and tooLong is one more.
    const QString longest(IntentsBus::longestText, u'k');
    const QString tooLong = longest + u'k';
    // Nine copies of one id: the bound counts entries, not distinct ids, and nine equals the 3 + 3
    // + 3 stations on the dials, so nine passes and ten is refused.
    QStringList nine;
    for (int i = 0; i < 9; ++i)
        nine.append(kxr);
    const QString& invalid = IntentsBus::invalidArgumentError;
    const QString& longText = IntentsBus::longTextText;
    const struct {
        const char* name;
        const char* method;
        QVariantList arguments;
        QString error;  // empty: answered
        QString text;
    } cases[] = {
        {"longest id", "TuneStation", {longest}, IntentsBus::noStationError, IntentsBus::noStationText},
        {"id too long", "TuneStation", {tooLong}, invalid, longText},
        {"a megabyte id", "TuneStation", {QString(1 << 20, u'k')}, invalid, longText},
        {"play, id too long", "PlayStation", {tooLong, QStringList{}, QString()}, invalid, longText},
        {"play, attribute too long", "PlayStation", {kxr, QStringList{tooLong}, QString()}, invalid, longText},
        {"play, queue too long", "PlayStation", {kxr, QStringList{}, tooLong}, invalid, longText},
        {"longest text", "MatchStations", {longest}, {}, {}},
        {"text too long", "MatchStations", {tooLong}, invalid, longText},
        {"as many ids as stations", "StationsForIds", {nine}, {}, {}},
        {"more ids than stations", "StationsForIds", {nine + QStringList{kxr}}, invalid, IntentsBus::longIdListText},
        {"an id too long", "StationsForIds", {QStringList{kxr, tooLong}}, invalid, longText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QDBusMessage reply = callService(QString::fromUtf8(c.method), c.arguments);
        // An empty error means the call must be answered; if it is not, the error message is
        // printed to show why.
        if (c.error.isEmpty()) {
            EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
            continue;
        }
        expectError(reply, c.error, c.text);
    }
    // Nine copies of one id still answer a single record: repeats collapse once the list has
    // passed its bound.
    EXPECT_EQ(stationsIn(callService(QStringLiteral("StationsForIds"), {nine})).size(), 1);
    rest();
    // Neither the refused calls nor the longest id, which found no station, tuned anything: the
    // radio stays off on D1.
    EXPECT_FALSE(radio->tuner().isOn());
    EXPECT_EQ(radio->stationList().dialID(), QStringLiteral("D1"));
}

TEST_F(IntentsServiceTest, AWrongSignatureRunsNothing)
{
    SKIP_WITHOUT_SESSION_BUS();
    startRadio();
    makeAlarm();
    published = true;
    // Wrong types, wrong counts and an unknown method: qint64 travels as x where an i is expected,
    // and "30" is a string, not an int.
    const struct {
        const char* method;
        QVariantList arguments;
    } cases[] = {
        {"TuneStation", {42}},
        {"TuneStation", {}},
        {"TuneStation", {jazz, jazz}},
        {"StartSleepTimer", {QStringLiteral("30")}},
        {"StartSleepTimer", {qint64(30)}},
        {"PlayStation", {jazz}},
        {"Play", {jazz}},
        {"Nope", {}},
    };
    for (const auto& c : cases) {
        const QDBusMessage reply = callService(QString::fromUtf8(c.method), c.arguments);
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage) << c.method;
        // Each of these errors comes from the standard D-Bus error names, not from IntentsBus's
        // own.
        EXPECT_TRUE(reply.errorName().startsWith(QStringLiteral("org.freedesktop.DBus.Error."))) << c.method;
    }
    // After a rest, the dial, the tuner and the sleep timer show that none of these calls ran.
    rest();
    EXPECT_EQ(radio->stationList().dialID(), QStringLiteral("D1"));
    EXPECT_FALSE(radio->tuner().isOn());
    EXPECT_FALSE(alarm->isSleeping());
}

// A caller that sends many calls before reading any answer gets each answer, in the
// order it asked, with what the same call answers alone.
TEST_F(IntentsServiceTest, PipelinedCallsAreAnsweredInTheirOrderWithTheirOwnAnswers)
{
    SKIP_WITHOUT_SESSION_BUS();
    startRadio();
    makeAlarm();
    published = true;
    // The texts are used in turn; the fifth is one character over longestText, so its calls are
    // refused.
    const QStringList texts{QStringLiteral("K.X.R"), QStringLiteral("Blue"), QStringLiteral("Morning"),
                            QStringLiteral("nothing at all"), QString(IntentsBus::longestText + 1, u'k')};
    // 300 calls go out before any answer is read; every seventh (i % 7 == 6) is SuggestedStations,
    // which takes no argument.
    constexpr int calls = 300;
    std::vector<int> arrived;
    std::vector<std::unique_ptr<QDBusPendingCallWatcher>> watchers;
    for (int i = 0; i < calls; ++i) {
        QDBusMessage message = QDBusMessage::createMethodCall(
            serviceConnection.baseService(), IntentsBus::objectPath, IntentsBus::interfaceName,
            i % 7 == 6 ? QStringLiteral("SuggestedStations") : QStringLiteral("MatchStations"));
        if (i % 7 != 6)
            message.setArguments({texts[i % texts.size()]});
        // Each watcher sits in a unique_ptr, so its address stays fixed while the vector grows,
        // and the finished connection below stays valid.
        watchers.push_back(std::make_unique<QDBusPendingCallWatcher>(caller.asyncCall(message, 30'000)));
        // arrived records the order in which the finished signals come.
        QObject::connect(watchers.back().get(), &QDBusPendingCallWatcher::finished, [&arrived, i] { arrived.push_back(i); });
    }
    const QDeadlineTimer limit(60'000);
    while (int(arrived.size()) < calls && !limit.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        time.advance(BusCallQueue::restSeconds);
    }
    ASSERT_EQ(int(arrived.size()), calls);
    // The refused long text is answered as it arrives; every other answer in order.
    std::vector<int> answered, expected;
    for (int i = 0; i < calls; ++i) {
        // For example, i = 4 sends texts[4] and is refused, while i = 34 is a SuggestedStations
        // call (34 % 7 == 6) and is answered although 34 % 5 == 4.
        const bool refused = i % 7 != 6 && i % texts.size() == 4;
        if (!refused)
            expected.push_back(i);
        const QDBusMessage reply = watchers[i]->reply();
        SCOPED_TRACE(i);
        if (refused) {
            expectError(reply, IntentsBus::invalidArgumentError, IntentsBus::longTextText);
            continue;
        }
        // The same query, called straight on the service, gives the answer the bus reply must
        // equal.
        const QList<StationRecord> alone =
            i % 7 == 6 ? service.SuggestedStations() : service.MatchStations(texts[i % texts.size()]);
        EXPECT_EQ(stationsIn(reply), alone);
    }
    // Only answered calls are checked for order: refusals come back as they arrive, ahead of calls
    // that are still waiting.
    for (int i : arrived)
        if (std::find(expected.begin(), expected.end(), i) != expected.end())
            answered.push_back(i);
    EXPECT_EQ(answered, expected);
}

TEST_F(IntentsServiceTest, EveryDialSwitchAndStationEditTellsOnce)
{
    SKIP_WITHOUT_SESSION_BUS();
    startRadio();
    // Station edits run MivaroShortcuts::updateAppShortcutParameters when they are applied; it is
    // hooked here before any change is made.
    radio->stationList().onStationsApplied = &MivaroShortcuts::updateAppShortcutParameters;
    published = true;
    SignalCounter changes;
    // The subscription is made on the caller's connection, with the service's unique name as
    // sender, into the SignalCounter's slot.
    ASSERT_TRUE(caller.connect(serviceConnection.baseService(), IntentsBus::objectPath, IntentsBus::interfaceName,
                               QStringLiteral("StationsChanged"), &changes, SLOT(heard())));
    // Runs before any change is made, so the subscription is in place before the first signal is
    // sent.
    syncWithBus(caller);

    // A call after each change comes back after the signal it sent.
    radio->switchDial(QStringLiteral("D2"));
    // Per the comment above, this call comes back after the signal the switch sent, so the count
    // is current once it returns.
    callService(QStringLiteral("SuggestedStations"));
    EXPECT_EQ(changes.count, 1);
    radio->switchDial(QStringLiteral("D3"));
    callService(QStringLiteral("SuggestedStations"));
    EXPECT_EQ(changes.count, 2);
    // Toggling one station is one edit, taking the count from 2 to 3.
    radio->stationList().toggleStation(kxr);
    callService(QStringLiteral("SuggestedStations"));
    EXPECT_EQ(changes.count, 3);
    // A dial that is already current switches nothing.
    radio->switchDial(QStringLiteral("D3"));
    callService(QStringLiteral("SuggestedStations"));
    // Still 3: switching to D3 again sent no signal.
    EXPECT_EQ(changes.count, 3);
}

} // namespace intents_service_test

#include "IntentsServiceTest.moc"
