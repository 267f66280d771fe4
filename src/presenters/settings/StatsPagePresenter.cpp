/*
 * Builds everything the Stats page shows from the listening record. refresh takes a snapshot and,
 * on a worker, sums it for the chosen period and for the calendar year. When the result comes
 * back, refreshRows turns it into tile, station, song and artist lists. Each list is replaced only
 * when it differs, and changed is emitted only then. m_summing and m_again let one summary run at
 * a time, and a result for a period no longer chosen is dropped. The recap card (year, year
 * summary, top station's cover) is previewed on a worker only while on screen. It is rendered
 * again at export scale for copy and save.
 */
#include "StatsPagePresenter.h"


#include "look/ThemePalette.h"
#include "platform/time/BackgroundWork.h"
#include "platform/time/Clock.h"
#include "platform/files/SaveFile.h"
#include "radio/CoversStore.h"
#include "radio/Lineup.h"
#include "stats/RecapCard.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QLocale>
#include <QPointer>
#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace {

// Each list shows at most this many rows; minimumBar is the floor of shareBarWidth; exportScale
// sizes both the exported picture and the card's cover pixels.
constexpr qsizetype listLength = 5;
constexpr double minimumBar = 4;
constexpr double exportScale = 3;

// One song or artist row, keyed as the views read it.
QVariantMap textRow(int rank, const QString& title, const QString& detail, const QString& value)
{
    return {{QStringLiteral("rank"), rank},
            {QStringLiteral("title"), title},
            {QStringLiteral("detail"), detail},
            {QStringLiteral("value"), value}};
}

// The play count followed by a fixed sign character, e.g. 12 gives "12" and that sign.
QString playsText(int plays)
{
    return QString::number(plays) + QChar(0x00D7);
}

} // namespace

StatsPagePresenter::StatsPagePresenter(const Lineup& lineup, ListeningStats& stats, QObject* parent)
    : QObject(parent)
    , m_lineup(lineup)
    , m_stats(stats)
{
    // Entry and load changes always refresh, whether or not the page shows.
    for (auto signal : {&ListeningStats::entriesChanged, &ListeningStats::loadedChanged})
        connect(&stats, signal, this, &StatsPagePresenter::refresh);
    // The playing song's seconds tick constantly, so off screen they only mark m_currentMissed for
    // setOnScreen to catch up on.
    connect(&stats, &ListeningStats::currentChanged, this, [this] {
        if (m_onScreen)
            refresh();
        else
            m_currentMissed = true;
    });
    // Station names and covers come from the lineup, so its changes remake the rows.
    connect(&m_lineup, &Lineup::stationsChanged, this, &StatsPagePresenter::refresh);
    // Fills the lists before any view reads them; the preview waits, since the page starts off
    // screen.
    refresh();
}

void StatsPagePresenter::setOnScreen(bool onScreen)
{
    m_onScreen = onScreen;
    // std::exchange reads and clears the flag in one step, so a missed tick causes exactly one
    // refresh; otherwise only the preview is checked, which skips an unchanged card.
    if (onScreen && std::exchange(m_currentMissed, false))
        refresh();
    else if (onScreen)
        drawPreview();
}

void StatsPagePresenter::setPeriod(ListeningStats::Period period)
{
    // Choosing the shown period again emits nothing and sums nothing.
    if (period == m_period)
        return;
    m_period = period;
    // Emitted before refresh, so the picker moves at once while the rows follow when the summary
    // is back.
    Q_EMIT periodChanged();
    refresh();
}

QStringList StatsPagePresenter::periodLabels()
{
    QStringList labels;
    // Labels follow the order of ListeningStats::periods(), so label i matches choosePeriod(i) and
    // periodIndex.
    for (ListeningStats::Period period : ListeningStats::periods())
        labels.append(periodLabel(period));
    return labels;
}

QString StatsPagePresenter::periodLabel(ListeningStats::Period period)
{
    switch (period) {
    case ListeningStats::Period::Month:
        return QStringLiteral("This Month");
    case ListeningStats::Period::Year:
        return QStringLiteral("This Year");
    case ListeningStats::Period::All:
        return QStringLiteral("All Time");
    }
    // A value outside the enum gets an empty label.
    return {};
}

