#include "platform/process/DebugLog.h"

#include "platform/time/Clock.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

#include <time.h>
#include <unistd.h>

void debugLaunchStep(const char* step)
{
    if (!debugLogEnabled())
        return;
    static QElapsedTimer sinceFirst;
    static qint64 last = 0;
    if (!sinceFirst.isValid())
        sinceFirst.start();
    const qint64 now = sinceFirst.nsecsElapsed();
    const qint64 previous = std::exchange(last, now);
    // The thread's own CPU time tells work from waiting for a core on a busy
    // machine; counted from the thread's start, so the first step holds the
    // loading and linking of the program before main.
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    const qint64 cpuNow = qint64(cpu.tv_sec) * 1000000000 + cpu.tv_nsec;
    static qint64 lastCpu = 0;
    const qint64 previousCpu = std::exchange(lastCpu, cpuNow);
    debugLog([&]() -> QString {
        return QStringLiteral("launch: ") + QLatin1String(step) + QStringLiteral(" at ")
            + logText::fixed1(double(now) / 1e6) + QStringLiteral(" ms (+") + logText::fixed1(double(now - previous) / 1e6)
            + QStringLiteral("), cpu ") + logText::fixed1(double(cpuNow) / 1e6) + QStringLiteral(" ms (+")
            + logText::fixed1(double(cpuNow - previousCpu) / 1e6) + QStringLiteral(")");
    });
}

bool debugLogEnabled()
{
    // A function-local static: initialised once, and concurrent first calls wait for it.
    static const bool enabled = qEnvironmentVariableIsSet("MIVARO_DEBUG");
    return enabled;
}

namespace debuglog_detail {

namespace {

void writeAll(const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return; // nobody to tell
        }
        data += written;
        size -= written;
    }
}

// The message as one line: a line break or carriage return in it (a track name
// may hold one) is written as "\n" or "\r".
QString oneLine(QString message)
{
    return message.replace(QLatin1Char('\n'), QLatin1String("\\n")).replace(QLatin1Char('\r'), QLatin1String("\\r"));
}

} // namespace

void writeLine(const QString& message)
{
    const QString time = debugLogTime(QDateTime::fromMSecsSinceEpoch(qint64(Clock::shared().now() * 1000.0)).toLocalTime(),
                                     QLocale::system());
    const QByteArray line = (QStringLiteral("[TVL ") + time + QStringLiteral("] ") + oneLine(message)
                             + QLatin1Char('\n'))
                                .toUtf8();

    // The stream lock keeps lines from different threads whole, and ordered with
    // anything else written through stdio: what is pending there goes out first,
    // then the line in one write, bypassing the buffer so it is visible at once.
    flockfile(stdout);
    std::fflush(stdout);
    writeAll(line.constData(), line.size());
    funlockfile(stdout);
}

} // namespace debuglog_detail

// ---- time ----

namespace {

// Per character of a QLocale format: is it literal text inside quotes (or a quote)?
QList<bool> quotedMask(const QString& pattern)
{
    QList<bool> quoted(pattern.size(), false);
    bool inside = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern.at(i) == QLatin1Char('\'')) {
            inside = !inside;
            quoted[i] = true;
        } else {
            quoted[i] = inside;
        }
    }
    return quoted;
}

bool isFieldChar(const QString& pattern, const QList<bool>& quoted, qsizetype i, QChar letter)
{
    return i >= 0 && i < pattern.size() && !quoted.at(i) && pattern.at(i) == letter;
}

// Drops every unquoted run of `letter` and the punctuation in `trim` on either
// side of it, so "h:mm:ss AP (t)" loses " (t)" and "t HH:mm:ss" loses "t ".
QString removeField(QString pattern, QChar letter, const QString& trim)
{
    for (;;) {
        const QList<bool> quoted = quotedMask(pattern);
        qsizetype start = -1;
        for (qsizetype i = 0; i < pattern.size(); ++i) {
            if (isFieldChar(pattern, quoted, i, letter)) {
                start = i;
                break;
            }
        }
        if (start < 0)
            return pattern;
        qsizetype end = start;
        while (isFieldChar(pattern, quoted, end, letter))
            ++end;
        auto trimmable = [&](qsizetype i) {
            return !quoted.at(i) && (pattern.at(i).isSpace() || trim.contains(pattern.at(i)));
        };
        while (start > 0 && trimmable(start - 1))
            --start;
        while (end < pattern.size() && trimmable(end))
            ++end;
        // Between two other fields, one space stands for what went.
        const bool between = start > 0 && end < pattern.size();
        const bool spaced = [&] {
            for (qsizetype i = start; i < end; ++i) {
                if (pattern.at(i).isSpace())
                    return true;
            }
            return false;
        }();
        pattern.replace(start, end - start, between && spaced ? QStringLiteral(" ") : QString());
    }
}

bool isLetterIn(QChar c, const char* letters)
{
    for (const char* l = letters; *l; ++l) {
        if (c == QLatin1Char(*l))
            return true;
    }
    return false;
}

