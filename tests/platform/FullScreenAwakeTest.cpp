/*
 * Tests the full-screen screen-saver hold and the desktop idle queries against a fake
 * org.freedesktop.ScreenSaver object, exported on a connection of its own under a service name
 * unique to the process. ScreenSaverBus registers the fake in SetUp and drops its connection in
 * TearDown, and each test points ScreenSaverInhibitor or DesktopIdle at that name. When
 * holdAnswers is set, the fake keeps call messages in held instead of replying, so a test can
 * answer late through fakeBus() or never answer at all. The DPMS timeout mapping and the reads
 * without X11 need no bus.
 */
#include "platform/desktop/DesktopIdle.h"
#include "platform/desktop/ScreenSaverInhibitor.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace full_screen_awake_test {

// The desktop's screen saver as another program on the session bus offers it, under
// a name of the test's own. Its answers can be held back, or never given.
class FakeScreenSaver : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    // When set, Inhibit and GetActive keep the call and delay their reply, so their return values
    // are not sent.
    bool holdAnswers = false;
    bool active = false;
    QList<QDBusMessage> held;
    QList<uint> released;
    int activity = 0;

public Q_SLOTS:
    uint Inhibit(const QString&, const QString&)
    {
        if (holdAnswers) {
            setDelayedReply(true);
            held << message();
        }
        // Answered on the spot, every hold gets cookie 7, which the first test expects back in
        // UnInhibit.
        return 7;
    }
    void UnInhibit(uint cookie) { released << cookie; }
    bool GetActive()
    {
        if (holdAnswers) {
            setDelayedReply(true);
            held << message();
        }
        return active;
    }
    void SimulateUserActivity() { ++activity; }
};

class ScreenSaverBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus: run under dbus-run-session (scripts/test.sh does)";
        // No logind here: its answers are unknown.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/mivaro-test-bus");
        // The counter gives each fixture its own connection name, so TearDown drops only this
        // test's connection.
        static int made = 0;
        m_connection = QStringLiteral("fake-screensaver-") + QString::number(++made);
        // Tests side by side share the bus: the name is this process's own.
        service = QStringLiteral("org.mivaro.test.ScreenSaver.p%1.n%2").arg(QCoreApplication::applicationPid()).arg(made);
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_connection);
        ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &saver,
                                       QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(bus.registerService(service));
    }
    void TearDown() override
    {
        // The name is empty when SetUp skipped before naming a connection.
        if (!m_connection.isEmpty())
            QDBusConnection::disconnectFromBus(m_connection);
    }

    // The fake's own connection, which answers what was asked of it.
    QDBusConnection fakeBus() const { return QDBusConnection(m_connection); }

    FakeScreenSaver saver;
    QString service;

private:
    QString m_connection;
};

TEST_F(ScreenSaverBus, TheHoldIsTakenAndLetGoAndALateAnswerLetGoAtOnce)
{
    ScreenSaverInhibitor inhibitor(service);
    inhibitor.begin(QStringLiteral("Mivaro is showing full screen"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return inhibitor.desktopHolds(); }, 20000));
    inhibitor.end();
    EXPECT_FALSE(inhibitor.desktopHolds());
    // After end(), cookie 7 must come back through UnInhibit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return saver.released == QList<uint>{7}; }, 20000));

    // Closed before the desktop answered: its hold goes as soon as it arrives.
    saver.holdAnswers = true;
    inhibitor.begin(QStringLiteral("Mivaro is showing full screen"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !saver.held.isEmpty(); }, 20000));
    inhibitor.end();
    // The late reply goes out over the fake's own connection with cookie 9; the inhibitor, already
    // ended, must release 9 on arrival and never report a hold.
    fakeBus().send(saver.held.takeFirst().createReply(QVariant::fromValue(uint(9))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return saver.released == (QList<uint>{7, 9}); }, 20000));
    EXPECT_FALSE(inhibitor.desktopHolds());
}

