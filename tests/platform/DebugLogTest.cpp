/*
 * Tests DebugLog. debugLogTime writes a local time as hour, minute and second in a locale's own
 * style, using a pattern that debugLogTimePattern derives from the locale's long time format. The
 * logText helpers write numbers, flags and rectangles independently of the default locale.
 * debugLog writes whole tagged lines only when switched on by the environment. The switch is read
 * once per process, so the switch test re-runs this binary on a hidden test in a prepared
 * environment and reads its output and exit code.
 */
#include "platform/process/DebugLog.h"
#include "support/PlainSpaces.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <thread>
#include <vector>

namespace debug_log_test {

// ---- time ----

struct TimeCase {
    const char* locale;
    // Some cases carry milliseconds to show they are dropped.
    QTime time;
    // Several expectations use non-Latin digits or markers, hence UTF-8.
    const char* expected; // UTF-8
};

// Gives gtest a readable label for each parameter: the locale followed by the ISO time.
void PrintTo(const TimeCase& c, std::ostream* os)
{
    *os << c.locale << " " << c.time.toString(Qt::ISODateWithMs).toStdString();
}

class DebugLogTimeTest : public testing::TestWithParam<TimeCase> {};

TEST_P(DebugLogTimeTest, HourMinuteSecondInTheLocalesOwnStyle)
{
    const TimeCase& c = GetParam();
    // A date and milliseconds that must not show.
    const QDateTime local(QDate(2024, 3, 5), c.time);
    // The result goes through plainSpaces before it is compared with the plain-space expectations.
    EXPECT_EQ(plainSpaces(debugLogTime(local, QLocale(QString::fromLatin1(c.locale)))),
              QString::fromUtf8(c.expected))
        << "locale " << c.locale;
}

// For example, en_US 21:41:07.250 gives 9:41:07 PM: a 12-hour clock, no zero-padded hour, no
// milliseconds. Midnight becomes 12 AM and noon 12 PM.
INSTANTIATE_TEST_SUITE_P(
    DebugLog, DebugLogTimeTest,
    testing::Values(
        // 12-hour clocks: the locale's abbreviated marker, in its own letter case.
        TimeCase{"en_US", QTime(21, 41, 7, 250), "9:41:07 PM"},
        TimeCase{"en_US", QTime(9, 5, 3), "9:05:03 AM"},
        TimeCase{"en_US", QTime(0, 0, 0), "12:00:00 AM"},
        TimeCase{"en_US", QTime(12, 0, 59, 999), "12:00:59 PM"},
        TimeCase{"en_CA", QTime(21, 41, 7), "9:41:07 p.m."},
        TimeCase{"ko_KR", QTime(21, 41, 7), "오후 9시 41분 7초"},
        TimeCase{"zh_TW", QTime(21, 41, 7), "下午9:41:07"}, // CLDR's "B" period
        TimeCase{"zh_HK", QTime(9, 41, 7), "上午9:41:07"},
        TimeCase{"ar_EG", QTime(21, 41, 7), "٩:٤١:٠٧ م"},
        TimeCase{"sq_AL", QTime(21, 41, 7), "9:41:07 e pasdites"},
        // 24-hour clocks: no marker.
        TimeCase{"en_GB", QTime(21, 41, 7, 250), "21:41:07"},
        TimeCase{"de_DE", QTime(9, 5, 3), "09:05:03"},
        TimeCase{"ja_JP", QTime(21, 41, 7), "21時41分07秒"},
        TimeCase{"zh_CN", QTime(21, 41, 7), "21:41:07"}, // zone comes first there
        TimeCase{"fi_FI", QTime(21, 41, 7), "21.41.07"},
        TimeCase{"fa_IR", QTime(21, 41, 7), "۲۱:۴۱:۰۷"}, // zone in parentheses
        TimeCase{"bg_BG", QTime(21, 41, 7), "21:41:07 ч."},
        TimeCase{"fr_CA", QTime(21, 41, 7), "21 h 41 min 07 s"},
        TimeCase{"C", QTime(21, 41, 7), "21:41:07"}));

struct PatternCase {
    const char* format;
    const char* expected;
};

void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.format; }