// Every day-period marker ("AP", "ap", "A", "a", and CLDR's "B" for flexible
// periods, which QLocale does not know) becomes "Ap": the locale's own
// AM/PM text in its own letter case ("PM", "pm", "p.m.", "下午").
QString normaliseDayPeriod(const QString& pattern)
{
    const QList<bool> quoted = quotedMask(pattern);
    QString out;
    out.reserve(pattern.size() + 2);
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (quoted.at(i)) {
            out += c;
            continue;
        }
        if (isLetterIn(c, "Aa")) {
            if (i + 1 < pattern.size() && !quoted.at(i + 1) && isLetterIn(pattern.at(i + 1), "Pp"))
                ++i;
            out += QStringLiteral("Ap");
        } else if (isLetterIn(c, "Bb")) {
            while (i + 1 < pattern.size() && !quoted.at(i + 1) && pattern.at(i + 1) == c)
                ++i;
            out += QStringLiteral("Ap");
        } else {
            out += c;
        }
    }
    return out;
}

// Position just past the last unquoted run of `letter`, or -1.
qsizetype endOfLastRun(const QString& pattern, const QList<bool>& quoted, QChar letter)
{
    for (qsizetype i = pattern.size() - 1; i >= 0; --i) {
        if (isFieldChar(pattern, quoted, i, letter))
            return i + 1;
    }
    return -1;
}

// Adds seconds after the minutes, with the separator the locale puts between
// hours and minutes when that is one plain character.
QString ensureSeconds(const QString& pattern)
{
    const QList<bool> quoted = quotedMask(pattern);
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (isFieldChar(pattern, quoted, i, QLatin1Char('s')))
            return pattern;
    }
    const qsizetype minutesEnd = endOfLastRun(pattern, quoted, QLatin1Char('m'));
    if (minutesEnd < 0)
        return QStringLiteral("HH:mm:ss");
    qsizetype minutesStart = minutesEnd - 1;
    while (isFieldChar(pattern, quoted, minutesStart - 1, QLatin1Char('m')))
        --minutesStart;
    QString separator = QStringLiteral(":");
    if (minutesStart >= 1) {
        const QChar before = pattern.at(minutesStart - 1);
        const bool afterHour = minutesStart >= 2
            && (isFieldChar(pattern, quoted, minutesStart - 2, QLatin1Char('h'))
                || isFieldChar(pattern, quoted, minutesStart - 2, QLatin1Char('H')));
        if (afterHour && !quoted.at(minutesStart - 1) && !before.isLetterOrNumber() && !before.isSpace())
            separator = QString(before);
    }
    QString out = pattern;
    out.insert(minutesEnd, separator + QStringLiteral("ss"));
    return out;
}

} // namespace

QString debugLogTimePattern(const QString& longTimeFormat)
{
    // Zone first, with the brackets and commas that set it off; fractions with
    // their decimal separator.
    QString pattern = removeField(longTimeFormat, QLatin1Char('t'), QStringLiteral(",()[]\u060C"));
    pattern = removeField(pattern, QLatin1Char('z'), QStringLiteral(".,\u066B"));
    pattern = normaliseDayPeriod(pattern);
    return ensureSeconds(pattern);
}

QString debugLogTime(const QDateTime& local, const QLocale& locale)
{
    // Qt 6.4 has no skeleton formats; the long time format is the locale's own
    // full clock, so it is the base.
    const QString pattern = debugLogTimePattern(locale.timeFormat(QLocale::LongFormat));
    return locale.toString(local.time(), pattern);
}

// ---- values ----

namespace logText {

namespace {

// Room for any double in fixed notation with two decimals (DBL_MAX has 309 digits).
using NumberBuffer = std::array<char, 400>;

template <typename... Format>
QString toChars(double value, Format... format)
{
    NumberBuffer buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format...);
    if (result.ec != std::errc())
        return QString();
    return QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
}

} // namespace

QString wholeSeconds(double seconds)
{
    if (!std::isfinite(seconds))
        return QStringLiteral("0");
    // + 0.0 turns the -0.0 of a truncated -0.5 into 0.
    return toChars(std::trunc(seconds) + 0.0, std::chars_format::fixed, 0);
}

QString real(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    const double magnitude = std::fabs(value);
    if (magnitude != 0.0 && (magnitude >= 1e16 || magnitude < 1e-4))
        return toChars(value, std::chars_format::scientific);
    QString text = toChars(value, std::chars_format::fixed);
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

QString fixed1(double value)
{
    return toChars(value, std::chars_format::fixed, 1);
}

QString fixed2(double value)
{
    return toChars(value, std::chars_format::fixed, 2);
}

QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString rectangle(const QRectF& rect)
{
    return QStringLiteral("(") + real(rect.x()) + QStringLiteral(", ") + real(rect.y())
        + QStringLiteral(", ") + real(rect.width()) + QStringLiteral(", ") + real(rect.height())
        + QStringLiteral(")");
}

} // namespace logText
