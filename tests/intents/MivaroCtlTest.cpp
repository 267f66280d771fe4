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
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace mivaro_ctl_test {

struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

class MivaroCtlTest : public ::testing::Test {
protected:
    MivaroCtlTest()
    {
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), world.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), world.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), world.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.remove(QStringLiteral("MIVARO_MUSIC_LIBRARY"));
        bus = std::make_unique<PrivateBus>(environment);
        environment = bus->environment(environment);
    }

    ~MivaroCtlTest() override
    {
        if (mivaro.state() != QProcess::NotRunning) {
            mivaro.terminate();
            mivaro.waitForFinished(20'000);
        }
        // A Mivaro the bus started ends as one the user started would.
        if (startedByBus > 0) {
            ::kill(pid_t(startedByBus), SIGTERM);
            for (int i = 0; i < 400 && ::kill(pid_t(startedByBus), 0) == 0; ++i)
                QThread::msleep(50);
        }
    }

    // The process that owns Mivaro's name on the bus; 0 for none.
    qint64 owner()
    {
        const QDBusConnection connection = bus->connect(QStringLiteral("owner"));
        const QDBusReply<uint> pid = connection.interface()->servicePid(IntentsBus::serviceName);
        return pid.isValid() ? pid.value() : 0;
    }

    Outcome ctl(const QStringList& arguments)
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(BuiltProgram::mivaroctl(), arguments);
        EXPECT_TRUE(process.waitForFinished(20'000)) << arguments.join(u' ').toStdString();
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
    }

    // Starts Mivaro and waits until its actions answer: the station list, one per line.
    QStringList startMivaro()
    {
        mivaro.setProcessEnvironment(environment);
        mivaro.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mivaro.start(BuiltProgram::mivaro(), {});
        EXPECT_TRUE(mivaro.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 30'000) {
            const Outcome stations = ctl({QStringLiteral("stations")});
            // Until the launch has published the radio and the library has loaded.
            if (stations.exitCode == 0 && !stations.out.isEmpty())
                return stations.out.split(u'\n', Qt::SkipEmptyParts);
            EXPECT_TRUE(stations.exitCode == 0 || stations.exitCode == 4) << stations.err.toStdString();
            QThread::msleep(100);
        }
        ADD_FAILURE() << "Mivaro's actions never answered";
        return {};
    }

    QTemporaryDir world;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    std::unique_ptr<PrivateBus> bus;
    QProcess mivaro;
    qint64 startedByBus = 0;
};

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
};

TEST_F(MivaroCtlTest, WithoutMivaroEveryCommandSaysSoAndBadLinesAreRefused)
{
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("play")}, QStringList{QStringLiteral("stations")},
          QStringList{QStringLiteral("tune"), QStringLiteral("jazz")},
          QStringList{QStringLiteral("sleep")}}) {
        const Outcome outcome = ctl(arguments);
        EXPECT_EQ(outcome.exitCode, 4) << arguments.join(u' ').toStdString();
        EXPECT_EQ(outcome.err.toStdString(), notRunning.toStdString());
        EXPECT_EQ(outcome.out, QString());
    }
    for (const QStringList& arguments : usageErrors) {
        const Outcome outcome = ctl(arguments);
        EXPECT_EQ(outcome.exitCode, 64) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(outcome.err.startsWith(QStringLiteral("mivaroctl: "))) << outcome.err.toStdString();
        EXPECT_EQ(outcome.out, QString());
    }
    const Outcome help = ctl({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: mivaroctl COMMAND"))) << help.out.toStdString();
    const Outcome version = ctl({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, QStringLiteral("mivaroctl ") + AppVersion::text() + u'\n');
}

TEST_F(MivaroCtlTest, ACommandStartsAnInstalledMivaroOnDemandAndItStaysOne)
{
    bus->addService(IntentsBus::serviceName, BuiltProgram::mivaro());
    EXPECT_EQ(owner(), 0);
    // Waits while the started Mivaro gets ready, then plays.
    const Outcome play = ctl({QStringLiteral("play")});
    startedByBus = owner();
    EXPECT_EQ(play.exitCode, 0) << play.err.toStdString();
    EXPECT_EQ(play.err, QString());
    ASSERT_GT(startedByBus, 0);
    // The library arrives after the start: the stations follow.
    Outcome stations;
    QElapsedTimer waited;
    waited.start();
    do {
        stations = ctl({QStringLiteral("stations")});
    } while (stations.exitCode == 0 && stations.out.isEmpty() && waited.elapsed() < 30'000);
    EXPECT_EQ(stations.exitCode, 0) << stations.err.toStdString();
    EXPECT_TRUE(stations.out.contains(QStringLiteral("\tLounge Radio\t"))) << stations.out.toStdString();
    EXPECT_EQ(owner(), startedByBus) << "the same Mivaro answers";

    // A launch from the launcher meanwhile hands over to the running one.
    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(BuiltProgram::mivaro(), {});
    ASSERT_TRUE(second.waitForFinished(20'000));
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_EQ(owner(), startedByBus);
}

TEST_F(MivaroCtlTest, EveryCommandSteersARunningMivaro)
{
    const QStringList stations = startMivaro();
    ASSERT_FALSE(stations.isEmpty());
    // id, name and artist, separated by tabs.
    QString loungeID;
    for (const QString& line : stations) {
        const QStringList fields = line.split(u'\t');
        ASSERT_EQ(fields.size(), 3) << line.toStdString();
        if (fields[1] == u"Lounge Radio")
            loungeID = fields[0];
    }
    ASSERT_FALSE(loungeID.isEmpty());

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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const Outcome outcome = ctl(c.arguments);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err.toStdString();
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_TRUE(outcome.err.startsWith(c.err)) << outcome.err.toStdString();
        EXPECT_EQ(outcome.err.isEmpty(), c.err.isEmpty()) << outcome.err.toStdString();
    }
    // Several matches list their ids and names.
    const Outcome several = ctl({QStringLiteral("tune"), QStringLiteral("radio")});
    EXPECT_TRUE(several.err.contains(loungeID + QStringLiteral("\tLounge Radio\n"))) << several.err.toStdString();

    for (const QStringList& arguments : usageErrors)
        EXPECT_EQ(ctl(arguments).exitCode, 64) << arguments.join(u' ').toStdString();
    EXPECT_EQ(mivaro.state(), QProcess::Running);
}

} // namespace mivaro_ctl_test