int StatsPagePresenter::periodIndex() const
{
    // indexOf gives -1 when m_period is not among the periods.
    return int(ListeningStats::periods().indexOf(m_period));
}

void StatsPagePresenter::choosePeriod(int index)
{
    const QList<ListeningStats::Period> periods = ListeningStats::periods();
    // An index outside the list, such as -1, is ignored.
    if (index >= 0 && index < periods.size())
        setPeriod(periods[index]);
}

void StatsPagePresenter::refresh()
{
    // The snapshot taken holds the playing song's seconds as they are now.
    m_currentMissed = false;
    // A refresh during a running sum only sets m_again; the running one re-runs once when done, so
    // a burst of changes costs at most one extra summary.
    if (m_summing) {
        m_again = true;
        return;
    }
    m_summing = true;
    struct Summaries {
        StatsSummary period;
        StatsSummary year;
        int yearNumber = 0;
    };
    BackgroundWork::runOn(
        BackgroundWork::pool(), this,
        [snapshot = m_stats.snapshot(), period = m_period] {
            Summaries made;
            made.period = ListeningStats::summaryForPeriod(snapshot, period);
            // When the period is already the year, its summary is reused rather than summed twice.
            made.year = period == ListeningStats::Period::Year
                ? made.period
                : ListeningStats::summaryForPeriod(snapshot, ListeningStats::Period::Year);
            // The card always shows this calendar year, in the record's zone.
            made.yearNumber = QDateTime::fromSecsSinceEpoch(qint64(snapshot.now), snapshot.zone).date().year();
            return made;
        },
        [this, period = m_period](const Summaries& made) {
            // Cleared before any re-run below, or that refresh would only set m_again again.
            m_summing = false;
            // If the period changed while summing, this result is discarded and a summary for the
            // new period follows.
            if (period == m_period) {
                m_summary = made.period;
                m_card.year = made.yearNumber;
                m_card.summary = made.year;
                refreshRows();
            } else {
                m_again = true;
            }
            if (std::exchange(m_again, false))
                refresh();
        });
}

void StatsPagePresenter::refreshRows()
{
    // The card's cover is the first station of the year summary, at export resolution; no stations
    // gives a null image.
    m_card.topCover = m_card.summary.stations.isEmpty() ? QImage()
                                                         : coverImage(m_card.summary.stations.first().id, cardCoverPixels());
    // A view remakes a list's rows whenever it is told of a change: it is told only
    // when what it shows differs (a showing again, or a cover file read again, mostly
    // finds the same rows).
    const auto tile = [](const QString& value, const QString& label) {
        return QVariantMap{{QStringLiteral("value"), value}, {QStringLiteral("label"), label}};
    };
    // QLocale groups the play count's digits; counts of exactly 1 take the singular label.
    QVariantList tiles{tile(Stats::durationText(m_summary.seconds), QStringLiteral("Listened")),
                       tile(QLocale().toString(m_summary.plays),
                            m_summary.plays == 1 ? QStringLiteral("Song") : QStringLiteral("Songs")),
                       tile(QString::number(m_summary.days),
                            m_summary.days == 1 ? QStringLiteral("Day") : QStringLiteral("Days"))};
    QVariantList songs;
    for (qsizetype i = 0; i < std::min(m_summary.songs.size(), listLength); ++i) {
        const StatsSummary::Row& row = m_summary.songs[i];
        songs.append(textRow(int(i + 1), row.name, row.detail, playsText(row.plays)));
    }
    QVariantList artists;
    for (qsizetype i = 0; i < std::min(m_summary.artists.size(), listLength); ++i) {
        const StatsSummary::Row& row = m_summary.artists[i];
        artists.append(textRow(int(i + 1), row.name, Stats::durationText(row.seconds), playsText(row.plays)));
    }
    bool changedRows = false;
    // Each built list replaces the stored one only when it differs, so a view is not told of a
    // change that shows nothing new.
    for (auto [list, made] : {std::pair{&m_tiles, &tiles}, std::pair{&m_songRows, &songs},
                              std::pair{&m_artistRows, &artists}}) {
        if (*list != *made) {
            *list = std::move(*made);
            changedRows = true;
        }
    }
    if (QVariantList stations = makeStationRows(); stations != m_stationRows) {
        m_stationRows = std::move(stations);
        changedRows = true;
    }
    // The year, emptiness and recap switch also drive changed; m_shownFacts starts empty, so the
    // first call always emits.
    const std::tuple shownFacts{m_card.year, empty(), recapEnabled()};
    if (changedRows || m_shownFacts != shownFacts) {
        m_shownFacts = shownFacts;
        Q_EMIT changed();
    }
    // Called even when nothing changed: drawPreview itself skips an unchanged card.
    drawPreview();
}

