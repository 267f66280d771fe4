#pragma once

// The developer's trace: one line per decision of the radio engine and its
// neighbours, on standard output, only when the process was started with
// MIVARO_DEBUG in its environment (any value, also empty).

#include <QDateTime>
#include <QLocale>
#include <QRectF>
#include <QString>

#include <concepts>
#include <type_traits>
#include <utility>

// Whether the trace is on. Decided once, on first use, from any thread; later
// changes to the environment have no effect.
bool debugLogEnabled();

namespace debuglog_detail {
// Writes "[TVL <time>] <message>\n" to standard output as one write and flushes.
// Failures are ignored.
void writeLine(const QString& message);
} // namespace debuglog_detail

// Traces the text made by `message`, a callable returning QString. When the
// trace is off this is one flag test: the callable never runs, so nothing of
// the message is built.
//
//     debugLog([&] { return QStringLiteral("stop"); });
//
// The callable must return a QString, not a string-builder expression: with
// QT_USE_QSTRINGBUILDER `a + b` is a builder that refers to the closure's
// temporaries, which are gone once it returns. Write `[&]() -> QString { ... }`.
template <typename Message>
    requires std::invocable<Message&>
inline void debugLog(Message&& message)
{
    static_assert(std::is_same_v<std::remove_cvref_t<std::invoke_result_t<Message&>>, QString>,
                  "a debugLog message must return QString; add '-> QString' to the lambda");
    if (!debugLogEnabled())
        return;
    debuglog_detail::writeLine(message());
}

// A step of the launch, so that the trace shows where the time to the first frame
// goes: "launch: <step> at <ms> ms (+<ms>), cpu <ms> ms (+<ms>)", counted from the
// first step traced (the start of main), the second figure since the step before;
// the cpu figures are the main thread's own, from its start. Main thread.
void debugLaunchStep(const char* step);

// The time of a line: the wall-clock time of `local` as it stands, in
// `locale`'s own style with hour, minute and second only; a day-period marker
// (AM/PM) only where the locale counts hours on a 12-hour clock.
QString debugLogTime(const QDateTime& local, const QLocale& locale);

// The QLocale/QDateTime pattern behind debugLogTime, derived from a locale's
// long time format: the time zone dropped with the punctuation around it,
// fractions of a second dropped, seconds added where missing, and the
// day-period marker written in the locale's own letter case.
QString debugLogTimePattern(const QString& longTimeFormat);

// How values read inside messages, so every message site writes them alike.
// All of these are independent of the user's locale.
namespace logText {

// Decimal digits, "-" for negatives, no grouping.
template <typename Integer>
    requires(std::integral<Integer> && !std::same_as<Integer, bool>)
QString integer(Integer value)
{
    if constexpr (std::is_signed_v<Integer>)
        return QString::number(static_cast<qint64>(value));
    else
        return QString::number(static_cast<quint64>(value));
}

// Seconds truncated toward zero: 2.9 -> "2", -2.9 -> "-2". Every finite value
// is written exactly, however large. NaN and infinities read "0": a broken
// clock value should not produce a nonsense number of seconds.
QString wholeSeconds(double seconds);

// The shortest decimal that reads back as the same double, always with a
// fractional part or an exponent: 24.0, 31.5, -1.0, 0.0001. Magnitudes from
// 1e16 up (past the range where every integer is exact) and below 1e-4 use an
// exponent: 1e+20, 1.5e-07. Non-finite values read "nan", "inf", "-inf".
QString real(double value);

// printf's "%.1f" and "%.2f" in the C locale: always a decimal point, rounded
// from the exact binary value.
QString fixed1(double value);
QString fixed2(double value);

// "true" or "false".
QString flag(bool value);

// "(x, y, width, height)", each a real: "(812.0, 875.0, 24.0, 24.0)".
QString rectangle(const QRectF& rect);

} // namespace logText
