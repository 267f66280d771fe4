/*
 * Tests the radio model that RadioFixture builds. The tests cover what a fresh radio holds and
 * leaves untouched, how stored defaults are read and when values of the wrong type are ignored,
 * which setters notify, and how the tuner's status label and live and previewing flags follow the
 * state. They also cover how shuffle rewrites schedules, how music errors become status text, and
 * how Turns reports whether work is still wanted. Each test gets a radio from makeRadio() and
 * drives its station list, lineup, tuner and station art directly. It then reads the fake clock's
 * timers, the host's sources and the defaults store to find side effects.
 */
#include "radio/Radio.h"

#include "platform/time/Clock.h"
#include "platform/files/Defaults.h"
#include "radio/DialMotion.h"
#include "radio/Lineup.h"
#include "radio/MusicCatalog.h"
#include "radio/RadioDefaults.h"
#include "radio/StationArt.h"
#include "radio/StationList.h"
#include "radio/Tuner.h"
#include "radio/Turns.h"
#include "support/RadioFixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <thread>

namespace radio_test {

using RadioModel = RadioFixture;

TEST_F(RadioModel, FreshDefaults)
{
    // Counted before the radio exists, so the last check sees only timers that makeRadio() or
    // settle() started.
    const int timersBefore = time.pendingTimers();
    Radio& r = makeRadio();
    // Lets any deferred startup work run, so the checks below see the radio after startup and not
    // just after its constructor.
    settle();

    EXPECT_TRUE(r.stationList().selectedIDs().isEmpty());
    EXPECT_EQ(r.stationList().dialID(), QString());
    EXPECT_FALSE(r.lineup().shuffle());
    ASSERT_EQ(r.stationList().dials().size(), 1);
    EXPECT_EQ(r.stationList().dials()[0].name, QStringLiteral("Main"));
    // With nothing stored, the lineup holds a single placeholder station, and index 0 is the
    // focused one.
    EXPECT_EQ(r.lineup().stations(), QList<Station>{Station::placeholder()});
    EXPECT_EQ(r.tuner().status(), QStringLiteral("Off"));
    EXPECT_FALSE(r.tuner().isOn());
    EXPECT_EQ(r.dialMotion().pos(), 0.0);
    EXPECT_EQ(r.lineup().focused(), 0);
    EXPECT_FALSE(r.tuner().tunedID().has_value());
    // Construction starts nothing and writes nothing.
    EXPECT_EQ(time.pendingTimers(), timersBefore);
    EXPECT_TRUE(host.sources().isEmpty());
    EXPECT_FALSE(environment.defaults().exists(RadioDefaults::dials));
}

TEST_F(RadioModel, ReadsStoredValues)
{
    Defaults& d = environment.defaults();
    // The values are stored before makeRadio(), because the radio reads them when it is built.
    RadioDefaults::setTexts(RadioDefaults::stations, {QStringLiteral("P1"), QStringLiteral("P2")});
    d.setString(RadioDefaults::dial, QStringLiteral("D1"));
    d.setBool(RadioDefaults::shuffleStations, true);

    Radio& r = makeRadio();
    EXPECT_EQ(r.stationList().selectedIDs(), (QStringList{QStringLiteral("P1"), QStringLiteral("P2")}));
    EXPECT_EQ(r.stationList().dialID(), QStringLiteral("D1"));
    EXPECT_TRUE(r.lineup().shuffle());
}

TEST_F(RadioModel, StoredValuesOfTheWrongTypeReadAsAbsent)
{
    Defaults& d = environment.defaults();
    // One non-string element makes the whole stored list read as absent, so selectedIDs comes back
    // empty rather than {"P1"}.
    d.setArray(RadioDefaults::stations, {QStringLiteral("P1"), qint64(2)});
    // An integer is not accepted as the dial's string, and integer 1 is not accepted as the
    // shuffle flag, so each falls back to its default.
    d.setInteger(RadioDefaults::dial, 4);
    d.setInteger(RadioDefaults::shuffleStations, 1);

    Radio& r = makeRadio();
    EXPECT_TRUE(r.stationList().selectedIDs().isEmpty());
    EXPECT_EQ(r.stationList().dialID(), QString());
    EXPECT_FALSE(r.lineup().shuffle());
}

TEST_F(RadioModel, OnlyRealChangesNotifyExceptStations)
{
    Radio& r = makeRadio();
    QSignalSpy status(&r.tuner(), &Tuner::statusChanged);
    QSignalSpy label(&r.tuner(), &Tuner::statusLabelChanged);
    QSignalSpy stations(&r.lineup(), &Lineup::stationsChanged);
    QSignalSpy playlists(&r.stationList().library(), &MusicCatalog::allPlaylistsChanged);
    QSignalSpy artwork(&r.stationArt(), &StationArt::nowArtworkChanged);

    // Setting the status it already has emits nothing. A new status emits both statusChanged and
    // statusLabelChanged, because the label is derived from the status.
    r.tuner().setStatus(QStringLiteral("Off"));
    EXPECT_EQ(status.count(), 0);
    r.tuner().setStatus(QStringLiteral("Tuning…"));
    EXPECT_EQ(status.count(), 1);
    EXPECT_EQ(label.count(), 1);

    r.stationList().library().setAllPlaylists({PlaylistInfo{QStringLiteral("P"), QStringLiteral("Jazz"), 3}});
    // The same playlist again compares equal, so only the first call notifies.
    r.stationList().library().setAllPlaylists({PlaylistInfo{QStringLiteral("P"), QStringLiteral("Jazz"), 3}});
    EXPECT_EQ(playlists.count(), 1);

    // Station values are not compared: the same list, or a change in place, notifies.
    r.lineup().setStations(r.lineup().stations());
    r.lineup().changeStation(0, [](Station&) {});
    // The index 5 is past the single placeholder and notifies nothing. Setting the same list
    // counts 1 and changing index 0 counts 1, for 2 in all.
    r.lineup().changeStation(5, [](Station&) {});
    EXPECT_EQ(stations.count(), 2);

    // Images compare as objects: equal pixels in another image are a change.
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    r.stationArt().setNowArtwork(image);
    r.stationArt().setNowArtwork(image);
    QImage twin(2, 2, QImage::Format_RGB32);
    twin.fill(Qt::red);
    r.stationArt().setNowArtwork(twin);
    r.stationArt().setNowArtwork(QImage());
    r.stationArt().setNowArtwork(QImage());
    // The first image counts 1, the same image again 0, the twin 1, the first null image 1 and the
    // second null image 0, for 3 in all.
    EXPECT_EQ(artwork.count(), 3);
}

// ---- Derived labels ----

struct DerivedCase {
    // One row of the table: the state to set, and the status label, isLive and isPreviewing
    // expected from it.
    const char* what;
    bool on;
    // std::nullopt means that no station is tuned.
    std::optional<QString> tuned;
    int focused;  // 1: A, 2: B (both with songs), 3: C (no songs yet)
    bool playing;
    const char* status;
    bool statusIsError;
    const char* label;
    bool live;
    bool previewing;
};

class RadioDerived : public RadioFixture, public ::testing::WithParamInterface<DerivedCase> {};

TEST_P(RadioDerived, FollowTheState)
{
    const DerivedCase& c = GetParam();
    Radio& r = makeRadio();
    // The placeholder is at index 0, so A, B and C sit at the indexes that the focused field's
    // comment names.
    r.lineup().setStations({Station::placeholder(), stationWithSongs(QStringLiteral("A"), 3),
                   stationWithSongs(QStringLiteral("B"), 3), stationWithSongs(QStringLiteral("C"), 0)});
    r.tuner().setIsOn(c.on);
    r.tuner().setTunedID(c.tuned);
    r.lineup().setFocused(c.focused);
    r.tuner().musicState().setMusicPlaying(c.playing);
    r.tuner().setStatus(QString::fromUtf8(c.status));
    r.tuner().setStatusIsError(c.statusIsError);

    EXPECT_EQ(r.tuner().statusLabel(), QString::fromUtf8(c.label));
    EXPECT_EQ(r.tuner().isLive(), c.live);
    EXPECT_EQ(r.tuner().isPreviewing(), c.previewing);
}

// The tuned ID in the rows below, which matches station A at focused index 1.
const QString kA = QStringLiteral("A");

// In these rows, "Paused" replaces "Live" only when the radio is on, A is tuned and focused, music
// is not playing and the status is no error. isLive also needs the needle on the tuned station, so
// NeedleOutsideTheList is not live although music plays. Previewing needs a focused station that
// has songs, is not the tuned one while on, and can be any such station while off.
INSTANTIATE_TEST_SUITE_P(
    Radio, RadioDerived,
    ::testing::Values(
        DerivedCase{"TunedAndFocusedButPaused", true, kA, 1, false, "Live", false, "Paused", false, false},
        DerivedCase{"TunedAndFocusedPlaying", true, kA, 1, true, "Live", false, "Live", true, false},
        DerivedCase{"NeedleOnAnother", true, kA, 2, false, "Live", false, "Live", false, true},
        DerivedCase{"ErrorShowsAsIs", true, kA, 1, false, "Live", true, "Live", false, false},
        DerivedCase{"TuningIsNoPause", true, kA, 1, false, "Tuning…", false, "Tuning…", false, false},
        DerivedCase{"OffPreviewsTheNeedle", false, kA, 1, true, "Off", false, "Off", false, true},
        DerivedCase{"NoSongsNoPreview", false, {}, 3, false, "Off", false, "Off", false, false},
        DerivedCase{"PlaceholderNoPreview", false, {}, 0, false, "Off", false, "Off", false, false},
        DerivedCase{"NeedleOutsideTheList", true, kA, 7, true, "Live", false, "Live", false, false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(RadioModel, DerivedSignalsFireOnlyWhenTheirValueChanges)
{
    Radio& r = makeRadio();
    r.lineup().setStations({Station::placeholder(), stationWithSongs(QStringLiteral("A"), 2)});
    QSignalSpy previewing(&r.tuner(), &Tuner::isPreviewingChanged);
    QSignalSpy live(&r.tuner(), &Tuner::isLiveChanged);
    r.lineup().setFocused(1);  // off, with songs: previewing
    // Neither the live title nor setting the same stations changes a derived value, so previewing
    // fires once, for the focus on A, and live never fires.
    r.tuner().musicState().setLiveTitle(QStringLiteral("x"));
    r.lineup().setStations(r.lineup().stations());
    EXPECT_EQ(previewing.count(), 1);
    EXPECT_EQ(live.count(), 0);
}

// ---- Shuffle ----

TEST_F(RadioModel, ShuffleKeepsEverySongOnTheAirAndTellsMusicNothing)
{
    Radio& r = makeRadio();
    r.lineup().setStations({Station::placeholder(), stationWithSongs(QStringLiteral("abc"), 5),
                   stationWithSongs(QStringLiteral("xyz"), 7)});
    // Moves the fake clock so that nowPlaying is read at a time past the start.
    time.advance(1234.5);
    const EpochSeconds now = Clock::shared().now();
    // Records each station's current song, placeholder included, to compare after the shuffle.
    QList<std::optional<Station::Song>> before;
    for (const Station& s : r.lineup().stations())
        before.append(s.nowPlaying(now));

    QSignalSpy shuffle(&r.lineup(), &Lineup::shuffleChanged);
    QSignalSpy stations(&r.lineup(), &Lineup::stationsChanged);
    r.lineup().setShuffle(true);

    EXPECT_TRUE(r.lineup().shuffle());
    EXPECT_EQ(environment.defaults().boolValue(RadioDefaults::shuffleStations), std::optional<bool>(true));
    EXPECT_EQ(shuffle.count(), 1);
    EXPECT_EQ(stations.count(), 2) << "one write per station with a schedule";
    for (qsizetype i = 0; i < r.lineup().stations().size(); ++i) {
        EXPECT_EQ(r.lineup().stations()[i].nowPlaying(now), before[i]) << i;
        // Only the stations with a schedule, at index 1 and above, gain a memory. The placeholder
        // at 0 stays without one.
        EXPECT_EQ(r.lineup().stations()[i].memory.has_value(), i > 0) << i;
    }
    // Setting the value it already has emits no second shuffleChanged.
    r.lineup().setShuffle(true);
    EXPECT_EQ(shuffle.count(), 1);
    settle();
    // Shuffling reaches no host source, which is how "tells music nothing" is checked.
    EXPECT_TRUE(host.sources().isEmpty());
}

// ---- Music errors ----

struct ErrorCase {
    const char* what;
    int code;
    const char* message;
    const char* status;
};

class RadioMusicError : public RadioFixture, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(RadioMusicError, ShowsAsTheStatusLine)
{
    Radio& r = makeRadio();
    // The rows show that code -1743 gets a replacement text, while -600 and 0 show the message
    // unchanged. Every row marks the status as an error.
    r.tuner().showMusicError(MusicError{QString::fromUtf8(GetParam().message), GetParam().code});
    EXPECT_EQ(r.tuner().status(), QString::fromUtf8(GetParam().status));
    EXPECT_TRUE(r.tuner().statusIsError());
}

INSTANTIATE_TEST_SUITE_P(
    Radio, RadioMusicError,
    ::testing::Values(
        ErrorCase{"NotAllowed", -1743, "Not authorized to send Apple events to Music.",
                  "Allow Music in Settings › Privacy › Automation"},
        ErrorCase{"NotRunning", -600, "Music got an error: Application isn’t running.",
                  "Music got an error: Application isn’t running."},
        ErrorCase{"BridgeOwn", 0, "Unexpected playlist data", "Unexpected playlist data"}),
    [](const auto& info) { return std::string(info.param.what); });

// ---- Turns ----

TEST(RadioTurns, StillWantedUntilTheNextTurn)
{
    auto turns = std::make_unique<Turns>();
    // The callable captures the current turn and answers true until advance() moves the count on.
    const std::function<bool()> first = turns->stillWanted();
    EXPECT_TRUE(first());
    turns->advance();
    EXPECT_EQ(turns->count(), 1);
    EXPECT_FALSE(first());

    const std::function<bool()> second = turns->stillWanted();
    bool onAnotherThread = false;
    // The callable is called on another thread, and the test expects it to report the same answer
    // there.
    std::thread([&] { onAnotherThread = second(); }).join();
    EXPECT_TRUE(onAnotherThread);

    // Work may outlive the radio; its test must stay safe to call.
    turns.reset();
    // second was taken after the last advance, so it stays true after Turns is gone, while first
    // stays false.
    EXPECT_TRUE(second());
    EXPECT_FALSE(first());
}

} // namespace radio_test
