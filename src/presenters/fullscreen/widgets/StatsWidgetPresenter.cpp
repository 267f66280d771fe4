/*
 * Works out the listening-time summary for the stats corner, plus free helpers that name, store
 * and date its three periods. The period lives in Defaults under statsPeriodKey, so each presenter
 * reads it there and refreshes when that key changes; choose writes it. Week and month summaries
 * are computed on this thread, while all time is computed on the background pool from a snapshot.
 * A request counter drops stale replies, and show turns each summary into number, unit and
 * subtitle strings.
 */
#include "StatsWidgetPresenter.h"

#include "presenters/fullscreen/FullScreenLook.h"
#include "presenters/fullscreen/FullScreenState.h"

#include "platform/time/BackgroundWork.h"
#include "platform/files/Defaults.h"
#include "stats/ListeningStats.h"

#include <QDateTime>
#include <QVariantMap>

#include <cmath>

namespace {

// One row per period: its stored text, its long title and its chip label.
struct PeriodNames {
    StatsWidgetPeriod period;
    const char16_t* text;
    const char16_t* title;
    const char16_t* shortTitle;
};

// The periods in the order of their chips.
constexpr PeriodNames periodNames[] = {
    {StatsWidgetPeriod::Week, u"week", u"Last 7 days", u"7D"},
    {StatsWidgetPeriod::Month, u"month", u"Last month", u"1M"},
    {StatsWidgetPeriod::All, u"all", u"All time", u"All"},
};

// Every enum value has a row, so the fallback to the first row (week) only covers a value outside
// the enum.
const PeriodNames& namesOf(StatsWidgetPeriod period)
{
    for (const PeriodNames& names : periodNames) {
        if (names.period == period)
            return names;
    }
    return periodNames[0];
}

} // namespace

QString statsPeriodText(StatsWidgetPeriod period)
{
    return QString::fromUtf16(namesOf(period).text);
}

StatsWidgetPeriod statsPeriodFromValue(const QVariant& value)
{
    // Only a string is matched; a number or any other type falls to week.
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        for (const PeriodNames& names : periodNames) {
            if (text == QStringView(names.text))
                return names.period;
        }
    }
    return StatsWidgetPeriod::Week;
}

QString statsPeriodTitle(StatsWidgetPeriod period)
{
    return QString::fromUtf16(namesOf(period).title);
}

QString statsPeriodShortTitle(StatsWidgetPeriod period)
{
    return QString::fromUtf16(namesOf(period).shortTitle);
}

std::optional<EpochSeconds> statsPeriodStart(StatsWidgetPeriod period, EpochSeconds now, const QTimeZone& zone)
{
    if (period == StatsWidgetPeriod::All)
        return std::nullopt;
    // Seconds become whole milliseconds, rounded down, and are read in the given zone so addDays
    // and addMonths step on that zone's calendar.
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::floor(now * 1000)), zone);
    // Calendar steps keep the wall time: a week back across a clock change is 167 or
    // 169 hours; a month back from 31 March is the last day of February.
    const QDateTime start = period == StatsWidgetPeriod::Week ? local.addDays(-7) : local.addMonths(-1);
    // If the calendar step gives an invalid date, fixed spans are used: 7 × 86400 s for the week,
    // 30 × 86400 s for the month.
    if (!start.isValid())
        return now - (period == StatsWidgetPeriod::Week ? 7 : 30) * 86400.0;
    return static_cast<EpochSeconds>(start.toMSecsSinceEpoch()) / 1000.0;
}

std::pair<QString, QString> listeningTimeText(double seconds)
{
    // Written as a negation so NaN also takes the minutes branch, where NaN or negative seconds
    // give "0" and 1799 s rounds to "30".
    if (!(seconds >= 3600))
        return {QString::number(std::llround(seconds > 0 ? seconds / 60 : 0.0)), QStringLiteral("min")};
    // At 3600 s the ratio is 1.0, so "hour"; 3780 s is exactly 1.05 h and already reads "hours".
    return {Stats::hoursText(seconds), seconds / 3600 < 1.05 ? QStringLiteral("hour") : QStringLiteral("hours")};
}

