/*
 * Checks the recap card's texts, list limits, box layout and rendering. Each test runs with the
 * default locale set to US English, so numbers print with comma grouping such as "1,234". TearDown
 * puts back the locale that SetUp saved, so later tests keep their own. fullYear() gives the
 * layout and rendering tests one crowded summary whose long names and overlong lists push every
 * box to its limits. Pixel checks scale card points by three, the factor the rendered image uses.
 */
#include "stats/RecapCard.h"

#include "look/ThemePalette.h"

#include <QColor>
#include <QImage>
#include <QLocale>

#include <gtest/gtest.h>

namespace recap_card_test {

QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// Id and name both come from the one text. The defaults of 600 seconds and 3 plays make a row that
// counts.
StatsSummary::Row row(const char* name, const char* detail = "", double seconds = 600, int plays = 3)
{
    return {S(name), S(name), S(detail), seconds, plays};
}

// A busy year with long names, to push every box to its limits.
StatsSummary fullYear()
{
    StatsSummary summary;
    // 45360 s is 12.6 hours, which the hours text rounds to "13".
    summary.seconds = 45360;
    summary.plays = 123456;
    summary.days = 287;
    summary.favoriteTime = S("Late nights");
    summary.stations = {row("The Longest Named Evening Station of Quiet Songs and Slow Records"), row("Jazz")};
    // Eight songs and eight artists, more than the five the card shows.
    for (int i = 0; i < 8; ++i)
        summary.songs << row("A Song With A Title Long Enough Not To Fit On One Line Of The Card", "Some Artist");
    for (int i = 0; i < 8; ++i)
        summary.artists << row("An Artist With Quite A Long Name");
    return summary;
}

class RecapCardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The default is saved before it is replaced, so TearDown can restore it.
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override { QLocale::setDefault(m_locale); }

private:
    QLocale m_locale;
};

TEST_F(RecapCardTest, TextsFollowTheirNumbers)
{
    EXPECT_EQ(Recap::titleText(2026), S("My 2026 on the radio"));
    EXPECT_EQ(Recap::badgeText(2026), S("RECAP 2026"));

    // The word follows the number as printed.
    const struct {
        double seconds;
        const char* hours;
    } hours[] = {{0, "0.0 hours"}, {3744, "1.0 hour"}, {3780, "1.1 hours"}, {45360, "13 hours"}};
    for (const auto& c : hours) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(Stats::hoursText(c.seconds) + u' ' + Recap::hoursWord(c.seconds), S(c.hours));
    }

    const struct {
        int plays;
        int days;
        std::optional<QString> favourite;
        const char* line;
    } plays[] = {
        {0, 0, std::nullopt, "0 songs on 0 days"},
        {1, 1, S("Late nights"), "1 songs on 1 day, mostly late nights"},
        {1234, 2, S("Mornings"), "1,234 songs on 2 days, mostly mornings"},
    };
    // "songs" stays plural even for one play, while "day" goes singular. With no favourite time
    // the ", mostly …" clause is left out, and a favourite is lowercased inside the line.
    for (const auto& c : plays) {
        SCOPED_TRACE(c.line);
        StatsSummary summary;
        summary.plays = c.plays;
        summary.days = c.days;
        summary.favoriteTime = c.favourite;
        EXPECT_EQ(Recap::playsLine(summary), S(c.line));
    }
}

TEST_F(RecapCardTest, ListsStopAtFive)
{
    StatsSummary summary;
    // An empty summary gives no rows and a null artists line.
    EXPECT_EQ(Recap::songRowCount(summary), 0);
    EXPECT_EQ(Recap::artistsLine(summary), QString());
    summary.songs = {row("a"), row("b"), row("c")};
    summary.artists = {row("Solo")};
    EXPECT_EQ(Recap::songRowCount(summary), 3);
    EXPECT_EQ(Recap::artistsLine(summary), S("Solo"));
    summary = fullYear();
    summary.artists = {row("A"), row("B"), row("C"), row("D"), row("E"), row("F")};
    EXPECT_EQ(Recap::songRowCount(summary), 5);
    // Only the first five names are kept. They are joined by a no-break space, a middle dot and
    // two spaces.
    EXPECT_EQ(Recap::artistsLine(summary), S("A\u00A0\u00B7  B\u00A0\u00B7  C\u00A0\u00B7  D\u00A0\u00B7  E"));
}

