/*
 * Checks StatsPagePresenter, which turns the listening records held by ListeningStats into summary
 * tiles, ranked station, song and artist rows, station covers and a yearly recap card drawn as an
 * image. Each test writes its records with StatsFile::append first and only then calls make(),
 * which builds ListeningStats over that folder and the presenter on top of it, so records written
 * later count only after another make(). Summaries, cover reads, recap drawing and PNG encoding
 * finish later, so tests call settle() before checking their results. The presenter's hooks for
 * the clipboard, alerts, save dialogs and confirmations are replaced by lambdas that record what
 * they are given.
 */
#include "presenters/settings/StatsPagePresenter.h"

#include "presenters/settings/ManagedStationRow.h"
#include "radio/CoversStore.h"
#include "radio/Lineup.h"
#include "radio/Radio.h"
#include "radio/Tuner.h"
#include "stats/StatsFile.h"
#include "support/RadioFixture.h"
#include "support/SkewedClock.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSignalSpy>
#include <QVariantMap>

namespace stats_page_presenter_test {

// 2026-01-01 00:00:00 UTC.
constexpr EpochSeconds newYear2026 = 1767225600;
// Seconds in a day, kept as a double so multiples add straight onto EpochSeconds; 180 * day is
// 15,552,000 s.
constexpr double day = 86400;

// Sets only id and name, so the station has neither a custom nor an automatic cover.
Station makeStation(const QString& id, const QString& name)
{
    Station station;
    station.id = id;
    station.name = name;
    return station;
}

// A 40×40 image in one colour; tests tell which cover came back by reading a single pixel of it.
QImage filled(Qt::GlobalColor color)
{
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// A radio with the stations "Jazz FM" (A1) and "Rock FM" (B2), a record in UTC
// written beforehand, and a wall clock set in the middle of 2026.
class StatsPagePresenterTest : public RadioFixture {
protected:
    // The lineup keeps Station::placeholder() ahead of the two real stations. Now is put 180 days
    // past newYear2026, so records dated from newYear2026 on fall in the current year and earlier
    // ones in the year before. The US English locale fixes number formatting, such as the grouped
    // 1,234 in the songs tile.
    StatsPagePresenterTest()
    {
        makeRadio();
        radio->lineup().setStations({Station::placeholder(), makeStation("A1", "Jazz FM"), makeStation("B2", "Rock FM")});
        setNow(newYear2026 + 180 * day);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // The presenter was built on *stats, so it is destroyed first; the locale goes back to C so
    // later tests format as before.
    ~StatsPagePresenterTest() override
    {
        page.reset();
        stats.reset();
        QLocale::setDefault(QLocale::c());
    }

    // Both write() and make() use this folder, so ListeningStats reads exactly what the test
    // wrote.
    QString folder() const { return environment.dataHome() + QStringLiteral("/Mivaro/Stats"); }
    // The skew is the gap between the wanted moment and the test clock, so the SkewedClock reads
    // that moment now and still moves whenever time.advance() moves the test clock.
    void setNow(EpochSeconds moment) { clock.skew = moment - time.now(); }
    // Records are laid out in UTC, the same zone make() gives ListeningStats, so day and year
    // boundaries agree; append returns nullopt when it succeeds.
    void write(const QString& station, const QString& name, const QString& title, const QString& artist,
               EpochSeconds start, double seconds)
    {
        ASSERT_EQ(StatsFile::append(folder(), {station, name, title, artist, start, seconds}, QTimeZone::utc()), std::nullopt);
    }
    // Each call replaces the earlier stats and presenter, which is how records written after a
    // first make() come to count.
    StatsPagePresenter& make()
    {
        stats = std::make_unique<ListeningStats>(*radio, folder(), QTimeZone::utc());
        time.advance(0);
        page = std::make_unique<StatsPagePresenter>(radio->lineup(), *stats);
        // The clipboard and alert hooks only record their arguments; one alert adds two entries,
        // the message and then the info.
        page->copyImage = [this](const QImage& image) { copied.append(image); };
        page->alert = [this](const QString& message, const QString& info) { alerts << message << info; };
        settle();  // the summaries come back
        return *page;
    }
    // A row without the key yields an empty string, because QMap::value returns an invalid
    // QVariant.
    static QStringList column(const QVariantList& rows, const char* key)
    {
        QStringList out;
        for (const QVariant& row : rows)
            out.append(row.toMap().value(QLatin1String(key)).toString());
        return out;
    }
    // The save dialog is answered at once with path, where nullopt stands for a cancel, and each
    // suggested name is recorded. Exactly one saved signal is expected per save, and its bool
    // argument is returned.
    bool save(const std::optional<QString>& path)
    {
        page->chooseSavePath = [this, path](const QString& suggested, std::function<void(std::optional<QString>)> done) {
            suggestions.append(suggested);
            done(path);
        };
        QSignalSpy saved(page.get(), &StatsPagePresenter::saved);
        page->saveRecapImage();
        settle();  // the encoding and the write come back
        EXPECT_EQ(saved.size(), 1);
        return saved.value(0).value(0).toBool();
    }

    // Declared before stats and page, so the installed clock outlives both; while the Scope lives,
    // code asking for the shared Clock gets the skewed one.
    SkewedClock clock{time};
    SharedInstance<Clock>::Scope clockInstalled{clock};
    std::unique_ptr<ListeningStats> stats;
    std::unique_ptr<StatsPagePresenter> page;
    QList<QImage> copied;
    QStringList alerts, suggestions;
};

// The only record lies ten days before newYear2026, outside the period shown first, so every tile
// reads zero.
TEST_F(StatsPagePresenterTest, AnEmptyPeriodShowsZeroTilesNothingHereYetAndADisabledRecap)
{
    write("A1", "Jazz FM", "Old", "Ann", newYear2026 - 10 * day, 0.5);
    StatsPagePresenter& p = make();
    p.setOnScreen(true);
    settle();
    EXPECT_EQ(column(p.tiles(), "value"), (QStringList{"0 min", "0", "0"}));
    EXPECT_EQ(column(p.tiles(), "label"), (QStringList{"Listened", "Songs", "Days"}));
    EXPECT_TRUE(p.empty());
    EXPECT_FALSE(p.recapEnabled());
    EXPECT_EQ(p.recapTitle(), QStringLiteral("Your 2026 Recap"));
    EXPECT_EQ(p.recapPreview().size(), QSize(360, 640));  // the empty recap is still shown
    // With the recap disabled, copyRecapImage hands nothing to copyImage.
    p.copyRecapImage();
    EXPECT_TRUE(copied.isEmpty());
}

// One record of 40 s shows as 1 min, with the singular labels Song and Day. Then 1233 more plays
// of the same song, one a day on the days before newYear2026, make 1234 plays on 1234 distinct
// days: the songs tile groups its digits under the US locale, the days tile does not.
TEST_F(StatsPagePresenterTest, TilesGroupSongsButNeverDaysAndSayOneInTheSingular)
{
    write("A1", "Jazz FM", "Blue", "Ann", newYear2026 + day, 40);
    StatsPagePresenter& one = make();
    EXPECT_EQ(column(one.tiles(), "value"), (QStringList{"1 min", "1", "1"}));
    EXPECT_EQ(column(one.tiles(), "label"), (QStringList{"Listened", "Song", "Day"}));

    for (int i = 0; i < 1233; ++i)
        write("A1", "Jazz FM", "Blue", "Ann", newYear2026 - (i + 1) * day, 40);
    // A fresh make() reads the new records; period index 2 is Period::All, as the next check
    // confirms.
    make().choosePeriod(2);
    settle();
    EXPECT_EQ(page->period(), ListeningStats::Period::All);
    // mid(1) skips the Listened tile.
    EXPECT_EQ(column(page->tiles(), "value").mid(1), (QStringList{"1,234", "1234"}));
    EXPECT_EQ(column(page->tiles(), "label").mid(1), (QStringList{"Songs", "Days"}));
}

// Seconds per station are A1 3600, the six D4 records 186, B2 36 and C3 10. C3's 10 s make no
// play, so Skip is no song and Bea no artist, yet C3 still ranks as a station. D4 shows under its
// last record's name, Station 5. Eight songs reach a play, and the list is cut to five.
TEST_F(StatsPagePresenterTest, TheListsRankCutToFiveAndDrawShares)
{
    const EpochSeconds t = newYear2026 + 10 * day;
    write("A1", "Jazz FM", "Blue", "Ann", t, 3600);
    write("B2", "Rock FM", "Loud", "", t + 4000, 36);
    write("C3", "Gone FM", "Skip", "Bea", t + 5000, 10);  // no play, still a station
    for (int i = 0; i < 6; ++i)
        write("D4", QStringLiteral("Station %1").arg(i), QStringLiteral("Song %1").arg(i), "Cy", t + 6000 + i * 100, 31);
    StatsPagePresenter& p = make();

    const QVariantList stations = p.stationRows();
    ASSERT_EQ(stations.size(), 4);
    EXPECT_EQ(column(stations, "title"), (QStringList{"Jazz FM", "Station 5", "Rock FM", "Gone FM"}));
    EXPECT_EQ(column(stations, "rank"), (QStringList{"1", "2", "3", "4"}));
    // Shares are relative to the top station: A1 gets 1.0 and C3 10/3600, about 0.0028.
    EXPECT_EQ(stations[0].toMap().value("share").toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(stations[3].toMap().value("share").toDouble(), 10.0 / 3600);
    // On a 300-pixel bar that share would be under one pixel wide, yet the bar is 4 wide; a share
    // of 1 fills all 300.
    EXPECT_EQ(StatsPagePresenter::shareBarWidth(10.0 / 3600, 300), 4);
    EXPECT_EQ(StatsPagePresenter::shareBarWidth(1, 300), 300);

    const QVariantList songs = p.songRows();
    EXPECT_EQ(songs.size(), 5);
    EXPECT_EQ(column(songs, "title").first(), QStringLiteral("Blue"));
    EXPECT_EQ(column(songs, "value").first(), QStringLiteral("1×"));
    EXPECT_TRUE(column(songs, "title").contains(QStringLiteral("Loud")));
    const qsizetype loud = column(songs, "title").indexOf(QStringLiteral("Loud"));
    EXPECT_EQ(column(songs, "detail")[loud], QString());  // no artist, no detail line
    // Artists rank by plays, not seconds: Cy's six plays of 31 s (186 s, shown as 3 min) come
    // above Ann's single hour-long play. Loud's empty artist makes no artist row.
    const QVariantList artists = p.artistRows();
    EXPECT_EQ(column(artists, "title"), (QStringList{"Cy", "Ann"}));
    EXPECT_EQ(column(artists, "value"), (QStringList{"6×", "1×"}));
    EXPECT_EQ(column(artists, "detail"), (QStringList{"3 min", "1.0 h"}));
}

// Both stations have under a second, so the shares come out as their own seconds, 0.8 and 0.5, not
// the 1.0 and 0.625 that dividing by the top station's 0.8 s would give.
TEST_F(StatsPagePresenterTest, ATopStationOfASecondOrLessSharesItsOwnSeconds)
{
    write("A1", "Jazz FM", "Blue", "Ann", newYear2026 + day, 0.8);
    write("B2", "Rock FM", "Loud", "Bo", newYear2026 + day + 10, 0.5);
    StatsPagePresenter& p = make();
    EXPECT_EQ(p.songRows().size(), 0);  // listening, but no song reached a play
    const QVariantList stations = p.stationRows();
    ASSERT_EQ(stations.size(), 2);
    EXPECT_DOUBLE_EQ(stations[0].toMap().value("share").toDouble(), 0.8);
    EXPECT_DOUBLE_EQ(stations[1].toMap().value("share").toDouble(), 0.5);
}

// One record lies 100 days before newYear2026 (600 s) and one 170 days after it (120 s); the card
// counts only the second, which is in the current year.
TEST_F(StatsPagePresenterTest, TheRecapAlwaysShowsThisYearWhateverThePeriod)
{
    write("A1", "Jazz FM", "Blue", "Ann", newYear2026 - 100 * day, 600);
    write("B2", "Rock FM", "Loud", "Bo", newYear2026 + 170 * day, 120);
    StatsPagePresenter& p = make();
    const StatsSummary year = p.recapCard().summary;
    EXPECT_EQ(year.seconds, 120);
    for (int index : {0, 2}) {
        p.choosePeriod(index);
        settle();
        EXPECT_EQ(p.recapCard().summary, year);
        EXPECT_EQ(p.recapTitle(), QStringLiteral("Your 2026 Recap"));
    }
    // The loop ends on index 2, Period::All, so the page's summary holds both records: 600 + 120 =
    // 720 s.
    EXPECT_EQ(p.summary().seconds, 720);
    EXPECT_TRUE(p.recapEnabled());
}

// A1 carries its own red cover, C3 is off the dial with a stored blue file, D4's file holds text
// that is no image, and B2 has neither.
TEST_F(StatsPagePresenterTest, CoversComeFromTheStationElseItsFileReadOncePerShowing)
{
    Station withCover = makeStation("A1", "Jazz FM");
    withCover.customCover = filled(Qt::red);
    radio->lineup().setStations({Station::placeholder(), withCover, makeStation("B2", "Rock FM")});
    ASSERT_TRUE(CoversStore::writeCover(QStringLiteral("C3"), filled(Qt::blue)));
    // D4's file is written with QFile directly, which creates no folders, so the covers folder is
    // made first.
    QDir().mkpath(CoversStore::coversFolder());
    QFile bad(CoversStore::coverFilePath(QStringLiteral("D4")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly) && bad.write("not a picture") > 0);
    bad.close();
    StatsPagePresenter& p = make();

    // A station's own cover comes back at the first call, without a settle.
    EXPECT_EQ(p.coverImage(QStringLiteral("A1")).pixelColor(5, 5), QColor(Qt::red));
    // Off the dial: the stored file arrives later; one that is no picture, or an id
    // that is no hexadecimal id, stays the placeholder.
    for (const QString& id : {QStringLiteral("C3"), QStringLiteral("D4"), QStringLiteral("../../etc/x"),
                              QString(10000, u'z')})
        EXPECT_TRUE(p.coverImage(id).isNull());
    // Once the reads finish, C3 shows its file, while D4's unreadable file and B2, a dial station
    // without a cover, stay null.
    settle();
    EXPECT_EQ(p.coverImage(QStringLiteral("C3")).pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_TRUE(p.coverImage(QStringLiteral("D4")).isNull());
    EXPECT_TRUE(p.coverImage(QStringLiteral("B2")).isNull());

    // Read once per showing: a changed file shows at the next showing only.
    ASSERT_TRUE(CoversStore::writeCover(QStringLiteral("C3"), filled(Qt::green)));
    // Rewriting the file alone changes nothing within the same showing.
    EXPECT_EQ(p.coverImage(QStringLiteral("C3")).pixelColor(5, 5), QColor(Qt::blue));
    // appeared() starts a new showing; the next request reads the file again, and the new colour
    // shows once that read completes.
    p.appeared();
    p.coverImage(QStringLiteral("C3"));
    settle();
    EXPECT_EQ(p.coverImage(QStringLiteral("C3")).pixelColor(5, 5), QColor(Qt::green));
}

TEST_F(StatsPagePresenterTest, AMosaicCoverIsMadeAtTheSizeEachPlaceDrawsIt)
{
    Station jazz = makeStation("A1", "Jazz FM");
    // The mosaic puts the first artwork at the top left and the fourth at the bottom right, which
    // the corner pixels checked below rely on.
    jazz.autoCover = StationMosaic::fromArtworks({filled(Qt::red), filled(Qt::blue), filled(Qt::green), filled(Qt::yellow)});
    radio->lineup().setStations({Station::placeholder(), jazz, makeStation("B2", "Rock FM")});
    write("A1", "Jazz FM", "Blue", "Ann", newYear2026 + day, 600);
    StatsPagePresenter& p = make();

    // A row's cover is the station list's thumbnail, the card's the size the export
    // draws; neither is the 480-pixel picture, and both keep the mosaic's corners.
    const struct {
        const char* place;
        QImage cover;
        int side;
    } places[] = {
        {"row", p.stationRows().value(0).toMap().value(QStringLiteral("cover")).value<QImage>(), 64},
        {"card", p.recapCard().topCover, 162},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.place);
        EXPECT_EQ(place.cover.size(), QSize(place.side, place.side));
        EXPECT_EQ(place.cover.pixelColor(2, 2), QColor(Qt::red));
        EXPECT_EQ(place.cover.pixelColor(place.side - 3, place.side - 3), QColor(Qt::yellow));
    }
    // The row's cover is the very image the managed station list makes for the same station and
    // style.
    EXPECT_EQ(places[0].cover, ManagedStationRow::thumbnail(jazz, CoverStyle::Mosaic));
}

TEST_F(StatsPagePresenterTest, TheRecapIsCopiedAndSavedAsA1080By1920Png)
{
    write("A1", "Jazz FM", "Blue", "Ann", newYear2026 + day, 600);
    StatsPagePresenter& p = make();
    // The copy is drawn on a worker, so copyImage is called only after settle, with the full
    // 1080×1920 image.
    p.copyRecapImage();
    EXPECT_TRUE(copied.isEmpty());  // drawn on a worker first
    settle();
    ASSERT_EQ(copied.size(), 1);
    EXPECT_EQ(copied.first().size(), QSize(1080, 1920));

    const QString path = environment.root() + QStringLiteral("/Mivaro Recap 2026.png");
    // A cancelled dialog reports saved as false and writes nothing; both saves are offered the
    // same suggested name, which carries the recap's year.
    EXPECT_FALSE(save(std::nullopt));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(save(path));
    EXPECT_EQ(suggestions, (QStringList{"Mivaro Recap 2026.png", "Mivaro Recap 2026.png"}));
    // The written file is read back to check it is a PNG at full size.
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), QByteArray("png"));
    EXPECT_EQ(reader.size(), QSize(1080, 1920));
    EXPECT_TRUE(alerts.isEmpty());

    // A folder that cannot be written: the alert with the reason.
    QFile blocker(environment.root() + QStringLiteral("/blocker"));
    // A plain file named blocker stands where a folder would have to be, so blocker/recap.png
    // cannot be created; the save fails with one alert, its title and then a non-empty reason.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(save(environment.root() + QStringLiteral("/blocker/recap.png")));
    ASSERT_EQ(alerts.size(), 2);
    EXPECT_EQ(alerts[0], QStringLiteral("Couldn't save the recap"));
    EXPECT_FALSE(alerts[1].isEmpty());
}

// The preview is drawn only while the page is on screen, and once drawn it is 360×640.
TEST_F(StatsPagePresenterTest, ThePreviewIsDrawnOnAWorkerAndTheLastOneStaysUntilTheNextIsReady)
{
    write("A1", "Jazz FM", "Blue", "Ann", newYear2026 + day, 600);
    StatsPagePresenter& p = make();
    EXPECT_TRUE(p.recapPreview().isNull()) << "off screen, no card is drawn";
    p.setOnScreen(true);
    settle();
    const QImage placeholderCover = p.recapPreview();
    ASSERT_EQ(placeholderCover.size(), QSize(360, 640));

    // The top station gets a cover: the rows change at once, the card a moment later.
    QList<QImage> previewsAtChange;
    // Each changed emission records the preview shown at that moment; every one must still be the
    // old card, because the new card comes from a worker and arrives with recapPreviewChanged.
    QObject::connect(&p, &StatsPagePresenter::changed, [&] { previewsAtChange.append(p.recapPreview()); });
    QSignalSpy drawn(&p, &StatsPagePresenter::recapPreviewChanged);
    Station withCover = makeStation("A1", "Jazz FM");
    withCover.customCover = filled(Qt::red);
    radio->lineup().setStations({Station::placeholder(), withCover, makeStation("B2", "Rock FM")});
    settle();
    ASSERT_FALSE(previewsAtChange.isEmpty());
    for (const QImage& shown : previewsAtChange)
        EXPECT_EQ(shown, placeholderCover);
    EXPECT_FALSE(drawn.isEmpty());
    EXPECT_NE(p.recapPreview(), placeholderCover);
    EXPECT_EQ(p.recapPreview().size(), QSize(360, 640));
}

TEST_F(StatsPagePresenterTest, ShowingThePageAgainRemakesNoRowsUntilWhatTheyShowChanges)
{
    // C3 is off the dial: its cover file is read again at every showing.
    ASSERT_TRUE(CoversStore::writeCover(QStringLiteral("C3"), filled(Qt::blue)));
    write("A1", "Jazz FM", "Blue", "Ann", newYear2026 + day, 600);
    // With 300 s against A1's 600 s, C3 is the second station row.
    write("C3", "Gone FM", "Red", "Bo", newYear2026 + 2 * day, 300);
    StatsPagePresenter& p = make();
    p.setOnScreen(true);
    settle();  // the cover file arrives
    ASSERT_EQ(p.stationRows().value(1).toMap().value(QStringLiteral("cover")).value<QImage>().pixelColor(5, 5),
              QColor(Qt::blue));

    // A view remakes every row of a list it is told changed: a showing again over the
    // same record, with the same cover file read again, tells it nothing.
    QSignalSpy changed(&p, &StatsPagePresenter::changed);
    QSignalSpy drawn(&p, &StatsPagePresenter::recapPreviewChanged);
    // The two settle() calls give any follow-up step a round of its own, so the zero counts below
    // are not just work still under way.
    p.appeared();
    settle();
    settle();
    EXPECT_EQ(changed.size(), 0);
    EXPECT_EQ(drawn.size(), 0);

    // What the rows show changes: a new cover file (the last one shows until it is
    // read), then the top station's own cover, which the card shows too.
    ASSERT_TRUE(CoversStore::writeCover(QStringLiteral("C3"), filled(Qt::green)));
    p.appeared();
    settle();
    settle();
    // Only C3's row changed; the card shows the top station, A1, so no new card is drawn.
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(p.stationRows().value(1).toMap().value(QStringLiteral("cover")).value<QImage>().pixelColor(5, 5),
              QColor(Qt::green));
    EXPECT_EQ(drawn.size(), 0);
    Station withCover = makeStation("A1", "Jazz FM");
    withCover.customCover = filled(Qt::red);
    // A1, the top station, now has its own cover, so both the rows and the card change, once each.
    radio->lineup().setStations({Station::placeholder(), withCover, makeStation("B2", "Rock FM")});
    settle();
    settle();
    EXPECT_EQ(changed.size(), 2);
    EXPECT_EQ(drawn.size(), 1);
}

// The record lies two days before newYear2026 and now is 2 s before it, so the card is drawn for
// the year before.
TEST_F(StatsPagePresenterTest, JustAfterNewYearsMidnightTheCardKeepsTheYearItWasDrawnFor)
{
    write("A1", "Jazz FM", "Blue", "Ann", newYear2026 - 2 * day, 600);
    setNow(newYear2026 - 2);
    StatsPagePresenter& p = make();
    EXPECT_EQ(p.recapTitle(), QStringLiteral("Your 2025 Recap"));
    time.advance(5);  // past midnight; nothing in the record changed
    // Saved after midnight, the suggested name still carries the card's year, since nothing has
    // redrawn the card.
    EXPECT_TRUE(save(environment.root() + QStringLiteral("/recap.png")));
    EXPECT_EQ(suggestions, QStringList{"Mivaro Recap 2025.png"});
    // Drawn again in the new year: a new card for the new year.
    p.refresh();
    settle();
    EXPECT_EQ(p.recapTitle(), QStringLiteral("Your 2026 Recap"));
    EXPECT_FALSE(p.recapEnabled());
}

TEST_F(StatsPagePresenterTest, ClearingAsksFirstAndOnlyTheDestructiveChoiceClears)
{
    write("A1", "Jazz FM", "Blue", "Ann", newYear2026 + day, 600);
    StatsPagePresenter& p = make();
    std::function<void()> confirmed;
    QStringList asked;
    // The hook records its three texts and keeps the yes callback without calling it, like a
    // dialog left open.
    p.confirm = [&](const QString& message, const QString& info, const QString& action, std::function<void()> yes) {
        asked << message << info << action;
        confirmed = std::move(yes);
    };
    p.confirmClearStats();
    EXPECT_EQ(asked, (QStringList{"Clear all listening stats?",
                                  "Your hours, top songs and recap start again from zero. This can't be undone.",
                                  "Clear Stats"}));
    EXPECT_FALSE(p.empty());  // not answered, or cancelled: nothing changes
    confirmed();
    time.advance(0);
    EXPECT_TRUE(p.empty());
    EXPECT_FALSE(p.recapEnabled());
}

// No records are written, so everything the summary can show comes from the song in progress: the
// tuner is on, playing and tuned to A1 with a live title and artist.
TEST_F(StatsPagePresenterTest, ThePlayingSongsSecondsAreFollowedOnlyWhileThePageIsOnScreen)
{
    StatsPagePresenter& p = make();
    const auto listened = [&] { return p.summary().seconds; };
    radio->tuner().setIsOn(true);
    radio->tuner().musicState().setMusicPlaying(true);
    radio->tuner().setTunedID(QStringLiteral("A1"));
    radio->tuner().musicState().setLiveTitle(QStringLiteral("Blue"));
    radio->tuner().musicState().setLiveArtist(QStringLiteral("Ann"));
    // Each tick advances the test clock by ListeningStats::tickSeconds and then settles, so that
    // tick's work finishes.
    const auto listenFor = [&](int ticks) {
        for (int i = 0; i < ticks; ++i) {
            time.advance(ListeningStats::tickSeconds);
            settle();
        }
    };

    // Off screen, the seconds of the song in progress make nothing.
    listenFor(3);
    // ListeningStats counts the current song even while the page is off screen; only the page does
    // not take it up.
    ASSERT_TRUE(stats->current());
    ASSERT_GT(stats->current()->seconds, 0);
    EXPECT_EQ(listened(), 0);

    // Coming on screen catches up at once, then every tick shows.
    p.setOnScreen(true);
    settle();
    EXPECT_EQ(listened(), stats->current()->seconds);
    listenFor(1);
    EXPECT_EQ(listened(), stats->current()->seconds);

    // Off screen again: the page keeps what it last showed.
    p.setOnScreen(false);
    // The page keeps what it last showed while off screen, even as ListeningStats keeps counting.
    const double shown = listened();
    listenFor(2);
    EXPECT_EQ(listened(), shown);
    EXPECT_GT(stats->current()->seconds, shown);
}

} // namespace stats_page_presenter_test