void StatsPagePresenter::drawPreview()
{
    // Off screen (the settings window is made ahead and kept) a listen kept at every
    // song change drew the card again, a picture nobody saw, on a worker whose malloc
    // arena kept what each left free: drawn when the page shows.
    if (!m_onScreen || m_drawnCard == m_card)
        return;
    // Recorded before drawing, so repeated calls for the same card queue no second render.
    m_drawnCard = m_card;
    // Drawing the card lays out text: far longer than a frame, so never on the main thread.
    const quint64 ticket = ++m_previewTicket;
    BackgroundWork::runOn(
        BackgroundWork::pool(), this,
        [card = m_card] {
            return renderRecapCard(card.year, card.summary, card.topCover, Palette::classicInk().color(),
                                   previewScale);
        },
        [this, ticket](const QImage& preview) {
            if (ticket != m_previewTicket)
                return;
            m_preview = preview;
            Q_EMIT recapPreviewChanged();
        });
}

bool StatsPagePresenter::empty() const
{
    // Under one second in the period counts as empty.
    return m_summary.seconds < 1;
}

QVariantList StatsPagePresenter::makeStationRows()
{
    const QList<StatsSummary::Row>& stations = m_summary.stations;
    // Shares are relative to the first row's seconds, e.g. 3600 then 1800 gives 1 and 0.5. With no
    // rows, or a first row of at most one second, the raw seconds are used instead.
    const double top = stations.isEmpty() ? 1.0 : stations.first().seconds;
    QVariantList rows;
    for (qsizetype i = 0; i < std::min(stations.size(), listLength); ++i) {
        const StatsSummary::Row& row = stations[i];
        rows.append(QVariantMap{{QStringLiteral("rank"), int(i + 1)},
                                {QStringLiteral("title"), row.name},
                                {QStringLiteral("value"), Stats::durationText(row.seconds)},
                                {QStringLiteral("share"), top > 1 ? row.seconds / top : row.seconds},
                                {QStringLiteral("cover"), coverImage(row.id)}});
    }
    return rows;
}

QString StatsPagePresenter::recapTitle() const
{
    // Shows year 0 until the first summary arrives.
    return QStringLiteral("Your %1 Recap").arg(m_card.year);
}

bool StatsPagePresenter::recapEnabled() const
{
    // Follows the year summary on the card, not the period's, so the recap can be on while the
    // chosen period is empty.
    return m_card.summary.seconds >= 1;
}

int StatsPagePresenter::cardCoverPixels()
{
    // Rounded up, so the cover is never drawn larger than its pixels.
    return int(std::ceil(Recap::coverSide * exportScale));
}

