// One instance per user, over the real session bus: each connection of the test
// stands for one launch, each temporary folder for one user's settings folder.

#include "ui/app/SingleInstance.h"

#include "SessionBus.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstdio>

#include <sys/file.h>

#include <memory>

namespace single_instance_test {

using Result = SingleInstance::Result;
// A name of this process's own: test processes share the bus.
QString ownName()
{
    return QStringLiteral("com.tolvanhurst.mivaro.test") + QString::number(QCoreApplication::applicationPid());
}

class SingleInstanceBus : public ::testing::Test {
protected:
    void SetUp() override { SKIP_WITHOUT_SESSION_BUS(); }

    // A launch on a connection of its own, of the user whose settings lie in `folder`.
    std::unique_ptr<SingleInstance> launch(const char* role, const QString& folder = {})
    {
        return std::make_unique<SingleInstance>(bus.open(QLatin1String(role)), name,
                                                folder.isEmpty() ? settings.path() : folder);
    }

    BusConnections bus;
    const QString name = ownName();
    QTemporaryDir settings;
};

// A launch without a session bus (or on another one, which reaches nobody here).
std::unique_ptr<SingleInstance> launchWithoutBus(const QString& name, const QString& folder, const char* role)
{
    const QString connection = QStringLiteral("test-no-bus-") + QLatin1String(role);
    return std::make_unique<SingleInstance>(
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/mivaro-test-bus"), connection), name,
        folder);
}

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

    auto kept = launch("launch");
    EXPECT_EQ(kept->claim(200, 600), Result::Failed);
    EXPECT_FALSE(SingleInstance::mayRun(Result::Failed));
    EXPECT_TRUE(kept->notice().contains(name)) << kept->notice().toStdString();
    EXPECT_TRUE(squatter.unregisterService(name));
}

TEST_F(SingleInstanceBus, TheLockKeepsOneInstanceAcrossBusesAndNamesItsHolder)
{
    auto first = launch("first");
    ASSERT_EQ(first->claim(), Result::Owner);
    EXPECT_TRUE(QFile::exists(first->lockPath()));
    EXPECT_TRUE(first->lockPath().startsWith(settings.path())) << "beside the settings it guards";
    EXPECT_TRUE(first->notice().isEmpty());

    // A launch that reaches no bus, or another bus, shares the settings folder: it
    // stays out and names the running process in one line.
    auto elsewhere = launchWithoutBus(name, settings.path(), "elsewhere");
    EXPECT_EQ(elsewhere->claim(0, 300), Result::LockHeld);
    EXPECT_FALSE(SingleInstance::mayRun(Result::LockHeld));
    const QString notice = elsewhere->notice();
    EXPECT_TRUE(notice.contains(QStringLiteral("process ") + QString::number(QCoreApplication::applicationPid())))
        << notice.toStdString();
    EXPECT_TRUE(notice.contains(QCoreApplication::applicationFilePath())) << notice.toStdString();
    EXPECT_FALSE(notice.contains(u'\n'));
    elsewhere.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("test-no-bus-elsewhere"));

    // Another user's settings folder is another lock: that launch only hands over.
    QTemporaryDir otherUser;
    EXPECT_EQ(launch("other user", otherUser.path())->claim(), Result::HandedOver);
}

