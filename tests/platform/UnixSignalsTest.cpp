#include "platform/process/UnixSignals.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <csignal>

namespace unix_signals_test {

struct sigaction currentAction(int signalNumber)
{
    struct sigaction action = {};
    ::sigaction(signalNumber, nullptr, &action);
    return action;
}

TEST(UnixSignalsTest, TerminationSignalsArriveThroughTheEventLoop)
{
    UnixSignals unixSignals;
    ASSERT_TRUE(unixSignals.isInstalled());
    QSignalSpy spy(&unixSignals, &UnixSignals::terminationRequested);

    // Had any of them kept its default action, the test process would be gone.
    const QList<int> sent = {SIGTERM, SIGINT, SIGHUP, SIGUSR1, SIGUSR2};
    for (const int signalNumber : sent)
        ASSERT_EQ(::raise(signalNumber), 0);
    // Nothing is emitted from inside the handler: only the event loop delivers.
    EXPECT_EQ(spy.size(), 0);

    while (spy.size() < sent.size() && spy.wait())
        ;
    QList<int> arrived;
    for (const QList<QVariant>& emitted : spy)
        arrived.append(emitted.at(0).toInt());
    EXPECT_EQ(arrived, sent);
}

TEST(UnixSignalsTest, PuttingBackThePreviousHandlers)
{
    const struct sigaction termBefore = currentAction(SIGTERM);
    const struct sigaction intBefore = currentAction(SIGINT);
    {
        UnixSignals unixSignals;
        ASSERT_TRUE(unixSignals.isInstalled());
        EXPECT_NE(currentAction(SIGTERM).sa_handler, termBefore.sa_handler);
        EXPECT_TRUE(currentAction(SIGTERM).sa_flags & SA_RESTART);

        // One owner at a time: a second instance leaves the first in charge.
        UnixSignals second;
        EXPECT_FALSE(second.isInstalled());
    }
    EXPECT_EQ(currentAction(SIGTERM).sa_handler, termBefore.sa_handler);
    EXPECT_EQ(currentAction(SIGINT).sa_handler, intBefore.sa_handler);

    // And a new instance works again after that.
    UnixSignals again;
    ASSERT_TRUE(again.isInstalled());
    QSignalSpy spy(&again, &UnixSignals::terminationRequested);
    ASSERT_EQ(::raise(SIGTERM), 0);
    ASSERT_TRUE(spy.wait());
    EXPECT_EQ(spy.at(0).at(0).toInt(), SIGTERM);
}

} // namespace unix_signals_test
