/*
 * Checks that a MusicPlayerInfo converts to and from the user-info map of the Music player
 * notification, and that posted notifications reach observers. The cases expect reading to keep
 * only exact-case keys whose values are texts. A state is kept only when its text is one of the
 * three exact spellings, and anything else reads as an empty text or no state. Writing leaves out
 * the state key when there is no state. The observer test runs on an installed VirtualTime, and
 * only checks what arrived after time.advance(0).
 */
#include "music/MusicPlayerInfo.h"

#include "platform/time/VirtualTime.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

// Readable failures.
static void PrintTo(const MusicPlayerInfo& info, std::ostream* out)
{
    // The names are picked by the state's integer value, so their order has to follow the enum's.
    static const char* const states[] = {"Playing", "Paused", "Stopped"};
    *out << (info.state ? states[int(*info.state)] : "no state") << " '" << info.name.toStdString() << "' by '"
         << info.artist.toStdString() << '\'';
}

namespace music_player_info_test {

using State = MusicPlayerInfo::State;

// The notification as Music spells it, written out here on its own so that a change
// of spelling on one side shows.
const QString musicName = QStringLiteral("com.apple.Music.playerInfo");

TEST(MusicPlayerInfo, ReadsTheDetailsAndTakesOddEntriesAsAbsent)
{
    // Each case pairs a user-info map with the info expected from it; what labels the failure
    // through SCOPED_TRACE.
    const struct {
        const char* what;
        QVariantMap userInfo;
        MusicPlayerInfo expected;
    } cases[] = {
        {"playing", {{"Name", "Blue in Green"}, {"Artist", "Ada Moreno"}, {"Player State", "Playing"}},
         {"Blue in Green", "Ada Moreno", State::Playing}},
        {"paused", {{"Name", "Blue"}, {"Artist", "Ada"}, {"Player State", "Paused"}}, {"Blue", "Ada", State::Paused}},
        {"stopped, no song", {{"Name", ""}, {"Artist", ""}, {"Player State", "Stopped"}}, {"", "", State::Stopped}},
        {"no details", {}, {"", "", std::nullopt}},
        {"entries that are not texts",
         {{"Name", 7}, {"Artist", QStringList{"Ada"}}, {"Player State", QVariant()}},
         {"", "", std::nullopt}},
        {"bytes are not a text", {{"Name", QByteArray("Blue")}, {"Player State", QByteArray("Playing")}},
         {"", "", std::nullopt}},
        {"a state in another letter case", {{"Name", "Blue"}, {"Player State", "playing"}}, {"Blue", "", std::nullopt}},
        {"a state Music does not post", {{"Player State", "Fast Forwarding"}}, {"", "", std::nullopt}},
        {"keys in another letter case", {{"name", "Blue"}, {"artist", "Ada"}, {"player state", "Playing"}},
         {"", "", std::nullopt}},
        {"unknown keys", {{"Name", "Blue"}, {"Album", "Harbour"}, {"Player State", "Paused"}},
         {"Blue", "", State::Paused}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MusicPlayerInfo info = MusicPlayerInfo::fromUserInfo(c.userInfo);
        EXPECT_EQ(info.name, c.expected.name);
        EXPECT_EQ(info.artist, c.expected.artist);
        // state is an optional, so this compares presence as well as value: a lower-case "playing"
        // must give no state at all, not Playing.
        EXPECT_EQ(info.state, c.expected.state);
    }
}

TEST(MusicPlayerInfo, PostsTheDetailsAsMusicDoes)
{
    EXPECT_EQ(MusicPlayerInfo::notificationName, musicName);
    const struct {
        MusicPlayerInfo info;
        QVariantMap userInfo;
    } cases[] = {
        {{"Blue", "Ada", State::Playing}, {{"Name", "Blue"}, {"Artist", "Ada"}, {"Player State", "Playing"}}},
        {{"Blue", "Ada", State::Paused}, {{"Name", "Blue"}, {"Artist", "Ada"}, {"Player State", "Paused"}}},
        {{"", "", State::Stopped}, {{"Name", ""}, {"Artist", ""}, {"Player State", "Stopped"}}},
        {{"Blue", "Ada", std::nullopt}, {{"Name", "Blue"}, {"Artist", "Ada"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.info.name.toStdString());
        // With no state, the key "Player State" is left out entirely rather than written empty, as
        // the last case shows.
        EXPECT_EQ(c.info.toUserInfo(), c.userInfo);
        // Reading back what was written must give the same info, so the two directions stay
        // inverses, including for a missing state.
        EXPECT_EQ(MusicPlayerInfo::fromUserInfo(c.info.toUserInfo()), c.info);
    }
}

TEST(MusicPlayerInfo, ObserversReceiveTheTypedDetailsInOrderUntilTheirContextGoes)
{
    VirtualTime time;
    time.install();
    std::vector<MusicPlayerInfo> seen;
    auto context = std::make_unique<QObject>();
    MusicPlayerInfo::observe(context.get(), [&seen](const MusicPlayerInfo& info) { seen.push_back(info); });

    // A raw post whose artist is a number: the observer receives it already typed, with an empty
    // artist, just as fromUserInfo reads it.
    NotificationCenter::shared().post(musicName, {{"Name", "Blue"}, {"Artist", 3}, {"Player State", "Playing"}});
    MusicPlayerInfo{"Green", "Ada", State::Stopped}.post();
    // A different notification name, which the observer must not receive.
    NotificationCenter::shared().post(QStringLiteral("com.apple.Music.other"), {{"Name", "Elsewhere"}});
    time.advance(0);
    EXPECT_EQ(seen, (std::vector<MusicPlayerInfo>{{"Blue", "", State::Playing}, {"Green", "Ada", State::Stopped}}));

    // Destroying the context ends the observation, so the later post adds nothing and seen stays
    // at two.
    context.reset();
    MusicPlayerInfo{"Red", "Ada", State::Paused}.post();
    time.advance(0);
    EXPECT_EQ(seen.size(), 2u);
}

} // namespace music_player_info_test
