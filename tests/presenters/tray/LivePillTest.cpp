// The live pill beside the tray icon: when it is wanted, what it reads, and
// where its window stands.

#include "presenters/tray/LivePill.h"

#include "look/Appearance.h"
#include "radio/Lineup.h"
#include "radio/Radio.h"
#include "radio/Tuner.h"
#include "support/RadioFixture.h"

#include <QRect>

#include <optional>

namespace live_pill_test {

// Reads the literal as UTF-8, so the Hebrew and emoji case reaches the tuner intact.
QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// The radio starts with a library holding one playlist, Jazz FM, under playlistID(1).
class LivePillTest : public RadioFixture {
protected:
    LivePillTest()
    {
        setLibrary(LibraryBuilder().playlist(playlistID(1), S("Jazz FM")));
        startRadio();
    }
    Appearance& look() { return environment.appearance(); }
};

// Only the rows with the menu bar player, tuner on, music playing and a non-empty tuned id want
// the pill; turning any one of these off, or an empty or absent id, drops it. The text is title –
// artist, the title alone without an artist, the station name without a title, and a Tuning…
// status wins over the song; markup and line breaks pass through unchanged.
TEST_F(LivePillTest, IsWantedOnAirAndReadsTheSong)
{
    struct Case {
        bool player, on, playing;
        const char* tuned;  // null: none
        const char* status;
        const char* title;
        const char* artist;
        bool wanted;
        const char* text;  // %1: the station's name
    };
    const Case cases[] = {
        {true, true, true, "p1", "", "Blue", "Miles", true, "Blue – Miles"},
        {true, true, true, "p1", "", "Blue", "", true, "Blue"},
        {true, true, true, "p1", "", "", "Miles", true, "%1"},
        {true, true, true, "p1", "Tuning…", "Blue", "Miles", true, "Tuning to %1…"},
        {false, true, true, "p1", "", "", "", false, "%1"},
        {true, false, true, "p1", "", "", "", false, "%1"},
        {true, true, false, "p1", "", "", "", false, "%1"},
        {true, true, true, "", "", "", "", false, "%1"},
        {true, true, true, nullptr, "", "", "", false, "%1"},
        {true, true, true, "p1", "", "<b>A\nB</b> שלום 🎵", "", true, "<b>A\nB</b> שלום 🎵"},
    };
    for (const Case& c : cases) {
        look().player().setMenuBarPlayer(c.player);
        radio->tuner().setTunedID(c.tuned ? std::optional<QString>(S(c.tuned)) : std::nullopt);
        radio->tuner().setIsOn(c.on);
        radio->tuner().musicState().setMusicPlaying(c.playing);
        radio->tuner().setStatus(S(c.status));
        radio->tuner().musicState().setLiveTitle(S(c.title));
        radio->tuner().musicState().setLiveArtist(S(c.artist));
        SCOPED_TRACE(c.text);
        EXPECT_EQ(shouldShowLivePill(radio->tuner(), look()), c.wanted);
        // %1 becomes the focused station's name, which the text shows even when nothing is tuned.
        EXPECT_EQ(livePillText(radio->lineup(), radio->tuner()), S(c.text).replace(S("%1"), radio->lineup().focusedStation().name));
    }
}

// Every pill is 172 wide and ends at the icon's left edge, so an icon at x 900 gives x 728. Its
// height is the icon's but at least 20, centred: a 16-high icon at y 10 gives y 8 and height 20.
TEST(LivePillPlaceTest, FlushLeftOfTheIconOnAScreenElseNone)
{
    // Two screens side by side, the second only 600 high, so an icon at y 700 within its x range
    // lies on neither.
    const QList<QRect> screens{QRect(0, 0, 1000, 800), QRect(1000, 0, 800, 600)};
    struct Case {
        const char* name;
        QRect icon;
        std::optional<QRect> place;
    };
    const Case cases[] = {
        {"in a top panel", QRect(900, 0, 24, 24), QRect(728, 0, 172, 24)},
        {"a small icon: the pill's height, centred", QRect(900, 10, 16, 16), QRect(728, 8, 172, 20)},
        {"a tall icon", QRect(1500, 560, 30, 40), QRect(1328, 560, 172, 40)},
        {"the tray tells nothing", QRect(), std::nullopt},
        {"a negative size", QRect(900, 0, -24, 24), std::nullopt},
        {"on no screen", QRect(1500, 700, 24, 24), std::nullopt},
        {"far off", QRect(-5000, -5000, 24, 24), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LivePill::besideIcon(c.icon, screens), c.place) << c.name;
}

} // namespace live_pill_test