class DebugLogTimePatternTest : public testing::TestWithParam<PatternCase> {};

TEST_P(DebugLogTimePatternTest, DerivedFromTheLongTimeFormat)
{
    const PatternCase& c = GetParam();
    // Example: "h:mm AP" becomes "h:mm:ss Ap". The marker becomes Ap (B does too), zone fields t
    // go with the brackets or separators around them, and fractions are dropped. Seconds are added
    // with a plain hour-minute separator (HH.mm gives HH.mm.ss) or with a colon after quoted text.
    // A bare t gives HH:mm:ss.
    EXPECT_EQ(debugLogTimePattern(QString::fromUtf8(c.format)), QString::fromUtf8(c.expected))
        << "format " << c.format;
}

INSTANTIATE_TEST_SUITE_P(
    DebugLog, DebugLogTimePatternTest,
    testing::Values(
        PatternCase{"h:mm:ss AP t", "h:mm:ss Ap"},
        PatternCase{"HH:mm:ss t", "HH:mm:ss"},
        PatternCase{"t HH:mm:ss", "HH:mm:ss"},
        PatternCase{"H:mm:ss (t)", "H:mm:ss"},
        PatternCase{"APh:mm:ss [t]", "Aph:mm:ss"},
        PatternCase{"Bh:mm:ss [t]", "Aph:mm:ss"},
        PatternCase{"h:mm:ss AP, t", "h:mm:ss Ap"},
        PatternCase{"t h:mm:ss ap", "h:mm:ss Ap"},
        PatternCase{"h:mm t AP", "h:mm:ss Ap"}, // a zone between fields leaves one space
        // Quoted text is never a field, and is kept with its punctuation.
        PatternCase{"H:mm:ss 'ч'. t", "H:mm:ss 'ч'."},
        PatternCase{"'Klock' H.mm:ss (t)", "'Klock' H.mm:ss"},
        PatternCase{"H 'at' mm:ss 'tz' t", "H 'at' mm:ss 'tz'"},
        // Fractions go; missing seconds come, with the hour-minute separator.
        PatternCase{"HH:mm:ss.zzz t", "HH:mm:ss"},
        PatternCase{"h:mm AP", "h:mm:ss Ap"},
        PatternCase{"HH.mm", "HH.mm.ss"},
        PatternCase{"HH 'h' mm", "HH 'h' mm:ss"},
        PatternCase{"t", "HH:mm:ss"}));

// ---- value conventions ----

struct TextCase {
    double value;
    const char* expected;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.value; }

class DebugLogTextWholeSecondsTest : public testing::TestWithParam<TextCase> {};