TEST_F(ScreenSaverBus, TheLockIsAskedWithoutWaitingAndAServiceThatNeverAnswersIsUnknown)
{
    DesktopIdle desktop(service);
    QObject context;
    std::optional<bool> locked;
    saver.active = true;
    desktop.readScreenLocked(&context, [&](bool answer) { locked = answer; });
    // The read must not call back before returning.
    EXPECT_EQ(locked, std::nullopt);  // nothing answered on the spot
    ASSERT_TRUE(QTest::qWaitFor([&] { return locked.has_value(); }, 20000));
    EXPECT_EQ(locked, true);

    saver.holdAnswers = true;
    locked.reset();
    QElapsedTimer waited;
    waited.start();
    desktop.readScreenLocked(&context, [&](bool answer) { locked = answer; });
    // With the answer held back, the call still returns before the answer timeout, and the held
    // message is never answered.
    EXPECT_LT(waited.elapsed(), DesktopIdle::answerMilliseconds);
    ASSERT_TRUE(QTest::qWaitFor([&] { return locked.has_value(); }, 3 * DesktopIdle::answerMilliseconds));
    // A service that never answers reads as not locked once the wait has run out.
    EXPECT_EQ(locked, false);
}

TEST_F(ScreenSaverBus, WithoutLogindNoOtherProgramBlocksTheDisplay)
{
    DesktopIdle desktop(service);
    QObject context;
    std::optional<bool> blocked;
    desktop.readDisplaySleepBlocked(&context, [&](bool answer) { blocked = answer; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return blocked.has_value(); }, 20000));
    // With logind unreachable, the display is reported as not blocked.
    EXPECT_EQ(blocked, false);
    desktop.declareUserActivity();
    // Declared activity must reach SimulateUserActivity exactly once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return saver.activity == 1; }, 20000));
}

struct DpmsCase {
    const char* name;
    bool enabled;
    int standby;
    int suspend;
    int off;
    double displaySleep;
};

class DisplaySleep : public ::testing::TestWithParam<DpmsCase> {};

TEST_P(DisplaySleep, IsTheFirstPositiveTimeoutWhileDpmsIsOn)
{
    const DpmsCase& c = GetParam();
    EXPECT_EQ(DesktopIdle::displaySleepFromDpms(c.enabled, c.standby, c.suspend, c.off), c.displaySleep);
}

// The expected value is the smallest positive timeout: 900, 450, 0 gives 450; all zero gives 0,
// and with DPMS disabled it is 0 whatever the timeouts.
INSTANTIATE_TEST_SUITE_P(
    Timeouts, DisplaySleep,
    ::testing::Values(DpmsCase{"StandbyFirst", true, 600, 900, 1200, 600},
                      DpmsCase{"OffOnly", true, 0, 0, 300, 300},
                      DpmsCase{"SuspendBeforeStandby", true, 900, 450, 0, 450},
                      DpmsCase{"AllZero", true, 0, 0, 0, 0},
                      DpmsCase{"DpmsOff", false, 600, 600, 600, 0}),
    [](const ::testing::TestParamInfo<DpmsCase>& info) { return std::string(info.param.name); });

TEST(DesktopIdleWithoutX11, ReadsZeroAndNeverFails)
{
    // Both reads must call back even without X11: zero idle seconds and default settings.
    DesktopIdle desktop;
    QObject context;
    std::optional<double> idle;
    std::optional<IdleDesktop::IdleSettings> settings;
    desktop.readIdleSeconds(&context, [&](double seconds) { idle = seconds; });
    desktop.readIdleSettings(&context, [&](IdleDesktop::IdleSettings read) { settings = read; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return idle && settings; }, 20000));
    EXPECT_EQ(*idle, 0);
    EXPECT_EQ(*settings, IdleDesktop::IdleSettings{});
}

} // namespace full_screen_awake_test

#include "FullScreenAwakeTest.moc"
