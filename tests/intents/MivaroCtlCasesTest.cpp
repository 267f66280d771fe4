// mivaroctl's ways of not reaching Mivaro, and what it prints of hostile names,
// against a stand-in for Mivaro on a private bus whose service files the test
// writes: none (Mivaro isn't installed), one naming a program that isn't there or
// fails, one that starts the stand-in.

#include "intents/IntentsBus.h"
#include "intents/ctl/MivaroCtl.h"

#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"

#include <QProcess>
#include <QTextStream>

#include <gtest/gtest.h>

#include <variant>

namespace mivaro_ctl_cases_test {

// Short waits, so that the cases that wait them out take a moment.
const MivaroCtl::Limits quick{/*callMs*/ 400, /*startMs*/ 10'000, /*readyMs*/ 800, /*retryPauseMs*/ 50};

const QString standIn = BuiltProgram::ctlStandIn();

struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

Outcome runCtl(PrivateBus& bus, const QStringList& arguments, const MivaroCtl::Limits& limits = quick)
{
    const auto parsed = MivaroCtl::parse(arguments);
    EXPECT_TRUE(std::holds_alternative<MivaroCtl::Command>(parsed)) << arguments.join(u' ').toStdString();
    if (!std::holds_alternative<MivaroCtl::Command>(parsed))
        return {};
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    const int code = MivaroCtl::run(std::get<MivaroCtl::Command>(parsed), bus.connect(QStringLiteral("ctl")), outStream,
                                    errStream, limits);
    outStream.flush();
    errStream.flush();
    return {code, out, err};
}

// The stand-in started by the test (not by the bus), once it owns the name.
bool startStandIn(QProcess& process, const PrivateBus& bus, const QStringList& arguments)
{
    process.setProcessEnvironment(bus.environment());
    process.start(standIn, arguments);
    while (process.waitForReadyRead(10'000))
        if (process.readAllStandardOutput().contains("ready"))
            return true;
    return false;
}

TEST(MivaroCtlCases, EachWayOfNotReachingMivaroHasItsOwnTextAndStatus)
{
    const struct {
        const char* what;
        QString service;   // the service file's Exec; none when empty
        QStringList running;  // the stand-in's arguments when one runs; none when empty
        int exitCode;
        QString err;
    } cases[] = {
        {"nothing running, nothing installed", {}, {}, 4, QStringLiteral("Mivaro isn't running.\n")},
        {"installed program missing", QStringLiteral("/nonexistent/bin/mivaro"), {}, 4,
         QStringLiteral("Mivaro isn't running and couldn't be started.\n")},
        {"installed program ends without its name", QStringLiteral("/bin/false"), {}, 4,
         QStringLiteral("Mivaro isn't running and couldn't be started.\n")},
        {"running, never answers", {}, {QStringLiteral("silent")}, 3, QStringLiteral("Mivaro isn't answering.\n")},
        {"running, still starting past the wait", {}, {QStringLiteral("starting"), QStringLiteral("1000000")}, 3,
         QStringLiteral("Mivaro isn't ready yet. Try again in a moment.\n")},
        {"started on demand, still starting past the wait",
         standIn + QStringLiteral(" starting 1000000"), {}, 3,
         QStringLiteral("Mivaro isn't ready yet. Try again in a moment.\n")},
        {"running, ready after a few asks", {}, {QStringLiteral("starting"), QStringLiteral("3")}, 0, {}},
        {"started on demand, ready after a few asks", standIn + QStringLiteral(" starting 3"), {}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PrivateBus bus;
        ASSERT_FALSE(bus.address().isEmpty());
        if (!c.service.isEmpty())
            bus.addService(IntentsBus::serviceName, c.service);
        QProcess running;
        if (!c.running.isEmpty()) {
            ASSERT_TRUE(startStandIn(running, bus, c.running));
        }
        const Outcome outcome = runCtl(bus, {QStringLiteral("play")});
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_EQ(outcome.err.toStdString(), c.err.toStdString());
        EXPECT_EQ(outcome.out, QString());
        running.kill();
        running.waitForFinished();
    }
}

// A Mivaro that is quitting has taken its actions off the bus while it still owns
// the name: the command is sent again until it is gone, never the bus's raw error.
TEST(MivaroCtlCases, ACommandSentWhileMivaroQuitsWaitsForItToGo)
{
    // Waits long enough for the stand-in to end on a busy machine: the asks end as
    // soon as it has.
    MivaroCtl::Limits patient = quick;
    patient.readyMs = 60'000;
    const struct {
        const char* what;
        QString service;
        QString quitsAfterMs;
        MivaroCtl::Limits limits;
        int exitCode;
        QString err;
    } cases[] = {
        {"gone, nothing installed", {}, QStringLiteral("300"), patient, 4, QStringLiteral("Mivaro isn't running.\n")},
        {"gone, then started anew on demand", standIn + QStringLiteral(" answering"), QStringLiteral("300"), patient, 0,
         {}},
        {"still quitting past the wait", {}, QStringLiteral("1000000"), quick, 3,
         QStringLiteral("Mivaro is quitting. Try again in a moment.\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PrivateBus bus;
        ASSERT_FALSE(bus.address().isEmpty());
        if (!c.service.isEmpty())
            bus.addService(IntentsBus::serviceName, c.service);
        QProcess quitting;
        ASSERT_TRUE(startStandIn(quitting, bus, {QStringLiteral("quitting"), c.quitsAfterMs}));
        const Outcome outcome = runCtl(bus, {QStringLiteral("play")}, c.limits);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_EQ(outcome.err.toStdString(), c.err.toStdString());
        quitting.kill();
        quitting.waitForFinished();
    }
}

TEST(MivaroCtlCases, NamesAndAnswersArePrintedWithoutDirectionMarks)
{
    PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty());
    // Started on demand, as an installed Mivaro is.
    bus.addService(IntentsBus::serviceName, standIn + QStringLiteral(" answering"));
    const struct {
        QStringList arguments;
        int exitCode;
        QString out;
        QString err;
    } cases[] = {
        {{QStringLiteral("stations")}, 0, QStringLiteral("ID1\tJazz RTL FM\tArtist\nID2\tPlain FM\t\n"), {}},
        {{QStringLiteral("tune"), QStringLiteral("fm")}, 2, {},
         QStringLiteral("Several stations match; tune one with --id:\nID1\tJazz RTL FM\nID2\tPlain FM\n")},
        {{QStringLiteral("tune"), QStringLiteral("--id"), QStringLiteral("ID2")}, 1, {}, QStringLiteral("No station here.\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const Outcome outcome = runCtl(bus, c.arguments);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_EQ(outcome.out.toStdString(), c.out.toStdString());
        EXPECT_EQ(outcome.err.toStdString(), c.err.toStdString());
    }
    // Control characters still read as a replacement, never as themselves.
    EXPECT_EQ(MivaroCtl::printable(QStringLiteral("a\tb\u0085c\u061Cd\u200Ee")).toStdString(),
              QStringLiteral("a\uFFFDb\uFFFDcde").toStdString());
}

} // namespace mivaro_ctl_cases_test