TEST_P(DebugLogTextWholeSecondsTest, TruncatesTowardZero)
{
    // wholeSeconds truncates toward zero and writes 0 for NaN and the infinities. -0.5 and -0.0
    // come out as "0" with no sign, and 1e20 is written out in full digits.
    EXPECT_EQ(logText::wholeSeconds(GetParam().value), QLatin1String(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    DebugLog, DebugLogTextWholeSecondsTest,
    testing::Values(TextCase{2.9, "2"}, TextCase{-2.9, "-2"}, TextCase{0.0, "0"},
                    TextCase{-0.5, "0"}, TextCase{-0.0, "0"}, TextCase{59.999999, "59"},
                    TextCase{3600.0, "3600"}, TextCase{1e20, "100000000000000000000"},
                    TextCase{std::numeric_limits<double>::quiet_NaN(), "0"},
                    TextCase{std::numeric_limits<double>::infinity(), "0"},
                    TextCase{-std::numeric_limits<double>::infinity(), "0"}));

class DebugLogTextRealTest : public testing::TestWithParam<TextCase> {};

TEST_P(DebugLogTextRealTest, ShortestTextThatReadsBack)
{
    const TextCase& c = GetParam();
    // real must give the shortest text that reads back to the same double, always with a decimal
    // point or an exponent: 24.0, not 24. 1e16 and larger switch to exponent form.
    const QString text = logText::real(c.value);
    EXPECT_EQ(text, QLatin1String(c.expected));
    if (std::isfinite(c.value)) {
        bool ok = false;
        const double back = text.toDouble(&ok);
        EXPECT_TRUE(ok) << text.toStdString();
        // EXPECT_EQ on doubles demands exact equality, so the text must round-trip. The signbit
        // check is separate because -0.0 == 0.0 would otherwise pass.
        EXPECT_EQ(back, c.value) << text.toStdString();
        EXPECT_EQ(std::signbit(back), std::signbit(c.value)) << text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    DebugLog, DebugLogTextRealTest,
    testing::Values(TextCase{24.0, "24.0"}, TextCase{31.5, "31.5"}, TextCase{-1.0, "-1.0"},
                    TextCase{0.0, "0.0"}, TextCase{-0.0, "-0.0"}, TextCase{0.1, "0.1"},
                    TextCase{0.1 + 0.2, "0.30000000000000004"}, TextCase{1.0 / 3.0, "0.3333333333333333"},
                    TextCase{0.0001, "0.0001"}, TextCase{812.25, "812.25"},
                    TextCase{123456789.0, "123456789.0"},
                    TextCase{9007199254740993.0, "9007199254740992.0"}, // nearest double
                    TextCase{1e16, "1e+16"}, TextCase{1e20, "1e+20"}, TextCase{-2.5e300, "-2.5e+300"},
                    TextCase{1.5e-7, "1.5e-07"}, TextCase{5e-324, "5e-324"},
                    TextCase{std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
                    TextCase{std::numeric_limits<double>::quiet_NaN(), "nan"},
                    TextCase{std::numeric_limits<double>::infinity(), "inf"},
                    TextCase{-std::numeric_limits<double>::infinity(), "-inf"}));

struct FixedCase {
    double value;
    const char* oneDecimal;
    const char* twoDecimals;
};

void PrintTo(const FixedCase& c, std::ostream* os) { *os << c.value; }

class DebugLogTextFixedTest : public testing::TestWithParam<FixedCase> {};

TEST_P(DebugLogTextFixedTest, LikeCPrintfInTheCLocale)
{
    // A decimal-comma default locale must not leak in.
    const QLocale previous;
    // Under a German default locale, formatting that followed the default would use decimal
    // commas; the expected dots show fixed1 and fixed2 don't.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const FixedCase& c = GetParam();
    EXPECT_EQ(logText::fixed1(c.value), QLatin1String(c.oneDecimal));
    EXPECT_EQ(logText::fixed2(c.value), QLatin1String(c.twoDecimals));
    // Restores the previous default for later tests. The EXPECTs above don't return early, so this
    // always runs.
    QLocale::setDefault(previous);
}

INSTANTIATE_TEST_SUITE_P(
    DebugLog, DebugLogTextFixedTest,
    testing::Values(FixedCase{0.0, "0.0", "0.00"}, FixedCase{1.0, "1.0", "1.00"},
                    FixedCase{1.234, "1.2", "1.23"}, FixedCase{0.96, "1.0", "0.96"},
                    FixedCase{-0.04, "-0.0", "-0.04"}, // printf keeps the sign
                    FixedCase{2.675, "2.7", "2.67"},   // 2.675 is 2.67499999... in binary
                    FixedCase{0.25, "0.2", "0.25"},    // an exact tie goes to even
                    FixedCase{12345678.9, "12345678.9", "12345678.90"},
                    FixedCase{1e20, "100000000000000000000.0", "100000000000000000000.00"},
                    FixedCase{std::numeric_limits<double>::infinity(), "inf", "inf"}));

TEST(DebugLogTextTest, IntegersAndFlags)
{
    // integer accepts signed, unsigned and size_t arguments, extremes included, with no digit
    // grouping.
    EXPECT_EQ(logText::integer(0), QLatin1String("0"));
    EXPECT_EQ(logText::integer(-42), QLatin1String("-42"));
    EXPECT_EQ(logText::integer(1234567), QLatin1String("1234567")); // no grouping
    EXPECT_EQ(logText::integer(std::numeric_limits<qint64>::min()), QLatin1String("-9223372036854775808"));
    EXPECT_EQ(logText::integer(std::numeric_limits<quint64>::max()), QLatin1String("18446744073709551615"));
    EXPECT_EQ(logText::integer(std::size_t{7}), QLatin1String("7"));
    EXPECT_EQ(logText::flag(true), QLatin1String("true"));
    EXPECT_EQ(logText::flag(false), QLatin1String("false"));
}

TEST(DebugLogTextTest, Rectangles)
{
    // rectangle writes x, y, width and height with real's formatting, so whole values get .0 and
    // 1e20 an exponent. A QRect's integers are written the same way.
    EXPECT_EQ(logText::rectangle(QRectF(812, 875, 24, 24)), QLatin1String("(812.0, 875.0, 24.0, 24.0)"));
    EXPECT_EQ(logText::rectangle(QRectF()), QLatin1String("(0.0, 0.0, 0.0, 0.0)"));
    EXPECT_EQ(logText::rectangle(QRectF(-1.5, 0.25, 1e20, 0.1)), QLatin1String("(-1.5, 0.25, 1e+20, 0.1)"));
    EXPECT_EQ(logText::rectangle(QRect(1, 2, 3, 4)), QLatin1String("(1.0, 2.0, 3.0, 4.0)"));
}

// ---- the switch and the line, in a child process ----
//
// The switch is decided once per process, so each case runs this binary again
// with the hidden test below, in an environment of its own.

const char* const kChildMarker = "MIVARO_DEBUGLOG_CHILD";
// Several threads writing at once test that lines are not interleaved or split.
constexpr int kThreads = 4;
constexpr int kLinesPerThread = 50;
// Three lines from the main thread, the rest from the threads.
constexpr int kAllLines = 3 + kThreads * kLinesPerThread;

// The DISABLED_ prefix keeps this out of normal runs. The parent enables it with
// --gtest_also_run_disabled_tests, and the marker check skips it when it is run by hand.
TEST(DebugLogChild, DISABLED_WriteLines)
{
    if (!qEnvironmentVariableIsSet(kChildMarker))
        GTEST_SKIP() << "runs only as the child of DebugLogSwitchTest";

    std::atomic<int> closuresRun = 0;
    // Every closure counts itself, so the exit code shows whether debugLog evaluated messages
    // while switched off.
    debugLog([&] {
        ++closuresRun;
        return QStringLiteral("stop");
    });
    debugLog([&] {
        ++closuresRun;
        return QStringLiteral("menu: ✓Sky | — | Quit");
    });
    debugLog([&] {
        ++closuresRun;
        // Contains line breaks, to check later that they come out escaped rather than breaking the
        // line.
        return QStringLiteral("now playing: Two\nLines\r\n");
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&closuresRun, t] {
            for (int i = 0; i < kLinesPerThread; ++i) {
                debugLog([&]() -> QString {
                    ++closuresRun;
                    return QStringLiteral("thread %1 line %2 ").arg(t).arg(i) + QString(40, QLatin1Char('x'));
                });
            }
        });
    }
    // Joined before _Exit, so every closure has run and every line has been written.
    for (std::thread& thread : threads)
        thread.join();

    // Leave without flushing stdio, so only what debugLog flushed itself arrives;
    // the exit status tells how many closures ran.
    std::_Exit(closuresRun.load());
}

struct SwitchCase {
    const char* name;
    const char* value; // nullptr: MIVARO_DEBUG absent
    // Whether the child is expected to write lines.
    bool on;
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class DebugLogSwitchTest : public testing::TestWithParam<SwitchCase> {};

TEST_P(DebugLogSwitchTest, WritesWholeLinesOnlyWhenSwitchedOn)
{
    const SwitchCase& c = GetParam();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Starts from the parent's environment with the switch removed, so only c.value decides
    // whether it is set.
    environment.remove(QStringLiteral("MIVARO_DEBUG"));
    if (c.value)
        environment.insert(QStringLiteral("MIVARO_DEBUG"), QString::fromLatin1(c.value));
    environment.insert(QString::fromLatin1(kChildMarker), QStringLiteral("1"));
    // A 12-hour locale, to see that the user's locale is the one used.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));

    QProcess child;
    child.setProcessEnvironment(environment);
    // Runs this same test binary again, filtered to the hidden test only.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=DebugLogChild.DISABLED_WriteLines")});
    ASSERT_TRUE(child.waitForFinished(120000)) << "child did not finish";
    // A normal exit is required because the exit code carries the closure count; a crash would
    // make it meaningless.
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << child.readAllStandardError().toStdString();

    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    QStringList lines;
    // Only lines containing TVL are log lines; gtest's own output in the child is filtered out
    // here.
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String("TVL")))
            lines << line;
    }

    // Switched off, no closure ran (exit code 0) and no log line appeared.
    if (!c.on) {
        EXPECT_EQ(child.exitCode(), 0) << "message closures ran with the log off";
        EXPECT_TRUE(lines.isEmpty()) << output.toStdString();
        return;
    }

    EXPECT_EQ(child.exitCode(), kAllLines);
    ASSERT_EQ(lines.size(), kAllLines) << output.toStdString();
    // The expected shape is "[TVL h:mm:ss AM] message": an hour of 1 to 12 without a leading zero,
    // seconds present, and any of three space characters before the marker. Group 3 is the
    // message.
    const QRegularExpression shape(QStringLiteral("^\\[TVL (1[0-2]|[1-9]):[0-5]\\d:[0-5]\\d[ \\x{00A0}\\x{202F}](AM|PM)\\] (.*)$"));
    QSet<QString> threadLines;
    for (const QString& line : std::as_const(lines)) {
        const QRegularExpressionMatch match = shape.match(line);
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        const QString message = match.captured(3);
        if (message.startsWith(QLatin1String("thread ")))
            threadLines.insert(message);
    }
    // The main thread's three lines come first and in order, since they were written before any
    // thread started.
    EXPECT_EQ(shape.match(lines.at(0)).captured(3), QLatin1String("stop"));
    EXPECT_EQ(shape.match(lines.at(1)).captured(3), QStringLiteral("menu: ✓Sky | — | Quit"));
    // A line break inside a message stays inside its line.
    EXPECT_EQ(shape.match(lines.at(2)).captured(3), QStringLiteral("now playing: Two\\nLines\\r\\n"));
    // Every thread line arrived whole and once.
    EXPECT_EQ(threadLines.size(), kThreads * kLinesPerThread);
    // The set holding all 200 distinct messages shows every line arrived whole and once. The last
    // message of the last thread checks that its 40 x's survived.
    EXPECT_TRUE(threadLines.contains(QStringLiteral("thread 3 line 49 ") + QString(40, QLatin1Char('x'))));
}

// Any value switches the log on, including an empty one and "0"; only absence keeps it off.
INSTANTIATE_TEST_SUITE_P(DebugLog, DebugLogSwitchTest,
                         testing::Values(SwitchCase{"Absent", nullptr, false},
                                         SwitchCase{"Set", "1", true},
                                         SwitchCase{"SetEmpty", "", true},
                                         SwitchCase{"SetZero", "0", true}),
                         [](const testing::TestParamInfo<SwitchCase>& info) {
                             // Each case's name becomes its test name, for example
                             // DebugLog/DebugLogSwitchTest.WritesWholeLinesOnlyWhenSwitchedOn/SetZero.
                             return std::string(info.param.name);
                         });

} // namespace debug_log_test
