/*
 * Tests the station strip in two layers. The StripCovers and OnAirDotPresenter formulas turn a
 * cover's distance from the needle into size, fade, colour, offset and tap area, pick its picture
 * and blink the on-air dot. A StationStripPresenter built over a radio's lineup, tuner, dial
 * motion and art is then checked as it follows the dial, wraps short lineups, moves covers by the
 * swipe tip's lean only while the tip plays, and keeps its fixed cover slots matching the covers
 * list, telling a slot only when what it shows changes.
 */
#include "presenters/player/StationStripPresenter.h"

#include "look/ThemePalette.h"
#include "radio/DialMotion.h"
#include "radio/Lineup.h"
#include "radio/Radio.h"
#include "radio/Station.h"
#include "radio/Tuner.h"
#include "support/RadioFixture.h"

#include <QVariantMap>

#include <gtest/gtest.h>

#include <array>
#include <numeric>

namespace station_strip_presenter_test {

// Tolerance for the floating-point formulas, whose offsets build on 82.24 pt per station.
constexpr double epsilon = 1e-9;
// 2001-01-01 00:00:00 UTC in Unix seconds.
constexpr double blinkEpoch = 978307200;

// Expected readings for one cover at signed distance d from the needle.
struct CoverCase {
    double d;
    double scale;
    double opacity;
    double saturation;
    double offset;
    double outline;
    double shadow;
    bool centre;
};

TEST(StationStripFormulas, CoverNumbersFollowTheDistanceFromTheNeedle)
{
    // Scale drops by 0.26 and opacity by 0.42 per station; saturation drops by 0.5 up to one
    // station and then holds. At d 0.5 this gives 1 - 0.13 = 0.87, 1 - 0.21 = 0.79, 1 - 0.25 =
    // 0.75 and an offset of 82.24 × 0.5 = 41.12. Past one station the offset grows by 58.4 per
    // station, so d 2 gives 82.24 + 58.4 = 140.64.
    const CoverCase cases[] = {
        {0, 1, 1, 1, 0, 1.8, 1, true},
        {-0.49, 1 - 0.26 * 0.49, 1 - 0.42 * 0.49, 1 - 0.5 * 0.49, -82.24 * 0.49, 1.8, 1, true},
        // Half a station away is no longer the centre cover.
        {0.5, 0.87, 0.79, 0.75, 41.12, 1.2, 0, false},
        {1, 0.74, 0.58, 0.5, 82.24, 1.2, 0, false},
        {-1, 0.74, 0.58, 0.5, -82.24, 1.2, 0, false},
        // Beyond one station the steps are narrower and saturation stays at half.
        {1.5, 0.61, 0.37, 0.5, 82.24 + 29.2, 1.2, 0, false},
        {2, 0.48, 0.16, 0.5, 140.64, 1.2, 0, false},
        // Scale stops shrinking at 2; opacity bottoms out at 0.
        {-2.5, 0.48, 0, 0.5, -(82.24 + 87.6), 1.2, 0, false},
    };
    for (const CoverCase& c : cases) {
        SCOPED_TRACE(c.d);
        // Every formula except the offset takes the unsigned distance; the offset keeps the side.
        const double a = std::abs(c.d);
        EXPECT_NEAR(StripCovers::coverScale(a), c.scale, epsilon);
        EXPECT_NEAR(StripCovers::coverOpacity(a), c.opacity, epsilon);
        EXPECT_NEAR(StripCovers::coverSaturation(a), c.saturation, epsilon);
        EXPECT_NEAR(StripCovers::coverOffset(c.d), c.offset, epsilon);
        EXPECT_EQ(StripCovers::outlineWidth(a), c.outline);
        EXPECT_EQ(StripCovers::shadowOpacity(a), c.shadow);
        EXPECT_EQ(StripCovers::isCentre(a), c.centre);
        // The nearer the cover, the larger its z.
        EXPECT_EQ(StripCovers::coverZ(a), -a);
    }
}

// Ten stations, the needle at 5 + fraction: how many covers are drawn.
TEST(StationStripFormulas, FiveCoversAtRestAndSixNearlyHalfWay)
{
    const struct {
        double fraction;
        int drawn;
    } cases[] = {{0, 5}, {0.4, 5}, {0.45, 6}, {0.5, 6}, {0.55, 6}, {0.6, 5}, {0.99, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fraction);
        QList<double> offsets;
        for (int i = 0; i < 10; ++i)
            offsets.append(i - 5 - c.fraction);
        // With the needle at 5 + fraction, station i sits at i - 5 - fraction. At rest five covers
        // are drawn, and a sixth joins only while the fraction is between 0.45 and 0.55.
        EXPECT_EQ(StripCovers::layoutCovers(offsets, 400).size(), c.drawn);
    }
    // Covers 2.6 stations away on either side are not laid out, and neither is a NaN offset, so
    // the list is empty.
    EXPECT_TRUE(StripCovers::layoutCovers({2.6, -2.6, std::nan("")}, 400).isEmpty());
}

TEST(StationStripFormulas, LayoutPlacesCoversAroundTheCentreInListOrder)
{
    // Offset 3 is dropped; the other covers keep the list's order and their indices.
    const QList<StripCovers::CoverLayout> covers = StripCovers::layoutCovers({3, -1, 0, 1.5}, 300);
    ASSERT_EQ(covers.size(), 3);
    EXPECT_EQ(covers[0].index, 1);
    EXPECT_EQ(covers[1].index, 2);
    EXPECT_EQ(covers[2].index, 3);
    EXPECT_NEAR(covers[0].centre.x(), 150 - 82.24, epsilon);
    // The centre cover stands at half the width (150) and 44 pt down, the middle of its 84-pt
    // square from 2 to 86.
    EXPECT_EQ(covers[1].centre, QPointF(150, 44));
    EXPECT_TRUE(covers[1].isCentre);
    // hitRect is the unscaled square around that centre: 150 - 42 = 108 across, 44 - 42 = 2 down.
    EXPECT_EQ(covers[1].hitRect(), QRectF(108, 2, 84, 84));
    // A side cover's tap area is its drawn, shrunken square.
    EXPECT_NEAR(covers[0].hitRect().width(), 84 * 0.74, epsilon);
}

TEST(StationStripFormulas, TapsHitTheDrawnShrunkenSquares)
{
    const QList<StripCovers::CoverLayout> covers = StripCovers::layoutCovers({-1, 0, 1}, 200);
    const double left = 100 - 82.24;  // the left cover's centre; its drawn half side is 31.08
    EXPECT_EQ(StripCovers::coverAt(covers, QPointF(left + 30, 44)), 0);
    // Inside the unscaled 84-pt square but outside the drawn cover.
    EXPECT_EQ(StripCovers::coverAt(covers, QPointF(left + 32, 44)), std::nullopt);
    EXPECT_EQ(StripCovers::coverAt(covers, QPointF(100 - 41, 44)), 1);
    // y 1 is above the centre cover's top at 2, so no cover is hit.
    EXPECT_EQ(StripCovers::coverAt(covers, QPointF(100, 1)), std::nullopt);
    // 44 + 31 is 31 below the middle, just inside the right cover's drawn half side of 31.08.
    EXPECT_EQ(StripCovers::coverAt(covers, QPointF(100 + 82.24, 44 + 31)), 2);
}

// The square's side marks which of a station's covers a test got back.
QImage picture(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

TEST(StationStripFormulas, CoverShowsTheStylesPictureElseInitials)
{
    Station full;
    full.id = QStringLiteral("F000000000000001");
    full.name = QStringLiteral("Full");
    full.customCover = picture(1);
    full.musicCover = picture(2);
    full.autoCover = picture(3);

    Station autoOnly = full;
    autoOnly.customCover = QImage();
    autoOnly.musicCover = QImage();

    Station bare = autoOnly;
    bare.autoCover = QImage();

    using Content = StripCovers::CoverContent;
    // The placeholder's content is power.
    EXPECT_EQ(StripCovers::coverContent(Station::placeholder(), CoverStyle::AppleMusic), Content::Power);
    // Without a style of its own, a custom picture wins over the app's default.
    EXPECT_EQ(StripCovers::coverPicture(full, CoverStyle::AppleMusic).width(), 1);
    // Widths 1, 2 and 3 stand for the custom, music and auto pictures. A station's own style
    // overrides the app's Custom, picking music for AppleMusic, auto for Mosaic and custom for
    // Custom.
    const struct {
        CoverStyle own;
        int width;
    } owned[] = {{CoverStyle::AppleMusic, 2}, {CoverStyle::Mosaic, 3}, {CoverStyle::Custom, 1}};
    for (const auto& c : owned) {
        Station station = full;
        station.coverStyle = c.own;
        EXPECT_EQ(StripCovers::coverPicture(station, CoverStyle::Custom).width(), c.width);
    }
    // With only the auto picture every style falls back to it, and with no picture at all every
    // style shows initials.
    for (CoverStyle style : {CoverStyle::AppleMusic, CoverStyle::Custom, CoverStyle::Mosaic}) {
        SCOPED_TRACE(coverStyleText(style).toStdString());
        EXPECT_EQ(StripCovers::coverPicture(autoOnly, style).width(), 3);
        EXPECT_EQ(StripCovers::coverContent(autoOnly, style), Content::Picture);
        EXPECT_EQ(StripCovers::coverContent(bare, style), Content::Initials);
    }
    // The content is told without drawing the picture: it must agree with the picture
    // for every mix of pictures, own style and app default.
    for (int mix = 0; mix < 8 * 4; ++mix) {
        // Bits 0 to 2 of mix add the custom, music and auto pictures, and mix / 8 picks no own
        // style or one of the three, giving 32 mixes.
        Station station = bare;
        if (mix & 1)
            station.customCover = picture(1);
        if (mix & 2)
            station.musicCover = picture(2);
        if (mix & 4)
            station.autoCover = StationMosaic::fromArtworks({picture(8), picture(9), picture(10), picture(11)});
        const int own = mix / 8;  // none, then each style
        if (own > 0)
            station.coverStyle = std::array{CoverStyle::AppleMusic, CoverStyle::Custom, CoverStyle::Mosaic}[own - 1];
        for (CoverStyle style : {CoverStyle::AppleMusic, CoverStyle::Custom, CoverStyle::Mosaic}) {
            SCOPED_TRACE(testing::Message() << "mix " << mix << ", " << coverStyleText(style).toStdString());
            // The content is Picture exactly when the picture is non-null.
            EXPECT_EQ(StripCovers::coverContent(station, style) == Content::Picture,
                      !StripCovers::coverPicture(station, style).isNull());
        }
    }
}

TEST(StationStripFormulas, OnAirDotBlinksFromAbsoluteTime)
{
    // Each 0.7 s phase counted from blinkEpoch alternates: even phases dim to 0.35 and odd ones
    // show 1.0, so 0.71 s is phase 1 and -0.1 s is phase -1.
    const struct {
        double since;
        double opacity;
    } cases[] = {{0, 0.35}, {0.69, 0.35}, {0.71, 1.0}, {1.39, 1.0}, {1.41, 0.35}, {-0.1, 1.0}, {-0.72, 0.35}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.since);
        EXPECT_EQ(OnAirDotPresenter::opacity(blinkEpoch + c.since), c.opacity);
    }
    // Two dots read at different moments of one phase agree.
    const double now = 1'800'000'000;
    const qint64 phase = OnAirDotPresenter::phase(now, 0.7);
    // phase * 0.7 + 0.35 lands in the middle of the same phase, so counting again returns that
    // phase.
    EXPECT_EQ(OnAirDotPresenter::phase(blinkEpoch + phase * 0.7 + 0.35, 0.7), phase);
}

TEST(StationStripFormulas, OnAirPhaseCountsPeriodsOfTheGivenLength)
{
    const struct {
        double since;
        double period;
        qint64 phase;
    } cases[] = {
        // Full screen's 0.8 s.
        {0, 0.8, 0}, {0.79, 0.8, 0}, {0.81, 0.8, 1}, {1.61, 0.8, 2}, {-0.1, 0.8, -1}, {-0.81, 0.8, -2},
        {8, 0.8, 10}, {0.75, 0.7, 1},
        // Nothing to count with.
        {5, 0, 0}, {5, -0.8, 0}, {5, qQNaN(), 0}, {qQNaN(), 0.8, 0}, {qInf(), 0.8, 0}, {1e300, 0.8, 0},
        {5, 1e-300, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.since << " s, period " << c.period);
        // The phase is the floor of the seconds since blinkEpoch divided by the period: 8 / 0.8
        // gives 10 and -0.81 / 0.8 gives -2. A zero, negative, NaN or vanishing period gives 0, as
        // does a NaN, infinite or huge time.
        EXPECT_EQ(OnAirDotPresenter::phase(blinkEpoch + c.since, c.period), c.phase);
    }
    // The two-argument opacity uses the period it is given: 0.75 s is phase 0 of 0.8 s, and 0.85 s
    // is phase 1.
    EXPECT_EQ(OnAirDotPresenter::opacity(blinkEpoch + 0.75, 0.8), 0.35);
    EXPECT_EQ(OnAirDotPresenter::opacity(blinkEpoch + 0.85, 0.8), 1.0);
}

TEST(StationStripFormulas, SwipeTipNeedsEveryCondition)
{
    // The tip is active with the first flag true, the second false, a count of 2 and the last flag
    // false. Flipping any one flag, or a count of 1, turns it off.
    EXPECT_TRUE(StationStripPresenter::swipeTipActive(true, false, 2, false));
    EXPECT_FALSE(StationStripPresenter::swipeTipActive(false, false, 5, false));
    EXPECT_FALSE(StationStripPresenter::swipeTipActive(true, true, 5, false));
    EXPECT_FALSE(StationStripPresenter::swipeTipActive(true, false, 1, false));
    EXPECT_FALSE(StationStripPresenter::swipeTipActive(true, false, 5, true));
}

// ----- The presenter over a radio

Station namedStation(int n, const QString& name)
{
    Station station;
    station.id = playlistID(n);
    station.name = name;
    return station;
}

class StationStripPresenterTest : public RadioFixture {
protected:
    // Puts the placeholder at index 0 ahead of the real stations, so real[k] sits at index k + 1.
    // It then focuses the entry nearest pos, wrapping round the lineup.
    Radio& radioWith(const QList<Station>& real, double pos = 0)
    {
        Radio& r = makeRadio();
        QList<Station> stations{Station::placeholder()};
        stations.append(real);
        r.lineup().setStations(stations);
        r.dialMotion().setPos(pos);
        r.lineup().setFocused(int(std::lround(pos)) % int(stations.size()));
        return r;
    }

