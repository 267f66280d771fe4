// Playback commands and the fade-in volume, on virtual time.

#include "BridgeTesting.h"

#include "music/MusicScripts.h"

#include "platform/files/Defaults.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace music_bridge_playback_test {

using namespace reply;

QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// Every volume command starts with this text; volumes() reads the number after it.
const QString volumePrefix = S("tell application \"Music\" to set sound volume to ");

// Reads the same key that pendingFadeInVolume and the fade use, straight from the standard
// defaults.
std::optional<qint64> storedFadeVolume()
{
    return Defaults::standard().integerValue(S("fadeInVolume"));
}

class PlaybackTest : public BridgeFixture {
protected:
    // By default every volume command succeeds.
    PlaybackTest() { answerVolumes(); }

    // Volume commands succeed, except the one numbered failAt (1-based).
    void answerVolumes(int failAt = 0)
    {
        // m_volumeCommands counts across all calls and is never reset, so failAt counts from the
        // fixture's first volume command, not from this call.
        music.answerOthers([this, failAt](const QString& source) {
            if (!source.startsWith(volumePrefix))
                return FakeScriptHost::failure(S("unknown script"), -2753);
            if (++m_volumeCommands == failAt)
                return FakeScriptHost::failure(S("Music got an error."), -1708);
            return FakeScriptHost::reply(none());
        });
    }

    // The volumes sent to Music and when they went.
    QList<std::pair<double, int>> volumes() const
    {
        QList<std::pair<double, int>> out;
        for (const FakeScriptHost::Sent& sent : music.sent()) {
            if (sent.source.startsWith(volumePrefix))
                out.append({sent.at, sent.source.mid(volumePrefix.size()).toInt()});
        }
        return out;
    }
    QList<int> volumeValues() const
    {
        QList<int> out;
        for (const auto& v : volumes())
            out << v.second;
        return out;
    }

    std::atomic<int> m_volumeCommands = 0;
};

// --- What Music plays ---------------------------------------------------------

TEST_F(PlaybackTest, SnapshotsReadFourItemsAndAPositiveIndex)
{
    struct Case {
        Descriptor reply;
        std::optional<PlayerSnapshot> expected;
    };
    const EpochSeconds now = time.now();
    // A snapshot needs exactly four items and an index above 0. "7" still reads as 7 and
    // unreadable texts read as "". The time comes from the virtual clock, which does not move
    // during the loop.
    const Case cases[] = {
        {list({integer(3), real(62.5), text("Song"), text("ABC")}), PlayerSnapshot{3, 62.5, S("Song"), S("ABC"), now}},
        {list({integer(0), integer(0), text(""), text("")}), std::nullopt},  // stopped
        {list({integer(-1), real(1), text("x"), text("y")}), std::nullopt},
        {list({integer(3), real(1), text("x")}), std::nullopt},
        {list({integer(3), real(1), text("x"), text("y"), text("z")}), std::nullopt},
        {text("playing"), std::nullopt},
        {none(), std::nullopt},
        {list({text("7"), integer(12), none(), Descriptor::data("?")}), PlayerSnapshot{7, 12, S(""), S(""), now}},
    };
    for (const Case& c : cases) {
        music.answer(MusicScripts::playerSnapshot, c.reply);
        const MusicResult<std::optional<PlayerSnapshot>> snapshot = bridge.playerSnapshot();
        ASSERT_TRUE(snapshot.ok());
        EXPECT_EQ(snapshot.value(), c.expected);
    }
    music.fail(MusicScripts::playerSnapshot, S("Music is not running."), -600);
    // A failed read is an error, not a missing snapshot.
    EXPECT_EQ(bridge.playerSnapshot().error().code, -600);
}

