// One instance per user, over the real session bus: each connection of the test
// stands for one launch.

#include "ui/app/SingleInstance.h"

#include "SessionBus.h"

#include <QCoreApplication>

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

TEST_F(SingleInstanceBus, AnOwnerThatDoesNotAnswerLeavesTheLaunchRunning)
{
    // A program of another kind holds the name and has no "reopen".
    QDBusConnection squatter = bus.open(QStringLiteral("squatter"));
    ASSERT_TRUE(squatter.registerService(name));

    EXPECT_EQ(launch("launch")->claim(500), Result::Failed);
    EXPECT_FALSE(SingleInstance::notice(Result::Failed).isEmpty());
    EXPECT_TRUE(squatter.unregisterService(name));
}

TEST(SingleInstanceWithoutBus, RunsAloneAndSaysSo)
{
    const QString name = QStringLiteral("test-no-bus");
    {
        SingleInstance launch(
            QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/mivaro-test-bus"), name));
        EXPECT_EQ(launch.claim(), Result::NoBus);
    }
    QDBusConnection::disconnectFromBus(name);
    EXPECT_FALSE(SingleInstance::notice(Result::NoBus).isEmpty());
    EXPECT_TRUE(SingleInstance::notice(Result::Owner).isEmpty());
    EXPECT_TRUE(SingleInstance::notice(Result::HandedOver).isEmpty());
}

} // namespace
