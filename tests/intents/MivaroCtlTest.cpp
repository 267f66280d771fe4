// mivaroctl against the built program, on a private session bus of this test's
// own: every command, good and bad, with Mivaro absent, with Mivaro running
// offscreen on its built-in library in private folders, and with Mivaro started on
// demand by the bus, as where it is installed.

#include "intents/IntentsBus.h"
#include "platform/process/AppVersion.h"

#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <utility>

namespace mivaro_ctl_test {

// Holds one mivaroctl run: the exit status, or -1 when the process did not end normally (see
// ctl()), and what it wrote to standard output and to standard error.
struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

// Gives each test its own temporary folders, its own private bus and an environment that sends
// every child process to both; mivaro holds a Mivaro the test starts itself, and startedByBus
// holds the pid of one the bus started, and the destructor ends both.
class MivaroCtlTest : public ::testing::Test {
protected:
    // The environment is filled before the bus is made, because the bus is built from it; it is
    // then replaced by what the bus returns for it, and that is what ctl() and startMivaro() hand
    // to every process.
    MivaroCtlTest()
    {
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), world.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), world.filePath(QStringLiteral("data")));
        // The runtime folder is the temporary folder too, so nothing the processes put there
        // outlives the test.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), world.path());
        // Qt's offscreen platform lets Mivaro run without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The demo library, whatever the developer's own music.
        environment.remove(QStringLiteral("MIVARO_MUSIC_LIBRARY"));
        // Both variables are removed, so only the built-in library is loaded, whatever the
        // developer's environment names.
        environment.remove(QStringLiteral("MIVARO_MUSIC_FOLDER"));
        nameUsersMusicFolder(world.filePath(QStringLiteral("config")), world.filePath(QStringLiteral("Music")));
        bus = std::make_unique<PrivateBus>(environment);
        environment = bus->environment(environment);
    }

    ~MivaroCtlTest() override
    {
        // Only a Mivaro the test started and that still runs is asked to end, with up to 20
        // seconds to do so.
        if (mivaro.state() != QProcess::NotRunning) {
            mivaro.terminate();
            mivaro.waitForFinished(20'000);
        }
        // Runs after the test's own Mivaro, so a Mivaro the bus started is ended as well when the
        // test fails early.
        endStartedByBus();
    }

    // A Mivaro the bus started ends as one the user started would.
    void endStartedByBus()
    {
        // Zero means none, or one already ended; the exchange below resets it to 0, so a second
        // call, such as the destructor's after a test's own, does nothing.
        if (startedByBus <= 0)
            return;
        const pid_t pid = pid_t(std::exchange(startedByBus, 0));
        ::kill(pid, SIGTERM);
        // Ended once it is gone or a zombie that the bus has yet to reap.
        const auto ended = [pid] {
            // In /proc/PID/stat the third space-separated field is the process state and "Z" marks
            // a zombie; a file that cannot be opened means the process is gone.
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            return !stat.open(QIODevice::ReadOnly) || stat.readAll().split(' ').value(2) == "Z";
        };
        QElapsedTimer waited;
        waited.start();
        // Polls every 50 ms for up to 20 seconds.
        while (!ended() && waited.elapsed() < 20'000)
            QThread::msleep(50);
        // ended() is asked once more, so a process that ends right at the limit still passes.
        EXPECT_TRUE(ended()) << "the started Mivaro still runs " << waited.elapsed() << " ms after SIGTERM";
    }

    // The station the defaults remember as tuned last, once Mivaro has written it;
    // empty if it writes none within the limit.
    QString rememberedStation()
    {
        // The defaults file lies under the config folder that XDG_CONFIG_HOME names above.
        QFile file(QDir(world.filePath(QStringLiteral("config/Mivaro")))
                       .filePath(QStringLiteral("com.tolvanhurst.mivaro.json")));
        QElapsedTimer waited;
        waited.start();
        do {
            if (file.open(QIODevice::ReadOnly)) {
                // A file that is missing, half written or without lastStation gives an empty
                // string here, and the loop tries again: text that is not valid JSON yields a null
                // document, whose missing key reads as empty.
                const QString last = QJsonDocument::fromJson(file.readAll())[QStringLiteral("lastStation")].toString();
                file.close();
                if (!last.isEmpty())
                    return last;
            }
            QThread::msleep(50);
        } while (waited.elapsed() < 30'000);
        // Records the failure but returns an empty string, so the caller's comparison fails too
        // rather than stopping the test.
        ADD_FAILURE() << "no station remembered as tuned in " << waited.elapsed() << " ms";
        return {};
    }

    // The process that owns Mivaro's name on the bus; 0 for none.
    qint64 owner()
    {
        // Opens a new connection on each call and asks the bus itself, not Mivaro.
        const QDBusConnection connection = bus->connect(QStringLiteral("owner"));
        // The reply is invalid when no process owns the name, which reads as 0.
        const QDBusReply<uint> pid = connection.interface()->servicePid(IntentsBus::serviceName);
        return pid.isValid() ? pid.value() : 0;
    }

    Outcome ctl(const QStringList& arguments)
    {
        // A fresh process for each call, given the fixture's environment, so it reaches the
        // private bus.
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(BuiltProgram::mivaroctl(), arguments);
        EXPECT_TRUE(process.waitForFinished(20'000)) << arguments.join(u' ').toStdString();
        // A crash or a kill reads as -1, which no expected status matches.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
    }

    // Starts Mivaro and waits until its actions answer: the station list, one per line.
    QStringList startMivaro()
    {
        mivaro.setProcessEnvironment(environment);
        // Mivaro's standard error goes to the test's own, so its messages show in the log, while
        // its standard output stays unread.
        mivaro.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mivaro.start(BuiltProgram::mivaro(), {});
        EXPECT_TRUE(mivaro.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        // Asks every 100 ms for up to 30 seconds.
        while (waited.elapsed() < 30'000) {
            const Outcome stations = ctl({QStringLiteral("stations")});
            // Until the launch has published the radio and the library has loaded.
            if (stations.exitCode == 0 && !stations.out.isEmpty())
                return stations.out.split(u'\n', Qt::SkipEmptyParts);
            // While it waits, only 0 with an empty list or 4 (not running yet) is expected; any
            // other status is reported, but the asking goes on.
            EXPECT_TRUE(stations.exitCode == 0 || stations.exitCode == 4) << stations.err.toStdString();
            QThread::msleep(100);
        }
        ADD_FAILURE() << "Mivaro's actions never answered";
        return {};
    }

    // Declared first, so it is destroyed last, after the process objects and the bus that use its
    // folders.
    QTemporaryDir world;
    // Starts from the test's own environment; the constructor overrides and removes variables in
    // it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    std::unique_ptr<PrivateBus> bus;
    QProcess mivaro;
    // Set from owner() after a command has started Mivaro; endStartedByBus() reads it and sets it
    // back to 0.
    qint64 startedByBus = 0;
};

// The text every command prints, with status 4, when nothing owns Mivaro's name and no service
// file is installed.
const QString notRunning = QStringLiteral("Mivaro isn't running.\n");

// Refused before anything is sent: without Mivaro they would answer 3.
const QStringList usageErrors[] = {
    {},
    {QStringLiteral("dance")},
    {QStringLiteral("play"), QStringLiteral("now")},
    {QStringLiteral("stations"), QStringLiteral("all")},
    {QStringLiteral("tune")},
    {QStringLiteral("tune"), QStringLiteral("a"), QStringLiteral("b")},
    {QStringLiteral("tune"), QStringLiteral("--id")},
    {QStringLiteral("tune"), QStringLiteral("--id"), QStringLiteral("a"), QStringLiteral("b")},
    {QStringLiteral("sleep"), QStringLiteral("abc")},
    {QStringLiteral("sleep"), QStringLiteral("1.5")},
    {QStringLiteral("sleep"), QStringLiteral("4294967296")},
    {QStringLiteral("sleep"), QStringLiteral("2147483648")},
    {QStringLiteral("sleep"), QStringLiteral(" 30")},
    {QStringLiteral("sleep"), QStringLiteral("30"), QStringLiteral("40")},
    {QStringLiteral("settings"), QStringLiteral("nosuchpage")},
    {QStringLiteral("settings"), QStringLiteral("General")},
    {QStringLiteral("settings"), QStringLiteral("sound"), QStringLiteral("look")},
};

// With no Mivaro and no service file, every well-formed command gives status 4, while the bad
// lines give 64 whatever the bus holds.
TEST_F(MivaroCtlTest, WithoutMivaroEveryCommandSaysSoAndBadLinesAreRefused)
{
    // A command taken from each kind: plain, listing, with an argument and with a default
    // argument.
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("play")}, QStringList{QStringLiteral("stations")},
          QStringList{QStringLiteral("tune"), QStringLiteral("jazz")},
          QStringList{QStringLiteral("sleep")}}) {
        const Outcome outcome = ctl(arguments);
        EXPECT_EQ(outcome.exitCode, 4) << arguments.join(u' ').toStdString();
        EXPECT_EQ(outcome.err.toStdString(), notRunning.toStdString());
        EXPECT_EQ(outcome.out, QString());
    }
    // Each bad line gives 64, the usage status, with the program's name leading its message.
    for (const QStringList& arguments : usageErrors) {
        const Outcome outcome = ctl(arguments);
        EXPECT_EQ(outcome.exitCode, 64) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(outcome.err.startsWith(QStringLiteral("mivaroctl: "))) << outcome.err.toStdString();
        EXPECT_EQ(outcome.out, QString());
    }
    // Help and version need no bus and answer 0.
    const Outcome help = ctl({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: mivaroctl COMMAND"))) << help.out.toStdString();
    const Outcome version = ctl({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    // The version line is the program's name and AppVersion's text, with nothing else.
    EXPECT_EQ(version.out, QStringLiteral("mivaroctl ") + AppVersion::text() + u'\n');
}

// Output that cannot be written is an error of its own, never a success: to a full
// device or a closed standard output. A command that prints nothing keeps its status.
TEST_F(MivaroCtlTest, OutputThatCannotBeWrittenIsSaidAndEndsIn74)
{
    // Each case gives the arguments, where standard output goes, the expected status and the start
    // of standard error.
    const struct {
        QStringList arguments;
        const char* output;  // "full": /dev/full; "closed": no standard output
        int exitCode;
        QString err;  // what standard error starts with
    } cases[] = {
        {{QStringLiteral("--help")}, "full", 74, QStringLiteral("mivaroctl: couldn't write the output: ")},
        {{QStringLiteral("--version")}, "full", 74, QStringLiteral("mivaroctl: couldn't write the output: ")},
        {{QStringLiteral("--help")}, "closed", 74,
         QStringLiteral("mivaroctl: couldn't write the output: standard output is closed\n")},
        {{QStringLiteral("play")}, "closed", 4, notRunning},
        {{QStringLiteral("settings"), QStringLiteral("nosuchpage")}, "full", 64,
         QStringLiteral("mivaroctl: unknown settings page \"nosuchpage\"")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString() + " to " + c.output);
        QProcess process;
        process.setProcessEnvironment(environment);
        // Every write to /dev/full fails because the device is full, while opening it succeeds.
        if (QByteArray(c.output) == "full") {
            process.setStandardOutputFile(QStringLiteral("/dev/full"));
            process.start(BuiltProgram::mivaroctl(), c.arguments);
        } else {
            // The shell passes mivaroctl as $0 and the arguments as $@, and >&- closes descriptor
            // 1 before exec, so mivaroctl starts with no standard output at all.
            process.start(QStringLiteral("/bin/sh"), QStringList{QStringLiteral("-c"),
                                                                 QStringLiteral("exec \"$0\" \"$@\" >&-"),
                                                                 BuiltProgram::mivaroctl()}
                                                         + c.arguments);
        }
        // Waits up to 20 seconds for the program to end.
        ASSERT_TRUE(process.waitForFinished(20'000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), c.exitCode);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        // Compared by prefix, because after a failed write the message ends with the system's
        // error text.
        EXPECT_TRUE(err.startsWith(c.err)) << err.toStdString();
    }
}

// The service file names the built Mivaro, so the bus starts it when a command asks for its name.
TEST_F(MivaroCtlTest, ACommandStartsAnInstalledMivaroOnDemandAndItStaysOne)
{
    bus->addService(IntentsBus::serviceName, BuiltProgram::mivaro());
    // Nothing owns the name before the first command.
    EXPECT_EQ(owner(), 0);
    // Waits while the started Mivaro gets ready, then plays.
    const Outcome play = ctl({QStringLiteral("play")});
    // Read at once, before any assertion can stop the test, so the destructor can end this process
    // either way.
    startedByBus = owner();
    EXPECT_EQ(play.exitCode, 0) << play.err.toStdString();
    EXPECT_EQ(play.err, QString());
    ASSERT_GT(startedByBus, 0);
    const Outcome stations = ctl({QStringLiteral("stations")});
    EXPECT_EQ(stations.exitCode, 0) << stations.err.toStdString();
    EXPECT_TRUE(stations.out.contains(QStringLiteral("\tLounge Radio\t"))) << stations.out.toStdString();
    // The second command reaches the same process, rather than making the bus start another.
    EXPECT_EQ(owner(), startedByBus) << "the same Mivaro answers";

    // A launch from the launcher meanwhile hands over to the running one.
    QProcess second;
    second.setProcessEnvironment(environment);
    // A second launch must end by itself with status 0 while the first keeps the name.
    second.start(BuiltProgram::mivaro(), {});
    ASSERT_TRUE(second.waitForFinished(20'000));
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_EQ(owner(), startedByBus);
}

// A command that starts Mivaro is answered once the library has arrived, as if Mivaro
// had been running: each row once to a running Mivaro and once to a first run the
// command starts (its folders emptied before each), where it must act on the stations.
TEST_F(MivaroCtlTest, ACommandThatStartsMivaroActsOnItsLoadedLibraryAsOnARunningOne)
{
    // name -> id, from the running Mivaro.
    QHash<QString, QString> ids;
    // Each line is an id, a name and an artist, separated by tabs.
    for (const QString& line : startMivaro()) {
        const QStringList fields = line.split(u'\t');
        // A line with fewer fields gives empty strings here rather than failing.
        ids.insert(fields.value(1), fields.value(0));
    }
    // Both stations must be present, because the rows below are built from their ids.
    ASSERT_TRUE(ids.contains(QStringLiteral("Lounge Radio")) && ids.contains(QStringLiteral("Jazz FM")));
    const struct {
        QStringList arguments;
        QString out;    // what standard output holds
        // Says which station a first run must remember: the name of one, any known id, or nothing
        // for rows that tune none.
        QString tunes;  // the station it tunes on a start; "*" any, empty none
    } rows[] = {
        {{QStringLiteral("random")}, {}, QStringLiteral("*")},
        {{QStringLiteral("next")}, {}, QStringLiteral("*")},
        {{QStringLiteral("tune"), QStringLiteral("jazz")}, QStringLiteral("Tuning to Jazz FM.\n"),
         QStringLiteral("Jazz FM")},
        {{QStringLiteral("tune"), QStringLiteral("--id"), ids.value(QStringLiteral("Lounge Radio"))},
         QStringLiteral("Tuning to Lounge Radio.\n"), QStringLiteral("Lounge Radio")},
        {{QStringLiteral("stations")}, ids.value(QStringLiteral("Jazz FM")) + QStringLiteral("\tJazz FM\t"), {}},
        {{QStringLiteral("play")}, {}, QStringLiteral("*")},
    };
    // Passes when the status is 0, standard error is empty, and standard output holds the expected
    // text and is empty exactly when that text is empty; the stations row therefore only checks
    // that its Jazz FM line is among the others.
    const auto expectAnswered = [](const Outcome& outcome, const QString& out) {
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
        EXPECT_EQ(outcome.err.toStdString(), "");
        EXPECT_TRUE(outcome.out.contains(out)) << outcome.out.toStdString();
        EXPECT_EQ(outcome.out.isEmpty(), out.isEmpty()) << outcome.out.toStdString();
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("running: " + row.arguments.join(u' ').toStdString());
        expectAnswered(ctl(row.arguments), row.out);
    }
    // The running Mivaro is ended before the service file is written, so each command that follows
    // must have the bus start a new one.
    mivaro.terminate();
    ASSERT_TRUE(mivaro.waitForFinished(20'000));

    bus->addService(IntentsBus::serviceName, BuiltProgram::mivaro());
    for (const auto& row : rows) {
        SCOPED_TRACE("started: " + row.arguments.join(u' ').toStdString());
        for (const char* folder : {"config", "data"})
            ASSERT_TRUE(QDir(world.filePath(QString::fromUtf8(folder))).removeRecursively());
        expectAnswered(ctl(row.arguments), row.out);
        // Recorded for endStartedByBus() and for the destructor.
        startedByBus = owner();
        EXPECT_GT(startedByBus, 0);
        // "*" accepts any station the running Mivaro listed.
        if (row.tunes == u"*") {
            EXPECT_TRUE(ids.values().contains(rememberedStation()));
        } else if (!row.tunes.isEmpty()) {
            EXPECT_EQ(rememberedStation(), ids.value(row.tunes));
        }
        // Ended within the row, so the next command finds no owner and starts a fresh Mivaro.
        endStartedByBus();
    }
}

TEST_F(MivaroCtlTest, EveryCommandSteersARunningMivaro)
{
    // startMivaro() returns once the station list answers, so every command below finds Mivaro
    // ready.
    const QStringList stations = startMivaro();
    ASSERT_FALSE(stations.isEmpty());
    // id, name and artist, separated by tabs.
    QString loungeID;
    for (const QString& line : stations) {
        const QStringList fields = line.split(u'\t');
        // Each line must have exactly three fields, an artist left empty included.
        ASSERT_EQ(fields.size(), 3) << line.toStdString();
        if (fields[1] == u"Lounge Radio")
            loungeID = fields[0];
    }
    ASSERT_FALSE(loungeID.isEmpty());

    // Each case gives the arguments, the expected status, the exact standard output and the start
    // of standard error.
    const struct {
        QStringList arguments;
        int exitCode;
        QString out;
        QString err;  // what standard error starts with
    } cases[] = {
        {{QStringLiteral("play")}, 0, {}, {}},
        {{QStringLiteral("next")}, 0, {}, {}},
        {{QStringLiteral("previous")}, 0, {}, {}},
        {{QStringLiteral("random")}, 0, {}, {}},
        {{QStringLiteral("stop")}, 0, {}, {}},
        {{QStringLiteral("tune"), QStringLiteral("jazz")}, 0, QStringLiteral("Tuning to Jazz FM.\n"), {}},
        {{QStringLiteral("tune"), QStringLiteral("NIGHT-drive")}, 0, QStringLiteral("Tuning to Night Drive FM.\n"), {}},
        {{QStringLiteral("tune"), QStringLiteral("radio")}, 2, {}, QStringLiteral("Several stations match")},
        {{QStringLiteral("tune"), QStringLiteral("zzz")}, 1, {}, IntentsBus::noStationText + u'\n'},
        {{QStringLiteral("tune"), QStringLiteral(" .-")}, 1, {}, IntentsBus::noStationText + u'\n'},
        {{QStringLiteral("tune"), QStringLiteral("--id"), loungeID}, 0, QStringLiteral("Tuning to Lounge Radio.\n"), {}},
        {{QStringLiteral("tune"), QStringLiteral("--id"), QStringLiteral("nope")}, 1, {},
         IntentsBus::noStationText + u'\n'},
        {{QStringLiteral("tune"), QStringLiteral("--id"), QString()}, 1, {}, IntentsBus::noStationText + u'\n'},
        {{QStringLiteral("sleep")}, 0, QStringLiteral("The radio stops in 30 minutes.\n"), {}},
        {{QStringLiteral("sleep"), QStringLiteral("1")}, 0, QStringLiteral("The radio stops in 1 minutes.\n"), {}},
        {{QStringLiteral("sleep"), QStringLiteral("0")}, 64, {}, IntentsBus::minutesText + u'\n'},
        {{QStringLiteral("sleep"), QStringLiteral("241")}, 64, {}, IntentsBus::minutesText + u'\n'},
        {{QStringLiteral("sleep"), QStringLiteral("-2147483648")}, 64, {}, IntentsBus::minutesText + u'\n'},
    };
    // The cases run in the order given against the same Mivaro, so tuning and the sleep timer
    // happen after play, stop and the rest.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const Outcome outcome = ctl(c.arguments);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err.toStdString();
        EXPECT_EQ(outcome.out, c.out);
        // Standard error is checked by prefix, and the next check makes sure it is empty exactly
        // when no text is expected.
        EXPECT_TRUE(outcome.err.startsWith(c.err)) << outcome.err.toStdString();
        EXPECT_EQ(outcome.err.isEmpty(), c.err.isEmpty()) << outcome.err.toStdString();
    }
    // Several matches list their ids and names.
    const Outcome several = ctl({QStringLiteral("tune"), QStringLiteral("radio")});
    // The "several" message lists each match as its id, a tab and its name, one per line.
    EXPECT_TRUE(several.err.contains(loungeID + QStringLiteral("\tLounge Radio\n"))) << several.err.toStdString();

    // The bad lines still give 64 with Mivaro running.
    for (const QStringList& arguments : usageErrors)
        EXPECT_EQ(ctl(arguments).exitCode, 64) << arguments.join(u' ').toStdString();
    // Mivaro still runs after every command, stop included.
    EXPECT_EQ(mivaro.state(), QProcess::Running);
}

} // namespace mivaro_ctl_test
