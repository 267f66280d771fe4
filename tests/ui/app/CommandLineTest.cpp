// Mivaro's command line: what answers without starting anything, what is refused,
// and what starts the program.

#include "ui/app/CommandLine.h"

#include "platform/process/AppVersion.h"
#include "support/TestEnvironment.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace command_line_test {

// Each row gives the arguments and what CommandLine::answer must return for them. Rows that expect
// 0 must write to standard output only. Rows that expect 64 must write nothing to standard output,
// and their standard error must begin with the row's text and end with the usage.
TEST(CommandLineTest, HelpAndVersionAnswerAndAnythingUnknownIsAUsageError)
{
    // The expected texts come from the code under test itself, so the rows check where the usage
    // and version go and how they combine, not their wording.
    const QString usage = CommandLine::usage();
    // The version answer is exactly "Mivaro ", the version text and one newline, with no usage
    // after it.
    const QString version = QStringLiteral("Mivaro ") + AppVersion::text() + u'\n';
    const struct {
        QStringList arguments;
        int exitCode;
        QString out;
        // errStart is checked only as a prefix. The "--version=2" row pins nothing beyond "mivaro:
        // ", so the rest of that message is left free.
        QString errStart;  // standard error starts so and ends with the usage
    } answers[] = {
        {{QStringLiteral("--help")}, 0, usage, {}},
        {{QStringLiteral("-h")}, 0, usage, {}},
        {{QStringLiteral("--version")}, 0, version, {}},
        {{QStringLiteral("-v")}, 0, version, {}},
        {{QStringLiteral("--help"), QStringLiteral("--version")}, 0, usage, {}},
        // Qt's own options are the application object's, also beside --help.
        {{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--help")}, 0, usage, {}},
        {{QStringLiteral("--bogus")}, 64, {}, QStringLiteral("mivaro: Unknown option 'bogus'.\n")},
        {{QStringLiteral("--help"), QStringLiteral("--bogus")}, 64, {}, QStringLiteral("mivaro: Unknown option 'bogus'.\n")},
        {{QStringLiteral("--version=2")}, 64, {}, QStringLiteral("mivaro: ")},
        {{QStringLiteral("/home/me/Music")}, 64, {}, QStringLiteral("mivaro: unexpected argument \"/home/me/Music\"\n")},
        {{QStringLiteral("--help"), QStringLiteral("extra")}, 64, {}, QStringLiteral("mivaro: unexpected argument \"extra\"\n")},
        {{QStringLiteral("--"), QStringLiteral("--help")}, 64, {}, QStringLiteral("mivaro: unexpected argument \"--help\"\n")},
    };
    for (const auto& a : answers) {
        SCOPED_TRACE(a.arguments.join(u' ').toStdString());
        // An answer is present for every row: each of these arguments is either answered or
        // refused without starting the program.
        const std::optional<CommandLine::Answer> answer = CommandLine::answer(a.arguments);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->exitCode, a.exitCode);
        EXPECT_EQ(answer->out.toStdString(), a.out.toStdString());
        // out is compared for every row, so a refusal must leave standard output empty. Standard
        // error is checked here only.
        if (a.exitCode == 0) {
            EXPECT_EQ(answer->err, QString());
        } else {
            EXPECT_TRUE(answer->err.startsWith(a.errStart)) << answer->err.toStdString();
            EXPECT_TRUE(answer->err.endsWith(usage)) << answer->err.toStdString();
        }
    }
    // Checked once after the loop, since the usage is both the help output and the tail of every
    // refusal.
    EXPECT_TRUE(usage.startsWith(QStringLiteral("Usage: mivaro ")));

    // These start Mivaro: nothing, or only Qt's own options (a session manager's restart).
    for (const QStringList& starts : {QStringList{}, QStringList{QStringLiteral("-session"), QStringLiteral("1a2b")},
                                      QStringList{QStringLiteral("-style=Fusion"), QStringLiteral("-reverse")}})
        EXPECT_FALSE(CommandLine::answer(starts).has_value()) << starts.join(u' ').toStdString();
}

// An answer that cannot be written is said and ends in 74, never a silent success:
// to a full device or a closed standard output.
TEST(CommandLineTest, AnAnswerThatCannotBeWrittenIsSaidAndEndsIn74)
{
    // Two answers against two ways of failing the write make four runs. They go through the built
    // program rather than CommandLine::answer, because a failed write shows only when a real
    // process writes.
    for (const char* argument : {"--version", "--help"}) {
        for (const bool full : {true, false}) {
            SCOPED_TRACE(std::string(argument) + (full ? " to /dev/full" : " to a closed output"));
            QProcess process;
            if (full) {
                // Every write to /dev/full fails with "No space left on device", which the
                // expected message ends with.
                process.setStandardOutputFile(QStringLiteral("/dev/full"));
                process.start(BuiltProgram::mivaro(), {QString::fromLatin1(argument)});
            } else {
                // The shell execs the program with standard output closed by ">&-". "$0" and "$1"
                // are the program path and the argument passed after the script.
                process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$1\" >&-"),
                                                          BuiltProgram::mivaro(), QString::fromLatin1(argument)});
            }
            // The 20 s limit only bounds a hang. NormalExit with 74 shows the program reported the
            // failure itself rather than crashing.
            ASSERT_TRUE(process.waitForFinished(20'000));
            EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(process.exitCode(), 74);
            const QString err = QString::fromLocal8Bit(process.readAllStandardError());
            EXPECT_EQ(err, full ? QStringLiteral("mivaro: couldn't write the output: No space left on device\n")
                                : QStringLiteral("mivaro: couldn't write the output: standard output is closed\n"));
        }
    }
}

} // namespace command_line_test