    // "Station 1" to "Station <count>".
    static QList<Station> numberedStations(int count)
    {
        QList<Station> stations;
        for (int i = 1; i <= count; ++i)
            stations.append(namedStation(i, QStringLiteral("Station %1").arg(i)));
        return stations;
    }

    static QVariantMap entry(const StationStripPresenter& strip, int index)
    {
        for (const QVariant& value : strip.covers()) {
            const QVariantMap map = value.toMap();
            if (map.value(QStringLiteral("index")).toInt() == index)
                return map;
        }
        // An entry that is not drawn reads as an empty map.
        return {};
    }
};

TEST_F(StationStripPresenterTest, OnlyThePlaceholderShowsTheOffCoverAndNoTip)
{
    Radio& r = radioWith({});
    StationStripPresenter strip(r.lineup(), r.tuner(), r.dialMotion(), r.stationArt(), environment.appearance());
    strip.setWidth(300);
    strip.setSwipeTipWanted(true);
    // With the placeholder alone, one cover is drawn, in the middle of the 300-pt strip.
    ASSERT_EQ(strip.covers().size(), 1);
    const QVariantMap off = entry(strip, 0);
    EXPECT_EQ(off.value(QStringLiteral("content")).toString(), QStringLiteral("power"));
    EXPECT_EQ(off.value(QStringLiteral("x")).toDouble(), 150);
    EXPECT_TRUE(off.value(QStringLiteral("isCentre")).toBool());
    EXPECT_EQ(strip.focusedName(), QStringLiteral("Radio Off"));
    EXPECT_FALSE(strip.showsOnAirDot());
    // The tip stays off even though it is wanted.
    EXPECT_FALSE(strip.swipeTipPlays());
}

TEST_F(StationStripPresenterTest, TwoEntriesWrapSoEachIsDrawnOnce)
{
    Radio& r = radioWith({namedStation(1, QStringLiteral("Jazz FM"))}, 0.3);
    StationStripPresenter strip(r.lineup(), r.tuner(), r.dialMotion(), r.stationArt(), environment.appearance());
    strip.setWidth(200);
    ASSERT_EQ(strip.covers().size(), 2);
    // At pos 0.3 entry 0 sits 0.3 left of the needle and entry 1 sits 0.7 to the right, not also
    // 1.3 to the left, so each is drawn once.
    EXPECT_NEAR(entry(strip, 0).value(QStringLiteral("x")).toDouble(), 100 - 82.24 * 0.3, epsilon);
    EXPECT_NEAR(entry(strip, 1).value(QStringLiteral("x")).toDouble(), 100 + 82.24 * 0.7, epsilon);
    EXPECT_EQ(entry(strip, 1).value(QStringLiteral("initials")).toString(), QStringLiteral("JF"));
}

TEST_F(StationStripPresenterTest, FollowsTheDial)
{
    const QList<Station> real = numberedStations(6);
    Radio& r = radioWith(real, 3);
    StationStripPresenter strip(r.lineup(), r.tuner(), r.dialMotion(), r.stationArt(), environment.appearance());
    strip.setWidth(400);
    // Seven entries with the needle on 3 draw five covers; moving the needle to 3.5 draws six.
    EXPECT_EQ(strip.covers().size(), 5);
    EXPECT_EQ(strip.focusedName(), QStringLiteral("Station 3"));

    int changes = 0;
    QObject::connect(&strip, &StationStripPresenter::coversChanged, [&] { ++changes; });
    // Moving the dial alone must refresh the covers.
    r.dialMotion().setPos(3.5);
    EXPECT_GT(changes, 0);
    EXPECT_EQ(strip.covers().size(), 6);
    EXPECT_FALSE(strip.acceptsDrop(3));
    EXPECT_FALSE(strip.acceptsDrop(4));
}

TEST_F(StationStripPresenterTest, TheSlotsAreToldOnlyWhenWhatTheyShowMoves)
{
    const QList<Station> real = numberedStations(12);
    Radio& r = radioWith(real, 3);
    StationStripPresenter strip(r.lineup(), r.tuner(), r.dialMotion(), r.stationArt(), environment.appearance());
    strip.setWidth(400);
    int changes = 0;
    QObject::connect(&strip, &StationStripPresenter::coversChanged, [&] { ++changes; });

    // A station far from the needle renamed (a library arriving): no slot shows it.
    r.lineup().changeSoon(real[8].id, [](Station& s) { s.name = QStringLiteral("Far Away"); });
    // changeSoon applies on the next turn of virtual time. real[8] is entry 9, six from the
    // needle, so no slot shows it.
    time.advance(0);
    EXPECT_EQ(changes, 0);
    // One beside the needle renamed: its initials show the change.
    r.lineup().changeSoon(real[3].id, [](Station& s) { s.name = QStringLiteral("Near Side"); });
    time.advance(0);
    EXPECT_EQ(changes, 1);
    // real[3] is entry 4, one right of the needle, and it shows the new initials.
    EXPECT_EQ(entry(strip, 4).value(QStringLiteral("initials")).toString(), QStringLiteral("NS"));
}

TEST_F(StationStripPresenterTest, LeanMovesCoversOnlyWhileTheTipPlays)
{
    Radio& r = radioWith({namedStation(1, QStringLiteral("A")), namedStation(2, QStringLiteral("B"))}, 1);
    StationStripPresenter strip(r.lineup(), r.tuner(), r.dialMotion(), r.stationArt(), environment.appearance());
    strip.setWidth(200);
    strip.setLean(0.3);
    // The lean is ignored while the tip is not playing.
    EXPECT_EQ(entry(strip, 1).value(QStringLiteral("x")).toDouble(), 100);

    strip.setSwipeTipWanted(true);
    ASSERT_TRUE(strip.swipeTipPlays());
    // While the tip plays, the lean shifts entry 1 left by 0.3 station: 100 - 24.672.
    EXPECT_NEAR(entry(strip, 1).value(QStringLiteral("x")).toDouble(), 100 - 82.24 * 0.3, epsilon);

    // Reduce Motion, a rest, or a roll: back to the still layout.
    strip.setStill(true);
    EXPECT_FALSE(strip.swipeTipPlays());
    EXPECT_EQ(entry(strip, 1).value(QStringLiteral("x")).toDouble(), 100);
    strip.setStill(false);
    strip.setSwipeTipResting(true);
    EXPECT_FALSE(strip.swipeTipPlays());
    strip.setSwipeTipResting(false);
    // A roll stops the tip just as still and resting do.
    r.dialMotion().setIsRolling(true);
    EXPECT_FALSE(strip.swipeTipPlays());
    EXPECT_EQ(entry(strip, 1).value(QStringLiteral("x")).toDouble(), 100);
}

TEST_F(StationStripPresenterTest, TheSlotsHoldTheCoversInOrderAndALeanTellsOnlyWhereTheyStand)
{
    const QList<Station> real = numberedStations(6);
    Radio& r = radioWith(real, 3);
    StationStripPresenter strip(r.lineup(), r.tuner(), r.dialMotion(), r.stationArt(), environment.appearance());
    strip.setWidth(400);
    strip.setSwipeTipWanted(true);
    ASSERT_TRUE(strip.swipeTipPlays());
    // Checks slot by slot that each shown slot copies the matching covers() entry and that slots
    // past the list are hidden.
    const auto sameAsCovers = [&] {
        const QVariantList covers = strip.covers();
        for (int i = 0; i < StationStripPresenter::slotCount; ++i) {
            const StripCoverSlot& slot = *strip.coverSlot(i);
            ASSERT_EQ(slot.shown(), i < covers.size()) << "slot " << i;
            if (!slot.shown())
                continue;
            const QVariantMap cover = covers[i].toMap();
            EXPECT_EQ(slot.index(), cover.value(QStringLiteral("index")).toInt()) << "slot " << i;
            EXPECT_EQ(slot.stationId(), cover.value(QStringLiteral("id")).toString()) << "slot " << i;
            EXPECT_EQ(slot.x(), cover.value(QStringLiteral("x")).toDouble()) << "slot " << i;
            EXPECT_EQ(slot.scale(), cover.value(QStringLiteral("scale")).toDouble()) << "slot " << i;
            EXPECT_EQ(slot.saturation(), cover.value(QStringLiteral("saturation")).toDouble()) << "slot " << i;
            EXPECT_EQ(slot.isCentre(), cover.value(QStringLiteral("isCentre")).toBool()) << "slot " << i;
        }
    };
    sameAsCovers();
    EXPECT_EQ(strip.covers().size(), 5);
    // Asking for a slot past the last one gives null.
    EXPECT_EQ(strip.coverSlot(StationStripPresenter::slotCount), nullptr);

    std::array<int, StationStripPresenter::slotCount> covers{}, places{};
    for (int i = 0; i < StationStripPresenter::slotCount; ++i) {
        // Counts, for each slot, how often its cover and its place are reported.
        QObject::connect(strip.coverSlot(i), &StripCoverSlot::coverChanged, [&covers, i] { ++covers[size_t(i)]; });
        QObject::connect(strip.coverSlot(i), &StripCoverSlot::placeChanged, [&places, i] { ++places[size_t(i)]; });
    }
    // The tip's lean slides every drawn cover, none so far that another shows or the
    // centre one changes.
    strip.setLean(0.3);
    sameAsCovers();
    for (int i = 0; i < StationStripPresenter::slotCount; ++i) {
        EXPECT_EQ(covers[size_t(i)], 0) << "slot " << i;
        // A lean of 0.3 moves each of the five drawn covers once and changes no slot's cover.
        EXPECT_EQ(places[size_t(i)], i < 5 ? 1 : 0) << "slot " << i;
    }
    // Leaning half a station, six covers show and none is the centre one.
    strip.setLean(0.5);
    sameAsCovers();
    EXPECT_EQ(strip.covers().size(), 6);
    // Half a station of lean brings in a sixth cover, so some slots get new covers.
    EXPECT_GT(std::accumulate(covers.cbegin(), covers.cend(), 0), 0);
}

TEST_F(StationStripPresenterTest, OnAirDotOnlyWhileMusicPlaysTheTunedStation)
{
    Radio& r = radioWith({namedStation(1, QStringLiteral("Jazz FM"))}, 1);
    StationStripPresenter strip(r.lineup(), r.tuner(), r.dialMotion(), r.stationArt(), environment.appearance());
    // The dot shows while tuned to station 1, switched on and playing; stopping the music hides
    // it.
    r.tuner().setTunedID(playlistID(1));
    r.tuner().setIsOn(true);
    r.tuner().musicState().setMusicPlaying(true);
    EXPECT_TRUE(strip.showsOnAirDot());
    r.tuner().musicState().setMusicPlaying(false);
    EXPECT_FALSE(strip.showsOnAirDot());
}

TEST_F(StationStripPresenterTest, ColoursComeFromTheLookModel)
{
    Radio& r = radioWith({});
    StationStripPresenter strip(r.lineup(), r.tuner(), r.dialMotion(), r.stationArt(), environment.appearance());
    // The colours are the palette's theme values for the environment's appearance.
    EXPECT_EQ(strip.edgeColor(), Palette::themeEdge(environment.appearance()));
    EXPECT_EQ(strip.offCoverColor(), Palette::themeOffCover(environment.appearance()));
}

class StationStripTaps : public DialFixture {};

TEST_F(StationStripTaps, SideCoverTurnsTheDialAndTeachesTheTip)
{
    Radio& r = startDial(4);
    rest();
    StationStripPresenter strip(r.lineup(), r.tuner(), r.dialMotion(), r.stationArt(), environment.appearance());
    strip.setWidth(400);
    int learned = 0;
    strip.setOnLearned([&] { ++learned; });
    // The entry under the needle once the dial rests.
    const int here = int(std::lround(r.dialMotion().pos()));

    // Tapping the centre cover neither moves the dial nor counts as learning the tip.
    strip.tapCover(here);
    rest();
    EXPECT_EQ(learned, 0);
    EXPECT_EQ(r.dialMotion().pos(), here);

    // Two stations on, wrapping round the lineup's size.
    const int target = (here + 2) % int(r.lineup().stations().size());
    strip.tapCover(target);
    // Learning is reported at the tap itself, before the dial has turned.
    EXPECT_EQ(learned, 1);
    rest();
    // Once the dial rests, the target sits on the needle.
    EXPECT_NEAR(r.dialMotion().dialOffset(target), 0, 1e-6);
}


} // namespace station_strip_presenter_test
