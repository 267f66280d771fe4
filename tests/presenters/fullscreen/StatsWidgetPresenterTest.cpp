/*
 * Checks the listening-stats widget's free helpers and then its presenter. The helpers roll a
 * period back on Berlin's local calendar, read a stored period value, and word the totals and
 * subtitles. The presenter runs over a ListeningStats built from a hand-written listens file. The
 * fixture sets the clock to noon on a Tuesday, writes three encoded listens to a yearly file in
 * the stats folder, then builds the stats over that folder. The period chosen through one
 * presenter is stored in the defaults and read back by every other presenter.
 */
#include "presenters/fullscreen/FullScreenState.h"
#include "presenters/fullscreen/widgets/StatsWidgetPresenter.h"

#include "support/RadioFixture.h"

#include "platform/files/Defaults.h"
#include "stats/ListeningStats.h"
#include "stats/StatsFile.h"

#include <QDir>
#include <QFile>

namespace stats_widget_presenter_test {

// Every moment in this file is Berlin wall-clock time, so a clock change alters the seconds
// between two moments but not their wall times.
const QTimeZone berlin("Europe/Berlin");

// Converts a Berlin wall-clock moment into epoch seconds held as a double.
EpochSeconds at(QDate day, QTime time)
{
    return double(QDateTime(day, time, berlin).toSecsSinceEpoch());
}

TEST(StatsWidgetPeriods, RollBackOnTheLocalCalendar)
{
    // A week or a month back keeps the wall-clock time, not a fixed count of seconds, so the week
    // across the spring change is an hour shorter in seconds. A month back from the 31st clamps to
    // the last day of February, the 29th in a leap year. All has no start.
    const struct {
        const char* name;
        StatsWidgetPeriod period;
        EpochSeconds now;
        std::optional<EpochSeconds> start;
    } cases[] = {
        {"a week across the spring clock change", StatsWidgetPeriod::Week, at({2026, 3, 31}, {12, 0}),
         at({2026, 3, 24}, {12, 0})},
        {"a week across the autumn clock change", StatsWidgetPeriod::Week, at({2026, 10, 28}, {8, 15}),
         at({2026, 10, 21}, {8, 15})},
        {"a month from the 31st to the end of February", StatsWidgetPeriod::Month, at({2026, 3, 31}, {12, 0}),
         at({2026, 2, 28}, {12, 0})},
        {"a month in a leap year", StatsWidgetPeriod::Month, at({2024, 3, 31}, {0, 30}), at({2024, 2, 29}, {0, 30})},
        {"a month over the new year", StatsWidgetPeriod::Month, at({2026, 1, 15}, {9, 0}), at({2025, 12, 15}, {9, 0})},
        {"all time", StatsWidgetPeriod::All, at({2026, 3, 31}, {12, 0}), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(statsPeriodStart(c.period, c.now, berlin), c.start) << c.name;
}

TEST(StatsWidgetPeriods, AnythingButWeekMonthOrAllReadsAsWeek)
{
    // Only the exact lower-case strings month and all are recognised. An empty value, another
    // case, a number or a list all give Week.
    const struct {
        QVariant stored;
        StatsWidgetPeriod period;
    } cases[] = {{QVariant(), StatsWidgetPeriod::Week},
                 {QStringLiteral("month"), StatsWidgetPeriod::Month},
                 {QStringLiteral("all"), StatsWidgetPeriod::All},
                 {QStringLiteral("year"), StatsWidgetPeriod::Week},
                 {QStringLiteral("Month"), StatsWidgetPeriod::Week},
                 {qint64(2), StatsWidgetPeriod::Week},
                 {QVariantList{QStringLiteral("all")}, StatsWidgetPeriod::Week}};
    for (const auto& c : cases)
        EXPECT_EQ(statsPeriodFromValue(c.stored), c.period) << qPrintable(c.stored.toString());
}

TEST(StatsWidgetTexts, TotalsAndSubtitles)
{
    // Under an hour the total is whole minutes, so 3580 s rounds to 60 min. From 3600 s it shows
    // hours with one decimal, singular while it reads 1.0: 3779 s is 1.0497 h and shows 1.0 hour,
    // while 3780 s is 1.05 h and shows 1.1 hours. 36000 s shows 10 with no decimal. Negative and
    // NaN totals read as 0 min.
    const struct {
        double seconds;
        const char* number;
        const char* unit;
    } totals[] = {{0, "0", "min"},       {-5, "0", "min"},         {3580, "60", "min"},
                  {3600, "1.0", "hour"}, {3779, "1.0", "hour"},    {3780, "1.1", "hours"},
                  {36000, "10", "hours"}, {std::nan(""), "0", "min"}};
    for (const auto& t : totals) {
        const auto [number, unit] = listeningTimeText(t.seconds);
        EXPECT_EQ(number, QString::fromUtf8(t.number)) << t.seconds;
        EXPECT_EQ(unit, QString::fromUtf8(t.unit)) << t.seconds;
    }

    const QLocale us(QLocale::English, QLocale::UnitedStates);
    StatsSummary jazz;
    // Jazz FM is the only station row, so subtitles built from this summary can name it as the
    // most listened.
    jazz.stations.append(StatsSummary::Row{QStringLiteral("P1"), QStringLiteral("Jazz FM"), {}, 100, 1});
    // With nothing played, the wording differs between All and a limited period. 0.5 s with no
    // plays and no station still reads as nothing played, while 20 s with a station lists 0 songs.
    // Counts use the US grouping, so 1234 shows as 1,234.
    const struct {
        double seconds;
        int plays;
        bool station;
        StatsWidgetPeriod period;
        const char* text;
    } subtitles[] = {
        {0.5, 0, false, StatsWidgetPeriod::All, "Nothing played yet"},
        {0, 0, false, StatsWidgetPeriod::Week, "Nothing played in that time"},
        {0, 0, false, StatsWidgetPeriod::Month, "Nothing played in that time"},
        {40, 1, true, StatsWidgetPeriod::Week, "1 song · mostly Jazz FM"},
        {20, 0, true, StatsWidgetPeriod::Week, "0 songs · mostly Jazz FM"},
        {9e5, 1234, false, StatsWidgetPeriod::All, "1,234 songs"},
    };
    for (const auto& s : subtitles) {
        StatsSummary summary = s.station ? jazz : StatsSummary{};
        summary.seconds = s.seconds;
        summary.plays = s.plays;
        EXPECT_EQ(statsSubtitle(summary, s.period, us), QString::fromUtf8(s.text));
    }
}

// Listens written by hand around a month end and the spring clock change; the
// clock on Tuesday 31 March 2026, 12:00 in Berlin.
class StatsWidgetTest : public RadioFixture {
protected:
    StatsWidgetTest()
    {
        // Moves the fake clock forward by the gap to Tuesday noon in Berlin before the radio is
        // made.
        time.advance(at({2026, 3, 31}, {12, 0}) - time.now());
        makeRadio();
        // The stats read the yearly file kept in this folder under the data home.
        const QString folder = environment.dataHome() + QStringLiteral("/Mivaro/Stats");
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/2026.jsonl"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // Makes one listen of the given length at a Berlin moment, with a fixed song and artist.
        const auto listen = [](QDate day, QTime time, double seconds, const char* station) {
            return ListenEntry{QString::fromUtf8(station), QString::fromUtf8(station), QStringLiteral("Song"),
                               QStringLiteral("Ann"), at(day, time), seconds};
        };
        // The week starts at noon on the 24th, so only the 12:30 Jazz listen counts: 1200 s, 20
        // min. The month starts at noon on 28 February, taking both listens of the 24th (1800 s,
        // 30 min) but not the one on the 27th. All time adds that one for 4800 s, 1.3 hours,
        // mostly Rock FM with 3600 s.
        for (const ListenEntry& entry : {listen({2026, 2, 27}, {20, 0}, 3000, "Rock FM"),
                                         listen({2026, 3, 24}, {11, 30}, 600, "Rock FM"),
                                         listen({2026, 3, 24}, {12, 30}, 1200, "Jazz FM")})
            file.write(StatsFile::encode(entry));
        file.close();
        // The stats are built only after the file is closed, and the Berlin zone sets the period
        // boundaries.
        stats = std::make_unique<ListeningStats>(*radio, folder, berlin);
        time.advance(0);
    }
    // The stats go before the fixture tears down the radio they were built over.
    ~StatsWidgetTest() override { stats.reset(); }

    FullScreenState state;
    std::unique_ptr<ListeningStats> stats;
};

TEST_F(StatsWidgetTest, ThePeriodChoosesTheListensAndIsSharedThroughTheDefaults)
{
    StatsWidgetPresenter widget(*stats, state, nullptr, QLocale(QLocale::English, QLocale::UnitedStates));
    // A second presenter with the default locale shows that a choice made in one presenter reaches
    // the other through the defaults.
    StatsWidgetPresenter other(*stats, state);
    const struct {
        const char* period;
        const char* caption;
        const char* number;
        const char* unit;
        const char* subtitle;
    } cases[] = {
        {"week", "Listened · Last 7 days", "20", "min", "1 song · mostly Jazz FM"},
        {"month", "Listened · Last month", "30", "min", "2 songs · mostly Jazz FM"},
        {"all", "Listened · All time", "1.3", "hours", "3 songs · mostly Rock FM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.period);
        // Hiding the controls before choosing lets the check below prove that choose brings them
        // back.
        state.showControls();
        time.advance(FullScreenState::hideAfter + 1);
        widget.choose(QString::fromUtf8(c.period));
        time.advance(0);  // all time is worked out on the pool
        EXPECT_TRUE(state.controlsShown());
        // The choice is stored under statsPeriodKey as the same lower-case string.
        EXPECT_EQ(Defaults::standard().stringValue(statsPeriodKey), QString::fromUtf8(c.period));
        EXPECT_EQ(widget.caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(widget.numberText(), QString::fromUtf8(c.number));
        EXPECT_EQ(widget.unitText(), QString::fromUtf8(c.unit));
        EXPECT_EQ(widget.subtitle(), QString::fromUtf8(c.subtitle));
        EXPECT_EQ(other.numberText(), widget.numberText()) << "every stats widget follows";
        // Exactly one chip must be marked selected for each period.
        int selected = 0;
        for (const QVariant& chip : widget.chips())
            selected += chip.toMap().value(QStringLiteral("selected")).toBool() ? 1 : 0;
        EXPECT_EQ(selected, 1);
    }
    EXPECT_EQ(widget.chips().at(2).toMap().value(QStringLiteral("title")), QStringLiteral("ALL"));

    // A stored period of another type reads as the week.
    Defaults::standard().setInteger(statsPeriodKey, 1);
    // An integer is not a recognised string, so the period falls back to Week and the total back
    // to 20 min.
    EXPECT_EQ(widget.period(), StatsWidgetPeriod::Week);
    EXPECT_EQ(widget.numberText(), QStringLiteral("20"));
}

} // namespace stats_widget_presenter_test