TEST_F(SingleInstanceBus, ALaunchWhileTheFirstIsStillStartingHandsOverOnceItOwnsTheName)
{
    // The first launch (a bus activation, say) holds the lock and has not claimed the
    // name yet; it does so while the second one waits.
    QFile held(settings.filePath(QStringLiteral("instance.lock")));
    ASSERT_TRUE(held.open(QIODevice::ReadWrite));
    ASSERT_EQ(::flock(held.handle(), LOCK_EX | LOCK_NB), 0);
    QTemporaryDir startingOwnersOwnLock;
    std::unique_ptr<SingleInstance> starting;
    int reopens = 0;
    QTimer::singleShot(600, [&] {
        starting = launch("starting", startingOwnersOwnLock.path());
        starting->onReopen = [&reopens] { ++reopens; };
        ASSERT_EQ(starting->claim(), Result::Owner);
    });
    EXPECT_EQ(launch("second")->claim(1000, 10'000), Result::HandedOver);
    EXPECT_EQ(reopens, 1);
}

TEST_F(SingleInstanceBus, ALockTakenAheadKeepsLaterLaunchesOutUntilItsClaimOwnsTheName)
{
    auto first = launch("first");
    ASSERT_TRUE(first->lock());
    // Held, and nobody owns the name yet: a later launch is kept out.
    auto early = launch("early");
    EXPECT_FALSE(early->lock());
    EXPECT_EQ(early->claim(0, 300), Result::LockHeld);
    early.reset();

    int reopens = 0;
    first->onReopen = [&reopens] { ++reopens; };
    EXPECT_EQ(first->claim(), Result::Owner) << "the lock taken ahead is its own";
    auto later = launch("later");
    EXPECT_FALSE(later->lock());
    EXPECT_EQ(later->claim(), Result::HandedOver);
    EXPECT_EQ(reopens, 1);
}

// ---- a stopped owner, in a child process ----

const char* const childNameKey = "MIVARO_SINGLE_INSTANCE_CHILD";
const char* const childFolderKey = "MIVARO_SINGLE_INSTANCE_CHILD_FOLDER";

TEST(SingleInstanceChild, DISABLED_OwnsTheNameUntilKilled)
{
    if (!qEnvironmentVariableIsSet(childNameKey))
        GTEST_SKIP() << "runs only as the child of SingleInstanceBus.AStoppedOwnerKeepsTheLaunchOut";
    SingleInstance owner(QDBusConnection::sessionBus(), qEnvironmentVariable(childNameKey),
                         qEnvironmentVariable(childFolderKey));
    ASSERT_EQ(owner.claim(), Result::Owner);
    std::printf("owner\n");
    std::fflush(stdout);
    QTest::qWait(60'000);
}

TEST_F(SingleInstanceBus, AStoppedOwnerKeepsTheLaunchOutAndAnsweringAgainLetsItIn)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(childNameKey), name);
    environment.insert(QString::fromLatin1(childFolderKey), settings.path());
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
    EXPECT_EQ(later->claim(200, 800), Result::LockHeld);
    EXPECT_TRUE(later->notice().contains(QStringLiteral("process ") + QString::number(child.processId())))
        << later->notice().toStdString();
    later.reset();

    // Woken up, the owner answers again: the next launch hands over.
    ::kill(pid_t(child.processId()), SIGCONT);
    EXPECT_EQ(launch("woken")->claim(5000, 0), Result::HandedOver);
    child.kill();
    child.waitForFinished();
}

TEST(SingleInstanceWithoutBus, TheLockLetsOneRunAndKeepsTheNextOut)
{
    const QString name = ownName();
    QTemporaryDir settings;
    // The settings folder need not be there yet.
    const QString folder = settings.filePath(QStringLiteral("config/Mivaro"));
    auto first = launchWithoutBus(name, folder, "first");
    ASSERT_EQ(first->claim(), Result::NoBus);
    EXPECT_TRUE(SingleInstance::mayRun(Result::NoBus));
    EXPECT_TRUE(QFile::exists(first->lockPath()));
    EXPECT_FALSE(first->notice().isEmpty()) << "remote control is off";

    auto second = launchWithoutBus(name, folder, "second");
    EXPECT_EQ(second->claim(0, 600), Result::LockHeld);
    second.reset();

    // The lock goes with the instance that held it.
    first.reset();
    EXPECT_EQ(launchWithoutBus(name, folder, "third")->claim(0, 0), Result::NoBus);

    // A settings folder that takes no file: the launch runs and says why it holds no lock.
    auto unlockable = launchWithoutBus(name, QStringLiteral("/proc/mivaro-no-such-folder"), "unlockable");
    EXPECT_EQ(unlockable->claim(0, 0), Result::NoBus);
    EXPECT_TRUE(unlockable->notice().contains(QStringLiteral("can't take the lock"))) << unlockable->notice().toStdString();

    for (const char* role : {"first", "second", "third", "unlockable"})
        QDBusConnection::disconnectFromBus(QStringLiteral("test-no-bus-") + QLatin1String(role));
}

} // namespace single_instance_test