QImage StatsPagePresenter::coverImage(const QString& stationID, int side)
{
    const QList<Station>& stations = m_lineup.stations();
    const auto station = std::find_if(stations.begin(), stations.end(),
                                      [&](const Station& s) { return s.id == stationID; });
    // A station's own thumbnail wins; an unknown station or a null thumbnail falls back to its
    // cover file.
    if (station != stations.end()) {
        const QImage shown = station->shownThumbnail(side);
        if (!shown.isNull())
            return shown;
    }
    if (stationID.isEmpty())
        return {};
    // m_coverReads allows one read per station per showing; refreshRows calling back here finds
    // the id and starts no second read.
    if (!m_coverReads.contains(stationID)) {
        m_coverReads.insert(stationID);
        CoversStore::readCoverLater(stationID, [self = QPointer<StatsPagePresenter>(this), stationID,
                                                showing = m_showing](const QImage& image) {
            // An answer for an earlier showing is old news.
            if (!self || showing != self->m_showing)
                return;
            QImage& known = self->m_coverFiles[stationID];
            const bool differs = image != known;
            known = image;
            // Only a differing picture remakes the rows, so an identical re-read causes no further
            // work.
            if (differs)
                self->refreshRows();
        });
    }
    // The last showing's picture stands in until this showing's read answers.
    return m_coverFiles.value(stationID);
}

double StatsPagePresenter::shareBarWidth(double share, double columnWidth)
{
    // E.g. a share of 0.01 in a 200-wide column gives 2, raised to 4.
    return std::max(share * columnWidth, minimumBar);
}

void StatsPagePresenter::appeared()
{
    // Bumping the counter turns away answers to reads started in earlier showings.
    ++m_showing;
    m_coverReads.clear();
    refresh();
}

void StatsPagePresenter::confirmClearStats()
{
    // Without a confirm handler, nothing is asked and nothing cleared.
    if (!confirm)
        return;
    confirm(QStringLiteral("Clear all listening stats?"),
            QStringLiteral("Your hours, top songs and recap start again from zero. This can't be undone."),
            QStringLiteral("Clear Stats"), [self = QPointer<StatsPagePresenter>(this)] {
                if (self)
                    self->m_stats.clear();
            });
}

QImage StatsPagePresenter::renderExport(const RecapCardValue& card)
{
    // Reads only the card value passed in, so it can run on a worker.
    return renderRecapCard(card.year, card.summary, card.topCover, Palette::classicInk().color(), exportScale);
}

QString StatsPagePresenter::suggestedFileName(const RecapCardValue& card)
{
    // The file name carries the card's year.
    return QStringLiteral("Mivaro Recap %1.png").arg(card.year);
}

void StatsPagePresenter::copyRecapImage()
{
    if (!recapEnabled())
        return;
    // The card is copied at the click, so later record changes do not alter the picture.
    BackgroundWork::runOn(BackgroundWork::pool(), this, [card = m_card] { return renderExport(card); },
                          [this](const QImage& image) {
                              if (image.isNull())
                                  return;
                              // A copyImage handler takes precedence; otherwise the system
                              // clipboard is used only under a QGuiApplication, since qobject_cast
                              // gives null for a plain core application.
                              if (copyImage)
                                  copyImage(image);
                              else if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
                                  QGuiApplication::clipboard()->setImage(image);
                          });
}

void StatsPagePresenter::saveRecapImage()
{
    // Nothing happens without a recap or a save dialog handler.
    if (!recapEnabled() || !chooseSavePath)
        return;
    // The card as previewed now, whatever the record does while the dialog is open.
    chooseSavePath(suggestedFileName(m_card), [self = QPointer<StatsPagePresenter>(this),
                                               card = m_card](const std::optional<QString>& path) {
        if (!self)
            return;
        // A cancelled dialog still reports the save as ended, unsuccessfully.
        if (!path) {
            Q_EMIT self->saved(false);
            return;
        }
        // Drawing, encoding and writing take a while: on a worker. The file stays whole on failure.
        BackgroundWork::runOn(
            BackgroundWork::pool(), self.data(),
            [card, path = *path]() -> std::optional<QString> {
                const std::optional<QByteArray> png = recapPNGData(renderExport(card));
                if (!png)
                    return QStringLiteral("The picture couldn't be made.");
                // saveFile's result is the error text, none when written; it flows straight into
                // the handler below.
                return saveFile(path, *png);
            },
            [self](const std::optional<QString>& error) {
                // The alert is shown only when a handler is set, but saved is emitted either way.
                if (error && self->alert)
                    self->alert(QStringLiteral("Couldn't save the recap"), *error);
                Q_EMIT self->saved(!error);
            });
    });
}
