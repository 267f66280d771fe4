// The desktop's idle answers from a real X server: an Xvfb of the test's own (Debian's
// has no DPMS, so the display's power-off reads 0 there), its saver set with xset.
// Defined here, the main takes the place of the support library's.

#include "platform/desktop/DesktopIdle.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

QString xServerDisplay;  // empty: no X server could be started

// Runs xset on the test's X server; true when it succeeded.
bool xset(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xset"), QStringList{QStringLiteral("-display"), xServerDisplay} + arguments);
    return process.waitForFinished(60'000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

template <typename Value>
std::optional<Value> answer(std::function<void(QObject*, std::function<void(Value)>)> ask)
{
    QObject context;
    std::optional<Value> result;
    ask(&context, [&result](Value value) { result = value; });
    // The caller checks what came back.
    (void)QTest::qWaitFor([&] { return result.has_value(); }, 20000);
    return result;
}

class X11Idle : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (xServerDisplay.isEmpty())
            GTEST_SKIP() << "no X server: Xvfb could not start";
        if (QStandardPaths::findExecutable(QStringLiteral("xset")).isEmpty())
            GTEST_SKIP() << "no xset (x11-xserver-utils)";
    }

    std::optional<IdleDesktop::IdleSettings> idleSettings()
    {
        return answer<IdleDesktop::IdleSettings>(
            [this](QObject* context, auto done) { desktop.readIdleSettings(context, std::move(done)); });
    }
    std::optional<double> idleSeconds()
    {
        return answer<double>([this](QObject* context, auto done) { desktop.readIdleSeconds(context, done); });
    }

    DesktopIdle desktop{QStringLiteral("org.mivaro.test.NoScreenSaver")};
};

TEST_F(X11Idle, TheSaversTimeoutIsReadAndNoDpmsReadsZero)
{
    ASSERT_TRUE(xset({QStringLiteral("s"), QStringLiteral("120")}));
    EXPECT_EQ(idleSettings(), (IdleDesktop::IdleSettings{0, 120}));
    ASSERT_TRUE(xset({QStringLiteral("s"), QStringLiteral("off")}));
    EXPECT_EQ(idleSettings(), (IdleDesktop::IdleSettings{0, 0}));
}

TEST_F(X11Idle, IdleTimeGrowsAndDeclaredActivityStartsItOver)
{
    QTest::qWait(1200);
    const std::optional<double> before = idleSeconds();
    ASSERT_TRUE(before);
    EXPECT_GE(*before, 1.0);
    // No screen-saver service answers: the X server's own saver is reset. Started
    // over, the idle time is no more than the time since the declaration, however
    // long the answer took; not started over, it would be a second more.
    QElapsedTimer sinceDeclared;
    sinceDeclared.start();
    desktop.declareUserActivity();
    std::optional<double> after;
    (void)QTest::qWaitFor([&] {
        after = idleSeconds();
        return after && *after < sinceDeclared.elapsed() / 1000.0 + 1.0;
    }, 20000);
    ASSERT_TRUE(after);
    EXPECT_LT(*after, sinceDeclared.elapsed() / 1000.0 + 1.0);
}

// Starts Xvfb on a display it finds free itself (it writes the number to its
// standard output once it is ready); empty when none started. Waited for
// generously: on a busy machine it may take many seconds to be ready.
QString startXServer(QProcess& server)
{
    server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                          QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                          QStringLiteral("640x480x24")});
    QDeadlineTimer ready(60'000);
    if (!server.waitForStarted(int(ready.remainingTime())))
        return {};
    QByteArray number;
    while (!number.contains('\n') && !ready.hasExpired() && server.waitForReadyRead(int(ready.remainingTime())))
        number += server.readAllStandardOutput();
    bool ok = false;
    const int display = number.trimmed().toInt(&ok);
    return ok ? QStringLiteral(":%1").arg(display) : QString();
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QProcess server;
    // Listing the tests needs no X server.
    if (!::testing::GTEST_FLAG(list_tests))
        xServerDisplay = startXServer(server);
    int status = 0;
    if (xServerDisplay.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        status = RUN_ALL_TESTS();
    } else {
        qputenv("DISPLAY", xServerDisplay.toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
        QGuiApplication app(argc, argv);
        status = RUN_ALL_TESTS();
    }
    server.terminate();
    server.waitForFinished(3000);
    return status;
}