TEST_F(PlaybackTest, NowPlayingReadsThreeTextsElseStopped)
{
    // Exactly three items, each read as text (5 reads as "5", nothing as ""). Any other shape
    // reads as stopped.
    const std::pair<Descriptor, NowPlaying> cases[] = {
        {list({text("So What"), text("Miles Davis"), text("playing")}), {S("So What"), S("Miles Davis"), S("playing")}},
        {list({text(""), text(""), text("stopped")}), {S(""), S(""), S("stopped")}},
        {list({none(), integer(5), text("paused")}), {S(""), S("5"), S("paused")}},
        {list({text("a"), text("b")}), {S(""), S(""), S("stopped")}},
        {none(), {S(""), S(""), S("stopped")}},
    };
    for (const auto& [reply, expected] : cases) {
        music.answer(MusicScripts::nowPlaying, reply);
        EXPECT_EQ(bridge.musicNowPlaying().value(), expected);
    }
    music.fail(MusicScripts::nowPlaying, std::nullopt, -1743);
    // A failure without a message gets "Music error" as its message.
    EXPECT_EQ(bridge.musicNowPlaying().error(), (MusicError{S("Music error"), -1743}));
}

// --- Playing a track ----------------------------------------------------------

class PlayTrackTest : public PlaybackTest {
protected:
    // The play script answers with the ID "ab-C1 23". Each check counts itself and may fail at
    // failedCheck, drop the wish at unwantedAfter, or confirm at confirmedAt. A setting of 0 never
    // triggers, since counting starts at 1.
    PlayTrackTest()
    {
        music.answer(play, text("ab-C1 23"));
        music.answer(check, [this](const QString&) {
            const int n = ++checks;
            if (n == failedCheck)
                return FakeScriptHost::failure(S("Can’t get current track."), -1728);
            if (n == unwantedAfter)
                wanted = false;
            return FakeScriptHost::reply(flag(n == confirmedAt));
        });
    }

    // Plays and reports the answer and when it came.
    std::pair<MusicResult<bool>, double> playNow()
    {
        std::atomic<double> finishedAt = -1;
        // Runs on the queue and advances 20 virtual seconds, past the 12-second limit, so every
        // outcome finishes.
        auto result = onQueue(
            [&] {
                MusicResult<bool> played = bridge.playTrack(source, 2, S("F00D"), [this] { return wanted.load(); });
                finishedAt = Clock::shared().monotonic();
                return played;
            },
            20);
        return {*result, finishedAt.load()};
    }

    QList<double> checkTimes() const
    {
        QList<double> out;
        for (const FakeScriptHost::Sent& sent : music.sent()) {
            if (sent.source == check)
                out << sent.at;
        }
        return out;
    }

    // A playlist source "P-9" with track index 2 must yield the play script for track 2 of the
    // playlist whose persistent ID is "9".
    const StationSource source = StationSource::playlist(S("P-9"));
    const QString play = MusicScripts::playTrack(S("track 2 of (first playlist whose persistent ID is \"9\")"));
    // The wanted ID comes back from Music and is cleaned before it is quoted.
    const QString check = MusicScripts::playCheck(S("abC123"));
    std::atomic<int> checks = 0;
    std::atomic<bool> wanted = true;
    int confirmedAt = 0;
    int failedCheck = 0;
    int unwantedAfter = 0;
};

TEST_F(PlayTrackTest, ChecksAtOnceThenEvery50msUntilMusicPlaysTheTrack)
{
    // Checks at 0 s (not yet), 0.05 s (fails) and 0.10 s (confirmed), so the play ends at 0.10 s.
    confirmedAt = 3;
    failedCheck = 2;  // a failing check counts as not yet
    const auto [result, finishedAt] = playNow();
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result.value());
    EXPECT_EQ(music.sources().first(), play);
    const QList<double> times = checkTimes();
    ASSERT_EQ(times.size(), 3);
    EXPECT_NEAR(times[0], 0.0, 1e-9);
    EXPECT_NEAR(times[1], 0.05, 1e-9);
    EXPECT_NEAR(times[2], 0.10, 1e-9);
    EXPECT_NEAR(finishedAt, 0.10, 1e-9);
}

