// The volume model: levels, coalesced sends and when Music's volume is read back.

#include "BridgeTesting.h"

#include "music/MusicScripts.h"
#include "music/MusicVolume.h"

#include "platform/files/Defaults.h"

#include <QSignalSpy>

#include <atomic>
#include <cmath>
#include <limits>

namespace music_volume_test {

using namespace reply;

// Turns a UTF-8 literal into a QString, so the expectations below can be written with plain string
// literals.
QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// A command is told apart from the read by this prefix. `sentVolumes` reads the integer after it,
// so "…set sound volume to 50" counts as 50.
const QString volumePrefix = S("tell application \"Music\" to set sound volume to ");

class MusicVolumeTest : public BridgeFixture {
protected:
    MusicVolumeTest()
    {
        // The read waits `musicDelay` seconds on the shared clock and then answers Music's volume
        // as an integer. A negative `musicVolume` turns it into a failure with code -600.
        music.answer(MusicScripts::soundVolume, [this](const QString&) {
            Clock::shared().sleepFor(musicDelay);
            return musicVolume >= 0 ? FakeScriptHost::reply(integer(musicVolume.load()))
                                    : FakeScriptHost::failure(S("Music is not running."), -600);
        });
        // Any script that is not a volume command fails. A volume command first notes whether the
        // `fadeInVolume` key still exists at that moment, then waits like the read, then fails
        // only while `failSets` is set.
        music.answerOthers([this](const QString& source) {
            if (!source.startsWith(volumePrefix))
                return FakeScriptHost::failure(S("unknown script"), -2753);
            keyWhenSet.append(Defaults::standard().exists(S("fadeInVolume")));
            Clock::shared().sleepFor(musicDelay);
            return failSets ? FakeScriptHost::failure(S("Music got an error."), -1708) : FakeScriptHost::reply(none());
        });
    }

    // Parses the sent volumes in the order they reached the fake host. Reads are skipped, so a
    // refresh never shows up here.
    QList<int> sentVolumes() const
    {
        QList<int> out;
        for (const QString& source : music.sources()) {
            if (source.startsWith(volumePrefix))
                out << source.mid(volumePrefix.size()).toInt();
        }
        return out;
    }
    // The number of times Music's volume was actually read; a refresh that is skipped adds
    // nothing.
    int reads() const { return music.count(MusicScripts::soundVolume); }

    MusicVolume volume{bridge};
    std::atomic<int> musicVolume = 30;  // below 0: the read fails
    // Every fake script takes this many seconds, so a test that advances time in smaller steps
    // sees a command still running.
    std::atomic<double> musicDelay = 0.1;
    // While true, every volume command fails; reads are unaffected.
    std::atomic<bool> failSets = false;
    QList<bool> keyWhenSet;  // written on the queue, read after it settled
};

// Each level is clamped to 0…1 and sent as a percentage. For example, 0.125 gives 12.5, which is
// sent as 13. 0.97 + 0.06 lands just above 1 and clamps to 1.0, and 0.03 − 0.06 lands below 0 and
// clamps to 0.
TEST_F(MusicVolumeTest, SetLevelClampsStoresAndSendsTheRoundedVolume)
{
    struct Case {
        double asked;
        double level;
        int sent;
    };
    const Case cases[] = {{1.3, 1.0, 100}, {-0.2, 0.0, 0}, {0.125, 0.125, 13}, {0.29, 0.29, 29},
                          {0.97 + 0.06, 1.0, 100}, {0.03 - 0.06, 0.0, 0}, {0.5, 0.5, 50}};
    for (const Case& c : cases) {
        volume.setLevel(c.asked);
        EXPECT_EQ(volume.level(), c.level) << c.asked;
        EXPECT_TRUE(volume.known());
        // The command is sent on the queue, so time must pass before it shows up among the sent
        // scripts.
        time.advance(1);
        EXPECT_EQ(sentVolumes().last(), c.sent) << c.asked;
    }
}

TEST_F(MusicVolumeTest, ALevelThatIsNotANumberIsIgnored)
{
    QSignalSpy levels(&volume, &MusicVolume::levelChanged);
    QSignalSpy known(&volume, &MusicVolume::knownChanged);
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()})
        volume.setLevel(bad);
    time.advance(1);
    EXPECT_EQ(volume.level(), 0.5);
    EXPECT_FALSE(volume.known());
    EXPECT_TRUE(music.sent().isEmpty());
    EXPECT_EQ(levels.count(), 0);
    EXPECT_EQ(known.count(), 0);
}

TEST_F(MusicVolumeTest, ObserversHearOnlyOfRealChanges)
{
    QSignalSpy levels(&volume, &MusicVolume::levelChanged);
    QSignalSpy known(&volume, &MusicVolume::knownChanged);
    // The level does not change here, but it becomes known, which is one `knownChanged`.
    volume.setLevel(0.5);  // the level it has
    EXPECT_EQ(levels.count(), 0);
    EXPECT_EQ(known.count(), 1);
    volume.setLevel(0.7);
    volume.setLevel(0.7);
    EXPECT_EQ(levels.count(), 1);
    EXPECT_EQ(levels.first().first().toDouble(), 0.7);
    EXPECT_EQ(known.count(), 1);
    // Five seconds is long past the window in which a refresh defers to the user's own setting, so
    // the refresh below does read Music.
    time.advance(5);
    musicVolume = 70;
    volume.refresh();  // reads 0.7 again
    time.advance(1);
    EXPECT_EQ(reads(), 1);
    EXPECT_EQ(levels.count(), 1);
}