TEST_F(RecapCardTest, BoxesShowOnlyWhatTheYearHas)
{
    StatsSummary shortListens;
    shortListens.seconds = 40;
    shortListens.days = 1;
    shortListens.favoriteTime = S("Evenings");
    shortListens.stations = {row("Jazz", "", 40, 0)};

    const struct {
        const char* name;
        StatsSummary summary;
        bool station, songs, artists;
    } cases[] = {
        {"empty year", StatsSummary{}, false, false, false},
        {"only short listens", shortListens, true, false, false},
        {"full year", fullYear(), true, true, true},
    };
    // The footer ends 22 points above the card's bottom, the same margin as on the left and right.
    const double bottom = Recap::cardSize.height() - 22;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Recap::Layout layout = Recap::layout(2026, c.summary);
        EXPECT_EQ(!layout.station.isNull(), c.station);
        EXPECT_EQ(!layout.songs.isNull(), c.songs);
        EXPECT_EQ(!layout.artists.isNull(), c.artists);
        EXPECT_DOUBLE_EQ(layout.footer.bottom(), bottom);
        // Top to bottom without overlap, all above the footer and inside the card.
        double above = 0;
        // Each block present must start at or below the previous block's bottom. A null block is
        // skipped, so a missing box leaves no gap check behind.
        for (const QRectF& block : {layout.header, layout.title, layout.listening, layout.station, layout.songs,
                                    layout.artists, layout.footer}) {
            if (block.isNull())
                continue;
            EXPECT_GT(block.height(), 0);
            EXPECT_GE(block.top(), above);
            EXPECT_GE(block.left(), 22);
            EXPECT_LE(block.right(), Recap::cardSize.width() - 22);
            above = block.bottom();
        }
    }
}

TEST_F(RecapCardTest, SongWithoutArtistHasOnlyItsTitleLine)
{
    StatsSummary withArtist;
    withArtist.songs = {row("Song", "Artist")};
    StatsSummary withoutArtist;
    withoutArtist.songs = {row("Song")};
    // The artist line adds height, so a song without one gets a shorter box.
    EXPECT_LT(Recap::layout(2026, withoutArtist).songs.height(), Recap::layout(2026, withArtist).songs.height());
}

TEST_F(RecapCardTest, RendersAtThreeTimesAndSavesAsPNG)
{
    const QImage card = renderRecapCard(2026, fullYear(), QImage(), Palette::classicInk().color());
    // Three times the card's size in points.
    ASSERT_EQ(card.size(), QSize(1080, 1920));
    const std::optional<QByteArray> png = recapPNGData(card);
    ASSERT_TRUE(png);
    // PNG data always begins with this signature.
    EXPECT_TRUE(png->startsWith("\x89PNG"));
    EXPECT_EQ(QImage::fromData(*png).size(), QSize(1080, 1920));

    // A null image yields no PNG data, and a scale of zero yields a null card.
    EXPECT_FALSE(recapPNGData(QImage()));
    EXPECT_TRUE(renderRecapCard(2026, fullYear(), QImage(), Qt::black, 0).isNull());
}

TEST_F(RecapCardTest, CoverOrPlaceholderFillsTheCoverSquare)
{
    const StatsSummary summary = fullYear();
    const QRectF station = Recap::layout(2026, summary).station;
    ASSERT_FALSE(station.isNull());
    // The cover square at the box's leading edge, centred on its height; in pixels at 3.
    const QPointF centre(station.left() + 12 + 27, station.center().y());
    const auto pixel = [](const QImage& image, QPointF point) {
        // Converts a card point to the pixel that covers it at scale three.
        return image.pixelColor((point * 3).toPoint());
    };
    const QColor ink = Palette::classicInk().color();

    // The picture is taller than wide. It is filled into the square, so it reaches the square's
    // corners, not just its middle.
    QImage red(40, 80, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QImage covered = renderRecapCard(2026, summary, red, ink);
    EXPECT_EQ(pixel(covered, centre), QColor(Qt::red));
    // Filled: the tall picture covers the square's corners too, inside the outline.
    EXPECT_EQ(pixel(covered, centre + QPointF(-22, 22)), QColor(Qt::red));

    // Without a cover: the paper gradient in the corners, the symbol's ink in the middle.
    const QImage placeholder = renderRecapCard(2026, summary, QImage(), ink);
    const QColor corner = pixel(placeholder, centre + QPointF(-22, -22));
    // A corner that is neither white nor ink shows the gradient behind the placeholder symbol.
    EXPECT_NE(corner, QColor(Qt::white));
    EXPECT_NE(corner, ink);
    int inkPixels = 0;
    // Samples a 25 by 25 grid around the centre. More than ten pixels exactly in ink means the
    // symbol was drawn.
    for (int dy = -12; dy <= 12; ++dy) {
        for (int dx = -12; dx <= 12; ++dx) {
            if (pixel(placeholder, centre + QPointF(dx, dy)) == ink)
                ++inkPixels;
        }
    }
    EXPECT_GT(inkPixels, 10);
}

} // namespace recap_card_test