TEST_F(PlayTrackTest, AnUnconfirmedPlayGoesOnAfter12Seconds)
{
    const auto [result, finishedAt] = playNow();
    EXPECT_TRUE(result.value());
    EXPECT_GE(finishedAt, 12.0 - 1e-9);
    EXPECT_LT(finishedAt, 12.05);
    // At 50 ms apart, 12 seconds allow about 240 checks. The ±1 covers whether the check at the
    // limit itself runs.
    EXPECT_NEAR(checks.load(), 240, 1);
}

TEST_F(PlayTrackTest, APlayThatIsNoLongerWantedEndsAtTheNextStep)
{
    // Check 5 at 0.20 s clears the wish. The next step at 0.25 s sees that and ends without a
    // sixth check, answering false.
    unwantedAfter = 5;
    const auto [result, finishedAt] = playNow();
    EXPECT_FALSE(result.value());
    EXPECT_EQ(checks.load(), 5);
    EXPECT_NEAR(finishedAt, 0.25, 1e-9);

    // Confirmed, but no longer wanted: the answer is still no.
    checks = 0;
    // Check 1 both confirms and clears the wish; the wish decides.
    wanted = true;
    unwantedAfter = 1;
    confirmedAt = 1;
    EXPECT_FALSE(playNow().first.value());
}

TEST_F(PlayTrackTest, AFailedPlayScriptFailsWithoutChecking)
{
    music.fail(play, S("Can’t get track 2."), -1728);
    const auto [result, finishedAt] = playNow();
    EXPECT_EQ(result.error(), (MusicError{S("Can’t get track 2."), -1728}));
    // Checking starts only after the play script succeeds.
    EXPECT_EQ(checks.load(), 0);
}

// --- Volume -------------------------------------------------------------------

TEST_F(PlaybackTest, VolumesAreClampedTo0To100)
{
    // The qint64 maximum must also clamp to 100 rather than wrap.
    const std::pair<qint64, int> cases[] = {{130, 100}, {-5, 0}, {42, 42}, {100, 100}, {0, 0},
                                            {std::numeric_limits<qint64>::max(), 100}};
    for (const auto& [asked, sent] : cases) {
        ASSERT_TRUE(bridge.setVolume(asked).ok());
        EXPECT_EQ(music.sources().last(), volumePrefix + QString::number(sent));
    }
}

TEST_F(PlaybackTest, OnlyAStoredIntegerIsAFadeInVolume)
{
    // The key starts absent in a fresh environment.
    EXPECT_EQ(MusicBridge::pendingFadeInVolume(), std::nullopt);
    // A stored real or text is ignored even when it holds 50; only an integer value counts.
    Defaults::standard().setDouble(S("fadeInVolume"), 50.0);
    EXPECT_EQ(MusicBridge::pendingFadeInVolume(), std::nullopt);
    Defaults::standard().setString(S("fadeInVolume"), S("50"));
    EXPECT_EQ(MusicBridge::pendingFadeInVolume(), std::nullopt);
    Defaults::standard().setInteger(S("fadeInVolume"), 50);
    EXPECT_EQ(MusicBridge::pendingFadeInVolume(), 50);
}