// With each command taking a second, the first level (0.05, sent as 5) goes out at once. The nine
// after it replace one another while it runs, and only the last, 0.5, is sent after it, so two
// commands in all.
TEST_F(MusicVolumeTest, WhileACommandRunsOnlyTheNewestLevelWaits)
{
    musicDelay = 1;
    for (int i = 1; i <= 10; ++i)
        volume.setLevel(i / 20.0);
    time.advance(0.5);
    EXPECT_EQ(sentVolumes(), QList<int>{5});
    time.advance(3);
    EXPECT_EQ(sentVolumes(), (QList<int>{5, 50}));
    EXPECT_EQ(volume.level(), 0.5);

    // A failed command is not retried; the next change sends again.
    failSets = true;
    volume.setLevel(0.2);
    time.advance(2);
    volume.setLevel(0.3);
    time.advance(2);
    EXPECT_EQ(sentVolumes(), (QList<int>{5, 50, 20, 30}));
}

// The key is removed before the command runs, so the fake host sees it gone at the moment of
// sending.
TEST_F(MusicVolumeTest, AUserChangeRemovesTheKeptFadeVolumeBeforeItIsSent)
{
    Defaults::standard().setInteger(S("fadeInVolume"), 90);
    volume.setLevel(0.4);
    time.advance(1);
    EXPECT_EQ(keyWhenSet, QList<bool>{false});
    EXPECT_FALSE(Defaults::standard().exists(S("fadeInVolume")));
}

// Refresh skips the read while the user's own level is recent. Set at t, refreshed at t+1.0 and
// t+1.5 with no read, and at t+1.6 it reads Music's 30, replacing 0.8 with 0.3.
TEST_F(MusicVolumeTest, RefreshReadsMusicUnlessTheUserJustSetTheLevel)
{
    QSignalSpy known(&volume, &MusicVolume::knownChanged);
    volume.refresh();  // the distant past is long enough ago
    time.advance(1);
    EXPECT_EQ(volume.level(), 0.3);
    EXPECT_TRUE(volume.known());
    EXPECT_EQ(known.count(), 1);

    volume.setLevel(0.8);
    time.advance(1.0);
    volume.refresh();
    time.advance(0.5);
    EXPECT_EQ(reads(), 1) << "1.0 s after the user set it";
    volume.refresh();
    time.advance(0.1);
    EXPECT_EQ(reads(), 1) << "1.5 s after";
    EXPECT_EQ(volume.level(), 0.8);
    volume.refresh();
    time.advance(1);
    EXPECT_EQ(reads(), 2) << "1.6 s after";
    EXPECT_EQ(volume.level(), 0.3);
}

// A send does not change the level; only the read's answer would.
TEST_F(MusicVolumeTest, ARefreshGivesWayToASend)
{
    time.advance(5);
    // A send under way: no read at all.
    musicDelay = 1;
    volume.send(60);
    volume.refresh();
    time.advance(2);
    EXPECT_EQ(reads(), 0);

    // A read queued before a send: its answer is dropped.
    time.advance(5);
    volume.refresh();
    volume.send(60);
    time.advance(3);
    // The read queued first still runs, but the send that came after it makes its answer count for
    // nothing. The level stays 0.5 and unknown.
    EXPECT_EQ(reads(), 1);
    EXPECT_EQ(volume.level(), 0.5);
    EXPECT_FALSE(volume.known());
}

TEST_F(MusicVolumeTest, RefreshKeepsTheLevelWhenMusicFailsOrIsNotRunning)
{
    // A failed read leaves the level and its unknown state as they were.
    musicVolume = -1;
    volume.refresh();
    time.advance(1);
    EXPECT_EQ(volume.level(), 0.5);
    EXPECT_FALSE(volume.known());

    musicVolume = 30;
    music.running = false;
    volume.refresh();
    time.advance(1);
    // Still one read, the failed one above. With Music not running, no read script is sent at all.
    EXPECT_EQ(reads(), 1);
    EXPECT_FALSE(volume.known());
}

// While `fadeInVolume` is stored, refresh reports it as the level, 64 as 0.64, without reading
// Music's current 8.
TEST_F(MusicVolumeTest, WhileAFadeRunsRefreshShowsTheKeptVolume)
{
    Defaults::standard().setInteger(S("fadeInVolume"), 64);
    musicVolume = 8;
    volume.refresh();
    time.advance(1);
    EXPECT_EQ(volume.level(), 0.64);
    EXPECT_EQ(reads(), 0);
}

// Muting puts the level aside and sets 0; the next toggle restores it. A level set while muted
// makes the next toggle mute again.
TEST_F(MusicVolumeTest, MuteRemembersTheLevelAndUnmuteBringsItBack)
{
    volume.setLevel(0.4);
    volume.toggleMute();
    EXPECT_EQ(volume.level(), 0.0);
    volume.toggleMute();
    EXPECT_EQ(volume.level(), 0.4);

    // Mute, then drag: the toggle mutes again rather than unmuting.
    volume.toggleMute();
    volume.setLevel(0.7);
    volume.toggleMute();
    EXPECT_EQ(volume.level(), 0.0);
    volume.toggleMute();
    EXPECT_EQ(volume.level(), 0.7);

    // At 0 with nothing put aside: half volume.
    volume.setLevel(0);
    volume.toggleMute();
    EXPECT_EQ(volume.level(), 0.5);
    // The sends coalesce: the first is 0.4's 40 and the last is 0.5's 50.
    time.advance(10);
    EXPECT_EQ(sentVolumes().first(), 40);
    EXPECT_EQ(sentVolumes().last(), 50);
}

} // namespace music_volume_test
