// One instance per user, over the real session bus: each connection of the test
// stands for one launch.

#include "ui/app/SingleInstance.h"

#include "SessionBus.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <cstdio>

#include <memory>

namespace {

using Result = SingleInstance::Result;
// A name of this process's own: test processes share the bus.
QString ownName()
{
    return QStringLiteral("com.tolvanhurst.mivaro.test") + QString::number(QCoreApplication::applicationPid());
}

class SingleInstanceBus : public ::testing::Test {
protected:
    void SetUp() override { SKIP_WITHOUT_SESSION_BUS(); }

    // A launch on a connection of its own.
    std::unique_ptr<SingleInstance> launch(const char* role)
    {
        return std::make_unique<SingleInstance>(bus.open(QLatin1String(role)), name);
    }

    BusConnections bus;
    const QString name = ownName();
};

TEST_F(SingleInstanceBus, ALaterLaunchAsksTheOwnerToReopenAndTheNameIsFreedWithTheOwner)
{
    auto first = launch("first");
    int firstReopens = 0;
    first->onReopen = [&firstReopens] { ++firstReopens; };
    ASSERT_EQ(first->claim(), Result::Owner);
    EXPECT_EQ(firstReopens, 0);

    auto second = launch("second");
    int laterReopens = 0;
    second->onReopen = [&laterReopens] { ++laterReopens; };
    EXPECT_EQ(second->claim(), Result::HandedOver);
    EXPECT_EQ(firstReopens, 1) << "the owner ran its reopen before answering";
    EXPECT_EQ(second->claim(), Result::HandedOver) << "claimed once; asked once";
    EXPECT_EQ(firstReopens, 1);

    // Every later launch reaches the first.
    second.reset();
    auto third = launch("third");
    third->onReopen = [&laterReopens] { ++laterReopens; };
    EXPECT_EQ(third->claim(), Result::HandedOver);
    EXPECT_EQ(firstReopens, 2);
    EXPECT_EQ(laterReopens, 0);

    first.reset();
    EXPECT_EQ(launch("next")->claim(), Result::Owner);
}

TEST_F(SingleInstanceBus, AnOwnerThatDoesNotAnswerKeepsTheLaunchOut)
{
    // A program of another kind holds the name and has no "reopen".
    QDBusConnection squatter = bus.open(QStringLiteral("squatter"));
    ASSERT_TRUE(squatter.registerService(name));

    EXPECT_EQ(launch("launch")->claim(200, 600), Result::Failed);
    EXPECT_FALSE(SingleInstance::mayRun(Result::Failed));
    EXPECT_FALSE(SingleInstance::notice(Result::Failed).isEmpty());
    EXPECT_TRUE(squatter.unregisterService(name));
}

// ---- a stopped owner, in a child process ----

const char* const childNameKey = "MIVARO_SINGLE_INSTANCE_CHILD";

TEST(SingleInstanceChild, DISABLED_OwnsTheNameUntilKilled)
{
    if (!qEnvironmentVariableIsSet(childNameKey))
        GTEST_SKIP() << "runs only as the child of SingleInstanceBus.AStoppedOwnerKeepsTheLaunchOut";
    SingleInstance owner(QDBusConnection::sessionBus(), qEnvironmentVariable(childNameKey));
    ASSERT_EQ(owner.claim(), Result::Owner);
    std::printf("owner\n");
    std::fflush(stdout);
    QTest::qWait(60'000);
}

TEST_F(SingleInstanceBus, AStoppedOwnerKeepsTheLaunchOutAndAnsweringAgainLetsItIn)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(childNameKey), name);
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=SingleInstanceChild.DISABLED_OwnsTheNameUntilKilled")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return child.readAllStandardOutput().contains("owner") || child.state() == QProcess::NotRunning; }, 20'000));
    ASSERT_EQ(child.state(), QProcess::Running);

    ::kill(pid_t(child.processId()), SIGSTOP);
    int reopens = 0;
    auto later = launch("later");
    later->onReopen = [&reopens] { ++reopens; };
    EXPECT_EQ(later->claim(200, 800), Result::Failed);
    later.reset();

    // Woken up, the owner answers again: the next launch hands over.
    ::kill(pid_t(child.processId()), SIGCONT);
    EXPECT_EQ(launch("woken")->claim(5000, 0), Result::HandedOver);
    child.kill();
    child.waitForFinished();
}

TEST(SingleInstanceWithoutBus, TheLockFileLetsOneRunAndKeepsTheNextOut)
{
    const QString name = ownName();
    auto launchWithoutBus = [&name](const char* role) {
        const QString connection = QStringLiteral("test-no-bus-") + QLatin1String(role);
        return std::make_unique<SingleInstance>(
            QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/mivaro-test-bus"), connection), name);
    };
    auto first = launchWithoutBus("first");
    ASSERT_EQ(first->claim(), Result::NoBus);
    EXPECT_TRUE(SingleInstance::mayRun(Result::NoBus));
    EXPECT_TRUE(QFile::exists(first->lockPath()));

    auto second = launchWithoutBus("second");
    EXPECT_EQ(second->claim(0, 600), Result::LockHeld);
    EXPECT_FALSE(SingleInstance::mayRun(Result::LockHeld));
    second.reset();

    // The lock goes with the instance that held it.
    first.reset();
    EXPECT_EQ(launchWithoutBus("third")->claim(0, 0), Result::NoBus);

    for (const char* role : {"first", "second", "third"})
        QDBusConnection::disconnectFromBus(QStringLiteral("test-no-bus-") + QLatin1String(role));
    EXPECT_FALSE(SingleInstance::notice(Result::NoBus).isEmpty());
    EXPECT_FALSE(SingleInstance::notice(Result::LockHeld).isEmpty());
    EXPECT_TRUE(SingleInstance::notice(Result::Owner).isEmpty());
    EXPECT_TRUE(SingleInstance::notice(Result::HandedOver).isEmpty());
}

} // namespace