TEST_F(PlaybackTest, PreparingAFadeKeepsTheUsersVolumeAndSilencesMusic)
{
    struct Case {
        const char* name;
        std::optional<qint64> stored;
        std::optional<qint32> musicVolume;  // none: the query fails
        int failVolumeCommand;
        bool ok;
        std::optional<qint64> storedAfter;
        QStringList sent;
    };
    const QString query = MusicScripts::soundVolume;
    const QString silence = volumePrefix + S("0");
    // A kept volume skips the query. A Music volume of 0 stores nothing and sends no silence. A
    // failed silence still leaves the read volume stored.
    const Case cases[] = {
        {"from Music's volume", std::nullopt, 40, 0, true, 40, {query, silence}},
        {"a kept volume wins", 70, 40, 0, true, 70, {silence}},
        {"a volume of 0 prepares nothing", std::nullopt, 0, 0, true, std::nullopt, {query}},
        {"a failed query changes nothing", std::nullopt, std::nullopt, 0, false, std::nullopt, {query}},
        {"a failed silence keeps the key", std::nullopt, 40, 1, false, 40, {query, silence}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeScriptHost host;
        // A host and bridge of its own per row, so each row's scripts are recorded apart. The
        // queue is shared.
        MusicBridge own(host, queue);
        int commands = 0;
        // commands counts only volume commands, so a failVolumeCommand of 1 fails the silencing
        // command.
        host.answerOthers([&](const QString& source) {
            if (source == query)
                return c.musicVolume ? FakeScriptHost::reply(integer(*c.musicVolume))
                                     : FakeScriptHost::failure(S("Music is not running."), -600);
            return ++commands == c.failVolumeCommand ? FakeScriptHost::failure(std::nullopt, -1708)
                                                     : FakeScriptHost::reply(none());
        });
        // Defaults persist across rows, so each row sets or clears the key itself.
        if (c.stored)
            Defaults::standard().setInteger(S("fadeInVolume"), *c.stored);
        else
            Defaults::standard().remove(S("fadeInVolume"));
        EXPECT_EQ(own.prepareFadeIn().ok(), c.ok);
        EXPECT_EQ(storedFadeVolume(), c.storedAfter);
        EXPECT_EQ(host.sources(), c.sent);
    }
}

// volumes are expected in order; length is also when the fade must return, in virtual seconds.
struct FadeCase {
    const char* name;
    double seconds;
    qint64 target;
    QList<int> volumes;  // empty: 5, 10, ... 100
    double length;       // how long the fade holds the queue
};

void PrintTo(const FadeCase& c, std::ostream* out)
{
    *out << c.name;
}

class FadeTest : public PlaybackTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(FadeTest, StepsGoOutEvenlyAndTheKeyGoesAtTheEnd)
{
    const FadeCase& c = GetParam();
    Defaults::standard().setInteger(S("fadeInVolume"), c.target);
    std::atomic<double> finishedAt = -1;
    bridge.run(
        MusicBridge::Priority::Normal, context,
        [&] {
            MusicResult<void> faded = bridge.fadeIn([] { return true; }, c.seconds);
            finishedAt = Clock::shared().monotonic();
            return faded;
        },
        [](const MusicResult<void>& result) { EXPECT_TRUE(result.ok()); });
    if (c.length > 0) {
        // Just before the end the key must still hold the target, so a fade cut off earlier can
        // still restore it.
        time.advance(c.length - 0.001);
        EXPECT_EQ(storedFadeVolume(), c.target) << "the key stays until the fade's end";
    }
    time.advance(1);
    EXPECT_NEAR(finishedAt.load(), c.length, 1e-9);
    EXPECT_EQ(storedFadeVolume(), std::nullopt);

    const QList<std::pair<double, int>> sent = volumes();
    QList<int> expected = c.volumes;
    if (expected.isEmpty()) {
        for (int i = 1; i <= 20; ++i)
            expected << 5 * i;
    }
    // The 30-second fade is cut to 10 s, with 200 steps 50 ms apart. Only the first (100·1/200
    // rounded down, 0) and the last (100) are checked.
    if (c.seconds == 30) {
        ASSERT_EQ(sent.size(), 200);
        EXPECT_EQ(sent.first().second, 0);
        EXPECT_EQ(sent.last().second, 100);
    } else {
        EXPECT_EQ(volumeValues(), expected);
    }
    // Step i (counted from 0) goes at length·i/steps. For the 1-second fade that means every 0.05
    // s from 0 to 0.95, returning at 1.0.
    for (qsizetype i = 0; i < sent.size(); ++i)
        EXPECT_NEAR(sent[i].first, c.length * double(i) / double(sent.size()), 1e-9) << "step " << i + 1;
}

// Each step sends target·i/steps rounded down, with at least 8 steps. For a target of 5: 0.625→0,
// 1.25→1, … 5. A target of 250 is clamped per step, not at the start: 31.25→31, 62.5→62, 93.75→93,
// then 125 and above all send 100.
INSTANTIATE_TEST_SUITE_P(
    Fades, FadeTest,
    ::testing::Values(FadeCase{"OneSecondIn20Steps", 1.0, 100, {}, 1.0},
                      FadeCase{"AShortFadeStillHas8Steps", 0.2, 5, {0, 1, 1, 2, 3, 3, 4, 5}, 0.2},
                      FadeCase{"ALongFadeIsCutTo10Seconds", 30, 100, {}, 10.0},
                      FadeCase{"NoLengthGivesTheVolumeBackAtOnce", 0, 60, {60}, 0},
                      FadeCase{"ANegativeLengthGivesTheVolumeBackAtOnce", -1, 60, {60}, 0},
                      FadeCase{"NotANumberGivesTheVolumeBackAtOnce", std::nan(""), 60, {60}, 0},
                      FadeCase{"InfinityGivesTheVolumeBackAtOnce", std::numeric_limits<double>::infinity(), 60,
                               {60}, 0},
                      FadeCase{"AnOutOfRangeTargetIsClamped", 0.4, 250, {31, 62, 93, 100, 100, 100, 100, 100},
                               0.4}),
    [](const ::testing::TestParamInfo<FadeCase>& info) { return std::string(info.param.name); });

TEST_F(PlaybackTest, AFadeThatIsCutOffKeepsTheUsersVolumeForLater)
{
    auto fade = [&](std::function<bool()> wanted) {
        auto result = onQueue([&] { return bridge.fadeIn(wanted, 1.0); }, 2);
        return *result;
    };
    // Target 80 in 20 steps of 4.
    Defaults::standard().setInteger(S("fadeInVolume"), 80);

    // No longer wanted before the first step: nothing is sent.
    EXPECT_TRUE(fade([] { return false; }).ok());
    // A wish already gone before the first step sends nothing and leaves the key for a later
    // restore.
    EXPECT_TRUE(volumes().isEmpty());
    EXPECT_EQ(storedFadeVolume(), 80);

    // No longer wanted after the third step.
    std::atomic<int> asked = 0;
    // Three steps: 80·1/20, 2/20 and 3/20 give 4, 8 and 12, then the fourth ask ends the fade.
    EXPECT_TRUE(fade([&] { return ++asked <= 3; }).ok());
    EXPECT_EQ(volumeValues(), (QList<int>{4, 8, 12}));
    EXPECT_EQ(storedFadeVolume(), 80);

    // A failed step ends the fade with an error.
    answerVolumes(m_volumeCommands + 2);
    // Three commands came before, so the set-up just above fails command 5. That is the second
    // step of this fade: 4 goes out, then 8 is sent and fails. The failed one is still recorded,
    // since the host logs before answering.
    const MusicResult<void> failed = fade([] { return true; });
    EXPECT_EQ(failed.error(), (MusicError{S("Music got an error."), -1708}));
    EXPECT_EQ(volumeValues(), (QList<int>{4, 8, 12, 4, 8}));
    EXPECT_EQ(storedFadeVolume(), 80);

    // A later preparation takes the kept volume, not Music's lowered one.
    music.answer(MusicScripts::soundVolume, integer(4));
    EXPECT_TRUE(bridge.prepareFadeIn().ok());
    EXPECT_EQ(storedFadeVolume(), 80);
    // With a kept volume, preparation never queries Music's current volume.
    EXPECT_EQ(music.count(MusicScripts::soundVolume), 0);

    // And a restore gives it back.
    bridge.restoreFadeVolume();
    // The restore sends the kept 80 and then clears the key.
    EXPECT_EQ(volumeValues().last(), 80);
    EXPECT_EQ(storedFadeVolume(), std::nullopt);

    // Without a kept volume a fade does nothing.
    const qsizetype before = music.sent().size();
    EXPECT_TRUE(fade([] { return true; }).ok());
    // With no key, a fade sends no script at all, not even a volume.
    EXPECT_EQ(music.sent().size(), before);
}

TEST_F(PlaybackTest, AJumpIsCheckedAmidTheFadeNotBeforeIt)
{
    struct Case {
        const char* name;
        double seconds;                 // the fade's length
        std::optional<qint64> kept;     // the volume to fade to
        int wantedSteps;                // the fade is cut off after this many; -1: never
        std::optional<double> checkAt;  // when the check went; none: not at all
        int volumesBefore;              // volumes sent before it
        bool checkFails;
        int volumeCount;
        bool ok;
    };
    // The check goes 0.3 s after start. In a 1-second fade the steps at 0 to 0.30 (7 of them) come
    // first. A 0.2-second fade sends all 8 steps and then still waits for the check. A cut-off
    // fade never checks, and a failed check stops the fade at 7 steps with its error.
    const Case cases[] = {
        {"AmidTheSteps", 1.0, 80, -1, 0.3, 7, false, 20, true},
        {"AfterAFadeShorterThanItsDelay", 0.2, 80, -1, 0.3, 8, false, 8, true},
        {"OnItsOwnWithoutAKeptVolume", 1.0, std::nullopt, -1, 0.3, 0, false, 0, true},
        {"NotOnceTheFadeIsCutOff", 1.0, 80, 3, std::nullopt, 0, false, 3, true},
        {"AFailedCheckEndsTheFadeAsItsError", 1.0, 80, -1, 0.3, 7, true, 7, false},
    };
    const QString check = MusicScripts::positionCheck(42);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype earlier = music.sent().size();
        if (c.kept)
            Defaults::standard().setInteger(S("fadeInVolume"), *c.kept);
        else
            Defaults::standard().remove(S("fadeInVolume"));
        if (c.checkFails)
            music.fail(check, S("Music got an error."), -1708);
        else
            music.answer(check, none());
        const double start = Clock::shared().monotonic();
        std::atomic<int> asked = 0;
        // With wantedSteps 3 the fourth ask answers no; -1 keeps the fade wanted throughout.
        const StillWanted wanted = [&] { return c.wantedSteps < 0 || ++asked <= c.wantedSteps; };
        const auto result = onQueue(
            [&] {
                return bridge.fadeIn(wanted, c.seconds,
                                     MusicBridge::PositionCheck{42, start + MusicBridge::positionCheckDelay});
            },
            2);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->ok(), c.ok);

        // Only scripts from this row count, since the fixture's host keeps its log across rows.
        const QList<FakeScriptHost::Sent> sent = music.sent().mid(earlier);
        const auto isVolume = [](const FakeScriptHost::Sent& s) { return s.source.startsWith(volumePrefix); };
        const auto checked = std::find_if(sent.cbegin(), sent.cend(),
                                          [&](const FakeScriptHost::Sent& s) { return s.source == check; });
        ASSERT_EQ(checked != sent.cend(), c.checkAt.has_value());
        if (c.checkAt) {
            EXPECT_NEAR(checked->at - start, *c.checkAt, 1e-9);
            EXPECT_EQ(std::count_if(sent.cbegin(), checked, isVolume), c.volumesBefore);
        }
        EXPECT_EQ(std::count_if(sent.cbegin(), sent.cend(), isVolume), c.volumeCount);
    }
}

TEST_F(PlaybackTest, ARestoreThatFailsLeavesTheKeyForTheNextOne)
{
    // With no key a restore sends nothing.
    bridge.restoreFadeVolume();
    EXPECT_TRUE(music.sent().isEmpty());

    Defaults::standard().setInteger(S("fadeInVolume"), 55);
    // The first volume command fails, so the first restore keeps the key and the second sends 55
    // again and clears it.
    answerVolumes(1);
    bridge.restoreFadeVolume();
    EXPECT_EQ(storedFadeVolume(), 55);
    bridge.restoreFadeVolume();
    EXPECT_EQ(storedFadeVolume(), std::nullopt);
    EXPECT_EQ(volumeValues(), (QList<int>{55, 55}));
}

} // namespace music_bridge_playback_test