QString statsSubtitle(const StatsSummary& summary, StatsWidgetPeriod period, const QLocale& locale)
{
    // The negation also catches NaN; anything under one second counts as nothing played.
    if (!(summary.seconds >= 1))
        return period == StatsWidgetPeriod::All ? QStringLiteral("Nothing played yet")
                                                : QStringLiteral("Nothing played in that time");
    // The locale formats larger counts, so they get its digit grouping.
    QString text = summary.plays == 1 ? QStringLiteral("1 song") : locale.toString(summary.plays) + QStringLiteral(" songs");
    if (!summary.stations.isEmpty())
        text += QStringLiteral(" · mostly ") + summary.stations.first().name;
    return text;
}

StatsWidgetPresenter::StatsWidgetPresenter(ListeningStats& stats, FullScreenState& state, QObject* parent,
                                           const QLocale& locale)
    : QObject(parent)
    , m_stats(stats)
    , m_state(state)
    , m_locale(locale)
{
    // Both a changed record and a change to the current listen redo the summary.
    connect(&stats, &ListeningStats::entriesChanged, this, &StatsWidgetPresenter::refresh);
    connect(&stats, &ListeningStats::currentChanged, this, &StatsWidgetPresenter::refresh);
    // Every stats widget shares the period, wherever it was changed.
    connect(&Defaults::standard(), &Defaults::valueChanged, this, [this](const QString&, const QString& key) {
        if (key == statsPeriodKey)
            refresh();
    });
    // Filled at construction so the strings are set before the first signal arrives.
    refresh();
}

void StatsWidgetPresenter::setLive(bool live)
{
    if (live == m_live)
        return;
    m_live = live;
    Q_EMIT liveChanged();
}

StatsWidgetPeriod StatsWidgetPresenter::period() const
{
    return statsPeriodFromValue(Defaults::standard().value(statsPeriodKey));
}

QVariantList StatsWidgetPresenter::chips() const
{
    QVariantList chips;
    const StatsWidgetPeriod current = period();
    for (const PeriodNames& names : periodNames) {
        const StatsWidgetPeriod each = names.period;
        // The chip title is the short title upper-cased by the locale: "7D", "1M", "ALL".
        chips.append(QVariantMap{{QStringLiteral("period"), statsPeriodText(each)},
                                 {QStringLiteral("title"), m_locale.toUpper(statsPeriodShortTitle(each))},
                                 {QStringLiteral("help"), statsPeriodTitle(each)},
                                 {QStringLiteral("selected"), each == current}});
    }
    return chips;
}

QColor StatsWidgetPresenter::accent() const
{
    return fullScreenAccent().color();
}

QColor StatsWidgetPresenter::ink() const
{
    return fullScreenInk().color();
}

void StatsWidgetPresenter::choose(const QString& period)
{
    m_state.showControls();
    // Round-tripping through statsPeriodFromValue stores only one of the three texts; an unknown
    // string is saved as "week".
    Defaults::standard().setString(statsPeriodKey, statsPeriodText(statsPeriodFromValue(period)));
}

void StatsWidgetPresenter::refresh()
{
    const StatsWidgetPeriod shown = period();
    // Every call bumps the counter, week and month included, so a pending all-time reply is
    // dropped once the period moves to week or month.
    const quint64 request = ++m_requests;
    if (shown != StatsWidgetPeriod::All) {
        // A week or a month of a heavy year takes a few milliseconds.
        show(m_stats.summarySince(statsPeriodStart(shown, Clock::shared().now(), m_stats.timeZone())), shown);
        return;
    }
    // Every listen ever takes longer than a frame: worked out on the pool over the
    // shared list, the last result showing meanwhile. The listen in progress joins it
    // there: added here, it would copy the whole record on this thread.
    BackgroundWork::runOn(
        BackgroundWork::pool(), this,
        [snapshot = m_stats.snapshot()] { return ListeningStats::summaryForPeriod(snapshot, ListeningStats::Period::All); },
        [this, request](const StatsSummary& summary) {
            // A reply whose request number is no longer the latest is discarded, so an older
            // answer never replaces a newer one.
            if (request == m_requests)
                show(summary, StatsWidgetPeriod::All);
        });
}

void StatsWidgetPresenter::show(const StatsSummary& summary, StatsWidgetPeriod shown)
{
    auto [number, unit] = listeningTimeText(summary.seconds);
    m_number = std::move(number);
    m_unit = std::move(unit);
    m_subtitle = statsSubtitle(summary, shown, m_locale);
    Q_EMIT changed();
}
